// Tests of printing on real printers: the test queues of scripts/test-printer.sh (CUPS-PDF, one with a fully
// printable page and one with quarter-inch unprintable margins), driven through "quillmark print --printer".
#include "files/LabelFile.h"
#include "platform/Fonts.h"
#include "platform/Home.h"
#include "platform/Messages.h"
#include "platform/Rounding.h"
#include "printing/Prelpr.h"
#include "printing/PrintStatus.h"
#include "surface/Kqmpanel32.h"

#include <QDir>
#include <QPrinter>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome RunProgram(const QString &program, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// What scripts/test-printer.sh wrote into the test run's folder: the queues and their output folders, or why
// there are none.
QMap<QString, QString> TestPrinters()
{
    QMap<QString, QString> values;
    QFile f(QStringLiteral(QM_TEST_PRINTER_DIR "/printers.env"));
    if (!f.open(QIODevice::ReadOnly)) {
        values.insert(QStringLiteral("QM_TEST_PRINTER_UNAVAILABLE"),
                      QStringLiteral("the test printers were not set up (%1 is missing)").arg(f.fileName()));
        return values;
    }
    for (const QByteArray &line : f.readAll().split('\n')) {
        const int eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        // the script writes bash's %q quoting: a backslash before each special character
        QString value = QString::fromLocal8Bit(line.mid(eq + 1));
        value.replace(QRegularExpression(QStringLiteral("\\\\(.)")), QStringLiteral("\\1"));
        values.insert(QString::fromLatin1(line.left(eq)), value);
    }
    return values;
}

QStringList Pdfs(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// Whether poppler reads the PDF whole; fills its page count.
bool PdfPages(const QString &pdf, int *pages)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromLatin1(p.readAllStandardOutput()));
    if (!m.hasMatch())
        return false;
    *pages = m.captured(1).toInt();
    return true;
}

// The PDF the queue writes for a job sent after `before` was listed, once it is complete (a minute at most).
QString SpooledPdf(const QString &folder, const QStringList &before)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000) {
        for (const QString &name : Pdfs(folder)) {
            int pages = 0;
            if (!before.contains(name) && PdfPages(QDir(folder).filePath(name), &pages))
                return QDir(folder).filePath(name);
        }
        QThread::msleep(200);
    }
    return {};
}

// The first page rendered at 300 dots per inch in grey.
QImage Render(const QString &pdf, const QString &scratch)
{
    const QString base = QDir(scratch).filePath(QFileInfo(pdf).completeBaseName() + QStringLiteral("-page"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {"-q", "-r", "300", "-gray", "-f", "1", "-l", "1", "-singlefile", pdf, base});
    p.waitForFinished(60000);
    return QImage(base + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

// Whether the dot is at least partly inked: an edge the renderer shades lighter still counts.
bool Touched(const QImage &image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 224;
}

// Ink dots of `a` (darker than half) inside `area` with no inked dot of `b` within one dot of them.
int StrayInk(const QImage &a, const QImage &b, const QRect &area, QString *where)
{
    int stray = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar *line = a.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            if (line[x] >= 128)
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = Touched(b, x + dx, y + dy);
            if (!near && stray++ == 0)
                *where = QStringLiteral("(%1, %2)").arg(x).arg(y);
        }
    }
    return stray;
}

int InkCount(const QImage &image, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

class SpoolerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        printers_ = TestPrinters();
        if (printers_.contains(QStringLiteral("QM_TEST_PRINTER_UNAVAILABLE")))
            GTEST_SKIP() << "no test printer: " << printers_.value(QStringLiteral("QM_TEST_PRINTER_UNAVAILABLE")).toStdString();
        ASSERT_TRUE(home_.isValid());
        ASSERT_TRUE(scratch_.isValid());
    }

    Outcome Quillmark(const QStringList &args)
    {
        return RunProgram(QStringLiteral(QM_BINARY), QStringList{"--home", home_.path()} + args);
    }

    // Prints the label file on the queue and answers the spooled PDF.
    QString PrintOn(const QString &queue, const QString &outKey, const QStringList &extra = {})
    {
        const QString folder = printers_.value(outKey);
        const QStringList before = Pdfs(folder);
        const Outcome o = Quillmark(QStringList{"print", kDesign, "--printer", queue} + extra);
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        if (o.exitCode != 0)
            return {};
        const QString pdf = SpooledPdf(folder, before);
        EXPECT_FALSE(pdf.isEmpty()) << "the queue " << queue.toStdString() << " wrote no PDF into " << folder.toStdString();
        return pdf;
    }

    const QString kDesign = QStringLiteral(QM_SOURCE_DIR "/examples/shipping-circletext.QM");
    QMap<QString, QString> printers_;
    QTemporaryDir home_;
    QTemporaryDir scratch_;
};

// The same sheet printed into a PDF file and on each test queue: the spooled page carries the same ink at the same
// dots, measured from the paper's corner; on the queue with margins only what falls into the quarter inch the
// printer cannot reach may be missing.
TEST_F(SpoolerTest, PrinterPageMatchesPdfOutputWithinOneDot)
{
    const QString reference = scratch_.filePath(QStringLiteral("reference.pdf"));
    const Outcome o = Quillmark({"print", kDesign, "-o", reference});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    const QImage expected = Render(reference, scratch_.path());
    ASSERT_FALSE(expected.isNull());

    struct Case {
        const char *queue;
        const char *out;
        double margin; // unprintable inches on each side
    };
    for (const Case &c : {Case{"QM_TEST_PRINTER", "QM_TEST_PRINTER_OUT", 0.0},
                          Case{"QM_TEST_PRINTER_MARGINS", "QM_TEST_PRINTER_MARGINS_OUT", 0.25}}) {
        SCOPED_TRACE(c.queue);
        {
            // the queue's page really has the margins: the printer tells the program so
            QPrinter printer(QPrinter::HighResolution);
            printer.setPrinterName(printers_.value(c.queue));
            const QMarginsF margins = printer.pageLayout().minimumMargins();
            const double perInch = printer.pageLayout().units() == QPageLayout::Millimeter ? 25.4 : 72.0;
            ASSERT_TRUE(printer.pageLayout().units() == QPageLayout::Millimeter || printer.pageLayout().units() == QPageLayout::Point);
            EXPECT_NEAR(margins.left() / perInch, c.margin, 0.01);
            EXPECT_NEAR(margins.top() / perInch, c.margin, 0.01);
        }
        const QString pdf = PrintOn(printers_.value(c.queue), c.out);
        ASSERT_FALSE(pdf.isEmpty());
        const QImage printed = Render(pdf, scratch_.path());
        ASSERT_FALSE(printed.isNull());
        ASSERT_EQ(printed.size(), expected.size()) << "the spooled page is not the label sheet's paper";
        const int m = static_cast<int>(c.margin * 300) + 1;
        const QRect printable = expected.rect().adjusted(m, m, -m, -m);
        const int ink = InkCount(expected, printable);
        ASSERT_GT(ink, 10000) << "the design prints too little to compare";
        // cups-pdf redraws the text in fonts of its own (rotated glyphs become bitmaps), which changes a glyph's
        // outline by a dot here and there: one stray dot in ten thousand is that, a shifted label is thousands
        QString where;
        EXPECT_LE(StrayInk(expected, printed, printable, &where), ink / 10000)
            << "ink missing on the printer near " << where.toStdString() << " of " << ink << " dots";
        EXPECT_LE(StrayInk(printed, expected, printable, &where), ink / 10000)
            << "ink out of place on the printer at " << where.toStdString() << " of " << ink << " dots";
    }
}

// Answers every question with yes and keeps what it was shown.
class ShownMessages : public qm::Messages {
public:
    QStringList Shown;
    void Information(const QString &text) override { Shown << text; }
    bool Confirm(const QString &, const QString &text) override { Shown << text; return true; }
    bool ConfirmWith(Icon, const QString &, const QString &text) override { Shown << text; return true; }
    void Error(const QString &text) override { Shown << text; }
};

// The desktop path: Print or Preview with the queue with margins chosen in the printer list prints the same
// page as the command line's PDF.
TEST_F(SpoolerTest, PrintOrPreviewOnTheTestQueue)
{
    const QString reference = scratch_.filePath(QStringLiteral("reference.pdf"));
    const Outcome o = Quillmark({"print", kDesign, "-o", reference});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();

    qm::SetScreenPPI(96);
    qm::SetHomeDir(home_.path());
    ShownMessages messages;
    qm::Messages::Install(&messages);
    QWidget form;
    auto *panel = new qm::TKQuillmarkPanel32(&form, &form);
    qm::TLabelLayout layout = qm::DefaultLayout();
    qm::TKLabelObjectFiler().LoadLabelFile(&form, *panel, kDesign, layout);
    layout = qm::MainWindowLayout(layout);
    panel->resize(static_cast<int>(qm::Round(layout.LabelWidth * 96)), static_cast<int>(qm::Round(layout.LabelHeight * 96)));

    const QString queue = printers_.value("QM_TEST_PRINTER_MARGINS");
    const QString folder = printers_.value("QM_TEST_PRINTER_MARGINS_OUT");
    const QStringList before = Pdfs(folder);
    QStringList statuses;
    bool listed = false;
    qm::PrintOrPreview(*panel, layout, &form, [&](qm::TLabelPrintPrep &dialog) {
        dialog.ShowModal = [&](QDialog &d) {
            if (auto *status = qobject_cast<qm::TLabelPrinter *>(&d)) {
                status->Execute();
                statuses << status->StatusText();
            }
            return int(QDialog::Accepted);
        };
        const int index = dialog.PrinterChoices().indexOf(queue);
        listed = index >= 0;
        if (!listed)
            return;
        dialog.SetPrinterChoice(index);
        dialog.PrintClick();
    });
    qm::Messages::Install(nullptr);
    qm::SetHomeDir(QString());
    ASSERT_TRUE(listed) << "the printer list lacks " << queue.toStdString();
    EXPECT_EQ(statuses, QStringList{"Label Print Completed!"});
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();

    const QString pdf = SpooledPdf(folder, before);
    ASSERT_FALSE(pdf.isEmpty()) << "the queue wrote no PDF";
    const QImage expected = Render(reference, scratch_.path());
    const QImage printed = Render(pdf, scratch_.path());
    ASSERT_FALSE(expected.isNull());
    ASSERT_EQ(printed.size(), expected.size());
    const int m = 76; // a quarter inch at 300 dots per inch, and one
    const QRect printable = expected.rect().adjusted(m, m, -m, -m);
    const int ink = InkCount(expected, printable);
    QString where;
    EXPECT_LE(StrayInk(expected, printed, printable, &where), ink / 10000) << "ink missing near " << where.toStdString();
    EXPECT_LE(StrayInk(printed, expected, printable, &where), ink / 10000) << "ink out of place at " << where.toStdString();
}

// Copies and pages arrive as asked: the spooled PDF holds copies × pages sheets.
TEST_F(SpoolerTest, CopiesAndPagesReachTheSpooler)
{
    struct Case {
        QStringList args;
        int sheets;
    };
    for (const Case &c : {Case{{}, 1}, Case{{"--pages", "3"}, 3}, Case{{"--copies", "2", "--pages", "2"}, 4}}) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QString pdf = PrintOn(printers_.value("QM_TEST_PRINTER"), "QM_TEST_PRINTER_OUT", c.args + QStringList{"--positions", "1"});
        ASSERT_FALSE(pdf.isEmpty());
        int pages = 0;
        ASSERT_TRUE(PdfPages(pdf, &pages));
        EXPECT_EQ(pages, c.sheets);
    }
}

// The installed printers are listed one a line with the test queues among them.
TEST_F(SpoolerTest, PrintersListsTheQueues)
{
    const Outcome o = Quillmark({"printers"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    const QStringList lines = o.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains("  " + printers_.value("QM_TEST_PRINTER")) || lines.contains("* " + printers_.value("QM_TEST_PRINTER")))
        << o.out.toStdString();
    EXPECT_TRUE(lines.contains("  " + printers_.value("QM_TEST_PRINTER_MARGINS")) || lines.contains("* " + printers_.value("QM_TEST_PRINTER_MARGINS")))
        << o.out.toStdString();
}

// A printer that is not there, a stopped queue and a queue that rejects jobs each give their message and exit 1;
// nothing reaches the queue.
TEST_F(SpoolerTest, UnusablePrintersAreRefused)
{
    const QString queue = printers_.value("QM_TEST_PRINTER_MARGINS");
    const QString folder = printers_.value("QM_TEST_PRINTER_MARGINS_OUT");
    const QStringList before = Pdfs(folder);

    Outcome o = Quillmark({"print", kDesign, "--printer", "QM-No-Such-Printer"});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.err.contains("There is no printer named QM-No-Such-Printer")) << o.err.toStdString();

    ASSERT_EQ(RunProgram("cupsdisable", {queue}).exitCode, 0);
    o = Quillmark({"print", kDesign, "--printer", queue});
    RunProgram("cupsenable", {queue});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.err.contains("The printer " + queue + " is stopped")) << o.err.toStdString();

    ASSERT_EQ(RunProgram("cupsreject", {queue}).exitCode, 0);
    o = Quillmark({"print", kDesign, "--printer", queue});
    RunProgram("cupsaccept", {queue});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.err.contains("The printer " + queue + " is not accepting jobs")) << o.err.toStdString();

    QThread::msleep(500);
    EXPECT_EQ(Pdfs(folder), before);
}

// No spooler to talk to: print and printers say so and exit 1.
TEST_F(SpoolerTest, NoSpoolerIsAnError)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CUPS_SERVER", scratch_.filePath("no-cupsd.sock"));
    p.setProcessEnvironment(env);
    for (const QStringList &args : {QStringList{"printers"}, QStringList{"print", kDesign, "--printer", printers_.value("QM_TEST_PRINTER")}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        p.start(QStringLiteral(QM_BINARY), QStringList{"--home", home_.path()} + args);
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError()).contains("The print spooler (CUPS) is not running"));
    }
}

// -o and --printer exclude each other, and --copies needs a printer.
TEST_F(SpoolerTest, PrinterOptionsAreChecked)
{
    Outcome o = Quillmark({"print", kDesign, "-o", scratch_.filePath("x.pdf"), "--printer", printers_.value("QM_TEST_PRINTER")});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(o.err.contains("-o and --printer cannot be given together")) << o.err.toStdString();
    o = Quillmark({"print", kDesign, "-o", scratch_.filePath("x.pdf"), "--copies", "2"});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(o.err.contains("--copies goes with --printer")) << o.err.toStdString();
    o = Quillmark({"print", kDesign, "--printer", printers_.value("QM_TEST_PRINTER"), "--copies", "0"});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(o.err.contains("--copies must be a number from 1 to 999")) << o.err.toStdString();
    EXPECT_FALSE(QFile::exists(scratch_.filePath("x.pdf")));
}

} // namespace
