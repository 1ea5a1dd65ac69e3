// TSuperShape: setters and their side effects, figures, gradient and texture surfaces, painting and printing.
#include "objects/Ksshape.h"

#include "imaging/Dib.h"
#include "objects/Klshapes.h"
#include "platform/Editors.h"
#include "platform/Fonts.h"
#include "platform/Rounding.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qm {
namespace surface {

std::array<TColor, 256> GradientColors(TColor from, TColor to)
{
    // Both colours are first passed through ColorToRGB, and the channels are then read with red in
    // the low byte, green in bits 8 to 15 and blue in bits 16 to 23.
    const TColor a = ColorToRGB(from);
    const TColor b = ColorToRGB(to);
    const int r0 = a & 0xFF, g0 = (a >> 8) & 0xFF, b0 = (a >> 16) & 0xFF;
    // The differences are signed, so a channel that falls from one end to the other steps
    // downward. For example, red (255, 0, 0) to blue (0, 0, 255) gives dr = −255 and db = 255.
    const int dr = static_cast<int>(b & 0xFF) - r0;
    const int dg = static_cast<int>((b >> 8) & 0xFF) - g0;
    const int db = static_cast<int>((b >> 16) & 0xFF) - b0;
    std::array<TColor, 256> colors{};
    // Entry 0 is exactly `from` and entry 255 is exactly `to`, because MulDiv(255, d, 255) is d.
    // Entry 128 of red to blue has red 255 − 128 = 127 and blue 128.
    for (int i = 0; i < 256; ++i)
        colors[i] = RGBColor(r0 + MulDiv(i, dr, 255), g0 + MulDiv(i, dg, 255), b0 + MulDiv(i, db, 255));
    return colors;
}

int BandStart(int band, int length)
{
    // Band 256 starts at `length`, so bands 0 to 255 cover 0 up to length with no gap or overlap.
    // For example, with length 100, band 128 starts at 50 and the last band ends at 100.
    return MulDiv(band, length, 256);
}

void GradientEnds(int direction, TColor base, TColor to, TColor &from, TColor &end)
{
    // Both ends start as the base colour, and one of them is then replaced by `to`. For example,
    // gdUp gives a gradient from `to` to base, and gdDown gives one from base to `to`.
    from = base;
    end = base;
    if (direction == TSuperShape::gdUp || direction == TSuperShape::gdLeft)
        from = to;
    else
        end = to;
}

GradientBitmap MakeGradient(const std::array<TColor, 256> &colors, bool horizontal, int width, int height)
{
    GradientBitmap g;
    // A zero or negative size gives a bitmap with no pixels and a zero size, so IsEmpty is true.
    if (width < 1 || height < 1)
        return g;
    // The size kept is the one asked for, even when the pixels are capped below it. Paint tiles
    // with this size, so a capped bitmap covers the whole object in one stretched tile.
    g.Width = width;
    g.Height = height;
    // a very large object keeps fewer pixels, stretched to its size when drawn
    const int pw = std::min(width, kMaxGradientSide);
    const int ph = std::min(height, kMaxGradientSide);
    g.Pixels = QImage(pw, ph, QImage::Format_RGB32);
    QPainter painter(&g.Pixels);
    const int length = horizontal ? pw : ph;
    for (int i = 0; i < 256; ++i) {
        const int a = BandStart(i, length);
        const int b = BandStart(i + 1, length);
        // When the length is below 256 pixels, several bands round to the same start, and the
        // empty ones are skipped. The next band then begins where the previous one ended.
        if (b <= a)
            continue;
        const QRect band = horizontal ? QRect(a, 0, b - a, ph) : QRect(0, a, pw, b - a);
        painter.fillRect(band, ToQColor(colors[i]));
    }
    return g;
}

void DrawTiles(Canvas &canvas, const QImage &bitmap, int tileWidth, int tileHeight, int width, int height)
{
    // Each bad argument returns before TileDraw, so the canvas never gets a zero-sized tile to
    // repeat.
    if (bitmap.isNull() || tileWidth < 1 || tileHeight < 1 || width < 1 || height < 1)
        return;
    canvas.TileDraw({0, 0, width, height}, bitmap, tileWidth, tileHeight);
}

namespace {

// More tiles than this per row or column on a page are printed as larger tiles of several copies each.
constexpr int kMaxPrintTilesPerSide = 64;
// The largest side of such a composed tile, in pixels of the texture.
constexpr int kMaxComposedSide = 4096;

int TileCount(int extent, int tile)
{
    // tiles start at 0, tile, 2 × tile … while the start lies below extent + tile
    return static_cast<int>((static_cast<long long>(extent) + tile + tile - 1) / tile);
}

} // namespace

void PrintTiles(Report &report, const QImage &bitmap, const TRect &D, double sx, double sy, double originX,
                double originY)
{
    if (bitmap.isNull() || bitmap.width() < 1 || bitmap.height() < 1)
        return;
    const double hdpi = report.DotsPerInchX();
    const double vdpi = report.DotsPerInchY();
    // The tile size and the page positions are divided by these resolutions, so a report without
    // them prints nothing.
    if (hdpi <= 0 || vdpi <= 0)
        return;
    const int dw = std::max(0, D.Right - D.Left);
    const int dh = std::max(0, D.Bottom - D.Top);
    QImage tile = bitmap;
    // The tile is the texture scaled from screen pixels to printer dots, at least one dot a side.
    // For example, an 8 × 8 texture at sx = 6.25 gives 50-dot tiles.
    int tw = std::max(1, static_cast<int>(Round(bitmap.width() * sx)));
    int th = std::max(1, static_cast<int>(Round(bitmap.height() * sy)));
    // a small texture on a large object: print larger tiles of several copies, so the tile count stays small
    int kx = 1, ky = 1;
    // For example, with 50-dot tiles over 10000 dots, TileCount is 201. kx = (201 + 63) / 64 = 4,
    // and the upper bound of 4096 / 8 = 512 allows it. The composed tile is then 32 texture pixels
    // wide, 200 dots, and the loop below prints 51 tiles across instead of 201.
    if (TileCount(dw, tw) > kMaxPrintTilesPerSide)
        kx = std::clamp((TileCount(dw, tw) + kMaxPrintTilesPerSide - 1) / kMaxPrintTilesPerSide, 1,
                        std::max(1, kMaxComposedSide / bitmap.width()));
    if (TileCount(dh, th) > kMaxPrintTilesPerSide)
        ky = std::clamp((TileCount(dh, th) + kMaxPrintTilesPerSide - 1) / kMaxPrintTilesPerSide, 1,
                        std::max(1, kMaxComposedSide / bitmap.height()));
    if (kx > 1 || ky > 1) {
        tile = QImage(bitmap.width() * kx, bitmap.height() * ky, QImage::Format_RGB32);
        QPainter painter(&tile);
        // A brush made from the bitmap repeats it from the tile's origin, so the composed tile
        // holds kx × ky whole copies.
        painter.fillRect(tile.rect(), QBrush(bitmap));
        painter.end();
        // The dot size is worked out again from the composed tile, so the copies keep the same
        // scale as single tiles would.
        tw = std::max(1, static_cast<int>(Round(tile.width() * sx)));
        th = std::max(1, static_cast<int>(Round(tile.height() * sy)));
    }
    // The loops run until one tile past the extent, so a last partial tile covers the edge. The
    // clip that the caller selected trims what lies outside the figure.
    for (long long ty = 0; ty < static_cast<long long>(dh) + th; ty += th) {
        for (long long tx = 0; tx < static_cast<long long>(dw) + tw; tx += tw) {
            const double x1 = originX + (D.Left + tx) / hdpi;
            const double y1 = originY + (D.Top + ty) / vdpi;
            // Each tile is stretched into its place in inches. The extra hundredth of an inch
            // makes each tile overlap its neighbour.
            report.StretchDrawImage({x1, y1, x1 + tw / hdpi + 0.01, y1 + th / vdpi + 0.01}, tile);
        }
    }
}

void PrintGradient(Report &report, const std::array<TColor, 256> &colors, bool horizontal, int left, int top,
                   int width, int height)
{
    // The same pen is set once for every band. Only the brush changes per band.
    report.SetPen(clBlack, psSolid, -1, pmCopy);
    const int length = horizontal ? width : height;
    for (int i = 0; i < 256; ++i) {
        const int a = BandStart(i, length);
        const int b = BandStart(i + 1, length);
        // As in MakeGradient, bands that round to nothing are skipped, so a short length prints
        // fewer than 256 rectangles.
        if (b <= a)
            continue;
        report.SetBrush(colors[i], bsSolid);
        if (horizontal)
            report.FillDotRect({left + a, top, left + b, top + height});
        else
            report.FillDotRect({left, top + a, left + width, top + b});
    }
}

const QImage &TextureCache::Image(const TBitmap &bitmap) const
{
    const QByteArray &dib = bitmap.DibFile();
    // the same bytes decode to the same picture, so a print run draws one image many times
    if (dib.constData() != key_.constData() || dib.size() != key_.size()) {
        key_ = dib;
        image_ = dib.isEmpty() ? QImage() : ReadDibFile(dib);
        // Every surface is kept as RGB32, the same format as the gradient and solid bitmaps.
        if (!image_.isNull() && image_.format() != QImage::Format_RGB32)
            image_ = image_.convertToFormat(QImage::Format_RGB32);
    }
    return image_;
}

} // namespace surface

namespace {

// An outline width from a file held where the geometry around it stays within int.
int BoundedPenWidth(int width)
{
    // A negative width becomes 0.
    return std::clamp(width, 0, kMaxObjectExtent);
}

int BoundedOffset(long long v)
{
    // The value is taken as long long, so a zoomed depth that went beyond int is brought back into
    // range before it is used in rectangle sums.
    return static_cast<int>(std::clamp<long long>(v, -kMaxObjectExtent, kMaxObjectExtent));
}

} // namespace

TSuperShape::TSuperShape(QObject *owner) : TKGraphicControl(owner), image_(new TBitmap(this))
{
    // the constructor's box is not a move: the first bounds check happens once the object is placed
    SetLoading(true);
    // The object starts 25 × 25 at its current position.
    SetBounds(Left(), Top(), 25, 25);
    SetLoading(false);
    // The default surface is a gradient, so it is built here for the 25 × 25 size. Loading is
    // already off at this point, so the build also invalidates.
    BuildGradient();
}

TSuperShape::~TSuperShape() = default;

void TSuperShape::Repaint()
{
    // While a file is read, every setter ends here. Skipping the invalidate keeps loading from
    // repainting once per property.
    if (!IsLoading())
        Invalidate();
}

void TSuperShape::FillSolid()
{
    // The size is capped like the gradient and held at least 1 × 1, so an object of zero size
    // still has a bitmap to paint. Since it is one colour, its size does not change how it looks.
    const int w = std::min(Width(), surface::kMaxGradientSide);
    const int h = std::min(Height(), surface::kMaxGradientSide);
    solid_ = QImage(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    solid_.fill(ToQColor(backColor_));
}

void TSuperShape::ClearImage()
{
    image_->Clear();
}

void TSuperShape::MakeGradient()
{
    TColor from, to;
    surface::GradientEnds(fillDirection_, backColor_, gradientToColor_, from, to);
    // Left and right run across the width, so they build vertical bands. For example, gdLeft has
    // `to` at the left edge and the back colour at the right.
    const bool horizontal = fillDirection_ == gdLeft || fillDirection_ == gdRight;
    gradient_ = surface::MakeGradient(surface::GradientColors(from, to), horizontal, Width(), Height());
}

void TSuperShape::BuildGradient()
{
    MakeGradient();
    Repaint();
}

void TSuperShape::SetBackColor(TColor v)
{
    // An equal value returns before any rebuild. Only the gradient and solid surfaces hold the
    // back colour in a bitmap; the other surfaces just repaint.
    if (v == backColor_)
        return;
    backColor_ = v;
    if (surfaceType_ == stGradientFill)
        BuildGradient();
    else if (surfaceType_ == stBrushPattern)
        FillSolid();
    Repaint();
}

void TSuperShape::SetFillDirection(TFillDirection v)
{
    if (v == fillDirection_)
        return;
    fillDirection_ = v;
    if (surfaceType_ == stGradientFill)
        BuildGradient();
    Repaint();
}

void TSuperShape::SetForeColor(TColor v)
{
    if (v == foreColor_)
        return;
    foreColor_ = v;
    if (surfaceType_ == stBrushPattern)
        FillSolid();
    Repaint();
}

void TSuperShape::SetGradientToColor(TColor v)
{
    if (v == gradientToColor_)
        return;
    gradientToColor_ = v;
    if (surfaceType_ == stGradientFill)
        BuildGradient();
    Repaint();
}

void TSuperShape::SetImage(TBitmap *v)
{
    // The object's own bitmap is kept and only its contents change. The texture cache sees the new
    // bytes at the next paint or print.
    if (!v)
        ClearImage();
    else if (v != image_)
        image_->Assign(*v);
}

void TSuperShape::SetInVectorPercent(int v)
{
    // Both a repeated value and an out-of-range one leave the field as it is, with no repaint.
    if (v == inVectorPercent_ || v < 0 || v > 100)
        return;
    inVectorPercent_ = v;
    Repaint();
}

void TSuperShape::SetOutlineColor(TColor v)
{
    if (v == outlineColor_)
        return;
    outlineColor_ = v;
    Repaint();
}

void TSuperShape::SetOutlineStyle(TPenStyle v)
{
    if (v == outlineStyle_)
        return;
    outlineStyle_ = v;
    Repaint();
}

void TSuperShape::SetOutlineWidth(int v)
{
    if (v == outlineWidth_)
        return;
    outlineWidth_ = v;
    Repaint();
}

void TSuperShape::SetPattern(TBrushStyle v)
{
    if (v == pattern_)
        return;
    pattern_ = v;
    FillSolid();
    Repaint();
}

void TSuperShape::SetRoundPerc(int v)
{
    if (v == roundPerc_)
        return;
    roundPerc_ = v;
    Repaint();
}

void TSuperShape::SetShadowColor(TColor v)
{
    if (v == shadowColor_)
        return;
    shadowColor_ = v;
    if (surfaceType_ == stGradientFill)
        BuildGradient();
    Repaint();
}

void TSuperShape::SetShadowDepth(int v)
{
    if (v == shadowDepth_)
        return;
    // a depth already deeper than half the object stays until the object grows
    if (shadowDepth_ > Width() / 2 || shadowDepth_ > Height() / 2)
        return;
    shadowDepth_ = v;
    if (surfaceType_ == stGradientFill)
        BuildGradient();
    Repaint();
}

void TSuperShape::SetShadowOrient(TShadowOrient v)
{
    if (v == shadowOrient_ || v < soNone || v > soLowerLeft)
        return;
    shadowOrient_ = v;
    if (surfaceType_ == stGradientFill)
        BuildGradient();
    Repaint();
}

void TSuperShape::SetShape(TKPShapeType v)
{
    if (v == shape_)
        return;
    shape_ = v;
    // The setters apply their range rules and repaint on their own. A star with 12 vectors keeps
    // 12; a polygon with 6 becomes a star with 10.
    if (v == kstStar) {
        if (inVectorPercent_ == 0)
            SetInVectorPercent(50);
        if (vectors_ < 10)
            SetVectors(10);
        if (startingAngle_ != 90)
            SetStartingAngle(90);
    }
    Repaint();
}

void TSuperShape::SetStartingAngle(int v)
{
    if (v == startingAngle_ || v < 0 || v > 359)
        return;
    startingAngle_ = v;
    Repaint();
}

void TSuperShape::SetSurfaceType(TSurfaceType v)
{
    // An unchanged type returns here, so the image and the bitmaps are only touched on a real
    // change, apart from the loading case below.
    if (v == surfaceType_) {
        // a file that keeps a texture beside another surface loads without it, as any other surface would
        if (IsLoading() && v != stBrushImage)
            ClearImage();
        return;
    }
    surfaceType_ = v;
    Repaint();
    // A texture is the only surface that keeps the image. Switching to any other surface empties
    // it, so a later switch back to texture starts blank.
    if (v != stBrushImage)
        ClearImage();
    if (v == stGradientFill)
        BuildGradient();
    if (v == stBrushPattern) {
        ClearImage();
        FillSolid();
    }
    if (v == stBrushTransparent) {
        // These fields are set directly rather than through their setters, so no gradient rebuild
        // or extra repaint follows. A clear outline is made solid, because a transparent surface
        // without an outline would draw nothing.
        shadowOrient_ = soNone;
        pattern_ = bsClear;
        if (outlineStyle_ == psClear)
            outlineStyle_ = psSolid;
    }
}

void TSuperShape::SetVectors(int v)
{
    if (v == vectors_ || v < 3 || v > 60)
        return;
    vectors_ = v;
    Repaint();
}

void TSuperShape::TakeEdited(const TSuperShape &source)
{
    if (&source == this)
        return;
    // the shape first: becoming a star brings star settings, which the edited values then replace
    SetShape(source.shape_);
    SetBackColor(source.backColor_);
    SetFillDirection(source.fillDirection_);
    SetForeColor(source.foreColor_);
    SetGradientToColor(source.gradientToColor_);
    // The image is copied before the surface type is set. When the source is a texture, switching
    // to texture afterwards keeps the copied image instead of clearing it.
    SetImage(source.image_);
    SetInVectorPercent(source.inVectorPercent_);
    SetOutlineColor(source.outlineColor_);
    SetOutlineStyle(source.outlineStyle_);
    SetOutlineWidth(source.outlineWidth_);
    SetPattern(source.pattern_);
    SetRoundPerc(source.roundPerc_);
    SetShadowColor(source.shadowColor_);
    // The depth follows SetShadowDepth's rule, so it can stay at the old value when the current
    // depth is already more than half the object.
    SetShadowDepth(source.shadowDepth_);
    SetShadowOrient(source.shadowOrient_);
    SetStartingAngle(source.startingAngle_);
    SetSurfaceType(source.surfaceType_);
    // The vectors come after the shape, so a star's default of 10 is replaced by the source's own
    // count.
    SetVectors(source.vectors_);
}

void TSuperShape::CopyAll(const TSuperShape &source)
{
    if (&source == this)
        return;
    TakeEdited(source);
    // The size is taken after all the values.
    SetWidth(source.Width());
    SetHeight(source.Height());
}

void TSuperShape::EditProperties()
{
    // The dialog works on a separate shape. A cancel returns before anything is taken, so the
    // object stays as it was.
    TSuperShape edited;
    edited.CopyAll(*this);
    edited.SetLastBitmapFileNameandPath(lastBitmapFile_);
    if (!Editors::Get().EditSuperShape(edited))
        return;
    TakeEdited(edited);
    // The texture path is not among the values TakeEdited takes, so it is copied back here on its
    // own.
    lastBitmapFile_ = edited.lastBitmapFile_;
    Invalidate();
    NotifyChanged();
}

void TSuperShape::BuildPopupMenu()
{
    TKGraphicControl::BuildPopupMenu();
    // A separator is added, then Properties, after the base class's entries.
    menu_.Add(QStringLiteral("-"));
    menu_.Add(QStringLiteral("Properties"), [this] { EditProperties(); });
}

void TSuperShape::AfterLoad()
{
    TKGraphicControl::AfterLoad();
    // MakeGradient, not BuildGradient, is used here, so loading does not repaint. The build is
    // skipped when the gradient already matches the size that was read.
    if (surfaceType_ == stGradientFill && (gradient_.Width != Width() || gradient_.Height != Height()))
        MakeGradient();
}

void TSuperShape::BoundsChanged()
{
    // The gradient is rebuilt before the base class reports the change, so a repaint caused by
    // that report already sees the new size.
    if (surfaceType_ == stGradientFill && (gradient_.Width != Width() || gradient_.Height != Height()))
        BuildGradient();
    TKGraphicControl::BoundsChanged();
}

int TSuperShape::ScaledShadowDepth() const
{
    const float z = ScaleFactor();
    // At zoom 1 the depth is used as stored. At zoom 1.5, a depth of 5 becomes trunc(7.5) = 7.
    if (z == 1.0f)
        return BoundedOffset(shadowDepth_);
    return BoundedOffset(Trunc(static_cast<long double>(shadowDepth_) * z));
}

int TSuperShape::CornerSize() const
{
    // RoundPerc is clamped so the product in CornerSize stays bounded. For example, 100 × 60 at 25
    // gives a corner of 25.
    return TKLabelShapes::CornerSize(Width(), Height(), std::clamp(roundPerc_, -100000, 100000));
}

TSuperShape::Rects TSuperShape::ShapeRects() const
{
    const int o = BoundedPenWidth(outlineWidth_);
    const int hw = o / 2;
    // The right and bottom edges are pulled in by the outline width, and the left and top by half
    // of it. For example, 25 × 25 with a 1-pixel outline gives S = {0, 0, 25, 25}, and with a
    // 3-pixel outline S = {1, 1, 23, 23}.
    const int A = Width() - o + 1;
    const int B = Height() - o + 1;
    const int s = ScaledShadowDepth();
    Rects r;
    r.HasShadow = shadowOrient_ != soNone;
    // Without a shadow, Q is left empty and S fills the whole area.
    if (!r.HasShadow) {
        r.S = {hw, hw, A, B};
        return r;
    }
    if (shape_ == kstDiamond) {
        // a diamond's shadow falls sideways only
        if (shadowOrient_ == soLowerRight || shadowOrient_ == soUpperRight) {
            // The shadow falls to the right for lower-right and upper-right orientations, and to
            // the left for the others. S and Q stay equal in size.
            r.S = {hw, hw, A - s, B};
            r.Q = {hw + s, hw, A, B};
        } else {
            r.S = {hw + s, hw, A, B};
            r.Q = {hw, hw, A - s, B};
        }
        return r;
    }
    switch (shadowOrient_) {
    case soLowerRight:
        // For example, 25 × 25 with a 1-pixel outline and depth 5 gives S = {0, 0, 20, 20} and Q =
        // {5, 5, 25, 25}. The two rectangles are the same size, offset by s in each direction.
        r.S = {hw, hw, A - s, B - s};
        r.Q = {hw + s, hw + s, A, B};
        break;
    case soUpperRight:
        r.S = {hw, hw + s, A - s, B};
        r.Q = {hw + s, hw, A, B - s};
        break;
    case soUpperLeft:
        r.S = {hw + s, hw + s, A, B};
        r.Q = {hw, hw, A - s, B - s};
        break;
    case soLowerLeft:
        r.S = {hw + s, hw, A, B - s};
        r.Q = {hw, hw + s, A - s, B};
        break;
    default:
        break;
    }
    return r;
}

QVector<TPoint> TSuperShape::StarPoints(const TRect &r, int vectors, int startingAngle, int inVectorPercent)
{
    QVector<TPoint> points;
    // Out-of-range counts give no points, and DrawFigure, the print code and the clip then see an
    // empty polygon.
    if (vectors < 3 || vectors > 60)
        return points;
    const int w = r.Right - r.Left;
    const int h = r.Bottom - r.Top;
    const int cx = r.Left + w / 2;
    const int cy = r.Top + h / 2;
    // The outer radius keeps 4 pixels inside the smaller half-side. The inner radius shrinks it by
    // InVectorPercent percent. For example, 25 × 25 at 50 gives R = 8 and Ri = 4. At 0 both radii
    // are equal, so a polygon has no inner points.
    const long double R = std::min(w / 2, h / 2) - 4;
    const long double Ri = R * ((100 - inVectorPercent) * kHundredth);
    points.reserve(vectors);
    for (int m = 0; m < vectors; ++m) {
        // Points are spaced evenly round the circle, turned back by the starting angle. Because y
        // grows downward, 90 puts the first point straight above the centre: (12, 4) on a 25 × 25
        // rectangle at 0.
        const long double theta =
            (360.0L / vectors * m - startingAngle) * std::numbers::pi_v<long double> / 180.0L;
        // Even-numbered points lie on the outer radius and odd-numbered points on the inner one.
        const long double radius = m % 2 == 0 ? R : Ri;
        points.append({cx + static_cast<int>(Round(std::cos(theta) * radius)),
                       cy + static_cast<int>(Round(std::sin(theta) * radius))});
    }
    return points;
}

TSuperShape::Figure TSuperShape::FigureOn(const TRect &r) const
{
    Figure f;
    const int l = r.Left, t = r.Top;
    const int w = r.Right - r.Left;
    const int h = r.Bottom - r.Top;
    switch (shape_) {
    case kstRectangle:
        f.kind = Figure::Rect;
        f.Bounds = r;
        break;
    case kstEllipse:
        f.kind = Figure::Ellipse;
        f.Bounds = r;
        break;
    case kstRoundRect:
        f.kind = Figure::RoundRect;
        f.Bounds = r;
        f.Corner = CornerSize();
        break;
    case kstDiamond:
        f.kind = Figure::Polygon;
        // Polygon points reach r.Right − 1 and r.Bottom − 1. For example, a diamond on {0, 0, 20,
        // 20} is (10, 0), (19, 10), (10, 19), (0, 10).
        f.Points = {{l + w / 2, t}, {l + w - 1, t + h / 2}, {l + w / 2, t + h - 1}, {l, t + h / 2}};
        break;
    case kstTriangleLeft:
        f.kind = Figure::Polygon;
        f.Points = {{l + w - 1, t}, {l + w - 1, t + h - 1}, {l, t + h / 2}};
        break;
    case kstTriangleRight:
        f.kind = Figure::Polygon;
        f.Points = {{l, t}, {l + w - 1, t + h / 2}, {l, t + h - 1}};
        break;
    case kstTriangleUp:
        f.kind = Figure::Polygon;
        f.Points = {{l + w / 2, t}, {l, t + h - 1}, {l + w - 1, t + h - 1}};
        break;
    case kstTriangleDown:
        f.kind = Figure::Polygon;
        f.Points = {{l, t}, {l + w / 2, t + h - 1}, {l + w - 1, t}};
        break;
    case kstStar:
    case kstPolyGon:
        f.kind = Figure::Polygon;
        f.Points = StarPoints(r, vectors_, startingAngle_, inVectorPercent_);
        break;
    }
    return f;
}

void TSuperShape::DrawFigure(Canvas &canvas, const Figure &f) const
{
    switch (f.kind) {
    case Figure::Rect:
        canvas.Rectangle(f.Bounds.Left, f.Bounds.Top, f.Bounds.Right, f.Bounds.Bottom);
        break;
    case Figure::RoundRect:
        canvas.RoundRect(f.Bounds.Left, f.Bounds.Top, f.Bounds.Right, f.Bounds.Bottom, f.Corner, f.Corner);
        break;
    case Figure::Ellipse:
        canvas.Ellipse(f.Bounds.Left, f.Bounds.Top, f.Bounds.Right, f.Bounds.Bottom);
        break;
    case Figure::Polygon:
        // A polygon with fewer than three points, as StarPoints gives for a bad count, is not
        // drawn.
        if (f.Points.size() >= 3)
            canvas.Polygon(f.Points);
        break;
    }
}

namespace {

Region ClipOf(const TSuperShape::Figure &f)
{
    switch (f.kind) {
    case TSuperShape::Figure::Rect:
        return Region::Rect(f.Bounds);
    case TSuperShape::Figure::RoundRect:
        return Region::RoundRect(f.Bounds, f.Corner, f.Corner);
    case TSuperShape::Figure::Ellipse:
        return Region::Ellipse(f.Bounds);
    case TSuperShape::Figure::Polygon:
        break;
    }
    // A polygon falls through the switch to here.
    return Region::Polygon(f.Points);
}

} // namespace

const QImage &TSuperShape::Texture() const
{
    return texture_.Image(*image_);
}

const QImage &TSuperShape::SurfaceSource() const
{
    // Transparent and any other type get this shared null image, so Paint draws no fill for them.
    static const QImage none;
    switch (surfaceType_) {
    case stBrushPattern:
        return solid_;
    case stBrushImage:
        return Texture();
    case stGradientFill:
        return gradient_.Pixels;
    default:
        return none;
    }
}

void TSuperShape::Paint(Canvas &canvas)
{
    // The solid bitmap is made on the first paint when nothing has filled it yet.
    if (surfaceType_ == stBrushPattern && solid_.isNull())
        FillSolid();
    // bounds set while loading or zooming did not rebuild the gradient
    if (surfaceType_ == stGradientFill && (gradient_.Width != Width() || gradient_.Height != Height()))
        MakeGradient();
    const Rects rects = ShapeRects();

    // The order is shadow first, then surface, then outline, so each part covers the one before
    // it.
    if (shadowOrient_ != soNone) {
        CanvasBrush brush;
        brush.Color = shadowColor_;
        brush.Style = bsSolid;
        canvas.SetBrush(brush);
        canvas.SetPen(CanvasPen{clBlack, 1, psSolid, pmCopy});
        DrawFigure(canvas, FigureOn(rects.Q));
    }

    if (surfaceType_ != stBrushTransparent) {
        const Figure shape = FigureOn(rects.S);
        const QImage &source = SurfaceSource();
        int tw = 0, th = 0;
        if (surfaceType_ == stGradientFill) {
            tw = gradient_.Width;
            th = gradient_.Height;
        } else if (surfaceType_ == stBrushPattern) {
            // one colour: a tile as large as the object looks the same however old the bitmap is
            tw = Width();
            th = Height();
        } else if (!source.isNull()) {
            tw = source.width();
            th = source.height();
            const float z = ScaleFactor();
            if (z != 1.0f) {
                // a tile never shrinks below one pixel, so the tiling ends at any zoom
                tw = std::max(1, static_cast<int>(Trunc(static_cast<long double>(tw) * z)));
                th = std::max(1, static_cast<int>(Trunc(static_cast<long double>(th) * z)));
            }
        }
        // The tiles start at the object's corner, not the figure's, and cover the whole object.
        // The figure's clip then cuts them to the shape. SaveDC and RestoreDC put the earlier clip
        // back.
        if (!source.isNull() && tw >= 1 && th >= 1) {
            CanvasBrush brush = canvas.Brush();
            brush.Style = bsSolid;
            canvas.SetBrush(brush);
            canvas.SaveDC();
            canvas.SelectClipRegion(ClipOf(shape));
            surface::DrawTiles(canvas, source, tw, th, Width(), Height());
            canvas.RestoreDC();
        }
    }

    if (outlineStyle_ != psClear) {
        CanvasBrush brush;
        // The brush is clear, so the outline is drawn with the pen alone over the fill.
        brush.Style = bsClear;
        canvas.SetBrush(brush);
        canvas.SetPen(CanvasPen{outlineColor_, BoundedPenWidth(outlineWidth_), outlineStyle_, pmCopy});
        DrawFigure(canvas, FigureOn(rects.S));
    }
}

void TSuperShape::PrintOn(Report &report, double X, double Y)
{
    const double ppi = ScreenPPI();
    const int hdpi = report.DotsPerInchX();
    const int vdpi = report.DotsPerInchY();
    // This is printer dots per screen pixel. For example, 600 dpi over 96 ppi gives 6.25.
    const double sx = hdpi / ppi;
    const double sy = vdpi / ppi;
    // The unprintable margin in dots is subtracted from the dot coordinates below.
    const int ox = static_cast<int>(Trunc(report.UnprintableLeft() * hdpi));
    const int oy = static_cast<int>(Trunc(report.UnprintableTop() * vdpi));
    const int lx = static_cast<int>(Trunc(hdpi * X));
    const int ly = static_cast<int>(Trunc(vdpi * Y));
    if (surfaceType_ == stBrushPattern && solid_.isNull())
        FillSolid();

    const Rects rects = ShapeRects();
    // This converts object-local pixels to page inches. For example, X = 1, Left = 96 and r.Left =
    // 0 at 96 ppi give 2 inches.
    const auto inches = [&](const TRect &r) {
        return TRectF{X + (r.Left + Left()) / ppi, Y + (r.Top + Top()) / ppi, X + (r.Right + Left()) / ppi,
                      Y + (r.Bottom + Top()) / ppi};
    };
    // Polygons are printed in dots. Each point is scaled from page pixels and moved by the label
    // origin, less the unprintable margin.
    const auto dots = [&](const QVector<TPoint> &points) {
        QVector<TPoint> out;
        out.reserve(points.size());
        for (const TPoint &p : points)
            out.append({static_cast<int>(Trunc((Left() + p.X) * sx)) + lx - ox,
                        static_cast<int>(Trunc((Top() + p.Y) * sy)) + ly - oy});
        return out;
    };
    const auto draw = [&](const Figure &f) {
        const TRectF r = inches(f.Bounds);
        switch (f.kind) {
        case Figure::Rect:
            report.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
            break;
        case Figure::RoundRect:
            report.RoundRect(r.Left, r.Top, r.Right, r.Bottom, f.Corner / ppi, f.Corner / ppi);
            break;
        case Figure::Ellipse:
            report.Ellipse(r.Left, r.Top, r.Right, r.Bottom);
            break;
        case Figure::Polygon:
            if (f.Points.size() >= 3)
                report.PolygonDots(dots(f.Points));
            break;
        }
    };

    if (shadowOrient_ != soNone) {
        report.SetBrush(shadowColor_, bsSolid);
        report.SetPen(clBlack, psSolid, -1, pmCopy);
        draw(FigureOn(rects.Q));
    }

    const Figure shape = FigureOn(rects.S);
    if (surfaceType_ != stBrushTransparent) {
        report.SetBrush(foreColor_, bsSolid);
        const TRectF r = inches(shape.Bounds);
        switch (shape.kind) {
        case Figure::Rect:
            report.PushClipRect(r);
            break;
        case Figure::Ellipse:
            report.PushClipEllipse(r);
            break;
        case Figure::RoundRect:
            report.PushClipRoundRect(r, shape.Corner / ppi, shape.Corner / ppi);
            break;
        case Figure::Polygon:
            // The clip follows the figure in the same units used to draw it: inches for rectangles
            // and ellipses, dots for polygons.
            report.PushClipPolygonDots(dots(shape.Points));
            break;
        }
        report.SelectClip();
        TRect D;
        // D is in dots from the label origin and does not subtract the unprintable margin. The
        // solid and gradient fills below subtract it themselves.
        D.Left = static_cast<int>(Trunc(Left() * sx)) + lx;
        D.Top = static_cast<int>(Trunc(Top() * sy)) + ly;
        D.Right = D.Left + static_cast<int>(Round(Width() * sx));
        D.Bottom = D.Top + static_cast<int>(Round(Height() * sy));
        if (surfaceType_ == stBrushPattern) {
            // one colour prints as a filled rectangle of it, sharp at any resolution
            report.SetBrush(backColor_, bsSolid);
            report.FillDotRect({D.Left - ox, D.Top - oy, D.Right - ox, D.Bottom - oy});
        } else if (surfaceType_ == stBrushImage) {
            surface::PrintTiles(report, Texture(), D, sx, sy, 0, 0);
        } else if (surfaceType_ == stGradientFill) {
            TColor from, to;
            surface::GradientEnds(fillDirection_, backColor_, gradientToColor_, from, to);
            const bool horizontal = fillDirection_ == gdLeft || fillDirection_ == gdRight;
            const int w = D.Right - D.Left + 1;
            // The band area runs a quarter inch below the object, for example 150 extra dots at
            // 600 dpi, plus one dot. The figure's clip trims it.
            const int h = static_cast<int>(Trunc(vdpi * 0.25)) + D.Bottom - D.Top + 1;
            surface::PrintGradient(report, surface::GradientColors(from, to), horizontal, D.Left - ox, D.Top - oy,
                                   w, h);
        }
        // The clip is cleared and popped before the outline, so the outline is not cut by the
        // figure it traces.
        report.ClearClip();
        report.PopClip();
    }

    report.SetBrush(foreColor_, bsClear);
    report.SetPen(outlineColor_, outlineStyle_, -BoundedPenWidth(outlineWidth_), pmCopy);
    draw(shape);
}

} // namespace qm
