// Metafile recording and scaled replay, and the recording canvas that measures text with real font metrics.
#include "platform/RecordingCanvas.h"

#include "platform/Fonts.h"
#include "platform/QPainterCanvas.h"
#include "platform/Rounding.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qm {
namespace {

// Scales a recorded font height while keeping its sign. With height 12 and scale 0.5 the result is
// 6; a nonzero height whose scaled value comes out as 0 becomes -1 or 1, so a tiny scale never
// turns a real height into 0.
int ScaleFontHeight(int height, double scale)
{
    // Zero is returned as is, so it is never bumped to ±1 by the check below.
    if (height == 0)
        return 0;
    const int scaled = static_cast<int>(Round(height * scale));
    if (scaled == 0)
        return height < 0 ? -1 : 1;
    return scaled;
}

} // namespace

// Calls with fewer than four arguments, such as SetPen or MoveTo, give a default TRect instead of
// reading past Args.
TRect CanvasCall::Rect() const
{
    if (Args.size() < 4)
        return {};
    return {Args[0], Args[1], Args[2], Args[3]};
}

// A pixels-per-inch value of zero or less falls back to 96.
Metafile::Metafile(int width, int height, int ppi) : width_(width), height_(height), ppi_(ppi > 0 ? ppi : 96) {}

// Scans the whole list and copies the matching calls in recorded order; the name must match
// exactly, and the result is empty when nothing matches.
QVector<CanvasCall> Metafile::calls(const QString &op) const
{
    QVector<CanvasCall> out;
    for (const CanvasCall &c : calls_)
        if (c.Op == op)
            out.append(c);
    return out;
}

// The font scale is the absolute ratio of dest's height to the reference height, so a flipped dest
// still gives a positive scale. With height_ 100 and a dest 250 high it is 2.5; a zero reference
// height gives 1.0.
void Metafile::Play(Canvas &target, const TRect &dest) const
{
    Play(target, dest, height_ > 0 ? std::fabs(dest.height() / static_cast<double>(height_)) : 1.0);
}

void Metafile::Play(Canvas &target, const TRect &dest, double fontScale) const
{
    // An empty list returns before SaveDC, so the target's state is not touched at all.
    if (calls_.isEmpty())
        return;
    // sx and sy are negative for a mirrored dest; a zero reference size leaves that axis unscaled.
    const double sx = width_ > 0 ? dest.width() / static_cast<double>(width_) : 1.0;
    const double sy = height_ > 0 ? dest.height() / static_cast<double>(height_) : 1.0;
    // Pen widths use the mean of the absolute scales: sx 2 and sy -1 give 1.5.
    const double penScale = (std::fabs(sx) + std::fabs(sy)) / 2;
    // Each recorded coordinate is scaled and rounded on its own, then offset by dest's corner.
    // With dest.Left 10, sx 2.5 and x 4, the result is 10 + 10 = 20.
    auto X = [&](int x) { return dest.Left + static_cast<int>(Round(x * sx)); };
    auto Y = [&](int y) { return dest.Top + static_cast<int>(Round(y * sy)); };
    // Reads four arguments unchecked, so each branch that uses it first checks the count with
    // need.
    auto R = [&](const CanvasCall &c) { return TRect{X(c.Args[0]), Y(c.Args[1]), X(c.Args[2]), Y(c.Args[3])}; };
    auto P = [&](const QVector<TPoint> &pts) {
        QVector<TPoint> out;
        out.reserve(pts.size());
        for (const TPoint &p : pts)
            out.append({X(p.X), Y(p.Y)});
        return out;
    };
    // Used only for clip regions. It applies the same translation and scale as X and Y, but the
    // mapped path keeps fractional edges rather than rounded ones.
    QTransform toDest;
    toDest.translate(dest.Left, dest.Top);
    toDest.scale(sx, sy);

    // Remembers the last font sent, so a run of calls with one font calls SetFont on the target
    // only once.
    bool haveFont = false;
    CanvasFont lastFont;
    // Pushes the state recorded with a call onto the target before that call draws. A positive pen
    // width scales but never drops below 1 (width 4 at penScale 0.1 gives 1); width 0 is passed
    // unchanged.
    auto apply = [&](const CanvasCall &c) {
        CanvasPen pen = c.Pen;
        if (pen.Width > 0)
            pen.Width = std::max(1, static_cast<int>(Round(pen.Width * penScale)));
        target.SetPen(pen);
        target.SetBrush(c.Brush);
        CanvasFont font = c.Font;
        font.Height = ScaleFontHeight(font.Height, std::fabs(fontScale));
        if (!haveFont || !(font == lastFont)) {
            target.SetFont(font);
            lastFont = font;
            haveFont = true;
        }
        target.SetTextColor(c.TextColor);
        target.SetTextAlign(c.TextAlign);
        target.SetBkMode(c.Background);
        target.SetBkColor(c.BkColor);
    };
    // Calls with too few arguments match no branch and are skipped rather than indexing past Args.
    auto need = [](const CanvasCall &c, int n) { return c.Args.size() >= n; };

    // Paired with the RestoreDC after the loop, so state changes made by the picture do not
    // outlast the replay.
    target.SaveDC();
    // the target may be the canvas recording this very list: play a copy, so its appends cannot move the calls
    const QVector<CanvasCall> calls = calls_;
    for (const CanvasCall &c : calls) {
        const QString &op = c.Op;
        // Operations are matched by name. Names with no branch, including the recorded Set*
        // entries, draw nothing.
        if (op == QLatin1String("Rectangle") && need(c, 4)) {
            apply(c);
            const TRect r = R(c);
            target.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
        } else if (op == QLatin1String("RoundRect") && need(c, 6)) {
            apply(c);
            const TRect r = R(c);
            // Corner sizes use the absolute scales, so a mirrored dest still passes positive
            // corner sizes.
            target.RoundRect(r.Left, r.Top, r.Right, r.Bottom, static_cast<int>(Round(c.Args[4] * std::fabs(sx))),
                             static_cast<int>(Round(c.Args[5] * std::fabs(sy))));
        } else if (op == QLatin1String("Ellipse") && need(c, 4)) {
            apply(c);
            const TRect r = R(c);
            target.Ellipse(r.Left, r.Top, r.Right, r.Bottom);
        } else if (op == QLatin1String("Polygon")) {
            // Polygon and Polyline need no argument count; each point is mapped, and an empty list
            // passes through as empty.
            apply(c);
            target.Polygon(P(c.Points));
        } else if (op == QLatin1String("Polyline")) {
            apply(c);
            target.Polyline(P(c.Points));
        } else if (op == QLatin1String("MoveTo") && need(c, 2)) {
            // MoveTo only moves the target's pen, so no state is applied.
            target.MoveTo(X(c.Args[0]), Y(c.Args[1]));
        } else if (op == QLatin1String("LineTo") && need(c, 2)) {
            // Replays from the end point in Args alone. The line starts wherever the target's pen
            // was left by the preceding replayed MoveTo or LineTo.
            apply(c);
            target.LineTo(X(c.Args[0]), Y(c.Args[1]));
        } else if (op == QLatin1String("FillRect") && need(c, 4)) {
            apply(c);
            target.FillRect(R(c));
        } else if (op == QLatin1String("FrameRect") && need(c, 4)) {
            apply(c);
            target.FrameRect(R(c));
        } else if (op == QLatin1String("DrawFocusRect") && need(c, 4)) {
            target.DrawFocusRect(R(c));
        } else if (op == QLatin1String("TextOut") && need(c, 2)) {
            apply(c);
            target.TextOut(X(c.Args[0]), Y(c.Args[1]), c.Text);
        } else if (op == QLatin1String("TextRect") && need(c, 6)) {
            apply(c);
            target.TextRect(R(c), X(c.Args[4]), Y(c.Args[5]), c.Text);
        } else if (op == QLatin1String("DrawText") && need(c, 5)) {
            apply(c);
            TRect r = R(c);
            // DT_CALCRECT is cleared so that a stored entry always draws and never only measures.
            target.DrawText(r, c.Text, static_cast<unsigned>(c.Args[4]) & ~static_cast<unsigned>(DT_CALCRECT));
        } else if (op == QLatin1String("Draw") && need(c, 2)) {
            // At scale 1 the image is drawn unscaled. Otherwise it becomes a stretch over its
            // reference-size box: a 20×10 image at (5, 5) with sx = sy = 2 and dest at the origin
            // fills (10, 10, 50, 30).
            if (sx == 1.0 && sy == 1.0)
                target.Draw(X(c.Args[0]), Y(c.Args[1]), c.Image);
            else
                target.StretchDraw({X(c.Args[0]), Y(c.Args[1]), X(c.Args[0] + c.Image.width()),
                                    Y(c.Args[1] + c.Image.height())}, c.Image);
        } else if (op == QLatin1String("StretchDraw") && need(c, 4)) {
            target.StretchDraw(R(c), c.Image);
        } else if (op == QLatin1String("StretchDrawMetafile") && need(c, 4) && c.Picture) {
            target.StretchDrawMetafile(R(c), *c.Picture);
        } else if (op == QLatin1String("TileDraw") && need(c, 6)) {
            const TRect r = R(c);
            // Tile sizes scale with the absolute scales and stay at least 1, so the target is
            // never asked for zero-size tiles.
            const int tw = std::max(1, static_cast<int>(Round(c.Args[4] * std::fabs(sx))));
            const int th = std::max(1, static_cast<int>(Round(c.Args[5] * std::fabs(sy))));
            target.TileDraw(r, c.Image, tw, th);
        } else if (op == QLatin1String("StretchBlt") && need(c, 9)) {
            apply(c);
            const int x = X(c.Args[0]);
            const int y = Y(c.Args[1]);
            // The width is the mapped far edge minus the mapped near edge, so it rounds like a
            // rectangle's edges: x 2 and w 4 at sx 1.5 give X(2) = 3 and X(6) = 9, a width of 6.
            // The source rectangle stays in image pixels, unscaled.
            target.StretchBlt(x, y, X(c.Args[0] + c.Args[2]) - x, Y(c.Args[1] + c.Args[3]) - y, c.Image, c.Args[4],
                              c.Args[5], c.Args[6], c.Args[7], static_cast<RasterOp>(static_cast<quint32>(c.Args[8])));
        } else if (op == QLatin1String("PatBlt") && need(c, 5)) {
            apply(c);
            const int x = X(c.Args[0]);
            const int y = Y(c.Args[1]);
            target.PatBlt(x, y, X(c.Args[0] + c.Args[2]) - x, Y(c.Args[1] + c.Args[3]) - y,
                          static_cast<RasterOp>(static_cast<quint32>(c.Args[4])));
        } else if (op == QLatin1String("SelectClipRegion")) {
            // The region is rebuilt from its mapped outline, so it lands in dest's coordinates at
            // dest's scale.
            target.SelectClipRegion(Region::FromPath(toDest.map(c.Clip.Path())));
        } else if (op == QLatin1String("ClearClip")) {
            target.ClearClip();
        } else if (op == QLatin1String("BeginPath")) {
            // Path calls are forwarded unchanged; the shapes replayed between BeginPath and
            // EndPath go into the target's path.
            target.BeginPath();
        } else if (op == QLatin1String("EndPath")) {
            target.EndPath();
        } else if (op == QLatin1String("SelectClipPath")) {
            target.SelectClipPath();
        } else if (op == QLatin1String("StrokePath")) {
            apply(c);
            target.StrokePath();
        } else if (op == QLatin1String("FillPath")) {
            apply(c);
            target.FillPath();
        } else if (op == QLatin1String("StrokeAndFillPath")) {
            apply(c);
            target.StrokeAndFillPath();
        } else if (op == QLatin1String("SaveDC")) {
            target.SaveDC();
        } else if (op == QLatin1String("RestoreDC")) {
            target.RestoreDC();
        }
        // state changes travel with the drawing calls that use them
    }
    // Undoes the SaveDC made before the loop.
    target.RestoreDC();
}

// A QImage-backed canvas at the screen's pixels per inch that answers text measurements.
struct RecordingCanvas::Measure {
    // A 1×1 image is enough, because this canvas only answers metrics and never shows its pixels.
    QImage image;
    QPainter painter;
    std::unique_ptr<QPainterCanvas> canvas;

    explicit Measure(int ppi) : image(1, 1, QImage::Format_RGB32)
    {
        // Qt stores resolution as dots per metre: 96 ppi gives 96 / 0.0254 ≈ 3779.5, rounded to
        // 3780. Fonts on the image then resolve at that resolution.
        const int dpm = static_cast<int>(std::lround(ppi / 0.0254));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        painter.begin(&image);
        canvas = std::make_unique<QPainterCanvas>(&painter, ppi, ppi);
    }
    ~Measure()
    {
        // The canvas holds the painter's pointer, so it goes before the painter ends.
        canvas.reset();
        painter.end();
    }
};

// The metafile and the measuring canvas share the screen's pixels per inch, so measured text and
// recorded coordinates are in the same units.
RecordingCanvas::RecordingCanvas(int width, int height)
    : metafile_(width, height, ScreenPPI()), measure_(std::make_unique<Measure>(ScreenPPI()))
{
    // Starts the measuring canvas with the initial font and takes the text colour from it, as
    // SetFont does.
    measure_->canvas->SetFont(font_);
    textColor_ = font_.Color;
}

RecordingCanvas::~RecordingCanvas() = default;

// Hands over a copy of the calls and empties the list; the reference size and pixels per inch
// stay.
Metafile RecordingCanvas::TakeMetafile()
{
    Metafile out = metafile_;
    metafile_.Clear();
    return out;
}

// Each call takes a snapshot of the whole current state; this is what lets Play restore the state
// per call instead of replaying the Set* entries.
CanvasCall RecordingCanvas::MakeCall(const QString &op, QVector<int> args) const
{
    CanvasCall c;
    c.Op = op;
    c.Args = std::move(args);
    c.Pen = pen_;
    c.Brush = brush_;
    c.Font = font_;
    c.TextAlign = textAlign_;
    c.Background = bkMode_;
    c.BkColor = bkColor_;
    c.TextColor = textColor_;
    return c;
}

void RecordingCanvas::Record(CanvasCall call)
{
    metafile_.Append(call);
}

// State setters record an entry as well. Play ignores these entries, but calls() and Calls() can
// still find them.
void RecordingCanvas::SetPen(const CanvasPen &pen)
{
    pen_ = pen;
    Record(MakeCall(QStringLiteral("SetPen")));
}

void RecordingCanvas::SetBrush(const CanvasBrush &brush)
{
    brush_ = brush;
    Record(MakeCall(QStringLiteral("SetBrush")));
}

void RecordingCanvas::SetFont(const CanvasFont &font)
{
    font_ = font;
    // A font change resets the text colour to the font's colour, so an earlier SetTextColor holds
    // only until the next SetFont.
    textColor_ = font.Color;
    // Keeps the measuring canvas on the current font, so TextExtent and DrawText measure what will
    // be drawn.
    measure_->canvas->SetFont(font);
    Record(MakeCall(QStringLiteral("SetFont")));
}

void RecordingCanvas::SetTextAlign(unsigned align)
{
    textAlign_ = align;
    Record(MakeCall(QStringLiteral("SetTextAlign"), {static_cast<int>(align)}));
}

void RecordingCanvas::SetBkMode(BkMode mode)
{
    bkMode_ = mode;
    Record(MakeCall(QStringLiteral("SetBkMode"), {static_cast<int>(mode)}));
}

void RecordingCanvas::SetBkColor(TColor color)
{
    bkColor_ = color;
    Record(MakeCall(QStringLiteral("SetBkColor"), {color}));
}

void RecordingCanvas::SetTextColor(TColor color)
{
    textColor_ = color;
    Record(MakeCall(QStringLiteral("SetTextColor"), {color}));
}

void RecordingCanvas::Rectangle(int l, int t, int r, int b)
{
    Record(MakeCall(QStringLiteral("Rectangle"), {l, t, r, b}));
}

void RecordingCanvas::RoundRect(int l, int t, int r, int b, int cornerWidth, int cornerHeight)
{
    Record(MakeCall(QStringLiteral("RoundRect"), {l, t, r, b, cornerWidth, cornerHeight}));
}

void RecordingCanvas::Ellipse(int l, int t, int r, int b)
{
    Record(MakeCall(QStringLiteral("Ellipse"), {l, t, r, b}));
}

void RecordingCanvas::Polygon(const QVector<TPoint> &points)
{
    CanvasCall c = MakeCall(QStringLiteral("Polygon"));
    c.Points = points;
    Record(c);
}

void RecordingCanvas::Polyline(const QVector<TPoint> &points)
{
    CanvasCall c = MakeCall(QStringLiteral("Polyline"));
    c.Points = points;
    Record(c);
}

void RecordingCanvas::MoveTo(int x, int y)
{
    penPos_ = {x, y};
    Record(MakeCall(QStringLiteral("MoveTo"), {x, y}));
}

void RecordingCanvas::LineTo(int x, int y)
{
    // The segment's start is taken from penPos_ before penPos_ moves to the new end.
    CanvasCall c = MakeCall(QStringLiteral("LineTo"), {x, y});
    c.Points = {penPos_, {x, y}};
    penPos_ = {x, y};
    Record(c);
}

void RecordingCanvas::FillRect(const TRect &r)
{
    Record(MakeCall(QStringLiteral("FillRect"), {r.Left, r.Top, r.Right, r.Bottom}));
}

void RecordingCanvas::FrameRect(const TRect &r)
{
    Record(MakeCall(QStringLiteral("FrameRect"), {r.Left, r.Top, r.Right, r.Bottom}));
}

void RecordingCanvas::DrawFocusRect(const TRect &r)
{
    Record(MakeCall(QStringLiteral("DrawFocusRect"), {r.Left, r.Top, r.Right, r.Bottom}));
}

void RecordingCanvas::TextOut(int x, int y, const QString &text)
{
    CanvasCall c = MakeCall(QStringLiteral("TextOut"), {x, y});
    c.Text = text;
    Record(c);
}

void RecordingCanvas::TextRect(const TRect &clip, int x, int y, const QString &text)
{
    CanvasCall c = MakeCall(QStringLiteral("TextRect"), {clip.Left, clip.Top, clip.Right, clip.Bottom, x, y});
    c.Text = text;
    Record(c);
}

// Measurement is answered by the measuring canvas and is not recorded.
TSize RecordingCanvas::TextExtent(const QString &text)
{
    return measure_->canvas->TextExtent(text);
}

TextMetrics RecordingCanvas::GetTextMetrics()
{
    return measure_->canvas->GetTextMetrics();
}

// Always measures, on a copy of r with DT_CALCRECT added. A measure-only request gets the measured
// rectangle back and records nothing. A drawing request records the caller's own rectangle and
// flags, leaves r unchanged and returns the measured height.
int RecordingCanvas::DrawText(TRect &r, const QString &text, unsigned flags)
{
    TRect measured = r;
    const int height = measure_->canvas->DrawText(measured, text, flags | DT_CALCRECT);
    if (flags & DT_CALCRECT) {
        r = measured;
        return height;
    }
    CanvasCall c = MakeCall(QStringLiteral("DrawText"), {r.Left, r.Top, r.Right, r.Bottom, static_cast<int>(flags)});
    c.Text = text;
    Record(c);
    return height;
}

void RecordingCanvas::Draw(int x, int y, const QImage &image)
{
    CanvasCall c = MakeCall(QStringLiteral("Draw"), {x, y});
    c.Image = image;
    Record(c);
}

void RecordingCanvas::StretchDraw(const TRect &r, const QImage &image)
{
    CanvasCall c = MakeCall(QStringLiteral("StretchDraw"), {r.Left, r.Top, r.Right, r.Bottom});
    c.Image = image;
    Record(c);
}

void RecordingCanvas::TileDraw(const TRect &r, const QImage &image, int tileWidth, int tileHeight)
{
    CanvasCall c = MakeCall(QStringLiteral("TileDraw"), {r.Left, r.Top, r.Right, r.Bottom, tileWidth, tileHeight});
    c.Image = image;
    Record(std::move(c));
}

void RecordingCanvas::StretchDrawMetafile(const TRect &r, const Metafile &mf)
{
    CanvasCall c = MakeCall(QStringLiteral("StretchDrawMetafile"), {r.Left, r.Top, r.Right, r.Bottom});
    // The shared_ptr holds its own copy of mf, so later changes to the caller's metafile do not
    // reach this call.
    c.Picture = std::make_shared<const Metafile>(mf);
    Record(c);
}

void RecordingCanvas::StretchBlt(int x, int y, int w, int h, const QImage &src, int sx, int sy, int sw, int sh,
                                 RasterOp rop)
{
    CanvasCall c = MakeCall(QStringLiteral("StretchBlt"), {x, y, w, h, sx, sy, sw, sh, static_cast<int>(rop)});
    c.Image = src;
    Record(c);
}

void RecordingCanvas::PatBlt(int x, int y, int w, int h, RasterOp rop)
{
    Record(MakeCall(QStringLiteral("PatBlt"), {x, y, w, h, static_cast<int>(rop)}));
}

void RecordingCanvas::SelectClipRegion(const Region &region)
{
    CanvasCall c = MakeCall(QStringLiteral("SelectClipRegion"));
    c.Clip = region;
    Record(c);
}

void RecordingCanvas::ClearClip()
{
    Record(MakeCall(QStringLiteral("ClearClip")));
}

void RecordingCanvas::BeginPath()
{
    Record(MakeCall(QStringLiteral("BeginPath")));
}

void RecordingCanvas::EndPath()
{
    Record(MakeCall(QStringLiteral("EndPath")));
}

void RecordingCanvas::SelectClipPath()
{
    Record(MakeCall(QStringLiteral("SelectClipPath")));
}

void RecordingCanvas::StrokePath()
{
    Record(MakeCall(QStringLiteral("StrokePath")));
}

void RecordingCanvas::FillPath()
{
    Record(MakeCall(QStringLiteral("FillPath")));
}

void RecordingCanvas::StrokeAndFillPath()
{
    Record(MakeCall(QStringLiteral("StrokeAndFillPath")));
}

void RecordingCanvas::SaveDC()
{
    // Saves the state and records the save, so a replay nests in the same way.
    saved_.append({pen_, brush_, font_, textAlign_, bkMode_, bkColor_, textColor_});
    Record(MakeCall(QStringLiteral("SaveDC")));
}

void RecordingCanvas::RestoreDC()
{
    // A RestoreDC without a matching save changes nothing and is not recorded.
    if (saved_.isEmpty())
        return;
    const SavedState s = saved_.takeLast();
    pen_ = s.pen;
    brush_ = s.brush;
    font_ = s.font;
    textAlign_ = s.textAlign;
    bkMode_ = s.bkMode;
    bkColor_ = s.bkColor;
    textColor_ = s.textColor;
    // The measuring canvas gets the restored font back too, so measurements follow it.
    measure_->canvas->SetFont(font_);
    Record(MakeCall(QStringLiteral("RestoreDC")));
}

} // namespace qm
