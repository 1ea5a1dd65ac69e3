// Tests of TKSymbolLabel: the glyph-fitted box, the trimmed menu, the symbol selector and the kept byte code.
#include "objects/Kpslabel.h"

#include "TextObjectHelpers.h"
#include "platform/Fonts.h"
#include "platform/SymbolFonts.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace qm {
namespace {

using testing::CountingHost;
using testing::EditorsGuard;
using testing::Only;
using testing::ScriptedEditors;

// Every test starts from the same state: a label measured at 96 pixels per inch, with its popup
// menu built and registered with a CountingHost. That host's refit and change counters are what
// the tests read.
class SymbolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pixel sizes come from point sizes, so the screen density must be set before the label is
        // built. The fitted boxes expected below assume 96.
        SetScreenPPI(96);
        symbol = new TKSymbolLabel;
        // The menu tests read the items built here, and clicking "Symbol Selector" needs them.
        symbol->BuildPopupMenu();
        host.AddObject(symbol);
    }

    // The box a symbol of the label's font and caption should have: 1.1 × the glyph plus the largest origin.
    TSize Fitted()
    {
        RecordingCanvas c;
        CanvasFont f;
        f.Name = symbol->Font()->Name();
        f.Height = symbol->Font()->Height();
        c.SetFont(f);
        const TSize glyph = c.TextExtent(symbol->Caption());
        const auto &lay = symbol->LastLayout();
        // Take the largest origin among the main, shadow and highlight copies, so the box reaches
        // the copy that sits furthest right or down. For example, a glyph of 30 × 32 with all
        // origins 0 gives a width of trunc(33.0) = 33.
        const int maxX = std::max({lay.MainOrigin.X, lay.ShadowOrigin.X, lay.HighlightOrigin.X});
        const int maxY = std::max({lay.MainOrigin.Y, lay.ShadowOrigin.Y, lay.HighlightOrigin.Y});
        // Add the shadow's vertical offset to the laid-out height and subtract the highlight's.
        // The fitted height is the larger of this extent and the scaled glyph height plus the
        // largest Y origin.
        const int extent = lay.H + symbol->ShadowOffset().Y - symbol->HighlightOffset().Y;
        return {static_cast<int>(glyph.cx * 1.1) + maxX, std::max(static_cast<int>(glyph.cy * 1.1) + maxY, extent)};
    }
    QVector<CanvasCall> Paint()
    {
        // The canvas matches the label's current box. The tests mostly paint to trigger the refit
        // a paint performs, and ignore the recorded calls.
        RecordingCanvas canvas(symbol->Width(), symbol->Height());
        symbol->Paint(canvas);
        return canvas.Calls();
    }

    CountingHost host;
    TKSymbolLabel *symbol = nullptr;
};

// Uses no fixture: the defaults are checked on a bare label, before any host or fit.
TEST(SymbolLabel, ConstructorValues)
{
    SetScreenPPI(96);
    TKSymbolLabel s;
    EXPECT_EQ(s.Font()->Name(), QStringLiteral("WingDings"));
    EXPECT_EQ(s.Font()->Size(), 24);
    EXPECT_EQ(s.Caption(), QStringLiteral("["));
    EXPECT_TRUE(s.Transparent());
    EXPECT_EQ(s.Angle(), 0);
    // A label that has never been fitted has no bounds recorded.
    EXPECT_TRUE(s.LastBounds().isZero());
}

TEST_F(SymbolTest, FromTenPointsTheBoxFollowsTheGlyph)
{
    // At 24 points the 200 × 150 request is replaced by the fitted size, while the requested
    // position is kept.
    symbol->SetBounds(30, 40, 200, 150);
    EXPECT_EQ(symbol->Left(), 30);
    EXPECT_EQ(symbol->Top(), 40);
    const TSize fitted = Fitted();
    EXPECT_EQ(symbol->Width(), fitted.cx);
    EXPECT_EQ(symbol->Height(), fitted.cy);
    EXPECT_LT(symbol->Width(), 200);
    // Fitting is reported to the host, which counts each refit.
    EXPECT_GT(host.refits, 0);

    // painting and measuring again keep that box: the layout and the fit agree
    for (int i = 0; i < 3; ++i) {
        Paint();
        EXPECT_EQ(symbol->Width(), fitted.cx);
        EXPECT_EQ(symbol->Height(), fitted.cy);
    }

    // 3-D offsets make room: the highlight moves the text right and down by its depth
    symbol->SetDepthHighlight(4);
    symbol->SetDirectionHighlight(TKBaseLabel::hdUpLeft);
    symbol->UpdateLayout();
    symbol->SetLeft(31);
    EXPECT_EQ(symbol->Width(), Fitted().cx);
    // A highlight depth of 4 toward the upper left shifts the text 4 pixels right, so the fitted
    // width grows by exactly 4.
    EXPECT_EQ(symbol->Width(), fitted.cx + 4);
}

TEST_F(SymbolTest, EveryAlignmentGetsTheLeftJustifiedBoxAndKeepsIt)
{
    symbol->SetBounds(30, 40, 200, 150);
    const TSize left = {symbol->Width(), symbol->Height()};
    // Right-justified and centred text must still produce the box measured for the default left
    // justification.
    for (auto alignment : {TKBaseLabel::taRightJustify, TKBaseLabel::taCenter}) {
        SCOPED_TRACE(int(alignment));
        symbol->SetAlignment(alignment);
        symbol->UpdateLayout();
        // every later fit (a move, a paint, a load of the saved box) lands on the same box
        for (int i = 0; i < 4; ++i) {
            // Each pass asks for a box 7 × i pixels wider and moves it 1 pixel right. The fit must
            // undo the width change every time.
            symbol->SetBounds(30 + i, 40, symbol->Width() + 7 * i, symbol->Height());
            Paint();
            EXPECT_EQ(symbol->Width(), left.cx);
            EXPECT_EQ(symbol->Height(), left.cy);
        }
    }
}

TEST_F(SymbolTest, BelowTenPointsTheUsersSizeStays)
{
    symbol->Font()->SetSize(9);
    symbol->SetBounds(5, 5, 120, 80);
    // Below ten points no fitting happens, so the requested 120 × 80 stands.
    EXPECT_EQ(symbol->Width(), 120);
    EXPECT_EQ(symbol->Height(), 80);

    symbol->Font()->SetSize(24);
    symbol->UpdateLayout();
    symbol->SetBounds(5, 5, 120, 81);
    // After returning to 24 points and rebuilding the layout, a request for 120 × 81 is overridden
    // again.
    EXPECT_NE(symbol->Width(), 120);
}

TEST_F(SymbolTest, SymbolKeepsItsFontWhenThePanelHandsOutOne)
{
    TFont arial;
    arial.SetName(QStringLiteral("Arial"));
    arial.SetSize(10);
    // The panel's font is offered but ignored: a symbol label keeps its WingDings face at 24
    // points.
    symbol->SetObjectFont(arial);
    EXPECT_EQ(symbol->Font()->Name(), QStringLiteral("WingDings"));
    EXPECT_EQ(symbol->Font()->Size(), 24);
}

TEST_F(SymbolTest, MenuIsTrimmedAndEndsWithTheSelector)
{
    QStringList captions;
    for (const auto &item : symbol->Menu().Items())
        captions << item->Caption;
    EXPECT_FALSE(captions.contains("Font"));
    EXPECT_FALSE(captions.contains("Alignment"));
    EXPECT_FALSE(captions.contains("Rotation"));
    EXPECT_FALSE(captions.contains("Text"));
    for (const char *kept : {"3D Effects", "Transparent", "Background Color", "Border", "Locked"})
        EXPECT_TRUE(captions.contains(kept)) << kept;
    // The last two entries must be a separator followed by the selector.
    EXPECT_EQ(captions.mid(captions.size() - 2), (QStringList{"-", "Symbol Selector"}));
}

TEST_F(SymbolTest, SelectorIsPresetAndItsChoiceBecomesTheCaption)
{
    ScriptedEditors editors;
    EditorsGuard guard(editors);
    symbol->SetBounds(0, 0, 60, 60);

    // cancelled: nothing changes
    ASSERT_TRUE(symbol->Menu().Click({"Symbol Selector"}));
    // The grid entry shown is the caption's character code minus 32. For '[' (91) that gives entry
    // 59.
    EXPECT_EQ(editors.shownEntry, '[' - 32);
    EXPECT_EQ(editors.shownFontName, QStringLiteral("WingDings"));
    EXPECT_EQ(symbol->Caption(), QStringLiteral("["));

    // Each case pairs a grid entry (code minus 32) with the caption it should produce. For
    // example, entry 0x80 − 32 = 96 must produce U+20AC.
    struct Case {
        int entry;
        QString caption;
    } cases[] = {
        {0x28 - 32, QStringLiteral("(")},     // the telephone
        {0x80 - 32, QString(QChar(0x20AC))}, // code 128 is "€" in the caption, 0x80 in the file
        {0xFF - 32, QString(QChar(0xFF))},
    };
    for (const Case &c : cases) {
        editors.symbol = [&c](TFont &f, int &entry) {
            f.SetName(QStringLiteral("Webdings"));
            entry = c.entry;
            return true;
        };
        symbol->ChooseSymbol();
        EXPECT_EQ(symbol->Caption(), c.caption);
        EXPECT_EQ(symbol->Font()->Name(), QStringLiteral("Webdings"));
        // EntryOf reverses the mapping, so the euro sign maps back to 96 rather than to its own
        // code point.
        EXPECT_EQ(TKSymbolLabel::EntryOf(symbol->Caption()), c.entry);
        // the box follows the new glyph
        EXPECT_EQ(symbol->Width(), Fitted().cx);
    }

    // nothing selected in the grid: the caption stays
    editors.symbol = [](TFont &, int &entry) {
        // An entry of −1 stands for "nothing selected", even though the dialog returned true.
        entry = -1;
        return true;
    };
    symbol->ChooseSymbol();
    EXPECT_EQ(symbol->Caption(), QString(QChar(0xFF)));

    // An empty caption has no entry.
    EXPECT_EQ(TKSymbolLabel::EntryOf(QString()), -1);
    // A character below code 32 lies before the first grid entry and yields a negative value.
    EXPECT_LT(TKSymbolLabel::EntryOf(QStringLiteral("\t")), 0);
}

TEST_F(SymbolTest, PaintingKeepsTheCodeAndTheFaceName)
{
    symbol->SetCaption(QStringLiteral("("));
    // Only keeps the calls with the given name. There must be exactly one text call.
    const QVector<CanvasCall> texts = Only(Paint(), "TextRect");
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].Text, QStringLiteral("("));
    EXPECT_EQ(texts[0].Font.Name, QStringLiteral("WingDings"));
    // and it measures as the telephone pictograph
    RecordingCanvas c;
    c.SetFont(texts[0].Font);
    const QFontMetrics symbola(MakeQFont(QStringLiteral("Symbola"), texts[0].Font.Height, {}));
    // The recording canvas's width for "(" must equal Symbola's advance for MapSymbolText's
    // mapping of it. This shows the painted face name stays WingDings while the measurement comes
    // from the mapped pictograph.
    EXPECT_EQ(c.TextExtent(QStringLiteral("(")).cx, symbola.horizontalAdvance(MapSymbolText(QStringLiteral("Wingdings"), "(")));
}

} // namespace
} // namespace qm
