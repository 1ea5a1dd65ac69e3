// TGetCounter: starting number, repeat count, texts around the number and zero fill.
#include "dialogs/Kgetctr.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace qm {

TGetCounter::TGetCounter(QWidget *parent) : TQmDialog(QStringLiteral("Counter"), HelpTopicNumber, parent)
{
    setObjectName(QStringLiteral("TGetCounter"));
    auto *form = new QFormLayout;

    startingNumber_ = new QSpinBox(this);
    startingNumber_->setObjectName(QStringLiteral("StartingNumber"));
    // The full int range accepts any stored starting number, negative ones included.
    startingNumber_->setRange(INT_MIN, INT_MAX);
    startingNumber_->setWhatsThis(QStringLiteral("The number the first label of a print run shows."));
    form->addRow(QStringLiteral("Starting Number"), startingNumber_);

    repeatFor_ = new QSpinBox(this);
    repeatFor_->setObjectName(QStringLiteral("RepeatFor"));
    repeatFor_->setRange(RepeatMin, RepeatMax);
    repeatFor_->setWhatsThis(QStringLiteral("How many labels in a row show the same number."));
    form->addRow(QStringLiteral("Repeat number for #of  labels?"), repeatFor_);

    textBefore_ = new QLineEdit(this);
    textBefore_->setObjectName(QStringLiteral("TextBefore"));
    textBefore_->setWhatsThis(QStringLiteral("Text printed in front of the number."));
    form->addRow(QStringLiteral("Text  before"), textBefore_);

    textAfter_ = new QLineEdit(this);
    textAfter_->setObjectName(QStringLiteral("TextAfter"));
    textAfter_->setWhatsThis(QStringLiteral("Text printed after the number."));
    form->addRow(QStringLiteral("Text after"), textAfter_);
    Body()->addLayout(form);

    auto *zeros = new QHBoxLayout;
    zeros->addWidget(new QLabel(QStringLiteral("Leading zeros to "), this));
    leadingZeros_ = new QSpinBox(this);
    leadingZeros_->setObjectName(QStringLiteral("LeadingZeros"));
    leadingZeros_->setRange(ZerosMin, ZerosMax);
    leadingZeros_->setWhatsThis(QStringLiteral("The least number of digits; shorter numbers are filled with zeros."));
    // one digit wide: the spinner's own size for its widest value
    leadingZeros_->setFixedWidth(leadingZeros_->sizeHint().width());
    zeros->addWidget(leadingZeros_);
    zeros->addWidget(new QLabel(QStringLiteral("digits"), this));
    zeros->addStretch(1);
    Body()->addLayout(zeros);
}

int TGetCounter::ClampRepeat(int repeat)
{
    // For example, 0 becomes 1 and 1500 becomes 999.
    return std::clamp(repeat, RepeatMin, RepeatMax);
}

int TGetCounter::ClampZeros(int zeros)
{
    // For example, -2 becomes 0 and 12 becomes 9.
    return std::clamp(zeros, ZerosMin, ZerosMax);
}

void TGetCounter::SetSettings(const CounterSettings &s)
{
    // The starting number is not clamped because its spinner covers every int.
    startingNumber_->setValue(s.Startingnumber);
    repeatFor_->setValue(ClampRepeat(s.RepeatEach));
    textBefore_->setText(s.TextBefore);
    textAfter_->setText(s.TextAfter);
    leadingZeros_->setValue(ClampZeros(s.LeadingZeros));
}

CounterSettings TGetCounter::Settings() const
{
    CounterSettings s;
    s.Startingnumber = startingNumber_->value();
    // Clamped again so the returned settings are always within the dialog's limits, whatever the
    // spinners hold.
    s.RepeatEach = ClampRepeat(repeatFor_->value());
    s.TextBefore = textBefore_->text();
    s.TextAfter = textAfter_->text();
    s.LeadingZeros = ClampZeros(leadingZeros_->value());
    return s;
}

} // namespace qm
