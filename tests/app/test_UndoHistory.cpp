// Tests of the undo history through the main window: real mouse and key events draw, move, resize, nudge, paste,
// recolour through the context menu, delete and change the layout; undo goes back step by step to the bytes a
// save wrote before each step and redo forward to the end; the saved state, zoom, names, limits and resets.
#include "app/Main.h"

#include "files/ClassRegistry.h"
#include "objects/KGraphc.h"
#include "objects/Klshapes.h"
#include "objects/Kplabel.h"
#include "platform/Editors.h"
#include "platform/Fonts.h"
#include "platform/Home.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace qm;

namespace {

class AnsweringMessages : public Messages {
public:
    QStringList texts;
    bool answer = true;
    void Information(const QString &text) override { texts << text; }
    bool Confirm(const QString &, const QString &text) override
    {
        texts << text;
        return answer;
    }
    void Error(const QString &text) override { texts << text; }
};

// The colour dialog answers red; the text dialog answers "Hello".
class AnsweringEditors : public Editors {
public:
    bool ChooseColor(TColor &color) override
    {
        color = RGBColor(255, 0, 0);
        return true;
    }
    bool ChooseFont(TFont &) override { return false; }
    bool EditLabelText(QString &text) override
    {
        text = QStringLiteral("Hello");
        return true;
    }
};

// Presses Ok in the template dialog once it lists the entry starting with `entry`.
void PickTemplateWhenShown(const QString &entry)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, entry] {
        QWidget *dialog = QApplication::activeModalWidget();
        auto *list = dialog ? dialog->findChild<QListWidget *>("TemplateList") : nullptr;
        if (!list || list->count() == 0)
            return;
        timer->stop();
        timer->deleteLater();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(entry)) {
                list->setCurrentRow(i);
                break;
            }
        dialog->findChild<QPushButton *>("OkButton")->click();
    });
    timer->start(10);
}

// Chooses an item of the context menu once it pops up, with the keyboard as a user would.
void ChooseFromPopupWhenShown(const QString &caption)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, caption] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer->stop();
        timer->deleteLater();
        for (QAction *a : menu->actions())
            if (a->text() == caption)
                menu->setActiveAction(a);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
    timer->start(10);
}

class UndoHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenPPI(96);
        ASSERT_TRUE(home.isValid());
        SetHomeDir(home.path());
        Messages::Install(&messages);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QM_SOURCE_DIR "/data/QMTPL.dat"), Path("QMTPL.dat")));
        window = std::make_unique<TQMMainScreen>();
        window->FileChooser = [this](const FileRequest &) { return choices.isEmpty() ? QString() : choices.takeFirst(); };
        window->FirstActivation();
        Editors::Install(&editors);
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }
    void TearDown() override
    {
        window.reset();
        Messages::Install(nullptr);
        Editors::Install(nullptr);
        SetHomeDir(QString());
        SetScreenPPI(0);
    }

    QString Path(const QString &name) const { return QDir(home.path()).filePath(name); }
    TKQuillmarkPanel32 &Panel() { return window->LabelPanel(); }
    TDesignHistory &History() { return window->History(); }

    void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held)
    {
        const QPointF at(x, y);
        QMouseEvent e(type, at, Panel().mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&Panel(), &e);
        QApplication::processEvents();
    }
    void Hover(int x, int y) { Mouse(QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton); }
    void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonPress, x, y, button, button);
        Mouse(QEvent::MouseButtonRelease, x, y, button, Qt::NoButton);
    }
    // A drag held long enough to count as one (a short click moves nothing).
    void Drag(int x0, int y0, int x1, int y1)
    {
        Mouse(QEvent::MouseButtonPress, x0, y0, Qt::LeftButton, Qt::LeftButton);
        QThread::msleep(20);
        Mouse(QEvent::MouseMove, (x0 + x1) / 2, (y0 + y1) / 2, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, x1, y1, Qt::NoButton, Qt::LeftButton);
        QThread::msleep(170);
        Mouse(QEvent::MouseButtonRelease, x1, y1, Qt::LeftButton, Qt::NoButton);
    }
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false)
    {
        QKeyEvent e(type, key, modifiers, QString(), repeat);
        QApplication::sendEvent(&Panel(), &e);
        QApplication::processEvents();
    }
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Key(QEvent::KeyPress, key, modifiers);
        Key(QEvent::KeyRelease, key, modifiers);
    }
    void DrawWith(TLPanelState tool, int x0, int y0, int x1, int y1)
    {
        window->ToolButton(tool)->click();
        Drag(x0, y0, x1, y1);
    }

    // The bytes a save writes for the design as it is now (at zoom 1.0).
    QByteArray SavedBytes()
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        TKLabelObjectFiler::WriteLabelFile(&buffer, Panel(), CutLayoutTexts(window->Layout()));
        return bytes;
    }
    QString UndoText() const { return window->UndoAction()->text(); }
    QString RedoText() const { return window->RedoAction()->text(); }
    QStringList SelectedNames()
    {
        QStringList names;
        for (const auto *o : Panel().Handle().Selection())
            names << o->objectName();
        return names;
    }

    QTemporaryDir home;
    AnsweringMessages messages;
    AnsweringEditors editors;
    std::unique_ptr<TQMMainScreen> window;
    QStringList choices;
};

TEST_F(UndoHistoryTest, EveryStepUndoesToTheBytesBeforeItAndRedoesToTheBytesAfter)
{
    TQMMainScreen &w = *window;
    EXPECT_FALSE(w.UndoAction()->isEnabled());
    EXPECT_FALSE(w.UndoButton()->isEnabled());
    EXPECT_EQ(UndoText(), "&Undo");
    EXPECT_EQ(RedoText(), "&Redo");

    struct Step {
        QString name;
        QByteArray bytes;     // the design after the step
        QString touched;      // the object selected once the step is undone, when one object
    };
    QList<Step> steps;
    const QByteArray start = SavedBytes();
    auto took = [&](const QString &name, const QString &touched = QString()) {
        steps.append({name, SavedBytes(), touched});
        EXPECT_EQ(History().Stack().count(), steps.size()) << name.toStdString();
        EXPECT_EQ(UndoText(), "&Undo " + name);
        EXPECT_EQ(History().Current().FileBytes(), steps.last().bytes) << name.toStdString();
        EXPECT_TRUE(w.Modified());
    };

    DrawWith(psRectangle, 10, 10, 60, 40);
    ASSERT_EQ(Panel().Objects().size(), 1);
    TKGraphicControl *rect = Panel().Objects()[0];
    const QString rectName = rect->objectName();
    took("Draw Rectangle");

    // the text dialog answers, and the label fits itself to its text as it is painted: still one step
    DrawWith(psLabel, 120, 10, 200, 30);
    ASSERT_EQ(Panel().Objects().size(), 2);
    TKGraphicControl *text = Panel().Objects()[1];
    ASSERT_EQ(static_cast<TKPLabel *>(text)->Caption(), "Hello");
    QApplication::processEvents();
    took("Draw Text");

    Click(30, 25); // select the rectangle
    ASSERT_EQ(SelectedNames(), QStringList{rectName});
    Drag(30, 25, 50, 45);
    ASSERT_EQ(rect->Left(), 30);
    took("Move", rectName);

    // a resize by the lower right grip
    const int width = rect->Width();
    const int gx = rect->Left() + rect->Width();
    const int gy = rect->Top() + rect->Height();
    Hover(gx + 1, gy + 1);
    Drag(gx + 1, gy + 1, gx + 21, gy + 11);
    ASSERT_GT(rect->Width(), width + 15);
    took("Resize", rectName);

    // an arrow key held down moves the outline; the objects move once, on release
    Key(QEvent::KeyPress, Qt::Key_Right);
    for (int i = 0; i < 4; ++i)
        Key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, true);
    Key(QEvent::KeyRelease, Qt::Key_Right);
    ASSERT_EQ(rect->Left(), 35);
    took("Move", rectName);

    Press(Qt::Key_C, Qt::ControlModifier);
    Press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Panel().Objects().size(), 3);
    TKGraphicControl *pasted = Panel().Objects()[2];
    took("Paste");

    // the colour through the object's own context menu
    Click(245, 88); // an empty place: nothing selected
    ASSERT_EQ(Panel().Handle().SelectionCount(), 0);
    Click(pasted->Left() + 5, pasted->Top() + 5);
    ASSERT_EQ(SelectedNames(), QStringList{pasted->objectName()});
    ChooseFromPopupWhenShown("Background Color");
    Click(pasted->Left() + 5, pasted->Top() + 5, Qt::RightButton);
    ASSERT_EQ(static_cast<TKLabelShapes *>(pasted)->Brush()->Color(), RGBColor(255, 0, 0));
    took("Background Color", pasted->objectName());

    const QString textName = text->objectName();
    Click(text->Left() + 3, text->Top() + 3);
    ASSERT_EQ(SelectedNames(), QStringList{textName});
    Press(Qt::Key_Delete);
    ASSERT_EQ(Panel().Objects().size(), 2);
    took("Delete", textName);

    // a smaller label pulls the objects inside: layout and objects are one step
    PickTemplateWhenShown("5167 ");
    w.ChangeLayoutAction()->menu()->actions().first()->trigger();
    ASSERT_TRUE(w.Layout().LayoutName.startsWith("Avery 5167 "));
    took("Change Label Layout");
    const QByteArray end = SavedBytes();

    // back to the start, one step at a time
    for (qsizetype k = steps.size() - 1; k >= 0; --k) {
        const Step &step = steps[k];
        w.UndoAction()->trigger();
        const QByteArray before = k > 0 ? steps[k - 1].bytes : start;
        EXPECT_EQ(SavedBytes(), before) << "undo " << step.name.toStdString();
        EXPECT_EQ(RedoText(), "&Redo " + step.name);
        if (!step.touched.isEmpty())
            EXPECT_EQ(SelectedNames(), QStringList{step.touched}) << step.name.toStdString();
    }
    EXPECT_EQ(w.Layout(), MainWindowLayout(DefaultLayout()));
    EXPECT_EQ(Panel().width(), 254);
    EXPECT_FALSE(w.UndoAction()->isEnabled());
    EXPECT_EQ(UndoText(), "&Undo");
    // the start was the saved (empty) design
    EXPECT_FALSE(w.Modified());
    EXPECT_TRUE(w.SaveButton()->isHidden());

    // and forward to the end, byte for byte
    for (const Step &step : steps) {
        EXPECT_EQ(RedoText(), "&Redo " + step.name);
        w.RedoAction()->trigger();
        EXPECT_EQ(SavedBytes(), step.bytes) << "redo " << step.name.toStdString();
    }
    EXPECT_EQ(SavedBytes(), end);
    EXPECT_FALSE(w.RedoAction()->isEnabled());
    EXPECT_TRUE(w.Layout().LayoutName.startsWith("Avery 5167 "));
    EXPECT_TRUE(w.Modified());
}

TEST_F(UndoHistoryTest, KeysAndToolBarButtonsUndoRedoAndSelectAll)
{
    TQMMainScreen &w = *window;
    DrawWith(psEllipse, 10, 10, 50, 40);
    DrawWith(psRectangle, 100, 10, 150, 40);
    ASSERT_EQ(Panel().Objects().size(), 2);
    EXPECT_TRUE(w.UndoButton()->isEnabled());
    EXPECT_EQ(w.UndoButton()->toolTip(), "Undo Draw Rectangle");
    EXPECT_FALSE(w.RedoButton()->isEnabled());

    QTest::keyClick(&Panel(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Panel().Objects().size(), 1);
    EXPECT_EQ(w.RedoButton()->toolTip(), "Redo Draw Rectangle");
    QTest::keyClick(&Panel(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Panel().Objects().size(), 2);
    w.UndoButton()->click();
    EXPECT_EQ(Panel().Objects().size(), 1);
    QTest::keyClick(&Panel(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Panel().Objects().size(), 2);
    w.UndoButton()->click();
    w.RedoButton()->click();
    EXPECT_EQ(Panel().Objects().size(), 2);

    Panel().ClearSelection();
    QTest::keyClick(&Panel(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Panel().Handle().SelectionCount(), 2);
    // selecting is no change to the design
    EXPECT_EQ(History().Stack().count(), 2);
}

TEST_F(UndoHistoryTest, UndoingPastTheSavedStateMarksTheDesignChangedAgain)
{
    TQMMainScreen &w = *window;
    DrawWith(psRectangle, 10, 10, 60, 40);
    choices << Path("Saved.QM");
    w.mnuSaveAsClick();
    ASSERT_FALSE(w.Modified());
    const QByteArray saved = SavedBytes();
    QFile file(Path("Saved.QM"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved);

    Click(30, 25);
    Drag(30, 25, 40, 35);
    EXPECT_TRUE(w.Modified());
    EXPECT_FALSE(w.SaveButton()->isHidden());

    // back to what was saved: nothing to save, nothing to cancel
    w.UndoAction()->trigger();
    EXPECT_EQ(SavedBytes(), saved);
    EXPECT_FALSE(w.Modified());
    EXPECT_TRUE(w.SaveButton()->isHidden());
    EXPECT_TRUE(w.CancelButton()->isHidden());

    // past it: changed again
    w.UndoAction()->trigger();
    EXPECT_TRUE(Panel().Objects().isEmpty());
    EXPECT_TRUE(w.Modified());
    EXPECT_FALSE(w.SaveButton()->isHidden());
    w.RedoAction()->trigger();
    EXPECT_FALSE(w.Modified());
    w.RedoAction()->trigger();
    EXPECT_TRUE(w.Modified());
}

TEST_F(UndoHistoryTest, StepsHoldZoomOneBoundsAndNamesAndTheZoomIsNoStep)
{
    TQMMainScreen &w = *window;
    DrawWith(psRectangle, 10, 10, 61, 43);
    DrawWith(psEllipse, 100, 20, 141, 57);
    DrawWith(psRoundRectangle, 160, 30, 201, 77);
    const QStringList names = [&] {
        QStringList n;
        for (const auto *o : Panel().Objects())
            n << o->objectName();
        return n;
    }();
    const QByteArray atOne = SavedBytes();
    const int steps = History().Stack().count();

    w.ZoomSpinnerUpClick();
    w.ZoomSpinnerUpClick();
    w.ZoomSpinnerUpClick();
    ASSERT_NE(Panel().ZoomFactor(), 1.0f);
    EXPECT_EQ(History().Stack().count(), steps);
    EXPECT_EQ(History().Snapshot().FileBytes(), atOne);

    // delete the middle one at 130 % and take it back
    TKGraphicControl *middle = Panel().Objects()[1];
    const TRect unzoomed = middle->UnzoomedBounds();
    Click(middle->Left() + middle->Width() / 2, middle->Top() + middle->Height() / 2);
    Press(Qt::Key_Delete);
    ASSERT_EQ(Panel().Objects().size(), 2);
    w.UndoAction()->trigger();
    ASSERT_EQ(Panel().Objects().size(), 3);
    TKGraphicControl *back = Panel().Objects()[1];
    EXPECT_EQ(back->objectName(), names[1]); // not renamed to a free "Component" number
    EXPECT_EQ(back->UnzoomedBounds(), unzoomed);
    EXPECT_EQ(back->ScaleFactor(), Panel().ZoomFactor());
    EXPECT_EQ(SelectedNames(), QStringList{names[1]});
    // the zoom stays where it was
    EXPECT_NE(Panel().ZoomFactor(), 1.0f);
    w.ZoomSpinnerDownClick();
    w.ZoomSpinnerDownClick();
    w.ZoomSpinnerDownClick();
    EXPECT_EQ(SavedBytes(), atOne);

    // a save at another zoom writes what the history holds
    w.ZoomSpinnerUpClick();
    choices << Path("Zoomed.QM");
    w.mnuSaveAsClick();
    QFile file(Path("Zoomed.QM"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), History().Current().FileBytes());
    EXPECT_FALSE(w.Modified());
}

TEST_F(UndoHistoryTest, NewOpenAndCancelStartTheHistoryAgain)
{
    TQMMainScreen &w = *window;
    DrawWith(psRectangle, 10, 10, 60, 40);
    choices << Path("A.QM");
    w.mnuSaveAsClick();
    Click(30, 25);
    Drag(30, 25, 40, 35);
    ASSERT_TRUE(w.UndoAction()->isEnabled());

    // Cancel: the saved design again, nothing to undo
    messages.answer = true;
    w.CancelButtonClick();
    EXPECT_EQ(History().Stack().count(), 0);
    EXPECT_FALSE(w.UndoAction()->isEnabled());
    EXPECT_FALSE(w.Modified());

    Click(30, 25);
    Drag(30, 25, 40, 35);
    messages.answer = false; // do not save
    w.OpenLabelFile(Path("A.QM"));
    EXPECT_EQ(History().Stack().count(), 0);
    EXPECT_FALSE(w.Modified());

    // a new design has no saved state: undoing everything leaves it changed
    messages.answer = false;
    PickTemplateWhenShown("5160 ");
    w.mnuNewFromTemplateClick();
    EXPECT_EQ(History().Stack().count(), 0);
    EXPECT_TRUE(w.Modified());
    DrawWith(psRectangle, 10, 10, 60, 40);
    w.UndoAction()->trigger();
    EXPECT_TRUE(Panel().Objects().isEmpty());
    EXPECT_TRUE(w.Modified());
}

TEST_F(UndoHistoryTest, TheHistoryKeepsAtMostItsStepsAndItsBytes)
{
    TQMMainScreen &w = *window;
    DrawWith(psRectangle, 10, 10, 60, 40);
    TKGraphicControl *rect = Panel().Objects()[0];
    Click(30, 25);
    for (int i = 0; i < TDesignHistory::kStepLimit + 5; ++i) {
        Key(QEvent::KeyPress, i % 2 ? Qt::Key_Left : Qt::Key_Right);
        Key(QEvent::KeyRelease, i % 2 ? Qt::Key_Left : Qt::Key_Right);
    }
    EXPECT_EQ(History().Stack().count(), TDesignHistory::kStepLimit);
    const QByteArray last = SavedBytes();

    // a byte limit of about three steps keeps the newest three, which still undo and redo
    const qint64 one = History().HeldBytes() / History().Stack().count();
    History().SetByteLimit(one * 3 + one / 2);
    EXPECT_EQ(History().Stack().count(), 3);
    EXPECT_LE(History().HeldBytes(), one * 3 + one / 2);
    const int left = rect->Left();
    w.UndoAction()->trigger();
    EXPECT_EQ(Panel().Objects()[0]->Left(), left == 10 ? 11 : 10);
    w.UndoAction()->trigger();
    w.UndoAction()->trigger();
    EXPECT_FALSE(w.UndoAction()->isEnabled());
    // the saved state (the empty design) is gone with the old steps: the design stays changed
    EXPECT_TRUE(w.Modified());
    w.RedoAction()->trigger();
    w.RedoAction()->trigger();
    w.RedoAction()->trigger();
    EXPECT_EQ(SavedBytes(), last);
}

TEST_F(UndoHistoryTest, EveryObjectClassComesBackByteForByte)
{
    // what the history does for an object it does through the object stream alone, so a class is covered as
    // soon as it is registered
    int tried = 0;
    for (const QMetaObject *mo : RegisteredClasses()) {
        if (!mo->inherits(&TKGraphicControl::staticMetaObject) || mo == &TKGraphicControl::staticMetaObject)
            continue;
        std::unique_ptr<QObject> made(mo->newInstance(Q_ARG(QObject *, window.get())));
        auto *object = qobject_cast<TKGraphicControl *>(made.get());
        if (!object)
            continue;
        try {
            object->BuildPopupMenu();
        } catch (const std::exception &) {
            continue;
        }
        made.release();
        History().BeginAction();
        Panel().PlaceNewObject(object, {20, 20, 90, 60});
        History().EndAction();
        QApplication::processEvents();
        const QByteArray with = SavedBytes();

        Panel().ClearSelection();
        Panel().AddToSelection(object);
        Press(Qt::Key_Delete);
        ASSERT_TRUE(Panel().Objects().isEmpty()) << mo->className();
        window->UndoAction()->trigger();
        ASSERT_EQ(Panel().Objects().size(), 1) << mo->className();
        EXPECT_EQ(SavedBytes(), with) << mo->className();
        EXPECT_STREQ(Panel().Objects()[0]->metaObject()->className(), mo->className());
        Panel().DeleteAllObjects();
        History().Reset(true);
        ++tried;
    }
    EXPECT_GE(tried, 9);
}

} // namespace
