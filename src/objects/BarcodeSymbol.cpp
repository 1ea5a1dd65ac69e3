// Barcode encoding through libzint: the symbology table and the conversion of libzint's vector output.
#include "objects/BarcodeSymbol.h"

#include <zint.h>

#include <QRegularExpression>

#include <memory>

namespace qm {
namespace {

// Lets the unique_ptr in EncodeBarcode free the symbol through libzint on every return path.
struct SymbolDeleter {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

// libzint's messages start with "Error 123: "; the number means nothing to a user.
QString CleanMessage(const char *text)
{
    // Compiled once; for example "Error 123: Invalid character in data" becomes "Invalid character
    // in data", and a message without the prefix is kept whole.
    static const QRegularExpression prefix(QStringLiteral("^(Error|Warning) \\d+: "));
    return QString::fromUtf8(text).remove(prefix);
}

bool AllDigits(const QString &s)
{
    // isDigit accepts any Unicode digit, so the code-point test narrows it to ASCII 0–9; an empty
    // string is not all digits.
    for (const QChar c : s)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return !s.isEmpty();
}

// The lengths a fixed-length retail code accepts (with or without its check digit); empty for the others.
QString LengthProblem(const QString &name, const QString &data)
{
    // Each entry gives the lengths without and with the check digit: EAN-13 accepts 12 or 13
    // digits, so 11 digits get the message naming both counts.
    struct Fixed {
        const char *Name;
        int A, B;
    };
    static const Fixed kFixed[] = {{"EAN-13", 12, 13}, {"EAN-8", 7, 8}, {"UPC-A", 11, 12}, {"ITF-14", 13, 14}};
    for (const Fixed &f : kFixed) {
        // Only the stored names are checked; a symbology given by number, or any name outside this
        // table and UPC-E, gets an empty result.
        if (name != QLatin1String(f.Name))
            continue;
        if (!AllDigits(data))
            return QStringLiteral("%1 takes digits only").arg(name);
        if (data.size() != f.A && data.size() != f.B)
            return QStringLiteral("%1 takes %2 digits, or %3 with the check digit").arg(name).arg(f.A).arg(f.B);
    }
    if (name == QLatin1String("UPC-E")) {
        if (!AllDigits(data))
            return QStringLiteral("UPC-E takes digits only");
        if (data.size() < 6 || data.size() > 8)
            return QStringLiteral("UPC-E takes 6 to 8 digits");
    }
    return {};
}

} // namespace

const QVector<SymbologyInfo> &NamedSymbologies()
{
    // Built once on first call. EAN-13 and EAN-8 share one libzint number, so only the name tells
    // them apart, and LengthProblem checks each by that name.
    static const QVector<SymbologyInfo> kTable = {
        {QStringLiteral("Code128"), BARCODE_CODE128, QStringLiteral("Code 128: any ASCII text, compact; shipping and asset labels"), false},
        {QStringLiteral("GS1-128"), BARCODE_GS1_128, QStringLiteral("GS1-128: GS1 data in brackets, e.g. [01]12345678901231"), false},
        {QStringLiteral("EAN-13"), BARCODE_EANX, QStringLiteral("EAN-13: 12 digits and a check digit; retail products"), false},
        {QStringLiteral("EAN-8"), BARCODE_EANX, QStringLiteral("EAN-8: 7 digits and a check digit; small retail products"), false},
        {QStringLiteral("UPC-A"), BARCODE_UPCA, QStringLiteral("UPC-A: 11 digits and a check digit; retail in North America"), false},
        {QStringLiteral("UPC-E"), BARCODE_UPCE, QStringLiteral("UPC-E: zero-suppressed UPC, 6 to 8 digits"), false},
        {QStringLiteral("Code39"), BARCODE_CODE39, QStringLiteral("Code 39: capitals, digits and - . $ / + % space"), false},
        {QStringLiteral("ITF"), BARCODE_C25INTER, QStringLiteral("Interleaved 2 of 5: digits; cartons and warehouses"), false},
        {QStringLiteral("ITF-14"), BARCODE_ITF14, QStringLiteral("ITF-14: 13 digits and a check digit; shipping cartons"), false},
        {QStringLiteral("Codabar"), BARCODE_CODABAR, QStringLiteral("Codabar: digits and - $ : / . + between A–D start and stop letters"), false},
        {QStringLiteral("QRCode"), BARCODE_QRCODE, QStringLiteral("QR Code: 2-D, any text or web address"), true},
        {QStringLiteral("DataMatrix"), BARCODE_DATAMATRIX, QStringLiteral("Data Matrix: 2-D, compact; parts marking"), true},
        {QStringLiteral("PDF417"), BARCODE_PDF417, QStringLiteral("PDF417: stacked 2-D; documents and ID cards"), true},
        {QStringLiteral("Aztec"), BARCODE_AZTEC, QStringLiteral("Aztec Code: 2-D with a bull's-eye; tickets"), true},
        {QStringLiteral("GS1DataBar"), BARCODE_DBAR_OMN, QStringLiteral("GS1 DataBar Omnidirectional: a 13-digit GTIN"), false},
    };
    return kTable;
}

QVector<SymbologyInfo> AllSymbologies()
{
    QVector<SymbologyInfo> out;
    // Every number below BARCODE_LAST that libzint accepts and can name becomes an entry whose
    // Name is the number as text, the form SymbologyNumber parses back.
    for (int n = 1; n < BARCODE_LAST; ++n) {
        if (!ZBarcode_ValidID(n))
            continue;
        char name[32] = {};
        if (ZBarcode_BarcodeName(n, name) != 0)
            continue;
        SymbologyInfo info;
        info.Name = QString::number(n);
        info.Number = n;
        info.Description = QString::fromLatin1(name).remove(QStringLiteral("BARCODE_"));
        // Codes with a fixed aspect ratio or stacked rows count as two-dimensional here.
        info.TwoDimensional = ZBarcode_Cap(n, ZINT_CAP_FIXED_RATIO | ZINT_CAP_STACKABLE) != 0;
        out.append(info);
    }
    return out;
}

int SymbologyNumber(const QString &symbology)
{
    // A table name wins; otherwise the text must be 1 to 4 ASCII digits, which keeps toInt far
    // from overflow, and name a valid libzint number, e.g. "0020" gives 20 if libzint accepts 20;
    // anything else gives 0.
    for (const SymbologyInfo &info : NamedSymbologies())
        if (info.Name == symbology)
            return info.Number;
    if (!AllDigits(symbology) || symbology.size() > 4)
        return 0;
    const int n = symbology.toInt();
    return n > 0 && n < BARCODE_LAST && ZBarcode_ValidID(n) ? n : 0;
}

QString SymbologyDisplayName(const QString &symbology)
{
    // A table name is shown as stored, a valid number by libzint's name without "BARCODE_", and
    // anything else as given.
    for (const SymbologyInfo &info : NamedSymbologies())
        if (info.Name == symbology)
            return info.Name;
    const int n = SymbologyNumber(symbology);
    char name[32] = {};
    if (n && ZBarcode_BarcodeName(n, name) == 0)
        return QString::fromLatin1(name).remove(QStringLiteral("BARCODE_"));
    return symbology;
}

BarcodeSymbol EncodeBarcode(const BarcodeOptions &options, const QString &data)
{
    BarcodeSymbol out;
    // The checks run cheapest first and each returns early with only Error set; the unknown name
    // is cut to 40 characters for the message.
    const int number = SymbologyNumber(options.Symbology);
    if (number == 0) {
        out.Error = QStringLiteral("Unknown symbology \"%1\"").arg(options.Symbology.left(40));
        return out;
    }
    if (data.isEmpty()) {
        out.Error = QStringLiteral("No data to encode");
        return out;
    }
    // The limit counts UTF-16 code units of the QString, not the UTF-8 bytes given to libzint.
    if (data.size() > MaxBarcodeData) {
        out.Error = QStringLiteral("Data too long (%1 characters; at most %2)").arg(data.size()).arg(MaxBarcodeData);
        return out;
    }
    out.Error = LengthProblem(options.Symbology, data);
    if (!out.Error.isEmpty())
        return out;

    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        out.Error = QStringLiteral("Out of memory");
        return out;
    }
    zint_symbol *s = symbol.get();
    s->symbology = number;
    s->scale = 0.5f; // one vector unit is one module
    s->show_hrt = options.ShowText ? 1 : 0;
    s->output_options |= options.QuietZone ? BARCODE_QUIET_ZONES : BARCODE_NO_QUIET_ZONES;
    // Zero leaves libzint's default; QR, Micro QR, Aztec, Han Xin and rMQR take the level as is,
    // PDF417 and MicroPDF417 take it one lower (5 becomes 4, so 1–9 maps to 0–8), and every other
    // symbology ignores it.
    if (options.ErrorCorrection > 0) {
        if (number == BARCODE_QRCODE || number == BARCODE_MICROQR || number == BARCODE_AZTEC ||
            number == BARCODE_HANXIN || number == BARCODE_RMQR)
            s->option_1 = options.ErrorCorrection;
        else if (number == BARCODE_PDF417 || number == BARCODE_MICROPDF417)
            s->option_1 = options.ErrorCorrection - 1;
    }
    // GS1-128 and DataBar Expanded read their data as GS1 bracketed application identifiers; all
    // others read it as UTF-8 text.
    if (number == BARCODE_GS1_128 || number == BARCODE_DBAR_EXP)
        s->input_mode = GS1_MODE;
    else
        s->input_mode = UNICODE_MODE;
    const QByteArray bytes = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(s, reinterpret_cast<const unsigned char *>(bytes.constData()),
                                                     static_cast<int>(bytes.size()), 0);
    // Results below ZINT_ERROR are warnings and still draw; an error, or no vector output at all,
    // gives the cleaned message or a stock one.
    if (rc >= ZINT_ERROR || !s->vector) {
        out.Error = CleanMessage(s->errtxt);
        if (out.Error.isEmpty())
            out.Error = QStringLiteral("The data cannot be encoded");
        return out;
    }
    out.Width = s->vector->width;
    out.Height = s->vector->height;
    // More than one row (a stacked code) or a fixed-ratio matrix code marks the symbol as having
    // square modules.
    out.TwoDimensional = s->rows > 1 || ZBarcode_Cap(number, ZINT_CAP_FIXED_RATIO);
    // libzint's linked lists are copied in their own order; a circle with a nonzero colour is
    // drawn in the background colour.
    for (auto *r = s->vector->rectangles; r; r = r->next)
        out.Rects.append({r->x, r->y, r->width, r->height});
    for (auto *h = s->vector->hexagons; h; h = h->next)
        out.Hexagons.append({h->x, h->y, h->diameter, h->rotation});
    for (auto *c = s->vector->circles; c; c = c->next)
        out.Circles.append({c->x, c->y, c->diameter, c->colour != 0});
    for (auto *t = s->vector->strings; t; t = t->next) {
        BarcodeSymbol::Text text;
        text.X = t->x;
        text.Y = t->y;
        text.Size = t->fsize;
        text.HAlign = t->halign;
        text.Rotation = t->rotation;
        // The text is taken with its stored length rather than up to a terminating zero.
        text.Value = QString::fromUtf8(reinterpret_cast<const char *>(t->text), t->length);
        out.Texts.append(text);
    }
    return out;
}

} // namespace qm
