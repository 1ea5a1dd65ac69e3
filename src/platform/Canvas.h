// Canvas: GDI-style drawing in integer device units, over QPainter or recorded into a display list.
#pragma once

#include "platform/Color.h"
#include "platform/Graphics.h"
#include "platform/Types.h"

#include <QImage>
#include <QPainterPath>
#include <QString>
#include <QVector>

#include <memory>

namespace qm {

class Metafile;

// The pen state of a canvas. Width is in device units; 0 draws the thinnest line. A pen of width w drawn
// through a pixel covers w div 2 pixels before it (left or above) and (w - 1) div 2 after it, so a shape inset
// by w div 2 shows its whole pen inside its rectangle. Pens wider than one pixel are always solid; the gaps of a
// dashed or dotted thin pen show the background colour only when the background mode is opaque and the brush
// is not clear.
struct CanvasPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
    friend bool operator==(const CanvasPen &, const CanvasPen &) = default;
};

// The brush state of a canvas; a pattern brush carries an 8 × 8 monochrome pattern (0 bits show the
// text colour, 1 bits the background colour).
struct CanvasBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    bool HasPattern = false;
    quint8 Pattern[8] = {};
    friend bool operator==(const CanvasBrush &, const CanvasBrush &) = default;
};

// The font state of a canvas: Height as the classic negative (em) or positive (cell) pixel height,
// Escapement and Orientation in tenths of a degree counter-clockwise.
struct CanvasFont {
    QString Name = QStringLiteral("Arial");
    int Height = -11;
    TColor Color = clBlack;
    TFontStyles Style;
    TFontPitch Pitch = fpDefault;
    TFontCharset Charset = DEFAULT_CHARSET;
    int Escapement = 0;
    int Orientation = 0;
    bool OutlineOnly = false; // request for outline (TrueType) fonts only
    friend bool operator==(const CanvasFont &, const CanvasFont &) = default;
};

struct TextMetrics {
    int Height = 0;           // cell height = ascent + descent
    int Ascent = 0;
    int Descent = 0;
    int InternalLeading = 0;  // cell height − em height
    int ExternalLeading = 0;
    int AveCharWidth = 0;
    friend bool operator==(const TextMetrics &, const TextMetrics &) = default;
};

// Text alignment of the reference point, combinable as the classic flags are.
enum TextAlign : unsigned {
    TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6,
    TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24,
};

// Flags of DrawText (wrapped, aligned text in a rectangle).
enum DrawTextFlags : unsigned {
    DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4, DT_BOTTOM = 8,
    DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_NOCLIP = 0x100, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800,
};

enum class BkMode { Transparent, Opaque };

// Raster operations for block transfers and pattern fills.
enum RasterOp : quint32 {
    SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
    NOTSRCCOPY = 0x00330008, PATCOPY = 0x00F00021, PATINVERT = 0x005A0049, DSTINVERT = 0x00550009,
    BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062, PATAND = 0x00A000C9, // destination AND pattern
};

// A clip region in device units: rectangle, rounded rectangle, ellipse or polygon (winding fill).
class Region {
public:
    static Region Rect(const TRect &r);
    static Region RoundRect(const TRect &r, int cornerWidth, int cornerHeight);
    static Region Ellipse(const TRect &r);
    static Region Polygon(const QVector<TPoint> &points);
    // A region of any outline in device units (a replayed metafile maps its regions this way).
    static Region FromPath(const QPainterPath &path);
    const QPainterPath &Path() const { return path_; }
    // True when any part of the rectangle lies in the region.
    bool Intersects(const TRect &r) const;
    friend bool operator==(const Region &a, const Region &b) { return a.path_ == b.path_; }
private:
    QPainterPath path_;
};

// The drawing canvas every object paints through.
class Canvas {
public:
    virtual ~Canvas() = default;

    // state
    virtual void SetPen(const CanvasPen &pen) = 0;
    virtual CanvasPen Pen() const = 0;
    virtual void SetBrush(const CanvasBrush &brush) = 0;
    virtual CanvasBrush Brush() const = 0;
    // Selecting a font also makes its colour the text colour.
    virtual void SetFont(const CanvasFont &font) = 0;
    virtual CanvasFont Font() const = 0;
    virtual void SetTextAlign(unsigned align) = 0;
    virtual void SetBkMode(BkMode mode) = 0;
    virtual void SetBkColor(TColor color) = 0;
    virtual void SetTextColor(TColor color) = 0;

    // shapes: right and bottom edges lie outside, as for every rectangle
    virtual void Rectangle(int l, int t, int r, int b) = 0;
    virtual void RoundRect(int l, int t, int r, int b, int cornerWidth, int cornerHeight) = 0;
    virtual void Ellipse(int l, int t, int r, int b) = 0;
    virtual void Polygon(const QVector<TPoint> &points) = 0; // alternate fill
    virtual void Polyline(const QVector<TPoint> &points) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual TPoint PenPos() const = 0;
    virtual void FillRect(const TRect &r) = 0;   // with the brush, no outline
    virtual void FrameRect(const TRect &r) = 0;  // one-pixel frame in the brush colour
    virtual void DrawFocusRect(const TRect &r) = 0;

    // text
    virtual void TextOut(int x, int y, const QString &text) = 0;
    virtual void TextRect(const TRect &clip, int x, int y, const QString &text) = 0;
    virtual TSize TextExtent(const QString &text) = 0;
    virtual TextMetrics GetTextMetrics() = 0;
    // Wrapped, aligned text in a rectangle; with DT_CALCRECT measures into r and draws nothing. Returns the height.
    virtual int DrawText(TRect &r, const QString &text, unsigned flags) = 0;

    // pictures
    virtual void Draw(int x, int y, const QImage &image) = 0;
    virtual void StretchDraw(const TRect &r, const QImage &image) = 0;
    virtual void StretchDrawMetafile(const TRect &r, const Metafile &mf) = 0;
    // Copies (part of) an image with a raster operation; negative destination extents mirror.
    virtual void StretchBlt(int x, int y, int w, int h, const QImage &src, int sx, int sy, int sw, int sh, RasterOp rop) = 0;
    // Fills a rectangle with the current brush combined by a raster operation.
    virtual void PatBlt(int x, int y, int w, int h, RasterOp rop) = 0;
    // Covers a rectangle with copies of an image, each stretched to tileWidth × tileHeight, laid row by row from
    // the rectangle's top-left corner; the clip limits what shows. Nothing for a tile below one unit.
    virtual void TileDraw(const TRect &r, const QImage &image, int tileWidth, int tileHeight) = 0;

    // clipping
    virtual void SelectClipRegion(const Region &region) = 0;
    virtual void ClearClip() = 0;

    // paths: text written between BeginPath and EndPath becomes the path
    virtual void BeginPath() = 0;
    virtual void EndPath() = 0;
    virtual void SelectClipPath() = 0;
    virtual void StrokePath() = 0;
    virtual void FillPath() = 0;
    virtual void StrokeAndFillPath() = 0;

    // Saves pen, brush, font, text settings and clip; RestoreDC brings back the most recent saved state.
    virtual void SaveDC() = 0;
    virtual void RestoreDC() = 0;

    // device facts
    virtual int PixelsPerInchX() const = 0;
    virtual int PixelsPerInchY() const = 0;
    // Device pixels per canvas unit: more than 1 on a high-resolution screen, where a unit stays one logical
    // pixel and text, curves and pictures are drawn at the finer resolution underneath.
    virtual qreal DevicePixelRatio() const { return 1.0; }
};

// An offscreen image standing for w × h canvas units at the canvas's device pixel ratio, filled white, so that a
// picture composed offscreen keeps the resolution the canvas draws at.
QImage OffscreenImage(const Canvas &canvas, int w, int h);

} // namespace qm
