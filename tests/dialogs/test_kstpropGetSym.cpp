// Tests of TSuperTextGetSymbol: the installed symbol fonts and the Wingdings preselection, the 15-column grid,
// the chosen character and face, and the message and Cancel when no symbol font is installed.
#include "dialogs/kstpropGetSym.h"

#include "MessageRecorder.h"
#include "platform/SymbolFonts.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace qm {
namespace {

// Records messages so tests can check what the selector reports instead of showing it.
class SuperTextGetSymbolTest : public ::testing::Test {
protected:
    void SetUp() override { Messages::Install(&messages); }
    void TearDown() override { Messages::Install(nullptr); }
    RecordingMessages messages;
};

TEST_F(SuperTextGetSymbolTest, ListsTheInstalledSymbolFontsSortedAndPreselectsWingdings)
{
    const QStringList installed = TSuperTextGetSymbol::InstalledSymbolFonts();
    // the Windows faces drawn through their tables (Symbola and Standard Symbols PS are installed here), and the
    // fonts of the symbol set (URW's dingbats and symbols)
    for (const char *face : {"Wingdings", "Webdings", "Symbol", "D050000L", "Standard Symbols PS"})
        EXPECT_TRUE(installed.contains(QLatin1String(face))) << face;
    EXPECT_FALSE(installed.contains(QStringLiteral("Liberation Sans")));
    // `removeDuplicates` returns the number of entries it removed, so 0 proves the installed list
    // has no repeats.
    QStringList once = installed;
    EXPECT_EQ(once.removeDuplicates(), 0);

    // The default constructor collects the installed fonts itself. Its combo box must show exactly
    // that list, sorted without regard to case.
    TSuperTextGetSymbol dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Symbol Selector"));
    EXPECT_EQ(dialog.FontComboBox()->toolTip(), QStringLiteral("Select a symbol font set"));
    EXPECT_EQ(dialog.OkButton()->text(), QStringLiteral("Ok"));
    EXPECT_EQ(dialog.OkButton()->toolTip(), QStringLiteral("Copy the selected symbol to the label"));
    EXPECT_EQ(dialog.CancelButton()->text(), QStringLiteral("Cancel"));
    QStringList shown;
    for (int i = 0; i < dialog.FontComboBox()->count(); ++i)
        shown << dialog.FontComboBox()->itemText(i);
    QStringList sorted = installed;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(shown, sorted);
    EXPECT_EQ(dialog.FontComboBox()->currentText(), QStringLiteral("Wingdings"));
    EXPECT_EQ(dialog.FaceName(), QStringLiteral("Wingdings"));
    EXPECT_EQ(dialog.SymbolGrid()->GridFont().Name(), QStringLiteral("Wingdings"));
    // 224 cells cover codes 32 to 255. The first cell, code 32, starts out selected.
    EXPECT_EQ(dialog.SymbolGrid()->count(), 224);
    EXPECT_EQ(dialog.SymbolGrid()->SelectedCode(), 32); // the first character
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SuperTextGetSymbolTest, PreselectsTheFirstNameContainingWingdingInAnyCase)
{
    struct Case {
        QStringList fonts;
        int index;
    };
    // Each case pairs a font list with the expected index. The first name containing "wingding",
    // in any case, wins, so "wingdings 2" at index 1 beats "Wingdings 3". A list with no such name
    // gives 0, and an empty list gives −1.
    const Case cases[] = {
        {{"D050000L", "Symbol", "Webdings", "Wingdings"}, 3},
        {{"Symbol", "wingdings 2", "Wingdings 3"}, 1},
        {{"D050000L", "Symbol"}, 0},
        {{}, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TSuperTextGetSymbol::PreferredIndex(c.fonts), c.index) << c.fonts.join(',').toStdString();
}

TEST_F(SuperTextGetSymbolTest, GridRunsInRowsOfFifteen)
{
    TSuperTextGetSymbol dialog({QStringLiteral("Wingdings")}, nullptr);
    // The dialog is shown and events are processed so the grid lays out its items before their
    // rectangles are read.
    dialog.show();
    QApplication::processEvents();
    TSymbolGrid *grid = dialog.SymbolGrid();
    // Items 0 and 14 share a row, and item 15 starts a new one at the left edge. So each row holds
    // 15 cells.
    const QRect first = grid->visualItemRect(grid->item(0));
    const QRect lastOfRow = grid->visualItemRect(grid->item(14));
    const QRect nextRow = grid->visualItemRect(grid->item(15));
    EXPECT_EQ(lastOfRow.top(), first.top());
    EXPECT_GT(lastOfRow.left(), first.left());
    EXPECT_EQ(nextRow.left(), first.left());
    EXPECT_GT(nextRow.top(), first.top());
    EXPECT_EQ(grid->GridFont().Height(), -24);
}

TEST_F(SuperTextGetSymbolTest, ChosenCharacterAndFontAreTheResult)
{
    // The fonts are passed out of order. Sorting puts "Symbol" first, and selecting it switches
    // both the face name and the grid font.
    TSuperTextGetSymbol dialog({QStringLiteral("Webdings"), QStringLiteral("Wingdings"), QStringLiteral("Symbol")},
                               nullptr);
    EXPECT_EQ(dialog.FontComboBox()->itemText(0), QStringLiteral("Symbol"));
    dialog.FontComboBox()->setCurrentIndex(0);
    EXPECT_EQ(dialog.FaceName(), QStringLiteral("Symbol"));
    EXPECT_EQ(dialog.SymbolGrid()->GridFont().Name(), QStringLiteral("Symbol"));
    // 0x41 − 32 = 33 selects code 0x41, "A".
    dialog.SymbolGrid()->setCurrentRow(0x41 - 32);
    EXPECT_EQ(dialog.Character(), QStringLiteral("A"));
    // Code 0x80 is read as Windows-1252, which maps it to U+20AC rather than to the control
    // character U+0080.
    dialog.SymbolGrid()->setCurrentRow(0x80 - 32); // captions are Windows-1252 text
    EXPECT_EQ(dialog.Character(), QString(QChar(0x20AC)));
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(SuperTextGetSymbolTest, DoubleClickChoosesAndCancelGivesNoResult)
{
    TSuperTextGetSymbol dialog({QStringLiteral("Wingdings")}, nullptr);
    // A zero-delay single shot runs only once `exec` has started its event loop, so the double
    // click arrives while the dialog is modal. A double click accepts the dialog just as Ok does.
    QTimer::singleShot(0, &dialog, [&dialog] {
        TSymbolGrid *grid = dialog.SymbolGrid();
        grid->setCurrentRow(0x4A - 32);
        emit grid->itemDoubleClicked(grid->item(0x4A - 32));
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.Character(), QStringLiteral("J"));
    EXPECT_EQ(dialog.FaceName(), QStringLiteral("Wingdings"));

    TSuperTextGetSymbol cancelled({QStringLiteral("Wingdings")}, nullptr);
    QTimer::singleShot(0, &cancelled, [&cancelled] { cancelled.CancelButton()->click(); });
    EXPECT_EQ(cancelled.exec(), QDialog::Rejected);
}

TEST_F(SuperTextGetSymbolTest, WithoutSymbolFontsTheMessageShowsAndTheDialogCancels)
{
    // An empty font list reports the message during construction. `exec` then returns Rejected
    // without the dialog staying visible, and both results are empty.
    TSuperTextGetSymbol dialog(QStringList{}, nullptr);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("No Symbol fonts installed")});
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.Character().isEmpty());
    EXPECT_TRUE(dialog.FaceName().isEmpty());
}

} // namespace
} // namespace qm
