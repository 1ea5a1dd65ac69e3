// TGetLabelText: the "Text" dialog that edits the caption of a text label.
#pragma once

#include "dialogs/DialogFrame.h"

class QLineEdit;

namespace qm {

class TGetLabelText : public TQmDialog {
    Q_OBJECT

public:
    static constexpr int HelpTopicNumber = 40004;

    explicit TGetLabelText(QWidget *parent = nullptr);

    QString Text() const;
    void SetText(const QString &text);
    QLineEdit *LabelText() const { return labelText_; }

private:
    QLineEdit *labelText_;
};

} // namespace qm
