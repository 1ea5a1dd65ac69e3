// What the RTF codec and the rich text engine share: units and the extra format property they carry.
#pragma once

#include <QTextFormat>

#include <cmath>

namespace qm {

// The Windows character set of a run's font (\fcharsetN), kept where it is not 0 (ANSI).
inline constexpr int kRtfCharsetProperty = QTextFormat::UserProperty + 1;

// Font sizes are held to 1638 points (\fs3276), the largest a word processor takes.
inline constexpr int kMaxHalfPoints = 3276;

// Paragraph lengths in the document are pixels at 96 per inch; RTF gives them in twips.
inline double TwipsToPixels(int twips)
{
    return twips / 15.0;
}

inline int PixelsToTwips(double pixels)
{
    return static_cast<int>(std::lround(pixels * 15.0));
}

} // namespace qm
