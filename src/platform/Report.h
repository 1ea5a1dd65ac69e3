// Report: the page-output interface objects print onto, in inches from the sheet's top-left corner.
#pragma once

#include "platform/Canvas.h"
#include "platform/Types.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

namespace qm {

class Metafile;

// The pen width in device dots for a report pen width: a negative width is hundredths of an inch, scaled by the
// device's dots per inch, the horizontal scale and the zoom (both in per cent) and at least one dot; a width of 0
// or more is taken as dots unchanged.
int ReportPenDots(int width, double dotsPerInch, double scalePercent = 100, double zoomPercent = 100);

// The status text: "%p" becomes the page number, "%0" to "%9" the lines of the list (empty when missing),
// "%%" a single "%"; any other character stays as it is.
QString ExpandStatusFormat(const QString &format, int page, const QStringList &lines);

// Operations a backend does not offer draw nothing; the device canvas of such a backend records into nothing
// that reaches a page.
class Report {
public:
    Report();
    virtual ~Report();

    // --- drawing state -----------------------------------------------------------------------------------------
    // A negative width is in hundredths of an inch (at least one device dot); a positive one in device dots.
    virtual void SetPen(TColor color, TPenStyle style, int width, TPenMode mode) = 0;
    virtual void SetBrush(TColor color, TBrushStyle style) = 0;
    // A brush with an 8 × 8 monochrome pattern (the brush colour shows where the pattern's bits are 0).
    virtual void SetBrushPattern(TColor color, const quint8 (&pattern)[8]) {}
    // The font in full; its Height is a classic pixel height at the screen's pixels per inch.
    virtual void SetFont(const CanvasFont &font) = 0;
    // Face name and size in points; clears style, escapement and the other attributes.
    virtual void SetFontName(const QString &faceName, double points) {}
    virtual void SetFontColor(TColor color) {}
    virtual void SetFontStyle(TFontStyles styles) {}
    // Text drawn without filling its background when true.
    virtual void SetTextTransparent(bool transparent) {}

    // --- figures in inches -------------------------------------------------------------------------------------
    virtual void Rectangle(double l, double t, double r, double b) = 0;
    virtual void RoundRect(double l, double t, double r, double b, double cornerWidth, double cornerHeight) = 0;
    virtual void Ellipse(double l, double t, double r, double b) = 0;
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;

    // A recorded metafile or an image stretched into a rectangle in inches.
    virtual void StretchDrawMetafile(const TRectF &r, const Metafile &mf) = 0;
    virtual void StretchDrawImage(const TRectF &r, const QImage &image) = 0;

    // --- figures in device dots, counted from the printable area's corner --------------------------------------
    virtual void PolygonDots(const QVector<TPoint> &points) {}
    // Fills the rectangle with the current brush, no outline.
    virtual void FillDotRect(const TRect &r) {}

    // --- the clip-region stack ---------------------------------------------------------------------------------
    virtual void PushClipRect(const TRectF &r) {}
    virtual void PushClipEllipse(const TRectF &r) {}
    virtual void PushClipRoundRect(const TRectF &r, double cornerWidth, double cornerHeight) {}
    virtual void PushClipPolygonDots(const QVector<TPoint> &points) {}
    // Makes the top region the clip (nothing when the stack is empty).
    virtual void SelectClip() {}
    virtual void ClearClip() {}
    // Drops the top region; the clip itself stays as it was selected.
    virtual void PopClip() {}

    // --- text paths on the device canvas -----------------------------------------------------------------------
    virtual void BeginPath() {}
    virtual void EndPath() {}
    virtual void SelectClipPath() {}
    virtual void StrokePath() {}

    // --- text at a cursor (inches): the text's top-left lies at the cursor, which then moves past the text ------
    virtual void GotoXY(double x, double y) {}
    virtual void SetLineTop(double y) {}
    virtual void SetLineHeight(double h) {}
    virtual void Print(const QString &text) {}
    virtual double CursorX() const { return 0; }
    virtual double CursorY() const { return 0; }

    // --- device facts ------------------------------------------------------------------------------------------
    virtual int DotsPerInchX() const = 0;
    virtual int DotsPerInchY() const = 0;
    // The unprintable strip at the sheet's left and top edges, in inches.
    virtual double UnprintableLeft() const { return 0; }
    virtual double UnprintableTop() const { return 0; }
    // The device canvas in dots from the printable area's corner, for what the operations above do not cover.
    virtual Canvas &DeviceCanvas();

    // --- the run -----------------------------------------------------------------------------------------------
    // Begins the document and its first page; false when the device cannot be opened.
    virtual bool BeginDoc()
    {
        ResetRun();
        return true;
    }
    virtual void NewPage() { SetCurrentPage(page_ + 1); }
    virtual void EndDoc() {}
    // Asks the run to stop; the document is dropped at its end.
    virtual void Abort() { aborted_ = true; }
    bool Aborted() const { return aborted_; }
    // The page being printed, from 1.
    int CurrentPage() const { return page_; }

    // --- status ------------------------------------------------------------------------------------------------
    QString StatusFormat() const { return statusFormat_; }
    void SetStatusFormat(const QString &format) { statusFormat_ = format; }
    QStringList &StatusText() { return statusText_; }
    QString StatusString() const { return ExpandStatusFormat(statusFormat_, page_, statusText_); }
    // Writes the expanded format to the status label.
    void UpdateStatus()
    {
        if (StatusLabel)
            StatusLabel(StatusString());
    }
    // Receives the expanded status text.
    std::function<void(const QString &text)> StatusLabel;

protected:
    void SetCurrentPage(int page) { page_ = page; }
    void ResetRun()
    {
        aborted_ = false;
        page_ = 1;
    }

private:
    bool aborted_ = false;
    int page_ = 1;
    QString statusFormat_;
    QStringList statusText_;
    std::unique_ptr<Canvas> scratchCanvas_;
};

} // namespace qm
