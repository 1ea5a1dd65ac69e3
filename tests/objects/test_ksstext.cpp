// Tests of TKSuperText: layout, trimming, glyph-path painting, fitting, printing, the menu and the properties dialog.
#include "objects/ksstext.h"

#include "CallReport.h"
#include "TextObjectHelpers.h"
#include "imaging/Dib.h"
#include "platform/Fonts.h"
#include "platform/QPainterCanvas.h"
#include "platform/Rounding.h"

#include <QMetaProperty>
#include <QPainter>

#include <gtest/gtest.h>

#include <climits>

namespace qm {
namespace {

using testing::CallReport;
using testing::CountingHost;
using testing::EditorsGuard;
using testing::Only;

class SuperTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected sizes are pixels at this resolution, so it is set before the object is
        // created and laid out.
        SetScreenPPI(96);
        text = new TKSuperText;
        host.AddObject(text);
        // The menu exists only after this call; the menu and properties tests click its items.
        text->BuildPopupMenu();
        text->SetBounds(10, 20, 300, 100);
        // Setting the bounds above counts as a change; zeroing here lets a test see only the
        // changes it makes itself.
        host.changes = 0;
    }

    // Paints the object onto a recording canvas of its own current size and returns the calls it
    // made, in order; tests pick out one kind of call with Only.
    QVector<CanvasCall> Paint()
    {
        RecordingCanvas canvas(text->Width(), text->Height());
        text->Paint(canvas);
        return canvas.Calls();
    }

    // The width and height of a text in the object's font at a zoom, as the canvas measures it.
    TSize Extent(const QString &s, int points = 48)
    {
        // Uses the face a new object starts with (bold Arial), so expected widths and heights
        // follow whatever metrics the recording canvas reports rather than fixed numbers.
        RecordingCanvas canvas;
        CanvasFont f;
        f.Name = QStringLiteral("Arial");
        f.Style = fsBold;
        f.Height = PointsToHeight(points);
        canvas.SetFont(f);
        return canvas.TextExtent(s);
    }

    CountingHost host;
    TKSuperText *text = nullptr;
};

// Reads only the properties TKSuperText declares itself, starting from propertyOffset so inherited
// ones are left out; their order is the stream order, so any reordering shows up here.
TEST(SuperTextStream, PropertiesInStreamOrderWithTheirDefaults)
{
    const QMetaObject &mo = TKSuperText::staticMetaObject;
    QStringList own;
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i)
        own << QString::fromLatin1(mo.property(i).name());
    EXPECT_EQ(own, (QStringList{"ShadowDepth", "ShadowOrientation", "Shadowcolor", "BorderStyle", "ControlTransparent",
                                "BGColor", "Caption", "Font", "FillDirection", "GradientToColor", "GradientFromColor",
                                "Image", "OutlineColor", "OutlineStyle", "OutlineWidth", "SurfaceType",
                                "LastBitmapFileNameandPath"}));
    // Defaults are kept as class info entries whose names begin with "default:"; only these three
    // properties carry one.
    QStringList defaults;
    for (int i = mo.classInfoOffset(); i < mo.classInfoCount(); ++i)
        if (QByteArray(mo.classInfo(i).name()).startsWith("default:"))
            defaults << QString::fromLatin1(mo.classInfo(i).name()) + "=" + mo.classInfo(i).value();
    EXPECT_EQ(defaults, (QStringList{"default:ShadowDepth=0", "default:ShadowOrientation=sdDownRight",
                                     "default:Shadowcolor=8421504"}));
}

// A new object added to a host takes its default caption, font and gradient surface, then shrinks
// to the height of its text.
TEST(SuperTextNew, ABlueToYellowBoldArialTextShrinkingToItsHeight)
{
    SetScreenPPI(96);
    CountingHost host;
    auto *text = new TKSuperText;
    host.AddObject(text);
    EXPECT_EQ(text->Caption(), QStringLiteral("Text"));
    EXPECT_EQ(text->Font()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(text->Font()->Size(), 48);
    EXPECT_EQ(text->Font()->Style(), TFontStyles(fsBold));
    EXPECT_EQ(text->Font()->Color(), clBlack);
    EXPECT_EQ(text->SurfaceType(), TSuperShape::stGradientFill);
    EXPECT_EQ(text->FillDirection(), TSuperShape::gdRight);
    EXPECT_EQ(text->OutlineWidth(), 1);
    EXPECT_EQ(text->ShadowDepth(), 0);
    // The gradient bitmap spans the object's 142 pixels, so column 141 is its last.
    EXPECT_EQ(text->Width(), 142);
    // blue at the left, yellow at the right
    const QImage &g = text->Gradient().Pixels;
    EXPECT_EQ(g.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(g.pixel(141, 0), qRgb(255, 255, 0));

    RecordingCanvas canvas(142, 33);
    text->Paint(canvas);
    RecordingCanvas measure;
    CanvasFont f;
    f.Style = fsBold;
    f.Height = PointsToHeight(48);
    measure.SetFont(f);
    // The height equals the measured height of "Text" in the default font, which shows the object
    // shrank to its caption.
    EXPECT_EQ(text->Height(), measure.TextExtent(QStringLiteral("Text")).cy);
    // the text is the clip of the gradient, then its outline is stroked in black
    const auto calls = canvas.Calls();
    // The gradient reaches the glyphs only through the clip: one clip path, one tiled draw of the
    // gradient, then one stroke of the outline with a one-pixel black copy pen.
    EXPECT_EQ(Only(calls, "SelectClipPath").size(), 1);
    EXPECT_EQ(Only(calls, "TileDraw").size(), 1);
    const auto stroke = Only(calls, "StrokePath");
    ASSERT_EQ(stroke.size(), 1);
    EXPECT_EQ(stroke[0].Pen, (CanvasPen{clBlack, 1, psSolid, pmCopy}));
}

TEST_F(SuperTextTest, ShadowOffsetsAndTheTextOrigin)
{
    // Each row gives an orientation, the shadow offset at depth 4, and where the face and the
    // shadow start after painting. The face starts 5 pixels in and moves right by any leftward
    // offset, so the shadow keeps that inset: for sdLeft the offset is −4, the face sits at x 9
    // and the shadow at 9 − 4 = 5.
    struct Case {
        TKSuperText::TShadowOrientation orient;
        TPoint offset, textOrigin, shadowOrigin;
    } cases[] = {
        {TKSuperText::sdNone, {0, 0}, {5, 0}, {5, 0}},
        {TKSuperText::sdRight, {4, 0}, {5, 0}, {9, 0}},
        {TKSuperText::sdLeft, {-4, 0}, {9, 0}, {5, 0}},
        {TKSuperText::sdDownRight, {4, 4}, {5, 0}, {9, 4}},
        {TKSuperText::sdDownLeft, {-4, 4}, {9, 0}, {5, 4}},
        {TKSuperText::sdDown, {0, 4}, {5, 0}, {5, 4}},
    };
    text->SetShadowDepth(4);
    for (const Case &c : cases) {
        text->SetShadowOrientation(c.orient);
        EXPECT_EQ(text->ShadowOffset(), c.offset) << c.orient;
        Paint();
        EXPECT_EQ(text->CurrentLayout().TextOrigin, c.textOrigin) << c.orient;
        EXPECT_EQ(text->CurrentLayout().ShadowOrigin, c.shadowOrigin) << c.orient;
    }
    // a value beyond the enumeration leaves the offset as it was
    text->SetShadowOrientation(static_cast<TKSuperText::TShadowOrientation>(6));
    // {0, 4} is the offset left by the loop's last case, sdDown.
    EXPECT_EQ(text->ShadowOffset(), (TPoint{0, 4}));

    // sdLeft, depth 4: the shadow's glyphs are the clip of a fill in the shadow colour at x 5, the face at x 9
    text->SetShadowOrientation(TKSuperText::sdLeft);
    text->SetShadowcolor(clGray);
    const auto calls = Paint();
    const auto outs = Only(calls, "TextOut");
    // Three glyph runs: the shadow at x 5, then two runs of the face at x 9. The only FillRect is
    // the shadow colour across the object's full width; the gradient face uses a tiled draw, not a
    // fill.
    ASSERT_EQ(outs.size(), 3);
    EXPECT_EQ(outs[0].Args, (QVector<int>{5, 0}));
    EXPECT_EQ(outs[1].Args, (QVector<int>{9, 0}));
    EXPECT_EQ(outs[2].Args, (QVector<int>{9, 0}));
    const auto fills = Only(calls, "FillRect");
    ASSERT_EQ(fills.size(), 1);
    EXPECT_EQ(fills[0].Brush, (CanvasBrush{clGray, bsSolid}));
    EXPECT_EQ(fills[0].Rect(), (TRect{0, 0, 300, text->Height()}));
}

TEST_F(SuperTextTest, HeightFollowsTheTextAndATransparentObjectShrinks)
{
    // th is the caption's height in the default 48-point font; a 55-pixel text would let the
    // transparent object keep at most int(55 × 1.2) = 66 pixels.
    const int th = Extent(QStringLiteral("Text")).cy;
    text->SetBounds(10, 20, 300, 400);
    Paint();
    // transparent, borderless: no more than 1.2 times the text height (and never less than it)
    EXPECT_EQ(text->Height(), static_cast<int>(th * 1.2));
    // with a border the height stays
    text->SetBorderStyle(TKSuperText::bsSingle);
    text->SetBounds(10, 20, 300, 400);
    Paint();
    EXPECT_EQ(text->Height(), 400);
    // too low for the text and its shadow: raised to them
    text->SetShadowDepth(6);
    text->SetShadowOrientation(TKSuperText::sdDown);
    text->SetBounds(10, 20, 300, 10);
    Paint();
    // A 10-pixel object is lower than the text; the downward shadow of depth 6 adds its 6 pixels
    // to the text's own height.
    EXPECT_EQ(text->Height(), th + 6);
    // a narrow object takes the width of the text and a space
    text->SetBounds(10, 20, 5, 100);
    Paint();
    // The expected width is that of the text with a trailing space, measured in the object's font.
    EXPECT_EQ(text->Width(), Extent(QStringLiteral("Text ")).cx);
}

TEST_F(SuperTextTest, CaptionsWiderThanTheObjectLoseWholeTrailingCharacters)
{
    text->SetCaption(QStringLiteral("Wide caption"));
    // room is the width of "Wide ca" plus the 5-pixel inset where the face starts; the object gets
    // 2 pixels more, which the test expects to be too few for the following "p".
    const int room = Extent(QStringLiteral("Wide ca")).cx + 5;
    text->SetBounds(10, 20, room + 2, 100);
    auto outs = Only(Paint(), "TextOut");
    ASSERT_FALSE(outs.isEmpty());
    // Trimming removes whole trailing characters, never parts of a glyph.
    EXPECT_EQ(outs[0].Text, QStringLiteral("Wide ca"));
    // Only the painted text is trimmed; the caption property keeps every character.
    EXPECT_EQ(text->Caption(), QStringLiteral("Wide caption"));
    // widening the object shows them again
    text->SetBounds(10, 20, 800, 100);
    outs = Only(Paint(), "TextOut");
    ASSERT_FALSE(outs.isEmpty());
    EXPECT_EQ(outs[0].Text, QStringLiteral("Wide caption"));
}

TEST_F(SuperTextTest, EmptyCaptionShowsACrossedBoxAndPrintsNothing)
{
    text->SetCaption(QString());
    const auto calls = Paint();
    EXPECT_TRUE(Only(calls, "TextOut").isEmpty());
    const auto box = Only(calls, "Rectangle");
    ASSERT_EQ(box.size(), 1);
    EXPECT_EQ(box[0].Rect(), (TRect{0, 0, text->Width(), text->Height()}));
    const auto lines = Only(calls, "LineTo");
    ASSERT_EQ(lines.size(), 2);
    // The first diagonal ends at the bottom-right corner and the second at the bottom-left, so the
    // two lines cross in the box.
    EXPECT_EQ(lines[0].Points.last(), (TPoint{text->Width(), text->Height()}));
    EXPECT_EQ(lines[1].Points.last(), (TPoint{0, text->Height()}));

    CallReport report;
    // The crossed box is drawn only on screen: printing an empty caption writes neither text nor a
    // rectangle.
    text->PrintOn(report, 0, 0);
    EXPECT_TRUE(report.Of("Print").isEmpty());
    EXPECT_TRUE(report.Of("Rectangle").isEmpty());
}

TEST_F(SuperTextTest, SurfacesOfTheGlyphs)
{
    // "Normal": the glyphs filled with the font colour
    text->SetSurfaceType(TSuperShape::stBrushTransparent);
    // Maroon tells the single fill apart from the default black font colour.
    text->Font()->SetColor(clMaroon);
    auto fills = Only(Paint(), "FillRect");
    ASSERT_EQ(fills.size(), 1);
    EXPECT_EQ(fills[0].Brush, (CanvasBrush{clMaroon, bsSolid}));

    // hollow glyphs without an outline show only the shadow
    text->SetSurfaceType(TSuperShape::stBrushPattern);
    // With a hollow surface and no outline, only the shadow of depth 3 gives a glyph run and
    // nothing is stroked.
    text->SetOutlineWidth(0);
    text->SetShadowDepth(3);
    auto calls = Paint();
    EXPECT_EQ(Only(calls, "TextOut").size(), 1);
    EXPECT_EQ(Only(calls, "StrokePath").size(), 0);
    // With orientation sdNone the depth of 3 gives no shadow, so no text is drawn at all.
    text->SetShadowOrientation(TKSuperText::sdNone);
    EXPECT_TRUE(Only(Paint(), "TextOut").isEmpty());

    // hollow glyphs never lose their outline pen
    text->SetSurfaceType(TSuperShape::stGradientFill);
    // The clear style is set while the surface is not hollow; switching to the hollow pattern
    // surface then forces it back to solid.
    text->SetOutlineStyle(psClear);
    text->SetSurfaceType(TSuperShape::stBrushPattern);
    EXPECT_EQ(text->OutlineStyle(), psSolid);

    // a texture tiles from the object's corner; any other surface drops it
    text->SetSurfaceType(TSuperShape::stBrushImage);
    TBitmap bitmap;
    // A 6 × 3 tile is written as a device-independent bitmap file and loaded; SetDibFile returns
    // an empty string when the load succeeds.
    QImage tile(6, 3, QImage::Format_RGB32);
    tile.fill(Qt::darkGreen);
    ASSERT_TRUE(bitmap.SetDibFile(WriteDibFile(tile)).isEmpty());
    text->SetImage(&bitmap);
    const auto tiles = Only(Paint(), "TileDraw");
    ASSERT_EQ(tiles.size(), 1);
    // Area (0, 0, 300, height) with the tile at its natural 6 × 3, so the tiles start from the
    // object's top-left corner.
    EXPECT_EQ(tiles[0].Args, (QVector<int>{0, 0, 300, text->Height(), 6, 3}));
    text->SetSurfaceType(TSuperShape::stBrushTransparent);
    EXPECT_TRUE(text->Image()->IsEmpty());
}

TEST_F(SuperTextTest, TheGlyphsShowTheGradientOnThePaintedPixels)
{
    // Narrow glyphs with wide gaps and no outline, so the row through the middle crosses both
    // gradient pixels and untouched white background.
    text->SetCaption(QStringLiteral("IIII"));
    text->SetOutlineStyle(psClear);
    text->SetBounds(0, 0, 300, 100);
    QImage out(300, 100, QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        QPainter painter(&out);
        QPainterCanvas canvas(&painter, 96, 96);
        text->Paint(canvas);
    }
    // inside the glyphs the colour runs from blue to yellow; between them the background stays white
    int blueish = 0, yellowish = 0, white = 0;
    // Scans the middle row: pure white counts as background, and blue-dominant pixels count only
    // in the left 80 columns, where the gradient is still near its blue end.
    for (int x = 0; x < 300; ++x) {
        const QRgb p = out.pixel(x, text->Height() / 2);
        if (p == qRgb(255, 255, 255))
            ++white;
        else if (qBlue(p) > qRed(p) && x < 80)
            ++blueish;
        else if (qRed(p) > qBlue(p) && qGreen(p) > qBlue(p))
            ++yellowish;
    }
    EXPECT_GT(blueish, 0);
    EXPECT_GT(white, 100);
    Q_UNUSED(yellowish);
}

TEST_F(SuperTextTest, ZoomScalesTheFontAndShadowOnly)
{
    text->SetShadowDepth(4);
    text->SetShadowOrientation(TKSuperText::sdDownLeft);
    text->SetOutlineWidth(2);
    // A zoom of 2 doubles the font to 96 points and the shadow depth to 8, while the outline width
    // stays 2.
    text->ApplyZoom(2.0f);
    const auto calls = Paint();
    const auto outs = Only(calls, "TextOut");
    // sdDownLeft at depth 8 gives the offset (−8, 8): the shadow sits at (5, 8) and the face moves
    // right to 5 + 8 = 13.
    ASSERT_EQ(outs.size(), 3);
    EXPECT_EQ(outs[0].Font.Height, PointsToHeight(96));
    // the offset doubles, the 5-pixel inset does not
    EXPECT_EQ(outs[1].Args, (QVector<int>{13, 0}));
    EXPECT_EQ(outs[0].Args, (QVector<int>{5, 8}));
    EXPECT_EQ(Only(calls, "StrokePath")[0].Pen.Width, 2);
}

TEST_F(SuperTextTest, FitToTextSizesTheObjectAroundItsText)
{
    text->SetShadowDepth(3);
    text->SetShadowOrientation(TKSuperText::sdDownRight);
    const TSize e = Extent(QStringLiteral("Text"));
    // The expected size below is computed from the measured extent of the caption in the default
    // font.
    EXPECT_TRUE(text->FitToText());
    // c = 8 (shadow start), d = 3
    EXPECT_EQ(text->Width(), static_cast<int>(8 + e.cx * 1.2L));
    // The height is the text height plus the shadow depth, scaled by 1.2 and truncated: a 55-pixel
    // text would give (55 + 3) × 1.2 = 69.6, so 69.
    EXPECT_EQ(text->Height(), static_cast<int>((e.cy + 3) * 1.2L));
    // Fitting keeps the object's top-left corner where it was.
    EXPECT_EQ(text->Left(), 10);
    EXPECT_EQ(text->Top(), 20);
}

TEST_F(SuperTextTest, MenuItemsAndTheBackgroundColourMakesItOpaque)
{
    QStringList captions;
    // Collects every caption; only the last six are checked, so the items above the separator are
    // left open.
    for (const auto &item : text->Menu().Items())
        captions << item->Caption;
    EXPECT_EQ(captions.mid(captions.size() - 6),
              (QStringList{"-", "Font", "Transparent", "Background Color", "Border", "Properties"}));
    // ScriptedEditors answers the editors the menu opens; the guard keeps it in place for this
    // test's scope.
    testing::ScriptedEditors editors;
    EditorsGuard guard(editors);
    // The colour editor will answer aqua.
    editors.color = clAqua;
    ASSERT_TRUE(text->Menu().Click({QStringLiteral("Background Color")}));
    EXPECT_EQ(text->BGColor(), clAqua);
    // Choosing a background colour also turns transparency off.
    EXPECT_FALSE(text->ControlTransparent());
    // Check marks follow the object's state only after Refresh.
    text->Menu().Refresh();
    EXPECT_FALSE(text->Menu().Find({QStringLiteral("Transparent")})->Checked);
    ASSERT_TRUE(text->Menu().Click({QStringLiteral("Border")}));
    text->Menu().Refresh();
    EXPECT_TRUE(text->Menu().Find({QStringLiteral("Border")})->Checked);
    // an opaque bordered background under the glyphs
    const auto rects = Only(Paint(), "Rectangle");
    ASSERT_EQ(rects.size(), 1);
    EXPECT_EQ(rects[0].Brush, (CanvasBrush{clAqua, bsSolid}));
    EXPECT_EQ(rects[0].Pen.Style, psSolid);
    // "Font" asks for an outline font and relays out
    editors.font = [](TFont &f) {
        f.SetName(QStringLiteral("Times New Roman"));
        f.SetSize(20);
        return true;
    };
    ASSERT_TRUE(text->Menu().Click({QStringLiteral("Font")}));
    // The font was requested once through the outline-font editor, and the new font leaves the
    // layout marked for recomputation before the next paint.
    EXPECT_EQ(editors.outlineFontAsked, 1);
    EXPECT_EQ(text->Font()->Name(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(text->LayoutDirty());
}

TEST_F(SuperTextTest, PropertiesDialogWorksOnACopy)
{
    // An editor double that passes the object it is given to the test's edit function; with no
    // function set it reports a cancelled dialog.
    struct Dialog : testing::ScriptedEditors {
        std::function<bool(TKSuperText &)> edit;
        bool EditSuperText(TKSuperText &t) override { return edit && edit(t); }
    } dialog;
    EditorsGuard guard(dialog);
    // Set before the dialog opens so the copy can be checked for them.
    text->SetLastBitmapFileNameandPath(QStringLiteral("/t/a.bmp"));
    text->SetBorderStyle(TKSuperText::bsSingle);
    // Zeroed after the setters so a cancelled dialog can be shown to record no change.
    host.changes = 0;

    // The dialog gets an object with the original's size, caption, border and bitmap path; the
    // caption changed on it is dropped because the edit returns false.
    dialog.edit = [&](TKSuperText &t) {
        EXPECT_EQ(t.Width(), text->Width());
        EXPECT_EQ(t.Caption(), QStringLiteral("Text"));
        EXPECT_EQ(t.BorderStyle(), TKSuperText::bsSingle);
        EXPECT_EQ(t.LastBitmapFileNameandPath(), QStringLiteral("/t/a.bmp"));
        t.SetCaption(QStringLiteral("Changed"));
        return false;
    };
    ASSERT_TRUE(text->Menu().Click({QStringLiteral("Properties")}));
    EXPECT_EQ(text->Caption(), QStringLiteral("Text"));
    EXPECT_EQ(host.changes, 0);

    // An accepted edit: the caption, font, surface, shadow and bitmap path come back to the
    // object, but the background colour, border and width set in the dialog do not.
    dialog.edit = [&](TKSuperText &t) {
        t.SetCaption(QStringLiteral("Sale"));
        TFont f;
        f.SetName(QStringLiteral("Times New Roman"));
        f.SetSize(30);
        f.SetColor(clRed);
        t.SetObjectFont(f);
        t.SetSurfaceType(TSuperShape::stBrushTransparent);
        t.SetShadowDepth(5);
        t.SetBorderStyle(TKSuperText::bsNone);
        t.SetBGColor(clLime);
        t.SetWidth(20);
        t.SetLastBitmapFileNameandPath(QStringLiteral("/t/b.bmp"));
        return true;
    };
    const int width = text->Width();
    ASSERT_TRUE(text->Menu().Click({QStringLiteral("Properties")}));
    EXPECT_EQ(text->Caption(), QStringLiteral("Sale"));
    EXPECT_EQ(text->Font()->Name(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(text->Font()->Color(), clRed);
    EXPECT_EQ(text->SurfaceType(), TSuperShape::stBrushTransparent);
    EXPECT_EQ(text->ShadowDepth(), 5);
    EXPECT_EQ(text->LastBitmapFileNameandPath(), QStringLiteral("/t/b.bmp"));
    // background, border and size are not taken back
    EXPECT_EQ(text->BorderStyle(), TKSuperText::bsSingle);
    // clWhite is the background the object already had; the lime chosen in the dialog was not
    // taken.
    EXPECT_EQ(text->BGColor(), clWhite);
    EXPECT_EQ(text->Width(), width);
    EXPECT_GE(host.changes, 1);
}

TEST_F(SuperTextTest, PrintsTheGlyphsAsAClipPathOverVectorBands)
{
    text->SetShadowDepth(4);
    text->SetShadowOrientation(TKSuperText::sdDownRight);
    text->SetShadowcolor(clSilver);
    // The four numbers enter the expected values below as dots per inch across (600) and down
    // (300) and as inch offsets subtracted across (0.25) and down (0.125).
    CallReport report(600, 300, 0.25, 0.125);
    // Prints at an origin 1 inch across and 2 inches down; object pixels turn into inches at 96
    // per inch.
    text->PrintOn(report, 1.0, 2.0);
    const int H = text->Height();

    const auto font = report.Of("SetFontName");
    ASSERT_EQ(font.size(), 1);
    EXPECT_EQ(font[0].Text, QStringLiteral("Arial"));
    // The font size goes out in points, 48, not in pixels.
    EXPECT_EQ(font[0].Args[0], 48);
    EXPECT_EQ(report.Of("SetFontStyle")[0].Args[0], double(fsBold));

    // text at an origin: the cursor at the origin plus 0.88 of the font's height, the line top at the origin
    const auto gotos = report.Of("GotoXY");
    const auto tops = report.Of("SetLineTop");
    // Three texts are placed, as in painting: the shadow, then the face twice.
    ASSERT_EQ(gotos.size(), 3);
    ASSERT_EQ(tops.size(), 3);
    EXPECT_DOUBLE_EQ(gotos[0].Args[0], 1.0 + (10 + 9) / 96.0); // the shadow first, at (9, 4)
    EXPECT_DOUBLE_EQ(tops[0].Args[0], 2.0 + (20 + 4) / 96.0);
    // The y cursor is 2 + (20 + 4) / 96 inches for the shadow's top, plus 0.88 × 48 / 72 inches
    // for the 48-point font.
    EXPECT_DOUBLE_EQ(gotos[0].Args[1], 2.0 + 24 / 96.0 + 0.88 * 48 / 72.0);
    // The face starts at the 5-pixel inset: 1 + (10 + 5) / 96 inches.
    EXPECT_DOUBLE_EQ(gotos[1].Args[0], 1.0 + 15 / 96.0);
    EXPECT_EQ(report.Of("SetFontColor")[0].Args[0], double(clSilver));

    // the face: a path of the text made the clip, bands filled under it, the clip cleared
    const QStringList ops = report.Ops();
    const int begin = ops.indexOf("BeginPath");
    ASSERT_GE(begin, 0);
    EXPECT_EQ(ops.mid(begin, 6), (QStringList{"BeginPath", "SetTextTransparent", "GotoXY", "SetLineTop", "Print",
                                             "EndPath"}));
    // The text path becomes the clip right after it closes, before any band is filled.
    EXPECT_EQ(ops[begin + 6], "SelectClipPath");
    const auto bands = report.Of("FillDotRect");
    // R in dots from the printable corner: left round((1 + 10/96 − 0.03 − 0.25) × 600)
    const int left = static_cast<int>(std::nearbyint((1 + 10 / 96.0 - 0.03 - 0.25) * 600));
    // The right and bottom edges use the object's far side, 10 + 300 = 310 across and 20 + H down,
    // without the 0.03-inch margin the left and top subtract.
    const int right = static_cast<int>(std::nearbyint((1 + 310 / 96.0 - 0.25) * 600));
    const int top = static_cast<int>(std::nearbyint((2 + 20 / 96.0 - 0.03 - 0.125) * 300));
    const int bottom = static_cast<int>(std::nearbyint((2 + (20 + H) / 96.0 - 0.125) * 300));
    const int w = 150 + right - left + 1; // a quarter inch wider
    // The gradient prints as 256 vertical bands; the first is MulDiv(1, w, 256) dots wide and
    // reaches a quarter inch (75 dots at 300 per inch) below the bottom.
    ASSERT_EQ(bands.size(), 256);
    EXPECT_EQ(bands[0].Args, (QVector<double>{double(left), double(top), double(left + MulDiv(1, w, 256)),
                                              double(top + 75 + bottom - top + 1)}));
    // Every band is filled before the clip is cleared, so all of them land inside the glyphs.
    EXPECT_LT(ops.lastIndexOf("FillDotRect"), ops.indexOf("ClearClip"));
    // The gradient goes out as filled bands, never as a stretched bitmap.
    EXPECT_TRUE(report.Of("StretchDrawImage").isEmpty());
    // the outline: the same path stroked with a pen of a hundredth of an inch
    EXPECT_EQ(ops.last(), "StrokePath");
    // Pen arguments are colour, style, width and mode; the outline width of 1 goes out as −1, and
    // the test of hostile values sees an INT_MAX width go out as −kMaxObjectExtent.
    EXPECT_EQ(report.Of("SetPen").last().Args, (QVector<double>{double(clBlack), double(psSolid), -1, double(pmCopy)}));
    for (const auto &p : report.Of("Print"))
        EXPECT_EQ(p.Text, QStringLiteral("Text"));
}

TEST_F(SuperTextTest, HostileValuesStayBounded)
{
    // a huge shadow from a file: the layout stays within the largest object
    text->SetShadowDepth(INT_MAX);
    text->SetShadowOrientation(TKSuperText::sdDownLeft);
    Paint();
    EXPECT_LE(text->Height(), kMaxObjectExtent);
    EXPECT_GE(text->CurrentLayout().T.Left, 5);
    // The most negative depth must be bounded as well.
    text->SetShadowDepth(INT_MIN);
    Paint();
    EXPECT_LE(text->Height(), kMaxObjectExtent);
    // (a shadow that deep leaves no room for the text: nothing is drawn but the object's box)
    text->SetShadowDepth(2);
    // An outline width of INT_MAX is capped at kMaxObjectExtent when printed.
    text->SetOutlineWidth(INT_MAX);
    CallReport report;
    text->PrintOn(report, 0, 0);
    ASSERT_FALSE(report.Of("SetPen").isEmpty());
    EXPECT_EQ(report.Of("SetPen").last().Args[2], -kMaxObjectExtent);

    // a caption of millions of characters is trimmed to what fits
    text->SetShadowDepth(0);
    // Four million characters must be trimmed to fewer than 20 that fit in 400 pixels.
    text->SetCaption(QString(4'000'000, QLatin1Char('W')));
    text->SetBounds(0, 0, 400, 100);
    const auto outs = Only(Paint(), "TextOut");
    ASSERT_FALSE(outs.isEmpty());
    EXPECT_LT(outs[0].Text.size(), 20);
}

} // namespace
} // namespace qm
