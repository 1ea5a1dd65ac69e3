// Tests of StartUp: version and title, the start-up steps and the centring of windows.
#include "app/StartUp.h"

#include "app/SingleInstance.h"
#include "platform/Home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace qm;

namespace {

TEST(StartUpTest, VersionTitleAndHelpFile)
{
    EXPECT_EQ(VersionText(), "3.2i");
    EXPECT_EQ(ApplicationTitle(), "Quillmark");
    QTemporaryDir home;
    SetHomeDir(home.path());
    EXPECT_EQ(HelpFileName(), QDir(home.path()).filePath("QM.HLP"));
    SetHomeDir(QString());
}

TEST(StartUpTest, DialogsAreCentredOverTheMainWindowOrTheScreen)
{
    struct Case {
        QRect dialog, main;
        bool maximized;
        QPoint at;
    };
    const QRect screen(0, 0, 1024, 768);
    const Case cases[] = {
        {QRect(0, 0, 300, 200), QRect(100, 50, 602, 410), false, QPoint(251, 155)},
        {QRect(0, 0, 301, 201), QRect(100, 50, 602, 410), false, QPoint(250, 154)},  // halves truncated
        {QRect(0, 0, 700, 500), QRect(100, 50, 602, 410), false, QPoint(51, 5)},
        {QRect(0, 0, 705, 505), QRect(0, 0, 602, 410), false, QPoint(-51, -47)},     // toward zero
        {QRect(0, 0, 300, 200), QRect(100, 50, 602, 410), true, QPoint(362, 284)},
        {QRect(0, 0, 301, 201), QRect(100, 50, 602, 410), true, QPoint(361, 283)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CentreDialog(c.dialog, c.main, c.maximized, screen), c.at) << c.dialog.width();
    EXPECT_EQ(CentreOnScreen(QSize(400, 300), QRect(1024, 0, 800, 600)), QPoint(1224, 150));
}

TEST(StartUpTest, StartUpMovesOldSettingsAndNamesTheApplication)
{
    QTemporaryDir home;
    SetHomeDir(home.path());
    {
        QFile old(QDir(home.path()).filePath("qm2.ini"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[User]\nUseMM=1\n");
    }
    const QString name = QStringLiteral("quillmark-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    SingleInstance first(name);
    EXPECT_TRUE(BeginStartUp(first));
    EXPECT_TRUE(QFile::exists(QDir(home.path()).filePath("QM.INI")));
    EXPECT_EQ(QCoreApplication::applicationName(), "Quillmark");
    EXPECT_EQ(QCoreApplication::applicationVersion(), "3.2i");

    // A second start ends before touching anything.
    QFile::remove(QDir(home.path()).filePath("QM.INI"));
    {
        QFile old(QDir(home.path()).filePath("qm2.ini"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    SingleInstance second(name);
    EXPECT_FALSE(BeginStartUp(second));
    EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath("QM.INI")));
    SetHomeDir(QString());
}

} // namespace
