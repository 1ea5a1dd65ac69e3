// TSuperTextProperties: text, font, surface, shadow and outline of a SuperText, shown on a sample that the fit
// timer keeps fitted around its text.
#include "dialogs/kstprop.h"

#include "dialogs/Controls.h"
#include "dialogs/TextureBrowser.h"
#include "dialogs/kpcirctprop.h"
#include "dialogs/kstpropGetSym.h"
#include "dialogs/kstpropGetTexture.h"
#include "objects/ksstext.h"
#include "platform/Editors.h"
#include "platform/Fonts.h"
#include "platform/Holders.h"
#include "platform/Home.h"
#include "platform/Messages.h"
#include "platform/SymbolFonts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {
namespace {

// Shared setup for the five palette colour buttons. Each one shows black until LoadControls sets
// it from the sample.
TPaletteColorButton *MakeColorButton(QWidget *parent, const char *name, const QString &help)
{
    auto *button = new TPaletteColorButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setWhatsThis(help);
    return button;
}

// A caption above its control, which keeps its own width.
QWidget *LeftCaptioned(QWidget *parent, const QString &caption, QWidget *control)
{
    return Captioned(parent, caption, control, Qt::AlignLeft);
}

} // namespace

TSuperTextProperties::TSuperTextProperties(QWidget *parent)
    : TQmDialog(QStringLiteral("SuperText Properties"), HelpTopicNumber, parent),
      sample_(std::make_unique<TKSuperText>(this)), lastTexture_(std::make_unique<TBitmap>())
{
    setObjectName(QStringLiteral("TSuperTextProperties"));
    sample_->setObjectName(QStringLiteral("Sample"));
    // The sample needs bounds before TObjectSample is built from it two steps below.
    sample_->SetBounds(0, 0, 100, 100);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("SamplePanel"));
    scroll->setFrameStyle(QFrame::Box | QFrame::Plain);
    scroll->setMinimumSize(560, 150);
    scroll->setWidgetResizable(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
    scroll->viewport()->setStyleSheet(QStringLiteral("background: white;"));
    scroll->setWhatsThis(QStringLiteral("The text as your settings make it."));
    samplePanel_ = scroll;
    // The view is created without a parent and then handed to the scroll area through setWidget,
    // which makes the area its parent.
    sampleView_ = new TObjectSample(*sample_);
    scroll->setWidget(sampleView_);
    Body()->addWidget(scroll, 1);

    // text, font and symbol
    auto *textRow = new QHBoxLayout;
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("TextEdit"));
    text_->setWhatsThis(QStringLiteral("The text shown; it cannot be empty."));
    auto *textCaption = new QLabel(QStringLiteral("Text"), this);
    textCaption->setBuddy(text_);
    auto *fontButton = new QPushButton(QStringLiteral("Select Font"), this);
    fontButton->setObjectName(QStringLiteral("SelectFontButton"));
    fontButton->setWhatsThis(QStringLiteral("Choose the font of the text."));
    auto *symbolButton = new QPushButton(QStringLiteral("Select Symbol"), this);
    symbolButton->setObjectName(QStringLiteral("SelectSymbolButton"));
    symbolButton->setWhatsThis(QStringLiteral("Show a single character of a symbol font instead of text."));
    for (QPushButton *b : {fontButton, symbolButton})
        b->setAutoDefault(false);
    fontSize_ = new TSpinButton(this);
    fontSize_->setObjectName(QStringLiteral("FontSizeButtons"));
    fontSize_->setWhatsThis(QStringLiteral("Make the text 5 points larger or smaller (10 to 150 points)."));
    textRow->addWidget(textCaption);
    textRow->addWidget(text_, 1);
    textRow->addWidget(fontButton);
    textRow->addWidget(symbolButton);
    textRow->addWidget(fontSize_);
    Body()->addLayout(textRow);

    // surface and its panels
    auto *surfaceRow = new QHBoxLayout;
    surface_ = new QListWidget(this);
    surface_->setObjectName(QStringLiteral("SurfaceList"));
    // The list order of the four surfaces is the order of TSurfaceType values. SurfaceChosen casts
    // the row to that type, and LoadControls casts back.
    surface_->addItems({QStringLiteral("Normal"), QStringLiteral("Transparent"), QStringLiteral("Texture"),
                        QStringLiteral("Gradient Fill")});
    surface_->setWhatsThis(QStringLiteral("What fills the letters: the font colour, nothing (outline only), a "
                                          "repeated picture, or one colour fading into another."));
    // The height is four row heights, plus both frame edges, plus 4 spare pixels, so all four
    // surfaces show without a scroll bar.
    surface_->setFixedSize(140, 4 * surface_->sizeHintForRow(0) + 2 * surface_->frameWidth() + 4);
    surfaceRow->addWidget(LeftCaptioned(this, QStringLiteral("Surface Type"), surface_));
    fontColor_ = MakeColorButton(this, "FontColorButton", QStringLiteral("The colour of the letters."));
    normalPanel_ = Panel(this, "NormalPanel", {LeftCaptioned(this, QStringLiteral("Font Color"), fontColor_)});
    fillDirection_ = MakeList(this, "FillDirectionCombo",
                              {QStringLiteral("Up"), QStringLiteral("Down"), QStringLiteral("Left"),
                               QStringLiteral("Right")},
                              QStringLiteral("Which way the gradient runs."));
    fromColor_ = MakeColorButton(this, "FromColorButton", QStringLiteral("The colour the gradient starts from."));
    toColor_ = MakeColorButton(this, "ToColorButton", QStringLiteral("The colour the gradient fades into."));
    gradientPanel_ = Panel(this, "GradientPanel",
                           {LeftCaptioned(this, QStringLiteral("Fill Direction"), fillDirection_),
                            LeftCaptioned(this, QStringLiteral("From Color"), fromColor_),
                            LeftCaptioned(this, QStringLiteral("To Color"), toColor_)});
    loadTexture_ = new QPushButton(QStringLiteral("Load Texture"), this);
    loadTexture_->setObjectName(QStringLiteral("LoadTextureButton"));
    loadTexture_->setAutoDefault(false);
    loadTexture_->setWhatsThis(QStringLiteral("Choose the picture repeated over the letters."));
    texturePanel_ = Panel(this, "TexturePanel", {loadTexture_});
    auto *panels = new QVBoxLayout;
    panels->addWidget(normalPanel_);
    panels->addWidget(gradientPanel_);
    panels->addWidget(texturePanel_);
    panels->addStretch(1);
    surfaceRow->addLayout(panels, 1);
    Body()->addLayout(surfaceRow);

    // shadow and outline
    shadowColor_ = MakeColorButton(this, "ShadowColorButton", QStringLiteral("The colour of the shadow."));
    // The entry order follows TShadowOrientation: the handler casts the index to it, and
    // LoadControls shows values up to sdDown.
    shadowOrientation_ = MakeList(this, "ShadowOrientationCombo",
                                  {QStringLiteral("None"), QStringLiteral("Right"), QStringLiteral("Left"),
                                   QStringLiteral("Down and Right"), QStringLiteral("Down and Left"),
                                   QStringLiteral("Down")},
                                  QStringLiteral("Which way the shadow falls, or no shadow."));
    shadowDepth_ = MakeSpin(this, "ShadowDepthSpin", 0, 10, 1, QStringLiteral("How far the shadow falls, in pixels."));
    auto *shadowBox = new QGroupBox(this);
    auto *shadowRow = new QHBoxLayout(shadowBox);
    shadowRow->addWidget(LeftCaptioned(shadowBox, QStringLiteral("Shadow Color"), shadowColor_));
    shadowRow->addWidget(LeftCaptioned(shadowBox, QStringLiteral("Shadow Orientation"), shadowOrientation_));
    shadowRow->addWidget(LeftCaptioned(shadowBox, QStringLiteral("Shadow Depth"), shadowDepth_));
    shadowRow->addStretch(1);
    outlineColor_ = MakeColorButton(this, "OutlineColorButton", QStringLiteral("The colour of the line around "
                                                                               "each letter."));
    // The entry order follows TPenStyle up to psClear, matching the casts in the handler and in
    // LoadControls.
    outlineStyle_ = MakeList(this, "OutlineStyleCombo",
                             {QStringLiteral("Solid Line"), QStringLiteral("Dash Line"), QStringLiteral("Dotted Line"),
                              QStringLiteral("DashDot Line"), QStringLiteral("DashDotDot Line"), QStringLiteral("Clear")},
                             QStringLiteral("How the line around each letter is drawn; Clear draws none."));
    outlineWidth_ = MakeSpin(this, "OutlineWidthSpin", 0, 10, 1, QStringLiteral("How thick the line around each letter is, "
                                                                      "in pixels; 0 draws none."));
    auto *outlineBox = new QGroupBox(this);
    auto *outlineRow = new QHBoxLayout(outlineBox);
    outlineRow->addWidget(LeftCaptioned(outlineBox, QStringLiteral("Outline Color"), outlineColor_));
    outlineRow->addWidget(LeftCaptioned(outlineBox, QStringLiteral("OutLine Style"), outlineStyle_));
    outlineRow->addWidget(LeftCaptioned(outlineBox, QStringLiteral("Outline Width"), outlineWidth_));
    outlineRow->addStretch(1);
    auto *effectsRow = new QHBoxLayout;
    effectsRow->addWidget(shadowBox);
    effectsRow->addWidget(outlineBox);
    Body()->addLayout(effectsRow);

    // The fit timer batches refits while typing: each tick refits only if the caption changed
    // since the previous tick. Activate starts it.
    fitTimer_ = new QTimer(this);
    fitTimer_->setObjectName(QStringLiteral("FitTimer"));
    fitTimer_->setInterval(FitInterval);
    connect(fitTimer_, &QTimer::timeout, this, &TSuperTextProperties::FitTimerTick);

    // textEdited fires only for the user's own edits, not for setText, so Activate and
    // SelectSymbol do not raise captionChanged_. The sample repaints at once, but the refit waits
    // for the next tick.
    connect(text_, &QLineEdit::textEdited, this, [this](const QString &text) {
        sample_->SetCaption(text);
        captionChanged_ = true;
        SampleChanged();
    });
    connect(fontButton, &QPushButton::clicked, this, &TSuperTextProperties::SelectFont);
    connect(symbolButton, &QPushButton::clicked, this, &TSuperTextProperties::SelectSymbol);
    connect(fontSize_, &TSpinButton::UpClick, this, &TSuperTextProperties::FontSizeUp);
    connect(fontSize_, &TSpinButton::DownClick, this, &TSuperTextProperties::FontSizeDown);
    connect(surface_, &QListWidget::currentRowChanged, this, &TSuperTextProperties::SurfaceChosen);
    connect(fontColor_, &TPaletteColorButton::ColorChanged, this, [this](TColor c) {
        sample_->Font()->SetColor(c);
        SampleChanged();
    });
    connect(fillDirection_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // A combo box reports -1 when nothing is selected. That index is ignored rather than cast
        // to an enum value.
        if (i < 0)
            return;
        sample_->SetFillDirection(static_cast<TKSuperText::TFillDirection>(i));
        SampleChanged();
    });
    connect(fromColor_, &TPaletteColorButton::ColorChanged, this, [this](TColor c) {
        sample_->SetGradientFromColor(c);
        SampleChanged();
    });
    connect(toColor_, &TPaletteColorButton::ColorChanged, this, [this](TColor c) {
        sample_->SetGradientToColor(c);
        SampleChanged();
    });
    connect(loadTexture_, &QPushButton::clicked, this, &TSuperTextProperties::LoadTexture);
    connect(shadowColor_, &TPaletteColorButton::ColorChanged, this, [this](TColor c) {
        sample_->SetShadowcolor(c);
        SampleChanged();
    });
    connect(shadowOrientation_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0)
            return;
        sample_->SetShadowOrientation(static_cast<TKSuperText::TShadowOrientation>(i));
        // Shadow changes refit the sample at once through Fit, while colour and outline changes
        // only repaint it.
        Fit();
    });
    connect(shadowDepth_, &QSpinBox::valueChanged, this, [this](int v) {
        sample_->SetShadowDepth(v);
        Fit();
    });
    connect(outlineColor_, &TPaletteColorButton::ColorChanged, this, [this](TColor c) {
        sample_->SetOutlineColor(c);
        SampleChanged();
    });
    connect(outlineStyle_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0)
            return;
        sample_->SetOutlineStyle(static_cast<TPenStyle>(i));
        SampleChanged();
    });
    connect(outlineWidth_, &QSpinBox::valueChanged, this, [this](int v) {
        sample_->SetOutlineWidth(v);
        SampleChanged();
    });
    // The panels match the sample's starting surface type before anything has been loaded.
    ShowPanels();
    resize(640, 480);
    text_->setFocus();
}

TSuperTextProperties::~TSuperTextProperties() = default;

QString TSuperTextProperties::TextureFolder()
{
    // The first of "bmbrush" and "Textures" that exists as a folder among the data files wins.
    // When neither exists, the home directory is used.
    for (const char *name : {"bmbrush", "Textures"}) {
        const QString folder = DataFile(QLatin1String(name));
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return HomeDir();
}

void TSuperTextProperties::Activate()
{
    LoadControls();
    ShowPanels();
    // An object that already carries a texture has it remembered, so switching away from Texture
    // and back restores that texture rather than an empty one.
    if (!sample_->Image()->IsEmpty())
        lastTexture_->Assign(*sample_->Image());
    // setText does not emit textEdited, so loading the caption leaves captionChanged_ false and
    // the timer does not refit again.
    text_->setText(sample_->Caption());
    ShowTextFace();
    // the sample shows the whole text, whatever size the object has on the label
    Fit();
    activated_ = true;
    // The timer starts only once the sample holds the edited object's settings.
    fitTimer_->start();
}

void TSuperTextProperties::showEvent(QShowEvent *event)
{
    TQmDialog::showEvent(event);
    if (!activated_)
        Activate();
}

void TSuperTextProperties::LoadControls()
{
    // Signals from these controls are blocked while loading, so setting them neither writes back
    // into the sample nor triggers a Fit. A shadow orientation beyond sdDown, or an outline style
    // beyond psClear, shows as no selection (-1). The colour buttons follow through SetColor,
    // which emits nothing.
    const QList<QWidget *> controls{surface_,     fillDirection_, shadowOrientation_,
                                    shadowDepth_, outlineStyle_,  outlineWidth_};
    for (QWidget *w : controls)
        w->blockSignals(true);
    const TKSuperText &s = *sample_;
    surface_->setCurrentRow(static_cast<int>(s.SurfaceType()));
    fillDirection_->setCurrentIndex(static_cast<int>(s.FillDirection()));
    shadowOrientation_->setCurrentIndex(s.ShadowOrientation() <= TKSuperText::sdDown ? static_cast<int>(s.ShadowOrientation())
                                                                                   : -1);
    shadowDepth_->setValue(s.ShadowDepth());
    outlineStyle_->setCurrentIndex(s.OutlineStyle() <= psClear ? static_cast<int>(s.OutlineStyle()) : -1);
    outlineWidth_->setValue(s.OutlineWidth());
    for (QWidget *w : controls)
        w->blockSignals(false);
    fontColor_->SetColor(s.Font()->Color());
    fromColor_->SetColor(s.GradientFromColor());
    toColor_->SetColor(s.GradientToColor());
    shadowColor_->SetColor(s.Shadowcolor());
    outlineColor_->SetColor(s.OutlineColor());
}

void TSuperTextProperties::ShowPanels()
{
    const auto type = sample_->SurfaceType();
    // At most one panel shows: the font-colour panel for stBrushTransparent, the gradient panel
    // for stGradientFill, and the texture panel for stBrushImage. Any other surface type hides all
    // three.
    normalPanel_->setVisible(type == TSuperShape::stBrushTransparent);
    gradientPanel_->setVisible(type == TSuperShape::stGradientFill);
    texturePanel_->setVisible(type == TSuperShape::stBrushImage);
}

void TSuperTextProperties::ShowTextFace()
{
    // a symbol font drawn through its table would show other characters in the field: keep the usual face there
    QFont face = font();
    if (!FindSymbolMap(sample_->Font()->Name()))
        face.setFamily(SubstituteFamily(sample_->Font()->Name()));
    text_->setFont(face);
}

void TSuperTextProperties::SampleChanged()
{
    sampleView_->Refresh();
}

void TSuperTextProperties::Fit()
{
    // FitToText resizes the sample object to its text, and the refresh then makes the view take
    // that new size.
    sample_->FitToText();
    SampleChanged();
}

void TSuperTextProperties::FitTimerTick()
{
    // The timer is stopped during the fit and started again afterwards, so the next interval
    // counts from the end of this tick. The flag is cleared only after a fit has run.
    fitTimer_->stop();
    if (captionChanged_) {
        Fit();
        captionChanged_ = false;
    }
    fitTimer_->start();
}

void TSuperTextProperties::SetFontSize(int points)
{
    // The size is changed on a copy of the font, and the whole font is applied through
    // SetObjectFont. The text extent changes with the size, so the sample is refit.
    TFont font;
    font.Assign(*sample_->Font());
    font.SetSize(points);
    sample_->SetObjectFont(font);
    Fit();
}

void TSuperTextProperties::FontSizeUp()
{
    const int size = sample_->Font()->Size();
    // From 145 the size steps to 150, and from 150 nothing changes; going down, 15 steps to 10 and
    // 10 stays.
    if (size < MaxFontSize)
        SetFontSize(size + FontStep);
}

void TSuperTextProperties::FontSizeDown()
{
    const int size = sample_->Font()->Size();
    if (size > MinFontSize)
        SetFontSize(size - FontStep);
}

void TSuperTextProperties::SelectFont()
{
    TFont chosen;
    chosen.Assign(*sample_->Font());
    // A cancelled font dialog changes nothing. After an accepted choice, the colour button follows
    // the new font, the sample is refit, and the field face is updated to the new font.
    if (!Editors::Get().ChooseOutlineFont(chosen))
        return;
    sample_->SetObjectFont(chosen);
    fontColor_->SetColor(sample_->Font()->Color());
    Fit();
    ShowTextFace();
}

void TSuperTextProperties::SelectSymbol()
{
    {
        // The selector lives only inside this block. setText emits no textEdited, so the caption
        // is also set on the sample directly. Only the font name changes to the symbol's face, and
        // the other font settings are kept.
        TSuperTextGetSymbol selector(this);
        if (selector.exec() == QDialog::Accepted) {
            text_->setText(selector.Character());
            sample_->SetCaption(selector.Character());
            TFont font;
            font.Assign(*sample_->Font());
            font.SetName(selector.FaceName());
            sample_->SetObjectFont(font);
            Fit();
            ShowTextFace();
        }
    }
}

void TSuperTextProperties::SurfaceChosen(int index)
{
    // A row of -1, reported when the selection is cleared, is ignored.
    if (index < 0)
        return;
    const auto type = static_cast<TSuperShape::TSurfaceType>(index);
    sample_->SetSurfaceType(type);
    if (type == TSuperShape::stBrushImage)
        sample_->SetImage(lastTexture_.get());
    // hollow letters always keep an outline: the outline controls follow
    LoadControls();
    // The sample is refit after the controls reload, and the panels follow the new surface type.
    Fit();
    ShowPanels();
}

void TSuperTextProperties::LoadTexture()
{
    // The process's current directory is saved here and restored after the browser closes, so
    // whatever the browser does to it does not last.
    const QString currentDir = QDir::currentPath();
    {
        TSuperTextBrushImageBrowser browser(this);
        // The browser's sample gets a full copy of this sample, so the text shows with its current
        // settings. The browser opens at the last texture file if that file still exists, and
        // otherwise at the texture folder.
        browser.Sample().CopyAll(*sample_);
        if (!lastTexturePath_.isEmpty() && QFileInfo(lastTexturePath_).isFile())
            browser.SelectFile(lastTexturePath_);
        else
            browser.SetDirectory(TextureFolder());
        if (browser.exec() == QDialog::Accepted) {
            // An accepted browser gives its texture to both the sample and lastTexture_. The path
            // is kept only when the browser reports a chosen file. A cancelled browser changes
            // neither, and the refit below runs either way.
            sample_->SetImage(browser.Sample().Image());
            lastTexture_->Assign(*browser.Sample().Image());
            if (!browser.FileName().isEmpty())
                lastTexturePath_ = browser.FileName();
        }
    }
    QDir::setCurrent(currentDir);
    Fit();
}

void TSuperTextProperties::accept()
{
    // Only an empty text is refused. The dialog stays open with focus back in the field.
    if (text_->text().isEmpty()) {
        Messages::Get().Information(QStringLiteral("Please enter some text"));
        text_->setFocus();
        return;
    }
    TQmDialog::accept();
}

} // namespace qm
