// Tests of TMultiLineTextEditor: its lines in and out, the 254-character limit and the label's font.
#include "dialogs/Kmlted.h"

#include "platform/Fonts.h"
#include "platform/Graphics.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(MultiLineTextEditor, CaptionLinesAndFont)
{
    SetScreenPPI(96);
    TMultiLineTextEditor dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Multi-line Text Editor"));
    EXPECT_EQ(dialog.HelpTopic(), 40001);
    auto *memo = dialog.findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
    ASSERT_NE(memo, nullptr);
    // An empty editor reports no lines at all, not one empty line.
    EXPECT_EQ(dialog.Lines(), QStringList{});

    // The empty middle line survives the round trip through the memo's newline-joined text.
    dialog.SetLines({"Jane Doe", "", "Springfield"});
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Jane Doe\n\nSpringfield"));
    EXPECT_EQ(dialog.Lines(), (QStringList{"Jane Doe", "", "Springfield"}));

    TFont font;
    font.SetName(QStringLiteral("Times New Roman"));
    font.SetSize(14);
    font.SetStyle(fsItalic);
    // Times New Roman must show as Liberation Serif, while the point size and italic pass through
    // unchanged.
    dialog.SetMemoFont(font);
    EXPECT_EQ(memo->font().family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(memo->font().pointSize(), 14);
    EXPECT_TRUE(memo->font().italic());
}

TEST(MultiLineTextEditor, HoldsAtMost254Characters)
{
    TMultiLineTextEditor dialog;
    auto *memo = dialog.Memo();
    // The limit applies to text set from code as well: 300 characters are cut to 254.
    dialog.SetLines({QString(300, QLatin1Char('a'))});
    EXPECT_EQ(memo->toPlainText().size(), 254);

    dialog.SetLines({QString(250, QLatin1Char('b'))});
    // Typing at the end of 250 characters keeps only the first four of the six typed, which
    // reaches 254.
    memo->moveCursor(QTextCursor::End);
    memo->insertPlainText(QStringLiteral("cdefgh"));
    EXPECT_EQ(memo->toPlainText(), QString(250, QLatin1Char('b')) + QStringLiteral("cdef"));

    // typed in the middle, the excess is what was just typed
    dialog.SetLines({QString(254, QLatin1Char('x'))});
    // At the start of a full memo nothing typed fits. The text stays as the 254 x characters
    // instead of losing its last two.
    memo->moveCursor(QTextCursor::Start);
    memo->insertPlainText(QStringLiteral("YZ"));
    EXPECT_EQ(memo->toPlainText(), QString(254, QLatin1Char('x')));
}

} // namespace
} // namespace qm
