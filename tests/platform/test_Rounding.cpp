// Tests of the rounding helpers: half-even Round, Trunc, MulDiv and the extended-precision hundredth.
#include "platform/Rounding.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

struct RoundCase {
    double value;
    long long expected;
};

class RoundHalfEven : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEven, SameResultInEveryPrecision)
{
    const RoundCase c = GetParam();
    EXPECT_EQ(Round(static_cast<float>(c.value)), c.expected) << "float " << c.value;
    EXPECT_EQ(Round(c.value), c.expected) << "double " << c.value;
    EXPECT_EQ(Round(static_cast<long double>(c.value)), c.expected) << "long double " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Halves, RoundHalfEven,
                         ::testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2}, RoundCase{3.5, 4},
                                           RoundCase{-0.5, 0}, RoundCase{-1.5, -2}, RoundCase{-2.5, -2},
                                           RoundCase{2.4, 2}, RoundCase{2.6, 3}, RoundCase{-2.6, -3},
                                           RoundCase{0.0, 0}));

TEST(Trunc, DropsTheFractionTowardZero)
{
    EXPECT_EQ(Trunc(2.9), 2);
    EXPECT_EQ(Trunc(-2.9), -2);
    EXPECT_EQ(Trunc(2.9f), 2);
    EXPECT_EQ(Trunc(-2.9L), -2);
}

TEST(Trunc, ExtendedHundredthLiesJustBelowOneHundredth)
{
    // 0.01 held in extended precision is a hair below a hundredth, so hundredths turned into a fraction and
    // back truncate one down for some values.
    EXPECT_EQ(Trunc(20 * kHundredth * 100), 19);
    EXPECT_EQ(Trunc(40 * kHundredth * 100), 39);
    EXPECT_EQ(Trunc(25 * kHundredth * 100), 25);
    EXPECT_EQ(Trunc(20 * 0.01 * 100), 20); // double rounds the other way
}

struct MulDivCase {
    int a, b, c, expected;
};

TEST(MulDiv, RoundsHalvesAwayFromZero)
{
    const MulDivCase cases[] = {
        {10, 96, 72, 13},   {10, 120, 72, 17},  {8, 96, 72, 11},     {1, 1, 2, 1},
        {-1, 1, 2, -1},     {3, 1, 2, 2},       {-3, 1, 2, -2},      {5, 1, -2, -3},
        {-5, 1, -2, 3},     {7, 1, 3, 2},       {-7, 1, 3, -2},      {100000, 100000, 100000, 100000},
        {0, 5, 3, 0},       {5, 3, 0, -1},
    };
    for (const MulDivCase &m : cases)
        EXPECT_EQ(MulDiv(m.a, m.b, m.c), m.expected) << m.a << " * " << m.b << " / " << m.c;
}

TEST(Div, TruncatesTowardZero)
{
    EXPECT_EQ(Div(7, 2), 3);
    EXPECT_EQ(Div(-7, 2), -3);
}

} // namespace
} // namespace qm
