// Tests of mail merge in the main window and on the command line: a design keeps its data source across save and
// open, says so when its data file has gone, and `quillmark print --data` prints one label per record.
#include "app/Main.h"

#include "RunProgram.h"
#include "files/MergeData.h"
#include "objects/Kplabel.h"
#include "platform/Fonts.h"
#include "platform/Home.h"
#include "platform/Messages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace qm;

namespace {

// Keeps every text it is handed instead of showing it, and turns down each question (Confirm gives
// false, Ask gives No), so a test can count what the program would have said and no question ever
// goes ahead.
class NotedMessages : public Messages {
public:
    QStringList shown;
    void Information(const QString &text) override { shown << text; }
    bool Confirm(const QString &, const QString &text) override
    {
        shown << text;
        return false;
    }
    Answer Ask(const QString &, const QString &text) override
    {
        shown << text;
        return Answer::No;
    }
    void Error(const QString &text) override { shown << text; }
};

// Runs the built program with these arguments in the Headless() environment; the tests read the
// exit code, standard output and standard error from the Outcome.
Outcome Quillmark(const QStringList &args)
{
    return RunProgram(QStringLiteral(QM_BINARY), args, Headless());
}

// Extracts the PDF's text to standard output ("-") with pdftotext, which ends each page with a
// form feed; the print test counts pages by splitting on it.
QString PdfText(const QString &pdf)
{
    const Outcome o = RunProgram(QStringLiteral("pdftotext"), {"-raw", pdf, "-"});
    return QString::fromUtf8(o.out);
}

class MergeCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixes the screen resolution and points home at the temporary folder so results do not
        // depend on the machine; TearDown undoes these in reverse order, destroying the window
        // before the recorder is uninstalled.
        SetScreenPPI(96);
        ASSERT_TRUE(home.isValid());
        SetHomeDir(home.path());
        Messages::Install(&messages);
        QDir(home.path()).mkpath("labels");
        // Two records under a header row, so the expected record count below is 2.
        Write("labels/list.csv", "Name,City\nAnn,Paris\nBob,Rome\n");
    }
    void TearDown() override
    {
        window.reset();
        Messages::Install(nullptr);
        SetHomeDir(QString());
        SetScreenPPI(0);
    }
    TQMMainScreen &Open()
    {
        window = std::make_unique<TQMMainScreen>();
        // Each file request gets the next queued path from choices, or an empty string when none
        // is queued; a test queues the path before the command that asks for one.
        window->FileChooser = [this](const FileRequest &) { return choices.isEmpty() ? QString() : choices.takeFirst(); };
        window->FirstActivation();
        return *window;
    }
    QString Path(const QString &name) const { return QDir(home.path()).filePath(name); }
    void Write(const QString &name, const QByteArray &bytes)
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void AddText(const QString &caption)
    {
        // The text object is parented to the window, placed at {10, 10, 150, 40} and given a
        // caption; "${Name}" is a field placeholder for the merge data.
        auto *text = new TKPLabel(window.get());
        text->BuildPopupMenu();
        window->LabelPanel().PlaceNewObject(text, {10, 10, 150, 40});
        text->SetCaption(caption);
    }

    QTemporaryDir home;
    NotedMessages messages;
    std::unique_ptr<TQMMainScreen> window;
    QStringList choices;
};

TEST_F(MergeCommands, ADesignKeepsItsDataSourceAndSaysWhenTheFileHasGone)
{
    TQMMainScreen &w = Open();
    AddText("${Name}");
    TMergeSource source;
    source.FileName = Path("labels/list.csv");
    source.Selection = TMergeSelection::Range;
    source.RangeFirst = 2;
    source.RangeLast = 2;
    // The selection is the range from record 2 to record 2; setting it marks the design changed.
    // The table still holds both records, since the range only chooses which ones are used.
    w.SetMergeSource(source);
    EXPECT_TRUE(w.Modified());
    EXPECT_EQ(w.MergeTable().RecordCount(), 2);
    EXPECT_TRUE(w.MergeProblem().isEmpty());
    // Queued before the save so that Save As receives this path; a successful save clears the
    // modified flag.
    choices << Path("labels/design.QM");
    w.mnuSaveAsClick();
    ASSERT_TRUE(QFile::exists(Path("labels/design.QM")));
    EXPECT_FALSE(w.Modified());

    // the file names the data file from beside itself
    {
        QWidget owner;
        TKQuillmarkPanel32 panel(&owner, &owner);
        TLabelLayout layout;
        TMergeSource stored;
        // Loading into a bare panel and layout returns the source exactly as stored: the file name
        // is relative to the design's folder, while the reopened window below resolves it to a
        // full path.
        TKLabelObjectFiler().LoadLabelFile(&owner, panel, Path("labels/design.QM"), layout, &stored);
        EXPECT_EQ(stored.FileName, "list.csv");
        EXPECT_EQ(stored.Selection, TMergeSelection::Range);
    }

    window.reset();
    TQMMainScreen &again = Open();
    again.OpenLabelFile(Path("labels/design.QM"));
    EXPECT_EQ(again.MergeSource().FileName, Path("labels/list.csv"));
    EXPECT_EQ(again.MergeSource().RangeFirst, 2);
    EXPECT_EQ(again.MergeTable().RecordCount(), 2);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join("|").toStdString();

    // gone: the design still opens, with its objects and its source, and says why the data cannot be read
    QFile::remove(Path("labels/list.csv"));
    window.reset();
    TQMMainScreen &third = Open(); // the most recent file reopens at the start and says so too
    // This single message comes from Open() itself, which reopens design.QM while its data is
    // missing; it is cleared so that the explicit open below is counted on its own.
    EXPECT_EQ(messages.shown.size(), 1);
    messages.shown.clear();
    third.OpenLabelFile(Path("labels/design.QM"));
    EXPECT_EQ(third.FileName(), Path("labels/design.QM"));
    EXPECT_EQ(third.LabelPanel().Objects().size(), 1);
    EXPECT_TRUE(third.MergeSource().IsSet());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].startsWith("The merge data of design.QM cannot be read"));
    EXPECT_TRUE(messages.shown[0].contains("list.csv"));
}

TEST_F(MergeCommands, ADesignWithoutMergeDataSavesAsBefore)
{
    TQMMainScreen &w = Open();
    AddText("Plain");
    choices << Path("plain.QM");
    w.mnuSaveAsClick();
    // Writes the same panel and layout texts to a memory buffer without any merge block; the saved
    // file must equal it byte for byte, so a design without merge data is saved with nothing
    // added.
    QByteArray before;
    {
        QBuffer buf(&before);
        buf.open(QIODevice::WriteOnly);
        TKLabelObjectFiler::WriteLabelFile(&buf, w.LabelPanel(), CutLayoutTexts(w.Layout()));
    }
    EXPECT_EQ(Bytes(Path("plain.QM")), before);
    // the merge example keeps its block; written elsewhere, it names its data file from there
    const QString addresses = QStringLiteral(QM_SOURCE_DIR "/examples/addresses.QM");
    // Converting to "-" writes to standard output, which must equal the example's own bytes, merge
    // block included.
    Outcome o = Quillmark({"convert", addresses, "-"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, Bytes(addresses));
    o = Quillmark({"convert", addresses, Path("addresses.QM")});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    // The dump of the copy in home must show the example's data file as a cleaned absolute path,
    // so the copy still leads to the same CSV from its new folder.
    o = Quillmark({"dump", Path("addresses.QM")});
    const QString csv = QDir::cleanPath(QStringLiteral(QM_SOURCE_DIR "/examples/addresses.csv"));
    EXPECT_TRUE(QString::fromUtf8(o.out).contains(QStringLiteral("\"File\": \"%1\"").arg(csv))) << o.out.toStdString();
}

TEST_F(MergeCommands, PrintDataPrintsOneLabelPerRecord)
{
    const QString pdf = Path("addresses.pdf");
    const QString example = QStringLiteral(QM_SOURCE_DIR "/examples/addresses.QM");
    // Without --data the example is printed from its own merge source: two pages, each expected
    // name present and no "${" placeholder left unreplaced.
    Outcome o = Quillmark({"print", example, "-o", pdf});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    QString text = PdfText(pdf);
    EXPECT_EQ(text.split(QChar('\f'), Qt::SkipEmptyParts).size(), 2);
    EXPECT_TRUE(text.contains(QString::fromUtf8("Am\xC3\xA9lie Dubois"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("J\xC3\xBCrgen \"Jo\" Wei\xC3\x9F")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("O\xC4\x9Fuz Y\xC4\xB1lmaz")));
    EXPECT_FALSE(text.contains("${"));

    // --data replaces the design's source with list.csv; --records 2 picks the second record (Bob)
    // and --start 3 is the label position to start at, so Ann must not appear.
    o = Quillmark({"print", example, "-o", pdf, "--data", Path("labels/list.csv"), "--records", "2", "--start", "3"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Bob")) << text.toStdString();
    EXPECT_FALSE(text.contains("Ann"));

    // Each bad call must end with its exit code (2 for conflicting or out-of-range options, 1 for
    // a data file that cannot be read) and name its message on standard error.
    const struct {
        QStringList args;
        int exit;
        const char *message;
    } bad[] = {
        {{"--data", Path("labels/list.csv"), "--pages", "2"}, 2, "--pages cannot be given with --data"},
        {{"--data", Path("labels/list.csv"), "--records", "3"}, 2, "record 3 is not in the data, which holds 2 records"},
        {{"--data", Path("labels/list.csv"), "--start", "0"}, 2, "--start must be a label position"},
        {{"--data", Path("nowhere.csv")}, 1, "nowhere.csv"},
    };
    for (const auto &c : bad) {
        o = Quillmark(QStringList{"print", example, "-o", Path("bad.pdf")} + c.args);
        EXPECT_EQ(o.exitCode, c.exit) << c.message;
        EXPECT_TRUE(o.err.contains(c.message)) << o.err.toStdString();
        // No failed run may leave an output file behind.
        EXPECT_FALSE(QFile::exists(Path("bad.pdf")));
    }
    o = Quillmark({"print", "--help"});
    EXPECT_TRUE(o.out.contains("--data DATA.csv")) << o.out.toStdString();
}

} // namespace
