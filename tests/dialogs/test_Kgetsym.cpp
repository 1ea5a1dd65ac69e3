// Tests of TGetSymbol, the symbol selector: its grid, the column rule, the font button and its font dialog.
#include "dialogs/Kgetsym.h"

#include "platform/Fonts.h"
#include "platform/SymbolFonts.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qm {
namespace {

// Each test fixes the screen at 96 pixels per inch. The grid's 27-pixel height for 20 points rests
// on that density: 20 × 96 / 72 ≈ 26.7, rounded to 27.
class GetSymbolTest : public ::testing::Test {
protected:
    void SetUp() override { SetScreenPPI(96); }
};

TEST_F(GetSymbolTest, CaptionGridAndControls)
{
    TGetSymbol dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Symbol Selector"));
    EXPECT_EQ(dialog.HelpTopic(), 40005);
    auto *list = dialog.findChild<TSymbolList *>(QStringLiteral("SymbolList"));
    ASSERT_NE(list, nullptr);
    // The grid holds one item per character code from 32 to 255, which is 224 items. Each item
    // keeps its code under Qt::UserRole.
    EXPECT_EQ(list->count(), 224);
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toInt(), 32);
    EXPECT_EQ(list->item(223)->data(Qt::UserRole).toInt(), 255);
    EXPECT_EQ(list->ListFont().Name(), QStringLiteral("Wingdings"));
    // The grid starts in Wingdings at height -27, which the comment below ties to 27 pixels and 20
    // points.
    EXPECT_EQ(list->ListFont().Height(), -27);
    auto *selected = dialog.findChild<QLabel *>(QStringLiteral("SelectedChar"));
    ASSERT_NE(selected, nullptr);
    // The label for the chosen character starts hidden.
    EXPECT_TRUE(selected->isHidden());
    EXPECT_NE(dialog.findChild<QPushButton *>(QStringLiteral("Fontbutton")), nullptr);

    // the initial list font, 27 pixels (20 points), shows 10 columns
    dialog.Activate();
    // The expected 10 columns match ColumnsFor(20) in the next test.
    EXPECT_EQ(list->Columns(), 10);
}

TEST_F(GetSymbolTest, ColumnsFollowTheFontSize)
{
    // Each pair is a point size and its expected column count, taken at both ends of each band.
    // 6–10 points give 14 columns, 11–20 give 10, 21–30 give 8, 31–40 give 6, 41–50 give 4, 51–60
    // give 3 and 61–72 give 2. Anything below 6 or above 72, including 0, gives 1.
    const std::pair<int, int> cases[] = {{5, 1},  {6, 14}, {10, 14}, {11, 10}, {20, 10}, {21, 8}, {30, 8},
                                         {31, 6}, {40, 6}, {41, 4},  {50, 4},  {51, 3},  {60, 3}, {61, 2},
                                         {72, 2}, {73, 1}, {0, 1}};
    for (const auto &[points, columns] : cases)
        EXPECT_EQ(TGetSymbol::ColumnsFor(points), columns) << points;
}

TEST_F(GetSymbolTest, FontButtonCaption)
{
    // The caption is the name, the size with "pt", at most one style word and a trailing space.
    // With both bold and italic set, only "Italic" is shown.
    TFont f;
    f.SetName(QStringLiteral("Wingdings"));
    f.SetSize(20);
    EXPECT_EQ(TGetSymbol::FontCaption(f), QStringLiteral("Wingdings, 20pt "));
    f.SetStyle(fsBold);
    EXPECT_EQ(TGetSymbol::FontCaption(f), QStringLiteral("Wingdings, 20pt Bold "));
    f.SetStyle(fsItalic);
    EXPECT_EQ(TGetSymbol::FontCaption(f), QStringLiteral("Wingdings, 20pt Italic "));
    f.SetStyle(TFontStyles(fsBold) | fsItalic);
    EXPECT_EQ(TGetSymbol::FontCaption(f), QStringLiteral("Wingdings, 20pt Italic "));
}

TEST_F(GetSymbolTest, PresetSelectsTheCaptionsEntry)
{
    TGetSymbol dialog;
    TFont font;
    font.SetName(QStringLiteral("Webdings"));
    font.SetSize(24);
    font.SetStyle(fsBold);
    // Load takes an entry index, not a character code. Because the grid starts at code 32, 0x61 -
    // 32 is the entry for character 0x61.
    dialog.Load(font, 0x61 - 32);
    EXPECT_EQ(dialog.SelectedEntry(), 0x61 - 32);
    // The grid takes the loaded font's face and style but keeps its own height. The button caption
    // and SelectedFont keep the 24 points.
    EXPECT_EQ(dialog.SymbolList()->ListFont().Name(), QStringLiteral("Webdings"));
    EXPECT_EQ(dialog.SymbolList()->ListFont().Style(), TFontStyles(fsBold));
    EXPECT_EQ(dialog.SymbolList()->ListFont().Height(), -27); // the grid keeps its own size
    EXPECT_EQ(dialog.FontButton()->text(), QStringLiteral("Webdings, 24pt Bold "));
    EXPECT_EQ(dialog.SelectedFont().Size(), 24);

    // Indices below 0, or at 224 and above, fall outside the grid and select nothing, reported as
    // -1.
    for (int outside : {-1, -20, 224, 1000}) {
        TGetSymbol other;
        other.Load(font, outside);
        EXPECT_EQ(other.SelectedEntry(), -1) << outside;
    }
}

TEST_F(GetSymbolTest, AChosenFontChangesTheGridsFaceColourAndStyleNotItsSize)
{
    TGetSymbol dialog;
    TFont start;
    start.SetName(QStringLiteral("Wingdings"));
    start.SetSize(24);
    dialog.Load(start, 10);
    int asked = 0;
    // FontChooser receives the current font, edits it in place and returns whether the choice was
    // accepted. The counter shows that one click calls it once.
    dialog.FontChooser = [&asked](TFont &f) {
        ++asked;
        EXPECT_EQ(f.Name(), QStringLiteral("Wingdings"));
        f.SetName(QStringLiteral("Symbol"));
        f.SetSize(12);
        f.SetColor(clRed);
        f.SetStyle(fsItalic);
        return true;
    };
    dialog.FontButton()->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dialog.SelectedFont().Name(), QStringLiteral("Symbol"));
    EXPECT_EQ(dialog.SelectedFont().Size(), 12);
    // The grid follows the chosen face, colour and style, but its height stays -27 although 12
    // points was chosen. The selected entry survives the font change.
    EXPECT_EQ(dialog.SymbolList()->ListFont().Name(), QStringLiteral("Symbol"));
    EXPECT_EQ(dialog.SymbolList()->ListFont().Color(), clRed);
    EXPECT_EQ(dialog.SymbolList()->ListFont().Style(), TFontStyles(fsItalic));
    EXPECT_EQ(dialog.SymbolList()->ListFont().Height(), -27);
    EXPECT_EQ(dialog.FontButton()->text(), QStringLiteral("Symbol, 12pt Italic "));
    EXPECT_EQ(dialog.SelectedEntry(), 10);

    // A chooser returning false counts as a cancel, so its change to the name must not reach
    // SelectedFont.
    dialog.FontChooser = [](TFont &f) {
        f.SetName(QStringLiteral("Arial"));
        return false;
    };
    dialog.FontButton()->click();
    EXPECT_EQ(dialog.SelectedFont().Name(), QStringLiteral("Symbol"));
}

TEST_F(GetSymbolTest, TheFontDialogOffersTheWindowsSymbolFontsFirst)
{
    // The dialog offers the faces from MappedSymbolFaces first, then other families such as
    // Symbola and Liberation Sans. That is why at least four entries are required.
    const QStringList offered = TSymbolFontDialog::OfferedFamilies();
    ASSERT_GE(offered.size(), 4);
    EXPECT_EQ(offered.mid(0, 3), MappedSymbolFaces());
    EXPECT_TRUE(offered.contains(QStringLiteral("Symbola")));
    EXPECT_TRUE(offered.contains(QStringLiteral("Liberation Sans")));

    TSymbolFontDialog dialog;
    TFont f;
    // The name is given in a different letter case, yet the list selects the listed spelling.
    // GetFont then returns a font that SameAs finds equal to the one set.
    f.SetName(QStringLiteral("WingDings")); // any case selects the listed face
    f.SetSize(18);
    f.SetStyle(fsBold);
    f.SetColor(clBlue);
    dialog.SetFont(f);
    EXPECT_EQ(dialog.FamilyList()->currentItem()->text(), QStringLiteral("Wingdings"));
    TFont back;
    dialog.GetFont(back);
    EXPECT_TRUE(back.SameAs(f));

    // Choosing another family changes only the name; size, style and colour come back as they were
    // set.
    dialog.FamilyList()->setCurrentRow(1); // Webdings
    dialog.GetFont(back);
    EXPECT_EQ(back.Name(), QStringLiteral("Webdings"));
    EXPECT_EQ(back.Size(), 18);
    EXPECT_EQ(back.Style(), TFontStyles(fsBold));
    EXPECT_EQ(back.Color(), clBlue);
}

} // namespace
} // namespace qm
