// PainterReport and PrinterReport: report output through a QPainter in device dots, onto a printer or a PDF file.
#pragma once

#include "platform/QPainterCanvas.h"
#include "platform/Report.h"

#include <QPageLayout>
#include <QPrinter>
#include <QStringList>

#include <memory>

namespace qm {

// Draws the report's inches onto a painter at a given number of dots per inch; the painter's origin is the
// printable area's corner, which lies at the unprintable margins from the sheet's corner.
class PainterReport : public Report {
public:
    PainterReport();
    ~PainterReport() override;

    // Draws onto the painter from now on (the painter stays the caller's).
    void Attach(QPainter *painter, double dotsPerInchX, double dotsPerInchY, double unprintableLeft = 0,
                double unprintableTop = 0);
    // Draws onto any canvas in device dots from now on (the canvas stays the caller's).
    void Attach(Canvas &canvas, double dotsPerInchX, double dotsPerInchY, double unprintableLeft = 0,
                double unprintableTop = 0);
    void Detach();
    bool Attached() const { return canvas_ != nullptr; }
    // Pen black solid, brush clear, font Arial 8 points, clip cleared and the region stack emptied.
    void ResetState();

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
    int ClipDepth() const { return clips_.size(); }

    void BeginPath() override;
    void EndPath() override;
    void SelectClipPath() override;
    void StrokePath() override;

    void GotoXY(double x, double y) override;
    void SetLineTop(double y) override;
    void SetLineHeight(double h) override { lineHeight_ = h; }
    void Print(const QString &text) override;
    double CursorX() const override { return cursorX_; }
    double CursorY() const override { return cursorY_; }

    int DotsPerInchX() const override;
    int DotsPerInchY() const override;
    double UnprintableLeft() const override { return unprintableLeft_; }
    double UnprintableTop() const override { return unprintableTop_; }
    Canvas &DeviceCanvas() override;

    // Inches from the sheet's corner to device dots.
    int DotX(double x) const;
    int DotY(double y) const;
    TRect DotRect(const TRectF &r) const;

private:
    void ApplyFont();

    QPainter *painter_ = nullptr;
    std::unique_ptr<QPainterCanvas> ownCanvas_; // the canvas over an attached painter
    Canvas *canvas_ = nullptr;
    double dpiX_ = 96;
    double dpiY_ = 96;
    double unprintableLeft_ = 0;
    double unprintableTop_ = 0;
    CanvasFont font_;  // Height in device dots
    bool transparentText_ = true;
    QVector<Region> clips_;
    double cursorX_ = 0;
    double cursorY_ = 0;
    double lineHeight_ = 0;
};

// The printer variant: a CUPS printer or a PDF file, the whole sheet addressable, job name "Quillmark".
class PrinterReport : public PainterReport {
public:
    // Prints on the system's default printer.
    PrinterReport();
    // Writes a PDF file instead of printing.
    explicit PrinterReport(const QString &pdfFileName);
    ~PrinterReport() override;

    QPrinter &Printer() { return *printer_; }
    QString Title() const { return title_; }
    void SetTitle(const QString &title) { title_ = title; }

    // The installed printers, the current one's index (−1 when there is none) and selecting one by index.
    static QStringList PrinterNames();
    int PrinterIndex() const;
    void SelectPrinter(int index);
    // Paper by the classic code: letter 1, A4 9, A5 11; other codes leave the paper unchanged.
    void SetPaperCode(int code);
    void SetPageSizeInches(double width, double height);
    void SetOrientation(QPageLayout::Orientation orientation);

    bool BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    // Aborts the spooled document (a PDF file being written is removed at the end of the run).
    void Abort() override;
    // Why BeginDoc failed.
    QString ErrorText() const { return error_; }

private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QString title_ = QStringLiteral("Quillmark");
    QString error_;
};

} // namespace qm
