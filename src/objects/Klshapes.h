// TKLabelShapes: a rectangle, rounded rectangle or ellipse filling the object's bounds.
#pragma once

#include "objects/KGraphc.h"

namespace qm {

class TKLabelShapes : public TKGraphicControl {
    Q_OBJECT
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(qm::TBrush *Brush READ Brush WRITE SetBrush)
    Q_PROPERTY(qm::TPen *Pen READ Pen WRITE SetPen)
    Q_PROPERTY(int RoundPerc READ RoundPerc WRITE SetRoundPerc)
    Q_PROPERTY(TShapeType Shape READ Shape WRITE SetShape)
    Q_CLASSINFO("default:RoundPerc", "25")
    Q_CLASSINFO("default:Shape", "stRectangle")

public:
    enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
    Q_ENUM(TShapeType)

    Q_INVOKABLE explicit TKLabelShapes(QObject *owner = nullptr);

    bool Transparent() const { return transparent_; }
    TBrush *Brush() const { return brush_; }
    TPen *Pen() const { return pen_; }
    int RoundPerc() const { return roundPerc_; }
    TShapeType Shape() const { return shape_; }

    void SetTransparent(bool v);
    void SetBrush(TBrush *v) { if (v) brush_->Assign(*v); }
    void SetPen(TPen *v) { if (v) pen_->Assign(*v); }
    void SetRoundPerc(int v);
    void SetShape(TShapeType v);

    void BuildPopupMenu() override;
    void UpdatePopupMenu() override;
    void Paint(Canvas &canvas) override;
    void PrintOn(Report &report, double X, double Y) override;

    // The corner size of the rounded kinds on screen: trunc(max(W, H) × RoundPerc × 0.01) in extended precision.
    static int CornerSize(int width, int height, int roundPerc);

private:
    TBrush *brush_;
    TPen *pen_;
    bool transparent_ = false;
    int roundPerc_ = 25;
    TShapeType shape_ = stRectangle;
    MenuItemPtr transparentItem_;
    std::vector<MenuItemPtr> thicknessItems_;
};

// The ten "n Point" items of a "Line Thickness" submenu; a click sets the pen width and reports the change.
std::vector<MenuItemPtr> AddThicknessItems(MenuItem &submenu, TKGraphicControl &object, TPen &pen);

// A shape's pen width as it paints and prints: a width from a damaged file is held between 0 and the largest
// object extent, so that the geometry around it cannot overflow.
int ShapePenWidth(const TPen &pen);

} // namespace qm
