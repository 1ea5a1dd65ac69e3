// TKGraphicControl: bounds, zoom, change notification, selection grips, centring and the standard menu.
#include "objects/KGraphc.h"

#include "objects/MergeFields.h"

#include "platform/Fonts.h"
#include "platform/Rounding.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace qm {
namespace {

int BoundedCoordinate(int v)
{
    // A file value of 40000 becomes 32767.
    return std::clamp(v, -kMaxObjectCoordinate, kMaxObjectCoordinate);
}

int BoundedExtent(int v)
{
    // A zero or negative width or height becomes 1, so no object vanishes.
    return std::clamp(v, 1, kMaxObjectExtent);
}

// A length at zoom 1.0 shown at zoom f: round(v × f), halves to even.
int Zoomed(int v, float f)
{
    // At zoom 1.0 the value passes untouched; otherwise, e.g. 15 at 1.5 is 22.5, which rounds to
    // 22.
    return f == 1.0f ? v : static_cast<int>(Round(static_cast<float>(v * f)));
}

// A length shown at zoom f taken back to zoom 1.0, with the arithmetic a zoom to 1.0 uses: round(v × (1 / f)).
int Unzoomed(int v, float f)
{
    // A zero, negative, NaN or infinite factor leaves the value as it is rather than dividing by
    // it; 22 at 1.5 is 22 × 0.6666667 ≈ 14.67, which rounds to 15, so 15 survives the round trip
    // through 22.
    if (f == 1.0f || !(f > 0.0f) || !std::isfinite(f))
        return v;
    return static_cast<int>(Round(static_cast<float>(v * (1.0f / f))));
}

} // namespace

// The Qt parent starts empty and becomes the panel when it adds the object; the owner is held by
// QPointer, so it reads as null once the form is destroyed.
TKGraphicControl::TKGraphicControl(QObject *owner) : QObject(nullptr), owner_(owner) {}

TKGraphicControl::~TKGraphicControl() = default;

LabelHost *TKGraphicControl::Host() const
{
    // Null when the object has no parent or the parent is not a LabelHost.
    return dynamic_cast<LabelHost *>(parent());
}

QString TKGraphicControl::MergedText(const QString &text) const
{
    // Text without a '$' cannot hold a placeholder, so it skips the expansion.
    if (!text.contains(QLatin1Char('$')))
        return text;
    const LabelHost *host = Host();
    return ExpandFields(text, host ? host->MergeRecord() : nullptr);
}

void TKGraphicControl::SetBounds(int left, int top, int width, int height)
{
    // bounded as they arrive, from a file, a command or a drag, so that no later sum can overflow
    left = BoundedCoordinate(left);
    top = BoundedCoordinate(top);
    width = BoundedExtent(width);
    height = BoundedExtent(height);
    // Unchanged bounds cause no repaint and no notification.
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    // While zooming the zoom-1.0 bounds are the source of the new ones; otherwise they follow the change.
    if (!zooming_ && scaleFactor_ == 1.0f) {
        // At zoom 1.0 the new bounds are the design bounds themselves.
        unzoomed_ = {left, top, width, height};
    } else if (!zooming_ && !fitting_) {
        // a move or resize at another zoom: only what changed carries over, so the rest stays exact
        if (left != left_)
            unzoomed_.Left = BoundedCoordinate(Unzoomed(left, scaleFactor_));
        if (top != top_)
            unzoomed_.Top = BoundedCoordinate(Unzoomed(top, scaleFactor_));
        if (width != width_)
            unzoomed_.Width = BoundedExtent(Unzoomed(width, scaleFactor_));
        if (height != height_)
            unzoomed_.Height = BoundedExtent(Unzoomed(height, scaleFactor_));
    }
    // The old area is repainted before the bounds change and the new area after, so no trace of
    // the old position stays on screen.
    Invalidate();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Invalidate();
    // ApplyZoom sets loading to keep this out and runs BoundsChanged once itself.
    if (!loading_)
        BoundsChanged();
}

void TKGraphicControl::SetLocked(bool v)
{
    if (v == locked_)
        return;
    locked_ = v;
    // While loading only the value is stored; lockedItem_ stays null until BuildPopupMenu runs.
    if (loading_)
        return;
    if (lockedItem_)
        lockedItem_->Checked = v;
    NotifyChanged();
}

void TKGraphicControl::SetUnselectable(bool v)
{
    if (v == unselectable_)
        return;
    unselectable_ = v;
    if (loading_)
        return;
    NotifyChanged();
    // An object made unselectable also leaves the current selection.
    if (v)
        if (auto *host = Host())
            host->RemoveFromSelection(this);
}

void TKGraphicControl::BuildPopupMenu()
{
    // Starting from an empty menu lets BuildPopupMenu run again without doubling the items.
    menu_ = PopupMenu{};
    menu_.Add(QStringLiteral("Bring To Front"), [this] {
        NotifyChanged();
        if (auto *host = Host())
            host->BringObjectToFront(this);
    });
    menu_.Add(QStringLiteral("Send To Back"), [this] {
        NotifyChanged();
        if (auto *host = Host()) {
            host->SendObjectToBack(this);
            host->ClearSelection();
        }
    });
    menu_.Add(QStringLiteral("Cut"), [this] {
        NotifyChanged();
        if (auto *host = Host())
            host->ObjectClipboard(this, LabelHost::ClipKind::Cut);
    });
    menu_.Add(QStringLiteral("Copy"), [this] {
        if (auto *host = Host())
            host->ObjectClipboard(this, LabelHost::ClipKind::Copy);
    });
    menu_.Add(QStringLiteral("Delete"), [this] {
        NotifyChanged();
        if (auto *host = Host())
            host->ObjectClipboard(this, LabelHost::ClipKind::Delete);
    });
    menu_.Add(QStringLiteral("Clone"), [this] { CloneObject(); });
    menu_.Add(QStringLiteral("-"));
    // The menu toggles locked_ directly, without SetLocked's loading check, and keeps its own
    // check mark in step.
    lockedItem_ = menu_.Add(QStringLiteral("Locked"), [this] {
        locked_ = !locked_;
        lockedItem_->Checked = locked_;
        NotifyChanged();
    });
    lockedItem_->Checked = locked_;
    menu_.Add(QStringLiteral("Unselectable"), [this] {
        unselectable_ = true;
        NotifyChanged();
        if (auto *host = Host())
            host->RemoveFromSelection(this);
    });
    menu_.Add(QStringLiteral("-"));
    menu_.Add(QStringLiteral("Center Vertically"), [this] { CenterVertically(); });
    menu_.Add(QStringLiteral("Center Horizontally"), [this] { CenterHorizontally(); });
    // UpdatePopupMenu is the hook descendants override to adjust items before the menu shows.
    menu_.OnPopup = [this] { UpdatePopupMenu(); };
}

void TKGraphicControl::Paint(Canvas &)
{
    // The base object has no content; the panel draws the grips of every selected object.
}

void TKGraphicControl::BoundsChanged()
{
    // The guard ends re-entry while the host reacts to the change, e.g. by moving the object
    // again.
    if (boundsCheck_)
        return;
    boundsCheck_ = true;
    const TRect current = BoundsRect();
    // The first check only takes the current bounds as the baseline, so it reports nothing.
    if (lastBounds_.isZero())
        lastBounds_ = current;
    if (current != lastBounds_) {
        // an object fitting itself to its content at another zoom leaves the design as it was
        if (!fitting_ || scaleFactor_ == 1.0f)
            NotifyChanged();
        lastBounds_ = current;
        if (auto *host = Host())
            host->PostRefitRequest();
    }
    boundsCheck_ = false;
}

void TKGraphicControl::NotifyChanged()
{
    // Changes made while the host prints are not reported as design changes.
    if (auto *host = Host())
        if (!host->IsPrinting())
            host->FireLabelChanged();
}

void TKGraphicControl::DrawSelectionGrips(Canvas &canvas) const
{
    const auto *host = Host();
    if (!host || !host->IsSelected(this))
        return;
    // Several selected objects get only the four corner grips in the secondary colour; a single
    // one also gets the four edge midpoints.
    const bool single = host->SelectionCount() == 1;
    CanvasBrush brush;
    brush.Style = bsSolid;
    brush.Color = single ? host->GripColor() : host->GripSecondaryColor();
    canvas.SetBrush(brush);
    // The grip box lies 2 pixels outside the bounds, each grip a 5-pixel square inside it.
    const TRect R{left_ - 2, top_ - 2, left_ + width_ + 2, top_ + height_ + 2};
    canvas.FillRect({R.Left, R.Top, R.Left + 5, R.Top + 5});
    canvas.FillRect({R.Right - 5, R.Top, R.Right, R.Top + 5});
    canvas.FillRect({R.Right - 5, R.Bottom - 5, R.Right, R.Bottom});
    canvas.FillRect({R.Left, R.Bottom - 5, R.Left + 5, R.Bottom});
    if (!single)
        return;
    // With left 10 and width 40, R spans 8 to 52, so mx = 8 + 22 = 30 and the top grip covers 28
    // to 33.
    const int mx = R.Left + static_cast<int>(Trunc((R.Right - R.Left) * 0.5));
    const int my = R.Top + static_cast<int>(Trunc((R.Bottom - R.Top) * 0.5));
    canvas.FillRect({mx - 2, R.Top, mx + 3, R.Top + 5});
    canvas.FillRect({mx - 2, R.Bottom - 5, mx + 3, R.Bottom});
    canvas.FillRect({R.Left, my - 2, R.Left + 5, my + 3});
    canvas.FillRect({R.Right - 5, my - 2, R.Right, my + 3});
}

void TKGraphicControl::SetScaleFactor(float f)
{
    if (f == scaleFactor_)
        return;
    // The current bounds stay as they are; only the zoom-1.0 bounds are worked out from them, e.g.
    // a left of 90 at zoom 1.5 becomes 60.
    scaleFactor_ = f;
    unzoomed_ = {BoundedCoordinate(Unzoomed(left_, f)), BoundedCoordinate(Unzoomed(top_, f)),
                 BoundedExtent(Unzoomed(width_, f)), BoundedExtent(Unzoomed(height_, f))};
}

void TKGraphicControl::SetUnzoomedBounds(int left, int top, int width, int height)
{
    unzoomed_ = {BoundedCoordinate(left), BoundedCoordinate(top), BoundedExtent(width), BoundedExtent(height)};
    const float f = scaleFactor_;
    // zooming_ keeps SetBounds from overwriting the exact values just set with rounded ones taken
    // back from the zoomed bounds.
    zooming_ = true;
    SetBounds(Zoomed(unzoomed_.Left, f), Zoomed(unzoomed_.Top, f), Zoomed(unzoomed_.Width, f), Zoomed(unzoomed_.Height, f));
    zooming_ = false;
}

void TKGraphicControl::ApplyZoom(float f)
{
    if (f == scaleFactor_)
        return;
    // The bounds at the new zoom come from the zoom-1.0 bounds, never from the bounds at the old zoom, so that
    // zooming about and back to 1.0 gives the design back exactly.
    const bool wasLoading = loading_;
    // loading_ keeps SetBounds from running BoundsChanged while scaleFactor_ still holds the old
    // zoom; the one call below then sees the new zoom when it decides whether a fit is a design
    // change.
    loading_ = true; // one bounds change, then one check below
    zooming_ = true;
    // A zoom-1.0 width of 15 shows as 22 at 1.5 and returns to exactly 15 at 1.0, since it is
    // never recomputed from 22.
    SetBounds(Zoomed(unzoomed_.Left, f), Zoomed(unzoomed_.Top, f), Zoomed(unzoomed_.Width, f), Zoomed(unzoomed_.Height, f));
    zooming_ = false;
    loading_ = wasLoading;
    scaleFactor_ = f;
    BoundsChanged();
}

void TKGraphicControl::CloneObject()
{
    auto *host = Host();
    if (!host)
        return;
    TKGraphicControl *copy = host->DuplicateObject(this);
    QCoreApplication::processEvents();
    if (!copy)
        return;
    // The copy sits 25 pixels below the original, in front of everything; the selection passes to
    // it only when the original was selected.
    copy->SetTop(top_ + 25);
    host->BringObjectToFront(copy);
    if (host->IsSelected(this)) {
        host->RemoveFromSelection(this);
        host->AddToSelection(copy);
    }
    // The rehook gives the new copy the panel's handlers and zoom.
    host->RehookObjects();
    NotifyChanged();
}

void TKGraphicControl::CenterVertically()
{
    auto *host = Host();
    if (!host)
        return;
    // Integer halves: a host 301 high and an object 50 high give 150 − 25 = 125.
    SetTop(host->HostHeight() / 2 - height_ / 2);
    NotifyChanged();
    QCoreApplication::processEvents();
    host->InvalidateAll();
}

void TKGraphicControl::CenterHorizontally()
{
    auto *host = Host();
    if (!host)
        return;
    SetLeft(host->HostWidth() / 2 - width_ / 2);
    NotifyChanged();
    QCoreApplication::processEvents();
    host->InvalidateAll();
}

void TKGraphicControl::Invalidate()
{
    // The 3-pixel margin covers the grips, which reach 2 pixels outside the bounds.
    if (auto *host = Host())
        host->InvalidateRect({left_ - 3, top_ - 3, left_ + width_ + 3, top_ + height_ + 3});
}

QString TKGraphicControl::TrimLeadingSpaces(const QString &text)
{
    qsizetype i = 0;
    // Only the space character is dropped, unlike QString::trimmed, which also drops tabs and line
    // breaks.
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

QString TKGraphicControl::TrimTrailingSpaces(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

QString TKGraphicControl::TrimSpaces(const QString &text)
{
    return TrimTrailingSpaces(TrimLeadingSpaces(text));
}

CanvasFont TKGraphicControl::ScaledFont(const TFont &font) const
{
    CanvasFont f;
    f.Name = font.Name();
    f.Color = font.Color();
    f.Style = font.Style();
    f.Pitch = font.Pitch();
    f.Charset = font.Charset();
    f.Height = font.Height();
    // At zoom 1.0 the font keeps its own height; otherwise the point size is scaled and truncated,
    // so 10 points at 1.25 is 12.5, shown as 12.
    if (scaleFactor_ != 1.0f)
        f.Height = PointsToHeight(static_cast<int>(Trunc(static_cast<float>(font.Size() * scaleFactor_))));
    return f;
}

} // namespace qm
