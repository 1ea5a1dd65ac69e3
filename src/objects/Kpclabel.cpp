// TKCounterLabel: counter settings, caption formatting and the advance from label to label.
#include "objects/Kpclabel.h"

#include "platform/Editors.h"

#include <algorithm>
#include <cstdint>

namespace qm {

TKCounterLabel::TKCounterLabel(QObject *owner) : TKBaseLabel(owner) {}

QString TKCounterLabel::FormatNumber(int value, int zeros)
{
    if (zeros <= 0)
        return QString::number(value);
    const qint64 wide = value;
    QString digits = QString::number(wide < 0 ? -wide : wide);
    const int n = std::min(zeros, MaxLeadingZeros);
    if (digits.size() < n)
        digits.prepend(QString(n - digits.size(), QLatin1Char('0')));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

void TKCounterLabel::SetTextBefore(const QString &v)
{
    if (v == textBefore_)
        return;
    textBefore_ = v;
    RebuildCaption();
}

void TKCounterLabel::SetTextAfter(const QString &v)
{
    if (v == textAfter_)
        return;
    textAfter_ = v;
    RebuildCaption();
}

void TKCounterLabel::SetStartingnumber(int v)
{
    if (v == startingNumber_)
        return;
    startingNumber_ = v;
    ResetLabelCount();
}

void TKCounterLabel::SetRepeatEach(int v)
{
    if (v == repeatEach_)
        return;
    repeatEach_ = v;
    if (!IsLoading())
        Invalidate();
}

void TKCounterLabel::SetLeadingZeros(int v)
{
    if (v == leadingZeros_)
        return;
    leadingZeros_ = v;
    RebuildCaption();
}

void TKCounterLabel::RebuildCaption()
{
    // the caption always reads as the object shows it, also straight after loading and in a saved file; a
    // changed caption repaints
    SetCaption(textBefore_ + FormatNumber(value_, leadingZeros_) + textAfter_);
}

void TKCounterLabel::BuildPopupMenu()
{
    TKBaseLabel::BuildPopupMenu();
    menu_.Add(QStringLiteral("-"));
    menu_.Add(QStringLiteral("Counter Settings"), [this] { EditCounter(); });
    AddRotationMenu();
}

void TKCounterLabel::Paint(Canvas &canvas)
{
    RebuildCaption();
    TKBaseLabel::Paint(canvas);
    BoundsChanged();
}

void TKCounterLabel::NextLabel()
{
    // the count wraps instead of overflowing
    repeatCount_ = static_cast<int>(static_cast<std::uint32_t>(repeatCount_) + 1u);
    if (repeatCount_ != repeatEach_)
        return;
    // the count wraps around at the end of the 32-bit range instead of overflowing
    value_ = static_cast<int>(static_cast<std::uint32_t>(value_) + 1u);
    repeatCount_ = 0;
    RebuildCaption();
    BoundsChanged();
}

void TKCounterLabel::ResetLabelCount()
{
    value_ = startingNumber_;
    repeatCount_ = 0;
    RebuildCaption();
    // the last measurement may be of the value a previous run ended on
    MarkLayoutStale();
}

void TKCounterLabel::EditCounter()
{
    CounterSettings s{startingNumber_, repeatEach_, textBefore_, textAfter_, leadingZeros_};
    if (!Editors::Get().EditCounter(s))
        return;
    SetStartingnumber(s.Startingnumber);
    SetRepeatEach(s.RepeatEach);
    SetTextBefore(s.TextBefore);
    SetTextAfter(s.TextAfter);
    SetLeadingZeros(s.LeadingZeros);
    // the box fits the caption as it shows, zero fill included
    RebuildCaption();
    if (Angle() == 0) {
        SetWidth(10);
        FitToText();
    }
    Invalidate();
    NotifyChanged();
}

} // namespace qm
