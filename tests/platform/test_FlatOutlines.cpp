// Flattened outlines: how close the lines stay to the curves, what is declined, and that a kept stroke covers what
// the painter's own stroke covers.
#include "platform/FlatOutlines.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qm {
namespace {

QPointF Cubic(const QPointF &p0, const QPointF &p1, const QPointF &p2, const QPointF &p3, qreal t)
{
    const qreal u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

struct Segment {
    QPointF p0, p1, p2, p3; // a line is a cubic with its control points on it
};

// The curves and lines of a path.
QVector<Segment> SegmentsOf(const QPainterPath &path)
{
    QVector<Segment> out;
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isCurveTo()) {
            out.append({current, e, path.elementAt(i + 1), path.elementAt(i + 2)});
            current = path.elementAt(i + 2);
            i += 2;
            continue;
        }
        if (e.isLineTo())
            out.append({current, current, QPointF(e), QPointF(e)});
        current = e;
    }
    return out;
}

// The distance in device pixels from a point to the nearest point of the segments: the nearest of 200 points along
// each, then narrowed down around it.
qreal DeviceDistance(const QVector<Segment> &segments, QPointF p, qreal sx, qreal sy)
{
    const auto distance = [&](const Segment &s, qreal t) {
        const QPointF q = Cubic(s.p0, s.p1, s.p2, s.p3, std::clamp<qreal>(t, 0, 1));
        return std::hypot((p.x() - q.x()) * sx, (p.y() - q.y()) * sy);
    };
    qreal best = std::numeric_limits<qreal>::max();
    for (const Segment &s : segments) {
        int nearest = 0;
        for (int k = 1; k <= 200; ++k)
            if (distance(s, k / 200.0) < distance(s, nearest / 200.0))
                nearest = k;
        qreal lo = (nearest - 1) / 200.0, hi = (nearest + 1) / 200.0;
        for (int step = 0; step < 60; ++step) {
            const qreal a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
            if (distance(s, a) < distance(s, b))
                hi = b;
            else
                lo = a;
        }
        best = std::min(best, distance(s, (lo + hi) / 2));
    }
    return best;
}

TEST(FlattenedPath, EveryLineStaysWithinATenthOfADevicePixelOfTheCurve)
{
    struct Case {
        const char *shape;
        qreal sx, sy;
    };
    const Case cases[] = {{"ellipse", 1, 1}, {"ellipse", 2, 2}, {"ellipse", 1.25, 1.25}, {"ellipse", 3, 1},
                          {"rounded", 1.5, 1.5}, {"rounded", 8, 8}, {"s-curve", 1, 1}, {"s-curve", 4, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape << " at " << c.sx << " x " << c.sy);
        QPainterPath path;
        if (QByteArray(c.shape) == "ellipse") {
            path.addEllipse(QRectF(3.5, 2.5, 61, 37));
        } else if (QByteArray(c.shape) == "rounded") {
            path.addRoundedRect(QRectF(0.5, 0.5, 50, 30), 12, 9);
        } else {
            path.moveTo(0, 0);
            path.cubicTo(80, -40, -20, 90, 70, 60);
        }
        const std::optional<QPainterPath> flat = FlattenedPath(path, c.sx, c.sy);
        ASSERT_TRUE(flat);
        EXPECT_EQ(flat->fillRule(), path.fillRule());
        const QVector<Segment> truth = SegmentsOf(path);
        qreal worst = 0;
        int lines = 0;
        QPointF current;
        for (int i = 0; i < flat->elementCount(); ++i) {
            const QPainterPath::Element e = flat->elementAt(i);
            ASSERT_FALSE(e.isCurveTo());
            if (e.isLineTo()) {
                ++lines;
                for (int k = 0; k <= 8; ++k) {
                    const QPointF p = current + (QPointF(e) - current) * (k / 8.0);
                    worst = std::max(worst, DeviceDistance(truth, p, c.sx, c.sy));
                }
            }
            current = e;
        }
        EXPECT_LE(worst, 0.1 + 1e-6);
        EXPECT_GT(lines, 8);
    }
}

TEST(FlattenedPath, PathsTooLargeToCutIntoLinesAreDeclinedQuickly)
{
    // a curve bulging a billion pixels would take millions of lines; far-off and broken numbers the same
    QPainterPath huge;
    huge.moveTo(0, 0);
    huge.cubicTo(1e9, 0, 0, 1e9, 1, 1);
    EXPECT_FALSE(FlattenedPath(huge, 1, 1));
    EXPECT_FALSE(FlatArea(huge, 1, 1));

    QPainterPath far;
    far.addEllipse(QRectF(1e7, 1e7, 20, 20));
    EXPECT_FALSE(FlatArea(far, 1, 1));
    QPen pen(Qt::black, 3);
    EXPECT_FALSE(FlatStroke(far, pen, 2, 2));

    // broken numbers: the path keeps none of them, and a broken scale is declined
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN(), inf = std::numeric_limits<qreal>::infinity();
    QPainterPath broken;
    broken.moveTo(0, 0);
    broken.cubicTo(nan, 0, 5, inf, 9, 9);
    broken.lineTo(4, 4);
    const std::optional<QPainterPath> flat = FlatArea(broken, 1, 1);
    ASSERT_TRUE(flat);
    for (int i = 0; i < flat->elementCount(); ++i)
        EXPECT_TRUE(std::isfinite(flat->elementAt(i).x) && std::isfinite(flat->elementAt(i).y));
    QPainterPath small;
    small.addEllipse(QRectF(0, 0, 30, 20));
    EXPECT_FALSE(FlatArea(small, nan, 1));
    EXPECT_FALSE(FlatArea(small, inf, inf));
    EXPECT_FALSE(FlatStroke(small, pen, 1, nan));

    // a small curve on a device of many pixels still fits
    EXPECT_TRUE(FlatArea(small, 4, 4));
}

// The pixels a stroke covers on a white image, drawn by the painter itself or from the kept outline.
QImage Stroked(const QPainterPath &centre, int width, qreal ratio, bool kept)
{
    QImage image(QSize(120, 90) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    QPen pen(Qt::black, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (kept) {
        const std::optional<QPainterPath> outline = FlatStroke(centre, pen, ratio, ratio);
        EXPECT_TRUE(outline);
        if (outline)
            painter.fillPath(*outline, Qt::black);
    } else {
        painter.strokePath(centre, pen);
    }
    return image;
}

TEST(FlatStroke, CoversWhatThePaintersOwnStrokeCoversForEveryWidthAndScale)
{
    // one centre line stroked in turn with every width at every scale: a kept outline handed back for the wrong
    // pen or scale would show as a band of wrong pixels
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(10.5, 10.5, 90, 60));
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(20, 15, 70, 50), 12, 12);
    QPainterPath corner;
    corner.moveTo(15, 80);
    corner.lineTo(60, 12);
    corner.lineTo(105, 80);
    for (const QPainterPath *centre : {&ellipse, &rounded, &corner}) {
        for (qreal ratio : {1.0, 1.5, 2.0}) {
            for (int width : {2, 3, 6, 11}) {
                SCOPED_TRACE(testing::Message() << "width " << width << " at " << ratio);
                const QImage own = Stroked(*centre, width, ratio, false);
                const QImage kept = Stroked(*centre, width, ratio, true);
                int inked = 0, differing = 0;
                for (int y = 0; y < own.height(); ++y)
                    for (int x = 0; x < own.width(); ++x) {
                        inked += own.pixel(x, y) != qRgb(255, 255, 255);
                        differing += own.pixel(x, y) != kept.pixel(x, y);
                    }
                ASSERT_GT(inked, 0);
                // only single pixels along the edges, where the curves are cut into lines differently
                EXPECT_LT(differing, inked / 25 + 4);
                // the inside of the ring stays clear
                EXPECT_EQ(kept.pixel(QPoint(60, 40) * ratio), qRgb(255, 255, 255));
            }
        }
    }
}

} // namespace
} // namespace qm
