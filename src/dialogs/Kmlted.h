// TMultiLineTextEditor: the "Multi-line Text Editor" dialog that edits the lines of a multi-line label.
#pragma once

#include "dialogs/DialogFrame.h"

#include <QStringList>

class QPlainTextEdit;

namespace qm {

class TFont;

class TMultiLineTextEditor : public TQmDialog {
    Q_OBJECT

public:
    static constexpr int HelpTopicNumber = 40001;
    // The most characters the editor holds, line breaks counted.
    static constexpr int MaxLength = 254;

    explicit TMultiLineTextEditor(QWidget *parent = nullptr);

    // Shows the text in the label's font (face, size and style; the colour stays the editor's).
    void SetMemoFont(const TFont &font);
    // The lines, one a line of the editor; text beyond the limit is left out.
    void SetLines(const QStringList &lines);
    QStringList Lines() const;
    QPlainTextEdit *Memo() const { return memo_; }

private:
    void KeepToLimit();

    QPlainTextEdit *memo_;
    bool limiting_ = false;
};

} // namespace qm
