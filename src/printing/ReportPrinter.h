// TReportPrinter: the printer engine the main window keeps — the chosen printer among the installed ones and
// "Save as PDF", and the printer set-up dialog.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace qm {

class TReportPrinter {
public:
    // The installed printers (by default the system's); the current printer starts as the system default
    // printer when it is one of them, else "Save as PDF".
    TReportPrinter();
    explicit TReportPrinter(const QStringList &installed);
    ~TReportPrinter();
    TReportPrinter(const TReportPrinter &) = delete;
    TReportPrinter &operator=(const TReportPrinter &) = delete;

    static QString PdfPrinterName();
    // The installed printers, then "Save as PDF".
    QStringList PrinterNames() const;
    QString PrinterName() const { return current_; }
    int PrinterIndex() const { return PrinterNames().indexOf(current_); }
    // Selecting a name or index that is not in the list changes nothing and answers false.
    bool SelectPrinter(const QString &name);
    bool SelectPrinter(int index);

    // The printer set-up dialog over the current printer; OK makes the printer chosen there current (and the
    // dialog's other settings are kept for the runs and for the next time). True on OK.
    bool PrinterSetup(QWidget *parent);
    // Whether a set-up dialog was ever closed with OK.
    bool SetUp() const { return setUp_; }
    // The printer the set-up dialog works on.
    const QPrinter &SetupPrinter() const { return *printer_; }
    // The PDF file named in set-up, empty when the PDF output was not set up.
    QString SetupPdfFile() const;
    // Gives a run's printer what was chosen in set-up (copies, collation, duplex, tray, colour, paper size) when
    // the run prints on the printer that was set up (the same installed printer, or the PDF output). Its
    // resolution, output format and file stay as they are.
    void ApplySetup(QPrinter &run) const;

private:
    QStringList installed_;
    QString current_;
    std::unique_ptr<QPrinter> printer_;
    bool setUp_ = false;
};

} // namespace qm
