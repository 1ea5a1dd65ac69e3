// TSuperTextGetSymbol: the installed symbol fonts, the character grid, and the chosen character and face.
#include "dialogs/kstpropGetSym.h"

#include "dialogs/DialogFrame.h"
#include "dialogs/Kgetsym.h"
#include "platform/Messages.h"
#include "platform/SymbolFonts.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {
namespace {

// A family name without the foundry the font database adds when two foundries make it ("D050000L [urw]").
QString BareFamily(const QString &family)
{
    // Cuts the name at its first " ["; a name without one, or one that starts with " [", comes
    // back unchanged.
    const int bracket = family.indexOf(QLatin1String(" ["));
    return bracket > 0 ? family.left(bracket) : family;
}

// Paints every grid cell itself: the background, a frame, and the character whose code is the
// item's row plus 32, in the grid's current font.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(TSymbolGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        // The frame pen is set between save and restore, so it does not carry into the character
        // drawing that follows.
        painter->save();
        painter->setPen(option.palette.mid().color());
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
        // A selected cell draws its character in the palette's highlighted-text colour; every
        // other cell draws in black.
        const TColor color = selected ? FromQColor(option.palette.highlightedText().color()) : clBlack;
        // Row and code line up because the constructor adds the items in order from code 32. For
        // example, row 33 draws code 65.
        DrawSymbolCode(*painter, option.rect, grid_->GridFont(), index.row() + 32, color);
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The width is the viewport width shared among the columns, so a 540-pixel viewport gives
        // 15 cells of 36 pixels. The height is fixed.
        return {grid_->viewport()->width() / TSymbolGrid::Columns, TSymbolGrid::CellHeight};
    }

private:
    TSymbolGrid *grid_;
};

} // namespace

// ---- TSymbolGrid ----

TSymbolGrid::TSymbolGrid(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("SymbolGrid"));
    font_.SetHeight(-CharHeight);
    font_.SetColor(clBlack);
    // The delegate is parented to the grid and reads the grid's font and viewport each time it
    // paints.
    setItemDelegate(new GridDelegate(this));
    // The items flow left to right and wrap, and Adjust lays them out again on every resize.
    // Uniform sizes let the view use one size hint for all 224 items.
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Each item keeps its code in Qt::UserRole. SelectedCode reads the code from there, not from
    // the row.
    for (int code = 32; code <= 255; ++code) {
        auto *item = new QListWidgetItem(this);
        item->setData(Qt::UserRole, code);
        item->setToolTip(QStringLiteral("Code %1").arg(code));
    }
    // 15 cells of 36 pixels plus 24 pixels gives a minimum width of 564, and the minimum height is
    // 8 rows of 34, which is 272.
    setMinimumSize(Columns * 36 + 24, 8 * CellHeight);
    UpdateGrid();
}

void TSymbolGrid::SetFace(const QString &face)
{
    // Only the face name changes, so the selection stays and the repaint redraws every cell in the
    // new face.
    font_.SetName(face);
    viewport()->update();
}

int TSymbolGrid::SelectedCode() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    // With single selection the first selected item is the only one.
    return selected.isEmpty() ? -1 : selected.first()->data(Qt::UserRole).toInt();
}

void TSymbolGrid::resizeEvent(QResizeEvent *event)
{
    // The base class runs first, so the viewport has its new width before UpdateGrid divides it.
    QListWidget::resizeEvent(event);
    UpdateGrid();
}

void TSymbolGrid::UpdateGrid()
{
    // max(1, …) keeps the grid width positive while the viewport is narrower than 15 pixels.
    // doItemsLayout then places the items on the new grid at once.
    setGridSize(QSize(std::max(1, viewport()->width() / Columns), CellHeight));
    doItemsLayout();
    viewport()->update();
}

// ---- TSuperTextGetSymbol ----

TSuperTextGetSymbol::TSuperTextGetSymbol(QWidget *parent) : QDialog(parent)
{
    // The wait cursor covers only the font scan. It is restored before Build, so a "no fonts"
    // message shows with the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList fonts = InstalledSymbolFonts();
    QApplication::restoreOverrideCursor();
    Build(fonts);
}

TSuperTextGetSymbol::TSuperTextGetSymbol(const QStringList &fonts, QWidget *parent) : QDialog(parent)
{
    Build(fonts);
}

QStringList TSuperTextGetSymbol::InstalledSymbolFonts()
{
    QStringList out;
    // Empty names and names already listed (in any letter case) are skipped, so the first spelling
    // found is the one kept.
    auto add = [&out](const QString &name) {
        if (!name.isEmpty() && !out.contains(name, Qt::CaseInsensitive))
            out.append(name);
    };
    // Families are stripped of their foundry first, so two foundries' copies of one family list
    // once.
    for (const QString &family : QFontDatabase::families(QFontDatabase::Symbol))
        add(BareFamily(family));
    for (const QString &family : QFontDatabase::families())
        if (family.contains(QLatin1String("dingbat"), Qt::CaseInsensitive))
            add(BareFamily(family));
    // the Windows symbol faces label files name are drawn through their tables with a font that covers them
    for (const QString &face : MappedSymbolFaces()) {
        // A mapped face is listed only if it has a map and at least one of its covering families
        // is installed.
        const SymbolFontMap *map = FindSymbolMap(face);
        if (map && std::any_of(map->CoveringFamilies.begin(), map->CoveringFamilies.end(),
                               [](const QString &f) { return QFontDatabase::hasFamily(f); }))
            add(face);
    }
    return out;
}

int TSuperTextGetSymbol::PreferredIndex(const QStringList &sortedFonts)
{
    // The first match in the given order wins, in any letter case. For example, ["Symbol",
    // "Webdings", "Wingdings"] gives 2.
    for (int i = 0; i < sortedFonts.size(); ++i)
        if (sortedFonts[i].toUpper().contains(QLatin1String("WINGDING")))
            return i;
    return sortedFonts.isEmpty() ? -1 : 0;
}

void TSuperTextGetSymbol::Build(const QStringList &fonts)
{
    setObjectName(QStringLiteral("TSuperTextGetSymbol"));
    setWindowTitle(QStringLiteral("Symbol Selector"));
    auto *outer = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("&Font"), this);
    fonts_ = new QComboBox(this);
    fonts_->setObjectName(QStringLiteral("FontComboBox"));
    fonts_->setToolTip(QStringLiteral("Select a symbol font set"));
    fonts_->setWhatsThis(QStringLiteral("The symbol fonts installed; the grid shows the characters of the one chosen."));
    fonts_->setMinimumContentsLength(24);
    caption->setBuddy(fonts_);
    row->addWidget(caption);
    row->addWidget(fonts_, 1);
    outer->addLayout(row);
    grid_ = new TSymbolGrid(this);
    grid_->setWhatsThis(QStringLiteral("The characters of the symbol font. Click one and then Ok, or double-click it."));
    outer->addWidget(grid_, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("Ok"), this);
    ok_->setObjectName(QStringLiteral("OkButton"));
    ok_->setToolTip(QStringLiteral("Copy the selected symbol to the label"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    outer->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &TSuperTextGetSymbol::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // The drop-down shows the fonts in case-insensitive order. PreferredIndex is run on this same
    // sorted list, so its index matches the drop-down.
    QStringList sorted = fonts;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    fonts_->addItems(sorted);
    // Connected after addItems, so filling the empty drop-down does not call FontChosen. The call
    // below does that once the preferred entry is chosen.
    connect(fonts_, &QComboBox::currentIndexChanged, this, &TSuperTextGetSymbol::FontChosen);
    connect(grid_, &QListWidget::currentRowChanged, this, &TSuperTextGetSymbol::CharacterChosen);
    connect(grid_, &QListWidget::itemDoubleClicked, this, &TSuperTextGetSymbol::accept);

    // With no fonts, the message shows while the dialog is being built, and exec then returns
    // Rejected without showing it.
    if (sorted.isEmpty()) {
        Messages::Get().Information(QStringLiteral("No Symbol fonts installed"));
        return;
    }
    fonts_->setCurrentIndex(PreferredIndex(sorted));
    // Called directly because setCurrentIndex signals nothing when the preferred index is already
    // current (index 0).
    FontChosen(fonts_->currentIndex());
    // Starts on the first cell, code 32.
    grid_->setCurrentRow(0);
    grid_->setFocus();
}

void TSuperTextGetSymbol::FontChosen(int index)
{
    // Index -1 means the drop-down has no current entry; the face is left as it was.
    if (index < 0)
        return;
    faceName_ = fonts_->itemText(index);
    grid_->SetFace(faceName_);
}

void TSuperTextGetSymbol::CharacterChosen()
{
    const int code = grid_->SelectedCode();
    // A code of -1 (nothing selected) leaves the last chosen character in place.
    if (code >= 32)
        character_ = QString(AnsiCharOf(code));
}

void TSuperTextGetSymbol::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centres the dialog over the parent's top-level window.
    if (QWidget *p = parentWidget())
        move(CenteredOver(p->window()->frameGeometry(), frameGeometry().size()));
    // If no character was recorded yet, the first cell is selected and recorded directly, so Ok
    // has a character to return.
    if (character_.isEmpty() && grid_->count() > 0) {
        grid_->setCurrentRow(0);
        CharacterChosen();
    }
}

int TSuperTextGetSymbol::exec()
{
    // The result is set as well, so result() agrees with the Rejected that is returned without
    // showing.
    if (fonts_->count() == 0) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void TSuperTextGetSymbol::accept()
{
    // Either a face or a character is enough to close with OK; Ok is ignored only while both are
    // empty.
    if (faceName_.isEmpty() && character_.isEmpty())
        return;
    QDialog::accept();
}

} // namespace qm
