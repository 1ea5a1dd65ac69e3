// Outlines cut into straight lines for a raster device, and kept between paints.
//
// Stroking a wide pen and cutting curves into lines at the device's resolution is most of what a repaint of the
// design panel costs, and the panel repaints the same shapes again and again (and more finely on a high-resolution
// screen). These functions do that work once per shape, pen and device scale; a bounded store of the most recently
// used results, one per thread, hands them back after that.
#pragma once

#include <QPainterPath>

#include <optional>

class QPen;

namespace qm {

// The most lines a flattened path may have.
constexpr int kMaxFlatElements = 1 << 16;

// The path with every curve replaced by straight lines that stay within a tenth of a device pixel of it, for a
// device of `sx` × `sy` pixels per unit of the path; the fill rule is kept. Nothing when that would take more than
// kMaxFlatElements lines.
std::optional<QPainterPath> FlattenedPath(const QPainterPath &path, qreal sx, qreal sy);

// FlattenedPath of `area`, from the store when it was asked for before. Nothing, too, for a path too long to be
// worth keeping (long texts as glyph outlines) or reaching far beyond any device: the painter's own drawing of the
// curves, which clips them, is the better way then.
std::optional<QPainterPath> FlatArea(const QPainterPath &area, qreal sx, qreal sy);

// The area a solid, non-cosmetic `pen` covers when it strokes `centre` on that device, flattened as above (winding
// fill), from the store when it was asked for before. Nothing for a styled pen: its dashes are left to the painter,
// which keeps them in step with the device's pixels.
std::optional<QPainterPath> FlatStroke(const QPainterPath &centre, const QPen &pen, qreal sx, qreal sy);

// Empties this thread's store (the next paint of every shape makes its outlines again).
void ForgetFlatOutlines();

} // namespace qm
