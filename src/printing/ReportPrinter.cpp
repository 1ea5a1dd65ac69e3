// TReportPrinter: the chosen printer and the printer set-up dialog.
#include "printing/ReportPrinter.h"

#include "printing/PainterReport.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace qm {

// Delegates to the list constructor with the printer names PrinterReport gives.
TReportPrinter::TReportPrinter() : TReportPrinter(PrinterReport::PrinterNames()) {}

TReportPrinter::TReportPrinter(const QStringList &installed)
    : installed_(installed), current_(PdfPrinterName()), printer_(std::make_unique<QPrinter>())
{
    // current_ already holds the PDF name from the initializer; it is replaced only when the
    // system default is non-empty and among the installed names, so a default that is not listed
    // leaves PDF output current.
    const QString system = QPrinterInfo::defaultPrinterName();
    if (!system.isEmpty() && installed_.contains(system))
        current_ = system;
}

TReportPrinter::~TReportPrinter() = default;

QString TReportPrinter::PdfPrinterName()
{
    return QStringLiteral("Save as PDF");
}

QStringList TReportPrinter::PrinterNames() const
{
    // The list is a copy of installed_ with the PDF name appended, so the PDF entry always sits
    // last, at index installed_.size(); with two installed printers it is index 2.
    return QStringList(installed_) << PdfPrinterName();
}

bool TReportPrinter::SelectPrinter(const QString &name)
{
    if (!PrinterNames().contains(name))
        return false;
    current_ = name;
    return true;
}

bool TReportPrinter::SelectPrinter(int index)
{
    const QStringList names = PrinterNames();
    // Checked against the same list, so an index equal to installed_.size() selects the PDF
    // output.
    if (index < 0 || index >= names.size())
        return false;
    current_ = names[index];
    return true;
}

bool TReportPrinter::PrinterSetup(QWidget *parent)
{
    // the dialog can only offer what the system has: a name it does not know sets up the PDF output
    if (current_ != PdfPrinterName() && !QPrinterInfo::printerInfo(current_).isNull())
        printer_->setPrinterName(current_);
    else
        printer_->setOutputFormat(QPrinter::PdfFormat);
    // The dialog edits printer_ in place, so what was chosen there stays for ApplySetup,
    // SetupPdfFile and the next call.
    QPrintDialog dialog(printer_.get(), parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    // Only whole documents are printed: selection, page range and current page are turned off.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setUp_ = true;
    // A PDF output format maps back to the PDF name, otherwise the dialog's printer name is
    // chosen; a name not in the list is refused and current_ keeps its old value.
    SelectPrinter(printer_->outputFormat() == QPrinter::PdfFormat ? PdfPrinterName() : printer_->printerName());
    return true;
}

QString TReportPrinter::SetupPdfFile() const
{
    // Empty before any accepted dialog and also when set-up chose a real printer.
    if (!setUp_ || printer_->outputFormat() != QPrinter::PdfFormat)
        return {};
    return printer_->outputFileName();
}

void TReportPrinter::ApplySetup(QPrinter &run) const
{
    if (!setUp_)
        return;
    const bool pdf = printer_->outputFormat() == QPrinter::PdfFormat;
    // True only when the run goes where set-up pointed: both PDF, or both non-PDF with equal
    // printer names; any other run keeps all its own settings.
    const bool same = pdf ? run.outputFormat() == QPrinter::PdfFormat
                          : run.outputFormat() != QPrinter::PdfFormat && run.printerName() == printer_->printerName();
    if (!same)
        return;
    run.setCopyCount(printer_->copyCount());
    run.setCollateCopies(printer_->collateCopies());
    run.setDuplex(printer_->duplex());
    run.setPaperSource(printer_->paperSource());
    run.setColorMode(printer_->colorMode());
    run.setPageSize(printer_->pageLayout().pageSize());
}

} // namespace qm
