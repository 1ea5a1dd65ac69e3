// Pen, brush and font: the persistent drawing attributes objects own, with their classic enumerations.
#pragma once

#include "platform/Color.h"

#include <QObject>
#include <QString>

namespace qm {
// Q_NAMESPACE gives the namespace a meta-object, so the enumerations registered below with
// Q_ENUM_NS can be used as the types of the Q_PROPERTY declarations in the classes here.
Q_NAMESPACE

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
Q_ENUM_NS(TPenStyle)

enum TPenMode {
    // The order fixes each mode's ordinal, from pmBlack at 0 to pmNotXor at 15; the pen's default
    // class info names pmCopy.
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
Q_ENUM_NS(TPenMode)

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
Q_ENUM_NS(TBrushStyle)

// Members of a font's style set; each value is the bit of its ordinal.
enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
// TFontStyles is a QFlags over these bit values, so a style set combines them with |; Q_FLAG_NS
// registers it as a set for the Style property.
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_FLAG_NS(TFontStyles)

enum TFontPitch { fpDefault, fpVariable, fpFixed };
Q_ENUM_NS(TFontPitch)

enum TFontCharset {
    // These are fixed charset numbers, not ordinals, so the enumeration has gaps; a new font holds
    // DEFAULT_CHARSET.
    ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, MAC_CHARSET = 77, SHIFTJIS_CHARSET = 128,
    HANGEUL_CHARSET = 129, JOHAB_CHARSET = 130, GB2312_CHARSET = 134, CHINESEBIG5_CHARSET = 136,
    GREEK_CHARSET = 161, TURKISH_CHARSET = 162, VIETNAMESE_CHARSET = 163, HEBREW_CHARSET = 177,
    ARABIC_CHARSET = 178, BALTIC_CHARSET = 186, RUSSIAN_CHARSET = 204, THAI_CHARSET = 222,
    EASTEUROPE_CHARSET = 238, OEM_CHARSET = 255
};
Q_ENUM_NS(TFontCharset)

// A pen as objects own and stream it. Streamed: Color, Mode, Style, Width.
class TPen : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(qm::TPenMode Mode READ Mode WRITE SetMode)
    Q_PROPERTY(qm::TPenStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_CLASSINFO("type:Color", "TColor")
    Q_CLASSINFO("default:Color", "0")
    Q_CLASSINFO("default:Mode", "pmCopy")
    Q_CLASSINFO("default:Style", "psSolid")
    Q_CLASSINFO("default:Width", "1")
public:
    // The pen lives in the QObject tree of its owner; Changed tells that owner when any of the
    // four attributes moves.
    explicit TPen(QObject *parent = nullptr) : QObject(parent) {}
    TColor Color() const { return color_; }
    TPenMode Mode() const { return mode_; }
    TPenStyle Style() const { return style_; }
    int Width() const { return width_; }
    // Each setter emits Changed only when the value differs, so assigning an equal value sends no
    // signal.
    void SetColor(TColor v) { if (v != color_) { color_ = v; emit Changed(); } }
    void SetMode(TPenMode v) { if (v != mode_) { mode_ = v; emit Changed(); } }
    void SetStyle(TPenStyle v) { if (v != style_) { style_ = v; emit Changed(); } }
    void SetWidth(int v) { if (v != width_) { width_ = v; emit Changed(); } }
    // Copies colour, mode, style and width from another pen.
    void Assign(const TPen &o) { SetColor(o.color_); SetMode(o.mode_); SetStyle(o.style_); SetWidth(o.width_); }
signals:
    void Changed();
private:
    // Mode, Style and Width start at the values their default class info entries name, pmCopy,
    // psSolid and 1.
    TColor color_ = clBlack;
    TPenMode mode_ = pmCopy;
    TPenStyle style_ = psSolid;
    int width_ = 1;
};

// A brush as objects own and stream it. Streamed: Color, Style.
class TBrush : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(qm::TBrushStyle Style READ Style WRITE SetStyle)
    Q_CLASSINFO("type:Color", "TColor")
    Q_CLASSINFO("default:Color", "16777215")
    Q_CLASSINFO("default:Style", "bsSolid")
public:
    // The brush follows the same pattern as TPen: its owner is the parent, and Changed reports any
    // change to colour or style.
    explicit TBrush(QObject *parent = nullptr) : QObject(parent) {}
    TColor Color() const { return color_; }
    TBrushStyle Style() const { return style_; }
    void SetColor(TColor v) { if (v != color_) { color_ = v; emit Changed(); } }
    void SetStyle(TBrushStyle v) { if (v != style_) { style_ = v; emit Changed(); } }
    // Assign goes through the setters, so Changed can fire up to twice, once for each field that
    // differs, unlike TFont::Assign, which emits at most once.
    void Assign(const TBrush &o) { SetColor(o.color_); SetStyle(o.style_); }
signals:
    void Changed();
private:
    TColor color_ = clWhite;
    // The style starts at bsSolid, the value its default class info names.
    TBrushStyle style_ = bsSolid;
};

// A font as objects own and stream it: Charset, Color, Height, Name, Pitch, Size (never stored), Style.
// Height is the negative pixel height at the screen's pixels per inch; Size is derived from it.
class TFont : public QObject {
    Q_OBJECT
    Q_PROPERTY(qm::TFontCharset Charset READ Charset WRITE SetCharset)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(qm::TFontPitch Pitch READ Pitch WRITE SetPitch)
    Q_PROPERTY(int Size READ Size WRITE SetSize STORED false)
    Q_PROPERTY(qm::TFontStyles Style READ Style WRITE SetStyle)
    Q_CLASSINFO("type:Color", "TColor")
    Q_CLASSINFO("default:Pitch", "fpDefault")
public:
    // The constructor sets the height from 8 points at the screen's pixels per inch; every other
    // field has its initial value below.
    explicit TFont(QObject *parent = nullptr);
    TFontCharset Charset() const { return charset_; }
    TColor Color() const { return color_; }
    int Height() const { return height_; }
    QString Name() const { return name_; }
    TFontPitch Pitch() const { return pitch_; }
    // Size is derived from Height at the current pixels per inch and is not streamed; SetSize
    // converts back through PointsToHeight, so a size that is not a whole number of pixels may
    // read back changed.
    int Size() const;
    TFontStyles Style() const { return style_; }
    void SetCharset(TFontCharset v) { if (v != charset_) { charset_ = v; emit Changed(); } }
    void SetColor(TColor v) { if (v != color_) { color_ = v; emit Changed(); } }
    // Height is a pixel height, negative for the em height as PointsToHeight gives it; MakeQFont
    // also takes a positive value as a cell height.
    void SetHeight(int v) { if (v != height_) { height_ = v; emit Changed(); } }
    void SetName(const QString &v) { if (v != name_) { name_ = v; emit Changed(); } }
    void SetPitch(TFontPitch v) { if (v != pitch_) { pitch_ = v; emit Changed(); } }
    void SetSize(int points);
    void SetStyle(TFontStyles v) { if (v != style_) { style_ = v; emit Changed(); } }
    void Assign(const TFont &o);
    // SameAs compares all six stored fields; Size is not compared because it follows from Height.
    bool SameAs(const TFont &o) const;
signals:
    void Changed();
private:
    TFontCharset charset_ = DEFAULT_CHARSET;
    // Colour and charset have no default class info entries, unlike Pitch, so they are streamed
    // even when they hold these initial values.
    TColor color_ = clWindowText;
    // Not initialised here: the constructor fills it, so the value depends on ScreenPPI at
    // construction.
    int height_;
    QString name_ = QStringLiteral("Arial");
    TFontPitch pitch_ = fpDefault;
    // An empty set: not bold, italic, underlined or struck out.
    TFontStyles style_;
};

} // namespace qm

// This must sit at global scope, outside the namespace, so that | on TFontStyle values yields
// TFontStyles wherever this header is included.
Q_DECLARE_OPERATORS_FOR_FLAGS(qm::TFontStyles)
