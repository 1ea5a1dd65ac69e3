// Barcode encoding through libzint: the symbology table and a symbol as vector shapes measured in modules.
#pragma once

#include <QString>
#include <QVector>

namespace qm {

// A symbology the barcode object offers by name; others are reached by libzint's number.
struct SymbologyInfo {
    QString Name;        // as a label file stores it
    int Number = 0;      // libzint's symbology number
    QString Description; // one line for the properties dialog
    bool TwoDimensional = false;
};

// The symbology and its options for one encoding.
struct BarcodeOptions {
    QString Symbology = QStringLiteral("Code128");
    bool ShowText = true;
    bool QuietZone = true;
    int ErrorCorrection = 0; // 0 automatic; QR 1–4 (L, M, Q, H), PDF417 1–9 (levels 0–8), Aztec 1–4
};

// A symbol drawn upright in module units from its top-left corner (quiet zones and text included).
struct BarcodeSymbol {
    struct Rect {
        float X = 0, Y = 0, W = 0, H = 0;
    };
    struct Hexagon {
        float X = 0, Y = 0, Diameter = 0; // centre
        int Rotation = 0;
    };
    struct Circle {
        float X = 0, Y = 0, Diameter = 0; // centre
        bool Background = false;          // drawn in the background colour (a bull's-eye ring)
    };
    struct Text {
        float X = 0, Y = 0; // baseline point, aligned by HAlign
        float Size = 0;     // font size in modules
        int HAlign = 0;     // 0 centre, 1 left, 2 right
        int Rotation = 0;
        QString Value;
    };

    QString Error; // empty when the data encoded
    float Width = 0, Height = 0;
    bool TwoDimensional = false; // modules are square in both directions (matrix and stacked codes)
    QVector<Rect> Rects;
    QVector<Hexagon> Hexagons;
    QVector<Circle> Circles;
    QVector<Text> Texts;

    bool Valid() const { return Error.isEmpty(); }
};

// The longest data a barcode encodes; longer data is refused before reaching the encoder.
inline constexpr int MaxBarcodeData = 4096;

// The named symbologies in the order the properties dialog lists them.
const QVector<SymbologyInfo> &NamedSymbologies();
// Every symbology libzint offers, by number and libzint's name, for the dialog's "More" part.
QVector<SymbologyInfo> AllSymbologies();
// The libzint number for a stored symbology (a name from the table or a number); 0 when it is unknown.
int SymbologyNumber(const QString &symbology);
// A readable name for a stored symbology.
QString SymbologyDisplayName(const QString &symbology);

// Encodes data; a symbol whose Error says why when the data or the symbology is not usable.
BarcodeSymbol EncodeBarcode(const BarcodeOptions &options, const QString &data);

} // namespace qm
