// TGetSymbol: the symbol grid drawn through the symbol-font tables, its column rule, and the font button.
#include "dialogs/Kgetsym.h"

#include "dialogs/Kf3d.h"
#include "platform/Fonts.h"
#include "platform/QPainterCanvas.h"
#include "platform/SymbolFonts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace qm {

void DrawSymbolCode(QPainter &painter, const QRect &cell, const TFont &font, int code, TColor color)
{
    // save and restore undo the clip, so each cell is drawn without affecting the painter's later
    // use.
    painter.save();
    painter.setClipRect(cell);
    QPainterCanvas canvas(&painter);
    CanvasFont f;
    f.Name = font.Name();
    f.Height = font.Height();
    f.Style = font.Style();
    // The colour comes from the argument, not from the font, which lets a selected cell draw in
    // the highlight text colour.
    f.Color = color;
    canvas.SetFont(f);
    canvas.SetBkMode(BkMode::Transparent);
    canvas.SetTextAlign(TA_CENTER | TA_TOP);
    const QString text(AnsiCharOf(code));
    const int h = canvas.TextExtent(text).cy;
    // The text is centred horizontally one pixel right of the cell's centre and vertically by its
    // measured height. For example, a 40-pixel cell and 30-pixel text give a top of cell.top() +
    // 5.
    canvas.TextOut(cell.center().x() + 1, cell.top() + (cell.height() - h) / 2, text);
    painter.restore();
}

namespace {

// Draws each list row as the glyph for code row + 32: highlight colours when selected, the list
// font's colour otherwise, and a dotted rectangle around the focused cell.
class SymbolDelegate : public QStyledItemDelegate {
public:
    explicit SymbolDelegate(TSymbolList *list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        const TColor color = selected ? FromQColor(option.palette.highlightedText().color()) : list_->ListFont().Color();
        DrawSymbolCode(*painter, option.rect, list_->ListFont(), index.row() + 32, color);
        if (option.state.testFlag(QStyle::State_HasFocus)) {
            painter->setPen(QPen(option.palette.text().color(), 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // Width is the list's width divided by its column count, guarded against zero columns.
        // Height is the fixed item height.
        return {list_->width() / std::max(1, list_->Columns()), TSymbolList::ItemHeight};
    }

private:
    TSymbolList *list_;
};

// A sample of a font in the font dialog: a few of its codes through the same drawing as the grid.
class FontSample : public QFrame {
public:
    // Keeps a reference to the font dialog's font_, so every repaint shows that font's current
    // settings.
    FontSample(const TFont &font, QWidget *parent) : QFrame(parent), font_(font)
    {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setMinimumSize(280, 56);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.fillRect(contentsRect(), Qt::white);
        const int codes[] = {0x21, 0x28, 0x2A, 0x41, 0x4A, 0x51, 0x61, 0xFC};
        const QRect r = contentsRect();
        // Eight equal cells; for example, a width of 280 gives 35 pixels each. Any remainder stays
        // blank at the right.
        const int w = r.width() / 8;
        for (int i = 0; i < 8; ++i)
            DrawSymbolCode(painter, QRect(r.left() + i * w, r.top(), w, r.height()), font_, codes[i], font_.Color());
    }

private:
    const TFont &font_;
};

// Index 1 means bold, 2 italic and 3 both. The style lambda and SetFont both use this numbering.
const QStringList kStyles{QStringLiteral("Regular"), QStringLiteral("Bold"), QStringLiteral("Italic"),
                          QStringLiteral("Bold Italic")};

} // namespace

// ---- TSymbolList ----

TSymbolList::TSymbolList(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("SymbolList"));
    font_.SetName(QStringLiteral("Wingdings"));
    font_.SetHeight(-27);
    font_.SetColor(clBlack);
    setItemDelegate(new SymbolDelegate(this));
    // Items fill each column top to bottom and wrap into new columns, so the list scrolls sideways
    // and the vertical bar is turned off.
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int i = 0; i < EntryCount; ++i) {
        auto *item = new QListWidgetItem(this);
        // the text lets a screen reader and a test read the code; the delegate draws the glyph instead
        item->setData(Qt::UserRole, i + 32);
        item->setToolTip(QStringLiteral("Code %1").arg(i + 32));
    }
    UpdateGrid();
}

void TSymbolList::SetColumns(int columns)
{
    // A column count below 1 is raised to 1, which keeps UpdateGrid's division valid.
    columns_ = std::max(1, columns);
    UpdateGrid();
}

void TSymbolList::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    // The cell width depends on the viewport width, so the grid is rebuilt on every resize.
    UpdateGrid();
}

void TSymbolList::UpdateGrid()
{
    // For example, a 560-pixel viewport with 10 columns gives 56-pixel cells. doItemsLayout
    // applies the new grid at once instead of waiting for the next layout pass.
    const int w = std::max(1, viewport()->width() / columns_);
    setGridSize(QSize(w, ItemHeight));
    doItemsLayout();
    viewport()->update();
}

// ---- TSymbolFontDialog ----

QStringList TSymbolFontDialog::OfferedFamilies()
{
    // The mapped symbol faces come first, then symbol-font families, then every other family. A
    // family already listed is skipped in any letter case, so its first position is kept.
    QStringList out = MappedSymbolFaces();
    QStringList symbols = QFontDatabase::families(QFontDatabase::Symbol);
    QStringList rest = QFontDatabase::families();
    for (const QString &f : symbols)
        if (!out.contains(f, Qt::CaseInsensitive))
            out.append(f);
    for (const QString &f : rest)
        if (!out.contains(f, Qt::CaseInsensitive))
            out.append(f);
    return out;
}

TSymbolFontDialog::TSymbolFontDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SymbolFontDialog"));
    setWindowTitle(QStringLiteral("Font"));
    auto *grid = new QGridLayout;
    auto *familyCaption = new QLabel(QStringLiteral("&Font:"), this);
    auto *styleCaption = new QLabel(QStringLiteral("Font st&yle:"), this);
    auto *sizeCaption = new QLabel(QStringLiteral("&Size:"), this);
    auto *colorCaption = new QLabel(QStringLiteral("&Color:"), this);
    grid->addWidget(familyCaption, 0, 0);
    grid->addWidget(styleCaption, 0, 1);
    grid->addWidget(sizeCaption, 0, 2);
    families_ = new QListWidget(this);
    families_->setObjectName(QStringLiteral("FontList"));
    families_->addItems(OfferedFamilies());
    style_ = new QComboBox(this);
    style_->setObjectName(QStringLiteral("FontStyle"));
    style_->addItems(kStyles);
    size_ = new QSpinBox(this);
    size_->setObjectName(QStringLiteral("FontSize"));
    size_->setRange(6, 72);
    grid->addWidget(families_, 1, 0, 3, 1);
    grid->addWidget(style_, 1, 1);
    grid->addWidget(size_, 1, 2);
    grid->addWidget(colorCaption, 2, 1, Qt::AlignBottom);
    color_ = new ColorCombo(this);
    color_->setObjectName(QStringLiteral("FontColor"));
    familyCaption->setBuddy(families_);
    styleCaption->setBuddy(style_);
    sizeCaption->setBuddy(size_);
    colorCaption->setBuddy(color_);
    // The family list spans rows 1 to 3, and the colour combo sits under its caption across the
    // style and size columns.
    grid->addWidget(color_, 3, 1, 1, 2, Qt::AlignTop);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    sample_ = new FontSample(font_, this);
    outer->addWidget(sample_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(families_, &QListWidget::currentTextChanged, this, [this](const QString &family) {
        // An empty family, seen when the current item is cleared, keeps the previous name but
        // still repaints.
        if (!family.isEmpty())
            font_.SetName(family);
        sample_->update();
    });
    connect(style_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Starts from the current style and changes only bold and italic, so any other style flags
        // are kept. For example, index 3 sets both.
        TFontStyles styles = font_.Style();
        styles.setFlag(fsBold, i == 1 || i == 3);
        styles.setFlag(fsItalic, i == 2 || i == 3);
        font_.SetStyle(styles);
        sample_->update();
    });
    connect(size_, &QSpinBox::valueChanged, this, [this](int points) {
        font_.SetSize(points);
        sample_->update();
    });
    connect(color_, &ColorCombo::ColorChanged, this, [this](TColor c) {
        font_.SetColor(c);
        sample_->update();
    });
}

void TSymbolFontDialog::SetFont(const TFont &font)
{
    font_.Assign(font);
    // The reference reads the caller's font, because setting each control below fires a lambda
    // that rewrites font_.
    const TFont &copy = font; // the controls below write into font_ as they are set
    QList<QListWidgetItem *> found = families_->findItems(copy.Name(), Qt::MatchFixedString);
    // MatchFixedString matches the whole name in any letter case. An unlisted family is put at the
    // top and found again so there is an item to select.
    if (found.isEmpty()) {
        families_->insertItem(0, copy.Name());
        found = families_->findItems(copy.Name(), Qt::MatchFixedString);
    }
    families_->setCurrentItem(found.first());
    const bool bold = copy.Style().testFlag(fsBold);
    const bool italic = copy.Style().testFlag(fsItalic);
    // For example, bold and italic together give 3, and italic alone gives 2.
    style_->setCurrentIndex(bold && italic ? 3 : italic ? 2 : bold ? 1 : 0);
    size_->setValue(copy.Size());
    color_->SetColor(copy.Color());
    // Assigning again undoes whatever the control signals wrote, so font_ ends up equal to the
    // given font.
    font_.Assign(copy);
    sample_->update();
}

void TSymbolFontDialog::GetFont(TFont &font) const
{
    font.Assign(font_);
}

// ---- TGetSymbol ----

TGetSymbol::TGetSymbol(QWidget *parent) : TQmDialog(QStringLiteral("Symbol Selector"), HelpTopicNumber, parent)
{
    setObjectName(QStringLiteral("TGetSymbol"));
    list_ = new TSymbolList(this);
    list_->setWhatsThis(QStringLiteral("Click the symbol the label shows."));
    // The minimum height holds eight rows plus room for the horizontal scroll bar area.
    list_->setMinimumSize(560, 8 * TSymbolList::ItemHeight + 24);
    Body()->addWidget(list_, 1);

    selectedChar_ = new QLabel(this);
    selectedChar_->setObjectName(QStringLiteral("SelectedChar"));
    // The hidden label only keeps the chosen font, through MakeQFont, in step with the selection.
    selectedChar_->hide();
    auto *row = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("&Font"), this);
    fontButton_ = new QPushButton(this);
    fontButton_->setObjectName(QStringLiteral("Fontbutton"));
    fontButton_->setWhatsThis(QStringLiteral("Choose the font the symbols come from."));
    // Without auto-default, Enter while the font button has focus does not press it.
    fontButton_->setAutoDefault(false);
    caption->setBuddy(fontButton_);
    row->addWidget(caption);
    row->addWidget(fontButton_, 1);
    Body()->addLayout(row);

    selectedFont_.SetName(QStringLiteral("Wingdings"));
    selectedFont_.SetHeight(-27);
    // The chooser is replaceable. This default opens the font dialog seeded with the font, writes
    // back only on Ok, and returns whether it did.
    FontChooser = [this](TFont &font) {
        TSymbolFontDialog dialog(this);
        dialog.SetFont(font);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        dialog.GetFont(font);
        return true;
    };
    connect(fontButton_, &QPushButton::clicked, this, &TGetSymbol::ChooseFont);
    // A double-click presses Ok, so it takes the same path as clicking the button.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OkButton()->click(); });
    RefreshFontButton();
    list_->setFocus();
}

int TGetSymbol::ColumnsFor(int points)
{
    struct Band {
        int from, to, columns;
    };
    // For example, 12 points gives 10 columns and 45 points gives 4. Sizes outside 6 to 72 match
    // no band and give 1.
    static constexpr Band bands[] = {{6, 10, 14}, {11, 20, 10}, {21, 30, 8}, {31, 40, 6},
                                     {41, 50, 4}, {51, 60, 3},  {61, 72, 2}};
    for (const Band &b : bands)
        if (points >= b.from && points <= b.to)
            return b.columns;
    return 1;
}

QString TGetSymbol::FontCaption(const TFont &font)
{
    QString style;
    // Italic is checked first, so a bold italic font reads "Italic". For example, Arial at 12
    // points in bold gives "Arial, 12pt Bold ", trailing space included.
    if (font.Style().testFlag(fsItalic))
        style = QStringLiteral("Italic ");
    else if (font.Style().testFlag(fsBold))
        style = QStringLiteral("Bold ");
    return font.Name() + QStringLiteral(", ") + QString::number(font.Size()) + QStringLiteral("pt ") + style;
}

void TGetSymbol::Load(const TFont &font, int entry)
{
    selectedFont_.Assign(font);
    selectedChar_->setFont(MakeQFont(font));
    // The list font takes only the name and style here, not the colour.
    list_->ListFont().SetName(font.Name());
    list_->ListFont().SetStyle(font.Style());
    // An entry outside the list clears both the selection and the current row, so SelectedEntry
    // returns -1.
    if (entry >= 0 && entry < TSymbolList::EntryCount) {
        list_->setCurrentRow(entry);
        list_->scrollToItem(list_->item(entry));
    } else {
        list_->clearSelection();
        list_->setCurrentRow(-1);
    }
    Activate();
}

int TGetSymbol::SelectedEntry() const
{
    const QList<QListWidgetItem *> selected = list_->selectedItems();
    // Returns the row, whose code is row + 32, or -1 when nothing is selected.
    return selected.isEmpty() ? -1 : list_->row(selected.first());
}

void TGetSymbol::Activate()
{
    // The column count comes from the list font's size through ColumnsFor.
    list_->SetColumns(ColumnsFor(list_->ListFont().Size()));
    RefreshFontButton();
}

void TGetSymbol::showEvent(QShowEvent *event)
{
    TQmDialog::showEvent(event);
    // Activate runs on every show, so the columns and button caption are recomputed once the
    // dialog has its real size.
    Activate();
}

void TGetSymbol::ChooseFont()
{
    TFont chosen;
    // The chooser works on a copy, so cancelling, or having no chooser, leaves the selected font
    // unchanged.
    chosen.Assign(selectedFont_);
    if (FontChooser && FontChooser(chosen))
        ApplyChosenFont(chosen);
    RefreshFontButton();
}

void TGetSymbol::ApplyChosenFont(const TFont &font)
{
    selectedFont_.Assign(font);
    selectedChar_->setFont(MakeQFont(font));
    list_->ListFont().SetName(font.Name());
    // Unlike Load, this also gives the list the chosen colour. The viewport update repaints every
    // cell in it.
    list_->ListFont().SetColor(font.Color());
    list_->ListFont().SetStyle(font.Style());
    list_->viewport()->update();
    RefreshFontButton();
}

void TGetSymbol::RefreshFontButton()
{
    fontButton_->setText(FontCaption(selectedFont_));
}

} // namespace qm
