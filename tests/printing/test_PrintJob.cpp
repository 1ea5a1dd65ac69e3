// Tests of a whole print job: a saved label file printed into a PDF and read back.
#include "printing/PrintJob.h"

#include "PrintFixture.h"
#include "printing/Printlbl.h"
#include "files/LabelFile.h"
#include "objects/Klshapes.h"
#include "objects/Kpclabel.h"
#include "objects/Kplabel.h"
#include "objects/Kprichl.h"
#include "platform/Home.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace qm;

namespace {

// The text of a PDF, pages separated by form feeds.
QString PdfText(const QString &pdf)
{
    // Without pdftotext the test is failed rather than skipped, and empty text is returned.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) {
        ADD_FAILURE() << "pdftotext (poppler-utils) is needed";
        return {};
    }
    QProcess p;
    // -raw keeps content-stream order, and "-" sends the text to standard output; pdftotext ends
    // each page with a form feed.
    p.start(pdftotext, {"-raw", pdf, "-"});
    // Waits at most 30 seconds, then takes whatever was written to standard output.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each word of a PDF's first page with its top-left corner in points, from pdftotext -bbox.
QMap<QString, QPointF> PdfWordPositions(const QString &pdf)
{
    QMap<QString, QPointF> words;
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) {
        ADD_FAILURE() << "pdftotext (poppler-utils) is needed";
        return words;
    }
    QProcess p;
    // -bbox writes HTML in which each word carries its box in points; -f 1 -l 1 limits it to page
    // one.
    p.start(pdftotext, {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Captures xMin, yMin and the word's text. Words are keyed by text, so a repeated word keeps
    // only its last position.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.insert(m.captured(3), QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return words;
}

// Every test starts from a saved label file holding a frame, the static text "Ship to" and a
// counter shown as "No." followed by its number. Bounds are in screen pixels at 96 per inch.
class PrintJobTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        SetHomeDir(dir.path());
        auto *shape = new TKLabelShapes(form.get());
        panel->AddObject(shape);
        shape->SetBounds(2, 2, 240, 90);
        auto *text = new TKPLabel(form.get());
        panel->AddObject(text);
        text->SetBounds(10, 8, 150, 30);
        text->SetCaption("Ship to");
        auto *counter = new TKCounterLabel(form.get());
        panel->AddObject(counter);
        counter->SetBounds(10, 45, 150, 30);
        counter->SetTextBefore("No.");
        counter->SetStartingnumber(1);
        // Starting at 1 and repeating each label once, the counter rises by one per label and
        // carries on across sheets.
        counter->SetRepeatEach(1);
        file = dir.filePath("sample.QM");
        TKLabelObjectFiler().SaveLabelFile(*panel, file, DefaultLayout());
    }
    void TearDown() override
    {
        SetHomeDir(QString());
        PrintTest::TearDown();
    }

    QTemporaryDir dir;
    QString file;
};

} // namespace

TEST_F(PrintJobTest, CountersRunOnFromPageToPage)
{
    // Two sheets with an empty position list print all 30 positions of the default layout on each
    // sheet, giving 60 labels.
    TPrintJob job{file, dir.filePath("out.pdf"), 2, {}};
    QString error;
    int labels = 0;
    ASSERT_TRUE(PrintLabelFile(job, &error, nullptr, &labels)) << error.toStdString();
    EXPECT_EQ(labels, 60);
    const QString text = PdfText(job.Output);
    EXPECT_EQ(text.count("Ship to"), 60);
    // SkipEmptyParts drops the empty piece after the final form feed, so two pages give two parts.
    const QStringList pages = text.split(QChar('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    // The trailing newline keeps "No.1" from matching inside "No.10" or "No.19".
    EXPECT_TRUE(pages[0].contains("No.1\n") && pages[0].contains("No.30\n"));
    EXPECT_TRUE(pages[1].contains("No.31\n") && pages[1].contains("No.60\n"));
    EXPECT_FALSE(text.contains("No.61"));
}

TEST_F(PrintJobTest, CounterValuesStandAtTheLayoutsInchPositions)
{
    TPrintJob job{file, dir.filePath("placed.pdf"), 1, {}};
    QString error;
    ASSERT_TRUE(PrintLabelFile(job, &error)) << error.toStdString();
    const QMap<QString, QPointF> at = PdfWordPositions(job.Output);
    const TLabelLayout l = DefaultLayout();
    for (int n = 1; n <= 30; ++n)
        ASSERT_TRUE(at.contains(QStringLiteral("No.%1").arg(n))) << n;
    // the counter of label (row r, column c) sits at the label's corner plus its own offset of 10 pixels
    const QPointF first = at.value("No.1");
    // Positions are converted from inches to PDF points at 72 per inch; the counter is 10 and 45
    // pixels into the label. The vertical check is looser than the horizontal one.
    EXPECT_NEAR(first.x(), (l.LeftMargin + 10.0 / 96) * 72, 3.0);
    EXPECT_NEAR(first.y(), (l.TopMargin + 45.0 / 96) * 72, 6.0);
    for (int n = 1; n <= 30; ++n) {
        // Labels run row by row over three columns: n = 5 is row 1, column 1.
        const int row = (n - 1) / 3;
        const int column = (n - 1) % 3;
        const QPointF p = at.value(QStringLiteral("No.%1").arg(n));
        EXPECT_NEAR(p.x() - first.x(), column * l.HorzPitch * 72, 0.5) << n;
        EXPECT_NEAR(p.y() - first.y(), row * l.VertPitch * 72, 0.5) << n;
    }
}

TEST_F(PrintJobTest, ChosenPositionsOnly)
{
    // "1, 29-30" picks three positions per sheet; over three sheets that makes 9 labels, with
    // counters 1 to 9.
    TPrintJob job{file, dir.filePath("some.pdf"), 3, "1, 29-30"};
    QString error;
    int labels = 0;
    ASSERT_TRUE(PrintLabelFile(job, &error, nullptr, &labels)) << error.toStdString();
    EXPECT_EQ(labels, 9);
    const QString text = PdfText(job.Output);
    EXPECT_EQ(text.count("Ship to"), 9);
    EXPECT_TRUE(text.contains("No.9\n"));
}

TEST_F(PrintJobTest, BadInputIsReportedNotPrinted)
{
    QString error;
    bool badPositions = false;
    // A missing input file is reported with text starting "Cannot open file".
    EXPECT_FALSE(PrintLabelFile({dir.filePath("missing.QM"), dir.filePath("a.pdf"), 1, {}}, &error));
    EXPECT_TRUE(error.startsWith("Cannot open file"));

    // Position 31 lies beyond the 30 positions of a sheet, so the flag is set and no PDF is
    // created.
    EXPECT_FALSE(PrintLabelFile({file, dir.filePath("b.pdf"), 1, "31"}, &error, &badPositions));
    EXPECT_TRUE(badPositions);
    EXPECT_FALSE(QFile::exists(dir.filePath("b.pdf")));

    QFile damaged(dir.filePath("damaged.QM"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // Only the first half of the saved file is copied, giving a truncated label file.
    damaged.write(original.read(original.size() / 2));
    damaged.close();
    // The flag is set to true first, so the check after the call shows the call itself wrote false
    // for a file error.
    badPositions = true;
    EXPECT_FALSE(PrintLabelFile({damaged.fileName(), dir.filePath("c.pdf"), 1, {}}, &error, &badPositions));
    EXPECT_FALSE(badPositions);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("c.pdf")));
}

// Positions count from 1 in the text and from 0 in the map. A refused list yields an empty map and
// an error text. "501" is accepted while "502" is refused even with 600 per sheet, because the map
// holds kPositionMapSize entries.
TEST(PositionList, NumbersAndRangesFromOne)
{
    struct Case {
        const char *list;
        int perSheet;
        std::vector<int> chosen; // empty: the list is refused
    };
    const Case cases[] = {
        {"1", 30, {0}},
        {"1,3, 5-7", 30, {0, 2, 4, 5, 6}},
        {"30", 30, {29}},
        {"31", 30, {}},
        {"0", 30, {}},
        {"7-5", 30, {}},
        {"a", 30, {}},
        {",", 30, {}},
        {"501", 600, {500}},
        {"502", 600, {}},
    };
    for (const Case &c : cases) {
        QString error;
        const QByteArray map = ParsePositionList(c.list, c.perSheet, &error);
        if (c.chosen.empty()) {
            EXPECT_TRUE(map.isEmpty()) << c.list;
            EXPECT_FALSE(error.isEmpty()) << c.list;
            continue;
        }
        // An accepted list always yields a map of the full fixed size, with one byte per position
        // that is nonzero when the position is chosen.
        ASSERT_EQ(map.size(), kPositionMapSize) << c.list;
        std::vector<int> chosen;
        for (int i = 0; i < map.size(); ++i)
            if (map[i])
                chosen.push_back(i);
        EXPECT_EQ(chosen, c.chosen) << c.list;
    }
}

TEST_F(PrintJobTest, RichTextReachesThePdfAsTextInItsFontsAndColours)
{
    auto *rich = new TKPRichBaseLabel(form.get());
    rich->BuildPopupMenu();
    panel->AddObject(rich);
    rich->SetBounds(10, 10, 230, 70);
    TRichTextStore store;
    // Following RTF, \fs counts half-points: "Urgent" is 18 pt bold Arial in colour 1 (red), and
    // the second line is 12 pt italic Times New Roman.
    store.SetRtf("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                 "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\f0\\fs36\\cf1\\b Urgent\\b0\\cf0\\par"
                 "\\f1\\fs24\\i Handle with care\\par}");
    rich->SetRTFText(&store);
    const QString richFile = dir.filePath("rich.QM");
    TKLabelObjectFiler().SaveLabelFile(*panel, richFile, DefaultLayout());
    TPrintJob job{richFile, dir.filePath("rich.pdf"), 1, "1"};
    QString error;
    ASSERT_TRUE(PrintLabelFile(job, &error)) << error.toStdString();
    const QString text = PdfText(job.Output);
    EXPECT_TRUE(text.contains("Urgent")) << text.toStdString();
    EXPECT_TRUE(text.contains("Handle with care")) << text.toStdString();

    QProcess fonts;
    // pdffonts lists the fonts in the PDF; the test expects Arial and Times New Roman to come out
    // as Liberation Sans Bold and Liberation Serif Italic.
    fonts.start(QStandardPaths::findExecutable("pdffonts"), {job.Output});
    fonts.waitForFinished(30000);
    const QString fontList = QString::fromUtf8(fonts.readAllStandardOutput());
    EXPECT_TRUE(fontList.contains("LiberationSans-Bold")) << fontList.toStdString();
    EXPECT_TRUE(fontList.contains("LiberationSerif-Italic")) << fontList.toStdString();

    // the bold word is red on the page
    QProcess raster;
    // Renders page one at 96 dpi into page.png; -singlefile stops a page number being added to the
    // name.
    raster.start(QStandardPaths::findExecutable("pdftoppm"),
                 {"-png", "-r", "96", "-f", "1", "-l", "1", "-singlefile", job.Output, dir.filePath("page")});
    raster.waitForFinished(30000);
    const QImage page(dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    int red = 0;
    // Counts strongly red pixels in the top eighth and left third of the page, where the red bold
    // word lands, and needs more than 20 of them.
    for (int y = 0; y < page.height() / 8; ++y)
        for (int x = 0; x < page.width() / 3; ++x) {
            const QColor c = page.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_GT(red, 20);
}
