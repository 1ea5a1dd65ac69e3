// TKBasePanel: the design surface — one label in size, it paints the background, holds the label objects in
// z-order, selects them by click and rubber band, and offers the editing commands of its menu and keys.
#pragma once

#include "objects/KGraphc.h"
#include "surface/KHandle.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

namespace qm {

enum TLabelShapeType { lsRectangle, lsRoundRect, lsEllipse };
enum TGridSize { gs4x4, gs8x8 };

class TKBasePanel : public QWidget, public LabelHost {
    Q_OBJECT

public:
    // owner: the form whose components share one name space with the objects (the panel's window when null)
    explicit TKBasePanel(QWidget *parent = nullptr, QObject *owner = nullptr);
    ~TKBasePanel() override;

    // LabelHost
    QObject *HostObject() override { return this; }
    QList<TKGraphicControl *> Objects() const override { return objects_; }
    void AddObject(TKGraphicControl *object) override;
    void BringObjectToFront(TKGraphicControl *object) override;
    void SendObjectToBack(TKGraphicControl *object) override;
    int HostWidth() const override { return width(); }
    int HostHeight() const override { return height(); }
    float HostZoom() const override { return zoomFactor_; }
    bool IsPrinting() const override { return printing_; }
    const TMergeRecord *MergeRecord() const override { return mergeRecord_; }
    // The record the objects fill their placeholders from (null: as typed); the record must outlive its use.
    // Repaints when it changes.
    void SetMergeRecord(const TMergeRecord *record);
    void FireLabelChanged() override;
    void PostRefitRequest() override;
    void InvalidateRect(const TRect &r) override;
    void InvalidateAll() override { update(); }
    bool IsSelected(const TKGraphicControl *object) const override { return handle_.IndexOfSelected(object) >= 0; }
    int SelectionCount() const override { return handle_.SelectionCount(); }
    void AddToSelection(TKGraphicControl *object) override { handle_.AddToSelection(object); }
    void RemoveFromSelection(TKGraphicControl *object) override { handle_.RemoveFromSelection(object); }
    void ClearSelection() override { handle_.ClearSelection(); }
    TColor GripColor() const override { return handle_.Color; }
    TColor GripSecondaryColor() const override { return handle_.SecondaryColor; }
    void ObjectClipboard(TKGraphicControl *object, ClipKind kind) override;
    TKGraphicControl *DuplicateObject(TKGraphicControl *object) override;
    void RehookObjects() override;

    QObject *Owner() const;
    TKHandle &Handle() { return handle_; }
    const TKHandle &Handle() const { return handle_; }

    // properties
    bool Pointing() const { return pointing_; }
    void SetPointing(bool v) { pointing_ = v; }
    bool DrawOutline() const { return drawOutline_; }
    void SetDrawOutline(bool v);
    const QImage &Picture() const { return picture_; }
    void SetPicture(const QImage &picture);
    const QImage &ColorPicture() const { return colorPicture_; }
    void SetColorPicture(const QImage &picture);
    bool Printing() const { return printing_; }
    void SetPrinting(bool v) { printing_ = v; }
    TLabelShapeType Shape() const { return shape_; }
    void SetShape(TLabelShapeType v);
    TGridSize GridSize() const { return gridSize_; }
    void SetGridSize(TGridSize v);
    bool ShowGrid() const { return showGrid_; }
    void SetShowGrid(bool v);
    bool SnapToGrid() const { return snapToGrid_; }
    void SetSnapToGrid(bool v);
    float ZoomFactor() const { return zoomFactor_; }
    // The panel's font, which new text objects take.
    TFont &PanelFont() { return *font_; }

    std::function<void(const TRect &r)> DroppedObjectEvent;
    std::function<void(QObject *sender)> LabelChangedEvent;
    // Shows a popup menu at a panel position; tests replace it to see which menu popped up.
    std::function<void(const PopupMenu &menu, const QPoint &panelPos)> MenuPopper;
    // Called as the panel starts and finishes handling each mouse button or key event, nested calls included:
    // the changes one event makes are one user action.
    std::function<void()> InputStarted;
    std::function<void()> InputFinished;

    // The name of the user action under way ("Move", "Delete"), for the undo history: the commands that change
    // the design name it, and the first name given stands until it is taken.
    void NameAction(const QString &name);
    QString TakeActionName();
    // Puts the panel's objects in this order (the same objects, each once).
    void SetObjectOrder(const QList<TKGraphicControl *> &order);

    // operations
    virtual void ObjectMouseDown(TKGraphicControl *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void ObjectMouseMove(QObject *sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void ObjectMouseUp(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void ObjectDblClick(QObject *sender, int x, int y);
    void HandleMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void PrintObjects(Report &report, double X, double Y);
    virtual void PullObjectsInside();
    // Removes the objects lying outside the label: Left past width − kOutsideMargin or Top past height − it.
    virtual void RemoveObjectsOutside();
    static constexpr int kOutsideMargin = 10;
    virtual void CreateObjectInRect(TRect r) {}
    void SetZoom(float f);
    void PlaceNewObject(TKGraphicControl *object, const TRect &r);
    QString UniqueObjectName(const QString &prefix) const;
    void SelectInRect(const TRect &r, Qt::KeyboardModifiers shift);
    void DeleteAllObjects();
    bool HasComplexObjects() const;
    void NextLabelAll();
    void ResetLabelCountAll();
    void DeleteSelection();
    // Copies the selection to the clipboard file; false when it could not be written.
    bool CopySelection();
    void CutSelection();
    // Pastes the clipboard file's objects 15 pixels right of and below where they were copied from.
    void PasteObjects();
    // The clipboard scratch file "Clipbrd.tmp" in the program's directory.
    static QString ClipboardFileName();
    // The main window's panel owns the clipboard and removes it when it goes; hidden panels (printing, the
    // command line) leave it alone.
    void SetOwnsClipboard(bool owns) { ownsClipboard_ = owns; }
    void AlignLeft();
    void AlignRight();
    void AlignTops();
    void AlignBottoms();
    void LockAll(bool locked);
    void MarkAllSelectable(bool selectable);
    void SelectAll();
    void ChooseFont();
    // The panel's key-down commands (Ctrl+C/V/X, Delete).
    void PanelKeyDown(int key, Qt::KeyboardModifiers shift);

    PopupMenu &Menu() { return menu_; }
    // Runs the menu's refresh, then shows it.
    void Popup(const PopupMenu &menu, int x, int y);
    // The topmost object whose bounds contain the point, or null.
    TKGraphicControl *ObjectAtPoint(int x, int y) const;
    // The band being dragged (normalised), or a zero rectangle.
    TRect BandRect() const;
    bool BandActive() const { return banding_; }

    // Paints the whole surface (background, objects, grips, band and outlines) into an image of the panel's size
    // at a device pixel ratio (1 to 8): ratio times as many pixels each way, the panel's geometry unchanged.
    void Render(QImage &image, qreal ratio = 1.0);
    // Called when the panel comes to be shown at a device pixel ratio other than the last (its first showing, or
    // the window moved to a screen of another scale), before it paints at that ratio.
    std::function<void()> DevicePixelRatioChangedEvent;
    // Paints the label background (white, pictures, outline, grid) on a canvas of the panel's size.
    void PaintBackground(Canvas &canvas);
    // Drops the background kept from the last paint, so that the next paints it afresh.
    void ForgetBackground() { background_ = QImage(); }

    // Mouse capture: the handle keeps the mouse from selection until the next release.
    void CaptureForHandle() { capture_ = Capture::Handle; }
    void ReleaseCapture() { capture_ = Capture::None; }
    // Routes a press or release that the handle passed on (panel coordinates, no key flags).
    void DeliverPassedOn(Qt::MouseButton button, bool press, int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool) override { return false; }
    // Notices a change of the device pixel ratio the panel is shown at (the first showing included) and fires
    // DevicePixelRatioChangedEvent; true when it changed.
    bool CheckDevicePixelRatio();

    void PanelMouseDown(Qt::MouseButton button, int x, int y);
    void PanelMouseMove(int x, int y);
    void PanelMouseUp(int x, int y);
    void BuildMenu();
    void SetCursorShape(const QCursor &cursor);
    enum class Hover { None, Handle, Object };
    // The pointer left an object or the handle: the default cursor in pointing mode, the tool's otherwise.
    void PointerLeft(Hover from);

private:
    enum class Capture { None, Panel, Handle, Object };

    QPointer<QObject> owner_;
    QList<TKGraphicControl *> objects_;
    TKHandle handle_;
    std::unique_ptr<TFont> font_;
    PopupMenu menu_;
    bool pointing_ = true;
    bool drawOutline_ = false;
    QImage picture_;
    QImage colorPicture_;
    bool printing_ = false;
    const TMergeRecord *mergeRecord_ = nullptr;
    TLabelShapeType shape_ = lsRoundRect;
    TGridSize gridSize_ = gs4x4;
    bool showGrid_ = false;
    bool snapToGrid_ = false;
    float zoomFactor_ = 1.0f;
    bool zoomChanging_ = false;
    QSize unzoomedSize_; // the label's size at zoom 1.0
    QSize zoomedSize_;   // the size the last zoom gave; any other size was set since, at the current zoom
    Hover hover_ = Hover::None; // what the pointer was over at the last move
    bool banding_ = false;
    TRect band_;
    Capture capture_ = Capture::None;
    TKGraphicControl *captureObject_ = nullptr;
    QImage buffer_;
    // The background as last painted, and what it was painted from: repainting the panel starts from a copy of it
    // for as long as none of those changed.
    QImage background_;
    QByteArray backgroundKey_;
    qreal shownRatio_ = 0; // the device pixel ratio the panel was last shown at (0: not shown yet)
    Qt::KeyboardModifiers lastModifiers_;
    std::int64_t lastPasteTime_ = 0;
    bool ownsClipboard_ = false;
    QString actionName_;
};

// Tells the panel's InputStarted and InputFinished around the handling of one input event.
class TPanelInputScope {
public:
    explicit TPanelInputScope(TKBasePanel &panel);
    ~TPanelInputScope();
    TPanelInputScope(const TPanelInputScope &) = delete;
    TPanelInputScope &operator=(const TPanelInputScope &) = delete;

private:
    TKBasePanel &panel_;
};

// The program's two cursors, drawn by us: the grabbing hand over a selection, the pointing hand over objects.
const QCursor &HandGrabCursor();
const QCursor &HandPointCursor();

} // namespace qm
