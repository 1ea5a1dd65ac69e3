// Sheet printing: the label geometry of a sheet, the printer fine-tuning values, and the label loop that prints
// one design on every chosen position of every page.
#include "printing/Printlbl.h"

#include "files/Stream.h"
#include "platform/Messages.h"
#include "platform/SettingsFile.h"
#include "surface/Kbasepnl.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <exception>

namespace qm {
namespace {

// Turns a label layout and the fine-tuning values into sheet geometry in inches, parses the user's
// position list into a byte map of chosen positions, and runs the print loop. TSheetPrinter::Run
// calls BeginDoc, then BeforePrintLabels, PrintLabels and AfterPrintLabels, then EndDoc.
// PrintLabels walks every position row by row on each page, skips unchosen ones and prints the
// panel's objects at LabelOrigin. In a merge it moves to the next record at each label and stops
// after the last one. Errors thrown during the run become error_ and abort the report, and the
// closing message depends on how the run ended.
const QString kPrinter = QStringLiteral("Printer");

} // namespace

QDebug operator<<(QDebug d, const TFineTune &t)
{
    // Restores the stream's spacing and quoting settings when it goes out of scope, so nospace()
    // does not leak to the caller's stream.
    QDebugStateSaver s(d);
    d.nospace() << "TFineTune(top " << t.TopMarginNudge << ", left " << t.LeftMarginNudge << ", vertical "
                << t.VerticalSpacing << ", horizontal " << t.HorizontalSpacing << ")";
    return d;
}

TFineTune ReadFineTune(const IniFile &ini)
{
    TFineTune t;
    t.TopMarginNudge = ini.ReadInteger(kPrinter, QStringLiteral("TopMarginNudge"), 0);
    t.LeftMarginNudge = ini.ReadInteger(kPrinter, QStringLiteral("LeftMarginNudge"), 0);
    t.VerticalSpacing = ini.ReadInteger(kPrinter, QStringLiteral("VerticalSpacing"), 0);
    t.HorizontalSpacing = ini.ReadInteger(kPrinter, QStringLiteral("HorizontalSpacing"), 0);
    return t;
}

void WriteFineTune(IniFile &ini, const TFineTune &tune)
{
    ini.WriteInteger(kPrinter, QStringLiteral("TopMarginNudge"), tune.TopMarginNudge);
    ini.WriteInteger(kPrinter, QStringLiteral("LeftMarginNudge"), tune.LeftMarginNudge);
    ini.WriteInteger(kPrinter, QStringLiteral("VerticalSpacing"), tune.VerticalSpacing);
    ini.WriteInteger(kPrinter, QStringLiteral("HorizontalSpacing"), tune.HorizontalSpacing);
}

TFineTune LoadFineTune()
{
    // Reads from the path SettingsReadPath gives and does nothing else with it; keys that are
    // missing come back as 0.
    return ReadFineTune(IniFile(SettingsReadPath()));
}

bool SaveFineTune(const TFineTune &tune, QString *error)
{
    IniFile ini = OpenSettingsFile();
    WriteFineTune(ini, tune);
    // The fine-tuning keys are written into the opened settings file, so other sections it holds
    // go back out with the write.
    return WriteSettingsFile(ini, error);
}

TSheetGeometry SheetGeometry(const TLabelLayout &layout, const TFineTune &tune)
{
    TSheetGeometry g;
    g.LabelHeight = layout.LabelHeight;
    g.LabelWidth = layout.LabelWidth;
    g.NumAcross = layout.NumAcross;
    g.NumDown = layout.NumDown;
    // Each nudge unit is 1/32 inch. Example: a TopMargin of 0.5 with TopMarginNudge -4 gives 0.5 -
    // 0.125 = 0.375.
    g.TopMargin = layout.TopMargin + tune.TopMarginNudge / 32.0;
    g.LeftMargin = layout.LeftMargin + tune.LeftMarginNudge / 32.0;
    g.VertPitch = layout.VertPitch + tune.VerticalSpacing / 32.0;
    g.HorzPitch = layout.HorzPitch + tune.HorizontalSpacing / 32.0;
    g.RightHalfOffset = layout.RightHalfOffset;
    g.LowerHalfOffset = layout.LowerHalfOffset;
    return g;
}

QPointF LabelOrigin(const TSheetGeometry &g, int row, int column)
{
    // Example: HorzPitch 2.75 and LeftMargin 0.2 put column 2 at x = 5.7 before any half offset.
    double x = column * g.HorzPitch + g.LeftMargin;
    double y = row * g.VertPitch + g.TopMargin;
    // the right and lower halves of a split sheet sit further over; a negative offset is ignored
    if (column + 1 > g.NumAcross / 2 && g.RightHalfOffset > 0)
        x += g.RightHalfOffset;
    if (row + 1 > g.NumDown / 2 && g.LowerHalfOffset > 0)
        y += g.LowerHalfOffset;
    return {x, y};
}

QByteArray AllPositions()
{
    return QByteArray(kPositionMapSize, char(1));
}

QByteArray ParsePositionList(const QString &list, int positionsPerSheet, QString *error)
{
    // Positions past the map's 501 entries cannot be chosen, even on a larger sheet.
    const int last = std::min(positionsPerSheet, kPositionMapSize);
    QByteArray map(kPositionMapSize, char(0));
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    auto number = [&](const QString &text, int *value) {
        bool ok = false;
        *value = text.trimmed().toInt(&ok);
        // Rejects text that is not a number and anything outside 1..last, so map[p - 1] below
        // always stays in range.
        return ok && *value >= 1 && *value <= last;
    };
    int chosen = 0;
    for (const QString &part : list.split(QLatin1Char(','))) {
        const QString item = part.trimmed();
        // Empty items such as the ones in "1,,3" or a trailing comma are skipped rather than
        // rejected.
        if (item.isEmpty())
            continue;
        const int dash = item.indexOf(QLatin1Char('-'));
        int from = 0, to = 0;
        if (dash < 0) {
            if (!number(item, &from))
                return fail(QStringLiteral("position %1 is not between 1 and %2").arg(item).arg(last));
            to = from;
        } else if (!number(item.left(dash), &from) || !number(item.mid(dash + 1), &to) || to < from) {
            return fail(QStringLiteral("positions %1 are not a range between 1 and %2").arg(item).arg(last));
        }
        for (int p = from; p <= to; ++p)
            map[p - 1] = 1;
        // Counts overlapping ranges twice; the count only serves the check that at least one
        // position was given.
        chosen += to - from + 1;
    }
    // An empty or all-blank list reaches this point with chosen 0.
    if (chosen == 0)
        return fail(QStringLiteral("Need at least one label selected"));
    return map;
}

int PaperCodeFor(const QString &paperSize)
{
    if (paperSize == QLatin1String("LTR") || paperSize == QLatin1String("LTRL"))
        return 1;
    if (paperSize == QLatin1String("A4") || paperSize == QLatin1String("A4L"))
        return 9;
    if (paperSize == QLatin1String("A5"))
        return 11;
    return 0;
}

bool IsLandscapePaper(const QString &paperSize)
{
    return paperSize == QLatin1String("LTRL") || paperSize == QLatin1String("A4L");
}

TSheetPrinter::TSheetPrinter(TKBasePanel &panel, const TSheetGeometry &geometry, const QByteArray &positions,
                             int pages, TPrintMode mode)
    : panel_(panel), geometry_(geometry), positions_(positions), pages_(pages < 1 ? 1 : pages), mode_(mode)
{
    // Pads a short map with unchosen flags, so PagesNeeded and PrintLabels can read any index
    // below kPositionMapSize.
    positions_.resize(kPositionMapSize, char(0));
    // Lets Stop and Cancel clicks be handled between labels while the loop runs.
    AfterLabel = [] { QCoreApplication::processEvents(); };
}

void TSheetPrinter::SetMerge(const TMergeTable *table, std::vector<int> records, int firstPosition)
{
    mergeTable_ = table;
    mergeRecords_ = std::move(records);
    firstPosition_ = std::max(1, firstPosition);
}

int TSheetPrinter::PagesNeeded() const
{
    if (!mergeTable_)
        return Previewing() ? 1 : pages_;
    // Only the positions of one sheet count, capped at the map size.
    const int perSheet = std::min(geometry_.NumAcross * geometry_.NumDown, kPositionMapSize);
    long long chosen = 0, firstSheet = 0;
    for (int p = 0; p < perSheet; ++p) {
        if (positions_[p] != 0) {
            ++chosen;
            // firstSheet counts the chosen positions from firstPosition_ on, which are the ones
            // the first page uses.
            if (p + 1 >= firstPosition_)
                ++firstSheet;
        }
    }
    const long long records = static_cast<long long>(mergeRecords_.size());
    if (chosen == 0 || records == 0)
        return 1;
    if (records <= firstSheet)
        return 1;
    // A ceiling division for the pages after the first. Example: 30 chosen, firstPosition 11
    // (firstSheet 20), 50 records: 1 + (50 - 20 + 29) / 30 = 2 pages.
    return static_cast<int>(std::min<long long>(1 + (records - firstSheet + chosen - 1) / chosen, INT_MAX));
}

bool TSheetPrinter::Run(Report &report)
{
    halfAcross_ = geometry_.NumAcross / 2;
    halfDown_ = geometry_.NumDown / 2;
    error_.clear();
    printed_ = 0;
    running_ = true;
    bool begun = false;
    try {
        // Thrown rather than returned so it takes the same error path as a failure inside the
        // loop.
        if (!report.BeginDoc())
            throw EFilerError(QStringLiteral("The printer could not be opened."));
        begun = true;
        BeforePrintLabels(report);
        PrintLabels(report);
        AfterPrintLabels(report);
    } catch (const std::exception &e) {
        error_ = QString::fromUtf8(e.what());
        // A what() text that is empty still has to end the run as an error, so a generic message
        // replaces it.
        if (error_.isEmpty())
            error_ = QStringLiteral("An error occurred while printing.");
    }
    // Aborted before EndDoc, so a failed document is ended as aborted.
    if (!error_.isEmpty())
        report.Abort();
    // EndDoc runs only after BeginDoc has succeeded, even when printing failed.
    if (begun)
        report.EndDoc();
    running_ = false;
    report.SetStatusFormat(ClosingMessage(report));
    report.UpdateStatus();
    // A run stopped through Stop or Cancel also returns false, since both abort the report.
    return error_.isEmpty() && !report.Aborted();
}

QString TSheetPrinter::ClosingMessage(const Report &report) const
{
    const bool preview = Previewing();
    if (report.Aborted())
        return preview ? QStringLiteral("\rLabel Preview Canceled!") : QStringLiteral("\rLabel Print Canceled!");
    if (stop_)
        return QStringLiteral("\rPreview Stopped at page %p!");
    if (panel_.HasComplexObjects())
        return preview ? QStringLiteral("Label preview ready to view!\r\rNote: This label contains complex shapes "
                                        "or text.\rPlease be patient while the label previewer\rprepares the "
                                        "viewing page")
                       : QStringLiteral("Print job completed and sent to printer!\r\rNote: this label contains "
                                        "complex shapes or text.\rPlease be patient while the printer produces "
                                        "its\routput...");
    return preview ? QStringLiteral("\rLabel Preview Ready!") : QStringLiteral("Label Print Completed!");
}

void TSheetPrinter::BeforePrintLabels(Report &report)
{
    report.SetStatusFormat(Previewing() ? QStringLiteral("Preparing Preview Page %p\r%0\r%1")
                                        : QStringLiteral("Printing Page %p\r%0\r%1"));
    report.StatusText() << QString() << QString();
    report.UpdateStatus();
}

void TSheetPrinter::PrintLabels(Report &report)
{
    const TSheetGeometry &g = geometry_;
    const bool merging = mergeTable_ != nullptr;
    const int pages = PagesNeeded();
    std::size_t nextRecord = 0;
    // Index -1 until the first label sets a real record.
    TMergeRecord record{mergeTable_, -1};
    // a merged text may make an object fit itself to one record's value; the next record starts from the design
    struct Placed {
        TKGraphicControl *object;
        TRect bounds;
    };
    // Records the design's bounds once, before any record can change them, so they can be restored
    // after each label.
    std::vector<Placed> placed;
    if (merging) {
        for (TKGraphicControl *o : panel_.Objects())
            placed.push_back({o, o->BoundsRect()});
    }
    // Clears the panel's merge record on every way out of the loop, including a rethrown error.
    struct Unmerge {
        TKBasePanel &panel;
        bool merging;
        ~Unmerge()
        {
            if (merging)
                panel.SetMergeRecord(nullptr);
        }
    } unmerge{panel_, merging};
    int page = 0;
    int row = 0;
    // Starts at -1 so the first increment lands on column 0 of row 0.
    int column = -1;
    while (!stop_ && !report.Aborted()) {
        ++column;
        if (column + 1 > g.NumAcross) {
            column = 0;
            ++row;
        }
        // Moving past the last row starts a new page. The break comes before NewPage, so no empty
        // page is added after the last one.
        if (row + 1 > g.NumDown) {
            ++page;
            if (page >= pages)
                break;
            row = 0;
            column = 0;
            report.NewPage();
        }
        // Positions are numbered from 0 across each row. Example: with 3 across, row 2 column 1 is
        // position 7 (shown as label 8).
        const long long position = static_cast<long long>(row) * g.NumAcross + column;
        // positions beyond the map are never chosen
        if (position < 0 || position >= kPositionMapSize || positions_[int(position)] == 0)
            continue;
        if (merging) {
            // a partly used first sheet is finished from the first position on
            if (page == 0 && position + 1 < firstPosition_)
                continue;
            // Reaching this point means the records ran out before the position, which can happen
            // on an early break.
            if (nextRecord >= mergeRecords_.size())
                break;
            record.Index = mergeRecords_[nextRecord++];
            panel_.SetMergeRecord(&record);
        }
        const QPointF origin = LabelOrigin(g, row, column);
        report.SetBrush(clBlack, bsClear);
        report.SetPen(clBlack, psSolid, 0, pmCopy);
        report.SetFontName(QStringLiteral("Arial"), 8);
        if (merging) {
            // a record whose values an object cannot print (a barcode of characters its symbology lacks) is named
            try {
                panel_.PrintObjects(report, origin.x(), origin.y());
            } catch (const std::exception &e) {
                // Rethrows with the record number from 1 and its data-file line, so Run's error
                // text names the record that failed.
                throw std::runtime_error(QStringLiteral("Record %1 (line %2 of the data file): %3")
                                             .arg(record.Index + 1)
                                             .arg(mergeTable_->LineOf(record.Index))
                                             .arg(QString::fromUtf8(e.what()))
                                             .toStdString());
            }
        } else {
            panel_.PrintObjects(report, origin.x(), origin.y());
        }
        panel_.NextLabelAll();
        ++printed_;
        // Sets the bounds back only where a merged value changed them.
        for (const Placed &p : placed) {
            const TRect &b = p.bounds;
            if (p.object->BoundsRect() != b)
                p.object->SetBounds(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
        }
        // Reports the label number from 1 and the page number from 1.
        report.SetStatusFormat(QStringLiteral("Printed label %1 on page %2").arg(position + 1).arg(page + 1));
        report.UpdateStatus();
        if (AfterLabel)
            AfterLabel();
        // Ends right after the last record, so the remaining positions and pages stay unprinted.
        if (merging && nextRecord >= mergeRecords_.size())
            break; // no blank page after the last record
    }
}

void TSheetPrinter::Stop(Report &report)
{
    stop_ = true;
    // Aborts the report too, so PrintLabels' loop test ends the run even when stop_ is not checked
    // again first.
    report.Abort();
    report.SetStatusFormat(QStringLiteral("\rCancelling...!"));
    report.UpdateStatus();
    QCoreApplication::processEvents();
}

bool TSheetPrinter::Cancel(Report &report)
{
    if (!Messages::Get().ConfirmWith(Messages::Icon::Information, QStringLiteral("Information"),
                                     QStringLiteral("Cancel Label Printing?")))
        return false;
    // The loop sees the abort at its next test; the label being printed is finished first.
    report.Abort();
    return true;
}

} // namespace qm
