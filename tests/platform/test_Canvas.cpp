// Tests of the canvas: pixel rules of QPainterCanvas, regions and paths, and metafile recording and replay.
#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/QPainterCanvas.h"
#include "platform/RecordingCanvas.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qm {
namespace {

// A white picture with a canvas over it.
class PixelCanvas : public ::testing::Test {
protected:
    // Each test starts with a white 60 × 60 picture at 96 pixels per inch.
    void SetUp() override
    {
        SetScreenPPI(96);
        Open(60, 60, Qt::white);
    }
    void TearDown() override
    {
        // Closing first ends the painter while the picture it paints on still exists.
        Close();
        SetScreenPPI(0);
    }
    void Open(int w, int h, QColor fill)
    {
        // The canvas holds the painter's pointer and the painter paints on the picture, so both
        // are ended and dropped before the picture is replaced.
        Close();
        image = QImage(w, h, QImage::Format_RGB32);
        image.fill(fill);
        painter = std::make_unique<QPainter>(&image);
        canvas = std::make_unique<QPainterCanvas>(painter.get());
    }
    void Close()
    {
        // The canvas goes before the painter it points at; the painter is ended only if one
        // exists, which lets Close run when nothing is open.
        canvas.reset();
        if (painter)
            painter->end();
        painter.reset();
    }
    // Ends painting so that the picture can be read.
    const QImage &Done()
    {
        painter->end();
        return image;
    }
    // Masks off the alpha byte so pixels compare with plain 24-bit colours.
    QRgb At(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }
    // Converts a canvas colour the way the canvas does, masked the same way as At.
    static QRgb Rgb(TColor c) { return ToQColor(c).rgb() & 0xFFFFFF; }
    // The bounding box of pixels darker than mid-grey (inclusive coordinates).
    QRect Ink(const QRect &within) const
    {
        // Starts empty; uniting one-pixel rectangles grows it to the bounding box, and it stays
        // empty when nothing is dark.
        QRect box;
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    void UsePen(TColor color, int width, TPenStyle style = psSolid, TPenMode mode = pmCopy)
    {
        canvas->SetPen({color, width, style, mode});
    }
    void UseBrush(TColor color, TBrushStyle style = bsSolid)
    {
        CanvasBrush b;
        b.Color = color;
        b.Style = style;
        canvas->SetBrush(b);
    }

    QImage image;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<QPainterCanvas> canvas;
};

TEST_F(PixelCanvas, RectangleCoversLeftToRightMinusOne)
{
    UsePen(clBlack, 1);
    UseBrush(clRed);
    // The right and bottom are exclusive: (0, 0, 25, 25) outlines rows and columns 0 and 24, fills
    // between them, and leaves row and column 25 white.
    canvas->Rectangle(0, 0, 25, 25);
    Done();
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(At(i, 0), Rgb(clBlack)) << i;
        EXPECT_EQ(At(i, 24), Rgb(clBlack)) << i;
        EXPECT_EQ(At(0, i), Rgb(clBlack)) << i;
        EXPECT_EQ(At(24, i), Rgb(clBlack)) << i;
        EXPECT_EQ(At(25, i), Rgb(clWhite)) << i;
        EXPECT_EQ(At(i, 25), Rgb(clWhite)) << i;
    }
    for (int y = 1; y < 24; ++y)
        for (int x = 1; x < 24; ++x)
            ASSERT_EQ(At(x, y), Rgb(clRed)) << x << "," << y;
}

TEST_F(PixelCanvas, WidePenIsCentredOnTheOutermostPixels)
{
    UsePen(clBlack, 3);
    UseBrush(clRed);
    // A 3-pixel pen on (1, 1, 24, 24): the outline runs through pixels 1 and 23 and spreads one
    // pixel each way, so ink covers 0 to 24 and the red fill runs from 3 to 21.
    canvas->Rectangle(1, 1, 24, 24);
    Done();
    EXPECT_EQ(Ink(image.rect()), QRect(0, 0, 25, 25));
    for (int x : {0, 1, 2, 22, 23, 24})
        EXPECT_EQ(At(x, 12), Rgb(clBlack)) << x;
    for (int x = 3; x <= 21; ++x)
        EXPECT_EQ(At(x, 12), Rgb(clRed)) << x;
}

TEST_F(PixelCanvas, PensOfEveryWidthStayInsideAShapeInsetByHalfThePen)
{
    // a shape of W × H at (5, 5) drawn as the label objects draw it: inset by p div 2, p − 1 narrower
    constexpr int W = 30, H = 20, X = 5, Y = 5;
    for (int p = 1; p <= 4; ++p) {
        SCOPED_TRACE(p);
        // For p = 3, h = 1 and the rectangle is (1, 1, 29, 19); its outline pixels 1 and 28 grow
        // one each way, so ink covers 0 to 29, exactly W. For p = 2 the even pen puts its extra
        // pixel left and above: (1, 1, 30, 20) outlines 1 and 29, grown to 0 to 29.
        const int h = p / 2, right = W - p + 1 + h, bottom = H - p + 1 + h;
        const auto draw = [&](const std::function<void()> &shape) {
            // Each shape gets a fresh 50 × 40 picture with the painter moved to (5, 5), so ink is
            // expected from (X, Y).
            Open(50, 40, Qt::white);
            painter->translate(X, Y);
            UsePen(clBlack, p);
            UseBrush(clYellow);
            shape();
            Done();
        };
        draw([&] { canvas->Rectangle(h, h, right, bottom); });
        EXPECT_EQ(Ink(image.rect()), QRect(X, Y, W, H));
        // Each edge is p pixels of pure black, and the next pixel inward is the brush's yellow.
        for (int i = 0; i < p; ++i) {
            EXPECT_EQ(At(X + i, Y + H / 2), 0u) << "left edge " << i;
            EXPECT_EQ(At(X + W - 1 - i, Y + H / 2), 0u) << "right edge " << i;
            EXPECT_EQ(At(X + W / 2, Y + i), 0u) << "top edge " << i;
            EXPECT_EQ(At(X + W / 2, Y + H - 1 - i), 0u) << "bottom edge " << i;
        }
        EXPECT_EQ(At(X + p, Y + H / 2), Rgb(clYellow));
        EXPECT_EQ(At(X + W - 1 - p, Y + H / 2), Rgb(clYellow));
        EXPECT_EQ(At(X + W / 2, Y + p), Rgb(clYellow));
        EXPECT_EQ(At(X + W / 2, Y + H - 1 - p), Rgb(clYellow));

        draw([&] { canvas->Ellipse(h, h, right, bottom); });
        EXPECT_EQ(Ink(image.rect()), QRect(X, Y, W, H)) << "ellipse";
        draw([&] { canvas->RoundRect(h, h, right, bottom, 8, 8); });
        EXPECT_EQ(Ink(image.rect()), QRect(X, Y, W, H)) << "rounded rectangle";

        // a horizontal and a vertical line: p pixels thick from the top or left edge
        draw([&] {
            canvas->MoveTo(h, h);
            canvas->LineTo(W - p + 1 + h, h);
        });
        EXPECT_EQ(Ink(QRect(0, 0, 50, 40)).top(), Y);
        EXPECT_EQ(Ink(QRect(0, 0, 50, 40)).left(), X);
        EXPECT_EQ(Ink(QRect(X + W / 2, 0, 1, 40)), QRect(X + W / 2, Y, 1, p)) << "horizontal line";
        draw([&] {
            canvas->MoveTo(h, h);
            canvas->LineTo(h, H - p + 1 + h);
        });
        EXPECT_EQ(Ink(QRect(0, Y + H / 2, 50, 1)), QRect(X, Y + H / 2, p, 1)) << "vertical line";
    }
}

TEST_F(PixelCanvas, AClearBrushLeavesTheGapsOfAStyledPenTransparent)
{
    // Opaque background mode with a yellow background, yet the clear brush must leave the dotted
    // pen's gaps white.
    canvas->SetBkMode(BkMode::Opaque);
    canvas->SetBkColor(clYellow);
    UsePen(clBlack, 1, psDot);
    UseBrush(clWhite, bsClear);
    canvas->Rectangle(0, 0, 30, 10);
    // the inverting dotted outline of the rubber band stays dotted
    UsePen(clWhite, 1, psDot, pmXor);
    canvas->Rectangle(0, 20, 30, 30);
    canvas->Ellipse(0, 40, 25, 55);
    UsePen(clWhite, 1, psSolid, pmXor);
    canvas->Ellipse(30, 40, 55, 55);
    Done();
    // Dots run three pixels on and three off from the left corner, for the copy pen and the
    // inverting one alike.
    for (int x = 0; x < 12; ++x) {
        const bool on = (x / 3) % 2 == 0;
        EXPECT_EQ(At(x, 0), on ? 0u : Rgb(clWhite)) << x;
        EXPECT_EQ(At(x, 20), on ? 0u : Rgb(clWhite)) << x;
    }
    // the dotted ellipse inverts about half of what the solid one does
    const auto inverted = [this](int left) {
        int n = 0;
        for (int y = 40; y < 55; ++y)
            for (int x = left; x < left + 25; ++x)
                n += At(x, y) == 0u;
        return n;
    };
    EXPECT_GT(inverted(0), 0);
    // The dotted ellipse must invert fewer than three quarters of the pixels the solid one does.
    EXPECT_LT(inverted(0), inverted(30) * 3 / 4);
}

TEST_F(PixelCanvas, ClearPenFillsOnePixelLess)
{
    UsePen(clBlack, 1, psClear);
    UseBrush(clBlue);
    // With a clear pen, (2, 2, 12, 12) fills pixels 2 to 10, one fewer on the right and bottom
    // than with a pen.
    canvas->Rectangle(2, 2, 12, 12);
    Done();
    EXPECT_EQ(At(2, 2), Rgb(clBlue));
    EXPECT_EQ(At(10, 10), Rgb(clBlue));
    EXPECT_EQ(At(11, 5), Rgb(clWhite));
    EXPECT_EQ(At(5, 11), Rgb(clWhite));
}

TEST_F(PixelCanvas, ClearBrushLeavesTheInsideAlone)
{
    UsePen(clBlack, 1);
    UseBrush(clRed, bsClear);
    canvas->Rectangle(0, 0, 10, 10);
    canvas->Ellipse(20, 0, 40, 20);
    Done();
    EXPECT_EQ(At(5, 5), Rgb(clWhite));
    EXPECT_EQ(At(30, 10), Rgb(clWhite));
    EXPECT_EQ(At(9, 5), Rgb(clBlack));
    // The ellipse's ink stays within 20 to 39 across and 0 to 19 down.
    EXPECT_EQ(Ink(QRect(20, 0, 30, 30)), QRect(20, 0, 20, 20));
}

TEST_F(PixelCanvas, LinesLeaveOutTheirLastPixel)
{
    UsePen(clBlack, 1);
    canvas->MoveTo(2, 5);
    canvas->LineTo(10, 5);
    canvas->LineTo(10, 15);
    // PenPos follows each LineTo to its end point.
    EXPECT_EQ(canvas->PenPos(), (TPoint{10, 15}));
    Done();
    EXPECT_EQ(Ink(QRect(0, 0, 60, 6)), QRect(2, 5, 9, 1)); // 2..10: the corner pixel comes from the second line
    EXPECT_EQ(At(10, 14), Rgb(clBlack));
    // The end point of the last line stays unpainted.
    EXPECT_EQ(At(10, 15), Rgb(clWhite));
    EXPECT_EQ(At(1, 5), Rgb(clWhite));
}

TEST_F(PixelCanvas, LinesCoverTheirStartInEveryDirection)
{
    // A zero-width pen draws one-pixel lines.
    UsePen(clBlack, 0);
    const struct {
        TPoint from, to;
    } lines[] = {{{30, 20}, {20, 20}}, {{40, 30}, {40, 20}}, {{58, 58}, {48, 48}}, {{2, 58}, {12, 48}}};
    for (const auto &l : lines) {
        canvas->MoveTo(l.from.X, l.from.Y);
        canvas->LineTo(l.to.X, l.to.Y);
    }
    Done();
    for (const auto &l : lines) {
        EXPECT_EQ(At(l.from.X, l.from.Y), 0u) << l.from.X << "," << l.from.Y;
        EXPECT_EQ(At(l.to.X, l.to.Y), Rgb(clWhite)) << l.to.X << "," << l.to.Y;
    }
    // The leftward line from x 30 to 20 paints 30 down to 21.
    EXPECT_EQ(Ink(QRect(15, 15, 20, 10)), QRect(21, 20, 10, 1));
}

TEST_F(PixelCanvas, XorPenTwiceRestoresThePicture)
{
    // A varied picture, so inversion shows at every pixel and not only on white.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) & 0xFF));
    const QImage before = image.copy();
    UsePen(clWhite, 1, psSolid, pmXor);
    UseBrush(clWhite, bsClear);
    canvas->Rectangle(5, 5, 40, 30);
    canvas->MoveTo(0, 50);
    canvas->LineTo(59, 50);
    // Ends painting to read pixels mid-test; begin below reattaches the same painter for the
    // second pass.
    painter->end();
    EXPECT_EQ(At(5, 10), ~before.pixel(5, 10) & 0xFFFFFF);
    EXPECT_EQ(At(39, 29), ~before.pixel(39, 29) & 0xFFFFFF); // corners are inverted once, not twice
    EXPECT_EQ(At(20, 20), before.pixel(20, 20) & 0xFFFFFF);
    painter->begin(&image);
    canvas->Rectangle(5, 5, 40, 30);
    canvas->MoveTo(0, 50);
    canvas->LineTo(59, 50);
    Done();
    // The second pass inverts the same pixels again, giving the original picture back exactly.
    EXPECT_EQ(image, before);
}

TEST_F(PixelCanvas, NotPenInvertsWhatItCovers)
{
    // pmNot ignores the pen colour and inverts: 255 − 10 = 245, 255 − 200 = 55, 255 − 30 = 225.
    image.fill(qRgb(10, 200, 30));
    UsePen(clBlack, 1, psSolid, pmNot);
    canvas->MoveTo(0, 3);
    canvas->LineTo(20, 3);
    Done();
    EXPECT_EQ(At(5, 3), qRgb(245, 55, 225) & 0xFFFFFF);
    EXPECT_EQ(At(5, 4), qRgb(10, 200, 30) & 0xFFFFFF);
}

TEST_F(PixelCanvas, PenModesCombinePenAndPicture)
{
    // Fixed bit patterns for picture and pen let each mode's expected colour be written as bitwise
    // operations on the two.
    const QRgb d = qRgb(0x3C, 0xA5, 0x0F) & 0xFFFFFF;
    const QRgb pen = qRgb(0x5A, 0x0F, 0xF0) & 0xFFFFFF;
    image.fill(d);
    const struct {
        TPenMode mode;
        QRgb expected;
    } cases[] = {
        {pmBlack, 0},           {pmWhite, 0xFFFFFF},      {pmNop, d},             {pmNot, ~d},
        {pmCopy, pen},          {pmNotCopy, ~pen},        {pmMergePenNot, pen | ~d}, {pmMaskPenNot, pen & ~d},
        {pmMergeNotPen, ~pen | d}, {pmMaskNotPen, ~pen & d}, {pmMerge, pen | d},   {pmNotMerge, ~(pen | d)},
        {pmMask, pen & d},      {pmNotMask, ~(pen & d)},  {pmXor, pen ^ d},       {pmNotXor, ~(pen ^ d)},
    };
    // Each mode draws on its own row, so one picture serves all sixteen.
    int y = 0;
    for (const auto &k : cases) {
        UsePen(FromQColor(QColor::fromRgb(pen)), 1, psSolid, k.mode);
        canvas->MoveTo(0, y);
        canvas->LineTo(10, y);
        ++y;
    }
    Done();
    y = 0;
    for (const auto &k : cases) {
        // ~ also sets the alpha byte, so the expected value is masked like At.
        EXPECT_EQ(At(5, y), k.expected & 0xFFFFFF) << "mode " << k.mode;
        ++y;
    }
}

TEST_F(PixelCanvas, FocusRectInvertsEveryOtherPixelAndUndoesItself)
{
    const QImage before = image.copy();
    canvas->DrawFocusRect({2, 2, 12, 8});
    painter->end();
    // Dots alternate from the corner, (2, 2) inverted, (3, 2) not, (4, 2) inverted; the inside is
    // untouched and ink stays within the exclusive bounds, 2 to 11 across and 2 to 7 down.
    EXPECT_EQ(At(2, 2), 0u);
    EXPECT_EQ(At(3, 2), Rgb(clWhite));
    EXPECT_EQ(At(4, 2), 0u);
    EXPECT_EQ(At(5, 5), Rgb(clWhite));
    EXPECT_EQ(Ink(image.rect()), QRect(2, 2, 10, 6));
    painter->begin(&image);
    canvas->DrawFocusRect({2, 2, 12, 8});
    Done();
    EXPECT_EQ(image, before);
}

TEST_F(PixelCanvas, EllipseAndRoundRectStayInsideTheirRectangle)
{
    UsePen(clBlack, 1);
    UseBrush(clRed);
    canvas->Ellipse(0, 0, 25, 25);
    canvas->RoundRect(30, 0, 55, 25, 10, 10);
    Done();
    EXPECT_EQ(Ink(QRect(0, 0, 28, 60)), QRect(0, 0, 25, 25));
    EXPECT_EQ(Ink(QRect(28, 0, 32, 60)), QRect(30, 0, 25, 25));
    EXPECT_EQ(At(12, 12), Rgb(clRed));
    EXPECT_EQ(At(1, 1), Rgb(clWhite));  // the ellipse leaves its corners
    EXPECT_EQ(At(30, 0), Rgb(clWhite)); // rounded corners too
    EXPECT_EQ(At(42, 0), Rgb(clBlack));
    EXPECT_EQ(At(42, 12), Rgb(clRed));
}

// Coordinates near the int limits would overflow if widths or centres were computed in int; the
// shapes must still cover the picture as clipped.
TEST_F(PixelCanvas, FarOffCoordinatesDoNotOverflow)
{
    UsePen(clBlack, 1);
    UseBrush(clRed);
    canvas->Rectangle(-2000000000, -2000000000, 2000000000, 2000000000);
    canvas->Ellipse(-2000000000, 10, 2000000000, 20);
    canvas->FrameRect({-2000000000, 0, 2000000000, 2000000000});
    UsePen(clBlue, 1, psDot);
    canvas->Polygon({{-2000000000, -2000000000}, {2000000000, 50}, {50, 2000000000}});
    canvas->MoveTo(-2000000000, 40);
    canvas->LineTo(2000000000, 40);
    Done();
    EXPECT_EQ(At(30, 30), Rgb(clRed));
    int dots = 0;
    for (int x = 0; x < 60; ++x)
        dots += At(x, 40) == Rgb(clBlue);
    EXPECT_EQ(dots, 30); // three on, three off right across the picture
}

// Unlike Rectangle, the polygon's outline includes its far vertices: 10 to 40 gives ink 31 pixels
// wide and high.
TEST_F(PixelCanvas, PolygonFillsInsideItsOutline)
{
    UsePen(clBlack, 1);
    UseBrush(clBlue);
    canvas->Polygon({{10, 10}, {40, 10}, {40, 40}});
    Done();
    EXPECT_EQ(Ink(image.rect()), QRect(10, 10, 31, 31));
    EXPECT_EQ(At(35, 20), Rgb(clBlue));
    // (15, 30) lies below the diagonal from (10, 10) to (40, 40), outside the triangle.
    EXPECT_EQ(At(15, 30), Rgb(clWhite));
    EXPECT_EQ(At(40, 25), Rgb(clBlack));
}

TEST_F(PixelCanvas, StyledPensDashAndFillTheirGapsWhenOpaque)
{
    UsePen(clBlack, 1, psDot);
    canvas->SetBkMode(BkMode::Transparent);
    canvas->MoveTo(0, 2);
    canvas->LineTo(30, 2);
    canvas->SetBkMode(BkMode::Opaque);
    canvas->SetBkColor(clYellow);
    canvas->MoveTo(0, 4);
    canvas->LineTo(30, 4);
    UsePen(clBlack, 3, psDot); // wide pens are solid
    canvas->MoveTo(0, 10);
    canvas->LineTo(30, 10);
    Done();
    // Transparent mode leaves the gaps white; opaque mode fills them with the background colour.
    for (int x = 0; x < 12; ++x) {
        const bool on = (x / 3) % 2 == 0;
        EXPECT_EQ(At(x, 2), on ? 0u : Rgb(clWhite)) << x;
        EXPECT_EQ(At(x, 4), on ? 0u : Rgb(clYellow)) << x;
    }
    // Skips the line's end pixels and checks that the wide dotted pen paints every pixel between.
    for (int x = 1; x < 29; ++x)
        EXPECT_EQ(At(x, 10), 0u) << x;
}

TEST_F(PixelCanvas, HatchBrushesDrawLinesAndShowTheBackgroundWhenOpaque)
{
    UseBrush(clBlue, bsHorizontal);
    canvas->SetBkMode(BkMode::Transparent);
    canvas->FillRect({0, 0, 16, 16});
    canvas->SetBkMode(BkMode::Opaque);
    canvas->SetBkColor(clYellow);
    canvas->FillRect({20, 0, 36, 16});
    UseBrush(clBlue, bsClear);
    canvas->FillRect({40, 0, 56, 16});
    Done();
    // Counts rows where column 5 shows the hatch; the opaque copy must be blue on the same rows
    // and yellow on the others, the transparent one white.
    int rows = 0;
    for (int y = 0; y < 16; ++y) {
        const bool line = At(5, y) == Rgb(clBlue);
        rows += line;
        EXPECT_EQ(At(25, y), line ? Rgb(clBlue) : Rgb(clYellow)) << y;
        if (!line) {
            EXPECT_EQ(At(5, y), Rgb(clWhite)) << y;
        }
    }
    EXPECT_EQ(rows, 2); // one line every eight pixels
    EXPECT_EQ(At(45, 5), Rgb(clWhite));
}

TEST_F(PixelCanvas, ImagesDrawAndStretch)
{
    QImage src(2, 2, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(255, 0, 0));
    src.setPixel(1, 0, qRgb(0, 255, 0));
    src.setPixel(0, 1, qRgb(0, 0, 255));
    src.setPixel(1, 1, qRgb(0, 0, 0));
    // Draw places the 2 × 2 image unscaled with its corner at (1, 1), covering 1 to 2.
    canvas->Draw(1, 1, src);
    // StretchDraw into 10 to 19 makes each source pixel a 5 × 5 block: (14, 14) is still red and
    // (15, 14) the green one.
    canvas->StretchDraw({10, 10, 20, 20}, src);
    Done();
    EXPECT_EQ(At(1, 1), Rgb(clRed));
    EXPECT_EQ(At(2, 2), 0u);
    EXPECT_EQ(At(3, 3), Rgb(clWhite));
    EXPECT_EQ(At(14, 14), Rgb(clRed));
    EXPECT_EQ(At(15, 14), Rgb(clLime));
    EXPECT_EQ(At(14, 15), Rgb(clBlue));
    EXPECT_EQ(At(19, 19), 0u);
    EXPECT_EQ(At(20, 20), Rgb(clWhite));
}

TEST_F(PixelCanvas, TilesRepeatFromTheAreasCornerStretchedAndClipped)
{
    QImage src(2, 2, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(255, 0, 0));
    src.setPixel(1, 0, qRgb(0, 255, 0));
    src.setPixel(0, 1, qRgb(0, 0, 255));
    src.setPixel(1, 1, qRgb(0, 0, 0));
    // 4 × 4 tiles from (10, 20) over 10 × 6, only inside the clip
    canvas->SaveDC();
    canvas->SelectClipRegion(Region::Rect({10, 20, 18, 26}));
    // A 4 × 4 tile makes each source pixel 2 × 2: tiles start at x 10 and 14 and at y 20 and 24,
    // and the clip (10, 20, 18, 26) cuts the area at 17 across and 25 down.
    canvas->TileDraw({10, 20, 20, 26}, src, 4, 4);
    // RestoreDC drops the clip, so the next draw is unclipped.
    canvas->RestoreDC();
    // a tile below a pixel draws nothing
    canvas->TileDraw({30, 30, 40, 40}, src, 0, 4);
    Done();
    EXPECT_EQ(At(10, 20), Rgb(clRed));
    EXPECT_EQ(At(12, 20), Rgb(clLime));
    EXPECT_EQ(At(10, 22), Rgb(clBlue));
    EXPECT_EQ(At(14, 20), Rgb(clRed));  // the second tile starts again
    // x 17 and y 23 fall on the second tile's bottom-right source pixel, the black one.
    EXPECT_EQ(At(17, 23), 0u);
    EXPECT_EQ(At(11, 25), Rgb(clRed));  // the second row of tiles
    EXPECT_EQ(At(18, 20), Rgb(clWhite)); // outside the clip
    EXPECT_EQ(At(9, 20), Rgb(clWhite));
    EXPECT_EQ(At(35, 35), Rgb(clWhite));
}

TEST(MetafileTest, TilesAreRecordedOnceAndReplayedScaled)
{
    QImage src(3, 2, QImage::Format_RGB32);
    src.fill(Qt::red);
    RecordingCanvas rec(100, 100);
    // The area and tile size stay in the recording, with the image kept once alongside the call.
    rec.TileDraw({0, 0, 100, 50}, src, 6, 4);
    const auto calls = rec.calls(QStringLiteral("TileDraw"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].Args, (QVector<int>{0, 0, 100, 50, 6, 4}));
    EXPECT_EQ(calls[0].Image.size(), QSize(3, 2));
    RecordingCanvas target(400, 400);
    // A 100 × 100 recording played into 200 × 300 scales x by 2 and y by 3: the area becomes (0,
    // 0, 200, 150) and the 6 × 4 tile 12 × 12.
    rec.GetMetafile().Play(target, {0, 0, 200, 300});
    const auto played = target.calls(QStringLiteral("TileDraw"));
    ASSERT_EQ(played.size(), 1);
    EXPECT_EQ(played[0].Args, (QVector<int>{0, 0, 200, 150, 12, 12}));
}

// A pattern with a dot at every fourth pixel, column and row 2 of each 4 × 4 cell (0 bits show the text colour).
CanvasBrush GridPattern()
{
    CanvasBrush b;
    // With HasPattern the eight bytes, one per row, paint instead of the brush colour.
    b.HasPattern = true;
    for (int r = 0; r < 8; ++r)
        b.Pattern[r] = (r % 4 == 2) ? 0xDD : 0xFF;
    return b;
}

TEST_F(PixelCanvas, PatAndLeavesGreenDotsAndKeepsTheRest)
{
    // A graded picture, so AND with lime changes each dot differently.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(200 + x % 50, 100 + y, 255 - x));
    const QImage before = image.copy();
    canvas->SetBrush(GridPattern());
    canvas->SetTextColor(clLime);
    canvas->SetBkColor(clWhite);
    // Starting at (3, 5) rather than a multiple of 4 tests the alignment.
    canvas->PatBlt(3, 5, 50, 40, PATAND); // the pattern stays aligned to the device origin
    Done();
    const QRgb lime = Rgb(clLime);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb old = before.pixel(x, y) & 0xFFFFFF;
            const bool inside = x >= 3 && x < 53 && y >= 5 && y < 45;
            const bool dot = inside && x % 4 == 2 && y % 4 == 2;
            // Pattern 1 bits AND the white background colour, which keeps the old colour; 0 bits
            // AND the lime text colour.
            ASSERT_EQ(At(x, y), dot ? (old & lime) : old) << x << "," << y;
        }
}

// Patterns and hatches drawn on a device of `ratio` pixels per canvas pixel, the hatches with the painter moved or
// at the same place without moving it.
QImage PatternsAt(int ratio, bool moved = true)
{
    // The picture has ratio × ratio device pixels for each of its 40 × 30 canvas pixels.
    QImage image(QSize(40, 30) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    QPainterCanvas canvas(&painter, 96, 96);
    canvas.SetBrush(GridPattern());
    canvas.SetTextColor(clGreen);
    canvas.SetBkColor(clYellow);
    canvas.PatBlt(1, 1, 18, 13, PATCOPY);
    // A clear pen leaves only the hatch inside each rectangle.
    canvas.SetPen({clBlack, 1, psClear, pmCopy});
    QPoint at(3, 2);
    for (TBrushStyle style : {bsCross, bsFDiagonal, bsBDiagonal, bsHorizontal}) {
        CanvasBrush hatch;
        hatch.Color = clRed;
        hatch.Style = style;
        canvas.SetBrush(hatch);
        // The same hatch rectangle is placed either by translating the painter or by adding the
        // offset to the coordinates.
        if (moved) {
            painter.save();
            painter.translate(at);
            canvas.Rectangle(18, 0, 35, 11);
            painter.restore();
        } else {
            canvas.Rectangle(18 + at.x(), at.y(), 35 + at.x(), 11 + at.y());
        }
        // Each hatch goes one pixel left and seven down from the last, so they start at different
        // offsets of the hatch grid.
        at += QPoint(-1, 7);
    }
    return image;
}

TEST(PatternsOnFinerDevices, AreTheStandardPatternsAndHatchesInBlocksOfDevicePixels)
{
    // a moved painter keeps patterns and hatches on the device's grid
    const QImage standard = PatternsAt(1);
    // Translating the painter and offsetting the coordinates must give identical pixels.
    EXPECT_EQ(standard, PatternsAt(1, false));
    for (int ratio : {2, 3}) {
        const QImage fine = PatternsAt(ratio);
        // Nearest-neighbour scaling turns each standard pixel into a ratio × ratio block; the
        // finer pictures must match it pixel for pixel.
        const QImage blocks = standard.scaled(standard.size() * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        int differing = 0;
        for (int y = 0; y < fine.height(); ++y)
            for (int x = 0; x < fine.width(); ++x)
                differing += fine.pixel(x, y) != blocks.pixel(x, y);
        EXPECT_EQ(differing, 0) << "at ratio " << ratio;
    }
}

TEST_F(PixelCanvas, PatternBrushShowsTextColourForZeroBits)
{
    canvas->SetBrush(GridPattern());
    canvas->SetTextColor(clGreen);
    canvas->SetBkColor(clYellow);
    canvas->PatBlt(0, 0, 16, 16, PATCOPY);
    // 21 is not a multiple of 4, so a pattern that moved with the painter would shift its dots.
    painter->translate(21, 21); // a moved painter keeps the pattern on the device's grid
    canvas->PatBlt(0, 0, 16, 16, PATCOPY);
    Done();
    // (2, 2) and (6, 10) lie on the grid's dots; (3, 2) and (0, 0) show the background colour for
    // 1 bits.
    EXPECT_EQ(At(2, 2), Rgb(clGreen));
    EXPECT_EQ(At(6, 10), Rgb(clGreen));
    EXPECT_EQ(At(3, 2), Rgb(clYellow));
    EXPECT_EQ(At(0, 0), Rgb(clYellow));
    EXPECT_EQ(At(16, 2), Rgb(clWhite));
    // After the move the dots stay at device coordinates that are 2 modulo 4: (22, 22) and (30,
    // 34) are green, (21, 21) and (23, 22) yellow.
    EXPECT_EQ(At(22, 22), Rgb(clGreen));
    EXPECT_EQ(At(30, 34), Rgb(clGreen));
    EXPECT_EQ(At(23, 22), Rgb(clYellow));
    EXPECT_EQ(At(21, 21), Rgb(clYellow));
}

// A one-row picture with one pixel per colour.
QImage Strip(const QVector<QRgb> &colours)
{
    QImage img(colours.size(), 1, QImage::Format_RGB32);
    for (int i = 0; i < colours.size(); ++i)
        img.setPixel(i, 0, colours[i]);
    return img;
}

TEST_F(PixelCanvas, StretchBltMirrorsOnNegativeExtents)
{
    const QVector<QRgb> c{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(50, 60, 70)};
    const QImage src = Strip(c);
    // A destination width of −4 from x 13 mirrors the strip onto pixels 10 to 13, leaving 9 and 14
    // white.
    canvas->StretchBlt(13, 0, -4, 1, src, 0, 0, 4, 1, SRCCOPY);
    // Doubling both ways makes each source pixel 2 × 2, on rows 2 and 3.
    canvas->StretchBlt(0, 2, 8, 2, src, 0, 0, 4, 1, SRCCOPY);
    // A source width of −4 from column 3 reads the strip backwards, mirroring it onto 20 to 23.
    canvas->StretchBlt(20, 4, 4, 1, src, 3, 0, -4, 1, SRCCOPY);
    Done();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(At(10 + i, 0), c[3 - i] & 0xFFFFFF) << i;
        EXPECT_EQ(At(2 * i, 2), c[i] & 0xFFFFFF) << i;
        EXPECT_EQ(At(2 * i + 1, 3), c[i] & 0xFFFFFF) << i;
        EXPECT_EQ(At(20 + i, 4), c[3 - i] & 0xFFFFFF) << i;
    }
    EXPECT_EQ(At(9, 0), Rgb(clWhite));
    EXPECT_EQ(At(14, 0), Rgb(clWhite));
}

TEST_F(PixelCanvas, StretchBltClipsItsSourceAndCopesWithHugeExtents)
{
    const QVector<QRgb> c{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(50, 60, 70)};
    const QImage src = Strip(c);
    // two of the four source pixels lie left of the image: the copy starts two destination pixels in
    canvas->StretchBlt(0, 0, 4, 1, src, -2, 0, 4, 1, SRCCOPY);
    // A one-pixel source stretched a billion pixels must not overflow, and fills the rest of the
    // picture from (0, 10) on.
    canvas->StretchBlt(0, 10, 1000000000, 1000000000, src, 0, 0, 1, 1, SRCCOPY);
    Done();
    EXPECT_EQ(At(0, 0), Rgb(clWhite));
    EXPECT_EQ(At(1, 0), Rgb(clWhite));
    EXPECT_EQ(At(2, 0), c[0] & 0xFFFFFF);
    EXPECT_EQ(At(3, 0), c[1] & 0xFFFFFF);
    EXPECT_EQ(At(0, 10), c[0] & 0xFFFFFF);
    EXPECT_EQ(At(59, 59), c[0] & 0xFFFFFF);
}

TEST(ClippedSource, AnyNumbersFromAFileGiveARectangleInsideTheImage)
{
    const QRect image(0, 0, 40, 30);
    constexpr qint64 kMax = INT32_MAX, kMin = INT32_MIN;
    const struct {
        qint64 x, y, w, h;
        QRect expected;
    } cases[] = {
        {5, 6, 10, 8, QRect(5, 6, 10, 8)},
        {14, 13, -10, -8, QRect(5, 6, 10, 8)}, // negative extents count back from the corner
        {-2, 0, 4, 1, QRect(0, 0, 2, 1)},
        {35, 25, 100, 100, QRect(35, 25, 5, 5)},
        {kMax, kMax, kMax, kMax, QRect()},      // the sums of a hostile record: empty, and no overflow
        {1919942656, 0, 1936025972, 1, QRect()},
        {kMin, kMin, kMax, kMax, QRect()},
        {kMin, kMin, kMin, kMin, QRect()},
        {kMax, kMax, kMin, kMin, QRect(0, 0, 40, 30)}, // from far right and below, back over the whole image
        {0, 0, 0, 5, QRect()},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.x << ' ' << k.y << ' ' << k.w << ' ' << k.h);
        // Negative extents count back from the given corner: x 14 with width −10 covers 5 to 14.
        // Every result is either empty or wholly inside the image.
        const QRect r = ClippedSource(k.x, k.y, k.w, k.h, image);
        EXPECT_EQ(r, k.expected);
        EXPECT_TRUE(r.isEmpty() || image.contains(r));
    }
}

TEST_F(PixelCanvas, StretchBltCombinesWithTheRasterOperation)
{
    const QRgb dest = qRgb(0x3C, 0xA5, 0x0F);
    const QRgb srcColour = qRgb(0x5A, 0x0F, 0xF0);
    image.fill(dest);
    const QImage src = Strip({srcColour});
    const struct {
        RasterOp rop;
        QRgb expected;
    } cases[] = {
        {SRCCOPY, srcColour & 0xFFFFFF},
        {SRCAND, (dest & srcColour) & 0xFFFFFF},
        {SRCPAINT, (dest | srcColour) & 0xFFFFFF},
        {SRCINVERT, (dest ^ srcColour) & 0xFFFFFF},
    };
    int x = 0;
    for (const auto &k : cases)
        canvas->StretchBlt(x++, 0, 1, 1, src, 0, 0, 1, 1, k.rop);
    Done();
    x = 0;
    for (const auto &k : cases)
        EXPECT_EQ(At(x++, 0), k.expected) << std::hex << k.rop;
}

// Text tests on a 120 × 80 picture in Arial with a height of −20 and a transparent background, so
// only glyph pixels are dark.
class TextCanvas : public PixelCanvas {
protected:
    void SetUp() override
    {
        PixelCanvas::SetUp();
        Open(120, 80, Qt::white);
        CanvasFont f;
        f.Name = QStringLiteral("Arial");
        f.Height = -20;
        canvas->SetFont(f);
        canvas->SetBkMode(BkMode::Transparent);
    }
};

TEST_F(TextCanvas, BaselineAlignmentPutsTheBaselineOnY)
{
    canvas->SetTextAlign(TA_BASELINE | TA_LEFT);
    canvas->TextOut(10, 40, QStringLiteral("HHH"));
    const TextMetrics tm = canvas->GetTextMetrics();
    Done();
    const QRect ink = Ink(image.rect());
    ASSERT_FALSE(ink.isEmpty());
    // With baseline alignment the glyphs of "HHH" end on row 39, just above y 40, and rise no
    // higher than the ascent.
    EXPECT_EQ(ink.bottom(), 39);
    EXPECT_GE(ink.top(), 40 - tm.Ascent);
    // A two-pixel tolerance allows for the glyph's side bearing.
    EXPECT_LE(std::abs(ink.left() - 10), 2);
}

TEST_F(TextCanvas, TopAndBottomAlignmentUseTheCell)
{
    const TextMetrics tm = canvas->GetTextMetrics();
    canvas->SetTextAlign(TA_TOP);
    canvas->TextOut(5, 5, QStringLiteral("H"));
    canvas->SetTextAlign(TA_BOTTOM);
    canvas->TextOut(60, 70, QStringLiteral("H"));
    Done();
    // Top alignment puts the cell's top at y, so the H ends at y + ascent − 1; bottom alignment
    // puts the cell's bottom at y, so the H ends at y − descent − 1.
    EXPECT_EQ(Ink(QRect(0, 0, 50, 80)).bottom(), 5 + tm.Ascent - 1);
    EXPECT_EQ(Ink(QRect(50, 0, 70, 80)).bottom(), 70 - tm.Descent - 1);
}

TEST_F(TextCanvas, HorizontalAlignmentUsesTheTextWidth)
{
    const int w = canvas->TextExtent(QStringLiteral("HH")).cx;
    canvas->SetTextAlign(TA_RIGHT | TA_TOP);
    canvas->TextOut(100, 5, QStringLiteral("HH"));
    canvas->SetTextAlign(TA_CENTER | TA_TOP);
    canvas->TextOut(60, 40, QStringLiteral("HH"));
    Done();
    // Right alignment ends the ink at x 99 or up to three pixels before, for the bearing, and
    // starts it no further left than the text width.
    const QRect right = Ink(QRect(0, 0, 120, 35));
    EXPECT_LE(right.right(), 99);
    EXPECT_GE(right.right(), 96);
    EXPECT_GE(right.left(), 100 - w);
    const QRect centre = Ink(QRect(0, 36, 120, 44));
    // The centre of the ink lies within two pixels of x 60.
    EXPECT_LE(std::abs((centre.left() + centre.right() + 1) / 2 - 60), 2);
}

TEST_F(TextCanvas, EscapementRotatesCounterClockwiseAroundTheReferencePoint)
{
    CanvasFont f = canvas->Font();
    // An escapement of 900 turns the text a quarter turn counter-clockwise, so it runs upward from
    // its reference point.
    f.Escapement = 900;
    canvas->SetFont(f);
    canvas->SetTextAlign(TA_BASELINE | TA_LEFT);
    const int w = canvas->TextExtent(QStringLiteral("HHH")).cx;
    canvas->TextOut(60, 70, QStringLiteral("HHH"));
    Done();
    const QRect ink = Ink(image.rect());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.right(), 59);            // the glyphs' tops point left
    EXPECT_GE(ink.left(), 60 - 20);
    EXPECT_LE(ink.bottom(), 70);            // the text runs upward
    EXPECT_GE(ink.top(), 70 - w - 1);
    EXPECT_GT(ink.height(), ink.width());
}

TEST_F(TextCanvas, OpaqueBackgroundFillsTheCell)
{
    canvas->SetBkMode(BkMode::Opaque);
    canvas->SetBkColor(clYellow);
    canvas->SetTextAlign(TA_TOP | TA_LEFT);
    const TSize ext = canvas->TextExtent(QStringLiteral("Hi"));
    canvas->TextOut(4, 6, QStringLiteral("Hi"));
    Done();
    // The opaque fill covers exactly the text extent from (4, 6), its last pixel at (4 + cx − 1, 6
    // + cy − 1), and the pixels just outside stay white.
    EXPECT_EQ(At(4, 6), Rgb(clYellow));
    EXPECT_EQ(At(4 + ext.cx - 1, 6 + ext.cy - 1), Rgb(clYellow));
    EXPECT_EQ(At(3, 6), Rgb(clWhite));
    EXPECT_EQ(At(4, 6 + ext.cy), Rgb(clWhite));
    EXPECT_EQ(At(4 + ext.cx, 6), Rgb(clWhite));
}

TEST_F(TextCanvas, TextRectClipsAndFillsItsRectangleWhenOpaque)
{
    canvas->SetBkMode(BkMode::Opaque);
    canvas->SetBkColor(clYellow);
    canvas->SetTextAlign(TA_TOP | TA_LEFT);
    // Rectangle 10 to 29 across and 10 to 39 down with the text starting at (12, 12); eight H's
    // run past its right edge.
    canvas->TextRect({10, 10, 30, 40}, 12, 12, QStringLiteral("HHHHHHHH"));
    Done();
    EXPECT_EQ(At(10, 10), Rgb(clYellow));
    EXPECT_EQ(At(29, 39), Rgb(clYellow));
    // Nothing is drawn on the exclusive right and bottom edges.
    EXPECT_EQ(At(30, 20), Rgb(clWhite));
    EXPECT_EQ(At(10, 40), Rgb(clWhite));
    const QRect ink = Ink(image.rect());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_EQ(ink.right(), 29); // the text runs on but is cut at the rectangle
}

TEST_F(TextCanvas, ExtentAndMetricsFollowTheFont)
{
    CanvasFont f;
    f.Name = QStringLiteral("Arial");
    f.Height = PointsToHeight(10);
    canvas->SetFont(f);
    const TextMetrics tm = canvas->GetTextMetrics();
    EXPECT_EQ(tm.Height, tm.Ascent + tm.Descent);
    // At 96 pixels per inch, 10 points give a cell 15 pixels high, of which 2 are internal
    // leading.
    EXPECT_EQ(tm.Height, 15);
    EXPECT_EQ(tm.InternalLeading, 2);
    EXPECT_EQ(tm.ExternalLeading, 0);
    EXPECT_GT(tm.AveCharWidth, 0);
    const TSize one = canvas->TextExtent(QStringLiteral("W"));
    const TSize two = canvas->TextExtent(QStringLiteral("WW"));
    EXPECT_EQ(one.cy, 15);
    EXPECT_EQ(two.cx, 2 * one.cx);
    // An empty string measures 0 wide.
    EXPECT_EQ(canvas->TextExtent(QString()).cx, 0);
}

TEST_F(TextCanvas, DrawTextWrapsAndMeasures)
{
    const TextMetrics tm = canvas->GetTextMetrics();
    const int word = canvas->TextExtent(QStringLiteral("abc")).cx;
    // Two pixels wider than one word, so the test expects each word on its own line.
    TRect r{0, 0, word + 2, 0};
    const int h = canvas->DrawText(r, QStringLiteral("abc abc abc"), DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(h, 3 * tm.Height);
    // With DT_CALCRECT the rectangle shrinks to the widest line and grows to the lines' total
    // height; the return value is that height.
    EXPECT_EQ(r, (TRect{0, 0, word, 3 * tm.Height}));
    TRect one{0, 0, 10, 0};
    // A single line ignores the 10-pixel width and widens the rectangle to the whole text.
    EXPECT_EQ(canvas->DrawText(one, QStringLiteral("abc abc"), DT_SINGLELINE | DT_CALCRECT), tm.Height);
    EXPECT_EQ(one.Right, canvas->TextExtent(QStringLiteral("abc abc")).cx);
    TRect lines{0, 0, 200, 0};
    // Both "\n" and "\r\n" break a line: three lines.
    EXPECT_EQ(canvas->DrawText(lines, QStringLiteral("a\nb\r\nc"), DT_CALCRECT), 3 * tm.Height);
    TRect prefix{0, 0, 200, 0};
    canvas->DrawText(prefix, QStringLiteral("&Save"), DT_CALCRECT);
    // The "&" is not measured: "&Save" is as wide as "Save".
    EXPECT_EQ(prefix.Right, canvas->TextExtent(QStringLiteral("Save")).cx);
}

TEST_F(TextCanvas, DrawTextAlignsAndClips)
{
    TRect r{10, 10, 110, 40};
    // Right-aligned and centred down in (10, 10, 110, 40): ink ends at 109 or up to three pixels
    // before and starts below row 10.
    canvas->DrawText(r, QStringLiteral("HH"), DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    TRect clipped{10, 50, 30, 60};
    // The text is cut at the rectangle: ink stays within 29 across and 59 down.
    canvas->DrawText(clipped, QStringLiteral("HHHHHHHH"), DT_LEFT);
    Done();
    const QRect right = Ink(QRect(0, 0, 120, 45));
    EXPECT_LE(right.right(), 109);
    EXPECT_GE(right.right(), 106);
    EXPECT_GT(right.top(), 10);
    const QRect clip = Ink(QRect(0, 45, 120, 35));
    EXPECT_LE(clip.right(), 29);
    EXPECT_LE(clip.bottom(), 59);
}

TEST_F(PixelCanvas, ClipRegionConfinesDrawing)
{
    // An ellipse inside (0, 0, 40, 40): the corner (1, 1) and the point (45, 20) lie outside it.
    canvas->SelectClipRegion(Region::Ellipse({0, 0, 40, 40}));
    UseBrush(clBlack);
    canvas->FillRect({0, 0, 60, 60});
    // After ClearClip drawing reaches the whole picture again.
    canvas->ClearClip();
    canvas->FillRect({50, 50, 60, 60});
    Done();
    EXPECT_EQ(At(20, 20), Rgb(clBlack));
    EXPECT_EQ(At(1, 1), Rgb(clWhite));
    EXPECT_EQ(At(45, 20), Rgb(clWhite));
    EXPECT_EQ(At(55, 55), Rgb(clBlack));
}

TEST(RegionTest, IntersectsTellsWhetherARectangleTouchesTheRegion)
{
    const Region rect = Region::Rect({10, 10, 20, 20});
    // Region rectangles, like canvas rectangles, leave out their right and bottom edges.
    EXPECT_TRUE(rect.Intersects({15, 15, 30, 30}));
    EXPECT_TRUE(rect.Intersects({0, 0, 11, 11}));
    EXPECT_FALSE(rect.Intersects({20, 20, 30, 30})); // right and bottom edges lie outside
    EXPECT_FALSE(rect.Intersects({12, 12, 12, 18}));  // empty rectangle
    const Region ellipse = Region::Ellipse({0, 0, 100, 100});
    // The ellipse misses the corner square (0, 0, 10, 10) of its bounding box.
    EXPECT_FALSE(ellipse.Intersects({0, 0, 10, 10}));
    EXPECT_TRUE(ellipse.Intersects({45, 45, 55, 55}));
    const Region tri = Region::Polygon({{0, 0}, {100, 0}, {0, 100}});
    EXPECT_TRUE(tri.Intersects({10, 10, 20, 20}));
    EXPECT_FALSE(tri.Intersects({80, 80, 90, 90}));
    const Region round = Region::RoundRect({0, 0, 100, 100}, 40, 40);
    // The 40 × 40 rounding leaves a 3 × 3 corner outside but the middle of the left edge inside.
    EXPECT_FALSE(round.Intersects({0, 0, 3, 3}));
    EXPECT_TRUE(round.Intersects({0, 50, 3, 53}));
    // Two points enclose no area, so the region intersects nothing.
    EXPECT_FALSE(Region::Polygon({{0, 0}, {5, 5}}).Intersects({0, 0, 10, 10}));
}

TEST_F(TextCanvas, TextPathClipsLaterDrawingToTheGlyphs)
{
    CanvasFont f = canvas->Font();
    f.Height = -60;
    canvas->SetFont(f);
    canvas->SetTextAlign(TA_TOP | TA_LEFT);
    // Between BeginPath and EndPath, TextOut adds the glyph outlines to the path instead of
    // painting them.
    canvas->BeginPath();
    canvas->TextOut(5, 5, QStringLiteral("H"));
    canvas->EndPath();
    {
        // nothing is drawn while the path is open
        QImage copy = image.copy();
        painter->end();
        EXPECT_EQ(image, copy);
        painter->begin(&image);
    }
    // The path becomes the clip, so the black fill shows only inside the H.
    canvas->SelectClipPath();
    UseBrush(clBlack);
    canvas->FillRect({0, 0, 120, 80});
    Done();
    const QRect ink = Ink(image.rect());
    ASSERT_FALSE(ink.isEmpty());
    // The glyph lies inside its cell, away from the cell's top-left corner at (5, 5).
    EXPECT_GT(ink.left(), 5);
    EXPECT_GT(ink.top(), 5);
    // the space between the H's stems stays white above the bar
    const int midX = (ink.left() + ink.right()) / 2;
    // Two rows below the top of the H, the middle lies between the stems and stays white, while
    // column left + 1 is inside a stem.
    EXPECT_EQ(At(midX, ink.top() + 2), Rgb(clWhite));
    EXPECT_EQ(At(ink.left() + 1, ink.top() + 2), Rgb(clBlack));
}

TEST_F(TextCanvas, StrokePathOutlinesTheGlyphs)
{
    CanvasFont f = canvas->Font();
    f.Height = -60;
    canvas->SetFont(f);
    canvas->SetTextAlign(TA_TOP | TA_LEFT);
    canvas->BeginPath();
    canvas->TextOut(5, 5, QStringLiteral("H"));
    canvas->EndPath();
    UsePen(clBlack, 1);
    canvas->StrokePath();
    Done();
    const QRect ink = Ink(image.rect());
    ASSERT_FALSE(ink.isEmpty());
    // an outline: the middle of a stem stays white
    int blackInRow = 0;
    // Five rows below the top crosses both stems; a stroked outline meets each stem at its two
    // edges, four black pixels in all, where a fill would blacken the whole stems.
    const int row = ink.top() + 5;
    for (int x = ink.left(); x <= ink.right(); ++x)
        blackInRow += At(x, row) == Rgb(clBlack);
    EXPECT_EQ(blackInRow, 4); // both edges of both stems
}

TEST(RecordingCanvasTest, RecordsCallsWithTheirState)
{
    RecordingCanvas rec(50, 30);
    rec.SetPen({clRed, 3, psSolid, pmCopy});
    rec.Rectangle(1, 1, 24, 24);
    CanvasBrush b;
    b.Color = clBlue;
    rec.SetBrush(b);
    rec.Ellipse(0, 0, 10, 10);
    rec.MoveTo(1, 2);
    rec.LineTo(5, 6);
    // Each recorded call carries the pen and brush in effect when it was made.
    const auto rects = rec.calls(QStringLiteral("Rectangle"));
    ASSERT_EQ(rects.size(), 1);
    EXPECT_EQ(rects[0].Args, (QVector<int>{1, 1, 24, 24}));
    EXPECT_EQ(rects[0].Rect(), (TRect{1, 1, 24, 24}));
    EXPECT_EQ(rects[0].Pen.Width, 3);
    EXPECT_EQ(rects[0].Pen.Color, clRed);
    // A brush not yet set records as white.
    EXPECT_EQ(rects[0].Brush.Color, clWhite);
    EXPECT_EQ(rec.calls(QStringLiteral("Ellipse"))[0].Brush.Color, clBlue);
    const auto line = rec.calls(QStringLiteral("LineTo"));
    ASSERT_EQ(line.size(), 1);
    // LineTo records its start, the pen position, and its end.
    EXPECT_EQ(line[0].Points, (QVector<TPoint>{{1, 2}, {5, 6}}));
    // Setting the pen is itself recorded, once, as the first call.
    EXPECT_EQ(rec.calls(QStringLiteral("SetPen")).size(), 1);
    EXPECT_EQ(rec.Calls().first().Op, QStringLiteral("SetPen"));
}

TEST(RecordingCanvasTest, MeasuresTextLikeAPainterCanvas)
{
    // Both canvases measure at the same 96 pixels per inch.
    SetScreenPPI(96);
    RecordingCanvas rec;
    QImage img(10, 10, QImage::Format_RGB32);
    QPainter p(&img);
    QPainterCanvas real(&p);
    CanvasFont f;
    f.Height = PointsToHeight(10);
    rec.SetFont(f);
    real.SetFont(f);
    // The recording canvas's metrics and extents equal those of a painter canvas with the same
    // font, so layouts computed on either agree.
    EXPECT_EQ(rec.GetTextMetrics(), real.GetTextMetrics());
    EXPECT_EQ(rec.TextExtent(QStringLiteral("Quillmark")), real.TextExtent(QStringLiteral("Quillmark")));
    EXPECT_EQ(rec.GetTextMetrics().Height, 15);
    TRect r{0, 0, 40, 0};
    // Measuring with DT_CALCRECT fits one word per line in 40 pixels: three lines of 15.
    EXPECT_EQ(rec.DrawText(r, QStringLiteral("one two three"), DT_WORDBREAK | DT_CALCRECT), 3 * 15);
    EXPECT_TRUE(rec.calls(QStringLiteral("DrawText")).isEmpty()); // measuring draws nothing
    EXPECT_EQ(rec.PixelsPerInchX(), 96);
    p.end();
    SetScreenPPI(0);
}

TEST(MetafileTest, ReplayScalesGeometryPensAndFonts)
{
    RecordingCanvas rec(50, 30);
    rec.SetPen({clBlack, 3, psSolid, pmCopy});
    rec.Rectangle(1, 1, 24, 24);
    CanvasFont f;
    f.Height = -13;
    rec.SetFont(f);
    rec.SetTextAlign(TA_BASELINE);
    rec.TextOut(5, 20, QStringLiteral("Hi"));
    rec.SelectClipRegion(Region::Rect({0, 0, 25, 25}));
    // TakeMetafile moves the calls out and leaves the recorder empty.
    const Metafile mf = rec.TakeMetafile();
    EXPECT_TRUE(rec.Calls().isEmpty());

    RecordingCanvas target(300, 300);
    // The target's own pen, which the replay must give back afterwards.
    target.SetPen({clRed, 1, psDot, pmCopy});
    // A 50 × 30 recording played into 100 × 60 at (10, 10) scales by 2 both ways: the rectangle's
    // 1 and 24 become 10 + 2 = 12 and 10 + 48 = 58, the pen 3 becomes 6, the text at (5, 20) moves
    // to (20, 50) and the font height −13 becomes −26.
    mf.Play(target, {10, 10, 110, 70});
    const auto rects = target.calls(QStringLiteral("Rectangle"));
    ASSERT_EQ(rects.size(), 1);
    EXPECT_EQ(rects[0].Args, (QVector<int>{12, 12, 58, 58}));
    EXPECT_EQ(rects[0].Pen.Width, 6);
    const auto texts = target.calls(QStringLiteral("TextOut"));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].Text, QStringLiteral("Hi"));
    EXPECT_EQ(texts[0].Args, (QVector<int>{20, 50}));
    EXPECT_EQ(texts[0].Font.Height, -26);
    EXPECT_EQ(texts[0].TextAlign, unsigned(TA_BASELINE));
    const auto clips = target.calls(QStringLiteral("SelectClipRegion"));
    ASSERT_EQ(clips.size(), 1);
    // The clip is moved and scaled too: (0, 0, 25, 25) becomes 10 to 60.
    EXPECT_EQ(clips[0].Clip.Path().boundingRect(), QRectF(10, 10, 50, 50));
    // the target's own state comes back after the replay
    EXPECT_EQ(target.Pen(), (CanvasPen{clRed, 1, psDot, pmCopy}));
}

TEST_F(PixelCanvas, MetafilePlayedAtDoubleSizeDrawsDoubledPixels)
{
    RecordingCanvas rec(25, 25);
    rec.SetPen({clBlack, 1, psSolid, pmCopy});
    CanvasBrush b;
    b.Color = clRed;
    rec.SetBrush(b);
    rec.Rectangle(0, 0, 20, 20);
    const Metafile mf = rec.TakeMetafile();
    UsePen(clBlue, 1);
    // The 25 × 25 recording played into 50 × 50 at (5, 5) doubles it: the rectangle (0, 0, 20, 20)
    // becomes (5, 5, 45, 45) and the pen width 2.
    canvas->StretchDrawMetafile({5, 5, 55, 55}, mf);
    // A line drawn after the replay checks the canvas's own blue pen.
    canvas->MoveTo(0, 59);
    canvas->LineTo(60, 59);
    Done();
    // the rectangle (5, 5, 45, 45) with the pen doubled: a two-pixel pen puts its extra pixel left of and above
    // the pixels it runs through, as for every even width
    EXPECT_EQ(Ink(QRect(0, 0, 60, 58)), QRect(4, 4, 41, 41));
    EXPECT_EQ(At(4, 4), Rgb(clBlack));
    EXPECT_EQ(At(5, 5), Rgb(clBlack));
    EXPECT_EQ(At(6, 6), Rgb(clRed));
    EXPECT_EQ(At(20, 20), Rgb(clRed));
    EXPECT_EQ(At(43, 20), Rgb(clBlack));
    EXPECT_EQ(At(44, 20), Rgb(clBlack));
    EXPECT_EQ(At(45, 20), Rgb(clWhite));
    EXPECT_EQ(At(30, 59), Rgb(clBlue)); // the canvas's pen survives the replay
}

TEST(MetafileTest, TextCallsReplayWithTheirRectanglesAndFlags)
{
    RecordingCanvas rec(100, 100);
    TRect r{10, 10, 60, 40};
    // DrawText returns a positive height while recording, and the call is kept with its rectangle
    // and flags.
    const int h = rec.DrawText(r, QStringLiteral("one two"), DT_CENTER | DT_WORDBREAK);
    EXPECT_GT(h, 0);
    rec.TextRect({0, 50, 40, 70}, 2, 52, QStringLiteral("clip"));
    RecordingCanvas target(400, 400);
    // From 100 × 100 into 300 × 200, x scales by 3 and y by 2: (10, 10, 60, 40) becomes (30, 20,
    // 180, 80), and TextRect's rectangle and origin (2, 52) become (0, 100, 120, 140) and (6,
    // 104).
    rec.GetMetafile().Play(target, {0, 0, 300, 200});
    const auto drawn = target.calls(QStringLiteral("DrawText"));
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_EQ(drawn[0].Rect(), (TRect{30, 20, 180, 80}));
    // Args holds the four rectangle values and then the flags, which pass through unscaled.
    EXPECT_EQ(drawn[0].Args[4], int(DT_CENTER | DT_WORDBREAK));
    EXPECT_EQ(drawn[0].Text, QStringLiteral("one two"));
    const auto rects = target.calls(QStringLiteral("TextRect"));
    ASSERT_EQ(rects.size(), 1);
    EXPECT_EQ(rects[0].Args, (QVector<int>{0, 100, 120, 140, 6, 104}));
}

TEST(MetafileTest, ACanvasReplaysItsOwnRecordingOntoItself)
{
    // the list being played is the one the target appends to
    RecordingCanvas rec(100, 100);
    for (int i = 0; i < 40; ++i)
        rec.Rectangle(i, i, i + 10, i + 10);
    const int before = static_cast<int>(rec.calls(QStringLiteral("Rectangle")).size());
    // Only the 40 recorded rectangles are replayed, not those the replay appends, so the count
    // just doubles; the last one, (39, 39, 49, 49), comes out doubled as (78, 78, 98, 98).
    rec.GetMetafile().Play(rec, {0, 0, 200, 200});
    const auto rects = rec.calls(QStringLiteral("Rectangle"));
    ASSERT_EQ(rects.size(), 2 * before);
    EXPECT_EQ(rects[before + 39].Rect(), (TRect{78, 78, 98, 98}));
}

TEST(MetafileTest, NestedMetafilesAndPathsReplay)
{
    RecordingCanvas inner(10, 10);
    inner.Ellipse(0, 0, 10, 10);
    RecordingCanvas outer(100, 100);
    // The inner metafile goes into (0, 0, 50, 50); replaying the outer at twice size puts it in
    // (0, 0, 100, 100) and keeps the inner recording whole, still holding its ellipse.
    outer.StretchDrawMetafile({0, 0, 50, 50}, inner.GetMetafile());
    outer.BeginPath();
    outer.TextOut(0, 0, QStringLiteral("A"));
    outer.EndPath();
    outer.StrokePath();
    RecordingCanvas target(200, 200);
    outer.GetMetafile().Play(target, {0, 0, 200, 200});
    const auto nested = target.calls(QStringLiteral("StretchDrawMetafile"));
    ASSERT_EQ(nested.size(), 1);
    EXPECT_EQ(nested[0].Rect(), (TRect{0, 0, 100, 100}));
    ASSERT_TRUE(nested[0].Picture);
    EXPECT_EQ(nested[0].Picture->calls(QStringLiteral("Ellipse")).size(), 1);
    QStringList ops;
    // Drops state calls and save and restore calls, whose names begin with Set or end in DC, so
    // only drawing and path calls are compared, in order.
    for (const CanvasCall &c : target.Calls())
        if (!c.Op.startsWith(QLatin1String("Set")) && !c.Op.endsWith(QLatin1String("DC")))
            ops << c.Op;
    EXPECT_EQ(ops, (QStringList{"StretchDrawMetafile", "BeginPath", "TextOut", "EndPath", "StrokePath"}));
}

TEST_F(PixelCanvas, MetafileTextStaysTextWhenScaled)
{
    RecordingCanvas rec(30, 30);
    CanvasFont f;
    f.Height = -10;
    rec.SetFont(f);
    rec.SetBkMode(BkMode::Transparent);
    rec.SetTextAlign(TA_BASELINE);
    // A 10-pixel font on a 30 × 30 recording played into 60 × 60 becomes a 20-pixel font, and the
    // baseline at 20 moves to 40, so the ink ends on row 39.
    rec.TextOut(2, 20, QStringLiteral("H"));
    const Metafile mf = rec.TakeMetafile();
    canvas->StretchDrawMetafile({0, 0, 60, 60}, mf);
    Done();
    const QRect ink = Ink(image.rect());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_EQ(ink.bottom(), 39);
    // a 20-pixel H: cap height about 14 pixels, crisp rather than a blown-up 7-pixel glyph
    EXPECT_GE(ink.height(), 13);
    EXPECT_LE(ink.height(), 16);
}

} // namespace
} // namespace qm
