// Tests of the selection handle: geometry, dragging with snapping, grips, locking, nudging and menus.
#include "surface/PanelFixture.h"

using namespace qm;

TEST_F(PanelTest, HandleWrapsTheSelection)
{
    auto *a = AddShape(20, 30, 40, 15);
    auto *b = AddShape(100, 50, 10, 20);
    auto &h = panel->Handle();
    EXPECT_FALSE(h.Visible());
    h.AddToSelection(a);
    EXPECT_EQ(h.BoundsRect(), Bounds(18, 28, 45, 20));
    h.AddToSelection(b);
    EXPECT_EQ(h.BoundsRect(), Bounds(18, 28, 95, 45)); // to 110 + 3 and 70 + 3
    h.FitToSelection();
    EXPECT_EQ(h.BoundsRect(), Bounds(18, 28, 96, 46));
    h.RemoveFromSelection(b);
    EXPECT_EQ(h.BoundsRect(), Bounds(18, 28, 45, 20));
    h.RemoveFromSelection(a);
    EXPECT_FALSE(h.Visible());
    EXPECT_EQ(h.SelectedObject(0), nullptr);
    EXPECT_EQ(h.SelectedObject(-1), nullptr);
}

TEST_F(PanelTest, ClickSelectsAndShiftClickDeselects)
{
    auto *a = AddShape(20, 20, 40, 40);
    auto *b = AddShape(100, 20, 40, 40);
    Click(30, 30);
    EXPECT_TRUE(panel->IsSelected(a));
    Click(110, 30, Qt::ShiftModifier);
    EXPECT_EQ(panel->Handle().SelectionCount(), 2);
    Click(110, 30, Qt::ShiftModifier); // on the handle now: Shift+click takes b out
    EXPECT_TRUE(panel->IsSelected(a));
    EXPECT_FALSE(panel->IsSelected(b));
    Click(200, 150); // a click on the empty panel clears the selection
    EXPECT_EQ(panel->Handle().SelectionCount(), 0);
}

TEST_F(PanelTest, DraggingMovesTheSelection)
{
    auto *a = AddShape(21, 40, 30, 20);
    Click(30, 45);
    ASSERT_TRUE(panel->IsSelected(a));
    const int before = changes;
    Drag(30, 45, 43, 55);
    EXPECT_EQ(a->Left(), 34);
    EXPECT_EQ(a->Top(), 50);
    EXPECT_GT(changes, before);
}

TEST_F(PanelTest, SnappingPutsObjectsOnGridDots)
{
    panel->SetGridSize(gs8x8);
    panel->SetSnapToGrid(true);
    EXPECT_TRUE(panel->Handle().SnapToGrid());
    auto *a = AddShape(21, 40, 30, 20);
    Click(30, 45);
    Drag(30, 45, 43, 45);
    // the handle goes to SnapX(19 + 13) = 32, the object 2 further in
    EXPECT_EQ(a->Left(), 34);
    EXPECT_EQ(a->Top(), 34); // the handle's top 38 snaps to 32 as well
}

TEST_F(PanelTest, AShortClickMovesNothing)
{
    panel->SetSnapToGrid(true);
    auto *a = AddShape(21, 41, 30, 20);
    Click(30, 45);
    Press(30, 45);
    now += 50;
    Move(34, 47);
    now += 50;
    Release(34, 47);
    EXPECT_EQ(a->BoundsRect(), Bounds(21, 41, 30, 20));
}

TEST_F(PanelTest, RightMiddleGripResizes)
{
    auto *a = AddShape(50, 40, 100, 30);
    Click(60, 50);
    auto &h = panel->Handle();
    ASSERT_EQ(h.BoundsRect(), Bounds(48, 38, 105, 35));
    const int gx = 48 + 103; // inside the handle, in the grip's zone
    const int gy = 38 + 17;
    Move(gx, gy, Qt::NoButton); // hovering picks the grip
    EXPECT_EQ(h.ActiveGrip(), 8);
    Drag(gx, gy, gx + 20, gy);
    EXPECT_EQ(a->Width(), 119);
    EXPECT_EQ(a->Left(), 50);
    EXPECT_EQ(a->Height(), 30);
}

TEST_F(PanelTest, GripZonesAndTheirOrder)
{
    auto *a = AddShape(50, 40, 100, 30);
    panel->AddToSelection(a);
    auto &h = panel->Handle(); // 105 × 35
    struct Case {
        int x, y, grip;
    };
    const Case cases[] = {
        {0, 0, 1}, {105, 35, 4}, {105, 0, 2}, {0, 35, 3}, {52, 0, 5}, {52, 35, 7},
        {0, 17, 6}, {105, 17, 8}, {50, 17, 0}, {8, 8, 0}, {7, 7, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(h.GripAt(c.x, c.y), c.grip) << c.x << "," << c.y;
    // on a tiny object the zones overlap and the last match wins
    a->SetBounds(50, 40, 5, 5);
    h.FitToSelection();
    EXPECT_EQ(h.GripAt(5, 0), 8);
}

TEST_F(PanelTest, GripResizeKeepsEveryObjectAtLeastOnePixel)
{
    // a 52 × 18 rectangle at (50, 40): its handle is (48, 38, 57, 23), or one pixel more after a refit
    struct Case {
        const char *what;
        bool refitted;
        int gx, gy; // a point on the grip, panel coordinates
        int tx, ty; // where it is dragged to
        TRect bounds;
    };
    const Case cases[] = {
        {"right-middle grip to the label's left edge", false, 103, 49, 0, 49, Bounds(50, 40, 1, 18)},
        {"the same after a refit", true, 104, 50, 0, 50, Bounds(50, 40, 1, 18)},
        {"bottom-middle grip to the top edge", false, 76, 59, 76, 0, Bounds(50, 40, 52, 1)},
        {"bottom-right corner to the top-left corner", true, 104, 61, 0, 0, Bounds(50, 40, 1, 1)},
        {"left-middle grip far to the right", false, 49, 49, 280, 49, Bounds(281, 40, 1, 18)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        panel->DeleteAllObjects();
        auto *a = AddShape(50, 40, 52, 18);
        Click(60, 45);
        if (c.refitted)
            panel->Handle().FitToSelection();
        Move(c.gx, c.gy, Qt::NoButton);
        ASSERT_NE(panel->Handle().ActiveGrip(), 0);
        Drag(c.gx, c.gy, c.tx, c.ty);
        EXPECT_EQ(a->BoundsRect(), c.bounds);
        // the object stays something the user can see, click and keep: saving does not drop it
        panel->RemoveObjectsOutside();
        EXPECT_EQ(panel->Objects().size(), 1);
    }
}

TEST_F(PanelTest, LockedObjectsStayWhileOthersMove)
{
    auto *a = AddShape(20, 20, 30, 30);
    auto *b = AddShape(80, 20, 30, 30);
    b->SetLocked(true);
    Click(30, 30);
    Click(90, 30, Qt::ShiftModifier);
    ASSERT_EQ(panel->Handle().SelectionCount(), 2);
    Drag(30, 30, 40, 60);
    EXPECT_EQ(a->BoundsRect(), Bounds(30, 50, 30, 30));
    EXPECT_EQ(b->BoundsRect(), Bounds(80, 20, 30, 30));
}

TEST_F(PanelTest, NudgesApplyAtKeyRelease)
{
    auto *a = AddShape(20, 20, 30, 30);
    Click(30, 30);
    Key(Qt::Key_Right, Qt::NoModifier, false);
    Key(Qt::Key_Right, Qt::NoModifier, false);
    Key(Qt::Key_Down, Qt::NoModifier, false);
    EXPECT_EQ(a->Left(), 20); // only the outline moved so far
    EXPECT_TRUE(panel->Handle().Nudging());
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(panel, &up);
    EXPECT_EQ(a->BoundsRect(), Bounds(22, 21, 30, 30));

    // Shift+arrow resizes a single object; releasing Shift applies it
    Key(Qt::Key_Right, Qt::ShiftModifier, false);
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(panel, &shiftUp);
    EXPECT_EQ(a->BoundsRect(), Bounds(22, 21, 31, 30));
}

TEST_F(PanelTest, NudgesStopAtTheEdgesAndTheMinimumExtent)
{
    auto *a = AddShape(0, 0, 9, 20);
    Click(3, 3);
    Key(Qt::Key_Left);
    EXPECT_EQ(a->Left(), 0); // left 0 does not move
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(a->Width(), 9); // an outline extent of 10 does not shrink
}

TEST_F(PanelTest, RightClickOnTheHandleShowsObjectOrPanelMenu)
{
    auto *a = AddShape(20, 20, 40, 40);
    auto *b = AddShape(100, 20, 40, 40);
    panel->AddToSelection(a);
    Press(30, 30, Qt::RightButton);
    Release(30, 30, Qt::RightButton);
    EXPECT_EQ(popped, &a->Menu());
    panel->AddToSelection(b);
    Press(30, 30, Qt::RightButton);
    Release(30, 30, Qt::RightButton);
    EXPECT_EQ(popped, &panel->Menu());
}

TEST_F(PanelTest, DoubleClickRunsOnEditOrShowsTheMenu)
{
    auto *a = AddShape(20, 20, 40, 40);
    panel->AddToSelection(a);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(30, 30), panel->mapToGlobal(QPointF(30, 30)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &dbl);
    EXPECT_EQ(popped, &a->Menu());
    QObject *editedBy = nullptr;
    a->OnEdit = [&](QObject *sender) { editedBy = sender; };
    QApplication::sendEvent(panel, &dbl);
    EXPECT_EQ(editedBy, panel);
}

TEST_F(PanelTest, CursorReturnsToTheDefaultWhenThePointerLeavesAnObjectOrAGrip)
{
    AddShape(50, 40, 100, 30);
    const auto shape = [this] { return panel->cursor().shape(); };
    Move(60, 50, Qt::NoButton);
    EXPECT_EQ(shape(), Qt::BitmapCursor) << "the pointing hand over an object";
    Move(200, 150, Qt::NoButton);
    EXPECT_EQ(shape(), Qt::ArrowCursor) << "off the object";

    Click(60, 50);
    Move(48 + 103, 38 + 17, Qt::NoButton);
    EXPECT_EQ(shape(), Qt::SizeHorCursor) << "on the right-middle grip";
    Move(200, 150, Qt::NoButton);
    EXPECT_EQ(shape(), Qt::ArrowCursor) << "off the grip and the selection";
    Move(100, 55, Qt::NoButton);
    EXPECT_EQ(shape(), Qt::BitmapCursor) << "the grabbing hand inside the selection";
    Move(100, 150, Qt::NoButton);
    EXPECT_EQ(shape(), Qt::ArrowCursor) << "off the selection";

    // with a drawing tool, leaving an object gives the tool's cursor back
    panel->ClearSelection();
    panel->SetPanelState(psRectangle);
    panel->setCursor(Qt::ArrowCursor);
    Move(60, 50, Qt::NoButton);
    Move(200, 150, Qt::NoButton);
    EXPECT_EQ(shape(), Qt::CrossCursor);
}

TEST_F(PanelTest, MovesStopWhereASaveWouldDropTheObject)
{
    // a save removes objects whose Left passes width − 10 or whose Top passes height − 10 (300 × 200 here)
    auto *a = AddShape(20, 20, 40, 30);
    Click(22, 25);
    Drag(22, 25, 299, 199);
    EXPECT_EQ(a->BoundsRect(), Bounds(290, 190, 40, 30));

    // so does dragging the left edge (the object, at its one-pixel floor, then lies past its old right edge)
    auto *b = AddShape(200, 100, 60, 30);
    Click(230, 110);
    Move(199, 115, Qt::NoButton);
    ASSERT_EQ(panel->Handle().ActiveGrip(), 6);
    Drag(199, 115, 299, 115);
    EXPECT_EQ(b->BoundsRect(), Bounds(290, 100, 1, 30));

    // a narrow object nudged right with the keys
    auto *c = AddShape(200, 150, 10, 20);
    c->SetBounds(285, 150, 3, 20);
    Click(286, 155);
    for (int i = 0; i < 8; ++i)
        Key(Qt::Key_Right);
    EXPECT_EQ(c->Left(), 290);

    panel->RemoveObjectsOutside();
    EXPECT_EQ(panel->Objects().size(), 3);
}
