// Tests of the symbol-font tables: lookup by face and byte, the Windows-1252 bytes, covering fonts, and the canvas.
#include "platform/SymbolFonts.h"

#include "platform/Fonts.h"
#include "platform/QPainterCanvas.h"
#include "platform/RecordingCanvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <gtest/gtest.h>

namespace qm {
namespace {

QString Ucs(char32_t u)
{
    return QString::fromUcs4(&u, 1);
}

TEST(SymbolFonts, FacesAreFoundWhateverTheirCase)
{
    ASSERT_NE(FindSymbolMap(QStringLiteral("WingDings")), nullptr);
    EXPECT_EQ(FindSymbolMap(QStringLiteral("wingdings")), FindSymbolMap(QStringLiteral("Wingdings")));
    EXPECT_STREQ(FindSymbolMap(QStringLiteral("WEBDINGS"))->Face, "Webdings");
    EXPECT_STREQ(FindSymbolMap(QStringLiteral(" Symbol "))->Face, "Symbol");
    EXPECT_EQ(FindSymbolMap(QStringLiteral("Arial")), nullptr);
    EXPECT_EQ(FindSymbolMap(QStringLiteral("Wingdings 2")), nullptr);
    EXPECT_EQ(MappedSymbolFaces(), (QStringList{"Symbol", "Webdings", "Wingdings"}));
}

TEST(SymbolFonts, WellKnownCodesGiveTheirPictographs)
{
    struct Case {
        const char *face;
        int byte;
        char32_t unicode;
    } cases[] = {
        {"Wingdings", 0x28, 0x260E},  // telephone (the older character, which a PDF's text keeps)
        {"Wingdings", 0x29, 0x2706},  // telephone location sign
        {"Wingdings", 0x2A, 0x2709},  // envelope (likewise)
        {"Wingdings", 0x2B, 0x1F583}, // stamped envelope
        {"Wingdings", 0xFC, 0x2714},  // heavy check mark
        {"Wingdings", 0x51, 0x2708},  // airplane
        {"Wingdings", 0x4A, 0x263A},  // smiling face
        {"Wingdings", 0x5B, 0x262F},  // yin yang
        {"Wingdings", 0x80, 0x24EA},  // circled digit zero
        {"Wingdings", 0x8C, 0x2776},  // dingbat negative circled digit one
        {"Wingdings", 0xB7, 0x1F550}, // clock face one o'clock
        {"Wingdings", 0x20, 0x0020},
        {"Webdings", 0x61, 0x2714},   // check mark
        {"Webdings", 0x21, 0x1F577},  // spider
        {"Webdings", 0xFF, 0x1F54A},  // dove
        {"Symbol", 0x61, 0x03B1},     // alpha
        {"Symbol", 0x57, 0x03A9},     // Omega
        {"Symbol", 0xA5, 0x221E},     // infinity
        {"Symbol", 0xB3, 0x2265},     // greater-than or equal
    };
    for (const Case &c : cases) {
        const SymbolFontMap *map = FindSymbolMap(QLatin1String(c.face));
        ASSERT_NE(map, nullptr) << c.face;
        EXPECT_EQ(SymbolCodePoint(*map, c.byte), c.unicode) << c.face << " " << c.byte;
        EXPECT_EQ(MapSymbolText(QLatin1String(c.face), QString(AnsiCharOf(c.byte))), Ucs(c.unicode))
            << c.face << " " << c.byte;
    }
}

TEST(SymbolFonts, CaptionsAreLookedUpByTheirWindows1252Byte)
{
    // bytes 0x80 to 0x9F arrive as the characters Windows-1252 gives them
    EXPECT_EQ(AnsiCharOf(0x80), QChar(0x20AC));
    EXPECT_EQ(AnsiCharOf(0x9F), QChar(0x0178));
    EXPECT_EQ(AnsiCharOf(0x81), QChar(0x0081)); // unassigned: the C1 control
    EXPECT_EQ(AnsiCharOf(0xFC), QChar(0x00FC));
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(AnsiByteOf(AnsiCharOf(b)), b) << b;
    EXPECT_EQ(AnsiByteOf(QChar(0x4E00)), -1);

    EXPECT_EQ(MapSymbolText(QStringLiteral("Wingdings"), QStringLiteral("\u20AC\u0178")), Ucs(0x24EA) + Ucs(0x2022));
    // codes without a glyph keep their place as a space; line breaks and characters without a byte stay
    EXPECT_EQ(MapSymbolText(QStringLiteral("Wingdings"), QString(QChar(0xFF))), QStringLiteral(" "));
    EXPECT_EQ(MapSymbolText(QStringLiteral("Symbol"), QString(AnsiCharOf(0x85))), QStringLiteral(" "));
    EXPECT_EQ(MapSymbolText(QStringLiteral("Wingdings"), QStringLiteral("(\n\u4E00")),
              Ucs(0x260E) + QStringLiteral("\n\u4E00"));
    EXPECT_EQ(MapSymbolText(QStringLiteral("Arial"), QStringLiteral("(")), QStringLiteral("("));
    EXPECT_EQ(SymbolCodePoint(*FindSymbolMap(QStringLiteral("Wingdings")), 300), 0u);
    EXPECT_EQ(SymbolCodePoint(*FindSymbolMap(QStringLiteral("Wingdings")), 31), 0u);
}

TEST(SymbolFonts, TheCoveringFontsAreUsedAndHoldEveryMappedCharacter)
{
    EXPECT_EQ(SubstituteFamily(QStringLiteral("Wingdings")), QStringLiteral("Symbola"));
    EXPECT_EQ(SubstituteFamily(QStringLiteral("WingDings")), QStringLiteral("Symbola"));
    EXPECT_EQ(SubstituteFamily(QStringLiteral("Webdings")), QStringLiteral("Symbola"));
    // of URW's two foundries, the one whose font holds the Greek letters by their Unicode codes
    EXPECT_TRUE(SubstituteFamily(QStringLiteral("Symbol")).startsWith(QStringLiteral("Standard Symbols PS")));

    for (const QString &face : MappedSymbolFaces()) {
        const SymbolFontMap &map = *FindSymbolMap(face);
        const QFontMetrics fm(MakeQFont(face, -32, {}));
        const QFontMetrics fallback(MakeQFont(QStringLiteral("Symbola"), -32, {}));
        QStringList missing;
        for (int b = 0x21; b <= 0xFF; ++b) {
            const char32_t u = SymbolCodePoint(map, b);
            if (u != 0 && !fm.inFontUcs4(u) && !fallback.inFontUcs4(u))
                missing << QString::number(b, 16);
        }
        // Wingdings 0x5C is the Devanagari Om, which only a Devanagari font draws
        if (face == QLatin1String("Wingdings"))
            missing.removeOne(QStringLiteral("5c"));
        EXPECT_TRUE(missing.isEmpty()) << face.toStdString() << ": " << missing.join(' ').toStdString();
    }
}

TEST(SymbolFonts, TheCanvasDrawsThePictographAndTheRecordingKeepsTheCode)
{
    SetScreenPPI(96);
    CanvasFont wingdings;
    wingdings.Name = QStringLiteral("Wingdings");
    wingdings.Height = -32;

    RecordingCanvas recorder(100, 50);
    recorder.SetFont(wingdings);
    recorder.TextOut(0, 0, QStringLiteral("("));
    ASSERT_EQ(recorder.calls("TextOut").size(), 1);
    EXPECT_EQ(recorder.calls("TextOut").first().Text, QStringLiteral("("));

    // measuring goes through the table: the telephone's width, not the parenthesis's
    const QFontMetrics symbola(MakeQFont(QStringLiteral("Symbola"), -32, {}));
    EXPECT_EQ(recorder.TextExtent(QStringLiteral("(")).cx, symbola.horizontalAdvance(Ucs(0x260E)));

    // the screen shows the same pixels as the pictograph drawn directly
    auto draw = [](const CanvasFont &font, const QString &text) {
        QImage image(60, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QPainterCanvas canvas(&painter, 96, 96);
        canvas.SetFont(font);
        canvas.SetBkMode(BkMode::Transparent);
        canvas.TextOut(4, 4, text);
        painter.end();
        return image;
    };
    CanvasFont direct = wingdings;
    direct.Name = QStringLiteral("Symbola");
    const QImage mapped = draw(wingdings, QStringLiteral("("));
    EXPECT_EQ(mapped, draw(direct, Ucs(0x260E)));
    EXPECT_NE(mapped, draw(direct, QStringLiteral("(")));
    // a pictograph beyond U+FFFF draws as well (the stamped envelope)
    EXPECT_EQ(draw(wingdings, QStringLiteral("+")), draw(direct, Ucs(0x1F583)));
    SetScreenPPI(0);
}

} // namespace
} // namespace qm
