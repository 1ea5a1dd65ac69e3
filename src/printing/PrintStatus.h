// TLabelPrinter: the status window a print or preview run happens in, with its Cancel/Stop/Ok button.
#pragma once

#include "printing/Printlbl.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace qm {

class TLabelPrinter : public QDialog {
    Q_OBJECT

public:
    // The run starts when the window is first shown; the engine is a printer report or a recorded one.
    TLabelPrinter(TKBasePanel &panel, const TSheetGeometry &geometry, const QByteArray &positions, int pages,
                  TPrintMode mode, Report &engine, QWidget *parent = nullptr);
    ~TLabelPrinter() override;

    // Runs the whole print or preview (what the first showing does).
    void Execute();
    // The button: cancel a print (asking first), stop a preview, or close once the run has ended.
    void ButtonClick();
    // True when the run was cancelled, stopped or ended by an error.
    bool Aborted() const { return aborted_; }
    bool Finished() const { return finished_; }
    QString StatusText() const;
    QString ButtonCaption() const;
    TSheetPrinter &Printer() { return printer_; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    TSheetPrinter printer_;
    Report &engine_;
    QLabel *status_ = nullptr;
    QPushButton *button_ = nullptr;
    bool started_ = false;
    bool finished_ = false;
    bool aborted_ = false;
};

} // namespace qm
