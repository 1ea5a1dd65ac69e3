// QPainterCanvas: classic drawing rules (exclusive right/bottom edges, pixel-centred pens, raster ops) on QPainter.
#include "platform/QPainterCanvas.h"

#include "platform/FlatOutlines.h"
#include "platform/Fonts.h"
#include "platform/RecordingCanvas.h"
#include "platform/SymbolFonts.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace qm {
namespace {

QPainter::CompositionMode ModeFor(TPenMode mode)
{
    switch (mode) {
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case pmBlack:
    case pmWhite:
    case pmNop:
    case pmCopy:
        break;
    }
    return QPainter::CompositionMode_SourceOver;
}

// Dash patterns of the classic cosmetic pens, in pixels.
QVector<int> DashesFor(TPenStyle style)
{
    switch (style) {
    case psDash: return {18, 6};
    case psDot: return {3, 3};
    case psDashDot: return {9, 6, 3, 6};
    case psDashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

// Adds a pixel to a list of runs, extending the last run when the pixel continues it.
void AddPixel(QVector<QRect> &runs, int x, int y)
{
    if (!runs.isEmpty()) {
        QRect &r = runs.last();
        if (r.height() == 1 && r.top() == y) {
            if (r.right() + 1 == x) {
                r.setRight(x);
                return;
            }
            if (r.left() - 1 == x) {
                r.setLeft(x);
                return;
            }
        }
        if (r.width() == 1 && r.left() == x) {
            if (r.bottom() + 1 == y) {
                r.setBottom(y);
                return;
            }
            if (r.top() - 1 == y) {
                r.setTop(y);
                return;
            }
        }
    }
    runs.append(QRect(x, y, 1, 1));
}

// Coordinates beyond what any device addresses are held at 2^26, so that widths never overflow.
int Coord(int v)
{
    constexpr int kLimit = 1 << 26;
    return std::clamp(v, -kLimit, kLimit);
}

QRect NormalRect(int l, int t, int r, int b)
{
    l = Coord(l);
    t = Coord(t);
    r = Coord(r);
    b = Coord(b);
    if (r < l)
        std::swap(l, r);
    if (b < t)
        std::swap(t, b);
    return QRect(l, t, r - l, b - t);
}

// Where a pen's centre line runs within the pixel it is drawn through. An odd width (thin pens included) covers
// (w - 1) / 2 pixels on either side of that pixel, through its centre; an even width covers w / 2 pixels before
// it (left or above), the pixel and w / 2 - 1 after it, so its centre line runs along the pixel's top-left
// corner. Either way a shape inset by w div 2 keeps its whole pen inside its rectangle.
qreal PenCentre(int width)
{
    return width > 1 && width % 2 == 0 ? 0.0 : 0.5;
}

QImage PatternImage(const CanvasBrush &brush, TColor textColor, TColor bkColor)
{
    QImage img(8, 8, QImage::Format_RGB32);
    const QRgb fore = ToQColor(textColor).rgb();
    const QRgb back = ToQColor(bkColor).rgb();
    for (int y = 0; y < 8; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < 8; ++x)
            line[x] = ((brush.Pattern[y] >> (7 - x)) & 1) ? back : fore;
    }
    return img;
}

// A hatch brush drawn as an 8 × 8 picture of the lines Qt's own hatch of that style would draw, for devices whose
// pixels are finer than the canvas's: Qt draws hatches in device pixels, which would make them finer and denser
// than on a standard screen. The gaps show the background colour when it is given, else they are transparent.
QImage HatchImage(Qt::BrushStyle style, const QColor &colour, const QColor *background)
{
    QImage img(8, 8, QImage::Format_ARGB32_Premultiplied);
    img.fill(background ? *background : QColor(Qt::transparent));
    QPainter p(&img);
    p.fillRect(img.rect(), QBrush(colour, style));
    return img;
}

// A brush tiling an 8 × 8 picture of canvas pixels, for a device of `ratio` pixels per canvas pixel. The picture
// is enlarged to the device's pixels here, once, and the brush scaled back by the same amount, so the painter
// tiles it untransformed: a texture it would have to scale for every pixel filled costs several times as much.
QBrush DeviceTexture(const QImage &tile, qreal ratio)
{
    if (ratio == 1.0)
        return QBrush(tile);
    const int side = std::clamp(static_cast<int>(std::lround(tile.width() * ratio)), 1, 256);
    QBrush brush(tile.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    brush.setTransform(QTransform::fromScale(qreal(tile.width()) / side, qreal(tile.height()) / side));
    return brush;
}

QString StripPrefixes(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i; // "&&" shows one ampersand, "&x" shows x (underlined on the classic platform)
        out += text[i];
    }
    return out;
}

} // namespace

QVector<TextLine> LayoutTextLines(const QFontMetrics &fm, const QString &text, int width, unsigned flags)
{
    QString s = (flags & DT_NOPREFIX) ? text : StripPrefixes(text);
    QStringList paragraphs;
    if (flags & DT_SINGLELINE) {
        s.remove(QLatin1Char('\r'));
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
        paragraphs << s;
    } else {
        s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        paragraphs = s.split(QLatin1Char('\n'));
    }
    QVector<TextLine> lines;
    const bool wrap = (flags & DT_WORDBREAK) && !(flags & DT_SINGLELINE) && width > 0;
    for (const QString &para : paragraphs) {
        if (!wrap) {
            lines.append({para, fm.horizontalAdvance(para)});
            continue;
        }
        // Greedy word wrap: a word that alone is wider than the line keeps a line of its own.
        QString current;
        int pos = 0;
        const int n = para.size();
        bool any = false;
        while (pos < n) {
            int spaceEnd = pos;
            while (spaceEnd < n && para[spaceEnd] == QLatin1Char(' '))
                ++spaceEnd;
            int wordEnd = spaceEnd;
            while (wordEnd < n && para[wordEnd] != QLatin1Char(' '))
                ++wordEnd;
            const QString spaces = para.mid(pos, spaceEnd - pos);
            const QString word = para.mid(spaceEnd, wordEnd - spaceEnd);
            const QString candidate = current + spaces + word;
            if (!any || fm.horizontalAdvance(candidate) <= width) {
                current = candidate;
                any = true;
            } else {
                QString trimmed = current;
                while (trimmed.endsWith(QLatin1Char(' ')))
                    trimmed.chop(1);
                lines.append({trimmed, fm.horizontalAdvance(trimmed)});
                current = word;
            }
            pos = wordEnd;
        }
        while (current.endsWith(QLatin1Char(' ')))
            current.chop(1);
        lines.append({current, fm.horizontalAdvance(current)});
    }
    return lines;
}

QPainterCanvas::QPainterCanvas(QPainter *painter)
    : QPainterCanvas(painter,
                     painter && painter->device() ? painter->device()->logicalDpiX() : 96,
                     painter && painter->device() ? painter->device()->logicalDpiY() : 96)
{
}

QPainterCanvas::QPainterCanvas(QPainter *painter, int ppiX, int ppiY)
    : painter_(painter), ppiX_(ppiX > 0 ? ppiX : 96), ppiY_(ppiY > 0 ? ppiY : 96)
{
    if (const QPaintDevice *device = painter_->device()) {
        const qreal ratio = device->devicePixelRatioF();
        if (ratio > 0 && std::isfinite(ratio))
            ratio_ = ratio;
    }
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    SetFont(CanvasFont{}); // a fresh value: SetFont assigns the member it would otherwise be handed
}

QPainterCanvas::~QPainterCanvas() = default;

void QPainterCanvas::SetPen(const CanvasPen &pen)
{
    pen_ = pen;
}

void QPainterCanvas::SetBrush(const CanvasBrush &brush)
{
    brush_ = brush;
}

void QPainterCanvas::SetFont(const CanvasFont &font)
{
    font_ = font;
    symbolMap_ = FindSymbolMap(font.Name);
    qfont_.reset(); // made when text is drawn or measured: most paints of shapes never ask for it
    textColor_ = font.Color;
}

const QFont &QPainterCanvas::QtFont() const
{
    if (!qfont_) {
        qfont_ = MakeQFont(font_.Name, font_.Height, font_.Style, font_.Pitch);
        if (font_.OutlineOnly)
            qfont_->setStyleStrategy(QFont::StyleStrategy(qfont_->styleStrategy() | QFont::PreferOutline));
    }
    return *qfont_;
}

QFontMetrics QPainterCanvas::Metrics() const
{
    if (painter_->device())
        return QFontMetrics(QtFont(), painter_->device());
    return QFontMetrics(QtFont());
}

bool QPainterCanvas::PenVisible() const
{
    return pen_.Style != psClear && pen_.Mode != pmNop;
}

bool QPainterCanvas::BrushVisible() const
{
    return brush_.Style != bsClear && pen_.Mode != pmNop;
}

QPen QPainterCanvas::MakeQPen() const
{
    TColor c = pen_.Color;
    if (pen_.Mode == pmBlack)
        c = clBlack;
    else if (pen_.Mode == pmWhite)
        c = clWhite;
    QPen p(ToQColor(c));
    // the thinnest line is one pixel of the canvas, however many device pixels that is
    const int w = std::max(ratio_ == 1.0 ? 0 : 1, pen_.Width);
    p.setWidth(w);
    if (w <= 1) {
        // thin lines leave out their last pixel and meet square at corners
        p.setCapStyle(Qt::FlatCap);
        p.setJoinStyle(Qt::MiterJoin);
        const QVector<int> dashes = DashesFor(pen_.Style);
        if (!dashes.isEmpty()) {
            QVector<qreal> pattern;
            for (int d : dashes)
                pattern << d;
            p.setDashPattern(pattern);
        }
    } else {
        // wide pens are always solid, with round ends and joins
        p.setCapStyle(Qt::RoundCap);
        p.setJoinStyle(Qt::RoundJoin);
    }
    return p;
}

QBrush QPainterCanvas::MakeQBrush() const
{
    if (brush_.HasPattern)
        return DeviceTexture(PatternImage(brush_, textColor_, bkColor_), ratio_);
    TColor c = brush_.Color;
    if (pen_.Mode == pmBlack)
        c = clBlack;
    else if (pen_.Mode == pmWhite)
        c = clWhite;
    const QColor qc = ToQColor(c);
    Qt::BrushStyle hatch = Qt::NoBrush;
    switch (brush_.Style) {
    case bsSolid: return QBrush(qc, Qt::SolidPattern);
    case bsClear: return QBrush(Qt::NoBrush);
    case bsHorizontal: hatch = Qt::HorPattern; break;
    case bsVertical: hatch = Qt::VerPattern; break;
    case bsFDiagonal: hatch = Qt::FDiagPattern; break;
    case bsBDiagonal: hatch = Qt::BDiagPattern; break;
    case bsCross: hatch = Qt::CrossPattern; break;
    case bsDiagCross: hatch = Qt::DiagCrossPattern; break;
    }
    if (hatch == Qt::NoBrush)
        return QBrush(qc);
    if (!OnRaster())
        return QBrush(qc, hatch); // a printer or PDF file draws hatches of its own
    // Hatch lines one canvas pixel wide and eight apart, as on a standard screen, lined up with the device's pixels
    // (Qt's own hatches would be finer on a finer device, and would follow a moved painter at a standard one).
    const QColor back = painter_->background().color();
    return DeviceTexture(HatchImage(hatch, qc, painter_->backgroundMode() == Qt::OpaqueMode ? &back : nullptr), ratio_);
}

void QPainterCanvas::AlignBrushToDevice()
{
    // patterns and hatches line up with the device's origin, wherever the painter has been moved to
    // (the origin is in the painter's units, the transform's offset in device pixels)
    const QTransform t = painter_->combinedTransform();
    if (t.type() <= QTransform::TxScale && t.m11() != 0 && t.m22() != 0)
        painter_->setBrushOrigin(QPointF(-t.dx() / t.m11(), -t.dy() / t.m22()));
}

bool QPainterCanvas::GapsOpaque() const
{
    // a clear brush leaves the gaps of a styled pen transparent too (a dotted inverting outline stays dotted)
    return bkMode_ == BkMode::Opaque && (brush_.Style != bsClear || brush_.HasPattern);
}

void QPainterCanvas::ApplyPenMode()
{
    AlignBrushToDevice();
    painter_->setCompositionMode(ModeFor(pen_.Mode));
    painter_->setBackgroundMode(GapsOpaque() ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_->setBackground(QBrush(ToQColor(bkColor_)));
}

bool QPainterCanvas::OnRaster() const
{
    const QPaintEngine *engine = painter_->paintEngine();
    return engine && engine->type() == QPaintEngine::Raster;
}

bool QPainterCanvas::RasterScale(qreal &sx, qreal &sy) const
{
    if (!OnRaster())
        return false;
    const QTransform t = painter_->combinedTransform();
    if (t.type() > QTransform::TxScale)
        return false;
    sx = t.m11();
    sy = t.m22();
    return sx != 0 && sy != 0;
}

void QPainterCanvas::FillShape(const QPainterPath &fill)
{
    if (!BrushVisible() || fill.isEmpty())
        return;
    ApplyPenMode();
    // on a screen or picture, curved areas are filled from their outlines cut into lines once and kept
    qreal sx, sy;
    const auto curved = [&fill] {
        for (int i = 0; i < fill.elementCount(); ++i)
            if (fill.elementAt(i).isCurveTo())
                return true;
        return false;
    };
    std::optional<QPainterPath> flat;
    if (RasterScale(sx, sy) && curved())
        flat = FlatArea(fill, sx, sy);
    painter_->fillPath(flat ? *flat : fill, MakeQBrush());
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QPainterCanvas::StrokeShape(const QPainterPath &outline)
{
    if (!PenVisible() || outline.isEmpty())
        return;
    ApplyPenMode();
    const QPen pen = MakeQPen();
    // On a screen or picture a solid pen wider than a device pixel fills the outline it covers, made once and kept
    // (the thinnest pens have the painter's own one-pixel lines). Printers and PDF files are handed the stroke.
    qreal sx, sy;
    std::optional<QPainterPath> flat;
    if (RasterScale(sx, sy) && pen.widthF() * std::max(std::abs(sx), std::abs(sy)) > 1)
        flat = FlatStroke(outline, pen, sx, sy);
    if (flat)
        painter_->fillPath(*flat, pen.brush());
    else
        painter_->strokePath(outline, pen);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QPainterCanvas::AddToPath(const QPainterPath &shape)
{
    path_.addPath(shape);
}

void QPainterCanvas::Rectangle(int l, int t, int r, int b)
{
    const QRect rc = NormalRect(l, t, r, b);
    if (rc.isEmpty())
        return;
    if (inPath_) {
        QPainterPath p;
        p.addRect(QRectF(rc));
        AddToPath(p);
        return;
    }
    if (!PenVisible()) {
        // without a pen the filled area is one pixel narrower and shorter
        QPainterPath fill;
        fill.addRect(QRectF(rc.left(), rc.top(), rc.width() - 1, rc.height() - 1));
        FillShape(fill);
        return;
    }
    // The outline runs along the outermost pixels (PenCentre); the fill covers only what the pen leaves.
    const qreal half = std::max(1, pen_.Width) / 2.0;
    const qreal o = PenCentre(pen_.Width);
    const QRectF centre(rc.left() + o, rc.top() + o, rc.width() - 1, rc.height() - 1);
    const QRectF inner = centre.adjusted(half, half, -half, -half);
    if (inner.width() > 0 && inner.height() > 0) {
        QPainterPath fill;
        fill.addRect(inner);
        FillShape(fill);
    }
    if (pen_.Width <= 1) {
        const int r1 = rc.left() + rc.width() - 1;
        const int b1 = rc.top() + rc.height() - 1;
        if (rc.width() == 1 || rc.height() == 1)
            ThinLines({{rc.left(), rc.top()}, {r1 + (rc.height() == 1), b1 + (rc.width() == 1)}}, false);
        else
            ThinLines({{rc.left(), rc.top()}, {r1, rc.top()}, {r1, b1}, {rc.left(), b1}}, true);
        return;
    }
    if (rc.width() == 1 || rc.height() == 1) {
        QPainterPath line;
        line.moveTo(centre.topLeft());
        line.lineTo(centre.bottomRight() + QPointF(rc.width() == 1 ? 0 : 1, rc.height() == 1 ? 0 : 1));
        StrokeShape(line);
        return;
    }
    QPainterPath outline;
    outline.addRect(centre);
    StrokeShape(outline);
}

void QPainterCanvas::RoundRect(int l, int t, int r, int b, int cornerWidth, int cornerHeight)
{
    const QRect rc = NormalRect(l, t, r, b);
    if (rc.isEmpty())
        return;
    const qreal rx = std::abs(cornerWidth) / 2.0;
    const qreal ry = std::abs(cornerHeight) / 2.0;
    if (inPath_) {
        QPainterPath p;
        p.addRoundedRect(QRectF(rc), rx, ry);
        AddToPath(p);
        return;
    }
    const int shrink = PenVisible() ? 0 : 1;
    QPainterPath fill;
    fill.addRoundedRect(QRectF(rc.left(), rc.top(), rc.width() - shrink, rc.height() - shrink), rx, ry);
    FillShape(fill);
    QPainterPath outline;
    const qreal o = PenCentre(pen_.Width);
    outline.addRoundedRect(QRectF(rc.left() + o, rc.top() + o, rc.width() - 1, rc.height() - 1), rx, ry);
    StrokeShape(outline);
}

void QPainterCanvas::Ellipse(int l, int t, int r, int b)
{
    const QRect rc = NormalRect(l, t, r, b);
    if (rc.isEmpty())
        return;
    if (inPath_) {
        QPainterPath p;
        p.addEllipse(QRectF(rc));
        AddToPath(p);
        return;
    }
    const int shrink = PenVisible() ? 0 : 1;
    QPainterPath fill;
    fill.addEllipse(QRectF(rc.left(), rc.top(), rc.width() - shrink, rc.height() - shrink));
    FillShape(fill);
    QPainterPath outline;
    const qreal o = PenCentre(pen_.Width);
    outline.addEllipse(QRectF(rc.left() + o, rc.top() + o, rc.width() - 1, rc.height() - 1));
    StrokeShape(outline);
}

void QPainterCanvas::Polygon(const QVector<TPoint> &points)
{
    if (points.size() < 2)
        return;
    QPolygonF area, centres;
    const qreal o = PenCentre(pen_.Width);
    for (const TPoint &p : points) {
        area << QPointF(p.X, p.Y);
        centres << QPointF(p.X + o, p.Y + o);
    }
    if (inPath_) {
        QPainterPath p;
        p.addPolygon(area);
        p.closeSubpath();
        AddToPath(p);
        return;
    }
    QPainterPath fill;
    fill.setFillRule(Qt::OddEvenFill);
    fill.addPolygon(area);
    fill.closeSubpath();
    FillShape(fill);
    if (pen_.Width <= 1) {
        ThinLines(points, true);
        return;
    }
    QPainterPath outline;
    outline.addPolygon(centres);
    outline.closeSubpath();
    StrokeShape(outline);
}

void QPainterCanvas::Polyline(const QVector<TPoint> &points)
{
    if (points.size() < 2)
        return;
    QPainterPath outline;
    const qreal o = inPath_ ? 0.5 : PenCentre(pen_.Width);
    outline.moveTo(points.first().X + o, points.first().Y + o);
    for (int i = 1; i < points.size(); ++i)
        outline.lineTo(points[i].X + o, points[i].Y + o);
    if (inPath_) {
        AddToPath(outline);
        return;
    }
    if (pen_.Width <= 1) {
        ThinLines(points, false);
        return;
    }
    StrokeShape(outline);
}

void QPainterCanvas::ThinLines(const QVector<TPoint> &points, bool closed)
{
    if (!PenVisible() || points.size() < 2)
        return;
    // Thin lines are plotted here so that each one covers its first pixel and leaves out its last, whatever
    // its direction, and every pixel is touched once (inverting pens draw clean outlines).
    const QVector<int> dashes = DashesFor(pen_.Style);
    int dashIndex = 0;
    int dashLeft = dashes.isEmpty() ? 0 : dashes.first();
    bool dashOn = true;
    QVector<QRect> on, off;
    auto plot = [&](int x, int y) {
        bool isOn = true;
        if (!dashes.isEmpty()) {
            isOn = dashOn;
            if (--dashLeft == 0) {
                dashIndex = (dashIndex + 1) % dashes.size();
                dashLeft = dashes[dashIndex];
                dashOn = !dashOn;
            }
        }
        AddPixel(isOn ? on : off, x, y);
    };
    auto skip = [&](int pixels) {
        if (dashes.isEmpty())
            return;
        int period = 0;
        for (int d : dashes)
            period += d;
        pixels %= 2 * period;
        while (pixels-- > 0) {
            if (--dashLeft == 0) {
                dashIndex = (dashIndex + 1) % dashes.size();
                dashLeft = dashes[dashIndex];
                dashOn = !dashOn;
            }
        }
    };
    // Only the part of a line that can reach the device is plotted, so far-off lines cost nothing.
    QRectF area(-32768, -32768, 65536, 65536);
    if (const QPaintDevice *device = painter_->device(); device && device->width() > 0 && device->height() > 0) {
        bool invertible = false;
        const QTransform back = painter_->combinedTransform().inverted(&invertible);
        if (invertible)
            area = back.mapRect(QRectF(0, 0, device->width(), device->height())).adjusted(-2, -2, 2, 2);
    }
    auto segment = [&](TPoint a, TPoint b) {
        a = {Coord(a.X), Coord(a.Y)};
        b = {Coord(b.X), Coord(b.Y)};
        // clip the segment to the area (Liang-Barsky), keeping the dash phase of what is left out
        const double x0 = a.X, y0 = a.Y, ddx = b.X - a.X, ddy = b.Y - a.Y;
        double t0 = 0, t1 = 1;
        const double p[4] = {-ddx, ddx, -ddy, ddy};
        const double q[4] = {x0 - area.left(), area.right() - x0, y0 - area.top(), area.bottom() - y0};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0) {
                if (q[i] < 0)
                    t1 = -1;
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
        const int major = std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y));
        if (t0 > t1) {
            skip(major);
            return;
        }
        bool plotEnd = false;
        if (t0 > 0 || t1 < 1) {
            const TPoint start{static_cast<int>(std::lround(x0 + t0 * ddx)), static_cast<int>(std::lround(y0 + t0 * ddy))};
            skip(std::max(std::abs(start.X - a.X), std::abs(start.Y - a.Y)));
            if (t1 < 1) {
                b = {static_cast<int>(std::lround(x0 + t1 * ddx)), static_cast<int>(std::lround(y0 + t1 * ddy))};
                plotEnd = true;
            }
            a = start;
        }
        const int dx = std::abs(b.X - a.X);
        const int dy = -std::abs(b.Y - a.Y);
        const int stepX = a.X < b.X ? 1 : -1;
        const int stepY = a.Y < b.Y ? 1 : -1;
        int err = dx + dy;
        while (a.X != b.X || a.Y != b.Y) {
            plot(a.X, a.Y);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                a.X += stepX;
            }
            if (e2 <= dx) {
                err += dx;
                a.Y += stepY;
            }
        }
        if (plotEnd)
            plot(b.X, b.Y);
    };
    for (int i = 0; i + 1 < points.size(); ++i)
        segment(points[i], points[i + 1]);
    if (closed)
        segment(points.last(), points.first());

    ApplyPenMode();
    const QColor colour = MakeQPen().color();
    for (const QRect &r : on)
        painter_->fillRect(r, colour);
    if (GapsOpaque()) {
        const QColor back = ToQColor(bkColor_);
        for (const QRect &r : off)
            painter_->fillRect(r, back);
    }
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QPainterCanvas::MoveTo(int x, int y)
{
    penPos_ = {x, y};
}

void QPainterCanvas::LineTo(int x, int y)
{
    const TPoint from = penPos_;
    penPos_ = {x, y};
    Polyline({from, {x, y}});
}

void QPainterCanvas::FillRect(const TRect &r)
{
    const QRect rc = NormalRect(r.Left, r.Top, r.Right, r.Bottom);
    if (rc.isEmpty() || (brush_.Style == bsClear && !brush_.HasPattern))
        return;
    AlignBrushToDevice();
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->setBackgroundMode(bkMode_ == BkMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_->setBackground(QBrush(ToQColor(bkColor_)));
    painter_->fillRect(rc, MakeQBrush());
}

void QPainterCanvas::FrameRect(const TRect &r)
{
    const QRect rc = NormalRect(r.Left, r.Top, r.Right, r.Bottom);
    if (rc.isEmpty() || (brush_.Style == bsClear && !brush_.HasPattern))
        return;
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QColor c = ToQColor(brush_.Color);
    painter_->fillRect(QRect(rc.left(), rc.top(), rc.width(), 1), c);
    if (rc.height() > 1)
        painter_->fillRect(QRect(rc.left(), rc.bottom(), rc.width(), 1), c);
    if (rc.height() > 2) {
        painter_->fillRect(QRect(rc.left(), rc.top() + 1, 1, rc.height() - 2), c);
        if (rc.width() > 1)
            painter_->fillRect(QRect(rc.right(), rc.top() + 1, 1, rc.height() - 2), c);
    }
}

void QPainterCanvas::DrawFocusRect(const TRect &r)
{
    const QRect rc = NormalRect(r.Left, r.Top, r.Right, r.Bottom);
    if (rc.isEmpty())
        return;
    // A dotted frame inverted onto the picture: every other pixel along the edges, each touched once.
    QVector<QPoint> dots;
    auto add = [&](int x, int y) {
        if (((x + y) & 1) == 0)
            dots << QPoint(x, y);
    };
    for (int x = rc.left(); x <= rc.right(); ++x) {
        add(x, rc.top());
        if (rc.height() > 1)
            add(x, rc.bottom());
    }
    for (int y = rc.top() + 1; y < rc.bottom(); ++y) {
        add(rc.left(), y);
        if (rc.width() > 1)
            add(rc.right(), y);
    }
    painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (const QPoint &p : dots)
        painter_->fillRect(QRect(p, QSize(1, 1)), Qt::white);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QPainterCanvas::DrawTextLine(int x, int y, const QString &text, const QRect *opaqueClip)
{
    const QFontMetrics fm = Metrics();
    const int w = fm.horizontalAdvance(text);
    const int ascent = fm.ascent();
    const int descent = fm.descent();
    int dx = 0;
    if ((textAlign_ & TA_CENTER) == TA_CENTER)
        dx = -w / 2;
    else if (textAlign_ & TA_RIGHT)
        dx = -w;
    int dy = ascent;
    if ((textAlign_ & TA_BASELINE) == TA_BASELINE)
        dy = 0;
    else if (textAlign_ & TA_BOTTOM)
        dy = -descent;
    QTransform place;
    place.translate(x, y);
    if (font_.Escapement != 0)
        place.rotate(-font_.Escapement / 10.0);

    if (inPath_) {
        QPainterPath glyphs;
        glyphs.addText(QPointF(dx, dy), QtFont(), text);
        AddToPath(place.map(glyphs));
        return;
    }
    painter_->save();
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->setBackgroundMode(Qt::TransparentMode);
    if (opaqueClip && bkMode_ == BkMode::Opaque)
        painter_->fillRect(*opaqueClip, ToQColor(bkColor_));
    painter_->setTransform(place, true);
    if (!opaqueClip && bkMode_ == BkMode::Opaque)
        painter_->fillRect(QRect(dx, dy - ascent, w, ascent + descent), ToQColor(bkColor_));
    painter_->setFont(QtFont());
    painter_->setPen(ToQColor(textColor_));
    painter_->drawText(QPointF(dx, dy), text);
    painter_->restore();
}

QString QPainterCanvas::Shown(const QString &text) const
{
    return symbolMap_ ? MapSymbolText(*symbolMap_, text) : text;
}

void QPainterCanvas::TextOut(int x, int y, const QString &text)
{
    DrawTextLine(x, y, Shown(text), nullptr);
}

void QPainterCanvas::TextRect(const TRect &clip, int x, int y, const QString &text)
{
    const QRect rc = NormalRect(clip.Left, clip.Top, clip.Right, clip.Bottom);
    if (inPath_) {
        DrawTextLine(x, y, Shown(text), &rc);
        return;
    }
    painter_->save();
    painter_->setClipRect(rc, painter_->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    DrawTextLine(x, y, Shown(text), &rc);
    painter_->restore();
}

TSize QPainterCanvas::TextExtent(const QString &text)
{
    const QFontMetrics fm = Metrics();
    return {fm.horizontalAdvance(Shown(text)), fm.ascent() + fm.descent()};
}

TextMetrics QPainterCanvas::GetTextMetrics()
{
    const QFontMetrics fm = Metrics();
    TextMetrics tm;
    tm.Ascent = fm.ascent();
    tm.Descent = fm.descent();
    tm.Height = tm.Ascent + tm.Descent;
    tm.InternalLeading = std::max(0, tm.Height - QtFont().pixelSize());
    tm.ExternalLeading = std::max(0, fm.leading());
    tm.AveCharWidth = fm.averageCharWidth();
    return tm;
}

int QPainterCanvas::DrawText(TRect &r, const QString &text, unsigned flags)
{
    const QFontMetrics fm = Metrics();
    const int lineHeight = fm.ascent() + fm.descent();
    const QVector<TextLine> lines = LayoutTextLines(fm, Shown(text), r.width(), flags);
    const int total = lineHeight * lines.size();
    if (flags & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine &l : lines)
            widest = std::max(widest, l.Width);
        r.Right = r.Left + widest;
        r.Bottom = r.Top + total;
        return total;
    }
    int y = r.Top;
    if (flags & DT_SINGLELINE) {
        if (flags & DT_VCENTER)
            y = r.Top + (r.height() - lineHeight) / 2;
        else if (flags & DT_BOTTOM)
            y = r.Bottom - lineHeight;
    }
    const unsigned savedAlign = textAlign_;
    const int savedEscapement = font_.Escapement;
    textAlign_ = TA_LEFT | TA_TOP;
    font_.Escapement = 0;
    if (!inPath_) {
        painter_->save();
        if (!(flags & DT_NOCLIP))
            painter_->setClipRect(NormalRect(r.Left, r.Top, r.Right, r.Bottom),
                                  painter_->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    for (const TextLine &line : lines) {
        int x = r.Left;
        if (flags & DT_CENTER)
            x = r.Left + (r.width() - line.Width) / 2;
        else if (flags & DT_RIGHT)
            x = r.Right - line.Width;
        DrawTextLine(x, y, line.Text, nullptr);
        y += lineHeight;
    }
    if (!inPath_)
        painter_->restore();
    textAlign_ = savedAlign;
    font_.Escapement = savedEscapement;
    return total;
}

void QPainterCanvas::Draw(int x, int y, const QImage &image)
{
    if (image.isNull())
        return;
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->drawImage(QPoint(x, y), image);
}

void QPainterCanvas::StretchDraw(const TRect &r, const QImage &image)
{
    if (image.isNull() || r.width() == 0 || r.height() == 0)
        return;
    QImage img = image;
    if (r.width() < 0 || r.height() < 0)
        img = image.mirrored(r.width() < 0, r.height() < 0);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->drawImage(NormalRect(r.Left, r.Top, r.Right, r.Bottom), img);
}

void QPainterCanvas::TileDraw(const TRect &r, const QImage &image, int tileWidth, int tileHeight)
{
    if (image.isNull() || tileWidth < 1 || tileHeight < 1 || r.width() == 0 || r.height() == 0)
        return;
    // the image laid as a brush stretched to the tile: any number of tiles costs one fill and no scaled copy
    const QRect area = NormalRect(r.Left, r.Top, r.Right, r.Bottom);
    QBrush brush(image);
    QTransform place = QTransform::fromTranslate(area.left(), area.top());
    place.scale(static_cast<qreal>(tileWidth) / image.width(), static_cast<qreal>(tileHeight) / image.height());
    brush.setTransform(place);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // the tiles start at the area's corner, not where an earlier hatch aligned the brush origin
    const QPointF origin = painter_->brushOrigin();
    painter_->setBrushOrigin(QPointF(0, 0));
    painter_->fillRect(area, brush);
    painter_->setBrushOrigin(origin);
}

void QPainterCanvas::StretchDrawMetafile(const TRect &r, const Metafile &mf)
{
    mf.Play(*this, r);
}

QRect ClippedSource(qint64 x, qint64 y, qint64 w, qint64 h, const QRect &image)
{
    if (w < 0) {
        x = x + w + 1;
        w = -w;
    }
    if (h < 0) {
        y = y + h + 1;
        h = -h;
    }
    const qint64 left = std::max<qint64>(x, image.left());
    const qint64 top = std::max<qint64>(y, image.top());
    const qint64 right = std::min<qint64>(x + w, qint64(image.right()) + 1);
    const qint64 bottom = std::min<qint64>(y + h, qint64(image.bottom()) + 1);
    if (right <= left || bottom <= top)
        return {};
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

void QPainterCanvas::StretchBlt(int x, int y, int w, int h, const QImage &src, int sx, int sy, int sw, int sh,
                                RasterOp rop)
{
    if (w == 0 || h == 0)
        return;
    switch (rop) {
    case PATCOPY: case PATINVERT: case PATAND: case DSTINVERT: case BLACKNESS: case WHITENESS:
        PatBlt(w < 0 ? x + w + 1 : x, h < 0 ? y + h + 1 : y, std::abs(w), std::abs(h), rop);
        return;
    default:
        break;
    }
    if (src.isNull() || sw == 0 || sh == 0)
        return;
    const bool mirrorX = (w < 0) != (sw < 0);
    const bool mirrorY = (h < 0) != (sh < 0);
    const QRect srcRect = ClippedSource(sx, sy, sw, sh, src.rect());
    if (srcRect.isEmpty())
        return;
    // the source rectangle with positive extents, in 64 bits like the clipping
    const qint64 sLeft = sw < 0 ? qint64(sx) + sw + 1 : sx;
    const qint64 sTop = sh < 0 ? qint64(sy) + sh + 1 : sy;
    const qint64 sWidth = std::abs(qint64(sw));
    const qint64 sHeight = std::abs(qint64(sh));
    QImage img = src.copy(srcRect).convertToFormat(QImage::Format_RGB32);
    img.setDevicePixelRatio(1.0); // source pixels are counted as given, whatever resolution the source was made for
    if (mirrorX || mirrorY)
        img = img.mirrored(mirrorX, mirrorY);
    const qint64 dw = std::abs(static_cast<qint64>(w));
    const qint64 dh = std::abs(static_cast<qint64>(h));
    // a source rectangle partly outside the image shrinks the destination in proportion
    const int outW = static_cast<int>(std::max<qint64>(1, dw * srcRect.width() / sWidth));
    const int outH = static_cast<int>(std::max<qint64>(1, dh * srcRect.height() / sHeight));
    int dx = w < 0 ? x + w + 1 : x;
    int dy = h < 0 ? y + h + 1 : y;
    // the part cut off at the source's near edges moves the picture along (mirrored: the far edges)
    const qint64 cutX = mirrorX ? (sLeft + sWidth) - (srcRect.left() + srcRect.width()) : srcRect.left() - sLeft;
    const qint64 cutY = mirrorY ? (sTop + sHeight) - (srcRect.top() + srcRect.height()) : srcRect.top() - sTop;
    // (the cut is at most the source's extent, so the shift is at most the destination's: in doubles, no product
    // of two large numbers can overflow)
    dx += static_cast<int>(static_cast<double>(dw) * static_cast<double>(cutX) / static_cast<double>(sWidth));
    dy += static_cast<int>(static_cast<double>(dh) * static_cast<double>(cutY) / static_cast<double>(sHeight));
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (rop) {
    case SRCAND: mode = QPainter::RasterOp_SourceAndDestination; break;
    case SRCPAINT: mode = QPainter::RasterOp_SourceOrDestination; break;
    case SRCINVERT: mode = QPainter::RasterOp_SourceXorDestination; break;
    case NOTSRCCOPY: mode = QPainter::RasterOp_NotSource; break;
    default: break;
    }
    painter_->setCompositionMode(mode);
    // the painter scales by nearest pixel while drawing, so a huge destination never becomes a huge image
    if (img.width() == outW && img.height() == outH)
        painter_->drawImage(QPoint(dx, dy), img);
    else
        painter_->drawImage(QRect(dx, dy, outW, outH), img);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QPainterCanvas::PatBlt(int x, int y, int w, int h, RasterOp rop)
{
    const QRect rc = NormalRect(x, y, x + w, y + h);
    if (rc.isEmpty())
        return;
    painter_->setBackgroundMode(bkMode_ == BkMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_->setBackground(QBrush(ToQColor(bkColor_)));
    QBrush brush = MakeQBrush();
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (rop) {
    case PATCOPY: break;
    case PATINVERT: mode = QPainter::RasterOp_SourceXorDestination; break;
    case PATAND: mode = QPainter::RasterOp_SourceAndDestination; break;
    case DSTINVERT: mode = QPainter::RasterOp_NotDestination; brush = QBrush(Qt::black); break;
    case BLACKNESS: brush = QBrush(Qt::black); break;
    case WHITENESS: brush = QBrush(Qt::white); break;
    default: return; // the source-based operations need a source
    }
    if (brush.style() == Qt::NoBrush)
        return;
    AlignBrushToDevice();
    painter_->setCompositionMode(mode);
    painter_->fillRect(rc, brush);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QPainterCanvas::SaveDC()
{
    saved_.append({pen_, brush_, font_, qfont_, textAlign_, bkMode_, bkColor_, textColor_});
    painter_->save();
}

void QPainterCanvas::RestoreDC()
{
    if (saved_.isEmpty())
        return;
    const SavedState s = saved_.takeLast();
    pen_ = s.pen;
    brush_ = s.brush;
    font_ = s.font;
    symbolMap_ = FindSymbolMap(font_.Name);
    qfont_ = s.qfont;
    textAlign_ = s.textAlign;
    bkMode_ = s.bkMode;
    bkColor_ = s.bkColor;
    textColor_ = s.textColor;
    painter_->restore();
}

void QPainterCanvas::SelectClipRegion(const Region &region)
{
    painter_->setClipPath(region.Path(), Qt::ReplaceClip);
}

void QPainterCanvas::ClearClip()
{
    painter_->setClipping(false);
}

void QPainterCanvas::BeginPath()
{
    inPath_ = true;
    path_ = QPainterPath();
}

void QPainterCanvas::EndPath()
{
    inPath_ = false;
}

void QPainterCanvas::SelectClipPath()
{
    if (inPath_)
        return;
    painter_->setClipPath(path_, painter_->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    path_ = QPainterPath();
}

void QPainterCanvas::StrokePath()
{
    if (inPath_)
        return;
    StrokeShape(path_);
    path_ = QPainterPath();
}

void QPainterCanvas::FillPath()
{
    if (inPath_)
        return;
    FillShape(path_);
    path_ = QPainterPath();
}

void QPainterCanvas::StrokeAndFillPath()
{
    if (inPath_)
        return;
    FillShape(path_);
    StrokeShape(path_);
    path_ = QPainterPath();
}

} // namespace qm
