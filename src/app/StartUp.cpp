// StartUp: version and title, the start-up steps before the main window, and the centring of windows.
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
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setApplicationDisplayName(ApplicationTitle());
}

bool BeginStartUp(SingleInstance &instance)
{
    if (!instance.Start())
        return false;
    MigrateOldSettings();
    SetApplicationNames();
    return true;
}

QPoint CentreOnScreen(const QSize &size, const QRect &screen)
{
    return QPoint(screen.x() + (screen.width() - size.width()) / 2,
                  screen.y() + (screen.height() - size.height()) / 2);
}

QPoint CentreDialog(const QRect &dialog, const QRect &mainWindow, bool mainMaximized, const QRect &screen)
{
    if (mainMaximized)
        return CentreOnScreen(dialog.size(), screen);
    return QPoint(mainWindow.x() + (mainWindow.width() - dialog.width()) / 2,
                  mainWindow.y() + (mainWindow.height() - dialog.height()) / 2);
}

} // namespace qm
