// Rounding helpers: round half to even, trunc, div toward zero, MulDiv, in the precisions the design uses.
#pragma once

#include <cmath>
#include <cstdint>

namespace qm {

// Nearest integer, halves to the even neighbour (the FPU's default rounding).
inline long long Round(long double v) { return static_cast<long long>(std::nearbyintl(v)); }
inline long long Round(double v) { return static_cast<long long>(std::nearbyint(v)); }
inline long long Round(float v) { return static_cast<long long>(std::nearbyintf(v)); }

// Drops the fraction toward zero.
inline long long Trunc(long double v) { return static_cast<long long>(v); }
inline long long Trunc(double v) { return static_cast<long long>(v); }
inline long long Trunc(float v) { return static_cast<long long>(v); }

// Integer division truncating toward zero (C++ already does; named for clarity at call sites).
inline int Div(int a, int b) { return a / b; }

// a × b / c with a 64-bit intermediate, rounded to the nearest, halves away from zero; −1 when c is 0.
inline int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long p = static_cast<long long>(a) * b;
    long long q = p / c;
    const long long r = p % c;
    // compare 2|r| with |c| so that halves go away from zero
    const long long ar = r < 0 ? -r : r;
    const long long ac = c < 0 ? -static_cast<long long>(c) : c;
    if (2 * ar >= ac)
        q += ((p < 0) != (c < 0)) ? -1 : 1;
    return static_cast<int>(q);
}

// The value 0.01 as extended precision holds it: the nearest value, just below one hundredth.
inline constexpr long double kHundredth = 0.01L;

} // namespace qm
