// PainterReport and PrinterReport: report output through a QPainter in device dots, onto a printer or a PDF file.
#include "printing/PainterReport.h"

#include "platform/Fonts.h"
#include "platform/RecordingCanvas.h"
#include "platform/Rounding.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace qm {
namespace {

// The resolution every sheet is laid out at, on a printer as in a PDF file.
constexpr int kLayoutDpi = 600;

// A classic font height from one resolution to another, keeping its sign and at least one unit.
int ScaleHeight(int height, double ratio)
{
    // Zero stays 0 and the sign is kept. For example, -13 at a ratio of 600 / 96 = 6.25 gives
    // 81.25, which rounds to 81 and becomes -81.
    if (height == 0)
        return 0;
    const int h = std::max(1, static_cast<int>(Round(std::abs(height) * ratio)));
    return height < 0 ? -h : h;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// PainterReport

PainterReport::PainterReport() = default;
PainterReport::~PainterReport() = default;

// Non-positive resolutions fall back to 96. The report owns the QPainterCanvas built here, and it
// lives until Detach or the next Attach.
void PainterReport::Attach(QPainter *painter, double dotsPerInchX, double dotsPerInchY, double unprintableLeft,
                           double unprintableTop)
{
    const double dpiX = dotsPerInchX > 0 ? dotsPerInchX : 96;
    const double dpiY = dotsPerInchY > 0 ? dotsPerInchY : 96;
    ownCanvas_ = std::make_unique<QPainterCanvas>(painter, static_cast<int>(Round(dpiX)),
                                                  static_cast<int>(Round(dpiY)));
    // ownCanvas_ must exist before this call, because the other overload keeps a pointer to it and
    // resets the drawing state on it.
    Attach(*ownCanvas_, dpiX, dpiY, unprintableLeft, unprintableTop);
    painter_ = painter;
}

// This overload does not take ownership: the caller keeps the canvas alive until Detach.
// ResetState then applies the default pen, brush and font to it.
void PainterReport::Attach(Canvas &canvas, double dotsPerInchX, double dotsPerInchY, double unprintableLeft,
                           double unprintableTop)
{
    dpiX_ = dotsPerInchX > 0 ? dotsPerInchX : 96;
    dpiY_ = dotsPerInchY > 0 ? dotsPerInchY : 96;
    unprintableLeft_ = unprintableLeft;
    unprintableTop_ = unprintableTop;
    canvas_ = &canvas;
    ResetState();
}

void PainterReport::Detach()
{
    // Without a canvas, every drawing call does nothing and DeviceCanvas falls back to the scratch
    // canvas.
    canvas_ = nullptr;
    ownCanvas_.reset();
    painter_ = nullptr;
    clips_.clear();
}

// Runs on each Attach and each NewPage, so every page starts from a clear brush, a solid black pen
// of width 0 (ReportPenDots keeps 0), 8-point Arial and transparent text. Both the canvas clip and
// the pushed regions are dropped.
void PainterReport::ResetState()
{
    if (!canvas_)
        return;
    canvas_->ClearClip();
    clips_.clear();
    SetBrush(clBlack, bsClear);
    SetPen(clBlack, psSolid, 0, pmCopy);
    SetFontName(QStringLiteral("Arial"), 8);
    SetTextTransparent(true);
}

int PainterReport::DotsPerInchX() const { return static_cast<int>(Round(dpiX_)); }
int PainterReport::DotsPerInchY() const { return static_cast<int>(Round(dpiY_)); }

// Inches from the sheet corner become dots from the printable corner. For example, x 1.0 with a
// 0.25-inch strip at 600 dots per inch gives (1.0 - 0.25) × 600 = 450.
int PainterReport::DotX(double x) const { return static_cast<int>(Round((x - unprintableLeft_) * dpiX_)); }
int PainterReport::DotY(double y) const { return static_cast<int>(Round((y - unprintableTop_) * dpiY_)); }

TRect PainterReport::DotRect(const TRectF &r) const
{
    return {DotX(r.Left), DotY(r.Top), DotX(r.Right), DotY(r.Bottom)};
}

Canvas &PainterReport::DeviceCanvas()
{
    if (canvas_)
        return *canvas_;
    return Report::DeviceCanvas();
}

void PainterReport::SetPen(TColor color, TPenStyle style, int width, TPenMode mode)
{
    if (!canvas_)
        return;
    CanvasPen pen;
    pen.Color = color;
    pen.Style = style;
    pen.Mode = mode;
    // Only the horizontal resolution is used, with scale and zoom at 100 %.
    pen.Width = ReportPenDots(width, dpiX_);
    canvas_->SetPen(pen);
}

void PainterReport::SetBrush(TColor color, TBrushStyle style)
{
    if (!canvas_)
        return;
    CanvasBrush brush;
    brush.Color = color;
    brush.Style = style;
    canvas_->SetBrush(brush);
}

void PainterReport::SetBrushPattern(TColor color, const quint8 (&pattern)[8])
{
    if (!canvas_)
        return;
    CanvasBrush brush;
    brush.Color = color;
    brush.Style = bsSolid;
    brush.HasPattern = true;
    std::copy(std::begin(pattern), std::end(pattern), brush.Pattern);
    canvas_->SetBrush(brush);
    // Besides the patterned solid brush, the canvas text colour is also set to the brush colour.
    canvas_->SetTextColor(color);
}

// The font setters all change font_ and then push the whole font and the background mode. With no
// canvas the change is only stored, and the ResetState in the next Attach replaces it.
void PainterReport::ApplyFont()
{
    if (!canvas_)
        return;
    canvas_->SetFont(font_);
    canvas_->SetBkMode(transparentText_ ? BkMode::Transparent : BkMode::Opaque);
}

void PainterReport::SetFont(const CanvasFont &font)
{
    font_ = font;
    // The height is given at the screen's pixels per inch. For example, -16 with a screen of 96
    // and dpiY 600 gives -100.
    font_.Height = ScaleHeight(font.Height, dpiY_ / ScreenPPI());
    ApplyFont();
}

void PainterReport::SetFontName(const QString &faceName, double points)
{
    font_ = CanvasFont();
    font_.Name = faceName;
    // Points become dots with a negative sign. For example, 8 points at 600 dots per inch gives
    // 66.67, which rounds to 67 and becomes -67. Starting from a fresh CanvasFont clears the
    // style.
    font_.Height = -std::max(1, static_cast<int>(Round(points * dpiY_ / 72.0)));
    font_.Color = clBlack;
    ApplyFont();
}

void PainterReport::SetFontColor(TColor color)
{
    font_.Color = color;
    ApplyFont();
}

void PainterReport::SetFontStyle(TFontStyles styles)
{
    font_.Style = styles;
    ApplyFont();
}

void PainterReport::SetTextTransparent(bool transparent)
{
    // The flag is kept because ApplyFont and Print set the background mode again from it.
    transparentText_ = transparent;
    if (canvas_)
        canvas_->SetBkMode(transparent ? BkMode::Transparent : BkMode::Opaque);
}

void PainterReport::Rectangle(double l, double t, double r, double b)
{
    if (canvas_)
        canvas_->Rectangle(DotX(l), DotY(t), DotX(r), DotY(b));
}

void PainterReport::RoundRect(double l, double t, double r, double b, double cornerWidth, double cornerHeight)
{
    // Corner sizes are lengths, so they are scaled without the unprintable offset that DotX and
    // DotY subtract.
    if (canvas_)
        canvas_->RoundRect(DotX(l), DotY(t), DotX(r), DotY(b), static_cast<int>(Round(cornerWidth * dpiX_)),
                           static_cast<int>(Round(cornerHeight * dpiY_)));
}

void PainterReport::Ellipse(double l, double t, double r, double b)
{
    if (canvas_)
        canvas_->Ellipse(DotX(l), DotY(t), DotX(r), DotY(b));
}

void PainterReport::MoveTo(double x, double y)
{
    if (canvas_)
        canvas_->MoveTo(DotX(x), DotY(y));
}

void PainterReport::LineTo(double x, double y)
{
    if (canvas_)
        canvas_->LineTo(DotX(x), DotY(y));
}

void PainterReport::StretchDrawMetafile(const TRectF &r, const Metafile &mf)
{
    if (!canvas_)
        return;
    // fonts follow the rectangle's height in inches, not its height rounded to dots: the rounding differs from
    // label to label, and the same text would come out in different sizes on one page. A picture drawn at its
    // own size (every printed object) takes the page's scale exactly, so no label's inch arithmetic tips a
    // font height the other way.
    double fontScale = 1.0;
    // Without this height guard, an empty metafile would divide by zero; it then plays with a
    // scale of 1. For a 96-pixel-high picture at 96 pixels per inch drawn into exactly 1 inch, the
    // scale is 600 / 96 = 6.25; drawn into 2 inches, it is 2 × 600 / 96 = 12.5.
    if (mf.Height() > 0) {
        const double height = std::fabs(r.Bottom - r.Top);
        const double natural = mf.Height() / static_cast<double>(mf.PixelsPerInch());
        fontScale = std::fabs(height - natural) < 1e-6 ? dpiY_ / mf.PixelsPerInch() : height * dpiY_ / mf.Height();
    }
    mf.Play(*canvas_, DotRect(r), fontScale);
}

void PainterReport::StretchDrawImage(const TRectF &r, const QImage &image)
{
    // the image goes on as it is, so a device that caches pictures by key stores a repeated one once
    if (canvas_)
        canvas_->StretchDraw(DotRect(r), image);
}

void PainterReport::PolygonDots(const QVector<TPoint> &points)
{
    if (canvas_)
        canvas_->Polygon(points);
}

void PainterReport::FillDotRect(const TRect &r)
{
    if (canvas_)
        canvas_->FillRect(r);
}

void PainterReport::PushClipRect(const TRectF &r)
{
    // Regions are built in dots and only stacked. The canvas sees one only when SelectClip is
    // called, so pushing works without a canvas.
    clips_.append(Region::Rect(DotRect(r)));
}

void PainterReport::PushClipEllipse(const TRectF &r)
{
    clips_.append(Region::Ellipse(DotRect(r)));
}

void PainterReport::PushClipRoundRect(const TRectF &r, double cornerWidth, double cornerHeight)
{
    clips_.append(Region::RoundRect(DotRect(r), static_cast<int>(Round(cornerWidth * dpiX_)),
                                    static_cast<int>(Round(cornerHeight * dpiY_))));
}

void PainterReport::PushClipPolygonDots(const QVector<TPoint> &points)
{
    clips_.append(Region::Polygon(points));
}

void PainterReport::SelectClip()
{
    // Only the top region is applied; earlier ones are not intersected with it.
    if (canvas_ && !clips_.isEmpty())
        canvas_->SelectClipRegion(clips_.last());
}

void PainterReport::ClearClip()
{
    if (canvas_)
        canvas_->ClearClip();
}

void PainterReport::PopClip()
{
    if (!clips_.isEmpty())
        clips_.removeLast();
}

void PainterReport::BeginPath()
{
    if (canvas_)
        canvas_->BeginPath();
}

void PainterReport::EndPath()
{
    if (canvas_)
        canvas_->EndPath();
}

void PainterReport::SelectClipPath()
{
    if (canvas_)
        canvas_->SelectClipPath();
}

void PainterReport::StrokePath()
{
    if (canvas_)
        canvas_->StrokePath();
}

void PainterReport::GotoXY(double x, double y)
{
    // This only moves the cursor, in inches; nothing is drawn until Print.
    cursorX_ = x;
    cursorY_ = y;
}

void PainterReport::SetLineTop(double y)
{
    cursorY_ = y;
}

void PainterReport::Print(const QString &text)
{
    if (!canvas_)
        return;
    // Alignment and background mode are set on every call, because code using DeviceCanvas may
    // have changed them since.
    canvas_->SetTextAlign(TA_LEFT | TA_TOP);
    canvas_->SetBkMode(transparentText_ ? BkMode::Transparent : BkMode::Opaque);
    canvas_->TextOut(DotX(cursorX_), DotY(cursorY_), text);
    // The cursor advances by the text's width in dots over dpiX, e.g. 300 dots at 600 gives 0.5
    // inch; the cursor Y does not move.
    cursorX_ += canvas_->TextExtent(text).cx / dpiX_;
}

// ---------------------------------------------------------------------------------------------------------------
// PrinterReport

PrinterReport::PrinterReport() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // With the full page, the painter's origin is the paper's corner, which BeginDoc then offsets
    // by the printer's minimum margins.
    printer_->setFullPage(true);
}

PrinterReport::PrinterReport(const QString &pdfFileName)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(pdfFileName);
    printer_->setResolution(kLayoutDpi);
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0));
    printer_->setFullPage(true);
    printer_->setPageSize(QPageSize(QPageSize::Letter));
}

PrinterReport::~PrinterReport()
{
    // The painter is ended here when the report is destroyed in the middle of a run without
    // EndDoc.
    if (painter_ && painter_->isActive())
        painter_->end();
}

QStringList PrinterReport::PrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}

int PrinterReport::PrinterIndex() const
{
    // Returns -1 both for PDF output and when the printer's name is not in the list.
    if (printer_->outputFormat() == QPrinter::PdfFormat)
        return -1;
    return PrinterNames().indexOf(printer_->printerName());
}

void PrinterReport::SelectPrinter(int index)
{
    const QStringList names = PrinterNames();
    // An index out of range leaves the printer unchanged.
    if (index >= 0 && index < names.size())
        printer_->setPrinterName(names[index]);
}

void PrinterReport::SetPaperCode(int code)
{
    // Only codes 1, 9 and 11 are mapped; any other code keeps the current page size.
    switch (code) {
    case 1: printer_->setPageSize(QPageSize(QPageSize::Letter)); break;
    case 9: printer_->setPageSize(QPageSize(QPageSize::A4)); break;
    case 11: printer_->setPageSize(QPageSize(QPageSize::A5)); break;
    default: break;
    }
}

void PrinterReport::SetPageSizeInches(double width, double height)
{
    if (width > 0 && height > 0)
        printer_->setPageSize(QPageSize(QSizeF(width, height), QPageSize::Inch));
}

void PrinterReport::SetOrientation(QPageLayout::Orientation orientation)
{
    printer_->setPageOrientation(orientation);
}

bool PrinterReport::BeginDoc()
{
    // The base call resets the abort flag and sets the page to 1 before the printer is opened.
    Report::BeginDoc();
    error_.clear();
    printer_->setDocName(title_);
    printer_->setCreator(title_);
    // text is laid out in device dots, so a sheet is laid out at one resolution whatever it is printed on: the
    // spooler gets the very page the PDF file holds (CUPS receives it as PDF and rasterises it for the printer)
    if (printer_->resolution() != kLayoutDpi)
        printer_->setResolution(kLayoutDpi);
    painter_ = std::make_unique<QPainter>();
    // On failure the message names the file or the printer, the painter is dropped and the report
    // stays detached.
    if (!painter_->begin(printer_.get())) {
        error_ = printer_->outputFormat() == QPrinter::PdfFormat
                     ? QStringLiteral("Cannot create file %1").arg(printer_->outputFileName())
                     : QStringLiteral("Cannot open printer %1").arg(printer_->printerName());
        painter_.reset();
        return false;
    }
    // the painter's origin is the paper's corner; the report's device dots count from the printable corner
    double left = 0, top = 0;
    if (printer_->outputFormat() != QPrinter::PdfFormat) {
        const QMarginsF inches = printer_->pageLayout().minimumMargins();
        const QPageLayout::Unit unit = printer_->pageLayout().units();
        // minimumMargins is in the layout's own unit and is converted to inches; inches and any
        // other unit fall through to 1.0.
        const double perInch = unit == QPageLayout::Millimeter ? 25.4
                               : unit == QPageLayout::Point    ? 72.0
                               : unit == QPageLayout::Pica     ? 6.0
                               : unit == QPageLayout::Didot    ? 67.54
                               : unit == QPageLayout::Cicero   ? 5.628
                                                               : 1.0;
        left = inches.left() / perInch;
        top = inches.top() / perInch;
    }
    const double dpiX = printer_->logicalDpiX();
    const double dpiY = printer_->logicalDpiY();
    // The translation moves dot 0 to the printable corner, and DotX subtracts the same strip, so x
    // inches lands x × dpi dots from the paper's edge.
    painter_->translate(left * dpiX, top * dpiY);
    Attach(painter_.get(), dpiX, dpiY, left, top);
    return true;
}

void PrinterReport::NewPage()
{
    // Without a painter, or after Abort, no page is added and the page count stays as it is.
    if (!painter_ || Aborted())
        return;
    printer_->newPage();
    Report::NewPage();
    // The new page starts from the default drawing state and an empty clip stack.
    ResetState();
}

void PrinterReport::EndDoc()
{
    // Detach comes first, so the canvas that drew through the painter is gone before the painter
    // is ended and freed.
    Detach();
    if (painter_) {
        if (painter_->isActive())
            painter_->end();
        painter_.reset();
    }
    // An aborted PDF run leaves no file behind.
    if (Aborted() && printer_->outputFormat() == QPrinter::PdfFormat)
        QFile::remove(printer_->outputFileName());
}

void PrinterReport::Abort()
{
    Report::Abort();
    // Only a printer job is cancelled here; for a PDF run, EndDoc removes the file instead.
    if (painter_ && painter_->isActive() && printer_->outputFormat() != QPrinter::PdfFormat)
        printer_->abort();
}

} // namespace qm
