// Tests of sheet printing: label corners, chosen positions, pages, counters, status texts and stopping.
#include "printing/Printlbl.h"
#include "printing/RecordedReport.h"

#include "PrintFixture.h"
#include "platform/Home.h"
#include "platform/IniFile.h"

#include <QTemporaryDir>

#include <cmath>

using namespace qm;

namespace {

// A letter-size sheet of 2.625 × 1 inch labels with a 0.5 inch top margin, a 0.1875 inch left
// margin and a 2.75 × 1 inch pitch.
TLabelLayout Sheet(int across, int down)
{
    TLabelLayout l;
    l.LabelHeight = 1;
    l.LabelWidth = 2.625;
    l.NumAcross = across;
    l.NumDown = down;
    l.TopMargin = 0.5;
    l.LeftMargin = 0.1875;
    l.HorzPitch = 2.75;
    l.VertPitch = 1.0;
    l.PageWidth = 8.5;
    l.PageHeight = 11;
    return l;
}

// Marks the given zero-based positions as chosen in a map of the full size.
QByteArray Chosen(std::initializer_list<int> positions)
{
    QByteArray map(kPositionMapSize, char(0));
    for (int p : positions)
        map[p] = 1;
    return map;
}

} // namespace

TEST(SheetGeometry, LabelCornersFollowMarginsPitchesHalvesAndFineTuning)
{
    struct Case {
        const char *what;
        int across, down;
        double rightHalf, lowerHalf;
        TFineTune tune;
        int row, column;
        double x, y;
    };
    // The right half starts at column across/2 (1 for both 3 and 2 columns) and the lower half at
    // row down/2 (3 for 7 rows); a negative right offset has no effect. Spacing fine-tuning adds
    // its 32nds once per row or column: row 9 with 2 gives 18/32. Nudges shift every label: -4/32
    // is 1/8 inch, 8/32 is 1/4 inch.
    const Case cases[] = {
        {"first label", 3, 10, 0, 0, {}, 0, 0, 0.1875, 0.5},
        {"pitches", 3, 10, 0, 0, {}, 9, 2, 0.1875 + 2 * 2.75, 0.5 + 9},
        {"right half from column 2 of 3", 3, 10, 0.1, 0, {}, 0, 1, 0.1875 + 2.75 + 0.1, 0.5},
        {"left half of 3 unmoved", 3, 10, 0.1, 0, {}, 0, 0, 0.1875, 0.5},
        {"right half of 2 is column 2", 2, 10, 0.1, 0, {}, 0, 1, 0.1875 + 2.75 + 0.1, 0.5},
        {"negative right offset ignored", 3, 10, -0.1, 0, {}, 0, 2, 0.1875 + 5.5, 0.5},
        {"lower half from row 4 of 7", 3, 7, 0, 0.05, {}, 3, 0, 0.1875, 0.5 + 3 + 0.05},
        {"upper half of 7 unmoved", 3, 7, 0, 0.05, {}, 2, 0, 0.1875, 0.5 + 2},
        {"vertical spacing creeps per row", 3, 10, 0, 0, {0, 0, 2, 0}, 9, 0, 0.1875, 0.5 + 9 + 18 / 32.0},
        {"horizontal spacing per column", 3, 10, 0, 0, {0, 0, 0, -3}, 0, 2, 0.1875 + 2 * (2.75 - 3 / 32.0), 0.5},
        {"top nudge -4 is 1/8 inch up", 3, 10, 0, 0, {-4, 0, 0, 0}, 5, 1, 0.1875 + 2.75, 0.5 - 0.125 + 5},
        {"left nudge", 3, 10, 0, 0, {0, 8, 0, 0}, 0, 0, 0.1875 + 0.25, 0.5},
    };
    for (const Case &c : cases) {
        TLabelLayout l = Sheet(c.across, c.down);
        l.RightHalfOffset = c.rightHalf;
        l.LowerHalfOffset = c.lowerHalf;
        const QPointF p = LabelOrigin(SheetGeometry(l, c.tune), c.row, c.column);
        // The tiny tolerance expects the corner arithmetic to be exact.
        EXPECT_NEAR(p.x(), c.x, 1e-12) << c.what;
        EXPECT_NEAR(p.y(), c.y, 1e-12) << c.what;
    }
}

TEST(SheetGeometry, FineTuneValuesComeFromThePrinterSection)
{
    IniFile ini;
    ini.SetText("[Printer]\nTopMarginNudge=-4\nLeftMarginNudge=3\nVerticalSpacing=2\nHorizontalSpacing=x\n");
    // The non-numeric HorizontalSpacing reads as 0.
    EXPECT_EQ(ReadFineTune(ini), (TFineTune{-4, 3, 2, 0}));
    IniFile out;
    WriteFineTune(out, {1, -2, 3, -8});
    EXPECT_EQ(ReadFineTune(out), (TFineTune{1, -2, 3, -8}));
    // Values are written as plain key=value lines and read back unchanged.
    EXPECT_TRUE(out.Text().contains("HorizontalSpacing=-8"));
}

TEST_F(PrintTest, EveryChosenPositionOfEveryPagePrintsRowByRow)
{
    ProbeObject *probe = AddProbe();
    RecordedReport report;
    QStringList statuses;
    report.StatusLabel = [&](const QString &s) { statuses << s; };
    TSheetPrinter printer(*panel, SheetGeometry(Sheet(3, 10), {}), AllPositions(), 2, TPrintMode::Printing);
    ASSERT_TRUE(printer.Run(report));

    // Two sheets of all 30 positions give 60 labels, each drawing one rectangle on its own page.
    ASSERT_EQ(probe->Printed.size(), 60u);
    EXPECT_EQ(probe->Advances, 60);
    EXPECT_EQ(report.PageCount(), 2);
    EXPECT_EQ(report.Calls(0, "Rectangle").size(), 30);
    EXPECT_EQ(report.Calls(1, "Rectangle").size(), 30);
    // row by row: position 1 is row 0 column 1, position 3 is row 1 column 0
    EXPECT_EQ(probe->Printed[1], QPointF(0.1875 + 2.75, 0.5));
    EXPECT_EQ(probe->Printed[3], QPointF(0.1875, 1.5));
    // Label 31 is the first label of page 2, so it sits at the same corner as label 1.
    EXPECT_EQ(probe->Printed[30], probe->Printed[0]);
    ASSERT_GE(statuses.size(), 2);
    // The first status names page 1, the one before last names the last label, and the final
    // status reports completion.
    EXPECT_EQ(statuses[0], "Printing Page 1\r\r");
    EXPECT_EQ(statuses[statuses.size() - 2], "Printed label 30 on page 2");
    EXPECT_EQ(statuses.last(), "Label Print Completed!");
}

TEST_F(PrintTest, SkippedPositionsAdvanceNothing)
{
    ProbeObject *probe = AddProbe();
    RecordedReport report;
    // Positions 0 and 29 over three sheets give 6 labels; unchosen positions produce no advance
    // and no print.
    TSheetPrinter printer(*panel, SheetGeometry(Sheet(3, 10), {}), Chosen({0, 29}), 3, TPrintMode::Printing);
    ASSERT_TRUE(printer.Run(report));
    EXPECT_EQ(printer.LabelsPrinted(), 6);
    EXPECT_EQ(probe->Advances, 6);
    EXPECT_EQ(report.PageCount(), 3);
    ASSERT_EQ(probe->Printed.size(), 6u);
    // The second label printed is position 29: row 9, column 2.
    EXPECT_EQ(probe->Printed[1], QPointF(0.1875 + 2 * 2.75, 0.5 + 9));
}

TEST_F(PrintTest, EachLabelStartsFromTheResetDrawingState)
{
    AddProbe();
    RecordedReport report;
    TSheetPrinter printer(*panel, SheetGeometry(Sheet(2, 1), {}), AllPositions(), 1, TPrintMode::Printing);
    ASSERT_TRUE(printer.Run(report));
    const QVector<ReportCall> &page = report.Page(0);
    // Each label draws four calls: the drawing state is reset first (clear brush, black solid pen
    // of width 0, Arial 8), then the probe's rectangle follows; two labels make 8 calls.
    ASSERT_EQ(page.size(), 8);
    for (int label = 0; label < 2; ++label) {
        const ReportCall *c = &page[label * 4];
        EXPECT_EQ(c[0].Op, "SetBrush");
        EXPECT_EQ(c[0].Args, (QVector<double>{double(clBlack), double(bsClear)}));
        EXPECT_EQ(c[1].Op, "SetPen");
        EXPECT_EQ(c[1].Args, (QVector<double>{double(clBlack), double(psSolid), 0, double(pmCopy)}));
        EXPECT_EQ(c[2].Op, "SetFontName");
        EXPECT_EQ(c[2].Text, "Arial");
        EXPECT_EQ(c[2].Args, QVector<double>{8});
        EXPECT_EQ(c[3].Op, "Rectangle");
    }
}

TEST_F(PrintTest, APreviewIsAlwaysOnePage)
{
    ProbeObject *probe = AddProbe();
    RecordedReport report;
    QString last;
    report.StatusLabel = [&](const QString &s) { last = s; };
    // Five sheets are asked for, yet the preview holds one page with one sheet of 30 advances.
    TSheetPrinter printer(*panel, SheetGeometry(Sheet(3, 10), {}), AllPositions(), 5, TPrintMode::Preview);
    ASSERT_TRUE(printer.Run(report));
    EXPECT_EQ(report.PageCount(), 1);
    EXPECT_EQ(probe->Advances, 30);
    EXPECT_EQ(last, "\rLabel Preview Ready!");
}

TEST_F(PrintTest, StoppingAPreviewEndsAtTheNextPosition)
{
    ProbeObject *probe = AddProbe();
    RecordedReport report;
    QStringList statuses;
    report.StatusLabel = [&](const QString &s) { statuses << s; };
    TSheetPrinter printer(*panel, SheetGeometry(Sheet(3, 10), {}), AllPositions(), 1, TPrintMode::Preview);
    // Stop inside the hook after the fourth label makes Run return false with no further advance;
    // "Cancelling..." is shown before the closing status.
    printer.AfterLabel = [&] {
        if (probe->Advances == 4)
            printer.Stop(report);
    };
    EXPECT_FALSE(printer.Run(report));
    EXPECT_EQ(probe->Advances, 4);
    EXPECT_TRUE(statuses.contains("\rCancelling...!"));
    EXPECT_EQ(statuses.last(), "\rLabel Preview Canceled!");
}

TEST_F(PrintTest, CancellingAPrintAsksFirst)
{
    ProbeObject *probe = AddProbe();
    RecordedReport report;
    QString last;
    report.StatusLabel = [&](const QString &s) { last = s; };
    TSheetPrinter printer(*panel, SheetGeometry(Sheet(3, 10), {}), AllPositions(), 2, TPrintMode::Printing);
    // Each Cancel asks the question. Answering no at label 2 lets the run continue; answering yes
    // at label 5 ends it, so the question is recorded twice.
    printer.AfterLabel = [&] {
        if (probe->Advances == 2) {
            messages.Answer = false;
            EXPECT_FALSE(printer.Cancel(report));
        } else if (probe->Advances == 5) {
            messages.Answer = true;
            EXPECT_TRUE(printer.Cancel(report));
        }
    };
    EXPECT_FALSE(printer.Run(report));
    EXPECT_EQ(probe->Advances, 5);
    EXPECT_EQ(messages.Shown.count("(i)Information|Cancel Label Printing?"), 2);
    EXPECT_EQ(last, "\rLabel Print Canceled!");
}

TEST_F(PrintTest, AnErrorEndsTheRunWithTheClosingMessage)
{
    // An exception thrown while printing a label ends the run: Run returns false, ErrorText keeps
    // the message and Running is false again.
    class Failing : public ProbeObject {
    public:
        using ProbeObject::ProbeObject;
        void PrintOn(Report &, double, double) override { throw std::runtime_error("Out of paper"); }
    };
    auto *bad = new Failing(form.get());
    panel->AddObject(bad);
    RecordedReport report;
    QString last;
    report.StatusLabel = [&](const QString &s) { last = s; };
    TSheetPrinter printer(*panel, SheetGeometry(Sheet(3, 10), {}), AllPositions(), 1, TPrintMode::Printing);
    EXPECT_FALSE(printer.Run(report));
    EXPECT_EQ(printer.ErrorText(), "Out of paper");
    EXPECT_EQ(last, "\rLabel Print Canceled!");
    EXPECT_FALSE(printer.Running());
}

TEST_F(PrintTest, PositionsBeyondTheMapAreNeverPrinted)
{
    ProbeObject *probe = AddProbe();
    RecordedReport report;
    // 30 × 20 = 600 positions; only the first 501 fit the map
    TSheetPrinter printer(*panel, SheetGeometry(Sheet(30, 20), {}), AllPositions(), 1, TPrintMode::Printing);
    ASSERT_TRUE(printer.Run(report));
    // The number of advances equals the map size exactly, not the 600 positions of the sheet.
    EXPECT_EQ(probe->Advances, kPositionMapSize);
}

TEST_F(PrintTest, FineTuningIsReadFromTheSettingsFile)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The fine-tuning round trip uses a temporary home, which is cleared again at the end.
    SetHomeDir(home.path());
    const TFineTune tune{2, -1, 0, 5};
    ASSERT_TRUE(SaveFineTune(tune));
    EXPECT_EQ(LoadFineTune(), tune);
    SetHomeDir(QString());
}
