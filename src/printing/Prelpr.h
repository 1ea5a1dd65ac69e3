// TLabelPrintPrep: the "Labels Print" dialog — choose positions, pages and printer, then print or preview the
// design from its own hidden copy; and the main window's Print or Preview command that feeds it.
#pragma once

#include "files/LabelFile.h"
#include "files/MergeData.h"
#include "platform/Types.h"
#include "printing/Printlbl.h"

#include <QDialog>
#include <QVector>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QSpinBox;

namespace qm {

class PrinterReport;
class Report;
class TKBasePanel;
class TKQuillmarkPanel32;
class TReportPrinter;
class TSheetPicture;

// The rectangles of the sheet picture, one per position (row by row), for pixels per inch: one inch of paper
// is 0.2 inch of screen, conversions truncate.
QVector<TRect> SheetPictureRects(const TLabelLayout &layout, int pixelsPerInch);

class TLabelPrintPrep : public QDialog {
    Q_OBJECT

public:
    static constexpr int kHelpTopic = 1019;

    // The layout as the main window holds it; the design comes through LoadDesign. The printer list and
    // "&Setup" work on the given printer engine (the caller's), else on one of the dialog's own.
    explicit TLabelPrintPrep(const TLabelLayout &layout, QWidget *parent = nullptr,
                             TReportPrinter *engine = nullptr);
    ~TLabelPrintPrep() override;

    // Loads a label file into the hidden panel, the dialog owning the objects, with its merge source (whose data
    // file is then read; the scratch file names it by its absolute path).
    void LoadDesign(const QString &fileName);
    TKQuillmarkPanel32 &Panel() { return *panel_; }
    void SetLabelsPerPageCaption(const QString &caption);

    const QByteArray &Positions() const { return positions_; }
    const QVector<TRect> &Rects() const { return rects_; }
    // Toggles the position under a point of the sheet picture; false when there is none.
    bool ClickPicture(int x, int y);
    void SelectAll();
    void SelectNone();
    int Pages() const;
    void SetPages(int pages);

    // The design's merge source and records: with one, every run prints one label per selected record from the
    // first position (from 1, row by row) of the first page on, over as many pages as needed, and the number of
    // pages is not asked for; the positions before the first stay blank on the first page.
    bool Merging() const { return merge_.IsSet(); }
    const TMergeSource &MergeSource() const { return merge_; }
    const TMergeTable &MergeTable() const { return mergeTable_; }
    // Why the merge data cannot be printed (the file cannot be read, the records chosen select none), or empty.
    QString MergeProblem() const { return mergeProblem_; }
    // The records printed, in order (from 0).
    const std::vector<int> &MergeRecords() const { return mergeRecords_; }
    // The position (from 1) the first record goes on: "Start at position".
    int FirstPosition() const;
    void SetFirstPosition(int position);
    // The pages the merge needs with the chosen positions and first position.
    int MergePages() const;
    // What the dialog's showing and the end of every run do: the picture's rectangles and one page. Other
    // activations (a click on "&Print" that brings the dialog back from another window) keep the page count
    // the user sees.
    void Activate();

    // The printer list: installed printers, then "Save as PDF"; choosing one selects it in the engine.
    QStringList PrinterChoices() const;
    int PrinterChoice() const;
    void SetPrinterChoice(int index);
    TReportPrinter &PrinterEngine() { return *engine_; }
    // "&Setup": the engine's printer set-up dialog, then the engine's printer is selected in the list.
    void SetupClick();

    // "&Print" and "Pre&view".
    void PrintClick();
    void PreviewClick();
    // Whether the last run was aborted (cancelled, stopped or ended by an error).
    bool LastRunAborted() const { return lastAborted_; }
    // The printer a print run goes to: the chosen printer, or a PDF file (the one named in printer set-up, else
    // one asked for; *cancelled when none is given), with the set-up choices and the layout's paper and
    // orientation.
    std::unique_ptr<PrinterReport> MakePrinterReport(bool *cancelled);

    // Shows a window modally; tests replace it to drive the window instead.
    std::function<int(QDialog &)> ShowModal = [](QDialog &d) { return d.exec(); };
    // Asks where a PDF goes; an empty answer cancels the run.
    std::function<QString()> ChoosePdfFile;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Run(TPrintMode mode);
    // Shows the merge controls and the pages the merge needs.
    void ShowMerge();

    TLabelLayout layout_;
    int ppi_;
    std::unique_ptr<TReportPrinter> ownEngine_;
    TReportPrinter *engine_ = nullptr;
    QByteArray positions_;
    QVector<TRect> rects_;
    std::unique_ptr<QWidget> holder_; // the hidden panel's parent
    TKQuillmarkPanel32 *panel_ = nullptr;
    TSheetPicture *picture_ = nullptr;
    QComboBox *printers_ = nullptr;
    QSpinBox *pages_ = nullptr;
    QLabel *perPage_ = nullptr;
    QLabel *startLabel_ = nullptr;
    QSpinBox *start_ = nullptr;
    QLabel *mergeLine_ = nullptr;
    TMergeSource merge_;
    TMergeTable mergeTable_;
    QString mergeProblem_;
    std::vector<int> mergeRecords_;
    bool lastAborted_ = false;
    friend class TSheetPicture;
};

// The main window's "&Print or Preview": the design goes through a scratch file "QM<N>.TMP" in the program's
// directory into the dialog, which is shown modally; the scratch file is deleted afterwards. Errors show
// "An error was encountered trying Print/Preview.\r (possibly Printer Driver related)". prepare (optional)
// is given the dialog instead of it being shown. engine (optional) is the main window's printer engine.
// merge (optional) is the design's merge source with its data file's absolute path, carried by the scratch file.
void PrintOrPreview(TKBasePanel &panel, const TLabelLayout &layout, QWidget *mainWindow,
                    const std::function<void(TLabelPrintPrep &)> &prepare = {}, TReportPrinter *engine = nullptr,
                    const TMergeSource *merge = nullptr);

// The scratch file name: "QM" + N + ".TMP" in the folder for the first N from 0 to 99999 not in use.
QString PrintScratchFile(const QString &folder);

} // namespace qm
