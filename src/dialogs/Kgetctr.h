// TGetCounter: the "Counter" dialog that edits the five settings of a counter label.
#pragma once

#include "dialogs/DialogFrame.h"
#include "platform/Editors.h"

class QLineEdit;
class QSpinBox;

namespace qm {

class TGetCounter : public TQmDialog {
    Q_OBJECT

public:
    static constexpr int HelpTopicNumber = 40006;
    static constexpr int RepeatMin = 1;
    static constexpr int RepeatMax = 999;
    static constexpr int ZerosMin = 0;
    static constexpr int ZerosMax = 9;

    explicit TGetCounter(QWidget *parent = nullptr);

    // Presets the controls; values beyond a spinner's limits are brought to the nearest limit.
    void SetSettings(const CounterSettings &settings);
    CounterSettings Settings() const;

    // A repeat count or zero fill as the dialog holds it.
    static int ClampRepeat(int repeat);
    static int ClampZeros(int zeros);

private:
    QSpinBox *startingNumber_;
    QSpinBox *repeatFor_;
    QLineEdit *textBefore_;
    QLineEdit *textAfter_;
    QSpinBox *leadingZeros_;
};

} // namespace qm
