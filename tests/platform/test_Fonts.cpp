// Tests of the screen's pixels per inch, point-to-pixel heights, face substitution and QFont metrics.
#include "platform/Fonts.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace qm {
namespace {

// The fixture pins the screen at 96 pixels per inch so that the expected heights hold on any
// machine. TearDown passes 0 to drop the override again.
class FontsTest : public ::testing::Test {
protected:
    void SetUp() override { SetScreenPPI(96); }
    void TearDown() override { SetScreenPPI(0); }
};

TEST_F(FontsTest, PointsToHeightUsesTheScreenPixelsPerInch)
{
    EXPECT_EQ(ScreenPPI(), 96);
    // A negative result asks for the character height. It rounds points × ppi / 72 to the nearest
    // pixel: 10 × 96 / 72 = 13.33 gives -13, 8 gives 10.67 and so -11, 12 gives exactly 16, and at
    // 120 ppi 10 points give 16.67 and so -17.
    EXPECT_EQ(PointsToHeight(10), -13);
    EXPECT_EQ(PointsToHeight(8), -11);
    EXPECT_EQ(PointsToHeight(12), -16);
    SetScreenPPI(120);
    EXPECT_EQ(ScreenPPI(), 120);
    EXPECT_EQ(PointsToHeight(10), -17);
    // Zero removes the override, and ScreenPPI then still reports a positive value taken from
    // elsewhere.
    SetScreenPPI(0);
    EXPECT_GT(ScreenPPI(), 0);
}

TEST_F(FontsTest, WindowsFacesResolveToMetricCompatibleFamilies)
{
    // Lookup ignores case, as the lowercase "arial" shows. A face with no substitute, such as
    // DejaVu Sans, comes back unchanged.
    EXPECT_EQ(SubstituteFamily(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(SubstituteFamily(QStringLiteral("arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(SubstituteFamily(QStringLiteral("Times New Roman")), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(SubstituteFamily(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(SubstituteFamily(QStringLiteral("Wingdings")), QStringLiteral("Symbola"));
    EXPECT_EQ(SubstituteFamily(QStringLiteral("Zapf Dingbats")), QStringLiteral("D050000L"));
    // Only the start of the name is checked, so any family beginning "Standard Symbols PS" passes.
    EXPECT_TRUE(SubstituteFamily(QStringLiteral("Symbol")).startsWith(QStringLiteral("Standard Symbols PS")));
    EXPECT_EQ(SubstituteFamily(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
    // the font really found is the substitute
    EXPECT_EQ(QFontInfo(MakeQFont(QStringLiteral("Arial"), -13, {})).family(), QStringLiteral("Liberation Sans"));
}

TEST_F(FontsTest, Arial10PointMetricsMatchTheClassicCell)
{
    // A negative height becomes the QFont pixel size directly: -13 from 10 points gives pixelSize
    // 13.
    const QFont f = MakeQFont(QStringLiteral("Arial"), PointsToHeight(10), {});
    EXPECT_EQ(f.pixelSize(), 13);
    const QFontMetrics fm(f);
    const int cell = fm.ascent() + fm.descent();
    // The measured values go into the test report, so a machine whose fonts fail the checks below
    // shows what it got.
    RecordProperty("cell", cell);
    RecordProperty("internalLeading", cell - f.pixelSize());
    RecordProperty("externalLeading", fm.leading());
    // With Liberation Sans, 13 pixels give a 15-pixel cell: 2 pixels of internal leading and no
    // external leading.
    EXPECT_EQ(cell, 15);
    EXPECT_EQ(cell - f.pixelSize(), 2);
    EXPECT_EQ(fm.leading(), 0);
}

TEST_F(FontsTest, PositiveHeightAsksForTheCellHeight)
{
    // A positive height names the whole cell (ascent plus descent). The pixel size then has to
    // come out smaller so the font fills exactly that cell.
    for (int cell : {15, 20, 37}) {
        const QFont f = MakeQFont(QStringLiteral("Arial"), cell, {});
        const QFontMetrics fm(f);
        EXPECT_EQ(fm.ascent() + fm.descent(), cell) << "cell " << cell;
        EXPECT_LT(f.pixelSize(), cell);
    }
}

TEST_F(FontsTest, StylesAndPitchReachTheQFont)
{
    const QFont f = MakeQFont(QStringLiteral("Arial"), -20, TFontStyles(fsBold) | fsItalic | fsUnderline | fsStrikeOut);
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_TRUE(f.strikeOut());
    const QFont plain = MakeQFont(QStringLiteral("Arial"), -20, {});
    EXPECT_FALSE(plain.bold() || plain.italic() || plain.underline() || plain.strikeOut());
    const QFont fixed = MakeQFont(QStringLiteral("Courier New"), -20, {}, fpFixed);
    EXPECT_TRUE(QFontInfo(fixed).fixedPitch());
}

TEST_F(FontsTest, AbsurdHeightsAreHeldAtADrawableSize)
{
    // Extreme heights are clamped to 20000 pixels, in both directions. Zero falls back to 8
    // points, which is 11 pixels at the fixture's 96 ppi.
    EXPECT_EQ(MakeQFont(QStringLiteral("Arial"), -2000000000, {}).pixelSize(), 20000);
    EXPECT_LE(MakeQFont(QStringLiteral("Arial"), 2000000000, {}).pixelSize(), 20000);
    EXPECT_EQ(MakeQFont(QStringLiteral("Arial"), 0, {}).pixelSize(), 11); // the default 8 points
}

TEST_F(FontsTest, TFontHeightFollowsPoints)
{
    TFont font;
    // A new TFont starts at 8 points. Setting the size in points changes Height to the matching
    // negative pixel value at 96 ppi.
    EXPECT_EQ(font.Height(), -11);
    font.SetSize(10);
    EXPECT_EQ(font.Height(), -13);
    EXPECT_EQ(font.Size(), 10);
    const QFont q = MakeQFont(font);
    EXPECT_EQ(q.pixelSize(), 13);
}

} // namespace
} // namespace qm
