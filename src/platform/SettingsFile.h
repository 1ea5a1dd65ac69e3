// SettingsFile: where the settings file QM.INI is read from and written to.
#pragma once

#include "platform/IniFile.h"

#include <QString>

namespace qm {

// "QM.INI".
QString SettingsFileName();
// The file settings are read from: the copy in the writable folder when the home folder is not writable and
// that copy exists, else the one in the program's directory.
QString SettingsReadPath();
// The file settings are written to: in the program's directory, or in the writable folder when that is not
// writable.
QString SettingsWritePath();
// The settings file as it stands now, its file name set to SettingsWritePath, ready to be changed and written.
IniFile OpenSettingsFile();
// Writes the whole file to SettingsWritePath. On failure returns false with "Unable to write to " + the file
// name in *error.
bool WriteSettingsFile(const IniFile &ini, QString *error = nullptr);

} // namespace qm
