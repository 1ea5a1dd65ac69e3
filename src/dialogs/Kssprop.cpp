// TSuperShapeProperties: outline, surface, shadow and outline pen of a SuperShape, shown on a sample as they change.
#include "dialogs/Kssprop.h"

#include "dialogs/Controls.h"
#include "dialogs/Kbimageb.h"
#include "dialogs/TextureBrowser.h"
#include "objects/Ksshape.h"
#include "platform/Holders.h"
#include "platform/Home.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qm {

// ---- TColorDropDown ----

const TColorDropDown::Entry TColorDropDown::Colors[18] = {
    {"Black", 0},           {"Maroon", 128},        {"Green", 32768},       {"Olive", 32896},
    {"Navy", 8388608},      {"Purple", 8388736},    {"Teal", 8421376},      {"Gray", 8421504},
    {"Silver", 12632256},   {"Red", 255},           {"Lime", 65280},        {"Yellow", 65535},
    {"Blue", 16711680},     {"Fuchsia", 16711935},  {"Aqua", 16776960},     {"Light Gray", 12632256},
    {"Dark Gray", 8421504}, {"White", 16777215},
};

// Builds a combo box of the eighteen named colours. Each item keeps its colour value as qlonglong
// item data, so Color and SetColor compare values rather than names.
TColorDropDown::TColorDropDown(QWidget *parent) : QComboBox(parent)
{
    // Each entry becomes one item: a swatch icon from ColorSwatch, the name as text and the value
    // as data.
    for (const Entry &e : Colors)
        addItem(ColorSwatch(e.Value), QLatin1String(e.Name), static_cast<qlonglong>(e.Value));
    setCurrentIndex(0);
    // ColorChanged is tied to QComboBox::activated, which Qt emits only when the user picks an
    // item. Programmatic selection through SetColor or setCurrentIndex therefore never emits it,
    // so the colour-syncing handlers below cannot set each other off in a loop.
    connect(this, &QComboBox::activated, this, [this](int) { emit ColorChanged(Color()); });
}

// Reads the value stored with the current item. With no current item (index -1), it falls back to
// clBlack.
TColor TColorDropDown::Color() const
{
    const int i = currentIndex();
    return i < 0 ? clBlack : static_cast<TColor>(itemData(i).toLongLong());
}

// Selects the first item whose stored value equals color. Silver and Light Gray share a value, as
// do Gray and Dark Gray, so a shape whose colour was picked as Light Gray shows Silver when it is
// loaded again. An unknown colour leaves the selection as it was, and nothing is emitted.
void TColorDropDown::SetColor(TColor color)
{
    for (int i = 0; i < count(); ++i)
        if (static_cast<TColor>(itemData(i).toLongLong()) == color) {
            setCurrentIndex(i);
            return;
        }
}

// ---- TSuperShapeProperties ----

TSuperShapeProperties::TSuperShapeProperties(QWidget *parent)
    : TQmDialog(QStringLiteral("Super Shape Properties"), HelpTopicNumber, parent),
      sample_(std::make_unique<TSuperShape>(this)), lastTexture_(std::make_unique<TBitmap>())
{
    setObjectName(QStringLiteral("TSuperShapeProperties"));
    sample_->setObjectName(QStringLiteral("Sample"));
    // The sample shape sits at 10,10 inside the preview and is 96 by 96 pixels.
    sample_->SetBounds(10, 10, 96, 96);

    auto *top = new QHBoxLayout;
    auto *sampleColumn = new QVBoxLayout;
    sampleColumn->addWidget(new QLabel(QStringLiteral("Sample"), this));
    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox1"));
    scrollBox_->setMinimumSize(260, 260);
    // Not resizable, so the preview keeps its own size inside the scroll area instead of being
    // stretched to the viewport.
    scrollBox_->setWidgetResizable(false);
    scrollBox_->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
    scrollBox_->viewport()->setStyleSheet(QStringLiteral("background: white;"));
    scrollBox_->setWhatsThis(QStringLiteral("The shape as your settings make it."));
    // The view draws the same object that sample_ owns. Every setter called on sample_ therefore
    // shows up on the next Refresh.
    sampleView_ = new TObjectSample(*sample_);
    scrollBox_->setWidget(sampleView_);
    sampleColumn->addWidget(scrollBox_, 1);
    top->addLayout(sampleColumn, 1);

    auto *controls = new QVBoxLayout;
    // The item order must match TSuperShape::TKPShapeType, because the shape handler casts the row
    // index straight to that type.
    shape_ = MakeList(this, "ShapeCombo",
                      {QStringLiteral("Rectangle"), QStringLiteral("Round Rectangle"), QStringLiteral("Ellipse"),
                       QStringLiteral("Diamond"), QStringLiteral("Star"), QStringLiteral("Triangle Left"),
                       QStringLiteral("Triangle Right"), QStringLiteral("Triangle Up"), QStringLiteral("Triangle Down")},
                      QStringLiteral("The outline of the shape."));
    // The spin shows points, but the sample stores twice as many vectors. For example, 7 points
    // are stored as 14 vectors, and 14 vectors load back as 7.
    points_ = MakeSpin(this, "PointsSpin", 5, 20, 1, QStringLiteral("How many points the star has."));
    inVector_ = MakeSpin(this, "InVectorSpin", 0, 90, 5,
                         QStringLiteral("How deep the notches between the points reach toward the centre, in "
                                        "percent; 0 makes a polygon."));
    // The star and round panels are shown or hidden by ShowPanels according to the current shape.
    starPanel_ = Panel(this, "StarPanel",
                       {Captioned(this, QStringLiteral("Points On Star"), points_),
                        Captioned(this, QStringLiteral("% of Inward Vector"), inVector_)});
    round_ = MakeSpin(this, "RoundSpin", 0, 90, 5, QStringLiteral("How round the corners are, in percent."));
    roundPanel_ = Panel(this, "RoundPanel", {Captioned(this, QStringLiteral("Round Percentage"), round_)});
    auto *shapeRow = new QHBoxLayout;
    shapeRow->addWidget(Captioned(this, QStringLiteral("Shape"), shape_));
    shapeRow->addWidget(starPanel_);
    shapeRow->addWidget(roundPanel_);
    shapeRow->addStretch(1);
    controls->addLayout(shapeRow);

    // The row index is cast directly to TSurfaceType in SurfaceChosen, so the order here must
    // follow that enum.
    surface_ = MakeList(this, "SurfaceCombo",
                        {QStringLiteral("Transparent"), QStringLiteral("Solid"), QStringLiteral("Texture"),
                         QStringLiteral("Gradient Fill")},
                        QStringLiteral("What fills the shape: nothing, one colour, a repeated picture, or one "
                                       "colour fading into another."));
    backColor_ = new TColorDropDown(this);
    backColor_->setObjectName(QStringLiteral("BackColorCombo"));
    backColor_->setWhatsThis(QStringLiteral("The colour that fills the shape."));
    solidPanel_ = Panel(this, "SolidPanel", {Captioned(this, QStringLiteral("Background Color"), backColor_)});
    // Like the shape list, this order must follow TFillDirection because of the direct cast.
    fillDirection_ = MakeList(this, "FillDirectionCombo",
                              {QStringLiteral("Up"), QStringLiteral("Down"), QStringLiteral("Left"),
                               QStringLiteral("Right")},
                              QStringLiteral("Which way the gradient runs."));
    // From Color and Background Color both edit the sample's BackColor. Their handlers mirror each
    // other so that the two combos always agree.
    fromColor_ = new TColorDropDown(this);
    fromColor_->setObjectName(QStringLiteral("FromColorCombo"));
    fromColor_->setWhatsThis(QStringLiteral("The colour the gradient starts from."));
    toColor_ = new TColorDropDown(this);
    toColor_->setObjectName(QStringLiteral("ToColorCombo"));
    toColor_->setWhatsThis(QStringLiteral("The colour the gradient fades into."));
    gradientPanel_ = Panel(this, "GradientPanel",
                           {Captioned(this, QStringLiteral("Fill Direction"), fillDirection_),
                            Captioned(this, QStringLiteral("From Color"), fromColor_),
                            Captioned(this, QStringLiteral("To Color"), toColor_)});
    loadTexture_ = new QPushButton(QStringLiteral("Load Texture"), this);
    loadTexture_->setObjectName(QStringLiteral("LoadTextureButton"));
    // Without auto-default, pressing Enter while this button has focus does not trigger it as the
    // dialog's default button.
    loadTexture_->setAutoDefault(false);
    loadTexture_->setWhatsThis(QStringLiteral("Choose the picture repeated over the shape."));
    texturePanel_ = Panel(this, "TexturePanel", {loadTexture_});
    auto *surfaceRow = new QHBoxLayout;
    surfaceRow->addWidget(Captioned(this, QStringLiteral("Surface Type"), surface_));
    surfaceRow->addWidget(solidPanel_);
    surfaceRow->addWidget(gradientPanel_);
    surfaceRow->addWidget(texturePanel_);
    surfaceRow->addStretch(1);
    controls->addLayout(surfaceRow);

    shadowColor_ = new TColorDropDown(this);
    shadowColor_->setObjectName(QStringLiteral("ShadowColorCombo"));
    shadowColor_->setWhatsThis(QStringLiteral("The colour of the shadow."));
    // Index 0 is None. The list is cast straight to TShadowOrient, so the order must match that
    // enum.
    shadowOrient_ = MakeList(this, "ShadowOrientCombo",
                             {QStringLiteral("None"), QStringLiteral("Lower Right"), QStringLiteral("Upper Right"),
                              QStringLiteral("Upper Left"), QStringLiteral("Lower Left")},
                             QStringLiteral("The corner toward which the shadow falls, or no shadow."));
    shadowDepth_ = MakeSpin(this, "ShadowDepthSpin", 0, 10, 1, QStringLiteral("How far the shadow falls, in pixels."));
    auto *shadowBox = new QGroupBox(this);
    auto *shadowRow = new QHBoxLayout(shadowBox);
    shadowRow->addWidget(Captioned(shadowBox, QStringLiteral("Shadow Color"), shadowColor_));
    shadowRow->addWidget(Captioned(shadowBox, QStringLiteral("Shadow Orientation"), shadowOrient_));
    shadowRow->addWidget(Captioned(shadowBox, QStringLiteral("Shadow Depth"), shadowDepth_));
    shadowRow->addStretch(1);
    controls->addWidget(shadowBox);

    outlineColor_ = new TColorDropDown(this);
    outlineColor_->setObjectName(QStringLiteral("OutlineColorCombo"));
    outlineColor_->setWhatsThis(QStringLiteral("The colour of the line around the shape."));
    // Cast straight to TPenStyle, with Clear last. LoadControls shows no selection for any style
    // past psClear.
    outlineStyle_ = MakeList(this, "OutlineStyleCombo",
                             {QStringLiteral("Solid Line"), QStringLiteral("Dash Line"), QStringLiteral("Dotted Line"),
                              QStringLiteral("DashDot Line"), QStringLiteral("DashDotDot Line"), QStringLiteral("Clear")},
                             QStringLiteral("How the line around the shape is drawn; Clear draws none."));
    outlineWidth_ = MakeSpin(this, "OutlineWidthSpin", 0, 10, 1,
                             QStringLiteral("How thick the line around the shape is, in pixels."));
    auto *outlineBox = new QGroupBox(this);
    auto *outlineRow = new QHBoxLayout(outlineBox);
    outlineRow->addWidget(Captioned(outlineBox, QStringLiteral("Outline Color"), outlineColor_));
    outlineRow->addWidget(Captioned(outlineBox, QStringLiteral("OutLine Style"), outlineStyle_));
    outlineRow->addWidget(Captioned(outlineBox, QStringLiteral("Outline Width"), outlineWidth_));
    outlineRow->addStretch(1);
    controls->addWidget(outlineBox);
    controls->addStretch(1);
    top->addLayout(controls, 2);
    Body()->addLayout(top, 1);

    // every control edits the sample at once; loading the controls blocks their signals
    connect(shape_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0)
            return;
        sample_->SetShape(static_cast<TSuperShape::TKPShapeType>(i));
        // a star brings its own settings along
        LoadControls();
        ShowPanels();
        SampleChanged();
    });
    connect(points_, &QSpinBox::valueChanged, this, [this](int v) {
        // Stores vectors, not points: 5 points become 10.
        sample_->SetVectors(2 * v);
        SampleChanged();
    });
    connect(inVector_, &QSpinBox::valueChanged, this, [this](int v) {
        sample_->SetInVectorPercent(v);
        SampleChanged();
    });
    connect(round_, &QSpinBox::valueChanged, this, [this](int v) {
        sample_->SetRoundPerc(v);
        SampleChanged();
    });
    connect(surface_, &QComboBox::currentIndexChanged, this, &TSuperShapeProperties::SurfaceChosen);
    connect(backColor_, &TColorDropDown::ColorChanged, this, [this](TColor c) {
        sample_->SetBackColor(c);
        // Keeps From Color in step. SetColor emits nothing, so this does not bounce back into the
        // fromColor_ handler.
        fromColor_->SetColor(c);
        SampleChanged();
    });
    connect(fillDirection_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0)
            return;
        sample_->SetFillDirection(static_cast<TSuperShape::TFillDirection>(i));
        SampleChanged();
    });
    connect(fromColor_, &TColorDropDown::ColorChanged, this, [this](TColor c) {
        sample_->SetBackColor(c);
        // The mirror of the background handler: the solid colour follows the gradient's start
        // colour.
        backColor_->SetColor(c);
        SampleChanged();
    });
    connect(toColor_, &TColorDropDown::ColorChanged, this, [this](TColor c) {
        sample_->SetGradientToColor(c);
        SampleChanged();
    });
    connect(loadTexture_, &QPushButton::clicked, this, &TSuperShapeProperties::LoadTexture);
    connect(shadowColor_, &TColorDropDown::ColorChanged, this, [this](TColor c) {
        sample_->SetShadowColor(c);
        SampleChanged();
    });
    connect(shadowOrient_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0)
            return;
        sample_->SetShadowOrient(static_cast<TSuperShape::TShadowOrient>(i));
        SampleChanged();
    });
    connect(shadowDepth_, &QSpinBox::valueChanged, this, [this](int v) {
        sample_->SetShadowDepth(v);
        SampleChanged();
    });
    connect(outlineColor_, &TColorDropDown::ColorChanged, this, [this](TColor c) {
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
    // The panels first reflect the sample's defaults. Controls are only filled from the sample
    // later, on the first show.
    ShowPanels();
}

TSuperShapeProperties::~TSuperShapeProperties() = default;

// The default folder the texture browser opens when no earlier texture file is still on disk.
QString TSuperShapeProperties::TextureFolder()
{
    return DataFile(QStringLiteral("bmbrush"));
}

void TSuperShapeProperties::Activate()
{
    // Runs once, from the first showEvent. It fills the controls from whatever the sample holds by
    // then and copies the sample's current image into lastTexture_, so that choosing Texture later
    // restores that picture.
    LoadControls();
    ShowPanels();
    lastTexture_->Assign(*sample_->Image());
    SampleChanged();
    // Later shows skip Activate, so hiding and showing the dialog again keeps the edits instead of
    // reloading them from the sample.
    activated_ = true;
}

void TSuperShapeProperties::showEvent(QShowEvent *event)
{
    // The base class handles the show first, then the one-time load follows.
    TQmDialog::showEvent(event);
    if (!activated_)
        Activate();
}

void TSuperShapeProperties::LoadControls()
{
    const QList<QWidget *> controls{shape_,        points_,       inVector_,    round_,         surface_,
                                    backColor_,    fillDirection_, fromColor_,  toColor_,       shadowColor_,
                                    shadowOrient_, shadowDepth_,  outlineColor_, outlineStyle_, outlineWidth_};
    // All fifteen controls are muted while they are set. Otherwise each setValue or
    // setCurrentIndex would run its handler and write the value back into the sample, and the
    // shape handler would call LoadControls again.
    for (QWidget *w : controls)
        w->blockSignals(true);
    const TSuperShape &s = *sample_;
    // The list has nine entries, ending at Triangle Down. Any shape past kstTriangleDown has no
    // row, so the combo shows no selection.
    shape_->setCurrentIndex(s.Shape() <= TSuperShape::kstTriangleDown ? static_cast<int>(s.Shape()) : -1);
    // Halves the vector count for display. An odd count such as 11 shows as 5.
    points_->setValue(s.Vectors() / 2);
    inVector_->setValue(s.InVectorPercent());
    round_->setValue(s.RoundPerc());
    surface_->setCurrentIndex(static_cast<int>(s.SurfaceType()));
    backColor_->SetColor(s.BackColor());
    fillDirection_->setCurrentIndex(static_cast<int>(s.FillDirection()));
    // The gradient's start colour is the same property as the solid colour, so both combos are
    // loaded from BackColor.
    fromColor_->SetColor(s.BackColor());
    toColor_->SetColor(s.GradientToColor());
    shadowColor_->SetColor(s.ShadowColor());
    shadowOrient_->setCurrentIndex(static_cast<int>(s.ShadowOrient()));
    shadowDepth_->setValue(s.ShadowDepth());
    outlineColor_->SetColor(s.OutlineColor());
    outlineStyle_->setCurrentIndex(s.OutlineStyle() <= psClear ? static_cast<int>(s.OutlineStyle()) : -1);
    outlineWidth_->setValue(s.OutlineWidth());
    // Signals come back on only after every control holds the sample's value.
    for (QWidget *w : controls)
        w->blockSignals(false);
}

void TSuperShapeProperties::ShowPanels()
{
    const TSuperShape &s = *sample_;
    // Each panel is visible only for its own case. A shape other than Star or Round Rectangle
    // shows neither panel, and a Transparent surface shows none of the three surface panels.
    starPanel_->setVisible(s.Shape() == TSuperShape::kstStar);
    roundPanel_->setVisible(s.Shape() == TSuperShape::kstRoundRect);
    solidPanel_->setVisible(s.SurfaceType() == TSuperShape::stBrushPattern);
    gradientPanel_->setVisible(s.SurfaceType() == TSuperShape::stGradientFill);
    texturePanel_->setVisible(s.SurfaceType() == TSuperShape::stBrushImage);
}

void TSuperShapeProperties::SampleChanged()
{
    // The single refresh point that every handler calls after it changes sample_.
    sampleView_->Refresh();
}

void TSuperShapeProperties::SurfaceChosen(int index)
{
    // Skips the -1 index the combo has with no selection.
    if (index < 0)
        return;
    const auto type = static_cast<TSuperShape::TSurfaceType>(index);
    sample_->SetSurfaceType(type);
    if (type == TSuperShape::stBrushImage)
        sample_->SetImage(lastTexture_.get());
    // a transparent surface drops the shadow: the shadow controls follow
    LoadControls();
    // Runs after LoadControls so that the panels match the surface type the sample now reports.
    ShowPanels();
    SampleChanged();
}

void TSuperShapeProperties::LoadTexture()
{
    // The working directory is saved here and restored afterwards, whether the browser is accepted
    // or cancelled.
    const QString currentDir = QDir::currentPath();
    {
        // The browser lives in an inner block so that it is destroyed before the directory is
        // restored and the preview is refreshed.
        TKBrushImageBrowser browser(this);
        // The browser's own sample receives a full copy of the shape, so its preview shows the
        // texture on this shape with these settings.
        browser.Sample().CopyAll(*sample_);
        // Reopens the last chosen file while it still exists on disk. Otherwise the browser starts
        // in the texture folder.
        if (!lastTexturePath_.isEmpty() && QFileInfo(lastTexturePath_).isFile())
            browser.SelectFile(lastTexturePath_);
        else
            browser.SetDirectory(TextureFolder());
        if (browser.exec() == QDialog::Accepted) {
            // On acceptance, the sample takes the chosen image and lastTexture_ keeps a copy for
            // later surface switches. The path is updated only when the browser reports a file
            // name.
            sample_->SetImage(browser.Sample().Image());
            lastTexture_->Assign(*browser.Sample().Image());
            if (!browser.FileName().isEmpty())
                lastTexturePath_ = browser.FileName();
        }
    }
    QDir::setCurrent(currentDir);
    // Refreshes even after a cancel. This redraw is harmless, because the sample is unchanged in
    // that case.
    SampleChanged();
}

} // namespace qm
