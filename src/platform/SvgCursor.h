// The program's own mouse cursors, drawn from SVG text.
#pragma once

#include <QByteArray>
#include <QCursor>

namespace qm {

// A 32 × 32 cursor drawn from an SVG picture of that size, with its hot spot at (hotX, hotY).
QCursor CursorFromSvg(const QByteArray &svg, int hotX, int hotY);

} // namespace qm
