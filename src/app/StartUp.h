// StartUp: the program's version and title and the start-up steps before the main window.
#pragma once

#include "platform/WindowPlacement.h"

#include <QString>

namespace qm {

class SingleInstance;

// "3.2i".
QString VersionText();
// "Quillmark".
QString ApplicationTitle();
// The help file: "QM.HLP" in the program's directory.
QString HelpFileName();

// Gives the application its name and version; it has no display name of its own, so window titles are the
// windows' captions alone.
void SetApplicationNames();

// The steps before the main window is created: when another instance runs, asks it to come forward (and to
// open fileToOpen, an absolute path, when given) and returns false (the program then ends); otherwise moves an older settings file to the current name, names
// the application and returns true. `instance` keeps listening for later starts while the program runs.
bool BeginStartUp(SingleInstance &instance, const QString &fileToOpen = QString());

} // namespace qm
