// Tests of TKBaseLabel and TKPLabel: streamed properties, layout geometry, rotation, painting, menus, fitting.
#include "objects/Kplabel.h"

#include "platform/Editors.h"
#include "platform/Fonts.h"
#include "platform/RecordingCanvas.h"

#include <QMetaProperty>
#include <QObject>

#include <climits>

#include <gtest/gtest.h>

namespace qm {
namespace {

// A design panel stand-in that counts what objects ask of it.
class CountingHost : public QObject, public LabelHost {
public:
    QObject *HostObject() override { return this; }
    QList<TKGraphicControl *> Objects() const override { return objects; }
    // Besides owning the control through its Qt parent, the host lists it, so Objects() returns
    // every control that was added.
    void AddObject(TKGraphicControl *o) override
    {
        o->setParent(this);
        objects.append(o);
    }
    void BringObjectToFront(TKGraphicControl *) override {}
    void SendObjectToBack(TKGraphicControl *) override {}
    int HostWidth() const override { return 400; }
    int HostHeight() const override { return 300; }
    float HostZoom() const override { return 1.0f; }
    bool IsPrinting() const override { return false; }
    // Tests compare changes and invalidations before and after an action to see whether the label
    // notified its panel or asked for a repaint.
    void FireLabelChanged() override { ++changes; }
    void PostRefitRequest() override {}
    void InvalidateRect(const TRect &) override { ++invalidations; }
    void InvalidateAll() override { ++invalidations; }
    bool IsSelected(const TKGraphicControl *) const override { return false; }
    int SelectionCount() const override { return 0; }
    void AddToSelection(TKGraphicControl *) override {}
    void RemoveFromSelection(TKGraphicControl *) override {}
    void ClearSelection() override {}
    TColor GripColor() const override { return clBlack; }
    TColor GripSecondaryColor() const override { return clGray; }
    void ObjectClipboard(TKGraphicControl *, ClipKind) override {}
    TKGraphicControl *DuplicateObject(TKGraphicControl *) override { return nullptr; }
    void RehookObjects() override {}

    QList<TKGraphicControl *> objects;
    int changes = 0;
    int invalidations = 0;
};

// Editors that answer with preset results and remember what they were shown.
class ScriptedEditors : public Editors {
public:
    // Each editor records what it was shown. It then answers like Cancel when answer is false, or
    // like OK by writing the preset result.
    bool ChooseColor(TColor &c) override
    {
        shownColor = c;
        if (!answer)
            return false;
        c = color;
        return true;
    }
    bool ChooseFont(TFont &f) override
    {
        shownFontName = f.Name();
        if (!answer)
            return false;
        // Only the size is changed, so the font name the label offered stays.
        f.SetSize(fontSize);
        return true;
    }
    bool EditLabelText(QString &t) override
    {
        shownText = t;
        if (!answer)
            return false;
        t = text;
        return true;
    }
    bool Edit3DEffects(TFont &f, TextEffects &e) override
    {
        shownEffects = e;
        if (!answer)
            return false;
        // The effects dialog also sets the font colour, which the label takes along with the
        // effects.
        f.SetColor(fontColor);
        e = effects;
        return true;
    }

    bool answer = true;
    TColor color = clRed;
    int fontSize = 10;
    QString text;
    TColor fontColor = clBlack;
    TextEffects effects;
    TColor shownColor = 0;
    QString shownFontName;
    QString shownText;
    TextEffects shownEffects;
};

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The screen is fixed at 96 pixels per inch so font measurement is the same on every
        // machine. The label sits at 10, 20 with the constructor's 142 by 33 size.
        SetScreenPPI(96);
        Editors::Install(&editors);
        label = new TKPLabel;
        host.AddObject(label);
        label->BuildPopupMenu();
        label->SetBounds(10, 20, 142, 33);
    }
    void TearDown() override { Editors::Install(nullptr); }

    // The text height and width the layout measures for the label's font and caption.
    int MeasuredH()
    {
        // This is the line height l: cell height plus internal and external leading, which gives
        // 15 + 2 + 0 = 17 for Arial 10.
        RecordingCanvas c;
        CanvasFont f;
        f.Name = label->Font()->Name();
        f.Height = label->Font()->Height();
        c.SetFont(f);
        const TextMetrics tm = c.GetTextMetrics();
        return tm.Height + tm.InternalLeading + tm.ExternalLeading;
    }
    int MeasuredW(const QString &suffix = QStringLiteral(" "))
    {
        // The layout measures the caption with one trailing space; the fitting tests pass five
        // spaces instead.
        RecordingCanvas c;
        CanvasFont f;
        f.Name = label->Font()->Name();
        f.Height = label->Font()->Height();
        c.SetFont(f);
        return c.TextExtent(label->Caption() + suffix).cx;
    }
    int MeasuredCell()
    {
        // This is the caption's own cell height without leading, 15 for Arial 10.
        RecordingCanvas c;
        CanvasFont f;
        f.Name = label->Font()->Name();
        f.Height = label->Font()->Height();
        c.SetFont(f);
        return c.TextExtent(label->Caption()).cy;
    }
    QVector<CanvasCall> Paint()
    {
        RecordingCanvas canvas(label->Width(), label->Height());
        label->Paint(canvas);
        return canvas.Calls();
    }
    static QVector<CanvasCall> Only(const QVector<CanvasCall> &calls, const QString &op)
    {
        // Keeps the calls of one operation in the order they were drawn.
        QVector<CanvasCall> r;
        for (const auto &c : calls)
            if (c.Op == op)
                r.append(c);
        return r;
    }

    ScriptedEditors editors;
    CountingHost host;
    TKPLabel *label = nullptr;
};

TEST(TKPLabelStream, PropertiesInStreamOrderWithDefaults)
{
    const QMetaObject &mo = TKPLabel::staticMetaObject;
    QStringList names;
    // Properties from TKGraphicControl's offset onward are listed in the order the stream writes
    // them.
    for (int i = TKGraphicControl::staticMetaObject.propertyOffset(); i < mo.propertyCount(); ++i)
        names << QString::fromLatin1(mo.property(i).name());
    const QStringList expected{QStringLiteral("Tag"), QStringLiteral("Left"), QStringLiteral("Top"),
        QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("Cursor"), QStringLiteral("Hint"),
        QStringLiteral("Locked"), QStringLiteral("Unselectable"), QStringLiteral("Alignment"),
        QStringLiteral("DepthHighlight"), QStringLiteral("DepthShadow"), QStringLiteral("DirectionHighlight"),
        QStringLiteral("DirectionShadow"), QStringLiteral("colorHighlight"), QStringLiteral("colorShadow"),
        QStringLiteral("Angle"), QStringLiteral("Caption"), QStringLiteral("Font"), QStringLiteral("Transparent"),
        QStringLiteral("BackColor"), QStringLiteral("BorderStyle")};
    EXPECT_EQ(names, expected);

    const auto info = [&mo](const char *key) {
        const int i = mo.indexOfClassInfo(key);
        return i < 0 ? QString() : QString::fromLatin1(mo.classInfo(i).value());
    };
    // Defaults are kept as text in class info: enum names for the enumerations and decimal numbers
    // for the colours.
    EXPECT_EQ(info("default:Alignment"), QStringLiteral("taLeftJustify"));
    EXPECT_EQ(info("default:DirectionHighlight"), QStringLiteral("hdUpLeft"));
    EXPECT_EQ(info("default:DirectionShadow"), QStringLiteral("sdDownRight"));
    EXPECT_EQ(info("default:colorHighlight"), QStringLiteral("16776960"));
    EXPECT_EQ(info("default:colorShadow"), QStringLiteral("8421504"));
    EXPECT_EQ(info("type:BackColor"), QStringLiteral("TColor"));
    // Caption and Transparent have no default entry.
    EXPECT_TRUE(info("default:Caption").isEmpty());
    EXPECT_TRUE(info("default:Transparent").isEmpty());

    // the stream creates objects through the invokable constructor
    std::unique_ptr<QObject> made(mo.newInstance(Q_ARG(QObject *, nullptr)));
    // newInstance only succeeds for a constructor marked invokable that takes exactly this
    // argument. The unique_ptr deletes the object because it has no parent.
    ASSERT_NE(made, nullptr);
    EXPECT_NE(qobject_cast<TKPLabel *>(made.get()), nullptr);
}

TEST(TKPLabelStream, ConstructorValues)
{
    SetScreenPPI(96);
    TKPLabel l;
    EXPECT_TRUE(l.Transparent());
    EXPECT_EQ(l.BackColor(), 16777215);
    EXPECT_EQ(l.BorderStyle(), TKBaseLabel::bsNone);
    EXPECT_EQ(l.DepthShadow(), 0);
    EXPECT_EQ(l.DepthHighlight(), 0);
    EXPECT_EQ(l.DirectionHighlight(), TKBaseLabel::hdUpLeft);
    EXPECT_EQ(l.DirectionShadow(), TKBaseLabel::sdDownRight);
    EXPECT_EQ(l.colorHighlight(), 16776960);
    EXPECT_EQ(l.colorShadow(), 8421504);
    EXPECT_EQ(l.Angle(), 0);
    EXPECT_EQ(l.Caption(), QStringLiteral("Text"));
    EXPECT_EQ(l.Width(), 142);
    EXPECT_EQ(l.Height(), 33);
    EXPECT_EQ(l.Font()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(l.Font()->Size(), 10);
    // 10 points at 96 pixels per inch is 13.3 pixels, kept as height -13.
    EXPECT_EQ(l.Font()->Height(), -13);
    EXPECT_EQ(l.Font()->Color(), clBlack);
    EXPECT_TRUE(l.LastBounds().isZero()); // the constructor's box is not a move
    // A new label has never been measured.
    EXPECT_TRUE(l.LayoutStale());
}

// Arial 10 pt at 96 pixels per inch (Liberation Sans at 13 pixels): cell 15, internal leading 2, external 0.
TEST_F(LabelTest, Arial10MeasuresSeventeenPixelsHigh)
{
    RecordingCanvas c;
    CanvasFont f;
    f.Name = QStringLiteral("Arial");
    f.Height = PointsToHeight(10);
    c.SetFont(f);
    const TextMetrics tm = c.GetTextMetrics();
    EXPECT_EQ(tm.Height, 15);
    EXPECT_EQ(tm.InternalLeading, 2);
    EXPECT_EQ(tm.ExternalLeading, 0);
    // The layout's H is l = 15 + 2 + 0 = 17, and its W is the width of the caption plus one space.
    label->UpdateLayout();
    EXPECT_EQ(label->LastLayout().H, 17);
    EXPECT_EQ(label->LastLayout().W, MeasuredW());
}

TEST_F(LabelTest, ShadowUnderHighlightUnderMainText)
{
    // Shadow depth 2 down-right gives offset (2, 2), and highlight depth 3 up-left gives (-3, -3).
    // The margin (3, 3) moves the main text clear of the highlight.
    label->SetDepthShadow(2);
    label->SetDirectionShadow(TKBaseLabel::sdDownRight);
    label->SetDepthHighlight(3);
    label->SetDirectionHighlight(TKBaseLabel::hdUpLeft);
    label->Font()->SetColor(clNavy);
    const auto texts = Only(Paint(), QStringLiteral("TextRect"));
    const int H = MeasuredH();
    const TKBaseLabel::TextLayout &lay = label->LastLayout();
    EXPECT_EQ(lay.Margin, (TPoint{3, 3}));
    EXPECT_EQ(label->Height(), static_cast<int>((H + 5) * 1.2)); // l = H + 5; the 33-pixel box shrinks to 1.2·l
    // With H = 17 for Arial 10, l = 22 and the height becomes trunc(26.4) = 26.
    ASSERT_EQ(texts.size(), 3);
    // shadow, then highlight, then the main text, each clipped to its own rectangle
    EXPECT_EQ(texts[0].Args, (QVector<int>{5, 5, 142 + 2, 3 + H + 2, 5, 5}));
    EXPECT_EQ(texts[0].Font.Color, 8421504);
    // Args are left, top, right and bottom, then the drawing origin. The shadow is the main
    // rectangle moved by (2, 2), and the highlight is the main rectangle moved by (-3, -3).
    EXPECT_EQ(texts[1].Args, (QVector<int>{0, 0, 142 - 3, H, 0, 0}));
    EXPECT_EQ(texts[1].Font.Color, 16776960);
    EXPECT_EQ(texts[2].Args, (QVector<int>{3, 3, 142, 3 + H, 3, 3}));
    EXPECT_EQ(texts[2].Font.Color, clNavy);
    for (const auto &t : texts) {
        EXPECT_EQ(t.Text, QStringLiteral("Text")); // the trailing space is only measured
        EXPECT_EQ(t.Background, BkMode::Transparent);
    }
}

TEST_F(LabelTest, EffectNeedsBothDepthAndDirection)
{
    struct Case {
        int shadowDepth;
        TKBaseLabel::TShadowDirection shadow;
        int highlightDepth;
        TKBaseLabel::THighlightDirection highlight;
        int texts;
    } cases[] = {
        {4, TKBaseLabel::sdNone, 0, TKBaseLabel::hdUp, 1},
        {0, TKBaseLabel::sdDown, 4, TKBaseLabel::hdNone, 1},
        {1, TKBaseLabel::sdDown, 0, TKBaseLabel::hdUp, 2},
        {1, TKBaseLabel::sdLeft, 1, TKBaseLabel::hdright, 3},
    };
    // An effect is drawn only when both its depth and its direction are set. The count is one for
    // the main text plus one per effect.
    for (const auto &c : cases) {
        label->SetDepthShadow(c.shadowDepth);
        label->SetDirectionShadow(c.shadow);
        label->SetDepthHighlight(c.highlightDepth);
        label->SetDirectionHighlight(c.highlight);
        EXPECT_EQ(Only(Paint(), QStringLiteral("TextRect")).size(), c.texts)
            << c.shadowDepth << " " << c.shadow << " " << c.highlightDepth << " " << c.highlight;
    }
}

TEST_F(LabelTest, UprightHeightKeptBetweenExtentAndTwelveTenths)
{
    const int H = MeasuredH();
    struct Case {
        int heightBefore;
        int heightAfter;
    } cases[] = {
        {100, static_cast<int>(H * 1.2)}, // too high: shrinks to trunc(1.2·l)
        {5, H},                           // too low: grows to l
        {H + 1, H + 1},                   // in between: kept
    };
    // For Arial 10, l = 17: a 100-pixel box shrinks to trunc(20.4) = 20, a 5-pixel box grows to
    // 17, and 18 lies between and stays.
    for (const auto &c : cases) {
        label->SetHeight(c.heightBefore);
        Paint();
        EXPECT_EQ(label->Height(), c.heightAfter) << c.heightBefore;
        EXPECT_EQ(label->Width(), 142); // the width of upright text is the user's
    }
}

TEST_F(LabelTest, CollapsedBoxRegainsTextWidthAtNextPaint)
{
    // The first paint settles the layout. Shrinking the box marks it stale, and the next paint
    // widens it back to the caption plus one space.
    Paint();
    EXPECT_FALSE(label->LayoutStale());
    label->SetWidth(4);
    EXPECT_TRUE(label->LayoutStale());
    Paint();
    EXPECT_EQ(label->Width(), MeasuredW());
}

TEST_F(LabelTest, AlignmentPlacesUprightText)
{
    // Right alignment puts the text's end at the right edge. The centre takes 101 / 2 and W / 2,
    // each with integer division.
    label->SetWidth(101);
    const int W = MeasuredW();
    struct Case {
        TKBaseLabel::TAlignment alignment;
        int x;
    } cases[] = {
        {TKBaseLabel::taLeftJustify, 0},
        {TKBaseLabel::taRightJustify, 101 - W},
        {TKBaseLabel::taCenter, 101 / 2 - W / 2}, // not offset by the left margin
    };
    for (const auto &c : cases) {
        label->SetAlignment(c.alignment);
        const auto texts = Only(Paint(), QStringLiteral("TextRect"));
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(texts[0].Args[4], c.x) << c.alignment;
    }
    // with a highlight to the left the margin moves the centre's rectangle but not its origin
    label->SetDepthHighlight(4);
    label->SetDirectionHighlight(TKBaseLabel::hdLeft);
    label->SetAlignment(TKBaseLabel::taCenter);
    Paint();
    const auto &lay = label->LastLayout();
    EXPECT_EQ(lay.Main.Left, 4);
    // The origin is worked out over the width less the 4-pixel margin, and the highlight's origin
    // lies 4 pixels left of it.
    EXPECT_EQ(lay.MainOrigin.X, (101 - 4) / 2 - W / 2);
    EXPECT_EQ(lay.HighlightOrigin.X, lay.MainOrigin.X - 4);
}

TEST_F(LabelTest, RotationSwapsTheBoxAndForcesLeftAlignment)
{
    label->SetAlignment(TKBaseLabel::taCenter);
    // Turning a box that is wider than tall to 90 swaps its sides to 33 by 142 and sets left
    // alignment.
    label->SetAngle(90);
    EXPECT_EQ(label->Angle(), 90);
    EXPECT_EQ(label->Width(), 33);
    EXPECT_EQ(label->Height(), 142);
    EXPECT_EQ(label->Alignment(), TKBaseLabel::taLeftJustify);
    // Painting then applies the 1.2 limit to both sides: the length along the text against W with
    // its trailing space, and the depth across it against l.
    Paint();
    const int W = MeasuredW();
    const int H = MeasuredH();
    EXPECT_EQ(label->Height(), static_cast<int>(W * 1.2)); // 142 > 1.2·W
    EXPECT_EQ(label->Width(), static_cast<int>(H * 1.2));  // 33 > 1.2·l

    label->SetAngle(0); // taller than wide: swapped back
    EXPECT_EQ(label->Width(), static_cast<int>(W * 1.2));
    EXPECT_EQ(label->Height(), static_cast<int>(H * 1.2));

    // A box that is already taller than wide keeps its sides when turned to 90.
    label->SetBounds(10, 20, 33, 142);
    label->SetAngle(90); // already taller than wide: kept
    EXPECT_EQ(label->Width(), 33);
    EXPECT_EQ(label->Height(), 142);
}

TEST_F(LabelTest, OddAnglesAreIgnored)
{
    // The first paint clears the stale mark, so an accepted angle would show in LayoutStale as
    // well as in the host's counts.
    Paint();
    const int changes = host.changes;
    const int invalidations = host.invalidations;
    label->SetAngle(45);
    EXPECT_EQ(label->Angle(), 0);
    EXPECT_FALSE(label->LayoutStale());
    EXPECT_EQ(host.changes, changes);
    EXPECT_EQ(host.invalidations, invalidations);
}

TEST_F(LabelTest, SidewaysBoxBelowFiveRegainsTextLength)
{
    label->SetBounds(0, 0, 33, 142);
    // With the text at 90 degrees, the height holds the text's length.
    label->SetAngle(90);
    label->SetHeight(4); // the rotated branch restores only below 5
    Paint();
    EXPECT_EQ(label->Height(), MeasuredW());
    // A height of 5 is left as it is, even though it is shorter than the text.
    label->SetHeight(5);
    Paint();
    EXPECT_EQ(label->Height(), 5);
}

TEST_F(LabelTest, RotatedTextIsDrawnFromTheTurnedCorner)
{
    const int H = MeasuredH();
    const int W = MeasuredW();
    // shadow (0, 2) and highlight (-1, 0) in the text's frame: mx = 1, my = 0, l = H + 2
    label->SetDepthShadow(2);
    label->SetDirectionShadow(TKBaseLabel::sdDown);
    label->SetDepthHighlight(1);
    label->SetDirectionHighlight(TKBaseLabel::hdLeft);
    const int l = H + 2;
    struct Case {
        int angle;
        int width, height; // inside the resize limits, so the layout keeps them
        TRect main;
        TPoint origin;
        TPoint shadowOrigin; // the shadow lies towards the bottom of the turned glyphs
    };
    const Case cases[] = {
        // R = (0, 1, H, W + 2) moved down by (W + 2) − (W + 1 + 1) − 1 = −1; drawn from its bottom-left
        {90, l, W + 2, {0, 0, H, W + 1}, {0, W + 1}, {2, W + 1}},
        // R = (1, 0, 2W, H) moved right by 2W − (2W − 1 + 1) − 2 = −2; drawn from its bottom-right
        {180, 2 * W, l, {-1, 0, 2 * W - 2, H}, {2 * W - 2, H}, {2 * W - 2, H - 2}},
        // R = (0, 1, H, W + 2), not moved; drawn from its top-right
        {270, l, W + 2, {0, 1, H, W + 2}, {H, 1}, {H - 2, 1}},
    };
    for (const auto &c : cases) {
        // The angle is set before the bounds, so any side swap from the turn is replaced by the
        // case's own box.
        label->SetAngle(c.angle);
        label->SetBounds(0, 0, c.width, c.height);
        const auto calls = Paint();
        ASSERT_EQ(label->Width(), c.width) << c.angle;
        ASSERT_EQ(label->Height(), c.height) << c.angle;
        const auto &lay = label->LastLayout();
        EXPECT_EQ(lay.Margin, (TPoint{1, 0}));
        EXPECT_EQ(lay.Main, c.main) << c.angle;
        EXPECT_EQ(lay.MainOrigin, c.origin) << c.angle;
        // The shadow origin is the main origin moved 2 towards the bottom of the turned glyphs: +x
        // at 90, -y at 180 and -x at 270.
        EXPECT_EQ(lay.ShadowOrigin, c.shadowOrigin) << c.angle;
        const auto texts = Only(calls, QStringLiteral("TextRect"));
        ASSERT_EQ(texts.size(), 3);
        for (const auto &t : texts) {
            // Escapement is the angle in tenths of a degree, and it is set on each of the three
            // texts.
            EXPECT_EQ(t.Font.Escapement, c.angle * 10);
            EXPECT_TRUE(t.Font.OutlineOnly);
        }
        // The main text is clipped to Main and drawn from the turned corner.
        EXPECT_EQ(texts[2].Args, (QVector<int>{c.main.Left, c.main.Top, c.main.Right, c.main.Bottom, c.origin.X, c.origin.Y}));
        EXPECT_EQ(texts[0].Args.mid(4), (QVector<int>{c.shadowOrigin.X, c.shadowOrigin.Y}));
        const auto fonts = Only(calls, QStringLiteral("SetFont"));
        ASSERT_FALSE(fonts.isEmpty());
        EXPECT_EQ(fonts.last().Font.Escapement, 0); // set back after drawing
    }
}

TEST_F(LabelTest, BackgroundAndBorder)
{
    // An opaque label draws a filled rectangle with no pen, then the text, then a 1-pixel black
    // frame with no fill.
    label->SetTransparent(false);
    label->SetBackColor(clYellow);
    label->SetBorderStyle(TKBaseLabel::bsSingle);
    const auto calls = Paint();
    const auto rects = Only(calls, QStringLiteral("Rectangle"));
    ASSERT_EQ(rects.size(), 2);
    EXPECT_EQ(rects[0].Rect(), (TRect{0, 0, label->Width(), label->Height()}));
    EXPECT_EQ(rects[0].Pen.Style, psClear);
    EXPECT_EQ(rects[0].Brush.Style, bsSolid);
    EXPECT_EQ(rects[0].Brush.Color, clYellow);
    EXPECT_EQ(rects[1].Rect(), (TRect{0, 0, label->Width(), label->Height()}));
    EXPECT_EQ(rects[1].Pen, (CanvasPen{clBlack, 1, psSolid, pmCopy}));
    EXPECT_EQ(rects[1].Brush.Style, bsClear);
    // background first, text, then the frame on top
    int background = -1, text = -1, frame = -1;
    // The first Rectangle found is the background and a later one the frame; text keeps the index
    // of the last TextRect.
    for (int i = 0; i < calls.size(); ++i) {
        if (calls[i].Op == QLatin1String("Rectangle"))
            (background < 0 ? background : frame) = i;
        if (calls[i].Op == QLatin1String("TextRect"))
            text = i;
    }
    EXPECT_LT(background, text);
    EXPECT_LT(text, frame);

    // A transparent label with no border draws no rectangle at all.
    label->SetTransparent(true);
    label->SetBorderStyle(TKBaseLabel::bsNone);
    EXPECT_TRUE(Only(Paint(), QStringLiteral("Rectangle")).isEmpty());
}

TEST_F(LabelTest, EmptyCaptionMeasuresOneSpaceAtFullHeight)
{
    // An empty caption still measures one space, so the layout never gets a zero width, and it
    // keeps the full line height.
    label->SetCaption(QString());
    label->UpdateLayout();
    EXPECT_EQ(label->LastLayout().W, MeasuredW());
    EXPECT_GT(label->LastLayout().W, 0);
    EXPECT_EQ(label->LastLayout().H, MeasuredH());
}

TEST_F(LabelTest, ZoomScalesTheCanvasFontByTruncatedPoints)
{
    // The canvas font size is the point size times the zoom, truncated: 10 × 1.5 = 15, and 10 ×
    // 0.75 = 7.5 becomes 7.
    label->SetScaleFactor(1.5f);
    const auto texts = Only(Paint(), QStringLiteral("TextRect"));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].Font.Height, PointsToHeight(15));
    label->SetScaleFactor(0.75f); // 7.5 points → 7
    EXPECT_EQ(Only(Paint(), QStringLiteral("TextRect"))[0].Font.Height, PointsToHeight(7));
    EXPECT_EQ(label->Font()->Size(), 10); // the object's own font is untouched
}

TEST_F(LabelTest, MenuItemsInOrder)
{
    QStringList captions;
    for (const auto &item : label->Menu().Items())
        captions << item->Caption;
    const QStringList tail{QStringLiteral("-"), QStringLiteral("Font"), QStringLiteral("3D Effects"),
        QStringLiteral("Alignment"), QStringLiteral("Transparent"), QStringLiteral("Background Color"),
        QStringLiteral("Border"), QStringLiteral("-"), QStringLiteral("Text"), QStringLiteral("-"),
        QStringLiteral("Rotation")};
    // The first twelve items are shared ones ending with Center Horizontally; the label's own
    // items follow them.
    ASSERT_GE(captions.size(), tail.size() + 12);
    EXPECT_EQ(captions.mid(0, 12).last(), QStringLiteral("Center Horizontally"));
    EXPECT_EQ(captions.mid(12), tail);
    // The Text item carries tag 1000.
    EXPECT_EQ(label->Menu().Find({QStringLiteral("Text")})->Tag, 1000);
    QStringList align, rotation;
    for (const auto &i : label->Menu().Find({QStringLiteral("Alignment")})->Items)
        align << i->Caption;
    for (const auto &i : label->Menu().Find({QStringLiteral("Rotation")})->Items)
        rotation << i->Caption;
    EXPECT_EQ(align, (QStringList{QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")}));
    EXPECT_EQ(rotation, (QStringList{QStringLiteral("No Rotation"), QStringLiteral("90 Degrees"),
                            QStringLiteral("180 Degrees"), QStringLiteral("270 Degrees")}));
}

TEST_F(LabelTest, MenuTicksFollowTheObject)
{
    const auto &menu = label->Menu();
    // Reads the tick of the item at a menu path. The menu is refreshed before each group of reads.
    const auto ticked = [&menu](std::initializer_list<QString> path) { return menu.Find(path)->Checked; };
    label->SetBorderStyle(TKBaseLabel::bsSingle);
    label->SetTransparent(false);
    label->SetAlignment(TKBaseLabel::taRightJustify);
    menu.Refresh();
    EXPECT_TRUE(ticked({QStringLiteral("Border")}));
    EXPECT_FALSE(ticked({QStringLiteral("Transparent")}));
    EXPECT_TRUE(ticked({QStringLiteral("Alignment"), QStringLiteral("Right")}));
    EXPECT_FALSE(ticked({QStringLiteral("Alignment"), QStringLiteral("Left")}));
    EXPECT_FALSE(ticked({QStringLiteral("Alignment"), QStringLiteral("Center")}));
    EXPECT_TRUE(ticked({QStringLiteral("Rotation"), QStringLiteral("No Rotation")}));

    // Turning to 270 also sets left alignment, so the Right tick moves to Left. Border and
    // Transparent each flip at a click.
    ASSERT_TRUE(menu.Click({QStringLiteral("Rotation"), QStringLiteral("270 Degrees")}));
    ASSERT_TRUE(menu.Click({QStringLiteral("Border")}));
    ASSERT_TRUE(menu.Click({QStringLiteral("Transparent")}));
    menu.Refresh();
    EXPECT_EQ(label->Angle(), 270);
    EXPECT_TRUE(ticked({QStringLiteral("Rotation"), QStringLiteral("270 Degrees")}));
    EXPECT_FALSE(ticked({QStringLiteral("Rotation"), QStringLiteral("No Rotation")}));
    EXPECT_TRUE(ticked({QStringLiteral("Alignment"), QStringLiteral("Left")})); // turned text is left-aligned
    EXPECT_FALSE(ticked({QStringLiteral("Border")}));
    EXPECT_TRUE(ticked({QStringLiteral("Transparent")}));
}

TEST_F(LabelTest, MenuChangesNotifyThePanel)
{
    // Each path must raise the change count, including 180 degrees, which keeps both the box and
    // the alignment.
    const std::vector<std::vector<QString>> paths{
        {QStringLiteral("Alignment"), QStringLiteral("Center")},
        {QStringLiteral("Transparent")},
        {QStringLiteral("Border")},
        {QStringLiteral("Rotation"), QStringLiteral("180 Degrees")}, // no swap, no alignment change
    };
    for (const auto &p : paths) {
        const int before = host.changes;
        // Click takes a path of one or two captions.
        const bool clicked = p.size() == 1 ? label->Menu().Click({p[0]}) : label->Menu().Click({p[0], p[1]});
        ASSERT_TRUE(clicked);
        EXPECT_GT(host.changes, before) << p.back().toStdString();
    }
}

TEST_F(LabelTest, BackgroundColorFromTheMenuClearsTransparent)
{
    editors.color = clLime;
    // The colour dialog is shown the current back colour, white from the constructor. OK sets the
    // colour and turns Transparent off.
    ASSERT_TRUE(label->Menu().Click({QStringLiteral("Background Color")}));
    EXPECT_EQ(editors.shownColor, clWhite);
    EXPECT_EQ(label->BackColor(), clLime);
    EXPECT_FALSE(label->Transparent());

    label->SetTransparent(true);
    // On Cancel both the colour and Transparent stay as they were.
    editors.answer = false;
    editors.color = clRed;
    label->Menu().Click({QStringLiteral("Background Color")});
    EXPECT_EQ(label->BackColor(), clLime);
    EXPECT_TRUE(label->Transparent());
}

TEST_F(LabelTest, ThreeDEffectsDialogResultIsApplied)
{
    // The fields are shadow depth and direction, highlight depth and direction, then the shadow
    // and highlight colours. Depth 4 down and depth 2 up give offsets (0, 4) and (0, -2).
    editors.effects = {4, TKBaseLabel::sdDown, 2, TKBaseLabel::hdUp, clRed, clBlue};
    editors.fontColor = clGreen;
    const int before = host.changes;
    ASSERT_TRUE(label->Menu().Click({QStringLiteral("3D Effects")}));
    // The dialog was shown the constructor's defaults.
    EXPECT_EQ(editors.shownEffects, (TextEffects{0, TKBaseLabel::sdDownRight, 0, TKBaseLabel::hdUpLeft, 8421504, 16776960}));
    EXPECT_EQ(label->DepthShadow(), 4);
    EXPECT_EQ(label->DirectionShadow(), TKBaseLabel::sdDown);
    EXPECT_EQ(label->DepthHighlight(), 2);
    EXPECT_EQ(label->DirectionHighlight(), TKBaseLabel::hdUp);
    EXPECT_EQ(label->colorShadow(), clRed);
    EXPECT_EQ(label->colorHighlight(), clBlue);
    EXPECT_EQ(label->Font()->Color(), clGreen);
    EXPECT_EQ(label->ShadowOffset(), (TPoint{0, 4}));
    EXPECT_EQ(label->HighlightOffset(), (TPoint{0, -2}));
    EXPECT_GT(host.changes, before);

    editors.answer = false;
    editors.effects = {9, TKBaseLabel::sdLeft, 9, TKBaseLabel::hdLeft, clBlack, clBlack};
    // Edit3DEffects reports the cancel as false and keeps the earlier effects.
    EXPECT_FALSE(label->Edit3DEffects());
    EXPECT_EQ(label->DepthShadow(), 4);
    EXPECT_EQ(label->colorShadow(), clRed);
}

TEST_F(LabelTest, FitToTextOnlyEnlargesUprightText)
{
    label->SetCaption(QStringLiteral("A much longer caption than the box"));
    label->SetBounds(0, 0, 20, 8);
    Paint();
    // Painting changes the 20 by 8 box, so the box is set back before FitToText, which starts from
    // the layout of that paint.
    label->SetBounds(0, 0, 20, 8);
    const auto lay = label->LastLayout();
    label->FitToText();
    // The fitted width starts at the rightmost left edge of the main, shadow and highlight
    // rectangles and adds the caption with five spaces. The height becomes the 15-pixel cell, not
    // the 17-pixel line.
    const int bx = std::max({lay.Main.Left, lay.Shadow.Left, lay.Highlight.Left});
    EXPECT_EQ(label->Width(), bx + MeasuredW(QStringLiteral("     ")));
    EXPECT_EQ(label->Height(), 15); // the caption's text height: the cell
    EXPECT_TRUE(label->LayoutStale());

    // A box already larger than the text keeps its size, because fitting only enlarges.
    label->SetBounds(0, 0, 900, 90);
    label->FitToText();
    EXPECT_EQ(label->Width(), 900);
    EXPECT_EQ(label->Height(), 90);

    // Turned text is not fitted at all, even in a 3 by 3 box.
    label->SetAngle(90);
    label->SetBounds(0, 0, 3, 3);
    label->FitToText();
    EXPECT_EQ(label->Width(), 3);
    EXPECT_EQ(label->Height(), 3);
}

TEST_F(LabelTest, EditTextTakesTheEntryAndFits)
{
    // With no effects the rectangles start at 0, so the fitted width is just the new caption plus
    // five spaces.
    label->SetBounds(0, 0, 30, 20);
    editors.text = QStringLiteral("Hello there, world");
    const int before = host.changes;
    ASSERT_TRUE(label->Menu().Click({QStringLiteral("Text")}));
    EXPECT_EQ(editors.shownText, QStringLiteral("Text"));
    EXPECT_EQ(label->Caption(), QStringLiteral("Hello there, world"));
    EXPECT_EQ(label->Width(), MeasuredW(QStringLiteral("     ")));
    EXPECT_GT(host.changes, before);

    editors.answer = false;
    editors.text = QStringLiteral("ignored");
    // A cancelled edit keeps the caption.
    label->Edit();
    EXPECT_EQ(label->Caption(), QStringLiteral("Hello there, world"));
}

TEST_F(LabelTest, ChooseFontTakesTheFontAndFits)
{
    label->SetBounds(0, 0, 30, 10);
    // Size 20 from the font dialog refits both sides: the width to the caption plus five spaces,
    // and the height to the caption's cell in the new font.
    editors.fontSize = 20;
    ASSERT_TRUE(label->Menu().Click({QStringLiteral("Font")}));
    EXPECT_EQ(editors.shownFontName, QStringLiteral("Arial"));
    EXPECT_EQ(label->Font()->Size(), 20);
    EXPECT_EQ(label->Width(), MeasuredW(QStringLiteral("     ")));
    EXPECT_EQ(label->Height(), MeasuredCell()); // the text height of the caption in the new font
}

TEST_F(LabelTest, SettersSkipNotificationsWhileLoading)
{
    // Every setter below runs while loading. Neither count may move, yet derived state such as the
    // offsets and the alignment is still brought up to date.
    const int changes = host.changes;
    const int invalidations = host.invalidations;
    label->SetLoading(true);
    label->SetCaption(QStringLiteral("loaded"));
    label->SetAlignment(TKBaseLabel::taCenter);
    label->SetTransparent(false);
    label->SetBackColor(clRed);
    label->SetBorderStyle(TKBaseLabel::bsSingle);
    label->SetDepthShadow(3);
    label->Font()->SetSize(14);
    label->SetAngle(180);
    label->SetLoading(false);
    EXPECT_EQ(host.changes, changes);
    EXPECT_EQ(host.invalidations, invalidations);
    // Depth 3 with the default down-right direction gives (3, 3).
    EXPECT_EQ(label->ShadowOffset(), (TPoint{3, 3}));
    EXPECT_EQ(label->Alignment(), TKBaseLabel::taLeftJustify); // set by the turn, still silently
    EXPECT_TRUE(label->LayoutStale());
}

TEST_F(LabelTest, DepthsFromADamagedFileStayBounded)
{
    // Each depth is bounded to 32767 either way before the direction is applied. INT_MIN
    // down-right gives (-32767, -32767), and INT_MAX up-left gives the same.
    label->SetDirectionShadow(TKBaseLabel::sdDownRight);
    label->SetDepthShadow(INT_MIN);
    EXPECT_EQ(label->ShadowOffset(), (TPoint{-32767, -32767}));
    label->SetDirectionHighlight(TKBaseLabel::hdUpLeft);
    label->SetDepthHighlight(INT_MAX);
    EXPECT_EQ(label->HighlightOffset(), (TPoint{-32767, -32767}));
    Paint();
    // Both offsets point up and left, so the margin takes their full 32767, and the box still
    // keeps a positive height.
    EXPECT_EQ(label->LastLayout().Margin, (TPoint{32767, 32767}));
    EXPECT_GT(label->Height(), 0);
}

TEST_F(LabelTest, ObjectFontMarksLayoutStale)
{
    Paint();
    TFont f;
    f.SetName(QStringLiteral("Times New Roman"));
    f.SetSize(18);
    // Replacing the object's font copies its name and size and marks the layout stale.
    label->SetObjectFont(f);
    EXPECT_TRUE(label->LayoutStale());
    EXPECT_EQ(label->Font()->Name(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(label->Font()->Size(), 18);
}

} // namespace
} // namespace qm
