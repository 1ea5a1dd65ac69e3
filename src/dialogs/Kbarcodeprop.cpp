// TBarcodeProperties: symbology, data or serial numbers, text, colours, size and rotation of a barcode, previewed
// as they change, with the reason shown under the data whenever it does not encode.
#include "dialogs/Kbarcodeprop.h"

#include "dialogs/kpcirctprop.h"
#include "objects/Kpbarcode.h"
#include "objects/MergeFields.h"
#include "platform/Messages.h"
#include "platform/QPainterCanvas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {
namespace {

// A caption whose access key moves to its control.
QLabel *Buddy(const QString &caption, QWidget *control)
{
    // The caption is parented to the control's parent, so the control must already have one; each
    // caller passes a control created with the dialog as its parent. The buddy link lets the
    // caption's access key move focus to the control.
    auto *label = new QLabel(caption, control->parentWidget());
    label->setBuddy(control);
    return label;
}

} // namespace

// ---- TBarcodePreview ----

TBarcodePreview::TBarcodePreview(TKBarcode &preview, QWidget *parent) : QWidget(parent), preview_(preview)
{
    setObjectName(QStringLiteral("PreviewPanel"));
    setMinimumSize(320, 170);
    // The fill is needed for the palette's Window colour to paint the panel grey behind the
    // barcode.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(p);
}

// Fits the barcode's box into the panel with 8 pixels of margin on each side and keeps its
// proportions. For example, a 336×186 panel and a 400×200 box give scale = min(320/400, 170/200) =
// 0.8, a 320×160 drawing at x = 8, y = 13, and 96 × 0.8 = 76.8 as the third argument.
void TBarcodePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPainterCanvas canvas(&painter);
    // the box keeps its proportions and fills the panel less a margin
    const int w = std::max(1, preview_.Width());
    const int h = std::max(1, preview_.Height());
    const double scale = std::min((width() - 16) / double(w), (height() - 16) / double(h));
    // A panel narrower than its margins gives a negative scale, and this clamp still leaves a
    // 1-pixel drawing.
    const int bw = std::max(1, static_cast<int>(w * scale));
    const int bh = std::max(1, static_cast<int>(h * scale));
    const int x = (width() - bw) / 2;
    const int y = (height() - bh) / 2;
    preview_.DrawBarcode(canvas, {x, y, x + bw, y + bh}, 96 * scale, false);
}

// ---- TBarcodeProperties ----

TBarcodeProperties::TBarcodeProperties(QWidget *parent)
    : TQmDialog(QStringLiteral("Barcode Properties"), HelpTopicNumber, parent), preview_(std::make_unique<TKBarcode>())
{
    setObjectName(QStringLiteral("BarcodePropertiesDlg"));
    auto *top = new QHBoxLayout;
    Body()->addLayout(top);
    auto *left = new QVBoxLayout;
    top->addLayout(left);

    auto *form = new QFormLayout;
    left->addLayout(form);
    symbology_ = new QComboBox(this);
    symbology_->setObjectName(QStringLiteral("SymbologyBox"));
    // The item text is the description up to its first colon, so "A: b" shows as "A". The item
    // data is the symbology's Name, which Activate finds with findData and ControlsChanged reads
    // back with currentData.
    for (const SymbologyInfo &info : NamedSymbologies())
        symbology_->addItem(info.Description.section(QLatin1Char(':'), 0, 0), info.Name);
    // The separator carries no data and only divides the named entries from the "More:" ones.
    symbology_->insertSeparator(symbology_->count());
    // the rest of libzint's symbologies, by their own names
    for (const SymbologyInfo &info : AllSymbologies())
        symbology_->addItem(QStringLiteral("More: %1").arg(info.Description), info.Name);
    symbology_->setMaxVisibleItems(20);
    form->addRow(QStringLiteral("&Symbology:"), symbology_);
    description_ = new QLabel(this);
    description_->setObjectName(QStringLiteral("DescriptionLabel"));
    description_->setWordWrap(true);
    form->addRow(QString(), description_);
    data_ = new QLineEdit(this);
    data_->setObjectName(QStringLiteral("DataEdit"));
    form->addRow(QStringLiteral("&Data:"), data_);
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("ErrorLabel"));
    error_->setWordWrap(true);
    // ShowState clears this style when it shows the merge-field note and sets it back for a real
    // error.
    error_->setStyleSheet(QStringLiteral("color: #c00000"));
    form->addRow(QString(), error_);

    serial_ = new QCheckBox(QStringLiteral("Se&rial numbers instead of the data"), this);
    serial_->setObjectName(QStringLiteral("SerialCheck"));
    left->addWidget(serial_);
    serialBox_ = new QGroupBox(QStringLiteral("Serial numbers"), this);
    auto *serialForm = new QGridLayout(serialBox_);
    serialStart_ = new QSpinBox(serialBox_);
    serialStart_->setObjectName(QStringLiteral("SerialStartEdit"));
    // The start may be negative; the repeat is at least 1 and the zero fill runs from 0 to 30.
    serialStart_->setRange(-999999999, 999999999);
    serialRepeat_ = new QSpinBox(serialBox_);
    serialRepeat_->setObjectName(QStringLiteral("SerialRepeatEdit"));
    serialRepeat_->setRange(1, 9999);
    serialZeros_ = new QSpinBox(serialBox_);
    serialZeros_->setObjectName(QStringLiteral("SerialZerosEdit"));
    serialZeros_->setRange(0, 30);
    serialPrefix_ = new QLineEdit(serialBox_);
    serialPrefix_->setObjectName(QStringLiteral("SerialPrefixEdit"));
    serialSuffix_ = new QLineEdit(serialBox_);
    serialSuffix_->setObjectName(QStringLiteral("SerialSuffixEdit"));
    // The grid has two rows. Row 0 holds three caption and spinner pairs, and the prefix and
    // suffix edits each span two columns of row 1.
    serialForm->addWidget(new QLabel(QStringLiteral("Start:"), serialBox_), 0, 0);
    serialForm->addWidget(serialStart_, 0, 1);
    serialForm->addWidget(new QLabel(QStringLiteral("Repeat each:"), serialBox_), 0, 2);
    serialForm->addWidget(serialRepeat_, 0, 3);
    serialForm->addWidget(new QLabel(QStringLiteral("Zero fill to:"), serialBox_), 0, 4);
    serialForm->addWidget(serialZeros_, 0, 5);
    serialForm->addWidget(new QLabel(QStringLiteral("Prefix:"), serialBox_), 1, 0);
    serialForm->addWidget(serialPrefix_, 1, 1, 1, 2);
    serialForm->addWidget(new QLabel(QStringLiteral("Suffix:"), serialBox_), 1, 3);
    serialForm->addWidget(serialSuffix_, 1, 4, 1, 2);
    left->addWidget(serialBox_);

    auto *look = new QGridLayout;
    left->addLayout(look);
    showText_ = new QCheckBox(QStringLiteral("Show &text"), this);
    showText_->setObjectName(QStringLiteral("ShowTextCheck"));
    quietZone_ = new QCheckBox(QStringLiteral("&Quiet zone"), this);
    quietZone_->setObjectName(QStringLiteral("QuietZoneCheck"));
    moduleWidth_ = new QSpinBox(this);
    moduleWidth_->setObjectName(QStringLiteral("ModuleWidthEdit"));
    moduleWidth_->setRange(0, TKBarcode::MaxModuleWidth);
    // The special text shows in place of 0, the spinner's minimum, so a module width of 0 reads
    // "Fit to box".
    moduleWidth_->setSpecialValueText(QStringLiteral("Fit to box"));
    moduleWidth_->setSuffix(QStringLiteral(" mil"));
    rotation_ = new QComboBox(this);
    rotation_->setObjectName(QStringLiteral("RotationBox"));
    // Each entry's data is its angle in degrees, which ControlsChanged stores with toInt.
    for (int a : {0, 90, 180, 270})
        rotation_->addItem(QStringLiteral("%1°").arg(a), a);
    errorCorrection_ = new QComboBox(this);
    errorCorrection_->setObjectName(QStringLiteral("ErrorCorrectionBox"));
    // Entry data 0 means automatic and 1 to 9 are the levels themselves, so the combo index equals
    // the stored level.
    errorCorrection_->addItem(QStringLiteral("Automatic"), 0);
    for (int level = 1; level <= 9; ++level)
        errorCorrection_->addItem(QStringLiteral("Level %1").arg(level), level);
    foreColor_ = new TPaletteColorButton(this);
    foreColor_->setObjectName(QStringLiteral("ForeColorButton"));
    backColor_ = new TPaletteColorButton(this);
    backColor_->setObjectName(QStringLiteral("BackColorButton"));
    look->addWidget(showText_, 0, 0);
    look->addWidget(quietZone_, 0, 1);
    look->addWidget(Buddy(QStringLiteral("&Module width:"), moduleWidth_), 1, 0);
    look->addWidget(moduleWidth_, 1, 1);
    look->addWidget(Buddy(QStringLiteral("R&otation:"), rotation_), 2, 0);
    look->addWidget(rotation_, 2, 1);
    look->addWidget(Buddy(QStringLiteral("&Error correction (2-D):"), errorCorrection_), 3, 0);
    look->addWidget(errorCorrection_, 3, 1);
    look->addWidget(new QLabel(QStringLiteral("Bars:"), this), 4, 0);
    look->addWidget(foreColor_, 4, 1);
    look->addWidget(new QLabel(QStringLiteral("Background:"), this), 5, 0);
    look->addWidget(backColor_, 5, 1);
    left->addStretch();

    previewPanel_ = new TBarcodePreview(*preview_, this);
    // Stretch factor 1 gives the preview all the extra width.
    top->addWidget(previewPanel_, 1);

    // Every control change runs ControlsChanged, which copies all the controls into preview_ and
    // then refreshes the display.
    connect(symbology_, &QComboBox::currentIndexChanged, this, &TBarcodeProperties::ControlsChanged);
    connect(rotation_, &QComboBox::currentIndexChanged, this, &TBarcodeProperties::ControlsChanged);
    connect(errorCorrection_, &QComboBox::currentIndexChanged, this, &TBarcodeProperties::ControlsChanged);
    for (QLineEdit *e : {data_, serialPrefix_, serialSuffix_})
        connect(e, &QLineEdit::textChanged, this, &TBarcodeProperties::ControlsChanged);
    for (QSpinBox *s : {serialStart_, serialRepeat_, serialZeros_, moduleWidth_})
        connect(s, &QSpinBox::valueChanged, this, &TBarcodeProperties::ControlsChanged);
    for (QCheckBox *c : {serial_, showText_, quietZone_})
        connect(c, &QCheckBox::toggled, this, &TBarcodeProperties::ControlsChanged);
    connect(foreColor_, &TPaletteColorButton::ColorChanged, this, &TBarcodeProperties::ControlsChanged);
    connect(backColor_, &TPaletteColorButton::ColorChanged, this, &TBarcodeProperties::ControlsChanged);

    // a field goes into the data, or into the serial's prefix or suffix, whichever was typed in last
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus moving anywhere else, for example to the insert-field button, leaves the last
        // target as it was, so the button still knows where the field was meant to go.
        if (now == data_ || now == serialPrefix_ || now == serialSuffix_)
            fieldTarget_ = static_cast<QLineEdit *>(now);
    });
    AddInsertFieldButton([this](const QString &placeholder) {
        // With serial numbers on, the placeholder goes into the suffix only when the suffix was
        // focused last; otherwise, including when nothing was focused yet, it goes into the
        // prefix. With serial numbers off it always goes into the data. insert replaces any
        // selection, and the textChanged that follows updates the preview.
        QLineEdit *target = preview_->Serial() ? (fieldTarget_ == serialSuffix_ ? serialSuffix_ : serialPrefix_) : data_;
        target->insert(placeholder);
        // Returning focus to the edit also records it as the target through the focusChanged
        // handler.
        target->setFocus();
    });
}

// The destructor is defined here, where TKBarcode is a complete type, because the header only
// forward-declares it and unique_ptr needs the full type to delete it.
TBarcodeProperties::~TBarcodeProperties() = default;

void TBarcodeProperties::Activate()
{
    // Without this flag, the first setter below would fire ControlsChanged and write the
    // half-loaded controls back into preview_, overwriting settings not yet shown.
    loading_ = true;
    const TKBarcode &p = *preview_;
    int index = symbology_->findData(p.Symbology());
    if (index < 0) {
        // a symbology this build does not know stays as the file named it
        symbology_->addItem(QStringLiteral("Unknown: %1").arg(p.Symbology().left(40)), p.Symbology());
        index = symbology_->count() - 1;
    }
    symbology_->setCurrentIndex(index);
    data_->setText(p.Data());
    serial_->setChecked(p.Serial());
    serialStart_->setValue(p.SerialStart());
    // A stored repeat below 1 is shown as 1, the spinner's minimum.
    serialRepeat_->setValue(std::max(1, p.SerialRepeat()));
    serialZeros_->setValue(p.SerialZeros());
    serialPrefix_->setText(p.SerialPrefix());
    serialSuffix_->setText(p.SerialSuffix());
    showText_->setChecked(p.ShowText());
    quietZone_->setChecked(p.QuietZone());
    moduleWidth_->setValue(p.ModuleWidth());
    // An angle not in the list, such as 45, selects 0° because findData returns -1. preview_ keeps
    // 45 until a control changes.
    rotation_->setCurrentIndex(std::max(0, rotation_->findData(p.Rotation())));
    // An unlisted level likewise shows as Automatic.
    errorCorrection_->setCurrentIndex(std::max(0, errorCorrection_->findData(p.ErrorCorrection())));
    foreColor_->SetColor(p.ForeColor());
    backColor_->SetColor(p.BackColor());
    loading_ = false;
    // Called explicitly because every change signal above was ignored while loading.
    ShowState();
}

void TBarcodeProperties::ControlsChanged()
{
    if (loading_)
        return;
    TKBarcode &p = *preview_;
    // All settings are rewritten whichever control changed, so the preview always matches every
    // control.
    p.SetSymbology(symbology_->currentData().toString());
    p.SetData(data_->text());
    p.SetSerial(serial_->isChecked());
    p.SetSerialStart(serialStart_->value());
    p.SetSerialRepeat(serialRepeat_->value());
    p.SetSerialZeros(serialZeros_->value());
    p.SetSerialPrefix(serialPrefix_->text());
    p.SetSerialSuffix(serialSuffix_->text());
    p.SetShowText(showText_->isChecked());
    p.SetQuietZone(quietZone_->isChecked());
    p.SetModuleWidth(moduleWidth_->value());
    p.SetRotation(rotation_->currentData().toInt());
    p.SetErrorCorrection(errorCorrection_->currentData().toInt());
    p.SetForeColor(foreColor_->Color());
    p.SetBackColor(backColor_->Color());
    ShowState();
}

void TBarcodeProperties::ShowState()
{
    QString description;
    // If names repeat, the last match gives the description. Symbologies found only under "More:"
    // or unknown to this build fall back to SymbologyDisplayName.
    for (const SymbologyInfo &info : NamedSymbologies())
        if (info.Name == preview_->Symbology())
            description = info.Description;
    if (description.isEmpty())
        description = SymbologyDisplayName(preview_->Symbology());
    description_->setText(description);
    // The data edit and the serial group are never enabled together; the preview's Serial setting
    // chooses which one is.
    data_->setEnabled(!preview_->Serial());
    serialBox_->setEnabled(preview_->Serial());
    // When merge fields are present, the label shows a note in the default colour instead of an
    // error in red.
    if (FilledInWhenPrinting()) {
        error_->setStyleSheet(QString());
        error_->setText(QStringLiteral("The fields are filled in from each record when the labels print."));
    } else {
        error_->setStyleSheet(QStringLiteral("color: #c00000"));
        error_->setText(ErrorText());
    }
    // update only schedules a repaint; the panel reads preview_ when it paints.
    previewPanel_->update();
}

bool TBarcodeProperties::FilledInWhenPrinting() const
{
    const TKBarcode &p = *preview_;
    // With serial numbers on, only the prefix and suffix, joined, are checked, and the data text
    // is ignored.
    return HasFieldPlaceholders(p.Serial() ? p.SerialPrefix() + p.SerialSuffix() : p.Data());
}

QString TBarcodeProperties::ErrorText() const
{
    // data with merge fields is judged record by record as the labels print
    return FilledInWhenPrinting() ? QString() : preview_->Problem();
}

void TBarcodeProperties::accept()
{
    // The dialog stays open while ErrorText is non-empty. Focus goes to the serial prefix or the
    // data so the user can correct it, and only an empty result reaches the base accept.
    const QString problem = ErrorText();
    if (!problem.isEmpty()) {
        Messages::Get().Information(QStringLiteral("The barcode cannot be made: %1").arg(problem));
        (preview_->Serial() ? static_cast<QWidget *>(serialPrefix_) : data_)->setFocus();
        return;
    }
    TQmDialog::accept();
}

} // namespace qm
