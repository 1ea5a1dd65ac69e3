// TRichTextLabelEditor: tool bar commands on a QTextEdit holding the document, the page panel and its zoom.
#include "dialogs/Kprichle.h"

#include "platform/Fonts.h"
#include "platform/Rounding.h"
#include "richtext/Rtf.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace qm {
namespace {

// Size given to text that carries no explicit point size, at zoom 100.
constexpr double kDefaultPoints = 10;

// Multiplies every font size and paragraph length of a document by a factor (the editor shows the document
// at its zoom by holding it that much larger).
void ScaleDocument(QTextDocument &doc, double factor)
{
    // Fragment positions are collected first and formatted afterwards. Merging a format while
    // walking the fragments would change the very fragments being walked.
    struct Run {
        int Position;
        int Length;
        double Points;
    };
    QList<Run> runs;
    QTextCursor c(&doc);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // Paragraph lengths scale with the text. With factor 0.5, a 20-point left margin becomes
        // 10.
        QTextBlockFormat bf = b.blockFormat();
        bf.setLeftMargin(bf.leftMargin() * factor);
        bf.setRightMargin(bf.rightMargin() * factor);
        bf.setTextIndent(bf.textIndent() * factor);
        bf.setTopMargin(bf.topMargin() * factor);
        bf.setBottomMargin(bf.bottomMargin() * factor);
        c.setPosition(b.position());
        c.setBlockFormat(bf);
        // The paragraph's own character format is scaled only when it names a size. A format
        // without one keeps falling back to the document default.
        QTextCharFormat bcf = b.charFormat();
        if (bcf.fontPointSize() > 0) {
            bcf.setFontPointSize(bcf.fontPointSize() * factor);
            c.setBlockCharFormat(bcf);
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Fragments without a size are treated as 10 pt, so scaling gives them an explicit
            // size. With factor 0.8 they become 8 pt.
            const double points = f.charFormat().fontPointSize() > 0 ? f.charFormat().fontPointSize() : kDefaultPoints;
            runs.append({f.position(), f.length(), points});
        }
    }
    for (const Run &r : std::as_const(runs)) {
        c.setPosition(r.Position);
        c.setPosition(r.Position + r.Length, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        // Only the size is set, and the merge keeps face, weight and colour.
        f.setFontPointSize(r.Points * factor);
        c.mergeCharFormat(f);
    }
}

// The face names offered: the installed families and the Windows names label files carry.
QStringList FontNames()
{
    // The Windows names are added only when no installed family matches them, ignoring case. The
    // list is then sorted, ignoring case.
    QStringList names = QFontDatabase::families();
    for (const char *face : {"Arial", "Times New Roman", "Courier New"})
        if (!names.contains(QLatin1String(face), Qt::CaseInsensitive))
            names << QLatin1String(face);
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace

TRichTextLabelEditor::TRichTextLabelEditor(QWidget *parent)
    : TQmDialog(QStringLiteral("Rich Text Editor"), HelpTopicNumber, parent)
{
    setObjectName(QStringLiteral("TRichTextLabelEditor"));
    // The wait cursor lasts until the first show or, if the dialog is never shown, until the
    // destructor. busy_ records that it still needs restoring.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    busy_ = true;

    toolBar_ = new QWidget(this);
    toolBar_->setObjectName(QStringLiteral("RichTextToolBar"));
    auto *row = new QHBoxLayout(toolBar_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    fontName_ = new QComboBox(toolBar_);
    fontName_->setObjectName(QStringLiteral("FontName"));
    fontName_->setEditable(true);
    fontName_->addItems(FontNames());
    fontName_->setMinimumContentsLength(14);
    fontName_->setToolTip(QStringLiteral("Font name"));
    fontName_->setWhatsThis(QStringLiteral("The font of the selected text."));
    row->addWidget(fontName_);
    fontSize_ = new QComboBox(toolBar_);
    fontSize_->setObjectName(QStringLiteral("FontSize"));
    fontSize_->setEditable(true);
    for (int s : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        fontSize_->addItem(QString::number(s));
    // Typed sizes are limited to 6 to 1638. The textActivated handler below also rejects anything
    // under 6 or unparsable.
    fontSize_->setValidator(new QIntValidator(6, 1638, fontSize_));
    fontSize_->setMinimumContentsLength(3);
    fontSize_->setToolTip(QStringLiteral("Font size"));
    fontSize_->setWhatsThis(QStringLiteral("The size of the selected text in points, 6 or more."));
    row->addWidget(fontSize_);
    auto *color = AddButton(QStringLiteral("FontColor"), QStringLiteral("Color"), QStringLiteral("Font color"), false);
    row->addWidget(color);
    row->addSpacing(6);
    auto *normal = AddButton(QStringLiteral("NormalButton"), QStringLiteral("N"), QStringLiteral("Normal"), false);
    bold_ = AddButton(QStringLiteral("BoldButton"), QStringLiteral("B"), QStringLiteral("Bold"), true);
    italic_ = AddButton(QStringLiteral("ItalicButton"), QStringLiteral("I"), QStringLiteral("Italic"), true);
    underline_ = AddButton(QStringLiteral("UnderlineButton"), QStringLiteral("U"), QStringLiteral("Underline"), true);
    // Each style button's caption is drawn in the style it applies.
    QFont b = bold_->font();
    b.setBold(true);
    bold_->setFont(b);
    QFont i = italic_->font();
    i.setItalic(true);
    italic_->setFont(i);
    QFont u = underline_->font();
    u.setUnderline(true);
    underline_->setFont(u);
    for (QToolButton *t : {normal, bold_, italic_, underline_})
        row->addWidget(t);
    row->addSpacing(6);
    alignLeft_ = AddButton(QStringLiteral("LeftButton"), QStringLiteral("Left"), QStringLiteral("Left"), true);
    alignRight_ = AddButton(QStringLiteral("RightButton"), QStringLiteral("Right"), QStringLiteral("Right"), true);
    alignJustify_ =
        AddButton(QStringLiteral("JustifyButton"), QStringLiteral("Justify"), QStringLiteral("Justified"), true);
    alignCenter_ = AddButton(QStringLiteral("CenterButton"), QStringLiteral("Center"), QStringLiteral("Center"), true);
    for (QToolButton *t : {alignLeft_, alignRight_, alignJustify_, alignCenter_})
        row->addWidget(t);
    row->addSpacing(6);
    auto *copy = AddButton(QStringLiteral("CopyButton"), QStringLiteral("Copy"), QStringLiteral("Copy"), false);
    auto *cut = AddButton(QStringLiteral("CutButton"), QStringLiteral("Cut"), QStringLiteral("Cut"), false);
    auto *paste = AddButton(QStringLiteral("PasteButton"), QStringLiteral("Paste"), QStringLiteral("Paste"), false);
    for (QToolButton *t : {copy, cut, paste})
        row->addWidget(t);
    row->addStretch(1);
    Body()->addWidget(toolBar_);

    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox"));
    // The contents widget is not resized by the scroll area. Load and the zoom buttons size it to
    // the page plus 20.
    scrollBox_->setWidgetResizable(false);
    scrollBox_->setMinimumSize(460, 180);
    auto *contents = new QWidget;
    page_ = new QFrame(contents);
    page_->setObjectName(QStringLiteral("WPPanel"));
    page_->setFrameShape(QFrame::Box);
    page_->setLineWidth(1);
    page_->setAutoFillBackground(true);
    QPalette white = page_->palette();
    white.setColor(QPalette::Window, Qt::white);
    page_->setPalette(white);
    // The page sits at 10,10 in contents that are 20 larger, leaving a 10-pixel border on every
    // side.
    page_->move(10, 10);
    // The page is shown on the first show, after Load has sized and zoomed it.
    page_->hide();
    auto *pageLayout = new QVBoxLayout(page_);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    editor_ = new QTextEdit(page_);
    editor_->setObjectName(QStringLiteral("WPRichText1"));
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setAcceptRichText(true);
    // lines wrap at the page's width, which the page panel follows at every zoom
    editor_->setLineWrapMode(QTextEdit::WidgetWidth);
    // the page is the object's box: text that does not fit is reached with the caret, as on the label
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No document margin, so the text starts at the page's edge as on the label.
    editor_->document()->setDocumentMargin(0);
    editor_->setWhatsThis(QStringLiteral("The text of the rich text object, as it stands on the label."));
    pageLayout->addWidget(editor_);
    scrollBox_->setWidget(contents);
    Body()->addWidget(scrollBox_, 1);

    // the zoom buttons join the tool bar
    auto *zoomOut = AddButton(QStringLiteral("ZoomMinusButton"), QStringLiteral("Zoom Out"), QStringLiteral("Zoom Out"),
                              false);
    auto *zoomIn = AddButton(QStringLiteral("ZoomPlusButton"), QStringLiteral("Zoom In"), QStringLiteral("Zoom In"),
                             false);
    // count() - 1 places each button before the trailing stretch, so both zoom buttons follow
    // Paste.
    row->insertWidget(row->count() - 1, zoomOut);
    row->insertWidget(row->count() - 1, zoomIn);
    connect(zoomOut, &QToolButton::clicked, this, &TRichTextLabelEditor::ZoomOutClick);
    connect(zoomIn, &QToolButton::clicked, this, &TRichTextLabelEditor::ZoomInClick);

    // The default asks QColorDialog. A cancelled dialog gives an invalid colour, and the click
    // handler ignores it.
    ChooseColor = [this](const QColor &initial) { return QColorDialog::getColor(initial, this); };
    connect(fontName_, &QComboBox::textActivated, this, &TRichTextLabelEditor::SetFontName);
    connect(fontSize_, &QComboBox::textActivated, this, [this](const QString &text) {
        bool ok = false;
        // Parsed as a double, so "10.5" is accepted while "abc" or "4" are ignored.
        const double points = text.toDouble(&ok);
        if (ok && points >= 6)
            SetFontSize(points);
    });
    connect(color, &QToolButton::clicked, this, [this] {
        const QColor chosen = ChooseColor(editor_->currentCharFormat().foreground().color());
        if (chosen.isValid())
            SetFontColor(chosen);
    });
    // Normal clears bold, italic, underline and strike-out. Face, size and colour are kept.
    connect(normal, &QToolButton::clicked, this, [this] {
        QTextCharFormat f;
        f.setFontWeight(QFont::Normal);
        f.setFontItalic(false);
        f.setFontUnderline(false);
        f.setFontStrikeOut(false);
        MergeFormat(f);
    });
    // clicked carries the new checked state of the toggle button.
    connect(bold_, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        MergeFormat(f);
    });
    connect(italic_, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        MergeFormat(f);
    });
    connect(underline_, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontUnderline(on);
        MergeFormat(f);
    });
    const std::pair<QToolButton *, Qt::Alignment> aligns[] = {
        {alignLeft_, Qt::AlignLeft}, {alignRight_, Qt::AlignRight},
        {alignJustify_, Qt::AlignJustify}, {alignCenter_, Qt::AlignHCenter}};
    for (const auto &[button, align] : aligns) {
        // The alignment is copied into a plain variable so the lambda can capture it. Structured
        // bindings cannot be captured before C++20.
        const Qt::Alignment a = align;
        connect(button, &QToolButton::clicked, this, [this, a] {
            editor_->setAlignment(a);
            RefreshToolBar();
        });
    }
    connect(copy, &QToolButton::clicked, editor_, &QTextEdit::copy);
    connect(cut, &QToolButton::clicked, editor_, &QTextEdit::cut);
    connect(paste, &QToolButton::clicked, editor_, &QTextEdit::paste);
    // Both signals keep the buttons and boxes in step with the text at the caret.
    connect(editor_, &QTextEdit::currentCharFormatChanged, this, [this] { RefreshToolBar(); });
    connect(editor_, &QTextEdit::cursorPositionChanged, this, [this] { RefreshToolBar(); });
    AddInsertFieldButton([this](const QString &placeholder) {
        // the field takes the format of the text around the caret
        editor_->insertPlainText(placeholder);
        editor_->setFocus();
    });
    resize(640, 320);
}

TRichTextLabelEditor::~TRichTextLabelEditor()
{
    // Balances the wait cursor set in the constructor when the dialog is destroyed without ever
    // being shown.
    if (busy_)
        QApplication::restoreOverrideCursor();
}

QToolButton *TRichTextLabelEditor::AddButton(const QString &name, const QString &text, const QString &hint,
                                             bool checkable)
{
    // The buttons take no focus, so clicking one keeps the editor's focus and its selection.
    auto *b = new QToolButton(toolBar_);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setWhatsThis(hint);
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void TRichTextLabelEditor::Load(const RichTextEdit &edit)
{
    QTextDocument *doc = editor_->document();
    // Undo is off while loading and zooming, so neither becomes an undoable step. It is re-enabled
    // afterwards and the modified flag is cleared.
    doc->setUndoRedoEnabled(false);
    QFont base(QStringLiteral("Arial")); // the face name written into the RTF; the font system finds its stand-in
    base.setPointSizeF(kDefaultPoints);
    doc->setDefaultFont(base);
    if (!edit.Rtf.isEmpty())
        ReadRtf(edit.Rtf, *doc); // damaged RTF opens with what could be read of it
    else
        doc->clear();
    // A transparent object keeps the white page set in the constructor.
    if (!edit.Transparent) {
        QPalette p = page_->palette();
        p.setColor(QPalette::Window, ToQColor(edit.PageColor));
        page_->setPalette(p);
        QPalette e = editor_->palette();
        e.setColor(QPalette::Base, ToQColor(edit.PageColor));
        editor_->setPalette(e);
    }
    page_->resize(edit.PanelWidth, edit.PanelHeight);
    page_->parentWidget()->resize(edit.PanelWidth + 20, edit.PanelHeight + 20);
    // The RTF is read at 100%. ApplyZoom then scales by edit.Zoom/100: Zoom 70 shrinks 10 pt text
    // to 7 pt. The max keeps a zero or negative zoom from scaling by nothing.
    zoom_ = 100;
    ApplyZoom(std::max(1, edit.Zoom));
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
    if (doc->isEmpty()) {
        // what the user types into an empty page starts in the default font
        QTextCharFormat f;
        f.setFontFamilies(QStringList{QStringLiteral("Arial")});
        // At zoom 80 this is 8 pt on screen, which is 10 pt on the label.
        f.setFontPointSize(kDefaultPoints * zoom_ / 100.0);
        QTextCursor(doc).setBlockCharFormat(f);
        editor_->setCurrentCharFormat(f);
    }
    RefreshToolBar();
}

void TRichTextLabelEditor::Result(RichTextEdit &edit) const
{
    edit.Modified = editor_->document()->isModified();
    // A clone is scaled back to 100%, so the editor keeps its zoom. At zoom 50 the factor is 2 and
    // 5 pt becomes 10 pt. An empty document gives empty RTF.
    std::unique_ptr<QTextDocument> copy(editor_->document()->clone());
    ScaleDocument(*copy, 100.0 / zoom_);
    edit.Rtf = IsEmptyDocument(*copy) ? QByteArray() : WriteRtf(*copy);
}

void TRichTextLabelEditor::showEvent(QShowEvent *event)
{
    TQmDialog::showEvent(event);
    // Only the first show does this. Later shows leave the caret, focus and zoom base alone.
    if (activated_)
        return;
    activated_ = true;
    page_->show();
    editor_->setFocus();
    editor_->moveCursor(QTextCursor::Start);
    if (busy_) {
        busy_ = false;
        QApplication::restoreOverrideCursor();
    }
    // The page size at the zoom in effect on first show is the base that both zoom buttons scale
    // from.
    w0_ = page_->width();
    h0_ = page_->height();
    z0_ = zoom_;
}

void TRichTextLabelEditor::keyPressEvent(QKeyEvent *event)
{
    // Enter in the font boxes takes the typed name or size; it does not close the dialog
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget *focus = focusWidget();
    // Focus may sit in an editable combo's inner line edit, hence the ancestor checks as well as
    // the direct comparisons.
    if (enter && focus && (fontName_->isAncestorOf(focus) || fontSize_->isAncestorOf(focus) || focus == fontName_
                           || focus == fontSize_)) {
        // The Enter key is consumed, so the dialog's default button never sees it. Focus goes back
        // to the text.
        event->accept();
        editor_->setFocus();
        return;
    }
    TQmDialog::keyPressEvent(event);
}

void TRichTextLabelEditor::ApplyZoom(int zoom)
{
    // The ratio of new to old zoom scales the text, so going from 100 to 90 multiplies every size
    // by 0.9. The modified flag and undo state are restored, so zooming counts as no edit.
    if (zoom != zoom_) {
        QTextDocument *doc = editor_->document();
        const bool modified = doc->isModified();
        const bool undo = doc->isUndoRedoEnabled();
        doc->setUndoRedoEnabled(false);
        ScaleDocument(*doc, static_cast<double>(zoom) / zoom_);
        doc->setUndoRedoEnabled(undo);
        doc->setModified(modified);
        zoom_ = zoom;
    }
    RefreshToolBar();
}

void TRichTextLabelEditor::ZoomInClick()
{
    // Zoom steps by 10 and stops at 100. A page 400 wide at base zoom 100 becomes 360 at 90.
    if (zoom_ >= 100)
        return;
    ApplyZoom(zoom_ + 10);
    page_->resize(static_cast<int>(Round(static_cast<long double>(zoom_) * w0_ / z0_)),
                  static_cast<int>(Round(static_cast<long double>(zoom_) * h0_ / z0_)));
    page_->parentWidget()->resize(page_->width() + 20, page_->height() + 20);
}

void TRichTextLabelEditor::ZoomOutClick()
{
    // Zoom out stops at 50, so zoom stays between 50 and 100.
    if (zoom_ <= 50)
        return;
    ApplyZoom(zoom_ - 10);
    page_->resize(static_cast<int>(Round(static_cast<long double>(zoom_) * w0_ / z0_)),
                  static_cast<int>(Round(static_cast<long double>(zoom_) * h0_ / z0_)));
    page_->parentWidget()->resize(page_->width() + 20, page_->height() + 20);
}

void TRichTextLabelEditor::MergeFormat(const QTextCharFormat &format)
{
    QTextCursor c = editor_->textCursor();
    // Without a selection, the word under the caret is formatted. mergeCurrentCharFormat also
    // applies the format to text typed next.
    if (!c.hasSelection())
        c.select(QTextCursor::WordUnderCursor);
    c.mergeCharFormat(format);
    editor_->mergeCurrentCharFormat(format);
    RefreshToolBar();
}

double TRichTextLabelEditor::CurrentFontSize() const
{
    const double shown = editor_->currentCharFormat().fontPointSize();
    // The on-screen size is divided by the zoom and rounded to half a point. 9 pt at zoom 80 gives
    // 11.25, which rounds to 11.5.
    const double points = (shown > 0 ? shown : kDefaultPoints * zoom_ / 100.0) * 100.0 / zoom_;
    return std::round(points * 2) / 2;
}

void TRichTextLabelEditor::SetFontSize(double points)
{
    QTextCharFormat f;
    // The label size is held multiplied by the zoom: 12 pt at zoom 80 is 9.6 on screen. Sizes
    // under 6 are raised to 6.
    f.setFontPointSize(std::max(6.0, points) * zoom_ / 100.0);
    MergeFormat(f);
}

void TRichTextLabelEditor::SetFontName(const QString &face)
{
    // Blank names are ignored, and a name is trimmed before use.
    if (face.trimmed().isEmpty())
        return;
    QTextCharFormat f;
    f.setFontFamilies(QStringList{face.trimmed()});
    MergeFormat(f);
}

void TRichTextLabelEditor::SetFontColor(const QColor &color)
{
    QTextCharFormat f;
    f.setForeground(color);
    MergeFormat(f);
}

void TRichTextLabelEditor::RefreshToolBar()
{
    // refreshing_ stops a nested refresh while the boxes and buttons are being set.
    if (refreshing_)
        return;
    refreshing_ = true;
    const QTextCharFormat f = editor_->currentCharFormat();
    const QStringList families = f.fontFamilies().toStringList();
    // With no family on the current format, Arial is shown.
    fontName_->setEditText(families.value(0, QStringLiteral("Arial")));
    const double size = CurrentFontSize();
    // Whole sizes show without decimals, 10 as "10"; others show one decimal, 10.5 as "10.5".
    fontSize_->setEditText(size == std::floor(size) ? QString::number(static_cast<int>(size))
                                                    : QString::number(size, 'f', 1));
    // DemiBold or heavier counts as bold.
    bold_->setChecked(f.fontWeight() >= QFont::DemiBold);
    italic_->setChecked(f.fontItalic());
    underline_->setChecked(f.fontUnderline());
    const Qt::Alignment a = editor_->alignment() & Qt::AlignHorizontal_Mask;
    // Left is also lit for leading alignment or when no horizontal alignment is set.
    alignLeft_->setChecked(a == Qt::AlignLeft || a == Qt::AlignLeading || a == 0);
    alignRight_->setChecked(a == Qt::AlignRight || a == Qt::AlignTrailing);
    alignJustify_->setChecked(a == Qt::AlignJustify);
    alignCenter_->setChecked(a == Qt::AlignHCenter);
    refreshing_ = false;
}

} // namespace qm
