// Tests of Settings: QM.INI keys and defaults, recent files and the old settings file.
#include "app/Settings.h"

#include "platform/Home.h"
#include "PrintTo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qm;

namespace {

// Each test gets an empty temporary home, set through SetHomeDir, where QM.INI is read and
// written; TearDown clears it again.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        SetHomeDir(home.path());
    }
    void TearDown() override { SetHomeDir(QString()); }

    QString homeFile(const QString &name) const { return QDir(home.path()).filePath(name); }

    static void writeBytes(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Gives an empty array when the file cannot be opened.
    static QByteArray readBytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir home;
};

// The hand-written file in the second test spells out these same values in INI form, so the two
// must load equal.
Settings changedSettings()
{
    Settings s;
    s.TopMarginNudge = -4;
    s.LeftMarginNudge = 2;
    s.VerticalSpacing = 8;
    s.HorizontalSpacing = -8;
    s.UseMM = true;
    s.FileOpenLastPath = QStringLiteral("/data/labels in use");
    s.FileSaveLastPath = QStringLiteral("/data/saved");
    s.DefaultFontName = QStringLiteral("Times New Roman");
    s.DefaultFontSize = 14;
    s.DefaultFontBold = true;
    s.DefaultFontItalic = true;
    s.DefaultFontUnderline = true;
    s.ShowHints = false;
    return s;
}

TEST_F(SettingsTest, WithoutAFileEveryKeyHasItsDefault)
{
    // With no QM.INI every field is its default, both paths default to the home folder, and
    // loading does not create the file.
    const Settings s = LoadSettings();
    EXPECT_EQ(s, DefaultSettings());
    EXPECT_EQ(s.TopMarginNudge, 0);
    EXPECT_EQ(s.HorizontalSpacing, 0);
    EXPECT_FALSE(s.UseMM);
    EXPECT_EQ(s.FileOpenLastPath, home.path());
    EXPECT_EQ(s.FileSaveLastPath, home.path());
    EXPECT_EQ(s.DefaultFontName, "Arial");
    EXPECT_EQ(s.DefaultFontSize, 10);
    EXPECT_FALSE(s.DefaultFontBold || s.DefaultFontItalic || s.DefaultFontUnderline);
    EXPECT_TRUE(s.ShowHints);
    EXPECT_TRUE(LoadRecentFiles().isEmpty());
    EXPECT_FALSE(QFile::exists(homeFile("QM.INI")));
}

TEST_F(SettingsTest, AHandWrittenFileIsReadUnderItsSectionsAndKeys)
{
    // Italic=5 and Underline=-1 load as true, the same as Bold=1, so any nonzero number counts as
    // set; "Show Hints" is a key containing a space.
    writeBytes(homeFile("QM.INI"), "[Printer]\nTopMarginNudge=-4\nLeftMarginNudge=2\nVerticalSpacing=8\n"
                                   "HorizontalSpacing=-8\n[User]\nUseMM=1\n[Paths]\n"
                                   "FileOpenLastPath=/data/labels in use\nFileSaveLastPath=/data/saved\n"
                                   "[Default Font]\nName=Times New Roman\nSize=14\nBold=1\nItalic=5\nUnderline=-1\n"
                                   "[Misc]\nShow Hints=0\n");
    EXPECT_EQ(LoadSettings(), changedSettings());
}

TEST_F(SettingsTest, SavedSettingsReadBackWholeAndKeepOtherSections)
{
    // The MRU and placement sections already in the file must survive SaveSettings, which rewrites
    // only its own keys.
    writeBytes(homeFile("QM.INI"), "[MRU]\nF0=/x/a.QM\n[TQMMainScreen_Placement]\nBottom=500\n");
    QString error;
    ASSERT_TRUE(SaveSettings(changedSettings(), &error)) << error.toStdString();
    EXPECT_EQ(LoadSettings(), changedSettings());
    EXPECT_EQ(LoadRecentFiles(), QStringList{"/x/a.QM"});
    EXPECT_EQ(LoadPlacement("TQMMainScreen_Placement").Bottom, 500);

    const IniFile ini(homeFile("QM.INI"));
    EXPECT_EQ(ini.ReadString("Misc", "Show Hints", ""), "0");
    // The Italic value, read from 5 above and saved here, is written back as "1".
    EXPECT_EQ(ini.ReadString("Default Font", "Italic", ""), "1");
    EXPECT_EQ(ini.ReadString("Printer", "TopMarginNudge", ""), "-4");
}

TEST_F(SettingsTest, DamagedValuesFallBackToTheirDefaults)
{
    // Empty name, size 99999, Bold=yes, an empty path, a non-numeric nudge and trailing binary
    // bytes each fall back to the default; only TopMarginNudge=12 is a readable value and is kept.
    writeBytes(homeFile("QM.INI"), "[Default Font]\nName=\nSize=99999\nBold=yes\n[Paths]\nFileOpenLastPath=\n"
                                   "[Printer]\nTopMarginNudge=12\nLeftMarginNudge=abc\n\xFF\xFE\x00\x01garbage");
    Settings expected = DefaultSettings();
    expected.TopMarginNudge = 12; // outside the dialog's range, yet used as stored
    EXPECT_EQ(LoadSettings(), expected);
}

TEST_F(SettingsTest, AnOverlongFontNameIsCutToAFaceNameLength)
{
    writeBytes(homeFile("QM.INI"), "[Default Font]\nName=" + QByteArray(10000, 'W') + "\n");
    // 10000 characters are cut to the first MaxFontNameLength, which is 31.
    EXPECT_EQ(LoadSettings().DefaultFontName, QString(MaxFontNameLength, 'W'));
    EXPECT_EQ(MaxFontNameLength, 31);
}

TEST_F(SettingsTest, ACutFontNameReadsBackAsSaved)
{
    // cut inside "Times New Roman": the name must not end in the space the file would lose when read again
    writeBytes(homeFile("QM.INI"), "[Default Font]\nName=ABCDEFGHIJKLMNOPQRSTUVWX Times New Roman\n");
    const Settings loaded = LoadSettings();
    // The first 31 characters are 24 letters, a space and "Times ", ending in a space; the
    // trailing space is dropped, giving 30 characters that save and load back unchanged.
    EXPECT_EQ(loaded.DefaultFontName, "ABCDEFGHIJKLMNOPQRSTUVWX Times");
    ASSERT_TRUE(SaveSettings(loaded));
    EXPECT_EQ(LoadSettings(), loaded);
}

TEST_F(SettingsTest, AHugeGarbageFileGivesDefaults)
{
    // 5 MiB of pseudo-random bytes from a fixed linear congruential step, taking the top byte of
    // each state, so every run writes the same file; the load must give defaults and at most
    // MaxRecentFiles entries.
    QByteArray bytes(5 * 1024 * 1024, '\0');
    quint32 x = 99;
    for (char &c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    writeBytes(homeFile("QM.INI"), bytes);
    EXPECT_EQ(LoadSettings(), DefaultSettings());
    EXPECT_LE(LoadRecentFiles().size(), MaxRecentFiles);
}

TEST_F(SettingsTest, RecentFilesKeepTheFiveLatestMostRecentFirst)
{
    QStringList files;
    // Adding seven files to an empty list keeps only the five newest, newest first; 1 and 2 drop
    // off the end.
    for (int i = 1; i <= 7; ++i)
        AddRecentFile(files, QStringLiteral("/l/%1.QM").arg(i));
    EXPECT_EQ(files, (QStringList{"/l/7.QM", "/l/6.QM", "/l/5.QM", "/l/4.QM", "/l/3.QM"}));

    AddRecentFile(files, "/l/4.QM"); // moved to the top, not duplicated
    EXPECT_EQ(files, (QStringList{"/l/4.QM", "/l/7.QM", "/l/6.QM", "/l/5.QM", "/l/3.QM"}));
    RemoveRecentFile(files, "/l/6.QM");
    EXPECT_EQ(files, (QStringList{"/l/4.QM", "/l/7.QM", "/l/5.QM", "/l/3.QM"}));

    // an entry of the list itself may be passed: the first stays first, another moves up
    AddRecentFile(files, files.constFirst());
    EXPECT_EQ(files, (QStringList{"/l/4.QM", "/l/7.QM", "/l/5.QM", "/l/3.QM"}));
    // files[2] is "/l/5.QM", a reference into the list being changed; it must still move to the
    // front intact.
    AddRecentFile(files, files[2]);
    EXPECT_EQ(files, (QStringList{"/l/5.QM", "/l/4.QM", "/l/7.QM", "/l/3.QM"}));
    QStringList copy = files;
    RemoveRecentFile(copy, copy[1]);
    EXPECT_EQ(copy, (QStringList{"/l/5.QM", "/l/7.QM", "/l/3.QM"}));

    ASSERT_TRUE(SaveRecentFiles(files));
    EXPECT_EQ(LoadRecentFiles(), files);
    const IniFile ini(homeFile("QM.INI"));
    // Four entries are saved under keys F0 to F3, in list order.
    EXPECT_EQ(ini.ReadSection("MRU"), (QStringList{"F0", "F1", "F2", "F3"}));

    // Saving a shorter list leaves no older entries behind.
    ASSERT_TRUE(SaveRecentFiles({"/only.QM"}));
    EXPECT_EQ(IniFile(homeFile("QM.INI")).ReadSection("MRU"), QStringList{"F0"});
}

TEST_F(SettingsTest, RecentFilesAreReadFromEveryLineOfTheSection)
{
    IniFile ini;
    // Values are taken in file order whatever the key: F3 comes first, the odd key "x" counts,
    // "/a=b.QM" keeps its "=", empty F1 is skipped, and after five entries F6 and F7 are dropped.
    ini.SetText("[MRU]\nF3=/c.QM\nx=/odd key.QM\nF0=/a=b.QM\nF1=\nF4=/d.QM\nF5=/e.QM\nF6=/f.QM\nF7=/g.QM\n");
    EXPECT_EQ(ReadRecentFiles(ini), (QStringList{"/c.QM", "/odd key.QM", "/a=b.QM", "/d.QM", "/e.QM"}));
}

TEST_F(SettingsTest, OldSettingsFileIsMovedWhenThereIsNoCurrentOne)
{
    // With no QM.INI the old file is moved to it, keeping its font and recent files; a second call
    // finds nothing and returns false.
    writeBytes(homeFile("qm2.ini"), "[Default Font]\nName=Courier New\n[MRU]\nF0=/old.QM\n");
    EXPECT_TRUE(MigrateOldSettings());
    EXPECT_FALSE(QFile::exists(homeFile("qm2.ini")));
    EXPECT_TRUE(QFile::exists(homeFile("QM.INI")));
    EXPECT_EQ(LoadSettings().DefaultFontName, "Courier New");
    EXPECT_EQ(LoadRecentFiles(), QStringList{"/old.QM"});

    EXPECT_FALSE(MigrateOldSettings()); // nothing left to move
}

TEST_F(SettingsTest, OldSettingsFileIsLeftAloneWhenACurrentOneExists)
{
    writeBytes(homeFile("qm2.ini"), "[Default Font]\nName=Courier New\n");
    // When both files exist the old one stays byte for byte and the current one is used.
    writeBytes(homeFile("QM.INI"), "[Default Font]\nName=Verdana\n");
    EXPECT_FALSE(MigrateOldSettings());
    EXPECT_EQ(readBytes(homeFile("qm2.ini")), QByteArray("[Default Font]\nName=Courier New\n"));
    EXPECT_EQ(LoadSettings().DefaultFontName, "Verdana");
}

// A home folder that cannot be written to: settings go to the configuration folder and are read from there.
TEST_F(SettingsTest, UnwritableHomeUsesTheConfigurationFolder)
{
    QTemporaryDir config;
    // The old value is kept to be restored at the end; isNull tells an unset variable from an
    // empty one, so an unset variable is unset again.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const QString missingHome = QDir(home.path()).filePath("not-created");
    // A home folder that does not exist cannot be written to, so the write path moves to
    // "Quillmark/QM.INI" under the configuration folder, and reading follows once that file
    // exists.
    SetHomeDir(missingHome);

    const QString written = QDir(config.path()).filePath("Quillmark/QM.INI");
    EXPECT_EQ(SettingsWritePath(), written);
    EXPECT_EQ(LoadSettings(), DefaultSettings());
    Settings s = changedSettings();
    ASSERT_TRUE(SaveSettings(s));
    EXPECT_TRUE(QFile::exists(written));
    EXPECT_EQ(SettingsReadPath(), written);
    EXPECT_EQ(LoadSettings(), s);

    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

} // namespace
