// Clip regions: rectangles, rounded rectangles, ellipses and polygons in device units.
#include "platform/Canvas.h"

#include <cmath>
#include <cstdlib>

namespace qm {
namespace {

QRectF NormalRect(const TRect &r)
{
    return QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)).normalized();
}

} // namespace

Region Region::Rect(const TRect &r)
{
    Region g;
    g.path_.addRect(NormalRect(r));
    return g;
}

Region Region::RoundRect(const TRect &r, int cornerWidth, int cornerHeight)
{
    Region g;
    g.path_.addRoundedRect(NormalRect(r), std::abs(cornerWidth) / 2.0, std::abs(cornerHeight) / 2.0);
    return g;
}

Region Region::Ellipse(const TRect &r)
{
    Region g;
    g.path_.addEllipse(NormalRect(r));
    return g;
}

Region Region::Polygon(const QVector<TPoint> &points)
{
    Region g;
    g.path_.setFillRule(Qt::WindingFill);
    if (points.size() < 3)
        return g;
    QPolygonF poly;
    poly.reserve(points.size() + 1);
    for (const TPoint &p : points)
        poly << QPointF(p.X, p.Y);
    poly << poly.first();
    g.path_.addPolygon(poly);
    return g;
}

Region Region::FromPath(const QPainterPath &path)
{
    Region g;
    g.path_ = path;
    return g;
}

bool Region::Intersects(const TRect &r) const
{
    const QRectF rect = NormalRect(r);
    if (rect.isEmpty() || path_.isEmpty())
        return false;
    // Shapes that only share an edge do not share a pixel.
    constexpr qreal inset = 1.0 / 64;
    return path_.intersects(rect.adjusted(inset, inset, -inset, -inset));
}

QImage OffscreenImage(const Canvas &canvas, int w, int h)
{
    if (w <= 0 || h <= 0)
        return QImage();
    qreal ratio = canvas.DevicePixelRatio();
    // a picture too large to hold at the finer resolution is composed at one pixel per unit
    constexpr double kMaxFinePixels = 64.0 * 1024 * 1024;
    if (!(ratio > 1.0 && ratio <= 8.0) || double(w) * h * ratio * ratio > kMaxFinePixels)
        ratio = 1.0;
    const auto device = [ratio](int units) { return static_cast<int>(std::ceil(units * ratio - 1e-6)); };
    QImage image(device(w), device(h), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

} // namespace qm
