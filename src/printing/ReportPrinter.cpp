// TReportPrinter: the chosen printer and the printer set-up dialog.
#include "printing/ReportPrinter.h"

#include "printing/PainterReport.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace qm {

TReportPrinter::TReportPrinter() : TReportPrinter(PrinterReport::PrinterNames()) {}

TReportPrinter::TReportPrinter(const QStringList &installed)
    : installed_(installed), current_(PdfPrinterName()), printer_(std::make_unique<QPrinter>())
{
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
    QPrintDialog dialog(printer_.get(), parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    SelectPrinter(printer_->outputFormat() == QPrinter::PdfFormat ? PdfPrinterName() : printer_->printerName());
    return true;
}

} // namespace qm
