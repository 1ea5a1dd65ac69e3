// Tests of IniFile: reading, writing, case-insensitive lookup and tolerance of damaged files.
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qm;

namespace {

// Each test gets a fresh temporary folder. The helpers write and read raw bytes directly, without
// going through IniFile, so the tests can check the exact file layout and feed in damaged content.
class IniFileTest : public ::testing::Test {
protected:
    QString path(const QString &name = QStringLiteral("test.ini")) const { return dir.filePath(name); }

    // A failed open ends only this helper through the fatal assertion, not the calling test, so a
    // failed write shows up later as wrong reads.
    void writeBytes(const QString &file, const QByteArray &bytes) const
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // An unreadable or missing file reads as an empty array, which then compares unequal to any
    // expected layout.
    QByteArray readBytes(const QString &file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

// Writes collect in memory until UpdateFile. The expected bytes show the rules: sections appear in
// the order they were first written, with a blank line between sections and none after the last.
// Booleans are stored as 1 and 0, and text as UTF-8.
TEST_F(IniFileTest, ValuesSurviveWritingAndReadingBack)
{
    IniFile ini(path());
    ini.WriteString("Default Font", "Name", "Times New Roman");
    ini.WriteInteger("Default Font", "Size", -12);
    ini.WriteBool("Misc", "Show Hints", true);
    ini.WriteBool("User", "UseMM", false);
    ini.WriteString("Paths", "FileOpenLastPath", QString::fromUtf8("/home/zoë/labels"));
    QString error;
    ASSERT_TRUE(ini.UpdateFile(&error)) << error.toStdString();

    EXPECT_EQ(readBytes(path()), QByteArray("[Default Font]\nName=Times New Roman\nSize=-12\n\n"
                                            "[Misc]\nShow Hints=1\n\n[User]\nUseMM=0\n\n"
                                            "[Paths]\nFileOpenLastPath=/home/zo\xC3\xAB/labels\n"));

    // Reading back through a const object shows that every Read call works without write access.
    const IniFile back(path());
    EXPECT_EQ(back.ReadString("Default Font", "Name", ""), "Times New Roman");
    EXPECT_EQ(back.ReadInteger("Default Font", "Size", 0), -12);
    EXPECT_TRUE(back.ReadBool("Misc", "Show Hints", false));
    EXPECT_FALSE(back.ReadBool("User", "UseMM", true));
    EXPECT_EQ(back.ReadString("Paths", "FileOpenLastPath", ""), QString::fromUtf8("/home/zoë/labels"));
}

// With no file, each Read call returns its default, and no section is reported.
TEST_F(IniFileTest, MissingFileAndMissingKeysGiveDefaults)
{
    const IniFile ini(path("absent.ini"));
    EXPECT_EQ(ini.ReadString("Misc", "Show Hints", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadInteger("Printer", "TopMarginNudge", 7), 7);
    EXPECT_TRUE(ini.ReadBool("Misc", "Show Hints", true));
    EXPECT_FALSE(ini.SectionExists("Misc"));
    EXPECT_TRUE(ini.ReadSections().isEmpty());
}

// Sections and keys are matched without regard to case, both for reads and for the Exists checks.
TEST_F(IniFileTest, SectionsAndKeysAreFoundWhateverTheirCase)
{
    IniFile ini;
    ini.SetText("[default FONT]\nNAME=Courier\n[misc]\nshow hints=0\n");
    EXPECT_EQ(ini.ReadString("Default Font", "Name", ""), "Courier");
    EXPECT_FALSE(ini.ReadBool("Misc", "Show Hints", true));
    EXPECT_TRUE(ini.SectionExists("DEFAULT font"));
    EXPECT_TRUE(ini.ValueExists("MISC", "SHOW HINTS"));

    // Writing under another spelling changes the existing entry and keeps its spelling.
    ini.WriteString("Default Font", "name", "Arial");
    // The stored key keeps the spelling "NAME" from the text, though it was written as "name".
    EXPECT_EQ(ini.ReadSection("Default Font"), QStringList{"NAME"});
    EXPECT_EQ(ini.ReadSections(), (QStringList{"default FONT", "misc"}));
    EXPECT_EQ(ini.ReadString("default font", "NAME", ""), "Arial");
}

// The integer reader accepts surrounding spaces, a sign, and hex written as 0x or $ ($1F is 31,
// 0x10 is 16). Trailing junk, an empty value, a decimal, a word or a number beyond the int range
// ("99999999999") gives the default of -99. The boolean reader is true for any nonzero integer and
// takes its false default otherwise.
TEST_F(IniFileTest, IntegersAndBooleansReadAsTheClassicCallsDo)
{
    struct Case {
        const char *text;
        int integer; // with default -99
        bool boolean; // with default false
    };
    const Case cases[] = {
        {"12", 12, true},         {" -7 ", -7, true},    {"+3", 3, true},     {"0", 0, false},
        {"0x10", 16, true},       {"$1F", 31, true},     {"12abc", -99, false}, {"", -99, false},
        {"99999999999", -99, false}, {"yes", -99, false}, {"1.5", -99, false}, {"-1", -1, true},
    };
    for (const Case &c : cases) {
        IniFile ini;
        ini.SetText(QByteArray("[S]\nK=") + c.text + "\n");
        EXPECT_EQ(ini.ReadInteger("S", "K", -99), c.integer) << c.text;
        EXPECT_EQ(ini.ReadBool("S", "K", false), c.boolean) << c.text;
    }
}

TEST_F(IniFileTest, SectionOperations)
{
    IniFile ini;
    // A value is split at its first equals sign only, so F1 keeps "/b=c.QM" whole.
    ini.SetText("[MRU]\nF0=/a.QM\nF1=/b=c.QM\n[Other]\nX=1\n");
    EXPECT_EQ(ini.ReadSection("mru"), (QStringList{"F0", "F1"}));
    EXPECT_EQ(ini.ReadSectionValues("MRU"), (QStringList{"F0=/a.QM", "F1=/b=c.QM"}));

    // Erasing a section matches its name without case and leaves the other sections as they were.
    ini.EraseSection("mru");
    EXPECT_FALSE(ini.SectionExists("MRU"));
    EXPECT_TRUE(ini.ReadSection("MRU").isEmpty());
    EXPECT_EQ(ini.ReadInteger("Other", "X", 0), 1);

    // A section created again after an erase is appended after the remaining ones, not put back in
    // its old place.
    ini.WriteString("MRU", "F0", "/new.QM");
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Other", "MRU"}));
    // Deleting a section's last key keeps the empty section header, which Text() shows as
    // "[Other]" followed by a blank line.
    ini.DeleteKey("other", "x");
    EXPECT_TRUE(ini.SectionExists("Other"));
    EXPECT_FALSE(ini.ValueExists("Other", "X"));
    EXPECT_EQ(ini.Text(), QByteArray("[Other]\n\n[MRU]\nF0=/new.QM\n"));
}

TEST_F(IniFileTest, DamagedLinesAreSkippedAndTheRestIsRead)
{
    // The length is passed explicitly so the array keeps the bytes after the first embedded NUL.
    const QByteArray garbage("\x00\x01\xFF\xFE garbage \x80\x81\r\n\0\0\0\n", 21);
    // Lines are skipped when they have a key before any section, no equals sign, an empty key, or
    // a header without its closing bracket; the key after that broken header does not join Misc. A
    // lone carriage return ends a line, and spaces around keys, values and headers are trimmed.
    const QByteArray text = QByteArray("Orphan=before any section\r\n"
                                       "[Misc]\r\n"
                                       "this line has no equals sign\r\n"
                                       "=no key\r\n"
                                       "Show Hints=0\r\n"
                                       "[broken header\r\n"
                                       "Lost=1\r\n")
                            + garbage + "[Printer]\rTopMarginNudge = 3 \r\n  [ User ]  \nUseMM=1";
    writeBytes(path(), text);
    const IniFile ini(path());
    EXPECT_FALSE(ini.ReadBool("Misc", "Show Hints", true));
    EXPECT_EQ(ini.ReadInteger("Printer", "TopMarginNudge", 0), 3);
    EXPECT_TRUE(ini.ReadBool("User", "UseMM", false)); // last line without a line end
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Misc", "Printer", "User"}));
    EXPECT_EQ(ini.ReadSection("Misc"), QStringList{"Show Hints"});
}

// The fixed seed makes the 200000 pseudo-random bytes the same on every run; the top byte of each
// step is used. The readable section follows after a line end.
TEST_F(IniFileTest, BinaryGarbageDoesNotHideTheReadableRest)
{
    QByteArray bytes;
    quint32 x = 12345;
    for (int i = 0; i < 200000; ++i) {
        x = x * 1103515245u + 12345u;
        bytes.append(char(x >> 24));
    }
    writeBytes(path(), bytes + "\n[Printer]\nTopMarginNudge=2\n");
    const IniFile ini(path());
    EXPECT_EQ(ini.ReadInteger("Printer", "TopMarginNudge", 0), 2);
    EXPECT_EQ(ini.ReadSection("Printer"), QStringList{"TopMarginNudge"});
}

TEST_F(IniFileTest, LinesInLatin1AreReadAlongsideUtf8)
{
    IniFile ini;
    ini.SetText("[Paths]\nOld=C:\\Caf\xE9\nNew=/Caf\xC3\xA9\n");
    EXPECT_EQ(ini.ReadString("Paths", "Old", ""), QString::fromUtf8("C:\\Café"));
    EXPECT_EQ(ini.ReadString("Paths", "New", ""), QString::fromUtf8("/Café"));

    ini.SetText("\xEF\xBB\xBF[Bom]\nK=v\n");
    EXPECT_EQ(ini.ReadString("Bom", "K", ""), "v");
}

// The file is well over 5 MiB of 98-byte filler lines, so the read limit falls inside the filler.
// Anything past that limit, including the Tail section, is never seen.
TEST_F(IniFileTest, OnlyTheFirstMegabyteOfAHugeFileIsRead)
{
    QByteArray bytes = "[Head]\nKept=1\n[Filler]\n";
    const QByteArray line = "Filler=" + QByteArray(90, 'x') + "\n";
    while (bytes.size() < 5 * 1024 * 1024)
        bytes += line;
    bytes += "[Tail]\nLost=1\n";
    writeBytes(path(), bytes);

    const IniFile ini(path());
    EXPECT_EQ(ini.ReadInteger("Head", "Kept", 0), 1);
    EXPECT_FALSE(ini.SectionExists("Tail"));
    // The line cut at the limit is dropped rather than read half.
    const QStringList values = ini.ReadSectionValues("Filler");
    ASSERT_FALSE(values.isEmpty());
    EXPECT_EQ(values.last(), QString::fromLatin1(line.chopped(1)));
    // The 16 bytes allow a little slack beyond the read limit for how the text is re-joined.
    EXPECT_LE(ini.Text().size(), IniFile::MaxReadBytes + 16);
}

// A single line longer than the read limit loses its value entirely, while the section header
// before it is still read.
TEST_F(IniFileTest, AHugeSingleLineIsReadWithoutHarm)
{
    writeBytes(path(), "[S]\nK=" + QByteArray(5 * 1024 * 1024, 'y'));
    const IniFile ini(path());
    EXPECT_EQ(ini.ReadString("S", "K", "none"), "none");
    EXPECT_TRUE(ini.SectionExists("S"));
}

// Each line-break character in a written value becomes a space: "\n" gives one space and "\r\n"
// gives two. This is why the value reads back as "/tmp/a [Evil]  X=1.QM" and adds no section.
TEST_F(IniFileTest, LineBreaksInWrittenValuesCannotAddLines)
{
    IniFile ini(path());
    ini.WriteString("MRU", "F0", "/tmp/a\n[Evil]\r\nX=1.QM");
    ASSERT_TRUE(ini.UpdateFile());
    const IniFile back(path());
    EXPECT_FALSE(back.SectionExists("Evil"));
    EXPECT_EQ(back.ReadSection("MRU"), QStringList{"F0"});
    EXPECT_EQ(back.ReadString("MRU", "F0", ""), "/tmp/a [Evil]  X=1.QM");
}

// Lines starting with ";" or "#" are kept through a rewrite. A blank line is written before the
// section header that follows the leading comment.
TEST_F(IniFileTest, CommentsAreKeptWhenTheFileIsWrittenBack)
{
    writeBytes(path(), "; settings\n[Misc]\n# hand note\nShow Hints=1\n");
    IniFile ini(path());
    ini.WriteBool("Misc", "Show Hints", false);
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(readBytes(path()), QByteArray("; settings\n\n[Misc]\n# hand note\nShow Hints=0\n"));
    EXPECT_EQ(ini.ReadSection("Misc"), QStringList{"Show Hints"});
}

// A write into a folder that does not exist makes UpdateFile return false, with "Unable to write
// to" followed by the full path as the error.
TEST_F(IniFileTest, AFailedWriteReportsTheFileAndKeepsTheOldOne)
{
    IniFile bad(dir.filePath("no/such/folder/QM.INI"));
    bad.WriteInteger("S", "K", 1);
    QString error;
    EXPECT_FALSE(bad.UpdateFile(&error));
    EXPECT_EQ(error, "Unable to write to " + dir.filePath("no/such/folder/QM.INI"));

    // A folder standing where the file should be cannot be replaced; nothing is left half-written.
    ASSERT_TRUE(QDir(dir.path()).mkdir("blocked.ini"));
    IniFile blocked(path("blocked.ini"));
    blocked.WriteInteger("S", "K", 1);
    EXPECT_FALSE(blocked.UpdateFile(&error));
    EXPECT_TRUE(QFileInfo(path("blocked.ini")).isDir());
}

} // namespace
