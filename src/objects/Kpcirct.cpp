// TKPCircleText: arc geometry, letter placement, painting, printing, the menu and the properties dialog.
#include "objects/Kpcirct.h"

#include "platform/Editors.h"
#include "platform/Fonts.h"
#include "platform/RecordingCanvas.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace qm {

// The font starts as Arial 10 bold black. Its change handler repaints and notifies only when the
// object is not loading and painting_ is clear, so CopyCircleText's font copy raises neither.
TKPCircleText::TKPCircleText(QObject *owner) : TKGraphicControl(owner), font_(std::make_unique<TFont>())
{
    font_->SetName(QStringLiteral("Arial"));
    font_->SetSize(10);
    font_->SetStyle(fsBold);
    font_->SetColor(clBlack);
    connect(font_.get(), &TFont::Changed, this, [this] {
        if (!IsLoading() && !painting_) {
            Invalidate();
            NotifyChanged();
        }
    });
    // the constructor's box is not a move: the first bounds check happens once the object is placed
    SetLoading(true);
    // The default box is 142 by 33. The loading flag around this call keeps the bounds change from
    // counting as a move.
    SetBounds(Left(), Top(), 142, 33);
    SetLoading(false);
}

TKPCircleText::~TKPCircleText() = default;

// Repaints unless loading. NotifyChanged runs only when notify is true. The setters for
// StartingVector, Degrees, Mirror and ControlTransparent pass false; the others pass true.
void TKPCircleText::Changed(bool notify)
{
    if (IsLoading())
        return;
    Invalidate();
    if (notify)
        NotifyChanged();
}

void TKPCircleText::SetStartingVector(TDegrees v)
{
    if (v == startingVector_)
        return;
    startingVector_ = v;
    Changed(false);
}

void TKPCircleText::SetDegrees(TDegrees v)
{
    if (v == degrees_)
        return;
    degrees_ = v;
    Changed(false);
}

void TKPCircleText::SetFont(TFont *v)
{
    if (v)
        font_->Assign(*v);
}

void TKPCircleText::SetMirror(bool v)
{
    if (v == mirror_)
        return;
    mirror_ = v;
    Changed(false);
}

void TKPCircleText::SetDrawLettersAngled(bool v)
{
    if (v == drawLettersAngled_)
        return;
    drawLettersAngled_ = v;
    Changed(true);
}

void TKPCircleText::SetBorderStyle(TBorderStyle v)
{
    if (v == borderStyle_)
        return;
    borderStyle_ = v;
    Changed(true);
}

void TKPCircleText::SetControlTransparent(bool v)
{
    if (v == controlTransparent_)
        return;
    controlTransparent_ = v;
    Changed(false);
}

void TKPCircleText::SetBGColor(TColor v)
{
    if (v == bgColor_)
        return;
    bgColor_ = v;
    Changed(true);
}

void TKPCircleText::SetCaption(const QString &v)
{
    if (v == caption_)
        return;
    caption_ = v;
    Changed(true);
}

void TKPCircleText::BuildPopupMenu()
{
    TKGraphicControl::BuildPopupMenu();
    menu_.Add(QStringLiteral("-"));
    menu_.Add(QStringLiteral("Font"), [this] { ChooseFont(); });
    transparentItem_ = menu_.Add(QStringLiteral("Transparent"), [this] { SetControlTransparent(!controlTransparent_); });
    // NotifyChanged runs even when the chosen colour equals the current one. Transparency is then
    // switched off so the chosen colour is painted.
    menu_.Add(QStringLiteral("Background Color"), [this] {
        TColor color = bgColor_;
        if (!Editors::Get().ChooseColor(color))
            return;
        SetBGColor(color);
        NotifyChanged();
        SetControlTransparent(false);
        Invalidate();
    });
    borderItem_ = menu_.Add(QStringLiteral("Border"), [this] {
        SetBorderStyle(borderStyle_ == bsSingle ? bsNone : bsSingle);
    });
    menu_.Add(QStringLiteral("Properties"), [this] { EditProperties(); });
    UpdatePopupMenu();
}

void TKPCircleText::UpdatePopupMenu()
{
    if (borderItem_)
        borderItem_->Checked = borderStyle_ == bsSingle;
    if (transparentItem_)
        transparentItem_->Checked = controlTransparent_;
}

void TKPCircleText::BoundsChanged()
{
    TKGraphicControl::BoundsChanged();
    // A zero or negative side is raised to 1 and the other side is kept, e.g. 0×33 becomes 1×33.
    if (Width() < 1 || Height() < 1)
        SetBounds(Left(), Top(), std::max(1, Width()), std::max(1, Height()));
}

void TKPCircleText::SetObjectFont(const TFont &font)
{
    font_->Assign(font);
}

void TKPCircleText::ChooseFont()
{
    TFont chosen;
    chosen.Assign(*font_);
    if (!Editors::Get().ChooseOutlineFont(chosen))
        return;
    font_->Assign(chosen);
}

// While painting_ is set, Paint and the font handler do nothing. The setters still invalidate
// through Changed. The size is taken before the arc settings.
void TKPCircleText::CopyCircleText(const TKPCircleText &source)
{
    if (&source == this)
        return;
    painting_ = true;
    SetCaption(source.caption_);
    font_->Assign(*source.font_);
    SetControlTransparent(source.controlTransparent_);
    SetBGColor(source.bgColor_);
    SetBorderStyle(source.borderStyle_);
    SetBounds(Left(), Top(), source.Width(), source.Height());
    SetStartingVector(source.startingVector_);
    SetDegrees(source.degrees_);
    SetDrawLettersAngled(source.drawLettersAngled_);
    SetMirror(source.mirror_);
    painting_ = false;
    Invalidate();
}

// The dialog works on a temporary object, so Cancel leaves this one untouched.
void TKPCircleText::EditProperties()
{
    TKPCircleText edited;
    edited.CopyCircleText(*this);
    if (!Editors::Get().EditCircleText(edited))
        return;
    CopyCircleText(edited);
    Invalidate();
    NotifyChanged();
}

TKPCircleText::Arc TKPCircleText::ArcFor(const ArcInput &in, int n)
{
    const int T = in.CellHeight;
    const int A = in.AveCharWidth;
    const int W = in.Width;
    const int H = in.Height;
    Arc arc;
    // The enum order maps to degrees: dg90→90, dg180→180, dg270→270, dg360→360. With more than
    // five letters, a full circle sweeps 355 instead of 360.
    arc.Start = (static_cast<int>(in.StartingVector) + 1) * 90;
    arc.Sweep = (static_cast<int>(in.Degrees) + 1) * 90;
    if (in.Degrees == dg360 && n > 5)
        arc.Sweep = 355;

    // By default the centre is the middle of the box. Quarter and half arcs move the centre toward
    // an edge, inset by T vertically or A horizontally, and widen the radii. Example: dg90 from
    // dg90 in 142×33 with T=16, A=7 gives centre (7,17) and radii 135 and 17.
    int cx = W / 2, cy = H / 2;
    int rx = cx, ry = cy;
    if (in.Degrees == dg90) {
        switch (in.StartingVector) {
        case dg90: cy = H - T; ry = cy; cx = A; rx = W - A; break;
        case dg180: cy = H - T; ry = cy; cx = W - A; rx = cx; break;
        case dg270: cy = T; ry = H - T; cx = W - A; rx = cx; break;
        case dg360: cy = T; ry = H - T; cx = A; rx = W - A; break;
        }
    } else if (in.Degrees == dg180) {
        switch (in.StartingVector) {
        case dg90: cx = A; rx = W - A; break;
        case dg180: cy = H - T; ry = cy; break;
        case dg270: cx = W - A; rx = cx; break;
        case dg360: cy = T; ry = H - T; break;
        }
    }
    arc.CX = cx;
    arc.CY = cy;
    const bool mirrored = in.Mirror && in.DrawLettersAngled;
    // The radius is the smaller radius minus 4, and minus T as well unless mirrored. For a 200×200
    // box with T=16 that is 80, or 96 when mirrored.
    arc.Radius = std::min(rx, ry) - 4;
    if (!mirrored)
        arc.Radius -= T;

    // A single letter takes the whole sweep. A full circle divides by n, so the last letter stops
    // short of the first. Open arcs divide by n−1, so the first and last letters sit on the arc's
    // ends. Example: a 180° sweep with 5 letters gives a step of 45.
    if (n == 1)
        arc.Step = static_cast<float>(arc.Sweep);
    else if (in.Degrees == dg360)
        arc.Step = static_cast<float>(arc.Sweep) / static_cast<float>(n);
    else
        arc.Step = static_cast<float>(arc.Sweep) / static_cast<float>(n - 1);
    return arc;
}

QVector<TKPCircleText::PlacedLetter> TKPCircleText::PlaceLetters(const ArcInput &in, const QString &caption)
{
    QVector<PlacedLetter> out;
    // The caption length is clamped to int range before counting.
    const int n = static_cast<int>(std::min<qsizetype>(caption.size(), std::numeric_limits<int>::max()));
    if (n == 0)
        return out;
    const Arc arc = ArcFor(in, n);
    const bool mirrored = in.Mirror && in.DrawLettersAngled;
    // The escapement base is in tenths of a degree; a start of 180 gives 900. Each letter lowers
    // it by step×10, while its position angle a rises by step.
    const long double base = (arc.Start - 90) * 10.0L;
    const long double step = arc.Step;
    const int drawn = std::min(n, MaxDrawnLetters);
    out.reserve(drawn);
    for (int k = 0; k < drawn; ++k) {
        PlacedLetter p;
        // Mirrored captions are placed in reverse letter order.
        p.Letter = mirrored ? caption.at(n - 1 - k) : caption.at(k);
        long double e = base - k * step * 10;
        long double a = k * step - arc.Start;
        // The last letter of an open arc is put exactly at the sweep's end rather than at k×step.
        if (k == n - 1 && in.Degrees != dg360) {
            e = base - arc.Sweep * 10.0L;
            a = static_cast<long double>(arc.Sweep) - arc.Start;
        }
        // Start is at least 90 and the sweep at most 360, so e is never below −3600. One wrap of
        // +3600 therefore suffices, e.g. −450 becomes 3150.
        int esc = static_cast<int>(Round(e));
        if (esc < 0)
            esc += 3600;
        // Mirroring turns each letter by 1800 tenths: 900 becomes 2700, and 1800 becomes 3600.
        if (mirrored)
            esc = esc + 1800 > 3600 ? esc - 1800 : esc + 1800;
        const long double rad = a * std::numbers::pi_v<long double> / 180;
        p.X = arc.CX + static_cast<int>(Round(std::cos(rad) * arc.Radius));
        p.Y = arc.CY + static_cast<int>(Round(std::sin(rad) * arc.Radius));
        p.Escapement = esc;
        // Letters whose anchor falls outside the box are skipped when painting.
        p.Inside = p.X >= 0 && p.Y >= 0 && p.X < in.Width && p.Y < in.Height;
        out.append(p);
    }
    return out;
}

void TKPCircleText::PaintContent(Canvas &canvas)
{
    canvas.SetFont(ScaledFont(*font_));
    // The rectangle is drawn only when the object is opaque or has a border. A transparent brush
    // or an absent border makes that part invisible.
    if (!controlTransparent_ || borderStyle_ == bsSingle) {
        CanvasBrush brush;
        brush.Style = controlTransparent_ ? bsClear : bsSolid;
        brush.Color = bgColor_;
        canvas.SetBrush(brush);
        CanvasPen pen;
        pen.Color = clBlack;
        pen.Width = 1;
        pen.Style = borderStyle_ == bsSingle ? psSolid : psClear;
        canvas.SetPen(pen);
        canvas.Rectangle(0, 0, Width(), Height());
    }
    // Letters are drawn with a clear brush so they do not blank the background.
    CanvasBrush clear = canvas.Brush();
    clear.Style = bsClear;
    canvas.SetBrush(clear);
    const QString text = MergedText(caption_);
    if (text.isEmpty())
        return;

    const TextMetrics tm = canvas.GetTextMetrics();
    ArcInput in;
    in.Width = Width();
    in.Height = Height();
    in.StartingVector = startingVector_;
    in.Degrees = degrees_;
    in.Mirror = mirror_;
    in.DrawLettersAngled = drawLettersAngled_;
    in.CellHeight = tm.Height;
    in.AveCharWidth = tm.AveCharWidth;

    // the alignment and background mode of the letters are put back afterwards
    canvas.SaveDC();
    // With bottom and centre alignment, each PlacedLetter point is the middle of its cell's bottom
    // edge.
    canvas.SetTextAlign(TA_BOTTOM | TA_CENTER);
    canvas.SetBkMode(BkMode::Transparent);
    const CanvasFont upright = canvas.Font();
    for (const PlacedLetter &p : PlaceLetters(in, text)) {
        if (!p.Inside)
            continue;
        if (drawLettersAngled_) {
            // Escapement and orientation are both set so each glyph turns with its baseline. The
            // upright font is restored after every letter.
            CanvasFont turned = upright;
            turned.Escapement = p.Escapement;
            turned.Orientation = p.Escapement;
            canvas.SetFont(turned);
            canvas.TextOut(p.X, p.Y, QString(p.Letter));
            canvas.SetFont(upright);
        } else {
            canvas.TextOut(p.X, p.Y, QString(p.Letter));
        }
    }
    canvas.RestoreDC();
}

// The guard drops nested calls and is cleared again if painting throws.
void TKPCircleText::Paint(Canvas &canvas)
{
    if (painting_)
        return;
    painting_ = true;
    try {
        PaintContent(canvas);
    } catch (...) {
        painting_ = false;
        throw;
    }
    painting_ = false;
}

void TKPCircleText::PrintOn(Report &report, double X, double Y)
{
    // Pixel positions become inches by dividing by the screen PPI. For example, Left 96 and Width
    // 142 at 96 PPI span X+1 to about X+2.479.
    const double ppi = ScreenPPI();
    RecordingCanvas recorder(Width(), Height());
    PaintContent(recorder);
    const TRectF target{X + Left() / ppi, Y + Top() / ppi, X + (Left() + Width()) / ppi,
                        Y + (Top() + Height()) / ppi};
    report.StretchDrawMetafile(target, recorder.GetMetafile());
}

} // namespace qm
