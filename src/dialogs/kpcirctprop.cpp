// TCircleTextProperties: text, arc, letters, mirroring, font and colour of a CircleText, previewed as they change.
#include "dialogs/kpcirctprop.h"

#include "dialogs/Controls.h"
#include "objects/Kpcirct.h"
#include "platform/Editors.h"
#include "platform/Messages.h"
#include "platform/QPainterCanvas.h"
#include "platform/Rounding.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace qm {
namespace {

// Builds the four-stop slider shared by the Degrees and Starting Angle rows. The handlers subtract
// one from the position to get the CircleText's value, and DegreesCaption multiplies it by 90, so
// this 1 to 4 range has to stay in step with both of them.
QSlider *MakeBar(QWidget *parent, const char *name, const QString &help)
{
    auto *bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(1, 4);
    bar->setPageStep(1);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setTickInterval(1);
    bar->setWhatsThis(help);
    return bar;
}

} // namespace

// ---- TPaletteColorButton ----

const TColor TPaletteColorButton::Palette[20] = {
    16777215, 255,      65280,    16711680, 12572607, 0,       127,     32512,   8323072, 15712159,
    12566463, 65535,    16776960, 16711935, 15726591, 8355711, 32639,   8355584, 8323199, 10461087,
};

// With InstantPopup, a click anywhere on the button opens the menu. The menu's first entry is a
// widget holding a grid of the 20 palette swatches, followed by a separator and "&Other".
TPaletteColorButton::TPaletteColorButton(QWidget *parent) : QToolButton(parent)
{
    setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(this);
    auto *palette = new QWidget(menu);
    auto *grid = new QGridLayout(palette);
    grid->setSpacing(2);
    grid->setContentsMargins(4, 4, 4, 4);
    // Swatch i goes to row i / 5 and column i % 5. Swatch 7, for example, lands in row 1, column
    // 2, so the 20 swatches fill 4 rows of 5.
    for (int i = 0; i < 20; ++i) {
        auto *swatch = new QToolButton(palette);
        swatch->setObjectName(QStringLiteral("PaletteColor%1").arg(i));
        swatch->setIcon(ColorSwatch(Palette[i], {18, 18}));
        swatch->setIconSize({18, 18});
        swatch->setAutoRaise(true);
        // The lambda captures the colour by value from this local. It also captures the menu so it
        // can close it before Choose announces the colour.
        const TColor c = Palette[i];
        connect(swatch, &QToolButton::clicked, this, [this, menu, c] {
            // The swatch is a widget embedded in the menu, not a menu action, so the menu is
            // closed by hand here before the choice is applied.
            menu->close();
            Choose(c);
        });
        grid->addWidget(swatch, i / 5, i % 5);
    }
    // A QWidgetAction lets the whole swatch grid sit in the menu as a single entry.
    auto *action = new QWidgetAction(menu);
    action->setDefaultWidget(palette);
    menu->addAction(action);
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Other"), this, &TPaletteColorButton::ChooseOther);
    setMenu(menu);
    // The button starts at black through SetColor, so construction emits no ColorChanged.
    SetColor(clBlack);
}

// Only the stored colour and the icon change here. Dialogs call this when loading an object's
// state into the controls, so no handler writes the colour back to the object.
void TPaletteColorButton::SetColor(TColor color)
{
    color_ = color;
    setIcon(ColorSwatch(color, {24, 14}));
    setIconSize({24, 14});
}

// This is the path for the user's choice. It shows the colour as SetColor does and then emits
// ColorChanged, so the owning dialog applies the colour to its object.
void TPaletteColorButton::Choose(TColor color)
{
    SetColor(color);
    emit ColorChanged(color);
}

// The colour dialog edits a copy preset to the current colour. When ChooseColor returns false, the
// colour stays as it was and no signal is emitted.
void TPaletteColorButton::ChooseOther()
{
    TColor c = color_;
    if (Editors::Get().ChooseColor(c))
        Choose(c);
}

// ---- TSpinButton ----

TSpinButton::TSpinButton(QWidget *parent) : QWidget(parent)
{
    // Zero margins and zero spacing stack the two 18 by 12 arrow buttons into one tight column.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    up_ = new QToolButton(this);
    up_->setObjectName(QStringLiteral("UpButton"));
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setObjectName(QStringLiteral("DownButton"));
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {up_, down_})
        b->setFixedSize(18, 12);
    column->addWidget(up_);
    column->addWidget(down_);
    // Clicks are only relayed as UpClick and DownClick. The widget holds no value, so the owner
    // decides the step size and the limits.
    connect(up_, &QToolButton::clicked, this, &TSpinButton::UpClick);
    connect(down_, &QToolButton::clicked, this, &TSpinButton::DownClick);
}

// ---- TCircleTextPreview ----

TCircleTextPreview::TCircleTextPreview(TKPCircleText &preview, QWidget *parent) : QWidget(parent), preview_(preview)
{
    setObjectName(QStringLiteral("PreviewPanel"));
    // No background fill is needed because paintEvent fills the whole rectangle with white itself.
    setAutoFillBackground(false);
    // Refresh runs here so the panel already has the preview's size when the scroll area first
    // lays it out.
    Refresh();
}

void TCircleTextPreview::Refresh()
{
    // std::max keeps the panel at least 1 by 1 even when the preview reports a zero or negative
    // width or height. update() then schedules a repaint.
    resize(std::max(1, preview_.Width()), std::max(1, preview_.Height()));
    update();
}

void TCircleTextPreview::paintEvent(QPaintEvent *)
{
    // The panel is painted white first. The CircleText then draws itself through a QPainterCanvas
    // that wraps this widget's painter.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QPainterCanvas canvas(&painter);
    preview_.Paint(canvas);
}

// ---- TCircleTextProperties ----

TCircleTextProperties::TCircleTextProperties(QWidget *parent)
    : TQmDialog(QStringLiteral("CircleText Properties"), HelpTopicNumber, parent),
      preview_(std::make_unique<TKPCircleText>(this))
{
    setObjectName(QStringLiteral("TCircleTextProperties"));
    preview_->setObjectName(QStringLiteral("Preview"));
    // The preview needs bounds before the TCircleTextPreview below is constructed, because that
    // constructor reads the preview's width and height through Refresh.
    preview_->SetBounds(0, 0, 100, 100);

    auto *top = new QHBoxLayout;
    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox"));
    scrollBox_->setBackgroundRole(QPalette::Base);
    scrollBox_->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
    scrollBox_->setMinimumSize(320, 320);
    // With resizing off, the panel keeps the preview's own size, and scroll bars appear once the
    // preview is larger than the area's 320 by 320 minimum.
    scrollBox_->setWidgetResizable(false);
    previewPanel_ = new TCircleTextPreview(*preview_, scrollBox_);
    scrollBox_->setWidget(previewPanel_);
    // The viewport is painted white as well, so any space around a panel smaller than the area
    // matches the preview's white background.
    scrollBox_->viewport()->setStyleSheet(QStringLiteral("background: white;"));
    top->addWidget(scrollBox_, 1);

    auto *controls = new QGridLayout;
    int row = 0;
    auto *textLabel = new QLabel(QStringLiteral("Text"), this);
    captionText_ = new QLineEdit(this);
    captionText_->setObjectName(QStringLiteral("CaptionText"));
    captionText_->setWhatsThis(QStringLiteral("The text set along the circle."));
    textLabel->setBuddy(captionText_);
    controls->addWidget(textLabel, row, 0);
    // Each row's last addWidget call advances row, so the next row of controls goes below it. The
    // caption field spans columns 1 to 3.
    controls->addWidget(captionText_, row++, 1, 1, 3);

    degreesBar_ = MakeBar(this, "DegreesBar", QStringLiteral("How much of the circle the text covers: a quarter, "
                                                             "half, three quarters or all of it."));
    // Both labels start at "90 degrees", which matches the sliders' starting value of 1, their
    // minimum. Activate later shows the real settings.
    degreesLabel_ = new QLabel(DegreesCaption(1), this);
    degreesLabel_->setObjectName(QStringLiteral("DegreesLabel"));
    controls->addWidget(new QLabel(QStringLiteral("Degrees"), this), row, 0);
    controls->addWidget(degreesBar_, row, 1, 1, 2);
    controls->addWidget(degreesLabel_, row++, 3);

    startingAngleBar_ = MakeBar(this, "StartingAngleBar",
                                QStringLiteral("Where the first letter stands: top, left, bottom or right."));
    startingAngleLabel_ = new QLabel(DegreesCaption(1), this);
    startingAngleLabel_->setObjectName(QStringLiteral("StartingAngleLabel"));
    controls->addWidget(new QLabel(QStringLiteral("Starting Angle"), this), row, 0);
    controls->addWidget(startingAngleBar_, row, 1, 1, 2);
    controls->addWidget(startingAngleLabel_, row++, 3);

    angled_ = new QCheckBox(QStringLiteral("Angled Characters"), this);
    angled_->setObjectName(QStringLiteral("cbDrawLettersAngled"));
    angled_->setWhatsThis(QStringLiteral("Turn each letter to stand on the circle; otherwise letters stay upright."));
    mirrored_ = new QCheckBox(QStringLiteral("Mirrored"), this);
    mirrored_->setObjectName(QStringLiteral("cbMirrored"));
    mirrored_->setWhatsThis(QStringLiteral("Run the text along the inside of the circle (angled characters only)."));
    controls->addWidget(angled_, row, 0, 1, 2);
    controls->addWidget(mirrored_, row++, 2, 1, 2);

    fontColor_ = new TPaletteColorButton(this);
    fontColor_->setObjectName(QStringLiteral("FontColorButton"));
    fontColor_->setWhatsThis(QStringLiteral("The colour of the letters."));
    controls->addWidget(new QLabel(QStringLiteral("Font Color"), this), row, 0);
    controls->addWidget(fontColor_, row++, 1, Qt::AlignLeft);

    auto *fontButton = new QPushButton(QStringLiteral("Select Font"), this);
    fontButton->setObjectName(QStringLiteral("Fontbutton"));
    fontButton->setAutoDefault(false);
    fontButton->setWhatsThis(QStringLiteral("Choose the font of the letters."));
    rapidChange_ = new TSpinButton(this);
    rapidChange_->setObjectName(QStringLiteral("RapidChangeFontSize"));
    rapidChange_->setWhatsThis(QStringLiteral("Make the letters 5 points larger or smaller."));
    controls->addWidget(fontButton, row, 0, 1, 2);
    controls->addWidget(rapidChange_, row++, 2, Qt::AlignLeft);

    auto *zoomMinus = new QPushButton(QStringLiteral("-"), this);
    zoomMinus->setObjectName(QStringLiteral("ZoomMinusButton"));
    auto *zoomPlus = new QPushButton(QStringLiteral("+"), this);
    zoomPlus->setObjectName(QStringLiteral("ZoomPlusButton"));
    for (QPushButton *b : {zoomMinus, zoomPlus}) {
        b->setAutoDefault(false);
        b->setFixedWidth(32);
        b->setWhatsThis(QStringLiteral("Zoom the preview between 50% and 100%; the label is not changed."));
    }
    zoomLabel_ = new QLabel(QStringLiteral("100%"), this);
    zoomLabel_->setObjectName(QStringLiteral("ZoomLabel"));
    auto *zoomRow = new QHBoxLayout;
    zoomRow->addWidget(zoomMinus);
    zoomRow->addWidget(zoomLabel_);
    zoomRow->addWidget(zoomPlus);
    zoomRow->addStretch(1);
    controls->addWidget(new QLabel(QStringLiteral("Zoom"), this), row, 0);
    controls->addLayout(zoomRow, row++, 1, 1, 3);
    // Giving the empty row after the last control all the stretch keeps the controls packed at the
    // top.
    controls->setRowStretch(row, 1);
    top->addLayout(controls);
    Body()->addLayout(top, 1);

    // Every control handler writes its change straight into preview_ and then calls PreviewChanged
    // so the panel resizes and repaints. The CircleText is the only place the edited values are
    // kept.
    connect(captionText_, &QLineEdit::textChanged, this, [this](const QString &text) {
        preview_->SetCaption(text);
        PreviewChanged();
    });
    connect(degreesBar_, &QSlider::valueChanged, this, [this](int position) {
        // Slider positions 1 to 4 become the values 0 to 3. For example, position 3 clamps to 3,
        // becomes value 2, and the label reads "270 degrees". The clamp keeps the cast within
        // those four values.
        preview_->SetDegrees(static_cast<TKPCircleText::TDegrees>(std::clamp(position, 1, 4) - 1));
        degreesLabel_->setText(DegreesCaption(position));
        PreviewChanged();
    });
    connect(startingAngleBar_, &QSlider::valueChanged, this, [this](int position) {
        preview_->SetStartingVector(static_cast<TKPCircleText::TDegrees>(std::clamp(position, 1, 4) - 1));
        startingAngleLabel_->setText(DegreesCaption(position));
        PreviewChanged();
    });
    connect(angled_, &QCheckBox::toggled, this, [this](bool on) {
        preview_->SetDrawLettersAngled(on);
        PreviewChanged();
    });
    connect(mirrored_, &QCheckBox::toggled, this, [this](bool on) {
        preview_->SetMirror(on);
        PreviewChanged();
    });
    // ColorChanged comes only from Choose, so Activate's SetColor call does not end up here.
    connect(fontColor_, &TPaletteColorButton::ColorChanged, this, [this](TColor c) {
        preview_->Font()->SetColor(c);
        PreviewChanged();
    });
    connect(fontButton, &QPushButton::clicked, this, &TCircleTextProperties::SelectFont);
    connect(rapidChange_, &TSpinButton::UpClick, this, &TCircleTextProperties::FontSizeUp);
    connect(rapidChange_, &TSpinButton::DownClick, this, &TCircleTextProperties::FontSizeDown);
    connect(zoomPlus, &QPushButton::clicked, this, &TCircleTextProperties::ZoomIn);
    connect(zoomMinus, &QPushButton::clicked, this, &TCircleTextProperties::ZoomOut);
    captionText_->setFocus();
    // The callback inserts the placeholder at the caption's cursor. QLineEdit::insert emits
    // textChanged, so the preview follows the insertion as well.
    AddInsertFieldButton([this](const QString &placeholder) {
        captionText_->insert(placeholder);
        captionText_->setFocus();
    });
}

// The destructor is defined here, where TKPCircleText is a complete type, so the unique_ptr can
// delete it.
TCircleTextProperties::~TCircleTextProperties() = default;

QString TCircleTextProperties::DegreesCaption(int position)
{
    // Position 1 gives "90 degrees" and position 4 gives "360 degrees". The starting-angle bar
    // uses the same captions.
    return QString::number(position * 90) + QStringLiteral(" degrees");
}

void TCircleTextProperties::Activate()
{
    // Signals are blocked while the settings are loaded, so setting a control does not run its
    // handler and write the same value back into the preview. Because valueChanged is blocked, the
    // two labels are set by hand below.
    const QList<QWidget *> controls{degreesBar_, startingAngleBar_, angled_, mirrored_, captionText_};
    for (QWidget *w : controls)
        w->blockSignals(true);
    // The enum value is shifted up by one to give the slider position; this reverses the
    // subtraction in the slider handlers.
    degreesBar_->setValue(static_cast<int>(preview_->Degrees()) + 1);
    startingAngleBar_->setValue(static_cast<int>(preview_->StartingVector()) + 1);
    degreesLabel_->setText(DegreesCaption(degreesBar_->value()));
    startingAngleLabel_->setText(DegreesCaption(startingAngleBar_->value()));
    angled_->setChecked(preview_->DrawLettersAngled());
    mirrored_->setChecked(preview_->Mirror());
    captionText_->setText(preview_->Caption());
    for (QWidget *w : controls)
        w->blockSignals(false);
    // SetColor emits nothing, so the colour button does not need to be in the blocked list.
    fontColor_->SetColor(preview_->Font()->Color());
    ShowZoom();
    PreviewChanged();
    // Setting this flag keeps showEvent from running Activate a second time when the caller has
    // already called it.
    activated_ = true;
}

void TCircleTextProperties::showEvent(QShowEvent *event)
{
    TQmDialog::showEvent(event);
    // Activate runs on the first show only if nothing has called it yet. Later shows keep whatever
    // the controls already show.
    if (!activated_)
        Activate();
}

void TCircleTextProperties::PreviewChanged()
{
    previewPanel_->Refresh();
}

void TCircleTextProperties::FontSizeUp()
{
    TFont *font = preview_->Font();
    // The limit is checked on the current size before stepping. From 145 the font grows to 150,
    // and from 150 nothing changes.
    if (font->Size() >= MaxFontSize)
        return;
    font->SetSize(font->Size() + FontStep);
    PreviewChanged();
}

void TCircleTextProperties::FontSizeDown()
{
    TFont *font = preview_->Font();
    // From 15 the font shrinks to 10, and at 10 nothing changes.
    if (font->Size() <= MinFontSize)
        return;
    font->SetSize(font->Size() - FontStep);
    PreviewChanged();
}

void TCircleTextProperties::ZoomIn()
{
    const float f = preview_->ScaleFactor();
    // While the factor is below 1.0 it grows by 0.1, computed in long double and stored as float,
    // so 0.5 becomes 0.6. Only the preview's zoom changes. The label and the repaint are refreshed
    // even when the limit stops the step.
    if (f < 1.0f)
        preview_->ApplyZoom(static_cast<float>(f + 0.1L));
    ShowZoom();
    PreviewChanged();
}

void TCircleTextProperties::ZoomOut()
{
    const float f = preview_->ScaleFactor();
    // While the factor is above 0.5 it shrinks by 0.1, so 0.6 becomes 0.5 and the next click does
    // nothing.
    if (f > 0.5f)
        preview_->ApplyZoom(static_cast<float>(f - 0.1L));
    ShowZoom();
    PreviewChanged();
}

void TCircleTextProperties::ShowZoom()
{
    // Rounding the percentage hides float residue: a factor stored as about 0.70000005 shows as
    // "70%".
    zoomLabel_->setText(QString::number(Round(preview_->ScaleFactor() * 100.0L)) + QLatin1Char('%'));
}

void TCircleTextProperties::SelectFont()
{
    // The font dialog edits a copy, so cancelling leaves the preview's font untouched. After an
    // accepted choice, the colour button is reloaded from the preview's font.
    TFont chosen;
    chosen.Assign(*preview_->Font());
    if (!Editors::Get().ChooseOutlineFont(chosen))
        return;
    preview_->SetObjectFont(chosen);
    fontColor_->SetColor(preview_->Font()->Color());
    PreviewChanged();
}

void TCircleTextProperties::accept()
{
    // Only an empty caption is refused. The dialog stays open with focus back in the field, and
    // text made only of spaces passes.
    if (captionText_->text().isEmpty()) {
        Messages::Get().Information(QStringLiteral("Please enter some text"));
        captionText_->setFocus();
        return;
    }
    TQmDialog::accept();
}

} // namespace qm
