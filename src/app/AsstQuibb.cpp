// TAssistantQuibb: the quick-tips topics, their stream form, and showing the window beside the main window.
#include "app/AsstQuibb.h"

#include "app/AsstQuibbForm.h"
#include "files/Stream.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace qm {

namespace {

// Each entry: the title (spaces at the end belong to it) and the answer, paragraphs apart by an empty line.
const char *const kQuickTips[][2] = {
    {"How do I create a new label?",
     "Choose File > New. \"From Template\" lists the sheets of the label catalogue: pick the kind of product, "
     "printer and region, or type the start of the product number, then choose the sheet and click Ok.\n\n"
     "\"User Defined Layout\" takes a sheet you describe yourself: the size of one label, how many across and "
     "down, the margins and the pitches, in inches or millimetres.\n\n"
     "If the design on screen has unsaved changes, Quillmark asks first whether to save them."},
    {"How do I change the type of label without erasing the contents?",
     "Choose Edit > Change Label Layout, then \"From Template\" for a sheet of the catalogue or \"User Defined "
     "Layout\" for a sheet you describe.\n\n"
     "Your objects stay on the label; anything that would now lie outside the new, smaller label is moved "
     "back inside it."},
    {"How do I add items to the label?",
     "Click a drawing tool on the tool bar (text, multi-line text, counter, symbol, rectangle, ellipse, rounded "
     "rectangle, line, clip art and the others), then drag a box on the label where the item should go. A click "
     "without dragging makes a small item you can stretch later.\n\n"
     "Text and counters ask for their text or numbers at once. Afterwards the selection tool is active again."},
    {"How do I select a drawing object?",
     "With the selection tool (the arrow), click the object with the LEFT mouse button. Eight small handles "
     "appear around it.\n\n"
     "To select several objects, drag a band around them (touching an object is enough), or hold Shift and "
     "click each one. Shift+click on a selected object takes it out of the selection."},
    {"How do I change an object's properties?",
     "Click the object with the RIGHT mouse button. Its menu lists everything you can change: the text or "
     "counter settings, font, colours, alignment, rotation, 3-D effects, line thickness, transparency, border, "
     "order, locking and centring, and Cut, Copy, Clone and Delete.\n\n"
     "Right-click the empty label for the label's own menu: Paste, Select All, aligning and locking."},
    {"How do I change the font for an object?",
     "Click the object with the RIGHT mouse button and choose Font. Pick the typeface, size and style and "
     "click OK.\n\n"
     "With several objects selected, the font goes to all of them.\n\n"
     "Edit > Default Font sets the font that NEW text objects start with; it does not change objects already "
     "on the label."},
    {"How do I change the color of an object?",
     "Click the object with the RIGHT mouse button. For text, Font sets the colour of the letters and "
     "Background Color the colour behind them (untick Transparent to see it); 3D Effects colours the shadow "
     "and highlight.\n\n"
     "For rectangles, ellipses and lines, Color fills the shape and Line Color draws its outline."},
    {"How do I move an object?                    ",
     "Point at the object with the selection tool and drag it with the LEFT mouse button. A whole selection "
     "moves together.\n\n"
     "For fine moves, select the object and press the arrow keys: each press moves it one pixel. With Snap to "
     "Grid on, objects land on the dots of the grid."},
    {"How do I resize an object?                  ",
     "Select the object, then drag one of its eight handles: the corner handles change width and height "
     "together, the side handles one of them.\n\n"
     "Shift with the arrow keys resizes the selected object one pixel at a time."},
    {"How do I zoom the view in and out?",
     "Press the plus (+) or minus (-) button beside the zoom percentage on the tool bar, or the + and - keys "
     "of the number pad. The view goes from 50% to 150% in steps of 10%.\n\n"
     "Zooming changes only the view, never the label. What you see is most faithful to the printed label at "
     "100%."},
};

} // namespace

// Converts each table title from UTF-8 in table order, keeping the padding spaces at the end of
// two titles, so title i pairs with answer i of QuickTipAnswers.
QStringList QuickTipTitles()
{
    QStringList titles;
    for (const auto &tip : kQuickTips)
        titles << QString::fromUtf8(tip[0]);
    return titles;
}

// Uses the same table order as QuickTipTitles, one answer per title.
QStringList QuickTipAnswers()
{
    QStringList answers;
    for (const auto &tip : kQuickTips)
        answers << QString::fromUtf8(tip[1]);
    return answers;
}

// The window's centre lands on the frame's right edge, because left plus width is one past the
// frame. With a frame at 100 that is 800 wide and a window 220 wide, left is 900 - 110 = 790.
// QRect::right() is the last pixel, so screen.right() + 1 is the edge not to pass. On a 1024-wide
// screen at 0, a left of 1590 becomes 1024 - 220 = 804.
QPoint AssistantPosition(const QRect &mainFrame, int clientTop, const QSize &window, const QRect &screen)
{
    int left = mainFrame.left() + mainFrame.width() - window.width() / 2;
    if (left + window.width() > screen.right() + 1)
        left = screen.right() + 1 - window.width();
    // The top follows the client area and is lifted if the window would hang below the screen. The
    // final max means a window larger than the screen keeps its top-left corner visible.
    int top = clientTop;
    if (top + window.height() > screen.bottom() + 1)
        top = screen.bottom() + 1 - window.height();
    // nor past the left or top edge
    return {std::max(left, screen.left()), std::max(top, screen.top())};
}

TAssistantQuibb::TAssistantQuibb(QObject *parent) : QObject(parent), Caption(QStringLiteral("Quick Tips")) {}

// form_ is a QPointer, so if the form already died with its parent window, data() is null and the
// delete does nothing.
TAssistantQuibb::~TAssistantQuibb()
{
    delete form_.data();
}

// The form is made once, as a child of mainWindow, and reused. Caption is copied into its title
// bar only then, so a later change to Caption does not reach an existing window.
void TAssistantQuibb::Show(QWidget *mainWindow)
{
    if (!form_) {
        form_ = new TAssistantQuibbForm(mainWindow);
        form_->SetTitleBarText(Caption);
    }
    // Topics are handed over on every showing, which also returns the window to the first page of
    // topics.
    form_->SetTopics(Titles, Answers);

    // With no main window, frame stays an empty rectangle at 0,0 and clientTop stays 0, so the
    // clamping pulls the window toward the screen's top-left corner.
    QRect frame;
    int clientTop = 0;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (mainWindow) {
        frame = mainWindow->frameGeometry();
        // the client area begins below the menu bar
        const auto *main = qobject_cast<const QMainWindow *>(mainWindow);
        // For a QMainWindow, the central widget's top lies below the menu bar. Any other widget,
        // or one without a central widget, gives its own top.
        const QWidget *client = main && main->centralWidget() ? main->centralWidget() : mainWindow;
        clientTop = client->mapToGlobal(QPoint(0, 0)).y();
        if (mainWindow->screen())
            screen = mainWindow->screen();
    }
    // If no screen is known, a 1024 by 768 area at the origin is used for the clamping.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    form_->move(AssistantPosition(frame, clientTop, form_->size(), area));
    form_->show();
    form_->raise();
}

// Titles decides the count. With three titles and two answers, the stream holds 2, the three
// titles, the two answers and an empty string. Answers beyond the titles are not written, and an
// empty list writes -1.
void TAssistantQuibb::WriteTopics(TWriter &writer) const
{
    writer.WriteListBegin();
    writer.WriteInteger(static_cast<std::int32_t>(Titles.size()) - 1);
    for (const QString &t : Titles)
        writer.WriteString(t);
    for (int i = 0; i < Titles.size(); ++i)
        writer.WriteString(i < Answers.size() ? Answers[i] : QString());
    writer.WriteListEnd();
}

// Both lists are cleared before reading, so they are replaced, not appended to. The stored number
// is the count minus one: -1 reads nothing, 9 reads ten titles and then ten answers, in the two
// blocks WriteTopics writes.
void TAssistantQuibb::ReadTopics(TReader &reader)
{
    Titles.clear();
    Answers.clear();
    reader.ReadListBegin();
    const std::int32_t n = reader.ReadInteger();
    // a count far beyond any list of tips is damage, not topics
    if (n < -1 || n >= 100000)
        throw EReadError(QStringLiteral("Invalid property value"));
    for (std::int32_t i = 0; i <= n; ++i)
        Titles << reader.ReadString();
    for (std::int32_t i = 0; i <= n; ++i)
        Answers << reader.ReadString();
    reader.ReadListEnd();
}

} // namespace qm
