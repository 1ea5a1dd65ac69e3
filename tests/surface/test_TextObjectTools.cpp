// Tests of the symbol, multi-line and CircleText tools: what each makes, which dialog it opens, and what follows.
#include "surface/PanelFixture.h"

#include "objects/Kpcirct.h"
#include "objects/Kpmlabel.h"
#include "objects/Kpslabel.h"
#include "objects/TextObjectHelpers.h"
#include "files/ClassRegistry.h"

using namespace qm;
using qm::testing::EditorsGuard;
using qm::testing::ScriptedEditors;

namespace {

// Tests the symbol, multi-line and CircleText tools through a fixture that draws one band with a
// tool and answers each dialog from a script held in editors. The guard is declared after editors,
// so it is built from an object that already exists. Each test checks which object the tool made,
// what the scripted dialog received or set, how the object's size follows from the band or from
// its text, and that the panel returns to psPointing.
class TextToolTest : public PanelTest {
protected:
    // Press, one move and a release with the given tool, so the band runs from (l, t) to (r, b).
    void DrawWith(TLPanelState tool, int l, int t, int r, int b)
    {
        panel->SetPanelState(tool);
        Press(l, t);
        Move(r, b);
        Release(r, b);
    }
    ScriptedEditors editors;
    EditorsGuard guard{editors};
};

} // namespace

TEST_F(TextToolTest, TheThreeToolsAreAvailableAndTheirClassesRegistered)
{
    for (TLPanelState s : {psSymbolLabel, psMultiLineLabel, psCircleText})
        EXPECT_TRUE(TKQuillmarkPanel32::ToolAvailable(s)) << s;
    EXPECT_EQ(FindClass(QStringLiteral("TKSymbolLabel")), &TKSymbolLabel::staticMetaObject);
    EXPECT_EQ(FindClass(QStringLiteral("tkmultilinelabel")), &TKMultiLineLabel::staticMetaObject);
    EXPECT_EQ(FindClass(QStringLiteral("TKPCircleText")), &TKPCircleText::staticMetaObject);
}

TEST_F(TextToolTest, SymbolToolOpensTheSelectorAndFitsTheBox)
{
    // The scripted selector returns entry 0x51 − 32, and the caption checked below is that entry
    // plus 32 taken as a character, "Q".
    editors.symbol = [](TFont &, int &entry) {
        entry = 0x51 - 32; // the airplane
        return true;
    };
    DrawWith(psSymbolLabel, 20, 20, 120, 100);
    ASSERT_EQ(panel->Objects().size(), 1);
    auto *symbol = qobject_cast<TKSymbolLabel *>(panel->Objects()[0]);
    ASSERT_NE(symbol, nullptr);
    // shownEntry records the entry the selector was opened at.
    EXPECT_EQ(editors.shownEntry, '[' - 32);
    EXPECT_EQ(symbol->Caption(), QStringLiteral("Q"));
    EXPECT_EQ(panel->PanelState(), psPointing);
    EXPECT_LT(symbol->Width(), 100); // fitted to the glyph, not the band
    EXPECT_NE(symbol->Menu().Find({"Symbol Selector"}), nullptr);
}

TEST_F(TextToolTest, MultiLineToolTakesThePanelFontOpensTheEditorAndFits)
{
    // The tool takes the panel's font name and size, so they are set before drawing.
    panel->PanelFont().SetName(QStringLiteral("Courier New"));
    panel->PanelFont().SetSize(12);
    editors.multiLine = QStringList{"Jane Doe", "1 High Street", "Springfield"};
    DrawWith(psMultiLineLabel, 10, 10, 60, 30);
    ASSERT_EQ(panel->Objects().size(), 1);
    auto *lines = qobject_cast<TKMultiLineLabel *>(panel->Objects()[0]);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(editors.shownFontName, QStringLiteral("Courier New"));
    EXPECT_EQ(lines->Font()->Size(), 12);
    EXPECT_EQ(lines->Items()->Lines().size(), 3);
    // The expected size is measured separately on a recording canvas with the same font: three
    // lines, each as tall as "XXX", and as wide as the longest line.
    RecordingCanvas c;
    CanvasFont f;
    f.Name = QStringLiteral("Courier New");
    f.Height = PointsToHeight(12);
    c.SetFont(f);
    EXPECT_EQ(lines->Height(), 3 * c.TextExtent(QStringLiteral("XXX")).cy);
    EXPECT_EQ(lines->Width(), c.TextExtent(QStringLiteral("1 High Street")).cx);
    EXPECT_EQ(panel->PanelState(), psPointing);
}

TEST_F(TextToolTest, CircleTextToolOpensItsProperties)
{
    int asked = 0;
    editors.circleText = [&asked](TKPCircleText &copy) {
        ++asked;
        copy.SetCaption(QStringLiteral("ALL AROUND"));
        return true;
    };
    DrawWith(psCircleText, 30, 30, 150, 150);
    ASSERT_EQ(panel->Objects().size(), 1);
    auto *circle = qobject_cast<TKPCircleText *>(panel->Objects()[0]);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(circle->Caption(), QStringLiteral("ALL AROUND"));
    // The circle text keeps the band's bounds exactly.
    EXPECT_EQ(circle->BoundsRect(), (TRect{30, 30, 150, 150}));
    EXPECT_EQ(panel->PanelState(), psPointing);
}
