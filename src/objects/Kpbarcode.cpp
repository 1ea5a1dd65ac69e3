// TKBarcode: settings, serial numbers, the layout of the symbol in its box, painting and printing.
#include "objects/Kpbarcode.h"

#include "objects/Kpclabel.h"
#include "platform/Editors.h"
#include "platform/Fonts.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

namespace qm {
namespace {

// Where the upright symbol's modules land in the box: u runs along the symbol's width, v down its height, both
// before the rotation turns them into the box's x and y.
struct SymbolLayout {
    double U0 = 0, V0 = 0;  // the symbol's top-left corner in the upright frame
    double Mu = 1;          // units per module across (whole units when snapped)
    double BarsScale = 1;   // units per module down the bars (2-D codes: Mu)
    double BarsBottom = 0;  // where the bars end and the text band begins, in modules
    double FrameW = 0, FrameH = 0;

    // Maps a module column to the frame linearly: with U0 = 10 and Mu = 2, column 5 lands at 20.
    double U(double x) const { return U0 + x * Mu; }
    // Rows down to BarsBottom scale by BarsScale, and rows below continue from the bars' end at
    // Mu. With V0 = 0, BarsBottom = 50, BarsScale = 1.2 and Mu = 2, row 60 lands at 60 + 20 = 80.
    double V(double y) const
    {
        return y <= BarsBottom ? V0 + y * BarsScale : V0 + BarsBottom * BarsScale + (y - BarsBottom) * Mu;
    }
};

// Works out the module size and the offsets that centre the symbol in a frameW by frameH frame,
// which the caller passes already swapped for sideways rotations. A positive fixedModule sets the
// module size; otherwise the symbol is fitted to the frame.
SymbolLayout LayOut(const BarcodeSymbol &symbol, double frameW, double frameH, double fixedModule, bool snap)
{
    SymbolLayout l;
    l.FrameW = frameW;
    l.FrameH = frameH;
    double barsBottom = 0;
    // The lowest edge of any rectangle, in modules, marks where the bars end.
    for (const auto &r : symbol.Rects)
        barsBottom = std::max(barsBottom, double(r.Y + r.H));
    // Without text, and always for 2-D codes, the whole height counts as bars, so there is no text
    // band.
    if (symbol.Texts.isEmpty() || symbol.TwoDimensional)
        barsBottom = symbol.Height;
    l.BarsBottom = barsBottom;

    // In the fitted case a 180-unit frame and a 90-module symbol give 2 units per module; the max
    // with 1 keeps a zero width from dividing by zero.
    double m = fixedModule > 0 ? fixedModule : frameW / std::max(1.0f, symbol.Width);
    // 2-D codes keep square modules, so the smaller of the width fit and the height fit wins.
    if (symbol.TwoDimensional && fixedModule <= 0)
        m = std::min(m, frameH / std::max(1.0f, symbol.Height));
    // A fixed size rounds to the nearest unit, while a fitted one rounds down so it never outgrows
    // the frame: 2.7 becomes 3 or 2. The result is always at least 1.
    if (snap)
        m = std::max(1.0, fixedModule > 0 ? std::round(m) : std::floor(m));
    l.Mu = m;
    if (symbol.TwoDimensional) {
        l.BarsScale = m;
    } else {
        // the bars stretch to the box's height; the text below them keeps the size of the modules
        const double textBand = (symbol.Height - barsBottom) * m;
        l.BarsScale = std::max(0.0, frameH - textBand) / std::max(1.0, barsBottom);
    }
    const double usedW = symbol.Width * l.Mu;
    // 1-D codes use the full frame height, so their V0 is 0. A fixed module too wide for the frame
    // makes U0 negative, and the symbol overflows evenly on both sides.
    const double usedH = symbol.TwoDimensional ? symbol.Height * m : frameH;
    l.U0 = (frameW - usedW) / 2;
    l.V0 = (frameH - usedH) / 2;
    // Whole starting units keep every module edge on a whole unit, such as a printer dot, once Mu
    // is whole too.
    if (snap) {
        l.U0 = std::floor(l.U0);
        l.V0 = std::floor(l.V0);
    }
    return l;
}

// Turns a point of the upright frame into the box, clockwise by the rotation.
TPoint Turn(double u, double v, int rotation, const TRect &box)
{
    const int w = box.Right - box.Left;
    const int h = box.Bottom - box.Top;
    // Rounding happens before the turn, so each point lands on a whole unit. For 90 degrees v
    // counts leftwards from the box's right edge and u downwards: in a box 0,0,100,40 the point
    // (10, 5) becomes (95, 10).
    const int iu = static_cast<int>(Round(u));
    const int iv = static_cast<int>(Round(v));
    switch (rotation) {
    case 90: return {box.Left + w - iv, box.Top + iu};
    case 180: return {box.Left + w - iu, box.Top + h - iv};
    case 270: return {box.Left + iv, box.Top + h - iu};
    default: return {box.Left + iu, box.Top + iv};
    }
}

TRect TurnRect(double u0, double v0, double u1, double v1, int rotation, const TRect &box)
{
    // Turning can swap which corner is top-left, so the two corners are put back in order with min
    // and max.
    const TPoint a = Turn(u0, v0, rotation, box);
    const TPoint b = Turn(u1, v1, rotation, box);
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

} // namespace

// Font changes reach Changed, so they drop the cached symbol and repaint. The default 180 by 80
// size is set while loading is on, so code that checks IsLoading takes it as construction rather
// than an edit.
TKBarcode::TKBarcode(QObject *owner) : TKGraphicControl(owner), font_(std::make_unique<TFont>())
{
    font_->SetName(QStringLiteral("Arial"));
    font_->SetSize(8);
    font_->SetColor(clBlack);
    connect(font_.get(), &TFont::Changed, this, [this] { Changed(); });
    SetLoading(true);
    SetBounds(Left(), Top(), 180, 80);
    SetLoading(false);
}

TKBarcode::~TKBarcode() = default;

void TKBarcode::Changed()
{
    // The cache is dropped even while loading, so the first Symbol() after loading encodes with
    // the loaded settings; only the repaint and the notification wait.
    symbol_.reset();
    if (IsLoading())
        return;
    Invalidate();
    NotifyChanged();
}

void TKBarcode::SetSymbology(const QString &v)
{
    // Like the other setters here, an equal value returns early, so nothing is encoded again and
    // no change is reported.
    if (v == symbology_)
        return;
    symbology_ = v;
    Changed();
}

void TKBarcode::SetData(const QString &v)
{
    if (v == data_)
        return;
    data_ = v;
    Changed();
}

void TKBarcode::SetShowText(bool v)
{
    if (v == showText_)
        return;
    showText_ = v;
    Changed();
}

void TKBarcode::SetFont(TFont *v)
{
    // A null font is ignored; the object keeps its own font instance and only takes the values.
    if (v)
        font_->Assign(*v);
}

void TKBarcode::SetForeColor(TColor v)
{
    if (v == foreColor_)
        return;
    foreColor_ = v;
    Changed();
}

void TKBarcode::SetBackColor(TColor v)
{
    if (v == backColor_)
        return;
    backColor_ = v;
    Changed();
}

void TKBarcode::SetTransparent(bool v)
{
    if (v == transparent_)
        return;
    transparent_ = v;
    Changed();
}

void TKBarcode::SetQuietZone(bool v)
{
    if (v == quietZone_)
        return;
    quietZone_ = v;
    Changed();
}

void TKBarcode::SetModuleWidth(int v)
{
    // Out-of-range widths are clamped rather than refused; 0 fits the modules to the box.
    v = std::clamp(v, 0, MaxModuleWidth);
    if (v == moduleWidth_)
        return;
    moduleWidth_ = v;
    Changed();
}

void TKBarcode::SetRotation(int v)
{
    if (v != 0 && v != 90 && v != 180 && v != 270)
        return;
    if (v == rotation_)
        return;
    // Width and height swap only when the turn is an odd multiple of 90: 0 to 90 swaps, while 90
    // to 270 does not, since 180 % 180 is 0. While loading, the stored size already matches the
    // stored rotation, so nothing swaps.
    const bool swap = (v - rotation_) % 180 != 0;
    rotation_ = v;
    if (swap && !IsLoading())
        SetBounds(Left(), Top(), Height(), Width());
    Changed();
}

void TKBarcode::SetErrorCorrection(int v)
{
    // Values outside 0 to 9 are clamped.
    v = std::clamp(v, 0, 9);
    if (v == errorCorrection_)
        return;
    errorCorrection_ = v;
    Changed();
}

void TKBarcode::SetSerial(bool v)
{
    if (v == serial_)
        return;
    serial_ = v;
    Changed();
}

void TKBarcode::SetSerialStart(int v)
{
    if (v == serialStart_)
        return;
    serialStart_ = v;
    // ResetLabelCount restarts the counter without calling Changed; Symbol() still encodes again
    // because the data string it compares is different.
    ResetLabelCount();
}

void TKBarcode::SetSerialRepeat(int v)
{
    if (v == serialRepeat_)
        return;
    // Not clamped: a repeat of 1 or less advances the number on every label.
    serialRepeat_ = v;
    Changed();
}

void TKBarcode::SetSerialZeros(int v)
{
    v = std::clamp(v, 0, TKCounterLabel::MaxLeadingZeros);
    if (v == serialZeros_)
        return;
    serialZeros_ = v;
    Changed();
}

void TKBarcode::SetSerialPrefix(const QString &v)
{
    if (v == serialPrefix_)
        return;
    serialPrefix_ = v;
    Changed();
}

void TKBarcode::SetSerialSuffix(const QString &v)
{
    if (v == serialSuffix_)
        return;
    serialSuffix_ = v;
    Changed();
}

QString TKBarcode::CurrentData() const
{
    // ${Field} placeholders take the record's values while merged labels print
    if (!serial_)
        return MergedText(data_);
    // The prefix and suffix take merge fields; the number is formatted by the counter label's
    // rules with serialZeros_.
    return MergedText(serialPrefix_) + TKCounterLabel::FormatNumber(value_, serialZeros_) + MergedText(serialSuffix_);
}

const BarcodeSymbol &TKBarcode::Symbol() const
{
    const QString data = CurrentData();
    // Serial steps and merge records change the data without calling Changed, so the cache is
    // checked against the current string as well as for null.
    if (!symbol_ || data != symbolData_) {
        BarcodeOptions options;
        options.Symbology = symbology_;
        options.ShowText = showText_;
        options.QuietZone = quietZone_;
        options.ErrorCorrection = errorCorrection_;
        // A failed encode still gives a symbol: its Error holds the reason, which Problem()
        // reports and DrawBarcode shows.
        symbol_ = std::make_unique<BarcodeSymbol>(EncodeBarcode(options, data));
        symbolData_ = data;
    }
    return *symbol_;
}

void TKBarcode::NextLabel()
{
    if (!serial_)
        return;
    // the count wraps instead of overflowing, as the counter label's does
    repeatCount_ = static_cast<int>(static_cast<std::uint32_t>(repeatCount_) + 1u);
    // With serialRepeat_ = 3 and a start of 1, the first three labels print 1. The third call
    // brings repeatCount_ to 3, so the value steps to 2 and the count goes back to 0.
    if (repeatCount_ < serialRepeat_)
        return;
    // The value wraps the same way, from INT_MAX to INT_MIN.
    value_ = static_cast<int>(static_cast<std::uint32_t>(value_) + 1u);
    repeatCount_ = 0;
}

void TKBarcode::ResetLabelCount()
{
    value_ = serialStart_;
    repeatCount_ = 0;
    if (!IsLoading())
        Invalidate();
}

void TKBarcode::BuildPopupMenu()
{
    TKGraphicControl::BuildPopupMenu();
    // A separator and a Properties item follow the base class's items.
    menu_.Add(QStringLiteral("-"));
    menu_.Add(QStringLiteral("Properties"), [this] { EditProperties(); });
}

void TKBarcode::BoundsChanged()
{
    TKGraphicControl::BoundsChanged();
    // Keeps the box at least 1 by 1 unit.
    if (Width() < 1 || Height() < 1)
        SetBounds(Left(), Top(), std::max(1, Width()), std::max(1, Height()));
}

void TKBarcode::SetObjectFont(const TFont &font)
{
    // Takes the values only; the barcode keeps its own font object.
    font_->Assign(font);
}

void TKBarcode::DrawBarcode(Canvas &canvas, const TRect &box, double unitsPerInch, bool snap) const
{
    const BarcodeSymbol &symbol = Symbol();
    const int w = box.Right - box.Left;
    const int h = box.Bottom - box.Top;
    // Both return paths restore the saved state, so the pens, brushes, fonts and modes set here do
    // not leak to the caller.
    canvas.SaveDC();
    // A clear pen leaves fills, polygons and ellipses without outlines.
    CanvasPen noPen;
    noPen.Style = psClear;
    canvas.SetPen(noPen);
    CanvasBrush brush;
    if (!symbol.Valid()) {
        // a red cross-hatched box with the reason: never mistaken for a barcode that scans
        brush.Color = clWhite;
        canvas.SetBrush(brush);
        canvas.FillRect(box);
        brush.Color = clRed;
        brush.Style = bsDiagCross;
        canvas.SetBrush(brush);
        canvas.FillRect(box);
        CanvasPen red;
        red.Color = clRed;
        // The frame line is one unit per 96th of an inch, at least 1: 6 units at 600 dpi.
        red.Width = std::max(1, static_cast<int>(unitsPerInch / 96));
        canvas.SetPen(red);
        CanvasBrush clear;
        clear.Style = bsClear;
        canvas.SetBrush(clear);
        canvas.Rectangle(box.Left, box.Top, box.Right, box.Bottom);
        CanvasFont font;
        font.Name = QStringLiteral("Arial");
        // 8 points in canvas units, at least 6: 96 units per inch give 10 (10.67 truncated).
        font.Height = -std::max(6, static_cast<int>(unitsPerInch * 8 / 72));
        font.Color = clRed;
        font.Style = fsBold;
        canvas.SetFont(font);
        // An opaque white ground behind the words keeps them readable over the hatch.
        canvas.SetBkMode(BkMode::Opaque);
        canvas.SetBkColor(clWhite);
        TRect text{box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2};
        canvas.DrawText(text, symbol.Error, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        canvas.RestoreDC();
        return;
    }
    // A transparent barcode skips the background fill, but circles marked Background still paint
    // in backColor_.
    if (!transparent_) {
        brush.Color = backColor_;
        canvas.SetBrush(brush);
        canvas.FillRect(box);
    }
    // For 90 and 270 the upright frame is the box with its width and height swapped.
    const bool sideways = rotation_ == 90 || rotation_ == 270;
    const double frameW = sideways ? h : w;
    const double frameH = sideways ? w : h;
    // Converts thousandths of an inch into canvas units: a width of 10 at 600 units per inch gives
    // 6.
    const double fixed = moduleWidth_ > 0 ? moduleWidth_ * unitsPerInch / 1000.0 : 0;
    const SymbolLayout l = LayOut(symbol, frameW, frameH, fixed, snap);

    brush.Color = foreColor_;
    brush.Style = bsSolid;
    canvas.SetBrush(brush);
    for (const auto &r : symbol.Rects)
        canvas.FillRect(TurnRect(l.U(r.X), l.V(r.Y), l.U(r.X + r.W), l.V(r.Y + r.H), rotation_, box));
    // Each hexagon's six corners sit every 60 degrees, starting from 90 plus its own rotation. The
    // offsets are added in module units before U and V, so hexagons scale with the layout.
    for (const auto &hx : symbol.Hexagons) {
        QVector<TPoint> points;
        const double radius = hx.Diameter / 2;
        for (int i = 0; i < 6; ++i) {
            const double a = (90 + hx.Rotation + 60 * i) * std::numbers::pi / 180;
            points.append(Turn(l.U(hx.X + radius * std::cos(a)), l.V(hx.Y + radius * std::sin(a)), rotation_, box));
        }
        canvas.Polygon(points);
    }
    for (const auto &c : symbol.Circles) {
        CanvasBrush fill = brush;
        // The brush is set for each circle, so background circles paint in the back colour over
        // the shapes drawn before them.
        fill.Color = c.Background ? backColor_ : foreColor_;
        canvas.SetBrush(fill);
        const double radius = c.Diameter / 2;
        const TRect r = TurnRect(l.U(c.X - radius), l.V(c.Y - radius), l.U(c.X + radius), l.V(c.Y + radius),
                                 rotation_, box);
        canvas.Ellipse(r.Left, r.Top, r.Right, r.Bottom);
    }
    // Text shows only when it is switched on and the encoder gave some.
    if (showText_ && !symbol.Texts.isEmpty()) {
        canvas.SetBkMode(BkMode::Transparent);
        for (const auto &t : symbol.Texts) {
            CanvasFont font;
            font.Name = font_->Name();
            font.Style = font_->Style();
            font.Color = foreColor_;
            // Text size is in modules: a Size of 10 at Mu = 2 gives a 20-unit font, at least 1.
            font.Height = -std::max(1, static_cast<int>(Round(t.Size * l.Mu)));
            // the escapement turns counter-clockwise, the symbol clockwise
            font.Escapement = font.Orientation = (360 - rotation_) % 360 * 10;
            canvas.SetFont(font);
            // HAlign 1 anchors the text on the left, 2 on the right and anything else in the
            // centre; the baseline anchor puts t.Y on the text's baseline.
            canvas.SetTextAlign((t.HAlign == 1 ? TA_LEFT : t.HAlign == 2 ? TA_RIGHT : TA_CENTER) | TA_BASELINE);
            // The anchor point turns with the symbol, so the text stays beside its bars in every
            // rotation.
            const TPoint p = Turn(l.U(t.X), l.V(t.Y), rotation_, box);
            canvas.TextOut(p.X, p.Y, t.Value);
        }
    }
    canvas.RestoreDC();
}

void TKBarcode::Paint(Canvas &canvas)
{
    // On screen the box is the control's own size at the current zoom, with no snapping, so the
    // preview scales smoothly rather than in whole units.
    DrawBarcode(canvas, {0, 0, Width(), Height()}, ScreenPPI() * ScaleFactor(), false);
}

void TKBarcode::PrintOn(Report &report, double X, double Y)
{
    // An invalid barcode stops the print before anything is drawn.
    const QString problem = Problem();
    if (!problem.isEmpty())
        throw std::runtime_error(QStringLiteral("Barcode \"%1\" cannot be printed: %2")
                                     .arg(objectName(), problem)
                                     .toStdString());
    const double ppi = ScreenPPI();
    const double dpiX = report.DotsPerInchX();
    const double dpiY = report.DotsPerInchY();
    // This is the control's position on the page in inches: with 96 ppi, Left = 96 and X = 0.5,
    // the left edge is at 1.5 inches.
    const TRectF inches{X + Left() / ppi, Y + Top() / ppi, X + (Left() + Width()) / ppi,
                        Y + (Top() + Height()) / ppi};
    // Device dots are counted from the corner of the printable area: 1.5 inches with 0.25
    // unprintable at 600 dpi gives (1.5 - 0.25) * 600 = 750.
    const TRect dots{static_cast<int>(Round((inches.Left - report.UnprintableLeft()) * dpiX)),
                     static_cast<int>(Round((inches.Top - report.UnprintableTop()) * dpiY)),
                     static_cast<int>(Round((inches.Right - report.UnprintableLeft()) * dpiX)),
                     static_cast<int>(Round((inches.Bottom - report.UnprintableTop()) * dpiY))};
    // dpiX serves as the units per inch for the fixed module width, and snapping puts the modules
    // on whole dots.
    DrawBarcode(report.DeviceCanvas(), dots, dpiX, true);
}

void TKBarcode::CopyBarcode(const TKBarcode &source)
{
    // Copying onto itself would only restart the serial, so it returns at once.
    if (&source == this)
        return;
    const bool loading = IsLoading();
    // Fields are set directly with loading on, so the font's Assign does not repaint or notify
    // partway through the copy; the caller's loading state comes back afterwards.
    SetLoading(true);
    symbology_ = source.symbology_;
    data_ = source.data_;
    showText_ = source.showText_;
    font_->Assign(*source.font_);
    foreColor_ = source.foreColor_;
    backColor_ = source.backColor_;
    transparent_ = source.transparent_;
    quietZone_ = source.quietZone_;
    moduleWidth_ = source.moduleWidth_;
    rotation_ = source.rotation_;
    errorCorrection_ = source.errorCorrection_;
    serial_ = source.serial_;
    serialStart_ = source.serialStart_;
    serialRepeat_ = source.serialRepeat_;
    serialZeros_ = source.serialZeros_;
    serialPrefix_ = source.serialPrefix_;
    serialSuffix_ = source.serialSuffix_;
    // The serial restarts from the copied start rather than taking the source's counter.
    value_ = serialStart_;
    repeatCount_ = 0;
    SetLoading(loading);
    // The size is taken after loading is restored, so it goes through the normal bounds handling.
    SetBounds(Left(), Top(), source.Width(), source.Height());
    // The cache is dropped last, so the next Symbol() encodes with the copied settings.
    symbol_.reset();
}

void TKBarcode::EditProperties()
{
    // The dialog works on a temporary copy, so Cancel leaves this barcode untouched.
    TKBarcode edited;
    edited.CopyBarcode(*this);
    if (!Editors::Get().EditBarcode(edited))
        return;
    // CopyBarcode does not notify, so the repaint and the change notice follow here; the size set
    // in the dialog comes back too.
    CopyBarcode(edited);
    Invalidate();
    NotifyChanged();
}

} // namespace qm
