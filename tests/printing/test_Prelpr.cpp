// Tests of print preparation: the sheet picture, choosing positions, and print and preview runs from the dialog.
#include "printing/Prelpr.h"

#include "PrintFixture.h"
#include "objects/Kpclabel.h"
#include "objects/Kplabel.h"
#include "platform/RecordingCanvas.h"
#include "printing/RecordedReport.h"
#include "platform/Home.h"
#include "printing/PrintStatus.h"
#include "printing/Prevue.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace qm;

namespace {

// Each test gets a counter label that prints "Box " followed by its value, in a scratch home
// folder that holds the scratch copies of the design.
class PrintPrepTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        ASSERT_TRUE(home.isValid());
        SetHomeDir(home.path());
        counter = new TKCounterLabel(form.get());
        panel->AddObject(counter);
        counter->SetBounds(10, 10, 150, 30);
        counter->SetTextBefore("Box ");
    }
    void TearDown() override
    {
        SetHomeDir(QString());
        PrintTest::TearDown();
    }
    // Drives the status and preview windows instead of showing them.
    void Drive(TLabelPrintPrep &dialog)
    {
        // Status windows run their job synchronously, and previews get their first activation and
        // record their title and page texts. Every window reports Accepted.
        dialog.ShowModal = [this](QDialog &d) {
            if (auto *status = qobject_cast<TLabelPrinter *>(&d)) {
                status->Execute();
                statuses << status->StatusText();
            } else if (auto *preview = qobject_cast<TPreviewForm *>(&d)) {
                preview->FirstActivation();
                previews << preview->windowTitle();
                // pageTexts is overwritten by each preview, so it holds only the pages of the last
                // one.
                pageTexts = PageTexts(preview->Recording());
            }
            return int(QDialog::Accepted);
        };
    }
    QStringList ScratchFiles() const { return QDir(home.path()).entryList({"QM*.TMP"}); }
    // The texts printed on each page, object by object in print order.
    static QList<QStringList> PageTexts(const RecordedReport &report)
    {
        QList<QStringList> pages;
        for (int p = 0; p < report.PageCount(); ++p) {
            QStringList texts;
            // Only the objects' pictures are read here, not text drawn straight on the device.
            for (const ReportCall &c : report.Calls(p, "StretchDrawMetafile"))
                for (const CanvasCall &t : c.Picture->Calls())
                    if (!t.Text.isEmpty())
                        texts << t.Text;
            pages << texts;
        }
        return pages;
    }

    QTemporaryDir home;
    TKCounterLabel *counter = nullptr;
    QStringList statuses;
    QStringList previews;
    QList<QStringList> pageTexts;
};

} // namespace

TEST(SheetPicture, RectanglesOfTheDefaultLayout)
{
    // At 96 pixels per inch the default layout gives 30 rectangles, and the first one spans 13,19
    // to 63,38.
    const QVector<TRect> rects = SheetPictureRects(DefaultLayout(), 96);
    ASSERT_EQ(rects.size(), 30);
    EXPECT_EQ(rects[0], (TRect{13, 19, 63, 38}));
    EXPECT_EQ(rects[4], (TRect{66, 38, 116, 57}));
    TLabelLayout big = DefaultLayout();
    big.NumAcross = 20;
    big.NumDown = 25;
    // A 20 by 25 sheet of 500 labels is still drawn, while 20 by 26 gives no rectangles at all.
    EXPECT_EQ(SheetPictureRects(big, 96).size(), 500);
    big.NumDown = 26;
    EXPECT_TRUE(SheetPictureRects(big, 96).isEmpty());
}

TEST_F(PrintPrepTest, ClickingThePictureTogglesAPosition)
{
    TLabelPrintPrep dialog(DefaultLayout());
    // Positions holds one byte per position, 1 for chosen, and every position starts out chosen.
    EXPECT_EQ(dialog.Positions()[4], 1);
    // The point 70,40 lies inside the fifth rectangle (66,38 to 116,57), so position index 4 is
    // cleared.
    EXPECT_TRUE(dialog.ClickPicture(70, 40));
    EXPECT_EQ(dialog.Positions()[4], 0);
    // The point 5,5 lies above and to the left of the first rectangle, so no position changes.
    EXPECT_FALSE(dialog.ClickPicture(5, 5));
    dialog.SelectNone();
    // Only the first 30 entries, one for each label on the sheet, are counted.
    EXPECT_EQ(dialog.Positions().left(30).count(char(0)), 30);
    dialog.SelectAll();
    EXPECT_EQ(dialog.Positions().left(30).count(char(1)), 30);
}

TEST_F(PrintPrepTest, NoChosenPositionPrintsNothing)
{
    TLabelPrintPrep dialog(DefaultLayout());
    Drive(dialog);
    dialog.SelectNone();
    dialog.PrintClick();
    EXPECT_EQ(messages.Shown, QStringList{"Need at least one label selected"});
    EXPECT_TRUE(statuses.isEmpty());
}

TEST_F(PrintPrepTest, PreviewFromTheScratchCopyOfTheDesign)
{
    int objects = 0;
    QString caption;
    // The callback receives the dialog while it works on a scratch copy of the design, named
    // QM0.TMP in the home folder.
    PrintOrPreview(*panel, DefaultLayout(), form.get(), [&](TLabelPrintPrep &dialog) {
        Drive(dialog);
        objects = dialog.Panel().Objects().size();
        caption = dialog.findChild<QLabel *>("LabelsPerPage")->text();
        EXPECT_EQ(ScratchFiles(), QStringList{"QM0.TMP"});
        dialog.SetPages(3);
        dialog.PreviewClick();
        // After the preview, the dialog's panel still holds its single object and is no longer in
        // printing mode.
        EXPECT_EQ(dialog.Panel().Objects().size(), 1);
        EXPECT_FALSE(dialog.Panel().Printing());
    });
    EXPECT_EQ(objects, 1);
    EXPECT_EQ(caption, "(30 labels per page)");
    EXPECT_EQ(statuses, QStringList{"\nLabel Preview Ready!"});
    EXPECT_EQ(previews, QStringList{"Preview Page 1 of 1 ( 100% )"});
    // The scratch copy is deleted once PrintOrPreview returns.
    EXPECT_TRUE(ScratchFiles().isEmpty());
    EXPECT_EQ(panel->Objects().size(), 1); // the design itself stays where it was
}

TEST_F(PrintPrepTest, PrintToAPdfWithCountersRestartingEachRun)
{
    const QString pdf = home.filePath("run.pdf");
    PrintOrPreview(*panel, DefaultLayout(), form.get(), [&](TLabelPrintPrep &dialog) {
        Drive(dialog);
        dialog.SetPrinterChoice(dialog.PrinterChoices().size() - 1); // Save as PDF
        dialog.ChoosePdfFile = [&] { return pdf; };
        dialog.SelectNone();
        // The point 15,20 lies inside the first rectangle.
        dialog.ClickPicture(15, 20); // position 0
        // One position on each of two pages gives Box 1 and Box 2.
        dialog.SetPages(2);
        dialog.PrintClick();
        // every run ends with the count back at one
        EXPECT_EQ(dialog.Pages(), 1);
        dialog.SetPages(2);
        dialog.PrintClick();
    });
    EXPECT_EQ(statuses, (QStringList{"Label Print Completed!", "Label Print Completed!"}));
    EXPECT_TRUE(previews.isEmpty());
    ASSERT_TRUE(QFile::exists(pdf));
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed";
    QProcess p;
    p.start(pdftotext, {"-raw", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Box 1\n"));
    EXPECT_TRUE(text.contains("Box 2\n"));
    // Both runs write the same file; if the counter carried over, the second run would print Box 3
    // and Box 4.
    EXPECT_FALSE(text.contains("Box 3"));
}

TEST_F(PrintPrepTest, AFailedSaveShowsThePrintPreviewError)
{
    // neither the home folder nor the fallback folder can take a file: both names are plain files
    QFile blocker(home.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    SetHomeDir(blocker.fileName());
    // Both the home folder and the config folder are set to a plain file, so no scratch copy can
    // be written.
    qputenv("XDG_CONFIG_HOME", blocker.fileName().toLocal8Bit());
    bool shown = false;
    PrintOrPreview(*panel, DefaultLayout(), form.get(), [&](TLabelPrintPrep &) { shown = true; });
    // The environment is restored straight after the call, before any expectation can stop the
    // test.
    qputenv("XDG_CONFIG_HOME", oldConfig);
    // When saving the scratch copy fails, the dialog callback is never called.
    EXPECT_FALSE(shown);
    EXPECT_EQ(messages.Shown,
              QStringList{"An error was encountered trying Print/Preview.\r (possibly Printer Driver related)"});
}

TEST_F(PrintPrepTest, AStoppedPreviewShowsNoPages)
{
    TLabelPrintPrep dialog(DefaultLayout());
    dialog.ShowModal = [this](QDialog &d) {
        if (auto *status = qobject_cast<TLabelPrinter *>(&d)) {
            // Cancel is clicked after the first label, so the preview run stops before any page is
            // shown.
            status->Printer().AfterLabel = [status] {
                status->findChild<QPushButton *>("CancelButton")->click();
            };
            status->Execute();
            statuses << status->StatusText();
        } else {
            previews << d.windowTitle();
        }
        return int(QDialog::Accepted);
    };
    dialog.PreviewClick();
    EXPECT_TRUE(dialog.LastRunAborted());
    EXPECT_EQ(statuses, QStringList{"\nLabel Preview Canceled!"});
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_FALSE(dialog.Panel().Printing());
}

TEST_F(PrintPrepTest, ThePageCountSeenIsThePageCountPrinted)
{
    const QString pdf = home.filePath("pages.pdf");
    int printed = 0;
    PrintOrPreview(*panel, DefaultLayout(), form.get(), [&](TLabelPrintPrep &dialog) {
        Drive(dialog);
        dialog.SetPrinterChoice(dialog.PrinterChoices().size() - 1); // Save as PDF
        dialog.ChoosePdfFile = [&] { return pdf; };
        dialog.SelectNone();
        dialog.ClickPicture(15, 20); // position 0
        // The dialog is shown so that window activation reaches it.
        dialog.show();
        EXPECT_EQ(dialog.Pages(), 1);
        dialog.SetPages(2);
        dialog.PreviewClick();
        // closing a run's window starts the dialog over at one page
        EXPECT_EQ(dialog.Pages(), 1);
        dialog.SetPages(3);
        // the click on "&Print" that brings the dialog back to the front activates it: the count stays
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&dialog, &activate);
        EXPECT_EQ(dialog.Pages(), 3);
        dialog.PrintClick();
        // one chosen position on each of three pages: the counter advanced three times from 1
        printed = dialog.Panel().Objects().size() == 1
                      ? static_cast<TKCounterLabel *>(dialog.Panel().Objects().first())->CurrentValue() - 1
                      : -1;
        EXPECT_EQ(dialog.Pages(), 1);
        dialog.hide();
    });
    EXPECT_EQ(statuses, (QStringList{"\nLabel Preview Ready!", "Label Print Completed!"}));
    EXPECT_EQ(printed, 3);
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST_F(PrintPrepTest, ASecondRunPlacesAlignedCountersAsTheFirst)
{
    // start 9, each value on two labels: three labels show 9, 9, 10, so the first run ends measured on "Box 10"
    // and the second starts again on "Box 9"
    counter->SetStartingnumber(9);
    counter->SetRepeatEach(2);
    // Each alignment is checked separately because the placement depends on the width of the text.
    for (auto alignment : {TKBaseLabel::taRightJustify, TKBaseLabel::taCenter}) {
        counter->SetAlignment(alignment);
        QVector<QImage> pages;
        PrintOrPreview(*panel, DefaultLayout(), form.get(), [&](TLabelPrintPrep &dialog) {
            dialog.ShowModal = [&](QDialog &d) {
                if (auto *status = qobject_cast<TLabelPrinter *>(&d)) {
                    status->Execute();
                } else if (auto *preview = qobject_cast<TPreviewForm *>(&d)) {
                    preview->FirstActivation();
                    pages << preview->findChild<QWidget *>("PreviewPage")->grab().toImage();
                }
                return int(QDialog::Accepted);
            };
            dialog.SelectNone();
            for (int column = 0; column < 3; ++column)
                dialog.ClickPicture(dialog.Rects()[column].Left + 1, dialog.Rects()[column].Top + 1);
            dialog.PreviewClick();
            // The second preview on the same dialog must produce the same picture as the first.
            dialog.PreviewClick();
        });
        ASSERT_EQ(pages.size(), 2) << alignment;
        EXPECT_TRUE(pages[0] == pages[1]) << alignment;
    }
}

TEST_F(PrintPrepTest, MergeDataPrintsALabelPerRecordFromTheStartPosition)
{
    // without merge data the page count is asked for and there is no start position
    {
        TLabelPrintPrep plain(DefaultLayout());
        EXPECT_FALSE(plain.Merging());
        EXPECT_TRUE(plain.findChild<QSpinBox *>("PagesBox")->isEnabled());
        EXPECT_EQ(plain.findChild<QSpinBox *>("PagesBox")->text(), "1");
        EXPECT_FALSE(plain.findChild<QSpinBox *>("FirstPosition")->isVisibleTo(&plain));
        EXPECT_FALSE(plain.findChild<QLabel *>("MergeLine")->isVisibleTo(&plain));
    }
    // The file has 28 records, fewer than the 30 positions of one sheet.
    QByteArray csv = "Name\n";
    for (int i = 1; i <= 28; ++i)
        csv += "Person " + QByteArray::number(i) + "\n";
    QFile data(home.filePath("people.csv"));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(csv);
    data.close();
    auto *name = new TKPLabel(form.get());
    panel->AddObject(name);
    name->SetBounds(10, 50, 150, 30);
    name->SetCaption("${Name}");
    TMergeSource merge;
    merge.FileName = data.fileName();

    PrintOrPreview(*panel, DefaultLayout(), form.get(), [&](TLabelPrintPrep &dialog) {
        Drive(dialog);
        ASSERT_TRUE(dialog.Merging());
        EXPECT_EQ(dialog.MergeTable().RecordCount(), 28);
        auto *pages = dialog.findChild<QSpinBox *>("PagesBox");
        EXPECT_FALSE(pages->isEnabled());
        EXPECT_EQ(pages->text(), "as many as needed");
        auto *start = dialog.findChild<QSpinBox *>("FirstPosition");
        ASSERT_TRUE(start->isVisibleTo(&dialog));
        EXPECT_EQ(start->minimum(), 1);
        // The start position runs from 1 up to the number of positions on the sheet.
        EXPECT_EQ(start->maximum(), 30);
        EXPECT_EQ(dialog.MergePages(), 1);
        EXPECT_EQ(dialog.findChild<QLabel *>("MergeLine")->text(), "28 records of people.csv: 1 page");
        // three labels of the sheet are used: the records begin on the fourth
        start->setValue(4);
        // Starting at position 4 leaves positions 4 to 30 for 27 records, so record 28 goes onto a
        // second page.
        EXPECT_EQ(dialog.MergePages(), 2);
        EXPECT_EQ(dialog.findChild<QLabel *>("MergeLine")->text(), "28 records of people.csv: 2 pages");
        dialog.PreviewClick();
    }, nullptr, &merge);
    EXPECT_EQ(statuses, QStringList{"\nLabel Preview Ready!"});
    // every label has its counter and its record, in record order; the counter still counts per label
    QStringList first;
    // The skipped positions 1 to 3 print nothing and do not advance the counter, so page 1 holds
    // Box 1 to 27, each followed by its record.
    for (int i = 1; i <= 27; ++i)
        first << QString("Box %1").arg(i) << QString("Person %1").arg(i);
    ASSERT_EQ(pageTexts.size(), 2);
    EXPECT_EQ(pageTexts[0], first);
    EXPECT_EQ(pageTexts[1], (QStringList{"Box 28", "Person 28"}));
}

TEST_F(PrintPrepTest, MergeDataThatCannotBeReadIsNotPrinted)
{
    TMergeSource merge;
    merge.FileName = home.filePath("gone.csv");
    QString problem;
    PrintOrPreview(*panel, DefaultLayout(), form.get(), [&](TLabelPrintPrep &dialog) {
        Drive(dialog);
        ASSERT_TRUE(dialog.Merging());
        // An unreadable source still turns on merging; the problem text is kept and shown in place
        // of the record summary.
        problem = dialog.MergeProblem();
        EXPECT_FALSE(problem.isEmpty());
        EXPECT_EQ(dialog.findChild<QLabel *>("MergeLine")->text(), problem);
        dialog.PreviewClick();
    }, nullptr, &merge);
    EXPECT_TRUE(problem.contains("gone.csv")) << problem.toStdString();
    // Clicking Preview only shows the problem as a message, and no status window is opened.
    EXPECT_EQ(messages.Shown, QStringList{problem});
    EXPECT_TRUE(statuses.isEmpty());
}
