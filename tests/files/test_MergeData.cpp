// Tests of mail merge data: the CSV/TSV reader on tricky and hostile input, placeholders, record choice, the data
// file's stored name, and the merge block of a label file.
#include "files/MergeData.h"

#include "FakeLabelHost.h"
#include "files/ClassRegistry.h"
#include "files/LabelFile.h"
#include "files/Stream.h"
#include "objects/Kplabel.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace qm;

namespace {

using Rows = std::vector<QStringList>;

// Flattens a table into one string list per record, taking each record's length from ValuesIn
// rather than from the field count, so a short row stays short and the tests can see that the
// reader kept each row as long as it was written.
Rows TableRows(const TMergeTable &t)
{
    Rows rows;
    for (int r = 0; r < t.RecordCount(); ++r) {
        QStringList values;
        for (int f = 0; f < t.ValuesIn(r); ++f)
            values << t.Value(r, f);
        rows.push_back(values);
    }
    return rows;
}

// Renders rows for failure messages, e.g. {{"Ann","Paris"},{"Bob"}} becomes "[Ann|Paris] [Bob]".
std::string Show(const Rows &rows)
{
    QStringList out;
    for (const QStringList &r : rows)
        out << "[" + r.join("|") + "]";
    return out.join(" ").toStdString();
}

// One input with its delimiter and header choice, and the field names and rows expected back; name
// only labels a failure.
struct CsvCase {
    const char *name;
    QByteArray bytes;
    char delimiter;
    bool header;
    QStringList fields;
    Rows rows;
};

TEST(CsvReader, ReadsTrickyFilesAsTheirAuthorsMeantThem)
{
    // Built from a code point so the expected Windows-1252 result does not depend on how this
    // source file itself is encoded.
    const QString eacute = QString(QChar(0xE9));
    // Inputs holding NUL bytes give QByteArray an explicit length, since a C string would end at
    // the first NUL. A row longer than the header adds numbered fields ("Field 3"); without a
    // header, and for an empty header name, names are "Field " plus the 1-based position. The last
    // case reads with no header, so its first line "Name" becomes a record.
    const CsvCase cases[] = {
        {"plain", "Name,City\nAnn,Paris\nBob,Rome\n", ',', true, {"Name", "City"}, {{"Ann", "Paris"}, {"Bob", "Rome"}}},
        {"no final line break", "Name,City\nAnn,Paris", ',', true, {"Name", "City"}, {{"Ann", "Paris"}}},
        {"quoted delimiter and doubled quotes", "Name,Note\n\"Smith, Ann\",\"say \"\"hi\"\"\"\n", ',', true,
         {"Name", "Note"}, {{"Smith, Ann", "say \"hi\""}}},
        {"line break inside quotes", "Name,Street\nAnn,\"1 Main St\nFlat 2\"\nBob,x\n", ',', true, {"Name", "Street"},
         {{"Ann", "1 Main St\nFlat 2"}, {"Bob", "x"}}},
        {"CRLF rows and a CRLF inside quotes", "Name,Street\r\nAnn,\"a\r\nb\"\r\nBob,c\r\n", ',', true,
         {"Name", "Street"}, {{"Ann", "a\nb"}, {"Bob", "c"}}},
        {"CR-only rows", "Name\rAnn\rBob\r", ',', true, {"Name"}, {{"Ann"}, {"Bob"}}},
        {"UTF-8 byte order mark", "\xEF\xBB\xBFName,City\nZo\xC3\xAB,Li\xC3\xA8ge\n", ',', true, {"Name", "City"},
         {{QString::fromUtf8("Zo\xC3\xAB"), QString::fromUtf8("Li\xC3\xA8ge")}}},
        {"UTF-8 without a mark", "Name\n\xE2\x82\xAC 5\n", ',', true, {"Name"}, {{QString::fromUtf8("\xE2\x82\xAC 5")}}},
        {"Windows-1252 when not UTF-8", "Name\n\xE9t\xE9 \x80 5\n", ',', true, {"Name"},
         {{eacute + "t" + eacute + " " + QChar(0x20AC) + " 5"}}},
        {"UTF-16 with its mark", QByteArray("\xFF\xFEN\0a\0m\0e\0\n\0A\0n\0n\0\n\0", 20), ',', true, {"Name"},
         {{"Ann"}}},
        {"short and long rows", "A,B\n1\n1,2,3\n", ',', true, {"A", "B", "Field 3"}, {{"1"}, {"1", "2", "3"}}},
        {"no header row", "Ann,Paris\nBob,Rome\n", ',', false, {"Field 1", "Field 2"},
         {{"Ann", "Paris"}, {"Bob", "Rome"}}},
        {"empty header names", "A,,C\n1,2,3\n", ',', true, {"A", "Field 2", "C"}, {{"1", "2", "3"}}},
        {"tab-separated", "Name\tCity\nAnn, Jr.\tParis\n", '\t', true, {"Name", "City"}, {{"Ann, Jr.", "Paris"}}},
        {"semicolons", "Name;City\n\"A;B\";C\n", ';', true, {"Name", "City"}, {{"A;B", "C"}}},
        {"blank lines skipped", "Name\n\nAnn\n\r\n\nBob\n\n", ',', true, {"Name"}, {{"Ann"}, {"Bob"}}},
        {"an empty quoted value is a record", "Name\n\"\"\n", ',', true, {"Name"}, {{""}}},
        {"empty values kept", "A,B,C\n,,\n", ',', true, {"A", "B", "C"}, {{"", "", ""}}},
        {"NUL bytes dropped", QByteArray("Name\nA\0nn\n", 10), ',', true, {"Name"}, {{"Ann"}}},
        {"a quote inside an unquoted value", "Name\n5\" disk\n", ',', true, {"Name"}, {{"5\" disk"}}},
        {"text after a closing quote", "Name\n\"ab\"c,d\n", ',', false, {"Field 1", "Field 2"}, {{"Name"}, {"abc", "d"}}},
    };
    // Each case gets a fresh table. ASSERT ends the test on a failed read, because the field and
    // row checks would only compare an empty table.
    for (const CsvCase &c : cases) {
        TMergeTable table;
        QString error;
        ASSERT_TRUE(ReadCsvBytes(c.bytes, {QLatin1Char(c.delimiter), c.header}, &table, &error))
            << c.name << ": " << error.toStdString();
        EXPECT_EQ(table.Fields(), c.fields) << c.name << ": " << table.Fields().join("|").toStdString();
        EXPECT_EQ(TableRows(table), c.rows) << c.name << ": " << Show(TableRows(table));
    }
}

TEST(CsvReader, RefusesBadFilesNamingTheLine)
{
    struct Bad {
        const char *name;
        QByteArray bytes;
        const char *message;
    };
    // The header "x" followed by one line of a million commas, which is 1,000,001 empty values,
    // past the 1000-field limit the message names.
    QByteArray wide(1000000, ',');
    wide.prepend("x\n");
    const Bad cases[] = {
        {"quote never closed", "Name\nAnn\n\"Bob\nCarl\n", "Line 3: a quoted field begins here and is never closed"},
        {"header only", "Name,City\n", "The data file holds no records"},
        {"nothing at all", "", "The data file holds no field names"},
        {"1,000,000 columns", wide, "Line 2: the record has more than 1000 fields"},
    };
    for (const Bad &c : cases) {
        TMergeTable table;
        // The table starts with a stale field. A failed read must still leave it with no records.
        table.SetFields({"stale"});
        QString error;
        // Default options, a comma with a header row: "Name,City\n" is consumed as the header and
        // so leaves no records.
        EXPECT_FALSE(ReadCsvBytes(c.bytes, {}, &table, &error)) << c.name;
        EXPECT_EQ(error.toStdString(), c.message) << c.name;
        EXPECT_EQ(table.RecordCount(), 0) << c.name;
    }
    TMergeTable table;
    QString error;
    // A double quote is refused as the delimiter; only the presence of some error text is checked.
    EXPECT_FALSE(ReadCsvBytes("a\n1\n", {QLatin1Char('"'), true}, &table, &error));
    EXPECT_FALSE(error.isEmpty());
}

// A 100 MB line is refused once it passes the row limit, read from disk without holding it in memory.
TEST(CsvReader, RefusesAHundredMegabyteLineEarly)
{
    // The temporary folder and the file in it are removed when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.csv");
    {
        // The file is opened inside its own block so it is closed, and its bytes are on disk,
        // before ReadCsvFile opens the same path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Name\nAnn\n");
        const QByteArray chunk(1 << 20, 'x');
        for (int i = 0; i < 100; ++i)
            f.write(chunk);
        f.write("\n");
    }
    TMergeTable table;
    QString error;
    EXPECT_FALSE(ReadCsvFile(path, {}, &table, &error));
    // Only the end of the message is checked.
    EXPECT_TRUE(error.endsWith("Line 3: the record is longer than 1048576 characters")) << error.toStdString();

    // an opening quote that swallows the rest of a large file names the line it opened on
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Name\n\"Ann\n");
        const QByteArray chunk(1 << 20, '\n');
        for (int i = 0; i < 3; ++i)
            f.write(chunk);
    }
    EXPECT_FALSE(ReadCsvFile(path, {}, &table, &error));
    EXPECT_TRUE(error.contains("quoted field begins on line 2")) << error.toStdString();
}

TEST(CsvReader, GuessesTheDelimiter)
{
    // A .tsv name picks a tab even though the text has commas. Semicolons beat commas in
    // "Name;City;Zip\n1,2;3". Semicolons inside quotes do not count, so "\"a;b;c\",d" gives a
    // comma. A .txt file is judged by its text, and text with no delimiter falls back to a comma.
    EXPECT_EQ(GuessDelimiter("list.tsv", "a,b,c"), QChar('\t'));
    EXPECT_EQ(GuessDelimiter("list.csv", "Name;City;Zip\n1,2;3"), QChar(';'));
    EXPECT_EQ(GuessDelimiter("list.csv", "\"a;b;c\",d\n"), QChar(','));
    EXPECT_EQ(GuessDelimiter("list.txt", "Name\tCity\n"), QChar('\t'));
    EXPECT_EQ(GuessDelimiter("list.csv", "Name\n"), QChar(','));
}

TEST(MergeFields, FillsPlaceholdersFromTheRecord)
{
    TMergeTable table;
    // Three fields but only two values, so record 0 has no City. A null error pointer is accepted.
    ASSERT_TRUE(ReadCsvBytes("Name,Full Name,City\nAnn,Ann Smith\n", {}, &table, nullptr));
    // Points at record 0, the first row after the header.
    const TMergeRecord record{&table, 0};
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"Dear ${Name},", "Dear Ann,"},
        {"${Full Name}", "Ann Smith"},
        {"${ name }", "Ann"},                 // spaces around and the case of a name do not matter
        {"${City}|", "|"},                    // the record's row is short
        {"${Country}|", "|"},                 // the table has no such field
        {"$${Name}", "${Name}"},              // the escape
        {"$$${Name}", "$Ann"},
        {"$$$${Name}", "$${Name}"},
        {"Cost: $5 ${Name}$", "Cost: $5 Ann$"},
        {"${Name", "${Name"},                 // never closed
        {"${Na\nme}", "${Na\nme}"},           // not across a line break
        {"${}", "${}"},
        {"${Name}${Name}", "AnnAnn"},
        {"{Name}", "{Name}"},
    };
    // As the cases trace, a doubled dollar sign before a placeholder yields one literal dollar
    // sign. An odd run of dollar signs therefore still expands the placeholder ("$$${Name}" gives
    // "$Ann"), and an even run leaves it as text.
    for (const auto &c : cases)
        EXPECT_EQ(ExpandFields(QString::fromUtf8(c.text), &record).toStdString(), c.expected) << c.text;
    // With no record, text comes back unchanged, placeholders and all.
    EXPECT_EQ(ExpandFields("Dear ${Name}", nullptr), "Dear ${Name}");
    // Each name is listed once, in the order it first appears, and escaped placeholders are
    // skipped.
    EXPECT_EQ(FieldNamesIn("${Name} ${City} $${Zip} ${Name}"), QStringList({"Name", "City"}));
    EXPECT_TRUE(HasFieldPlaceholders("a ${b}"));
    // Neither an escaped nor an unclosed placeholder counts.
    EXPECT_FALSE(HasFieldPlaceholders("a $${b} ${c"));
    EXPECT_EQ(FieldPlaceholder("Full Name"), "${Full Name}");
}

TEST(MergeFields, ManyUnclosedPlaceholdersStayQuick)
{
    // 200000 openings that never close, 400000 characters in all. Nothing times the call. A search
    // to the end of the text from each opening would take on the order of 200000 squared steps.
    const QString text = QString("${").repeated(200000);
    TMergeTable table;
    ASSERT_TRUE(ReadCsvBytes("A\n1\n", {}, &table, nullptr));
    const TMergeRecord record{&table, 0};
    EXPECT_EQ(ExpandFields(text, &record), text);
}

TEST(MergeRecords, ChoosesAllARangeOrTheTickedOnes)
{
    std::vector<int> records;
    QString error;
    // Numbers in the text are 1-based and come back 0-based in the order written, not sorted, with
    // spaces allowed: "1-3, 7,5" gives 0,1,2,6,4.
    ASSERT_TRUE(ParseRecordList("1-3, 7,5", 10, &records, &error));
    EXPECT_EQ(records, (std::vector<int>{0, 1, 2, 6, 4}));
    // The reverse direction collapses runs: {0,1,2} becomes "1-3", {4} becomes "5", and {6,7}
    // becomes "7-8".
    EXPECT_EQ(RecordListText({0, 1, 2, 4, 6, 7}), "1-3,5,7-8");
    // With 10 records, each is refused: 0 is below 1, 3-1 is reversed, x is not a number, the text
    // is empty, and 11 and 1-11 pass the last record.
    for (const char *bad : {"0", "3-1", "x", "", "11", "1-11"})
        EXPECT_FALSE(ParseRecordList(bad, 10, &records, &error)) << bad;

    TMergeSource s;
    s.FileName = "a.csv";
    // A source with only a file name selects every record: 3 records give 0,1,2.
    ASSERT_TRUE(SelectedRecords(s, 3, &records, &error));
    EXPECT_EQ(records, (std::vector<int>{0, 1, 2}));
    s.Selection = TMergeSelection::Range;
    s.RangeFirst = 2;
    // A range end past the file is clipped: 2..99 with 3 records gives indices 1 and 2.
    s.RangeLast = 99;
    ASSERT_TRUE(SelectedRecords(s, 3, &records, &error));
    EXPECT_EQ(records, (std::vector<int>{1, 2}));
    // A range that starts past the last record (5 > 3) fails instead of giving an empty list.
    s.RangeFirst = 5;
    EXPECT_FALSE(SelectedRecords(s, 3, &records, &error));
    s.Selection = TMergeSelection::Ticked;
    s.Ticked = "1,3,8";
    ASSERT_TRUE(SelectedRecords(s, 3, &records, &error)); // a tick past a shortened file drops out
    EXPECT_EQ(records, (std::vector<int>{0, 2}));
}

TEST(MergeSourcePaths, KeepsADataFileBesideTheLabelFileRelative)
{
    // The name is stored relative when the data file sits in the label file's folder or below it,
    // and kept absolute when it sits elsewhere or when the label file has no path yet.
    EXPECT_EQ(StoredMergeFileName("/home/u/labels/list.csv", "/home/u/labels/a.QM"), "list.csv");
    EXPECT_EQ(StoredMergeFileName("/home/u/labels/data/list.csv", "/home/u/labels/a.QM"), "data/list.csv");
    EXPECT_EQ(StoredMergeFileName("/home/u/list.csv", "/home/u/labels/a.QM"), "/home/u/list.csv");
    EXPECT_EQ(StoredMergeFileName("/home/u/list.csv", ""), "/home/u/list.csv");
    TMergeSource s;
    s.FileName = "data/list.csv";
    // A relative stored name is resolved against the label file's folder. An absolute one is
    // returned as it is.
    EXPECT_EQ(MergeDataPath(s, "/home/u/labels/a.QM"), "/home/u/labels/data/list.csv");
    s.FileName = "/srv/list.csv";
    EXPECT_EQ(MergeDataPath(s, "/home/u/labels/a.QM"), "/srv/list.csv");
    // Returns a copy of the source whose name is absolute; here it already was.
    EXPECT_EQ(WithAbsolutePath(s, "/x/a.QM").FileName, "/srv/list.csv");
}

// One text object whose caption holds a placeholder and a non-ASCII character, and a source with
// every field moved off its default and a non-ASCII folder name. Anything dropped or mangled in a
// round trip then shows in the comparison.
class MergeLabelFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Lets the reader create TKPLabel objects from the class name in the file.
        RegisterClass(&TKPLabel::staticMetaObject);
        ASSERT_TRUE(dir.isValid());
        host = std::make_unique<FakeLabelHost>(&form);
        auto *text = new TKPLabel(&form);
        host->AddObject(text);
        text->SetCaption(QString::fromUtf8("${Name} \xE2\x82\xAC"));
        source.FileName = QString::fromUtf8("donn\xC3\xA9" "es/list.csv");
        source.Options = {QLatin1Char(';'), false};
        source.Selection = TMergeSelection::Ticked;
        // The range is set even though Ticked is chosen, so the round trip shows that every field
        // is stored, not only the active selection's.
        source.RangeFirst = 3;
        source.RangeLast = 9;
        source.Ticked = "1-3,7";
        source.FirstPosition = 5;
    }
    // Writes the whole label file into memory with the default layout and the given merge source,
    // or none.
    QByteArray Bytes(const TMergeSource *merge)
    {
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        TKLabelObjectFiler::WriteLabelFile(&buf, *host, DefaultLayout(), merge);
        return bytes;
    }

    QTemporaryDir dir;
    QObject form;
    std::unique_ptr<FakeLabelHost> host;
    TMergeSource source;
};

TEST_F(MergeLabelFile, ADesignWithoutMergeDataSavesAsBefore)
{
    const QByteArray before = Bytes(nullptr);
    const TMergeSource none;
    // A source that was never set writes exactly the same bytes as passing none, so a design with
    // no data file gets no merge block.
    EXPECT_EQ(Bytes(&none), before);
    EXPECT_TRUE(before.endsWith(char(stEnd)));
    // and reading it asks for no merge data
    QBuffer in;
    in.setData(before);
    in.open(QIODevice::ReadOnly);
    QObject form2;
    FakeLabelHost host2(&form2);
    TLabelLayout layout;
    // The source starts filled in, so the check shows the reader clears it when the file has no
    // block, rather than leaving it untouched.
    TMergeSource merge = source;
    TKLabelObjectFiler().ReadLabelFile(&in, &form2, host2, layout, &merge);
    EXPECT_FALSE(merge.IsSet());
    // The reader consumed the file exactly, with nothing left over.
    EXPECT_TRUE(in.atEnd());
}

TEST_F(MergeLabelFile, ADesignWithMergeDataReopensWithIt)
{
    const QString path = dir.filePath("merge.QM");
    TKLabelObjectFiler().SaveLabelFile(*host, path, DefaultLayout(), &source);
    QObject form2;
    FakeLabelHost host2(&form2);
    TLabelLayout layout;
    TMergeSource read;
    TKLabelObjectFiler().LoadLabelFile(&form2, host2, path, layout, &read);
    // The whole source compares equal after the round trip, the non-ASCII path and the unused
    // range included.
    EXPECT_EQ(read, source);
    EXPECT_EQ(layout, DefaultLayout());
    ASSERT_EQ(host2.Objects().size(), 1);
    EXPECT_EQ(static_cast<TKPLabel *>(host2.Objects()[0])->Caption(), QString::fromUtf8("${Name} \xE2\x82\xAC"));

    // a reader that knows nothing of merge data stops after the layout record: objects and layout are all there
    QObject form3;
    FakeLabelHost host3(&form3);
    TLabelLayout plain;
    TKLabelObjectFiler().LoadLabelFile(&form3, host3, path, plain);
    EXPECT_EQ(plain, DefaultLayout());
    EXPECT_EQ(host3.Objects().size(), 1);

    // the block is exactly what follows the file without merge data
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    const QByteArray without = Bytes(nullptr);
    // The saved file begins with every byte of the file written without merge data, so the block
    // only follows them.
    ASSERT_TRUE(all.startsWith(without));
    EXPECT_TRUE(all.mid(without.size()).startsWith(QByteArray("\x01\x06\x0EQuillmarkMerge")));
}

TEST_F(MergeLabelFile, ReadsLaterAdditionsAndRefusesADamagedBlock)
{
    // Builds a block as a list: a name string, an integer, then pairs of a key and a value.
    // FlushBuffer runs before the bytes are returned.
    auto block = [](const std::function<void(TWriter &)> &body) {
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        TWriter w(&buf);
        w.WriteListBegin();
        body(w);
        w.WriteListEnd();
        w.FlushBuffer();
        return bytes;
    };
    auto read = [](const QByteArray &bytes) {
        QBuffer buf;
        buf.setData(bytes);
        buf.open(QIODevice::ReadOnly);
        TReader r(&buf);
        return ReadMergeBlock(r);
    };
    // Besides File, the block holds an integer 2 and a key the reader does not use, whose value is
    // a list. The reader passes over it and still finds File.
    const QByteArray later = block([](TWriter &w) {
        w.WriteStringBytes("QuillmarkMerge");
        w.WriteInteger(2);
        w.WriteStringBytes("Sort");
        w.WriteListBegin();
        w.WriteString("Name");
        w.WriteListEnd();
        w.WriteStringBytes("File");
        w.WriteStringBytes("a.csv");
    });
    EXPECT_EQ(read(later).FileName, "a.csv");
    // A block whose first string is not the expected name is refused with EReadError.
    const QByteArray foreign = block([](TWriter &w) { w.WriteStringBytes("Something"); });
    EXPECT_THROW(read(foreign), EReadError);
    // A double quote as the delimiter is refused when read, as the CSV reader refuses it.
    const QByteArray badDelimiter = block([](TWriter &w) {
        w.WriteStringBytes("QuillmarkMerge");
        w.WriteInteger(1);
        w.WriteStringBytes("Delimiter");
        w.WriteStringBytes("\"");
    });
    EXPECT_THROW(read(badDelimiter), EReadError);
    EXPECT_THROW(read(later.left(later.size() - 3)), EStreamError);
}

} // namespace
