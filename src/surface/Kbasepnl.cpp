// TKBasePanel: painting, mouse and keyboard routing, selection by band, editing commands, zoom and printing.
#include "surface/Kbasepnl.h"

#include "files/LabelFile.h"
#include "platform/Clock.h"
#include "platform/Editors.h"
#include "platform/Messages.h"
#include "platform/Fonts.h"
#include "platform/Home.h"
#include "platform/QPainterCanvas.h"
#include "platform/Rounding.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qm {
namespace {

// 8 × 8 grid patterns, top row first: a 0 bit is a dot
constexpr quint8 kGrid4[8] = {0xFF, 0xFF, 0xDD, 0xFF, 0xFF, 0xFF, 0xDD, 0xFF};
// PaintBackground uses kGrid4 when the grid size is gs4x4 and this pattern for any other size.
constexpr quint8 kGrid8[8] = {0xFF, 0xFF, 0xDF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr TColor kGridColor = 32768;

// Orders the corners so Left ≤ Right and Top ≤ Bottom: {30, 40, 10, 5} becomes {10, 5, 30, 40}.
// The band stores the press point and the current point, which may lie either way round.
TRect Normalized(const TRect &r)
{
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
}

QCursor CursorFromSvg(const char *svg, int hotX, int hotY)
{
    // Renders the SVG into a transparent 32×32 ARGB image and makes a cursor with the given hot
    // spot from it.
    QSvgRenderer renderer{QByteArray(svg)};
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    renderer.render(&p);
    p.end();
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

// A menu caption as the name of the action it runs: without its access-key marker or closing dots.
QString ActionNameOf(const QString &caption)
{
    // Example: "&Paste..." gives "Paste".
    QString name = caption;
    name.remove(QLatin1Char('&'));
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name.trimmed();
}

// Dispatches a data menu onto a QMenu; an item's action is named by its caption, or by its submenu's
// ("Line Thickness" for "3 Point").
void FillQMenu(QMenu &menu, const MenuItem &level, TKBasePanel &panel, const QString &submenu = QString())
{
    // A leaf item is named after the outermost submenu above it, because a non-empty submenu name
    // is passed down unchanged to every deeper level.
    for (const auto &item : level.Items) {
        if (item->IsSeparator()) {
            menu.addSeparator();
            continue;
        }
        if (!item->Items.empty()) {
            QMenu *sub = menu.addMenu(item->Caption);
            sub->setEnabled(item->Enabled);
            FillQMenu(*sub, *item, panel, submenu.isEmpty() ? ActionNameOf(item->Caption) : submenu);
            continue;
        }
        QAction *action = menu.addAction(item->Caption);
        action->setEnabled(item->Enabled);
        if (item->Checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        const auto run = item->Action;
        const QString name = submenu.isEmpty() ? ActionNameOf(item->Caption) : submenu;
        // The QPointer guards the panel: if the panel is gone when the item fires, the naming is
        // skipped but the action still runs. The menu is the connection's context, so the
        // connection ends with the menu.
        QPointer<TKBasePanel> target(&panel);
        if (run)
            QObject::connect(action, &QAction::triggered, &menu, [run, name, target] {
                if (target)
                    target->NameAction(name);
                run();
            });
    }
}

} // namespace

const QCursor &HandGrabCursor()
{
    // Built once on first use and kept for the rest of the program. The hot spot lies at (15, 15)
    // in the 32-pixel image.
    static const QCursor cursor = CursorFromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">
<path d="M9 14 C9 10 13 10 13 13 L13 10 C13 7 17 7 17 10 L17 9 C17 6 21 6 21 9 L21 11 C21 8 25 8 25 11 L25 20
C25 26 21 29 16 29 C11 29 8 26 7 22 L5 17 C4 14 8 13 9 16 Z" fill="white" stroke="black" stroke-width="1.5"
stroke-linejoin="round"/></svg>)", 15, 15);
    return cursor;
}

const QCursor &HandPointCursor()
{
    static const QCursor cursor = CursorFromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">
<path d="M11 16 L11 4 C11 1 15 1 15 4 L15 13 C15 11 19 11 19 13 L19 14 C19 12 23 12 23 14 L23 15 C23 13 27 13 27 16
L27 23 C27 28 23 31 18 31 C13 31 10 28 9 25 L6 20 C5 17 9 16 11 19 Z" fill="white" stroke="black"
stroke-width="1.5" stroke-linejoin="round"/></svg>)", 13, 1);
    return cursor;
}

TKBasePanel::TKBasePanel(QWidget *parent, QObject *owner)
    : QWidget(parent), owner_(owner), handle_(*this), font_(std::make_unique<TFont>())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    resize(254, 96);
    // Effective grid steps of 1 keep dragging unsnapped until SetSnapToGrid(true) is called.
    handle_.SetSnapToGrid(false);
    BuildMenu();
    // The default popper shows a modal QMenu at the point mapped to screen coordinates. Popup only
    // calls it when it is set, so callers may replace or clear it.
    MenuPopper = [this](const PopupMenu &menu, const QPoint &pos) {
        QMenu qmenu(this);
        FillQMenu(qmenu, menu.Root, *this);
        qmenu.exec(mapToGlobal(pos));
    };
}

TKBasePanel::~TKBasePanel()
{
    // the clipboard lives as long as the main window's panel
    if (ownsClipboard_)
        QFile::remove(ClipboardFileName());
    // Deletes from a copy with objects_ already empty. Each delete fires the destroyed hook from
    // AddObject, which still drops the object from the selection; its objects_.removeOne then
    // finds nothing to change.
    const QList<TKGraphicControl *> objects = objects_;
    objects_.clear();
    for (auto *object : objects)
        delete object;
}

QObject *TKBasePanel::Owner() const
{
    // Falls back to the top-level window, and then to the panel itself, so callers always get an
    // owner.
    if (owner_)
        return owner_;
    return window() ? static_cast<QObject *>(window()) : const_cast<TKBasePanel *>(this);
}

void TKBasePanel::AddObject(TKGraphicControl *object)
{
    // Null or already added objects are ignored. The destroyed hook keeps objects_ and the
    // selection in step wherever an object is deleted, which is why a plain delete is enough in
    // DeleteSelection and RemoveObjectsOutside.
    if (!object || objects_.contains(object))
        return;
    object->setParent(this);
    if (!object->Owner())
        object->SetOwner(Owner());
    objects_.append(object);
    connect(object, &QObject::destroyed, this, [this, object] {
        handle_.RemoveFromSelection(object);
        objects_.removeOne(object);
        update();
    });
    update();
}

void TKBasePanel::BringObjectToFront(TKGraphicControl *object)
{
    // The name is recorded even when the object is not in the list. Because NameAction keeps the
    // first name, a name set earlier by the caller takes precedence.
    NameAction(QStringLiteral("Bring To Front"));
    if (objects_.removeOne(object)) {
        objects_.append(object);
        update();
    }
}

void TKBasePanel::SendObjectToBack(TKGraphicControl *object)
{
    NameAction(QStringLiteral("Send To Back"));
    if (objects_.removeOne(object)) {
        objects_.prepend(object);
        update();
    }
}

void TKBasePanel::FireLabelChanged()
{
    // Suppressed while SetZoom runs, so size changes caused by zooming are not reported as edits
    // to the label.
    if (!zoomChanging_ && LabelChangedEvent)
        LabelChangedEvent(this);
}

void TKBasePanel::PostRefitRequest()
{
    // answered after the current input event, like a posted message
    QMetaObject::invokeMethod(this, [this] { handle_.FitToSelection(); }, Qt::QueuedConnection);
}

void TKBasePanel::InvalidateRect(const TRect &r)
{
    // TRect edges become QRect position and size.
    update(QRect(r.Left, r.Top, r.width(), r.height()));
}

QString TKBasePanel::ClipboardFileName()
{
    return WritableFile(QStringLiteral("Clipbrd.tmp"));
}

void TKBasePanel::ObjectClipboard(TKGraphicControl *object, ClipKind kind)
{
    // If the object is selected, the whole selection is cut, copied or deleted. Otherwise Copy and
    // Cut save just this object, and a failed save shows the error and leaves the object in place.
    // Cut and Delete then drop the object from the selection (a no-op if it was not selected) and
    // delete it.
    if (kind != ClipKind::Copy)
        NameAction(kind == ClipKind::Cut ? QStringLiteral("Cut") : QStringLiteral("Delete"));
    if (IsSelected(object)) {
        if (kind == ClipKind::Cut)
            CutSelection();
        else if (kind == ClipKind::Copy)
            CopySelection();
        else
            DeleteSelection();
        return;
    }
    if (kind != ClipKind::Delete) {
        try {
            TKLabelObjectFiler().SaveObject(object, ClipboardFileName());
        } catch (const std::exception &e) {
            Messages::Get().Error(QString::fromUtf8(e.what()));
            return;
        }
    }
    if (kind == ClipKind::Copy)
        return;
    FireLabelChanged();
    handle_.RemoveFromSelection(object);
    delete object;
}

TKGraphicControl *TKBasePanel::DuplicateObject(TKGraphicControl *object)
{
    NameAction(QStringLiteral("Clone"));
    try {
        // Shows the error and returns null if the filer throws.
        return TKLabelObjectFiler().DuplicateObject(object, Owner(), *this);
    } catch (const std::exception &e) {
        Messages::Get().Error(QString::fromUtf8(e.what()));
        return nullptr;
    }
}

bool TKBasePanel::CopySelection()
{
    try {
        // Writes the selection, even an empty one, to the clipboard file. It returns false on
        // failure, so CutSelection keeps the objects.
        TKLabelObjectFiler().SaveSelection(handle_.Selection(), ClipboardFileName());
        return true;
    } catch (const std::exception &e) {
        Messages::Get().Error(QString::fromUtf8(e.what()));
        return false;
    }
}

void TKBasePanel::CutSelection()
{
    // nothing is deleted when the copy could not be written
    NameAction(QStringLiteral("Cut"));
    if (CopySelection())
        DeleteSelection();
}

void TKBasePanel::PasteObjects()
{
    const std::int64_t now = TickCount();
    // A paste within 1000 ticks of the end of the last one is dropped. Setting lastPasteTime_
    // before the work means a second paste reached through processEvents during this one is also
    // dropped.
    if (lastPasteTime_ != 0 && now - lastPasteTime_ < 1000)
        return; // one key press can arrive twice
    if (lastPasteTime_ == 0)
        lastPasteTime_ = now;
    NameAction(QStringLiteral("Paste"));
    try {
        TKLabelObjectFiler().PasteObjects(Owner(), *this, ClipboardFileName());
    } catch (const std::exception &e) {
        Messages::Get().Error(QString::fromUtf8(e.what()));
    }
    // Every object, the new ones included, is given the current zoom factor.
    RehookObjects();
    FireLabelChanged();
    QCoreApplication::processEvents();
    // Stamped after the paste work, so a slow paste does not use up the 1000-tick window.
    lastPasteTime_ = TickCount();
}

void TKBasePanel::RehookObjects()
{
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        (*it)->SetScaleFactor(zoomFactor_);
}

void TKBasePanel::SetDrawOutline(bool v)
{
    if (v != drawOutline_) {
        drawOutline_ = v;
        update();
    }
}

void TKBasePanel::SetPicture(const QImage &picture)
{
    picture_ = picture;
    update();
}

void TKBasePanel::SetColorPicture(const QImage &picture)
{
    colorPicture_ = picture;
    update();
}

void TKBasePanel::SetShape(TLabelShapeType v)
{
    if (v != shape_) {
        shape_ = v;
        update();
    }
}

void TKBasePanel::SetGridSize(TGridSize v)
{
    if (v == gridSize_)
        return;
    gridSize_ = v;
    // gs4x4 gives a step of 4 and every other size a step of 8. The handle adopts the step as its
    // effective step only while snapping is on.
    const int step = v == gs4x4 ? 4 : 8;
    handle_.SetGridX(step);
    handle_.SetGridY(step);
    update();
}

void TKBasePanel::SetShowGrid(bool v)
{
    if (v != showGrid_) {
        showGrid_ = v;
        update();
    }
}

void TKBasePanel::SetSnapToGrid(bool v)
{
    if (v == snapToGrid_)
        return;
    snapToGrid_ = v;
    // handle_.SetSnapToGrid copies the handle's current grid into the effective steps. The SetGrid
    // calls that follow then bring the grid in line with gridSize_.
    handle_.SetSnapToGrid(v);
    if (v) {
        const int step = gridSize_ == gs4x4 ? 4 : 8;
        handle_.SetGridX(step);
        handle_.SetGridY(step);
    }
}

// ---- painting

void TKBasePanel::PaintBackground(Canvas &canvas)
{
    // The background is painted in this order: white fill, the two pictures clipped to the label
    // shape, the dotted outline, and then the grid.
    const int w = width();
    const int h = height();
    CanvasBrush white;
    canvas.SetBrush(white);
    canvas.FillRect({0, 0, w, h});

    const TRect shapeRect{0, 0, w + 1, h + 1};
    // The label shape is a rectangle, a rectangle with 24-pixel rounded corners, or otherwise an
    // ellipse.
    const Region shape = shape_ == lsRectangle ? Region::Rect(shapeRect)
        : shape_ == lsRoundRect              ? Region::RoundRect(shapeRect, 24, 24)
                                             : Region::Ellipse(shapeRect);
    // picture_ is drawn first and colorPicture_ over it, each stretched to the whole panel. A null
    // image is skipped.
    for (const QImage *layer : {&picture_, &colorPicture_}) {
        if (layer->isNull())
            continue;
        canvas.SelectClipRegion(shape);
        canvas.StretchBlt(0, 0, w, h, *layer, 0, 0, layer->width(), layer->height(), SRCCOPY);
        canvas.ClearClip();
    }
    if (drawOutline_) {
        CanvasPen dotted;
        dotted.Style = psDot;
        canvas.SetPen(dotted);
        CanvasBrush clear;
        clear.Style = bsClear;
        canvas.SetBrush(clear);
        if (shape_ == lsRectangle)
            canvas.Rectangle(0, 0, w, h);
        else if (shape_ == lsRoundRect)
            canvas.RoundRect(0, 0, w, h, 24, 24);
        else
            canvas.Ellipse(0, 0, w, h);
    }
    if (showGrid_) {
        canvas.SelectClipRegion(shape);
        CanvasBrush pattern;
        pattern.HasPattern = true;
        // The grid's pattern brush is combined with PATAND over what is already painted, so only
        // the pattern's dots change pixels, and only inside the shape.
        std::copy(std::begin(gridSize_ == gs4x4 ? kGrid4 : kGrid8), std::end(gridSize_ == gs4x4 ? kGrid4 : kGrid8),
                  pattern.Pattern);
        canvas.SetBrush(pattern);
        canvas.SetTextColor(kGridColor);
        canvas.SetBkColor(clWhite);
        canvas.PatBlt(0, 0, w, h, PATAND);
        canvas.ClearClip();
    }
}

void TKBasePanel::Render(QImage &image, qreal ratio)
{
    // A ratio outside 1 to 8 falls back to 1.0, and so does NaN, because NaN fails both
    // comparisons.
    if (!(ratio >= 1.0 && ratio <= 8.0))
        ratio = 1.0;
    // whole device pixels covering the panel; a fractional ratio rounds up
    const QSize pixels(static_cast<int>(std::ceil(width() * ratio - 1e-6)),
                       static_cast<int>(std::ceil(height() * ratio - 1e-6)));
    // The background (white, pictures, outline, grid) changes seldom: it is painted again only when something it
    // is painted from did, and the panel starts from a copy of it.
    QByteArray key;
    {
        QDataStream out(&key, QIODevice::WriteOnly);
        // The key records everything the background is painted from. QImage::cacheKey changes
        // whenever a picture's contents change.
        out << size() << pixels << ratio << ScreenPPI() << int(shape_) << drawOutline_ << showGrid_ << int(gridSize_)
            << picture_.cacheKey() << colorPicture_.cacheKey();
    }
    if (background_.isNull() || key != backgroundKey_) {
        QImage layer(pixels, QImage::Format_RGB32);
        layer.setDevicePixelRatio(ratio);
        QPainter painter(&layer);
        QPainterCanvas canvas(&painter, ScreenPPI(), ScreenPPI());
        PaintBackground(canvas);
        painter.end();
        background_ = layer;
        backgroundKey_ = key;
    }
    image = background_; // shared until the painter below makes it the image's own
    QPainter painter(&image);
    // Objects are painted in list order, so later ones appear on top. Each is translated to its
    // own origin and clipped to its bounds, and an object with no width or height is skipped.
    for (auto *object : objects_) {
        const TRect b = object->BoundsRect();
        if (b.width() <= 0 || b.height() <= 0)
            continue;
        painter.save();
        painter.translate(b.Left, b.Top);
        painter.setClipRect(0, 0, b.width(), b.height());
        {
            QPainterCanvas canvas(&painter, ScreenPPI(), ScreenPPI());
            object->Paint(canvas);
        }
        painter.restore();
    }
    QPainterCanvas canvas(&painter, ScreenPPI(), ScreenPPI());
    // Grips are drawn after all objects, so no object covers them.
    for (auto *object : handle_.Selection())
        object->DrawSelectionGrips(canvas);

    // band and outlines: a white dotted pen in exclusive-or mode, no fill
    CanvasPen xorPen;
    xorPen.Color = clWhite;
    xorPen.Style = psDot;
    xorPen.Mode = pmXor;
    CanvasBrush clear;
    clear.Style = bsClear;
    const auto outline = [&](const TRect &r) {
        canvas.SetPen(xorPen);
        canvas.SetBrush(clear);
        canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    };
    // The band, the drag outline and the nudge outline are drawn last, over everything else.
    if (banding_)
        outline(BandRect());
    const TRect drag = handle_.DragOutlineRect();
    if (!drag.isZero())
        outline(drag);
    if (handle_.Nudging())
        outline(handle_.NudgeRect());
}

void TKBasePanel::paintEvent(QPaintEvent *)
{
    // Checked before rendering, so listeners hear of a new scale before the buffer is painted at
    // it.
    CheckDevicePixelRatio();
    // drawn at the screen's own resolution, so the design is as sharp as the rest of the window
    Render(buffer_, devicePixelRatioF());
    QPainter p(this);
    p.drawImage(0, 0, buffer_);
}

bool TKBasePanel::event(QEvent *e)
{
    // the window moved to another screen, perhaps of another scale
    if (e->type() == QEvent::ScreenChangeInternal && CheckDevicePixelRatio())
        update();
    return QWidget::event(e);
}

bool TKBasePanel::CheckDevicePixelRatio()
{
    const qreal ratio = devicePixelRatioF();
    // Returns true only on a change, so DevicePixelRatioChangedEvent fires once per change.
    if (ratio == shownRatio_)
        return false;
    shownRatio_ = ratio;
    if (DevicePixelRatioChangedEvent)
        DevicePixelRatioChangedEvent();
    return true;
}

// ---- mouse routing

TKGraphicControl *TKBasePanel::ObjectAtPoint(int x, int y) const
{
    // Searches from the end of the list, so the topmost painted object under the point wins.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        if ((*it)->BoundsRect().contains(x, y))
            return *it;
    return nullptr;
}

void TKBasePanel::mousePressEvent(QMouseEvent *e)
{
    const TPanelInputScope input(*this);
    lastModifiers_ = e->modifiers();
    const int x = qRound(e->position().x());
    const int y = qRound(e->position().y());
    // A press goes to the handle if it is shown and enabled, then to the topmost object, then to
    // the panel. capture_ records the choice, so moves and the release reach the same target even
    // when the pointer leaves it. Coordinates are passed relative to the handle or the object.
    if (handle_.Contains(x, y) && handle_.Enabled()) {
        capture_ = Capture::Handle;
        handle_.MouseDown(e->button(), e->modifiers(), x - handle_.Left(), y - handle_.Top());
    } else if (auto *object = ObjectAtPoint(x, y)) {
        capture_ = Capture::Object;
        captureObject_ = object;
        ObjectMouseDown(object, e->button(), e->modifiers(), x - object->Left(), y - object->Top());
    } else {
        capture_ = Capture::Panel;
        PanelMouseDown(e->button(), x, y);
    }
}

void TKBasePanel::mouseMoveEvent(QMouseEvent *e)
{
    lastModifiers_ = e->modifiers();
    const int x = qRound(e->position().x());
    const int y = qRound(e->position().y());
    // whoever holds the mouse sets the cursor, so the pointer counts as over it
    switch (capture_) {
    case Capture::Handle:
        hover_ = Hover::Handle;
        handle_.MouseMove(e->buttons(), e->modifiers(), x - handle_.Left(), y - handle_.Top());
        return;
    case Capture::Object:
        // The captured object may have been deleted since the press, for example from its menu.
        // contains compares only pointer values, and the panel takes the moves instead.
        if (objects_.contains(captureObject_)) {
            hover_ = Hover::Object;
            ObjectMouseMove(captureObject_, e->buttons(), e->modifiers(), x - captureObject_->Left(), y - captureObject_->Top());
            return;
        }
        hover_ = Hover::None;
        PanelMouseMove(x, y);
        return;
    case Capture::Panel:
        hover_ = Hover::None;
        PanelMouseMove(x, y);
        return;
    case Capture::None:
        break;
    }
    // Without a capture the hover target is found again on each move. When it changes, PointerLeft
    // resets the cursor that the old target set.
    const bool overHandle = handle_.Contains(x, y) && handle_.Enabled();
    TKGraphicControl *object = overHandle ? nullptr : ObjectAtPoint(x, y);
    const Hover now = overHandle ? Hover::Handle : object ? Hover::Object : Hover::None;
    if (now != hover_)
        PointerLeft(hover_);
    hover_ = now;
    if (overHandle)
        handle_.MouseMove(e->buttons(), e->modifiers(), x - handle_.Left(), y - handle_.Top());
    else if (object)
        ObjectMouseMove(object, e->buttons(), e->modifiers(), x - object->Left(), y - object->Top());
    else
        PanelMouseMove(x, y);
}

void TKBasePanel::PointerLeft(Hover from)
{
    if (from == Hover::Object)
        SetCursorShape(pointing_ ? QCursor(Qt::ArrowCursor) : QCursor(Qt::CrossCursor));
    else if (from == Hover::Handle)
        handle_.MouseLeave();
}

void TKBasePanel::mouseReleaseEvent(QMouseEvent *e)
{
    const TPanelInputScope input(*this);
    lastModifiers_ = e->modifiers();
    const int x = qRound(e->position().x());
    const int y = qRound(e->position().y());
    const Capture target = capture_;
    capture_ = Capture::None;
    // A captured release goes to the capturer. Without a capture, the release is routed by
    // position, the way a press would be.
    if (target == Capture::Handle || (target == Capture::None && handle_.Contains(x, y) && handle_.Enabled())) {
        handle_.MouseUp(e->button(), e->modifiers(), x - handle_.Left(), y - handle_.Top());
    } else if (target == Capture::Object && objects_.contains(captureObject_)) {
        ObjectMouseUp(captureObject_, e->button(), e->modifiers(), x - captureObject_->Left(), y - captureObject_->Top());
    } else if (target == Capture::None) {
        if (auto *object = ObjectAtPoint(x, y))
            ObjectMouseUp(object, e->button(), e->modifiers(), x - object->Left(), y - object->Top());
        else
            PanelMouseUp(x, y);
    } else {
        PanelMouseUp(x, y);
    }
    // Cleared so that no pointer to a possibly deleted object outlives the gesture.
    captureObject_ = nullptr;
}

void TKBasePanel::mouseDoubleClickEvent(QMouseEvent *e)
{
    const TPanelInputScope input(*this);
    lastModifiers_ = e->modifiers();
    const int x = qRound(e->position().x());
    const int y = qRound(e->position().y());
    if (handle_.Contains(x, y) && handle_.Enabled()) {
        // A double click also sets the capture, so the release that follows it goes to the same
        // target.
        capture_ = Capture::Handle;
        handle_.DblClick(x, y);
    } else if (auto *object = ObjectAtPoint(x, y)) {
        capture_ = Capture::Object;
        captureObject_ = object;
        ObjectDblClick(object, x, y);
    }
}

void TKBasePanel::leaveEvent(QEvent *)
{
    hover_ = Hover::None;
    if (!handle_.Dragging())
        SetCursorShape(pointing_ ? QCursor(Qt::ArrowCursor) : QCursor(Qt::CrossCursor));
}

void TKBasePanel::SetCursorShape(const QCursor &cursor)
{
    setCursor(cursor);
}

void TKBasePanel::DeliverPassedOn(Qt::MouseButton button, bool press, int x, int y)
{
    // no key-state flags travel with a passed-on click
    if (auto *object = ObjectAtPoint(x, y)) {
        // x and y arrive in panel pixels and are made relative to the object before delivery.
        if (press)
            ObjectMouseDown(object, button, Qt::NoModifier, x - object->Left(), y - object->Top());
        else
            ObjectMouseUp(object, button, Qt::NoModifier, x - object->Left(), y - object->Top());
    } else if (press) {
        PanelMouseDown(button, x, y);
    } else {
        PanelMouseUp(x, y);
    }
}

void TKBasePanel::PanelMouseDown(Qt::MouseButton button, int x, int y)
{
    // A left press on empty panel starts a band at the point. Any other button opens the panel's
    // menu.
    if (button == Qt::LeftButton) {
        band_ = {x, y, x, y};
        banding_ = true;
        SetCursorShape(HandPointCursor());
        update();
        return;
    }
    Popup(menu_, x, y);
}

void TKBasePanel::PanelMouseMove(int x, int y)
{
    if (!banding_)
        return;
    SetCursorShape(HandPointCursor());
    const TRect before = BandRect();
    band_.Right = x;
    band_.Bottom = y;
    const TRect after = BandRect();
    // Invalidates the union of the old and new bands, grown by 1 on the left and top and 2 on the
    // right and bottom, which covers the old dotted rectangle.
    InvalidateRect({std::min(before.Left, after.Left) - 1, std::min(before.Top, after.Top) - 1,
                    std::max(before.Right, after.Right) + 2, std::max(before.Bottom, after.Bottom) + 2});
}

void TKBasePanel::PanelMouseUp(int x, int y)
{
    if (banding_) {
        TRect r = band_;
        // When the band was dragged leftward, Right takes the start and Left the release x.
        // Example: a press at 50 with release x 20 gives 20..50.
        if (r.Left > r.Right) {
            r.Right = r.Left;
            r.Left = x;
        }
        if (r.Top > r.Bottom) {
            r.Bottom = r.Top;
            r.Top = y;
        }
        InvalidateRect({r.Left - 1, r.Top - 1, r.Right + 2, r.Bottom + 2});
        banding_ = false;
        // In pointing mode the band selects the objects it touches. lastModifiers_ comes from the
        // release event, so Shift held at release decides between toggling and replacing. In
        // drawing mode the band becomes a new object instead.
        if (pointing_) {
            SelectInRect(r, lastModifiers_);
            update();
        } else {
            CreateObjectInRect(r);
            if (DroppedObjectEvent)
                DroppedObjectEvent(r);
        }
    }
    if (pointing_)
        SetCursorShape(QCursor(Qt::ArrowCursor));
}

TRect TKBasePanel::BandRect() const
{
    return banding_ ? Normalized(band_) : TRect{};
}

void TKBasePanel::ObjectMouseDown(TKGraphicControl *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    const int px = x + sender->Left();
    const int py = y + sender->Top();
    // In drawing mode, or on an unselectable object, the press acts like one on empty panel and
    // starts a band.
    if (!pointing_ || sender->Unselectable()) {
        PanelMouseDown(button, px, py);
        return;
    }
    // Without Shift the selection is replaced. AddToSelection also captures the mouse for the
    // handle, so the same press can go on to drag.
    if (!(shift & Qt::ShiftModifier))
        handle_.ClearSelection();
    handle_.AddToSelection(sender);
    update();
    if (handle_.SelectionCount() == 1 && button == Qt::RightButton)
        Popup(sender->Menu(), px, py);
}

void TKBasePanel::ObjectMouseMove(QObject *sender, Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y)
{
    int px = x;
    int py = y;
    if (auto *object = qobject_cast<TKGraphicControl *>(sender)) {
        px += object->Left();
        py += object->Top();
        if (pointing_)
            SetCursorShape(HandPointCursor());
    }
    PanelMouseMove(px, py);
}

void TKBasePanel::ObjectMouseUp(QObject *sender, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    int px = x;
    int py = y;
    if (auto *object = qobject_cast<TKGraphicControl *>(sender)) {
        px += object->Left();
        py += object->Top();
    }
    PanelMouseUp(px, py);
}

void TKBasePanel::ObjectDblClick(QObject *sender, int x, int y)
{
    // A null sender means the handle, with x and y in panel coordinates. With one object selected,
    // a double click runs the object's OnEdit if it has one and shows its menu otherwise. With
    // several objects selected nothing happens.
    if (sender == nullptr) {
        // the handle
        if (handle_.SelectionCount() > 1)
            return;
        if (auto *object = handle_.ObjectAt(x, y)) {
            if (object->OnEdit) {
                NameAction(QStringLiteral("Edit"));
                object->OnEdit(this);
            } else {
                Popup(object->Menu(), x, y);
            }
        }
    } else if (auto *object = qobject_cast<TKGraphicControl *>(sender)) {
        Popup(object->Menu(), x, y);
    }
}

void TKBasePanel::HandleMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (!pointing_) {
        PanelMouseDown(button, x, y);
        return;
    }
    // Without Shift, a press inside the handle only lets the handle drag.
    if (!(shift & Qt::ShiftModifier))
        return;
    // Shift+click on a selected object takes it out of the selection
    QList<TKGraphicControl *> keep = handle_.Selection();
    handle_.ClearSelection();
    QCoreApplication::processEvents();
    // Every selected object whose bounds contain the point is dropped, not just the top one.
    // Example: with A and B selected and the point inside B only, A stays. The rest are added
    // again one by one so the handle regrows around them.
    keep.removeIf([x, y](TKGraphicControl *o) { return o->BoundsRect().contains(x, y); });
    for (auto *object : keep)
        handle_.AddToSelection(object);
    QCoreApplication::processEvents();
    update();
}

void TKBasePanel::Popup(const PopupMenu &menu, int x, int y)
{
    // The menu is refreshed before it is shown. With no MenuPopper set, nothing appears.
    menu.Refresh();
    if (MenuPopper)
        MenuPopper(menu, QPoint(x, y));
}

// ---- keyboard

void TKBasePanel::keyPressEvent(QKeyEvent *e)
{
    const TPanelInputScope input(*this);
    // While the handle is shown and enabled it takes the keys, and it forwards them to
    // PanelKeyDown itself.
    if (handle_.Visible() && handle_.Enabled())
        handle_.KeyDown(e->key(), e->modifiers());
    else
        PanelKeyDown(e->key(), e->modifiers());
}

void TKBasePanel::keyReleaseEvent(QKeyEvent *e)
{
    // Auto-repeat releases are ignored, so holding an arrow key gives one KeyUp and one applied
    // nudge.
    if (e->isAutoRepeat())
        return;
    const TPanelInputScope input(*this);
    handle_.KeyUp();
}

void TKBasePanel::PanelKeyDown(int key, Qt::KeyboardModifiers shift)
{
    // Any Ctrl combination stops here, so Ctrl+Delete does not delete.
    if (shift & Qt::ControlModifier) {
        if (key == Qt::Key_C)
            CopySelection();
        else if (key == Qt::Key_V)
            PasteObjects();
        else if (key == Qt::Key_X)
            CutSelection();
        return;
    }
    if (key == Qt::Key_Delete)
        DeleteSelection();
}

// ---- commands

void TKBasePanel::SelectInRect(const TRect &r, Qt::KeyboardModifiers shift)
{
    // With Shift, objects touched by the band toggle: selected ones leave the selection and the
    // others join it. Without Shift only the touched objects are selected. They are visited from
    // the top of the paint order down.
    const bool shiftHeld = shift & Qt::ShiftModifier;
    QList<TKGraphicControl *> list = shiftHeld ? handle_.Selection() : QList<TKGraphicControl *>{};
    handle_.ClearSelection();
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        TKGraphicControl *object = *it;
        if (!RectsTouch(object->BoundsRect(), r))
            continue;
        if (shiftHeld && list.contains(object))
            list.removeOne(object);
        else
            list.append(object);
    }
    for (auto *object : list)
        handle_.AddToSelection(object);
}

void TKBasePanel::SetMergeRecord(const TMergeRecord *record)
{
    if (record == mergeRecord_)
        return;
    mergeRecord_ = record;
    // A merge record change repaints the panel except while printing.
    if (!printing_)
        update();
}

void TKBasePanel::PrintObjects(Report &report, double X, double Y)
{
    for (auto *object : objects_)
        object->PrintOn(report, X, Y);
}

void TKBasePanel::PullObjectsInside()
{
    handle_.ClearSelection();
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        TKGraphicControl *object = *it;
        // An object whose top or left lies beyond height - 10 or width - 20 is moved back to that
        // line. Its other coordinates are unchanged.
        if (object->Top() > height() - 10)
            object->SetTop(height() - 10);
        if (object->Left() > width() - 20)
            object->SetLeft(width() - 20);
    }
}

void TKBasePanel::RemoveObjectsOutside()
{
    handle_.ClearSelection();
    // Iterates a copy because each delete removes the object from objects_ through the destroyed
    // hook. An object is removed if it starts beyond the margin or has no width or height.
    const QList<TKGraphicControl *> objects = objects_;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        TKGraphicControl *object = *it;
        if (object->Top() > height() - kOutsideMargin || object->Left() > width() - kOutsideMargin || object->Width() < 1
            || object->Height() < 1) {
            NameAction(QStringLiteral("Remove Objects Outside"));
            delete object;
        }
    }
}

void TKBasePanel::SetZoom(float f)
{
    if (f == zoomFactor_)
        return;
    zoomChanging_ = true;
    // A zero factor is replaced by 1.0, so the 1.0f / zoomFactor_ below never divides by zero.
    if (zoomFactor_ * 10 == 0)
        zoomFactor_ = 1.0f;
    // The size at zoom 1.0 is kept while only the zoom changes, so that zooming about and back gives the label's
    // own size again; a size set since the last zoom is taken back to 1.0 with the zoom arithmetic.
    const auto scaled = [](const QSize &s, float r) {
        return QSize(static_cast<int>(Round(static_cast<float>(s.width() * r))),
                     static_cast<int>(Round(static_cast<float>(s.height() * r))));
    };
    // Example: 254×96 zoomed to 1.5 becomes 381×144, and zooming back to 1.0 restores 254×96
    // exactly. If the panel was resized to 400×150 at zoom 2.0, the size at zoom 1.0 becomes
    // 200×75.
    if (size() != zoomedSize_)
        unzoomedSize_ = zoomFactor_ == 1.0f ? size() : scaled(size(), 1.0f / zoomFactor_);
    resize(f == 1.0f ? unzoomedSize_ : scaled(unzoomedSize_, f));
    zoomedSize_ = size();
    zoomFactor_ = f;
    for (auto *object : objects_)
        object->ApplyZoom(f);
    // Events are processed while zoomChanging_ is still set, so label-changed notices caused by
    // the zoom are suppressed.
    QCoreApplication::processEvents();
    zoomChanging_ = false;
    update();
}

void TKBasePanel::PlaceNewObject(TKGraphicControl *object, const TRect &r)
{
    AddObject(object);
    object->setObjectName(UniqueObjectName(QStringLiteral("Special")));
    // The band is widened to at least 10×15, so a plain click in drawing mode gives an object 10
    // wide and 15 high.
    int w = r.Right - r.Left;
    int h = r.Bottom - r.Top;
    if (w < 10)
        w = 10;
    if (h < 15)
        h = 15;
    object->SetBounds(r.Left, r.Top, w, h);
    object->SetScaleFactor(zoomFactor_);
    FireLabelChanged();
    QCoreApplication::processEvents();
}

QString TKBasePanel::UniqueObjectName(const QString &prefix) const
{
    const QObject *owner = Owner();
    // A name counts as taken if the owner has it, if any descendant of the owner has it (findChild
    // searches recursively), or if a panel object has it. An empty string comes back when Special1
    // through Special1000 are all taken.
    for (int n = 1; n <= 1000; ++n) {
        const QString name = prefix + QString::number(n);
        const bool taken = owner->objectName() == name || owner->findChild<QObject *>(name) != nullptr
            || std::any_of(objects_.begin(), objects_.end(), [&](const TKGraphicControl *o) { return o->objectName() == name; });
        if (!taken)
            return name;
    }
    return {};
}

void TKBasePanel::DeleteAllObjects()
{
    handle_.ClearSelection();
    // Deletes from a copy, working back from the end of the list; the destroyed hook shrinks
    // objects_ as it goes.
    const QList<TKGraphicControl *> objects = objects_;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        delete *it;
}

bool TKBasePanel::HasComplexObjects() const
{
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        const QByteArray name = (*it)->metaObject()->className();
        // Matches the class name by its ending; any single match gives true.
        if (name.endsWith("TSuperShape") || name.endsWith("TKSuperText"))
            return true;
    }
    return false;
}

void TKBasePanel::NextLabelAll()
{
    for (auto *object : objects_)
        object->NextLabel();
}

void TKBasePanel::ResetLabelCountAll()
{
    for (auto *object : objects_)
        object->ResetLabelCount();
}

void TKBasePanel::DeleteSelection()
{
    NameAction(QStringLiteral("Delete"));
    // Walks the indices backwards, so removing one object never shifts an index still to be
    // visited. FireLabelChanged fires once per deleted object.
    for (int i = handle_.SelectionCount() - 1; i >= 0; --i) {
        TKGraphicControl *object = handle_.SelectedObject(i);
        handle_.RemoveFromSelection(object);
        delete object;
        FireLabelChanged();
    }
}

void TKBasePanel::AlignLeft()
{
    NameAction(QStringLiteral("Align Left"));
    if (!handle_.SelectionCount())
        return;
    FireLabelChanged();
    // m starts at the panel width, so if every object starts beyond the right edge, they all move
    // to it. Locked objects move too. Example: lefts 30, 12 and 50 all become 12.
    int m = width();
    for (auto *o : handle_.Selection())
        m = std::min(m, o->Left());
    for (auto *o : handle_.Selection())
        o->SetLeft(m);
    update();
}

void TKBasePanel::AlignRight()
{
    NameAction(QStringLiteral("Align Right"));
    if (!handle_.SelectionCount())
        return;
    FireLabelChanged();
    // Aligns right edges to the furthest one. Example: objects at left 10, width 20 and left 40,
    // width 5 give m = 45, so the first moves to left 25.
    int m = 0;
    for (auto *o : handle_.Selection())
        m = std::max(m, o->Left() + o->Width());
    for (auto *o : handle_.Selection())
        o->SetLeft(m - o->Width());
    update();
}

void TKBasePanel::AlignTops()
{
    NameAction(QStringLiteral("Align Tops"));
    if (!handle_.SelectionCount())
        return;
    FireLabelChanged();
    int m = height();
    for (auto *o : handle_.Selection())
        m = std::min(m, o->Top());
    for (auto *o : handle_.Selection())
        o->SetTop(m);
    update();
}

void TKBasePanel::AlignBottoms()
{
    NameAction(QStringLiteral("Align Bottoms"));
    if (!handle_.SelectionCount())
        return;
    FireLabelChanged();
    int m = 0;
    for (auto *o : handle_.Selection())
        m = std::max(m, o->Top() + o->Height());
    for (auto *o : handle_.Selection())
        o->SetTop(m - o->Height());
    update();
}

void TKBasePanel::LockAll(bool locked)
{
    NameAction(locked ? QStringLiteral("Lock All") : QStringLiteral("Unlock All"));
    // Only objects whose lock state differs are changed.
    for (auto *o : objects_)
        if (o->Locked() != locked)
            o->SetLocked(locked);
}

void TKBasePanel::MarkAllSelectable(bool selectable)
{
    NameAction(selectable ? QStringLiteral("Mark All Selectable") : QStringLiteral("Mark All Unselectable"));
    for (auto *o : objects_)
        o->SetUnselectable(!selectable);
}

void TKBasePanel::SelectAll()
{
    if (objects_.isEmpty())
        return;
    handle_.ClearSelection();
    // Objects join the selection in paint order, and each one grows the handle.
    for (auto *o : objects_)
        handle_.AddToSelection(o);
}

void TKBasePanel::ChooseFont()
{
    if (!handle_.SelectionCount())
        return;
    // The dialog starts from the panel's own font. If it is cancelled nothing changes, and the
    // action is named only after a font is accepted.
    TFont font;
    font.Assign(*font_);
    if (!Editors::Get().ChooseFont(font))
        return;
    NameAction(QStringLiteral("Font"));
    for (auto *o : handle_.Selection())
        o->SetObjectFont(font);
    update();
}

void TKBasePanel::NameAction(const QString &name)
{
    // The first name since the last TakeActionName wins, so a command is not renamed by the
    // helpers it calls. Cut keeps "Cut" even though DeleteSelection names "Delete".
    if (actionName_.isEmpty())
        actionName_ = name;
}

QString TKBasePanel::TakeActionName()
{
    // Hands back the pending name and empties it, so the next action can name itself.
    return std::exchange(actionName_, QString());
}

void TKBasePanel::SetObjectOrder(const QList<TKGraphicControl *> &order)
{
    // The order must have the same size as objects_, and each entry must already be on the panel;
    // otherwise the call does nothing.
    if (order.size() != objects_.size())
        return;
    for (auto *object : order)
        if (!objects_.contains(object))
            return;
    objects_ = order;
    update();
}

TPanelInputScope::TPanelInputScope(TKBasePanel &panel) : panel_(panel)
{
    // Brackets an input event: InputStarted runs when the scope is built and InputFinished when it
    // ends, each only if set.
    if (panel_.InputStarted)
        panel_.InputStarted();
}

TPanelInputScope::~TPanelInputScope()
{
    if (panel_.InputFinished)
        panel_.InputFinished();
}

void TKBasePanel::BuildMenu()
{
    menu_ = PopupMenu{};
    auto front = menu_.Add(QStringLiteral("Bring To Front"), [this] {
        if (handle_.SelectionCount())
            handle_.BringSelectionToFront();
        FireLabelChanged();
    });
    // "Send To Back" clears the selection afterwards, while "Bring To Front" keeps it. Both report
    // a label change even with no selection.
    auto back = menu_.Add(QStringLiteral("Send To Back"), [this] {
        if (handle_.SelectionCount()) {
            handle_.SendSelectionToBack();
            handle_.ClearSelection();
        }
        FireLabelChanged();
    });
    menu_.Add(QStringLiteral("-"));
    auto cut = menu_.Add(QStringLiteral("Cut"), [this] { CutSelection(); });
    auto copy = menu_.Add(QStringLiteral("Copy"), [this] { CopySelection(); });
    auto paste = menu_.Add(QStringLiteral("Paste"), [this] { PasteObjects(); });
    menu_.Add(QStringLiteral("-"));
    auto del = menu_.Add(QStringLiteral("Delete"), [this] { DeleteSelection(); });
    menu_.Add(QStringLiteral("-"));
    auto alignLeft = menu_.Add(QStringLiteral("Align Left"), [this] { AlignLeft(); });
    auto alignRight = menu_.Add(QStringLiteral("Align Right"), [this] { AlignRight(); });
    auto alignTops = menu_.Add(QStringLiteral("Align Tops"), [this] { AlignTops(); });
    auto alignBottoms = menu_.Add(QStringLiteral("Align Bottoms"), [this] { AlignBottoms(); });
    menu_.Add(QStringLiteral("-"));
    auto centerV = menu_.Add(QStringLiteral("Center Vertically"), [this] {
        for (auto *o : handle_.Selection())
            o->CenterVertically();
        update();
    });
    auto centerH = menu_.Add(QStringLiteral("Center Horizontally"), [this] {
        for (auto *o : handle_.Selection())
            o->CenterHorizontally();
        update();
    });
    menu_.Add(QStringLiteral("-"));
    auto lockAll = menu_.Add(QStringLiteral("Lock All"), [this] { LockAll(true); });
    auto unlockAll = menu_.Add(QStringLiteral("Unlock All"), [this] { LockAll(false); });
    menu_.Add(QStringLiteral("-"));
    menu_.Add(QStringLiteral("Mark All Selectable"), [this] { MarkAllSelectable(true); });
    menu_.Add(QStringLiteral("Mark All Unselectable"), [this] { MarkAllSelectable(false); });
    menu_.Add(QStringLiteral("Select All"), [this] { SelectAll(); });
    menu_.Add(QStringLiteral("-"));
    auto font = menu_.Add(QStringLiteral("Font"), [this] { ChooseFont(); });

    // Runs each time the menu opens. The selection-based items follow whether anything is
    // selected, and Paste follows whether the clipboard file exists.
    menu_.OnPopup = [=, this] {
        const bool any = handle_.SelectionCount() > 0;
        for (const auto &item : {front, back, del, alignLeft, alignRight, alignTops, alignBottoms, centerV, centerH, font})
            item->Enabled = any;
        cut->Enabled = any;
        copy->Enabled = any;
        paste->Enabled = QFile::exists(ClipboardFileName());
        // the handle counts as one child
        lockAll->Enabled = objects_.size() + 1 > 1;
        // This is true whenever the panel holds at least one object.
        unlockAll->Enabled = objects_.size() + 1 > 1;
    };
}

} // namespace qm
