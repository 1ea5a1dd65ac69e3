// Tests of TKPCircleText: letter placement on the arc, painting, the menu, the properties dialog and printing.
#include "objects/Kpcirct.h"

#include "TextObjectHelpers.h"
#include "platform/Fonts.h"

#include <QMetaProperty>

#include <gtest/gtest.h>

namespace qm {
namespace {

using testing::CountingHost;
using testing::EditorsGuard;
using testing::MetafileReport;
using testing::Only;
using testing::ScriptedEditors;
using Letter = TKPCircleText::PlacedLetter;

// Builds placement input for a box, arc and start. T is the letter cell height, and A the average
// character width, which defaults to 8.
TKPCircleText::ArcInput Input(int w, int h, TKPCircleText::TDegrees degrees, TKPCircleText::TDegrees start, int T,
                              int A = 8)
{
    TKPCircleText::ArcInput in;
    in.Width = w;
    in.Height = h;
    in.Degrees = degrees;
    in.StartingVector = start;
    in.CellHeight = T;
    in.AveCharWidth = A;
    return in;
}

// Uses a 96 pixels-per-inch screen and a 200 × 200 box, so centre and radius numbers match the
// placement tests. The change counter is cleared after setup.
class CircleTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenPPI(96);
        circle = new TKPCircleText;
        host.AddObject(circle);
        circle->BuildPopupMenu();
        circle->SetBounds(10, 20, 200, 200);
        host.changes = 0;
    }

    QVector<CanvasCall> Paint()
    {
        RecordingCanvas canvas(circle->Width(), circle->Height());
        circle->Paint(canvas);
        return canvas.Calls();
    }

    CountingHost host;
    TKPCircleText *circle = nullptr;
};

// With a 200 × 200 box, the radius is 100 less A/2 = 4 less T = 16, giving 80. Eight letters share
// a 355° sweep, so the step is 355 / 8 = 44.375°. Letters run clockwise from the top: B sits at 90
// − 44.375 = 45.6°, which is (100 + 56, 100 − 57) = (156, 43). Its escapement is 3600 − 443.75 =
// 3156.25, rounded to 3156, and each later letter turns about 444 tenths further.
TEST(CircleTextPlacement, TheWorkedExampleLetterByLetter)
{
    const auto in = Input(200, 200, TKPCircleText::dg360, TKPCircleText::dg90, 16);
    const TKPCircleText::Arc arc = TKPCircleText::ArcFor(in, 8);
    EXPECT_EQ(arc.CX, 100);
    EXPECT_EQ(arc.CY, 100);
    EXPECT_EQ(arc.Radius, 80);
    EXPECT_EQ(arc.Sweep, 355);
    EXPECT_FLOAT_EQ(arc.Step, 44.375f);
    const QVector<Letter> expected{
        {'A', 100, 20, 0, true},    {'B', 156, 43, 3156, true}, {'C', 180, 98, 2712, true},
        {'D', 158, 155, 2269, true}, {'E', 103, 180, 1825, true}, {'F', 47, 160, 1381, true},
        {'G', 20, 105, 938, true},   {'H', 39, 48, 494, true},
    };
    EXPECT_EQ(TKPCircleText::PlaceLetters(in, QStringLiteral("ABCDEFGH")), expected);
}

// A partial arc spaces letters over count − 1 gaps, so first and last land on the ends: 180 / 4 =
// 45 for five letters. A full circle uses count gaps, so the last letter does not sit on the
// first. In these cases five letters get the whole 360° but six get 355°.
TEST(CircleTextPlacement, ArcEndsAndSpacing)
{
    // a single letter on a partial arc sits at its end; on a full circle at its start
    auto half = Input(200, 200, TKPCircleText::dg180, TKPCircleText::dg180, 16);
    const QVector<Letter> one = TKPCircleText::PlaceLetters(half, QStringLiteral("X"));
    ASSERT_EQ(one.size(), 1);
    // start 180, sweep 180: the angle is sweep − start = 0, the right end of the lower half's centre line
    const TKPCircleText::Arc arc = TKPCircleText::ArcFor(half, 1);
    EXPECT_EQ(one[0].X, arc.CX + arc.Radius);
    EXPECT_EQ(one[0].Y, arc.CY);
    EXPECT_EQ(one[0].Escapement, 3600 - 1800 + 900); // base 900 − 1800 taken round the circle

    auto full = Input(200, 200, TKPCircleText::dg360, TKPCircleText::dg180, 16);
    const QVector<Letter> alone = TKPCircleText::PlaceLetters(full, QStringLiteral("X"));
    EXPECT_EQ(alone[0].X, 100 - 80); // the left, where a full circle starting at dg180 begins
    EXPECT_EQ(alone[0].Y, 100);
    EXPECT_EQ(alone[0].Escapement, 900);

    // five letters on a full circle are 72 degrees apart, six 355/6
    EXPECT_FLOAT_EQ(TKPCircleText::ArcFor(full, 5).Step, 72.0f);
    EXPECT_EQ(TKPCircleText::ArcFor(full, 5).Sweep, 360);
    EXPECT_FLOAT_EQ(TKPCircleText::ArcFor(full, 6).Step, 355.0f / 6);
    // a partial arc puts its first and last letters on its two ends
    EXPECT_FLOAT_EQ(TKPCircleText::ArcFor(half, 5).Step, 45.0f);
}

// Mirror is set first because mirrored letters keep the radius before T comes off. The same input
// is then checked unmirrored, where the radius is smaller by exactly T = 16. Take a quarter arc
// starting at dg90: the centre sits A = 8 from the left and T = 16 above the bottom, at (8, 104),
// and the radius is 104 − A/2 = 100.
TEST(CircleTextPlacement, PartialArcsMoveTheCentreOppositeTheArc)
{
    // a 200 × 120 box, T = 16, A = 8: centre and radius (before the letter height comes off) per arc and start
    struct Case {
        TKPCircleText::TDegrees degrees, start;
        int cx, cy, radius;
    } cases[] = {
        {TKPCircleText::dg90, TKPCircleText::dg90, 8, 104, 104 - 4},
        {TKPCircleText::dg90, TKPCircleText::dg180, 192, 104, 104 - 4},
        {TKPCircleText::dg90, TKPCircleText::dg270, 192, 16, 104 - 4},
        {TKPCircleText::dg90, TKPCircleText::dg360, 8, 16, 104 - 4},
        {TKPCircleText::dg180, TKPCircleText::dg90, 8, 60, 60 - 4},
        {TKPCircleText::dg180, TKPCircleText::dg180, 100, 104, 100 - 4},
        {TKPCircleText::dg180, TKPCircleText::dg270, 192, 60, 60 - 4},
        {TKPCircleText::dg180, TKPCircleText::dg360, 100, 16, 100 - 4},
        {TKPCircleText::dg270, TKPCircleText::dg90, 100, 60, 60 - 4},
        {TKPCircleText::dg360, TKPCircleText::dg270, 100, 60, 60 - 4},
    };
    for (const Case &c : cases) {
        auto in = Input(200, 120, c.degrees, c.start, 16);
        in.Mirror = true; // mirrored letters keep the whole radius
        const TKPCircleText::Arc arc = TKPCircleText::ArcFor(in, 3);
        EXPECT_EQ(arc.CX, c.cx) << c.degrees << c.start;
        EXPECT_EQ(arc.CY, c.cy) << c.degrees << c.start;
        EXPECT_EQ(arc.Radius, c.radius) << c.degrees << c.start;
        in.Mirror = false;
        EXPECT_EQ(TKPCircleText::ArcFor(in, 3).Radius, c.radius - 16) << c.degrees << c.start;
    }
    // the default 142 × 33 box leaves a negative radius: letters land across the centre
    EXPECT_EQ(TKPCircleText::ArcFor(Input(142, 33, TKPCircleText::dg360, TKPCircleText::dg180, 16), 15).Radius,
              16 - 4 - 16);
}

// Mirroring reverses the letter order, so H comes first. Each angled escapement is turned half a
// turn: 1800 is added below 1800 and taken away above it, keeping the value within one turn. The
// first mirrored letter keeps the whole radius of 96, so its y is 4.
TEST(CircleTextPlacement, MirrorReversesAndTurnsOnlyAngledLetters)
{
    auto in = Input(200, 200, TKPCircleText::dg360, TKPCircleText::dg90, 16);
    const QVector<Letter> plain = TKPCircleText::PlaceLetters(in, QStringLiteral("ABCDEFGH"));
    in.Mirror = true;
    const QVector<Letter> mirrored = TKPCircleText::PlaceLetters(in, QStringLiteral("ABCDEFGH"));
    ASSERT_EQ(mirrored.size(), 8);
    EXPECT_EQ(mirrored[0].Letter, QChar('H'));
    EXPECT_EQ(mirrored[7].Letter, QChar('A'));
    EXPECT_EQ(mirrored[0].Escapement, 1800);         // 0 + 1800
    EXPECT_EQ(mirrored[1].Escapement, 3156 - 1800);  // past half a turn: less 1800
    EXPECT_EQ(mirrored[0].Y, 100 - 96);              // the whole radius: 100 − 4
    // without angled letters the mirror does nothing
    in.DrawLettersAngled = false;
    QVector<Letter> upright = TKPCircleText::PlaceLetters(in, QStringLiteral("ABCDEFGH"));
    in.Mirror = false;
    EXPECT_EQ(upright, TKPCircleText::PlaceLetters(in, QStringLiteral("ABCDEFGH")));
    EXPECT_EQ(upright, plain);
}

// Inside is true exactly when a letter's anchor falls within 0 ≤ x < width and 0 ≤ y < height. A
// 60 × 20 box with a quarter arc pushes at least one letter out.
TEST(CircleTextPlacement, LettersOutsideTheBoxAndHugeCaptionsAreBounded)
{
    // a radius larger than the box (quarter arc in a flat box) sends letters outside: they are marked so
    const auto in = Input(60, 20, TKPCircleText::dg90, TKPCircleText::dg90, 16, 8);
    const QVector<Letter> letters = TKPCircleText::PlaceLetters(in, QStringLiteral("ABCDE"));
    bool anyOutside = false;
    for (const Letter &l : letters) {
        const bool inside = l.X >= 0 && l.Y >= 0 && l.X < 60 && l.Y < 20;
        EXPECT_EQ(l.Inside, inside);
        anyOutside |= !inside;
    }
    EXPECT_TRUE(anyOutside);

    // A 100000-letter caption is cut to MaxDrawnLetters placements, and an empty caption places
    // none.
    const QString huge(100000, QLatin1Char('x'));
    EXPECT_EQ(TKPCircleText::PlaceLetters(Input(200, 200, TKPCircleText::dg360, TKPCircleText::dg90, 16), huge).size(),
              TKPCircleText::MaxDrawnLetters);
    EXPECT_TRUE(TKPCircleText::PlaceLetters(in, QString()).isEmpty());
}

// Only properties added above TKGraphicControl are listed, in declaration order. Mirror has no
// "default:" class info entry. The defaults the constructor sets are checked one by one.
TEST(CircleTextStream, PropertiesInStreamOrderAndConstructorValues)
{
    const QMetaObject &mo = TKPCircleText::staticMetaObject;
    QStringList names;
    for (int i = TKGraphicControl::staticMetaObject.propertyCount(); i < mo.propertyCount(); ++i)
        names << QString::fromLatin1(mo.property(i).name());
    EXPECT_EQ(names, (QStringList{"StartingVector", "Degrees", "Font", "Mirror", "DrawLettersAngled", "BorderStyle",
                                  "ControlTransparent", "BGColor", "Caption"}));
    EXPECT_EQ(mo.indexOfClassInfo("default:Mirror"), -1); // always written

    SetScreenPPI(96);
    TKPCircleText c;
    EXPECT_EQ(c.Degrees(), TKPCircleText::dg360);
    EXPECT_EQ(c.StartingVector(), TKPCircleText::dg180);
    EXPECT_EQ(c.Font()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(c.Font()->Size(), 10);
    EXPECT_EQ(c.Font()->Style(), TFontStyles(fsBold));
    EXPECT_EQ(c.Font()->Color(), clBlack);
    EXPECT_TRUE(c.DrawLettersAngled());
    EXPECT_FALSE(c.Mirror());
    EXPECT_EQ(c.Caption(), QStringLiteral("ABC DEF GHI JKL"));
    EXPECT_EQ(c.Width(), 142);
    EXPECT_EQ(c.Height(), 33);
    EXPECT_EQ(c.BorderStyle(), TKPCircleText::bsNone);
    EXPECT_TRUE(c.ControlTransparent());
    EXPECT_EQ(c.BGColor(), 16777215);
    // newInstance works only if the class has an invokable constructor taking a QObject parent.
    std::unique_ptr<QObject> made(mo.newInstance(Q_ARG(QObject *, nullptr)));
    EXPECT_NE(qobject_cast<TKPCircleText *>(made.get()), nullptr);
}

// Each painted letter must match PlaceLetters fed with the metrics of the font actually drawn. The
// anchor is the letter's bottom centre, escapement and orientation are equal, and the background
// is transparent. A height of −13 is 10 points at 96 pixels per inch: 10 × 96 / 72 = 13.3, as a
// character height.
TEST_F(CircleTextTest, PaintsEachLetterTurnedFromItsBottomCentre)
{
    circle->SetCaption(QStringLiteral("ABCDEFGH"));
    circle->SetStartingVector(TKPCircleText::dg90);
    const QVector<CanvasCall> calls = Paint();
    const QVector<CanvasCall> letters = Only(calls, "TextOut");
    ASSERT_EQ(letters.size(), 8);
    RecordingCanvas probe;
    probe.SetFont(letters[0].Font);
    const TextMetrics tm = probe.GetTextMetrics();
    auto in = Input(200, 200, TKPCircleText::dg360, TKPCircleText::dg90, tm.Height, tm.AveCharWidth);
    const QVector<Letter> placed = TKPCircleText::PlaceLetters(in, QStringLiteral("ABCDEFGH"));
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(letters[k].Text, QString(placed[k].Letter));
        EXPECT_EQ(letters[k].Args, (QVector<int>{placed[k].X, placed[k].Y})) << k;
        EXPECT_EQ(letters[k].Font.Escapement, placed[k].Escapement) << k;
        EXPECT_EQ(letters[k].Font.Orientation, placed[k].Escapement) << k;
        EXPECT_EQ(letters[k].TextAlign, TA_BOTTOM | TA_CENTER);
        EXPECT_EQ(letters[k].Background, BkMode::Transparent);
        EXPECT_EQ(letters[k].Font.Height, -13); // bold Arial 10 points
        EXPECT_TRUE(letters[k].Font.Style.testFlag(fsBold));
    }
    // transparent without a border: no background
    EXPECT_TRUE(Only(calls, "Rectangle").isEmpty());
    // and the canvas's alignment comes back afterwards
    EXPECT_EQ(calls.last().Op, QStringLiteral("RestoreDC"));

    // Turning off angled letters draws every letter at escapement 0.
    circle->SetDrawLettersAngled(false);
    for (const CanvasCall &c : Only(Paint(), "TextOut"))
        EXPECT_EQ(c.Font.Escapement, 0);
}

// An empty caption draws no text, and transparency with no border draws no rectangle. Turning
// transparency off fills the whole box with BGColor under a clear pen. A border on a transparent
// box draws a 1-pixel black outline over a clear brush.
TEST_F(CircleTextTest, BackgroundBorderAndEmptyCaption)
{
    circle->SetCaption(QString());
    EXPECT_TRUE(Only(Paint(), "TextOut").isEmpty());
    EXPECT_TRUE(Only(Paint(), "Rectangle").isEmpty());

    circle->SetControlTransparent(false);
    circle->SetBGColor(clYellow);
    QVector<CanvasCall> rects = Only(Paint(), "Rectangle");
    ASSERT_EQ(rects.size(), 1);
    EXPECT_EQ(rects[0].Rect(), (TRect{0, 0, 200, 200}));
    EXPECT_EQ(rects[0].Brush.Style, bsSolid);
    EXPECT_EQ(rects[0].Brush.Color, clYellow);
    EXPECT_EQ(rects[0].Pen.Style, psClear);

    circle->SetControlTransparent(true);
    circle->SetBorderStyle(TKPCircleText::bsSingle);
    rects = Only(Paint(), "Rectangle");
    ASSERT_EQ(rects.size(), 1);
    EXPECT_EQ(rects[0].Brush.Style, bsClear);
    EXPECT_EQ(rects[0].Pen.Style, psSolid);
    EXPECT_EQ(rects[0].Pen.Width, 1);
    EXPECT_EQ(rects[0].Pen.Color, clBlack);
}

// The painted letter count must equal the number of placements flagged Inside under the same font
// metrics. With fewer than five of them, letters outside the box are dropped rather than clipped.
TEST_F(CircleTextTest, LettersWhoseAnchorFallsOutsideAreLeftOut)
{
    circle->SetBounds(10, 20, 60, 20);
    circle->SetDegrees(TKPCircleText::dg90);
    circle->SetStartingVector(TKPCircleText::dg90);
    circle->SetCaption(QStringLiteral("ABCDE"));
    const QVector<CanvasCall> letters = Only(Paint(), "TextOut");
    RecordingCanvas probe;
    CanvasFont f;
    f.Height = -13;
    f.Style = fsBold;
    probe.SetFont(f);
    const TextMetrics tm = probe.GetTextMetrics();
    int inside = 0;
    for (const Letter &l : TKPCircleText::PlaceLetters(
             Input(60, 20, TKPCircleText::dg90, TKPCircleText::dg90, tm.Height, tm.AveCharWidth), QStringLiteral("ABCDE")))
        inside += l.Inside;
    EXPECT_EQ(letters.size(), inside);
    EXPECT_LT(inside, 5);
}

// The zoomed size is truncated to whole points before conversion: 15 × 0.5 = 7.5 becomes 7, not 8.
TEST_F(CircleTextTest, ZoomScalesTheFontByTruncatedPoints)
{
    circle->Font()->SetSize(15);
    circle->ApplyZoom(0.5f);
    const QVector<CanvasCall> letters = Only(Paint(), "TextOut");
    ASSERT_FALSE(letters.isEmpty());
    EXPECT_EQ(letters[0].Font.Height, PointsToHeight(7)); // trunc(15 × 0.5)
}

// Only the last six menu captions are fixed. Refresh is what updates the ticks: Transparent starts
// ticked, and Border ticks only after its click sets bsSingle.
TEST_F(CircleTextTest, MenuItemsTicksAndChanges)
{
    QStringList captions;
    for (const auto &item : circle->Menu().Items())
        captions << item->Caption;
    EXPECT_EQ(captions.mid(captions.size() - 6),
              (QStringList{"-", "Font", "Transparent", "Background Color", "Border", "Properties"}));

    circle->Menu().Refresh();
    EXPECT_TRUE(circle->Menu().Find({"Transparent"})->Checked);
    EXPECT_FALSE(circle->Menu().Find({"Border"})->Checked);
    ASSERT_TRUE(circle->Menu().Click({"Border"}));
    EXPECT_EQ(circle->BorderStyle(), TKPCircleText::bsSingle);
    EXPECT_GT(host.changes, 0);
    circle->Menu().Refresh();
    EXPECT_TRUE(circle->Menu().Find({"Border"})->Checked);

    ScriptedEditors editors;
    EditorsGuard guard(editors);
    editors.color = clRed;
    // Choosing a background colour also turns transparency off, so the colour shows.
    ASSERT_TRUE(circle->Menu().Click({"Background Color"}));
    EXPECT_EQ(circle->BGColor(), clRed);
    EXPECT_FALSE(circle->ControlTransparent());

    // the font dialog offers outline fonts only
    editors.font = [](TFont &f) {
        f.SetName(QStringLiteral("Times New Roman"));
        return true;
    };
    // The font dialog is asked for exactly once, with outline fonts only, and the name picked
    // there reaches the object's font.
    ASSERT_TRUE(circle->Menu().Click({"Font"}));
    EXPECT_EQ(editors.outlineFontAsked, 1);
    EXPECT_EQ(circle->Font()->Name(), QStringLiteral("Times New Roman"));
}

// The dialog gets a separate copy carrying the object's caption, Mirror flag and width. Cancelling
// throws away every edit to that copy and reports no change.
TEST_F(CircleTextTest, PropertiesDialogEditsACopyTakenBackOnOk)
{
    ScriptedEditors editors;
    EditorsGuard guard(editors);
    circle->SetMirror(true);
    editors.circleText = [this](TKPCircleText &copy) {
        // the dialog sees the object's settings on its own copy
        EXPECT_NE(&copy, circle);
        EXPECT_EQ(copy.Caption(), circle->Caption());
        EXPECT_TRUE(copy.Mirror());
        EXPECT_EQ(copy.Width(), 200);
        copy.SetCaption(QStringLiteral("ROUND AND ROUND"));
        copy.SetDegrees(TKPCircleText::dg180);
        copy.SetStartingVector(TKPCircleText::dg270);
        copy.SetDrawLettersAngled(false);
        copy.Font()->SetColor(clBlue);
        return false; // cancelled
    };
    circle->EditProperties();
    EXPECT_EQ(circle->Caption(), QStringLiteral("ABC DEF GHI JKL"));
    EXPECT_EQ(circle->Degrees(), TKPCircleText::dg360);
    EXPECT_EQ(host.changes, 0);

    const auto edit = editors.circleText;
    // The same edits are reused but accepted, and they are reached through the Properties menu
    // item. Every edited setting lands on the object, Mirror stays as it was, and the left edge
    // stays 10.
    editors.circleText = [&edit](TKPCircleText &copy) {
        edit(copy);
        return true;
    };
    ASSERT_TRUE(circle->Menu().Click({"Properties"}));
    EXPECT_EQ(circle->Caption(), QStringLiteral("ROUND AND ROUND"));
    EXPECT_EQ(circle->Degrees(), TKPCircleText::dg180);
    EXPECT_EQ(circle->StartingVector(), TKPCircleText::dg270);
    EXPECT_FALSE(circle->DrawLettersAngled());
    EXPECT_TRUE(circle->Mirror());
    EXPECT_EQ(circle->Font()->Color(), clBlue);
    EXPECT_EQ(circle->Left(), 10); // the place stays; the size comes from the dialog
    EXPECT_GT(host.changes, 0);
}

// PrintOn stretches one picture over the box in inches: label origin plus bounds / 96, so the left
// edge is 1 + 10/96. The picture keeps the 200 × 200 pixel size, and it holds as many TextOut
// calls as a screen paint does.
TEST_F(CircleTextTest, PrintsItsPaintingStretchedIntoTheLabelInches)
{
    circle->SetCaption(QStringLiteral("ABCDEFGH"));
    MetafileReport report;
    circle->PrintOn(report, 1.0, 2.0);
    ASSERT_EQ(report.Drawings.size(), 1u);
    const auto &d = report.Drawings[0];
    EXPECT_DOUBLE_EQ(d.Target.Left, 1.0 + 10.0 / 96);
    EXPECT_DOUBLE_EQ(d.Target.Top, 2.0 + 20.0 / 96);
    EXPECT_DOUBLE_EQ(d.Target.Right, 1.0 + 210.0 / 96);
    EXPECT_DOUBLE_EQ(d.Target.Bottom, 2.0 + 220.0 / 96);
    EXPECT_EQ(d.Picture.Width(), 200);
    EXPECT_EQ(d.Picture.Height(), 200);
    RecordingCanvas screen(200, 200);
    circle->Paint(screen);
    EXPECT_EQ(Only(d.Picture.Calls(), "TextOut").size(), Only(screen.Calls(), "TextOut").size());
    EXPECT_EQ(Only(d.Picture.Calls(), "TextOut").size(), 8);
}

// CopyCircleText takes the source's 77 × 66 size but not its position. The bounds become (10, 20,
// 87, 86), and every other listed setting is copied.
TEST_F(CircleTextTest, CopyTakesEveryListedProperty)
{
    TKPCircleText source;
    source.SetCaption(QStringLiteral("xyz"));
    source.Font()->SetName(QStringLiteral("Courier New"));
    source.SetControlTransparent(false);
    source.SetBGColor(0x123456);
    source.SetBorderStyle(TKPCircleText::bsSingle);
    source.SetBounds(0, 0, 77, 66);
    source.SetStartingVector(TKPCircleText::dg360);
    source.SetDegrees(TKPCircleText::dg270);
    source.SetDrawLettersAngled(false);
    source.SetMirror(true);
    circle->CopyCircleText(source);
    EXPECT_EQ(circle->Caption(), QStringLiteral("xyz"));
    EXPECT_EQ(circle->Font()->Name(), QStringLiteral("Courier New"));
    EXPECT_FALSE(circle->ControlTransparent());
    EXPECT_EQ(circle->BGColor(), 0x123456);
    EXPECT_EQ(circle->BorderStyle(), TKPCircleText::bsSingle);
    EXPECT_EQ(circle->BoundsRect(), (TRect{10, 20, 87, 86}));
    EXPECT_EQ(circle->StartingVector(), TKPCircleText::dg360);
    EXPECT_EQ(circle->Degrees(), TKPCircleText::dg270);
    EXPECT_FALSE(circle->DrawLettersAngled());
    EXPECT_TRUE(circle->Mirror());
}

} // namespace
} // namespace qm
