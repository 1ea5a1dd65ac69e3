// TKBaseLabel: layout cache, rotation, shadow and highlight painting, fitting and the shared text menu.
#include "objects/Kpbasel.h"

#include "platform/Editors.h"
#include "platform/RecordingCanvas.h"
#include "platform/Rounding.h"

#include <algorithm>

namespace qm {
namespace {

// An offset in the text's own frame turned into panel directions for a rotation.
TPoint Turn(TPoint p, int angle)
{
    // Turns an offset counter-clockwise on screen, along with the text: at 90 degrees a shadow of
    // (2, 3) becomes (3, -2).
    switch (angle) {
    case 90: return {p.Y, -p.X};
    case 180: return {-p.X, -p.Y};
    case 270: return {-p.Y, p.X};
    default: return p;
    }
}

TRect Moved(const TRect &r, TPoint d)
{
    return {r.Left + d.X, r.Top + d.Y, r.Right + d.X, r.Bottom + d.Y};
}

// The corner of its rectangle a text is drawn from: the top-left corner of the unturned text.
TPoint OriginOf(const TRect &r, int angle)
{
    // Turned text grows from its unturned top-left corner: at 90 degrees the text runs upward, so
    // that corner is the rectangle's bottom-left.
    switch (angle) {
    case 90: return {r.Left, r.Bottom};
    case 180: return {r.Right, r.Bottom};
    case 270: return {r.Right, r.Top};
    default: return {r.Left, r.Top};
    }
}

// Depths beyond this (only a damaged file holds them) are taken as this, so the layout's sums stay in range.
constexpr int kMaxDepth = 32767;

int SaneDepth(int d)
{
    return std::clamp(d, -kMaxDepth, kMaxDepth);
}

bool IsRightAngle(int angle)
{
    return angle == 0 || angle == 90 || angle == 180 || angle == 270;
}

} // namespace

TKBaseLabel::TKBaseLabel(QObject *owner) : TKGraphicControl(owner), font_(std::make_unique<TFont>())
{
    font_->SetName(QStringLiteral("Arial"));
    font_->SetSize(10);
    font_->SetColor(clBlack);
    connect(font_.get(), &TFont::Changed, this, &TKBaseLabel::FontChanged);
    // the constructor's box is not a move: the first bounds check happens once the object is placed
    SetLoading(true);
    SetBounds(Left(), Top(), 142, 33);
    SetLoading(false);
}

TKBaseLabel::~TKBaseLabel() = default;

// Shadows fall right, left or downward: sdDownLeft with depth 3 gives (-3, 3). Any other
// direction, such as sdNone, gives no offset.
TPoint TKBaseLabel::ShadowOffsetFor(TShadowDirection direction, int depth)
{
    const int d = SaneDepth(depth);
    switch (direction) {
    case sdRight: return {d, 0};
    case sdLeft: return {-d, 0};
    case sdDownRight: return {d, d};
    case sdDownLeft: return {-d, d};
    case sdDown: return {0, d};
    default: return {0, 0};
    }
}

// Highlights go upward instead: hdUpLeft with depth 3 gives (-3, -3). Any other direction gives no
// offset.
TPoint TKBaseLabel::HighlightOffsetFor(THighlightDirection direction, int depth)
{
    const int d = SaneDepth(depth);
    switch (direction) {
    case hdright: return {d, 0};
    case hdLeft: return {-d, 0};
    case hdUpRight: return {d, -d};
    case hdUpLeft: return {-d, -d};
    case hdUp: return {0, -d};
    default: return {0, 0};
    }
}

// Alignment changes where the text starts, so the layout is marked stale; the repaint and the
// notification wait while loading.
void TKBaseLabel::SetAlignment(TAlignment v)
{
    if (v == alignment_)
        return;
    alignment_ = v;
    layoutStale_ = true;
    if (IsLoading())
        return;
    Invalidate();
    NotifyChanged();
}

void TKBaseLabel::SetDepthHighlight(int v)
{
    if (v == depthHighlight_)
        return;
    depthHighlight_ = v;
    // The offset is recomputed with the current direction, and the layout is marked stale because
    // the margins and the box size depend on it. These setters repaint but do not notify; callers
    // such as the 3D Effects menu do that.
    highlightOffset_ = HighlightOffsetFor(directionHighlight_, depthHighlight_);
    layoutStale_ = true;
    if (!IsLoading())
        Invalidate();
}

void TKBaseLabel::SetDepthShadow(int v)
{
    if (v == depthShadow_)
        return;
    depthShadow_ = v;
    shadowOffset_ = ShadowOffsetFor(directionShadow_, depthShadow_);
    layoutStale_ = true;
    if (!IsLoading())
        Invalidate();
}

void TKBaseLabel::SetDirectionHighlight(THighlightDirection v)
{
    if (v == directionHighlight_)
        return;
    directionHighlight_ = v;
    highlightOffset_ = HighlightOffsetFor(directionHighlight_, depthHighlight_);
    layoutStale_ = true;
    if (!IsLoading())
        Invalidate();
}

void TKBaseLabel::SetDirectionShadow(TShadowDirection v)
{
    if (v == directionShadow_)
        return;
    directionShadow_ = v;
    shadowOffset_ = ShadowOffsetFor(directionShadow_, depthShadow_);
    layoutStale_ = true;
    if (!IsLoading())
        Invalidate();
}

void TKBaseLabel::SetcolorHighlight(TColor v)
{
    if (v == colorHighlight_)
        return;
    // Colours move nothing, so the layout stays valid.
    colorHighlight_ = v;
    if (!IsLoading())
        Invalidate();
}

void TKBaseLabel::SetcolorShadow(TColor v)
{
    if (v == colorShadow_)
        return;
    colorShadow_ = v;
    if (!IsLoading())
        Invalidate();
}

void TKBaseLabel::SetAngle(int v)
{
    // Angles other than 0, 90, 180 and 270 are ignored.
    if (!IsRightAngle(v) || v == angle_)
        return;
    angle_ = v;
    layoutStale_ = true;
    // SetAlignment also notifies unless loading.
    if (angle_ != 0)
        SetAlignment(taLeftJustify); // rotated text is always left-aligned
    const bool upright = angle_ == 0 || angle_ == 180;
    // The box swaps when its long side does not run along the text: a 142 by 33 label turned to 90
    // becomes 33 by 142.
    if ((upright && Height() > Width()) || (!upright && Width() > Height()))
        SetBounds(Left(), Top(), Height(), Width());
    if (!IsLoading())
        Invalidate();
}

void TKBaseLabel::SetCaption(const QString &v)
{
    if (v == caption_)
        return;
    caption_ = v;
    if (IsLoading())
        return;
    Invalidate();
    NotifyChanged();
}

void TKBaseLabel::SetFont(TFont *v)
{
    if (v)
        font_->Assign(*v);
}

void TKBaseLabel::SetTransparent(bool v)
{
    if (v == transparent_)
        return;
    transparent_ = v;
    // As with the back colour, the notification and the repaint are skipped while loading.
    if (IsLoading())
        return;
    NotifyChanged();
    Invalidate();
}

void TKBaseLabel::SetBackColor(TColor v)
{
    if (v == backColor_)
        return;
    backColor_ = v;
    if (IsLoading())
        return;
    NotifyChanged();
    Invalidate();
}

void TKBaseLabel::SetBorderStyle(TBorderStyle v)
{
    if (v == borderStyle_)
        return;
    borderStyle_ = v;
    if (IsLoading())
        return;
    Invalidate();
    NotifyChanged();
}

void TKBaseLabel::FontChanged()
{
    // any change of the font can change the text's size, so the next paint measures again
    layoutStale_ = true;
    if (IsLoading())
        return;
    Invalidate();
    NotifyChanged();
}

void TKBaseLabel::BuildPopupMenu()
{
    TKGraphicControl::BuildPopupMenu();
    // Only AddRotationMenu makes the rotation items, so the old ones are forgotten before the menu
    // is rebuilt.
    rotationItems_.clear();
    menu_.Add(QStringLiteral("-"));
    menu_.Add(QStringLiteral("Font"), [this] { ChooseFont(); });
    menu_.Add(QStringLiteral("3D Effects"), [this] {
        if (Edit3DEffects())
            NotifyChanged();
    });
    auto alignment = menu_.Add(QStringLiteral("Alignment"));
    // The items are kept so that UpdatePopupMenu can tick the current choice.
    alignLeftItem_ = alignment->Add(QStringLiteral("Left"), [this] {
        SetAlignment(taLeftJustify);
        NotifyChanged();
    });
    alignCenterItem_ = alignment->Add(QStringLiteral("Center"), [this] {
        SetAlignment(taCenter);
        NotifyChanged();
    });
    alignRightItem_ = alignment->Add(QStringLiteral("Right"), [this] {
        SetAlignment(taRightJustify);
        NotifyChanged();
    });
    transparentItem_ = menu_.Add(QStringLiteral("Transparent"), [this] { SetTransparent(!transparent_); });
    menu_.Add(QStringLiteral("Background Color"), [this] {
        TColor color = backColor_;
        if (!Editors::Get().ChooseColor(color))
            return;
        SetBackColor(color);
        // Picking a colour also turns transparency off, so the colour shows.
        SetTransparent(false);
        Invalidate();
    });
    borderItem_ = menu_.Add(QStringLiteral("Border"), [this] {
        SetBorderStyle(borderStyle_ == bsSingle ? bsNone : bsSingle);
    });
    UpdatePopupMenu();
}

void TKBaseLabel::AddRotationMenu()
{
    menu_.Add(QStringLiteral("-"));
    auto rotation = menu_.Add(QStringLiteral("Rotation"));
    rotationItems_.clear();
    const std::pair<const char *, int> turns[] = {
        {"No Rotation", 0}, {"90 Degrees", 90}, {"180 Degrees", 180}, {"270 Degrees", 270}};
    for (const auto &[caption, angle] : turns) {
        // Each item captures its own angle by value.
        rotationItems_.push_back(rotation->Add(QString::fromLatin1(caption), [this, angle = angle] {
            const int before = angle_;
            SetAngle(angle);
            // a turn made from the menu is a change of the design even when the box keeps its shape
            if (angle_ != before)
                NotifyChanged();
        }));
    }
    UpdatePopupMenu();
}

void TKBaseLabel::UpdatePopupMenu()
{
    // Items are null until the menu is built, so each one is checked. The three alignment items
    // are made together, so checking one covers all three.
    if (borderItem_)
        borderItem_->Checked = borderStyle_ == bsSingle;
    if (alignLeftItem_) {
        alignLeftItem_->Checked = alignment_ == taLeftJustify;
        alignCenterItem_->Checked = alignment_ == taCenter;
        alignRightItem_->Checked = alignment_ == taRightJustify;
    }
    static const int angles[] = {0, 90, 180, 270};
    // Bounded by the four entries of angles as well as by the item count.
    for (size_t i = 0; i < rotationItems_.size() && i < 4; ++i)
        rotationItems_[i]->Checked = angle_ == angles[i];
    if (transparentItem_)
        transparentItem_->Checked = transparent_;
}

void TKBaseLabel::BoundsChanged()
{
    TKGraphicControl::BoundsChanged();
    // A new size moves the rectangles the layout computed, so the text is measured again; the box
    // is kept at least 1 by 1.
    layoutStale_ = true;
    if (Width() < 1 || Height() < 1)
        SetBounds(Left(), Top(), std::max(1, Width()), std::max(1, Height()));
}

void TKBaseLabel::SetObjectFont(const TFont &font)
{
    // The flag is set here directly, so the next paint measures with the new font.
    font_->Assign(font);
    layoutStale_ = true;
}

void TKBaseLabel::ChooseFont()
{
    // The dialog edits a copy, so Cancel leaves the label's font as it was.
    TFont chosen;
    chosen.Assign(*font_);
    if (!Editors::Get().ChooseFont(chosen))
        return;
    font_->Assign(chosen);
    layoutStale_ = true;
}

// Edits a copy of the font and the six effect values. On OK each setter recomputes its offset,
// depth before direction, so the final offsets reflect both, and the directions are clamped into
// their enums' ranges before the cast.
bool TKBaseLabel::Edit3DEffects()
{
    TFont font;
    font.Assign(*font_);
    TextEffects e;
    e.DepthShadow = depthShadow_;
    e.DirectionShadow = directionShadow_;
    e.DepthHighlight = depthHighlight_;
    e.DirectionHighlight = directionHighlight_;
    e.ColorShadow = colorShadow_;
    e.ColorHighlight = colorHighlight_;
    if (!Editors::Get().Edit3DEffects(font, e))
        return false;
    font_->Assign(font);
    SetDepthShadow(e.DepthShadow);
    SetDepthHighlight(e.DepthHighlight);
    SetDirectionShadow(static_cast<TShadowDirection>(std::clamp(e.DirectionShadow, 0, int(sdDown))));
    SetDirectionHighlight(static_cast<THighlightDirection>(std::clamp(e.DirectionHighlight, 0, int(hdUp))));
    SetcolorShadow(e.ColorShadow);
    SetcolorHighlight(e.ColorHighlight);
    return true;
}

Canvas &TKBaseLabel::OwnCanvas()
{
    // Created on first use and kept for later measurements.
    if (!ownCanvas_)
        ownCanvas_ = std::make_unique<RecordingCanvas>();
    // only its measurements are wanted; the calls themselves need not pile up
    static_cast<RecordingCanvas &>(*ownCanvas_).Clear();
    return *ownCanvas_;
}

void TKBaseLabel::SetupFont(Canvas &canvas) const
{
    CanvasFont f = ScaledFont(*font_);
    if (angle_ != 0) {
        // Escapement and orientation are in tenths of a degree: 90 gives 900.
        f.Escapement = angle_ * 10;
        f.Orientation = angle_ * 10;
        f.OutlineOnly = true;
    }
    canvas.SetFont(f);
}

void TKBaseLabel::ResetEscapement(Canvas &canvas) const
{
    // Leaves the canvas font upright, so text drawn after a turned label is not turned.
    CanvasFont f = canvas.Font();
    f.Escapement = 0;
    f.Orientation = 0;
    canvas.SetFont(f);
}

void TKBaseLabel::UpdateLayout()
{
    RunLayout(OwnCanvas());
}

void TKBaseLabel::RunLayout(Canvas &canvas)
{
    const FittingScope fitting(*this); // fitted to the text at this zoom only
    SetupFont(canvas);
    const TextMetrics tm = canvas.GetTextMetrics();
    // Line height with both leadings; W below is the text's width plus one space.
    const int H = tm.Height + tm.InternalLeading + tm.ExternalLeading;
    const LabelHost *host = Host();
    // The text that was measured, and whether a merge record was active, are kept for NeedsLayout.
    laidOutForRecord_ = host && host->MergeRecord();
    laidOutText_ = laidOutForRecord_ ? MergedText(caption_) : caption_;
    const int W = canvas.TextExtent(laidOutText_ + QLatin1Char(' ')).cx;
    const TPoint s = shadowOffset_;
    const TPoint h = highlightOffset_;
    // mx and my are the room kept on the left and above for a shadow or highlight that reaches
    // that way; positive offsets need none.
    const int mx = std::max({0, -s.X, -h.X});
    const int my = std::max({0, -s.Y, -h.Y});
    // l is the full height the effects take: with H = 16, a shadow 2 down and a highlight 1 up, l
    // = 16 + 2 + 1 = 19 and l12 = 22.8.
    const int l = H + s.Y - h.Y;
    const long double l12 = static_cast<long double>(l) * 1.2L;

    if (angle_ == 0 || angle_ == 180) {
        // For upright text at 180 the width is capped at twice the text's width, and a collapsed
        // width of 5 or less becomes the text's width.
        if (angle_ == 180 && 2 * W < Width())
            SetWidth(2 * W);
        if (Width() <= 5)
            SetWidth(W);
        // The height ends between l and 1.2 * l: in the example above 30 shrinks to 22 and 15
        // grows to 19.
        if (l12 < Height())
            SetHeight(static_cast<int>(Trunc(l12)));
        if (l > Height())
            SetHeight(l);
    } else {
        // Turned text runs down the box, so the same rules apply with width and height exchanged:
        // the height is capped at 1.2 * W, and a height under 5 becomes W.
        const long double w12 = static_cast<long double>(W) * 1.2L;
        if (w12 < Height())
            SetHeight(static_cast<int>(Trunc(w12)));
        if (Height() < 5)
            SetHeight(W);
        if (l12 < Width())
            SetWidth(static_cast<int>(Trunc(l12)));
        if (l > Width())
            SetWidth(l);
    }

    // The main rectangle starts past the margins and is one line deep: it runs across the width
    // when upright and down the height when turned.
    TRect R;
    if (angle_ == 0 || angle_ == 180)
        R = {mx, my, Width(), my + H};
    else
        R = {my, mx, my + H, Height() - my};
    // Text turned to 90 starts at the bottom, so its rectangle moves down to the box's bottom
    // edge; at 180 it moves to the right edge.
    if (angle_ == 90)
        R = Moved(R, {0, Height() - (R.Bottom - R.Top + 1) + h.X});
    else if (angle_ == 180)
        R = Moved(R, {Width() - (R.Right - R.Left + 1) - s.Y, 0});

    TextLayout lay;
    lay.H = H;
    lay.W = W;
    lay.Margin = {mx, my};
    lay.Main = R;
    // The shadow and highlight rectangles copy the main one, moved by their offsets turned with
    // the text.
    lay.Shadow = Moved(R, Turn(s, angle_));
    lay.Highlight = Moved(R, Turn(h, angle_));
    lay.MainOrigin = OriginOf(lay.Main, angle_);
    lay.ShadowOrigin = OriginOf(lay.Shadow, angle_);
    lay.HighlightOrigin = OriginOf(lay.Highlight, angle_);
    // Only unturned text is aligned, since SetAngle left-aligns turned text. The shadow and
    // highlight origins follow the main origin by their offsets.
    if (angle_ == 0) {
        int X = R.Left;
        if (alignment_ == taRightJustify)
            X = R.Right - W;
        else if (alignment_ == taCenter)
            X = (R.Right - R.Left) / 2 - W / 2; // not offset by the left margin
        lay.MainOrigin.X = X;
        lay.HighlightOrigin.X = X + h.X;
        lay.ShadowOrigin.X = X + s.X;
    }
    layout_ = lay;

    // The measuring canvas goes back to upright.
    if (angle_ != 0)
        ResetEscapement(canvas);
    // Cleared only once the new layout is stored.
    layoutStale_ = false;
}

bool TKBaseLabel::NeedsLayout() const
{
    if (layoutStale_)
        return true;
    // a merged label is measured again whenever the record gives it another text, and once more for the design
    // after the last record
    const LabelHost *host = Host();
    // With no record, the layout is redone only if it was made for one. During a merge it is
    // redone when it was made for the design or when the merged text differs.
    if (!host || !host->MergeRecord())
        return laidOutForRecord_;
    return !laidOutForRecord_ || MergedText(caption_) != laidOutText_;
}

void TKBaseLabel::PaintContent(Canvas &canvas)
{
    // The layout is brought up to date before drawing, since the rectangles and origins below come
    // from it.
    if (NeedsLayout())
        UpdateLayout();
    const QString text = MergedText(caption_);
    // The background is filled with a clear pen, so no outline is drawn.
    if (!transparent_) {
        CanvasPen pen = canvas.Pen();
        pen.Style = psClear;
        canvas.SetPen(pen);
        CanvasBrush brush;
        brush.Style = bsSolid;
        brush.Color = backColor_;
        canvas.SetBrush(brush);
        canvas.Rectangle(0, 0, Width(), Height());
    }
    SetupFont(canvas);
    CanvasBrush clear = canvas.Brush();
    clear.Style = bsClear;
    canvas.SetBrush(clear);
    canvas.SetBkMode(BkMode::Transparent);

    CanvasFont f = canvas.Font();
    // The shadow goes first, then the highlight, then the main text, so the main text lies on top.
    // An effect with a depth of 0 or less, or with no direction, is skipped.
    if (depthShadow_ > 0 && directionShadow_ != sdNone) {
        f.Color = colorShadow_;
        canvas.SetFont(f);
        canvas.TextRect(layout_.Shadow, layout_.ShadowOrigin.X, layout_.ShadowOrigin.Y, text);
    }
    if (depthHighlight_ > 0 && directionHighlight_ != hdNone) {
        f.Color = colorHighlight_;
        canvas.SetFont(f);
        canvas.TextRect(layout_.Highlight, layout_.HighlightOrigin.X, layout_.HighlightOrigin.Y, text);
    }
    f.Color = font_->Color();
    canvas.SetFont(f);
    canvas.TextRect(layout_.Main, layout_.MainOrigin.X, layout_.MainOrigin.Y, text);
    if (angle_ != 0)
        ResetEscapement(canvas);

    // The border is drawn last, over the text, with a hollow brush so the inside stays as painted.
    if (borderStyle_ == bsSingle) {
        CanvasPen pen;
        pen.Color = clBlack;
        pen.Width = 1;
        pen.Style = psSolid;
        canvas.SetPen(pen);
        CanvasBrush brush = canvas.Brush();
        brush.Style = bsClear;
        canvas.SetBrush(brush);
        canvas.Rectangle(0, 0, Width(), Height());
    }
}

void TKBaseLabel::Paint(Canvas &canvas)
{
    // a collapsed box is measured again, so the resize rules bring it back to a usable size
    if (Width() < 5 || Height() < 5)
        layoutStale_ = true;
    PaintContent(canvas);
}

void TKBaseLabel::FitToText()
{
    // Only unturned labels are fitted.
    if (angle_ != 0)
        return;
    Canvas &canvas = OwnCanvas();
    SetupFont(canvas);
    // bx and by are the largest left and top of the three rectangles from the last layout, so the
    // room for the effects is counted.
    const int bx = std::max({layout_.Main.Left, layout_.Shadow.Left, layout_.Highlight.Left});
    const int by = std::max({layout_.Main.Top, layout_.Shadow.Top, layout_.Highlight.Top});
    const QString text = MergedText(caption_);
    // Five spaces give room on the right; the box only grows and never shrinks.
    const int needW = bx + canvas.TextExtent(text + QStringLiteral("     ")).cx;
    if (Width() < needW)
        SetWidth(needW);
    const int needH = by + canvas.TextExtent(text).cy;
    if (Height() < needH)
        SetHeight(needH);
    // The layout is redone at the next paint for the new size.
    layoutStale_ = true;
    Invalidate();
}

} // namespace qm
