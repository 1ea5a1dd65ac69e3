// Tests of printing with merge data: one label per record over as many pages as needed, in record order, from a
// first position on, with counters advancing per label and any Unicode text printed.
#include "printing/PrintJob.h"

#include "PrintFixture.h"
#include "files/LabelFile.h"
#include "files/MergeData.h"
#include "objects/Kpclabel.h"
#include "objects/Kpbarcode.h"
#include "objects/Kplabel.h"
#include "objects/Kpcirct.h"
#include "objects/ksstext.h"
#include "objects/Kpmlabel.h"
#include "objects/Kprichl.h"
#include "platform/Holders.h"
#include "platform/Home.h"
#include "printing/Printlbl.h"
#include "printing/RecordedReport.h"
#include "platform/RecordingCanvas.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

using namespace qm;

namespace {

// One word of pdftotext's bounding-box output; page is counted from 1 because the parser raises
// its counter at each page tag before reading that page's words.
struct Word {
    int page;   // from 1
    double x;   // points
    double y;
    QString text;
};

// Every word of a PDF with its page and top-left corner, from pdftotext -bbox.
std::vector<Word> PdfWords(const QString &pdf)
{
    std::vector<Word> words;
    // Without the tool the test is marked failed but carries on with an empty list, so the
    // comparisons that follow fail instead of crashing.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) {
        ADD_FAILURE() << "pdftotext (poppler-utils) is needed";
        return words;
    }
    QProcess p;
    // The -bbox option writes an XHTML document with one word element per word that carries its
    // box corners, and the trailing "-" sends it to standard output.
    p.start(pdftotext, {"-bbox", pdf, "-"});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // The alternation matches either a page start tag, which only advances the page number, or a
    // word element whose first two attributes are xMin and yMin; captures 1 to 3 are then x, y and
    // the word. The pattern is static, so it is compiled once for every call.
    static const QRegularExpression token(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    // Page stays 0 until the first page tag, so the words of the first page get page 1.
    int page = 0;
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == QLatin1String("<page "))
            ++page;
        else
            words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    }
    return words;
}

// The words that match a pattern, sorted as labels are read: page, then row (by y), then column (by x).
QStringList InReadingOrder(std::vector<Word> words, const QString &pattern)
{
    const QRegularExpression re(pattern);
    // Unanchored patterns would match anywhere in a word, which is why callers wrap theirs in ^
    // and $.
    std::erase_if(words, [&](const Word &w) { return !re.match(w.text).hasMatch(); });
    std::sort(words.begin(), words.end(), [](const Word &a, const Word &b) {
        if (a.page != b.page)
            return a.page < b.page;
        // Words whose tops differ by at most 10 points count as one row and are ordered by x. For
        // example, y values of 100 and 106 compare by x, while 100 and 115 put the first word
        // first.
        if (std::abs(a.y - b.y) > 10) // one row of labels
            return a.y < b.y;
        return a.x < b.x;
    });
    QStringList out;
    for (const Word &w : words)
        out << QStringLiteral("%1:%2").arg(w.page).arg(w.text);
    return out;
}

// The texts drawn by the objects' recorded pictures on every page of a recorded report.
QStringList RecordedTexts(const RecordedReport &report)
{
    QStringList texts;
    for (int page = 0; page < report.PageCount(); ++page) {
        for (const ReportCall &call : report.Page(page)) {
            // pictures of the objects, and what objects drew straight on the device (a barcode's text)
            if (call.Op == QLatin1String("StretchDrawMetafile") || call.Op == QLatin1String("Canvas")) {
                // The nested picture is searched one level deep, and only calls that carry text
                // are kept.
                for (const CanvasCall &drawn : call.Picture->Calls()) {
                    if (!drawn.Text.isEmpty())
                        texts << drawn.Text;
                }
            } else if (!call.Text.isEmpty()) {
                texts << call.Text; // text the object wrote on the page itself, such as SuperText's glyph path
            }
        }
    }
    return texts;
}

// The design holds a label showing the Name field and a counter, saved in a scratch home folder
// next to a CSV file with 31 records.
class MergePrint : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The home folder points at the scratch folder, so files are written there; TearDown
        // clears the setting again.
        SetHomeDir(dir.path());
        auto *name = new TKPLabel(form.get());
        panel->AddObject(name);
        // The label's left and top offsets of 10 and 8 pixels are used again when the position of
        // R02 is checked.
        name->SetBounds(10, 8, 200, 30);
        name->SetCaption("${Name}");
        auto *counter = new TKCounterLabel(form.get());
        panel->AddObject(counter);
        counter->SetBounds(10, 45, 150, 30);
        counter->SetTextBefore("No.");
        counter->SetStartingnumber(1);
        // Counting from 1 with a new value on every label gives No.1 to No.31, one value for each
        // record.
        counter->SetRepeatEach(1);
        design = dir.filePath("design.QM");
        QByteArray csv = "Name,City\n";
        for (int r = 1; r <= 31; ++r)
            csv += QStringLiteral("R%1,Town %1\n").arg(r, 2, 10, QLatin1Char('0')).toUtf8();
        data = dir.filePath("list.csv");
        QFile f(data);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(csv);
    }
    void TearDown() override
    {
        SetHomeDir(QString());
        PrintTest::TearDown();
    }
    void Save(const TMergeSource *merge = nullptr)
    {
        // The design is always saved with the default layout; a non-null merge source is stored
        // inside the design file.
        TKLabelObjectFiler().SaveLabelFile(*panel, design, DefaultLayout(), merge);
    }

    QTemporaryDir dir;
    QString design;
    QString data;
};

// The default layout has 30 positions per sheet, so records 1 to 30 fill the first page and record
// 31 goes on the second.
TEST_F(MergePrint, ThirtyOneRecordsFillOneSheetAndOneLabelOfTheNext)
{
    Save();
    TPrintJob job;
    job.Input = design;
    job.Output = dir.filePath("out.pdf");
    job.Data = data;
    QString error;
    int labels = 0, pages = 0;
    ASSERT_TRUE(PrintLabelFile(job, &error, nullptr, &labels, &pages)) << error.toStdString();
    EXPECT_EQ(labels, 31);
    EXPECT_EQ(pages, 2);
    const std::vector<Word> words = PdfWords(job.Output);
    QStringList expected, counters;
    for (int r = 1; r <= 31; ++r) {
        // The page is 1 for the first 30 records and 2 for the rest; for example, r = 31 gives
        // "2:R31".
        expected << QStringLiteral("%1:R%2").arg(r <= 30 ? 1 : 2).arg(r, 2, 10, QLatin1Char('0'));
        counters << QStringLiteral("%1:No.%2").arg(r <= 30 ? 1 : 2).arg(r);
    }
    EXPECT_EQ(InReadingOrder(words, "^R\\d\\d$"), expected);
    EXPECT_EQ(InReadingOrder(words, "^No\\.\\d+$"), counters);
    // No word may keep an unreplaced placeholder.
    EXPECT_TRUE(std::none_of(words.begin(), words.end(), [](const Word &w) { return w.text.contains("${"); }));
    ASSERT_FALSE(words.empty());
    // The list is still in pdftotext's output order, so its last word belongs to the last page.
    EXPECT_EQ(words.back().page, 2);
}

TEST_F(MergePrint, TheDesignsOwnSourceRecordsAndFirstPosition)
{
    TMergeSource merge;
    merge.FileName = "list.csv"; // beside the design
    // The range 2 to 4 holds three records, which print as R02, R03 and R04, so the range is
    // numbered from 1.
    merge.Selection = TMergeSelection::Range;
    merge.RangeFirst = 2;
    merge.RangeLast = 4;
    merge.FirstPosition = 5;
    Save(&merge);
    TPrintJob job;
    job.Input = design;
    job.Output = dir.filePath("range.pdf");
    QString error;
    int labels = 0;
    ASSERT_TRUE(PrintLabelFile(job, &error, nullptr, &labels)) << error.toStdString();
    EXPECT_EQ(labels, 3);
    std::vector<Word> words = PdfWords(job.Output);
    EXPECT_EQ(InReadingOrder(words, "^R\\d\\d$"), QStringList({"1:R02", "1:R03", "1:R04"}));
    // R02 lies on position 5: row 2, column 2 of the sheet
    const TLabelLayout l = DefaultLayout();
    const auto r02 = std::find_if(words.begin(), words.end(), [](const Word &w) { return w.text == "R02"; });
    ASSERT_NE(r02, words.end());
    // The position is the second across and the second down, so one pitch is added to each margin,
    // along with the label's pixel offset at 96 per inch; inches times 72 gives points. The y
    // tolerance is looser than the x tolerance.
    EXPECT_NEAR(r02->x, (l.LeftMargin + l.HorzPitch + 10.0 / 96) * 72, 3.0);
    EXPECT_NEAR(r02->y, (l.TopMargin + l.VertPitch + 8.0 / 96) * 72, 6.0);

    // the command line's choice of records and start wins over the design's
    job.Records = "31,1";
    job.StartPosition = 30;
    job.Output = dir.filePath("records.pdf");
    ASSERT_TRUE(PrintLabelFile(job, &error, nullptr, &labels)) << error.toStdString();
    EXPECT_EQ(InReadingOrder(PdfWords(job.Output), "^R\\d\\d$"), QStringList({"1:R31", "2:R01"}));
}

TEST_F(MergePrint, BadMergeInputIsReportedNotPrinted)
{
    Save();
    TPrintJob job;
    job.Input = design;
    job.Output = dir.filePath("bad.pdf");
    QString error;
    bool bad = false;
    job.Data = dir.filePath("missing.csv");
    // A data file that does not exist fails the run with an error that names the file.
    EXPECT_FALSE(PrintLabelFile(job, &error, &bad));
    EXPECT_TRUE(error.contains("missing.csv")) << error.toStdString();
    job.Data = data;
    // The records named on the command line are checked against the number of records in the data.
    job.Records = "40";
    EXPECT_FALSE(PrintLabelFile(job, &error, &bad));
    EXPECT_TRUE(bad);
    EXPECT_TRUE(error.contains("record 40 is not in the data, which holds 31 records")) << error.toStdString();
    job.Records.clear();
    // Position 31 lies past the 30 positions of the default sheet and is rejected as bad input.
    job.StartPosition = 31;
    EXPECT_FALSE(PrintLabelFile(job, &error, &bad));
    EXPECT_TRUE(bad);
    QFile broken(dir.filePath("broken.csv"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The second line opens a quote that the file never closes.
    broken.write("Name\n\"R1\n");
    broken.close();
    job.StartPosition = 0;
    job.Data = broken.fileName();
    EXPECT_FALSE(PrintLabelFile(job, &error, &bad));
    EXPECT_TRUE(error.contains("Line 2: a quoted field begins here and is never closed")) << error.toStdString();
    // None of the failed runs leaves the output PDF behind.
    EXPECT_FALSE(QFile::exists(job.Output));
}

// The preview shows every page the records need, with Unicode values that the object stream could not carry.
TEST_F(MergePrint, PreviewShowsTheMergedLabelsOnEveryPage)
{
    auto *lines = new TKMultiLineLabel(form.get());
    panel->AddObject(lines);
    lines->SetBounds(10, 60, 200, 40);
    lines->SetLines({"${City}"});
    auto *rich = new TKPRichBaseLabel(form.get());
    rich->BuildPopupMenu();
    TRichTextStore store;
    // braces are escaped in RTF, as the rich text editor writes them
    store.SetRtf("{\\rtf1\\ansi {\\b $\\{Name\\}} lives in $\\{City\\}.\\par}");
    rich->SetRTFText(&store);
    panel->AddObject(rich);
    rich->SetBounds(10, 100, 230, 30);
    auto *circle = new TKPCircleText(form.get());
    panel->AddObject(circle);
    circle->SetBounds(150, 0, 90, 90);
    circle->SetCaption("${Name}");
    auto *super = new TKSuperText(form.get());
    panel->AddObject(super);
    super->SetBounds(10, 0, 140, 40);
    super->Font()->SetSize(12);
    super->SetCaption("Hi ${Name}");
    TMergeTable table;
    // The first data record holds two UTF-8 values, followed by 30 copies of a plain record, which
    // gives 31 records in all.
    ASSERT_TRUE(ReadCsvBytes(QString::fromUtf8("Name,City\n\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0,\xE6\x9D\xB1\xE4\xBA\xAC\n")
                                 .toUtf8()
                                 .repeated(1)
                                 + QByteArray("Bob,Rome\n").repeated(30),
                             {}, &table, nullptr));
    RecordedReport report(8.5, 11);
    // Preview mode records the pages into the report instead of sending them to a device.
    TSheetPrinter printer(*panel, SheetGeometry(DefaultLayout(), {}), AllPositions(), 1, TPrintMode::Preview);
    // With AfterLabel cleared, nothing runs between labels.
    printer.AfterLabel = nullptr;
    // The merge records are given as zero-based indexes 0 to 30, unlike the one-based record
    // numbers of a print job.
    std::vector<int> all(31);
    for (int i = 0; i < 31; ++i)
        all[std::size_t(i)] = i;
    printer.SetMerge(&table, all, 1);
    ASSERT_TRUE(printer.Run(report)) << printer.ErrorText().toStdString();
    EXPECT_EQ(printer.LabelsPrinted(), 31);
    // 31 labels on 30 positions per sheet need two pages.
    EXPECT_EQ(report.PageCount(), 2);
    const QStringList texts = RecordedTexts(report);
    EXPECT_TRUE(texts.contains(QString::fromUtf8("\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0"))) << texts.join("|").toStdString();
    EXPECT_TRUE(texts.contains(QString::fromUtf8("\xE6\x9D\xB1\xE4\xBA\xAC")));
    EXPECT_FALSE(texts.join("").contains("${"));
    // An RTF brace escape that leaked through would show up as a lone "{" text.
    EXPECT_FALSE(texts.contains("{"));
    // rich text keeps the format of the placeholder for the value
    EXPECT_TRUE(texts.join("").contains(QString::fromUtf8(" lives in \xE6\x9D\xB1\xE4\xBA\xAC.")))
        << texts.join("|").toStdString();
    EXPECT_TRUE(texts.join("").contains("Bob lives in Rome."));
    EXPECT_TRUE(texts.contains("Hi Bob")) << texts.join("|").toStdString(); // SuperText's glyph path
    // Each of the 30 plain records must appear in at least one drawn text.
    EXPECT_EQ(texts.filter("Bob").size() >= 30, true);
    // the design panel is back to showing the placeholders as typed
    EXPECT_EQ(panel->MergeRecord(), nullptr);
}

TEST_F(MergePrint, BarcodesEncodeEachRecordAndARecordTheyCannotEncodeIsNamed)
{
    auto *barcode = new TKBarcode(form.get());
    panel->AddObject(barcode);
    // The error message names the barcode by this object name.
    barcode->setObjectName("Special9");
    barcode->SetBounds(10, 80, 200, 40);
    barcode->SetSymbology(QStringLiteral("Code128"));
    barcode->SetData("SKU-${City}");
    TMergeTable table;
    ASSERT_TRUE(ReadCsvBytes("Name,City\nAnn,Rome\nBob,Oslo\nEve,\xE6\x9D\xB1\xE4\xBA\xAC\n", {}, &table, nullptr));
    // The lambda returns the recorded texts only when the run succeeds and an empty list
    // otherwise, and it always hands back the printer's error text.
    const auto run = [&](std::vector<int> records, QString *error) {
        RecordedReport report(8.5, 11);
        TSheetPrinter printer(*panel, SheetGeometry(DefaultLayout(), {}), AllPositions(), 1, TPrintMode::Preview);
        printer.AfterLabel = nullptr;
        printer.SetMerge(&table, std::move(records), 1);
        const bool done = printer.Run(report);
        *error = printer.ErrorText();
        return done ? RecordedTexts(report) : QStringList();
    };
    QString error;
    const QStringList texts = run({0, 1}, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(texts.contains("SKU-Rome")) << texts.join("|").toStdString(); // the text under the bars
    EXPECT_TRUE(texts.contains("SKU-Oslo"));
    // Merging changes only the printed output; the barcode keeps its placeholder data.
    EXPECT_EQ(barcode->Data(), "SKU-${City}");

    // the third city is not among Code 128's characters: printing stops, saying which record and why
    EXPECT_TRUE(run({0, 1, 2}, &error).isEmpty());
    EXPECT_TRUE(error.startsWith("Record 3 (line 4 of the data file): Barcode \"Special9\" cannot be printed: "))
        << error.toStdString();
    EXPECT_EQ(panel->MergeRecord(), nullptr);
}

} // namespace
