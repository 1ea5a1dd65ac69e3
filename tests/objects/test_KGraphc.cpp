// Tests of the label object base: zoom, change notification, locking and the standard menu.
#include "surface/PanelFixture.h"

using namespace qm;

TEST(GraphicControl, ApplyZoomRoundsHalvesToEvenAndComesBack)
{
    // Bounds at zoom 1.5, each value times 1.5: 10 → 15, 21 → 31.5 → 32, 33 → 49.5 → 50, 15 → 22.5
    // → 22. Every half goes to the even neighbour, and returning to zoom 1.0 must give the
    // original bounds back.
    TKLabelShapes shape;
    shape.SetBounds(10, 21, 33, 15);
    shape.ApplyZoom(1.5f);
    EXPECT_EQ(shape.BoundsRect(), Bounds(15, 32, 50, 22));
    EXPECT_EQ(shape.ScaleFactor(), 1.5f);
    shape.ApplyZoom(1.0f);
    EXPECT_EQ(shape.BoundsRect(), Bounds(10, 21, 33, 15));
}

TEST(GraphicControl, TrimmingTouchesOnlySpaces)
{
    // Only spaces are removed: the tab survives on the right in the first case and on the left in
    // the third. A string of nothing but spaces becomes an empty QString.
    EXPECT_EQ(TKGraphicControl::TrimSpaces("  a b \t "), QString("a b \t"));
    EXPECT_EQ(TKGraphicControl::TrimLeadingSpaces("  a "), QString("a "));
    EXPECT_EQ(TKGraphicControl::TrimTrailingSpaces("\t a  "), QString("\t a"));
    EXPECT_EQ(TKGraphicControl::TrimSpaces("   "), QString());
}

TEST_F(PanelTest, FirstBoundsCheckRecordsAndSecondNotifiesOnce)
{
    // No panel exists yet, so the constructor's own default 25 × 25 sizing is expected to record
    // LastBounds as the first check.
    auto *shape = new TKLabelShapes(form.get()); // sizing itself is the first check
    EXPECT_EQ(shape->LastBounds(), (TRect{0, 0, 25, 25}));
    panel->AddObject(shape);
    // Resetting the counter isolates the move. Moving left to 20 should notify exactly once and
    // shift LastBounds to 20..45, keeping the width of 25.
    changes = 0;
    shape->SetLeft(20);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(shape->LastBounds(), (TRect{20, 0, 45, 25}));
}

TEST_F(PanelTest, PrintingSuppressesChangesButKeepsLastBounds)
{
    auto *shape = AddShape(10, 10, 30, 30);
    // While printing, a move sends no change notice but still updates LastBounds. Printing is
    // switched back off at the end so the fixture is not left in that state.
    panel->SetPrinting(true);
    changes = 0;
    shape->SetLeft(50);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(shape->LastBounds(), (TRect{50, 10, 80, 40}));
    panel->SetPrinting(false);
}

TEST_F(PanelTest, LockedSetterNotifiesOnlyOnChangeAndNotWhileLoading)
{
    auto *shape = AddShape(10, 10, 30, 30);
    changes = 0;
    // Setting the value it already has must not notify.
    shape->SetLocked(false);
    EXPECT_EQ(changes, 0);
    shape->SetLocked(true);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(shape->Menu().Find({"Locked"})->Checked);
    shape->SetLocked(false);
    // While loading, the new value is stored but neither notifies nor updates the menu tick.
    // Clicking Locked afterwards toggles the real value from true to false.
    shape->SetLoading(true);
    changes = 0;
    shape->SetLocked(true);
    shape->SetLoading(false);
    EXPECT_TRUE(shape->Locked());
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(shape->Menu().Find({"Locked"})->Checked);
    ASSERT_TRUE(shape->Menu().Click({"Locked"}));
    EXPECT_FALSE(shape->Locked());
}

TEST_F(PanelTest, StandardMenuOrdersTheObjects)
{
    auto *a = AddShape(10, 10, 30, 30);
    auto *b = AddShape(20, 20, 30, 30);
    // b is selected first so the test can see that Send To Back leaves the selection empty.
    panel->AddToSelection(b);
    ASSERT_TRUE(a->Menu().Click({"Bring To Front"}));
    EXPECT_EQ(panel->Objects().last(), a);
    ASSERT_TRUE(a->Menu().Click({"Send To Back"}));
    EXPECT_EQ(panel->Objects().first(), a);
    EXPECT_EQ(panel->Handle().SelectionCount(), 0);
    ASSERT_TRUE(b->Menu().Click({"Center Horizontally"}));
    // 150 is the centre the test expects from the panel, and 15 is half of b's 30-pixel width.
    EXPECT_EQ(b->Left(), 150 - 15);
    ASSERT_TRUE(a->Menu().Click({"Delete"}));
    EXPECT_EQ(panel->Objects().size(), 1);
}
