// RecordedReport: each page's report calls kept as a display list in inches, replayable onto any report.
#include "printing/RecordedReport.h"

#include "platform/Fonts.h"
#include "platform/Rounding.h"

#include <QFontMetricsF>

#include <algorithm>

namespace qm {
namespace {

// Records every drawing call of a Report as a ReportCall (an op name, number arguments and
// optional text, points, pattern, font, image or metafile) appended to the current page, so a
// finished document can be replayed page by page onto another Report. Coordinates in inches are
// stored and replayed unchanged, while dot coordinates and device-canvas drawings are rescaled
// from the recording's screen resolution to the target's. Drawing on DeviceCanvas goes to a
// recording canvas that is turned into a single "Canvas" call before the next call is added, at
// NewPage and at EndDoc, which keeps it in order with the other calls. BeginDoc starts a fresh
// recording with one empty page.
TRectF RectArgs(const ReportCall &c)
{
    return {c.Args[0], c.Args[1], c.Args[2], c.Args[3]};
}

// Each point is multiplied by the target-to-recording dpi ratio and rounded. Example: at 600 dpi
// over 96 the factor is 6.25, so (16, 8) becomes (100, 50).
QVector<TPoint> ScalePoints(const QVector<TPoint> &points, double sx, double sy)
{
    QVector<TPoint> out;
    out.reserve(points.size());
    for (const TPoint &p : points)
        out.append({static_cast<int>(Round(p.X * sx)), static_cast<int>(Round(p.Y * sy))});
    return out;
}

} // namespace

RecordedReport::RecordedReport(double pageWidth, double pageHeight)
    : pageWidth_(pageWidth), pageHeight_(pageHeight), dpi_(ScreenPPI())
{
}

RecordedReport::~RecordedReport() = default;

void RecordedReport::SetPageSize(double width, double height)
{
    pageWidth_ = width;
    pageHeight_ = height;
}

void RecordedReport::Clear()
{
    pages_.clear();
    // Dropping the canvas also drops any of its drawing that was not yet flushed.
    canvas_.reset();
}

QVector<ReportCall> RecordedReport::Calls(int page, const QString &op) const
{
    QVector<ReportCall> out;
    if (page < 0 || page >= pages_.size())
        return out;
    for (const ReportCall &c : pages_[page])
        if (c.Op == op)
            out.append(c);
    return out;
}

void RecordedReport::FlushCanvas()
{
    // Nothing is stored without a page, which happens when BeginDoc has not been called or Clear
    // has run.
    if (!canvas_ || canvas_->Calls().isEmpty() || pages_.isEmpty())
        return;
    ReportCall call;
    call.Op = QStringLiteral("Canvas");
    call.Picture = std::make_shared<const Metafile>(canvas_->TakeMetafile());
    pages_.last().append(std::move(call));
}

ReportCall &RecordedReport::Add(const QString &op, QVector<double> args)
{
    // Flushes first so device-canvas drawing made before this call replays before it.
    FlushCanvas();
    if (pages_.isEmpty())
        pages_.append(QVector<ReportCall>());
    ReportCall call;
    call.Op = op;
    call.Args = std::move(args);
    pages_.last().append(std::move(call));
    // The reference is only good until the next call is appended to the page, so callers fill it
    // in right away.
    return pages_.last().last();
}

Canvas &RecordedReport::DeviceCanvas()
{
    if (!canvas_)
        canvas_ = std::make_unique<RecordingCanvas>(static_cast<int>(Round(pageWidth_ * dpi_)),
                                                    static_cast<int>(Round(pageHeight_ * dpi_)));
    return *canvas_;
}

void RecordedReport::SetPen(TColor color, TPenStyle style, int width, TPenMode mode)
{
    Add(QStringLiteral("SetPen"), {double(color), double(style), double(width), double(mode)});
}

void RecordedReport::SetBrush(TColor color, TBrushStyle style)
{
    Add(QStringLiteral("SetBrush"), {double(color), double(style)});
}

void RecordedReport::SetBrushPattern(TColor color, const quint8 (&pattern)[8])
{
    ReportCall &c = Add(QStringLiteral("SetBrushPattern"), {double(color)});
    // The eight pattern bytes are copied into the call, so the caller's array need not outlive it.
    std::copy(std::begin(pattern), std::end(pattern), c.Pattern);
}

void RecordedReport::SetFont(const CanvasFont &font)
{
    font_ = font;
    Add(QStringLiteral("SetFont")).Font = font;
}

void RecordedReport::SetFontName(const QString &faceName, double points)
{
    font_ = CanvasFont();
    font_.Name = faceName;
    // Kept as a negative pixel height at the recording dpi for measuring text in Print. Example: 8
    // points at 96 dpi gives 8 * 96 / 72 = 10.67, rounded to 11, stored as -11; the height is at
    // least 1 pixel.
    font_.Height = -std::max(1, static_cast<int>(Round(points * dpi_ / 72.0)));
    ReportCall &c = Add(QStringLiteral("SetFontName"), {points});
    c.Text = faceName;
}

void RecordedReport::SetFontColor(TColor color)
{
    font_.Color = color;
    Add(QStringLiteral("SetFontColor"), {double(color)});
}

void RecordedReport::SetFontStyle(TFontStyles styles)
{
    font_.Style = styles;
    Add(QStringLiteral("SetFontStyle"), {double(styles.toInt())});
}

void RecordedReport::SetTextTransparent(bool transparent)
{
    Add(QStringLiteral("SetTextTransparent"), {transparent ? 1.0 : 0.0});
}

void RecordedReport::Rectangle(double l, double t, double r, double b)
{
    Add(QStringLiteral("Rectangle"), {l, t, r, b});
}

void RecordedReport::RoundRect(double l, double t, double r, double b, double cornerWidth, double cornerHeight)
{
    Add(QStringLiteral("RoundRect"), {l, t, r, b, cornerWidth, cornerHeight});
}

void RecordedReport::Ellipse(double l, double t, double r, double b)
{
    Add(QStringLiteral("Ellipse"), {l, t, r, b});
}

void RecordedReport::MoveTo(double x, double y)
{
    Add(QStringLiteral("MoveTo"), {x, y});
}

void RecordedReport::LineTo(double x, double y)
{
    Add(QStringLiteral("LineTo"), {x, y});
}

void RecordedReport::StretchDrawMetafile(const TRectF &r, const Metafile &mf)
{
    Add(QStringLiteral("StretchDrawMetafile"), {r.Left, r.Top, r.Right, r.Bottom}).Picture =
        std::make_shared<const Metafile>(mf);
}

void RecordedReport::StretchDrawImage(const TRectF &r, const QImage &image)
{
    Add(QStringLiteral("StretchDrawImage"), {r.Left, r.Top, r.Right, r.Bottom}).Image = image;
}

void RecordedReport::PolygonDots(const QVector<TPoint> &points)
{
    Add(QStringLiteral("PolygonDots")).Points = points;
}

void RecordedReport::FillDotRect(const TRect &r)
{
    Add(QStringLiteral("FillDotRect"), {double(r.Left), double(r.Top), double(r.Right), double(r.Bottom)});
}

void RecordedReport::PushClipRect(const TRectF &r)
{
    Add(QStringLiteral("PushClipRect"), {r.Left, r.Top, r.Right, r.Bottom});
}

void RecordedReport::PushClipEllipse(const TRectF &r)
{
    Add(QStringLiteral("PushClipEllipse"), {r.Left, r.Top, r.Right, r.Bottom});
}

void RecordedReport::PushClipRoundRect(const TRectF &r, double cornerWidth, double cornerHeight)
{
    Add(QStringLiteral("PushClipRoundRect"), {r.Left, r.Top, r.Right, r.Bottom, cornerWidth, cornerHeight});
}

void RecordedReport::PushClipPolygonDots(const QVector<TPoint> &points)
{
    Add(QStringLiteral("PushClipPolygonDots")).Points = points;
}

void RecordedReport::SelectClip() { Add(QStringLiteral("SelectClip")); }
void RecordedReport::ClearClip() { Add(QStringLiteral("ClearClip")); }
void RecordedReport::PopClip() { Add(QStringLiteral("PopClip")); }

// Paths are report calls of their own: a path selected as the clip stays the clip for the report calls after it
// (a replayed device-canvas drawing puts its canvas state back when it ends), and text printed at the cursor
// between BeginPath and EndPath becomes the path on the target as it does on a printer.
void RecordedReport::BeginPath() { Add(QStringLiteral("BeginPath")); }
void RecordedReport::EndPath() { Add(QStringLiteral("EndPath")); }
void RecordedReport::SelectClipPath() { Add(QStringLiteral("SelectClipPath")); }
void RecordedReport::StrokePath() { Add(QStringLiteral("StrokePath")); }

void RecordedReport::GotoXY(double x, double y)
{
    cursorX_ = x;
    cursorY_ = y;
    Add(QStringLiteral("GotoXY"), {x, y});
}

void RecordedReport::SetLineTop(double y)
{
    cursorY_ = y;
    Add(QStringLiteral("SetLineTop"), {y});
}

void RecordedReport::SetLineHeight(double h)
{
    Add(QStringLiteral("SetLineHeight"), {h});
}

void RecordedReport::Print(const QString &text)
{
    // The text is stored with the cursor position at the time of the call, so replay can place it
    // without the cursor history.
    Add(QStringLiteral("Print"), {cursorX_, cursorY_}).Text = text;
    const QFontMetricsF fm(MakeQFont(font_.Name, font_.Height, font_.Style, font_.Pitch));
    // Advances the cursor by the text's width in pixels divided by the dpi, which is the width in
    // inches, so consecutive Print calls follow each other.
    cursorX_ += fm.horizontalAdvance(text) / dpi_;
}

bool RecordedReport::BeginDoc()
{
    Report::BeginDoc();
    // Discards any earlier recording, so one object can record several runs.
    pages_.clear();
    canvas_.reset();
    pages_.append(QVector<ReportCall>());
    return true;
}

void RecordedReport::NewPage()
{
    // After an abort, page breaks add no pages.
    if (Aborted())
        return;
    FlushCanvas();
    pages_.append(QVector<ReportCall>());
    Report::NewPage();
}

void RecordedReport::EndDoc()
{
    // Without this flush, drawing made on the device canvas after the last report call would be
    // lost.
    FlushCanvas();
}

void RecordedReport::PlayPage(int index, Report &target) const
{
    if (index < 0 || index >= pages_.size())
        return;
    // Only dot-based calls use these factors; inch coordinates go to the target unchanged.
    const double sx = target.DotsPerInchX() / double(dpi_);
    const double sy = target.DotsPerInchY() / double(dpi_);
    // the target may be this recording: play a copy of the page, so its appends cannot move the calls
    const QVector<ReportCall> page = pages_[index];
    for (const ReportCall &c : page) {
        const QString &op = c.Op;
        const auto &a = c.Args;
        if (op == QLatin1String("SetPen"))
            target.SetPen(TColor(a[0]), TPenStyle(int(a[1])), int(a[2]), TPenMode(int(a[3])));
        else if (op == QLatin1String("SetBrush"))
            target.SetBrush(TColor(a[0]), TBrushStyle(int(a[1])));
        else if (op == QLatin1String("SetBrushPattern"))
            target.SetBrushPattern(TColor(a[0]), c.Pattern);
        else if (op == QLatin1String("SetFont"))
            target.SetFont(c.Font);
        else if (op == QLatin1String("SetFontName"))
            target.SetFontName(c.Text, a[0]);
        else if (op == QLatin1String("SetFontColor"))
            target.SetFontColor(TColor(a[0]));
        else if (op == QLatin1String("SetFontStyle"))
            target.SetFontStyle(TFontStyles::fromInt(int(a[0])));
        else if (op == QLatin1String("SetTextTransparent"))
            target.SetTextTransparent(a[0] != 0);
        else if (op == QLatin1String("Rectangle"))
            target.Rectangle(a[0], a[1], a[2], a[3]);
        else if (op == QLatin1String("RoundRect"))
            target.RoundRect(a[0], a[1], a[2], a[3], a[4], a[5]);
        else if (op == QLatin1String("Ellipse"))
            target.Ellipse(a[0], a[1], a[2], a[3]);
        else if (op == QLatin1String("MoveTo"))
            target.MoveTo(a[0], a[1]);
        else if (op == QLatin1String("LineTo"))
            target.LineTo(a[0], a[1]);
        else if (op == QLatin1String("StretchDrawMetafile") && c.Picture)
            target.StretchDrawMetafile(RectArgs(c), *c.Picture);
        else if (op == QLatin1String("StretchDrawImage"))
            target.StretchDrawImage(RectArgs(c), c.Image);
        else if (op == QLatin1String("PolygonDots"))
            target.PolygonDots(ScalePoints(c.Points, sx, sy));
        else if (op == QLatin1String("FillDotRect"))
            target.FillDotRect({static_cast<int>(Round(a[0] * sx)), static_cast<int>(Round(a[1] * sy)),
                                static_cast<int>(Round(a[2] * sx)), static_cast<int>(Round(a[3] * sy))});
        else if (op == QLatin1String("PushClipRect"))
            target.PushClipRect(RectArgs(c));
        else if (op == QLatin1String("PushClipEllipse"))
            target.PushClipEllipse(RectArgs(c));
        else if (op == QLatin1String("PushClipRoundRect"))
            target.PushClipRoundRect(RectArgs(c), a[4], a[5]);
        else if (op == QLatin1String("PushClipPolygonDots"))
            target.PushClipPolygonDots(ScalePoints(c.Points, sx, sy));
        else if (op == QLatin1String("SelectClip"))
            target.SelectClip();
        else if (op == QLatin1String("ClearClip"))
            target.ClearClip();
        else if (op == QLatin1String("PopClip"))
            target.PopClip();
        else if (op == QLatin1String("BeginPath"))
            target.BeginPath();
        else if (op == QLatin1String("EndPath"))
            target.EndPath();
        else if (op == QLatin1String("SelectClipPath"))
            target.SelectClipPath();
        else if (op == QLatin1String("StrokePath"))
            target.StrokePath();
        else if (op == QLatin1String("GotoXY"))
            target.GotoXY(a[0], a[1]);
        else if (op == QLatin1String("SetLineTop"))
            target.SetLineTop(a[0]);
        else if (op == QLatin1String("SetLineHeight"))
            target.SetLineHeight(a[0]);
        else if (op == QLatin1String("Print")) {
            // Moves the target's cursor to the recorded spot first, so the text lands where it was
            // printed whatever the target's own cursor is.
            target.GotoXY(a[0], a[1]);
            target.Print(c.Text);
        } else if (op == QLatin1String("Canvas") && c.Picture) {
            const Metafile &mf = *c.Picture;
            // Played over the whole target canvas, scaled from recording dots to target dots,
            // starting at the top-left corner.
            mf.Play(target.DeviceCanvas(), {0, 0, static_cast<int>(Round(mf.Width() * sx)),
                                            static_cast<int>(Round(mf.Height() * sy))});
        }
    }
}

} // namespace qm
