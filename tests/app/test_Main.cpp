// Tests of TQMMainScreen: menus, tools, zoom, title and buttons, the file commands, recent files, art, fonts.
#include "app/Main.h"

#include "app/Settings.h"
#include "platform/WindowPlacement.h"
#include "objects/Klshapes.h"
#include "objects/Kprichl.h"
#include "platform/Editors.h"
#include "platform/Fonts.h"
#include "platform/Home.h"
#include "platform/Messages.h"
#include "printing/Prelpr.h"
#include "printing/ReportPrinter.h"
#include "richtext/WPRichText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qm;

namespace {

// Records every message box and answers confirmations from a queue (No when it runs dry).
class RecordingMessages : public Messages {
public:
    // Caption and text of one message as it was shown. Information and Error record fixed captions
    // in place of a caption argument.
    struct Box {
        QString caption;
        QString text;
    };
    // Every message shown, in order; tests clear it before the step they check.
    QList<Box> boxes;
    // Answers are taken front-first by Confirm; once the queue is empty, each further confirmation
    // is answered No.
    QList<bool> answers;
    // answers to Yes/No/Cancel questions; while empty, they are answered from `answers` as Yes or No
    QList<Answer> questions;

    void Information(const QString &text) override { boxes.append({QStringLiteral("Information"), text}); }
    bool Confirm(const QString &caption, const QString &text) override
    {
        boxes.append({caption, text});
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    // With no queued question, Ask falls back to Confirm, which records the box and maps true to
    // Yes and anything else to No. Cancel can therefore only come from the questions queue.
    Answer Ask(const QString &caption, const QString &text) override
    {
        if (questions.isEmpty())
            return Confirm(caption, text) ? Answer::Yes : Answer::No;
        boxes.append({caption, text});
        return questions.takeFirst();
    }
    void Error(const QString &text) override { boxes.append({QStringLiteral("Error"), text}); }
    // Texts alone, for comparison with expected message lists regardless of caption.
    QStringList Texts() const
    {
        QStringList t;
        for (const Box &b : boxes)
            t << b.text;
        return t;
    }
};

// A font dialog that answers OK with a given font, or Cancel.
class FontEditors : public Editors {
public:
    // While false, ChooseFont reports Cancel and leaves the font untouched.
    bool accept = false;
    // Counts the calls so a test can show the dialog was offered even when it was cancelled.
    int asked = 0;
    bool ChooseColor(TColor &) override { return false; }
    // On accept it always gives Times New Roman, 12 pt, bold, which the tests then look for in the
    // menu caption, the panel and the stored settings.
    bool ChooseFont(TFont &font) override
    {
        ++asked;
        if (!accept)
            return false;
        font.SetName(QStringLiteral("Times New Roman"));
        font.SetSize(12);
        font.SetStyle(TFontStyles(fsBold));
        return true;
    }
};

// Captions of a menu's items, separators as "-".
QStringList Captions(const QMenu *menu)
{
    QStringList c;
    for (const QAction *a : menu->actions())
        c << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return c;
}

// Matches the exact menu-bar text, ampersand included, and returns null when no menu matches.
QMenu *TopMenu(QMainWindow &w, const QString &title)
{
    for (QAction *a : w.menuBar()->actions())
        if (a->text() == title)
            return a->menu();
    return nullptr;
}

// Exact text match among the menu's actions; null when none matches.
QAction *Item(const QMenu *menu, const QString &caption)
{
    for (QAction *a : menu->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

// The temporary folder serves as the home folder, so the settings, recent files, placement and
// label files the window writes stay inside the test. Every message box is recorded rather than
// shown.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixing 96 pixels per inch turns label sizes into fixed pixel counts; for example, 2.65
        // inches becomes 254 pixels.
        SetScreenPPI(96);
        ASSERT_TRUE(home.isValid());
        SetHomeDir(home.path());
        Messages::Install(&messages);
    }
    // The window is destroyed first, while the recorder and home folder are still installed,
    // because closing it writes settings (see the fine-tuning test). The global hooks are then
    // cleared so later tests start with none.
    void TearDown() override
    {
        window.reset();
        Messages::Install(nullptr);
        Editors::Install(nullptr);
        SetHomeDir(QString());
        SetScreenPPI(0);
    }

    // Each call replaces the previous window, destroying it. The chooser logs every request and
    // answers from the queued choices; an empty string, given once the queue runs dry, acts as a
    // cancelled dialog.
    TQMMainScreen &Open()
    {
        window = std::make_unique<TQMMainScreen>();
        window->FileChooser = [this](const FileRequest &r) {
            requests.append(r);
            return choices.isEmpty() ? QString() : choices.takeFirst();
        };
        // First activation restores the stored placement and reopens the most recent file, so
        // leftovers in the home folder affect what the new window shows.
        window->FirstActivation();
        return *window;
    }

    QString Path(const QString &name) const { return QDir(home.path()).filePath(name); }
    TKQuillmarkPanel32 &Panel() { return window->LabelPanel(); }

    // A rectangle placed as the rectangle tool places it (which marks the design changed).
    TKLabelShapes *AddShape(int left, int top, int width, int height)
    {
        auto *shape = new TKLabelShapes(window.get());
        shape->BuildPopupMenu();
        Panel().PlaceNewObject(shape, {left, top, left + width, top + height});
        return shape;
    }

    // Saves the design under a name through "Save As...".
    void SaveAs(const QString &name)
    {
        choices << Path(name);
        window->mnuSaveAsClick();
    }

    // A label file with the given layout and no objects, written by the filer directly.
    void WriteLayoutFile(const QString &name, const TLabelLayout &layout)
    {
        QWidget owner;
        TKQuillmarkPanel32 panel(&owner, &owner);
        TKLabelObjectFiler().SaveLabelFile(panel, Path(name), layout);
    }

    // The objects' bounds as a file holds them.
    QList<TRect> BoundsInFile(const QString &fileName)
    {
        QWidget owner;
        TKQuillmarkPanel32 panel(&owner, &owner);
        TLabelLayout layout;
        TKLabelObjectFiler().LoadLabelFile(&owner, panel, fileName, layout);
        QList<TRect> bounds;
        for (const TKGraphicControl *o : panel.Objects())
            bounds << Bounds(o->Left(), o->Top(), o->Width(), o->Height());
        return bounds;
    }

    QTemporaryDir home;
    RecordingMessages messages;
    std::unique_ptr<TQMMainScreen> window;
    // Names handed to the file chooser, consumed front-first.
    QStringList choices;
    // Every request the window made of the chooser, with its kind, title, filter, suffix, folder
    // and proposed name.
    QList<FileRequest> requests;
};

TEST_F(MainWindowTest, MenusCarryTheirCaptionsAndUnbuiltCommandsAreDisabled)
{
    TQMMainScreen &w = Open();
    QStringList bar;
    for (const QAction *a : w.menuBar()->actions())
        bar << a->text();
    // Top-level captions keep their ampersand accelerators, so the comparisons include them.
    EXPECT_EQ(bar, (QStringList{"&File", "&Edit", "&Help"}));

    QMenu *file = TopMenu(w, "&File");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Captions(file), (QStringList{"&New", "&Open", "&Delete", "-", "Save", "Save &As...", "-",
                                           "&Merge Data...", "&Print or Preview", "Printer Fine &Tuning", "Printer &Setup", "-",
                                           "E&xit"}));
    EXPECT_EQ(Captions(Item(file, "&New")->menu()), (QStringList{"From Template", "User Defined Layout"}));
    EXPECT_EQ(Item(file, "Save")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));

    QMenu *edit = TopMenu(w, "&Edit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(Captions(edit), (QStringList{"&Undo", "&Redo", "-", "Select &All", "-", "Default Font: Arial, 10 pt ",
                                           "Change Label Layout    (Avery 5160 Address)"}));
    EXPECT_EQ(Captions(w.ChangeLayoutAction()->menu()), (QStringList{"From Template", "User Defined Layout"}));

    QMenu *help = TopMenu(w, "&Help");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(Captions(help), (QStringList{"&Contents", "&About", "Frequently Asked Questions", "-", "Show Hints",
                                           "Configuration Information"}));
    EXPECT_TRUE(w.ShowHintsAction()->isChecked());

    // every command is wired now (the help ones too); Save without a file name stays disabled
    for (const char *caption : {"&Print or Preview", "Printer Fine &Tuning", "Printer &Setup"})
        EXPECT_TRUE(Item(file, caption)->isEnabled()) << caption;
    EXPECT_TRUE(Item(Item(file, "&New")->menu(), "From Template")->isEnabled());
    EXPECT_TRUE(Item(help, "&Contents")->isEnabled());
    EXPECT_TRUE(Item(help, "Configuration Information")->isEnabled());
    EXPECT_TRUE(w.findChild<QPushButton *>("PrintNow")->isEnabled());
    EXPECT_TRUE(w.findChild<QPushButton *>("Assistbutton")->isEnabled());
    // Save stays disabled until the design has a file name.
    EXPECT_FALSE(w.SaveAction()->isEnabled());
    EXPECT_TRUE(Item(file, "&Open")->isEnabled());

    // a wired print command is enabled (the PDF printer is always there) and runs its handler
    EXPECT_TRUE(w.PrintersPresent());
    EXPECT_TRUE(AvailablePrinters().contains(PdfPrinterName()));
    int printed = 0;
    // WireCommand replaces the Print or Preview handler. The PrintNow button and the menu item
    // both reach it, so one click and one trigger count 2.
    w.WireCommand(TQMMainScreen::Command::PrintOrPreview, [&printed] { ++printed; });
    EXPECT_TRUE(Item(file, "&Print or Preview")->isEnabled());
    EXPECT_TRUE(w.findChild<QPushButton *>("PrintNow")->isEnabled());
    w.findChild<QPushButton *>("PrintNow")->click();
    Item(file, "&Print or Preview")->trigger();
    EXPECT_EQ(printed, 2);
}

TEST_F(MainWindowTest, ToolButtonsFormOneExclusiveGroupAndUnbuiltToolsAreDisabled)
{
    TQMMainScreen &w = Open();
    const TLPanelState all[] = {psPointing, psLabel, psSymbolLabel, psCounterLabel, psMultiLineLabel, psRectangle,
                                psEllipse, psRoundRectangle, psLine, psImage, psSuperShape, psRichLabel,
                                psSuperText, psCircleText, psBarcode};
    // Each tool button is enabled exactly when the panel reports its tool as available.
    for (TLPanelState s : all) {
        ASSERT_NE(w.ToolButton(s), nullptr) << s;
        EXPECT_EQ(w.ToolButton(s)->isEnabled(), TKQuillmarkPanel32::ToolAvailable(s)) << s;
    }
    EXPECT_EQ(w.ToolButton(psSuperShape)->toolTip(), "Supershape tool\nMulti-purpose shapes and surfaces");
    EXPECT_EQ(w.ToolButton(psLine)->objectName(), "DrawLinebutton");
    EXPECT_TRUE(w.ToolButton(psPointing)->isChecked());

    w.ToolButton(psRectangle)->click();
    EXPECT_EQ(Panel().PanelState(), psRectangle);
    w.ToolButton(psEllipse)->click();
    EXPECT_EQ(Panel().PanelState(), psEllipse);
    // After two clicks, exactly one button of the group may be checked.
    int checked = 0;
    for (TLPanelState s : all)
        checked += w.ToolButton(s)->isChecked();
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(w.ToolButton(psEllipse)->isChecked());

    // a disabled tool cannot be chosen (once every tool is built there is none left to try)
    for (TLPanelState s : all) {
        if (TKQuillmarkPanel32::ToolAvailable(s))
            continue;
        w.ToolButton(s)->click();
        w.SelectTool(s);
        EXPECT_EQ(Panel().PanelState(), psEllipse) << s;
    }

    // an object dropped with a tool returns to the pointer
    w.LabelPanelDroppedObjectEvent(TRect{1, 1, 50, 20});
    EXPECT_EQ(Panel().PanelState(), psPointing);
    EXPECT_TRUE(w.ToolButton(psPointing)->isChecked());
    EXPECT_FALSE(w.ToolButton(psEllipse)->isChecked());
}

TEST_F(MainWindowTest, ZoomStepsByTenthsBetweenFiftyAndHundredFiftyPercent)
{
    TQMMainScreen &w = Open();
    EXPECT_EQ(w.ZoomCaption()->text(), "100%");
    const int width = Panel().width();
    EXPECT_EQ(width, 254); // 2.65 inches at 96 pixels per inch

    // Six presses from 100 %: five reach 150 %, and the sixth leaves it there because the stepped
    // factor has already passed 1.5.
    const QStringList up{"110%", "120%", "130%", "140%", "150%", "150%"};
    for (const QString &caption : up) {
        w.ZoomSpinnerUpClick();
        EXPECT_EQ(w.ZoomCaption()->text(), caption);
    }
    EXPECT_GT(Panel().ZoomFactor(), 1.5f); // reached as 1.5000001, above which up does nothing
    // 254 pixels at 1.5 is 381; the tolerance of 2 absorbs the rounding at each step.
    EXPECT_NEAR(Panel().width(), 381, 2);
    for (int i = 0; i < 5; ++i)
        w.ZoomSpinnerDownClick();
    EXPECT_EQ(w.ZoomCaption()->text(), "100%");

    const QStringList down{"90%", "80%", "70%", "60%", "50%", "50%"};
    for (const QString &caption : down) {
        w.ZoomSpinnerDownClick();
        EXPECT_EQ(w.ZoomCaption()->text(), caption);
    }
    EXPECT_LT(Panel().ZoomFactor(), 0.5f); // reached as 0.49999991, below which down does nothing
    // At the lower end, stepping down returns the factor unchanged, which is why the caption
    // repeats "50%".
    EXPECT_EQ(ZoomStepDown(Panel().ZoomFactor()), Panel().ZoomFactor());

    // the keypad's plus and minus, on release, step the zoom too; zooming never marks the design changed
    QKeyEvent plus(QEvent::KeyRelease, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
    QApplication::sendEvent(w.ZoomCaption(), &plus);
    EXPECT_EQ(w.ZoomCaption()->text(), "60%");
    QKeyEvent mainPlus(QEvent::KeyRelease, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    QApplication::sendEvent(w.ZoomCaption(), &mainPlus);
    EXPECT_EQ(w.ZoomCaption()->text(), "60%");
    EXPECT_FALSE(w.Modified());
}

TEST_F(MainWindowTest, TitleAndButtonsFollowTheFileNameAndModified)
{
    TQMMainScreen &w = Open();
    EXPECT_EQ(w.windowTitle(), "Quillmark");
    EXPECT_FALSE(w.Modified());
    EXPECT_TRUE(w.SaveButton()->isHidden());
    EXPECT_TRUE(w.CancelButton()->isHidden());
    EXPECT_FALSE(w.CloseButton()->isHidden());

    AddShape(10, 10, 40, 20);
    EXPECT_TRUE(w.Modified());
    EXPECT_FALSE(w.SaveButton()->isHidden());
    EXPECT_FALSE(w.CancelButton()->isHidden());
    // With no file name, the save button's caption and action are Save As.
    EXPECT_EQ(w.SaveButton()->text(), "&Save As");
    EXPECT_FALSE(w.SaveAction()->isEnabled());

    // the save button routes to Save As while there is no file name
    choices << Path("First.QM");
    w.SaveButton()->click();
    EXPECT_EQ(w.windowTitle(), "Quillmark - First.QM");
    EXPECT_FALSE(w.Modified());
    EXPECT_TRUE(w.SaveButton()->isHidden());
    EXPECT_TRUE(w.CancelButton()->isHidden());
    EXPECT_TRUE(w.SaveAction()->isEnabled());

    AddShape(60, 10, 40, 20);
    // Once named, the button reads "&Save" and saves without asking for a file; no choice is
    // queued, and the design still ends unmodified.
    EXPECT_EQ(w.SaveButton()->text(), "&Save");
    w.SaveButton()->click();
    EXPECT_FALSE(w.Modified());
    EXPECT_EQ(BoundsInFile(Path("First.QM")).size(), 2);
    EXPECT_TRUE(messages.boxes.isEmpty());
}

TEST_F(MainWindowTest, SavingAtAZoomWritesFullSizeBoundsAndOpeningReadsThemBack)
{
    TQMMainScreen &w = Open();
    AddShape(10, 12, 60, 30);
    AddShape(100, 40, 50, 20);
    // Five steps up reach 150 % before saving.
    for (int i = 0; i < 5; ++i)
        w.ZoomSpinnerUpClick();
    const float zoom = Panel().ZoomFactor();
    SaveAs("Design.QM");

    // the file holds the bounds the objects have at 100 %, not the zoomed ones (each zoom step rounds, so a
    // coordinate may have moved by a pixel on the way)
    const QList<TRect> saved = BoundsInFile(Path("Design.QM"));
    ASSERT_EQ(saved.size(), 2);
    // The second shape's 100 % bounds survive exactly; only the first shape's top is allowed to
    // drift by a pixel.
    EXPECT_EQ(saved[1], Bounds(100, 40, 50, 20));
    EXPECT_EQ(saved[0].Left, 10);
    EXPECT_NEAR(saved[0].Top, 12, 1);
    EXPECT_EQ(saved[0].width(), 60);
    EXPECT_EQ(saved[0].height(), 30);
    // Saving leaves both the zoom factor and its caption as they were.
    EXPECT_EQ(Panel().ZoomFactor(), zoom);
    EXPECT_EQ(w.ZoomCaption()->text(), "150%");
    // The save request asks for a QM file with "QM" as the default suffix.
    EXPECT_EQ(requests.last().kind, FileRequest::Save);
    EXPECT_EQ(requests.last().filter, "QM File (*.QM *.qm)");
    EXPECT_EQ(requests.last().defaultSuffix, "QM");

    // open it again at 100 %: the objects come back at their saved bounds, the design unchanged
    for (int i = 0; i < 5; ++i)
        w.ZoomSpinnerDownClick();
    Panel().DeleteAllObjects();
    choices << Path("Design.QM");
    w.Open1Click();
    EXPECT_EQ(requests.last().kind, FileRequest::Open);
    EXPECT_EQ(requests.last().title, "Open Label File");
    ASSERT_EQ(Panel().Objects().size(), 2);
    const TKGraphicControl *first = Panel().Objects()[0];
    EXPECT_EQ(Bounds(first->Left(), first->Top(), first->Width(), first->Height()), saved[0]);
    EXPECT_TRUE(qobject_cast<const TKLabelShapes *>(first));
    EXPECT_EQ(w.FileName(), Path("Design.QM"));
    EXPECT_FALSE(w.Modified());
    // The opened file's layout is the default layout as the main window adjusts it, drawn as a
    // rounded rectangle.
    EXPECT_EQ(w.Layout(), MainWindowLayout(DefaultLayout()));
    EXPECT_EQ(Panel().Shape(), lsRoundRect);
    EXPECT_TRUE(messages.boxes.isEmpty());
}

TEST_F(MainWindowTest, SaveAsProposesTheFirstFreeNumberedName)
{
    TQMMainScreen &w = Open();
    AddShape(5, 5, 20, 20);
    // No name is queued, so the chooser answers empty and the save is abandoned; the design stays
    // modified and the title keeps no file name.
    w.mnuSaveAsClick(); // cancelled
    ASSERT_EQ(requests.size(), 1);
    // Proposals are numbered from QM0001.QM in the home folder.
    EXPECT_EQ(requests[0].proposedName, "QM0001.QM");
    EXPECT_EQ(QDir(requests[0].dir), QDir(home.path()));
    EXPECT_TRUE(w.Modified());
    EXPECT_EQ(w.windowTitle(), "Quillmark");

    // Creating an empty QM0001.QM (the temporary QFile closes it at the end of the statement)
    // makes the next proposal skip to QM0002.QM.
    QFile(Path("QM0001.QM")).open(QIODevice::WriteOnly);
    w.mnuSaveAsClick();
    EXPECT_EQ(requests[1].proposedName, "QM0002.QM");

    QFile(Path("QM0002.QM")).open(QIODevice::WriteOnly);
    EXPECT_EQ(ProposedLabelFileName(home.path()), "QM0003.QM");

    // with a file name the proposal is that name without its folder
    SaveAs("Mine.QM");
    w.mnuSaveAsClick();
    EXPECT_EQ(requests.last().proposedName, "Mine.QM");
}

TEST_F(MainWindowTest, ExitAsksToSaveChanges)
{
    // `answer` replies to "Save changes?". Yes writes the second shape, giving 2 objects in the
    // file; No leaves the file with the 1 saved before.
    struct Case {
        bool answer;
        int objectsInFile;
    };
    for (const Case c : {Case{true, 2}, Case{false, 1}}) {
        TQMMainScreen &w = Open();
        AddShape(5, 5, 20, 20);
        SaveAs("Exit.QM");
        AddShape(40, 5, 20, 20);
        // Clearing first means only the exit's own question is counted.
        messages.boxes.clear();
        messages.answers = {c.answer};
        w.Exit1Click();
        ASSERT_EQ(messages.boxes.size(), 1);
        EXPECT_EQ(messages.boxes[0].caption, "Save");
        EXPECT_EQ(messages.boxes[0].text, "Save changes?");
        EXPECT_EQ(BoundsInFile(Path("Exit.QM")).size(), c.objectsInFile);
        EXPECT_TRUE(w.isHidden());
        // Removing Exit.QM also stops the next Open() from reopening it as the most recent file.
        window.reset();
        QFile::remove(Path("Exit.QM"));
    }

    // a design without changes closes without a question and keeps its placement
    TQMMainScreen &w = Open();
    messages.boxes.clear();
    w.CloseButtonClick();
    EXPECT_TRUE(messages.boxes.isEmpty());
    EXPECT_TRUE(w.isHidden());
    // Closing writes the window placement even though nothing was asked.
    EXPECT_NE(LoadPlacement("TQMMainScreen_Placement").Bottom, 0);
}

TEST_F(MainWindowTest, CancelInTheSaveQuestionOrInTheSaveDialogKeepsTheDesign)
{
    using Answer = Messages::Answer;
    // every command that would drop a modified design
    const std::pair<const char *, std::function<void(TQMMainScreen &)>> commands[] = {
        {"Exit", [](TQMMainScreen &w) { w.Exit1Click(); }},
        {"close box", [](TQMMainScreen &w) { w.close(); }},
        {"Open", [](TQMMainScreen &w) { w.Open1Click(); }},
        {"recent file", [this](TQMMainScreen &w) { w.RecentFileClick(Path("Other.QM")); }},
        {"New From Template", [](TQMMainScreen &w) { w.mnuNewFromTemplateClick(); }},
        {"New User Defined Layout", [](TQMMainScreen &w) { w.mnuNewUserDefinedLayoutClick(); }},
        {"a file from another start", [this](TQMMainScreen &w) { w.OpenFromAnotherStart(Path("Other.QM")); }},
    };
    // Each command is tried on a never-saved design and on a saved one that has changed since.
    for (const auto &[name, command] : commands) {
        for (const bool named : {false, true}) {
            SCOPED_TRACE(std::string(name) + (named ? ", saved design" : ", new design"));
            TQMMainScreen &w = Open();
            AddShape(5, 5, 20, 20);
            if (named)
                SaveAs("Other.QM");
            AddShape(40, 5, 20, 20);
            // The recent list and object count are taken before the command, to show that Cancel
            // leaves both untouched.
            const QStringList recent = w.RecentFiles();
            const int objects = static_cast<int>(Panel().Objects().size());

            // Cancel in the question
            messages.boxes.clear();
            requests.clear();
            messages.questions = {Answer::Cancel};
            command(*window);
            // One question and no file request show that the command stopped before reaching its
            // own dialog.
            ASSERT_EQ(messages.Texts(), QStringList{"Save changes?"});
            EXPECT_TRUE(requests.isEmpty());
            EXPECT_FALSE(window->isHidden());
            EXPECT_TRUE(window->Modified());
            EXPECT_EQ(Panel().Objects().size(), objects);
            EXPECT_EQ(window->RecentFiles(), recent);

            // Yes, then Cancel in the save dialog a new design gets
            if (!named) {
                messages.boxes.clear();
                requests.clear();
                messages.questions = {Answer::Yes};
                command(*window);
                EXPECT_EQ(messages.Texts(), QStringList{"Save changes?"});
                ASSERT_EQ(requests.size(), 1);
                EXPECT_EQ(requests[0].kind, FileRequest::Save);
                EXPECT_FALSE(window->isHidden());
                EXPECT_TRUE(window->Modified());
                EXPECT_EQ(Panel().Objects().size(), objects);
                EXPECT_TRUE(window->FileName().isEmpty());
            }
            messages.questions.clear();
            // Clearing the changed flag lets the window be destroyed without a question. Removing
            // QM.INI keeps the next window from reopening Other.QM as the most recent file.
            window->SetChangesMade(false);
            window.reset();
            QFile::remove(Path("QM.INI"));
            QFile::remove(Path("Other.QM"));
        }
    }
}

TEST_F(MainWindowTest, AFileFromAnotherStartOpensInTheRunningWindow)
{
    TQMMainScreen &w = Open();
    AddShape(5, 5, 20, 20);
    SaveAs("Other.QM");
    // A missing file gives a message and leaves the open file in place.
    w.OpenFromAnotherStart(Path("Missing.QM"));
    EXPECT_EQ(messages.Texts().constLast(), Path("Missing.QM") + " does not exist");
    EXPECT_EQ(w.FileName(), Path("Other.QM"));

    AddShape(40, 5, 20, 20);
    w.SetChangesMade(false); // an unchanged design is replaced without a question
    w.OpenFromAnotherStart(Path("Other.QM"));
    EXPECT_EQ(w.FileName(), Path("Other.QM"));
    // The file holds one shape, so opening it replaces the two on the panel.
    EXPECT_EQ(Panel().Objects().size(), 1u);
    EXPECT_EQ(w.RecentFiles().constFirst(), Path("Other.QM"));
    EXPECT_FALSE(messages.Texts().contains("Save changes?"));
}

TEST_F(MainWindowTest, SaveChangesOnANewDesignRunsSaveAs)
{
    TQMMainScreen &w = Open();
    AddShape(5, 5, 20, 20);
    // Yes to the question, then New.QM from the chooser: a true result means the caller may go on,
    // and the design is now saved.
    messages.answers = {true};
    choices << Path("New.QM");
    EXPECT_TRUE(w.CheckSaveNeeded());
    EXPECT_EQ(BoundsInFile(Path("New.QM")).size(), 1);
    EXPECT_FALSE(w.Modified());

    // Open asks first, too
    AddShape(40, 5, 20, 20);
    messages.boxes.clear();
    w.Open1Click(); // No, then the open dialog is cancelled
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].text, "Save changes?");
}

TEST_F(MainWindowTest, CancelAsksAndThenEmptiesOrReloadsTheDesign)
{
    TQMMainScreen &w = Open();
    AddShape(5, 5, 20, 20);
    // No keeps the design and its changed state.
    messages.answers = {false};
    w.CancelButtonClick();
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].caption, "CANCEL");
    EXPECT_EQ(messages.boxes[0].text, "Cancel all changes?");
    EXPECT_EQ(Panel().Objects().size(), 1);
    EXPECT_TRUE(w.Modified());

    // a design never saved is emptied; its layout stays
    TLabelLayout layout = DefaultLayout();
    layout.LayoutName = QStringLiteral("Avery 5163 Shipping");
    // The layout is set before confirming, to show that emptying the design keeps it.
    w.SetLayout(layout);
    messages.answers = {true};
    w.CancelButtonClick();
    EXPECT_TRUE(Panel().Objects().isEmpty());
    EXPECT_EQ(w.Layout().LayoutName, "Avery 5163 Shipping");
    EXPECT_FALSE(w.Modified());
    EXPECT_TRUE(w.CancelButton()->isHidden());

    // a saved design is read back from its file
    AddShape(5, 5, 20, 20);
    SaveAs("Cancel.QM");
    AddShape(40, 5, 20, 20);
    AddShape(70, 5, 20, 20);
    // Yes reloads Cancel.QM, which holds one shape, so the two shapes added after saving are
    // dropped.
    messages.answers = {true};
    w.CancelButtonClick();
    EXPECT_EQ(Panel().Objects().size(), 1);
    EXPECT_FALSE(w.Modified());
}

TEST_F(MainWindowTest, RecentFilesKeepTheFiveLatestMostRecentFirst)
{
    TQMMainScreen &w = Open();
    QStringList names;
    // Each save is prepended, so `names` runs newest first; mid(0, 5) drops R1, the oldest of the
    // six.
    for (int i = 1; i <= 6; ++i) {
        AddShape(5 * i, 5, 20, 20);
        names.prepend(Path(QStringLiteral("R%1.QM").arg(i)));
        SaveAs(QStringLiteral("R%1.QM").arg(i));
    }
    const QStringList expected = names.mid(0, 5);
    EXPECT_EQ(w.RecentFiles(), expected);
    EXPECT_EQ(LoadRecentFiles(), expected);
    ASSERT_EQ(w.RecentFileActions().size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.RecentFileActions()[i]->data().toString(), expected[i]);
    // Menu entries are numbered with an accelerator, starting at "&1 ".
    EXPECT_TRUE(w.RecentFileActions()[0]->text().startsWith("&1 "));
    EXPECT_TRUE(w.FileMenu()->actions().contains(w.RecentFileActions()[4]));

    // choosing an entry opens it and puts it on top
    w.RecentFileActions()[2]->trigger();
    EXPECT_EQ(w.FileName(), Path("R4.QM"));
    EXPECT_EQ(w.RecentFiles().first(), Path("R4.QM"));
    EXPECT_EQ(w.RecentFiles().size(), 5);

    // an entry whose file is gone is dropped with a message
    QFile::remove(Path("R5.QM"));
    messages.boxes.clear();
    w.RecentFileClick(Path("R5.QM"));
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].text, Path("R5.QM") + " no longer exists");
    EXPECT_FALSE(w.RecentFiles().contains(Path("R5.QM")));
    EXPECT_EQ(LoadRecentFiles(), w.RecentFiles());
    EXPECT_EQ(w.FileName(), Path("R4.QM"));
}

TEST_F(MainWindowTest, OpenAndDeleteAcceptOnlyQmFiles)
{
    TQMMainScreen &w = Open();
    // An empty file with the wrong extension; it is refused before any read.
    QFile(Path("label.txt")).open(QIODevice::WriteOnly);
    choices << Path("label.txt");
    w.Open1Click();
    EXPECT_EQ(messages.Texts(), QStringList{"Must be a QM (Quillmark) file"});
    EXPECT_EQ(w.FileName(), QString());
    EXPECT_EQ(w.windowTitle(), "Quillmark");

    // the extension test ignores case
    AddShape(5, 5, 20, 20);
    SaveAs("lower.qm");
    Panel().DeleteAllObjects();
    // The cleared flag stops Open from asking "Save changes?" after the panel was emptied.
    w.SetChangesMade(false);
    messages.boxes.clear();
    choices << Path("lower.qm");
    w.Open1Click();
    EXPECT_TRUE(messages.boxes.isEmpty());
    EXPECT_EQ(w.windowTitle(), "Quillmark - lower.qm");
    EXPECT_EQ(Panel().Objects().size(), 1);

    choices << Path("label.txt");
    // Delete applies the same extension check, and the file is kept.
    w.Delete1Click();
    EXPECT_EQ(messages.Texts(), QStringList{"Must be a QM (Quillmark) file"});
    EXPECT_TRUE(QFile::exists(Path("label.txt")));

    // deleting asks first; No keeps the file, Yes deletes it (even the open one, whose design stays)
    messages.boxes.clear();
    // The two deletes are answered No, then Yes, and the chooser names lower.qm for both.
    messages.answers = {false, true};
    choices << Path("lower.qm") << Path("lower.qm");
    w.Delete1Click();
    EXPECT_TRUE(QFile::exists(Path("lower.qm")));
    w.Delete1Click();
    EXPECT_FALSE(QFile::exists(Path("lower.qm")));
    ASSERT_EQ(messages.boxes.size(), 2);
    EXPECT_EQ(messages.boxes[1].caption, "CONFIRM");
    EXPECT_EQ(messages.boxes[1].text, "Delete " + Path("lower.qm") + "?");
    EXPECT_EQ(requests.last().title, "Delete Label File");
    // Deleting the open file leaves its design on the panel.
    EXPECT_EQ(Panel().Objects().size(), 1);
}

TEST_F(MainWindowTest, ADamagedFileIsReportedAndLeavesTheDefaultLayout)
{
    TQMMainScreen &w = Open();
    // a whole file followed by nothing, then the same file cut short, then bytes of another kind
    AddShape(5, 5, 20, 20);
    SaveAs("Whole.QM");
    QFile whole(Path("Whole.QM"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // The saved file cut 20 bytes short, then unrelated text.
    for (const QByteArray &content : {bytes.left(bytes.size() - 20), QByteArray("not a label file at all")}) {
        QFile damaged(Path("Damaged.QM"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(content);
        damaged.close();
        messages.boxes.clear();
        w.OpenLabelFile(Path("Damaged.QM"));
        EXPECT_EQ(messages.Texts(),
                  QStringList{"Unable to open " + Path("Damaged.QM")
                              + ". Possibly corrupted, posibly not a Quillmark file"});
        // A failed open leaves an empty panel, no file name, the default layout, a plain title and
        // the window not busy.
        EXPECT_TRUE(Panel().Objects().isEmpty());
        EXPECT_EQ(w.FileName(), QString());
        EXPECT_EQ(w.Layout(), MainWindowLayout(DefaultLayout()));
        EXPECT_EQ(w.windowTitle(), "Quillmark");
        EXPECT_FALSE(w.Busy());
    }

    // a layout too large to show is refused the same way
    TLabelLayout huge = DefaultLayout();
    // A billion-inch label is refused with one message, and the panel keeps its height of 96
    // pixels (one inch at 96 per inch).
    huge.LabelHeight = 1e9;
    WriteLayoutFile("Huge.QM", huge);
    messages.boxes.clear();
    w.OpenLabelFile(Path("Huge.QM"));
    EXPECT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(Panel().height(), 96);
}

TEST_F(MainWindowTest, LayoutShapeSizeAndArtFollowTheOpenedFile)
{
    TQMMainScreen &w = Open();
    EXPECT_FALSE(w.ShowArtButton()->isEnabled());
    EXPECT_TRUE(Panel().Picture().isNull());

    TLabelLayout art = DefaultLayout();
    art.LayoutName = QStringLiteral("Avery 5196 Diskette");
    art.LabelHeight = 2.75;
    art.LabelWidth = 2.75;
    art.LabelShape = QStringLiteral("SR");
    art.ArtName = QStringLiteral("av5196.bmp");
    WriteLayoutFile("Art.QM", art);
    w.OpenLabelFile(Path("Art.QM"));
    // Shape code "SR" is drawn as a rectangle, and 2.75 inches at 96 per inch gives 264 pixels
    // each way.
    EXPECT_EQ(Panel().Shape(), lsRectangle);
    EXPECT_EQ(Panel().width(), 264);
    EXPECT_EQ(Panel().height(), 264);
    EXPECT_EQ(w.ChangeLayoutAction()->text(), "Change Label Layout    (Avery 5196 Diskette)");
    EXPECT_TRUE(w.ShowArtButton()->isEnabled());
    EXPECT_TRUE(w.ShowArtButton()->isChecked());
    const QImage picture = Panel().Picture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(264, 264));
    // The art may contain only silver (C0C0C0) and white pixels. More than 100 silver ones show
    // that something was actually drawn.
    int silver = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y) & 0xFFFFFF;
            ASSERT_TRUE(p == 0xC0C0C0 || p == 0xFFFFFF) << x << "," << y;
            silver += p == 0xC0C0C0;
        }
    EXPECT_GT(silver, 100);

    // the toggle hides and shows the art; zoomed, the art stays at the label's full size
    w.ShowArtButton()->click();
    EXPECT_TRUE(Panel().Picture().isNull());
    w.ZoomSpinnerUpClick();
    w.ShowArtButton()->click();
    // Dividing the zoomed height by the factor and truncating can land a pixel off 264, hence the
    // tolerance; the picture must match that full size exactly.
    const long double zoom = Panel().ZoomFactor();
    const int full = static_cast<int>(Panel().height() / zoom);
    EXPECT_NEAR(full, 264, 1);
    EXPECT_EQ(Panel().Picture().size(), QSize(full, full));

    // a name that names no picture shows none; an empty one disables the toggle
    art.ArtName = QStringLiteral("NOSUCH.BMP");
    // Code "EL" gives an ellipse. A named art file that does not exist leaves the toggle enabled
    // but shows no picture.
    art.LabelShape = QStringLiteral("EL");
    WriteLayoutFile("NoArt.QM", art);
    w.OpenLabelFile(Path("NoArt.QM"));
    EXPECT_TRUE(w.ShowArtButton()->isEnabled());
    EXPECT_TRUE(Panel().Picture().isNull());
    EXPECT_EQ(Panel().Shape(), lsEllipse);
    art.ArtName.clear();
    // The name is stored in capitals and shown in the menu as "User Defined".
    art.LayoutName = QStringLiteral("USER DEFINED");
    WriteLayoutFile("Plain.QM", art);
    w.OpenLabelFile(Path("Plain.QM"));
    EXPECT_FALSE(w.ShowArtButton()->isEnabled());
    EXPECT_EQ(w.ChangeLayoutAction()->text(), "Change Label Layout    (User Defined)");
}

TEST_F(MainWindowTest, LabelSizeIsSetAtFullSizeAndTheZoomIsKept)
{
    TQMMainScreen &w = Open();
    w.ZoomSpinnerUpClick();
    const float zoom = Panel().ZoomFactor();
    // as a layout command does: the layout, then the panel's size
    TLabelLayout layout = w.Layout();
    layout.LabelShape = QStringLiteral("SR");
    layout.LabelHeight = 1.5;
    layout.LabelWidth = 4.0;
    w.SetLayout(layout);
    // The layout first, then the panel size, in the order a layout command uses.
    w.SetLabelSizeFromInches(QStringLiteral("SR"), 1.5f, 4.0f);
    EXPECT_EQ(Panel().ZoomFactor(), zoom);
    // Back at 100 %, 4 by 1.5 inches is 384 by 144 pixels.
    w.ZoomSpinnerDownClick();
    EXPECT_EQ(Panel().width(), 384);
    EXPECT_EQ(Panel().height(), 144);
    EXPECT_EQ(Panel().Shape(), lsRectangle);
    // a layout change marks the design changed, and stays so once the change is a step of the history
    EXPECT_TRUE(w.Modified());
    // Processing events lets the layout change become a history step; the design must still count
    // as changed afterwards.
    QApplication::processEvents();
    EXPECT_TRUE(w.Modified());
    // an unknown shape code keeps the shape
    w.SetLabelSizeFromInches(QStringLiteral("XX"), 1.0f, 2.0f);
    EXPECT_EQ(Panel().Shape(), lsRectangle);
}

TEST_F(MainWindowTest, DefaultFontNoteIsShownEvenWhenTheDialogIsCancelled)
{
    TQMMainScreen &w = Open();
    FontEditors editors;
    Editors::Install(&editors);
    const QString note = "Note: the default font is used for NEW objects only.\n"
                         "To change the font of an existing object, click it\n"
                         "with the RIGHT MOUSE BUTTON and select FONT";
    // The note is shown even after a cancelled dialog, and the caption keeps Arial, 10 pt.
    w.mnuDefaultFontClick();
    EXPECT_EQ(editors.asked, 1);
    EXPECT_EQ(messages.Texts(), QStringList{note});
    EXPECT_EQ(w.DefaultFontAction()->text(), "Default Font: Arial, 10 pt ");

    editors.accept = true;
    w.mnuDefaultFontClick();
    EXPECT_EQ(messages.Texts(), (QStringList{note, note}));
    // The caption lists name, size with "pt ", then ", bold" for a bold font.
    EXPECT_EQ(w.DefaultFontAction()->text(), "Default Font: Times New Roman, 12 pt , bold");
    EXPECT_EQ(Panel().PanelFont().Name(), "Times New Roman");
    // The accepted font is stored in the settings, not only applied to the panel.
    const Settings stored = LoadSettings();
    EXPECT_EQ(stored.DefaultFontName, "Times New Roman");
    EXPECT_EQ(stored.DefaultFontSize, 12);
    EXPECT_TRUE(stored.DefaultFontBold);
}

TEST_F(MainWindowTest, ShowHintsSwitchesToolTipsAndIsStored)
{
    TQMMainScreen &w = Open();
    QToolButton *grid = w.ShowGridButton();
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), grid->mapToGlobal(QPoint(2, 2)));
    w.ShowHintsAction()->trigger();
    EXPECT_FALSE(w.ShowHints());
    EXPECT_FALSE(LoadSettings().ShowHints);
    // sendEvent returns true because the tooltip event is consumed, so no hint appears while hints
    // are off.
    EXPECT_TRUE(QApplication::sendEvent(grid, &tip)); // swallowed
    w.ShowHintsAction()->trigger();
    // Turning hints back on is stored as well.
    EXPECT_TRUE(LoadSettings().ShowHints);
}

TEST_F(MainWindowTest, GridAndSnapTogglesSetThePanel)
{
    TQMMainScreen &w = Open();
    w.ShowGridButton()->click();
    EXPECT_TRUE(Panel().ShowGrid());
    w.SnapToGridButton()->click();
    EXPECT_TRUE(Panel().SnapToGrid());
    w.ShowGridButton()->click();
    EXPECT_FALSE(Panel().ShowGrid());
    // Toggling the grid leaves its size at the 4 × 4 default.
    EXPECT_EQ(Panel().GridSize(), gs4x4);
}

TEST_F(MainWindowTest, KeysAreHandedToThePanelFromOtherControls)
{
    TQMMainScreen &w = Open();
    TKLabelShapes *shape = AddShape(5, 5, 20, 20);
    Panel().AddToSelection(shape);
    // Delete sent to the zoom caption is handed to the panel, which removes the selected shape.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(w.ZoomCaption(), &del);
    EXPECT_TRUE(Panel().Objects().isEmpty());

    // Page Down, Page Up, End and Home scroll the scroll box, whichever control has them
    w.SetLabelSizeFromInches(QStringLiteral("SR"), 10.0f, 4.0f);
    QApplication::processEvents();
    QScrollBar *bar = w.ScrollBox()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), bar->singleStep());
    auto press = [&](int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&Panel(), &e);
    };
    // Page Down and Page Up move by the bar's single step, not its page step; End and Home go to
    // the two ends.
    press(Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), bar->singleStep());
    press(Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    press(Qt::Key_PageUp);
    EXPECT_EQ(bar->value(), bar->maximum() - bar->singleStep());
    press(Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(MainWindowTest, EnterSavesAndEscapeCancelsOutsideThePanel)
{
    TQMMainScreen &w = Open();
    AddShape(5, 5, 20, 20);
    SaveAs("Keys.QM");
    AddShape(40, 5, 20, 20);
    QKeyEvent enterOnPanel(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter on the panel itself does not save; the same key on another control saves to Keys.QM.
    QApplication::sendEvent(&Panel(), &enterOnPanel);
    EXPECT_TRUE(w.Modified());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w.ZoomCaption(), &enter);
    EXPECT_FALSE(w.Modified());
    EXPECT_EQ(BoundsInFile(Path("Keys.QM")).size(), 2);

    AddShape(70, 5, 20, 20);
    messages.answers = {true};
    // Escape behaves like the Cancel button: it asks, and Yes reloads the two shapes saved in
    // Keys.QM.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w.ZoomCaption(), &escape);
    EXPECT_EQ(messages.Texts(), QStringList{"Cancel all changes?"});
    EXPECT_EQ(Panel().Objects().size(), 2);
}

TEST_F(MainWindowTest, FirstActivationRestoresTheStoredPlacement)
{
    // The stored values act as left, top, right and bottom, so 100, 50, 700, 500 gives a 600 × 450
    // window at (100, 50).
    ASSERT_TRUE(SavePlacement("TQMMainScreen_Placement", WindowPlacement{100, 50, 700, 500, false}));
    TQMMainScreen &w = Open();
    EXPECT_EQ(w.geometry(), QRect(100, 50, 600, 450));
    w.setGeometry(120, 60, 600, 450);
    w.CloseButtonClick();
    // Moved to (120, 60) at 600 × 450, the window is stored back as right 720 and bottom 510.
    EXPECT_EQ(LoadPlacement("TQMMainScreen_Placement"), (WindowPlacement{120, 60, 720, 510, false}));
    window.reset();

    // The last field restores the window maximized.
    ASSERT_TRUE(SavePlacement("TQMMainScreen_Placement", WindowPlacement{100, 50, 700, 500, true}));
    EXPECT_TRUE(Open().isMaximized());
}

TEST_F(MainWindowTest, AStoredPlacementSmallerThanTheWindowIsIgnored)
{
    // A 10 × 10 placement is below the window's minimum size, so it is ignored entirely, position
    // included.
    ASSERT_TRUE(SavePlacement("TQMMainScreen_Placement", WindowPlacement{100, 50, 110, 60, false}));
    TQMMainScreen &w = Open();
    const QSize minimum = w.minimumSizeHint();
    ASSERT_GT(minimum.width(), 10);
    EXPECT_GE(w.width(), minimum.width());
    EXPECT_GE(w.height(), minimum.height());
    EXPECT_NE(w.geometry().topLeft(), QPoint(100, 50));
}

TEST_F(MainWindowTest, FirstActivationReopensTheMostRecentFile)
{
    {
        TQMMainScreen &w = Open();
        AddShape(5, 5, 20, 20);
        SaveAs("Last.QM");
        // An unchanged design exits without a question, leaving Last.QM as the most recent file.
        w.Exit1Click();
        window.reset();
    }
    TQMMainScreen &w = Open();
    EXPECT_EQ(w.windowTitle(), "Quillmark - Last.QM");
    EXPECT_EQ(Panel().Objects().size(), 1);
    EXPECT_FALSE(w.Modified());
    EXPECT_FALSE(w.Busy());
    window.reset();

    // a most recent file that is gone is not opened
    QFile::remove(Path("Last.QM"));
    // A most recent file that no longer exists is skipped silently.
    TQMMainScreen &again = Open();
    EXPECT_EQ(again.windowTitle(), "Quillmark");
    EXPECT_TRUE(messages.boxes.isEmpty());
}

TEST_F(MainWindowTest, StartingWithTwoRecentFilesOpensTheFirstAndKeepsTheList)
{
    {
        TQMMainScreen &w = Open();
        AddShape(5, 5, 20, 20);
        SaveAs("B.QM");
        AddShape(40, 5, 20, 20);
        SaveAs("A.QM");
        w.Exit1Click();
        window.reset();
    }
    const QStringList expected = {Path("A.QM"), Path("B.QM")};
    ASSERT_EQ(LoadRecentFiles(), expected);
    // Two starts in a row show that reopening the first entry neither reorders nor shortens the
    // stored list.
    for (int start = 0; start < 2; ++start) {
        TQMMainScreen &w = Open();
        EXPECT_EQ(w.windowTitle(), "Quillmark - A.QM");
        EXPECT_EQ(w.FileName(), Path("A.QM"));
        EXPECT_EQ(Panel().Objects().size(), 2);
        EXPECT_EQ(w.RecentFiles(), expected);
        EXPECT_EQ(LoadRecentFiles(), expected);
        w.Exit1Click();
        window.reset();
    }
}

TEST_F(MainWindowTest, CancelNamesTheFileItCouldNotReadBack)
{
    TQMMainScreen &w = Open();
    AddShape(5, 5, 20, 20);
    SaveAs("Gone.QM");
    AddShape(40, 5, 20, 20);
    {
        QFile f(Path("Gone.QM"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Overwriting the saved file makes the reload done by Cancel fail.
        f.write("not a label file");
    }
    messages.answers = {true};
    w.CancelButtonClick();
    // The question comes first, then the failure naming the file; the design then has no file
    // name.
    EXPECT_EQ(messages.Texts(), (QStringList{"Cancel all changes?",
                                             "Unable to open " + Path("Gone.QM")
                                                 + ". Possibly corrupted, posibly not a Quillmark file"}));
    EXPECT_TRUE(w.FileName().isEmpty());
}

TEST_F(MainWindowTest, AStartFileOpensInsteadOfTheMostRecentOne)
{
    {
        TQMMainScreen &w = Open();
        AddShape(5, 5, 20, 20);
        SaveAs("Given.QM");
        AddShape(40, 5, 20, 20);
        SaveAs("Recent.QM");
        w.Exit1Click();
        window.reset();
    }
    struct Case {
        QString start;
        QString title;
        QStringList messages;
    };
    const Case cases[] = {
        {Path("Given.QM"), "Quillmark - Given.QM", {}},
        {Path("Given.txt"), "Quillmark", {"Must be a QM (Quillmark) file"}},
        {Path("Missing.QM"), "Quillmark", {"Cannot open file " + Path("Missing.QM")}},
    };
    for (const Case &c : cases) {
        messages.boxes.clear();
        // No chooser is set here. The start file, given before first activation, is opened in
        // place of Recent.QM, and a refused or missing start file opens nothing.
        window = std::make_unique<TQMMainScreen>();
        window->SetStartFile(c.start);
        window->FirstActivation();
        EXPECT_EQ(window->windowTitle(), c.title) << c.start.toStdString();
        EXPECT_EQ(messages.Texts(), c.messages);
        window.reset();
    }
}

TEST_F(MainWindowTest, DrawingWithAToolMarksTheDesignChangedAndReturnsToThePointer)
{
    TQMMainScreen &w = Open();
    w.ToolButton(psRectangle)->click();
    // The left button is the event's button throughout; `held` carries the buttons still down,
    // which is none on release.
    auto mouse = [&](QEvent::Type type, int x, int y, Qt::MouseButtons held) {
        const QPointF at(x, y);
        QMouseEvent e(type, at, Panel().mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&Panel(), &e);
    };
    mouse(QEvent::MouseButtonPress, 10, 10, Qt::LeftButton);
    mouse(QEvent::MouseMove, 40, 30, Qt::LeftButton);
    mouse(QEvent::MouseMove, 90, 50, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, 90, 50, Qt::NoButton);
    // Processing events lets the handling after the release complete before the checks run.
    QApplication::processEvents();
    ASSERT_EQ(Panel().Objects().size(), 1);
    EXPECT_TRUE(qobject_cast<TKLabelShapes *>(Panel().Objects()[0]));
    EXPECT_TRUE(w.Modified());
    EXPECT_FALSE(w.SaveButton()->isHidden());
    EXPECT_EQ(Panel().PanelState(), psPointing);
    EXPECT_TRUE(w.ToolButton(psPointing)->isChecked());
}

TEST_F(MainWindowTest, AboutBoxShowsTheVersion)
{
    TQMMainScreen &w = Open();
    QStringList texts;
    QString title;
    // The runner takes the about box in place of showing it, so its title and label texts can be
    // read.
    w.AboutRunner = [&](TSplashform &box) {
        title = box.windowTitle();
        for (const QLabel *l : box.findChildren<QLabel *>())
            texts << l->text();
    };
    w.About1Click();
    EXPECT_EQ(title, "About Quillmark");
    EXPECT_TRUE(texts.contains("32-bit version"));
    EXPECT_TRUE(texts.contains("Version 3.2i"));
}

} // namespace

namespace {

// Answers the next modal dialog once it has filled its list: picks the catalogue entry whose shown name starts
// with `entry` and presses Ok (Cancel when the list never fills).
void PickTemplateWhenShown(const QString &entry)
{
    // The timer has no parent and polls every 10 ms, driven by the modal dialog's event loop while
    // the menu command blocks. The shared counter is kept by every copy of the lambda. After 500
    // empty polls (about 5 s) with a dialog up, Cancel is pressed.
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, entry] {
        QWidget *dialog = QApplication::activeModalWidget();
        auto *list = dialog ? dialog->findChild<QListWidget *>("TemplateList") : nullptr;
        if (!list || list->count() == 0) {
            if (++*tries > 500 && dialog) {
                dialog->findChild<QPushButton *>("CancelButton")->click();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        // The first entry matching the prefix is selected. If none matches, the selection is left
        // alone and Ok is still pressed.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(entry)) {
                list->setCurrentRow(i);
                break;
            }
        dialog->findChild<QPushButton *>("OkButton")->click();
    });
    timer->start(10);
}

} // namespace

TEST_F(MainWindowTest, NewFromTemplateTakesTheSheetAndDropsTheDesign)
{
    // The catalogue is copied into the home folder so the template list can fill from it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QM_SOURCE_DIR "/data/QMTPL.dat"), Path("QMTPL.dat")));
    TQMMainScreen &w = Open();
    AddShape(10, 10, 30, 30);
    // The trailing space keeps longer numbers that begin with 5160 from matching.
    PickTemplateWhenShown("5160 ");
    w.mnuNewFromTemplateClick();
    EXPECT_TRUE(w.Layout().LayoutName.startsWith("Avery 5160 "));
    EXPECT_FLOAT_EQ(static_cast<float>(w.Layout().LabelWidth), 2.625f);
    // 2.625 inches is 252 pixels wide, and the sheet's one-inch height is 96 pixels.
    EXPECT_EQ(Panel().width(), 252); // 2.625 inches at 96 pixels per inch
    EXPECT_EQ(Panel().height(), 96);
    // A new layout from a template drops the objects and the file name, yet counts as a change.
    EXPECT_TRUE(Panel().Objects().isEmpty());
    EXPECT_TRUE(w.Modified());
    EXPECT_TRUE(w.FileName().isEmpty());
    EXPECT_TRUE(w.ChangeLayoutAction()->text().contains("(Avery 5160 "));
}

TEST_F(MainWindowTest, ChangeFromTemplateKeepsTheDesignAndPullsItInside)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(QM_SOURCE_DIR "/data/QMTPL.dat"), Path("QMTPL.dat")));
    TQMMainScreen &w = Open();
    // The shape lies beyond the 168 × 48 panel (1.75 × 0.5 inches) of the new layout, so changing
    // the layout must move it back inside.
    auto *shape = AddShape(240, 80, 10, 15);
    PickTemplateWhenShown("5167 "); // return-address labels, 1.75 × 0.5 inch
    w.mnuChangeFromTemplateClick();
    ASSERT_TRUE(w.Layout().LayoutName.startsWith("Avery 5167 "));
    ASSERT_EQ(Panel().Objects().size(), 1);
    EXPECT_EQ(Panel().width(), 168);
    EXPECT_EQ(Panel().height(), 48);
    EXPECT_EQ(shape->Left(), 168 - 20);
    EXPECT_EQ(shape->Top(), 48 - 10);
    EXPECT_TRUE(w.Modified());
}

TEST_F(MainWindowTest, CancelledTemplateChangesNothing)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(QM_SOURCE_DIR "/data/QMTPL.dat"), Path("QMTPL.dat")));
    TQMMainScreen &w = Open();
    const TLabelLayout before = w.Layout();
    // A zero timeout runs once the modal dialog's event loop is running, then cancels it.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->findChild<QPushButton *>("CancelButton")->click(); });
    w.mnuNewFromTemplateClick();
    EXPECT_EQ(w.Layout(), before);
    EXPECT_FALSE(w.Modified());
}

namespace {
// Runs `answer` on the next modal dialog once it is up.
void AnswerModal(std::function<void(QWidget *dialog)> answer)
{
    // Polls every 10 ms until a modal widget is active, then stops the timer and answers that
    // dialog once.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        }
    });
    timer->start(10);
}
} // namespace

TEST_F(MainWindowTest, PrintOrPreviewOpensPrintPreparationWithTheDesign)
{
    TQMMainScreen &w = Open();
    AddShape(10, 10, 30, 30);
    QString seen;
    int objects = -1;
    // The count is read from the dialog's own panel, which holds the design it was given.
    AnswerModal([&](QWidget *dialog) {
        seen = dialog->objectName();
        if (auto *prep = qobject_cast<TLabelPrintPrep *>(dialog))
            objects = prep->Panel().Objects().size();
        dialog->findChild<QPushButton *>("CancelButton")->click();
    });
    w.findChild<QPushButton *>("PrintNow")->click();
    EXPECT_EQ(seen, "LabelPrintPrep");
    EXPECT_EQ(objects, 1);
    EXPECT_EQ(Panel().Objects().size(), 1); // printing never touches the objects being edited
    // No temporary QM*.TMP files are left in the home folder afterwards.
    EXPECT_TRUE(QDir(home.path()).entryList({"QM*.TMP"}).isEmpty());
}

TEST_F(MainWindowTest, FineTuningIsStoredAndKeptWhenTheWindowCloses)
{
    TQMMainScreen &w = Open();
    AnswerModal([](QWidget *dialog) {
        dialog->findChild<QToolButton *>("TopMarginSpinDown")->click(); // the down half adds 1/32
        dialog->findChild<QPushButton *>("OkButton")->click();
    });
    w.mnuPrinterFineTuningClick();
    // The nudge is stored on OK, then kept through the write done when the window is destroyed.
    EXPECT_EQ(LoadSettings().TopMarginNudge, 1);
    window.reset(); // closing writes the window's settings
    EXPECT_EQ(LoadSettings().TopMarginNudge, 1);
}

TEST_F(MainWindowTest, PrinterSetupRunsTheEnginesSetupDialog)
{
    // before the first activation there is no printer engine: the command only says so
    window = std::make_unique<TQMMainScreen>();
    // Before first activation there is no printer engine, and the command only shows a message.
    EXPECT_EQ(window->PrinterEngine(), nullptr);
    window->mnuPrintSetupClick();
    EXPECT_EQ(messages.Texts(),
              QStringList{"No printers and/or no default printer found.\rPrint related action cannot continue."});

    TQMMainScreen &w = Open();
    ASSERT_NE(w.PrinterEngine(), nullptr);
    QAction *setup = Item(TopMenu(w, "&File"), "Printer &Setup");
    ASSERT_TRUE(setup->isEnabled());
    QString seen;
    AnswerModal([&](QWidget *dialog) {
        seen = dialog->objectName();
        static_cast<QDialog *>(dialog)->reject();
    });
    setup->trigger();
    EXPECT_EQ(seen, "PrinterSetupDialog");
    // The only box is the message from before activation; the setup dialog itself added none.
    EXPECT_EQ(messages.boxes.size(), 1);
}

TEST_F(MainWindowTest, HoldsAHiddenMasterRichTextEngineItsRichTextObjectsUse)
{
    TQMMainScreen &w = Open();
    TWPRichText *master = FindMasterRichText(&w);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->objectName(), QStringLiteral("MASTERWPRICHTEXT"));
    // The window holds exactly one rich-text engine, and new rich labels find it as their master.
    EXPECT_EQ(w.findChildren<TWPRichText *>().size(), 1);
    TKPRichBaseLabel label(&w);
    label.BuildPopupMenu();
    EXPECT_EQ(label.Master(), master);
    // print preparation holds its own for its copy of the design
    TLabelPrintPrep prep(DefaultLayout(), &w);
    TWPRichText *own = FindMasterRichText(&prep);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, master);
}
