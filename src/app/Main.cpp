// TQMMainScreen: the main window's controls, its file, font, zoom, tool and help commands, and the about box.
#include "app/Main.h"

#include "app/HelpCommands.h"
#include "app/StartUp.h"
#include "dialogs/DialogEditors.h"
#include "files/Stream.h"
#include "platform/Fonts.h"
#include "platform/Home.h"
#include "platform/Messages.h"
#include "platform/Rounding.h"
#include "platform/WindowPlacement.h"
#include "printing/ReportPrinter.h"
#include "richtext/WPRichText.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <cmath>

// Resources of the app layer live in a static library: register them explicitly.
static void InitMainWindowResources()
{
    // The static flag makes the two resource files register once per process. It does not matter
    // whether ArtPicture, the about box or the window calls first.
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(art);
}

namespace qm {
namespace {

// Each ToolEntry describes one drawing-tool button. The state is also the button's id in the
// exclusive group. The width is the button's pixel width; the icon area is 7 pixels narrower.
struct ToolEntry {
    TLPanelState state;
    const char *name;
    const char *hint;
    const char *icon;
    int width;
    const char *help;
};

// The table's order is the buttons' left-to-right order. A 4-pixel gap after the image tool sets
// the ten 27-pixel tools apart from the five 25-pixel ones.
const ToolEntry kTools[] = {
    {psPointing, "Pointerbutton", "Selection tool", "pointer", 27,
     "Select, move and resize objects. Drag a band around objects to select them all."},
    {psLabel, "DrawLabelButton", "Text tool", "text", 27, "Draw a box on the label to add a line of text."},
    {psMultiLineLabel, "DrawMLTextButton", "Multi-line text tool", "multiline", 27,
     "Draw a box on the label to add text of several lines."},
    {psCounterLabel, "DrawCounterbutton", "Counter tool", "counter", 27,
     "Draw a box on the label to add a number that counts up from label to label."},
    {psSymbolLabel, "DrawSymbolButton", "Symbol tool", "symbol", 27, "Draw a box on the label to add a symbol."},
    {psRectangle, "DrawRectanglebutton", "Rectangle tool", "rectangle", 27,
     "Draw a rectangle on the label."},
    {psEllipse, "DrawEllipseButton", "Ellipse tool", "ellipse", 27, "Draw an ellipse on the label."},
    {psRoundRectangle, "DrawRoundrectbutton", "Round Rectangle tool", "roundrect", 27,
     "Draw a rectangle with rounded corners on the label."},
    {psLine, "DrawLinebutton", "Line Tool", "line", 27, "Draw a line on the label."},
    {psImage, "DrawImageButton", "Clip Art Tool", "image", 27, "Draw a box on the label to add a picture."},
    {psSuperShape, "DrawSupershape", "Supershape tool\nMulti-purpose shapes and surfaces", "supershape", 25,
     "Draw a box on the label to add a shape filled with colours, gradients or textures."},
    {psRichLabel, "DrawRichText", "Rich Text tool\nMixed fonts, colors and styles", "richtext", 25,
     "Draw a box on the label to add text in mixed fonts, colours and styles."},
    {psSuperText, "DrawSuperTextButton", "SuperText tool\nSpecial Effects Text - fill with gradients or bitmaps",
     "supertext", 25, "Draw a box on the label to add text filled with gradients or pictures."},
    {psCircleText, "DrawCircleTextbutton", "CircleText Tool\nCircular or semi-circular text using any font",
     "circletext", 25, "Draw a box on the label to add text set along a circle."},
    {psBarcode, "DrawBarcodeButton", "Barcode tool\nBarcodes and QR codes, typed or serial numbers", "barcode", 25,
     "Draw a box on the label to add a barcode or a 2-D code."},
};

// The icon is loaded from the resource ":/icons/<name>.svg". A name with no such file gives a null
// icon rather than an error.
QIcon Icon(const char *name)
{
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

// A font by classic face name and pixel height.
QFont PixelFont(const QString &face, int pixels, bool bold = false)
{
    // The classic face name goes through SubstituteFamily first. The size is set in pixels rather
    // than points, so the caption keeps its pixel height on any screen resolution.
    QFont f(SubstituteFamily(face));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Menu captions treat "&" as the access-key marker; a file name shows its own.
QString MenuText(const QString &text)
{
    QString t = text;
    // replace() changes t in place. For example, "R&D.QM" becomes "R&&D.QM", which a menu shows as
    // R&D with no access key.
    return t.replace(QLatin1Char('&'), QLatin1String("&&"));
}

bool LayoutSizeUsable(const TLabelLayout &l)
{
    // Each side must be finite, not negative and not above kMaxLabelInches. A NaN fails isfinite,
    // and a zero side passes.
    auto ok = [](double v) { return std::isfinite(v) && v >= 0 && v <= kMaxLabelInches; };
    return ok(l.LabelHeight) && ok(l.LabelWidth);
}

} // namespace

// --- helpers ---

QString PdfPrinterName()
{
    return QStringLiteral("Save as PDF");
}

QStringList AvailablePrinters()
{
    // Because the PDF entry is appended after the system printers, the returned list always has at
    // least one name.
    QStringList names = QPrinterInfo::availablePrinterNames();
    names << PdfPrinterName();
    return names;
}

bool IsLabelFileName(const QString &fileName)
{
    // The suffix is only the part after the last dot, compared case-blind. "a.qm" and "A.Qm" pass,
    // while "a.qm.bak" and a name with no suffix fail.
    return QFileInfo(fileName).suffix().toUpper() == QLatin1String("QM");
}

QString ProposedLabelFileName(const QString &dir)
{
    const QDir folder(dir);
    // Only the last four digits of n are used. n=10001 gives "QM0001.QM", 19999 gives "QM9999.QM"
    // and 20000 gives "QM0000.QM". The first candidate not on disk in dir is returned, and an
    // empty string if none is free.
    for (int n = 10001; n <= 99999; ++n) {
        const QString name = QStringLiteral("QM%1.QM").arg(QString::number(n).right(4));
        if (!QFileInfo::exists(folder.filePath(name)))
            return name;
    }
    return QString();
}

float ZoomStepUp(float zoom)
{
    // The step is added in long double and narrowed back to float, so 1.0 gives 1.1. A zoom
    // already above 1.5 comes back unchanged, so further presses do nothing.
    if (zoom > 1.5f)
        return zoom;
    return static_cast<float>(static_cast<long double>(zoom) + 0.1L);
}

float ZoomStepDown(float zoom)
{
    // Written as !(zoom >= 0.5f) so that a NaN zoom is also returned unchanged, not stepped.
    if (!(zoom >= 0.5f))
        return zoom;
    return static_cast<float>(static_cast<long double>(zoom) - 0.1L);
}

QImage ArtPicture(const QString &artName, int w, int h, qreal ratio)
{
    // The function registers the resources itself, so it also works when no window has been built
    // in this process.
    InitMainWindowResources();
    // Only the part before the first dot is kept and upper-cased. "Wedding.bmp" looks for
    // ":/art/WEDDING.svg", and an empty or dot-first name yields a null image.
    const QString name = artName.section(QLatin1Char('.'), 0, 0).toUpper();
    const int maxSide = 4800;
    if (name.isEmpty() || w <= 0 || h <= 0 || w > maxSide || h > maxSide)
        return QImage();
    // at a device pixel ratio the picture has that many pixels per label pixel, unless that would be too large
    if (!(ratio > 1.0 && ratio <= 8.0) || w * ratio > maxSide || h * ratio > maxSide)
        ratio = 1.0;
    // The 1e-6 is subtracted before ceil so a product that is exact in theory but lands a hair
    // above an integer is not pushed up a pixel. For example, 125.0000001 gives 125, not 126.
    w = static_cast<int>(std::ceil(w * ratio - 1e-6));
    h = static_cast<int>(std::ceil(h * ratio - 1e-6));
    const QString path = QStringLiteral(":/art/%1.svg").arg(name);
    if (!QFile::exists(path))
        return QImage();
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return QImage();
    // The image starts white so that whatever the SVG leaves unpainted counts as background in the
    // silver pass below.
    QImage colour(w, h, QImage::Format_RGB32);
    colour.fill(Qt::white);
    {
        QPainter painter(&colour);
        renderer.render(&painter, QRectF(0, 0, w, h));
    }
    // With the ratio set, a painter draws the image at w/ratio by h/ratio logical pixels, which is
    // the label size the caller asked for.
    colour.setDevicePixelRatio(ratio);
    // every inked pixel becomes silver, the background white
    const QRgb silver = qRgb(192, 192, 192);
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(colour.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = line[x];
            // A pixel is ink if any channel is below 240. For example, (250, 250, 235) turns
            // silver because of its blue, while (245, 245, 245) stays white. This drops faint
            // antialiased fringes.
            const bool ink = qRed(p) < 240 || qGreen(p) < 240 || qBlue(p) < 240;
            line[x] = ink ? silver : white;
        }
    }
    return colour;
}

// --- TSplashform ---

TSplashform::TSplashform(QWidget *parent) : QDialog(parent)
{
    InitMainWindowResources();
    setObjectName(QStringLiteral("Splashform"));
    setWindowTitle(QStringLiteral("About Quillmark"));
    // The about box is a fixed-size dialog that stays on top, with only a title and a close
    // button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 14);
    auto *picture = new QLabel;
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(Icon("quillmark").pixmap(96, 96));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    auto *title = new QLabel(QStringLiteral("Quillmark"));
    title->setObjectName(QStringLiteral("ProductName"));
    title->setFont(PixelFont(QStringLiteral("Arial"), 22, true));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto *bits = new QLabel(QStringLiteral("32-bit version"));
    bits->setObjectName(QStringLiteral("BitsLabel"));
    bits->setAlignment(Qt::AlignCenter);
    layout->addWidget(bits);
    auto *version = new QLabel(QStringLiteral("Version ") + VersionText());
    version->setObjectName(QStringLiteral("VersionLabel"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    auto *ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized and
    // adjustSize in About1Click gives its final size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// --- TQMMainScreen: creation ---

TQMMainScreen::TQMMainScreen(QWidget *parent) : QMainWindow(parent)
{
    InitMainWindowResources();
    setObjectName(QStringLiteral("QMMainScreen"));
    setWindowTitle(QStringLiteral("Quillmark II"));
    setWindowIcon(Icon("quillmark"));

    auto *central = new QWidget;
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(BuildToolBar());
    column->addWidget(BuildStrip(QStringLiteral("GraphicPanel1")));

    // The area is not widget-resizable, so scrollContents_ keeps the size FitScrollContents gives
    // it. The panel stays at its real pixel size, and scroll bars appear once it outgrows the
    // viewport.
    scrollBox_ = new QScrollArea;
    scrollBox_->setObjectName(QStringLiteral("ScrollBox1"));
    scrollBox_->setFrameShape(QFrame::NoFrame);
    scrollBox_->setWidgetResizable(false);
    // Window and Base are both set white on the area, its viewport and its contents, so the margin
    // around the label shows white everywhere.
    QPalette white = scrollBox_->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    scrollBox_->setPalette(white);
    scrollBox_->viewport()->setPalette(white);
    scrollBox_->viewport()->setAutoFillBackground(true);
    scrollContents_ = new QWidget;
    scrollContents_->setPalette(white);
    scrollContents_->setAutoFillBackground(true);
    // the hidden engine the rich text objects of this window lay out and draw their text with
    AddMasterRichText(this);
    // The panel is a child of scrollContents_, placed at (21, 20). FitScrollContents adds the same
    // 21 and 20 on the right and bottom, so the label has an even white margin.
    panel_ = new TKQuillmarkPanel32(scrollContents_, this);
    panel_->setObjectName(QStringLiteral("LabelPanel"));
    panel_->SetOwnsClipboard(true);
    panel_->move(21, 20);
    panel_->SetPointing(true);
    panel_->SetDrawOutline(true);
    panel_->SetPrinting(false);
    panel_->SetGridSize(gs4x4);
    panel_->SetShowGrid(false);
    panel_->SetSnapToGrid(false);
    panel_->SetPanelState(psPointing);
    // After an object has been drawn, the tool falls back to the pointer, both in the panel and on
    // the checked button.
    panel_->DroppedObjectEvent = [this](const TRect &r) { LabelPanelDroppedObjectEvent(r); };
    // The history works on the panel's objects. The two callbacks let it also record layout_ and
    // restore it through ApplyHistoryLayout, so a layout change undoes like any object edit.
    history_ = std::make_unique<TDesignHistory>(*panel_, this);
    history_->CurrentLayout = [this] { return layout_; };
    history_->ApplyLayout = [this](const TLabelLayout &layout) { ApplyHistoryLayout(layout); };
    // Each mouse action on the panel is bracketed by BeginAction and EndAction, so whatever it
    // changes becomes one undo step.
    panel_->InputStarted = [this] { history_->BeginAction(); };
    panel_->InputFinished = [this] { history_->EndAction(); };
    // the label art is drawn again at the resolution of the screen the panel shows on
    panel_->DevicePixelRatioChangedEvent = [this] {
        const QImage &art = panel_->Picture();
        if (!art.isNull() && art.devicePixelRatio() != panel_->devicePixelRatioF())
            DoDrawArt();
    };
    scrollBox_->setWidget(scrollContents_);
    column->addWidget(scrollBox_, 1);

    column->addWidget(BuildStrip(QStringLiteral("GraphicPanel2")));
    column->addWidget(BuildButtonBar());
    setCentralWidget(central);
    BuildMenus();
    // After any history change, the Undo/Redo captions are refreshed. The design counts as changed
    // when the history is off its saved point or the merge source differs from the saved one.
    connect(history_.get(), &TDesignHistory::Changed, this, [this] {
        UpdateUndoCommands();
        SetChangesMade(!history_->AtSavedState() || merge_ != mergeSaved_);
    });
    UpdateUndoCommands();

    // The dialog editors are installed as the shared Editors instance; the destructor takes them
    // out again only if they are still the installed ones.
    editors_ = std::make_unique<DialogEditors>(this);
    Editors::Install(editors_.get());
    WireMergeFields();

    // at creation: busy, no printers yet, the screen's resolution, preferences, default layout, recent files
    busy_ = true;
    printersPresent_ = false;
    // The screen resolution at creation names the placement section, so each resolution keeps its
    // own window position and size.
    ppi_ = ScreenPPI();
    // Preferences must be loaded before the font caption is written, because the caption reads the
    // panel font they set. BuildMenus has already created the Show Hints action they check.
    LoadPreferences();
    SetDefaultFontCaption();
    LoadDefaultTemplateValues();
    recentFiles_ = LoadRecentFiles();
    // The recent-file items are appended at the end of the File menu, after Exit, behind their own
    // separator.
    RebuildRecentMenu();
    WireCommand(Command::NewFromTemplate, [this] { mnuNewFromTemplateClick(); });
    WireCommand(Command::ChangeFromTemplate, [this] { mnuChangeFromTemplateClick(); });
    WireCommand(Command::NewUserDefined, [this] { mnuNewUserDefinedLayoutClick(); });
    WireCommand(Command::ChangeUserDefined, [this] { mnuChangeUserDefinedLayoutClick(); });
    WireCommand(Command::PrintOrPreview, [this] { mnuPrintClick(); });
    WireCommand(Command::PrinterFineTuning, [this] { mnuPrinterFineTuningClick(); });
    WireCommand(Command::PrinterSetup, [this] { mnuPrintSetupClick(); });
    WireHelpCommands(*this);
    // Every WireCommand call refreshes the states already; this final call covers commands that no
    // one wired.
    UpdateCommandStates();

    // The client area below the menu bar is 410 pixels high, whatever height the menu bar has on
    // this platform.
    resize(602, 410 + menuBar()->sizeHint().height());
    // The filter is application-wide: it sees key, tooltip, resize and move events of every
    // widget, which is why eventFilter checks each event's receiver.
    qApp->installEventFilter(this);
}

TQMMainScreen::~TQMMainScreen()
{
    // The filter is removed before the members are destroyed, so no event reaches eventFilter
    // while the window is half torn down.
    qApp->removeEventFilter(this);
    // The shared editors are uninstalled only if they are still this window's; an instance
    // installed in between stays.
    if (&Editors::Get() == editors_.get())
        Editors::Install(nullptr);
}

QWidget *TQMMainScreen::BuildStrip(const QString &name)
{
    auto *strip = new QFrame;
    strip->setObjectName(name);
    strip->setFixedHeight(9);
    // The style selector names the strip by object name, so the gradient does not cascade to any
    // child widget.
    strip->setStyleSheet(QStringLiteral(
        "QFrame#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3b5d8f, stop:0.45 #9db7d9, "
        "stop:1 #3b5d8f); }").arg(name));
    return strip;
}

QWidget *TQMMainScreen::BuildToolBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("Panel2"));
    bar->setFixedHeight(38);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 5, 8, 6);
    row->setSpacing(1);

    // The group is exclusive and the button ids are TLPanelState values, so idClicked hands
    // SelectTool the tool's state directly.
    tools_ = new QButtonGroup(this);
    tools_->setExclusive(true);
    for (const ToolEntry &t : kTools) {
        auto *b = new QToolButton;
        b->setObjectName(QLatin1String(t.name));
        b->setCheckable(true);
        b->setAutoRaise(false);
        b->setFixedSize(t.width, 27);
        b->setIcon(Icon(t.icon));
        b->setIconSize(QSize(t.width - 7, 20));
        b->setToolTip(QString::fromUtf8(t.hint));
        // A tool the panel cannot offer gets a disabled button; SelectTool checks the same
        // condition again for calls that do not come from a click.
        b->setEnabled(TKQuillmarkPanel32::ToolAvailable(t.state));
        AddWhatsThis(b, QString::fromUtf8(t.help));
        tools_->addButton(b, t.state);
        // This map from state to button is what ToolButton, SelectTool and
        // LabelPanelDroppedObjectEvent use to check the right button.
        toolButtons_[t.state] = b;
        row->addWidget(b);
        if (t.state == psImage)
            row->addSpacing(4);
    }
    // The pointer button starts checked, matching the psPointing state the constructor sets on the
    // panel.
    toolButtons_[psPointing]->setChecked(true);
    connect(tools_, &QButtonGroup::idClicked, this, [this](int id) { SelectTool(static_cast<TLPanelState>(id)); });

    row->addSpacing(10);
    // The spinner is two 13-pixel arrow buttons stacked with a 1-pixel gap, filling the 27-pixel
    // height of the tool buttons.
    auto *spinner = new QWidget;
    spinner->setObjectName(QStringLiteral("ZoomSpinner"));
    spinner->setFixedSize(20, 27);
    spinner->setToolTip(QStringLiteral("Press plus (+) or minus (-) to\nincrease or decrease the zoom percentage"));
    auto *spin = new QVBoxLayout(spinner);
    spin->setContentsMargins(0, 0, 0, 0);
    spin->setSpacing(1);
    auto *up = new QToolButton;
    up->setObjectName(QStringLiteral("ZoomSpinnerUp"));
    up->setArrowType(Qt::UpArrow);
    up->setFixedSize(20, 13);
    auto *down = new QToolButton;
    down->setObjectName(QStringLiteral("ZoomSpinnerDown"));
    down->setArrowType(Qt::DownArrow);
    down->setFixedSize(20, 13);
    spin->addWidget(up);
    spin->addWidget(down);
    connect(up, &QToolButton::clicked, this, &TQMMainScreen::ZoomSpinnerUpClick);
    connect(down, &QToolButton::clicked, this, &TQMMainScreen::ZoomSpinnerDownClick);
    AddWhatsThis(spinner, QStringLiteral("Zoom the label in or out, from 50% to 150%."));
    row->addWidget(spinner);
    row->addSpacing(3);
    zoomCaption_ = new QLabel(QStringLiteral("100%"));
    zoomCaption_->setObjectName(QStringLiteral("ZoomCaption"));
    zoomCaption_->setFixedSize(38, 20);
    zoomCaption_->setFont(PixelFont(QStringLiteral("Arial"), 13));
    QPalette navy = zoomCaption_->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    zoomCaption_->setPalette(navy);
    zoomCaption_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    row->addWidget(zoomCaption_);
    row->addSpacing(8);

    // The toggle buttons are checkable. Their click handlers read isChecked(), which Qt has
    // already flipped by the time clicked is emitted.
    auto toggle = [this, row](const char *name, const char *hint, const char *icon, const QString &help) {
        auto *b = new QToolButton;
        b->setObjectName(QLatin1String(name));
        b->setCheckable(true);
        b->setFixedSize(27, 27);
        b->setIcon(Icon(icon));
        b->setIconSize(QSize(20, 20));
        b->setToolTip(QLatin1String(hint));
        AddWhatsThis(b, help);
        row->addWidget(b);
        return b;
    };
    showGrid_ = toggle("ShowGrid", "Show grid toggle", "grid", QStringLiteral("Show or hide the dot grid."));
    snapToGrid_ = toggle("SnapToGrid", "Snap to Grid toggle", "snap",
                         QStringLiteral("Make moved and resized objects snap to the grid."));
    showArt_ = toggle("ShowArt", "Show art toggle", "art",
                      QStringLiteral("Show or hide the pre-printed art of the label stock."));
    // These connect to clicked, not toggled, so a setChecked call from code does not redraw. That
    // is why OpenLabelFile, FirstActivation and ApplyHistoryLayout call DoDrawArt themselves after
    // setting showArt_.
    connect(showGrid_, &QToolButton::clicked, this, &TQMMainScreen::ShowGridClick);
    connect(snapToGrid_, &QToolButton::clicked, this, &TQMMainScreen::SnapToGridClick);
    connect(showArt_, &QToolButton::clicked, this, &TQMMainScreen::ShowArtClick);
    row->addStretch(1);
    return bar;
}

QWidget *TQMMainScreen::BuildButtonBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setFixedHeight(51);
    bar->setFont(PixelFont(QStringLiteral("Arial"), 11));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(4);
    // An empty hint leaves the button without a tool tip. The help text always becomes its "What's
    // this?" text and context menu.
    auto button = [this, row](const char *name, const QString &caption, const QString &hint, const char *icon,
                              const QString &help) {
        auto *b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        b->setIcon(Icon(icon));
        b->setIconSize(QSize(18, 18));
        b->setMinimumHeight(31);
        b->setAutoDefault(false);
        if (!hint.isEmpty())
            b->setToolTip(hint);
        AddWhatsThis(b, help);
        row->addWidget(b);
        return b;
    };
    printNow_ = button("PrintNow", QStringLiteral("&Print/Preview"), QString(), "print",
                       QStringLiteral("Print the label on sheets of labels, or preview the pages."));
    assistButton_ = button("Assistbutton", QStringLiteral("Quick tips"),
                           QStringLiteral("Show the Quick Tips Assistant"), "tips",
                           QStringLiteral("Show tips on how to design and print labels."));
    saveButton_ = button("SaveButton", QStringLiteral("&Save As"), QStringLiteral("Click to save changes"), "save",
                         QStringLiteral("Save the label design."));
    cancelButton_ = button("CancelButton", QStringLiteral("&Cancel"), QStringLiteral("Click to cancel changes"),
                           "cancel", QStringLiteral("Throw away the changes since the design was last saved."));
    row->addStretch(1);
    helpButton_ = button("Helpbutton", QStringLiteral("Help"), QStringLiteral("Click for Windows help"), "help",
                         QStringLiteral("Open the help."));
    mouseHelpButton_ = new QToolButton;
    mouseHelpButton_->setObjectName(QStringLiteral("MouseHelpButton"));
    mouseHelpButton_->setIcon(Icon("whatsthis"));
    mouseHelpButton_->setIconSize(QSize(20, 20));
    mouseHelpButton_->setFixedSize(31, 31);
    mouseHelpButton_->setToolTip(QStringLiteral("Click for mouse help on individual items"));
    AddWhatsThis(mouseHelpButton_, QStringLiteral("Click this button, then click a control to read what it does."));
    row->addWidget(mouseHelpButton_);
    closeButton_ = button("CloseButton", QStringLiteral("E&xit"), QStringLiteral("Click to exit"), "exit",
                          QStringLiteral("Close Quillmark, asking first whether to save changes."));

    // Each slot looks up the handler at click time, not at connect time. Handlers wired later
    // through WireCommand take effect without reconnecting, and an unwired or empty handler makes
    // the click do nothing.
    auto command = [this](Command c) {
        return [this, c] {
            auto it = commandHandlers_.find(c);
            if (it != commandHandlers_.end() && it->second)
                it->second();
        };
    };
    connect(printNow_, &QPushButton::clicked, this, command(Command::PrintOrPreview));
    connect(assistButton_, &QPushButton::clicked, this, command(Command::QuickTips));
    connect(helpButton_, &QPushButton::clicked, this, command(Command::Help));
    connect(saveButton_, &QPushButton::clicked, this, &TQMMainScreen::SaveButtonClick);
    connect(cancelButton_, &QPushButton::clicked, this, &TQMMainScreen::CancelButtonClick);
    connect(closeButton_, &QPushButton::clicked, this, &TQMMainScreen::CloseButtonClick);
    connect(mouseHelpButton_, &QToolButton::clicked, this, [] { QWhatsThis::enterWhatsThisMode(); });
    // Save and Cancel stay hidden until SetChangesMade(true) shows them.
    saveButton_->hide();
    cancelButton_->hide();
    return bar;
}

void TQMMainScreen::AddWhatsThis(QWidget *control, const QString &text)
{
    control->setWhatsThis(text);
    // The custom context menu replaces any default one and offers a single item, which shows the
    // control's current "What's this?" text at the clicked point.
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this, [control](const QPoint &pos) {
        QMenu menu;
        QAction *what = menu.addAction(QStringLiteral("What's this?"));
        if (menu.exec(control->mapToGlobal(pos)) == what)
            QWhatsThis::showText(control->mapToGlobal(pos), control->whatsThis(), control);
    });
}

void TQMMainScreen::BuildMenus()
{
    // Command actions are recorded in commandActions_, so UpdateCommandStates can enable them
    // according to their wiring. Their triggered slot looks up the handler at trigger time, as the
    // button bar does.
    auto command = [this](QMenu *menu, const QString &caption, Command c, const char *name) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        commandActions_[c] = a;
        connect(a, &QAction::triggered, this, [this, c] {
            auto it = commandHandlers_.find(c);
            if (it != commandHandlers_.end() && it->second)
                it->second();
        });
        return a;
    };
    // Plain items are connected straight to a member slot and never pass through commandHandlers_.
    auto item = [](QMenu *menu, const QString &caption, const char *name) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };

    fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu_->setObjectName(QStringLiteral("File1"));
    QMenu *newMenu = fileMenu_->addMenu(QStringLiteral("&New"));
    newMenu->setObjectName(QStringLiteral("New1"));
    command(newMenu, QStringLiteral("From Template"), Command::NewFromTemplate, "NewFromTemplate1");
    command(newMenu, QStringLiteral("User Defined Layout"), Command::NewUserDefined, "NewUserDefinedLayout1");
    connect(item(fileMenu_, QStringLiteral("&Open"), "Open1"), &QAction::triggered, this, &TQMMainScreen::Open1Click);
    connect(item(fileMenu_, QStringLiteral("&Delete"), "Delete1"), &QAction::triggered, this,
            &TQMMainScreen::Delete1Click);
    fileMenu_->addSeparator();
    // The Save action is kept so SetChangesMade and SetButtons can enable it only while the design
    // has a file name.
    saveAction_ = item(fileMenu_, QStringLiteral("Save"), "mnuSave");
    saveAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(saveAction_, &QAction::triggered, this, &TQMMainScreen::mnuSaveClick);
    connect(item(fileMenu_, QStringLiteral("Save &As..."), "mnuSaveAs"), &QAction::triggered, this,
            &TQMMainScreen::mnuSaveAsClick);
    fileMenu_->addSeparator();
    mergeDataAction_ = item(fileMenu_, QStringLiteral("&Merge Data..."), "mnuMergeData");
    connect(mergeDataAction_, &QAction::triggered, this, &TQMMainScreen::mnuMergeDataClick);
    command(fileMenu_, QStringLiteral("&Print or Preview"), Command::PrintOrPreview, "PrintorPreview1");
    command(fileMenu_, QStringLiteral("Printer Fine &Tuning"), Command::PrinterFineTuning, "PrinterFineTuning1");
    command(fileMenu_, QStringLiteral("Printer &Setup"), Command::PrinterSetup, "PrinterSetup1");
    fileMenu_->addSeparator();
    connect(item(fileMenu_, QStringLiteral("E&xit"), "Exit1"), &QAction::triggered, this, &TQMMainScreen::Exit1Click);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    undoAction_ = item(edit, QStringLiteral("&Undo"), "mnuUndo");
    undoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(undoAction_, &QAction::triggered, this, &TQMMainScreen::UndoClick);
    redoAction_ = item(edit, QStringLiteral("&Redo"), "mnuRedo");
    redoAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redoAction_, &QAction::triggered, this, &TQMMainScreen::RedoClick);
    edit->addSeparator();
    selectAllAction_ = item(edit, QStringLiteral("Select &All"), "mnuSelectAll");
    selectAllAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(selectAllAction_, &QAction::triggered, this, &TQMMainScreen::SelectAllClick);
    edit->addSeparator();
    // The caption is only a placeholder; SetDefaultFontCaption rewrites it with the panel font.
    defaultFontAction_ = item(edit, QStringLiteral("&Default Font - "), "mnuDefaultFont");
    connect(defaultFontAction_, &QAction::triggered, this, &TQMMainScreen::mnuDefaultFontClick);
    // SetTemplateCaption renames this submenu with the current sheet's layout name.
    changeLayoutMenu_ = edit->addMenu(QStringLiteral("Change Label Layout"));
    changeLayoutMenu_->setObjectName(QStringLiteral("ChangeLabelLayout1"));
    command(changeLayoutMenu_, QStringLiteral("From Template"), Command::ChangeFromTemplate, "ChangeFromTemplate1");
    command(changeLayoutMenu_, QStringLiteral("User Defined Layout"), Command::ChangeUserDefined,
            "ChangeUserDefinedLayout1");

    // Undo and Redo buttons in the menu bar's corner, above the tool bar: the tool bar and the button bar have no
    // room left in the window's width
    auto *corner = new QWidget;
    corner->setObjectName(QStringLiteral("UndoBar"));
    auto *pair = new QHBoxLayout(corner);
    pair->setContentsMargins(0, 0, 6, 0);
    pair->setSpacing(2);
    auto history = [this, pair](const char *name, const char *icon, const QString &help) {
        auto *b = new QToolButton;
        b->setObjectName(QLatin1String(name));
        b->setIcon(Icon(icon));
        b->setIconSize(QSize(16, 16));
        b->setFixedSize(24, 20);
        b->setAutoRaise(true);
        AddWhatsThis(b, help);
        pair->addWidget(b);
        return b;
    };
    undoButton_ = history("UndoButton", "undo", QStringLiteral("Take back the last change to the design."));
    redoButton_ = history("RedoButton", "redo", QStringLiteral("Make again the change that was taken back last."));
    connect(undoButton_, &QToolButton::clicked, this, &TQMMainScreen::UndoClick);
    connect(redoButton_, &QToolButton::clicked, this, &TQMMainScreen::RedoClick);
    menuBar()->setCornerWidget(corner, Qt::TopRightCorner);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    command(help, QStringLiteral("&Contents"), Command::Contents, "Contents1");
    connect(item(help, QStringLiteral("&About"), "About1"), &QAction::triggered, this, &TQMMainScreen::About1Click);
    command(help, QStringLiteral("Frequently Asked Questions"), Command::FrequentlyAskedQuestions,
            "FrequentlyAskedQuestions1");
    help->addSeparator();
    showHintsAction_ = item(help, QStringLiteral("Show Hints"), "mnushowHints");
    showHintsAction_->setCheckable(true);
    // Hints start on; LoadPreferences then sets the stored choice.
    showHintsAction_->setChecked(true);
    connect(showHintsAction_, &QAction::triggered, this, &TQMMainScreen::mnushowHintsClick);
    command(help, QStringLiteral("Configuration Information"), Command::ConfigurationInformation,
            "ConfigurationInformation1");
}

QAction *TQMMainScreen::ChangeLayoutAction() const
{
    // The submenu's own action stands for the whole submenu, for enabling or hiding it from
    // outside.
    return changeLayoutMenu_->menuAction();
}

QToolButton *TQMMainScreen::ToolButton(TLPanelState state) const
{
    auto it = toolButtons_.find(state);
    // Returns null for a state that has no tool button.
    return it == toolButtons_.end() ? nullptr : it->second;
}

// --- commands wired elsewhere ---

void TQMMainScreen::WireCommand(Command command, std::function<void()> handler)
{
    // Wiring a command again replaces its handler. An empty std::function counts as unwired, and
    // the states are refreshed at once so the matching menu item and button follow.
    commandHandlers_[command] = std::move(handler);
    UpdateCommandStates();
}

QAction *TQMMainScreen::CommandAction(Command command) const
{
    auto it = commandActions_.find(command);
    return it == commandActions_.end() ? nullptr : it->second;
}

void TQMMainScreen::UpdateCommandStates()
{
    auto wired = [this](Command c) {
        auto it = commandHandlers_.find(c);
        return it != commandHandlers_.end() && it->second;
    };
    for (auto &[c, action] : commandActions_) {
        // Print or Preview, Fine Tuning and Setup also need printersPresent_, which stays false
        // until FirstActivation has looked for printers.
        const bool printing = c == Command::PrintOrPreview || c == Command::PrinterFineTuning
                              || c == Command::PrinterSetup;
        action->setEnabled(wired(c) && (!printing || printersPresent_));
    }
    // The three push buttons are not in commandActions_, so their enabled state is set here
    // separately.
    printNow_->setEnabled(wired(Command::PrintOrPreview) && printersPresent_);
    assistButton_->setEnabled(wired(Command::QuickTips));
    helpButton_->setEnabled(wired(Command::Help));
}

// --- state shown ---

void TQMMainScreen::SetLayout(const TLabelLayout &layout)
{
    // The layout is kept only after CutLayoutTexts and MainWindowLayout, the same pair
    // ReadLabelFile and LoadDefaultTemplateValues use.
    layout_ = MainWindowLayout(CutLayoutTexts(layout));
}

bool TQMMainScreen::ShowHints() const
{
    return showHintsAction_->isChecked();
}

// Cancel shows only while there are changes. The save button reads "Save As" while the design is
// untitled and appears only when modified. The Save menu item follows whether there is a file
// name, not whether there are changes.
void TQMMainScreen::SetChangesMade(bool value)
{
    modified_ = value;
    cancelButton_->setVisible(value);
    saveButton_->setText(fileName_.isEmpty() ? QStringLiteral("&Save As") : QStringLiteral("&Save"));
    saveAction_->setEnabled(!fileName_.isEmpty());
    saveButton_->setVisible(modified_);
}

void TQMMainScreen::SetButtons()
{
    saveAction_->setEnabled(!fileName_.isEmpty());
    // The title shows only the file's name, without its folder.
    setWindowTitle(fileName_.isEmpty() ? QStringLiteral("Quillmark")
                                       : QStringLiteral("Quillmark - ") + QFileInfo(fileName_).fileName());
    UpdateCommandStates();
    closeButton_->setVisible(true);
}

void TQMMainScreen::SetTemplateCaption()
{
    // The stored name "USER DEFINED" is shown as "User Defined". Any & in a layout name is escaped
    // so it is not taken as an access key.
    const QString name = layout_.LayoutName != QLatin1String("USER DEFINED") ? layout_.LayoutName
                                                                             : QStringLiteral("User Defined");
    changeLayoutMenu_->setTitle(QStringLiteral("Change Label Layout    (") + MenuText(name) + QLatin1Char(')'));
}

void TQMMainScreen::SetDefaultFontCaption()
{
    const TFont &font = panel_->PanelFont();
    // For Arial 12 bold the caption reads "Default Font: Arial, 12 pt , bold". Underline is kept
    // in the font but never shown here.
    QString caption = QStringLiteral("Default Font: ") + font.Name() + QStringLiteral(", ")
                      + QString::number(font.Size()) + QStringLiteral(" pt ");
    if (font.Style().testFlag(fsBold))
        caption += QStringLiteral(", bold");
    if (font.Style().testFlag(fsItalic))
        caption += QStringLiteral(", italic");
    defaultFontAction_->setText(MenuText(caption));
}

void TQMMainScreen::SetArtButton()
{
    showArt_->setEnabled(!layout_.ArtName.isEmpty());
}

void TQMMainScreen::LoadDefaultTemplateValues()
{
    layout_ = MainWindowLayout(DefaultLayout());
}

// --- preferences ---

void TQMMainScreen::LoadPreferences()
{
    // All settings are kept in settings_, so SavePreferences writes back the fields this window
    // does not touch, such as the last open and save folders, as they are.
    settings_ = LoadSettings();
    TFont &font = panel_->PanelFont();
    font.SetName(settings_.DefaultFontName);
    font.SetSize(settings_.DefaultFontSize);
    TFontStyles style;
    style.setFlag(fsBold, settings_.DefaultFontBold);
    style.setFlag(fsItalic, settings_.DefaultFontItalic);
    style.setFlag(fsUnderline, settings_.DefaultFontUnderline);
    font.SetStyle(style);
    showHintsAction_->setChecked(settings_.ShowHints);
}

// This also persists the last open and save folders that Open1Click and SaveAs store in settings_.
// A failed write is reported once and not retried.
void TQMMainScreen::SavePreferences()
{
    const TFont &font = panel_->PanelFont();
    settings_.DefaultFontName = font.Name();
    settings_.DefaultFontSize = font.Size();
    settings_.DefaultFontBold = font.Style().testFlag(fsBold);
    settings_.DefaultFontItalic = font.Style().testFlag(fsItalic);
    settings_.DefaultFontUnderline = font.Style().testFlag(fsUnderline);
    settings_.ShowHints = showHintsAction_->isChecked();
    QString error;
    if (!SaveSettings(settings_, &error))
        Messages::Get().Information(error);
}

// --- recent files ---

void TQMMainScreen::RebuildRecentMenu()
{
    // The old actions are deleted later, not at once. This rebuild can run inside a recent item's
    // own triggered signal, through RecentFileClick and StoreRecentFiles, and deleting at once
    // would destroy the sender in mid-emit.
    for (QAction *a : recentActions_) {
        fileMenu_->removeAction(a);
        a->deleteLater();
    }
    recentActions_.clear();
    if (recentSeparator_) {
        fileMenu_->removeAction(recentSeparator_);
        recentSeparator_->deleteLater();
        recentSeparator_ = nullptr;
    }
    if (recentFiles_.isEmpty())
        return;
    recentSeparator_ = fileMenu_->addSeparator();
    for (int i = 0; i < recentFiles_.size(); ++i) {
        const QString name = recentFiles_[i];
        // Items read "&1 <path>", "&2 <path>" and so on, giving access keys 1, 2 and onward. The
        // path uses native separators and has its & escaped, while the action data keeps the name
        // as stored.
        QAction *a = fileMenu_->addAction(QStringLiteral("&%1 ").arg(i + 1)
                                          + MenuText(QDir::toNativeSeparators(name)));
        a->setData(name);
        // The name is captured by value, so the slot is independent of later changes to
        // recentFiles_.
        connect(a, &QAction::triggered, this, [this, name] { RecentFileClick(name); });
        recentActions_ << a;
    }
}

void TQMMainScreen::StoreRecentFiles()
{
    QString error;
    // A failed write is reported, but the menu is still rebuilt from the list in memory.
    if (!SaveRecentFiles(recentFiles_, &error))
        Messages::Get().Information(error);
    RebuildRecentMenu();
}

void TQMMainScreen::RememberRecentFile(QString fileName)
{
    AddRecentFile(recentFiles_, fileName);
    StoreRecentFiles();
}

void TQMMainScreen::RecentFileClick(QString fileName)
{
    // Cancel leaves the design and the list as they were
    if (!CheckSaveNeeded())
        return;
    // The name is taken off the list first. A successful OpenLabelFile adds it again through
    // RememberRecentFile, while a missing or unreadable file stays off.
    RemoveRecentFile(recentFiles_, fileName);
    StoreRecentFiles();
    if (QFileInfo(fileName).isFile())
        OpenLabelFile(fileName);
    else
        Messages::Get().Information(fileName + QStringLiteral(" no longer exists"));
}

// --- label files ---

bool TQMMainScreen::CheckSaveNeeded()
{
    // Edits the history has not yet captured are recorded first, before modified_ is consulted.
    history_->CaptureNow();
    if (!modified_)
        return true;
    switch (Messages::Get().Ask(QStringLiteral("Save"), QStringLiteral("Save changes?"))) {
    case Messages::Answer::No:
        return true;
    case Messages::Answer::Cancel:
        return false;
    case Messages::Answer::Yes:
        break;
    }
    // a save dialog closed without a name keeps the design, as Cancel in the question does
    if (fileName_.isEmpty())
        return SaveAs() == SaveOutcome::Saved;
    // SaveLabelFile reports its own error. Returning false stops the caller's open, exit or close.
    if (!SaveLabelFile(fileName_))
        return false;
    SetChangesMade(false);
    return true;
}

bool TQMMainScreen::SaveLabelFile(const QString &fileName)
{
    // The objects are written at 100% zoom. The previous zoom is restored afterwards, whether or
    // not the write succeeded.
    const float zoom = panel_->ZoomFactor();
    if (zoom != 1.0f)
        panel_->SetZoom(1.0f);
    RemoveObjectsOutside();
    QString error;
    try {
        // Only this copy gets the stored form of the merge file name for the target file; merge_
        // itself is left unchanged.
        TMergeSource stored = merge_;
        stored.FileName = StoredMergeFileName(merge_.FileName, fileName);
        TKLabelObjectFiler().SaveLabelFile(*panel_, fileName, CutLayoutTexts(layout_), &stored);
    } catch (const EStreamError &e) {
        error = e.Message();
    } catch (const std::exception &e) {
        error = QStringLiteral("Cannot create file %1").arg(fileName);
    }
    panel_->SetZoom(zoom);
    // Pending events run here, so the panel repaints at the restored zoom before any message box
    // opens.
    QCoreApplication::processEvents();
    if (!error.isEmpty()) {
        Messages::Get().Information(error);
        return false;
    }
    // what was written is the saved state: undoing past it marks the design changed again
    mergeSaved_ = merge_;
    history_->ChangeReported();
    history_->CaptureNow();
    history_->MarkSaved();
    return true;
}

void TQMMainScreen::SetMergeSource(const TMergeSource &source)
{
    // The source is resolved against the current label file name. An unchanged source returns
    // early, with no reload and no change to the modified state.
    const TMergeSource absolute = WithAbsolutePath(source, fileName_);
    if (absolute == merge_)
        return;
    merge_ = absolute;
    ReloadMergeData();
    SetChangesMade(merge_ != mergeSaved_ || !history_->AtSavedState());
}

bool TQMMainScreen::ReloadMergeData()
{
    // The old records and problem text are cleared first, so an unset or unreadable source never
    // leaves stale data behind. It returns false when no source is set.
    mergeTable_.Clear();
    mergeProblem_.clear();
    if (!merge_.IsSet())
        return false;
    return LoadMergeData(merge_, fileName_, &mergeTable_, &mergeProblem_);
}

bool TQMMainScreen::ReadLabelFile(const QString &fileName)
{
    panel_->DeleteAllObjects();
    // The loader starts from a copy of the current layout. layout_ itself is replaced only after
    // the read and the size check succeed.
    TLabelLayout record = layout_;
    TMergeSource merge;
    try {
        TKLabelObjectFiler().LoadLabelFile(this, *panel_, fileName, record, &merge);
    } catch (const std::exception &) {
        return false;
    }
    // A file whose label height or width is NaN, negative or above kMaxLabelInches is rejected
    // like an unreadable one.
    if (!LayoutSizeUsable(record))
        return false;
    // The merge source is resolved against the file just read and taken as the saved merge state,
    // so opening never counts as a merge change.
    merge_ = WithAbsolutePath(merge, fileName);
    mergeSaved_ = merge_;
    ReloadMergeData();
    layout_ = MainWindowLayout(record);
    SetLabelSizeFromInches(layout_.LabelShape, static_cast<float>(layout_.LabelHeight),
                           static_cast<float>(layout_.LabelWidth));
    panel_->RehookObjects();
    return true;
}

void TQMMainScreen::OpenLabelFile(QString fileName)
{
    // While busy_ is set, LabelPanelChangeEvent ignores the changes loading makes to the panel.
    busy_ = true;
    panel_->DeleteAllObjects();
    const float zoom = panel_->ZoomFactor();
    if (zoom != 1.0f)
        panel_->SetZoom(1.0f);
    TKHandle &handle = panel_->Handle();
    // The panel's handle is moved to just right of the panel's width, keeping its top and size,
    // before the new objects arrive.
    handle.SetBounds(panel_->width() + 1, handle.Top(), handle.Width(), handle.Height());

    if (ReadLabelFile(fileName)) {
        fileName_ = fileName;
        RememberRecentFile(fileName);
    } else {
        // a damaged or foreign file is not kept half-read: saving over it would lose the rest
        panel_->DeleteAllObjects();
        LoadDefaultTemplateValues();
        SetLabelSizeFromInches(layout_.LabelShape, static_cast<float>(layout_.LabelHeight),
                               static_cast<float>(layout_.LabelWidth));
        fileName_.clear();
        merge_ = TMergeSource();
        mergeSaved_ = merge_;
        ReloadMergeData();
        Messages::Get().Information(QStringLiteral("Unable to open ") + fileName
                                    + QStringLiteral(". Possibly corrupted, posibly not a Quillmark file"));
    }

    // Whether the read worked or not, the design starts unmodified.
    SetChangesMade(false);
    QCoreApplication::processEvents();
    busy_ = false;
    // a design whose data file has gone opens all the same, and says so
    if (merge_.IsSet() && !mergeProblem_.isEmpty())
        Messages::Get().Information(QStringLiteral("The merge data of %1 cannot be read:\r%2\rThe design opened "
                                                   "without its records: choose the data file again with File > "
                                                   "Merge Data..., or remove it there.")
                                        .arg(QFileInfo(fileName_).fileName(), mergeProblem_));
    SetButtons();
    panel_->SetZoom(zoom);
    panel_->update();
    SetTemplateCaption();
    SetArtButton();
    // The art toggle is checked whenever the layout has art, so each opened file shows its art at
    // first.
    showArt_->setChecked(showArt_->isEnabled());
    DoDrawArt();
    // The history restarts at the design as opened, so there is nothing to undo across files.
    history_->Reset(true);
}

void TQMMainScreen::SetLabelSizeFromInches(const QString &shape, float height, float width)
{
    const float zoom = panel_->ZoomFactor();
    if (zoom != 1.0f)
        panel_->SetZoom(1.0f);
    const int ppi = ScreenPPI();
    // The sides are converted at zoom 1: pixels are round(ppi × inches), capped at round(ppi ×
    // kMaxLabelInches). A non-finite or non-positive size gives 0. For example, at 96 ppi, 2.625
    // in gives 252 px and 1 in gives 96 px.
    const long long limit = Round(static_cast<long double>(ppi) * kMaxLabelInches);
    auto pixels = [ppi, limit](float inches) {
        if (!std::isfinite(inches) || inches <= 0)
            return 0;
        return static_cast<int>(std::min(limit, Round(static_cast<long double>(ppi) * inches)));
    };
    const int h = pixels(height);
    const int w = pixels(width);
    // The panel is reshaped and its change fired only when the pixel size or the shape code
    // differs from last time. A code other than RR, SR or EL keeps the panel's current shape but
    // still resizes it.
    if (!(h == panel_->height() && w == panel_->width() && shape == lastShape_)) {
        if (shape == QLatin1String("RR"))
            panel_->SetShape(lsRoundRect);
        else if (shape == QLatin1String("SR"))
            panel_->SetShape(lsRectangle);
        else if (shape == QLatin1String("EL"))
            panel_->SetShape(lsEllipse);
        panel_->resize(w, h);
        panel_->FireLabelChanged();
    }
    lastShape_ = shape;
    panel_->SetZoom(zoom);
    panel_->update();
}

void TQMMainScreen::DoDrawArt()
{
    if (showArt_->isChecked() && !layout_.ArtName.isEmpty()) {
        const long double zoom = panel_->ZoomFactor();
        // The art is sized to the label at 100%: the panel's size is divided by the zoom and
        // truncated. For example, a 378x252 panel at 1.5 asks for 252x168, at the ratio of the
        // panel's screen.
        const int h = static_cast<int>(Trunc(panel_->height() / zoom));
        const int w = static_cast<int>(Trunc(panel_->width() / zoom));
        panel_->SetPicture(ArtPicture(layout_.ArtName, w, h, panel_->devicePixelRatioF()));
    } else {
        // A null image removes the art from the panel.
        panel_->SetPicture(QImage());
    }
    panel_->update();
}

QString TQMMainScreen::ChooseFile(const FileRequest &request)
{
    // When FileChooser is set, it answers every request and no dialog is shown.
    if (FileChooser)
        return FileChooser(request);
    QFileDialog dialog(this, request.title, request.dir, request.filter);
    if (request.kind == FileRequest::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(request.defaultSuffix);
        if (!request.proposedName.isEmpty())
            dialog.selectFile(request.proposedName);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Open and Delete both take an existing file only; Delete requests come through this
        // branch too.
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Cancelling the dialog yields an empty string, which every caller treats as "do nothing".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void TQMMainScreen::Open1Click()
{
    if (!CheckSaveNeeded())
        return;
    FileRequest request;
    request.kind = FileRequest::Open;
    request.title = QStringLiteral("Open Label File");
    request.dir = settings_.FileOpenLastPath;
    request.filter = QStringLiteral("Quillmark File (*.qm *.QM *.Qm *.qM)");
    const QString name = ChooseFile(request);
    if (name.isEmpty())
        return;
    // The folder is remembered even when the chosen file is then refused as not a label file.
    settings_.FileOpenLastPath = QFileInfo(name).absolutePath();
    if (!IsLabelFileName(name))
        Messages::Get().Information(QStringLiteral("Must be a QM (Quillmark) file"));
    else
        OpenLabelFile(name);
}

void TQMMainScreen::Delete1Click()
{
    // Deleting does not touch the design, so no save question comes first. The dialog starts in
    // the home folder, not the last used one.
    FileRequest request;
    request.kind = FileRequest::Delete;
    request.title = QStringLiteral("Delete Label File");
    request.dir = HomeDir();
    request.filter = QStringLiteral("Quillmark File (*.qm *.QM *.Qm *.qM)");
    const QString name = ChooseFile(request);
    if (name.isEmpty())
        return;
    if (!IsLabelFileName(name)) {
        Messages::Get().Information(QStringLiteral("Must be a QM (Quillmark) file"));
        return;
    }
    if (Messages::Get().Confirm(QStringLiteral("CONFIRM"), QStringLiteral("Delete ") + name + QStringLiteral("?")))
        QFile::remove(name);
}

void TQMMainScreen::mnuSaveClick()
{
    // Objects outside the label are removed even when the design is untitled and nothing is
    // written.
    RemoveObjectsOutside();
    if (fileName_.isEmpty()) {
        QApplication::beep();
        return;
    }
    if (SaveLabelFile(fileName_))
        SetChangesMade(false);
}

void TQMMainScreen::mnuSaveAsClick()
{
    SaveAs();
}

TQMMainScreen::SaveOutcome TQMMainScreen::SaveAs()
{
    SaveOutcome outcome = SaveOutcome::Cancelled;
    RemoveObjectsOutside();
    FileRequest request;
    request.kind = FileRequest::Save;
    request.title = QStringLiteral("Save Label File");
    request.dir = settings_.FileSaveLastPath;
    request.filter = QStringLiteral("QM File (*.QM *.qm)");
    request.defaultSuffix = QStringLiteral("QM");
    // An untitled design proposes a free QM####.QM name from the home folder. A titled one
    // proposes its own file name in the last save folder.
    request.proposedName = fileName_.isEmpty() ? ProposedLabelFileName(HomeDir()) : QFileInfo(fileName_).fileName();
    const QString name = ChooseFile(request);
    if (!name.isEmpty()) {
        settings_.FileSaveLastPath = QFileInfo(name).absolutePath();
        const QString previous = fileName_;
        // The new name is set before writing so that SetChangesMade and RememberRecentFile see it
        // on success. The previous name comes back on failure.
        fileName_ = name;
        if (SaveLabelFile(name)) {
            SetChangesMade(false);
            RememberRecentFile(name);
            outcome = SaveOutcome::Saved;
        } else {
            // a file that could not be written does not become the design's file
            fileName_ = previous;
            outcome = SaveOutcome::Failed;
        }
    }
    // The window title and command states are refreshed in every outcome, including Cancelled.
    SetButtons();
    return outcome;
}

void TQMMainScreen::SaveButtonClick()
{
    if (fileName_.isEmpty())
        mnuSaveAsClick();
    else
        mnuSaveClick();
}

void TQMMainScreen::Exit1Click()
{
    if (!CheckSaveNeeded())
        return;
    // saveAsked_ tells closeEvent that the save question has already been answered. It is cleared
    // again once close() returns, including when the close was refused.
    saveAsked_ = true;
    close();
    saveAsked_ = false;
}

void TQMMainScreen::CloseButtonClick()
{
    Exit1Click();
}

void TQMMainScreen::closeEvent(QCloseEvent *event)
{
    // closing from the window frame asks too, so changes are never dropped without a question
    if (!saveAsked_ && !CheckSaveNeeded()) {
        event->ignore();
        return;
    }
    // Preferences and window placement are stored on every accepted close. The window hides before
    // the event is accepted.
    SavePreferences();
    StorePlacement();
    hide();
    event->accept();
}

void TQMMainScreen::CancelButtonClick()
{
    // A titled design is read again from disk. An untitled one only loses its objects and keeps
    // its current layout.
    if (!Messages::Get().Confirm(QStringLiteral("CANCEL"), QStringLiteral("Cancel all changes?")))
        return;
    panel_->DeleteAllObjects();
    if (!fileName_.isEmpty())
        OpenLabelFile(fileName_);
    history_->Reset(true);
    SetChangesMade(false);
    panel_->update();
}

void TQMMainScreen::mnuDefaultFontClick()
{
    // The dialog works on a copy, so cancelling it leaves the panel font untouched. The note below
    // is shown either way.
    TFont font;
    font.Assign(panel_->PanelFont());
    if (Editors::Get().ChooseFont(font)) {
        panel_->PanelFont().Assign(font);
        SetDefaultFontCaption();
        SavePreferences();
    }
    Messages::Get().Information(QStringLiteral("Note: the default font is used for NEW objects only.\n"
                                               "To change the font of an existing object, click it\n"
                                               "with the RIGHT MOUSE BUTTON and select FONT"));
}

// --- zoom, tools, toggles ---

void TQMMainScreen::ApplyZoom(float zoom)
{
    // The selection is cleared before zooming, and busy_ keeps the zoom's panel changes from
    // marking the design changed. The caption comes from the panel's actual factor, rounded: 1.1
    // shows "110%" and 0.8999 shows "90%".
    busy_ = true;
    panel_->ClearSelection();
    panel_->SetZoom(zoom);
    zoomCaption_->setText(QString::number(Round(static_cast<long double>(panel_->ZoomFactor()) * 100))
                          + QLatin1Char('%'));
    QCoreApplication::processEvents();
    busy_ = false;
}

void TQMMainScreen::ZoomSpinnerUpClick()
{
    ApplyZoom(ZoomStepUp(panel_->ZoomFactor()));
}

void TQMMainScreen::ZoomSpinnerDownClick()
{
    ApplyZoom(ZoomStepDown(panel_->ZoomFactor()));
}

void TQMMainScreen::ShowGridClick()
{
    // By the time clicked is emitted, Qt has already flipped the check state.
    panel_->SetShowGrid(showGrid_->isChecked());
}

void TQMMainScreen::SnapToGridClick()
{
    panel_->SetSnapToGrid(snapToGrid_->isChecked());
}

void TQMMainScreen::ShowArtClick()
{
    DoDrawArt();
}

void TQMMainScreen::SelectTool(TLPanelState state)
{
    // An unavailable tool is ignored, leaving both the panel state and the checked button as they
    // were.
    if (!TKQuillmarkPanel32::ToolAvailable(state))
        return;
    panel_->SetPanelState(state);
    if (QToolButton *b = ToolButton(state))
        b->setChecked(true);
}

void TQMMainScreen::LabelPanelChangeEvent()
{
    // Changes made while busy_ is set are ignored. Otherwise the design is marked changed and the
    // history told, so it captures the edit as a step.
    if (busy_)
        return;
    SetChangesMade(true);
    history_->ChangeReported();
}

void TQMMainScreen::UndoClick()
{
    history_->Undo();
}

void TQMMainScreen::RedoClick()
{
    history_->Redo();
}

void TQMMainScreen::SelectAllClick()
{
    panel_->SelectAll();
    panel_->update();
}

void TQMMainScreen::UpdateUndoCommands()
{
    const QUndoStack &stack = history_->Stack();
    // The menu text is "&Undo <step>" with the step's & escaped, or just "&Undo" when nothing can
    // be undone. The button tool tip uses the unescaped step, and the button may be null.
    const auto show = [](QAction *action, QToolButton *button, bool can, const QString &verb, const QString &step) {
        action->setEnabled(can);
        action->setText(QLatin1Char('&') + verb + (can ? QLatin1Char(' ') + MenuText(step) : QString()));
        if (button) {
            button->setEnabled(can);
            button->setToolTip(can ? verb + QLatin1Char(' ') + step : verb);
        }
    };
    show(undoAction_, undoButton_, stack.canUndo(), QStringLiteral("Undo"), stack.undoText());
    show(redoAction_, redoButton_, stack.canRedo(), QStringLiteral("Redo"), stack.redoText());
}

void TQMMainScreen::ApplyHistoryLayout(const TLabelLayout &layout)
{
    // A restored layout goes through the same resize, caption and art steps as opening a file. The
    // file name and the merge source are left alone.
    SetLayout(layout);
    SetLabelSizeFromInches(layout_.LabelShape, static_cast<float>(layout_.LabelHeight),
                           static_cast<float>(layout_.LabelWidth));
    SetTemplateCaption();
    SetArtButton();
    showArt_->setChecked(showArt_->isEnabled());
    DoDrawArt();
}

void TQMMainScreen::RemoveObjectsOutside()
{
    // the changes made before are a step of their own
    history_->CaptureNow();
    panel_->RemoveObjectsOutside();
    history_->ChangeReported();
    history_->CaptureNow();
}

void TQMMainScreen::LabelPanelDroppedObjectEvent(const TRect &)
{
    panel_->SetPanelState(psPointing);
    toolButtons_[psPointing]->setChecked(true);
}

// --- help ---

void TQMMainScreen::mnushowHintsClick()
{
    // the action's check mark has already been toggled by the click
    SavePreferences();
}

void TQMMainScreen::About1Click()
{
    TSplashform box(this);
    box.adjustSize();
    // When the window has no screen, an empty rectangle is passed to CentreDialog. AboutRunner,
    // when set, replaces the modal exec.
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect();
    box.move(CentreDialog(QRect(box.pos(), box.size()), geometry(), isMaximized(), screen));
    if (AboutRunner)
        AboutRunner(box);
    else
        box.exec();
}

// --- activation, placement, keys ---

QString TQMMainScreen::PlacementSectionName() const
{
    return PlacementSection(QStringLiteral("TQMMainScreen"), ppi_);
}

void TQMMainScreen::ApplyPlacement()
{
    // If the window has no screen, a 1024x768 screen is assumed. The smallest allowed size is the
    // larger of the size hint and the set minimum.
    const WindowPlacement stored = LoadPlacement(PlacementSectionName(), false);
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, 1024, 768);
    const PlacementPlan plan = PlanRestore(stored, PlacementFromRect(geometry()), screen,
                                           minimumSizeHint().expandedTo(minimumSize()));
    if (plan.Maximize) {
        showMaximized();
        return;
    }
    setGeometry(RectFromPlacement(plan.Rect));
    show();
}

void TQMMainScreen::StorePlacement()
{
    QString error;
    // normalGeometry is stored together with the maximized flag, so a maximized window keeps its
    // restored size as well.
    if (!SavePlacement(PlacementSectionName(), PlacementFromRect(normalGeometry(), isMaximized()), &error))
        Messages::Get().Information(error);
}

void TQMMainScreen::FirstActivation()
{
    // This runs only once. The panel stays hidden while a file loads, and change events are hooked
    // only from here on. A start file takes precedence over the most recent file, then the size,
    // art and printers are set up before the history restarts.
    if (activated_)
        return;
    activated_ = true;
    ApplyPlacement();
    QCoreApplication::processEvents();
    panel_->hide();
    SetChangesMade(false);
    panel_->LabelChangedEvent = [this](QObject *) { LabelPanelChangeEvent(); };
    saveButton_->hide();
    if (!startFile_.isEmpty()) {
        // The start file must have a .QM suffix and exist as a file. It is opened by its absolute
        // path, which also goes onto the recent list.
        if (!IsLabelFileName(startFile_))
            Messages::Get().Information(QStringLiteral("Must be a QM (Quillmark) file"));
        else if (!QFileInfo(startFile_).isFile())
            Messages::Get().Information(QStringLiteral("Cannot open file %1").arg(startFile_));
        else
            OpenLabelFile(QFileInfo(startFile_).absoluteFilePath());
    } else if (!recentFiles_.isEmpty()) {
        // a copy: opening moves the name to the top of this very list
        const QString recent = recentFiles_.constFirst();
        if (QFileInfo(recent).isFile())
            OpenLabelFile(recent);
    }
    // busy_ is set again because OpenLabelFile cleared it, and resizing the panel must not mark
    // the design changed.
    busy_ = true;
    SetLabelSizeFromInches(layout_.LabelShape, static_cast<float>(layout_.LabelHeight),
                           static_cast<float>(layout_.LabelWidth));
    SetTemplateCaption();
    SetArtButton();
    showArt_->setChecked(showArt_->isEnabled());
    DoDrawArt();
    SetChangesMade(false);
    panel_->show();
    FitScrollContents();
    QCoreApplication::processEvents();
    // The printer engine is created only once printers are found. Until now the print commands
    // stayed disabled.
    printersPresent_ = !AvailablePrinters().isEmpty();
    if (printersPresent_)
        printerEngine_ = std::make_unique<TReportPrinter>();
    SetChangesMade(false);
    SetButtons();
    busy_ = false;
    history_->Reset(true);
}

void TQMMainScreen::BringForward()
{
    // A minimized window is restored before it is raised, otherwise raising would not show it.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TQMMainScreen::OpenFromAnotherStart(const QString &fileName)
{
    // The file is refused while a modal dialog is open or the window is busy. The design is then
    // untouched and no save question is asked.
    if (QApplication::activeModalWidget() || busy_) {
        // a dialog or a print run is in the way: the design cannot be replaced under it
        Messages::Get().Information(QStringLiteral("Close the open dialog first, then open ") + fileName);
        return;
    }
    if (!CheckSaveNeeded())
        return;
    if (QFileInfo(fileName).isFile())
        OpenLabelFile(fileName);
    else
        Messages::Get().Information(fileName + QStringLiteral(" does not exist"));
}

void TQMMainScreen::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The first activation is deferred by a zero timer, so it runs from the event loop after this
    // event has been handled. The activated_ flag makes any further queued calls return at once.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activated_)
        QTimer::singleShot(0, this, &TQMMainScreen::FirstActivation);
}

void TQMMainScreen::FitScrollContents()
{
    // The contents are the panel's position plus its size plus the 21 and 20 pixel margins. For
    // example, a 252x168 panel at (21, 20) gives 294x208.
    scrollContents_->resize(panel_->x() + panel_->width() + 21, panel_->y() + panel_->height() + 20);
}

bool TQMMainScreen::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Moving or resizing the panel refits the contents. The event is not consumed, so the panel
    // still handles it.
    if (watched == panel_ && (type == QEvent::Resize || type == QEvent::Move)) {
        FitScrollContents();
        return false;
    }
    if (type == QEvent::ToolTip)
        return !ShowHints();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Only key events of enabled widgets in this window are handled here; keys in dialogs, which
    // are separate windows, pass untouched.
    if (!widget || widget->window() != this || !isEnabled())
        return false;
    // a key event a control left unused travels on to its parents: act on its first receiver only
    const bool passedOn = event == lastKeyEvent_ && lastKeyReceiver_ && widget != lastKeyReceiver_
                          && widget->isAncestorOf(lastKeyReceiver_);
    lastKeyEvent_ = event;
    lastKeyReceiver_ = widget;
    if (passedOn)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::KeyRelease) {
        // Zooming acts on the keypad's plus and minus only, on release and not on auto-repeat, so
        // each keystroke steps once. The main keyboard's keys pass through.
        if (key->modifiers().testFlag(Qt::KeypadModifier) && !key->isAutoRepeat()) {
            if (key->key() == Qt::Key_Plus)
                ZoomSpinnerUpClick();
            else if (key->key() == Qt::Key_Minus)
                ZoomSpinnerDownClick();
        }
        return false;
    }
    // Page Up and Page Down move the scroll bar by its single step, and Home and End jump to its
    // ends. The event is then consumed.
    QScrollBar *bar = scrollBox_->verticalScrollBar();
    switch (key->key()) {
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    case Qt::Key_Home:
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        return true;
    case Qt::Key_End:
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // the save button is the window's default button, for every control but the panel and the buttons
        if (watched != panel_ && !qobject_cast<QAbstractButton *>(widget) && !saveButton_->isHidden()) {
            SaveButtonClick();
            return true;
        }
        break;
    case Qt::Key_Escape:
        // and the cancel button its cancel button
        if (watched != panel_ && !cancelButton_->isHidden()) {
            CancelButtonClick();
            return true;
        }
        break;
    default:
        break;
    }
    // the panel runs its own key commands when it has the focus; elsewhere the window hands them on
    if (watched != panel_ && !key->isAutoRepeat()) {
        history_->BeginAction();
        panel_->PanelKeyDown(key->key(), key->modifiers());
        history_->EndAction();
    }
    return false;
}

} // namespace qm
