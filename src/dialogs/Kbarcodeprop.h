// TBarcodeProperties: the "Barcode Properties" dialog, which edits a barcode on a live preview.
#pragma once

#include "dialogs/DialogFrame.h"
#include "platform/Help.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace qm {

class TKBarcode;
class TPaletteColorButton;

// Paints the preview barcode scaled into the widget.
class TBarcodePreview : public QWidget {
    Q_OBJECT

public:
    TBarcodePreview(TKBarcode &preview, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TKBarcode &preview_;
};

class TBarcodeProperties : public TQmDialog {
    Q_OBJECT

public:
    static constexpr int HelpTopicNumber = HelpTopic::BarcodeProperties;

    explicit TBarcodeProperties(QWidget *parent = nullptr);
    ~TBarcodeProperties() override;

    // The dialog's own barcode, which every control edits.
    TKBarcode &Preview() const { return *preview_; }
    // Shows the preview's settings in the controls (the caller copies the edited object in first).
    void Activate();
    // The error shown under the data; empty while the data encodes, or holds merge fields to be filled in.
    QString ErrorText() const;
    // Ok: refused with a message while the data does not encode.
    void accept() override;

private:
    void ControlsChanged();
    void ShowState();
    // Whether the data (or the serial's prefix and suffix) holds ${Field} placeholders.
    bool FilledInWhenPrinting() const;

    std::unique_ptr<TKBarcode> preview_;
    TBarcodePreview *previewPanel_;
    QComboBox *symbology_;
    QLabel *description_;
    QLineEdit *data_;
    QLabel *error_;
    QCheckBox *serial_;
    QGroupBox *serialBox_;
    QSpinBox *serialStart_;
    QSpinBox *serialRepeat_;
    QSpinBox *serialZeros_;
    QLineEdit *serialPrefix_;
    QLineEdit *serialSuffix_;
    QLineEdit *fieldTarget_ = nullptr; // the edit a field was last meant for
    QCheckBox *showText_;
    QCheckBox *quietZone_;
    QSpinBox *moduleWidth_;
    QComboBox *rotation_;
    QComboBox *errorCorrection_;
    TPaletteColorButton *foreColor_;
    TPaletteColorButton *backColor_;
    bool loading_ = false;
};

} // namespace qm
