// TKGraphicControl, the base of every label object, and LabelHost, what an object asks of its design panel.
//
// Objects are not widgets: an object holds its bounds (panel pixels at the current zoom) and its streamed
// properties, paints itself onto a Canvas in its own coordinates and prints itself onto a Report. Its Qt parent
// is the design panel that holds it (reached as a LabelHost); its owner is the form whose components share one
// name space. The object stream creates objects through the platform's Persistent interface (setters skip their
// notifications while IsLoading(), and AfterLoad() builds the context menu once the whole list was read).
#pragma once

#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/Graphics.h"
#include "platform/Menu.h"
#include "platform/Persistent.h"
#include "platform/Report.h"
#include "platform/Types.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace qm {

class TKGraphicControl;
struct TMergeRecord;

// The bounds an object can hold, whatever a file or a command asks: coordinates within ±kMaxObjectCoordinate,
// widths and heights from 1 to kMaxObjectExtent. Sums and zoom products of them stay far inside int, and no
// object ever becomes too small to see, click or keep.
inline constexpr int kMaxObjectCoordinate = 32767;
inline constexpr int kMaxObjectExtent = 32767;

// The design panel as an object sees it.
class LabelHost {
public:
    enum class ClipKind { Cut, Copy, Delete };

    virtual ~LabelHost() = default;
    virtual QObject *HostObject() = 0;

    // objects, in child order (z-order, print order, save order)
    virtual QList<TKGraphicControl *> Objects() const = 0;
    // Makes the panel the object's parent and appends it as the last child.
    virtual void AddObject(TKGraphicControl *object) = 0;
    virtual void BringObjectToFront(TKGraphicControl *object) = 0;
    virtual void SendObjectToBack(TKGraphicControl *object) = 0;

    virtual int HostWidth() const = 0;
    virtual int HostHeight() const = 0;
    virtual float HostZoom() const = 0;
    virtual bool IsPrinting() const = 0;
    // The record whose values the objects' ${Field} placeholders show, or null (they show as typed).
    virtual const TMergeRecord *MergeRecord() const { return nullptr; }

    virtual void FireLabelChanged() = 0;
    // Asks the panel to refit the selection handle after the current input event.
    virtual void PostRefitRequest() = 0;
    // Repaints a rectangle of the panel (panel pixels).
    virtual void InvalidateRect(const TRect &r) = 0;
    virtual void InvalidateAll() = 0;

    // the selection
    virtual bool IsSelected(const TKGraphicControl *object) const = 0;
    virtual int SelectionCount() const = 0;
    virtual void AddToSelection(TKGraphicControl *object) = 0;
    virtual void RemoveFromSelection(TKGraphicControl *object) = 0;
    virtual void ClearSelection() = 0;
    virtual TColor GripColor() const = 0;
    virtual TColor GripSecondaryColor() const = 0;

    // The clipboard commands of an object's own menu.
    virtual void ObjectClipboard(TKGraphicControl *object, ClipKind kind) = 0;
    // Reads a copy of the object onto the panel as its last child (a fresh "Component" name); null on failure.
    virtual TKGraphicControl *DuplicateObject(TKGraphicControl *object) = 0;
    // Re-attaches the panel's handlers to every object and gives each the panel's zoom as its ScaleFactor.
    virtual void RehookObjects() = 0;
};

class TKGraphicControl : public QObject, public Persistent {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(int Cursor READ Cursor WRITE SetCursor)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool Locked READ Locked WRITE SetLocked)
    Q_PROPERTY(bool Unselectable READ Unselectable WRITE SetUnselectable)
    Q_CLASSINFO("default:Tag", "0")
    Q_CLASSINFO("default:Cursor", "0")
    Q_CLASSINFO("type:Cursor", "TCursor")

public:
    explicit TKGraphicControl(QObject *owner = nullptr);
    ~TKGraphicControl() override;

    // the form whose components share one name space (not the Qt parent)
    QObject *Owner() const { return owner_; }
    void SetOwner(QObject *owner) { owner_ = owner; }
    // the design panel holding the object, or null
    LabelHost *Host() const;

    int Tag() const { return tag_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Cursor() const { return cursor_; }
    QString Hint() const { return hint_; }
    bool Locked() const { return locked_; }
    bool Unselectable() const { return unselectable_; }
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }

    void SetTag(int v) { tag_ = v; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    void SetCursor(int v) { cursor_ = v; }
    void SetHint(const QString &v) { hint_ = v; }
    void SetLocked(bool v);
    void SetUnselectable(bool v);
    // Sets all four bounds at once, held within the object bounds above; a change repaints and, unless loading,
    // runs BoundsChanged. At a zoom other than 1.0 the changed ones also carry over to the zoom-1.0 bounds.
    void SetBounds(int left, int top, int width, int height);

    float ScaleFactor() const { return scaleFactor_; }
    // Takes the current bounds as expressed at zoom f (an object just placed or pasted on a zoomed panel).
    void SetScaleFactor(float f);
    TRect LastBounds() const { return lastBounds_; }
    // The bounds at zoom 1.0 (left, top, right, bottom), kept exactly while the panel only zooms: they are what a
    // save writes, and the current bounds are these times ScaleFactor.
    TRect UnzoomedBounds() const { return Bounds(unzoomed_.Left, unzoomed_.Top, unzoomed_.Width, unzoomed_.Height); }
    // Sets the zoom-1.0 bounds and shows them at the current ScaleFactor.
    void SetUnzoomedBounds(int left, int top, int width, int height);

    // Persistent
    void SetLoading(bool loading) override { loading_ = loading; }
    bool IsLoading() const override { return loading_; }
    void AfterLoad() override { BuildPopupMenu(); }

    // Builds the context menu: the ten standard commands; descendants append theirs.
    virtual void BuildPopupMenu();
    // Paints the content in the object's own coordinates (0, 0 is its top-left corner).
    virtual void Paint(Canvas &canvas);
    virtual void BoundsChanged();
    virtual void UpdatePopupMenu() {}
    virtual void SetObjectFont(const TFont &font) {}
    virtual void AfterFontChange() {}
    virtual void NextLabel() {}
    virtual void ResetLabelCount() {}
    // Prints the object with the label's top-left corner at (X, Y) inches on the page.
    virtual void PrintOn(Report &report, double X, double Y) {}

    void NotifyChanged();
    // Draws the grips on the panel's canvas when the object is selected.
    void DrawSelectionGrips(Canvas &panelCanvas) const;
    void ApplyZoom(float factor);
    void CloneObject();
    void CenterVertically();
    void CenterHorizontally();
    // Repaints the object's area of the panel, grips included.
    void Invalidate();

    static QString TrimLeadingSpaces(const QString &text);
    static QString TrimTrailingSpaces(const QString &text);
    static QString TrimSpaces(const QString &text);

    PopupMenu &Menu() { return menu_; }
    const PopupMenu &Menu() const { return menu_; }
    // Runs when the selected object is double-clicked, with the panel as sender; unset by default.
    std::function<void(QObject *sender)> OnEdit;

protected:
    // A text with its ${Field} placeholders filled in from the host's merge record; as typed without one. Every
    // text object shows and prints its text through this.
    QString MergedText(const QString &text) const;
    // The canvas font for a font at the current zoom: size trunc(points × ScaleFactor) unless it is 1.0.
    CanvasFont ScaledFont(const TFont &font) const;

    // While one lives, the object's own fitting of its bounds to its content (done as it paints) stays out of its
    // zoom-1.0 bounds at other zooms; at 1.0 the content is fitted again.
    class FittingScope {
    public:
        explicit FittingScope(TKGraphicControl &object) : object_(object), was_(object.fitting_) { object.fitting_ = true; }
        ~FittingScope() { object_.fitting_ = was_; }
        FittingScope(const FittingScope &) = delete;
        FittingScope &operator=(const FittingScope &) = delete;
    private:
        TKGraphicControl &object_;
        bool was_;
    };

    PopupMenu menu_;
    MenuItemPtr lockedItem_;

private:
    QPointer<QObject> owner_;
    int tag_ = 0;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    int cursor_ = 0;
    QString hint_;
    bool locked_ = false;
    bool unselectable_ = false;
    float scaleFactor_ = 1.0f;
    struct {
        int Left = 0;
        int Top = 0;
        int Width = 0;
        int Height = 0;
    } unzoomed_;
    bool zooming_ = false;
    bool fitting_ = false;
    TRect lastBounds_;
    bool boundsCheck_ = false;
    bool loading_ = false;
};

} // namespace qm
