// TCircleTextProperties: the "CircleText Properties" dialog, which edits a CircleText on a live, zoomable preview.
#pragma once

#include "dialogs/DialogFrame.h"
#include "platform/Color.h"

#include <QToolButton>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSlider;

namespace qm {

class TKPCircleText;

// The colour button with its drop-down palette of 20 colours (4 rows of 5) and "&Other" for the colour dialog.
class TPaletteColorButton : public QToolButton {
    Q_OBJECT

public:
    static const TColor Palette[20];

    explicit TPaletteColorButton(QWidget *parent = nullptr);
    TColor Color() const { return color_; }
    // Shows a colour without announcing it.
    void SetColor(TColor color);
    // Takes a colour as the user's choice.
    void Choose(TColor color);
    // "&Other": the colour dialog preset to the current colour.
    void ChooseOther();

signals:
    void ColorChanged(TColor color);

private:
    TColor color_ = clBlack;
};

// An up/down pair of small buttons.
class TSpinButton : public QWidget {
    Q_OBJECT

public:
    explicit TSpinButton(QWidget *parent = nullptr);
    QToolButton *UpButton() const { return up_; }
    QToolButton *DownButton() const { return down_; }

signals:
    void UpClick();
    void DownClick();

private:
    QToolButton *up_;
    QToolButton *down_;
};

// Shows the preview CircleText at its own size.
class TCircleTextPreview : public QWidget {
    Q_OBJECT

public:
    TCircleTextPreview(TKPCircleText &preview, QWidget *parent = nullptr);
    // Follows the preview's size and repaints.
    void Refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TKPCircleText &preview_;
};

class TCircleTextProperties : public TQmDialog {
    Q_OBJECT

public:
    static constexpr int HelpTopicNumber = 40017;
    static constexpr int FontStep = 5;
    static constexpr int MaxFontSize = 150;
    static constexpr int MinFontSize = 10;

    explicit TCircleTextProperties(QWidget *parent = nullptr);
    ~TCircleTextProperties() override;

    // The dialog's own CircleText, which every control edits.
    TKPCircleText &Preview() const { return *preview_; }

    // Shows the preview's settings in the controls (the caller copies the edited object in first).
    void Activate();
    void FontSizeUp();
    void FontSizeDown();
    void ZoomIn();
    void ZoomOut();
    // The font dialog (outline fonts only) on the preview's font.
    void SelectFont();
    // Ok: refused with a message while the text is empty.
    void accept() override;

    // "90 degrees" to "360 degrees" for the bar positions 1 to 4.
    static QString DegreesCaption(int position);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowZoom();
    void PreviewChanged();

    std::unique_ptr<TKPCircleText> preview_;
    QScrollArea *scrollBox_;
    TCircleTextPreview *previewPanel_;
    QLineEdit *captionText_;
    QSlider *degreesBar_;
    QSlider *startingAngleBar_;
    QLabel *degreesLabel_;
    QLabel *startingAngleLabel_;
    QCheckBox *angled_;
    QCheckBox *mirrored_;
    TPaletteColorButton *fontColor_;
    TSpinButton *rapidChange_;
    QLabel *zoomLabel_;
    bool activated_ = false;
};

} // namespace qm
