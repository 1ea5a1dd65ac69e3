// TLabelPrintPrep: the "Labels Print" dialog — choose positions, pages and printer, then print or preview the
// design from its own hidden copy; and the main window's Print or Preview command that feeds it.
#include "printing/Prelpr.h"

#include "platform/Fonts.h"
#include "platform/Home.h"
#include "platform/Help.h"
#include "platform/Messages.h"
#include "platform/QPainterCanvas.h"
#include "platform/Rounding.h"
#include "printing/PainterReport.h"
#include "printing/PrintStatus.h"
#include "printing/Prevue.h"
#include "printing/RecordedReport.h"
#include "printing/ReportPrinter.h"
#include "richtext/WPRichText.h"
#include "surface/Kqmpanel32.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>

namespace qm {

// The small picture of the sheet: one rectangle per position, light red when chosen.
class TSheetPicture : public QWidget {
public:
    // The picture is a child of the dialog, so Qt deletes it together with the dialog and the
    // stored reference never outlives the dialog.
    explicit TSheetPicture(TLabelPrintPrep &prep) : QWidget(&prep), prep_(prep)
    {
        setObjectName(QStringLiteral("SheetPicture"));
    }

protected:
    // Uses the same scale as SheetPictureRects, 0.2 of a screen inch per sheet inch, and the same
    // 10-pixel offset. At 96 pixels per inch, s is 19.2, so an 8.5-inch-wide sheet gives
    // Trunc(163.2) = 163 and a right edge at 173.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QPainterCanvas canvas(&painter);
        const double s = 0.2 * prep_.ppi_;
        CanvasBrush white;
        white.Color = clWhite;
        canvas.SetBrush(white);
        canvas.Rectangle(10, 10, static_cast<int>(Trunc(prep_.layout_.PageWidth * s)) + 10,
                         static_cast<int>(Trunc(prep_.layout_.PageHeight * s)) + 10);
        CanvasBrush chosen;
        chosen.Color = 0x8080FF;
        // with merge data, the positions before the start position are left blank on the first sheet
        CanvasBrush skipped;
        skipped.Color = 0xC0C0C0;
        // Greying out is needed only with merge data. Without it, start stays 1, so no position is
        // ever drawn as skipped.
        const int start = prep_.Merging() ? prep_.FirstPosition() : 1;
        for (int i = 0; i < prep_.rects_.size(); ++i) {
            // Skipped wins over chosen. With start 3, cells 0 and 1 are grey whatever positions_
            // holds. The kPositionMapSize check comes before positions_ is read, so the array is
            // never indexed past its end.
            canvas.SetBrush(i + 1 < start ? skipped : i < kPositionMapSize && prep_.positions_[i] ? chosen : white);
            const TRect &r = prep_.rects_[i];
            canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
        }
    }
    // Passes widget coordinates, which are the coordinates rects_ is built in, so a hit test needs
    // no conversion.
    void mousePressEvent(QMouseEvent *event) override
    {
        prep_.ClickPicture(event->position().toPoint().x(), event->position().toPoint().y());
    }

private:
    TLabelPrintPrep &prep_;
};

// Builds one rectangle per label position, row by row from the top left, in picture pixels. An
// empty result for an empty layout, or for one with more than kPositionMapSize positions, turns
// every loop over rects_ into a no-op. The product is taken in long long so a huge across-by-down
// count cannot overflow.
QVector<TRect> SheetPictureRects(const TLabelLayout &l, int pixelsPerInch)
{
    const double s = 0.2 * pixelsPerInch;
    auto t = [](double v) { return static_cast<int>(Trunc(v)); };
    QVector<TRect> rects;
    if (l.NumAcross < 1 || l.NumDown < 1 || static_cast<long long>(l.NumAcross) * l.NumDown > kPositionMapSize)
        return rects;
    rects.reserve(l.NumAcross * l.NumDown);
    for (int r = 0; r < l.NumDown; ++r) {
        for (int c = 0; c < l.NumAcross; ++c) {
            // Each part is truncated separately. With s 19.2, a 0.1875 margin gives 3 and a 2.75
            // pitch gives 52, so column c=1 starts at 3+52+10 = 65.
            int left = t(l.LeftMargin * s) + c * t(l.HorzPitch * s) + 10;
            // The right half starts past NumAcross/2 in integer division. With 3 across, columns
            // c=1 and c=2 get the offset. Rows use the same rule below.
            if (c + 1 > l.NumAcross / 2 && l.RightHalfOffset > 0)
                left += t(l.RightHalfOffset * s);
            int top = t(l.TopMargin * s) + r * t(l.VertPitch * s) + 10;
            if (r + 1 > l.NumDown / 2 && l.LowerHalfOffset > 0)
                top += t(l.LowerHalfOffset * s);
            rects.append({left, top, left + t(l.LabelWidth * s), top + t(l.LabelHeight * s)});
        }
    }
    return rects;
}

// When no engine is passed, the dialog makes and owns one. engine_ is what the rest of the code
// uses in either case.
TLabelPrintPrep::TLabelPrintPrep(const TLabelLayout &layout, QWidget *parent, TReportPrinter *engine)
    : QDialog(parent), layout_(MainWindowLayout(layout)), ppi_(ScreenPPI()),
      ownEngine_(engine ? nullptr : std::make_unique<TReportPrinter>()), engine_(engine ? engine : ownEngine_.get()),
      positions_(AllPositions()), holder_(std::make_unique<QWidget>())
{
    setObjectName(QStringLiteral("LabelPrintPrep"));
    setWindowTitle(QStringLiteral("Labels Print"));
    AddMasterRichText(this); // the engine of the dialog's own rich text objects
    // The design is loaded onto this panel, which lives on the hidden holder_ widget, so the main
    // window's panel is never touched. The panel is sized to one label in screen pixels, for
    // example 2.625 inches at 96 pixels per inch gives 252.
    panel_ = new TKQuillmarkPanel32(holder_.get(), this);
    panel_->resize(static_cast<int>(Round(layout_.LabelWidth * ppi_)),
                   static_cast<int>(Round(layout_.LabelHeight * ppi_)));

    auto *sheet = new QGroupBox(QStringLiteral(" Select Labels To Print"), this);
    picture_ = new TSheetPicture(*this);
    auto *all = new QPushButton(QStringLiteral("&All"), this);
    all->setObjectName(QStringLiteral("AllButton"));
    auto *none = new QPushButton(QStringLiteral("&None"), this);
    none->setObjectName(QStringLiteral("NoneButton"));
    connect(all, &QPushButton::clicked, this, &TLabelPrintPrep::SelectAll);
    connect(none, &QPushButton::clicked, this, &TLabelPrintPrep::SelectNone);
    auto *sheetButtons = new QHBoxLayout;
    sheetButtons->addWidget(all);
    sheetButtons->addWidget(none);
    auto *sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->addWidget(picture_, 1);
    sheetLayout->addLayout(sheetButtons);

    printers_ = new QComboBox(this);
    printers_->setObjectName(QStringLiteral("PrinterList"));
    printers_->addItems(PrinterChoices());
    // The signal is connected only after the list is filled and the index is set, so this initial
    // selection does not call SelectPrinter.
    printers_->setCurrentIndex(engine_->PrinterIndex());
    connect(printers_, &QComboBox::currentTextChanged, this,
            [this](const QString &name) { engine_->SelectPrinter(name); });
    auto *printerLabel = new QLabel(QStringLiteral("P&rinter"), this);
    printerLabel->setBuddy(printers_);

    pages_ = new QSpinBox(this);
    pages_->setObjectName(QStringLiteral("PagesBox"));
    // LoadDesign lowers the minimum to 0 when merge data decides the page count.
    pages_->setRange(1, 9999);
    pages_->setValue(1);
    auto *pagesLabel = new QLabel(QStringLiteral("# of &Pages to print"), this);
    pagesLabel->setBuddy(pages_);
    perPage_ = new QLabel(this);
    perPage_->setObjectName(QStringLiteral("LabelsPerPage"));
    start_ = new QSpinBox(this);
    start_->setObjectName(QStringLiteral("FirstPosition"));
    // The range is capped at the sheet's position count and at kPositionMapSize. It stays at least
    // 1 even for an empty layout.
    start_->setRange(1, std::max(1, std::min(kPositionMapSize, layout_.NumAcross * layout_.NumDown)));
    start_->setValue(1);
    start_->setWhatsThis(QStringLiteral("The label position the first record goes on, counted row by row from the "
                                        "top left: to finish a sheet whose first labels are used."));
    startLabel_ = new QLabel(QStringLiteral("Start at p&osition"), this);
    startLabel_->setBuddy(start_);
    mergeLine_ = new QLabel(this);
    mergeLine_->setObjectName(QStringLiteral("MergeLine"));
    mergeLine_->setWordWrap(true);
    mergeLine_->setMaximumWidth(220);
    // Changing the start position changes which cells are grey and how many pages the records
    // need.
    connect(start_, &QSpinBox::valueChanged, this, [this] {
        picture_->update();
        ShowMerge();
    });

    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    // Cancel is the default button, so pressing Enter closes the dialog rather than starting a
    // print.
    cancel->setDefault(true);
    auto *print = new QPushButton(QStringLiteral("&Print"), this);
    print->setObjectName(QStringLiteral("PrintButton"));
    auto *preview = new QPushButton(QStringLiteral("Pre&view"), this);
    preview->setObjectName(QStringLiteral("PreviewButton"));
    auto *setup = new QPushButton(QStringLiteral("&Setup"), this);
    setup->setObjectName(QStringLiteral("SetupButton"));
    auto *help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("HelpButton"));
    WireHelpButton(this, help, kHelpTopic);
    connect(cancel, &QPushButton::clicked, this, &TLabelPrintPrep::reject);
    connect(print, &QPushButton::clicked, this, &TLabelPrintPrep::PrintClick);
    connect(preview, &QPushButton::clicked, this, &TLabelPrintPrep::PreviewClick);
    connect(setup, &QPushButton::clicked, this, &TLabelPrintPrep::SetupClick);

    auto *side = new QVBoxLayout;
    side->addWidget(printerLabel);
    side->addWidget(printers_);
    side->addWidget(pagesLabel);
    side->addWidget(pages_);
    side->addWidget(perPage_);
    side->addWidget(startLabel_);
    side->addWidget(start_);
    side->addWidget(mergeLine_);
    side->addStretch();
    for (QPushButton *b : {cancel, print, preview, setup, help, MakeWhatsThisButton(this)})
        side->addWidget(b);
    auto *layoutBox = new QHBoxLayout(this);
    layoutBox->addWidget(sheet, 1);
    layoutBox->addLayout(side);

    // This replaceable hook is asked only when the engine has no PDF file set up. An empty answer
    // means the user cancelled.
    ChoosePdfFile = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save as PDF"), HomeDir(),
                                            QStringLiteral("PDF files (*.pdf)"));
    };
    // Both calls must follow the widgets' creation. ShowMerge hides the merge controls until
    // LoadDesign finds merge data, and Activate builds rects_ before the first paint.
    ShowMerge();
    Activate();
}

TLabelPrintPrep::~TLabelPrintPrep()
{
    // the objects belong to the dialog but live on the hidden panel: let them go before the panel does
    holder_.reset();
}

// The sheet layout stored in the file is discarded, so the dialog keeps the layout it was built
// with. Merge state is reset first, so a design without merge data leaves nothing from a previous
// load. A failed load empties the table, a failed record selection empties the records, and the
// reason stays in mergeProblem_ for ShowMerge and Run.
void TLabelPrintPrep::LoadDesign(const QString &fileName)
{
    TLabelLayout ignored;
    merge_ = TMergeSource();
    TKLabelObjectFiler().LoadLabelFile(this, *panel_, fileName, ignored, &merge_);
    mergeTable_.Clear();
    mergeProblem_.clear();
    mergeRecords_.clear();
    if (merge_.IsSet()) {
        if (!LoadMergeData(merge_, fileName, &mergeTable_, &mergeProblem_))
            mergeTable_.Clear();
        else if (!SelectedRecords(merge_, mergeTable_.RecordCount(), &mergeRecords_, &mergeProblem_))
            mergeRecords_.clear();
        start_->setValue(merge_.FirstPosition);
    }
    // the records decide the number of pages
    pages_->setEnabled(!merge_.IsSet());
    // With merge data, the minimum is 0 and the spin box shows its special text at that minimum.
    // Run turns 0 into 1 through std::max.
    pages_->setMinimum(merge_.IsSet() ? 0 : 1);
    pages_->setSpecialValueText(merge_.IsSet() ? QStringLiteral("as many as needed") : QString());
    pages_->setValue(merge_.IsSet() ? 0 : 1);
    // wide enough for the words it shows
    pages_->setMinimumWidth(pages_->sizeHint().width());
    ShowMerge();
}

int TLabelPrintPrep::FirstPosition() const
{
    return start_->value();
}

void TLabelPrintPrep::SetFirstPosition(int position)
{
    start_->setValue(position);
}

// Returns 0 when nothing can be printed. Otherwise it builds a throwaway preview-mode sheet
// printer with default fine tuning, only to count the pages the records fill from the start
// position.
int TLabelPrintPrep::MergePages() const
{
    if (!Merging() || mergeRecords_.empty())
        return 0;
    bool any = false;
    for (int i = 0; i < rects_.size() && i < kPositionMapSize; ++i)
        any = any || positions_[i] != 0;
    if (!any)
        return 0;
    TSheetPrinter sheet(*panel_, SheetGeometry(layout_, TFineTune()), positions_, 1, TPrintMode::Preview);
    sheet.SetMerge(&mergeTable_, mergeRecords_, FirstPosition());
    return sheet.PagesNeeded();
}

// A problem replaces the count and is shown in dark red. Otherwise the line reads, for example,
// "12 records of data.csv: 2 pages", with the folder stripped from the file name.
void TLabelPrintPrep::ShowMerge()
{
    const bool merging = Merging();
    startLabel_->setVisible(merging);
    start_->setVisible(merging);
    mergeLine_->setVisible(merging);
    if (!merging)
        return;
    QPalette p = mergeLine_->palette();
    p.setColor(QPalette::WindowText, mergeProblem_.isEmpty() ? palette().color(QPalette::WindowText)
                                                             : QColor(160, 0, 0));
    mergeLine_->setPalette(p);
    if (!mergeProblem_.isEmpty()) {
        mergeLine_->setText(mergeProblem_);
        return;
    }
    const int records = static_cast<int>(mergeRecords_.size());
    const int pages = MergePages();
    mergeLine_->setText(QStringLiteral("%1 %2 of %3: %4 %5")
                            .arg(records)
                            .arg(records == 1 ? QStringLiteral("record") : QStringLiteral("records"))
                            .arg(QFileInfo(merge_.FileName).fileName())
                            .arg(pages)
                            .arg(pages == 1 ? QStringLiteral("page") : QStringLiteral("pages")));
}

void TLabelPrintPrep::SetLabelsPerPageCaption(const QString &caption)
{
    perPage_->setText(caption);
}

// Runs from the constructor, on every show and after each Run. Each call rebuilds rects_, sizes
// the picture to the sheet plus 10 pixels on each side, and resets the page count to 1, or to 0
// with merge data.
void TLabelPrintPrep::Activate()
{
    rects_ = SheetPictureRects(layout_, ppi_);
    const double s = 0.2 * ppi_;
    picture_->setMinimumSize(static_cast<int>(Trunc(layout_.PageWidth * s)) + 20,
                             static_cast<int>(Trunc(layout_.PageHeight * s)) + 20);
    pages_->setValue(merge_.IsSet() ? 0 : 1);
    picture_->update();
}

void TLabelPrintPrep::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Activate();
}

// Toggles the first rectangle in row order that contains the point and reports whether any did.
// Clicks outside every label change nothing.
bool TLabelPrintPrep::ClickPicture(int x, int y)
{
    for (int i = 0; i < rects_.size() && i < kPositionMapSize; ++i) {
        if (rects_[i].contains(x, y)) {
            positions_[i] = positions_[i] ? 0 : 1;
            picture_->update();
            ShowMerge();
            return true;
        }
    }
    return false;
}

// Only positions that have a rectangle on this sheet are set. Entries beyond the sheet keep their
// values.
void TLabelPrintPrep::SelectAll()
{
    for (int i = 0; i < rects_.size() && i < kPositionMapSize; ++i)
        positions_[i] = 1;
    picture_->update();
    ShowMerge();
}

void TLabelPrintPrep::SelectNone()
{
    for (int i = 0; i < rects_.size() && i < kPositionMapSize; ++i)
        positions_[i] = 0;
    picture_->update();
    ShowMerge();
}

int TLabelPrintPrep::Pages() const
{
    return pages_->value();
}

void TLabelPrintPrep::SetPages(int pages)
{
    pages_->setValue(pages);
}

QStringList TLabelPrintPrep::PrinterChoices() const
{
    return engine_->PrinterNames();
}

int TLabelPrintPrep::PrinterChoice() const
{
    return printers_->currentIndex();
}

void TLabelPrintPrep::SetPrinterChoice(int index)
{
    printers_->setCurrentIndex(index);
}

// After the setup dialog, the list follows the engine's printer. If the text changes, the signal
// connected in the constructor passes it back to SelectPrinter.
void TLabelPrintPrep::SetupClick()
{
    engine_->PrinterSetup(this);
    printers_->setCurrentIndex(engine_->PrinterIndex());
}

void TLabelPrintPrep::PrintClick()
{
    Run(TPrintMode::Printing);
}

void TLabelPrintPrep::PreviewClick()
{
    Run(TPrintMode::Preview);
}

// The PDF entry is recognised by its name. The engine's set-up file is used first, then
// ChoosePdfFile. With no file, *cancelled is set and null is returned. For a system printer, the
// list entry is found by name in PrinterReport's own list. The engine's settings are applied
// before the paper and orientation, which then override them; paper code 0 leaves the paper as set
// up.
std::unique_ptr<PrinterReport> TLabelPrintPrep::MakePrinterReport(bool *cancelled)
{
    *cancelled = false;
    std::unique_ptr<PrinterReport> report;
    if (printers_->currentText() == TReportPrinter::PdfPrinterName()) {
        QString file = engine_->SetupPdfFile();
        if (file.isEmpty() && ChoosePdfFile)
            file = ChoosePdfFile();
        if (file.isEmpty()) {
            *cancelled = true;
            return nullptr;
        }
        report = std::make_unique<PrinterReport>(file);
    } else {
        report = std::make_unique<PrinterReport>();
        report->SelectPrinter(PrinterReport::PrinterNames().indexOf(printers_->currentText()));
    }
    engine_->ApplySetup(report->Printer());
    const int code = PaperCodeFor(layout_.PaperSize);
    if (code != 0)
        report->SetPaperCode(code);
    report->SetOrientation(IsLandscapePaper(layout_.PaperSize) ? QPageLayout::Landscape : QPageLayout::Portrait);
    return report;
}

// Both checks come before any report or file is made, so a refused run leaves nothing behind. A
// cancelled PDF choice returns silently.
void TLabelPrintPrep::Run(TPrintMode mode)
{
    bool any = false;
    for (int i = 0; i < rects_.size() && i < kPositionMapSize; ++i)
        any = any || positions_[i] != 0;
    if (!any) {
        Messages::Get().Information(QStringLiteral("Need at least one label selected"));
        return;
    }
    if (Merging() && !mergeProblem_.isEmpty()) {
        Messages::Get().Information(mergeProblem_);
        return;
    }
    std::unique_ptr<Report> report;
    RecordedReport *recording = nullptr;
    if (mode == TPrintMode::Preview) {
        // A preview records into pages of the layout's size, falling back to 8.5 by 11 inches when
        // a size is not positive.
        auto recorded = std::make_unique<RecordedReport>(layout_.PageWidth > 0 ? layout_.PageWidth : 8.5,
                                                         layout_.PageHeight > 0 ? layout_.PageHeight : 11);
        recording = recorded.get();
        report = std::move(recorded);
    } else {
        bool cancelled = false;
        report = MakePrinterReport(&cancelled);
        if (cancelled)
            return;
    }
    // Counts are reset on every run so each print or preview numbers labels from zero. SetPrinting
    // is switched off again on every path below.
    panel_->SetPrinting(true);
    panel_->ResetLabelCountAll();
    const TSheetGeometry geometry = SheetGeometry(layout_, LoadFineTune());
    {
        // The status window lives in this block, so it is gone before the preview opens. A run
        // that was aborted or did not finish counts as aborted, and its preview is skipped.
        TLabelPrinter status(*panel_, geometry, positions_, std::max(1, Pages()), mode, *report, this);
        if (Merging())
            status.Printer().SetMerge(&mergeTable_, mergeRecords_, FirstPosition());
        ShowModal(status);
        lastAborted_ = status.Aborted() || !status.Finished();
    }
    if (recording && !lastAborted_) {
        TPreviewForm preview(*recording, this);
        preview.setWindowTitle(QStringLiteral("Preview Labels"));
        preview.SetInitialZoom(100);
        ShowModal(preview);
    }
    panel_->SetPrinting(false);
    // the run's windows have closed: the dialog starts over at one page
    Activate();
}

// Returns the first name QM0.TMP to QM99999.TMP that does not exist in the folder, or an empty
// string when all are taken. The file itself is not created here.
QString PrintScratchFile(const QString &folder)
{
    const QDir dir(folder);
    for (int n = 0; n <= 99999; ++n) {
        const QString name = dir.filePath(QStringLiteral("QM%1.TMP").arg(n));
        if (!QFile::exists(name))
            return name;
    }
    return {};
}

// Saves the live panel to a scratch file and has the dialog load that copy, so printing and
// previewing never draw on the panel the user is editing. The saved record takes only the sheet
// geometry fields of layout. A std::exception ends in one message, and the scratch file is removed
// whenever the function reaches its end.
void PrintOrPreview(TKBasePanel &panel, const TLabelLayout &layout, QWidget *mainWindow,
                    const std::function<void(TLabelPrintPrep &)> &prepare, TReportPrinter *engine,
                    const TMergeSource *merge)
{
    QString scratch;
    try {
        TLabelLayout record;
        record.LabelHeight = layout.LabelHeight;
        record.LabelWidth = layout.LabelWidth;
        record.NumAcross = layout.NumAcross;
        record.NumDown = layout.NumDown;
        record.TopMargin = layout.TopMargin;
        record.LeftMargin = layout.LeftMargin;
        record.HorzPitch = layout.HorzPitch;
        record.VertPitch = layout.VertPitch;
        record.PageWidth = layout.PageWidth;
        record.PageHeight = layout.PageHeight;
        record.RightHalfOffset = layout.RightHalfOffset;
        record.LowerHalfOffset = layout.LowerHalfOffset;
        record.PaperSize = layout.PaperSize;

        // The design is saved at zoom 1 and the user's zoom is restored afterwards, including when
        // saving throws.
        const float zoom = panel.ZoomFactor();
        if (zoom != 1.0f)
            panel.SetZoom(1.0f);
        scratch = PrintScratchFile(WritableDir());
        if (scratch.isEmpty())
            throw std::runtime_error("no scratch file name is free");
        try {
            TKLabelObjectFiler().SaveLabelFile(panel, scratch, record, merge && merge->IsSet() ? merge : nullptr);
        } catch (...) {
            if (zoom != 1.0f)
                panel.SetZoom(zoom);
            throw;
        }
        if (zoom != 1.0f)
            panel.SetZoom(zoom);

        TLabelPrintPrep dialog(layout, mainWindow, engine);
        dialog.LoadDesign(scratch);
        dialog.SetLabelsPerPageCaption(
            QStringLiteral("(%1 labels per page)").arg(static_cast<long long>(layout.NumAcross) * layout.NumDown));
        // A prepare callback drives the dialog instead of exec, so the dialog is not shown modally
        // in that case.
        if (prepare)
            prepare(dialog);
        else
            dialog.exec();
    } catch (const std::exception &) {
        Messages::Get().Information(
            QStringLiteral("An error was encountered trying Print/Preview.\r (possibly Printer Driver related)"));
    }
    if (!scratch.isEmpty())
        QFile::remove(scratch);
}

} // namespace qm
