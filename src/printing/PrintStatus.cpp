// TLabelPrinter: the status window a print or preview run happens in, with its Cancel/Stop/Ok button.
#include "printing/PrintStatus.h"

#include "platform/Messages.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

TLabelPrinter::TLabelPrinter(TKBasePanel &panel, const TSheetGeometry &geometry, const QByteArray &positions,
                             int pages, TPrintMode mode, Report &engine, QWidget *parent)
    : QDialog(parent), printer_(panel, geometry, positions, pages, mode), engine_(engine)
{
    setObjectName(QStringLiteral("LabelPrinter"));
    setWindowTitle(QStringLiteral("Print Status Screen"));
    setModal(true);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusLabel"));
    status_->setAlignment(Qt::AlignCenter);
    status_->setMinimumSize(320, 90);
    // The caption set here is what ButtonClick later tests: Stop for a preview, Cancel for a
    // print.
    button_ = new QPushButton(printer_.Previewing() ? QStringLiteral("Stop") : QStringLiteral("Cancel"), this);
    button_->setObjectName(QStringLiteral("CancelButton"));
    connect(button_, &QPushButton::clicked, this, &TLabelPrinter::ButtonClick);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(status_, 1);
    layout->addWidget(button_, 0, Qt::AlignHCenter);
}

TLabelPrinter::~TLabelPrinter()
{
    // The status callback set by Execute captures this window, so it is cleared here because the
    // engine can outlive the window.
    engine_.StatusLabel = nullptr;
}

QString TLabelPrinter::StatusText() const
{
    return status_->text();
}

QString TLabelPrinter::ButtonCaption() const
{
    return button_->text();
}

void TLabelPrinter::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!started_) {
        started_ = true;
        // The run is queued with a zero timer so that the show finishes first; started_ keeps a
        // later showing from queuing another run.
        QTimer::singleShot(0, this, &TLabelPrinter::Execute);
    }
}

void TLabelPrinter::Execute()
{
    started_ = true;
    // The run happens at most once; a second call after it has finished does nothing.
    if (finished_)
        return;
    setWindowTitle(printer_.Previewing() ? QStringLiteral("Preview Status") : QStringLiteral("Print Status "));
    // the status text breaks its lines at carriage returns
    engine_.StatusLabel = [this](const QString &text) {
        QString shown = text;
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        status_->setText(shown);
    };
    // Run blocks until the whole print or preview ends, and its false result marks the run
    // aborted.
    aborted_ = !printer_.Run(engine_);
    finished_ = true;
    button_->setText(QStringLiteral("Ok"));
    button_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    if (!printer_.ErrorText().isEmpty())
        Messages::Get().Error(printer_.ErrorText());
}

void TLabelPrinter::ButtonClick()
{
    const QString caption = button_->text().toUpper();
    // The choice rests on the caption, compared in upper case: any caption other than Cancel or
    // Stop, such as Ok after the run, closes the window.
    if (caption != QLatin1String("CANCEL") && caption != QLatin1String("STOP")) {
        accept();
        return;
    }
    if (printer_.Previewing())
        printer_.Stop(engine_);
    else
        printer_.Cancel(engine_);
}

void TLabelPrinter::closeEvent(QCloseEvent *event)
{
    // the window closes only through its button once the run is over
    if (printer_.Running())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TLabelPrinter::reject()
{
    // Escape, which calls reject, is ignored while the run is still going.
    if (!printer_.Running())
        QDialog::reject();
}

} // namespace qm
