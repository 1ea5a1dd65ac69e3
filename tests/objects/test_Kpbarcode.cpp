// Tests of TKBarcode and its encoding: the symbologies and their errors, serial numbers, the layout on screen and
// on whole printer dots, the invalid-data box and the refusal to print it.
#include "objects/Kpbarcode.h"

#include "TextObjectHelpers.h"
#include "platform/Fonts.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <set>

namespace qm {
namespace {

using testing::CountingHost;
using testing::EditorsGuard;
using testing::Only;
using testing::ScriptedEditors;

// A report whose device canvas keeps what is drawn on it, at a set resolution, with an unprintable margin.
class DotReport : public Report {
public:
    // The device canvas measures 8 × 11 inches in dots at the given resolution. The same
    // resolution is returned for both axes, so whole-dot checks hold across and down alike. The
    // unprintable margins of 0.25 inch left and 0.125 inch top are what the box-position checks
    // below subtract.
    explicit DotReport(int dpi) : dpi_(dpi), canvas_(8 * dpi, 11 * dpi) {}
    // Drawing through the report itself is dropped. Only the device canvas records, so the tests
    // see nothing but what was drawn in device dots.
    void SetPen(TColor, TPenStyle, int, TPenMode) override {}
    void SetBrush(TColor, TBrushStyle) override {}
    void SetFont(const CanvasFont &) override {}
    void Rectangle(double, double, double, double) override {}
    void RoundRect(double, double, double, double, double, double) override {}
    void Ellipse(double, double, double, double) override {}
    void MoveTo(double, double) override {}
    void LineTo(double, double) override {}
    // Metafile and image drawings are only counted. A test can then require a barcode to reach the
    // page as plain fills rather than as a picture.
    void StretchDrawMetafile(const TRectF &, const Metafile &) override { ++metafiles; }
    void StretchDrawImage(const TRectF &, const QImage &) override { ++images; }
    int DotsPerInchX() const override { return dpi_; }
    int DotsPerInchY() const override { return dpi_; }
    double UnprintableLeft() const override { return 0.25; }
    double UnprintableTop() const override { return 0.125; }
    Canvas &DeviceCanvas() override { return canvas_; }
    QVector<CanvasCall> Calls() const { return canvas_.Calls(); }
    // Public counters, read directly by the tests after printing.
    int metafiles = 0;
    int images = 0;

private:
    int dpi_;
    RecordingCanvas canvas_;
};

// Encodes with default options except the symbology, so each case exercises only the symbology
// name and the data.
BarcodeSymbol Encode(const QString &symbology, const QString &data)
{
    BarcodeOptions options;
    options.Symbology = symbology;
    return EncodeBarcode(options, data);
}

// Reads a recorded call's first four arguments as left, top, right and bottom.
TRect Rect(const CanvasCall &c)
{
    return {c.Args[0], c.Args[1], c.Args[2], c.Args[3]};
}

// Each case must encode to a valid symbol with a positive width. Two EAN-13 cases show that 13
// digits and 12 digits are both accepted, and the "58" case shows that a symbology can be named by
// a number.
TEST(BarcodeEncoding, EveryNamedSymbologyEncodesTypicalData)
{
    const struct {
        const char *Symbology;
        const char *Data;
    } cases[] = {
        {"Code128", "QM-000123"},     {"GS1-128", "[01]12345678901231"}, {"EAN-13", "4006381333931"},
        {"EAN-13", "400638133393"},   {"EAN-8", "96385074"},             {"UPC-A", "036000291452"},
        {"UPC-E", "0123456"},         {"Code39", "QUILL-42"},            {"ITF", "123456"},
        {"ITF-14", "1234567890123"},  {"Codabar", "A1234B"},             {"QRCode", "https://example.org/quillmark"},
        {"DataMatrix", "Quillmark 2026"}, {"PDF417", "Quillmark"},       {"Aztec", "Quillmark"},
        {"GS1DataBar", "1234567890123"}, {"58", "by libzint's number"},
    };
    for (const auto &c : cases) {
        const BarcodeSymbol s = Encode(QString::fromLatin1(c.Symbology), QString::fromLatin1(c.Data));
        EXPECT_TRUE(s.Valid()) << c.Symbology << ": " << s.Error.toStdString();
        // A symbol counts as drawn if it has rectangles or hexagons, so one built only from
        // hexagons still passes.
        EXPECT_FALSE(s.Rects.isEmpty() && s.Hexagons.isEmpty()) << c.Symbology;
        EXPECT_GT(s.Width, 0) << c.Symbology;
    }
    // Exactly 15 symbologies are offered by name, while the full list holds more than 90.
    EXPECT_EQ(NamedSymbologies().size(), 15);
    EXPECT_GT(AllSymbologies().size(), 90); // the "More" part of the list
}

// Every case must come back invalid, with an Error that contains the expected phrase in any letter
// case. The message must also not start with the word "Error". The cases cover a letter among
// digits, a wrong check digit, too few digits, empty data, data one past MaxBarcodeData, a QR
// payload too big to fit, and unknown symbology names given as a word, a number or an empty
// string.
TEST(BarcodeEncoding, BadDataSaysWhy)
{
    const struct {
        const char *Symbology;
        QString Data;
        const char *Says;
    } cases[] = {
        {"EAN-13", QStringLiteral("40063A133393"), "digits only"},
        {"EAN-13", QStringLiteral("4006381333932"), "check digit"},
        {"EAN-13", QStringLiteral("40063813"), "12 digits"},
        {"EAN-8", QStringLiteral("123"), "7 digits"},
        {"Code39", QStringLiteral("lower case ~"), "Invalid character"},
        {"Code128", QString(), "No data"},
        {"Code128", QString(MaxBarcodeData + 1, QLatin1Char('A')), "Data too long"},
        {"QRCode", QString(3000, QLatin1Char('x')), "too long"},
        {"NoSuchCode", QStringLiteral("1"), "Unknown symbology \"NoSuchCode\""},
        {"9999", QStringLiteral("1"), "Unknown symbology"},
        {"", QStringLiteral("1"), "Unknown symbology"},
    };
    for (const auto &c : cases) {
        const BarcodeSymbol s = Encode(QString::fromLatin1(c.Symbology), c.Data);
        EXPECT_FALSE(s.Valid()) << c.Symbology;
        // The phrase is only required somewhere in the message, so a wording change elsewhere in
        // it does not break the test.
        EXPECT_TRUE(s.Error.contains(QLatin1String(c.Says), Qt::CaseInsensitive))
            << c.Symbology << ": " << s.Error.toStdString();
        EXPECT_FALSE(s.Error.startsWith(QLatin1String("Error "))) << s.Error.toStdString();
    }
}

// The screen is fixed at 96 pixels per inch, so the 192 × 96 pixel box is exactly 2 × 1 inches.
// The object's name is set because it appears in the print refusal. BuildPopupMenu runs before any
// test touches the object, and the change counter is cleared after setup so each test sees only
// its own edits.
class BarcodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenPPI(96);
        barcode = new TKBarcode;
        barcode->setObjectName(QStringLiteral("Special3"));
        host.AddObject(barcode);
        barcode->BuildPopupMenu();
        barcode->SetBounds(10, 20, 192, 96);
        host.changes = 0;
    }
    // Paints onto a recording canvas exactly the object's size, so coordinates are relative to the
    // box.
    QVector<CanvasCall> Paint()
    {
        RecordingCanvas canvas(barcode->Width(), barcode->Height());
        barcode->Paint(canvas);
        return canvas.Calls();
    }
    // The bars (foreground fills) printed at a resolution.
    QVector<TRect> PrintedBars(DotReport &report)
    {
        barcode->PrintOn(report, 1.0, 2.0);
        QVector<TRect> bars;
        for (const CanvasCall &c : report.Calls())
            if (c.Op == QLatin1String("FillRect") && c.Brush.Color == barcode->ForeColor())
                bars.append(Rect(c));
        return bars;
    }

    CountingHost host;
    TKBarcode *barcode = nullptr;
};

// With the start at 98, 6 zeros, prefix "QM-" and suffix "/A", the first value is "QM-000098/A". A
// repeat of 2 keeps each number for two labels, so five labels give 98, 98, 99, 99 and 100, and
// the zero padding grows from 98 to 100 without changing length. ResetLabelCount goes back to the
// start, not to zero.
TEST_F(BarcodeTest, SerialNumbersAdvanceRepeatAndStartAgainLikeTheCounter)
{
    barcode->SetSerial(true);
    barcode->SetSerialPrefix(QStringLiteral("QM-"));
    barcode->SetSerialSuffix(QStringLiteral("/A"));
    barcode->SetSerialZeros(6);
    barcode->SetSerialStart(98);
    barcode->SetSerialRepeat(2);
    EXPECT_EQ(barcode->CurrentData(), "QM-000098/A");
    QStringList seen;
    for (int i = 0; i < 5; ++i) {
        seen << barcode->CurrentData();
        barcode->NextLabel();
    }
    EXPECT_EQ(seen, QStringList({"QM-000098/A", "QM-000098/A", "QM-000099/A", "QM-000099/A", "QM-000100/A"}));
    barcode->ResetLabelCount();
    EXPECT_EQ(barcode->CurrentData(), "QM-000098/A");
    // the serial is what is encoded
    EXPECT_EQ(barcode->Symbol().Texts.value(0).Value, "QM-000098/A");
    // typed data does not advance
    barcode->SetSerial(false);
    // Once the serial is off, the typed data is used as it stands and NextLabel leaves it alone.
    barcode->SetData(QStringLiteral("FIXED"));
    barcode->NextLabel();
    EXPECT_EQ(barcode->CurrentData(), "FIXED");
}

// The first record has SKU "A-1001" and Lot "7". The second has only "B-2002", so its Lot is
// empty. host.record chooses which record, if any, the barcode resolves its fields against.
TEST_F(BarcodeTest, MergedLabelsEncodeTheRecordsValues)
{
    TMergeTable table;
    table.SetFields({QStringLiteral("SKU"), QStringLiteral("Lot")});
    table.BeginRecord(2);
    table.AddValue(u"A-1001");
    table.AddValue(u"7");
    table.BeginRecord(3);
    table.AddValue(u"B-2002");
    const TMergeRecord first{&table, 0}, second{&table, 1};

    barcode->SetData(QStringLiteral("${SKU}"));
    EXPECT_EQ(barcode->CurrentData(), "${SKU}"); // on the panel, as typed
    host.record = &first;
    EXPECT_EQ(barcode->CurrentData(), "A-1001");
    EXPECT_EQ(barcode->Symbol().Texts.value(0).Value, "A-1001");
    host.record = &second;
    // Switching the record alone is enough for the symbol to follow the new values; no explicit
    // refresh is made.
    EXPECT_EQ(barcode->Symbol().Texts.value(0).Value, "B-2002"); // encoded again for the next record

    // a serial's prefix and suffix take fields too; a short row leaves its field empty
    barcode->SetSerial(true);
    barcode->SetSerialStart(5);
    barcode->SetSerialPrefix(QStringLiteral("${SKU}/"));
    barcode->SetSerialSuffix(QStringLiteral("-L${Lot}"));
    // The Lot field of the short second record resolves to nothing, so the suffix ends at "-L".
    EXPECT_EQ(barcode->CurrentData(), "B-2002/5-L");
    host.record = &first;
    EXPECT_EQ(barcode->CurrentData(), "A-1001/5-L7");
    host.record = nullptr;
    // With no record, placeholders are left as typed in the prefix and suffix; only the number is
    // formatted.
    EXPECT_EQ(barcode->CurrentData(), "${SKU}/5-L${Lot}");
    EXPECT_EQ(barcode->SerialPrefix(), "${SKU}/"); // what was typed is kept
}

// The first FillRect is the background over the whole box. Every later fill is a bar, and the loop
// finds their outer extent.
TEST_F(BarcodeTest, FitsTheBoxOnScreenAndDrawsTheTextBelowTheBars)
{
    barcode->SetData(QStringLiteral("QM-000123"));
    const auto calls = Paint();
    const auto fills = Only(calls, QStringLiteral("FillRect"));
    ASSERT_GT(fills.size(), 10);
    EXPECT_EQ(Rect(fills[0]), (TRect{0, 0, 192, 96})); // the background
    int left = 1000, right = -1, bottom = -1;
    for (const auto &f : fills.mid(1)) {
        const TRect r = Rect(f);
        left = std::min(left, r.Left);
        right = std::max(right, r.Right);
        bottom = std::max(bottom, r.Bottom);
    }
    // 132 modules (quiet zones included) spread over the 192 pixels, centred
    EXPECT_GE(left, 10);
    // Requiring the bars between x = 10 and x = 182 leaves at least 10 pixels clear on each side.
    // Requiring a span over 150 shows the symbol is stretched to fill the box rather than drawn at
    // a fixed small size.
    EXPECT_LE(right, 182);
    EXPECT_GT(right - left, 150);
    const auto texts = Only(calls, QStringLiteral("TextOut"));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].Text, "QM-000123");
    // The text's y argument lies below the lowest bar and no lower than the 96-pixel box height.
    EXPECT_GT(texts[0].Args[1], bottom);
    EXPECT_LE(texts[0].Args[1], 96);
}

// At 203, 300 and 600 dpi, the narrowest bar is taken as one module. Every bar width, and every
// bar's offset from the first bar, must then divide by it exactly, so no bar is rounded on its
// own.
TEST_F(BarcodeTest, PrintedBarsAreWholeDotsOfTheModuleAtEveryResolution)
{
    barcode->SetData(QStringLiteral("QM-000123"));
    for (int dpi : {203, 300, 600}) {
        DotReport report(dpi);
        const QVector<TRect> bars = PrintedBars(report);
        ASSERT_GT(bars.size(), 10) << dpi;
        EXPECT_EQ(report.metafiles + report.images, 0) << "drawn as vectors";
        // the narrowest bar is one module; every bar and gap is a whole multiple of it
        int module = 1 << 30;
        for (const TRect &r : bars)
            module = std::min(module, r.Right - r.Left);
        EXPECT_GE(module, 1);
        std::set<int> widths;
        for (const TRect &r : bars) {
            EXPECT_EQ((r.Right - r.Left) % module, 0) << dpi;
            EXPECT_EQ((r.Left - bars[0].Left) % module, 0) << dpi;
            widths.insert((r.Right - r.Left) / module);
        }
        EXPECT_EQ(*widths.rbegin(), 4) << dpi; // Code 128 bars are 1 to 4 modules wide
        // inside the label's box, counted from the printable area's corner
        const int boxLeft = static_cast<int>((1.0 + 10 / 96.0 - 0.25) * dpi + 0.5);
        const int boxRight = static_cast<int>((1.0 + 202 / 96.0 - 0.25) * dpi + 0.5);
        for (const TRect &r : bars) {
            EXPECT_GE(r.Left, boxLeft) << dpi;
            EXPECT_LE(r.Right, boxRight) << dpi;
        }
    }
}

// The checks expect rounding to the nearest dot rather than truncation: 3.9 must become 4 dots,
// not 3.
TEST_F(BarcodeTest, AFixedModuleWidthIsRoundedToWholeDots)
{
    barcode->SetData(QStringLiteral("QM-000123"));
    barcode->SetModuleWidth(13); // 13 thousandths: 3.9 dots at 300 dpi, 7.8 at 600
    for (auto [dpi, dots] : {std::pair{300, 4}, std::pair{600, 8}}) {
        DotReport report(dpi);
        const QVector<TRect> bars = PrintedBars(report);
        ASSERT_FALSE(bars.isEmpty());
        int narrowest = 1 << 30;
        for (const TRect &r : bars)
            narrowest = std::min(narrowest, r.Right - r.Left);
        EXPECT_EQ(narrowest, dots) << dpi;
    }
}

// The module is the smallest cell side in either direction, and every cell's width and height must
// be whole multiples of it, so modules stay square.
TEST_F(BarcodeTest, TwoDimensionalCodesKeepSquareModules)
{
    barcode->SetSymbology(QStringLiteral("QRCode"));
    barcode->SetData(QStringLiteral("https://example.org/quillmark"));
    DotReport report(300);
    const QVector<TRect> cells = PrintedBars(report);
    ASSERT_FALSE(cells.isEmpty());
    int module = 1 << 30;
    for (const TRect &r : cells)
        module = std::min({module, r.Right - r.Left, r.Bottom - r.Top});
    // a 33-module symbol in a one-inch-high box at 300 dpi: 9 dots a module
    EXPECT_EQ(module, 9);
    for (const TRect &r : cells) {
        EXPECT_EQ((r.Right - r.Left) % module, 0);
        EXPECT_EQ((r.Bottom - r.Top) % module, 0);
    }
}

// A quarter turn swaps the 192 × 96 box to 96 × 192. Bars that were tall and narrow now lie wider
// than they are tall.
TEST_F(BarcodeTest, RotationTurnsTheBarsAndSwapsTheBox)
{
    barcode->SetData(QStringLiteral("QM-000123"));
    barcode->SetRotation(90);
    EXPECT_EQ(barcode->Width(), 96);
    EXPECT_EQ(barcode->Height(), 192);
    barcode->SetRotation(45); // not a quarter turn: ignored
    EXPECT_EQ(barcode->Rotation(), 90);
    const auto fills = Only(Paint(), QStringLiteral("FillRect")).mid(1);
    ASSERT_FALSE(fills.isEmpty());
    for (const auto &f : fills) {
        const TRect r = Rect(f);
        EXPECT_GT(r.Right - r.Left, r.Bottom - r.Top) << "bars lie across a sideways box";
    }
    const auto texts = Only(Paint(), QStringLiteral("TextOut"));
    ASSERT_EQ(texts.size(), 1);
    // An escapement of 2700 tenths of a degree turns the text to run down the sideways box.
    EXPECT_EQ(texts[0].Font.Escapement, 2700);
}

// Data that fails to encode leaves Problem non-empty. On screen it paints a red diagonal-cross
// fill and a single DrawText of the problem message.
TEST_F(BarcodeTest, InvalidDataShowsARedCrossHatchedBoxAndIsNeverPrinted)
{
    barcode->SetSymbology(QStringLiteral("EAN-13"));
    barcode->SetData(QStringLiteral("40063A133393"));
    EXPECT_FALSE(barcode->Problem().isEmpty());
    const auto calls = Paint();
    bool hatched = false;
    for (const auto &c : Only(calls, QStringLiteral("FillRect")))
        hatched |= c.Brush.Style == bsDiagCross && c.Brush.Color == clRed;
    EXPECT_TRUE(hatched);
    const auto texts = Only(calls, QStringLiteral("DrawText"));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].Text, barcode->Problem());

    DotReport report(300);
    // PrintOn must throw. The message names the object and includes the encoder's reason, and the
    // device canvas must stay empty, so nothing is drawn before the refusal.
    try {
        barcode->PrintOn(report, 0, 0);
        FAIL() << "an invalid barcode printed";
    } catch (const std::exception &e) {
        const QString message = QString::fromUtf8(e.what());
        EXPECT_TRUE(message.startsWith(QLatin1String("Barcode \"Special3\" cannot be printed: "))) << e.what();
        EXPECT_TRUE(message.contains(QLatin1String("digits"))) << e.what();
    }
    EXPECT_TRUE(report.Calls().isEmpty());
}

TEST_F(BarcodeTest, PropertiesEditACopyAndCancelLeavesTheBarcodeAsItWas)
{
    // ScriptedEditors by default cancels the barcode dialog, so data stays "12345678" and no
    // change reaches the host.
    ScriptedEditors editors;
    EditorsGuard guard(editors);
    barcode->EditProperties(); // cancelled
    EXPECT_EQ(barcode->Data(), "12345678");
    EXPECT_EQ(host.changes, 0);

    // This editor accepts after changing the symbology, data and size. The test then requires all
    // three on the real object, the left edge unchanged, changes reported to the host, and no
    // problem with the new data.
    struct OkEditors : ScriptedEditors {
        bool EditBarcode(TKBarcode &b) override
        {
            b.SetSymbology(QStringLiteral("DataMatrix"));
            b.SetData(QStringLiteral("Quillmark 2026"));
            b.SetBounds(b.Left(), b.Top(), 120, 120);
            return true;
        }
    } ok;
    EditorsGuard okGuard(ok);
    barcode->EditProperties();
    EXPECT_EQ(barcode->Symbology(), "DataMatrix");
    EXPECT_EQ(barcode->Data(), "Quillmark 2026");
    EXPECT_EQ(barcode->Width(), 120);
    EXPECT_EQ(barcode->Left(), 10); // it stays where it was
    EXPECT_GT(host.changes, 0);
    EXPECT_TRUE(barcode->Problem().isEmpty());
}

} // namespace
} // namespace qm
