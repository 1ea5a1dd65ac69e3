// Tests of WindowPlacement: placement sections in QM.INI, keeping windows on the screen, centring.
#include "platform/WindowPlacement.h"

#include "platform/Home.h"
#include "PrintTo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qm;

namespace {

// Fixture for the tests that read or write QM.INI: each test gets its own temporary directory as
// the home directory. SetUp and TearDown bracket every test, and TearDown runs before the
// QTemporaryDir member is destroyed, so the home directory is reset while that path still exists.
class PlacementFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test when the temporary directory could not be made, before SetHomeDir is
        // handed an unusable path.
        ASSERT_TRUE(home.isValid());
        SetHomeDir(home.path());
    }
    void TearDown() override { SetHomeDir(QString()); }

    // Builds an absolute path inside the temporary home, so a test can read or write QM.INI
    // directly and check what the placement calls wrote.
    QString homeFile(const QString &name) const { return QDir(home.path()).filePath(name); }

    QTemporaryDir home;
};

TEST_F(PlacementFileTest, PlacementSectionCarriesPixelsPerInchAbove96)
{
    // At 96, and at 72 on the next line, no number is added; 120 appends its value. Each higher
    // density thus keeps its own section beside the plain one.
    EXPECT_EQ(PlacementSection("TQMMainScreen", 96), "TQMMainScreen_Placement");
    EXPECT_EQ(PlacementSection("TQMMainScreen", 72), "TQMMainScreen_Placement");
    EXPECT_EQ(PlacementSection("TQMMainScreen", 120), "TQMMainScreen_Placement120");

    // Saving both sections and then loading each one back shows that they are stored apart:
    // writing the 120 section does not overwrite the plain one.
    ASSERT_TRUE(SavePlacement(PlacementSection("TQMMainScreen", 96), {10, 20, 610, 450, false}));
    ASSERT_TRUE(SavePlacement(PlacementSection("TQMMainScreen", 120), {5, 6, 805, 606, true}));
    EXPECT_EQ(LoadPlacement("TQMMainScreen_Placement"), (WindowPlacement{10, 20, 610, 450, false}));
    EXPECT_EQ(LoadPlacement("TQMMainScreen_Placement120"), (WindowPlacement{5, 6, 805, 606, true}));

    // ReadSection lists the section's keys in the order they were written: the four edges first,
    // then the flag.
    const IniFile ini(homeFile("QM.INI"));
    EXPECT_EQ(ini.ReadSection("TQMMainScreen_Placement120"),
              (QStringList{"Left", "Top", "Right", "Bottom", "Maximized"}));
}

// With no section in QM.INI, LoadPlacement returns an all-zero rectangle and takes Maximized from
// its second argument; with false the result equals a default WindowPlacement.
TEST_F(PlacementFileTest, MissingPlacementTakesTheDesignState)
{
    EXPECT_EQ(LoadPlacement("TPreview_Placement", true), (WindowPlacement{0, 0, 0, 0, true}));
    EXPECT_EQ(LoadPlacement("TPreview_Placement", false), (WindowPlacement{}));
}

TEST(PlacementTest, RectanglesAreKeptOnTheScreen)
{
    struct Case {
        WindowPlacement in;
        QRect screen;
        WindowPlacement out;
    };
    const QRect screen(0, 0, 800, 600);
    // Worked example: {-20,10,780,590} fits on the right (780 ≤ 800), so only the left edge moves,
    // to screen left + 1. The width of 800 is kept, giving {1,10,801,590}. In the oversized row
    // the right edge is pulled back by 200 to {-250,...,800}, then the left edge is pushed to 1,
    // so right becomes 1051. On the screen at x 1024, the right limit is 1024 + 1024 = 2048, and a
    // left edge of 900 moves to 1025.
    const Case cases[] = {
        // The right edge is checked before the left edge is moved, so the rectangle may end one past.
        {{-20, 10, 780, 590}, screen, {1, 10, 801, 590}},
        {{500, 100, 900, 300}, screen, {400, 100, 800, 300}},
        {{100, 400, 300, 700}, screen, {100, 300, 300, 600}},
        {{100, -30, 300, 170}, screen, {100, 1, 300, 201}},
        {{-50, -50, 1000, 800}, screen, {1, 1, 1051, 851}}, // larger than the screen
        {{10, 10, 800, 600}, screen, {10, 10, 800, 600}},
        {{1900, 50, 2100, 250}, QRect(1024, 0, 1024, 768), {1848, 50, 2048, 250}},
        {{900, 50, 1100, 250}, QRect(1024, 0, 1024, 768), {1025, 50, 1225, 250}},
    };
    // The input rectangle is streamed into the failure message, so the failing row can be
    // identified.
    for (const Case &c : cases)
        EXPECT_EQ(ClampToScreen(c.in, c.screen), c.out) << c.in;
}

TEST(PlacementTest, RestorePlanMaximizesCentresOrClamps)
{
    const QRect screen(0, 0, 800, 600);
    // Only the size of the current window, 400 x 300, matters when centring: (800-400)/2 = 200 and
    // (600-300)/2 = 150 give {200,150,600,450}.
    const WindowPlacement current{0, 0, 400, 300, false};
    struct Case {
        WindowPlacement stored;
        PlacementPlan plan;
    };
    const Case cases[] = {
        {{-20, 10, 780, 590, true}, {true, {-20, 10, 780, 590, true}}},
        {{}, {false, {200, 150, 600, 450, false}}},                       // nothing stored: centred
        {{-20, 10, 780, 590, false}, {false, {1, 10, 801, 590, false}}},
        {{500, 300, 100, 400, false}, {false, {200, 150, 600, 450, false}}}, // inside out: centred
        {{0, 0, 2000000000, 10, false}, {false, {200, 150, 600, 450, false}}},
    };
    for (const Case &c : cases) {
        const PlacementPlan plan = PlanRestore(c.stored, current, screen);
        EXPECT_EQ(plan.Maximize, c.plan.Maximize) << c.stored;
        // A plan that maximises says nothing about its rectangle, so the rectangle is compared
        // only for the rows that do not maximise.
        if (!c.plan.Maximize) {
            EXPECT_EQ(plan.Rect, c.plan.Rect) << c.stored;
        }
    }
}

// A stored rectangle must be at least as wide and as high as the minimum (300 x 200), or it is
// replaced by the centred current size. For example, 309-10 = 299 is one pixel short, while 310-10
// = 300 passes.
TEST(PlacementTest, ARectangleSmallerThanTheWindowsMinimumCountsAsAbsent)
{
    const QRect screen(0, 0, 800, 600);
    const WindowPlacement current{0, 0, 400, 300, false};
    const QSize minimum(300, 200);
    struct Case {
        WindowPlacement stored;
        WindowPlacement applied;
    };
    const Case cases[] = {
        {{10, 10, 20, 20, false}, {200, 150, 600, 450, false}},   // 10 x 10: centred at the current size
        {{10, 10, 309, 500, false}, {200, 150, 600, 450, false}}, // one pixel too narrow
        {{10, 10, 500, 209, false}, {200, 150, 600, 450, false}}, // one pixel too low
        {{10, 10, 310, 210, false}, {10, 10, 310, 210, false}},   // exactly the minimum
    };
    for (const Case &c : cases) {
        // The table marks a usable rectangle as one whose applied value equals the stored value,
        // so PlacementUsable is checked against that equality.
        EXPECT_EQ(PlacementUsable(c.stored, minimum), c.applied == c.stored) << c.stored;
        EXPECT_EQ(PlanRestore(c.stored, current, screen, minimum), (PlacementPlan{false, c.applied})) << c.stored;
    }
    // A stored Maximized flag still wins even when the rectangle is too small.
    EXPECT_TRUE(PlanRestore({10, 10, 20, 20, true}, current, screen, minimum).Maximize);
}

// Right and Bottom are exclusive edges: x + width = 10 + 300 = 310. This is not QRect::right(),
// which would give 309. RectFromPlacement converts back without losing that pixel.
TEST(PlacementTest, QRectConversionKeepsExclusiveEdges)
{
    const WindowPlacement p = PlacementFromRect(QRect(10, 20, 300, 200), true);
    EXPECT_EQ(p, (WindowPlacement{10, 20, 310, 220, true}));
    EXPECT_EQ(RectFromPlacement(p), QRect(10, 20, 300, 200));
}

TEST_F(PlacementFileTest, AStoredMaximizedFlagWinsOverTheRectangle)
{
    // The section is written by hand so that it can hold an inside-out rectangle (Bottom 0 above
    // Top 10, Left -5000) next to Maximized=1.
    QFile f(homeFile("QM.INI"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[TQMMainScreen_Placement]\nLeft=-5000\nTop=10\nRight=40\nBottom=0\nMaximized=1\n");
    f.close();
    const WindowPlacement stored = LoadPlacement(PlacementSection("TQMMainScreen", 96));
    // Even with that rectangle, the flag alone makes the plan maximise.
    EXPECT_TRUE(PlanRestore(stored, {0, 0, 602, 410}, QRect(0, 0, 800, 600)).Maximize);
}

// When the main window is not maximised, the dialog is centred over it: 100 + (602-300)/2 = 251
// and 50 + (410-200)/2 = 155. With 301 x 201, 150.5 and 104.5 truncate to 150 and 104. A dialog
// larger than the window gives (602-705)/2 = -51.5, which truncates toward zero to -51. When the
// main window is maximised, the dialog is centred on the screen: (1024-300)/2 = 362.
TEST(CentringTest, DialogsAreCentredOverTheMainWindowOrTheScreen)
{
    struct Case {
        QRect dialog, main;
        bool maximized;
        QPoint at;
    };
    const QRect screen(0, 0, 1024, 768);
    const Case cases[] = {
        {QRect(0, 0, 300, 200), QRect(100, 50, 602, 410), false, QPoint(251, 155)},
        {QRect(0, 0, 301, 201), QRect(100, 50, 602, 410), false, QPoint(250, 154)},  // halves truncated
        {QRect(0, 0, 700, 500), QRect(100, 50, 602, 410), false, QPoint(51, 5)},
        {QRect(0, 0, 705, 505), QRect(0, 0, 602, 410), false, QPoint(-51, -47)},     // toward zero
        {QRect(0, 0, 300, 200), QRect(100, 50, 602, 410), true, QPoint(362, 284)},
        {QRect(0, 0, 301, 201), QRect(100, 50, 602, 410), true, QPoint(361, 283)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CentreDialog(c.dialog, c.main, c.maximized, screen), c.at) << c.dialog.width();
    // The screen's origin is added: 1024 + (800-400)/2 = 1224 and 0 + (600-300)/2 = 150.
    EXPECT_EQ(CentreOnScreen(QSize(400, 300), QRect(1024, 0, 800, 600)), QPoint(1224, 150));
}

} // namespace
