// Outlines cut into straight lines for a raster device, and kept between paints.
#include "platform/FlatOutlines.h"

#include <QByteArray>
#include <QCache>
#include <QPainterPathStroker>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qm {
namespace {

// A curve is cut into lines that stay this close to it, in device pixels (the painter's own cutting strays a little
// further; this is as close to the true curve as that, and closer at the larger scales).
constexpr qreal kTolerance = 0.1;
// Paths reaching further than this from the origin, in device pixels, are left to the painter, which clips them.
constexpr qreal kMaxReach = 1 << 15;
// Paths longer than this (long texts as glyph outlines) are left to the painter: the look-up would cost what it saves.
constexpr int kMaxKeptElements = 1 << 14;
// What the store of one thread holds at most, in bytes of keys and lines.
constexpr qsizetype kStoreBytes = qsizetype(24) << 20;

// Adds the lines of a cubic Bézier curve from p0 (the current point); false when the path would grow too long.
bool AddCubic(QPainterPath &out, QPointF p0, QPointF p1, QPointF p2, QPointF p3, qreal sx, qreal sy)
{
    // The chord of a step h of a cubic strays at most |B''| h² / 8 from it, and |B''| is at most six times the
    // larger second difference of the control points: so n steps keep within 0.75 dd / n² (device pixels).
    const QPointF d1 = p0 - 2 * p1 + p2;
    const QPointF d2 = p1 - 2 * p2 + p3;
    const qreal dd = std::max(std::hypot(d1.x() * sx, d1.y() * sy), std::hypot(d2.x() * sx, d2.y() * sy));
    const qreal steps = std::ceil(std::sqrt(0.75 * dd / kTolerance));
    if (!(steps < kMaxFlatElements - out.elementCount()))
        return false;
    const int n = std::max(1, static_cast<int>(steps));
    for (int k = 1; k < n; ++k) {
        const qreal t = qreal(k) / n;
        const qreal u = 1 - t;
        out.lineTo(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
    }
    out.lineTo(p3);
    return true;
}

QByteArray KeyOf(const QPainterPath &path, std::initializer_list<qreal> head)
{
    const int n = path.elementCount();
    QByteArray key(static_cast<qsizetype>((head.size() + 3 * static_cast<size_t>(n)) * sizeof(qreal)), Qt::Uninitialized);
    char *at = key.data();
    const auto put = [&at](qreal v) {
        std::memcpy(at, &v, sizeof v);
        at += sizeof v;
    };
    for (qreal v : head)
        put(v);
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        put(e.type);
        put(e.x);
        put(e.y);
    }
    return key;
}

// Whether a path is small enough, on a device of that scale, to be flattened and kept.
bool Manageable(const QPainterPath &path, qreal sx, qreal sy)
{
    if (path.elementCount() > kMaxKeptElements)
        return false;
    const QRectF r = path.controlPointRect();
    const qreal reach = std::max({std::abs(r.left() * sx), std::abs(r.right() * sx), std::abs(r.top() * sy),
                                  std::abs(r.bottom() * sy)});
    return reach < kMaxReach; // false for NaN too
}

// The flattened path kept under `key`, made by `make` (and kept) when it is not there. A path found too large to
// flatten is remembered as such, so that it is not made again at every paint.
QCache<QByteArray, std::optional<QPainterPath>> &Store()
{
    thread_local QCache<QByteArray, std::optional<QPainterPath>> store(kStoreBytes);
    return store;
}

template <typename Make>
std::optional<QPainterPath> Kept(QByteArray key, Make make)
{
    auto &store = Store();
    if (const std::optional<QPainterPath> *kept = store.object(key))
        return *kept;
    std::optional<QPainterPath> made = make();
    const qsizetype lines = made ? made->elementCount() : 0;
    const qsizetype cost = key.size() + lines * qsizetype(sizeof(QPainterPath::Element)) + 64;
    store.insert(std::move(key), new std::optional<QPainterPath>(made), cost);
    return made;
}

} // namespace

std::optional<QPainterPath> FlattenedPath(const QPainterPath &path, qreal sx, qreal sy)
{
    sx = std::abs(sx);
    sy = std::abs(sy);
    const int n = path.elementCount();
    if (n > kMaxFlatElements)
        return std::nullopt;
    QPainterPath out;
    out.setFillRule(path.fillRule());
    QPointF current;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.type == QPainterPath::CurveToElement && i + 2 < n) {
            const QPointF end = path.elementAt(i + 2);
            if (!AddCubic(out, current, e, path.elementAt(i + 1), end, sx, sy))
                return std::nullopt;
            current = end;
            i += 2;
            continue;
        }
        if (e.type == QPainterPath::MoveToElement)
            out.moveTo(e);
        else
            out.lineTo(e); // a line, or the stray remains of a curve cut short
        current = e;
    }
    return out;
}

std::optional<QPainterPath> FlatArea(const QPainterPath &area, qreal sx, qreal sy)
{
    if (!Manageable(area, sx, sy))
        return std::nullopt;
    return Kept(KeyOf(area, {0, sx, sy, qreal(area.fillRule())}), [&] { return FlattenedPath(area, sx, sy); });
}

std::optional<QPainterPath> FlatStroke(const QPainterPath &centre, const QPen &pen, qreal sx, qreal sy)
{
    if (pen.style() != Qt::SolidLine || !Manageable(centre, sx, sy) || !(pen.widthF() > 0 && pen.widthF() < kMaxReach))
        return std::nullopt;
    const QByteArray key =
        KeyOf(centre, {1, sx, sy, pen.widthF(), qreal(pen.capStyle()), qreal(pen.joinStyle()), pen.miterLimit()});
    return Kept(key, [&]() -> std::optional<QPainterPath> {
        QPainterPathStroker stroker;
        stroker.setWidth(pen.widthF());
        stroker.setCapStyle(pen.capStyle());
        stroker.setJoinStyle(pen.joinStyle());
        stroker.setMiterLimit(pen.miterLimit());
        // the painter's own stroker follows curves this closely for a device of that scale
        const qreal scale = std::sqrt(std::abs(sx * sy));
        stroker.setCurveThreshold(0.25 / scale);
        std::optional<QPainterPath> flat = FlattenedPath(stroker.createStroke(centre), sx, sy);
        if (flat)
            flat->setFillRule(Qt::WindingFill);
        return flat;
    });
}

void ForgetFlatOutlines()
{
    Store().clear();
}

} // namespace qm
