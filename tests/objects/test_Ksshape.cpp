// Tests of TSuperShape: figures, shadow rectangles, setters and their side effects, surfaces, painting, printing and
// the properties dialog.
#include "objects/Ksshape.h"

#include "CallReport.h"
#include "TextObjectHelpers.h"
#include "imaging/Dib.h"
#include "platform/Fonts.h"
#include "platform/QPainterCanvas.h"

#include <QMetaProperty>
#include <QPainter>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace qm {
namespace {

using testing::CallReport;
using testing::CountingHost;
using testing::EditorsGuard;
using testing::Only;
using Figure = TSuperShape::Figure;

// A texture of w × h pixels, each column a shade of its own so tiles can be told apart.
QByteArray TextureDib(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            image.setPixel(x, y, qRgb(40 * x % 256, 100, 200));
    return WriteDibFile(image);
}

class SuperShapeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenPPI(96);
        shape = new TSuperShape;
        host.AddObject(shape);
        shape->BuildPopupMenu();
        host.changes = 0;
    }

    QVector<CanvasCall> Paint()
    {
        RecordingCanvas canvas(shape->Width(), shape->Height());
        shape->Paint(canvas);
        return canvas.Calls();
    }

    void SetTexture(int w, int h)
    {
        shape->SetSurfaceType(TSuperShape::stBrushImage);
        TBitmap bitmap;
        ASSERT_TRUE(bitmap.SetDibFile(TextureDib(w, h)).isEmpty());
        shape->SetImage(&bitmap);
    }

    CountingHost host;
    TSuperShape *shape = nullptr;
};

TEST(SuperShapeStream, PropertiesInStreamOrderWithoutDefaults)
{
    const QMetaObject &mo = TSuperShape::staticMetaObject;
    QStringList own;
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i)
        own << QString::fromLatin1(mo.property(i).name());
    EXPECT_EQ(own, (QStringList{"BackColor", "FillDirection", "ForeColor", "GradientToColor", "Image",
                                "InVectorPercent", "OutlineColor", "OutlineStyle", "OutlineWidth", "Pattern",
                                "RoundPerc", "ShadowColor", "ShadowDepth", "ShadowOrient", "Shape", "StartingAngle",
                                "SurfaceType", "Vectors", "LastBitmapFileNameandPath"}));
    // none has a stream default, so every one is written
    for (int i = mo.classInfoOffset(); i < mo.classInfoCount(); ++i)
        EXPECT_FALSE(QByteArray(mo.classInfo(i).name()).startsWith("default:")) << mo.classInfo(i).name();
}

TEST_F(SuperShapeTest, ANewShapeIsTheGradientStarOfTheWorkedExample)
{
    EXPECT_EQ(shape->Width(), 25);
    EXPECT_EQ(shape->Height(), 25);
    EXPECT_EQ(shape->Shape(), TSuperShape::kstStar);
    EXPECT_EQ(shape->SurfaceType(), TSuperShape::stGradientFill);
    EXPECT_EQ(shape->BackColor(), clRed);
    EXPECT_EQ(shape->GradientToColor(), clBlue);
    EXPECT_EQ(shape->Vectors(), 10);
    EXPECT_EQ(shape->InVectorPercent(), 50);
    EXPECT_EQ(shape->StartingAngle(), 90);
    EXPECT_EQ(shape->ShadowOrient(), TSuperShape::soNone);
    EXPECT_EQ(shape->ShadowDepth(), 5);
    EXPECT_EQ(shape->Pattern(), bsClear);

    const QVector<CanvasCall> calls = Paint();
    const QVector<TPoint> star{{12, 4}, {14, 9}, {20, 10}, {16, 13}, {17, 18},
                               {12, 16}, {7, 18}, {8, 13}, {4, 10}, {10, 9}};
    // the gradient is clipped to the star, then the star is outlined with a black one-pixel pen and no fill
    const auto clips = Only(calls, "SelectClipRegion");
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips[0].Clip, Region::Polygon(star));
    const auto tiles = Only(calls, "TileDraw");
    ASSERT_EQ(tiles.size(), 1);
    EXPECT_EQ(tiles[0].Args, (QVector<int>{0, 0, 25, 25, 25, 25}));
    const auto outline = Only(calls, "Polygon");
    ASSERT_EQ(outline.size(), 1);
    EXPECT_EQ(outline[0].Points, star);
    EXPECT_EQ(outline[0].Pen, (CanvasPen{clBlack, 1, psSolid, pmCopy}));
    EXPECT_EQ(outline[0].Brush.Style, bsClear);
    // blue at the top shading to red at the bottom: of 256 bands over 25 rows, band 5 is the last to start on row
    // 0 and band 250 the one on row 24
    const QImage &g = tiles[0].Image;
    EXPECT_EQ(g.pixel(12, 0), qRgb(5, 0, 250));
    EXPECT_EQ(g.pixel(12, 12), qRgb(127, 0, 128));
    EXPECT_EQ(g.pixel(12, 24), qRgb(250, 0, 5));
}

TEST_F(SuperShapeTest, StarsAndPolygonsOnTheirCircle)
{
    shape->SetBounds(0, 0, 100, 100);
    shape->SetShape(TSuperShape::kstPolyGon);
    shape->SetVectors(6);
    shape->SetInVectorPercent(0);
    EXPECT_EQ(shape->FigureOn(shape->ShapeRects().S).Points,
              (QVector<TPoint>{{50, 4}, {90, 27}, {90, 73}, {50, 96}, {10, 73}, {10, 27}}));

    // an odd count on a star makes the last and the first vertex both outer ones
    const QVector<TPoint> odd = TSuperShape::StarPoints({0, 0, 100, 100}, 5, 90, 50);
    ASSERT_EQ(odd.size(), 5);
    EXPECT_EQ(odd[0], (TPoint{50, 4}));
    EXPECT_EQ(odd[4].X, 50 - static_cast<int>(std::lround(std::cos(18 * M_PI / 180) * 46)));
}

TEST_F(SuperShapeTest, FiguresOfEveryOutline)
{
    shape->SetBounds(0, 0, 101, 61);
    shape->SetOutlineWidth(1);
    const TRect r{10, 20, 60, 50}; // w 50, h 30
    struct Case {
        TSuperShape::TKPShapeType type;
        Figure expected;
    } cases[] = {
        {TSuperShape::kstRectangle, {Figure::Rect, r, 0, {}}},
        {TSuperShape::kstEllipse, {Figure::Ellipse, r, 0, {}}},
        {TSuperShape::kstRoundRect, {Figure::RoundRect, r, 25, {}}}, // 25 % of max(101, 61)
        {TSuperShape::kstDiamond, {Figure::Polygon, {}, 0, {{35, 20}, {59, 35}, {35, 49}, {10, 35}}}},
        {TSuperShape::kstTriangleLeft, {Figure::Polygon, {}, 0, {{59, 20}, {59, 49}, {10, 35}}}},
        {TSuperShape::kstTriangleRight, {Figure::Polygon, {}, 0, {{10, 20}, {59, 35}, {10, 49}}}},
        {TSuperShape::kstTriangleUp, {Figure::Polygon, {}, 0, {{35, 20}, {10, 49}, {59, 49}}}},
        {TSuperShape::kstTriangleDown, {Figure::Polygon, {}, 0, {{10, 20}, {35, 49}, {59, 20}}}},
    };
    for (const Case &c : cases) {
        shape->SetShape(c.type);
        EXPECT_EQ(shape->FigureOn(r), c.expected) << c.type;
    }
    // 20 % of 100 is 19 in the extended precision the corner is computed in
    shape->SetBounds(0, 0, 100, 40);
    shape->SetRoundPerc(20);
    EXPECT_EQ(shape->CornerSize(), 19);
}

TEST_F(SuperShapeTest, ShapeAndShadowRectanglesForEveryCorner)
{
    shape->SetBounds(0, 0, 60, 40);
    shape->SetShape(TSuperShape::kstRectangle);
    shape->SetOutlineWidth(3);
    using R = TRect;
    struct Case {
        TSuperShape::TShadowOrient orient;
        TSuperShape::TKPShapeType type;
        R S, Q;
    } cases[] = {
        {TSuperShape::soNone, TSuperShape::kstRectangle, {1, 1, 58, 38}, {}},
        {TSuperShape::soLowerRight, TSuperShape::kstRectangle, {1, 1, 53, 33}, {6, 6, 58, 38}},
        {TSuperShape::soUpperRight, TSuperShape::kstRectangle, {1, 6, 53, 38}, {6, 1, 58, 33}},
        {TSuperShape::soUpperLeft, TSuperShape::kstRectangle, {6, 6, 58, 38}, {1, 1, 53, 33}},
        {TSuperShape::soLowerLeft, TSuperShape::kstRectangle, {6, 1, 58, 33}, {1, 6, 53, 38}},
        // a diamond's shadow falls sideways only
        {TSuperShape::soLowerRight, TSuperShape::kstDiamond, {1, 1, 53, 38}, {6, 1, 58, 38}},
        {TSuperShape::soUpperRight, TSuperShape::kstDiamond, {1, 1, 53, 38}, {6, 1, 58, 38}},
        {TSuperShape::soUpperLeft, TSuperShape::kstDiamond, {6, 1, 58, 38}, {1, 1, 53, 38}},
        {TSuperShape::soLowerLeft, TSuperShape::kstDiamond, {6, 1, 58, 38}, {1, 1, 53, 38}},
    };
    for (const Case &c : cases) {
        shape->SetShape(c.type);
        shape->SetShadowOrient(c.orient);
        const TSuperShape::Rects rects = shape->ShapeRects();
        EXPECT_EQ(rects.S, c.S) << c.orient << " " << c.type;
        EXPECT_EQ(rects.HasShadow, c.orient != TSuperShape::soNone);
        if (rects.HasShadow) {
            EXPECT_EQ(rects.Q, c.Q) << c.orient << " " << c.type;
        }
    }

    // painted: the shadow rectangle filled in the shadow colour with a thin black border, the outline on S
    shape->SetShape(TSuperShape::kstRectangle);
    shape->SetShadowOrient(TSuperShape::soLowerRight);
    shape->SetShadowColor(clGray);
    const auto rects = Only(Paint(), "Rectangle");
    ASSERT_EQ(rects.size(), 2);
    EXPECT_EQ(rects[0].Rect(), (TRect{6, 6, 58, 38}));
    EXPECT_EQ(rects[0].Brush, (CanvasBrush{clGray, bsSolid}));
    EXPECT_EQ(rects[0].Pen, (CanvasPen{clBlack, 1, psSolid, pmCopy}));
    EXPECT_EQ(rects[1].Rect(), (TRect{1, 1, 53, 33}));
    EXPECT_EQ(rects[1].Pen.Width, 3);

    // the shadow triangle is the shape triangle moved by the offset
    shape->SetShape(TSuperShape::kstTriangleDown);
    const auto polygons = Only(Paint(), "Polygon");
    ASSERT_EQ(polygons.size(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(polygons[0].Points[i], (TPoint{polygons[1].Points[i].X + 5, polygons[1].Points[i].Y + 5}));
}

TEST_F(SuperShapeTest, ZoomScalesTheShadowButNotTheOutline)
{
    shape->SetBounds(0, 0, 60, 40);
    shape->SetShape(TSuperShape::kstRectangle);
    shape->SetOutlineWidth(3);
    shape->SetShadowOrient(TSuperShape::soLowerRight);
    shape->ApplyZoom(0.5f);
    EXPECT_EQ(shape->ScaledShadowDepth(), 2);
    const auto rects = Only(Paint(), "Rectangle");
    ASSERT_EQ(rects.size(), 2);
    EXPECT_EQ(rects[1].Pen.Width, 3);
    EXPECT_EQ(rects[0].Rect().Left - rects[1].Rect().Left, 2);
}

TEST_F(SuperShapeTest, OutOfRangeValuesAreIgnored)
{
    shape->SetShape(TSuperShape::kstPolyGon);
    shape->SetVectors(7);
    shape->SetStartingAngle(45);
    shape->SetInVectorPercent(30);
    shape->SetShadowOrient(TSuperShape::soUpperLeft);
    for (int v : {2, 61, -1})
        shape->SetVectors(v);
    for (int v : {-1, 360, INT_MAX})
        shape->SetStartingAngle(v);
    for (int v : {-1, 101})
        shape->SetInVectorPercent(v);
    shape->SetShadowOrient(static_cast<TSuperShape::TShadowOrient>(5));
    shape->SetShadowOrient(static_cast<TSuperShape::TShadowOrient>(-1));
    EXPECT_EQ(shape->Vectors(), 7);
    EXPECT_EQ(shape->StartingAngle(), 45);
    EXPECT_EQ(shape->InVectorPercent(), 30);
    EXPECT_EQ(shape->ShadowOrient(), TSuperShape::soUpperLeft);
    // the ends of the ranges are taken
    shape->SetVectors(3);
    shape->SetVectors(60);
    shape->SetStartingAngle(359);
    shape->SetInVectorPercent(100);
    EXPECT_EQ(shape->Vectors(), 60);
    EXPECT_EQ(shape->StartingAngle(), 359);
    EXPECT_EQ(shape->InVectorPercent(), 100);
}

TEST_F(SuperShapeTest, BecomingAStarGivesStarSettings)
{
    shape->SetShape(TSuperShape::kstPolyGon);
    shape->SetVectors(6);
    shape->SetInVectorPercent(0);
    shape->SetStartingAngle(30);
    shape->SetShape(TSuperShape::kstStar);
    EXPECT_EQ(shape->Vectors(), 10);
    EXPECT_EQ(shape->InVectorPercent(), 50);
    EXPECT_EQ(shape->StartingAngle(), 90);
    // a star with more vectors and an inward percentage keeps them
    shape->SetShape(TSuperShape::kstDiamond);
    shape->SetVectors(14);
    shape->SetInVectorPercent(20);
    shape->SetShape(TSuperShape::kstStar);
    EXPECT_EQ(shape->Vectors(), 14);
    EXPECT_EQ(shape->InVectorPercent(), 20);
}

TEST_F(SuperShapeTest, SurfaceChangesAndTheirSideEffects)
{
    SetTexture(4, 4);
    EXPECT_FALSE(shape->Image()->IsEmpty());
    shape->SetShadowOrient(TSuperShape::soLowerLeft);
    shape->SetOutlineStyle(psClear);
    shape->SetPattern(bsCross);

    // solid drops the image; transparent drops the shadow and the pattern and gives a clear outline a pen
    shape->SetSurfaceType(TSuperShape::stBrushPattern);
    EXPECT_TRUE(shape->Image()->IsEmpty());
    EXPECT_EQ(shape->ShadowOrient(), TSuperShape::soLowerLeft);
    shape->SetSurfaceType(TSuperShape::stBrushTransparent);
    EXPECT_EQ(shape->ShadowOrient(), TSuperShape::soNone);
    EXPECT_EQ(shape->Pattern(), bsClear);
    EXPECT_EQ(shape->OutlineStyle(), psSolid);
    // switching back does not restore the shadow
    shape->SetSurfaceType(TSuperShape::stGradientFill);
    EXPECT_EQ(shape->ShadowOrient(), TSuperShape::soNone);

    // a transparent shape paints no surface
    shape->SetSurfaceType(TSuperShape::stBrushTransparent);
    EXPECT_TRUE(Only(Paint(), "TileDraw").isEmpty());
}

TEST_F(SuperShapeTest, ShadowDepthIsHeldOnlyWhileTheCurrentOneFits)
{
    shape->SetBounds(0, 0, 30, 30);
    shape->SetShadowDepth(20);
    EXPECT_EQ(shape->ShadowDepth(), 20);
    // 20 is more than half of 30: no further change until the object grows
    shape->SetShadowDepth(3);
    EXPECT_EQ(shape->ShadowDepth(), 20);
    shape->SetBounds(0, 0, 60, 60);
    shape->SetShadowDepth(3);
    EXPECT_EQ(shape->ShadowDepth(), 3);
}

TEST_F(SuperShapeTest, GradientFollowsDirectionColoursAndSize)
{
    shape->SetBounds(0, 0, 512, 20);
    shape->SetBackColor(RGBColor(0, 0, 0));
    shape->SetGradientToColor(RGBColor(255, 255, 255));
    struct Case {
        TSuperShape::TFillDirection dir;
        QPoint first, last;
        QRgb firstColor, lastColor;
    } cases[] = {
        // 20 rows: band 6 is the last on row 0, band 249 the one on row 19
        {TSuperShape::gdUp, {0, 0}, {0, 19}, qRgb(249, 249, 249), qRgb(6, 6, 6)},
        {TSuperShape::gdDown, {0, 0}, {0, 19}, qRgb(6, 6, 6), qRgb(249, 249, 249)},
        {TSuperShape::gdLeft, {0, 0}, {511, 0}, qRgb(255, 255, 255), qRgb(0, 0, 0)},
        {TSuperShape::gdRight, {0, 0}, {511, 0}, qRgb(0, 0, 0), qRgb(255, 255, 255)},
    };
    for (const Case &c : cases) {
        shape->SetFillDirection(c.dir);
        const QImage &g = shape->Gradient().Pixels;
        ASSERT_EQ(g.size(), QSize(512, 20));
        EXPECT_EQ(g.pixel(c.first), c.firstColor) << c.dir;
        EXPECT_EQ(g.pixel(c.last), c.lastColor) << c.dir;
    }
    // band i of 512 columns covers columns 2i and 2i + 1, coloured MulDiv(i, 255, 255) = i
    const QImage &g = shape->Gradient().Pixels;
    EXPECT_EQ(g.pixel(200, 5), qRgb(100, 100, 100));
    EXPECT_EQ(g.pixel(201, 5), qRgb(100, 100, 100));
    // a resize rebuilds it at the new size
    shape->SetBounds(0, 0, 40, 30);
    EXPECT_EQ(shape->Gradient().Pixels.size(), QSize(40, 30));
}

TEST_F(SuperShapeTest, TexturesRepeatFromTheObjectsCornerAndScaleWithTheZoom)
{
    shape->SetBounds(0, 0, 100, 60);
    shape->SetShape(TSuperShape::kstEllipse);
    shape->SetShadowOrient(TSuperShape::soUpperLeft);
    SetTexture(16, 8);
    auto tiles = Only(Paint(), "TileDraw");
    ASSERT_EQ(tiles.size(), 1);
    // from (0, 0), not from the shape rectangle (5, 5, …)
    EXPECT_EQ(tiles[0].Args, (QVector<int>{0, 0, 100, 60, 16, 8}));

    shape->ApplyZoom(0.5f);
    tiles = Only(Paint(), "TileDraw");
    ASSERT_EQ(tiles.size(), 1);
    EXPECT_EQ(tiles[0].Args.mid(4), (QVector<int>{8, 4}));
    // a tile that would shrink below a pixel stays one pixel wide
    SetTexture(1, 1);
    tiles = Only(Paint(), "TileDraw");
    ASSERT_EQ(tiles.size(), 1);
    EXPECT_EQ(tiles[0].Args.mid(4), (QVector<int>{1, 1}));

    // an empty texture draws no surface; shadow and outline still show
    shape->SetImage(nullptr);
    const QVector<CanvasCall> calls = Paint();
    EXPECT_TRUE(Only(calls, "TileDraw").isEmpty());
    EXPECT_EQ(Only(calls, "Ellipse").size(), 2);
}

TEST_F(SuperShapeTest, TilesShowOnThePaintedPixels)
{
    shape->SetBounds(0, 0, 40, 40);
    shape->SetShape(TSuperShape::kstRectangle);
    shape->SetOutlineStyle(psClear);
    SetTexture(16, 8);
    QImage out(40, 40, QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        QPainter painter(&out);
        QPainterCanvas canvas(&painter, 96, 96);
        shape->Paint(canvas);
    }
    const QImage texture = ReadDibFile(TextureDib(16, 8));
    // the tile repeats every 16 columns and 8 rows
    for (QPoint p : {QPoint(3, 2), QPoint(19, 2), QPoint(35, 26), QPoint(5, 13)})
        EXPECT_EQ(out.pixel(p), texture.pixel(p.x() % 16, p.y() % 8)) << p.x() << "," << p.y();
}

TEST_F(SuperShapeTest, PrintsFiguresInInchesAndDotsAndTheGradientAsBands)
{
    shape->SetBounds(10, 20, 25, 25);
    CallReport report(600, 300, 0.25, 0.25);
    shape->PrintOn(report, 1.0, 0.5);
    // sx 6.25, sy 3.125; label origin (600, 150) dots; printable corner (150, 75) dots
    const auto clip = report.Of("PushClipPolygonDots");
    ASSERT_EQ(clip.size(), 1);
    ASSERT_EQ(clip[0].Points.size(), 10);
    EXPECT_EQ(clip[0].Points[0], (TPoint{137 + 450, 75 + 75}));      // (12, 4)
    EXPECT_EQ(clip[0].Points[1], (TPoint{150 + 450, 90 + 75}));      // (14, 9): trunc(24 × 6.25), trunc(29 × 3.125)
    // 256 bands over a quarter inch more than the object's height: 154 rows, from blue down to red
    const auto bands = report.Of("FillDotRect");
    ASSERT_EQ(bands.size(), 154);
    EXPECT_EQ(bands.first().Args, (QVector<double>{512, 137, 669, 138}));
    EXPECT_EQ(bands.last().Args[3], 137 + 154);
    const QStringList ops = report.Ops();
    const int select = ops.indexOf("SelectClip");
    const int firstBand = ops.indexOf("FillDotRect");
    const int clear = ops.indexOf("ClearClip");
    EXPECT_LT(select, firstBand);
    EXPECT_LT(ops.lastIndexOf("FillDotRect"), clear);
    EXPECT_EQ(ops.indexOf("PopClip"), clear + 1);
    const auto brushes = report.Of("SetBrush");
    ASSERT_GE(brushes.size(), 3);
    EXPECT_EQ(brushes[1].Args, (QVector<double>{double(clBlue), double(bsSolid)}));
    // no picture for a gradient
    EXPECT_TRUE(report.Of("StretchDrawImage").isEmpty());
    // the outline: the star in dots with a pen of one hundredth of an inch per pixel of outline
    const auto outline = report.Of("PolygonDots");
    ASSERT_EQ(outline.size(), 1);
    EXPECT_EQ(outline[0].Points, clip[0].Points);
    EXPECT_EQ(report.Of("SetPen").last().Args, (QVector<double>{double(clBlack), double(psSolid), -1, double(pmCopy)}));
}

TEST_F(SuperShapeTest, PrintsRectanglesEllipsesAndShadowsInInches)
{
    shape->SetBounds(96, 48, 60, 40);
    shape->SetShape(TSuperShape::kstRoundRect);
    shape->SetOutlineWidth(3);
    shape->SetShadowOrient(TSuperShape::soLowerRight);
    CallReport report(300, 300);
    shape->PrintOn(report, 0.5, 0.25);
    const auto rounds = report.Of("RoundRect");
    ASSERT_EQ(rounds.size(), 2);
    // Q = (6, 6, 58, 38), S = (1, 1, 53, 33); corner 15 pixels (25 % of 60)
    EXPECT_EQ(rounds[0].Args, (QVector<double>{0.5 + 102 / 96.0, 0.25 + 54 / 96.0, 0.5 + 154 / 96.0,
                                               0.25 + 86 / 96.0, 15 / 96.0, 15 / 96.0}));
    const auto clip = report.Of("PushClipRoundRect");
    ASSERT_EQ(clip.size(), 1);
    EXPECT_EQ(clip[0].Args, (QVector<double>{0.5 + 97 / 96.0, 0.25 + 49 / 96.0, 0.5 + 149 / 96.0,
                                             0.25 + 81 / 96.0, 15 / 96.0, 15 / 96.0}));
    EXPECT_EQ(rounds[1].Args.mid(0, 4), clip[0].Args.mid(0, 4));
    EXPECT_EQ(report.Of("SetPen").last().Args[2], -3);
}

TEST_F(SuperShapeTest, PrintedTexturesKeepTheirProportions)
{
    shape->SetBounds(10, 20, 25, 25);
    SetTexture(8, 4);
    CallReport report(600, 300);
    shape->PrintOn(report, 1.0, 0.5);
    const auto tiles = report.Of("StretchDrawImage");
    // D = (662, 212, 818, 290); tiles 50 × 12 dots: 5 columns, 8 rows
    ASSERT_EQ(tiles.size(), 40);
    const auto &first = tiles[0].Args;
    EXPECT_DOUBLE_EQ(first[0], 662 / 600.0);
    EXPECT_DOUBLE_EQ(first[1], 212 / 300.0);
    EXPECT_DOUBLE_EQ(first[2], 662 / 600.0 + 50 / 600.0 + 0.01);
    EXPECT_DOUBLE_EQ(first[3], 212 / 300.0 + 12 / 300.0 + 0.01);
    // every tile is the very same picture, so a PDF stores it once
    for (const auto &t : tiles)
        EXPECT_EQ(t.Image.cacheKey(), tiles[0].Image.cacheKey());
    EXPECT_DOUBLE_EQ(tiles[1].Args[0], (662 + 50) / 600.0);
    EXPECT_DOUBLE_EQ(tiles[5].Args[1], (212 + 12) / 300.0);
}

TEST_F(SuperShapeTest, SolidSurfacesPrintAsAFilledRectangleOfTheColour)
{
    shape->SetBounds(10, 20, 25, 25);
    shape->SetShape(TSuperShape::kstEllipse);
    shape->SetSurfaceType(TSuperShape::stBrushPattern);
    shape->SetBackColor(clGreen);
    CallReport report(600, 300);
    shape->PrintOn(report, 1.0, 0.5);
    EXPECT_EQ(report.Of("PushClipEllipse").size(), 1);
    const auto fills = report.Of("FillDotRect");
    ASSERT_EQ(fills.size(), 1);
    EXPECT_EQ(fills[0].Args, (QVector<double>{662, 212, 818, 290}));
    EXPECT_TRUE(report.Of("StretchDrawImage").isEmpty());
    // on screen the solid bitmap is the back colour
    const auto tiles = Only(Paint(), "TileDraw");
    ASSERT_EQ(tiles.size(), 1);
    EXPECT_EQ(tiles[0].Image.pixel(0, 0), ToQColor(clGreen).rgb());
}

TEST_F(SuperShapeTest, MenuAndPropertiesDialogWorkOnACopy)
{
    struct Dialog : testing::ScriptedEditors {
        std::function<bool(TSuperShape &)> edit;
        bool EditSuperShape(TSuperShape &s) override { return edit && edit(s); }
    } dialog;
    EditorsGuard dialogGuard(dialog);

    shape->SetBounds(5, 5, 80, 50);
    shape->SetLastBitmapFileNameandPath(QStringLiteral("/tex/old.bmp"));
    ASSERT_EQ(shape->Menu().Items().back()->Caption, QStringLiteral("Properties"));
    EXPECT_EQ(shape->Menu().Items()[shape->Menu().Items().size() - 2]->Caption, QStringLiteral("-"));

    // Cancel: nothing changes
    int shown = 0;
    dialog.edit = [&](TSuperShape &s) {
        ++shown;
        EXPECT_EQ(s.Width(), 80);
        EXPECT_EQ(s.Height(), 50);
        EXPECT_EQ(s.LastBitmapFileNameandPath(), QStringLiteral("/tex/old.bmp"));
        s.SetShape(TSuperShape::kstDiamond);
        return false;
    };
    shape->Menu().Items().back()->Action();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(shape->Shape(), TSuperShape::kstStar);
    EXPECT_EQ(host.changes, 0);

    // OK: the values come back, the size does not
    dialog.edit = [&](TSuperShape &s) {
        s.SetShape(TSuperShape::kstDiamond);
        s.SetSurfaceType(TSuperShape::stBrushPattern);
        s.SetBackColor(clNavy);
        s.SetShadowOrient(TSuperShape::soLowerRight);
        s.SetOutlineWidth(4);
        s.SetWidth(10);
        s.SetLastBitmapFileNameandPath(QStringLiteral("/tex/new.bmp"));
        return true;
    };
    shape->Menu().Items().back()->Action();
    EXPECT_EQ(shape->Shape(), TSuperShape::kstDiamond);
    EXPECT_EQ(shape->SurfaceType(), TSuperShape::stBrushPattern);
    EXPECT_EQ(shape->BackColor(), clNavy);
    EXPECT_EQ(shape->ShadowOrient(), TSuperShape::soLowerRight);
    EXPECT_EQ(shape->OutlineWidth(), 4);
    EXPECT_EQ(shape->Width(), 80);
    EXPECT_EQ(shape->LastBitmapFileNameandPath(), QStringLiteral("/tex/new.bmp"));
    EXPECT_GE(host.changes, 1);

    // OK on a diamond made a star with its own settings: they are kept, not the settings a new star gets
    dialog.edit = [&](TSuperShape &s) {
        s.SetShape(TSuperShape::kstStar);
        s.SetInVectorPercent(0);
        s.SetVectors(6);
        s.SetStartingAngle(30);
        return true;
    };
    shape->Menu().Items().back()->Action();
    EXPECT_EQ(shape->Shape(), TSuperShape::kstStar);
    EXPECT_EQ(shape->InVectorPercent(), 0);
    EXPECT_EQ(shape->Vectors(), 6);
    EXPECT_EQ(shape->StartingAngle(), 30);
}

TEST_F(SuperShapeTest, HostileValuesStayBounded)
{
    // the largest object: its gradient keeps a bounded bitmap, stretched to the object's size
    shape->SetBounds(0, 0, kMaxObjectExtent, kMaxObjectExtent);
    EXPECT_LE(shape->Gradient().Pixels.width(), surface::kMaxGradientSide);
    EXPECT_LE(shape->Gradient().Pixels.height(), surface::kMaxGradientSide);
    EXPECT_EQ(shape->Gradient().Width, kMaxObjectExtent);
    auto tiles = Only(Paint(), "TileDraw");
    ASSERT_EQ(tiles.size(), 1);
    EXPECT_EQ(tiles[0].Args.mid(4), (QVector<int>{kMaxObjectExtent, kMaxObjectExtent}));

    // a huge shadow and outline from a file: no overflow in the rectangles, pens held within the object extent
    shape->SetBounds(0, 0, 50, 50);
    shape->SetShape(TSuperShape::kstRectangle);
    shape->SetShadowDepth(INT_MAX);
    shape->SetShadowOrient(TSuperShape::soUpperLeft);
    shape->SetOutlineWidth(INT_MIN);
    const TSuperShape::Rects rects = shape->ShapeRects();
    EXPECT_EQ(rects.S.Left, kMaxObjectExtent);
    EXPECT_EQ(rects.Q.Right, 51 - kMaxObjectExtent);
    const auto drawn = Only(Paint(), "Rectangle");
    ASSERT_EQ(drawn.size(), 2);
    EXPECT_EQ(drawn[1].Pen.Width, 0);
    shape->SetOutlineWidth(INT_MAX);
    EXPECT_EQ(Only(Paint(), "Rectangle")[1].Pen.Width, kMaxObjectExtent);
    CallReport report(1200, 1200);
    shape->PrintOn(report, 0, 0);
    EXPECT_EQ(report.Of("SetPen").last().Args[2], -kMaxObjectExtent);

    // a one-pixel texture over a large object prints a bounded number of tiles of the same picture
    shape->SetShadowOrient(TSuperShape::soNone);
    shape->SetBounds(0, 0, 3000, 3000);
    SetTexture(1, 1);
    CallReport big(1200, 1200);
    shape->PrintOn(big, 0, 0);
    const auto printed = big.Of("StretchDrawImage");
    EXPECT_GT(printed.size(), 0);
    EXPECT_LE(printed.size(), 65 * 65);
    // together the tiles still cover the object: 3000 pixels are 31.25 inches
    EXPECT_GE(printed.last().Args[2], 31.25);
    EXPECT_GE(printed.last().Args[3], 31.25);
}

} // namespace
} // namespace qm
