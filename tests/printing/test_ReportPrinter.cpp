// Tests of the printer engine: its printer choice, the printer set-up dialog, and print preparation using both.
#include "printing/ReportPrinter.h"

#include "PrintFixture.h"
#include "printing/Prelpr.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QPrinterInfo>
#include <QPushButton>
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
