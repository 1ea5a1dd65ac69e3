// TMultiLineTextEditor: one multi-line edit of at most 254 characters in the label's font.
#include "dialogs/Kmlted.h"

#include "platform/Fonts.h"
#include "platform/Graphics.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

namespace qm {

TMultiLineTextEditor::TMultiLineTextEditor(QWidget *parent)
    : TQmDialog(QStringLiteral("Multi-line Text Editor"), HelpTopicNumber, parent)
{
    setObjectName(QStringLiteral("TMultiLineTextEditor"));
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo"));
    memo_->setWhatsThis(QStringLiteral("The lines of the label. Press Enter to begin a new line; at most 254 "
                                       "characters."));
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Enter begins a new line; Tab moves on to the buttons
    memo_->setTabChangesFocus(true);
    memo_->setMinimumSize(360, 180);
    Body()->addWidget(memo_, 1);
    connect(memo_, &QPlainTextEdit::textChanged, this, &TMultiLineTextEditor::KeepToLimit);
    memo_->setFocus();
    AddInsertFieldButton([this](const QString &placeholder) {
        memo_->insertPlainText(placeholder);
        memo_->setFocus();
    });
}

void TMultiLineTextEditor::SetMemoFont(const TFont &font)
{
    QFont f = MakeQFont(font);
    // the editor shows the face at its point size, whatever the screen's pixels
    f.setPointSize(std::max(1, font.Size()));
    memo_->setFont(f);
}

void TMultiLineTextEditor::SetLines(const QStringList &lines)
{
    memo_->setPlainText(lines.join(QLatin1Char('\n')));
    memo_->moveCursor(QTextCursor::End);
}

QStringList TMultiLineTextEditor::Lines() const
{
    const QString text = memo_->toPlainText();
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

void TMultiLineTextEditor::KeepToLimit()
{
    if (limiting_)
        return;
    const QString text = memo_->toPlainText();
    if (text.size() <= MaxLength)
        return;
    // what was typed or pasted beyond the limit is dropped where the caret stands
    limiting_ = true;
    QTextCursor cursor = memo_->textCursor();
    const int excess = static_cast<int>(text.size()) - MaxLength;
    const int end = cursor.position();
    const int start = std::max(0, end - excess);
    QTextCursor cut(memo_->document());
    if (end - start == excess) {
        cut.setPosition(start);
        cut.setPosition(end, QTextCursor::KeepAnchor);
    } else {
        cut.setPosition(MaxLength);
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    cut.removeSelectedText();
    limiting_ = false;
}

} // namespace qm
