// Metafile and RecordingCanvas: canvas calls recorded into a display list, replayed scaled onto any canvas.
#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <QString>
#include <QVector>

#include <memory>

namespace qm {

class QPainterCanvas;

// One recorded canvas call with its arguments and the drawing state current when it was made.
struct CanvasCall {
    QString Op;                 // the operation's name: "Rectangle", "TextOut", "SetPen", ...
    QVector<int> Args;          // integer arguments in the order of the operation's parameters
    QString Text;               // text of text operations
    QVector<TPoint> Points;     // polygon and polyline points; a line's start and end
    QImage Image;               // image of Draw, StretchDraw and StretchBlt
    Region Clip;                // region of SelectClipRegion
    std::shared_ptr<const Metafile> Picture; // metafile of StretchDrawMetafile
    CanvasPen Pen;
    CanvasBrush Brush;
    CanvasFont Font;
    unsigned TextAlign = TA_LEFT | TA_TOP;
    BkMode Background = BkMode::Opaque;
    TColor BkColor = clWhite;
    TColor TextColor = clBlack;
    // The recorded rectangle of operations whose first four arguments are one.
    TRect Rect() const;
};

// A display list of canvas calls recorded on a reference size in device units at the screen's pixels per inch.
class Metafile {
public:
    Metafile() = default;
    Metafile(int width, int height, int ppi);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int PixelsPerInch() const { return ppi_; }
    bool IsEmpty() const { return calls_.isEmpty(); }
    const QVector<CanvasCall> &Calls() const { return calls_; }
    // The recorded calls of one operation, in order.
    QVector<CanvasCall> calls(const QString &op) const;
    void Append(const CanvasCall &call) { calls_.append(call); }
    void Clear() { calls_.clear(); }

    // Replays the list onto a canvas, scaled from (0, 0, Width, Height) into dest: coordinates, pen widths and
    // font heights scale, text stays text. The target's state is restored afterwards.
    void Play(Canvas &target, const TRect &dest) const;
    // The same with the font heights scaled by fontScale instead of by dest's height (a page of many pictures
    // keeps one font size where their rounded rectangles differ by a unit).
    void Play(Canvas &target, const TRect &dest, double fontScale) const;

private:
    int width_ = 0;
    int height_ = 0;
    int ppi_ = 96;
    QVector<CanvasCall> calls_;
};

// A canvas that records every call; text measurement answers from real font metrics at the screen's PPI.
class RecordingCanvas : public Canvas {
public:
    // Records onto a reference area of width × height device units at the screen's pixels per inch.
    explicit RecordingCanvas(int width = 0, int height = 0);
    ~RecordingCanvas() override;
    RecordingCanvas(const RecordingCanvas &) = delete;
    RecordingCanvas &operator=(const RecordingCanvas &) = delete;

    const Metafile &GetMetafile() const { return metafile_; }
    Metafile TakeMetafile();
    const QVector<CanvasCall> &Calls() const { return metafile_.Calls(); }
    QVector<CanvasCall> calls(const QString &op) const { return metafile_.calls(op); }
    // Forgets the recorded calls; the drawing state stays.
    void Clear() { metafile_.Clear(); }

    void SetPen(const CanvasPen &pen) override;
    CanvasPen Pen() const override { return pen_; }
    void SetBrush(const CanvasBrush &brush) override;
    CanvasBrush Brush() const override { return brush_; }
    void SetFont(const CanvasFont &font) override;
    CanvasFont Font() const override { return font_; }
    void SetTextAlign(unsigned align) override;
    void SetBkMode(BkMode mode) override;
    void SetBkColor(TColor color) override;
    void SetTextColor(TColor color) override;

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

    int PixelsPerInchX() const override { return metafile_.PixelsPerInch(); }
    int PixelsPerInchY() const override { return metafile_.PixelsPerInch(); }

private:
    CanvasCall MakeCall(const QString &op, QVector<int> args = {}) const;
    void Record(CanvasCall call);

    struct SavedState {
        CanvasPen pen;
        CanvasBrush brush;
        CanvasFont font;
        unsigned textAlign;
        BkMode bkMode;
        TColor bkColor;
        TColor textColor;
    };
    struct Measure;

    Metafile metafile_;
    std::unique_ptr<Measure> measure_;
    CanvasPen pen_;
    CanvasBrush brush_;
    CanvasFont font_;
    unsigned textAlign_ = TA_LEFT | TA_TOP;
    BkMode bkMode_ = BkMode::Opaque;
    TColor bkColor_ = clWhite;
    TColor textColor_ = clBlack;
    TPoint penPos_;
    QVector<SavedState> saved_;
};

} // namespace qm
