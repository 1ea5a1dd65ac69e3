// Tests of TKMultiLineBaseLabel and TKMultiLineLabel: word wrap, the "<blank>" placeholder, line placement,
// fitting, the menu, the text editor, printing and oversized input.
#include "objects/Kpmlabel.h"

#include "TextObjectHelpers.h"
#include "platform/Fonts.h"

#include <QMetaProperty>

#include <gtest/gtest.h>

namespace qm {
namespace {

using testing::CountingHost;
using testing::EditorsGuard;
using testing::MetafileReport;
using testing::Only;
using testing::ScriptedEditors;

// Every character 10 pixels wide.
int TenEach(const QString &t)
{
    return static_cast<int>(t.size()) * 10;
}

class MultiLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pixel sizes follow the screen density, so it is fixed at 96 before the label is made.
        // This keeps the label's sizes and the measurements below the same on every machine.
        SetScreenPPI(96);
        // Each test gets a label added to a counting host, with its popup menu built. Its bounds
        // are left 10, top 20, width 190 and height 100. The change counter is zeroed last, so
        // changes made during set-up are not counted.
        label = new TKMultiLineLabel;
        host.AddObject(label);
        label->BuildPopupMenu();
        label->SetBounds(10, 20, 190, 100);
        host.changes = 0;
    }

    // Paints onto a recording canvas the size of the label and returns the calls, which the tests
    // filter by name with Only.
    QVector<CanvasCall> Paint()
    {
        RecordingCanvas canvas(label->Width(), label->Height());
        label->Paint(canvas);
        return canvas.Calls();
    }
    // Measures on a canvas with the label's font.
    TSize Measure(const QString &text)
    {
        // A separate canvas carrying only the label's font name and height gives expected extents
        // without going through the label's painting. The line height used in these tests is the
        // height of "XXX".
        RecordingCanvas c;
        CanvasFont f;
        f.Name = label->Font()->Name();
        f.Height = label->Font()->Height();
        c.SetFont(f);
        return c.TextExtent(text);
    }

    CountingHost host;
    TKMultiLineLabel *label = nullptr;
};

TEST(MultiLineWrap, BreaksAtSpacesInsideLongWordsAndAtTypedBreaks)
{
    // With TenEach every width is a character count: 50 pixels hold five characters, and 90 pixels
    // hold "the quick" (nine characters) but 89 pixels do not, so at 89 each word goes on its own
    // line.
    struct Case {
        const char *text;
        int width;
        QStringList lines;
    } cases[] = {
        {"the quick brown fox", 100, {"the quick", "brown fox"}},
        {"the quick brown fox", 90, {"the quick", "brown fox"}},
        {"the quick brown fox", 89, {"the", "quick", "brown", "fox"}},
        {"abcdefghijklmnop", 50, {"abcde", "fghij", "klmno", "p"}},
        {"ab abcdefghijkl", 50, {"ab", "abcde", "fghij", "kl"}},
        {"ab\ncd", 100, {"ab", "cd"}},
        {"ab\r\ncd\ref", 100, {"ab", "cd", "ef"}},
        {"a\n\nb", 100, {"a", "", "b"}},
        {"aa  bb", 40, {"aa", "bb"}},
        {"  ab", 100, {"  ab"}},
        {"ab   ", 100, {"ab"}},
        {"", 100, {""}},
        {"abc", 0, {"a", "b", "c"}}, // no room at all: a character a line
        {"      ab", 30, {"   ", "ab"}}, // leading spaces wider than the line
    };
    // Leading spaces are kept, trailing ones dropped, and runs of spaces vanish at a break. A zero
    // width still puts one character on each line, and six leading spaces in 30 pixels become a
    // line of three spaces before "ab".
    for (const Case &c : cases)
        EXPECT_EQ(TKMultiLineBaseLabel::WrapText(QString::fromLatin1(c.text), c.width, TenEach), c.lines)
            << c.text << " @" << c.width;
}

TEST(MultiLineWrap, OversizedTextEndsInBoundedWork)
{
    // measured counts every call to the measure function, so the test bounds the work done rather
    // than the time taken.
    int measured = 0;
    const auto counting = [&measured](const QString &t) {
        ++measured;
        return TenEach(t);
    };
    // one word of 200 000 characters in a 100-pixel box: ten characters a line, each line found by halving
    const QStringList lines = TKMultiLineBaseLabel::WrapText(QString(200000, QLatin1Char('w')), 100, counting);
    EXPECT_EQ(lines.size(), 20000);
    EXPECT_EQ(lines.first(), QString(10, QLatin1Char('w')));
    // The limit averages fewer than twelve measure calls for each of the 20 000 lines.
    EXPECT_LT(measured, 20000 * 12);
}

TEST(MultiLineStream, PropertiesInStreamOrderAndConstructorValues)
{
    const QMetaObject &mo = TKMultiLineLabel::staticMetaObject;
    QStringList names;
    // Only properties declared after TKGraphicControl's are read, in meta-object order. Class info
    // named default:Name records a property's default; AutoSize has none.
    for (int i = TKGraphicControl::staticMetaObject.propertyCount(); i < mo.propertyCount(); ++i)
        names << QString::fromLatin1(mo.property(i).name());
    EXPECT_EQ(names, (QStringList{"Items", "AutoSize", "Alignment", "Font", "WordWrap"}));
    EXPECT_STREQ(mo.classInfo(mo.indexOfClassInfo("default:Alignment")).value(), "taLeftJustify");
    EXPECT_STREQ(mo.classInfo(mo.indexOfClassInfo("default:WordWrap")).value(), "false");
    EXPECT_EQ(mo.indexOfClassInfo("default:AutoSize"), -1);

    // Constructor defaults: no lines, no word wrap, 190 by 33 pixels at 96 per inch, and 10-point
    // Arial.
    SetScreenPPI(96);
    TKMultiLineLabel l;
    EXPECT_TRUE(l.Items()->Lines().isEmpty());
    EXPECT_FALSE(l.WordWrap());
    EXPECT_EQ(l.Width(), 190);
    EXPECT_EQ(l.Height(), 33);
    EXPECT_EQ(l.Font()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(l.Font()->Size(), 10);
    // newInstance with a null parent must succeed, so the class needs an invokable constructor
    // taking a QObject pointer.
    std::unique_ptr<QObject> made(mo.newInstance(Q_ARG(QObject *, nullptr)));
    EXPECT_NE(qobject_cast<TKMultiLineLabel *>(made.get()), nullptr);
}

TEST_F(MultiLineTest, BlankPlaceholderForNoLinesAndOneBlankLine)
{
    // The placeholder shows only for no lines or for exactly one blank line, and a line of spaces
    // counts as blank. It is added after that line rather than replacing it, and two empty lines
    // get none.
    struct Case {
        QStringList items;
        QStringList painted;
    } cases[] = {
        {{}, {"<blank>"}},
        {{"   "}, {"   ", "<blank>"}},
        {{""}, {"", "<blank>"}},
        {{"x"}, {"x"}},
        {{"", ""}, {"", ""}},
    };
    for (const Case &c : cases) {
        label->SetLines(c.items);
        EXPECT_EQ(label->PaintedLines(), c.painted) << c.items.join('|').toStdString();
        QStringList drawn;
        // The text actually painted must match PaintedLines line for line.
        for (const CanvasCall &call : Only(Paint(), "TextRect"))
            drawn << call.Text;
        EXPECT_EQ(drawn, c.painted);
    }
}

TEST_F(MultiLineTest, LinesStackFromTheTopAndAlignOnePixelIn)
{
    label->SetLines({"one", "second line", "3"});
    // The line height is measured rather than assumed, so the expected rectangles hold for
    // whatever height the platform gives this font.
    const int lh = Measure("XXX").cy;
    const int W = label->Width();
    // Expected x for a line w wide in a box W wide. With W 190 and w 40: left gives 0, right gives
    // 190 - 40 - 1 = 149, and centre gives 95 - 20 + 1 = 76.
    struct Case {
        TKMultiLineBaseLabel::TAlignment alignment;
        std::function<int(int w)> x;
    } cases[] = {
        {TKMultiLineBaseLabel::taLeftJustify, [](int) { return 0; }},
        {TKMultiLineBaseLabel::taRightJustify, [W](int w) { return W - w - 1; }},
        {TKMultiLineBaseLabel::taCenter, [W](int w) { return W / 2 - w / 2 + 1; }},
    };
    for (const Case &c : cases) {
        label->SetAlignment(c.alignment);
        const QVector<CanvasCall> calls = Paint();
        const QVector<CanvasCall> lines = Only(calls, "TextRect");
        ASSERT_EQ(lines.size(), 3);
        for (int k = 0; k < 3; ++k) {
            const int w = Measure(lines[k].Text).cx;
            // Each rectangle spans the full width and one line height, stacked from the top. Only
            // the text origin in Args[4] and Args[5] moves with the alignment.
            EXPECT_EQ(lines[k].Rect(), (TRect{0, k * lh, W, (k + 1) * lh})) << k;
            EXPECT_EQ(lines[k].Args[4], c.x(w)) << c.alignment << " " << k;
            EXPECT_EQ(lines[k].Args[5], k * lh);
            // Text goes down with a transparent background and a clear brush, so nothing behind
            // the label is covered.
            EXPECT_EQ(lines[k].Background, BkMode::Transparent);
            EXPECT_EQ(lines[k].Brush.Style, bsClear);
        }
        // no background and no frame
        EXPECT_TRUE(Only(calls, "Rectangle").isEmpty());
    }
}

TEST_F(MultiLineTest, FitLinesSetsTheHeightToTheLinesAndNeverNarrows)
{
    // FitLines sets the height to the line count times the line height. It widens to the widest
    // line but keeps the 190 width when the lines are narrower, and leaves the position unchanged.
    const int lh = Measure("XXX").cy;
    label->SetLines({"a", "b", "c", "d"});
    label->FitLines();
    EXPECT_EQ(label->Height(), 4 * lh);
    EXPECT_EQ(label->Width(), 190);
    EXPECT_EQ(label->Left(), 10);
    EXPECT_EQ(label->Top(), 20);

    const QString wide = QStringLiteral("a line much wider than one hundred and ninety pixels of Arial");
    label->SetLines({wide});
    label->FitLines();
    EXPECT_EQ(label->Width(), Measure(wide).cx);
    EXPECT_EQ(label->Height(), lh);

    // the placeholder is fitted as it is painted
    label->SetLines({});
    // With no lines the one painted line is "<blank>", so the fitted height is one line height.
    label->FitLines();
    EXPECT_EQ(label->Height(), lh);
}

TEST_F(MultiLineTest, WordWrapReflowsOnTurningOnAndOnResizeNotOnNewItems)
{
    label->SetLines({"alpha beta gamma delta epsilon zeta eta theta"});
    // WrappedLines stays empty while word wrap is off.
    EXPECT_TRUE(label->WrappedLines().isEmpty());
    label->SetWordWrap(true);
    // Turning word wrap on reports exactly one change to the host.
    EXPECT_EQ(host.changes, 1);
    const QStringList wrapped = label->WrappedLines();
    ASSERT_GT(wrapped.size(), 1);
    for (const QString &line : wrapped)
        EXPECT_LE(Measure(line).cx, label->Width() - TKMultiLineBaseLabel::WrapFrame) << line.toStdString();
    EXPECT_EQ(wrapped.join(' '), QStringLiteral("alpha beta gamma delta epsilon zeta eta theta"));

    // Setting new lines does not re-flow. The old wrapped lines stay until a move, here SetLeft,
    // or a resize.
    label->SetLines({"x"});
    EXPECT_EQ(label->WrappedLines(), wrapped); // not until the next move or resize
    label->SetLeft(11);
    EXPECT_EQ(label->WrappedLines(), QStringList{"x"});

    label->SetLines({"alpha beta gamma delta epsilon zeta eta theta"});
    // A 60-pixel width must split the same text into more lines than the 190-pixel width did.
    label->SetWidth(60);
    EXPECT_GT(label->WrappedLines().size(), wrapped.size());
    // painting shows the wrapped lines
    EXPECT_EQ(Only(Paint(), "TextRect").first().Text, label->WrappedLines().first());

    // a new font re-flows too
    TFont big;
    big.Assign(*label->Font());
    // Doubling the point size makes each word wider, so the same width holds fewer words per line.
    big.SetSize(20);
    const int before = label->WrappedLines().size();
    label->SetObjectFont(big);
    EXPECT_GT(label->WrappedLines().size(), before);
}

TEST_F(MultiLineTest, MenuTextEditorAndWordWrap)
{
    QStringList captions;
    // The last six captions close the menu after whatever items come before them; dashes are
    // separators.
    for (const auto &item : label->Menu().Items())
        captions << item->Caption;
    EXPECT_EQ(captions.mid(captions.size() - 6), (QStringList{"-", "Font", "Alignment", "-", "Text", "Word Wrap"}));
    ASSERT_TRUE(label->Menu().Find({"Alignment", "Center"}));

    ScriptedEditors editors;
    // The guard installs the scripted editors for this test; multiLine holds the lines the text
    // editor answers with.
    EditorsGuard guard(editors);
    label->SetLines({"old"});
    editors.multiLine = QStringList{"Jane Doe", "1 High Street", "Springfield"};
    ASSERT_TRUE(label->Menu().Click({"Text"}));
    // The editor is shown the current lines and the label's font name. Accepting replaces the
    // lines and reports one change.
    EXPECT_EQ(editors.shownLines, QStringList{"old"});
    EXPECT_EQ(editors.shownFontName, QStringLiteral("Arial"));
    EXPECT_EQ(label->Items()->Lines(), (QStringList{"Jane Doe", "1 High Street", "Springfield"}));
    EXPECT_EQ(host.changes, 1);

    // No answer means the editor was cancelled, which leaves the three lines as they are.
    editors.multiLine.reset();
    ASSERT_TRUE(label->Menu().Click({"Text"}));
    EXPECT_EQ(label->Items()->Lines().size(), 3); // cancelled

    // Refresh brings the check marks up to date. The Word Wrap mark is read right after the click
    // with no refresh, so the click itself sets it.
    label->Menu().Refresh();
    EXPECT_FALSE(label->Menu().Find({"Word Wrap"})->Checked);
    ASSERT_TRUE(label->Menu().Click({"Word Wrap"}));
    EXPECT_TRUE(label->WordWrap());
    EXPECT_TRUE(label->Menu().Find({"Word Wrap"})->Checked);

    // Alignment items act as a group: after a refresh, Right is checked and Left is not.
    ASSERT_TRUE(label->Menu().Click({"Alignment", "Right"}));
    label->Menu().Refresh();
    EXPECT_TRUE(label->Menu().Find({"Alignment", "Right"})->Checked);
    EXPECT_FALSE(label->Menu().Find({"Alignment", "Left"})->Checked);
}

TEST_F(MultiLineTest, ThousandsOfLinesPaintOnlyWhatTheBoxHolds)
{
    // 20 000 short lines plus one 100 000-character line, far more than a 100-pixel box can show.
    QStringList many;
    for (int i = 0; i < 20000; ++i)
        many << QStringLiteral("line %1").arg(i);
    many << QString(100000, QLatin1Char('m'));
    label->SetLines(many);
    const int lh = Measure("XXX").cy;
    const QVector<CanvasCall> drawn = Only(Paint(), "TextRect");
    // (Height + lh - 1) / lh counts the lines that fit, including a last one that is only partly
    // visible. With a line height of 16, (100 + 15) / 16 gives 7.
    EXPECT_EQ(drawn.size(), (label->Height() + lh - 1) / lh);
    for (const CanvasCall &line : drawn)
        EXPECT_LE(line.Rect().Bottom, label->Height()); // nothing below the box, on paper either
    // Wrapping all of this text still paints only as many lines as the box holds.
    label->SetWordWrap(true);
    EXPECT_GT(label->WrappedLines().size(), 20000);
    EXPECT_EQ(Only(Paint(), "TextRect").size(), drawn.size());
}

TEST_F(MultiLineTest, PrintsItsPaintingStretchedIntoTheLabelInches)
{
    label->SetLines({"Ship to", "Jane Doe"});
    MetafileReport report;
    // The drawing's target is the given offset plus the label's position in inches. Left adds 10
    // pixels / 96 per inch. The bottom is top 20 plus height 100, so 120/96 below the 0.25 offset.
    label->PrintOn(report, 0.5, 0.25);
    ASSERT_EQ(report.Drawings.size(), 1u);
    EXPECT_DOUBLE_EQ(report.Drawings[0].Target.Left, 0.5 + 10.0 / 96);
    EXPECT_DOUBLE_EQ(report.Drawings[0].Target.Bottom, 0.25 + 120.0 / 96);
    const QVector<CanvasCall> lines = Only(report.Drawings[0].Picture.Calls(), "TextRect");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].Text, QStringLiteral("Jane Doe"));

    // An empty label prints the placeholder just as it paints it.
    label->SetLines({});
    MetafileReport blank;
    label->PrintOn(blank, 0, 0);
    EXPECT_EQ(Only(blank.Drawings[0].Picture.Calls(), "TextRect").first().Text, QStringLiteral("<blank>"));
}

} // namespace
} // namespace qm
