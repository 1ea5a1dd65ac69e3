// Report: the page-output interface objects print onto, in inches from the sheet's top-left corner.
#pragma once

#include "platform/Canvas.h"
#include "platform/Types.h"

namespace qm {

class Metafile;

class Report {
public:
    virtual ~Report() = default;

    // A negative width is in hundredths of an inch (at least one device dot); a positive one in device dots.
    virtual void SetPen(TColor color, TPenStyle style, int width, TPenMode mode) = 0;
    virtual void SetBrush(TColor color, TBrushStyle style) = 0;
    virtual void SetFont(const CanvasFont &font) = 0;

    virtual void Rectangle(double l, double t, double r, double b) = 0;
    virtual void RoundRect(double l, double t, double r, double b, double cornerWidth, double cornerHeight) = 0;
    virtual void Ellipse(double l, double t, double r, double b) = 0;
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;

    // A recorded metafile or an image stretched into a rectangle in inches.
    virtual void StretchDrawMetafile(const TRectF &r, const Metafile &mf) = 0;
    virtual void StretchDrawImage(const TRectF &r, const QImage &image) = 0;

    virtual int DotsPerInchX() const = 0;
    virtual int DotsPerInchY() const = 0;
};

} // namespace qm
