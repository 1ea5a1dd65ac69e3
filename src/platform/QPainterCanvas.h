// QPainterCanvas: the canvas over any QPainter (widget, QImage, printer, PDF), with the classic pixel rules.
#pragma once

#include "platform/Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <optional>

namespace qm {

struct SymbolFontMap;

class QPainterCanvas : public Canvas {
public:
    // Draws through the painter; pixels per inch are the device's own (logical) ones. On a device with a device
    // pixel ratio (a high-resolution screen's image) a unit is one logical pixel: the classic pixel-exact lines,
    // dots and patterns become blocks of device pixels, while text, curves and pictures use every device pixel.
    explicit QPainterCanvas(QPainter *painter);
    QPainterCanvas(QPainter *painter, int ppiX, int ppiY);
    ~QPainterCanvas() override;

    QPainter *Painter() const { return painter_; }

    void SetPen(const CanvasPen &pen) override;
    CanvasPen Pen() const override { return pen_; }
    void SetBrush(const CanvasBrush &brush) override;
    CanvasBrush Brush() const override { return brush_; }
    void SetFont(const CanvasFont &font) override;
    CanvasFont Font() const override { return font_; }
    void SetTextAlign(unsigned align) override { textAlign_ = align; }
    void SetBkMode(BkMode mode) override { bkMode_ = mode; }
    void SetBkColor(TColor color) override { bkColor_ = color; }
    void SetTextColor(TColor color) override { textColor_ = color; }

    void Rectangle(int l, int t, int r, int b) override;
    void RoundRect(int l, int t, int r, int b, int cornerWidth, int cornerHeight) override;
    void Ellipse(int l, int t, int r, int b) override;
    void Polygon(const QVector<TPoint> &points) override;
    void Polyline(const QVector<TPoint> &points) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    TPoint PenPos() const override { return penPos_; }
    void FillRect(const TRect &r) override;
    void FrameRect(const TRect &r) override;
    void DrawFocusRect(const TRect &r) override;

    void TextOut(int x, int y, const QString &text) override;
    void TextRect(const TRect &clip, int x, int y, const QString &text) override;
    TSize TextExtent(const QString &text) override;
    TextMetrics GetTextMetrics() override;
    int DrawText(TRect &r, const QString &text, unsigned flags) override;

    void Draw(int x, int y, const QImage &image) override;
    void StretchDraw(const TRect &r, const QImage &image) override;
    void StretchDrawMetafile(const TRect &r, const Metafile &mf) override;
    void StretchBlt(int x, int y, int w, int h, const QImage &src, int sx, int sy, int sw, int sh, RasterOp rop) override;
    void PatBlt(int x, int y, int w, int h, RasterOp rop) override;
    void TileDraw(const TRect &r, const QImage &image, int tileWidth, int tileHeight) override;

    void SelectClipRegion(const Region &region) override;
    void ClearClip() override;

    void BeginPath() override;
    void EndPath() override;
    void SelectClipPath() override;
    void StrokePath() override;
    void FillPath() override;
    void StrokeAndFillPath() override;

    void SaveDC() override;
    void RestoreDC() override;

    int PixelsPerInchX() const override { return ppiX_; }
    int PixelsPerInchY() const override { return ppiY_; }
    qreal DevicePixelRatio() const override { return ratio_; }

    // The QFont the current canvas font stands for.
    const QFont &QtFont() const;

private:
    QFontMetrics Metrics() const;
    void FillShape(const QPainterPath &fill);
    void StrokeShape(const QPainterPath &outline);
    // Whether the painter draws pixels itself (a screen or picture), not a printer or PDF file.
    bool OnRaster() const;
    // The device's pixels per canvas unit when the painter draws on a raster device, unrotated; false otherwise.
    bool RasterScale(qreal &sx, qreal &sy) const;
    void ThinLines(const QVector<TPoint> &points, bool closed);
    bool PenVisible() const;
    bool BrushVisible() const;
    bool GapsOpaque() const;
    QPen MakeQPen() const;
    QBrush MakeQBrush() const;
    void ApplyPenMode();
    void AlignBrushToDevice();
    void AddToPath(const QPainterPath &shape);
    // Draws one line of text as it shows (after any symbol-font table).
    void DrawTextLine(int x, int y, const QString &shown, const QRect *opaqueClip);
    // The characters that show for a text in the current font: a Windows symbol font's codes go through its table.
    QString Shown(const QString &text) const;

    struct SavedState {
        CanvasPen pen;
        CanvasBrush brush;
        CanvasFont font;
        std::optional<QFont> qfont;
        unsigned textAlign;
        BkMode bkMode;
        TColor bkColor;
        TColor textColor;
    };

    QPainter *painter_;
    int ppiX_;
    int ppiY_;
    qreal ratio_ = 1.0; // the painted device's pixels per unit
    CanvasPen pen_;
    CanvasBrush brush_;
    CanvasFont font_;
    mutable std::optional<QFont> qfont_; // made on first use
    const SymbolFontMap *symbolMap_ = nullptr;
    unsigned textAlign_ = TA_LEFT | TA_TOP;
    BkMode bkMode_ = BkMode::Opaque;
    TColor bkColor_ = clWhite;
    TColor textColor_ = clBlack;
    TPoint penPos_;
    bool inPath_ = false;
    QPainterPath path_;
    QVector<SavedState> saved_;
};

// One line of laid-out text: the characters and their advance width.
struct TextLine {
    QString Text;
    int Width = 0;
};

// Lays out text as DrawText does: explicit line breaks, and word wrap within width when asked.
QVector<TextLine> LayoutTextLines(const QFontMetrics &fm, const QString &text, int width, unsigned flags);

// The part of an image that a source rectangle read from outside covers. A negative width or height counts back
// from the corner (x + w + 1 to x), and every sum is taken in 64 bits, so any numbers a file holds give a sound,
// perhaps empty, rectangle inside the image.
QRect ClippedSource(qint64 x, qint64 y, qint64 w, qint64 h, const QRect &image);

} // namespace qm
