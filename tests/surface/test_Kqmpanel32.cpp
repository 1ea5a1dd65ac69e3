// Tests of the design panel: tools, rubber band, commands, keys, menus, zoom and painting.
#include "surface/PanelFixture.h"

#include "files/LabelFile.h"
#include "objects/Klines.h"
#include "objects/Kplabel.h"

#include <QBuffer>
#include <QImage>

#include <climits>
#include <functional>
#include <vector>

using namespace qm;

// Drives the design panel through the PanelTest fixture's simulated presses, moves, releases,
// clicks, keys and menu clicks, then checks the objects, selection, bounds and rendered pixels
// that result. The checks assume the fixture's panel is 300 × 200 at zoom 1.0, and the zoom,
// centring and pull-inside figures rest on that size. Tools make their object from the rubber band
// on release. While a gesture is still under way, the band and the drag and nudge outlines are
// read back from the panel and its handle. Pixel checks render the whole panel to a QImage and
// mask off the alpha byte before comparing colours.
TEST_F(PanelTest, ToolBandSizesFollowTheMinimumRules)
{
    // Each case gives the tool, the band as drawn and the bounds the object must end with once the
    // tool's minimum size is applied; the expected bounds are always normalised so left ≤ right
    // and top ≤ bottom.
    struct Case {
        TLPanelState tool;
        TRect drawn; // press at left-top, release at right-bottom
        TRect object;
    };
    const Case cases[] = {
        {psRectangle, {30, 20, 30, 20}, {30, 20, 80, 35}},  // a click makes 50 × 15
        {psRectangle, {30, 20, 60, 32}, {30, 20, 60, 35}},  // 30 × 12 makes 30 × 15
        {psEllipse, {30, 20, 38, 60}, {30, 20, 80, 60}},    // 8 × 40 makes 50 × 40
        {psLine, {60, 40, 20, 10}, {20, 10, 60, 40}},       // drawn right to left
    };
    // The panel is emptied on each pass, so Objects()[0] is the object just drawn and its name is
    // the first free one, Special1.
    for (const auto &c : cases) {
        panel->DeleteAllObjects();
        panel->SetPanelState(c.tool);
        Press(c.drawn.Left, c.drawn.Top);
        Move(c.drawn.Right, c.drawn.Bottom);
        Release(c.drawn.Right, c.drawn.Bottom);
        ASSERT_EQ(panel->Objects().size(), 1);
        EXPECT_EQ(panel->Objects()[0]->BoundsRect(), c.object) << c.tool;
        EXPECT_EQ(panel->Objects()[0]->objectName(), QStringLiteral("Special1"));
    }
    // Only the object from the last case, the line, is still on the panel after the loop; a band
    // 40 wide and 30 high drawn right to left is expected to give a vertical line.
    auto *line = qobject_cast<TKLineShape *>(panel->Objects()[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->LineStyle(), TKLineShape::stVertical);
}

TEST_F(PanelTest, DroppedObjectEventGetsTheBand)
{
    TRect dropped;
    // The callback receives the band normalised: pressed at 70,50 and released at 40,30, it
    // arrives as 40,30–70,50.
    panel->DroppedObjectEvent = [&](const TRect &r) { dropped = r; };
    panel->SetPanelState(psRoundRectangle);
    Press(70, 50);
    Move(40, 30);
    Release(40, 30);
    EXPECT_EQ(dropped, (TRect{40, 30, 70, 50}));
    // QList::value returns null for a missing index, so an empty panel fails the ASSERT below
    // instead of crashing.
    auto *shape = qobject_cast<TKLabelShapes *>(panel->Objects().value(0));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Shape(), TKLabelShapes::stRoundRect);
    // The round-rectangle object builds its own menu with a rounding item.
    EXPECT_NE(shape->Menu().Find({"Degree of Rounding"}), nullptr);
}

TEST_F(PanelTest, NewNamesSkipNamesInUse)
{
    auto *a = AddShape(10, 10, 20, 20);
    auto *b = AddShape(40, 10, 20, 20);
    EXPECT_EQ(a->objectName(), "Special1");
    EXPECT_EQ(b->objectName(), "Special2");
    // Deleting Special1 frees its name, so the next object takes the lowest free number again and
    // not Special3.
    delete a;
    EXPECT_EQ(AddShape(70, 10, 20, 20)->objectName(), "Special1");
}

TEST_F(PanelTest, BandSelectsTouchedObjectsInEitherDirection)
{
    auto *a = AddShape(10, 10, 20, 20);   // right edge 30
    auto *b = AddShape(100, 10, 20, 20);
    AddShape(200, 100, 20, 20);
    // a spans x 10–30, so a band starting at x 30 meets it only on its edge, and that touch is
    // enough to select it; the third object at 200,100 lies outside the band's x 30–110, y 5–40.
    Drag(30, 40, 110, 5); // touches a's right edge, crosses b
    EXPECT_EQ(panel->Handle().SelectionCount(), 2);
    EXPECT_TRUE(panel->IsSelected(a));
    EXPECT_TRUE(panel->IsSelected(b));

    panel->ClearSelection();
    // Dragging from bottom-right to top-left must give the same normalised band and select the
    // same two objects.
    Drag(110, 5, 30, 40); // the same band drawn the other way
    EXPECT_EQ(panel->Handle().SelectionCount(), 2);
    EXPECT_TRUE(panel->IsSelected(a));
    EXPECT_TRUE(panel->IsSelected(b));
}

TEST_F(PanelTest, BandAndOutlinesAreDottedOverThePicture)
{
    // The band, the drag outline and the nudge outline invert every other run of three pixels along their top
    // edge (white here) and leave the gaps as they were.
    const auto expectDotted = [this](const TRect &r, const char *what) {
        ASSERT_FALSE(r.isZero()) << what;
        QImage image;
        panel->Render(image);
        // Offsets 6–17 from the left edge cover two full on/off periods: offsets 6–8 and 12–14 are
        // inverted to black, while 9–11 and 15–17 stay white.
        for (int x = r.Left + 6; x < r.Left + 18; ++x) {
            const bool on = ((x - r.Left) / 3) % 2 == 0;
            EXPECT_EQ(image.pixel(x, r.Top) & 0xFFFFFF, on ? 0u : 0xFFFFFFu) << what << " at " << x;
        }
    };
    // The band only exists while the button is down, so it is checked between Move and Release.
    Press(20, 20);
    now += 20;
    Move(80, 60);
    expectDotted(panel->BandRect(), "band");
    Release(80, 60);

    AddShape(100, 100, 60, 30);
    // The click selects the object, so the press that follows drags it instead of starting a band.
    Click(110, 110);
    Press(110, 110);
    now += 20;
    Move(130, 120);
    // The drag outline is read mid-drag, before Release moves the object.
    expectDotted(panel->Handle().DragOutlineRect(), "drag outline");
    now += 300;
    Release(130, 120);

    Key(Qt::Key_Down, Qt::NoModifier, false); // one pixel into the object's white inside
    expectDotted(panel->Handle().NudgeRect(), "nudge outline");
    Key(Qt::Key_Down);
}

TEST_F(PanelTest, ShiftBandTogglesObjectsUnderIt)
{
    auto *a = AddShape(10, 10, 20, 20);
    auto *b = AddShape(60, 10, 20, 20);
    auto *c = AddShape(110, 10, 20, 20);
    panel->AddToSelection(a);
    panel->AddToSelection(b);
    // Shift with a band flips each touched object: b was selected and is dropped, c was not and is
    // added, and a lies outside the band and keeps its state.
    Drag(50, 0, 150, 40, Qt::ShiftModifier); // over b and c
    EXPECT_TRUE(panel->IsSelected(a));
    EXPECT_FALSE(panel->IsSelected(b));
    EXPECT_TRUE(panel->IsSelected(c));
}

TEST_F(PanelTest, UnselectableObjectsAreSkippedAndClickedThrough)
{
    auto *a = AddShape(10, 10, 40, 40);
    a->BuildPopupMenu();
    panel->AddToSelection(a);
    // Marking the selected object unselectable also takes it out of the selection.
    ASSERT_TRUE(a->Menu().Click({"Unselectable"}));
    EXPECT_TRUE(a->Unselectable());
    EXPECT_EQ(panel->Handle().SelectionCount(), 0);

    // A press on an unselectable object starts a band, as on empty panel space, instead of picking
    // the object.
    Press(20, 20);
    EXPECT_TRUE(panel->BandActive());
    Release(20, 20);
    // Select All passes over unselectable objects, so the count stays at zero.
    panel->SelectAll();
    EXPECT_EQ(panel->Handle().SelectionCount(), 0);
    // The panel's own menu item clears the flag again.
    panel->Menu().Click({"Mark All Selectable"});
    EXPECT_FALSE(a->Unselectable());
}

TEST_F(PanelTest, DeleteKeyDeletesTheSelectionButCtrlDeleteDoesNot)
{
    auto *a = AddShape(10, 10, 20, 20);
    AddShape(60, 10, 20, 20);
    panel->AddToSelection(a);
    // Ctrl+Delete leaves both objects in place.
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(panel->Objects().size(), 2);
    // The counter is read before the plain Delete so the test can see that the deletion counts as
    // a design change.
    const int before = changes;
    Key(Qt::Key_Delete);
    EXPECT_EQ(panel->Objects().size(), 1);
    EXPECT_EQ(panel->Handle().SelectionCount(), 0);
    EXPECT_GT(changes, before);
}

TEST_F(PanelTest, MenuEnablingFollowsSelectionAndObjects)
{
    const auto &menu = panel->Menu();
    // Refresh recomputes each item's Enabled flag from the current objects and selection, so it is
    // called after every change and before the flags are read.
    menu.Refresh();
    EXPECT_FALSE(menu.Root.Find("Lock All")->Enabled);
    EXPECT_FALSE(menu.Root.Find("Delete")->Enabled);
    EXPECT_FALSE(menu.Root.Find("Paste")->Enabled);
    // Select All stays enabled even on an empty panel.
    EXPECT_TRUE(menu.Root.Find("Select All")->Enabled);
    auto *a = AddShape(10, 10, 20, 20);
    menu.Refresh();
    // Lock All needs only one object to exist; Align Left stays off until something is selected.
    EXPECT_TRUE(menu.Root.Find("Lock All")->Enabled);
    EXPECT_FALSE(menu.Root.Find("Align Left")->Enabled);
    panel->AddToSelection(a);
    menu.Refresh();
    EXPECT_TRUE(menu.Root.Find("Align Left")->Enabled);
    EXPECT_TRUE(menu.Root.Find("Font")->Enabled);
}

TEST_F(PanelTest, AlignMovesLockedObjectsToo)
{
    auto *a = AddShape(10, 10, 20, 20);
    auto *b = AddShape(60, 40, 30, 10);
    b->SetLocked(true);
    panel->AddToSelection(a);
    panel->AddToSelection(b);
    // Alignment moves the locked b as well as a. Right edges go to the rightmost edge, b's 60 + 30
    // = 90, so a moves to left 70.
    panel->Menu().Click({"Align Right"});
    EXPECT_EQ(a->Left() + a->Width(), 90);
    EXPECT_EQ(b->Left() + b->Width(), 90);
    // Tops go to the highest top, a's 10.
    panel->Menu().Click({"Align Tops"});
    EXPECT_EQ(a->Top(), 10);
    EXPECT_EQ(b->Top(), 10);
    // After Align Tops, a's bottom is 30 and b's is 20; both go to the lower bottom, 30.
    panel->Menu().Click({"Align Bottoms"});
    EXPECT_EQ(a->Top() + a->Height(), 30);
    EXPECT_EQ(b->Top() + b->Height(), 30);
    // Lefts go to the leftmost left: a at 70 and b at 60 both end at 60.
    panel->Menu().Click({"Align Left"});
    EXPECT_EQ(a->Left(), 60);
    EXPECT_EQ(b->Left(), 60);
}

TEST_F(PanelTest, CentringUsesIntegerHalves)
{
    auto *a = AddShape(10, 10, 25, 15);
    panel->AddToSelection(a);
    // On the 200-high panel the top becomes 200 / 2 − 15 / 2 in integers, 100 − 7 = 93, not a
    // rounded 92.5; on the 300-wide panel the left becomes 150 − 25 / 2 = 138.
    panel->Menu().Click({"Center Vertically"});
    panel->Menu().Click({"Center Horizontally"});
    EXPECT_EQ(a->Top(), 100 - 7);
    EXPECT_EQ(a->Left(), 150 - 12);
}

TEST_F(PanelTest, PullAndRemoveObjectsOutside)
{
    auto *far = AddShape(295, 195, 20, 20);
    // The object reaching past the right and bottom edges is moved back so its right edge lands on
    // the panel's 300; its top is expected at 190.
    panel->PullObjectsInside();
    EXPECT_EQ(far->Left(), 280);
    EXPECT_EQ(far->Top(), 190);
    AddShape(292, 10, 20, 20);
    // The second object at x 292 with width 20 reaches 312, past the right edge, and is removed;
    // the pulled object now lies inside and stays.
    panel->RemoveObjectsOutside();
    EXPECT_EQ(panel->Objects().size(), 1);
}

TEST_F(PanelTest, ZoomScalesPanelAndObjectsAndReturns)
{
    auto *a = AddShape(10, 21, 33, 15);
    // The counter is reset so that only the zoom steps below are counted.
    changes = 0;
    // Setting the zoom already in force changes nothing.
    panel->SetZoom(1.0f);
    EXPECT_EQ(changes, 0);
    panel->SetZoom(1.5f);
    EXPECT_EQ(panel->width(), 450);
    // Each of 10, 21, 33, 15 is multiplied by 1.5 and rounded half to even: 15, 31.5 → 32, 49.5 →
    // 50, 22.5 → 22.
    EXPECT_EQ(a->BoundsRect(), Bounds(15, 32, 50, 22));
    EXPECT_EQ(changes, 0); // zooming is not a change of the design
    panel->SetZoom(1.0f);
    EXPECT_EQ(panel->width(), 300);
    EXPECT_EQ(a->BoundsRect(), Bounds(10, 21, 33, 15));
}

TEST_F(PanelTest, ZoomingAboutAndBackGivesTheDesignBackExactly)
{
    panel->resize(301, 201); // 451.5 and 150.5 round to even
    auto *box = AddShape(5, 17, 33, 17); // each of these drifted when zoomed from the zoomed bounds
    auto *line = new TKLineShape(form.get());
    line->BuildPopupMenu();
    panel->PlaceNewObject(line, {13, 7, 13 + 41, 7 + 15});
    auto *text = new TKPLabel(form.get());
    text->BuildPopupMenu();
    text->SetCaption(QStringLiteral("No. 0007 pcs"));
    panel->PlaceNewObject(text, {21, 45, 21 + 77, 45 + 16});
    QImage image;
    panel->Render(image); // the text fits itself at 1.0 first
    const QList<TKGraphicControl *> objects{box, line, text};
    QList<TRect> before;
    for (auto *o : objects)
        before << o->BoundsRect();
    changes = 0;

    // The sequence moves between zooms in every direction, so bounds worked out from
    // already-zoomed bounds would drift; UnzoomedBounds must equal the 1.0 bounds at every step.
    for (float zoom : {1.5f, 0.5f, 1.0f, 0.5f, 1.5f, 1.0f}) {
        panel->SetZoom(zoom);
        panel->Render(image); // the text fits itself to its font at every zoom
        for (int i = 0; i < objects.size(); ++i)
            EXPECT_EQ(objects[i]->UnzoomedBounds(), before[i]) << "object " << i << " at zoom " << zoom;
    }
    EXPECT_EQ(panel->size(), QSize(301, 201));
    for (int i = 0; i < objects.size(); ++i)
        EXPECT_EQ(objects[i]->BoundsRect(), before[i]) << "object " << i;
    EXPECT_EQ(changes, 0);
}

TEST_F(PanelTest, AMoveOrResizeAtAnotherZoomChangesOnlyWhatItTouched)
{
    auto *a = AddShape(5, 17, 33, 17);
    panel->SetZoom(1.5f);
    ASSERT_EQ(a->BoundsRect(), Bounds(8, 26, 50, 26)); // 7.5 → 8, 25.5 → 26, 49.5 → 50, 25.5 → 26
    a->SetLeft(a->Left() + 3); // a move at 1.5 …
    panel->SetZoom(0.5f);
    panel->SetZoom(1.0f);
    // … reaches the zoom-1.0 bounds through the zoom arithmetic (11 × (1 / 1.5) = 7.33); the rest stays exact
    EXPECT_EQ(a->BoundsRect(), Bounds(7, 17, 33, 17));

    panel->SetZoom(1.5f);
    a->SetBounds(a->Left(), a->Top(), a->Width() + 4, a->Height()); // a resize at 1.5: 54 × (1 / 1.5) = 36
    panel->SetZoom(1.0f);
    EXPECT_EQ(a->BoundsRect(), Bounds(7, 17, 36, 17));

    // an object placed on a zoomed panel is taken back to 1.0 once, and then kept
    panel->SetZoom(1.5f);
    auto *b = AddShape(30, 30, 45, 30);
    // Placed at 1.5 as 30, 30, 45, 30, the object is divided back once by 1.5 to 20, 20, 30, 20,
    // and those values survive the later zooms.
    EXPECT_EQ(b->UnzoomedBounds(), Bounds(20, 20, 30, 20));
    panel->SetZoom(0.5f);
    panel->SetZoom(1.0f);
    EXPECT_EQ(b->BoundsRect(), Bounds(20, 20, 30, 20));
}

TEST_F(PanelTest, BoundsFromAFileAreHeldWhereNoArithmeticOverflows)
{
    // a label file whose only object asks for bounds at the limits of 32-bit integers
    QByteArray bytes;
    {
        // The writer builds the label file in memory: an object list holding one TKLabelShapes
        // named Box with four properties, followed by a list of layout fields.
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        TWriter w(&out);
        w.WriteListBegin();
        w.WriteSignature();
        w.WriteStr(QStringLiteral("TKLabelShapes"));
        w.WriteStr(QStringLiteral("Box"));
        const std::pair<const char *, int> values[] = {
            {"Left", INT_MAX}, {"Top", INT_MIN}, {"Width", INT_MAX}, {"Height", 0}};
        // Each value lies outside what an object may hold: Left and Top at the int limits, a Width
        // for which Left + Width overflows int, and a zero Height.
        for (const auto &[name, value] : values) {
            w.WriteStr(QString::fromLatin1(name));
            w.WriteInteger(value);
        }
        w.WriteListEnd(); // properties
        w.WriteListEnd(); // children
        w.WriteListEnd(); // objects
        w.WriteListBegin();
        WriteLayoutFields(w, DefaultLayout());
        w.WriteListEnd();
    }
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    TLabelLayout layout;
    // Reading clamps each bound: coordinates to ±kMaxObjectCoordinate, the width to
    // kMaxObjectExtent and the zero height up to 1.
    TKLabelObjectFiler().ReadLabelFile(&in, form.get(), *panel, layout);
    ASSERT_EQ(panel->Objects().size(), 1);
    auto *box = panel->Objects().first();
    EXPECT_EQ(box->Left(), kMaxObjectCoordinate);
    EXPECT_EQ(box->Top(), -kMaxObjectCoordinate);
    EXPECT_EQ(box->Width(), kMaxObjectExtent);
    EXPECT_EQ(box->Height(), 1); // never an object too small to see

    // what the panel does with an object afterwards stays in range (checked by the UBSan build)
    panel->RehookObjects();
    panel->AddToSelection(box);
    panel->Handle().FitToSelection();
    QImage image;
    // Zooming and rendering these extreme bounds must leave them unchanged once the panel is back
    // at 1.0.
    for (float zoom : {1.5f, 0.5f, 1.0f}) {
        panel->SetZoom(zoom);
        panel->Render(image);
    }
    EXPECT_EQ(box->BoundsRect(), Bounds(kMaxObjectCoordinate, -kMaxObjectCoordinate, kMaxObjectExtent, 1));
    // SetBounds clamps the same way: the INT_MIN width becomes 1 and the INT_MAX height becomes
    // kMaxObjectExtent.
    box->SetBounds(INT_MIN, INT_MAX, INT_MIN, INT_MAX);
    EXPECT_EQ(box->BoundsRect(), Bounds(-kMaxObjectCoordinate, kMaxObjectCoordinate, 1, kMaxObjectExtent));
    panel->RemoveObjectsOutside();
    EXPECT_TRUE(panel->Objects().isEmpty()); // it lies outside the label
}

TEST_F(PanelTest, ObjectRightClickShowsItsMenu)
{
    auto *a = AddShape(10, 10, 40, 40);
    Press(20, 20, Qt::RightButton);
    Release(20, 20, Qt::RightButton);
    // A right press and release over an object pops up that object's menu; popped records which
    // menu was shown.
    EXPECT_EQ(popped, &a->Menu());
    popped = nullptr;
    // The same gesture on empty space pops up the panel's own menu.
    Press(200, 150, Qt::RightButton);
    Release(200, 150, Qt::RightButton);
    EXPECT_EQ(popped, &panel->Menu());
}

namespace {
// Renders the whole panel again for a single pixel and drops the alpha byte, so the result
// compares directly with 0xRRGGBB values.
QRgb PixelAt(TKBasePanel &panel, int x, int y)
{
    QImage image;
    panel.Render(image);
    return image.pixel(x, y) & 0xFFFFFF;
}
} // namespace

TEST_F(PanelTest, GridDotsSitAtFourKPlusTwoAtEveryZoom)
{
    panel->SetShape(lsRectangle);
    panel->SetShowGrid(true);
    QImage image;
    panel->Render(image);
    // With the 4 × 4 grid, dots sit where both coordinates are 4k + 2: (2, 2) and (6, 10) are
    // dots, while (3, 2) and (4, 4) are plain background.
    EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, 0x008000u);
    EXPECT_EQ(image.pixel(6, 10) & 0xFFFFFF, 0x008000u);
    EXPECT_EQ(image.pixel(3, 2) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(4, 4) & 0xFFFFFF, 0xFFFFFFu);
    panel->SetGridSize(gs8x8);
    panel->Render(image);
    // An 8 × 8 grid puts dots at 8k + 2: (10, 18) is a dot and (6, 6) is not.
    EXPECT_EQ(image.pixel(10, 18) & 0xFFFFFF, 0x008000u);
    EXPECT_EQ(image.pixel(6, 6) & 0xFFFFFF, 0xFFFFFFu);
    panel->SetGridSize(gs4x4);
    panel->SetZoom(1.5f);
    panel->Render(image);
    // At zoom 1.5 the spacing is not scaled: 402 = 4 × 100 + 2 and 262 = 4 × 65 + 2 give a dot,
    // and 404 does not.
    EXPECT_EQ(image.pixel(402, 262) & 0xFFFFFF, 0x008000u);
    EXPECT_EQ(image.pixel(404, 262) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(PanelTest, TheBackgroundFollowsEveryChangeToWhatItShows)
{
    // The panel keeps its painted background between repaints; after every change it must look as a panel set up
    // that way from the start.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(qRgb(200, 220, 240));
    QImage colour(150, 100, QImage::Format_RGB32);
    colour.fill(qRgb(250, 200, 0));
    // Settings holds the whole state a panel is built from. Each change below edits it
    // cumulatively, so later steps test combinations, and ratio is passed to Render instead of
    // being set on the panel.
    struct Settings {
        QSize size{300, 200};
        TLabelShapeType shape = lsRoundRect;
        bool outline = false, grid = false, picture = false, colour = false;
        TGridSize gridSize = gs4x4;
        qreal ratio = 1;
    } settings;
    const auto apply = [&](TKQuillmarkPanel32 &p, const Settings &s) {
        p.resize(s.size);
        p.SetShape(s.shape);
        p.SetDrawOutline(s.outline);
        p.SetShowGrid(s.grid);
        p.SetGridSize(s.gridSize);
        p.SetPicture(s.picture ? picture : QImage());
        p.SetColorPicture(s.colour ? colour : QImage());
    };
    // This local list named changes hides the fixture's counter of the same name within this test.
    const std::vector<std::pair<const char *, std::function<void(Settings &)>>> changes = {
        {"grid on", [](Settings &s) { s.grid = true; }},
        {"grid 8 x 8", [](Settings &s) { s.gridSize = gs8x8; }},
        {"outline", [](Settings &s) { s.outline = true; }},
        {"ellipse", [](Settings &s) { s.shape = lsEllipse; }},
        {"picture", [](Settings &s) { s.picture = true; }},
        {"colour picture", [](Settings &s) { s.colour = true; }},
        {"ratio 2", [](Settings &s) { s.ratio = 2; }},
        {"larger", [](Settings &s) { s.size = {320, 210}; }},
        {"rectangle", [](Settings &s) { s.shape = lsRectangle; }},
        {"ratio 1.5", [](Settings &s) { s.ratio = 1.5; }},
        {"no pictures", [](Settings &s) { s.picture = s.colour = false; }},
        {"grid off", [](Settings &s) { s.grid = false; }},
    };
    QImage kept;
    // Rendering once first leaves a kept background in the panel for the first change to update.
    panel->Render(kept);
    for (const auto &[what, change] : changes) {
        SCOPED_TRACE(what);
        change(settings);
        apply(*panel, settings);
        panel->Render(kept, settings.ratio);
        // A fresh panel on its own form receives the same settings from nothing, and its rendering
        // is the reference picture.
        QWidget otherForm;
        TKQuillmarkPanel32 fresh(&otherForm, &otherForm);
        apply(fresh, settings);
        QImage expected;
        fresh.Render(expected, settings.ratio);
        EXPECT_EQ(kept, expected);
    }
}

TEST_F(PanelTest, GridIsAndedOverObjects)
{
    panel->SetShape(lsRectangle);
    auto *a = AddShape(0, 0, 40, 40);
    a->Brush()->SetColor(clRed);
    panel->SetShowGrid(true);
    // the grid lies under the objects, which paint over it
    EXPECT_EQ(PixelAt(*panel, 10, 10), qRgb(255, 0, 0) & 0xFFFFFFu);
    // (50, 50) is a dot position outside the object, so the grid colour shows there.
    EXPECT_EQ(PixelAt(*panel, 50, 50), 0x008000u);
}

TEST_F(PanelTest, GripsShowTheSelectionInItsColours)
{
    panel->SetShape(lsRectangle);
    auto *a = AddShape(20, 20, 40, 40);
    auto *b = AddShape(100, 20, 40, 40);
    panel->AddToSelection(a);
    // one object: corner and edge-middle grips in the handle colour
    EXPECT_EQ(PixelAt(*panel, 18, 18), 0x000000u);
    EXPECT_EQ(PixelAt(*panel, 40, 18), 0x000000u);
    panel->AddToSelection(b);
    // several: corners only, in the secondary colour
    EXPECT_EQ(PixelAt(*panel, 18, 18), 0x808080u);
    EXPECT_EQ(PixelAt(*panel, 141, 61), 0x808080u);
    EXPECT_EQ(PixelAt(*panel, 40, 18), 0xFFFFFFu);
}
