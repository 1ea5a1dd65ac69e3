// The template catalogue: reading QMTPL.dat, filtering and describing its entries, and the TSelectTemplate dialog.
#include "files/Loadtpl.h"

#include "files/DialogButtons.h"

#include "platform/Help.h"
#include "platform/Home.h"
#include "platform/Messages.h"
#include "platform/WindowPlacement.h"

#include <QButtonGroup>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>
#include <algorithm>

namespace qm {
namespace {

// Reads the label-layout catalogue into a table of TLabelLayout records, filters and describes
// those records, and runs the TSelectTemplate dialog that picks one of them. The dialog reads the
// catalogue on its first activation, presets its three radio groups from the current layout, and
// refills its list through FilterTemplates whenever a radio button is clicked. Each list item
// carries its 1-based table number in Qt::UserRole, which ShowDescription and OkClick turn back
// into a table row. The type-ahead box moves the selection by prefix through FindTemplatePrefix.
// GetLayoutFromTemplate wraps it all: it passes in the current layout and the new-label flag, runs
// the dialog modally and copies the chosen record back on Ok.
const char *const kProductWords[] = {"ADDRESS", "CARD", "DISK", "FILE", "INDEX", "MISC"};

const char *const kProductCaptions[] = {"Address Labels", "Card Products",  "Diskette Labels", "File Folder Labels",
                                        "Index Products", "Miscellaneous", "All"};
const char *const kPrinterCaptions[] = {"Laserjet", "Inkjet/Deskjet", "All"};
const char *const kRegionCaptions[] = {"United States", "European", "All"};

// N is deduced from the array, so each caption table gives a list of exactly its own length, and
// MakeGroup makes that many buttons from it.
template <std::size_t N>
QStringList Captions(const char *const (&texts)[N])
{
    QStringList out;
    for (const char *t : texts)
        out << QString::fromLatin1(t);
    return out;
}

} // namespace

// --- The catalogue ---

QString CatalogueFileName()
{
    return QStringLiteral("QMTPL.dat");
}

QString CatalogueFilePath()
{
    return DataFile(CatalogueFileName());
}

// Each record is 18 tagged fields read by ReadLayoutFields, which throws on damage, so a bad
// record ends the read with an exception and no partial table is returned.
std::vector<TLabelLayout> ReadTemplateCatalogue(QIODevice *device)
{
    std::vector<TLabelLayout> table;
    TReader r(device);
    r.ReadListBegin();
    while (!r.EndOfList()) {
        // Once kMaxTemplates records are in, the rest of the stream, including its end marker, is
        // left unread and the table so far is returned.
        if (static_cast<int>(table.size()) >= kMaxTemplates)
            return table; // a catalogue this long is cut here
        table.push_back(ReadLayoutFields(r));
    }
    r.ReadListEnd();
    return table;
}

std::vector<TLabelLayout> LoadTemplateCatalogue(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return {};
    // The size comes from the file's metadata, so an oversized catalogue is refused before it is
    // opened or read.
    if (info.size() > kMaxCatalogueBytes)
        throw EReadError(QStringLiteral("The template catalogue %1 is too large")
                             .arg(QDir::toNativeSeparators(fileName)));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFilerError(QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(fileName)));
    return ReadTemplateCatalogue(&file);
}

// --- Choosing from it ---

TProductType ProductTypeForCategory(const QString &category)
{
    // The tests run in this order, so a category holding two keywords takes the first: "ADDRESS
    // CARD" gives ptAddress. A category with no keyword gives ptAllProducts.
    const QString c = category.toUpper();
    if (c.contains(QLatin1String("ADDRESS")))
        return ptAddress;
    if (c.contains(QLatin1String("CARD")))
        return ptCard;
    if (c.contains(QLatin1String("DISK")))
        return ptDiskette;
    if (c.contains(QLatin1String("FOLDER")))
        return ptFileFolder;
    if (c.contains(QLatin1String("INDEX")))
        return ptIndex;
    if (c.contains(QLatin1String("MISC")))
        return ptMisc;
    return ptAllProducts;
}

// An exact, case-sensitive match on the two-letter code: "lj" or "LJ " falls through to
// pkAllPrinters.
TPrinterKind PrinterKindForCode(const QString &printerType)
{
    if (printerType == QLatin1String("LJ"))
        return pkLaserjet;
    if (printerType == QLatin1String("IJ"))
        return pkInkjet;
    return pkAllPrinters;
}

TRegion RegionForPaperSize(const QString &paperSize)
{
    // A4 and A5 are tested before LTR, so a size holding both counts as European; case is ignored
    // here, unlike in TemplatePasses.
    const QString p = paperSize.toUpper();
    if (p.contains(QLatin1String("A4")) || p.contains(QLatin1String("A5")))
        return rgEuropean;
    if (p.contains(QLatin1String("LTR")))
        return rgUnitedStates;
    return rgAllRegions;
}

bool TemplatePasses(const TLabelLayout &l, const TemplateFilter &filter)
{
    const bool european = l.PaperSize.contains(QLatin1String("A4")) || l.PaperSize.contains(QLatin1String("A5"));
    if (filter.Region == rgUnitedStates && european)
        return false;
    if (filter.Region == rgEuropean && !european)
        return false;
    // kProductWords[filter.Product] stays in range only because ptAllProducts, the one id past its
    // six entries, is excluded first. ptFileFolder is matched on "FILE" here, while the preset in
    // ProductTypeForCategory looks for "FOLDER".
    if (filter.Product != ptAllProducts
        && !l.Category.toUpper().contains(QLatin1String(kProductWords[filter.Product])))
        return false;
    // Printer codes are matched as substrings after upper-casing, so "lj" passes the Laserjet
    // filter here, though PrinterKindForCode maps it to pkAllPrinters.
    if (filter.Printer == pkLaserjet && !l.PrinterType.toUpper().contains(QLatin1String("LJ")))
        return false;
    if (filter.Printer == pkInkjet && !l.PrinterType.toUpper().contains(QLatin1String("IJ")))
        return false;
    return true;
}

QList<TemplateListEntry> FilterTemplates(const std::vector<TLabelLayout> &table, const TemplateFilter &filter)
{
    QList<TemplateListEntry> out;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const TLabelLayout &l = table[i];
        if (l.LayoutName.isEmpty() || !TemplatePasses(l, filter))
            continue;
        // The stored number is i + 1 so that 0 can mean no selection in SelectedNumber. The text
        // drops the first six characters: "Avery 5160 Address" is listed as "5160 Address".
        out.append({l.LayoutName.mid(6, 100), {static_cast<int>(i) + 1}});
    }
    // stable_sort keeps entries whose texts compare equal, ignoring case, in their table order.
    std::stable_sort(out.begin(), out.end(), [](const TemplateListEntry &a, const TemplateListEntry &b) {
        return QString::compare(a.Text, b.Text, Qt::CaseInsensitive) < 0;
    });
    return out;
}

int FindTemplatePrefix(const QStringList &items, const QString &prefix)
{
    const int n = static_cast<int>(items.size());
    // an emptied box goes back to the top of the list
    if (prefix.isEmpty())
        return n > 0 ? 0 : -1;
    // The search starts at item 1 and reaches item 0 last (k == n gives index 0): with items
    // "Apple", "Box", "Avery" and prefix "a", k=1 fails on "Box" and k=2 returns 2. An empty list
    // skips the loop, so k % n is never taken with n 0.
    for (int k = 1; k <= n; ++k) {
        const int i = k % n; // after the last item the search goes on with the first
        if (items[i].startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

// Any name holding AVERY anywhere, in any case, loses the same six characters that FilterTemplates
// drops, so the box text is a prefix of the listed item.
QString TypeAheadText(const QString &layoutName)
{
    if (layoutName.toUpper().contains(QLatin1String("AVERY")))
        return layoutName.mid(6, 60);
    return layoutName;
}

QString FormatGeneral(double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NAN") : (value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
    if (value == 0)
        return QStringLiteral("0");
    const double a = std::fabs(value);
    // 15 significant digits and the decimal exponent of the first one
    const QString e = QString::number(a, 'e', 14);
    const int ePos = static_cast<int>(e.indexOf(QLatin1Char('e')));
    QString digits = e.left(ePos);
    digits.remove(QLatin1Char('.'));
    const int exponent = e.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString out;
    // Exponential form from 1E15 up and below 0.00001: 0.000001 gives digits "1" and exponent -6,
    // hence "1E-6".
    if (exponent >= 15 || a < 0.00001) {
        out = digits.left(1);
        if (digits.size() > 1)
            out += QLatin1Char('.') + digits.mid(1);
        out += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent >= 0) {
        // For 100, digits is "1" and exponent 2, so the whole part is padded with zeros to "100"
        // and there is no fraction.
        QString whole = digits.left(exponent + 1);
        whole = whole.leftJustified(exponent + 1, QLatin1Char('0'));
        const QString fraction = digits.mid(exponent + 1);
        out = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    } else {
        // For 0.05, exponent is -2: one zero after the point, then the digits, giving "0.05".
        out = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    }
    return value < 0 ? QLatin1Char('-') + out : out;
}

QStringList DescribeTemplate(const TLabelLayout &l)
{
    QStringList lines{
        QStringLiteral("Label Height: ") + FormatGeneral(l.LabelHeight),
        QStringLiteral("Label Width: ") + FormatGeneral(l.LabelWidth),
        QStringLiteral("# Across: ") + QString::number(l.NumAcross),
        QStringLiteral("# Down: ") + QString::number(l.NumDown),
        QStringLiteral("Top Margin: ") + FormatGeneral(l.TopMargin),
        QStringLiteral("Left Margin: ") + FormatGeneral(l.LeftMargin),
        QStringLiteral("Horizontal Pitch: ") + FormatGeneral(l.HorzPitch),
        QStringLiteral("Vertical Pitch: ") + FormatGeneral(l.VertPitch),
        QStringLiteral("Page Width: ") + FormatGeneral(l.PageWidth),
        QStringLiteral("Page Height: ") + FormatGeneral(l.PageHeight),
    };
    // A paper size other than these five adds no paper line, and the description then has ten
    // lines.
    if (l.PaperSize == QLatin1String("LTR"))
        lines << QStringLiteral("Paper Size: Letter");
    else if (l.PaperSize == QLatin1String("LTRL"))
        lines << QStringLiteral("Paper Size: Letter Landscape");
    else if (l.PaperSize == QLatin1String("A4"))
        lines << QStringLiteral("Paper Size: A4");
    else if (l.PaperSize == QLatin1String("A4L"))
        lines << QStringLiteral("Paper Size: A4 Landscape");
    else if (l.PaperSize == QLatin1String("A5"))
        lines << QStringLiteral("Paper Size: A5");
    return lines;
}

// --- TSelectTemplate ---

TSelectTemplate::TSelectTemplate(QWidget *parent) : QDialog(parent), catalogueFile_(CatalogueFilePath())
{
    setObjectName(QStringLiteral("SelectTemplate"));
    setWindowTitle(QStringLiteral("Select Template"));

    auto *outer = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    outer->addLayout(columns);

    auto *left = new QVBoxLayout;
    columns->addLayout(left);
    auto *productBox = new QGroupBox(QStringLiteral("Product Type"), this);
    productBox->setObjectName(QStringLiteral("ProductTypeGroup"));
    // Button ids are the caption indices and equal the enum values, so Filter casts checkedId()
    // straight to the enums and button(enum) finds the preset button.
    productGroup_ = MakeGroup(productBox, productBox->objectName(), Captions(kProductCaptions), 2, ptAddress);
    auto *printerBox = new QGroupBox(QStringLiteral("Printer Type"), this);
    printerBox->setObjectName(QStringLiteral("PrinterTypeGroup"));
    printerGroup_ = MakeGroup(printerBox, printerBox->objectName(), Captions(kPrinterCaptions), 1, pkLaserjet);
    auto *regionBox = new QGroupBox(QStringLiteral("Region"), this);
    regionBox->setObjectName(QStringLiteral("RegionGroup"));
    regionGroup_ = MakeGroup(regionBox, regionBox->objectName(), Captions(kRegionCaptions), 1, rgUnitedStates);
    left->addWidget(productBox);
    left->addWidget(printerBox);
    left->addWidget(regionBox);
    left->addStretch(1);

    auto *right = new QVBoxLayout;
    columns->addLayout(right, 1);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("SearchEdit"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("TemplateList"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setMinimumWidth(260);
    auto *descriptionBox = new QGroupBox(QStringLiteral("Description"), this);
    descriptionBox->setObjectName(QStringLiteral("DescriptionBox"));
    auto *descriptionLayout = new QVBoxLayout(descriptionBox);
    memo_ = new QPlainTextEdit(descriptionBox);
    memo_->setObjectName(QStringLiteral("DescriptionMemo"));
    memo_->setReadOnly(true);
    descriptionLayout->addWidget(memo_);
    right->addWidget(search_);
    right->addWidget(list_, 1);
    right->addWidget(descriptionBox, 1);

    auto *buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    buttons->addStretch(1);
    ok_ = AddDialogButtons(this, buttons, HelpTopic::SelectTemplate).Ok;

    connect(ok_, &QPushButton::clicked, this, &TSelectTemplate::OkClick);
    connect(search_, &QLineEdit::textChanged, this, &TSelectTemplate::SearchChanged);
    // A click on the item that is already current changes no row, so itemClicked is needed as well
    // for the description to show.
    connect(list_, &QListWidget::currentRowChanged, this, &TSelectTemplate::ShowDescription);
    connect(list_, &QListWidget::itemClicked, this, &TSelectTemplate::ShowDescription);
    connect(list_, &QListWidget::itemDoubleClicked, this, &TSelectTemplate::OkClick);
    for (QButtonGroup *g : {productGroup_, printerGroup_, regionGroup_})
        connect(g, &QButtonGroup::idClicked, this, &TSelectTemplate::RadioClicked);
}

TSelectTemplate::~TSelectTemplate() = default;

QButtonGroup *TSelectTemplate::MakeGroup(QGroupBox *box, const QString &name, const QStringList &captions,
                                         int columns, int checked)
{
    auto *group = new QButtonGroup(box);
    auto *grid = new QGridLayout(box);
    // Rows are rounded up: seven product captions in two columns give four rows, so button 5 goes
    // to row 1 of column 1.
    const int rows = (static_cast<int>(captions.size()) + columns - 1) / columns;
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions[i], box);
        b->setObjectName(name + QString::number(i));
        b->setChecked(i == checked);
        group->addButton(b, i);
        grid->addWidget(b, i % rows, i / rows); // items run down the first column, then the second
    }
    return group;
}

void TSelectTemplate::SetCurrentLayout(const TLabelLayout &layout)
{
    currentName_ = layout.LayoutName;
    currentPrinter_ = layout.PrinterType;
    currentCategory_ = layout.Category;
    currentPaper_ = layout.PaperSize;
}

TemplateFilter TSelectTemplate::Filter() const
{
    return {static_cast<TProductType>(productGroup_->checkedId()),
            static_cast<TPrinterKind>(printerGroup_->checkedId()), static_cast<TRegion>(regionGroup_->checkedId())};
}

void TSelectTemplate::FirstActivation()
{
    // While the error box is up, activation events start no further read of the catalogue.
    if (!firstActivation_ || reporting_)
        return;
    ++attempts_;
    // A user-defined current layout, like a new label, keeps the constructor's default radio
    // choices rather than presets.
    const bool userDefined = currentName_.toUpper().contains(QLatin1String("USER"));
    table_.clear();
    try {
        table_ = LoadTemplateCatalogue(catalogueFile_);
    } catch (const EStreamError &e) {
        // the list stays empty and the next activation tries again
        table_.clear();
        reporting_ = true;
        Messages::Get().Error(QStringLiteral("%1 in the template catalogue %2")
                                  .arg(e.Message(), QDir::toNativeSeparators(catalogueFile_)));
        reporting_ = false;
        return;
    }
    const bool preset = !userDefined && !newLabel_;
    if (preset) {
        // setChecked emits no idClicked, so these presets do not reach RadioClicked; the list is
        // filled once, by RunFilter below.
        productGroup_->button(ProductTypeForCategory(currentCategory_))->setChecked(true);
        printerGroup_->button(PrinterKindForCode(currentPrinter_))->setChecked(true);
        regionGroup_->button(RegionForPaperSize(currentPaper_))->setChecked(true);
    }
    // Cleared only after a successful read, so a failed read leaves the retry to the next
    // activation, and RadioClicked ignores clicks until then.
    firstActivation_ = false;
    RunFilter();
    // Set after the list is filled, so SearchChanged can select the matching item.
    if (preset)
        search_->setText(TypeAheadText(currentName_));
}

void TSelectTemplate::RunFilter()
{
    const QList<TemplateListEntry> entries = FilterTemplates(table_, Filter());
    // Signals stay blocked while the list is rebuilt, so ShowDescription runs once, explicitly,
    // with row 0 selected.
    const QSignalBlocker block(list_);
    list_->clear();
    for (const TemplateListEntry &e : entries) {
        auto *item = new QListWidgetItem(e.Text, list_);
        item->setData(Qt::UserRole, e.Index.Number);
    }
    if (list_->count() > 0)
        list_->setCurrentRow(0);
    ShowDescription();
}

void TSelectTemplate::RadioClicked()
{
    if (!firstActivation_)
        RunFilter();
}

void TSelectTemplate::SearchChanged(const QString &text)
{
    QStringList items;
    items.reserve(list_->count());
    for (int i = 0; i < list_->count(); ++i)
        items << list_->item(i)->text();
    const int found = FindTemplatePrefix(items, text);
    {
        const QSignalBlocker block(list_);
        // Row -1 and the cleared selection make SelectedNumber return 0, so ShowDescription leaves
        // the memo as it was.
        list_->setCurrentRow(found);
        if (found < 0)
            list_->clearSelection();
    }
    ShowDescription();
}

namespace {

// The table number of the list's selected item, 0 when nothing is selected.
int SelectedNumber(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? 0 : selected.first()->data(Qt::UserRole).toInt();
}

} // namespace

void TSelectTemplate::ShowDescription()
{
    const int number = SelectedNumber(list_);
    // Rejects 0 (no selection) and any number past the table, such as one left over when the table
    // is emptied after a failed read.
    if (number < 1 || number > static_cast<int>(table_.size()))
        return;
    memo_->setPlainText(DescribeTemplate(table_[number - 1]).join(QLatin1Char('\n')));
}

void TSelectTemplate::OkClick()
{
    const int number = SelectedNumber(list_);
    if (number < 1 || number > static_cast<int>(table_.size()))
        return;
    // Copied out of the table so that Result() returns the record after exec.
    result_ = table_[number - 1];
    accept();
}

bool TSelectTemplate::event(QEvent *e)
{
    // A first activation after showing finds shownNotActivated_ set and attempts_ at 0; if the
    // queued call from showEvent ran first, attempts_ is 1 and this activation is skipped. Later
    // activations call FirstActivation, which returns at once unless the catalogue failed to load.
    if (e->type() == QEvent::WindowDeactivate && reporting_) {
        deactivatedByReport_ = true;
    } else if (e->type() == QEvent::WindowActivate) {
        // coming back from the catalogue's error box is not a new activation, else the box would return at once
        if (deactivatedByReport_)
            deactivatedByReport_ = false;
        else if (!shownNotActivated_ || attempts_ == 0)
            FirstActivation();
        shownNotActivated_ = false;
    }
    return QDialog::event(e);
}

void TSelectTemplate::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Placed by CentreDialog against the parent's top-level window, its maximized state and its
    // screen's available area; with no parent the dialog stays where Qt put it.
    if (const QWidget *p = parentWidget()) {
        const QWidget *main = p->window();
        const QScreen *screen = main->screen();
        move(CentreDialog(frameGeometry(), main->frameGeometry(), main->isMaximized(),
                          screen ? screen->availableGeometry() : QRect()));
    }
    // typing goes to the type-ahead box from the start
    search_->setFocus(Qt::OtherFocusReason);
    // the activation that follows showing is the first one, whether it or the queued call below comes first;
    // where the window system never activates the dialog, the catalogue is still read once it is up
    shownNotActivated_ = true;
    QTimer::singleShot(0, this, [this] {
        if (attempts_ == 0)
            FirstActivation();
    });
}

bool GetLayoutFromTemplate(QWidget *parent, TLabelLayout &current, bool isNew)
{
    // The dialog lives on the stack and runs modally; current is left untouched when it is
    // cancelled.
    TSelectTemplate dialog(parent);
    dialog.SetCurrentLayout(current);
    dialog.SetNewLabel(isNew);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    current = dialog.Result();
    return true;
}

} // namespace qm
