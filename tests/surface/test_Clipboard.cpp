// Tests of the panel's clipboard, the one-second paste guard, and cloning.
#include "surface/PanelFixture.h"

#include "MessageRecorder.h"

#include "objects/Klines.h"
#include "platform/Home.h"
#include "platform/Messages.h"

#include <QFile>
#include <QTemporaryDir>

using namespace qm;

// Each test runs with its own temporary home, so clipboard files from one test or run do not reach
// another.
class ClipboardTest : public PanelTest {
protected:
    void SetUp() override
    {
        // A failed assertion here returns before PanelTest::SetUp, so no panel is built without a
        // home.
        ASSERT_TRUE(home.isValid());
        SetHomeDir(home.path());
        PanelTest::SetUp();
    }
    void TearDown() override
    {
        // TearDown mirrors SetUp: the panel is torn down while the home is still set, then the
        // home is cleared.
        PanelTest::TearDown();
        SetHomeDir(QString());
    }
    QTemporaryDir home;
};

TEST_F(ClipboardTest, PasteShiftsCopiesFromWhereTheyWereCopied)
{
    auto *a = AddShape(20, 30, 40, 20);
    // A non-default pen width lets the test see that the pasted copies carry the original's pen.
    a->Pen()->SetWidth(3);
    panel->AddToSelection(a);
    panel->Menu().Refresh();
    // The menu has to be refreshed before Enabled is read; before any copy, Paste is off.
    EXPECT_FALSE(panel->Menu().Root.Find("Paste")->Enabled);
    Key(Qt::Key_C, Qt::ControlModifier);
    panel->Menu().Refresh();
    EXPECT_TRUE(panel->Menu().Root.Find("Paste")->Enabled);

    // The guard compares against the fixture clock: the second paste at the same now is dropped,
    // the third after now += 1000 goes through.
    panel->PasteObjects(); // the first paste is never blocked
    ASSERT_EQ(panel->Objects().size(), 2);
    panel->PasteObjects(); // within a second of the last: ignored
    EXPECT_EQ(panel->Objects().size(), 2);
    now += 1000;
    panel->PasteObjects();
    ASSERT_EQ(panel->Objects().size(), 3);
    for (int i : {1, 2}) {
        auto *copy = qobject_cast<TKLabelShapes *>(panel->Objects()[i]);
        ASSERT_NE(copy, nullptr);
        // Both copies sit at (35, 45), the original (20, 30) shifted by 15 each way, because each
        // paste is placed from where the object was copied and not from the previous copy.
        EXPECT_EQ(copy->BoundsRect(), Bounds(35, 45, 40, 20)); // not cumulative
        EXPECT_EQ(copy->Pen()->Width(), 3);
        EXPECT_FALSE(copy->Menu().Items().empty());
    }
    // Pasted objects are named in paste order, starting from Component0.
    EXPECT_EQ(panel->Objects()[1]->objectName(), "Component0");
    EXPECT_EQ(panel->Objects()[2]->objectName(), "Component1");
}

TEST_F(ClipboardTest, CutRemovesAndCopyWithNothingSelectedKeepsTheOldClipboard)
{
    auto *a = AddShape(20, 30, 40, 20);
    auto *b = AddShape(100, 30, 10, 20);
    panel->AddToSelection(a);
    panel->CutSelection();
    EXPECT_EQ(panel->Objects(), QList<TKGraphicControl *>{b});
    // The lambda reads the clipboard file and closes it before CopySelection runs, so the second
    // read sees whatever that call left.
    const QByteArray saved = [] {
        QFile f(TKBasePanel::ClipboardFileName());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_FALSE(saved.isEmpty());
    panel->CopySelection(); // nothing selected: nothing written
    QFile f(TKBasePanel::ClipboardFileName());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), saved);
}

TEST_F(ClipboardTest, ObjectMenuCopiesOnlyThatObjectWhenUnselected)
{
    auto *a = AddShape(20, 30, 40, 20);
    auto *b = AddShape(100, 30, 10, 20);
    panel->AddToSelection(b);
    // Cut from a's own menu acts on a even though only b is selected, and leaves b's selection
    // alone.
    ASSERT_TRUE(a->Menu().Click({"Cut"}));
    EXPECT_EQ(panel->Objects(), QList<TKGraphicControl *>{b});
    EXPECT_TRUE(panel->IsSelected(b));
    panel->PasteObjects();
    ASSERT_EQ(panel->Objects().size(), 2);
    // The cut object comes back at the same 15-dot shift from where it was cut.
    EXPECT_EQ(panel->Objects()[1]->BoundsRect(), Bounds(35, 45, 40, 20));
}

TEST_F(ClipboardTest, CloneLandsBelowAndTakesTheSelection)
{
    auto *line = new TKLineShape(form.get());
    line->BuildPopupMenu();
    panel->PlaceNewObject(line, {30, 40, 80, 55});
    // The style is set after placement, so the clone has to copy it and cannot get it from
    // placing.
    line->SetLineStyle(TKLineShape::stAngleSlopingUp);
    panel->AddToSelection(line);
    ASSERT_TRUE(line->Menu().Click({"Clone"}));
    ASSERT_EQ(panel->Objects().size(), 2);
    auto *copy = qobject_cast<TKLineShape *>(panel->Objects().last());
    ASSERT_NE(copy, nullptr);
    // The clone keeps its Left and lands below the original, moving from Top 40 to 65.
    EXPECT_EQ(copy->Top(), 65);
    EXPECT_EQ(copy->Left(), 30);
    EXPECT_EQ(copy->LineStyle(), TKLineShape::stAngleSlopingUp);
    EXPECT_FALSE(panel->IsSelected(line));
    EXPECT_TRUE(panel->IsSelected(copy));
}

TEST_F(ClipboardTest, DamagedClipboardGivesAMessageAndAddsNothing)
{
    RecordingMessages recorder;
    Messages::Install(&recorder);
    QFile f(TKBasePanel::ClipboardFileName());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromHex("0154504630")); // list, signature, then nothing
    f.close();
    panel->PasteObjects();
    Messages::Install(nullptr);
    EXPECT_TRUE(panel->Objects().isEmpty());
    // Exactly one message is shown for the damaged file, and it has text.
    ASSERT_EQ(recorder.texts.size(), 1);
    EXPECT_FALSE(recorder.texts[0].isEmpty());
}

TEST_F(ClipboardTest, OnlyTheOwningPanelRemovesTheClipboard)
{
    auto *a = AddShape(20, 30, 40, 20);
    panel->AddToSelection(a);
    ASSERT_TRUE(panel->CopySelection());
    {
        QWidget hiddenForm;
        // A second panel built and destroyed in this block does not own the clipboard, so the file
        // survives it.
        TKQuillmarkPanel32 hidden(&hiddenForm, &hiddenForm); // as printing makes one
    }
    EXPECT_TRUE(QFile::exists(TKBasePanel::ClipboardFileName()));
    // Once the panel is marked as owner, destroying it with its form removes the clipboard file.
    panel->SetOwnsClipboard(true);
    form.reset();
    EXPECT_FALSE(QFile::exists(TKBasePanel::ClipboardFileName()));
}
