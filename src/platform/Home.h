// The program's directory: where settings, scratch files and the catalogue live.
#pragma once

#include <QString>

namespace qm {

// The program's home folder: set by SetHomeDir (from --home DIR), else $QUILLMARK_HOME, else the folder of
// the executable. No trailing separator.
QString HomeDir();
void SetHomeDir(const QString &dir);

// Where files the program writes live: the home folder when writable, else $XDG_CONFIG_HOME/Quillmark
// (created on demand).
QString WritableDir();

// A file of the program's directory for reading (home folder) and for writing (writable folder).
QString HomeFile(const QString &name);
QString WritableFile(const QString &name);

} // namespace qm
