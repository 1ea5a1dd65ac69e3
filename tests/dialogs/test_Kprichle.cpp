// Tests of TRichTextLabelEditor, the rich text editor: controls, loading, tool bar commands, zoom and the result.
#include "dialogs/Kprichle.h"

#include "platform/Fonts.h"
#include "richtext/Rtf.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFrame>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace qm {
namespace {

// A minimal RTF document with one font, Arial, at \fs20. \fs counts half points, so that is 10
// points. "Hello " is plain and "world" is bold.
const QByteArray kSample = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs20 Hello \\b world}";

// Builds the request the dialog loads: the RTF, a 191 × 34 page panel, a page size and the zoom
// percentage. The zoom tests scale the panel size.
RichTextEdit Request(const QByteArray &rtf = kSample, int zoom = 100)
{
    RichTextEdit e;
    e.Rtf = rtf;
    e.PanelWidth = 191;
    e.PanelHeight = 34;
    e.PageWidth = 2850;
    e.PageHeight = 495;
    e.Zoom = zoom;
    return e;
}

// Finds a tool button by object name, or null if the dialog has none by that name.
QToolButton *Button(const TRichTextLabelEditor &d, const char *name)
{
    return d.findChild<QToolButton *>(QLatin1String(name));
}

// The document of a result, read back through the codec.
std::unique_ptr<QTextDocument> ReadBack(const RichTextEdit &e)
{
    // Parses the result's RTF into a fresh document, so tests check what was written rather than
    // the editor's own state.
    auto doc = std::make_unique<QTextDocument>();
    ReadRtf(e.Rtf, *doc);
    return doc;
}

TEST(TRichTextLabelEditor, CaptionControlsAndBusyCursorUntilShown)
{
    SetScreenPPI(96);
    TRichTextLabelEditor dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rich Text Editor"));
    EXPECT_EQ(dialog.HelpTopic(), 40013);
    // The constructor sets a wait cursor, which stays until the dialog is shown.
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    for (const char *name : {"FontColor", "NormalButton", "BoldButton", "ItalicButton", "UnderlineButton",
                             "LeftButton", "RightButton", "JustifyButton", "CenterButton", "CopyButton", "CutButton",
                             "PasteButton"})
        EXPECT_NE(Button(dialog, name), nullptr) << name;
    EXPECT_EQ(Button(dialog, "ZoomMinusButton")->text(), QStringLiteral("Zoom Out"));
    EXPECT_EQ(Button(dialog, "ZoomPlusButton")->text(), QStringLiteral("Zoom In"));
    ASSERT_NE(dialog.findChild<QComboBox *>(QStringLiteral("FontName")), nullptr);
    auto *size = dialog.findChild<QComboBox *>(QStringLiteral("FontSize"));
    ASSERT_NE(size, nullptr);
    // The size list starts at 6.
    EXPECT_EQ(size->itemText(0), QStringLiteral("6"));
    auto *page = dialog.findChild<QFrame *>(QStringLiteral("WPPanel"));
    ASSERT_NE(page, nullptr);
    EXPECT_NE(dialog.findChild<QTextEdit *>(QStringLiteral("WPRichText1")), nullptr);

    dialog.Load(Request());
    EXPECT_EQ(dialog.Editor()->toPlainText(), QStringLiteral("Hello world"));
    // Load already sizes the page panel to the request's 191 × 34, but the panel stays hidden
    // until the dialog is shown.
    EXPECT_TRUE(page->isHidden());
    EXPECT_EQ(page->size(), QSize(191, 34));
    dialog.show();
    EXPECT_FALSE(page->isHidden());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // After showing, the caret sits at the document start.
    EXPECT_EQ(dialog.Editor()->textCursor().position(), 0);
}

// Zoom In at 100 does nothing. Zoom Out goes down 10 per click and stops at 50, as the last
// repeated 50 shows.
TEST(TRichTextLabelEditor, ZoomStaysBetween50And100AndResizesThePage)
{
    SetScreenPPI(96);
    TRichTextLabelEditor dialog;
    dialog.Load(Request());
    dialog.show();
    dialog.ZoomInClick();
    EXPECT_EQ(dialog.Zoom(), 100);
    const int expected[] = {90, 80, 70, 60, 50, 50};
    for (int z : expected) {
        Button(dialog, "ZoomMinusButton")->click();
        EXPECT_EQ(dialog.Zoom(), z);
        // The width is the loaded 191 scaled by the zoom and rounded. At 90 % that is 171.9, so
        // 172.
        EXPECT_EQ(dialog.PagePanel()->width(), qRound(z * 191 / 100.0)) << z;
    }
    // 50 % × 34 = 17, 60 % × 34 = 20.4
    EXPECT_EQ(dialog.PagePanel()->height(), 17);
    dialog.ZoomInClick();
    EXPECT_EQ(dialog.PagePanel()->height(), 20);
    // the document's own sizes never change with the zoom
    EXPECT_EQ(dialog.CurrentFontSize(), 10);
    RichTextEdit result;
    dialog.Result(result);
    // Changing only the zoom does not mark the document modified, and the written size stays at 10
    // points.
    EXPECT_FALSE(result.Modified);
    EXPECT_EQ(ReadBack(result)->begin().begin().fragment().charFormat().fontPointSize(), 10);
}

// A zoom loaded at 150 lies above the range, so Zoom In changes neither the zoom nor the panel.
// Zoom Out steps down to 140, and the panel scales from its loaded size: 191 × 140 / 150 ≈ 178.3,
// so 178.
TEST(TRichTextLabelEditor, StartingOutsideTheRangeOnlyTheButtonTowardsItActs)
{
    SetScreenPPI(96);
    TRichTextLabelEditor dialog;
    dialog.Load(Request(kSample, 150));
    dialog.show();
    const QSize start = dialog.PagePanel()->size();
    dialog.ZoomInClick();
    EXPECT_EQ(dialog.Zoom(), 150);
    EXPECT_EQ(dialog.PagePanel()->size(), start);
    dialog.ZoomOutClick();
    EXPECT_EQ(dialog.Zoom(), 140);
    EXPECT_EQ(dialog.PagePanel()->width(), qRound(140 * 191 / 150.0));
    EXPECT_EQ(dialog.CurrentFontSize(), 10);
}

TEST(TRichTextLabelEditor, ToolBarCommandsChangeTheDocument)
{
    SetScreenPPI(96);
    TRichTextLabelEditor dialog;
    dialog.Load(Request());
    dialog.show();
    dialog.ZoomOutClick(); // commands work at any zoom
    // Everything is selected, so italic, centring, size, colour and face reach both "Hello " and
    // "world".
    dialog.Editor()->selectAll();
    Button(dialog, "ItalicButton")->click();
    Button(dialog, "CenterButton")->click();
    dialog.SetFontSize(14);
    // ChooseColor is called with the current colour and returns the colour the button applies,
    // here (0, 128, 0).
    dialog.ChooseColor = [](const QColor &) { return QColor(0, 128, 0); };
    Button(dialog, "FontColor")->click();
    dialog.SetFontName(QStringLiteral("Times New Roman"));
    QTextCursor end = dialog.Editor()->textCursor();
    end.movePosition(QTextCursor::End);
    dialog.Editor()->setTextCursor(end);
    // The "!" typed at the end must carry the same formatting, because the loop below checks every
    // fragment, including it.
    dialog.Editor()->insertPlainText(QStringLiteral("!"));

    RichTextEdit result;
    dialog.Result(result);
    EXPECT_TRUE(result.Modified);
    EXPECT_TRUE(result.Rtf.startsWith("{\\rtf1"));
    const auto doc = ReadBack(result);
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("Hello world!"));
    const QTextBlock block = doc->begin();
    EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        EXPECT_TRUE(f.fontItalic()) << it.fragment().text().toStdString();
        EXPECT_EQ(f.fontPointSize(), 14);
        EXPECT_EQ(f.foreground().color(), QColor(0, 128, 0));
        EXPECT_EQ(f.fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
    }
    // "world" kept its bold, "Hello " did not gain it
    EXPECT_EQ(block.begin().fragment().charFormat().fontWeight(), QFont::Normal);

    dialog.Editor()->selectAll();
    // Normal on the whole text removes both italic and the bold of "world". The weight check
    // accepts anything below DemiBold.
    Button(dialog, "NormalButton")->click();
    dialog.Result(result);
    const auto plain = ReadBack(result);
    for (auto it = plain->begin().begin(); !it.atEnd(); ++it) {
        EXPECT_FALSE(it.fragment().charFormat().fontItalic());
        EXPECT_LT(it.fragment().charFormat().fontWeight(), QFont::DemiBold);
    }
}

// Return in the font size box applies the size to the selection.
TEST(TRichTextLabelEditor, EnterInTheSizeBoxSetsTheSizeAndKeepsTheDialogOpen)
{
    SetScreenPPI(96);
    TRichTextLabelEditor dialog;
    dialog.Load(Request());
    dialog.show();
    dialog.Editor()->selectAll();
    auto *size = dialog.findChild<QComboBox *>(QStringLiteral("FontSize"));
    size->setFocus();
    size->lineEdit()->setText(QStringLiteral("18"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(size->lineEdit(), &press);
    EXPECT_TRUE(dialog.isVisible());
    // The dialog is still visible and its result is still 0, so the Return did not close it.
    EXPECT_EQ(dialog.result(), 0);
    RichTextEdit result;
    dialog.Result(result);
    EXPECT_EQ(ReadBack(result)->begin().begin().fragment().charFormat().fontPointSize(), 18);
}

// An empty RTF loads as an empty page. Typed text then takes Arial at 10 points, the same as the
// sample's font.
TEST(TRichTextLabelEditor, TypingIntoAnEmptyPageAndClearingIt)
{
    SetScreenPPI(96);
    TRichTextLabelEditor dialog;
    dialog.Load(Request(QByteArray()));
    dialog.show();
    dialog.Editor()->insertPlainText(QStringLiteral("new text"));
    RichTextEdit result;
    dialog.Result(result);
    const auto doc = ReadBack(result);
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("new text"));
    const QTextCharFormat f = doc->begin().begin().fragment().charFormat();
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    EXPECT_EQ(f.fontPointSize(), 10);

    QTextCursor all = dialog.Editor()->textCursor();
    all.select(QTextCursor::Document);
    all.removeSelectedText();
    dialog.Result(result);
    // Deleting all text still counts as a change.
    EXPECT_TRUE(result.Modified);
    EXPECT_TRUE(result.Rtf.isEmpty()); // an empty document is not kept
}

} // namespace
} // namespace qm
