// Tests of rectangles, ellipses and lines: screen geometry, zoomed pens, menus and printing.
#include "objects/Klines.h"
#include "objects/Klshapes.h"
#include "platform/Fonts.h"
#include "platform/QPainterCanvas.h"
#include "platform/RecordingCanvas.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace qm;

namespace {

// A report that keeps what it was asked to draw.
struct ReportCall {
    // The name of the report method called.
    QString Op;
    // Its arguments in parameter order.
    std::vector<double> Args;
};

// Records shapes and lines in call order. The pen is not recorded per call; only the width and
// mode of the latest SetPen are kept.
class ListReport : public Report {
public:
    int PenWidth = 0;
    TPenMode PenMode = pmCopy;
    std::vector<ReportCall> Calls;

    // Each SetPen overwrites the previous one, so tests see the pen that was set last.
    void SetPen(TColor, TPenStyle, int width, TPenMode mode) override { PenWidth = width; PenMode = mode; }
    void SetBrush(TColor, TBrushStyle) override {}
    void SetFont(const CanvasFont &) override {}
    void Rectangle(double l, double t, double r, double b) override { Calls.push_back({"Rectangle", {l, t, r, b}}); }
    void RoundRect(double l, double t, double r, double b, double cw, double ch) override
    {
        Calls.push_back({"RoundRect", {l, t, r, b, cw, ch}});
    }
    void Ellipse(double l, double t, double r, double b) override { Calls.push_back({"Ellipse", {l, t, r, b}}); }
    void MoveTo(double x, double y) override { Calls.push_back({"MoveTo", {x, y}}); }
    void LineTo(double x, double y) override { Calls.push_back({"LineTo", {x, y}}); }
    void StretchDrawMetafile(const TRectF &, const Metafile &) override {}
    void StretchDrawImage(const TRectF &, const QImage &) override {}
    int DotsPerInchX() const override { return 600; }
    int DotsPerInchY() const override { return 600; }
};

// Sets the screen's pixels per inch for a test. The destructor always resets it to 96, not to the
// previous value.
class PPIGuard {
public:
    explicit PPIGuard(int ppi) { SetScreenPPI(ppi); }
    ~PPIGuard() { SetScreenPPI(96); }
};

CanvasCall OnlyShape(const RecordingCanvas &canvas)
{
    // Returns the first shape call found. ADD_FAILURE records a non-fatal failure, and the default
    // CanvasCall it returns lets the test continue.
    for (const auto &call : canvas.Calls())
        if (call.Op == "Rectangle" || call.Op == "RoundRect" || call.Op == "Ellipse")
            return call;
    ADD_FAILURE() << "no shape drawn";
    return {};
}

// Paints an object as the panel does, at its corner and clipped to its bounds, on a white picture with a margin.
QImage PaintOnScreen(TKGraphicControl &object, int margin)
{
    // The image is the object's size plus the margin on every side, filled white so untouched
    // pixels read as white. Translating puts the object's origin at (margin, margin), and the clip
    // cuts anything past its bounds.
    QImage image(object.Width() + 2 * margin, object.Height() + 2 * margin, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(margin, margin);
    painter.setClipRect(0, 0, object.Width(), object.Height());
    {
        // The canvas lives in its own block, so it is destroyed before painter.end() is called.
        QPainterCanvas canvas(&painter, 96, 96);
        object.Paint(canvas);
    }
    painter.end();
    return image;
}

// How many pixels of the pen colour (black) a run of pixels starts with, walking from (x, y) by (dx, dy).
int PenRun(const QImage &image, int x, int y, int dx, int dy)
{
    // Counts consecutive black pixels from the start, stopping at the first non-black pixel or the
    // image edge. A start that is not black gives 0. Masking with 0xFFFFFF drops the alpha byte of
    // the RGB32 value.
    int n = 0;
    while (image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) == 0) {
        ++n;
        x += dx;
        y += dy;
    }
    return n;
}

} // namespace

TEST(LabelShapes, NewShapeHasTheDefaults)
{
    PPIGuard ppi(96);
    TKLabelShapes shape;
    EXPECT_EQ(shape.Width(), 25);
    EXPECT_EQ(shape.Height(), 25);
    EXPECT_EQ(shape.RoundPerc(), 25);
    EXPECT_EQ(shape.Shape(), TKLabelShapes::stRectangle);
    EXPECT_FALSE(shape.Transparent());
    EXPECT_EQ(shape.Pen()->Color(), clBlack);
    EXPECT_EQ(shape.Pen()->Width(), 1);
    EXPECT_EQ(shape.Brush()->Color(), 16777215);
    EXPECT_EQ(shape.Brush()->Style(), bsSolid);
    TKLineShape line;
    EXPECT_EQ(line.Width(), 10);
    EXPECT_EQ(line.Height(), 10);
    EXPECT_EQ(line.LineStyle(), TKLineShape::stHorizontal);
}

TEST(LabelShapes, PenIsInsetByHalfItsWidth)
{
    PPIGuard ppi(96);
    struct Case {
        int penWidth;
        float zoom;
        TRect rect;
        int drawnWidth;
    };
    // Each case gives the pen width, the zoom, the rectangle expected on the canvas and the pen
    // width drawn. A 3-pixel pen at zoom 1 is inset by 1 on each side, so 0..25 becomes 1..24. At
    // zoom 1.5 the same pen is 4.5 wide and is drawn as 4.
    const Case cases[] = {
        {1, 1.0f, {0, 0, 25, 25}, 1},
        {3, 1.0f, {1, 1, 24, 24}, 3},
        {1, 0.5f, {0, 0, 25, 25}, 1}, // a thin pen never vanishes when zoomed out
        {0, 0.5f, {0, 0, 26, 26}, 0}, // a zero pen stays zero
        {3, 1.5f, {2, 2, 24, 24}, 4}, // 4.5 rounds to even
    };
    for (const auto &c : cases) {
        TKLabelShapes shape;
        shape.Pen()->SetWidth(c.penWidth);
        shape.SetScaleFactor(c.zoom);
        RecordingCanvas canvas;
        shape.Paint(canvas);
        const auto call = OnlyShape(canvas);
        EXPECT_EQ(call.Op, "Rectangle");
        EXPECT_EQ(call.Rect(), c.rect) << "pen " << c.penWidth << " zoom " << c.zoom;
        EXPECT_EQ(call.Pen.Width, c.drawnWidth);
        EXPECT_EQ(call.Pen.Style, psSolid);
    }
}

TEST(LabelShapes, EveryPenWidthShowsWholeOnEverySide)
{
    PPIGuard ppi(96);
    struct Case {
        int penWidth;
        float zoom;
        int drawn; // the pen width on screen
    };
    // Each case gives the pen width, the zoom and the width expected on screen: 1 × 1.5 = 1.5 is
    // drawn as 2, and 3 × 1.5 = 4.5 as 4.
    const Case cases[] = {{1, 1.0f, 1}, {2, 1.0f, 2}, {3, 1.0f, 3}, {4, 1.0f, 4},
                          {1, 1.5f, 2}, {3, 1.5f, 4}}; // zoomed: 1.5 and 4.5 round to even
    constexpr int M = 3; // margin around the object
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "pen " << c.penWidth << " zoom " << c.zoom);
        TKLabelShapes shape;
        // Odd sizes make the midpoints W/2 = 18 and H/2 = 12. The right and bottom edges are
        // measured from W − 1 and H − 1 inward.
        shape.SetBounds(0, 0, 37, 25);
        shape.Pen()->SetWidth(c.penWidth);
        shape.Brush()->SetColor(clYellow);
        shape.SetScaleFactor(c.zoom);
        const QImage image = PaintOnScreen(shape, M);
        const int W = shape.Width(), H = shape.Height();
        EXPECT_EQ(PenRun(image, M, M + H / 2, 1, 0), c.drawn) << "left";
        EXPECT_EQ(PenRun(image, M + W - 1, M + H / 2, -1, 0), c.drawn) << "right";
        EXPECT_EQ(PenRun(image, M + W / 2, M, 0, 1), c.drawn) << "top";
        EXPECT_EQ(PenRun(image, M + W / 2, M + H - 1, 0, -1), c.drawn) << "bottom";
        // The centre must show the yellow fill. Only the RGB parts are compared.
        EXPECT_EQ(image.pixel(M + W / 2, M + H / 2) & 0xFFFFFF, ToQColor(clYellow).rgb() & 0xFFFFFF);

        // Round shapes must show the full pen on the left and top. On the right and bottom the
        // test accepts one pixel less, but never none.
        for (auto kind : {TKLabelShapes::stEllipse, TKLabelShapes::stRoundRect}) {
            shape.SetShape(kind);
            const QImage round = PaintOnScreen(shape, M);
            EXPECT_EQ(PenRun(round, M, M + H / 2, 1, 0), c.drawn) << "left of " << kind;
            EXPECT_EQ(PenRun(round, M + W / 2, M, 0, 1), c.drawn) << "top of " << kind;
            EXPECT_GE(PenRun(round, M + W - 1, M + H / 2, -1, 0), c.drawn - 1) << "right of " << kind;
            EXPECT_GE(PenRun(round, M + W / 2, M + H - 1, 0, -1), c.drawn - 1) << "bottom of " << kind;
            EXPECT_GT(PenRun(round, M + W - 1, M + H / 2, -1, 0), 0) << "right of " << kind;
            EXPECT_GT(PenRun(round, M + W / 2, M + H - 1, 0, -1), 0) << "bottom of " << kind;
        }

        TKLineShape line;
        line.SetBounds(0, 0, 37, 25);
        line.Pen()->SetWidth(c.penWidth);
        line.SetScaleFactor(c.zoom);
        // The horizontal line is measured at column 18, walking down from the top edge. The
        // vertical line is measured at row 12, walking right from the left edge.
        EXPECT_EQ(PenRun(PaintOnScreen(line, M), M + 18, M, 0, 1), c.drawn) << "horizontal line";
        line.SetLineStyle(TKLineShape::stVertical);
        EXPECT_EQ(PenRun(PaintOnScreen(line, M), M, M + 12, 1, 0), c.drawn) << "vertical line";
    }
}

TEST(LabelShapes, KindsKeepTheObjectsProportions)
{
    PPIGuard ppi(96);
    const std::pair<TKLabelShapes::TShapeType, const char *> cases[] = {
        {TKLabelShapes::stSquare, "Rectangle"}, {TKLabelShapes::stCircle, "Ellipse"},
        {TKLabelShapes::stEllipse, "Ellipse"}, {TKLabelShapes::stRoundSquare, "RoundRect"},
    };
    // Even the square and circle kinds are expected to fill the whole 60 × 20 box rather than a 20
    // × 20 one.
    for (const auto &[kind, op] : cases) {
        TKLabelShapes shape;
        shape.SetShape(kind);
        shape.SetBounds(0, 0, 60, 20);
        RecordingCanvas canvas;
        shape.Paint(canvas);
        const auto call = OnlyShape(canvas);
        EXPECT_EQ(call.Op, op);
        EXPECT_EQ(call.Rect(), (TRect{0, 0, 60, 20}));
    }
}

TEST(LabelShapes, CornerSizeIsTruncatedInExtendedPrecision)
{
    PPIGuard ppi(96);
    // The corner is the percentage of the 100-pixel longer side, truncated. 25 % and 50 % come out
    // exact, but the test expects 19 for 20 % and 39 for 40 %, one under the exact product.
    const std::pair<int, int> cases[] = {{25, 25}, {20, 19}, {40, 39}, {50, 50}};
    for (const auto &[perc, corner] : cases) {
        TKLabelShapes shape;
        shape.SetShape(TKLabelShapes::stRoundRect);
        shape.SetBounds(0, 0, 100, 40);
        shape.SetRoundPerc(perc);
        RecordingCanvas canvas;
        shape.Paint(canvas);
        const auto call = OnlyShape(canvas);
        ASSERT_EQ(call.Op, "RoundRect");
        ASSERT_EQ(call.Args.size(), 6);
        EXPECT_EQ(call.Args[4], corner) << perc << " %";
        EXPECT_EQ(call.Args[5], corner) << perc << " %";
    }
}

TEST(LabelShapes, MenuTicksFollowThePenAndTransparency)
{
    TKLabelShapes shape;
    shape.SetShape(TKLabelShapes::stRoundRect);
    shape.BuildPopupMenu();
    const auto &menu = shape.Menu();
    // Click walks the submenu path. Refresh must come before the ticks are read, because they do
    // not update on the click alone.
    ASSERT_TRUE(menu.Click({"Line Thickness", "4 Point"}));
    EXPECT_EQ(shape.Pen()->Width(), 4);
    menu.Refresh();
    EXPECT_TRUE(menu.Find({"Line Thickness", "4 Point"})->Checked);
    EXPECT_FALSE(menu.Find({"Line Thickness", "1 Point"})->Checked);

    shape.Brush()->SetColor(clRed);
    // Transparent switches the brush to bsClear. Unticking it restores bsSolid and keeps the red
    // set before.
    ASSERT_TRUE(menu.Click({"Transparent"}));
    menu.Refresh();
    EXPECT_TRUE(shape.Transparent());
    EXPECT_EQ(shape.Brush()->Style(), bsClear);
    EXPECT_TRUE(menu.Find({"Transparent"})->Checked);
    ASSERT_TRUE(menu.Click({"Transparent"}));
    EXPECT_EQ(shape.Brush()->Style(), bsSolid);
    EXPECT_EQ(shape.Brush()->Color(), clRed);

    ASSERT_TRUE(menu.Click({"Degree of Rounding", "60 %"}));
    EXPECT_EQ(shape.RoundPerc(), 60);

    // the rounding submenu follows the shape the object had when its menu was built
    TKLabelShapes plain;
    // A plain rectangle's menu has no rounding submenu; base is its full caption list, with "-"
    // for separators.
    plain.BuildPopupMenu();
    EXPECT_EQ(plain.Menu().Find({"Degree of Rounding"}), nullptr);
    const QStringList base = {"Bring To Front", "Send To Back", "Cut", "Copy", "Delete", "Clone", "-",
                              "Locked", "Unselectable", "-", "Center Vertically", "Center Horizontally", "-",
                              "Background Color", "Line Color", "Line Thickness", "-", "Transparent"};
    QStringList captions;
    for (const auto &item : plain.Menu().Items())
        captions << item->Caption;
    EXPECT_EQ(captions, base);
}

TEST(LineShape, StylesDrawAlongTheirEdgesAndDiagonals)
{
    PPIGuard ppi(96);
    struct Case {
        TKLineShape::TLineStyle style;
        int penWidth;
        TPoint from;
        TPoint to;
    };
    // Each case is drawn in a 40 × 20 box. A 1-pixel horizontal line runs along y = 0. A 3-pixel
    // pen is inset by 1, giving 1..39 at y = 1 or 1..19 at x = 1. Sloping up runs from top-right
    // (40, 0) to bottom-left (0, 20); sloping down runs from top-left to bottom-right.
    const Case cases[] = {
        {TKLineShape::stHorizontal, 1, {0, 0}, {40, 0}},
        {TKLineShape::stHorizontal, 3, {1, 1}, {39, 1}},
        {TKLineShape::stVertical, 3, {1, 1}, {1, 19}},
        {TKLineShape::stAngleSlopingUp, 2, {40, 0}, {0, 20}},
        {TKLineShape::stAngleSlopingDown, 2, {0, 0}, {40, 20}},
    };
    for (const auto &c : cases) {
        TKLineShape line;
        line.SetBounds(0, 0, 40, 20);
        line.SetLineStyle(c.style);
        line.Pen()->SetWidth(c.penWidth);
        RecordingCanvas canvas;
        line.Paint(canvas);
        const auto moves = canvas.calls("MoveTo");
        const auto lines = canvas.calls("LineTo");
        ASSERT_FALSE(moves.isEmpty());
        ASSERT_EQ(lines.size(), 1);
        // Only the last MoveTo is compared, so any earlier moves do not affect this test.
        EXPECT_EQ((TPoint{moves.last().Args[0], moves.last().Args[1]}), c.from) << c.style;
        EXPECT_EQ((TPoint{lines[0].Args[0], lines[0].Args[1]}), c.to) << c.style;
        EXPECT_EQ(lines[0].Pen.Width, c.penWidth);
    }
}

TEST(LineShape, StyleMenuTicksTheCurrentStyle)
{
    TKLineShape line;
    line.BuildPopupMenu();
    ASSERT_TRUE(line.Menu().Click({"Style", "Angled Sloping Down"}));
    EXPECT_EQ(line.LineStyle(), TKLineShape::stAngleSlopingDown);
    line.Menu().Refresh();
    EXPECT_TRUE(line.Menu().Find({"Style", "Angled Sloping Down"})->Checked);
    EXPECT_FALSE(line.Menu().Find({"Style", "Horizontal"})->Checked);
}

TEST(ShapePrinting, PenWidthsAreHundredthsOfAnInch)
{
    struct Case {
        int ppi;
        int penWidth;
        int shapeWidth; // what a shape hands the report
        int lineWidth;  // what a line hands the report
    };
    // Each case gives the screen ppi, the pen width, and the width the report is expected to
    // receive from a shape and from a line. At 120 ppi a 1-pixel pen gives 0 for a shape but −1
    // for a line; at 96 ppi both kinds give the same value.
    const Case cases[] = {{96, 3, -3, -3}, {120, 1, 0, -1}, {96, 1, -1, -1}};
    for (const auto &c : cases) {
        // A guard per case resets the ppi to 96 at the end of each pass.
        PPIGuard ppi(c.ppi);
        TKLabelShapes shape;
        shape.Pen()->SetWidth(c.penWidth);
        ListReport r1;
        shape.PrintOn(r1, 0, 0);
        EXPECT_EQ(r1.PenWidth, c.shapeWidth) << c.ppi;
        TKLineShape line;
        line.Pen()->SetWidth(c.penWidth);
        ListReport r2;
        line.PrintOn(r2, 0, 0);
        EXPECT_EQ(r2.PenWidth, c.lineWidth) << c.ppi;
    }
}

TEST(ShapePrinting, GeometryIsInInchesFromTheLabelCorner)
{
    PPIGuard ppi(96);
    TKLabelShapes shape;
    shape.SetShape(TKLabelShapes::stRoundRect);
    // At 96 ppi with the offset (1, 2): left 1 + 48/96 = 1.5, top 2 + 24/96 = 2.25, right 1.5 +
    // 96/96 = 2.5, bottom 2.25 + 48/96 = 2.75. The corner is 25 % of 96 pixels, which is 24 pixels
    // or 0.25 inch.
    shape.SetBounds(48, 24, 96, 48);
    shape.SetRoundPerc(25);
    ListReport report;
    shape.PrintOn(report, 1.0, 2.0);
    ASSERT_EQ(report.Calls.size(), 1u);
    const auto &c = report.Calls[0];
    EXPECT_EQ(c.Op, "RoundRect");
    EXPECT_DOUBLE_EQ(c.Args[0], 1.5);
    EXPECT_DOUBLE_EQ(c.Args[1], 2.25);
    EXPECT_DOUBLE_EQ(c.Args[2], 2.5);
    EXPECT_DOUBLE_EQ(c.Args[3], 2.75);
    EXPECT_DOUBLE_EQ(c.Args[4], 0.25); // 25 % of the width, the longer side

    // a line sits half its pen lower
    TKLineShape line;
    // A 96-pixel line with a 4-pixel pen. The two calls are MoveTo then LineTo, at y = 2/96 inch
    // (half the pen). The line ends at x = 96/96 = 1 inch, and the pen mode stays pmCopy.
    line.SetBounds(0, 0, 96, 10);
    line.Pen()->SetWidth(4);
    ListReport lr;
    line.PrintOn(lr, 0, 0);
    ASSERT_EQ(lr.Calls.size(), 2u);
    EXPECT_DOUBLE_EQ(lr.Calls[0].Args[1], 2.0 / 96);
    EXPECT_DOUBLE_EQ(lr.Calls[1].Args[0], 1.0);
    EXPECT_EQ(lr.PenMode, pmCopy);
}
