// TKLineShape: one straight line, horizontal, vertical or along a diagonal of its bounds.
#pragma once

#include "objects/KGraphc.h"

namespace qm {

class TKLineShape : public TKGraphicControl {
    Q_OBJECT
    Q_PROPERTY(TLineStyle LineStyle READ LineStyle WRITE SetLineStyle)
    Q_PROPERTY(qm::TPen *Pen READ Pen WRITE SetPen)
    Q_CLASSINFO("default:LineStyle", "stHorizontal")

public:
    enum TLineStyle { stHorizontal, stVertical, stAngleSlopingUp, stAngleSlopingDown };
    Q_ENUM(TLineStyle)

    Q_INVOKABLE explicit TKLineShape(QObject *owner = nullptr);

    TLineStyle LineStyle() const { return lineStyle_; }
    TPen *Pen() const { return pen_; }
    void SetLineStyle(TLineStyle v);
    void SetPen(TPen *v) { if (v) pen_->Assign(*v); }

    void BuildPopupMenu() override;
    void UpdatePopupMenu() override;
    void Paint(Canvas &canvas) override;
    void PrintOn(Report &report, double X, double Y) override;
    // "Stretch To Edges": a horizontal line spans the panel's width, a vertical one its height.
    void StretchToEdges();

private:
    TPen *pen_;
    TLineStyle lineStyle_ = stHorizontal;
    std::vector<MenuItemPtr> styleItems_;
    std::vector<MenuItemPtr> thicknessItems_;
};

} // namespace qm
