// SettingsFile: the location of QM.INI in the program's directory or the writable folder.
#include "platform/SettingsFile.h"

#include "platform/Home.h"

#include <QFileInfo>

namespace qm {

QString SettingsFileName()
{
    return QStringLiteral("QM.INI");
}

// The writable copy wins only when it is a different path and exists as a regular file. Otherwise
// the home path is returned, whether or not that file exists.
QString SettingsReadPath()
{
    const QString home = HomeFile(SettingsFileName());
    const QString writable = SettingsWritePath();
    if (writable != home && QFileInfo(writable).isFile())
        return writable;
    return home;
}

QString SettingsWritePath()
{
    return WritableFile(SettingsFileName());
}

// The content comes from wherever it is read, but the file name is switched, so a later write goes
// to SettingsWritePath.
IniFile OpenSettingsFile()
{
    IniFile ini(SettingsReadPath());
    ini.SetFileName(SettingsWritePath());
    return ini;
}

bool WriteSettingsFile(const IniFile &ini, QString *error)
{
    // The write works on a copy, so the caller's IniFile keeps its own file name.
    IniFile out = ini;
    out.SetFileName(SettingsWritePath());
    return out.UpdateFile(error);
}

} // namespace qm
