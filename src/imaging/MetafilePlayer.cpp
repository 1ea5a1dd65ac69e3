// The metafile player: record readers for WMF and EMF over one device-context model drawing onto a Canvas.
#include "imaging/MetafilePlayer.h"

#include "imaging/Dib.h"
#include "imaging/Limits.h"
#include "platform/Fonts.h"
#include "platform/QPainterCanvas.h"
#include "platform/Rounding.h"

#include <QPainterPath>
#include <QTransform>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <vector>

namespace qm {

namespace {

// ReadMetafileInfo refuses any file larger than this before parsing starts. The limits after it
// bound the work of one playback: Count caps drawn figures, Save caps the state stack,
// BudgetedImage sums bitmap pixels over the whole file, the WMF object table is capped, and Clamp
// bounds mapped coordinates.
constexpr qint64 kMaxMetafileBytes = 64LL * 1024 * 1024;
// Figures, texts and bitmaps that reach the canvas count toward this. Figures appended to an open
// path bracket do not.
constexpr int kMaxDrawingRecords = 200000;
// Save refuses to push past this many states, so a file of endless SAVEDC records cannot grow the
// stack without bound.
constexpr int kMaxSavedStates = 1000;
// This is a running total, so many small bitmaps add up to it just as one large bitmap does.
constexpr qint64 kMaxBitmapPixels = 64LL * 1024 * 1024; // all bitmaps of one metafile together
// Caps the WMF handle table taken from the header's object count. EMF tables are sized from the
// header's 16-bit handle count instead.
constexpr int kMaxObjects = 65535;
// Mapped canvas coordinates are clamped to plus or minus this value. It also marks the extent of
// the square that stands for the whole canvas when a clip rectangle is excluded with no clip set.
constexpr double kMaxCoordinate = 1e7;

// Little-endian field readers working on raw pointers. Every caller first proves the bytes exist,
// through the need lambdas, the i32 and s guards or explicit length tests.
quint16 U16(const uchar *p) { return qFromLittleEndian<quint16>(p); }
qint16 I16(const uchar *p) { return qFromLittleEndian<qint16>(p); }
quint32 U32(const uchar *p) { return qFromLittleEndian<quint32>(p); }
qint32 I32(const uchar *p) { return qFromLittleEndian<qint32>(p); }
// Copies the 32 bits into a float through memcpy, so there is no aliasing cast. EMF world
// transforms read it and discard the record when the result is not finite.
float F32(const uchar *p)
{
    const quint32 v = U32(p);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

// A logical pen, brush or font as the metafile created it.
struct LogPen {
    // Only the low four bits choose the line style. ApplyPen passes 0 to 6 through as TPenStyle
    // and draws anything higher as solid, and DrawPolygons treats 5 as drawing no outline.
    int Style = 0; // PS_SOLID … PS_INSIDEFRAME
    // Width is in logical units. ApplyPen scales it to canvas pixels, and a width of zero or less
    // gives a zero-width pen.
    double Width = 0;
    TColor Color = clBlack;
};
// ApplyBrush reads Style as follows: 1 fills nothing, 2 hatches with Hatch clamped to 0..5, and
// every other value fills solid with Color.
struct LogBrush {
    int Style = 0; // BS_SOLID, BS_NULL, BS_HATCHED, patterns
    int Hatch = 0;
    TColor Color = clWhite;
};
// These defaults are what a font record too short to parse produces. WmfFont returns them
// untouched under 18 bytes, and EMF font records under 104 bytes keep them as well.
struct LogFont {
    double Height = -12;
    int Escapement = 0;
    int Weight = 400;
    bool Italic = false, Underline = false, StrikeOut = false;
    int Charset = 1;
    QString Face = QStringLiteral("Arial");
};
// A flat tagged record in which only the member named by Type is meaningful. Other fills handle
// slots for palettes, pattern brushes and regions: it takes a handle but changes nothing when
// selected.
struct GdiObject {
    enum Kind { Pen, Brush, Font, Other } Type = Other;
    LogPen pen;
    LogBrush brush;
    LogFont font;
};

// Masks the value to its low 24 bits. For example, 0x02FF0000 becomes 0x00FF0000, which keeps the
// red, green and blue bytes and drops the form byte.
TColor ColorRef(quint32 c)
{
    // palette-relative forms (high byte 1 or 2) keep their RGB; a TColor's high byte would name a system colour
    return static_cast<TColor>(c & 0x00FFFFFFu);
}

// One device context: mapping, selected objects, text settings, clip and current position.
struct DcState {
    // The four origin and extent fields feed UpdateTransform. The extents start at 1, so the first
    // transform never divides by zero.
    QPointF windowOrg{0, 0};
    QSizeF windowExt{1, 1};
    QPointF viewportOrg{0, 0};
    QSizeF viewportExt{1, 1};
    // Map mode 1 and any unknown value take UpdateTransform's default branch, where one logical
    // unit is one reference-device pixel.
    int mapMode = 1;
    // Only the EMF branch of UpdateTransform applies world. It is applied to a logical point
    // before the page mapping.
    QTransform world;
    LogPen pen;
    LogBrush brush;
    LogFont font;
    // Bit 0 makes Text draw at the current position instead of the record's point. ApplyText
    // strips that bit before passing the alignment to the canvas.
    unsigned textAlign = 0;
    TColor textColor = clBlack;
    TColor bkColor = clWhite;
    bool bkOpaque = true;
    bool winding = false;
    // The clip is kept already mapped into canvas units, so later mapping changes do not move it.
    // nullopt means unclipped. Save copies the clip with everything else, and Restore puts it back
    // on the canvas.
    std::optional<QPainterPath> clip; // device units of the canvas
    // The position is in logical units. MOVETO, LINETO, POLYLINETO and POLYBEZIERTO read and move
    // it, and Text uses it when the current-position alignment bit is set.
    QPointF position;                 // logical
};

// One Player plays one file. PlayWmf or PlayEmf fix pageToDest_ and then hand each record to
// WmfRecord or EmfRecord. These change dc_ and call the figure methods, which map through xf_ and
// draw on canvas_. A handler returning false stops the loop; the playback counts as failed only
// when error_ was set.
class Player {
public:
    // Only a reference to the canvas is kept, so the caller must keep the canvas alive for as long
    // as the Player plays. PlayMetafile does this by keeping both on its stack.
    Player(Canvas &canvas, const TRect &dest) : canvas_(canvas), dest_(dest) {}

    bool PlayWmf(const QByteArray &bytes);
    bool PlayEmf(const QByteArray &bytes);
    // Stays empty when playback ended at an end record or at the end of the data.
    QString Error() const { return error_; }

private:
    // --- mapping ---
    void UpdateTransform();
    QPointF Map(const QPointF &p) const { return xf_.map(p); }
    // Maps a logical point to the canvas and then rounds it through Clamp, so every integer
    // coordinate handed to the canvas is finite and bounded.
    TPoint MapInt(const QPointF &p) const
    {
        const QPointF d = xf_.map(p);
        return {Clamp(d.x()), Clamp(d.y())};
    }
    // A non-finite value becomes 0. Any other value is clamped to plus or minus 1e7 and then
    // rounded half away from zero. For example, 3.5e8 gives 10000000 and -2.5 gives -3.
    static int Clamp(double v)
    {
        if (!std::isfinite(v))
            return 0;
        return static_cast<int>(std::lround(std::clamp(v, -kMaxCoordinate, kMaxCoordinate)));
    }
    // True when the mapping has no rotation or shear, so rectangles and ellipses stay upright on
    // the canvas and can use its own primitives. Other mappings send those figures through
    // DrawPath as polygons.
    bool AxisAligned() const { return xf_.m12() == 0 && xf_.m21() == 0; }
    // The square root of the absolute determinant is the geometric mean of the two axis scales.
    // For example, scales 2 and 8 give 4. It sizes pens, and fonts under rotation.
    double LinearScale() const { return std::sqrt(std::fabs(xf_.determinant())); }
    // Maps two opposite corners and orders the results, so Left <= Right and Top <= Bottom even
    // when an axis is flipped, as the negative y scale of EMF metric map modes does.
    TRect MapRect(double l, double t, double r, double b) const
    {
        const TPoint a = MapInt({l, t});
        const TPoint c = MapInt({r, b});
        return {std::min(a.X, c.X), std::min(a.Y, c.Y), std::max(a.X, c.X), std::max(a.Y, c.Y)};
    }

    // --- drawing state onto the canvas ---
    void ApplyPen();
    void ApplyBrush();
    void ApplyText();
    bool Count();

    // --- figures, in logical units ---
    void DrawPath(const QPainterPath &logical, bool fill, bool stroke);
    void DrawPolygons(const QList<QPolygonF> &device, bool fill, bool stroke);
    void Polyline(const QVector<QPointF> &pts);
    void Polygon(const QVector<QPointF> &pts);
    void PolyPolygon(const std::vector<QVector<QPointF>> &rings);
    void Rectangle(double l, double t, double r, double b);
    void RoundRect(double l, double t, double r, double b, double cw, double ch);
    void Ellipse(double l, double t, double r, double b);
    enum class ArcKind { Arc, Chord, Pie };
    void ArcFigure(ArcKind kind, double l, double t, double r, double b, QPointF start, QPointF end);
    void LineTo(const QPointF &p);
    void Text(const QPointF &p, const QString &text);
    void Bitmap(const QImage &img, bool bottomUp, double x, double y, double w, double h, int sx, int sy, int sw,
                int sh, quint32 rop);
    void PatBlt(double x, double y, double w, double h, quint32 rop);

    // --- state ---
    bool Save();
    bool Restore(int relative);
    void ApplyClip();
    void IntersectClip(double l, double t, double r, double b, bool exclude);
    void SelectObject(const GdiObject &o);

    // --- EMF helpers ---
    bool EmfRecord(quint32 type, const uchar *r, qint64 n);
    void EmfPoly(quint32 type, const uchar *r, qint64 n);
    void EmfBitmap(quint32 type, const uchar *r, qint64 n);
    QImage EmfDib(const uchar *r, qint64 n, quint32 offBmi, quint32 cbBmi, quint32 offBits, quint32 cbBits,
                  bool *bottomUp);
    void EmfClipRegion(const uchar *r, qint64 n);
    void StockObject(quint32 index);
    // --- WMF helpers ---
    bool WmfRecord(quint16 fn, const uchar *p, qint64 n);
    void WmfCreate(const GdiObject &o);
    QImage BudgetedImage(QImage img);

    // Keeps only the first message, so a later failure cannot hide the cause. It returns false so
    // that a handler can return it directly and end playback.
    bool Fail(const QString &why)
    {
        if (error_.isEmpty())
            error_ = why;
        return false;
    }

    Canvas &canvas_;
    TRect dest_;
    // UpdateTransform recomputes this after every change to the origins, extents, map mode or
    // world transform. Every figure, text and bitmap maps through it.
    QTransform xf_;        // logical → canvas
    // Set once in PlayWmf or PlayEmf, before the first UpdateTransform, and left unchanged for the
    // rest of the playback. EmfClipRegion also uses it on its own, because region rectangles are
    // in reference-device units.
    QTransform pageToDest_; // reference device (EMF) or window space (WMF) → canvas
    bool enhanced_ = false;
    // EMF reference device: pixels per 0.01 mm
    double devPerMm100X_ = 1, devPerMm100Y_ = 1;
    DcState dc_;
    std::vector<DcState> saved_;
    // The handle table: the index is the handle and nullopt marks a free slot. WMF creation takes
    // the first free slot, while EMF creation stores at the index its record names.
    std::vector<std::optional<GdiObject>> objects_;
    // Between BEGINPATH and ENDPATH the figure methods append to path_ instead of drawing. ENDPATH
    // hands path_ to lastPath_, and a fill, stroke or clip record consumes it once.
    bool inPath_ = false;
    QPainterPath path_; // logical units while a path bracket is open
    std::optional<QPainterPath> lastPath_;
    int drawn_ = 0;
    // The running pixel total of every bitmap admitted by BudgetedImage, checked against
    // kMaxBitmapPixels.
    qint64 bitmapPixels_ = 0;
    QString error_;
};

// --- mapping -------------------------------------------------------------------------------------------------------

void Player::UpdateTransform()
{
    QTransform page;
    const DcState &s = dc_;
    // Worked example: window origin (100,50), extent (200,100) and destination 0,0,400,200. The
    // logical point (300,150) becomes (200,100), then (1,1) after scaling, then (400,200) through
    // pageToDest_, which stretches the unit square over the destination.
    if (!enhanced_) {
        // a placeable Windows metafile always maps its window onto the destination
        const double sx = s.windowExt.width() != 0 ? 1.0 / s.windowExt.width() : 1.0;
        const double sy = s.windowExt.height() != 0 ? 1.0 / s.windowExt.height() : 1.0;
        page = QTransform::fromTranslate(-s.windowOrg.x(), -s.windowOrg.y()) * QTransform::fromScale(sx, sy);
        xf_ = page * pageToDest_;
        return;
    }
    double sx = 1, sy = 1;
    // Modes 2 to 6 are fixed units converted to reference-device pixels through devPerMm100, with
    // y negated so that it grows upward. For example, mode 3 at 96 dpi gives a scale of about
    // 0.0378, so 1000 units (10 mm) span about 37.8 pixels.
    switch (s.mapMode) {
    case 2: sx = devPerMm100X_ * 10; sy = -devPerMm100Y_ * 10; break;      // 0.1 mm
    case 3: sx = devPerMm100X_; sy = -devPerMm100Y_; break;                // 0.01 mm
    case 4: sx = devPerMm100X_ * 25.4; sy = -devPerMm100Y_ * 25.4; break;  // 0.01 inch
    case 5: sx = devPerMm100X_ * 2.54; sy = -devPerMm100Y_ * 2.54; break;  // 0.001 inch
    case 6: sx = devPerMm100X_ * 2540.0 / 1440; sy = -devPerMm100Y_ * 2540.0 / 1440; break; // twips
    // Modes 7 and 8 scale by viewport extent over window extent. If either window extent is zero,
    // both scales stay 1.
    case 7:
    case 8:
        if (s.windowExt.width() != 0 && s.windowExt.height() != 0) {
            sx = s.viewportExt.width() / s.windowExt.width();
            sy = s.viewportExt.height() / s.windowExt.height();
            if (s.mapMode == 7) { // isotropic: the smaller scale both ways, signs kept
                // Example: sx 2 and sy -3 give m 2, so the result is sx 2 and sy -2.
                const double m = std::min(std::fabs(sx), std::fabs(sy));
                sx = std::copysign(m, sx);
                sy = std::copysign(m, sy);
            }
        }
        break;
    default:
        break;
    }
    page = QTransform::fromTranslate(-s.windowOrg.x(), -s.windowOrg.y()) * QTransform::fromScale(sx, sy)
           * QTransform::fromTranslate(s.viewportOrg.x(), s.viewportOrg.y());
    xf_ = s.world * page * pageToDest_;
}

// --- drawing state -------------------------------------------------------------------------------------------------

void Player::ApplyPen()
{
    CanvasPen pen;
    // The higher bits, such as the end-cap, join and geometric flags of extended pens, are
    // dropped, and styles above 6 draw solid.
    const int style = dc_.pen.Style & 0x0F;
    pen.Style = style <= 6 ? static_cast<TPenStyle>(style) : psSolid;
    pen.Color = dc_.pen.Color;
    // A width of 10 logical units at LinearScale 0.5 gives 5 pixels. A positive width never rounds
    // below 1 pixel, and zero or less stays a zero-width pen.
    const double w = dc_.pen.Width * LinearScale();
    pen.Width = dc_.pen.Width <= 0 ? 0 : std::clamp(static_cast<int>(std::lround(w)), 1, 100000);
    canvas_.SetPen(pen);
}

void Player::ApplyBrush()
{
    CanvasBrush brush;
    brush.Color = dc_.brush.Color;
    // Hatches map onto consecutive TBrushStyle values starting at bsHorizontal, with an
    // out-of-range Hatch clamped to 0..5. Pattern and unknown styles fill solid in Color.
    switch (dc_.brush.Style) {
    case 1: // BS_NULL
        brush.Style = bsClear;
        break;
    case 2: // BS_HATCHED
        brush.Style = static_cast<TBrushStyle>(bsHorizontal + std::clamp(dc_.brush.Hatch, 0, 5));
        break;
    default:
        brush.Style = bsSolid;
        break;
    }
    canvas_.SetBrush(brush);
}

void Player::ApplyText()
{
    CanvasFont font;
    const LogFont &f = dc_.font;
    font.Name = f.Face.isEmpty() ? QStringLiteral("Arial") : f.Face;
    // When the mapping is upright, the height follows only the vertical scale. For example, Height
    // -12 with m22 -0.5 gives -6. Under rotation the mean scale is used instead. The sign of
    // Height is kept, since a negative font height is passed to the canvas as it stands.
    const double h = f.Height * (AxisAligned() ? std::fabs(xf_.m22()) : LinearScale());
    // A height that rounds to zero is replaced: the sign is kept at magnitude 1, and a Height of
    // zero becomes -12.
    int height = static_cast<int>(std::lround(std::clamp(h, -20000.0, 20000.0)));
    if (height == 0)
        height = f.Height < 0 ? -1 : (f.Height > 0 ? 1 : -12);
    font.Height = height;
    font.Color = dc_.textColor;
    TFontStyles st;
    // Weights of 600 and above draw bold. Lighter weights draw regular.
    st.setFlag(fsBold, f.Weight >= 600);
    st.setFlag(fsItalic, f.Italic);
    st.setFlag(fsUnderline, f.Underline);
    st.setFlag(fsStrikeOut, f.StrikeOut);
    font.Style = st;
    font.Charset = static_cast<TFontCharset>(f.Charset);
    // a mapping that turns the y axis over turns the angles with it
    font.Escapement = xf_.m22() < 0 ? -f.Escapement : f.Escapement;
    // Orientation follows the escapement, so each glyph turns with the baseline.
    font.Orientation = font.Escapement;
    canvas_.SetFont(font);
    // Colours, background mode and alignment are set again before every text, because any record
    // between two texts may have changed them.
    canvas_.SetTextColor(dc_.textColor);
    canvas_.SetBkColor(dc_.bkColor);
    canvas_.SetBkMode(dc_.bkOpaque ? BkMode::Opaque : BkMode::Transparent);
    canvas_.SetTextAlign(dc_.textAlign & ~1u); // the current-position flag is the player's business
}

// Every figure, text and bitmap that reaches the canvas passes through here. Past 200000 it sets
// the error, and because handlers then return error_.isEmpty(), playback stops at that record.
bool Player::Count()
{
    if (++drawn_ > kMaxDrawingRecords)
        return Fail(QStringLiteral("The metafile has too many drawing records"));
    return true;
}

// --- figures -------------------------------------------------------------------------------------------------------

void Player::DrawPolygons(const QList<QPolygonF> &device, bool fill, bool stroke)
{
    // Device polygons from DrawPath become integer rings, and rings of fewer than two points are
    // dropped. The fill is drawn first with the pen cleared, and the outline afterwards ring by
    // ring, so the outline is never covered by the fill.
    QVector<TPoint> joined;
    std::vector<QVector<TPoint>> rings;
    for (const QPolygonF &poly : device) {
        QVector<TPoint> ring;
        ring.reserve(poly.size());
        for (const QPointF &p : poly)
            ring.append({Clamp(p.x()), Clamp(p.y())});
        if (ring.size() >= 2)
            rings.push_back(ring);
    }
    if (rings.empty())
        return;
    if (fill && dc_.brush.Style != 1) {
        // several rings fill as one polygon whose bridges to the first point cancel out under alternate fill
        const TPoint anchor = rings.front().front();
        // Example: rings a0..a3 and b0..b2 join as a0..a3, a0, a0, b0..b2, b0, a0. Each ring
        // closes on itself and then runs back to a0, so the bridges are traversed both ways.
        for (const auto &ring : rings) {
            joined += ring;
            joined.append(ring.front());
            joined.append(anchor);
        }
        CanvasPen none;
        none.Style = psClear;
        canvas_.SetPen(none);
        ApplyBrush();
        canvas_.Polygon(joined);
    }
    // Pen style 5 draws no outline at all.
    if (stroke && (dc_.pen.Style & 0x0F) != 5) {
        ApplyPen();
        for (auto ring : rings) {
            // Outlines of filled figures are closed back to their first point, while open curves
            // such as arcs keep their loose ends.
            if (fill && !(ring.front() == ring.back()))
                ring.append(ring.front());
            canvas_.Polyline(ring);
        }
    }
}

// Inside a path bracket, the logical path is only collected. Otherwise the whole path is mapped
// through xf_ and flattened into subpath polygons. This is how rotated rectangles, ellipses, arcs,
// Béziers and stored paths reach the canvas.
void Player::DrawPath(const QPainterPath &logical, bool fill, bool stroke)
{
    if (inPath_) {
        path_.addPath(logical);
        return;
    }
    if (!Count())
        return;
    DrawPolygons(xf_.map(logical).toSubpathPolygons(), fill, stroke);
}

void Player::Polyline(const QVector<QPointF> &pts)
{
    // A single point or an empty list draws nothing and does not count toward the record limit.
    if (pts.size() < 2)
        return;
    // In a path bracket the points become one open subpath.
    if (inPath_) {
        path_.moveTo(pts.front());
        for (int k = 1; k < pts.size(); ++k)
            path_.lineTo(pts[k]);
        return;
    }
    if (!Count())
        return;
    QVector<TPoint> out;
    out.reserve(pts.size());
    for (const QPointF &p : pts)
        out.append(MapInt(p));
    ApplyPen();
    canvas_.Polyline(out);
}

// Polygon draws through the canvas's own Polygon with the current pen and brush, so it never goes
// through DrawPolygons. The closed path is built only for the path-bracket case.
void Player::Polygon(const QVector<QPointF> &pts)
{
    if (pts.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(QPolygonF(pts));
    path.closeSubpath();
    if (inPath_) {
        path_.addPath(path);
        return;
    }
    if (!Count())
        return;
    QVector<TPoint> out;
    out.reserve(pts.size());
    for (const QPointF &p : pts)
        out.append(MapInt(p));
    ApplyPen();
    ApplyBrush();
    canvas_.Polygon(out);
}

// Rings shorter than two points are skipped. The rest always go through DrawPath, so several rings
// are filled together by DrawPolygons' joined polygon.
void Player::PolyPolygon(const std::vector<QVector<QPointF>> &rings)
{
    QPainterPath path;
    for (const auto &ring : rings) {
        if (ring.size() < 2)
            continue;
        path.addPolygon(QPolygonF(ring));
        path.closeSubpath();
    }
    DrawPath(path, true, true);
}

void Player::Rectangle(double l, double t, double r, double b)
{
    // The fast path calls Count itself because it bypasses DrawPath. Any other case, in a path
    // bracket or under rotation, becomes a normalized path.
    if (!inPath_ && AxisAligned()) {
        if (!Count())
            return;
        const TRect d = MapRect(l, t, r, b);
        ApplyPen();
        ApplyBrush();
        canvas_.Rectangle(d.Left, d.Top, d.Right, d.Bottom);
        return;
    }
    QPainterPath path;
    path.addRect(QRectF(QPointF(l, t), QPointF(r, b)).normalized());
    DrawPath(path, true, true);
}

void Player::RoundRect(double l, double t, double r, double b, double cw, double ch)
{
    if (!inPath_ && AxisAligned()) {
        if (!Count())
            return;
        const TRect d = MapRect(l, t, r, b);
        ApplyPen();
        ApplyBrush();
        // Corner ellipse sizes are scaled by each axis's own factor. The path form halves them
        // because addRoundedRect takes radii, not diameters.
        canvas_.RoundRect(d.Left, d.Top, d.Right, d.Bottom, Clamp(std::fabs(cw * xf_.m11())),
                          Clamp(std::fabs(ch * xf_.m22())));
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(l, t), QPointF(r, b)).normalized(), std::fabs(cw) / 2, std::fabs(ch) / 2);
    DrawPath(path, true, true);
}

void Player::Ellipse(double l, double t, double r, double b)
{
    if (!inPath_ && AxisAligned()) {
        if (!Count())
            return;
        const TRect d = MapRect(l, t, r, b);
        ApplyPen();
        ApplyBrush();
        canvas_.Ellipse(d.Left, d.Top, d.Right, d.Bottom);
        return;
    }
    QPainterPath path;
    path.addEllipse(QRectF(QPointF(l, t), QPointF(r, b)).normalized());
    DrawPath(path, true, true);
}

void Player::ArcFigure(ArcKind kind, double l, double t, double r, double b, QPointF start, QPointF end)
{
    // A box with zero width or height draws nothing.
    const QRectF box = QRectF(QPointF(l, t), QPointF(r, b)).normalized();
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const QPointF c = box.center();
    // angles as Qt counts them (counter-clockwise with y downwards); arcs run counter-clockwise on the device
    auto angle = [&](QPointF p) {
        return std::atan2(-(p.y() - c.y()) / box.height(), (p.x() - c.x()) / box.width()) * 180 / std::numbers::pi;
    };
    const double a0 = angle(start);
    const double a1 = angle(end);
    double sweep;
    // With an unflipped mapping the sweep is positive: from 0° to 90° gives fmod(810,360) = 90.
    // Equal start and end give 0, which becomes 360, a full ellipse. A flipped mapping mirrors the
    // figure, so the sweep runs negative: the same points give -fmod(630,360) = -270.
    if (xf_.determinant() >= 0) {
        sweep = std::fmod(a1 - a0 + 720, 360);
        if (sweep <= 0)
            sweep += 360;
    } else {
        sweep = -std::fmod(a0 - a1 + 720, 360);
        if (sweep >= 0)
            sweep -= 360;
    }
    QPainterPath path;
    // For a pie, the arc is drawn from the centre, so arcTo adds the first radius and closeSubpath
    // adds the second. For arcs and chords, arcMoveTo starts on the ellipse, and a chord's close
    // joins the two ends.
    if (kind == ArcKind::Pie) {
        path.moveTo(c);
        path.arcTo(box, a0, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, a0);
        path.arcTo(box, a0, sweep);
        if (kind == ArcKind::Chord)
            path.closeSubpath();
    }
    DrawPath(path, kind != ArcKind::Arc, true);
}

// The position moves to the new point even when nothing is drawn, for example inside a path
// bracket or when the point list was refused.
void Player::LineTo(const QPointF &p)
{
    Polyline({dc_.position, p});
    dc_.position = p;
}

void Player::Text(const QPointF &p, const QString &text)
{
    // Text inside a path bracket is dropped and does not count as a drawn record.
    if (text.isEmpty() || inPath_)
        return;
    if (!Count())
        return;
    QPointF at = p;
    // When the alignment flag is set, the current position replaces the record's point. The
    // position itself is left unchanged after drawing.
    if (dc_.textAlign & 1u) // TA_UPDATECP
        at = dc_.position;
    ApplyText();
    const TPoint d = MapInt(at);
    canvas_.TextOut(d.X, d.Y, text);
}

// A null image costs nothing. Otherwise its pixels are added to the file's total even when the
// image is later clipped away. Past the budget the image is dropped and the error set, so the
// calling handler stops playback.
QImage Player::BudgetedImage(QImage img)
{
    if (img.isNull())
        return {};
    bitmapPixels_ += static_cast<qint64>(img.width()) * img.height();
    if (bitmapPixels_ > kMaxBitmapPixels) {
        Fail(QStringLiteral("The metafile's bitmaps are too large"));
        return {};
    }
    return img;
}

void Player::Bitmap(const QImage &img, bool bottomUp, double x, double y, double w, double h, int sx, int sy, int sw,
                    int sh, quint32 rop)
{
    if (img.isNull() || inPath_ || !Count())
        return;
    // A source size of zero in either direction means the whole image.
    if (sw == 0 || sh == 0) {
        sw = img.width();
        sh = img.height();
    }
    // a bottom-up bitmap counts its source rows from the bottom; the record's numbers may be anything, so the
    // sums are taken in 64 bits
    qint64 sourceTop = sy;
    // Example: an image 100 rows tall with sy 10 and sh 20 read bottom-up gives sourceTop 100 - 10
    // - 20 = 70.
    if (bottomUp)
        sourceTop = qint64(img.height()) - sy - sh;
    const TPoint a = MapInt({x, y});
    const TPoint b = MapInt({x + w, y + h});
    // Signed destination sizes: a negative value means the record flips the picture along that
    // axis.
    const int dw = b.X - a.X;
    const int dh = b.Y - a.Y;
    if (dw == 0 || dh == 0)
        return;
    // A plain copy is cropped to the existing source, mirrored to match a flipped destination, and
    // stretched over the normalized destination rectangle. The copy is skipped when the whole
    // image is wanted.
    if (rop == SRCCOPY) {
        // only the part of the source that exists is copied, however large the record says it is
        const QRect wanted = ClippedSource(sx, sourceTop, std::abs(qint64(sw)), std::abs(qint64(sh)), img.rect());
        if (wanted.isEmpty())
            return;
        QImage part = wanted == img.rect() ? img : img.copy(wanted);
        if (dw < 0 || dh < 0)
            part = part.mirrored(dw < 0, dh < 0);
        canvas_.StretchDraw({std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)}, part);
        return;
    }
    // Any other raster operation is left to the canvas, which combines source, destination and the
    // current brush. Its inputs are clamped to plus or minus 2^30.
    ApplyBrush();
    const int limit = 1 << 30; // far outside any bitmap, and still room for the canvas's own sums
    sy = static_cast<int>(std::clamp<qint64>(sourceTop, -limit, limit));
    canvas_.StretchBlt(a.X, a.Y, dw, dh, img, std::clamp(sx, -limit, limit), sy, std::clamp(sw, -limit, limit),
                       std::clamp(sh, -limit, limit), static_cast<RasterOp>(rop));
}

void Player::PatBlt(double x, double y, double w, double h, quint32 rop)
{
    // Corners are mapped and then normalized, so a negative width or height still fills a
    // rectangle with the current brush under the record's raster operation.
    if (inPath_ || !Count())
        return;
    const TPoint a = MapInt({x, y});
    const TPoint b = MapInt({x + w, y + h});
    ApplyBrush();
    canvas_.PatBlt(std::min(a.X, b.X), std::min(a.Y, b.Y), std::abs(b.X - a.X), std::abs(b.Y - a.Y),
                   static_cast<RasterOp>(rop));
}

// --- state ---------------------------------------------------------------------------------------------------------

bool Player::Save()
{
    // Past 1000 saved states playback fails, since Save's false ends the record loop.
    if (saved_.size() >= static_cast<size_t>(kMaxSavedStates))
        return Fail(QStringLiteral("The metafile saves its state too deeply"));
    saved_.push_back(dc_);
    return true;
}

bool Player::Restore(int relative)
{
    // -1 is the most recent state; a positive number counts from the first saved one
    int index = relative < 0 ? static_cast<int>(saved_.size()) + relative : relative - 1;
    if (index < 0 || index >= static_cast<int>(saved_.size()))
        return true; // nothing to restore: ignored, as the device does
    dc_ = saved_[static_cast<size_t>(index)];
    saved_.resize(static_cast<size_t>(index));
    // The mapping and the canvas clip are derived from dc_, so both are rebuilt from the restored
    // state.
    UpdateTransform();
    ApplyClip();
    return true;
}

void Player::ApplyClip()
{
    // The canvas clip is always replaced whole from dc_.clip, which is already in canvas units, so
    // no region is mapped here.
    if (dc_.clip)
        canvas_.SelectClipRegion(Region::FromPath(*dc_.clip));
    else
        canvas_.ClearClip();
}

void Player::IntersectClip(double l, double t, double r, double b, bool exclude)
{
    QPainterPath rect;
    rect.addRect(QRectF(QPointF(l, t), QPointF(r, b)).normalized());
    // The rectangle is mapped before combining, so under rotation the clip becomes a rotated
    // shape, not a box.
    const QPainterPath device = xf_.map(rect);
    if (exclude) {
        QPainterPath all;
        if (dc_.clip)
            all = *dc_.clip;
        else
            all.addRect(QRectF(-kMaxCoordinate, -kMaxCoordinate, 2 * kMaxCoordinate, 2 * kMaxCoordinate));
        dc_.clip = all.subtracted(device);
    } else {
        dc_.clip = dc_.clip ? dc_.clip->intersected(device) : device;
    }
    ApplyClip();
}

void Player::SelectObject(const GdiObject &o)
{
    // Selecting copies the settings into dc_, so deleting or replacing the handle later does not
    // change what is selected. An Other object selects nothing.
    switch (o.Type) {
    case GdiObject::Pen: dc_.pen = o.pen; break;
    case GdiObject::Brush: dc_.brush = o.brush; break;
    case GdiObject::Font: dc_.font = o.font; break;
    default: break;
    }
}

void Player::StockObject(quint32 index)
{
    GdiObject o;
    // Indexes 0 to 4 are solid grey brushes from 255 down to 0 in each byte; index 2, for example,
    // gives 0x808080. Index 5 is a brush that fills nothing, 6 and 7 are white and black pens, 8
    // is a pen that draws nothing, and the font indexes select Courier New or the Arial default.
    // All other indexes are ignored.
    switch (index) {
    case 0: case 1: case 2: case 3: case 4: {
        static const int grey[] = {255, 192, 128, 64, 0};
        o.Type = GdiObject::Brush;
        o.brush.Color = static_cast<TColor>(grey[index] | grey[index] << 8 | grey[index] << 16);
        break;
    }
    case 5:
        o.Type = GdiObject::Brush;
        o.brush.Style = 1;
        break;
    case 6: case 7: case 8:
        o.Type = GdiObject::Pen;
        o.pen.Color = index == 6 ? clWhite : clBlack;
        o.pen.Style = index == 8 ? 5 : 0;
        break;
    case 10: case 11: case 16:
        o.Type = GdiObject::Font;
        o.font.Face = QStringLiteral("Courier New");
        break;
    case 12: case 13: case 14: case 17:
        o.Type = GdiObject::Font;
        break;
    default:
        return;
    }
    SelectObject(o);
}

// --- Windows metafiles ---------------------------------------------------------------------------------------------

LogFont WmfFont(const uchar *p, qint64 n)
{
    LogFont f;
    // Layout read here: height at 0, escapement at 4, weight at 8, four flag bytes at 10 to 13,
    // and a face of up to 32 Latin-1 bytes from 18, cut at the first NUL and trimmed.
    if (n < 18)
        return f;
    f.Height = I16(p);
    f.Escapement = I16(p + 4);
    f.Weight = I16(p + 8);
    f.Italic = p[10];
    f.Underline = p[11];
    f.StrikeOut = p[12];
    f.Charset = p[13];
    QByteArray face(reinterpret_cast<const char *>(p + 18), static_cast<int>(std::min<qint64>(32, n - 18)));
    const int nul = face.indexOf('\0');
    if (nul >= 0)
        face.truncate(nul);
    f.Face = QString::fromLatin1(face).trimmed();
    return f;
}

// When no slot is free, the object is dropped, and a later SELECTOBJECT naming it finds nothing.
// Handles therefore follow the order of creations and deletions, as the record numbers assume.
void Player::WmfCreate(const GdiObject &o)
{
    // a new object takes the first free slot of the table
    for (auto &slot : objects_) {
        if (!slot) {
            slot = o;
            return;
        }
    }
}

bool Player::WmfRecord(quint16 fn, const uchar *p, qint64 n)
{
    // p: the record's parameters (n bytes); 16-bit parameters come in reverse order of the call's arguments
    auto s = [&](int k) -> double { return 2 * k + 2 <= n ? I16(p + 2 * k) : 0; };
    auto need = [&](qint64 bytes) { return n >= bytes; };
    switch (fn) {
    // Returning false with no error ends playback as a success.
    case 0x0000: // EOF
        return false;
    case 0x001E: // SAVEDC
        return Save();
    case 0x0127: // RESTOREDC
        // The argument is signed, so -1 reaches Restore as the newest state.
        return need(2) ? Restore(static_cast<int>(s(0))) : true;
    case 0x020B: // SETWINDOWORG
        if (need(4)) {
            dc_.windowOrg = {s(1), s(0)};
            UpdateTransform();
        }
        return true;
    case 0x020C: // SETWINDOWEXT
        if (need(4)) {
            dc_.windowExt = QSizeF(s(1), s(0));
            UpdateTransform();
        }
        return true;
    case 0x020F: // OFFSETWINDOWORG
        if (need(4)) {
            dc_.windowOrg += QPointF(s(1), s(0));
            UpdateTransform();
        }
        return true;
    case 0x0410: // SCALEWINDOWEXT: yDenom, yNum, xDenom, xNum
        if (need(8) && s(0) != 0 && s(2) != 0) {
            dc_.windowExt = QSizeF(dc_.windowExt.width() * s(3) / s(2), dc_.windowExt.height() * s(1) / s(0));
            UpdateTransform();
        }
        return true;
    case 0x0102: // SETBKMODE
        // Mode 2 is opaque, and any other value makes the background transparent.
        if (need(2))
            dc_.bkOpaque = U16(p) == 2;
        return true;
    case 0x0201: // SETBKCOLOR
        if (need(4))
            dc_.bkColor = ColorRef(U32(p));
        return true;
    case 0x0209: // SETTEXTCOLOR
        if (need(4))
            dc_.textColor = ColorRef(U32(p));
        return true;
    case 0x012E: // SETTEXTALIGN
        if (need(2))
            dc_.textAlign = U16(p);
        return true;
    case 0x0106: // SETPOLYFILLMODE
        if (need(2))
            dc_.winding = U16(p) == 2;
        return true;
    case 0x0214: // MOVETO
        if (need(4))
            dc_.position = {s(1), s(0)};
        return true;
    case 0x0213: // LINETO
        if (need(4))
            LineTo({s(1), s(0)});
        return true;
    case 0x041B: // RECTANGLE
        if (need(8))
            Rectangle(s(3), s(2), s(1), s(0));
        return true;
    case 0x061C: // ROUNDRECT
        if (need(12))
            RoundRect(s(5), s(4), s(3), s(2), s(1), s(0));
        return true;
    case 0x0418: // ELLIPSE
        if (need(8))
            Ellipse(s(3), s(2), s(1), s(0));
        return true;
    case 0x0817: // ARC
    case 0x0830: // CHORD
    case 0x081A: // PIE
        if (need(16))
            ArcFigure(fn == 0x0817 ? ArcKind::Arc : fn == 0x0830 ? ArcKind::Chord : ArcKind::Pie, s(7), s(6), s(5),
                      s(4), {s(3), s(2)}, {s(1), s(0)});
        return true;
    case 0x0324: // POLYGON
    case 0x0325: { // POLYLINE
        // A record too short for its count is ignored. A count whose points run past the record
        // fails the whole playback.
        if (!need(2))
            return true;
        const int count = I16(p);
        // Example: a count of 3 needs 2 + 12 = 14 bytes of parameters.
        if (count < 0 || 2 + 4LL * count > n)
            return Fail(QStringLiteral("A polygon record runs past its data"));
        QVector<QPointF> pts;
        pts.reserve(count);
        for (int k = 0; k < count; ++k)
            pts.append({double(I16(p + 2 + 4 * k)), double(I16(p + 4 + 4 * k))});
        if (fn == 0x0324)
            Polygon(pts);
        else
            Polyline(pts);
        return true;
    }
    case 0x0538: { // POLYPOLYGON
        if (!need(2))
            return true;
        // Ring counts are unsigned. All counts are checked to fit before any point is read, and
        // each ring is checked against the bytes still unread.
        const int polys = U16(p);
        if (2 + 2LL * polys > n)
            return Fail(QStringLiteral("A polygon record runs past its data"));
        qint64 at = 2 + 2LL * polys;
        std::vector<QVector<QPointF>> rings;
        for (int k = 0; k < polys; ++k) {
            const int count = U16(p + 2 + 2 * k);
            if (at + 4LL * count > n)
                return Fail(QStringLiteral("A polygon record runs past its data"));
            QVector<QPointF> ring;
            ring.reserve(count);
            for (int j = 0; j < count; ++j)
                ring.append({double(I16(p + at + 4 * j)), double(I16(p + at + 4 * j + 2))});
            at += 4LL * count;
            rings.push_back(ring);
        }
        PolyPolygon(rings);
        return true;
    }
    case 0x0521: { // TEXTOUT: count, string (padded), y, x
        if (!need(2))
            return true;
        const int count = I16(p);
        // The string is padded to an even length. Example: a count of 5 gives padded 6, so y is at
        // 8, x at 10, and 12 bytes are needed.
        const qint64 padded = (count + 1) & ~1;
        if (count < 0 || 2 + padded + 4 > n)
            return Fail(QStringLiteral("A text record runs past its data"));
        const QString text = QString::fromLatin1(reinterpret_cast<const char *>(p + 2), count);
        Text({double(I16(p + 2 + padded + 2)), double(I16(p + 2 + padded))}, text);
        return true;
    }
    case 0x0A32: { // EXTTEXTOUT: y, x, count, options, [rect], string, [dx]
        if (!need(8))
            return true;
        const int count = I16(p + 4);
        const int options = U16(p + 6);
        qint64 at = 8;
        // When either of the two tested option bits is set, an 8-byte rectangle sits before the
        // string. Nothing after the string is read.
        if (options & 0x0006)
            at += 8;
        if (count < 0 || at + count > n)
            return Fail(QStringLiteral("A text record runs past its data"));
        Text({s(1), s(0)}, QString::fromLatin1(reinterpret_cast<const char *>(p + at), count));
        return true;
    }
    // Only the x word of the width is read; the y word at 4 is skipped. A short record still
    // creates a default pen, so later handles stay in step.
    case 0x02FA: { // CREATEPENINDIRECT: style, width (x, y), colour
        GdiObject o;
        o.Type = GdiObject::Pen;
        if (need(10)) {
            o.pen.Style = U16(p);
            o.pen.Width = I16(p + 2);
            o.pen.Color = ColorRef(U32(p + 6));
        }
        WmfCreate(o);
        return true;
    }
    case 0x02FC: { // CREATEBRUSHINDIRECT: style, colour, hatch
        GdiObject o;
        o.Type = GdiObject::Brush;
        if (need(8)) {
            o.brush.Style = U16(p);
            o.brush.Color = ColorRef(U32(p + 2));
            o.brush.Hatch = U16(p + 6);
        }
        WmfCreate(o);
        return true;
    }
    case 0x0142: { // DIBCREATEPATTERNBRUSH: a solid brush in the pattern's average colour
        GdiObject o;
        o.Type = GdiObject::Brush;
        if (need(4)) {
            const QImage img = ReadPackedDib(reinterpret_cast<const char *>(p + 4), n - 4);
            // Patterns of up to 4096 pixels are averaged by smooth scaling to one pixel. Larger or
            // unreadable patterns give grey.
            if (!img.isNull() && static_cast<qint64>(img.width()) * img.height() <= 4096) {
                const QColor avg = QColor(img.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixel(0, 0));
                // TColor keeps red in the low byte and blue in the third.
                o.brush.Color = static_cast<TColor>(avg.red() | avg.green() << 8 | avg.blue() << 16);
            } else {
                o.brush.Color = clGray;
            }
        }
        WmfCreate(o);
        return true;
    }
    case 0x02FB: { // CREATEFONTINDIRECT
        GdiObject o;
        o.Type = GdiObject::Font;
        o.font = WmfFont(p, n);
        WmfCreate(o);
        return true;
    }
    // These objects take a slot without drawing anything, so the handles created after them keep
    // their numbers.
    case 0x00F7: // CREATEPALETTE
    case 0x01F9: // CREATEPATTERNBRUSH
    case 0x06FF: // CREATEREGION
        WmfCreate(GdiObject{});
        return true;
    case 0x012D: { // SELECTOBJECT
        if (!need(2))
            return true;
        const int index = U16(p);
        // An out-of-range or freed handle is ignored.
        if (index < static_cast<int>(objects_.size()) && objects_[static_cast<size_t>(index)])
            SelectObject(*objects_[static_cast<size_t>(index)]);
        return true;
    }
    case 0x01F0: { // DELETEOBJECT
        if (!need(2))
            return true;
        const int index = U16(p);
        if (index < static_cast<int>(objects_.size()))
            objects_[static_cast<size_t>(index)].reset();
        return true;
    }
    case 0x0416: // INTERSECTCLIPRECT: bottom, right, top, left
    case 0x0415: // EXCLUDECLIPRECT
        if (need(8))
            IntersectClip(s(3), s(2), s(1), s(0), fn == 0x0415);
        return true;
    case 0x012C: // SELECTCLIPREGION: the only region players meet is "none"
        dc_.clip.reset();
        ApplyClip();
        return true;
    case 0x061D: // PATBLT: rop, height, width, y, x
        if (need(12))
            PatBlt(s(5), s(4), s(3), s(2), U32(p));
        return true;
    case 0x0F43: { // STRETCHDIB: rop, usage, srcH, srcW, ySrc, xSrc, dstH, dstW, yDst, xDst, DIB
        if (!need(22))
            return true;
        QString why;
        const QImage img = BudgetedImage(ReadPackedDib(reinterpret_cast<const char *>(p + 22), n - 22, -1, &why));
        // The sign of the height field, 8 bytes into the DIB header, decides the row order. The
        // handler stops playback when the bitmap budget was exceeded.
        const bool bottomUp = n >= 22 + 12 && I32(p + 22 + 8) > 0;
        Bitmap(img, bottomUp, s(10), s(9), s(8), s(7), int(s(6)), int(s(5)), int(s(4)), int(s(3)), U32(p));
        return error_.isEmpty();
    }
    case 0x0B41: // DIBSTRETCHBLT: rop, srcH, srcW, ySrc, xSrc, dstH, dstW, yDst, xDst, DIB
    case 0x0940: { // DIBBITBLT: rop, ySrc, xSrc, h, w, yDst, xDst, DIB
        const bool stretch = fn == 0x0B41;
        const qint64 head = stretch ? 20 : 16;
        // At least 40 bytes of DIB must follow the parameters. A shorter record is skipped.
        if (!need(head + 40))
            return true; // the form without a bitmap is a pattern fill we leave out
        const QImage img = BudgetedImage(ReadPackedDib(reinterpret_cast<const char *>(p + head), n - head));
        // a DIB selected for a block transfer is addressed from the top
        const bool bottomUp = false;
        if (stretch)
            Bitmap(img, bottomUp, s(9), s(8), s(7), s(6), int(s(5)), int(s(4)), int(s(3)), int(s(2)), U32(p));
        else
            Bitmap(img, bottomUp, s(7), s(6), s(5), s(4), int(s(3)), int(s(2)), int(s(5)), int(s(4)), U32(p));
        return error_.isEmpty();
    }
    default:
        return true; // records a picture can do without
    }
}

bool Player::PlayWmf(const QByteArray &bytes)
{
    enhanced_ = false;
    const auto *d = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 size = bytes.size();
    // A 22-byte placeable header plus an 18-byte standard header. Smaller input is refused.
    if (size < 22 + 18)
        return Fail(QStringLiteral("The metafile is incomplete"));
    // The bounding box is four signed 16-bit values at bytes 6 to 12 of the placeable header.
    const double left = I16(d + 6), top = I16(d + 8), right = I16(d + 10), bottom = I16(d + 12);
    if (right == left || bottom == top)
        return Fail(QStringLiteral("The metafile's bounding box is empty"));
    const uchar *h = d + 22;
    // The standard header's size in 16-bit words must be 9, that is 18 bytes.
    const int headerWords = U16(h + 2);
    if (headerWords != 9)
        return Fail(QStringLiteral("The metafile header is not valid"));
    const int objectCount = U16(h + 10);
    // One slot per object the header promises, capped at 65535. WmfCreate never grows the table.
    objects_.assign(static_cast<size_t>(std::min(objectCount, kMaxObjects)), std::nullopt);
    // The window starts as the bounding box, so the picture fills the destination before any
    // window record runs.
    dc_.windowOrg = {left, top};
    dc_.windowExt = QSizeF(right - left, bottom - top);
    // pageToDest_ stretches the unit square that UpdateTransform produces over the destination
    // rectangle.
    pageToDest_ = QTransform::fromScale(dest_.width(), dest_.height()) * QTransform::fromTranslate(dest_.Left, dest_.Top);
    UpdateTransform();
    qint64 at = 22 + 18;
    while (at + 6 <= size) {
        // Each record holds a 32-bit size in words, a function number and then the parameters.
        // Example: 7 words is 14 bytes, leaving 8 bytes of parameters. A size under 3 words, or
        // one past the data, fails.
        const qint64 words = U32(d + at);
        const quint16 fn = U16(d + at + 4);
        if (words < 3 || words * 2 > size - at)
            return Fail(QStringLiteral("A metafile record runs past the data"));
        // An end record stops the loop with success. A handler failure stops it with the handler's
        // error.
        if (!WmfRecord(fn, d + at + 6, words * 2 - 6))
            return error_.isEmpty();
        at += words * 2;
    }
    return true; // a metafile without its end record still shows what it holds
}

// --- enhanced metafiles --------------------------------------------------------------------------------------------

QImage Player::EmfDib(const uchar *r, qint64 n, quint32 offBmi, quint32 cbBmi, quint32 offBits, quint32 cbBits,
                      bool *bottomUp)
{
    // Offsets are relative to the record start, and the tests compare against the remaining length
    // instead of adding, so no sum can overflow. A header under 12 bytes is refused.
    if (cbBmi < 12 || offBmi > n || cbBmi > n - offBmi || offBits > n || cbBits > n - offBits)
        return {};
    // The header and bits are joined into one packed DIB, and cbBmi tells ReadPackedDib where the
    // bits begin.
    QByteArray packed(reinterpret_cast<const char *>(r + offBmi), cbBmi);
    packed.append(reinterpret_cast<const char *>(r + offBits), cbBits);
    if (bottomUp)
        *bottomUp = cbBmi >= 12 && (U32(r + offBmi) == 12 ? true : I32(r + offBmi + 8) > 0);
    return BudgetedImage(ReadPackedDib(packed.constData(), packed.size(), cbBmi));
}

void Player::EmfPoly(quint32 type, const uchar *r, qint64 n)
{
    // Types 85 to 91 carry 16-bit points, and subtracting 83 maps them onto the 32-bit kinds 2 to
    // 8. For example, 88 becomes 5.
    const bool small = type >= 85 && type <= 91;
    const qint64 pointSize = small ? 4 : 8;
    auto point = [&](qint64 at) {
        return small ? QPointF(I16(r + at), I16(r + at + 2)) : QPointF(I32(r + at), I32(r + at + 4));
    };
    const quint32 base = small ? type - 83 : type; // 16-bit kinds map onto 2 … 8
    if (base == 7 || base == 8) { // POLYPOLYLINE, POLYPOLYGON: bounds, polys, total, counts, points
        if (n < 32)
            return;
        const quint32 polys = U32(r + 24);
        const quint32 total = U32(r + 28);
        // Example: 2 polygons and 10 points at 8 bytes each need 32 + 8 + 80 = 120 bytes.
        if (32 + 4LL * polys + pointSize * total > n) {
            Fail(QStringLiteral("A polygon record runs past its data"));
            return;
        }
        qint64 at = 32 + 4LL * polys;
        qint64 used = 0;
        std::vector<QVector<QPointF>> rings;
        for (quint32 k = 0; k < polys; ++k) {
            const quint32 count = U32(r + 32 + 4 * k);
            // The per-polygon counts must add up within the checked total, so every point read
            // stays inside the bytes already proven to exist.
            if (used + count > total) {
                Fail(QStringLiteral("A polygon record runs past its data"));
                return;
            }
            QVector<QPointF> ring;
            ring.reserve(static_cast<int>(count));
            for (quint32 j = 0; j < count; ++j, at += pointSize)
                ring.append(point(at));
            used += count;
            rings.push_back(ring);
        }
        if (base == 8) {
            PolyPolygon(rings);
        } else {
            for (const auto &ring : rings)
                Polyline(ring);
        }
        return;
    }
    if (n < 28)
        return;
    // Single figures keep the point count at 24 and the points from 28.
    const quint32 count = U32(r + 24);
    if (28 + pointSize * count > n) {
        Fail(QStringLiteral("A polygon record runs past its data"));
        return;
    }
    QVector<QPointF> pts;
    pts.reserve(static_cast<int>(count));
    for (quint32 k = 0; k < count; ++k)
        pts.append(point(28 + pointSize * k));
    switch (base) {
    case 2: // POLYBEZIER
    case 5: { // POLYBEZIERTO
        QPainterPath path;
        // Points after the start come in threes, one cubic each, and a remainder of fewer than
        // three is ignored. Example: POLYBEZIER with 7 points makes two curves. POLYBEZIERTO
        // starts at the current position and leaves it at the end of its last curve.
        int k = 0;
        if (base == 2) {
            if (pts.isEmpty())
                return;
            path.moveTo(pts[0]);
            k = 1;
        } else {
            path.moveTo(dc_.position);
        }
        for (; k + 2 < pts.size(); k += 3)
            path.cubicTo(pts[k], pts[k + 1], pts[k + 2]);
        if (base == 5 && !pts.isEmpty())
            dc_.position = path.currentPosition();
        DrawPath(path, false, true);
        return;
    }
    case 3:
        Polygon(pts);
        return;
    case 4:
        Polyline(pts);
        return;
    case 6: // POLYLINETO
        // The current position is prepended as the first point and then moved to the last point.
        if (!pts.isEmpty()) {
            pts.prepend(dc_.position);
            dc_.position = pts.back();
            Polyline(pts);
        }
        return;
    default:
        return;
    }
}

void Player::EmfBitmap(quint32 type, const uchar *r, qint64 n)
{
    bool bottomUp = false;
    // Destination point at 24 and 28, source rectangle at 32 to 44, DIB offsets and sizes at 48 to
    // 60, raster operation at 68, destination size at 72 and 76.
    if (type == 81) { // STRETCHDIBITS
        if (n < 80)
            return;
        const QImage img = EmfDib(r, n, U32(r + 48), U32(r + 52), U32(r + 56), U32(r + 60), &bottomUp);
        Bitmap(img, bottomUp, I32(r + 24), I32(r + 28), I32(r + 72), I32(r + 76), I32(r + 32), I32(r + 36),
               I32(r + 40), I32(r + 44), U32(r + 68));
    } else if (type == 80) { // SETDIBITSTODEVICE
        if (n < 76)
            return;
        const QImage img = EmfDib(r, n, U32(r + 48), U32(r + 52), U32(r + 56), U32(r + 60), &bottomUp);
        Bitmap(img, bottomUp, I32(r + 24), I32(r + 28), I32(r + 40), I32(r + 44), I32(r + 32), I32(r + 36),
               I32(r + 40), I32(r + 44), SRCCOPY);
    } else { // BITBLT, STRETCHBLT
        if (n < 100)
            return;
        const double x = I32(r + 24), y = I32(r + 28), w = I32(r + 32), h = I32(r + 36);
        const quint32 rop = U32(r + 40);
        const quint32 cbBmi = U32(r + 88);
        // The source header size lives at 88. A zero size means there is no source bitmap, so the
        // record becomes a brush fill.
        if (cbBmi == 0) { // no source: a pattern fill
            PatBlt(x, y, w, h, rop);
            return;
        }
        const QImage img = EmfDib(r, n, U32(r + 84), cbBmi, U32(r + 92), U32(r + 96), &bottomUp);
        int sw = static_cast<int>(w), sh = static_cast<int>(h);
        // Only STRETCHBLT carries a source size, at 100 and 104. BITBLT copies a source as large
        // as its destination.
        if (type == 77 && n >= 108) {
            sw = I32(r + 100);
            sh = I32(r + 104);
        }
        // the source of a block transfer is addressed from the top
        Bitmap(img, false, x, y, w, h, I32(r + 44), I32(r + 48), sw, sh, rop);
    }
}

void Player::EmfClipRegion(const uchar *r, qint64 n)
{
    if (n < 16)
        return;
    // The region data size is at 8 and the combine mode at 12. The region data then has a 32-byte
    // header with the rectangle count at 8, followed by 16-byte rectangles.
    const quint32 cb = U32(r + 8);
    const quint32 mode = U32(r + 12);
    if (cb == 0) {
        if (mode == 5) { // RGN_COPY of nothing: no clip
            dc_.clip.reset();
            ApplyClip();
        }
        return;
    }
    if (cb > n - 16 || cb < 32)
        return;
    const uchar *rd = r + 16;
    const quint32 count = U32(rd + 8);
    if (32 + 16LL * count > cb)
        return;
    // the rectangles are in the reference device's units
    QPainterPath region;
    // At most 10000 rectangles are read. They are merged, then mapped by pageToDest_ alone, since
    // they are already in reference-device units.
    for (quint32 k = 0; k < count && k < 10000; ++k) {
        const uchar *rc = rd + 32 + 16 * k;
        region.addRect(QRectF(QPointF(I32(rc), I32(rc + 4)), QPointF(I32(rc + 8), I32(rc + 12))).normalized());
    }
    region = pageToDest_.map(region.simplified());
    // Mode 1 intersects, or sets the clip when there is none. Modes 2 and 4 unite or subtract only
    // when a clip exists. Every other mode replaces the clip.
    switch (mode) {
    case 1: dc_.clip = dc_.clip ? dc_.clip->intersected(region) : region; break;
    case 2: if (dc_.clip) dc_.clip = dc_.clip->united(region); break;
    case 4: if (dc_.clip) dc_.clip = dc_.clip->subtracted(region); break;
    default: dc_.clip = region; break;
    }
    ApplyClip();
}

bool Player::EmfRecord(quint32 type, const uchar *r, qint64 n)
{
    // Every EMF record starts with its type and size, so parameters begin at 8. i32 gives 0 past
    // the record's end.
    auto i32 = [&](qint64 at) -> double { return at + 4 <= n ? I32(r + at) : 0; };
    auto need = [&](qint64 bytes) { return n >= bytes; };
    switch (type) {
    case 14: // EOF
        return false;
    case 2: case 3: case 4: case 5: case 6: case 7: case 8:
    case 85: case 86: case 87: case 88: case 89: case 90: case 91:
        EmfPoly(type, r, n);
        return error_.isEmpty();
    case 9: // SETWINDOWEXTEX
        if (need(16)) { dc_.windowExt = QSizeF(i32(8), i32(12)); UpdateTransform(); }
        return true;
    case 10: // SETWINDOWORGEX
        if (need(16)) { dc_.windowOrg = {i32(8), i32(12)}; UpdateTransform(); }
        return true;
    case 11: // SETVIEWPORTEXTEX
        if (need(16)) { dc_.viewportExt = QSizeF(i32(8), i32(12)); UpdateTransform(); }
        return true;
    case 12: // SETVIEWPORTORGEX
        if (need(16)) { dc_.viewportOrg = {i32(8), i32(12)}; UpdateTransform(); }
        return true;
    case 31: case 32: // SCALEVIEWPORTEXTEX, SCALEWINDOWEXTEX
        if (need(24) && i32(12) != 0 && i32(20) != 0) {
            QSizeF &ext = type == 31 ? dc_.viewportExt : dc_.windowExt;
            // Numerators are at 8 and 16, denominators at 12 and 20. Example: extent 100×200 with
            // x scaled by 1/2 and y by 3/1 becomes 50×600.
            ext = QSizeF(ext.width() * i32(8) / i32(12), ext.height() * i32(16) / i32(20));
            UpdateTransform();
        }
        return true;
    case 17: // SETMAPMODE
        if (need(12)) { dc_.mapMode = static_cast<int>(i32(8)); UpdateTransform(); }
        return true;
    case 18: if (need(12)) dc_.bkOpaque = U32(r + 8) == 2; return true;
    case 19: if (need(12)) dc_.winding = U32(r + 8) == 2; return true;
    case 22: if (need(12)) dc_.textAlign = U32(r + 8); return true;
    case 24: if (need(12)) dc_.textColor = ColorRef(U32(r + 8)); return true;
    case 25: if (need(12)) dc_.bkColor = ColorRef(U32(r + 8)); return true;
    case 27: // MOVETOEX
        if (need(16)) dc_.position = {i32(8), i32(12)};
        // Inside a path bracket a move starts a new subpath, even when the record was too short to
        // update the position.
        if (inPath_) path_.moveTo(dc_.position);
        return true;
    case 54: // LINETO
        if (!need(16))
            return true;
        if (inPath_) {
            // A line drawn into an empty path first moves to the current position, so it does not
            // start from the origin.
            if (path_.elementCount() == 0)
                path_.moveTo(dc_.position);
            path_.lineTo(i32(8), i32(12));
            dc_.position = {i32(8), i32(12)};
            return true;
        }
        LineTo({i32(8), i32(12)});
        return error_.isEmpty();
    case 29: case 30: // EXCLUDECLIPRECT, INTERSECTCLIPRECT
        if (need(24))
            IntersectClip(i32(8), i32(12), i32(16), i32(20), type == 29);
        return true;
    case 33: return Save();
    case 34: return need(12) ? Restore(static_cast<int>(i32(8))) : true;
    case 35: case 36: { // SETWORLDTRANSFORM, MODIFYWORLDTRANSFORM
        if (!need(32))
            return true;
        // The six floats become m11, m12, m21, m22, dx and dy. A non-finite or huge value discards
        // the whole record.
        const double m[6] = {F32(r + 8), F32(r + 12), F32(r + 16), F32(r + 20), F32(r + 24), F32(r + 28)};
        for (double v : m)
            if (!std::isfinite(v) || std::fabs(v) > 1e9)
                return true;
        const QTransform x(m[0], m[1], m[2], m[3], m[4], m[5]);
        // SETWORLDTRANSFORM is handled as mode 4, which replaces the world transform. In modes 2
        // and 3, x is applied before or after the current world transform.
        const quint32 mode = type == 35 ? 4 : (need(36) ? U32(r + 32) : 0);
        switch (mode) {
        case 1: dc_.world = QTransform(); break;
        case 2: dc_.world = x * dc_.world; break;
        case 3: dc_.world = dc_.world * x; break;
        case 4: dc_.world = x; break;
        default: break;
        }
        UpdateTransform();
        return true;
    }
    case 37: { // SELECTOBJECT
        if (!need(12))
            return true;
        const quint32 index = U32(r + 8);
        // A handle with the high bit set names a stock object, and the remaining bits are its
        // index.
        if (index & 0x80000000u)
            StockObject(index & 0x7FFFFFFFu);
        else if (index < objects_.size() && objects_[index])
            SelectObject(*objects_[index]);
        return true;
    }
    case 40: // DELETEOBJECT
        if (need(12) && U32(r + 8) < objects_.size())
            objects_[U32(r + 8)].reset();
        return true;
    case 38: case 39: case 95: case 82: case 93: case 94: { // the object-creating records
        if (!need(12))
            return true;
        // The created object is stored at the handle its record names. Handle 0 and handles beyond
        // the table are dropped.
        const quint32 index = U32(r + 8);
        GdiObject o;
        if (type == 38 && need(28)) {
            o.Type = GdiObject::Pen;
            o.pen.Style = static_cast<int>(U32(r + 12));
            o.pen.Width = I32(r + 16);
            o.pen.Color = ColorRef(U32(r + 24));
        } else if (type == 95 && need(44)) {
            o.Type = GdiObject::Pen;
            o.pen.Style = static_cast<int>(U32(r + 28) & 0x0F);
            // Widths above 100000 are cut to 100000.
            o.pen.Width = U32(r + 32) > 100000 ? 100000 : U32(r + 32);
            o.pen.Color = ColorRef(U32(r + 40));
            if (U32(r + 36) == 1) // a pen with a hollow brush draws nothing
                o.pen.Style = 5;
        } else if (type == 39 && need(24)) {
            o.Type = GdiObject::Brush;
            o.brush.Style = static_cast<int>(U32(r + 12));
            o.brush.Color = ColorRef(U32(r + 16));
            o.brush.Hatch = static_cast<int>(U32(r + 20));
        } else if (type == 93 || type == 94) {
            // These brushes are kept only as a solid colour: black for 93, grey for 94.
            o.Type = GdiObject::Brush;
            o.brush.Color = type == 93 ? clBlack : clGray;
        } else if (type == 82 && need(104)) {
            o.Type = GdiObject::Font;
            LogFont &f = o.font;
            // Font fields read: height at 12, escapement at 20, weight at 28, flag bytes at 32 to
            // 35, and a UTF-16 face of up to 32 units from 40, stopping at the first zero.
            f.Height = I32(r + 12);
            f.Escapement = I32(r + 20);
            f.Weight = I32(r + 28);
            f.Italic = r[32];
            f.Underline = r[33];
            f.StrikeOut = r[34];
            f.Charset = r[35];
            QString face;
            for (int k = 0; k < 32; ++k) {
                const char16_t ch = U16(r + 40 + 2 * k);
                if (!ch)
                    break;
                face.append(QChar(ch));
            }
            f.Face = face.trimmed();
        }
        if (index > 0 && index < objects_.size())
            objects_[index] = o;
        return true;
    }
    case 42: if (need(24)) Ellipse(i32(8), i32(12), i32(16), i32(20)); return error_.isEmpty();
    case 43: if (need(24)) Rectangle(i32(8), i32(12), i32(16), i32(20)); return error_.isEmpty();
    case 44:
        if (need(32))
            RoundRect(i32(8), i32(12), i32(16), i32(20), i32(24), i32(28));
        return error_.isEmpty();
    case 45: case 46: case 47:
        if (need(40))
            ArcFigure(type == 45 ? ArcKind::Arc : type == 46 ? ArcKind::Chord : ArcKind::Pie, i32(8), i32(12),
                      i32(16), i32(20), {i32(24), i32(28)}, {i32(32), i32(36)});
        return error_.isEmpty();
    case 59: // BEGINPATH
        // A new bracket discards any unfinished path, but a finished lastPath_ survives until it
        // is used or aborted.
        inPath_ = true;
        path_ = QPainterPath();
        return true;
    case 60: // ENDPATH
        if (inPath_) {
            inPath_ = false;
            lastPath_ = path_;
        }
        return true;
    case 61: // CLOSEFIGURE
        if (inPath_)
            path_.closeSubpath();
        return true;
    case 68: // ABORTPATH
        inPath_ = false;
        lastPath_.reset();
        return true;
    case 62: case 63: case 64: // FILLPATH, STROKEANDFILLPATH, STROKEPATH
        // A stored path is used once. 62 fills, 64 strokes and 63 does both.
        if (lastPath_ && !inPath_) {
            const QPainterPath p = *lastPath_;
            lastPath_.reset();
            DrawPath(p, type != 64, type != 62);
        }
        return error_.isEmpty();
    case 67: // SELECTCLIPPATH
        if (lastPath_ && !inPath_) {
            // The path is mapped with the current transform and always intersected with the clip;
            // no combine mode is read.
            const QPainterPath device = xf_.map(*lastPath_);
            dc_.clip = dc_.clip ? dc_.clip->intersected(device) : device;
            lastPath_.reset();
            ApplyClip();
        }
        return true;
    case 75:
        EmfClipRegion(r, n);
        return true;
    case 76: case 77: case 80: case 81:
        EmfBitmap(type, r, n);
        return error_.isEmpty();
    case 83: case 84: { // EXTTEXTOUTA, EXTTEXTOUTW
        if (!need(76))
            return true;
        // Reference point at 36 and 40, character count at 44, string offset at 48 from the record
        // start. Wide text uses two bytes per unit. Example: 5 wide characters at offset 76 need
        // 86 bytes.
        const QPointF ref(I32(r + 36), I32(r + 40));
        const quint32 chars = U32(r + 44);
        const quint32 off = U32(r + 48);
        const qint64 bytes = type == 84 ? 2LL * chars : chars;
        if (off > n || bytes > n - off)
            return Fail(QStringLiteral("A text record runs past its data"));
        QString text;
        if (type == 84) {
            text.resize(static_cast<qsizetype>(chars));
            for (quint32 k = 0; k < chars; ++k)
                text[k] = QChar(U16(r + off + 2 * k));
        } else {
            text = QString::fromLatin1(reinterpret_cast<const char *>(r + off), static_cast<qsizetype>(chars));
        }
        Text(ref, text);
        return error_.isEmpty();
    }
    default:
        return true;
    }
}

bool Player::PlayEmf(const QByteArray &bytes)
{
    enhanced_ = true;
    const auto *d = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 size = bytes.size();
    // The first record must have type 1 and be at least 88 bytes. Its own size at 4 must fit the
    // data.
    if (size < 88 || U32(d) != 1)
        return Fail(QStringLiteral("The enhanced metafile header is not valid"));
    const qint64 headerSize = U32(d + 4);
    if (headerSize < 88 || headerSize > size)
        return Fail(QStringLiteral("The enhanced metafile header is not valid"));
    // The frame, in 0.01 mm, is at 24 to 36. The reference device's size in pixels and in
    // millimetres is at 72 to 84.
    const double fl = I32(d + 24), ft = I32(d + 28), fr = I32(d + 32), fb = I32(d + 36);
    const double devX = I32(d + 72), devY = I32(d + 76), mmX = I32(d + 80), mmY = I32(d + 84);
    if (fr <= fl || fb <= ft)
        return Fail(QStringLiteral("The enhanced metafile's frame is empty"));
    // reference device pixels per 0.01 mm; a header without device facts is taken as 96 dots per inch
    devPerMm100X_ = devX > 0 && mmX > 0 ? devX / (mmX * 100) : 96 / 2540.0;
    devPerMm100Y_ = devY > 0 && mmY > 0 ? devY / (mmY * 100) : 96 / 2540.0;
    // The 16-bit handle count sizes the table, with at least one slot.
    const int handles = U16(d + 56);
    objects_.assign(static_cast<size_t>(std::max(handles, 1)), std::nullopt);
    // reference device → 0.01 mm → destination
    pageToDest_ = QTransform::fromScale(1 / devPerMm100X_, 1 / devPerMm100Y_)
                  * QTransform::fromTranslate(-fl, -ft)
                  * QTransform::fromScale(dest_.width() / (fr - fl), dest_.height() / (fb - ft))
                  * QTransform::fromTranslate(dest_.Left, dest_.Top);
    UpdateTransform();
    qint64 at = headerSize;
    while (at + 8 <= size) {
        const quint32 type = U32(d + at);
        const qint64 n = U32(d + at + 4);
        // Each size includes the 8-byte type and size fields, and the next record starts at that
        // size rounded up to a multiple of 4. Example: a size of 30 advances 32.
        if (n < 8 || n > size - at)
            return Fail(QStringLiteral("A metafile record runs past the data"));
        if (!EmfRecord(type, d + at, n))
            return error_.isEmpty();
        at += (n + 3) & ~qint64(3);
    }
    return true;
}

// The error text is optional, so a null pointer only returns false.
bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// An enhanced file is recognised by its four signature bytes at offset 40. Anything else is read
// as a placeable metafile.
bool IsEnhanced(const QByteArray &b)
{
    return b.size() >= 44 && b.mid(40, 4) == QByteArrayLiteral(" EMF");
}

} // namespace

// Reports the picture's natural size in screen pixels without playing it.
bool ReadMetafileInfo(const QByteArray &bytes, MetafileInfo &info, QString *error)
{
    if (bytes.size() > kMaxMetafileBytes)
        return Fail(error, QStringLiteral("The metafile is too large"));
    const auto *d = reinterpret_cast<const uchar *>(bytes.constData());
    const int ppi = ScreenPPI();
    if (IsEnhanced(bytes)) {
        if (bytes.size() < 88)
            return Fail(error, QStringLiteral("The enhanced metafile header is not valid"));
        const qint64 w = static_cast<qint64>(I32(d + 32)) - I32(d + 24);
        const qint64 h = static_cast<qint64>(I32(d + 36)) - I32(d + 28);
        if (w <= 0 || h <= 0)
            return Fail(error, QStringLiteral("The enhanced metafile's frame is empty"));
        info.Enhanced = true;
        // 0.01 mm units become pixels with rounding. Example: 25400 (254 mm) at 96 ppi gives
        // (2438400 + 1270) / 2540 = 960.
        info.Width = static_cast<int>(std::min<qint64>(kMaxImageSide, (w * ppi + 1270) / 2540));
        info.Height = static_cast<int>(std::min<qint64>(kMaxImageSide, (h * ppi + 1270) / 2540));
        return true;
    }
    // The first four bytes must match the placeable key.
    if (bytes.size() < 22 + 18 || U32(d) != 0x9AC6CDD7u)
        return Fail(error, QStringLiteral("This is not a placeable metafile"));
    const int w = std::abs(I16(d + 10) - I16(d + 6));
    const int h = std::abs(I16(d + 12) - I16(d + 8));
    // Logical units per inch come from byte 14, and 0 means 1440.
    int inch = U16(d + 14);
    if (inch == 0)
        inch = 1440;
    if (w == 0 || h == 0)
        return Fail(error, QStringLiteral("The metafile's bounding box is empty"));
    info.Enhanced = false;
    // Example: a box 2880 units wide at 1440 units per inch and 96 ppi gives (276480 + 720) / 1440
    // = 192 pixels, clamped to 1..16384.
    info.Width = std::clamp(static_cast<int>((static_cast<qint64>(w) * ppi + inch / 2) / inch), 1, kMaxImageSide);
    info.Height = std::clamp(static_cast<int>((static_cast<qint64>(h) * ppi + inch / 2) / inch), 1, kMaxImageSide);
    return true;
}

bool PlayMetafile(const QByteArray &bytes, Canvas &canvas, const TRect &dest, QString *error)
{
    MetafileInfo info;
    if (!ReadMetafileInfo(bytes, info, error))
        return false;
    // The canvas state is saved around playback so that the pens, brushes, fonts and clips the
    // file sets do not leak to the caller. The error comes from ReadMetafileInfo or from the
    // player.
    canvas.SaveDC();
    Player player(canvas, dest);
    const bool ok = info.Enhanced ? player.PlayEmf(bytes) : player.PlayWmf(bytes);
    canvas.RestoreDC();
    if (!ok && error)
        *error = player.Error();
    return ok;
}

bool RecordMetafile(const QByteArray &bytes, Metafile &out, MetafileInfo *infoOut, QString *error)
{
    MetafileInfo info;
    if (!ReadMetafileInfo(bytes, info, error))
        return false;
    // enough units that rounding to whole ones stays invisible on a 1200-dpi page
    const double k = std::clamp(4000.0 / std::max(info.Width, info.Height), 1.0, 64.0);
    const int w = std::max(1, static_cast<int>(std::lround(info.Width * k)));
    const int h = std::max(1, static_cast<int>(std::lround(info.Height * k)));
    RecordingCanvas canvas(w, h);
    if (!PlayMetafile(bytes, canvas, TRect{0, 0, w, h}, error))
        return false;
    // The recording is taken out only after a successful playback. A failure leaves out and
    // infoOut untouched.
    out = canvas.TakeMetafile();
    if (infoOut)
        *infoOut = info;
    return true;
}

} // namespace qm
