// TQmDialog: shared buttons, help topic and centring of the property dialogs.
#include "dialogs/DialogFrame.h"

#include "objects/MergeFields.h"
#include "platform/Help.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {
namespace {

// The main window: the dialog's own parent window, else the application's active window.
QWidget *MainWindowFor(const QWidget *dialog)
{
    // A parent's top-level window comes first; without a parent the active window is used, unless
    // the dialog itself is active, and null then means the dialog is not moved.
    if (QWidget *p = dialog->parentWidget())
        return p->window();
    QWidget *active = QApplication::activeWindow();
    return active != dialog ? active : nullptr;
}

} // namespace

// Instant popup opens the menu on the first click; the button stays hidden until SetFields gives
// it fields.
TInsertFieldButton::TInsertFieldButton(QWidget *parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("InsertFieldButton"));
    setText(QStringLiteral("Insert &Field"));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setPopupMode(QToolButton::InstantPopup);
    // the caret stays in the text while the menu is open
    setFocusPolicy(Qt::NoFocus);
    setWhatsThis(QStringLiteral("Put a field of the merge data where the caret stands. Each printed label shows "
                                "that field of its record."));
    setMenu(new QMenu(this));
    hide();
}

// The menu is rebuilt from scratch; an ampersand is doubled in the caption so a field like "A&B"
// shows as written instead of marking an access key, while the action keeps the unescaped name.
void TInsertFieldButton::SetFields(const QStringList &fields)
{
    fields_ = fields;
    QMenu *list = menu();
    list->clear();
    for (const QString &field : fields) {
        QString caption = field;
        QAction *a = list->addAction(caption.replace(QLatin1Char('&'), QLatin1String("&&")));
        connect(a, &QAction::triggered, this, [this, field] { Choose(field); });
    }
    setVisible(!fields.isEmpty());
}

void TInsertFieldButton::Choose(const QString &field)
{
    emit PlaceholderChosen(FieldPlaceholder(field));
}

// Half the spare width and height goes on each side, rounded toward zero: an 800 by 600 main
// window at (100,50) and a 400 by 300 dialog give (300,200); a dialog larger than the window comes
// out above and left of it.
QPoint CenteredOver(const QRect &main, const QSize &dialog)
{
    return {main.left() + (main.width() - dialog.width()) / 2, main.top() + (main.height() - dialog.height()) / 2};
}

// The button row starts with a stretch, which pushes the buttons to the right; Ok is the default
// button, so Enter accepts.
TQmDialog::TQmDialog(const QString &caption, int helpTopic, QWidget *parent)
    : QDialog(parent), helpTopic_(helpTopic)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, true); // "What's this?" help for each control
    auto *outer = new QVBoxLayout(this);
    body_ = new QVBoxLayout;
    outer->addLayout(body_);
    auto *buttons = new QHBoxLayout;
    buttons_ = buttons;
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

// Only the first call takes effect; a later one is ignored along with its insert function. Index 0
// puts the button before the stretch, at the far left.
void TQmDialog::AddInsertFieldButton(std::function<void(const QString &placeholder)> insert)
{
    if (fieldButton_)
        return;
    fieldButton_ = new TInsertFieldButton(this);
    buttons_->insertWidget(0, fieldButton_);
    connect(fieldButton_, &TInsertFieldButton::PlaceholderChosen, this, std::move(insert));
}

void TQmDialog::SetMergeFields(const QStringList &fields)
{
    if (fieldButton_)
        fieldButton_->SetFields(fields);
}

// Centring runs after the base show event, on every show, using the dialog's frame size at that
// moment.
void TQmDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QWidget *main = MainWindowFor(this))
        move(CenteredOver(main->frameGeometry(), frameGeometry().size()));
}

} // namespace qm
