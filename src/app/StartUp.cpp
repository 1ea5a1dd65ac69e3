// StartUp: version and title and the start-up steps before the main window.
#include "app/StartUp.h"

#include "app/Settings.h"
#include "app/SingleInstance.h"
#include "platform/Home.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace qm {

QString VersionText()
{
    return QStringLiteral("3.2i");
}

QString ApplicationTitle()
{
    return QStringLiteral("Quillmark");
}

QString HelpFileName()
{
    return HomeFile(QStringLiteral("QM.HLP"));
}

void SetApplicationNames()
{
    QCoreApplication::setApplicationName(ApplicationTitle());
    QCoreApplication::setApplicationVersion(VersionText());
    // no display name: the window system would append it to every window title, and titles are the captions
    // the desktop entry the windows belong to (its icon and name in docks and task bars)
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setDesktopFileName(QStringLiteral("org.quillmark.Quillmark"));
}

bool BeginStartUp(SingleInstance &instance, const QString &fileToOpen)
{
    if (!instance.Start(fileToOpen))
        return false;
    MigrateOldSettings();
    SetApplicationNames();
    return true;
}

} // namespace qm
