// TQmDialog: shared buttons, help topic and centring of the property dialogs.
#include "dialogs/DialogFrame.h"

#include "platform/Help.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {
namespace {

// The main window: the dialog's own parent window, else the application's active window.
QWidget *MainWindowFor(const QWidget *dialog)
{
    if (QWidget *p = dialog->parentWidget())
        return p->window();
    QWidget *active = QApplication::activeWindow();
    return active != dialog ? active : nullptr;
}

} // namespace

QPoint CenteredOver(const QRect &main, const QSize &dialog)
{
    return {main.left() + (main.width() - dialog.width()) / 2, main.top() + (main.height() - dialog.height()) / 2};
}

TQmDialog::TQmDialog(const QString &caption, int helpTopic, QWidget *parent)
    : QDialog(parent), helpTopic_(helpTopic)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, true); // "What's this?" help for each control
    auto *outer = new QVBoxLayout(this);
    body_ = new QVBoxLayout;
    outer->addLayout(body_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("Ok"), this);
    ok_->setObjectName(QStringLiteral("OkButton"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    help_ = new QPushButton(QStringLiteral("Help"), this);
    help_->setObjectName(QStringLiteral("HelpButton"));
    WireHelpButton(this, help_, helpTopic);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);
    buttons->addWidget(MakeWhatsThisButton(this));
    outer->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TQmDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QWidget *main = MainWindowFor(this))
        move(CenteredOver(main->frameGeometry(), frameGeometry().size()));
}

} // namespace qm
