// StartUp: the program's version and title, the start-up steps before the main window, and window centring.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace qm {

class SingleInstance;

// "3.2i".
QString VersionText();
// "Quillmark".
QString ApplicationTitle();
// The help file: "QM.HLP" in the program's directory.
QString HelpFileName();

// Gives the application its name, display name and version.
void SetApplicationNames();

// The steps before the main window is created: when another instance runs, asks it to come forward and
// returns false (the program then ends); otherwise moves an older settings file to the current name, names
// the application and returns true. `instance` keeps listening for later starts while the program runs.
bool BeginStartUp(SingleInstance &instance);

// Where a window of the given size goes in the middle of the screen rectangle (halves truncated).
QPoint CentreOnScreen(const QSize &size, const QRect &screen);
// Where a dialog goes: in the middle of the main window, or in the middle of the screen when the main
// window is maximized (halves truncated toward zero).
QPoint CentreDialog(const QRect &dialog, const QRect &mainWindow, bool mainMaximized, const QRect &screen);

} // namespace qm
