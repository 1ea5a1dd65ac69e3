// TKFont3DEffects: shadow and highlight direction, depth and colour, and the font colour, previewed on a sample.
#include "dialogs/Kf3d.h"

#include "dialogs/Controls.h"
#include "objects/Kplabel.h"
#include "platform/QPainterCanvas.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace qm {
namespace {

// Pairs the caption shown in a ColorCombo with the colour value stored as the item's data.
struct NamedColor {
    const char *name;
    TColor color;
};

// The order of these sixteen entries is the order of the drop-down.
const NamedColor kColors[] = {
    {"Black", clBlack}, {"Maroon", clMaroon}, {"Green", clGreen}, {"Olive", clOlive},
    {"Navy", clNavy}, {"Purple", clPurple}, {"Teal", clTeal}, {"Gray", clGray},
    {"Silver", clSilver}, {"Red", clRed}, {"Lime", clLime}, {"Yellow", clYellow},
    {"Blue", clBlue}, {"Fuchsia", clFuchsia}, {"Aqua", clAqua}, {"White", clWhite},
};

// "Other..." carries no data, so IndexOf and Activated recognise it by its text.
const QString kOther = QStringLiteral("Other...");

// The items run "0" to "10", so a list index equals its depth. The depth lambdas and DepthIndex
// rely on this.
QStringList DepthItems()
{
    QStringList items;
    for (int d = 0; d <= TKFont3DEffects::MaxDepth; ++d)
        items << QString::number(d);
    return items;
}

} // namespace

ColorCombo::ColorCombo(QWidget *parent) : QComboBox(parent)
{
    for (const auto &c : kColors)
        addItem(ColorSwatch(c.color), QLatin1String(c.name), c.color);
    addItem(kOther);
    // activated fires only on a user's choice, not on setCurrentIndex, so SetColor never emits
    // ColorChanged.
    connect(this, &QComboBox::activated, this, &ColorCombo::Activated);
}

int ColorCombo::IndexOf(TColor color) const
{
    // The "Other..." item is skipped by its text because its missing data converts to 0 and could
    // match a colour of that value. The first match wins.
    for (int i = 0; i < count(); ++i)
        if (itemText(i) != kOther && itemData(i).toInt() == color)
            return i;
    return -1;
}

TColor ColorCombo::Color() const
{
    return last_;
}

void ColorCombo::SetColor(TColor color)
{
    int i = IndexOf(color);
    if (i < 0) {
        // Inserting at the index of "Other..." pushes it down, so it stays last. Each new unlisted
        // colour adds one more "Custom" entry, and a repeated one is found by IndexOf.
        i = count() - 1; // before "Other..."
        insertItem(i, ColorSwatch(color), QStringLiteral("Custom"), color);
    }
    last_ = color;
    setCurrentIndex(i);
}

void ColorCombo::Activated(int index)
{
    if (itemText(index) == kOther) {
        // The colour dialog starts from the current colour. Cancelling reselects that colour,
        // moving the selection off "Other...", and returns without emitting.
        TColor chosen = last_;
        if (!Editors::Get().ChooseColor(chosen)) {
            SetColor(last_);
            return;
        }
        SetColor(chosen);
    } else {
        last_ = itemData(index).toInt();
    }
    // Emitted for any colour the user picks or confirms, even when it equals the previous one.
    emit ColorChanged(last_);
}

SamplePanel::SamplePanel(TKPLabel &sample, QWidget *parent) : QFrame(parent), sample_(sample)
{
    setObjectName(QStringLiteral("SamplePanel"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMinimumSize(240, 80);
}

void SamplePanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const QRect r = contentsRect();
    // The sample's bounds are the contents size at the origin, and paintEvent translates to the
    // contents' top-left, so the sample draws in panel-relative coordinates.
    sample_.SetBounds(0, 0, r.width(), r.height());
}

void SamplePanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect r = contentsRect();
    // The clip keeps the sample from painting over the sunken frame.
    painter.setClipRect(r);
    painter.translate(r.topLeft());
    QPainterCanvas canvas(&painter);
    sample_.Paint(canvas);
}

TKFont3DEffects::TKFont3DEffects(QWidget *parent)
    : TQmDialog(QStringLiteral("Text 3D Effects"), HelpTopicNumber, parent), sample_(std::make_unique<TKPLabel>())
{
    setObjectName(QStringLiteral("TKFont3DEffects"));
    sample_->setObjectName(QStringLiteral("Sample"));
    sample_->SetCaption(QStringLiteral("Text"));
    sample_->Font()->SetName(QStringLiteral("Arial"));
    // A transparent label lets the panel's background show behind the text.
    sample_->SetTransparent(true);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Shadow"), this), 0, 0);
    // The list index is cast straight to TShadowDirection, so the entries must stay in the enum's
    // order.
    shadowDirection_ = MakeList(this, "ShadowDirection",
        {QStringLiteral("None"), QStringLiteral("Right"), QStringLiteral("Left"), QStringLiteral("Lower Right"),
            QStringLiteral("Lower Left"), QStringLiteral("Down")},
        QStringLiteral("Where the shadow lies."));
    shadowColor_ = new ColorCombo(this);
    shadowColor_->setObjectName(QStringLiteral("ShadowColorCombo"));
    shadowColor_->setWhatsThis(QStringLiteral("The colour of the shadow."));
    shadowDepth_ = MakeList(this, "ShadowDepth", DepthItems(), QStringLiteral("How far the shadow lies from the text, in pixels."));
    grid->addWidget(shadowDirection_, 0, 1);
    grid->addWidget(shadowColor_, 0, 2);
    grid->addWidget(shadowDepth_, 0, 3);

    grid->addWidget(new QLabel(QStringLiteral("Highlight"), this), 1, 0);
    // Its index is cast to THighlightDirection in the same way.
    highlightDirection_ = MakeList(this, "HighlightDirection",
        {QStringLiteral("None"), QStringLiteral("Right"), QStringLiteral("Left"), QStringLiteral("Upper Right"),
            QStringLiteral("Upper Left"), QStringLiteral("Up")},
        QStringLiteral("Where the highlight lies."));
    highlightColor_ = new ColorCombo(this);
    highlightColor_->setObjectName(QStringLiteral("HighLightColorCombo"));
    highlightColor_->setWhatsThis(QStringLiteral("The colour of the highlight."));
    highlightDepth_ = MakeList(this, "HighLightDepth", DepthItems(), QStringLiteral("How far the highlight lies from the text, in pixels."));
    grid->addWidget(highlightDirection_, 1, 1);
    grid->addWidget(highlightColor_, 1, 2);
    grid->addWidget(highlightDepth_, 1, 3);

    grid->addWidget(new QLabel(QStringLiteral("Font Color"), this), 2, 0);
    fontColor_ = new ColorCombo(this);
    fontColor_->setObjectName(QStringLiteral("FontColorCombo"));
    fontColor_->setWhatsThis(QStringLiteral("The colour of the text itself."));
    grid->addWidget(fontColor_, 2, 2);
    Body()->addLayout(grid);

    samplePanel_ = new SamplePanel(*sample_, this);
    Body()->addWidget(samplePanel_, 1);

    // every choice shows on the sample at once, and only there
    connect(shadowDirection_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The index is -1 when Load finds no matching entry. The sample then keeps its current
        // value and is only repainted.
        if (i >= 0)
            sample_->SetDirectionShadow(static_cast<TKBaseLabel::TShadowDirection>(i));
        ShowSample();
    });
    connect(shadowDepth_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            sample_->SetDepthShadow(i);
        ShowSample();
    });
    connect(highlightDirection_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            sample_->SetDirectionHighlight(static_cast<TKBaseLabel::THighlightDirection>(i));
        ShowSample();
    });
    connect(highlightDepth_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            sample_->SetDepthHighlight(i);
        ShowSample();
    });
    connect(shadowColor_, &ColorCombo::ColorChanged, this, [this](TColor c) {
        sample_->SetcolorShadow(c);
        ShowSample();
    });
    connect(highlightColor_, &ColorCombo::ColorChanged, this, [this](TColor c) {
        sample_->SetcolorHighlight(c);
        ShowSample();
    });
    connect(fontColor_, &ColorCombo::ColorChanged, this, [this](TColor c) {
        sample_->Font()->SetColor(c);
        ShowSample();
    });
}

TKFont3DEffects::~TKFont3DEffects() = default;

int TKFont3DEffects::DepthIndex(int depth)
{
    // For example, 3 gives entry 3, and 12 or -1 give -1, which leaves the list with no selection.
    return depth >= 0 && depth <= MaxDepth ? depth : -1;
}

int TKFont3DEffects::DirectionIndex(int direction)
{
    return direction >= 0 && direction <= 5 ? direction : -1;
}

// Directions outside 0 to 5 are not applied to the sample, which keeps its previous direction.
void TKFont3DEffects::Load(const TFont &font, const TextEffects &e)
{
    sample_->Font()->Assign(font);
    sample_->SetDepthShadow(e.DepthShadow);
    sample_->SetDepthHighlight(e.DepthHighlight);
    if (DirectionIndex(e.DirectionShadow) >= 0)
        sample_->SetDirectionShadow(static_cast<TKBaseLabel::TShadowDirection>(e.DirectionShadow));
    if (DirectionIndex(e.DirectionHighlight) >= 0)
        sample_->SetDirectionHighlight(static_cast<TKBaseLabel::THighlightDirection>(e.DirectionHighlight));
    sample_->SetcolorShadow(e.ColorShadow);
    sample_->SetcolorHighlight(e.ColorHighlight);

    const QList<QWidget *> controls{shadowDirection_, shadowDepth_, highlightDirection_, highlightDepth_,
        shadowColor_, highlightColor_, fontColor_};
    // Signals are blocked so that setting each control neither fires the sample lambdas nor
    // repaints once per control. The single ShowSample at the end repaints.
    for (QWidget *w : controls)
        w->blockSignals(true);
    // SetColor also sets each combo's current colour, so Color() and the next "Other..." dialog
    // start from the loaded value.
    highlightColor_->SetColor(e.ColorHighlight);
    shadowColor_->SetColor(e.ColorShadow);
    fontColor_->SetColor(font.Color());
    shadowDirection_->setCurrentIndex(DirectionIndex(e.DirectionShadow));
    highlightDirection_->setCurrentIndex(DirectionIndex(e.DirectionHighlight));
    shadowDepth_->setCurrentIndex(DepthIndex(e.DepthShadow));
    highlightDepth_->setCurrentIndex(DepthIndex(e.DepthHighlight));
    for (QWidget *w : controls)
        w->blockSignals(false);
    ShowSample();
}

void TKFont3DEffects::Result(TFont &font, TextEffects &e) const
{
    // Reads the sample, not the controls. The font carries whatever colour the font-colour combo
    // last set on it.
    font.Assign(*sample_->Font());
    e.DepthShadow = sample_->DepthShadow();
    e.DirectionShadow = sample_->DirectionShadow();
    e.DepthHighlight = sample_->DepthHighlight();
    e.DirectionHighlight = sample_->DirectionHighlight();
    e.ColorShadow = sample_->colorShadow();
    e.ColorHighlight = sample_->colorHighlight();
}

void TKFont3DEffects::ShowSample()
{
    // The sample already holds every choice, so a repaint is all that is needed.
    samplePanel_->update();
}

} // namespace qm
