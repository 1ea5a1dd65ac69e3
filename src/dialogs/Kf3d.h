// TKFont3DEffects: the "Text 3D Effects" dialog — shadow, highlight and font colour with a live sample.
#pragma once

#include "dialogs/DialogFrame.h"
#include "platform/Editors.h"

#include <QComboBox>
#include <QFrame>

#include <memory>

namespace qm {

class TKPLabel;

// A drop-down of colours: the sixteen named colours, the current colour when it is none of them, and
// "Other..." which asks the colour dialog.
class ColorCombo : public QComboBox {
    Q_OBJECT

public:
    explicit ColorCombo(QWidget *parent = nullptr);
    TColor Color() const;
    // Selects a colour, adding it as "Custom" when it is not listed.
    void SetColor(TColor color);

signals:
    void ColorChanged(TColor color);

private:
    void Activated(int index);
    int IndexOf(TColor color) const;
    TColor last_ = clBlack;
};

// The framed panel that shows the sample text label.
class SamplePanel : public QFrame {
    Q_OBJECT

public:
    SamplePanel(TKPLabel &sample, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TKPLabel &sample_;
};

class TKFont3DEffects : public TQmDialog {
    Q_OBJECT

public:
    static constexpr int HelpTopicNumber = 40008;
    static constexpr int MaxDepth = 10;

    explicit TKFont3DEffects(QWidget *parent = nullptr);
    ~TKFont3DEffects() override;

    // Hands the dialog the label's font and effects: the sample and the controls take them.
    void Load(const TFont &font, const TextEffects &effects);
    // What the sample shows now: its font (with the chosen colour) and its effects.
    void Result(TFont &font, TextEffects &effects) const;

    TKPLabel &Sample() const { return *sample_; }

    // The entry of a depth list for a depth: the depth itself from 0 to 10, else none (-1).
    static int DepthIndex(int depth);
    // The entry of a direction list for a direction ordinal (0 to 5), else none (-1).
    static int DirectionIndex(int direction);

private:
    void ShowSample();

    std::unique_ptr<TKPLabel> sample_;
    SamplePanel *samplePanel_;
    QComboBox *shadowDirection_;
    ColorCombo *shadowColor_;
    QComboBox *shadowDepth_;
    QComboBox *highlightDirection_;
    ColorCombo *highlightColor_;
    QComboBox *highlightDepth_;
    ColorCombo *fontColor_;
};

} // namespace qm
