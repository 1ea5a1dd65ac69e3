// Named and system colours.
#include "platform/Color.h"

#include <array>

namespace qm {
namespace {

struct NamedColor {
    TColor value;
    const char *name;
};

// The order is the one the stream's identifier map uses: the first match wins.
constexpr std::array<NamedColor, 42> kNamed{{
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"}, {clBackground, "clBackground"}, {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"}, {clMenu, "clMenu"}, {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"}, {clMenuText, "clMenuText"}, {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"}, {clActiveBorder, "clActiveBorder"}, {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"}, {clBtnShadow, "clBtnShadow"}, {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"}, {clInactiveCaptionText, "clInactiveCaptionText"}, {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clInfoText, "clInfoText"}, {clInfoBk, "clInfoBk"}, {clNone, "clNone"},
}};

// The classic desktop scheme, indexed by system colour number.
constexpr std::array<TColor, 25> kSystem{{
    RGBColor(0xC0, 0xC0, 0xC0), // scroll bar
    RGBColor(0x00, 0x80, 0x80), // desktop
    RGBColor(0x00, 0x00, 0x80), // active caption
    RGBColor(0x80, 0x80, 0x80), // inactive caption
    RGBColor(0xC0, 0xC0, 0xC0), // menu
    RGBColor(0xFF, 0xFF, 0xFF), // window
    RGBColor(0x00, 0x00, 0x00), // window frame
    RGBColor(0x00, 0x00, 0x00), // menu text
    RGBColor(0x00, 0x00, 0x00), // window text
    RGBColor(0xFF, 0xFF, 0xFF), // caption text
    RGBColor(0xC0, 0xC0, 0xC0), // active border
    RGBColor(0xC0, 0xC0, 0xC0), // inactive border
    RGBColor(0x80, 0x80, 0x80), // app work space
    RGBColor(0x00, 0x00, 0x80), // highlight
    RGBColor(0xFF, 0xFF, 0xFF), // highlight text
    RGBColor(0xC0, 0xC0, 0xC0), // button face
    RGBColor(0x80, 0x80, 0x80), // button shadow
    RGBColor(0x80, 0x80, 0x80), // grey text
    RGBColor(0x00, 0x00, 0x00), // button text
    RGBColor(0xC0, 0xC0, 0xC0), // inactive caption text
    RGBColor(0xFF, 0xFF, 0xFF), // button highlight
    RGBColor(0x00, 0x00, 0x00), // 3-D dark shadow
    RGBColor(0xDF, 0xDF, 0xDF), // 3-D light
    RGBColor(0x00, 0x00, 0x00), // tooltip text
    RGBColor(0xFF, 0xFF, 0xE1), // tooltip background
}};

} // namespace

TColor ColorToRGB(TColor c)
{
    const auto u = static_cast<std::uint32_t>(c);
    if (u & 0x80000000u) {
        const auto index = u & 0xFF;
        return index < kSystem.size() ? kSystem[index] : clBlack;
    }
    if (c == clNone)
        return clWhite;
    return static_cast<TColor>(u & 0x00FFFFFF);
}

QColor ToQColor(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor FromQColor(const QColor &c)
{
    return RGBColor(c.red(), c.green(), c.blue());
}

std::optional<QString> ColorToIdent(TColor c)
{
    for (const auto &n : kNamed)
        if (n.value == c)
            return QString::fromLatin1(n.name);
    return std::nullopt;
}

std::optional<TColor> IdentToColor(const QString &ident)
{
    for (const auto &n : kNamed)
        if (ident.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.value;
    return std::nullopt;
}

} // namespace qm
