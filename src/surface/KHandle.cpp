// TKHandle: selection list, geometry, grips, dragging with snapping, and arrow-key nudging.
#include "surface/KHandle.h"

#include "platform/Clock.h"
#include "surface/Kbasepnl.h"

#include <QCursor>

#include <algorithm>
#include <cmath>

namespace qm {
namespace {

// Builds the smallest rectangle (left, top, right, bottom) holding every object's bounds. It reads
// first() before the loop, so the list must not be empty; both callers check this first. The first
// object is visited again inside the loop, which changes nothing.
TRect UnionOf(const QList<TKGraphicControl *> &objects)
{
    TRect u = objects.first()->BoundsRect();
    for (const auto *o : objects) {
        const TRect b = o->BoundsRect();
        u.Left = std::min(u.Left, b.Left);
        u.Top = std::min(u.Top, b.Top);
        u.Right = std::max(u.Right, b.Right);
        u.Bottom = std::max(u.Bottom, b.Bottom);
    }
    return u;
}

// Example: Grown({10, 10, 20, 20}, 2) gives {8, 8, 22, 22}. It widens repaint areas and hit tests
// by the handle's 2-pixel margin.
TRect Grown(const TRect &r, int by)
{
    return {r.Left - by, r.Top - by, r.Right + by, r.Bottom + by};
}

bool IsArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

TKHandle::TKHandle(TKBasePanel &panel) : panel_(panel) {}

// effX_ follows the new grid only while snapping is on (an effective step above 1). With snapping
// off it stays 1, so a drag still moves pixel by pixel.
void TKHandle::SetGridX(int v)
{
    if (v == gridX_)
        return;
    gridX_ = v;
    if (SnapToGrid())
        effX_ = v;
    panel_.update();
}

void TKHandle::SetGridY(int v)
{
    if (v == gridY_)
        return;
    gridY_ = v;
    if (SnapToGrid())
        effY_ = v;
    panel_.update();
}

// Snapping is held only in effX_ and effY_. A step of 1 makes the snap lambdas in
// ComputeDragBounds return their input unchanged. Nothing is repainted here.
void TKHandle::SetSnapToGrid(bool v)
{
    effX_ = v ? gridX_ : 1;
    effY_ = v ? gridY_ : 1;
}

// Returns null for an out-of-range index instead of failing, so DeleteSelection can walk the
// indices while it removes objects.
TKGraphicControl *TKHandle::SelectedObject(int i) const
{
    if (i < 0 || i >= selection_.size())
        return nullptr;
    return selection_.at(i);
}

int TKHandle::IndexOfSelected(const TKGraphicControl *object) const
{
    return selection_.indexOf(const_cast<TKGraphicControl *>(object));
}

// Invalidates the old area and then the new one, each grown by 2 pixels, so both the vacated
// border and the newly covered border are repainted. No object moves.
void TKHandle::SetBoundsOnly(int left, int top, int width, int height)
{
    panel_.InvalidateRect(Grown(BoundsRect(), 2));
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    panel_.InvalidateRect(Grown(BoundsRect(), 2));
}

// Each unlocked object shifts by the handle's change in position and grows by its change in size.
// Example: moving the handle from (10, 10, 50, 30) to (14, 10, 60, 30) turns an object at (12, 12,
// 20, 10) into (16, 12, 30, 10). The handle's own fields are set last because the deltas are taken
// from their old values.
void TKHandle::SetBounds(int left, int top, int width, int height)
{
    for (auto *o : selection_) {
        if (o->Locked())
            continue;
        o->SetBounds(left + o->Left() - left_, top + o->Top() - top_, width + o->Width() - width_, height + o->Height() - height_);
    }
    SetBoundsOnly(left, top, width, height);
}

// Clearing dragOutline_ here stops Render from drawing a stale drag outline after the handle
// disappears.
void TKHandle::Hide()
{
    visible_ = false;
    enabled_ = false;
    dragOutline_ = {};
    panel_.update();
}

void TKHandle::AddToSelection(TKGraphicControl *object)
{
    // Unselectable objects are rejected before pressTime_ is stamped. An already selected object
    // still stamps it, so pressing on it starts the timer MouseMove uses to begin a drag.
    if (object && object->Unselectable())
        return;
    pressTime_ = TickCount();
    if (!object || selection_.contains(object))
        return;
    panel_.setCursor(HandGrabCursor());
    // An existing handle grows to take in the new object. It keeps a 2-pixel margin left and top
    // and 3 pixels right and bottom, hence the -3 and +3. Example: handle (8, 8, 25, 25) plus
    // object (40, 20, 10, 10) gives left 8, top 8, right max(30, 50) = 50 and bottom max(30, 30) =
    // 30, so the result is (8, 8, 45, 25).
    if (!selection_.isEmpty()) {
        const int left = std::min(left_, object->Left() - 2);
        const int top = std::min(top_, object->Top() - 2);
        const int right = std::max(left_ + width_ - 3, object->Left() + object->Width());
        const int bottom = std::max(top_ + height_ - 3, object->Top() + object->Height());
        SetBoundsOnly(left, top, right - left + 3, bottom - top + 3);
    } else {
        dragOutline_ = {};
        enabled_ = true;
        visible_ = true;
        // The first object gets a handle 2 pixels outside it on every side, plus one more pixel on
        // the right and bottom. An object at (10, 10, 20, 20) gives (8, 8, 25, 25).
        SetBoundsOnly(object->Left() - 2, object->Top() - 2, object->Width() + 5, object->Height() + 5);
    }
    selection_.append(object);
    // A fresh selection starts as a move rather than a resize, until hovering picks a grip.
    activeGrip_ = 0;
    // a press on an object that was just selected drags on at once
    panel_.CaptureForHandle();
    panel_.setFocus();
    panel_.update();
}

void TKHandle::RemoveFromSelection(TKGraphicControl *object)
{
    // removeOne returns false for an object that is not selected, which makes the call a no-op.
    // The panel's destroyed hook relies on this for unselected objects.
    if (!selection_.removeOne(object))
        return;
    if (!selection_.isEmpty()) {
        // The remaining objects are refitted with the same 2-pixel and 5-pixel margins that a
        // first selection gets.
        const TRect u = UnionOf(selection_);
        SetBoundsOnly(u.Left - 2, u.Top - 2, u.width() + 5, u.height() + 5);
    } else {
        // An empty selection drops the lock, so the next selection can be dragged.
        locked_ = false;
        Hide();
    }
    panel_.update();
}

void TKHandle::ClearSelection()
{
    selection_.clear();
    locked_ = false;
    Hide();
    // Hide keeps left_ and top_, but the size returns to the default 24×24.
    width_ = 24;
    height_ = 24;
}

void TKHandle::FitToSelection()
{
    if (selection_.isEmpty())
        return;
    const TRect u = UnionOf(selection_);
    // Unlike the +5 in AddToSelection, this fit adds 6: the handle sits 2 pixels left and above
    // the selection and 4 pixels right and below it.
    SetBoundsOnly(u.Left - 2, u.Top - 2, u.width() + 6, u.height() + 6);
    panel_.update();
}

bool TKHandle::PointInSelection(int x, int y) const
{
    return ObjectAt(x, y) != nullptr;
}

// Tests each selected object's bounds grown by 2 pixels, in selection order. Among overlapping
// objects, the earliest selected one wins.
TKGraphicControl *TKHandle::ObjectAt(int x, int y) const
{
    for (auto *o : selection_)
        if (Grown(o->BoundsRect(), 2).contains(x, y))
            return o;
    return nullptr;
}

void TKHandle::BringSelectionToFront()
{
    // Nothing happens while the handle is locked. Each object goes to the front in selection
    // order, so the last selected ends on top. Focus returns only while the handle is shown and
    // enabled.
    if (selection_.isEmpty() || locked_)
        return;
    for (auto *o : selection_)
        panel_.BringObjectToFront(o);
    if (visible_ && enabled_)
        panel_.setFocus();
}

void TKHandle::SendSelectionToBack()
{
    // Each object is prepended in selection order, so the last selected ends up furthest back.
    if (selection_.isEmpty() || locked_)
        return;
    for (auto *o : selection_)
        panel_.SendObjectToBack(o);
    if (visible_ && enabled_)
        panel_.setFocus();
}

// Coordinates are relative to the handle's top-left. Grips are 1 top-left, 2 top-right, 3
// bottom-left, 4 bottom-right, 5 top, 6 left, 7 bottom and 8 right. Corners match within 8 pixels
// on both axes. Edge midpoints match within 6 pixels along the edge and 8 across it. Example: on a
// 10×10 handle, (5, 0) matches grip 1, then 2, then 5, and the last match, 5, is returned.
int TKHandle::GripAt(int x, int y) const
{
    const int right = width_;
    const int bottom = height_;
    const double midX = right * 0.5;
    const double midY = bottom * 0.5;
    int grip = 0;
    // tested in this order; where zones overlap the last match wins
    if (std::abs(x) < 8 && std::abs(y) < 8)
        grip = 1;
    if (std::abs(x - right) < 8 && std::abs(y - bottom) < 8)
        grip = 4;
    if (std::abs(x - right) < 8 && std::abs(y) < 8)
        grip = 2;
    if (std::abs(x) < 8 && std::abs(y - bottom) < 8)
        grip = 3;
    if (std::fabs(x - midX) < 6.0 && std::abs(y) < 8)
        grip = 5;
    if (std::fabs(x - midX) < 6.0 && std::abs(y - bottom) < 8)
        grip = 7;
    if (std::fabs(y - midY) < 6.0 && std::abs(x) < 8)
        grip = 6;
    if (std::fabs(y - midY) < 6.0 && std::abs(x - right) < 8)
        grip = 8;
    return grip;
}

// Limits the handle-relative pointer so that left_ + x stays between 0 and the panel width, and
// likewise for y. Example: with left_ 30, an x of -50 becomes -30, which is panel x 0.
void TKHandle::ClampToPanel(int &x, int &y) const
{
    if (left_ + x < 0)
        x = -left_;
    if (top_ + y < 0)
        y = -top_;
    if (left_ + x > panel_.width())
        x = panel_.width() - left_;
    if (top_ + y > panel_.height())
        y = panel_.height() - top_;
}

TPoint TKHandle::FurthestPosition() const
{
    // For each unlocked object, this finds the handle left at which the object's left edge would
    // reach panel width minus kOutsideMargin, the line beyond which RemoveObjectsOutside deletes
    // objects. The tightest object decides. With no unlocked object the result stays
    // kMaxObjectCoordinate, so it never limits the drag.
    TPoint furthest{kMaxObjectCoordinate, kMaxObjectCoordinate};
    for (const auto *o : selection_) {
        if (o->Locked())
            continue;
        furthest.X = std::min(furthest.X, panel_.width() - TKBasePanel::kOutsideMargin - (o->Left() - left_));
        furthest.Y = std::min(furthest.Y, panel_.height() - TKBasePanel::kOutsideMargin - (o->Top() - top_));
    }
    return furthest;
}

TRect TKHandle::ComputeDragBounds(int x, int y) const
{
    // Integer division truncates toward zero, so with a step of 8, 13 becomes 8 and -13 becomes
    // -8. A step of 1 leaves values unchanged.
    const auto snapX = [this](int v) { return (v / effX_) * effX_; };
    const auto snapY = [this](int v) { return (v / effY_) * effY_; };
    const int L = left_, T = top_, W = width_, H = height_;
    // dx and dy are measured from dragStart_, the handle-relative point where the drag began.
    const int dx = x - dragStart_.X;
    const int dy = y - dragStart_.Y;
    int left = L, top = T, width = W, height = H;
    switch (activeGrip_) {
    case 0:
        left = snapX(L + dx);
        top = snapY(T + dy);
        break;
    // A top-left drag keeps the bottom-right corner fixed, because the size shrinks by as much as
    // the edge advances. Example: L 10, W 40, dx 6 and step 8 give left snapX(16) = 16 and width
    // 40 - 6 = 34.
    case 1:
        left = snapX(L + dx);
        top = snapY(T + dy);
        width = W - (left - L);
        height = H - (top - T);
        break;
    // Right and bottom edges snap the size rather than the position, and then take one pixel off.
    // Example: W 40, dx 9 and step 8 give snapX(49) - 1 = 47.
    case 2:
        top = snapY(T + dy);
        width = snapX(W + dx) - 1;
        height = H - (top - T);
        break;
    case 3:
        left = snapX(L + dx);
        width = W - (left - L);
        height = snapY(H + dy) - 1;
        break;
    case 4:
        width = snapX(W + dx) - 1;
        height = snapY(H + dy) - 1;
        break;
    case 5:
        top = snapY(T + dy);
        height = H - (top - T);
        break;
    case 6:
        left = snapX(L + dx);
        width = W - (left - L);
        break;
    case 7:
        height = snapY(H + dy) - 1;
        break;
    case 8:
        width = snapX(W + dx) - 1;
        break;
    default:
        break;
    }
    // A move or a drag of the left or top edge stops where the objects would leave the label, so that a save
    // never drops an object the user just placed.
    const TPoint furthest = FurthestPosition();
    // When a left-edge resize is held back, the width regains the pulled-back amount so the right
    // edge stays put. A move (grip 0) keeps its size.
    if (left > furthest.X) {
        if (activeGrip_ != 0)
            width += left - furthest.X;
        left = furthest.X;
    }
    if (top > furthest.Y) {
        if (activeGrip_ != 0)
            height += top - furthest.Y;
        top = furthest.Y;
    }
    // The handle keeps at least 5 pixels, and every object it resizes at least 1: an object of no width or
    // height could be neither seen nor clicked.
    int minWidth = 5;
    int minHeight = 5;
    for (const auto *o : selection_) {
        if (o->Locked())
            continue;
        minWidth = std::max(minWidth, W - o->Width() + 1);
        minHeight = std::max(minHeight, H - o->Height() + 1);
    }
    width = std::max(width, minWidth);
    height = std::max(height, minHeight);
    return {left, top, width, height};
}

// Converts the stored left, top, width and height into edges 2 pixels inside the handle on the
// left and top and 3 pixels inside on the right and bottom. Example: {8, 8, 25, 25} gives {10, 10,
// 30, 30}.
TRect TKHandle::DragOutlineRect() const
{
    if (dragOutline_.isZero())
        return {};
    const TRect &d = dragOutline_; // left, top, width, height
    return {d.Left + 2, d.Top + 2, d.Left + d.Right - 3, d.Top + d.Bottom - 3};
}

void TKHandle::DrawDragOutline(int x, int y, bool draw)
{
    // Clearing first means a call with draw false leaves the zero rectangle that DragOutlineRect
    // and Render read as "no outline".
    dragOutline_ = {};
    if (draw)
        dragOutline_ = ComputeDragBounds(x, y);
    panel_.update();
}

void TKHandle::PassOn(Qt::MouseButton button, bool press, int x, int y)
{
    // Adds the handle's origin back, so the panel can find the object or empty area lying under
    // the handle at that point.
    panel_.DeliverPassedOn(button, press, x + left_, y + top_);
}

void TKHandle::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    pressTime_ = TickCount();
    const int px = x + left_;
    const int py = y + top_;
    // A left press in pointing mode with a non-empty selection starts a drag from this point,
    // unless the handle is locked. The panel is then still told about the press, so a Shift+click
    // can take an object out of the selection.
    if (panel_.Pointing() && button == Qt::LeftButton && (PointInSelection(px, py) || !selection_.isEmpty())) {
        if (!locked_) {
            dragStart_ = {x, y};
            dragging_ = true;
        }
        panel_.HandleMouseDown(button, shift, px, py);
        return;
    }
    if (button == Qt::RightButton) {
        // The object's own menu appears only when exactly one object is selected and the press
        // lies on it; otherwise the panel's menu appears.
        TKGraphicControl *object = ObjectAt(px, py);
        if (object && selection_.size() == 1)
            panel_.Popup(object->Menu(), px, py);
        else
            panel_.Popup(panel_.Menu(), px, py);
        return;
    }
    // Any other press, such as a left press in drawing mode, goes to whatever lies under the
    // handle.
    panel_.setCursor(QCursor(Qt::ArrowCursor));
    PassOn(button, true, x, y);
}

void TKHandle::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y)
{
    // A move after a double click cancels the drag that the double click's press started, so the
    // double click does not also move the selection.
    if (justDoubleClicked_)
        dragging_ = false;
    justDoubleClicked_ = false;
    const bool leftHeld = buttons & Qt::LeftButton;
    if (!panel_.Pointing()) {
        panel_.setCursor(QCursor(Qt::CrossCursor));
    } else if (leftHeld && !dragging_ && !locked_) {
        // A drag starts by movement only after the button has been held more than 10 ticks since
        // the press. pressTime_ 0 means no press is pending. The drag then starts from this move's
        // position.
        if (pressTime_ > 0 && TickCount() - pressTime_ > 10) {
            dragStart_ = {x, y};
            dragging_ = true;
        }
    } else {
        // Once the button is up, the panel stops routing moves to the handle as the captured
        // target.
        if (!leftHeld)
            panel_.ReleaseCapture();
        int grip = 0;
        if (!dragging_)
            panel_.setCursor(HandGrabCursor());
        // Grips and their cursors are offered only for a single object. With several objects the
        // grip stays 0, so every drag moves.
        if (selection_.size() == 1) {
            grip = GripAt(x, y);
            switch (grip) {
            case 1:
            case 4:
                panel_.setCursor(QCursor(Qt::SizeFDiagCursor));
                break;
            case 2:
            case 3:
                panel_.setCursor(QCursor(Qt::SizeBDiagCursor));
                break;
            case 5:
            case 7:
                panel_.setCursor(QCursor(Qt::SizeVerCursor));
                break;
            case 6:
            case 8:
                panel_.setCursor(QCursor(Qt::SizeHorCursor));
                break;
            default:
                break;
            }
        }
        if (locked_)
            panel_.setCursor(QCursor(Qt::ForbiddenCursor));
        if (dragging_) {
            ClampToPanel(x, y);
            DrawDragOutline(x, y, true);
        } else {
            // When no drag is running, the grip under the pointer becomes the one the next drag
            // uses. During a drag it stays fixed.
            activeGrip_ = grip;
        }
    }
    // The sender is null, so ObjectMouseMove adds no offset. Any band then follows the pointer in
    // panel coordinates.
    panel_.ObjectMouseMove(nullptr, buttons, shift, x + left_, y + top_);
}

void TKHandle::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // a short click moves nothing
    if (dragging_ && TickCount() - pressTime_ < 150)
        dragStart_ = {x, y};
    // Clearing pressTime_ stops MouseMove from starting another drag until the next press.
    pressTime_ = 0;
    if (!dragging_ || button != Qt::LeftButton) {
        PassOn(button, false, x, y);
    } else {
        ClampToPanel(x, y);
        // Bounds are applied only if the pointer moved. The undo name is "Resize" when the
        // computed width or height differs from the current one, and "Move" otherwise.
        if (TPoint{x, y} != dragStart_) {
            panel_.update();
            const TRect b = ComputeDragBounds(x, y);
            panel_.NameAction(b.Right != width_ || b.Bottom != height_ ? QStringLiteral("Resize") : QStringLiteral("Move"));
            SetBounds(b.Left, b.Top, b.Right, b.Bottom);
        }
        // Clears the outline and repaints the panel.
        DrawDragOutline(0, 0, false);
        if (visible_ && enabled_)
            panel_.setFocus();
        dragging_ = false;
        panel_.setCursor(QCursor(Qt::ArrowCursor));
        panel_.ReleaseCapture();
        // Ends with a panel mouse-up so a band, if one was running, also finishes.
        panel_.ObjectMouseUp(nullptr, button, shift, x + left_, y + top_);
    }
    panel_.update();
}

void TKHandle::DblClick(int panelX, int panelY)
{
    // Sets the flag that MouseMove reads to cancel a drag. The panel then edits the object under
    // the point or shows its menu.
    justDoubleClicked_ = true;
    panel_.ObjectDblClick(nullptr, panelX, panelY);
}

void TKHandle::KeyDown(int key, Qt::KeyboardModifiers shift)
{
    // The first arrow press copies the handle's inner rectangle into nudgeRect_. Each press,
    // including auto-repeats, moves or resizes only that outline by one pixel. KeyUp applies the
    // result to the objects.
    if (IsArrow(key)) {
        if (!nudging_) {
            nudging_ = true;
            nudgeRect_ = {left_ + 2, top_ + 2, left_ + width_ - 3, top_ + height_ - 3};
        }
        TRect &r = nudgeRect_;
        // e and f are inclusive width and height: Left 10 and Right 29 give e = 20.
        const int e = r.Right - r.Left + 1;
        const int f = r.Bottom - r.Top + 1;
        // Shift resizes only when one object is selected. With several objects selected,
        // Shift+arrow moves them.
        const bool resize = (shift & Qt::ShiftModifier) && selection_.size() == 1;
        const int pw = panel_.width();
        const int ph = panel_.height();
        // nor does a key move take the objects off the label (the outline lies 2 pixels inside the handle)
        const TPoint furthest = FurthestPosition();
        // A move right requires the outline's right end (Left + e) to stay within the panel, and
        // the implied handle left (r.Left + 1 - 2) to stay within FurthestPosition.
        const bool canGoRight = r.Left + e <= pw && r.Left + 1 - 2 <= furthest.X;
        const bool canGoDown = r.Top + f <= ph && r.Top + 1 - 2 <= furthest.Y;
        switch (key) {
        case Qt::Key_Left:
            if (resize) {
                // Shrinking stops once the inclusive width is 10 pixels; the same limit applies to
                // height below.
                if (e > 10)
                    r.Right -= 1;
            } else if (r.Left > 0) {
                r.Left -= 1;
                r.Right -= 1;
            }
            break;
        case Qt::Key_Right:
            if (resize) {
                if (r.Left + e <= pw)
                    r.Right += 1;
            } else if (canGoRight) {
                r.Left += 1;
                r.Right += 1;
            }
            break;
        case Qt::Key_Up:
            if (resize) {
                if (f > 10)
                    r.Bottom -= 1;
            } else if (r.Top > 0) {
                r.Top -= 1;
                r.Bottom -= 1;
            }
            break;
        case Qt::Key_Down:
            if (resize) {
                if (r.Top + f <= ph)
                    r.Bottom += 1;
            } else if (canGoDown) {
                r.Top += 1;
                r.Bottom += 1;
            }
            break;
        default:
            break;
        }
        panel_.update();
    }
    // Keys are also forwarded, so Ctrl+C, Ctrl+V, Ctrl+X and Delete work while the handle has
    // focus.
    panel_.PanelKeyDown(key, shift);
}

void TKHandle::KeyUp()
{
    // Runs once per nudge, on release. Adding back the margins turns the outline {10, 10, 29, 29}
    // into handle bounds (8, 8, 24, 24).
    if (!nudging_)
        return;
    nudging_ = false;
    const TRect r = nudgeRect_;
    panel_.NameAction(r.Right - r.Left + 5 != width_ || r.Bottom - r.Top + 5 != height_ ? QStringLiteral("Resize")
                                                                                      : QStringLiteral("Move"));
    SetBounds(r.Left - 2, r.Top - 2, r.Right - r.Left + 5, r.Bottom - r.Top + 5);
    panel_.update();
}

void TKHandle::MouseLeave()
{
    // During a drag the cursor is left alone, because the drag still owns it.
    if (!dragging_)
        panel_.setCursor(panel_.Pointing() ? QCursor(Qt::ArrowCursor) : QCursor(Qt::CrossCursor));
}

} // namespace qm
