// Tests of StartUp: version and title and the start-up steps.
#include "app/StartUp.h"

#include "app/SingleInstance.h"
#include "platform/Home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace qm;

namespace {

// The help file name is expected to be QM.HLP joined onto whatever directory SetHomeDir was given,
// so a temporary directory makes the expected path exact.
TEST(StartUpTest, VersionTitleAndHelpFile)
{
    EXPECT_EQ(VersionText(), "3.2i");
    EXPECT_EQ(ApplicationTitle(), "Quillmark");
    QTemporaryDir home;
    SetHomeDir(home.path());
    EXPECT_EQ(HelpFileName(), QDir(home.path()).filePath("QM.HLP"));
    // Undoes the SetHomeDir above before `home` removes its directory at the end of the test.
    SetHomeDir(QString());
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
    // A random suffix gives each run its own instance name, so a SingleInstance left by another
    // test process cannot turn this first start into a second one.
    const QString name = QStringLiteral("quillmark-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    SingleInstance first(name);
    // The first start succeeds, puts QM.INI in place of the old qm2.ini and names the application.
    EXPECT_TRUE(BeginStartUp(first));
    EXPECT_TRUE(QFile::exists(QDir(home.path()).filePath("QM.INI")));
    EXPECT_EQ(QCoreApplication::applicationName(), "Quillmark");
    EXPECT_EQ(QCoreApplication::applicationVersion(), "3.2i");

    // A second start ends before touching anything.
    QFile::remove(QDir(home.path()).filePath("QM.INI"));
    {
        // qm2.ini is written again because the first start may have moved it away; with QM.INI
        // removed as well, its absence below shows the second start migrated nothing.
        QFile old(QDir(home.path()).filePath("qm2.ini"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    SingleInstance second(name);
    // `first` is still alive here, so a second SingleInstance under the same name makes
    // BeginStartUp give up.
    EXPECT_FALSE(BeginStartUp(second));
    EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath("QM.INI")));
    SetHomeDir(QString());
}

TEST(StartUpTest, TheApplicationLeavesWindowTitlesAsTheirCaptions)
{
    SetApplicationNames();
    // a display name once set would be appended to every title ("CONFIRM — Quillmark"); an unset one
    // follows the application name
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    // Setting only the application name must change the display name too, which shows
    // SetApplicationNames left the display name unset.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    SetApplicationNames();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Quillmark"));
}

} // namespace
