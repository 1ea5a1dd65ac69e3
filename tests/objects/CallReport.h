// A report that records every call with its arguments, at resolutions and unprintable margins a test chooses.
#pragma once

#include "platform/Report.h"

#include <QImage>
#include <QString>
#include <QVector>

namespace qm::testing {

class CallReport : public Report {
public:
    // One recorded call: Op is the name of the Report method that was called, and Args holds its
    // numbers in parameter order. Points, Text and Image are filled only by the few calls that
    // carry them and stay empty otherwise. Points comes from the polygon calls, Text from
    // SetFontName's face or Print's text, and Image from StretchDrawImage.
    struct Call {
        QString Op;
        QVector<double> Args;
        QVector<TPoint> Points;
        QString Text;
        QImage Image;
    };

    // The defaults are 600 dots per inch on both axes and no unprintable margin. DotsPerInchX/Y
    // and UnprintableLeft/Top return these values unchanged, so a test can pick the resolution and
    // margins an object prints against.
    CallReport(int dpiX = 600, int dpiY = 600, double marginLeft = 0, double marginTop = 0)
        : dpiX_(dpiX), dpiY_(dpiY), marginLeft_(marginLeft), marginTop_(marginTop)
    {
    }

    // Holds every call in the order it was made. The class never clears it, so a test that prints
    // twice sees both runs.
    QVector<Call> Calls;
    // Returns copies of the calls whose Op matches exactly (case-sensitive), in recording order.
    // An op that was never called gives an empty vector.
    QVector<Call> Of(const QString &op) const
    {
        QVector<Call> r;
        for (const Call &c : Calls)
            if (c.Op == op)
                r.append(c);
        return r;
    }
    // Lists every op name in call order, duplicates included, so a test can compare the whole
    // sequence against a QStringList.
    QStringList Ops() const
    {
        QStringList r;
        for (const Call &c : Calls)
            r << c.Op;
        return r;
    }

    void SetPen(TColor color, TPenStyle style, int width, TPenMode mode) override
    {
        // Colours and enums are cast to double so every argument fits the one Args vector; for
        // example, a pen width of 3 is stored as 3.0.
        Add("SetPen", {double(color), double(style), double(width), double(mode)});
    }
    void SetBrush(TColor color, TBrushStyle style) override { Add("SetBrush", {double(color), double(style)}); }
    void SetFont(const CanvasFont &) override { Add("SetFont"); }
    // The point size goes into Args[0] and the face name into Text, written through the reference
    // that Add returns.
    void SetFontName(const QString &face, double points) override { Add("SetFontName", {points}).Text = face; }
    void SetFontColor(TColor color) override { Add("SetFontColor", {double(color)}); }
    // Font styles are stored as the integer value of their flag set.
    void SetFontStyle(TFontStyles styles) override { Add("SetFontStyle", {double(styles.toInt())}); }
    void SetTextTransparent(bool t) override { Add("SetTextTransparent", {double(t)}); }
    void Rectangle(double l, double t, double r, double b) override { Add("Rectangle", {l, t, r, b}); }
    void RoundRect(double l, double t, double r, double b, double cw, double ch) override
    {
        Add("RoundRect", {l, t, r, b, cw, ch});
    }
    void Ellipse(double l, double t, double r, double b) override { Add("Ellipse", {l, t, r, b}); }
    void MoveTo(double x, double y) override { Add("MoveTo", {x, y}); }
    void LineTo(double x, double y) override { Add("LineTo", {x, y}); }
    void StretchDrawMetafile(const TRectF &r, const Metafile &) override
    {
        Add("StretchDrawMetafile", {r.Left, r.Top, r.Right, r.Bottom});
    }
    void StretchDrawImage(const TRectF &r, const QImage &image) override
    {
        Add("StretchDrawImage", {r.Left, r.Top, r.Right, r.Bottom}).Image = image;
    }
    void PolygonDots(const QVector<TPoint> &points) override { Add("PolygonDots").Points = points; }
    // The integer rectangle is widened to doubles so it sits in Args like the fractional
    // rectangles do.
    void FillDotRect(const TRect &r) override { Add("FillDotRect", {double(r.Left), double(r.Top), double(r.Right), double(r.Bottom)}); }
    void PushClipRect(const TRectF &r) override { Add("PushClipRect", {r.Left, r.Top, r.Right, r.Bottom}); }
    void PushClipEllipse(const TRectF &r) override { Add("PushClipEllipse", {r.Left, r.Top, r.Right, r.Bottom}); }
    void PushClipRoundRect(const TRectF &r, double cw, double ch) override
    {
        Add("PushClipRoundRect", {r.Left, r.Top, r.Right, r.Bottom, cw, ch});
    }
    void PushClipPolygonDots(const QVector<TPoint> &points) override { Add("PushClipPolygonDots").Points = points; }
    void SelectClip() override { Add("SelectClip"); }
    void ClearClip() override { Add("ClearClip"); }
    void PopClip() override { Add("PopClip"); }
    void BeginPath() override { Add("BeginPath"); }
    void EndPath() override { Add("EndPath"); }
    void SelectClipPath() override { Add("SelectClipPath"); }
    void StrokePath() override { Add("StrokePath"); }
    void GotoXY(double x, double y) override { Add("GotoXY", {x, y}); }
    void SetLineTop(double y) override { Add("SetLineTop", {y}); }
    void SetLineHeight(double h) override { Add("SetLineHeight", {h}); }
    void Print(const QString &text) override { Add("Print").Text = text; }
    int DotsPerInchX() const override { return dpiX_; }
    int DotsPerInchY() const override { return dpiY_; }
    double UnprintableLeft() const override { return marginLeft_; }
    double UnprintableTop() const override { return marginTop_; }

private:
    // Appends a Call with the op name converted from Latin-1 and the arguments moved in, then
    // returns a reference to that new last element. Callers use the reference to fill Points, Text
    // or Image. It points into the QVector, so use it only before the next append.
    Call &Add(const char *op, QVector<double> args = {})
    {
        // Points, Text and Image start empty; only the override that needs one of them fills it in
        // afterwards.
        Calls.append({QString::fromLatin1(op), std::move(args), {}, {}, {}});
        return Calls.last();
    }

    int dpiX_, dpiY_;
    double marginLeft_, marginTop_;
};

} // namespace qm::testing
