// The program's directory: where settings, scratch files and the catalogue live.
#pragma once

#include <QString>

namespace qm {

// The program's home folder: set by SetHomeDir (from --home DIR), else $QUILLMARK_HOME, else the folder of
// the executable (a portable copy), or $XDG_CONFIG_HOME/Quillmark for an installed program (one whose
// executable lies in P/bin with its data in P/share/quillmark). No trailing separator.
QString HomeDir();
void SetHomeDir(const QString &dir);

// Where files the program writes live: the home folder when writable, else $XDG_CONFIG_HOME/Quillmark
// (created on demand).
QString WritableDir();

// A file of the program's directory for reading (home folder) and for writing (writable folder).
QString HomeFile(const QString &name);
QString WritableFile(const QString &name);

// Whether the program runs from an installation (P/bin beside P/share/quillmark) rather than a portable folder.
bool IsInstalled();

// A data file or folder shipped with the program (catalogue, help, tables): the first that exists of the home
// folder, the executable's folder, the installed P/share/quillmark, and the source tree's data folder (tests
// and uninstalled builds). When none has it, the name in the home folder.
QString DataFile(const QString &name);

// Where the user's own label files are opened and saved by default: the home folder of a portable copy, the
// user's home folder for an installed program.
QString UserFilesDir();

} // namespace qm
