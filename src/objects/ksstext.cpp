// TKSuperText: setters, lazy layout, glyph-path painting and printing, fitting, the menu and the properties dialog.
#include "objects/ksstext.h"

#include "platform/Editors.h"
#include "platform/Fonts.h"
#include "platform/RecordingCanvas.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cstdlib>

namespace qm {
namespace {

// Narrows a 64-bit value to int after clamping it to ±kMaxObjectExtent, so a huge shadow depth or
// a zoomed offset cannot overflow. For example, 5000000000 becomes kMaxObjectExtent, and -7 stays
// -7.
int BoundedOffset(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, -kMaxObjectExtent, kMaxObjectExtent));
}

// Characters beyond this many are never measured or drawn: no object is wide enough to show them.
constexpr qsizetype kMaxShownCharacters = 65536;

} // namespace

// The default font is Arial 48 bold black at a 142 × 33 box. Any change to the owned font marks
// the layout stale. It repaints only outside loading and painting, the same gate that Repaint
// uses.
TKSuperText::TKSuperText(QObject *owner)
    : TKGraphicControl(owner), font_(std::make_unique<TFont>()), image_(new TBitmap(this))
{
    font_->SetName(QStringLiteral("Arial"));
    font_->SetSize(48);
    font_->SetStyle(fsBold);
    font_->SetColor(clBlack);
    connect(font_.get(), &TFont::Changed, this, [this] {
        layoutDirty_ = true;
        if (!IsLoading() && !painting_)
            Invalidate();
    });
    // the constructor's box is not a move: the first bounds check happens once the object is placed
    SetLoading(true);
    SetBounds(Left(), Top(), 142, 33);
    SetLoading(false);
    // Builds the gradient for the starting size, so a later switch to the gradient surface has
    // pixels of the right dimensions.
    BuildGradient();
}

TKSuperText::~TKSuperText() = default;

// The setters repaint only through this gate. While loading, or while Paint is running, no
// invalidation is queued. This matters because Paint's layout can resize the object, and
// BoundsChanged can then reach BuildGradient and Repaint.
void TKSuperText::Repaint()
{
    if (!IsLoading() && !painting_)
        Invalidate();
}

// Turns depth and orientation into signed offsets. For example, depth 4 with sdDownLeft gives dx_
// = -4 and dy_ = 4. An orientation outside these six cases leaves dx_ and dy_ as they were.
void TKSuperText::ComputeShadowOffset()
{
    const int d = BoundedOffset(shadowDepth_);
    switch (shadowOrientation_) {
    case sdNone: dx_ = 0; dy_ = 0; break;
    case sdRight: dx_ = d; dy_ = 0; break;
    case sdLeft: dx_ = -d; dy_ = 0; break;
    case sdDownRight: dx_ = d; dy_ = d; break;
    case sdDownLeft: dx_ = -d; dy_ = d; break;
    case sdDown: dx_ = 0; dy_ = d; break;
    }
}

void TKSuperText::ClearImage()
{
    image_->Clear();
}

// Picks which colour starts the ramp from the fill direction. The ramp runs horizontally only for
// left and right. It is sized to the current Width × Height, and Paint and BoundsChanged compare
// that size to decide whether to rebuild.
void TKSuperText::MakeGradient()
{
    TColor from, to;
    surface::GradientEnds(fillDirection_, gradientFromColor_, gradientToColor_, from, to);
    const bool horizontal = fillDirection_ == TSuperShape::gdLeft || fillDirection_ == TSuperShape::gdRight;
    gradient_ = surface::MakeGradient(surface::GradientColors(from, to), horizontal, Width(), Height());
}

void TKSuperText::BuildGradient()
{
    MakeGradient();
    Repaint();
}

// Like the other setters, an unchanged value returns at once, with no repaint and no change
// notice. The offsets feed RunLayout's margins and height, so the layout is marked stale.
void TKSuperText::SetShadowDepth(int v)
{
    if (v == shadowDepth_)
        return;
    shadowDepth_ = v;
    ComputeShadowOffset();
    layoutDirty_ = true;
    Repaint();
}

void TKSuperText::SetShadowOrientation(TShadowOrientation v)
{
    if (v == shadowOrientation_)
        return;
    shadowOrientation_ = v;
    // Offsets are recomputed only for an orientation in the sdNone..sdDown range; any other value
    // keeps the previous dx_ and dy_.
    if (v >= sdNone && v <= sdDown)
        ComputeShadowOffset();
    layoutDirty_ = true;
    Repaint();
}

void TKSuperText::SetShadowcolor(TColor v)
{
    if (v == shadowColor_)
        return;
    shadowColor_ = v;
    Repaint();
}

void TKSuperText::SetBorderStyle(TBorderStyle v)
{
    if (v == borderStyle_)
        return;
    borderStyle_ = v;
    Repaint();
    // Change notices are held back while loading, so reading a file does not report edits.
    if (!IsLoading())
        NotifyChanged();
}

void TKSuperText::SetControlTransparent(bool v)
{
    if (v == controlTransparent_)
        return;
    controlTransparent_ = v;
    Repaint();
}

void TKSuperText::SetBGColor(TColor v)
{
    if (v == bgColor_)
        return;
    bgColor_ = v;
    Repaint();
    if (!IsLoading())
        NotifyChanged();
}

void TKSuperText::SetCaption(const QString &v)
{
    if (v == caption_)
        return;
    caption_ = v;
    Repaint();
    if (!IsLoading())
        NotifyChanged();
}

// A null font or the object's own font changes nothing. The layout is still marked stale, but
// unlike SetObjectFont this does not repaint.
void TKSuperText::SetFont(TFont *v)
{
    if (v && v != font_.get())
        font_->Assign(*v);
    layoutDirty_ = true;
}

void TKSuperText::SetFillDirection(TFillDirection v)
{
    if (v == fillDirection_)
        return;
    fillDirection_ = v;
    // The gradient is rebuilt only while it is the surface in use; otherwise SetSurfaceType builds
    // it when that surface is chosen.
    if (surfaceType_ == TSuperShape::stGradientFill)
        BuildGradient();
    Repaint();
}

void TKSuperText::SetGradientToColor(TColor v)
{
    if (v == gradientToColor_)
        return;
    gradientToColor_ = v;
    if (surfaceType_ == TSuperShape::stGradientFill)
        BuildGradient();
    Repaint();
}

void TKSuperText::SetGradientFromColor(TColor v)
{
    if (v == gradientFromColor_)
        return;
    gradientFromColor_ = v;
    if (!IsLoading())
        NotifyChanged();
    if (surfaceType_ == TSuperShape::stGradientFill)
        BuildGradient();
    Repaint();
}

// A null bitmap clears the texture, and passing the owned bitmap itself is skipped. There is no
// repaint here.
void TKSuperText::SetImage(TBitmap *v)
{
    if (!v)
        ClearImage();
    else if (v != image_)
        image_->Assign(*v);
}

void TKSuperText::SetOutlineColor(TColor v)
{
    if (v == outlineColor_)
        return;
    outlineColor_ = v;
    Repaint();
}

void TKSuperText::SetOutlineStyle(TPenStyle v)
{
    if (v == outlineStyle_)
        return;
    outlineStyle_ = v;
    Repaint();
}

void TKSuperText::SetOutlineWidth(int v)
{
    if (v == outlineWidth_)
        return;
    outlineWidth_ = v;
    Repaint();
}

void TKSuperText::SetSurfaceType(TSurfaceType v)
{
    if (v == surfaceType_) {
        // a file that keeps a texture beside another surface loads without it, as any other surface would
        if (IsLoading() && v != TSuperShape::stBrushImage)
            ClearImage();
        return;
    }
    surfaceType_ = v;
    Repaint();
    // Leaving the image surface drops the texture, so only the image surface ever holds one.
    if (v != TSuperShape::stBrushImage)
        ClearImage();
    if (v == TSuperShape::stGradientFill)
        BuildGradient();
    // hollow glyphs always keep an outline
    if (v == TSuperShape::stBrushPattern && outlineStyle_ == psClear)
        outlineStyle_ = psSolid;
}

void TKSuperText::SetObjectFont(const TFont &font)
{
    if (&font != font_.get())
        font_->Assign(font);
    layoutDirty_ = true;
    Repaint();
}

// Copies every property through its setter, so each side effect (offsets, gradient, texture
// clearing) runs on the copy. SetImage runs before SetSurfaceType, which then clears the texture
// if the copied surface is not an image. The size comes last, after the font and shadow are set.
void TKSuperText::CopyAll(const TKSuperText &source)
{
    if (&source == this)
        return;
    SetCaption(source.caption_);
    SetFont(source.font_.get());
    SetControlTransparent(source.controlTransparent_);
    SetBGColor(source.bgColor_);
    SetBorderStyle(source.borderStyle_);
    SetCaption(source.caption_);
    SetGradientFromColor(source.gradientFromColor_);
    SetFillDirection(source.fillDirection_);
    SetGradientToColor(source.gradientToColor_);
    SetImage(source.image_);
    SetOutlineColor(source.outlineColor_);
    SetOutlineStyle(source.outlineStyle_);
    SetOutlineWidth(source.outlineWidth_);
    SetShadowcolor(source.shadowColor_);
    SetShadowDepth(source.shadowDepth_);
    SetShadowOrientation(source.shadowOrientation_);
    SetSurfaceType(source.surfaceType_);
    SetWidth(source.Width());
    SetHeight(source.Height());
    lastBitmapFile_ = source.lastBitmapFile_;
}

// Takes back only what the properties dialog edits. Size, transparency, background and border are
// not touched. It ends by invalidating directly, which bypasses Repaint's loading and painting
// gate.
void TKSuperText::TakeEdited(const TKSuperText &source)
{
    if (&source == this)
        return;
    SetGradientFromColor(source.gradientFromColor_);
    SetFillDirection(source.fillDirection_);
    SetGradientToColor(source.gradientToColor_);
    SetImage(source.image_);
    SetOutlineColor(source.outlineColor_);
    SetOutlineStyle(source.outlineStyle_);
    SetOutlineWidth(source.outlineWidth_);
    SetShadowcolor(source.shadowColor_);
    SetShadowDepth(source.shadowDepth_);
    SetShadowOrientation(source.shadowOrientation_);
    SetSurfaceType(source.surfaceType_);
    lastBitmapFile_ = source.lastBitmapFile_;
    font_->SetColor(source.font_->Color());
    SetObjectFont(*source.font_);
    SetCaption(source.caption_);
    if (surfaceType_ == TSuperShape::stGradientFill)
        BuildGradient();
    layoutDirty_ = true;
    Invalidate();
}

// Edits a temporary copy, so cancelling the dialog leaves this object exactly as it was. Only an
// accepted edit is applied and reported.
void TKSuperText::EditProperties()
{
    TKSuperText edited;
    edited.CopyAll(*this);
    if (!Editors::Get().EditSuperText(edited))
        return;
    TakeEdited(edited);
    NotifyChanged();
}

// Appends a separator and this object's items after the base menu's items. The Transparent and
// Border items are kept so that UpdatePopupMenu can set their check marks from the current state.
void TKSuperText::BuildPopupMenu()
{
    TKGraphicControl::BuildPopupMenu();
    menu_.Add(QStringLiteral("-"));
    menu_.Add(QStringLiteral("Font"), [this] {
        TFont chosen;
        chosen.Assign(*font_);
        if (!Editors::Get().ChooseOutlineFont(chosen))
            return;
        SetObjectFont(chosen);
        NotifyChanged();
    });
    transparentItem_ = menu_.Add(QStringLiteral("Transparent"), [this] {
        SetControlTransparent(!controlTransparent_);
        NotifyChanged();
    });
    // A chosen background colour also turns transparency off, since a transparent object would not
    // show the colour.
    menu_.Add(QStringLiteral("Background Color"), [this] {
        TColor color = bgColor_;
        if (!Editors::Get().ChooseColor(color))
            return;
        SetBGColor(color);
        NotifyChanged();
        SetControlTransparent(false);
        Invalidate();
    });
    // Toggles between single and none. SetBorderStyle reports the change itself.
    borderItem_ = menu_.Add(QStringLiteral("Border"), [this] {
        SetBorderStyle(borderStyle_ == bsSingle ? bsNone : bsSingle);
    });
    menu_.Add(QStringLiteral("Properties"), [this] { EditProperties(); });
    if (surfaceType_ == TSuperShape::stGradientFill)
        BuildGradient();
    UpdatePopupMenu();
}

void TKSuperText::UpdatePopupMenu()
{
    if (borderItem_)
        borderItem_->Checked = borderStyle_ == bsSingle;
    if (transparentItem_)
        transparentItem_->Checked = controlTransparent_;
}

// Keeps the object at least 1 × 1. The extra SetBounds re-enters this method once with a valid
// size. The gradient is rebuilt only when its size no longer matches.
void TKSuperText::BoundsChanged()
{
    TKGraphicControl::BoundsChanged();
    layoutDirty_ = true;
    if (Width() < 1 || Height() < 1)
        SetBounds(Left(), Top(), std::max(1, Width()), std::max(1, Height()));
    if (surfaceType_ == TSuperShape::stGradientFill && (gradient_.Width != Width() || gradient_.Height != Height()))
        BuildGradient();
}

CanvasFont TKSuperText::TextFont() const
{
    return ScaledFont(*font_);
}

const QImage &TKSuperText::Texture() const
{
    return texture_.Image(*image_);
}

// Returns the cached layout unless it is stale. layingOut_ stops re-entry through the SetWidth and
// SetHeight calls below. Those calls mark the layout stale via BoundsChanged, which is why the
// flag is cleared only at the end.
const TKSuperText::Layout &TKSuperText::RunLayout(Canvas &canvas)
{
    if (!layoutDirty_ || layingOut_)
        return layout_;
    layingOut_ = true;
    // the text's own fitting of the object at another zoom stays out of the design's bounds
    FittingScope fitting(*this);
    const float z = ScaleFactor();
    int dx = dx_, dy = dy_;
    if (z != 1.0f) {
        // Shadow offsets follow the zoom. For example, dx_ = 4 at zoom 1.5 gives 6.
        dx = BoundedOffset(Trunc(static_cast<long double>(dx) * z));
        dy = BoundedOffset(Trunc(static_cast<long double>(dy) * z));
    }
    canvas.SetFont(TextFont());
    const QString shown = caption_.left(kMaxShownCharacters);
    TSize extent = canvas.TextExtent(shown);
    // An empty caption measures zero high, so the font's line height is used instead.
    const int th = extent.cy > 0 ? extent.cy : canvas.GetTextMetrics().Height;
    const int tw = canvas.TextExtent(shown + QLatin1Char(' ')).cx;
    // A negative shadow offset shifts the text right or down by its size, so the shadow stays
    // inside the box.
    const int mx = dx < 0 ? -dx : 0;
    const int my = dy < 0 ? -dy : 0;
    if (Width() <= 5)
        SetWidth(tw);
    // For example, th = 40 and dy = 4 give f = 44. A transparent, borderless object taller than
    // 52.8 shrinks to 52, and any object shorter than 44 grows to 44.
    const long long f = static_cast<long long>(th) + std::abs(dy);
    if (f * 1.2 < Height() && controlTransparent_ && borderStyle_ == bsNone)
        SetHeight(static_cast<int>(std::min<long long>(Trunc(f * 1.2L), kMaxObjectExtent)));
    if (Height() < f)
        SetHeight(static_cast<int>(std::min<long long>(f, kMaxObjectExtent)));
    // The text rectangle starts 5 px in. The shadow rectangle S is T moved by the zoomed offset.
    layout_.T = {mx + 5, my, Width(), th + my};
    layout_.S = {layout_.T.Left + dx, layout_.T.Top + dy, layout_.T.Right + dx, layout_.T.Bottom + dy};
    layout_.TextOrigin = {layout_.T.Left, layout_.T.Top};
    layout_.ShadowOrigin = {layout_.T.Left + dx, layout_.T.Top + dy};
    layoutDirty_ = false;
    layingOut_ = false;
    return layout_;
}

// Uses layout_ from the last RunLayout. The room is the width left after whichever of the text and
// shadow starts further right.
QString TKSuperText::TrimmedCaption(Canvas &canvas) const
{
    const int e = std::max(layout_.T.Left, layout_.S.Left);
    const int room = Width() - e;
    QString text = MergedText(caption_).left(kMaxShownCharacters); // a record's values when printing merged labels
    if (text.isEmpty() || canvas.TextExtent(text).cx <= room)
        return text;
    // the longest beginning that fits, found by halving: the same as dropping the last character until it fits
    qsizetype lo = 0, hi = text.size() - 1;
    // Invariant: left(lo) fits and left(hi + 1) does not. For example, with 10 characters and only
    // 6 fitting: lo 0 to 5, then 5 to 7, then hi 7 to 6, then lo 6. This assumes a longer
    // beginning is never narrower.
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (canvas.TextExtent(text.left(mid)).cx <= room)
            lo = mid;
        else
            hi = mid - 1;
    }
    // whole characters only: never half of a surrogate pair
    if (lo > 0 && text.at(lo - 1).isHighSurrogate())
        --lo;
    return text.left(lo);
}

void TKSuperText::Paint(Canvas &canvas)
{
    if (painting_)
        return;
    painting_ = true;
    // Clears painting_ on every return, including the early return for an empty caption.
    struct Guard {
        bool &flag;
        ~Guard() { flag = false; }
    } guard{painting_};

    // A very small object forces a fresh layout, which can grow it to fit the text.
    if (Width() < 5 || Height() < 5)
        layoutDirty_ = true;
    const Layout layout = RunLayout(canvas);
    canvas.SetFont(TextFont());
    const int W = Width();
    const int H = Height();
    // bounds set while loading, zooming or laying out did not rebuild the gradient
    if (surfaceType_ == TSuperShape::stGradientFill && (gradient_.Width != W || gradient_.Height != H))
        MakeGradient();

    // The background rectangle is drawn when the object is opaque or has a border. With
    // transparency, the clear brush draws only the border.
    if (!controlTransparent_ || borderStyle_ == bsSingle) {
        CanvasBrush brush;
        brush.Color = bgColor_;
        brush.Style = controlTransparent_ ? bsClear : bsSolid;
        canvas.SetBrush(brush);
        canvas.SetPen(CanvasPen{clBlack, 1, borderStyle_ == bsSingle ? psSolid : psClear, pmCopy});
        canvas.Rectangle(0, 0, W, H);
    }
    CanvasBrush clear = canvas.Brush();
    clear.Style = bsClear;
    canvas.SetBrush(clear);
    const QString text = TrimmedCaption(canvas);

    if (text.isEmpty()) {
        // an empty object shows as a crossed box
        canvas.SetPen(CanvasPen{clBlack, 1, psSolid, pmCopy});
        canvas.Rectangle(0, 0, W, H);
        canvas.MoveTo(0, 0);
        canvas.LineTo(W, H);
        canvas.MoveTo(W, 0);
        canvas.LineTo(0, H);
        return;
    }

    canvas.SaveDC();
    canvas.SetTextAlign(TA_LEFT | TA_TOP);
    canvas.SetBkMode(BkMode::Transparent);
    // The text is only traced as a path, never drawn directly. Each fill below uses the path as a
    // clip, and the outline strokes it.
    const auto textPath = [&](const TPoint &origin) {
        canvas.BeginPath();
        canvas.TextOut(origin.X, origin.Y, text);
        canvas.EndPath();
    };

    // The shadow is the shadow colour filled through the glyph clip at the shadow origin, drawn
    // first so the text covers it.
    if (shadowDepth_ >= 1 && shadowOrientation_ != sdNone) {
        canvas.SaveDC();
        textPath(layout.ShadowOrigin);
        canvas.SelectClipPath();
        canvas.SetBrush(CanvasBrush{shadowColor_, bsSolid});
        canvas.FillRect({0, 0, W, H});
        canvas.RestoreDC();
    }

    // The brush-pattern surface has no fill, which gives hollow glyphs; SetSurfaceType makes sure
    // they keep an outline.
    if (surfaceType_ != TSuperShape::stBrushPattern) {
        canvas.SaveDC();
        textPath(layout.TextOrigin);
        canvas.SelectClipPath();
        if (surfaceType_ == TSuperShape::stBrushTransparent) {
            canvas.SetBrush(CanvasBrush{font_->Color(), bsSolid});
            canvas.FillRect({0, 0, W, H});
        } else if (surfaceType_ == TSuperShape::stBrushImage) {
            const QImage &texture = Texture();
            if (!texture.isNull()) {
                int tw = texture.width(), th = texture.height();
                const float z = ScaleFactor();
                if (z != 1.0f) {
                    // The texture's tile size follows the zoom and never drops below 1 px.
                    tw = std::max(1, static_cast<int>(Trunc(static_cast<long double>(tw) * z)));
                    th = std::max(1, static_cast<int>(Trunc(static_cast<long double>(th) * z)));
                }
                surface::DrawTiles(canvas, texture, tw, th, W, H);
            }
        } else if (surfaceType_ == TSuperShape::stGradientFill && !gradient_.IsEmpty()) {
            surface::DrawTiles(canvas, gradient_.Pixels, gradient_.Width, gradient_.Height, W, H);
        }
        canvas.RestoreDC();
    }

    // The outline is stroked last, over the fill. Its pen width is capped at kMaxObjectExtent.
    if (outlineStyle_ != psClear && outlineWidth_ >= 1) {
        canvas.SetBrush(clear);
        canvas.SetPen(CanvasPen{outlineColor_, std::min(outlineWidth_, kMaxObjectExtent), outlineStyle_, pmCopy});
        textPath(layout.TextOrigin);
        canvas.StrokePath();
    }
    canvas.RestoreDC();
}

// Measures the caption on an off-screen canvas at the unzoomed font height, then takes the margins
// from a layout run. For example, a = 100, b = 40, c = 5 and d = 0 give a 125 × 48 box. Returns
// whether the clamped box still holds the text.
bool TKSuperText::FitToText()
{
    const QString shown = caption_.left(kMaxShownCharacters);
    RecordingCanvas measure;
    CanvasFont unzoomed = TextFont();
    unzoomed.Height = font_->Height();
    measure.SetFont(unzoomed);
    const TSize extent = measure.TextExtent(shown);
    const int a = extent.cx;
    const int b = extent.cy > 0 ? extent.cy : measure.GetTextMetrics().Height;
    RecordingCanvas canvas;
    const Layout &layout = RunLayout(canvas);
    const int c = std::max(layout.T.Left, layout.S.Left);
    const int d = std::max(layout.T.Top, layout.S.Top);
    const auto bounded = [](long double v) {
        return static_cast<int>(std::clamp<long double>(Trunc(v), 1, kMaxObjectExtent));
    };
    SetBounds(Left(), Top(), bounded(c + a * 1.2L), bounded((static_cast<long double>(b) + d) * 1.2L));
    // When clamping left the box too small, one side grows to 1.5 times the text size, still
    // within the bounds.
    if (Height() < b)
        SetHeight(bounded(b * 1.5L));
    if (Width() < a)
        SetWidth(bounded(a * 1.5L));
    return Height() >= b && Width() >= a;
}

// X and Y are in inches, and screen pixels divided by ppi become inches. sx and sy are printer
// dots per screen pixel, used to scale the texture.
void TKSuperText::PrintOn(Report &report, double X, double Y)
{
    const double ppi = ScreenPPI();
    const int hdpi = report.DotsPerInchX();
    const int vdpi = report.DotsPerInchY();
    const double sx = hdpi / ppi;
    const double sy = vdpi / ppi;

    RecordingCanvas screen;
    // Forces a fresh layout on an off-screen canvas, so printing does not depend on the last
    // screen layout.
    layoutDirty_ = true;
    const Layout layout = RunLayout(screen);
    screen.SetFont(TextFont());
    const int W = Width();
    const int H = Height();

    report.SetFontName(font_->Name(), font_->Size());
    // Strike-out is dropped from the printed style.
    report.SetFontStyle(font_->Style() & ~TFontStyles(fsStrikeOut));

    const double left = X + Left() / ppi;
    const double top = Y + Top() / ppi;
    const double right = X + (Left() + W) / ppi;
    const double bottom = Y + (Top() + H) / ppi;
    if (!controlTransparent_ || borderStyle_ == bsSingle) {
        if (controlTransparent_)
            report.SetBrush(clWhite, bsClear);
        else
            report.SetBrush(bgColor_, bsSolid);
        report.SetPen(clBlack, borderStyle_ == bsSingle ? psSolid : psClear, 1, pmCopy);
        report.Rectangle(left, top, right, bottom);
    }
    report.SetBrush(clWhite, bsClear);
    const QString text = TrimmedCaption(screen);
    if (text.isEmpty())
        return;

    // lineHeight is the point size in inches, and the baseline sits 0.88 of it below the top. For
    // example, 48 pt gives 0.667 in, so the baseline is about 0.587 in down.
    const double lineHeight = font_->Size() / 72.0;
    const auto textAt = [&](const TPoint &origin) {
        const double x = X + (Left() + origin.X) / ppi;
        const double y = Y + (Top() + origin.Y) / ppi;
        report.SetTextTransparent(true);
        report.GotoXY(x, y + 0.88 * lineHeight);
        report.SetLineTop(y);
        report.Print(text);
    };

    // On paper the shadow is printed as plain text in the shadow colour, without a clip path.
    if (shadowDepth_ > 0 && shadowOrientation_ != sdNone) {
        report.SetFontColor(shadowColor_);
        textAt(layout.ShadowOrigin);
    }
    report.SetFontColor(font_->Color());

    const double ml = report.UnprintableLeft();
    const double mt = report.UnprintableTop();
    TRect R;
    // The fill rectangle is in device dots measured from the printable area's corner. It reaches
    // 0.03 in further left and up than the box.
    R.Left = static_cast<int>(Round((left - 0.03 - ml) * hdpi));
    R.Top = static_cast<int>(Round((top - 0.03 - mt) * vdpi));
    R.Right = static_cast<int>(Round((right - ml) * hdpi));
    R.Bottom = static_cast<int>(Round((bottom - mt) * vdpi));

    if (surfaceType_ != TSuperShape::stBrushPattern) {
        report.BeginPath();
        textAt(layout.TextOrigin);
        report.EndPath();
        report.SelectClipPath();
        if (surfaceType_ == TSuperShape::stBrushTransparent) {
            report.SetBrush(font_->Color(), bsSolid);
            report.FillDotRect(R);
        } else if (surfaceType_ == TSuperShape::stBrushImage) {
            surface::PrintTiles(report, Texture(), R, sx, sy, ml, mt);
        } else if (surfaceType_ == TSuperShape::stGradientFill) {
            TColor from, to;
            surface::GradientEnds(fillDirection_, gradientFromColor_, gradientToColor_, from, to);
            const bool horizontal = fillDirection_ == TSuperShape::gdLeft || fillDirection_ == TSuperShape::gdRight;
            // The printed gradient is a quarter inch plus one dot larger than R on each axis, so
            // it covers the whole clip.
            const int w = static_cast<int>(Trunc(hdpi * 0.25)) + R.Right - R.Left + 1;
            const int h = static_cast<int>(Trunc(vdpi * 0.25)) + R.Bottom - R.Top + 1;
            surface::PrintGradient(report, surface::GradientColors(from, to), horizontal, R.Left, R.Top, w, h);
        }
        report.ClearClip();
    }

    if (outlineStyle_ != psClear && outlineWidth_ > 0) {
        report.SetBrush(font_->Color(), bsClear);
        report.SetPen(outlineColor_, outlineStyle_, -std::min(outlineWidth_, kMaxObjectExtent), pmCopy);
        report.BeginPath();
        textAt(layout.TextOrigin);
        report.EndPath();
        report.StrokePath();
    }
}

} // namespace qm
