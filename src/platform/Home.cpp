// The program's directory.
#include "platform/Home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace qm {
namespace {
// Holds the folder set by SetHomeDir, already made absolute; an empty value means no override, so
// HomeDir falls through to the environment and install checks.
QString &override_()
{
    static QString dir;
    return dir;
}

QString executableDir()
{
    // Without a QCoreApplication the application path is not available, so the current directory
    // stands in for the executable's folder.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString installedDataDir()
{
    // From P/bin this gives P/share/quillmark, because cleanPath collapses the "..".
    return QDir::cleanPath(executableDir() + QStringLiteral("/../share/quillmark"));
}

QString configDir()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    const QString dir = config + QStringLiteral("/Quillmark");
    // Creates the folder on every call, so callers can write into the returned path straight away.
    QDir().mkpath(dir);
    return dir;
}

bool isWritable(const QString &dir)
{
    if (!QFileInfo(dir).isDir())
        return false;
    // Opening a temporary file proves the folder takes writes, and the probe file is removed when
    // it goes out of scope.
    QTemporaryFile probe(dir + QStringLiteral("/.qm-write-XXXXXX"));
    return probe.open();
}
} // namespace

QString HomeDir()
{
    // Order of precedence: the override, then $QUILLMARK_HOME, then the config folder for an
    // installed program, then the executable's folder.
    if (!override_().isEmpty())
        return override_();
    const QString env = qEnvironmentVariable("QUILLMARK_HOME");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    if (IsInstalled())
        return configDir();
    return executableDir();
}

void SetHomeDir(const QString &dir)
{
    override_() = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}

QString WritableDir()
{
    const QString home = HomeDir();
    if (isWritable(home))
        return home;
    return configDir();
}

QString HomeFile(const QString &name)
{
    return HomeDir() + QLatin1Char('/') + name;
}

QString WritableFile(const QString &name)
{
    return WritableDir() + QLatin1Char('/') + name;
}

bool IsInstalled()
{
    // A portable copy carries its catalogue beside the executable; an installed one keeps it in share/.
    const QString exe = executableDir();
    // All three must hold, so a QMTPL.dat beside the executable marks a portable copy even when it
    // sits in a folder named bin.
    return QFileInfo(exe).fileName() == QLatin1String("bin") && QFileInfo(installedDataDir()).isDir()
        && !QFileInfo::exists(exe + QStringLiteral("/QMTPL.dat"));
}

QString DataFile(const QString &name)
{
    const QString candidates[] = {
        HomeDir(),
        executableDir(),
        installedDataDir(),
#ifdef QM_SOURCE_DATA_DIR
        QStringLiteral(QM_SOURCE_DATA_DIR),
#endif
    };
    // The first existing path wins, and HomeDir comes first, so a copy in the home folder shadows
    // the shipped one.
    for (const QString &dir : candidates) {
        const QString path = dir + QLatin1Char('/') + name;
        if (QFileInfo::exists(path))
            return path;
    }
    return HomeFile(name);
}

QString UserFilesDir()
{
    // These are exactly the conditions under which HomeDir returns the config folder; only then is
    // the user's home folder used instead.
    if (override_().isEmpty() && qEnvironmentVariableIsEmpty("QUILLMARK_HOME") && IsInstalled())
        return QDir::homePath();
    return HomeDir();
}

} // namespace qm
