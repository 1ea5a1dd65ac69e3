// TKLabelShapes: properties, menu, screen painting and printing of rectangles, rounded rectangles and ellipses.
#include "objects/Klshapes.h"

#include "platform/Editors.h"
#include "platform/Fonts.h"
#include "platform/Rounding.h"

#include <algorithm>

namespace qm {

// Draws a rectangle, rounded rectangle or ellipse filling its bounds with an owned TPen and
// TBrush, in pixels on screen and in inches on a Report. It also provides the pen-width clamp and
// the thickness submenu shared with lines. Pen or brush changes repaint through Invalidate.
// Transparent sets the brush style to clear or solid, and choosing a background colour turns
// Transparent off. Square, round-square and circle are drawn exactly like rectangle, rounded
// rectangle and ellipse, and only the rounded kinds use RoundPerc.
int ShapePenWidth(const TPen &pen)
{
    return std::clamp(pen.Width(), 0, kMaxObjectExtent);
}

std::vector<MenuItemPtr> AddThicknessItems(MenuItem &submenu, TKGraphicControl &object, TPen &pen)
{
    std::vector<MenuItemPtr> items;
    // Each item's tag is its point count, which UpdatePopupMenu matches against the pen width.
    for (int n = 1; n <= 10; ++n) {
        // The object and the pen are captured by reference, so the items must not outlive them.
        items.push_back(submenu.Add(QStringLiteral("%1 Point").arg(n), [&object, &pen, n] {
            pen.SetWidth(n);
            object.NotifyChanged();
        }, n));
    }
    return items;
}

TKLabelShapes::TKLabelShapes(QObject *owner)
    : TKGraphicControl(owner), brush_(new TBrush(this)), pen_(new TPen(this))
{
    SetBounds(0, 0, 25, 25);
    connect(pen_, &TPen::Changed, this, &TKLabelShapes::Invalidate);
    connect(brush_, &TBrush::Changed, this, &TKLabelShapes::Invalidate);
}

void TKLabelShapes::SetTransparent(bool v)
{
    if (v == transparent_)
        return;
    transparent_ = v;
    // Setting the flag overwrites whatever style the brush had, with clear or solid.
    brush_->SetStyle(v ? bsClear : bsSolid);
    Invalidate();
}

void TKLabelShapes::SetRoundPerc(int v)
{
    if (v == roundPerc_)
        return;
    roundPerc_ = v;
    Invalidate();
}

void TKLabelShapes::SetShape(TShapeType v)
{
    if (v == shape_)
        return;
    shape_ = v;
    Invalidate();
}

void TKLabelShapes::BuildPopupMenu()
{
    TKGraphicControl::BuildPopupMenu();
    menu_.Add(QStringLiteral("-"));
    menu_.Add(QStringLiteral("Background Color"), [this] {
        TColor c = brush_->Color();
        if (!Editors::Get().ChooseColor(c))
            return;
        brush_->SetColor(c);
        NotifyChanged();
        // A new background colour would be invisible through a clear brush, so Transparent is
        // turned off.
        SetTransparent(false);
        Invalidate();
    });
    menu_.Add(QStringLiteral("Line Color"), [this] {
        TColor c = pen_->Color();
        if (!Editors::Get().ChooseColor(c))
            return;
        pen_->SetColor(c);
        NotifyChanged();
        Invalidate();
    });
    auto thickness = menu_.Add(QStringLiteral("Line Thickness"));
    thicknessItems_ = AddThicknessItems(*thickness, *this, *pen_);
    menu_.Add(QStringLiteral("-"));
    transparentItem_ = menu_.Add(QStringLiteral("Transparent"), [this] { SetTransparent(!transparent_); NotifyChanged(); });
    // the rounding submenu follows the shape the object had when it was loaded or made
    if (shape_ == stRoundRect || shape_ == stRoundSquare) {
        menu_.Add(QStringLiteral("-"));
        auto rounding = menu_.Add(QStringLiteral("Degree of Rounding"));
        // Seven items, 20 % to 80 % in steps of 10, each tagged with its percentage.
        for (int perc = 20; perc <= 80; perc += 10)
            rounding->Add(QStringLiteral("%1 %").arg(perc), [this, perc] {
                SetRoundPerc(perc);
                NotifyChanged();
            }, perc);
    }
}

void TKLabelShapes::UpdatePopupMenu()
{
    if (transparentItem_)
        transparentItem_->Checked = transparent_;
    for (const auto &item : thicknessItems_)
        item->Checked = item->Tag == pen_->Width();
}

int TKLabelShapes::CornerSize(int width, int height, int roundPerc)
{
    // the percentage is scaled in extended precision first: 20 % of 100 gives 19
    const long double fraction = static_cast<long double>(roundPerc) * kHundredth;
    // Based on the larger side, so a 200×50 shape at 30 % gets a corner near 60 rather than 15.
    return static_cast<int>(Trunc(static_cast<long double>(std::max(width, height)) * fraction));
}

void TKLabelShapes::Paint(Canvas &canvas)
{
    const int W = Width();
    const int H = Height();
    const float z = ScaleFactor();
    const int width = ShapePenWidth(*pen_);
    int p = width;
    if (z != 1.0f) {
        p = static_cast<int>(Round(static_cast<float>(width * z)));
        // A scaled-down non-zero pen never vanishes: width 1 at scale 0.4 rounds to 0 and is
        // raised to 1, while width 0 stays 0.
        if (p < 1 && width > 0)
            p = 1;
    }
    CanvasPen pen;
    pen.Width = p;
    pen.Color = pen_->Color();
    pen.Mode = pen_->Mode();
    pen.Style = psSolid; // the screen always outlines solid
    canvas.SetPen(pen);
    CanvasBrush brush;
    brush.Color = brush_->Color();
    brush.Style = brush_->Style();
    canvas.SetBrush(brush);

    // The same half-pen inset as lines: pen 4 in a 25×25 object outlines from 2,2 to 24,24.
    const int h = p / 2;
    const int right = W - p + 1 + h;
    const int bottom = H - p + 1 + h;
    switch (shape_) {
    case stRectangle:
    case stSquare:
        canvas.Rectangle(h, h, right, bottom);
        break;
    case stRoundRect:
    case stRoundSquare: {
        const int c = CornerSize(W, H, roundPerc_);
        canvas.RoundRect(h, h, right, bottom, c, c);
        break;
    }
    case stEllipse:
    case stCircle:
        canvas.Ellipse(h, h, right, bottom);
        break;
    }
    BoundsChanged();
}

void TKLabelShapes::PrintOn(Report &report, double X, double Y)
{
    const double ppi = ScreenPPI();
    // The pixel width becomes hundredths of an inch, truncated: 10 px at 96 PPI is 10.4 and gives
    // 10, and 1 px gives 1.
    const int d = static_cast<int>(Trunc(ShapePenWidth(*pen_) / ppi * 100));
    report.SetPen(pen_->Color(), pen_->Style(), -d, pen_->Mode());
    report.SetBrush(brush_->Color(), brush_->Style());
    const double left = X + Left() / ppi;
    const double top = Y + Top() / ppi;
    const double right = X + (Left() + Width()) / ppi;
    const double bottom = Y + (Top() + Height()) / ppi;
    switch (shape_) {
    case stRectangle:
    case stSquare:
        report.Rectangle(left, top, right, bottom);
        break;
    case stRoundRect:
    case stRoundSquare: {
        // The corner is RoundPerc of the wider side in inches: 200×50 px at 96 PPI and 25 % gives
        // about 0.52 inch. When width and height are equal, the height is used.
        const double c = roundPerc_ * 0.01 * (Height() < Width() ? right - left : bottom - top);
        report.RoundRect(left, top, right, bottom, c, c);
        break;
    }
    case stEllipse:
    case stCircle:
        report.Ellipse(left, top, right, bottom);
        break;
    }
}

} // namespace qm
