// TKHandle: the design panel's selection — the list of selected objects and the overlay that moves and
// resizes them with the mouse, the grips and the arrow keys.
#pragma once

#include "objects/KGraphc.h"

#include <QList>
#include <Qt>

namespace qm {

class TKBasePanel;

class TKHandle {
public:
    explicit TKHandle(TKBasePanel &panel);

    // properties
    TColor Color = clBlack;
    TColor SecondaryColor = 0x808080;
    bool Locked() const { return locked_; }
    void SetLocked(bool v) { locked_ = v; }
    int GridX() const { return gridX_; }
    int GridY() const { return gridY_; }
    void SetGridX(int v);
    void SetGridY(int v);
    bool SnapToGrid() const { return effX_ > 1 || effY_ > 1; }
    void SetSnapToGrid(bool v);
    int EffectiveGridX() const { return effX_; }
    int EffectiveGridY() const { return effY_; }

    // bounds in panel pixels
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Visible() const { return visible_; }
    bool Enabled() const { return enabled_; }
    bool Contains(int x, int y) const { return visible_ && BoundsRect().contains(x, y); }
    // Moves or resizes the handle, and with it every unlocked selected object by the same amounts.
    void SetBounds(int left, int top, int width, int height);

    // the selection
    int SelectionCount() const { return selection_.size(); }
    TKGraphicControl *SelectedObject(int i) const;
    int IndexOfSelected(const TKGraphicControl *object) const;
    const QList<TKGraphicControl *> &Selection() const { return selection_; }
    void AddToSelection(TKGraphicControl *object);
    void RemoveFromSelection(TKGraphicControl *object);
    void ClearSelection();
    void FitToSelection();
    bool PointInSelection(int x, int y) const;
    TKGraphicControl *ObjectAt(int x, int y) const;
    void BringSelectionToFront();
    void SendSelectionToBack();

    // input, in the handle's own coordinates
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // A double click at a panel position.
    void DblClick(int panelX, int panelY);
    void KeyDown(int key, Qt::KeyboardModifiers shift);
    void KeyUp();
    void MouseLeave();

    // The new handle bounds (left, top, width, height packed in a TRect as Left, Top, Right=width,
    // Bottom=height) for the pointer at (x, y) during a drag.
    TRect ComputeDragBounds(int x, int y) const;

    // drag and nudge state
    bool Dragging() const { return dragging_; }
    int ActiveGrip() const { return activeGrip_; }
    bool Nudging() const { return nudging_; }
    TRect NudgeRect() const { return nudgeRect_; }
    // The outline drawn during a drag (left, top, right, bottom in panel pixels), or a zero rectangle.
    TRect DragOutlineRect() const;
    // Which grip a point in handle coordinates lies on (0: none, a move), with one object selected.
    int GripAt(int x, int y) const;

private:
    void SetBoundsOnly(int left, int top, int width, int height);
    void ClampToPanel(int &x, int &y) const;
    // The furthest right and down the handle can go while every object it moves stays on the label (where a
    // save keeps it).
    TPoint FurthestPosition() const;
    void DrawDragOutline(int x, int y, bool draw);
    void PassOn(Qt::MouseButton button, bool press, int x, int y);
    void Hide();

    TKBasePanel &panel_;
    QList<TKGraphicControl *> selection_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 24;
    int height_ = 24;
    bool visible_ = false;
    bool enabled_ = false;
    bool locked_ = false;
    int gridX_ = 8;
    int gridY_ = 8;
    int effX_ = 1;
    int effY_ = 1;
    bool dragging_ = false;
    TPoint dragStart_;
    int activeGrip_ = 0;
    std::int64_t pressTime_ = 0;
    TRect dragOutline_; // left, top, width, height of the outlined handle position; all 0 when none
    bool nudging_ = false;
    TRect nudgeRect_;
    bool justDoubleClicked_ = false;
};

} // namespace qm
