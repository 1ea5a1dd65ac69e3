// A whole print job without a window: a label file loaded into a hidden panel and printed into a PDF file.
#include "printing/PrintJob.h"

#include "files/LabelFile.h"
#include "files/MergeData.h"
#include "platform/Fonts.h"
#include "platform/Rounding.h"
#include "printing/PainterReport.h"
#include "printing/Printlbl.h"
#include "printing/Spooler.h"
#include "richtext/WPRichText.h"
#include "surface/Kqmpanel32.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <memory>

namespace qm {

bool PrintLabelFile(const TPrintJob &job, QString *error, bool *badPositions, int *labels, int *pages)
{
    // Each check ends with return fail(...); the outputs are set only when their pointers are
    // given, and badPositions is false unless a position or record problem is reported.
    auto fail = [&](const QString &why, bool positions = false) {
        if (error)
            *error = why;
        if (badPositions)
            *badPositions = positions;
        return false;
    };
    if (!QFileInfo(job.Input).isFile())
        return fail(QStringLiteral("Cannot open file %1").arg(job.Input));
    QWidget form;
    AddMasterRichText(&form);
    auto *panel = new TKQuillmarkPanel32(&form, &form);
    panel->SetZoom(1.0f);
    TLabelLayout layout = DefaultLayout();
    TMergeSource merge;
    // Any std::exception thrown while loading becomes the error message.
    try {
        TKLabelObjectFiler filer;
        filer.LoadLabelFile(&form, *panel, job.Input, layout, &merge);
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    layout = MainWindowLayout(layout);
    if (layout.NumAcross < 1 || layout.NumDown < 1)
        return fail(QStringLiteral("The label file's layout has no label positions"));
    // The panel is sized to one label at screen pixels per inch: a 2.625 inch label at 96 pixels
    // per inch is 252 pixels wide.
    panel->resize(static_cast<int>(Round(layout.LabelWidth * ScreenPPI())),
                  static_cast<int>(Round(layout.LabelHeight * ScreenPPI())));

    QByteArray positions = AllPositions();
    if (!job.Positions.trimmed().isEmpty()) {
        QString why;
        // The list is checked against every position on the sheet, NumAcross × NumDown; an empty
        // result means the list was rejected and why holds the reason.
        positions = ParsePositionList(job.Positions, layout.NumAcross * layout.NumDown, &why);
        if (positions.isEmpty())
            return fail(why, true);
    }

    // merge data: the job's data file (named from the current folder) or the design's (from the label file's)
    TMergeTable table;
    std::vector<int> records;
    if (!job.Data.isEmpty()) {
        merge.FileName = QFileInfo(job.Data).absoluteFilePath();
        // The delimiter is first guessed from the name alone, then again from up to 64 KiB of the
        // file when it can be opened.
        merge.Options.Delimiter = GuessDelimiter(job.Data, QByteArray());
        QFile sample(job.Data);
        if (sample.open(QIODevice::ReadOnly))
            merge.Options.Delimiter = GuessDelimiter(job.Data, sample.read(64 * 1024));
        merge.Selection = TMergeSelection::All;
        merge.FirstPosition = 1;
    }
    if (merge.IsSet() || !job.Records.isEmpty() || job.StartPosition > 0) {
        // Records or a start position given without any merge data fail as a position problem.
        if (!merge.IsSet())
            return fail(QStringLiteral("--records and --start need merge data (--data DATA.csv)"), true);
        QString why;
        if (!LoadMergeData(merge, job.Input, &table, &why))
            return fail(why);
        // A record list in the job replaces the design's own record selection.
        const bool selected = job.Records.trimmed().isEmpty() ? SelectedRecords(merge, table.RecordCount(), &records, &why)
                                                               : ParseRecordList(job.Records, table.RecordCount(), &records, &why);
        if (!selected)
            return fail(why, true);
        if (job.StartPosition > 0)
            merge.FirstPosition = job.StartPosition;
        const int perSheet = layout.NumAcross * layout.NumDown;
        // On a sheet of 3 by 10 positions, start position 31 fails.
        if (merge.FirstPosition > perSheet)
            return fail(QStringLiteral("start position %1 is not between 1 and %2").arg(merge.FirstPosition).arg(perSheet),
                        true);
    }

    const bool toPrinter = !job.Printer.isEmpty();
    int lastJob = 0;
    if (toPrinter) {
        const QString why = CheckSpoolerPrinter(job.Printer);
        if (!why.isEmpty())
            return fail(why);
        // The spooler's last job number is noted now; the job counts as sent only if a later
        // number appears after the run.
        lastJob = LastSpoolerJob(job.Printer);
    }
    std::unique_ptr<PrinterReport> ownReport =
        toPrinter ? std::make_unique<PrinterReport>() : std::make_unique<PrinterReport>(job.Output);
    PrinterReport &report = *ownReport;
    if (toPrinter) {
        report.Printer().setPrinterName(job.Printer);
        report.Printer().setCopyCount(std::max(1, job.Copies));
    }
    const bool landscape = IsLandscapePaper(layout.PaperSize);
    const int code = PaperCodeFor(layout.PaperSize);
    if (code != 0)
        report.SetPaperCode(code);
    else
        report.SetPageSizeInches(landscape ? layout.PageHeight : layout.PageWidth,
                                 landscape ? layout.PageWidth : layout.PageHeight);
    report.SetOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);

    panel->SetPrinting(true);
    // Counters are reset so each job starts counting from zero.
    panel->ResetLabelCountAll();
    TSheetPrinter printer(*panel, SheetGeometry(layout, LoadFineTune()), positions, job.Pages, TPrintMode::Printing);
    printer.AfterLabel = nullptr; // no window to answer to
    if (merge.IsSet())
        printer.SetMerge(&table, records, merge.FirstPosition);
    // The page count is reported before the run, so it is set even when the run fails.
    if (pages)
        *pages = printer.PagesNeeded();
    const bool done = printer.Run(report);
    panel->SetPrinting(false);
    if (labels)
        *labels = printer.LabelsPrinted();
    if (!done)
        return fail(!report.ErrorText().isEmpty()   ? report.ErrorText()
                    : !printer.ErrorText().isEmpty() ? printer.ErrorText()
                                                     : QStringLiteral("Label Print Canceled!"));
    // the job reaches the spooler as the printer is closed; it counts as sent once the spooler lists it
    if (toPrinter && LastSpoolerJob(job.Printer) <= lastJob)
        return fail(QStringLiteral("The printer %1 did not accept the job").arg(job.Printer));
    return true;
}

} // namespace qm
