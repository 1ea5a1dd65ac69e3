// Small value types shared by every layer: points, sizes and rectangles in integer device units.
#pragma once

#include <QDebug>

namespace qm {

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint &, const TPoint &) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize &, const TSize &) = default;
};

// A rectangle whose right and bottom edges lie outside it.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int width() const { return Right - Left; }
    int height() const { return Bottom - Top; }
    bool isZero() const { return Left == 0 && Top == 0 && Right == 0 && Bottom == 0; }
    bool contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    friend bool operator==(const TRect &, const TRect &) = default;
};

// Rectangle from left, top, width and height.
inline TRect Bounds(int l, int t, int w, int h) { return {l, t, l + w, t + h}; }

// True when the rectangles overlap or touch.
inline bool RectsTouch(const TRect &a, const TRect &b)
{
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

// A rectangle in inches, as printing uses.
struct TRectF {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    friend bool operator==(const TRectF &, const TRectF &) = default;
};

inline QDebug operator<<(QDebug d, const TRect &r)
{
    QDebugStateSaver s(d);
    d.nospace() << "TRect(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
    return d;
}

} // namespace qm
