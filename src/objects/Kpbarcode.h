// TKBarcode: a 1-D or 2-D barcode of typed data or of its own serial numbers, drawn as vectors.
#pragma once

#include "objects/BarcodeSymbol.h"
#include "objects/KGraphc.h"

#include <memory>

namespace qm {

class TKBarcode : public TKGraphicControl {
    Q_OBJECT
    // the symbology is a name or libzint's number, so a file naming one this build lacks still loads
    Q_PROPERTY(QString Symbology READ Symbology WRITE SetSymbology)
    Q_PROPERTY(QString Data READ Data WRITE SetData)
    Q_PROPERTY(bool ShowText READ ShowText WRITE SetShowText)
    Q_PROPERTY(qm::TFont *Font READ Font WRITE SetFont)
    Q_PROPERTY(int ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(int BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool QuietZone READ QuietZone WRITE SetQuietZone)
    Q_PROPERTY(int ModuleWidth READ ModuleWidth WRITE SetModuleWidth)
    Q_PROPERTY(int Rotation READ Rotation WRITE SetRotation)
    Q_PROPERTY(int ErrorCorrection READ ErrorCorrection WRITE SetErrorCorrection)
    Q_PROPERTY(bool Serial READ Serial WRITE SetSerial)
    Q_PROPERTY(int SerialStart READ SerialStart WRITE SetSerialStart)
    Q_PROPERTY(int SerialRepeat READ SerialRepeat WRITE SetSerialRepeat)
    Q_PROPERTY(int SerialZeros READ SerialZeros WRITE SetSerialZeros)
    Q_PROPERTY(QString SerialPrefix READ SerialPrefix WRITE SetSerialPrefix)
    Q_PROPERTY(QString SerialSuffix READ SerialSuffix WRITE SetSerialSuffix)
    Q_CLASSINFO("type:ForeColor", "TColor")
    Q_CLASSINFO("type:BackColor", "TColor")

public:
    // The widest module a barcode takes, in thousandths of an inch.
    static constexpr int MaxModuleWidth = 1000;

    Q_INVOKABLE explicit TKBarcode(QObject *owner = nullptr);
    ~TKBarcode() override;

    QString Symbology() const { return symbology_; }
    QString Data() const { return data_; }
    bool ShowText() const { return showText_; }
    TFont *Font() const { return font_.get(); }
    TColor ForeColor() const { return foreColor_; }
    TColor BackColor() const { return backColor_; }
    bool Transparent() const { return transparent_; }
    bool QuietZone() const { return quietZone_; }
    // Thousandths of an inch; 0 fits the symbol to the box.
    int ModuleWidth() const { return moduleWidth_; }
    int Rotation() const { return rotation_; }
    int ErrorCorrection() const { return errorCorrection_; }
    bool Serial() const { return serial_; }
    int SerialStart() const { return serialStart_; }
    int SerialRepeat() const { return serialRepeat_; }
    int SerialZeros() const { return serialZeros_; }
    QString SerialPrefix() const { return serialPrefix_; }
    QString SerialSuffix() const { return serialSuffix_; }

    void SetSymbology(const QString &v);
    void SetData(const QString &v);
    void SetShowText(bool v);
    // Copies the font.
    void SetFont(TFont *v);
    void SetForeColor(TColor v);
    void SetBackColor(TColor v);
    void SetTransparent(bool v);
    void SetQuietZone(bool v);
    // Taken between 0 and MaxModuleWidth.
    void SetModuleWidth(int v);
    // Only 0, 90, 180 and 270 are taken.
    void SetRotation(int v);
    void SetErrorCorrection(int v);
    void SetSerial(bool v);
    // A new start shows at once: the serial starts again from it.
    void SetSerialStart(int v);
    void SetSerialRepeat(int v);
    void SetSerialZeros(int v);
    void SetSerialPrefix(const QString &v);
    void SetSerialSuffix(const QString &v);

    // The data the next printed label encodes: the typed data, or the serial's prefix, number and suffix; with merge
    // fields filled in from the record of merged labels.
    QString CurrentData() const;
    int SerialValue() const { return value_; }
    // The symbol of the current data (encoded again only when something changed).
    const BarcodeSymbol &Symbol() const;
    // Why the barcode cannot be printed; empty when it can.
    QString Problem() const { return Symbol().Error; }

    void BuildPopupMenu() override;
    void Paint(Canvas &canvas) override;
    void BoundsChanged() override;
    void SetObjectFont(const TFont &font) override;
    void NextLabel() override;
    void ResetLabelCount() override;
    // Draws straight onto the report's device canvas, bars on whole printer dots; an invalid barcode stops the
    // print with a message naming the object.
    void PrintOn(Report &report, double X, double Y) override;

    // Draws the barcode (or the invalid-data box) into a box of the canvas; with snap the module size is a
    // whole number of canvas units. unitsPerInch converts a fixed module width.
    void DrawBarcode(Canvas &canvas, const TRect &box, double unitsPerInch, bool snap) const;
    // Takes every barcode setting of another barcode, its size included.
    void CopyBarcode(const TKBarcode &source);
    // The properties dialog: edits a copy; on OK the object takes it back.
    void EditProperties();

private:
    void Changed();

    QString symbology_ = QStringLiteral("Code128");
    QString data_ = QStringLiteral("12345678");
    bool showText_ = true;
    std::unique_ptr<TFont> font_;
    TColor foreColor_ = clBlack;
    TColor backColor_ = clWhite;
    bool transparent_ = false;
    bool quietZone_ = true;
    int moduleWidth_ = 0;
    int rotation_ = 0;
    int errorCorrection_ = 0;
    bool serial_ = false;
    int serialStart_ = 1;
    int serialRepeat_ = 1;
    int serialZeros_ = 0;
    QString serialPrefix_;
    QString serialSuffix_;

    int value_ = 1;
    int repeatCount_ = 0;
    mutable std::unique_ptr<BarcodeSymbol> symbol_; // the cache; null when stale
    mutable QString symbolData_;
};

} // namespace qm
