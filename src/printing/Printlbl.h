// Sheet printing: the label geometry of a sheet, the printer fine-tuning values, and the label loop that prints
// one design on every chosen position of every page.
#pragma once

#include "files/LabelFile.h"
#include "objects/MergeFields.h"
#include "platform/IniFile.h"
#include "platform/Report.h"

#include <QByteArray>
#include <QPointF>
#include <QString>

#include <functional>
#include <vector>

namespace qm {

class TKBasePanel;

// Number of label positions a sheet's position map holds.
inline constexpr int kPositionMapSize = 501;

// The four printer fine-tuning values, each a count of 1/32 inch.
struct TFineTune {
    int TopMarginNudge = 0;
    int LeftMarginNudge = 0;
    int VerticalSpacing = 0;
    int HorizontalSpacing = 0;
    friend bool operator==(const TFineTune &, const TFineTune &) = default;
};
QDebug operator<<(QDebug d, const TFineTune &t);

// The [Printer] keys TopMarginNudge, LeftMarginNudge, VerticalSpacing, HorizontalSpacing (default 0).
TFineTune ReadFineTune(const IniFile &ini);
void WriteFineTune(IniFile &ini, const TFineTune &tune);
// The same in the settings file; SaveFineTune fails with "Unable to write to " + the file name in *error.
TFineTune LoadFineTune();
bool SaveFineTune(const TFineTune &tune, QString *error = nullptr);

// Where the labels of a sheet lie, in inches: margins and pitches with the fine-tuning already added.
struct TSheetGeometry {
    double LabelHeight = 0;
    double LabelWidth = 0;
    int NumAcross = 0;
    int NumDown = 0;
    double TopMargin = 0;
    double LeftMargin = 0;
    double HorzPitch = 0;
    double VertPitch = 0;
    double RightHalfOffset = 0;
    double LowerHalfOffset = 0;
    friend bool operator==(const TSheetGeometry &, const TSheetGeometry &) = default;
};

// The layout's geometry with the fine-tuning values added to margins and pitches (the half offsets stay).
TSheetGeometry SheetGeometry(const TLabelLayout &layout, const TFineTune &tune);
// The top-left corner in inches of the label at a row and column (both from 0).
QPointF LabelOrigin(const TSheetGeometry &g, int row, int column);
// A position map with every flag set.
QByteArray AllPositions();
// The position map for a list of position numbers counted from 1 ("1,4,7-9") on a sheet of the given number of
// positions. On a bad list (not numbers, a number outside the sheet, a reversed range, no number) returns an
// empty array and sets *error.
QByteArray ParsePositionList(const QString &list, int positionsPerSheet, QString *error);
// The paper code of a layout's paper size: "LTR" and "LTRL" letter (1), "A4" and "A4L" A4 (9), "A5" A5 (11);
// 0 for any other (the printer's paper stays as it is).
int PaperCodeFor(const QString &paperSize);
// "LTRL" and "A4L" print across the long side.
bool IsLandscapePaper(const QString &paperSize);

enum class TPrintMode { Printing, Preview };

// The sheet-printing loop: runs a report (begin, before-print, print, end) for a design panel, a position map
// and a number of pages. Free of widgets; the status window and the command line both drive it.
class TSheetPrinter {
public:
    TSheetPrinter(TKBasePanel &panel, const TSheetGeometry &geometry, const QByteArray &positions, int pages,
                  TPrintMode mode);

    // Prints one label per record instead of the same design on every page: the records (indices into the
    // table, in print order) go onto the chosen positions from firstPosition (from 1, row by row) of the first
    // page on, over as many pages as they need (the number of pages is then ignored, also in a preview). The
    // table must outlive the run. Counters still advance per label.
    void SetMerge(const TMergeTable *table, std::vector<int> records, int firstPosition = 1);
    // Pages the run prints: the number of pages, or for a merge as many as the records need.
    int PagesNeeded() const;

    TPrintMode Mode() const { return mode_; }
    bool Previewing() const { return mode_ == TPrintMode::Preview; }

    // Runs the report to the end and leaves the closing message in its status; false when the run was aborted
    // or ended by an error.
    bool Run(Report &report);
    // The error that ended the last run, or empty.
    QString ErrorText() const { return error_; }
    bool Running() const { return running_; }
    bool Stopped() const { return stop_; }
    // Labels printed by the last run.
    int LabelsPrinted() const { return printed_; }

    // Ends a preview at its next position.
    void Stop(Report &report);
    // Asks "Cancel Label Printing?" (information icon) and, on Yes, aborts the document; true when it was aborted.
    bool Cancel(Report &report);

    // Runs after every printed label; lets pending input be processed unless replaced.
    std::function<void()> AfterLabel;

    // The handlers the run calls, in order.
    void BeforePrintLabels(Report &report);
    void PrintLabels(Report &report);
    void AfterPrintLabels(Report &report) {}

    // The closing message for the way the run ended.
    QString ClosingMessage(const Report &report) const;

private:
    TKBasePanel &panel_;
    TSheetGeometry geometry_;
    QByteArray positions_;
    int pages_;
    TPrintMode mode_;
    int halfAcross_ = 0;
    int halfDown_ = 0;
    bool stop_ = false;
    bool running_ = false;
    int printed_ = 0;
    QString error_;
    const TMergeTable *mergeTable_ = nullptr;
    std::vector<int> mergeRecords_;
    int firstPosition_ = 1;
};

} // namespace qm
