// The user-defined layout editor: unit conversion, paper and shape codes, validation and the dialog.
#include "files/Edittpl.h"

#include "files/DialogButtons.h"

#include "platform/Help.h"
#include "platform/Messages.h"
#include "platform/SettingsFile.h"
#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {
namespace {

// These tables run in parallel by index with the paper drop-down's entries. For example, index 3
// is "A4L", 11.69 x 8.27 inches.
const char *const kPaperCodes[] = {"LTR", "LTRL", "A4", "A4L", "A5"};
const char *const kShapeCodes[] = {"RR", "SR", "EL"};
const QSizeF kPaperInches[] = {{8.5, 11}, {11, 8.5}, {8.27, 11.69}, {11.69, 8.27}, {5.82, 8.27}};

// The number of decimals the boxes show in each unit.
constexpr int kInchDecimals = 3;
constexpr int kMMDecimals = 2;

// Whether the widget is the box or part of it (its line edit holds the focus).
bool HasFocusIn(const QWidget *box)
{
    // Focus held by the spin box's inner line edit also counts.
    const QWidget *f = QApplication::focusWidget();
    return f && (f == box || box->isAncestorOf(f));
}

} // namespace

double InchesToMM(double inches)
{
    return inches * kMillimetresPerInch;
}

double MMToInches(double millimetres)
{
    return millimetres * kInchesPerMillimetre;
}

double MMToRoundedInches(double millimetres)
{
    // Rounds through text to the 3 decimals the inch boxes show, so 0.3937… inches becomes 0.394.
    return QString::number(MMToInches(millimetres), 'f', 3).toDouble();
}

int PaperIndexForCode(const QString &code)
{
    // An unknown paper code falls back to index 0, Letter.
    for (int i = 0; i < 5; ++i)
        if (code == QLatin1String(kPaperCodes[i]))
            return i;
    return 0;
}

QString PaperCodeForIndex(int index)
{
    return QString::fromLatin1(kPaperCodes[index >= 0 && index < 5 ? index : 0]);
}

int ShapeIndexForCode(const QString &code)
{
    // Any code other than "RR" or "SR" maps to index 2. ShapeCodeForIndex, by contrast, maps an
    // out-of-range index to "RR".
    if (code == QLatin1String("RR"))
        return 0;
    if (code == QLatin1String("SR"))
        return 1;
    return 2;
}

QString ShapeCodeForIndex(int index)
{
    return QString::fromLatin1(kShapeCodes[index >= 0 && index < 3 ? index : 0]);
}

QSizeF PaperSizeInches(int index)
{
    return kPaperInches[index >= 0 && index < 5 ? index : 0];
}

QString ValidateUserLayout(const UserLayoutValues &v)
{
    // Checks run in order, and the first failure's message is returned; an empty string means the
    // values pass.
    if (v.LabelHeight < 0.3)
        return QStringLiteral("Label Height must be at least .3 inches (or 7mm)");
    // Written as "not at least", so a NaN width also fails here.
    if (!(v.LabelWidth >= 0.5))
        return QStringLiteral("Label Width must be at least .5 inch (or 13mm)");
    // Pitch is checked only when there are two or more labels in that direction. With 1 across, a
    // pitch of 0 passes.
    if (v.NumAcross >= 2 && v.LabelWidth > v.HorzPitch)
        return QStringLiteral("Horizontal Pitch must be at least = Label Width");
    if (v.NumDown >= 2 && v.LabelHeight > v.VertPitch)
        return QStringLiteral("Vertical Pitch must be at least = Label Height");
    if (v.PageWidth < 0.3)
        return QStringLiteral("Page Width must be at least .3 inch");
    if (v.PageHeight < 0.3)
        return QStringLiteral("Page Height must be at least .3 inches");
    // what the editor accepts, every reader of label files accepts too
    TLabelLayout layout;
    ApplyUserLayout(layout, v);
    return LayoutProblem(layout);
}

namespace {

QString InchText(double inches)
{
    // Six significant digits with trailing zeros dropped: 2.5 gives "2.5" and 16 gives "16".
    return QString::number(inches, 'g', 6);
}

// A caption paired with a pointer to a float member, so one loop can read or write any length
// field.
struct EditorLength {
    const char *caption;
    float UserLayoutValues::*field;
};

// The eight lengths, which drive both the clamping in HeldUserValues and the lines in
// UserLayoutLimits.
constexpr EditorLength kEditorLengths[] = {
    {"Label Height", &UserLayoutValues::LabelHeight}, {"Label Width", &UserLayoutValues::LabelWidth},
    {"Top Margin", &UserLayoutValues::TopMargin},     {"Left Margin", &UserLayoutValues::LeftMargin},
    {"Horizontal Pitch", &UserLayoutValues::HorzPitch}, {"Vertical Pitch", &UserLayoutValues::VertPitch},
    {"Page Width", &UserLayoutValues::PageWidth},     {"Page Height", &UserLayoutValues::PageHeight},
};

} // namespace

QStringList UserLayoutLimits(const UserLayoutValues &v)
{
    QStringList lines;
    // Each field that clamping changed adds one line. Values within range compare equal and add
    // nothing.
    const UserLayoutValues held = HeldUserValues(v);
    if (held.NumAcross != v.NumAcross)
        lines << QStringLiteral("%1 labels across: the editor holds 1 to %2, so it shows %3.")
                     .arg(v.NumAcross).arg(kMaxUserAcross).arg(held.NumAcross);
    if (held.NumDown != v.NumDown)
        lines << QStringLiteral("%1 labels down: the editor holds 1 to %2, so it shows %3.")
                     .arg(v.NumDown).arg(kMaxUserDown).arg(held.NumDown);
    for (const EditorLength &l : kEditorLengths) {
        if (held.*l.field != v.*l.field)
            lines << QStringLiteral("%1 of %2 inches: the editor holds 0 to %3 inches, so it shows %4.")
                         .arg(QLatin1String(l.caption), InchText(v.*l.field), InchText(kMaxUserLength),
                              InchText(held.*l.field));
    }
    // These two use the held values, so a width of 0, a negative width or a NaN width (each held
    // as 0) still produces a line.
    if (held.LabelWidth < 0.5f)
        lines << QStringLiteral("Labels %1 inch wide: the editor needs a Label Width of at least .5 inch (or 13mm).")
                     .arg(InchText(held.LabelWidth));
    if (held.LabelHeight < 0.3f)
        lines << QStringLiteral("Labels %1 inch high: the editor needs a Label Height of at least .3 inches (or 7mm).")
                     .arg(InchText(held.LabelHeight));
    return lines;
}

UserLayoutValues HeldUserValues(UserLayoutValues v)
{
    // Counts below 1 become 1, and counts above the editor's maximum become that maximum.
    v.NumAcross = std::clamp(v.NumAcross, 1, kMaxUserAcross);
    v.NumDown = std::clamp(v.NumDown, 1, kMaxUserDown);
    for (const EditorLength &l : kEditorLengths) {
        float &value = v.*l.field;
        // NaN holds no length; it becomes 0
        value = value > 0 ? std::min(value, static_cast<float>(kMaxUserLength)) : 0.0f;
    }
    return v;
}

UserLayoutValues UserValuesFromLayout(const TLabelLayout &l)
{
    UserLayoutValues v;
    v.LabelHeight = static_cast<float>(l.LabelHeight);
    v.LabelWidth = static_cast<float>(l.LabelWidth);
    v.NumAcross = l.NumAcross;
    v.NumDown = l.NumDown;
    v.TopMargin = static_cast<float>(l.TopMargin);
    v.LeftMargin = static_cast<float>(l.LeftMargin);
    v.HorzPitch = static_cast<float>(l.HorzPitch);
    v.VertPitch = static_cast<float>(l.VertPitch);
    v.PageWidth = static_cast<float>(l.PageWidth);
    v.PageHeight = static_cast<float>(l.PageHeight);
    v.PaperSize = l.PaperSize;
    v.LabelShape = l.LabelShape;
    return v;
}

void ApplyUserLayout(TLabelLayout &l, const UserLayoutValues &v)
{
    // Fields the editor does not show are reset rather than kept: both half offsets become 0, and
    // printer type, category and art name are cleared.
    l.LayoutName = QStringLiteral("USER DEFINED");
    l.LabelHeight = v.LabelHeight;
    l.LabelWidth = v.LabelWidth;
    l.NumAcross = v.NumAcross;
    l.NumDown = v.NumDown;
    l.TopMargin = v.TopMargin;
    l.LeftMargin = v.LeftMargin;
    l.HorzPitch = v.HorzPitch;
    l.VertPitch = v.VertPitch;
    l.PageWidth = v.PageWidth;
    l.PageHeight = v.PageHeight;
    l.RightHalfOffset = 0;
    l.LowerHalfOffset = 0;
    l.PrinterType.clear();
    l.PaperSize = v.PaperSize;
    l.LabelShape = v.LabelShape;
    l.Category.clear();
    l.ArtName.clear();
}

// --- TNumberBox ---

TNumberBox::TNumberBox(QWidget *parent) : QDoubleSpinBox(parent)
{
    // Each box starts in inch mode with 3 decimals, a range of 0 to kMaxUserLength and no arrow
    // buttons.
    setDecimals(kInchDecimals);
    setRange(0, kMaxUserLength);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAccelerated(false);
}

QString TNumberBox::textFromValue(double value) const
{
    // Group separators are removed, and trailing fractional zeros are trimmed: 1.500 shows as
    // "1.5" and 2.000 as "2". The trimming happens only when a decimal point is present, so "100"
    // keeps its zeros.
    QString text = locale().toString(value, 'f', decimals());
    text.remove(locale().groupSeparator());
    const QString point = locale().decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

void TNumberBox::SetInches(double inches, bool mm)
{
    // Keeps the exact length in inches next to the value the box shows after its own rounding and
    // clamping.
    inches_ = inches;
    setValue(mm ? InchesToMM(inches) : inches);
    shown_ = value();
}

double TNumberBox::Inches(bool mm) const
{
    // While the shown value is untouched, the exact stored length is returned, so switching units
    // back and forth does not pile up rounding. Once the value is edited, it is converted from
    // what is shown.
    if (value() == shown_)
        return inches_;
    return mm ? MMToInches(value()) : value();
}

// --- TUserEditLabelLayout ---

TUserEditLabelLayout::TUserEditLabelLayout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UserEditLabelLayout"));
    setWindowTitle(QStringLiteral("User Defined Label Layout"));

    auto *outer = new QVBoxLayout(this);
    limitsNote_ = new QLabel(this);
    limitsNote_->setObjectName(QStringLiteral("LimitsNote"));
    limitsNote_->setWordWrap(true);
    limitsNote_->setFrameShape(QFrame::StyledPanel);
    limitsNote_->setMargin(4);
    limitsNote_->hide();
    outer->addWidget(limitsNote_);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    labelHeight_ = AddNumber(grid, 0, 0, QStringLiteral("Label Height"), QStringLiteral("LabelHeightEdit"));
    labelWidth_ = AddNumber(grid, 0, 2, QStringLiteral("Label Width"), QStringLiteral("LabelWidthEdit"));

    numAcross_ = new QSpinBox(this);
    numAcross_->setObjectName(QStringLiteral("NumAcrossSpin"));
    numAcross_->setRange(1, kMaxUserAcross);
    numDown_ = new QSpinBox(this);
    numDown_->setObjectName(QStringLiteral("NumDownSpin"));
    numDown_->setRange(1, kMaxUserDown);
    grid->addWidget(new QLabel(QStringLiteral("# across"), this), 1, 0);
    grid->addWidget(numAcross_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("# down"), this), 1, 2);
    grid->addWidget(numDown_, 1, 3);

    topMargin_ = AddNumber(grid, 2, 0, QStringLiteral("Top Margin"), QStringLiteral("TopMarginEdit"));
    leftMargin_ = AddNumber(grid, 2, 2, QStringLiteral("Left Margin"), QStringLiteral("LeftMarginEdit"));
    horzPitch_ = AddNumber(grid, 3, 0, QStringLiteral("Horizontal Pitch"), QStringLiteral("HorzPitchEdit"));
    vertPitch_ = AddNumber(grid, 3, 2, QStringLiteral("Vertical Pitch"), QStringLiteral("VertPitchEdit"));

    paper_ = new QComboBox(this);
    paper_->setObjectName(QStringLiteral("PaperSizeCombo"));
    paper_->addItems({QStringLiteral("Letter (8.5 x 11\")"), QStringLiteral("Letter Landscape (11 x 8.5\")"),
                      QStringLiteral("A4 (210 x 297mm)"), QStringLiteral("A4 Landscape ( 297 x 210mm)"),
                      QStringLiteral("A5 (148 x 210mm)")});
    grid->addWidget(new QLabel(QStringLiteral("Paper size"), this), 4, 0);
    grid->addWidget(paper_, 4, 1, 1, 3);
    pageWidth_ = AddNumber(grid, 5, 0, QStringLiteral("Paper Width"), QStringLiteral("PageWidthEdit"));
    pageHeight_ = AddNumber(grid, 5, 2, QStringLiteral("Paper Height"), QStringLiteral("PageHeightEdit"));
    pageWidth_->setReadOnly(true);
    pageHeight_->setReadOnly(true);

    shape_ = new QComboBox(this);
    shape_->setObjectName(QStringLiteral("LabelShapeCombo"));
    shape_->addItems({QStringLiteral("Rectangular with Rounded Edges"), QStringLiteral("Rectangular"),
                      QStringLiteral("Round")});
    grid->addWidget(new QLabel(QStringLiteral("Label Shape"), this), 6, 0);
    grid->addWidget(shape_, 6, 1, 1, 3);

    auto *units = new QHBoxLayout;
    outer->addLayout(units);
    useInches_ = new QRadioButton(QStringLiteral("Use &Inches"), this);
    useInches_->setObjectName(QStringLiteral("UseInchesRadio"));
    useInches_->setChecked(true);
    useMM_ = new QRadioButton(QStringLiteral("Use &Millimeters"), this);
    useMM_->setObjectName(QStringLiteral("UseMMRadio"));
    units->addWidget(useInches_);
    units->addWidget(useMM_);
    units->addStretch(1);

    auto *buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    buttons->addStretch(1);
    const DialogButtons dialogButtons = AddDialogButtons(this, buttons, HelpTopic::UserDefinedLayout);

    connect(dialogButtons.Ok, &QPushButton::clicked, this, &TUserEditLabelLayout::OkClick);
    connect(labelWidth_, &QAbstractSpinBox::editingFinished, this, &TUserEditLabelLayout::LabelWidthExit);
    connect(labelHeight_, &QAbstractSpinBox::editingFinished, this, &TUserEditLabelLayout::LabelHeightExit);
    connect(paper_, &QComboBox::currentIndexChanged, this, &TUserEditLabelLayout::PaperChanged);
    // Clicks before the first show are ignored. FirstActivation applies a checked millimetre
    // button itself.
    connect(useInches_, &QRadioButton::clicked, this, [this] {
        if (!firstActivation_)
            SetDisplayMM(false);
    });
    connect(useMM_, &QRadioButton::clicked, this, [this] {
        if (!firstActivation_)
            SetDisplayMM(true);
    });
}

TUserEditLabelLayout::~TUserEditLabelLayout() = default;

// The caption goes in the given column and the box in the next one.
TNumberBox *TUserEditLabelLayout::AddNumber(QGridLayout *grid, int row, int column, const QString &caption,
                                            const QString &name)
{
    auto *box = new TNumberBox(this);
    box->setObjectName(name);
    grid->addWidget(new QLabel(caption, this), row, column);
    grid->addWidget(box, row, column + 1);
    return box;
}

// setChecked does not emit clicked, so the unit of the boxes changes only when FirstActivation
// runs.
void TUserEditLabelLayout::SetUseMM(bool useMM)
{
    (useMM ? useMM_ : useInches_)->setChecked(true);
}

bool TUserEditLabelLayout::UseMM() const
{
    return useMM_->isChecked();
}

void TUserEditLabelLayout::FirstActivation()
{
    // Runs once, on the first show, after SetValues has supplied values_.
    if (!firstActivation_)
        return;
    firstActivation_ = false;
    // loading_ stops PaperChanged from overwriting the page size loaded from the layout while the
    // paper drop-down is set.
    loading_ = true;
    // a sheet beyond the boxes (a catalogue sheet 16 across, say) is shown as far as they go, and said so
    ShowLimits(UserLayoutLimits(values_));
    const UserLayoutValues held = HeldUserValues(values_);
    const std::pair<TNumberBox *, float> boxes[] = {
        {labelHeight_, held.LabelHeight}, {labelWidth_, held.LabelWidth}, {topMargin_, held.TopMargin},
        {leftMargin_, held.LeftMargin},   {horzPitch_, held.HorzPitch},   {vertPitch_, held.VertPitch},
        {pageWidth_, held.PageWidth},     {pageHeight_, held.PageHeight}};
    // Boxes are filled in inches, the unit they start in, and are converted afterwards if needed.
    for (const auto &[box, value] : boxes)
        box->SetInches(value, false);
    numAcross_->setValue(held.NumAcross);
    numDown_->setValue(held.NumDown);
    shape_->setCurrentIndex(ShapeIndexForCode(held.LabelShape));
    paper_->setCurrentIndex(PaperIndexForCode(held.PaperSize));
    loading_ = false;
    // Millimetres are applied through SetDisplayMM, which converts from the exact lengths just
    // stored.
    if (useMM_->isChecked())
        SetDisplayMM(true);
}

void TUserEditLabelLayout::SetDisplayMM(bool mm)
{
    // Nothing happens if the boxes are already in that unit.
    if (mm == displayMM_)
        return;
    for (TNumberBox *box : {labelHeight_, labelWidth_, topMargin_, leftMargin_, horzPitch_, vertPitch_, pageWidth_,
                            pageHeight_}) {
        // from the length as entered, not from its rounded display
        const double inches = box->Inches(displayMM_);
        // The range is scaled so its top is kMaxUserLength in either unit.
        if (mm) {
            box->setRange(0, InchesToMM(kMaxUserLength));
            box->setDecimals(kMMDecimals);
        } else {
            box->setDecimals(kInchDecimals);
            box->setRange(0, kMaxUserLength);
        }
        // The box is refilled from the length read before its unit changed.
        box->SetInches(inches, mm);
    }
    displayMM_ = mm;
}

void TUserEditLabelLayout::ShowLimits(const QStringList &lines)
{
    if (lines.isEmpty()) {
        limitsNote_->hide();
        return;
    }
    // A heading followed by one line for each limit the sheet exceeds.
    limitsNote_->setText(QStringLiteral("This sheet goes beyond what the editor can hold:\n") + lines.join(QLatin1Char('\n')));
    limitsNote_->show();
}

void TUserEditLabelLayout::PaperChanged(int index)
{
    // Ignored while FirstActivation loads values and when the drop-down has no entry.
    if (loading_ || index < 0)
        return;
    // The read-only page boxes change only here, set to the chosen paper in the current unit.
    const QSizeF inches = PaperSizeInches(index);
    pageWidth_->SetInches(inches.width(), displayMM_);
    pageHeight_->SetInches(inches.height(), displayMM_);
}

void TUserEditLabelLayout::LabelWidthExit()
{
    // Both values are compared in the same unit. The pitch is raised to the width's exact length,
    // so 3 wide with a 2.5 pitch becomes a 3 pitch.
    if (labelWidth_->value() > horzPitch_->value())
        horzPitch_->SetInches(labelWidth_->Inches(displayMM_), displayMM_);
}

void TUserEditLabelLayout::LabelHeightExit()
{
    if (labelHeight_->value() > vertPitch_->value())
        vertPitch_->SetInches(labelHeight_->Inches(displayMM_), displayMM_);
}

UserLayoutValues TUserEditLabelLayout::CurrentValues() const
{
    const auto inches = [this](const TNumberBox *box) {
        // In millimetres the value is converted and rounded to 3 decimals. In inches the shown
        // value is used, not a box's stored exact length.
        return static_cast<float>(displayMM_ ? MMToRoundedInches(box->value()) : box->value());
    };
    UserLayoutValues v;
    v.NumDown = numDown_->value();
    v.NumAcross = numAcross_->value();
    v.LabelHeight = inches(labelHeight_);
    v.LabelWidth = inches(labelWidth_);
    v.TopMargin = inches(topMargin_);
    v.LeftMargin = inches(leftMargin_);
    v.HorzPitch = inches(horzPitch_);
    v.VertPitch = inches(vertPitch_);
    v.PageWidth = inches(pageWidth_);
    v.PageHeight = inches(pageHeight_);
    v.PaperSize = PaperCodeForIndex(paper_->currentIndex());
    v.LabelShape = ShapeCodeForIndex(shape_->currentIndex());
    return v;
}

void TUserEditLabelLayout::OkClick()
{
    // the box being edited is left first, so its leaving rule runs; done here too for when no focus event comes
    if (HasFocusIn(labelWidth_))
        LabelWidthExit();
    if (HasFocusIn(labelHeight_))
        LabelHeightExit();
    // Commits any typed text that the boxes have not taken yet.
    for (QAbstractSpinBox *box : findChildren<QAbstractSpinBox *>())
        box->interpretText();
    // Moving the focus away lets any editingFinished handlers run, and processEvents delivers
    // those focus events before the values are read.
    shape_->setFocus();
    QCoreApplication::processEvents();

    const UserLayoutValues v = CurrentValues();
    const QString failure = ValidateUserLayout(v);
    // On failure the message shows and the dialog stays open for correction.
    if (!failure.isEmpty()) {
        Messages::Get().Information(failure);
        return;
    }
    // Stored before accept, for Result() to hand to the caller.
    result_ = v;
    accept();
}

void TUserEditLabelLayout::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (const QWidget *p = parentWidget()) {
        const QWidget *main = p->window();
        const QScreen *screen = main->screen();
        // Centred against the main window's frame, with the screen's available area when a screen
        // is known and an empty rectangle otherwise.
        move(CentreDialog(frameGeometry(), main->frameGeometry(), main->isMaximized(),
                          screen ? screen->availableGeometry() : QRect()));
    }
    // Runs after positioning; it loads values only on the first show.
    FirstActivation();
}

bool GetUserDefinedLayout(QWidget *parent, TLabelLayout &current, bool &useMM)
{
    TUserEditLabelLayout dialog(parent);
    dialog.SetUseMM(useMM);
    dialog.SetValues(UserValuesFromLayout(current));
    const bool ok = dialog.exec() == QDialog::Accepted;
    // The unit is read back even after Cancel, so the caller keeps the unit choice either way.
    useMM = dialog.UseMM();
    // The layout is changed only on OK.
    if (ok)
        ApplyUserLayout(current, dialog.Result());
    return ok;
}

bool GetUserDefinedLayout(QWidget *parent, TLabelLayout &current)
{
    const QString section = QStringLiteral("User");
    const QString key = QStringLiteral("UseMM");
    // A missing setting means inches.
    bool useMM = OpenSettingsFile().ReadBool(section, key, false);
    const bool ok = GetUserDefinedLayout(parent, current, useMM);
    // The settings file is opened again after the dialog to write the unit. A write failure is
    // reported, but the dialog's result is still returned.
    IniFile ini = OpenSettingsFile();
    ini.WriteBool(section, key, useMM);
    QString error;
    if (!WriteSettingsFile(ini, &error))
        Messages::Get().Error(error);
    return ok;
}

} // namespace qm
