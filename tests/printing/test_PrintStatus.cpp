// Tests of the status window: captions, the closing message shown, the Stop button, Ok closing.
#include "printing/PrintStatus.h"

#include "PrintFixture.h"
#include "printing/RecordedReport.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace qm;

namespace {

// A sheet of 2 × 3 = 6 positions, so one sheet means six label advances.
TSheetGeometry SmallSheet()
{
    TSheetGeometry g;
    g.NumAcross = 2;
    g.NumDown = 3;
    g.TopMargin = 0.5;
    g.LeftMargin = 0.25;
    g.HorzPitch = 3;
    g.VertPitch = 1;
    return g;
}

} // namespace

TEST_F(PrintTest, APrintRunEndsWithOkAndTheCompletedMessage)
{
    AddProbe();
    RecordedReport report;
    TLabelPrinter window(*panel, SmallSheet(), AllPositions(), 2, TPrintMode::Printing, report);
    // Before a print run the button reads Cancel; afterwards it reads Ok.
    EXPECT_EQ(window.ButtonCaption(), "Cancel");
    window.Execute();
    // The print title carries a trailing space, while the preview title does not.
    EXPECT_EQ(window.windowTitle(), "Print Status ");
    EXPECT_TRUE(window.Finished());
    EXPECT_FALSE(window.Aborted());
    EXPECT_EQ(window.StatusText(), "Label Print Completed!");
    EXPECT_EQ(window.ButtonCaption(), "Ok");
    EXPECT_EQ(report.PageCount(), 2);
    window.show();
    // Once the run has finished, the button closes the window with Accepted.
    window.findChild<QPushButton *>("CancelButton")->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(PrintTest, StopDuringAPreviewCancelsIt)
{
    ProbeObject *probe = AddProbe();
    RecordedReport report;
    TLabelPrinter window(*panel, SmallSheet(), AllPositions(), 4, TPrintMode::Preview, report);
    EXPECT_EQ(window.ButtonCaption(), "Stop");
    QPushButton *button = window.findChild<QPushButton *>("CancelButton");
    // AfterLabel runs after each label. Pressing Stop after the second label ends the preview, so
    // no third advance happens.
    window.Printer().AfterLabel = [&] {
        if (probe->Advances == 2)
            button->click();
    };
    window.Execute();
    EXPECT_EQ(window.windowTitle(), "Preview Status");
    EXPECT_TRUE(window.Aborted());
    EXPECT_EQ(probe->Advances, 2);
    // In the window the closing status begins with a newline.
    EXPECT_EQ(window.StatusText(), "\nLabel Preview Canceled!");
    EXPECT_EQ(window.ButtonCaption(), "Ok");
}

TEST_F(PrintTest, ShowingTheWindowRunsThePreview)
{
    ProbeObject *probe = AddProbe();
    RecordedReport report;
    TLabelPrinter window(*panel, SmallSheet(), AllPositions(), 4, TPrintMode::Preview, report);
    // once the run has ended the button reads Ok and closes the window
    QTimer poll;
    // exec shows the window, and showing it starts the preview; a 1 ms poll waits until the run
    // has finished, then presses Ok.
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (window.Finished()) {
            poll.stop();
            window.findChild<QPushButton *>("CancelButton")->click();
        }
    });
    poll.start(1);
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    // Four sheets were asked for, but the preview lays out one sheet of six positions on a single
    // page.
    EXPECT_EQ(probe->Advances, 6);
    EXPECT_EQ(report.PageCount(), 1);
    EXPECT_EQ(window.StatusText(), "\nLabel Preview Ready!");
    // No message was shown during a preview run.
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(PrintTest, CancellingAPrintAsksWithTheInformationIcon)
{
    // the program's own message boxes this time
    qm::Messages::Install(nullptr);
    AddProbe();
    RecordedReport report;
    TLabelPrinter window(*panel, SmallSheet(), AllPositions(), 1, TPrintMode::Printing, report);
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool asked = false;
    // The hook runs after every label, and the flag limits the question to the first label.
    window.Printer().AfterLabel = [&] {
        if (asked)
            return;
        asked = true;
        // The zero-delay timer is queued before the click opens the modal question, so it fires
        // inside that box's event loop, records the box and answers No.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->button(QMessageBox::No)->click();
        });
        window.findChild<QPushButton *>("CancelButton")->click();
    };
    window.Execute();
    EXPECT_EQ(title, "Information");
    EXPECT_EQ(text, "Cancel Label Printing?");
    EXPECT_EQ(icon, QMessageBox::Information);
    // No lets the run go on to the end
    EXPECT_FALSE(window.Aborted());
    EXPECT_EQ(window.StatusText(), "Label Print Completed!");
}
