// Tests of colour identifiers, system colour resolution and the Qt conversions.
#include "platform/Color.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Each identifier produced by ColorToIdent must parse back to the same value through IdentToColor.
TEST(ColorIdent, NamedColoursRoundTrip)
{
    // The list mixes basic colours, system colours (clBtnFace, clWindowText, clInfoBk) and clNone,
    // so the round trip covers each kind of named value.
    const TColor named[] = {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clGray, clSilver,
                            clRed, clLime, clYellow, clBlue, clFuchsia, clAqua, clWhite, clBtnFace,
                            clWindowText, clInfoBk, clNone};
    for (TColor c : named) {
        const auto ident = ColorToIdent(c);
        // ASSERT rather than EXPECT ends the test on the first colour without a name, before the
        // next line dereferences an empty optional.
        ASSERT_TRUE(ident.has_value()) << std::hex << c;
        EXPECT_EQ(IdentToColor(*ident), c) << ident->toStdString();
    }
    // Output keeps the mixed-case spelling, even though parsing ignores case.
    EXPECT_EQ(ColorToIdent(clRed), QStringLiteral("clRed"));
    EXPECT_EQ(ColorToIdent(clNone), QStringLiteral("clNone"));
    EXPECT_EQ(ColorToIdent(clWindowText), QStringLiteral("clWindowText"));
}

TEST(ColorIdent, IdentifiersIgnoreCase)
{
    EXPECT_EQ(IdentToColor(QStringLiteral("CLRED")), clRed);
    EXPECT_EQ(IdentToColor(QStringLiteral("clbtnface")), clBtnFace);
    EXPECT_EQ(IdentToColor(QStringLiteral("ClNoNe")), clNone);
}

TEST(ColorIdent, UnnamedValuesAndUnknownIdentsHaveNone)
{
    // RGB(1, 2, 3) has no name, so it yields no identifier, and a null string finds no colour,
    // just like an unknown name.
    EXPECT_FALSE(ColorToIdent(RGBColor(1, 2, 3)).has_value());
    EXPECT_FALSE(IdentToColor(QStringLiteral("clMauve")).has_value());
    EXPECT_FALSE(IdentToColor(QString()).has_value());
}

TEST(ColorValues, RedLivesInTheLowByte)
{
    // Red sits in the lowest byte: red 0x12, green 0x34 and blue 0x56 pack to 0x563412. FromQColor
    // packs a QColor the same way.
    EXPECT_EQ(RGBColor(0x12, 0x34, 0x56), 0x563412);
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(clNavy), QColor(0, 0, 128));
    EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56)), 0x563412);
}

TEST(ColorValues, SystemColoursResolveToTheClassicScheme)
{
    // System colours resolve to fixed values such as silver for clBtnFace and navy for
    // clHighlight. A plain colour like clRed passes through unchanged.
    EXPECT_EQ(ColorToRGB(clBtnFace), RGBColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
    EXPECT_EQ(ColorToRGB(clHighlight), RGBColor(0, 0, 0x80));
    EXPECT_EQ(ToQColor(clBtnShadow), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(ColorToRGB(clRed), clRed);
}

} // namespace
} // namespace qm
