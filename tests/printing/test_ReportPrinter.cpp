// Tests of the printer engine: its printer choice, the printer set-up dialog, and print preparation using both.
#include "printing/ReportPrinter.h"

#include "PrintFixture.h"
#include "printing/PainterReport.h"
#include "printing/Prelpr.h"
#include "printing/PrintStatus.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace qm;

namespace {

// Runs call while answering the first modal dialog it shows; any dialog still up later (a question the first
// answer raised, or one the answer left open) is rejected after a bound, so the call always returns.
// Answers the object name of the first dialog, empty when none came up.
QString AnsweringModal(const std::function<void()> &call, const std::function<void(QDialog &)> &answer)
{
    QString seen;
    bool answered = false;
    int polls = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (!answered) {
            answered = true;
            seen = dialog->objectName();
            answer(*dialog);
        } else if (++polls > 200) {
            dialog->reject();
        }
    });
    timer.start(10);
    call();
    return seen;
}

void Accept(QDialog &d) { d.accept(); }
void Reject(QDialog &d) { d.reject(); }

const QStringList kInstalled{"Office", "Labels"};

class ReportPrinterTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        // a PDF set-up proposes a file in the current folder and tries it when accepted
        ASSERT_TRUE(work.isValid());
        oldCurrent = QDir::currentPath();
        QDir::setCurrent(work.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(oldCurrent);
        PrintTest::TearDown();
    }
    QTemporaryDir work;
    QString oldCurrent;
};

} // namespace

TEST(ReportPrinter, ChoosesAmongTheInstalledPrintersAndSaveAsPdf)
{
    TReportPrinter engine(kInstalled);
    EXPECT_EQ(engine.PrinterNames(), (QStringList{"Office", "Labels", "Save as PDF"}));
    // none of these is the system's default printer
    EXPECT_EQ(engine.PrinterName(), "Save as PDF");
    EXPECT_EQ(engine.PrinterIndex(), 2);

    EXPECT_TRUE(engine.SelectPrinter(1));
    EXPECT_EQ(engine.PrinterName(), "Labels");
    EXPECT_TRUE(engine.SelectPrinter(QStringLiteral("Office")));
    EXPECT_EQ(engine.PrinterIndex(), 0);
    for (int bad : {-1, 3})
        EXPECT_FALSE(engine.SelectPrinter(bad)) << bad;
    EXPECT_FALSE(engine.SelectPrinter(QStringLiteral("Basement")));
    EXPECT_EQ(engine.PrinterName(), "Office");

    // the system's own list: its default printer when there is one, else the PDF output
    TReportPrinter system;
    const QString fallback = QPrinterInfo::defaultPrinterName().isEmpty() ? QStringLiteral("Save as PDF")
                                                                          : QPrinterInfo::defaultPrinterName();
    EXPECT_EQ(system.PrinterName(), fallback);
    EXPECT_EQ(system.PrinterNames().constLast(), "Save as PDF");
}

TEST_F(ReportPrinterTest, SetupKeepsThePrinterOnCancelAndTakesTheDialogsOnOk)
{
    TReportPrinter engine(kInstalled);
    engine.SelectPrinter(QStringLiteral("Labels"));
    bool ok = true;
    EXPECT_EQ(AnsweringModal([&] { ok = engine.PrinterSetup(nullptr); }, Reject), "PrinterSetupDialog");
    EXPECT_FALSE(ok);
    EXPECT_EQ(engine.PrinterName(), "Labels");

    // "Labels" is not a printer the system knows, so the dialog sets up the PDF output, and OK keeps that
    EXPECT_EQ(AnsweringModal([&] { ok = engine.PrinterSetup(nullptr); }, Accept), "PrinterSetupDialog");
    EXPECT_TRUE(ok);
    EXPECT_EQ(engine.PrinterName(), "Save as PDF");
    EXPECT_TRUE(QDir(work.path()).isEmpty()); // trying the proposed file leaves nothing behind
}

TEST_F(ReportPrinterTest, PrintPreparationListsAndSetsUpTheEnginesPrinter)
{
    TReportPrinter engine(kInstalled);
    engine.SelectPrinter(QStringLiteral("Labels"));
    {
        TLabelPrintPrep dialog(DefaultLayout(), nullptr, &engine);
        auto *list = dialog.findChild<QComboBox *>("PrinterList");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(dialog.PrinterChoices(), (QStringList{"Office", "Labels", "Save as PDF"}));
        EXPECT_EQ(list->currentText(), "Labels");

        // choosing in the list selects in the engine
        dialog.SetPrinterChoice(0);
        EXPECT_EQ(engine.PrinterName(), "Office");

        auto *setup = dialog.findChild<QPushButton *>("SetupButton");
        ASSERT_NE(setup, nullptr);
        ASSERT_TRUE(setup->isEnabled());
        EXPECT_EQ(AnsweringModal([&] { setup->click(); }, Reject), "PrinterSetupDialog");
        EXPECT_EQ(list->currentText(), "Office");
        EXPECT_EQ(AnsweringModal([&] { setup->click(); }, Accept), "PrinterSetupDialog");
        EXPECT_EQ(engine.PrinterName(), "Save as PDF");
        EXPECT_EQ(list->currentText(), "Save as PDF");
    }
    // the next print preparation starts on the printer chosen in set-up
    TLabelPrintPrep next(DefaultLayout(), nullptr, &engine);
    EXPECT_EQ(next.PrinterChoice(), 2);
}

TEST_F(ReportPrinterTest, ARunKeepsWhatWasChosenInPrinterSetup)
{
    TReportPrinter engine(kInstalled);
    TLabelLayout layout = DefaultLayout();
    layout.PaperSize = QStringLiteral("??"); // a paper the program does not name: the printer's stays
    const QString pdf = QDir(work.path()).filePath("labels.pdf");
    bool asked = false;
    {
        // nothing set up yet: the run asks where the PDF goes
        TLabelPrintPrep dialog(layout, nullptr, &engine);
        dialog.ChoosePdfFile = [&] {
            asked = true;
            return QString();
        };
        bool cancelled = false;
        EXPECT_EQ(dialog.MakePrinterReport(&cancelled), nullptr);
        EXPECT_TRUE(cancelled);
        EXPECT_TRUE(asked);
    }

    // the set-up dialog: two collated copies, greyscale, A5, into a named PDF file (the PDF output has no duplex:
    // the dialog keeps it one-sided)
    const QString seen = AnsweringModal([&] { engine.PrinterSetup(nullptr); }, [&](QDialog &d) {
        auto *copies = d.findChild<QSpinBox *>("copies");
        auto *collate = d.findChild<QCheckBox *>("collate");
        auto *grey = d.findChild<QRadioButton *>("grayscale");
        auto *file = d.findChild<QLineEdit *>("filename");
        if (!copies || !collate || !grey || !file) {
            ADD_FAILURE() << "the set-up dialog's controls were not found";
            d.reject();
            return;
        }
        copies->setValue(2);
        collate->setChecked(true);
        grey->setChecked(true);
        file->setText(pdf);
        auto *printer = static_cast<QPrintDialog &>(d).printer();
        // the paper as the dialog's properties page leaves it
        printer->setPageSize(QPageSize(QPageSize::A5));
        d.accept();
    });
    ASSERT_EQ(seen, "PrinterSetupDialog");
    ASSERT_TRUE(engine.SetUp());
    EXPECT_EQ(engine.PrinterName(), "Save as PDF");
    EXPECT_EQ(engine.SetupPdfFile(), pdf);

    TLabelPrintPrep dialog(layout, nullptr, &engine);
    asked = false;
    dialog.ChoosePdfFile = [&] {
        asked = true;
        return QString();
    };
    bool cancelled = true;
    const std::unique_ptr<PrinterReport> report = dialog.MakePrinterReport(&cancelled);
    ASSERT_NE(report, nullptr);
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(asked); // the file was named in set-up
    const QPrinter &run = report->Printer();
    EXPECT_EQ(run.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(run.outputFileName(), pdf);
    EXPECT_EQ(run.copyCount(), 2);
    EXPECT_TRUE(run.collateCopies());
    EXPECT_EQ(run.colorMode(), QPrinter::GrayScale);
    EXPECT_EQ(run.pageLayout().pageSize().id(), QPageSize::A5);

    // the layout's own paper still wins where it names one
    layout.PaperSize = QStringLiteral("A4L");
    TLabelPrintPrep a4(layout, nullptr, &engine);
    const std::unique_ptr<PrinterReport> landscape = a4.MakePrinterReport(&cancelled);
    ASSERT_NE(landscape, nullptr);
    EXPECT_EQ(landscape->Printer().pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(landscape->Printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(landscape->Printer().copyCount(), 2);

    // and the run writes where set-up said
    a4.ShowModal = [](QDialog &d) {
        if (auto *status = qobject_cast<TLabelPrinter *>(&d))
            status->Execute();
        return int(QDialog::Accepted);
    };
    a4.PrintClick();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_FALSE(asked);
}
