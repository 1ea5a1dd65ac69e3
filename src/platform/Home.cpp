// The program's directory.
#include "platform/Home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace qm {
namespace {
QString &override_()
{
    static QString dir;
    return dir;
}

bool isWritable(const QString &dir)
{
    if (!QFileInfo(dir).isDir())
        return false;
    QTemporaryFile probe(dir + QStringLiteral("/.qm-write-XXXXXX"));
    return probe.open();
}
} // namespace

QString HomeDir()
{
    if (!override_().isEmpty())
        return override_();
    const QString env = qEnvironmentVariable("QUILLMARK_HOME");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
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
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    const QString dir = config + QStringLiteral("/Quillmark");
    QDir().mkpath(dir);
    return dir;
}

QString HomeFile(const QString &name)
{
    return HomeDir() + QLatin1Char('/') + name;
}

QString WritableFile(const QString &name)
{
    return WritableDir() + QLatin1Char('/') + name;
}

} // namespace qm
