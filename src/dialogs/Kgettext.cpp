// TGetLabelText: one line of text entry.
#include "dialogs/Kgettext.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qm {

TGetLabelText::TGetLabelText(QWidget *parent) : TQmDialog(QStringLiteral("Text"), HelpTopicNumber, parent)
{
    setObjectName(QStringLiteral("TGetLabelText"));
    auto *prompt = new QLabel(QStringLiteral("Enter Text"), this);
    labelText_ = new QLineEdit(this);
    labelText_->setObjectName(QStringLiteral("LabelText"));
    labelText_->setWhatsThis(QStringLiteral("The text the label shows."));
    labelText_->setMinimumWidth(320);
    prompt->setBuddy(labelText_);
    Body()->addWidget(prompt);
    Body()->addWidget(labelText_);
    // Focus starts in the line, so the user can type at once without clicking into it.
    labelText_->setFocus();
    // A chosen field placeholder goes in at the caret and replaces any selected text. Focus then
    // returns to the line, so typing carries on after the placeholder.
    AddInsertFieldButton([this](const QString &placeholder) {
        labelText_->insert(placeholder);
        labelText_->setFocus();
    });
}

QString TGetLabelText::Text() const
{
    return labelText_->text();
}

void TGetLabelText::SetText(const QString &text)
{
    labelText_->setText(text);
    // Selecting the whole preset text lets the first keystroke replace it.
    labelText_->selectAll();
}

} // namespace qm
