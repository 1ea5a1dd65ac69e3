// WindowPlacement: saved window rectangles, keeping them on the screen, and centring windows and dialogs.
#pragma once

#include "platform/IniFile.h"

#include <QDebug>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace qm {

// A window's normal (restored) rectangle in screen pixels, right and bottom edges exclusive, and whether it
// was maximized. Bottom 0 means no placement was stored.
struct WindowPlacement {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool Maximized = false;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const WindowPlacement &) const = default;
};
QDebug operator<<(QDebug debug, const WindowPlacement &placement);

// What restoring a placement does: maximize the window, or give it this rectangle.
struct PlacementPlan {
    bool Maximize = false;
    WindowPlacement Rect;
    bool operator==(const PlacementPlan &) const = default;
};

// The section a window's placement is kept in: class name + "_Placement", followed by the pixels per inch
// when they are above 96 ("TQMMainScreen_Placement120").
QString PlacementSection(const QString &className, int pixelsPerInch);
// A stored placement (keys Left, Top, Right, Bottom, Maximized); Maximized defaults to the window's design
// state, the others to 0.
WindowPlacement ReadPlacement(const IniFile &ini, const QString &section, bool designMaximized = false);
void WritePlacement(IniFile &ini, const QString &section, const WindowPlacement &placement);
// The same in the settings file; SavePlacement fails with "Unable to write to " + the file name in *error.
WindowPlacement LoadPlacement(const QString &section, bool designMaximized = false);
bool SavePlacement(const QString &section, const WindowPlacement &placement, QString *error = nullptr);

// Keeps a rectangle on the screen: one whose right edge lies beyond the screen's is moved left until it
// ends there, then one whose left edge lies before the screen's is moved right to start one pixel inside;
// the same vertically. The size never changes.
WindowPlacement ClampToScreen(const WindowPlacement &rect, const QRect &screen);
// Whether a stored rectangle can be applied: one is stored, it is not damaged, and it is at least the
// window's minimum size (a smaller one would open a window too small to use).
bool PlacementUsable(const WindowPlacement &stored, const QSize &minimum = QSize());
// How a window is restored from a stored placement: maximized when Maximized is set; otherwise the stored
// rectangle, or (when none is stored, it is damaged or smaller than `minimum`) the window's current
// rectangle centred on the screen, kept on the screen. `current` is the window's rectangle before restoring.
PlacementPlan PlanRestore(const WindowPlacement &stored, const WindowPlacement &current, const QRect &screen,
                          const QSize &minimum = QSize());

// A QRect (inclusive right and bottom) as a placement rectangle and back.
WindowPlacement PlacementFromRect(const QRect &rect, bool maximized = false);
QRect RectFromPlacement(const WindowPlacement &placement);

// Where a window of the given size goes in the middle of the screen rectangle (halves truncated).
QPoint CentreOnScreen(const QSize &size, const QRect &screen);
// Where a dialog goes: in the middle of the main window, or in the middle of the screen when the main
// window is maximized (halves truncated toward zero).
QPoint CentreDialog(const QRect &dialog, const QRect &mainWindow, bool mainMaximized, const QRect &screen);

} // namespace qm
