// TKLineShape: properties, menu, screen painting and printing of straight lines.
#include "objects/Klines.h"

#include "objects/Klshapes.h"
#include "platform/Editors.h"
#include "platform/Fonts.h"
#include "platform/Rounding.h"

namespace qm {

// Draws one straight line with an owned TPen, on screen in pixels and on a Report in inches. A
// horizontal or vertical line runs along the top or left edge of the bounds, and a diagonal one
// runs corner to corner. Pen changes repaint through Invalidate. The popup menu offers style,
// colour, the shared thickness items and Stretch To Edges. UpdatePopupMenu ticks the items whose
// tags equal the current pen width and style.
TKLineShape::TKLineShape(QObject *owner) : TKGraphicControl(owner), pen_(new TPen(this))
{
    SetBounds(0, 0, 10, 10);
    connect(pen_, &TPen::Changed, this, &TKLineShape::Invalidate);
}

void TKLineShape::SetLineStyle(TLineStyle v)
{
    if (v == lineStyle_)
        return;
    lineStyle_ = v;
    Invalidate();
}

void TKLineShape::BuildPopupMenu()
{
    TKGraphicControl::BuildPopupMenu();
    menu_.Add(QStringLiteral("-"));
    auto style = menu_.Add(QStringLiteral("Style"));
    const std::pair<const char *, TLineStyle> styles[] = {
        {"Horizontal", stHorizontal}, {"Vertical", stVertical},
        {"Angled Sloping Up", stAngleSlopingUp}, {"Angled Sloping Down", stAngleSlopingDown},
    };
    // Emptied so that building the menu again does not keep tick targets from an earlier menu.
    styleItems_.clear();
    for (const auto &[caption, value] : styles) {
        const TLineStyle v = value;
        // Each item's tag is its style, which UpdatePopupMenu compares with lineStyle_.
        styleItems_.push_back(style->Add(QString::fromLatin1(caption), [this, v] {
            NotifyChanged();
            SetLineStyle(v);
        }, v));
    }
    menu_.Add(QStringLiteral("Color"), [this] {
        TColor c = pen_->Color();
        // Cancelling the colour dialog leaves the pen and the change state alone.
        if (!Editors::Get().ChooseColor(c))
            return;
        NotifyChanged();
        pen_->SetColor(c);
        Invalidate();
    });
    auto thickness = menu_.Add(QStringLiteral("Line Thickness"));
    thicknessItems_ = AddThicknessItems(*thickness, *this, *pen_);
    menu_.Add(QStringLiteral("-"));
    menu_.Add(QStringLiteral("Stretch To Edges"), [this] { StretchToEdges(); });
}

void TKLineShape::UpdatePopupMenu()
{
    for (const auto &item : thicknessItems_)
        item->Checked = item->Tag == pen_->Width();
    for (const auto &item : styleItems_)
        item->Checked = item->Tag == lineStyle_;
}

void TKLineShape::StretchToEdges()
{
    auto *host = Host();
    // Without a host panel there is no extent to stretch to.
    if (!host)
        return;
    // Diagonal styles keep their bounds and only repaint.
    if (lineStyle_ == stHorizontal)
        SetBounds(0, Top(), host->HostWidth(), Height());
    else if (lineStyle_ == stVertical)
        SetBounds(Left(), 0, Width(), host->HostHeight());
    Invalidate();
}

void TKLineShape::Paint(Canvas &canvas)
{
    const int W = Width();
    const int H = Height();
    const float z = ScaleFactor();
    CanvasPen pen;
    pen.Color = pen_->Color();
    pen.Style = pen_->Style();
    pen.Mode = pen_->Mode();
    const int width = ShapePenWidth(*pen_);
    // At scale 1 the width is used as is; otherwise it is scaled and rounded, so width 4 at scale
    // 1.5 draws 6 pixels wide.
    pen.Width = z == 1.0f ? width : static_cast<int>(Round(static_cast<float>(width * z)));
    canvas.SetPen(pen);
    const int p = pen.Width;
    // Offsetting by half the pen keeps a thick stroke inside the bounds. With pen 4 and W 50, a
    // horizontal line runs from x 2 to x 49.
    const int h = p / 2;
    canvas.MoveTo(h, h);
    switch (lineStyle_) {
    case stHorizontal:
        canvas.LineTo(W - p + 1 + h, h);
        break;
    case stVertical:
        canvas.LineTo(h, H - p + 1 + h);
        break;
    case stAngleSlopingUp:
        // The diagonals restart at the exact corners, without the half-pen offset.
        canvas.MoveTo(W, 0);
        canvas.LineTo(0, H);
        break;
    case stAngleSlopingDown:
        canvas.MoveTo(0, 0);
        canvas.LineTo(W, H);
        break;
    }
    BoundsChanged();
}

void TKLineShape::PrintOn(Report &report, double X, double Y)
{
    const double ppi = ScreenPPI();
    // a line's pen width is taken as hundredths of an inch as it stands
    const int width = ShapePenWidth(*pen_);
    report.SetPen(pen_->Color(), pen_->Style(), -width, pmCopy);
    const int hp = width / 2;
    const double left = X + Left() / ppi;
    const double right = X + (Left() + Width()) / ppi;
    const double top = Y + (Top() + hp) / ppi;
    const double bottom = Y + (Top() + Height() + hp) / ppi;
    switch (lineStyle_) {
    case stHorizontal:
        report.MoveTo(left, top);
        report.LineTo(right, top);
        break;
    case stVertical:
        report.MoveTo(left, top);
        report.LineTo(left, bottom);
        break;
    case stAngleSlopingUp:
        // Sloping up runs from bottom-left to top-right, matching the screen's corner-to-corner
        // stroke.
        report.MoveTo(left, bottom);
        report.LineTo(right, top);
        break;
    case stAngleSlopingDown:
        report.MoveTo(left, top);
        report.LineTo(right, bottom);
        break;
    }
}

} // namespace qm
