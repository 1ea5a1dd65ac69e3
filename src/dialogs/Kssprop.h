// TSuperShapeProperties: the "Super Shape Properties" dialog, which edits a SuperShape on a live sample.
#pragma once

#include "dialogs/DialogFrame.h"
#include "platform/Color.h"

#include <QComboBox>
#include <QString>

#include <memory>

class QPushButton;
class QScrollArea;
class QSpinBox;

namespace qm {

class TBitmap;
class TObjectSample;
class TSuperShape;

// A drop-down of the 18 named colours.
class TColorDropDown : public QComboBox {
    Q_OBJECT

public:
    struct Entry {
        const char *Name;
        TColor Value;
    };
    static const Entry Colors[18];

    explicit TColorDropDown(QWidget *parent = nullptr);
    // The colour of the selected entry.
    TColor Color() const;
    // Selects the first entry of that colour; a colour not listed leaves the selection as it is.
    void SetColor(TColor color);

signals:
    // The user chose an entry.
    void ColorChanged(TColor color);
};

class TSuperShapeProperties : public TQmDialog {
    Q_OBJECT

public:
    static constexpr int HelpTopicNumber = 40011;

    explicit TSuperShapeProperties(QWidget *parent = nullptr);
    ~TSuperShapeProperties() override;

    // The dialog's own shape, which every control edits; the caller copies the edited shape into it.
    TSuperShape &Sample() const { return *sample_; }
    // The texture file chosen last (the caller presets the shape's own).
    QString LastTexturePath() const { return lastTexturePath_; }
    void SetLastTexturePath(const QString &path) { lastTexturePath_ = path; }
    // The texture the sample had last, which a switch back to "Texture" restores.
    const TBitmap &LastTexture() const { return *lastTexture_; }

    // Loads every control from the sample and shows the panels of its shape and surface.
    void Activate();
    // "Load Texture": the texture browser, starting at the last texture file or the shipped textures.
    void LoadTexture();

    QComboBox *ShapeCombo() const { return shape_; }
    QComboBox *SurfaceCombo() const { return surface_; }
    QSpinBox *PointsSpin() const { return points_; }
    QSpinBox *InVectorSpin() const { return inVector_; }
    QSpinBox *RoundSpin() const { return round_; }
    TColorDropDown *BackColorCombo() const { return backColor_; }
    QComboBox *FillDirectionCombo() const { return fillDirection_; }
    TColorDropDown *FromColorCombo() const { return fromColor_; }
    TColorDropDown *ToColorCombo() const { return toColor_; }
    QPushButton *LoadTextureButton() const { return loadTexture_; }
    TColorDropDown *ShadowColorCombo() const { return shadowColor_; }
    QComboBox *ShadowOrientCombo() const { return shadowOrient_; }
    QSpinBox *ShadowDepthSpin() const { return shadowDepth_; }
    TColorDropDown *OutlineColorCombo() const { return outlineColor_; }
    QComboBox *OutlineStyleCombo() const { return outlineStyle_; }
    QSpinBox *OutlineWidthSpin() const { return outlineWidth_; }
    QWidget *StarPanel() const { return starPanel_; }
    QWidget *RoundPanel() const { return roundPanel_; }
    QWidget *SolidPanel() const { return solidPanel_; }
    QWidget *GradientPanel() const { return gradientPanel_; }
    QWidget *TexturePanel() const { return texturePanel_; }
    TObjectSample *SampleView() const { return sampleView_; }

    // The folder the texture browser opens when no texture file was chosen before.
    static QString TextureFolder();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LoadControls();
    void ShowPanels();
    void SampleChanged();
    void SurfaceChosen(int index);

    std::unique_ptr<TSuperShape> sample_;
    std::unique_ptr<TBitmap> lastTexture_;
    QString lastTexturePath_;
    QScrollArea *scrollBox_;
    TObjectSample *sampleView_;
    QComboBox *shape_;
    QWidget *starPanel_;
    QSpinBox *points_;
    QSpinBox *inVector_;
    QWidget *roundPanel_;
    QSpinBox *round_;
    QComboBox *surface_;
    QWidget *solidPanel_;
    TColorDropDown *backColor_;
    QWidget *gradientPanel_;
    QComboBox *fillDirection_;
    TColorDropDown *fromColor_;
    TColorDropDown *toColor_;
    QWidget *texturePanel_;
    QPushButton *loadTexture_;
    TColorDropDown *shadowColor_;
    QComboBox *shadowOrient_;
    QSpinBox *shadowDepth_;
    TColorDropDown *outlineColor_;
    QComboBox *outlineStyle_;
    QSpinBox *outlineWidth_;
    bool activated_ = false;
};

} // namespace qm
