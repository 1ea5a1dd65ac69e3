// TKCounterLabel: a serial number between two fixed texts that advances from label to label while printing.
#pragma once

#include "objects/Kpbasel.h"

namespace qm {

class TKCounterLabel : public TKBaseLabel {
    Q_OBJECT
    Q_PROPERTY(QString TextBefore READ TextBefore WRITE SetTextBefore)
    Q_PROPERTY(QString TextAfter READ TextAfter WRITE SetTextAfter)
    Q_PROPERTY(int Startingnumber READ Startingnumber WRITE SetStartingnumber)
    Q_PROPERTY(int RepeatEach READ RepeatEach WRITE SetRepeatEach)
    Q_PROPERTY(int LeadingZeros READ LeadingZeros WRITE SetLeadingZeros)

public:
    // The widest zero fill a counter gives; larger values from a file are taken as this.
    static constexpr int MaxLeadingZeros = 255;

    Q_INVOKABLE explicit TKCounterLabel(QObject *owner = nullptr);

    QString TextBefore() const { return textBefore_; }
    QString TextAfter() const { return textAfter_; }
    int Startingnumber() const { return startingNumber_; }
    int RepeatEach() const { return repeatEach_; }
    int LeadingZeros() const { return leadingZeros_; }
    // The texts and the zero fill rebuild the caption at once (also while loading, so a loaded counter reads as
    // it shows).
    void SetTextBefore(const QString &v);
    void SetTextAfter(const QString &v);
    // A new starting number shows at once: the count starts again from it.
    void SetStartingnumber(int v);
    // Does not restart the count.
    void SetRepeatEach(int v);
    void SetLeadingZeros(int v);

    // The value the next printed label shows, and the labels printed since it last changed.
    int CurrentValue() const { return value_; }
    int RepeatCount() const { return repeatCount_; }

    void BuildPopupMenu() override;
    // Rebuilds the caption from the current value, paints as a text label, then marks the layout for re-measuring.
    void Paint(Canvas &canvas) override;
    void NextLabel() override;
    // Back to the starting number; the layout is measured again for it.
    void ResetLabelCount() override;

    // Opens the counter settings dialog; on OK takes the five settings and fits the box to the new caption, zero
    // fill included.
    void EditCounter();
    // Replaces the caption by TextBefore, the zero-filled current value and TextAfter.
    void RebuildCaption();

    // A value with at least `zeros` digits, zero-filled on the left behind any minus sign.
    static QString FormatNumber(int value, int zeros);

private:
    QString textBefore_;
    QString textAfter_;
    int startingNumber_ = 1;
    int repeatEach_ = 1;
    int leadingZeros_ = 0;
    int value_ = 1;
    int repeatCount_ = 0;
};

} // namespace qm
