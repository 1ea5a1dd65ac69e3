// Help: the help book's folder and topics, the help window in use, Help buttons, F1 and "What's this?" texts.
#include "platform/Help.h"

#include "platform/Home.h"
#include "platform/HelpWindow.h"
#include "platform/Messages.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QTextEdit>
#include <QWhatsThis>

#include <algorithm>
#include <map>

namespace qm {
namespace {

// SetHelpDir sets this value; while it is empty, HelpDir falls back to the help folder among the
// data files.
QString &helpDirOverride()
{
    static QString dir;
    return dir;
}

// This is the program's one help window for use outside modal dialogs; QPointer turns null when
// the window is deleted, so the next request builds a new window.
QPointer<THelpWindow> &mainHelpWindow()
{
    static QPointer<THelpWindow> window;
    return window;
}

// The window that last showed a page, read by CurrentHelpWindow; it may belong to a modal dialog,
// and the QPointer turns null once that dialog deletes it.
QPointer<THelpWindow> &lastHelpWindow()
{
    static QPointer<THelpWindow> window;
    return window;
}

// The help window to show a page in: the one of the modal dialog running now (a window of the dialog's own,
// so the dialog's modality does not block it), else the program's one help window.
THelpWindow *HelpWindowNow(const QString &dir)
{
    if (QWidget *modal = QApplication::activeModalWidget()) {
        // Only direct children are searched, so the lookup finds the help window parented to this
        // dialog and not one owned by a nested widget.
        auto *own = modal->findChild<THelpWindow *>(QString(), Qt::FindDirectChildrenOnly);
        if (own && own->Dir() == dir)
            return own;
        // A window for another help folder is deleted (own may be null, and deleting null does
        // nothing), and a fresh one is made for the current folder.
        delete own;
        // Because the dialog is its parent, the window is deleted together with the dialog.
        return new THelpWindow(dir, modal);
    }
    QPointer<THelpWindow> &window = mainHelpWindow();
    // The help folder changed since this window was built; deleting it nulls the QPointer, so the
    // branch below builds a new window.
    if (window && window->Dir() != dir)
        delete window.data();
    if (!window) {
        window = new THelpWindow(dir);
        // the help alone does not keep the program running
        window->setAttribute(Qt::WA_QuitOnClose, false);
        // The window has no parent, so it is deleted when the application quits; the lambda reads
        // the pointer again at that moment, so a window already gone is not deleted twice.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window.data(), [] { delete mainHelpWindow().data(); });
    }
    return window;
}

// First checks that the folder holds index.html, so a missing help book gives one message naming
// the folder instead of an empty window. Then it shows the page in the window HelpWindowNow picks;
// `what` is used only in the message shown when ShowPage fails.
void ShowHelpPage(const QString &page, const QString &what)
{
    const QString dir = HelpDir();
    if (!QFileInfo(QDir(dir).filePath(QStringLiteral("index.html"))).isFile()) {
        Messages::Get().Information(QStringLiteral("The help pages cannot be found. Quillmark looks for them in "
                                                   "the folder \"help\" of its data:\n")
                                    + QDir::toNativeSeparators(dir));
        return;
    }
    THelpWindow *window = HelpWindowNow(dir);
    // lastHelpWindow is updated only after a page shows, so a failed topic leaves
    // CurrentHelpWindow on the previous window.
    if (!window->ShowPage(page)) {
        Messages::Get().Information(QStringLiteral("The help has no page for %1.").arg(what));
        return;
    }
    lastHelpWindow() = window;
    // The dynamic property "placed" marks a window that has already been positioned, so later
    // pages leave it where the user moved it.
    if (!window->property("placed").toBool()) {
        // the first time, over the window the user works in, inside its screen
        window->setProperty("placed", true);
        if (const QWidget *over = QApplication::activeWindow(); over && over != window) {
            const QRect screen = over->screen()->availableGeometry();
            QRect r(QPoint(0, 0), window->size());
            // Example: a 600-pixel-wide window centred over a frame at x 1800, on a screen
            // spanning 0 to 1919, starts near left 1500 and is clamped to 1919 − 600 = 1319. The
            // std::max keeps clamp's upper bound no lower than its lower bound when the window is
            // larger than the screen, which pins it to the screen's top-left.
            r.moveCenter(over->frameGeometry().center());
            r.moveLeft(std::clamp(r.left(), screen.left(), std::max(screen.left(), screen.right() - r.width())));
            r.moveTop(std::clamp(r.top(), screen.top(), std::max(screen.top(), screen.bottom() - r.height())));
            window->move(r.topLeft());
        }
    }
    // Show, then raise, then activate, so that a window already open behind others comes to the
    // front and takes the focus.
    window->show();
    window->raise();
    window->activateWindow();
}

// --- "What's this?" texts kept for the controls of each topic's window ---

struct ControlText {
    // The control's object name and its text, both string literals; the text is read as UTF-8.
    const char *name;
    const char *text;
};

// Controls many windows share.
const ControlText kCommonTexts[] = {
    {"OkButton", "Accept the settings and close this window."},
    {"CancelButton", "Close this window without changing anything."},
    {"HelpButton", "Open the help page of this window (or press F1)."},
    {"MouseHelpButton", "Click this button, then click a control to read what it does (or press Shift+F1 on a "
                        "control)."},
};

// The map is keyed by topic, and the names are the controls' object names. A topic's own entry
// wins over kCommonTexts, so Preview's OkButton reads "Close the preview." and not the common Ok
// text.
const std::map<int, std::vector<ControlText>> &TopicTexts()
{
    static const std::map<int, std::vector<ControlText>> texts = {
        {HelpTopic::SelectTemplate,
         {
             {"ProductTypeGroup", "List only the sheets of this kind of product, such as address labels or name "
                                  "badges."},
             {"PrinterTypeGroup", "List only the sheets made for this kind of printer."},
             {"RegionGroup", "List only the sheets sold in this region (letter or A4 paper)."},
             {"SearchEdit", "Type the start of a product number; the list jumps to the first sheet that matches."},
             {"TemplateList", "The label sheets of the catalogue. Choose one and click Ok, or double-click it."},
             {"DescriptionMemo", "The size and count of the labels on the chosen sheet, and its margins."},
         }},
        {HelpTopic::UserDefinedLayout,
         {
             {"LabelHeightEdit", "The height of one label."},
             {"LabelWidthEdit", "The width of one label."},
             {"NumAcrossSpin", "How many labels lie side by side in one row of the sheet (1 to 10)."},
             {"NumDownSpin", "How many rows of labels the sheet holds (1 to 30)."},
             {"TopMarginEdit", "The distance from the top edge of the paper to the top of the first row of labels."},
             {"LeftMarginEdit", "The distance from the left edge of the paper to the left side of the first "
                                "column of labels."},
             {"HorzPitchEdit", "The distance from the left side of one label to the left side of the next label "
                               "in the same row (label width plus the gap)."},
             {"VertPitchEdit", "The distance from the top of one label to the top of the label below it (label "
                               "height plus the gap)."},
             {"PaperSizeCombo", "The paper the sheet is made of; it sets the paper width and height."},
             {"PageWidthEdit", "The width of the paper, set by the paper size."},
             {"PageHeightEdit", "The height of the paper, set by the paper size."},
             {"LabelShapeCombo", "The outline of each label: rounded corners, square corners, or round."},
             {"UseInchesRadio", "Enter and show the sizes in inches."},
             {"UseMMRadio", "Enter and show the sizes in millimetres."},
         }},
        {HelpTopic::PrintPreparation,
         {
             {"SheetPicture", "The sheet of labels. Click a label to print on it or to leave it out; the "
                              "labels marked are printed on every page."},
             {"AllButton", "Mark every label of the sheet for printing."},
             {"NoneButton", "Clear every mark, to pick a few labels one by one."},
             {"PrinterList", "The printer to print on. \"Save as PDF\" writes the pages to a PDF file instead."},
             {"PagesBox", "How many sheets to print (1 to 9999). Counters go on counting from sheet to sheet."},
             {"CancelButton", "Close this window without printing."},
             {"PrintButton", "Print the marked labels on the chosen number of sheets."},
             {"PreviewButton", "Show the pages on screen exactly as they would print."},
             {"SetupButton", "Choose the paper, tray and other settings of the chosen printer."},
         }},
        {HelpTopic::Preview,
         {
             {"OkButton", "Close the preview."},
             {"ZoomInButton", "Show the page larger."},
             {"ZoomOutButton", "Show the page smaller."},
             {"FitWidthButton", "Show the page as wide as the window."},
             {"FitPageButton", "Show the whole page in the window."},
             {"ZoomActualButton", "Show the page at its real size (100%)."},
             {"FirstPageButton", "Go to the first page."},
             {"PrevPageButton", "Go to the previous page."},
             {"NextPageButton", "Go to the next page."},
             {"LastPageButton", "Go to the last page."},
             {"ScrollBox", "The page as it will print. Click to zoom in, right-click to zoom out."},
             {"PreviewPage", "The page as it will print."},
         }},
        {HelpTopic::PrinterFineTuning,
         {
             {"TopMarginSpinUp", "Start printing 1/32 inch higher on the sheet."},
             {"TopMarginSpinDown", "Start printing 1/32 inch lower on the sheet."},
             {"LeftMarginSpinUp", "Start printing 1/32 inch further left."},
             {"LeftMarginSpinDown", "Start printing 1/32 inch further right."},
             {"VerticalSpacingSpinUp", "Bring the rows of labels 1/32 inch closer together."},
             {"VerticalSpacingSpinDown", "Spread the rows of labels 1/32 inch further apart."},
             {"HorizontalSpacingSpinUp", "Bring the columns of labels 1/32 inch closer together."},
             {"HorizontalSpacingSpinDown", "Spread the columns of labels 1/32 inch further apart."},
             {"DefaultButton", "Set all four corrections back to 0."},
             {"OkButton", "Keep these corrections for every print and preview from now on."},
         }},
        {HelpTopic::Text, {{"LabelText", "The text the label shows."}}},
        {HelpTopic::MultiLineTextEditor,
         {{"Memo", "The lines of the label. Press Enter to start a new line; long lines wrap to the width of the "
                   "label."}}},
        {HelpTopic::SymbolSelector,
         {
             {"SymbolList", "The characters of the symbol font. Click one to put it on the label."},
             {"Fontbutton", "Choose the symbol font, its colour and style."},
         }},
        {HelpTopic::ImageBrowser,
         {
             {"DriveComboBox1", "The drive or place to look for pictures."},
             {"DirectoryListBox1", "The folders; double-click one to open it."},
             {"FileListBox1", "The pictures of the folder (BMP, JPEG, WMF and ICO files). Click one to see it."},
             {"Image1", "The picture chosen."},
             {"CBStretch", "Stretch image to max display size."},
             {"CBAutoSize", "Show the picture at its own size."},
         }},
        {HelpTopic::RichTextEditor,
         {
             {"ZoomMinusButton", "Show the text smaller (down to 50%)."},
             {"ZoomPlusButton", "Show the text larger (up to 100%)."},
             {"WPRichText1", "The text of the label. Select text and use the tool bar to change its font, colour "
                             "and alignment."},
         }},
        {HelpTopic::CircleTextProperties,
         {
             {"CaptionText", "The text set along the circle."},
             {"DegreesBar", "How much of the circle the text covers."},
             {"StartingAngleBar", "Where on the circle the text begins."},
             {"cbDrawLettersAngled", "Turn each letter to follow the circle, or keep the letters upright."},
             {"cbMirrored", "Set the text the other way round the circle."},
             {"FontColorButton", "The colour of the text."},
             {"Fontbutton", "Choose the font of the text."},
             {"RapidChangeFontSize", "Make the text a little larger or smaller."},
             {"ZoomPlusButton", "Show the preview larger."},
             {"ZoomMinusButton", "Show the preview smaller."},
         }},
    };
    return texts;
}

// True for the controls a user works with: buttons, fields, lists, drop-downs, sliders. The parts Qt builds
// inside a control (a spin box's edit, a drop-down's list, a tab bar's arrows) belong to their control.
bool IsUserControl(const QWidget *w)
{
    // Qt's internal children, named with a qt_ prefix, and scroll bars never count as controls in
    // their own right.
    if (w->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<const QScrollBar *>(w))
        return false;
    // Every ancestor is checked: a widget inside a spin box, combo box, tab bar or qt_ widget
    // counts as part of that control.
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p)
            || qobject_cast<const QTabBar *>(p) || p->objectName().startsWith(QLatin1String("qt_")))
            return false;
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTextEdit *>(w)
           || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSlider *>(w);
}

// Controls whose right-click menu is free for the one "What's this?" item (text fields keep their edit menu).
bool TakesWhatsThisMenu(const QWidget *w)
{
    // Only widgets still on the default context menu policy qualify. AddWhatsThisMenu switches
    // that policy, so calling ApplyWhatsThis again does not add a second handler to the same
    // control.
    return (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w)
            || qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QAbstractSlider *>(w))
           && w->contextMenuPolicy() == Qt::DefaultContextMenu;
}

void AddWhatsThisMenu(QWidget *control)
{
    // With CustomContextMenu, a right-click emits customContextMenuRequested in place of the
    // widget's own context menu event.
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, control, [control](const QPoint &pos) {
        // A menu on the stack, run by exec until the user picks or dismisses; the text appears at
        // the click point only when the single item was chosen.
        QMenu menu;
        QAction *what = menu.addAction(QStringLiteral("What's this?"));
        if (menu.exec(control->mapToGlobal(pos)) == what)
            QWhatsThis::showText(control->mapToGlobal(pos), control->whatsThis(), control);
    });
}

// Applies the texts when the window is first shown, once its controls exist.
class WhatsThisOnShow : public QObject {
public:
    // Because its parent is the window, the filter is freed with the window even if the window is
    // never shown.
    WhatsThisOnShow(QWidget *window, int topic) : QObject(window), topic_(topic) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the first Show applies the texts. The filter then removes itself, and deleteLater
        // defers its deletion because it is still running inside its own eventFilter.
        if (event->type() == QEvent::Show) {
            ApplyWhatsThis(static_cast<QWidget *>(watched), topic_);
            watched->removeEventFilter(this);
            deleteLater();
        }
        // Returning false lets the Show event go on to the window.
        return false;
    }

private:
    int topic_;
};

} // namespace

const QList<int> &HelpTopics()
{
    // The topics in this listed order, built once on first use.
    static const QList<int> topics = {
        HelpTopic::FrequentlyAskedQuestions, HelpTopic::PrintPreparation,     HelpTopic::SelectTemplate,
        HelpTopic::UserDefinedLayout,        HelpTopic::MainWindow,           HelpTopic::Preview,
        HelpTopic::PrinterFineTuning,        HelpTopic::MultiLineTextEditor,  HelpTopic::ImageBrowser,
        HelpTopic::Text,                     HelpTopic::SymbolSelector,       HelpTopic::Counter,
        HelpTopic::Text3DEffects,            HelpTopic::SuperShapeProperties, HelpTopic::TextureBrowser,
        HelpTopic::RichTextEditor,           HelpTopic::SuperTextProperties,  HelpTopic::CircleTextProperties,
        HelpTopic::BarcodeProperties,        HelpTopic::MergeData,
    };
    return topics;
}

QString HelpDir()
{
    if (!helpDirOverride().isEmpty())
        return helpDirOverride();
    // the home folder's, else the one beside the program, installed with it or in the source tree
    return DataFile(QStringLiteral("help"));
}

void SetHelpDir(const QString &dir)
{
    helpDirOverride() = dir;
}

// Topic pages are named by their number: topic 12 becomes "12.html" inside the help folder.
QString HelpPageForTopic(int topic)
{
    return QString::number(topic) + QStringLiteral(".html");
}

QString HelpContentsPage()
{
    return QStringLiteral("index.html");
}

void ShowHelpTopic(int topic)
{
    // The text for a missing page then reads "The help has no page for topic 12."
    ShowHelpPage(HelpPageForTopic(topic), QStringLiteral("topic %1").arg(topic));
}

void ShowHelpContents()
{
    ShowHelpPage(HelpContentsPage(), QStringLiteral("its contents"));
}

THelpWindow *CurrentHelpWindow()
{
    return lastHelpWindow();
}

// The button and F1 both open the topic. Their connections use the dialog as context, and the
// shortcut belongs to the dialog, so both go away with it. The What's this texts wait for the
// first show, when all the controls exist.
void WireHelpButton(QWidget *dialog, QAbstractButton *button, int topic)
{
    // The button is enabled whatever state its form gave it.
    button->setEnabled(true);
    QObject::connect(button, &QAbstractButton::clicked, dialog, [topic] { ShowHelpTopic(topic); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
    f1->setObjectName(QStringLiteral("HelpKey"));
    QObject::connect(f1, &QShortcut::activated, dialog, [topic] { ShowHelpTopic(topic); });
    new WhatsThisOnShow(dialog, topic);
}

QPushButton *MakeWhatsThisButton(QWidget *parent)
{
    auto *b = new QPushButton(QStringLiteral("?"), parent);
    b->setObjectName(QStringLiteral("MouseHelpButton"));
    b->setToolTip(QStringLiteral("Click for mouse help on individual items"));
    // Not auto-default, so pressing Enter in the dialog does not start What's this mode.
    b->setAutoDefault(false);
    b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("??")) + 24);
    // This enters What's this mode: the next click on a widget shows its whatsThis text.
    QObject::connect(b, &QPushButton::clicked, b, [] { QWhatsThis::enterWhatsThisMode(); });
    return b;
}

// The exact name is tried first, then the name with trailing digits removed; for each name the
// topic's table is searched before the common one. Example: "UseMMRadio2" has no exact entry, but
// its stem "UseMMRadio" matches under UserDefinedLayout.
QString WhatsThisText(int topic, const QString &objectName)
{
    // A generic lambda, so it works for both the topic's vector and the common array.
    auto lookup = [](const auto &table, const QString &name) -> QString {
        for (const ControlText &t : table)
            if (name == QLatin1String(t.name))
                return QString::fromUtf8(t.text);
        return QString();
    };
    // radio buttons of a group carry the group's name and their number
    QString stem = objectName;
    // A name made only of digits leaves an empty stem, which the loop below skips.
    while (!stem.isEmpty() && stem.back().isDigit())
        stem.chop(1);
    // A topic with no table of its own still finds the common texts.
    const auto it = TopicTexts().find(topic);
    for (const QString &name : {objectName, stem}) {
        if (name.isEmpty())
            continue;
        if (it != TopicTexts().end()) {
            const QString text = lookup(it->second, name);
            if (!text.isEmpty())
                return text;
        }
        const QString common = lookup(kCommonTexts, name);
        if (!common.isEmpty())
            return common;
    }
    return QString();
}

void ApplyWhatsThis(QWidget *window, int topic)
{
    // findChildren returns every descendant, so widgets of other windows, such as a nested dialog
    // or a help window parented here, are filtered out by the window() check.
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (w->window() != window)
            continue;
        // A text already set, by the form or by an earlier call, is kept.
        if (w->whatsThis().isEmpty()) {
            const QString text = WhatsThisText(topic, w->objectName());
            if (!text.isEmpty())
                w->setWhatsThis(text);
        }
        // The right-click item also goes on controls whose text was set beforehand, as long as the
        // control qualifies and still has the default menu.
        if (!w->whatsThis().isEmpty() && IsUserControl(w) && TakesWhatsThisMenu(w))
            AddWhatsThisMenu(w);
    }
}

} // namespace qm
