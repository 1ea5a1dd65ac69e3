// Fonts: the screen's pixels per inch, points to pixel heights, and Windows face names on this system.
#pragma once

#include "platform/Graphics.h"

#include <QFont>

namespace qm {

// The screen's logical pixels per inch: 96 unless the screen says otherwise or a test set it.
int ScreenPPI();
// Overrides the screen's pixels per inch (0 returns to the screen's own value).
void SetScreenPPI(int ppi);

// The negative pixel height of a font of the given points at the screen's pixels per inch.
int PointsToHeight(int points);

// The installed family that stands in for a face name a label file carries ("Arial" → "Liberation Sans"); the
// symbol fonts drawn through a table get their covering font ("Wingdings" → "Symbola").
QString SubstituteFamily(const QString &faceName);

// A QFont for a face name, a classic height (negative: character em height; positive: cell height, both in
// pixels) and a style set. The face name is resolved through SubstituteFamily.
QFont MakeQFont(const QString &faceName, int height, TFontStyles styles, TFontPitch pitch = fpDefault);
QFont MakeQFont(const TFont &font);

} // namespace qm
