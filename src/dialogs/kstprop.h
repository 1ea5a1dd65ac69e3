// TSuperTextProperties: the "SuperText Properties" dialog, which edits a SuperText on a live sample that keeps
// itself fitted around its text.
#pragma once

#include "dialogs/DialogFrame.h"

#include <QString>

#include <memory>

class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;

namespace qm {

class TBitmap;
class TKSuperText;
class TObjectSample;
class TPaletteColorButton;
class TSpinButton;

class TSuperTextProperties : public TQmDialog {
    Q_OBJECT

public:
    static constexpr int HelpTopicNumber = 40014;
    static constexpr int FitInterval = 200; // milliseconds
    static constexpr int FontStep = 5;
    static constexpr int MinFontSize = 10;
    static constexpr int MaxFontSize = 150;

    explicit TSuperTextProperties(QWidget *parent = nullptr);
    ~TSuperTextProperties() override;

    // The dialog's own SuperText, which every control edits; the caller copies the edited object into it.
    TKSuperText &Sample() const { return *sample_; }
    // The texture file chosen last (the caller presets the object's own).
    QString LastTexturePath() const { return lastTexturePath_; }
    void SetLastTexturePath(const QString &path) { lastTexturePath_ = path; }
    const TBitmap &LastTexture() const { return *lastTexture_; }
    // Whether the text changed since the fit timer last fitted the sample.
    bool CaptionChanged() const { return captionChanged_; }

    // Loads the controls from the sample and shows the panels of its surface.
    void Activate();
    // The fit timer's tick: fits the sample around a changed text.
    void FitTimerTick();
    void FontSizeUp();
    void FontSizeDown();
    // "Select Font": the font dialog (outline fonts only) on the sample's font.
    void SelectFont();
    // "Select Symbol": the symbol selector; on OK the text becomes the symbol in its font.
    void SelectSymbol();
    // "Load Texture": the texture browser, starting at the last texture file or the shipped textures.
    void LoadTexture();
    // Ok: refused with a message while the text is empty.
    void accept() override;

    // The folder the texture browser opens when no texture file was chosen before: the shipped "bmbrush"
    // folder, else a "Textures" folder of the program, else the program's folder.
    static QString TextureFolder();

    QLineEdit *TextEdit() const { return text_; }
    QTimer *FitTimer() const { return fitTimer_; }
    QListWidget *SurfaceList() const { return surface_; }
    TSpinButton *FontSizeButtons() const { return fontSize_; }
    TPaletteColorButton *FontColorButton() const { return fontColor_; }
    QComboBox *FillDirectionCombo() const { return fillDirection_; }
    TPaletteColorButton *FromColorButton() const { return fromColor_; }
    TPaletteColorButton *ToColorButton() const { return toColor_; }
    QPushButton *LoadTextureButton() const { return loadTexture_; }
    TPaletteColorButton *ShadowColorButton() const { return shadowColor_; }
    QComboBox *ShadowOrientationCombo() const { return shadowOrientation_; }
    QSpinBox *ShadowDepthSpin() const { return shadowDepth_; }
    TPaletteColorButton *OutlineColorButton() const { return outlineColor_; }
    QComboBox *OutlineStyleCombo() const { return outlineStyle_; }
    QSpinBox *OutlineWidthSpin() const { return outlineWidth_; }
    QWidget *NormalPanel() const { return normalPanel_; }
    QWidget *GradientPanel() const { return gradientPanel_; }
    QWidget *TexturePanel() const { return texturePanel_; }
    TObjectSample *SampleView() const { return sampleView_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LoadControls();
    void ShowPanels();
    void ShowTextFace();
    void SampleChanged();
    void Fit();
    void SurfaceChosen(int index);
    void SetFontSize(int points);

    std::unique_ptr<TKSuperText> sample_;
    std::unique_ptr<TBitmap> lastTexture_;
    QString lastTexturePath_;
    bool captionChanged_ = false;
    QFrame *samplePanel_;
    TObjectSample *sampleView_;
    QLineEdit *text_;
    QTimer *fitTimer_;
    TSpinButton *fontSize_;
    QListWidget *surface_;
    QWidget *normalPanel_;
    TPaletteColorButton *fontColor_;
    QWidget *gradientPanel_;
    QComboBox *fillDirection_;
    TPaletteColorButton *fromColor_;
    TPaletteColorButton *toColor_;
    QWidget *texturePanel_;
    QPushButton *loadTexture_;
    TPaletteColorButton *shadowColor_;
    QComboBox *shadowOrientation_;
    QSpinBox *shadowDepth_;
    TPaletteColorButton *outlineColor_;
    QComboBox *outlineStyle_;
    QSpinBox *outlineWidth_;
    bool activated_ = false;
};

} // namespace qm
