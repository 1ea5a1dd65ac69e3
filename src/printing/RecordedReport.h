// RecordedReport: each page's report calls kept as a display list in inches, replayable onto any report.
#pragma once

#include "platform/RecordingCanvas.h"
#include "platform/Report.h"

#include <QImage>
#include <QSizeF>
#include <QVector>

#include <memory>

namespace qm {

// One recorded report call. Args hold its numbers in the order of the operation's parameters (inches, or
// device dots for the dot operations, whose points and rectangle sit in Points and Args).
struct ReportCall {
    QString Op;
    QVector<double> Args;
    QString Text;
    QVector<TPoint> Points;
    QImage Image;
    std::shared_ptr<const Metafile> Picture; // StretchDrawMetafile, and the device canvas's drawing ("Canvas")
    CanvasFont Font;
    quint8 Pattern[8] = {};
};

// Records pages at the screen's pixels per inch (the resolution its device dots are in); the first page is
// begun by BeginDoc.
class RecordedReport : public Report {
public:
    // The sheet's size in inches.
    explicit RecordedReport(double pageWidth = 8.5, double pageHeight = 11);
    ~RecordedReport() override;

    QSizeF PageSize() const { return {pageWidth_, pageHeight_}; }
    void SetPageSize(double width, double height);
    int PageCount() const { return pages_.size(); }
    const QVector<ReportCall> &Page(int index) const { return pages_[index]; }
    // The calls of one operation on a page, in order.
    QVector<ReportCall> Calls(int page, const QString &op) const;
    // Replays a page onto another report; device dots are scaled from this report's resolution to the target's.
    void PlayPage(int index, Report &target) const;
    void Clear();

    void SetPen(TColor color, TPenStyle style, int width, TPenMode mode) override;
    void SetBrush(TColor color, TBrushStyle style) override;
    void SetBrushPattern(TColor color, const quint8 (&pattern)[8]) override;
    void SetFont(const CanvasFont &font) override;
    void SetFontName(const QString &faceName, double points) override;
    void SetFontColor(TColor color) override;
    void SetFontStyle(TFontStyles styles) override;
    void SetTextTransparent(bool transparent) override;

    void Rectangle(double l, double t, double r, double b) override;
    void RoundRect(double l, double t, double r, double b, double cornerWidth, double cornerHeight) override;
    void Ellipse(double l, double t, double r, double b) override;
    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void StretchDrawMetafile(const TRectF &r, const Metafile &mf) override;
    void StretchDrawImage(const TRectF &r, const QImage &image) override;

    void PolygonDots(const QVector<TPoint> &points) override;
    void FillDotRect(const TRect &r) override;

    void PushClipRect(const TRectF &r) override;
    void PushClipEllipse(const TRectF &r) override;
    void PushClipRoundRect(const TRectF &r, double cornerWidth, double cornerHeight) override;
    void PushClipPolygonDots(const QVector<TPoint> &points) override;
    void SelectClip() override;
    void ClearClip() override;
    void PopClip() override;

    void BeginPath() override;
    void EndPath() override;
    void SelectClipPath() override;
    void StrokePath() override;

    void GotoXY(double x, double y) override;
    void SetLineTop(double y) override;
    void SetLineHeight(double h) override;
    void Print(const QString &text) override;
    double CursorX() const override { return cursorX_; }
    double CursorY() const override { return cursorY_; }

    int DotsPerInchX() const override { return dpi_; }
    int DotsPerInchY() const override { return dpi_; }
    Canvas &DeviceCanvas() override;

    bool BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;

private:
    ReportCall &Add(const QString &op, QVector<double> args = {});
    // Moves what was drawn on the device canvas since the last report call into the page.
    void FlushCanvas();

    double pageWidth_;
    double pageHeight_;
    int dpi_;
    QVector<QVector<ReportCall>> pages_;
    std::unique_ptr<RecordingCanvas> canvas_;
    double cursorX_ = 0;
    double cursorY_ = 0;
    TFontStyles fontStyle_;
    CanvasFont font_;  // for measuring text printed at the cursor
};

} // namespace qm
