// The RTF codec: word-processor RTF read with its formatting, our RTF read back to the same document, and
// hostile RTF read to a clean result or a clear message within bounds.
#include "richtext/Rtf.h"

#include "RichTextDescribe.h"

#include <QElapsedTimer>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace qm;
using qmtest::Describe;

namespace {

// Returns a document the caller owns, even when reading fails, so partial content can still be
// checked. The result is copied out only when a pointer is given.
QTextDocument *Read(const QByteArray &rtf, RtfReadResult *result = nullptr)
{
    auto *doc = new QTextDocument;
    const RtfReadResult r = ReadRtf(rtf, *doc);
    if (result)
        *result = r;
    return doc;
}

// Weight is always set, to Bold or Normal. Colours are set only when valid, so a default QColor
// leaves the run without a colour, which Describe then omits.
QTextCharFormat Fmt(const QString &face, double points, QColor fg = QColor(), bool bold = false, bool italic = false,
                    bool underline = false, bool strike = false, QColor bg = QColor())
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{face});
    f.setFontPointSize(points);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    f.setFontUnderline(underline);
    f.setFontStrikeOut(strike);
    if (fg.isValid())
        f.setForeground(fg);
    if (bg.isValid())
        f.setBackground(bg);
    return f;
}

// Takes lengths in twips and stores them as pixels, the reverse of Describe's conversion, so the
// same twip numbers come back.
QTextBlockFormat Para(Qt::Alignment align, int li = 0, int ri = 0, int fi = 0, int sb = 0, int sa = 0)
{
    QTextBlockFormat f;
    f.setAlignment(align);
    f.setLeftMargin(TwipsToPixels(li));
    f.setRightMargin(TwipsToPixels(ri));
    f.setTextIndent(TwipsToPixels(fi));
    f.setTopMargin(TwipsToPixels(sb));
    f.setBottomMargin(TwipsToPixels(sa));
    return f;
}

} // namespace

TEST(Rtf, WordProcessorSampleReadsWithItsFormatting)
{
    // in the style a common word processor writes: tables, \pard\plain, hex escapes, \u with fallback
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
        "{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f2\\fnil\\fcharset2 Symbol;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
        "{\\*\\generator Msftedit 5.41.21.2510;}{\\info{\\author Someone}{\\title A label}}"
        "{\\stylesheet{ Normal;}{\\s1 heading 1;}}\r\n"
        "\\viewkind4\\uc1\\pard\\plain\\qc\\sa200\\f0\\fs20 Caf\\'e9 \\b bold\\b0  \\i it\\i0  \\ul under\\ulnone  "
        "\\cf1 red\\cf0  \\u8364? 5\\par\r\n"
        "\\pard\\plain\\qr\\li720\\ri360\\fi-180\\sb120\\f1\\fs28\\cf2\\strike Times\\strike0\\tab x\\line y\\par\r\n"
        "\\pard\\qj\\f0\\fs24\\highlight1 hi\\highlight0  {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}"
        "{\\pict\\wmetafile8\\picw10 0102ff}\\par\r\n"
        "}\r\n";
    RtfReadResult result;
    std::unique_ptr<QTextDocument> doc(Read(rtf, &result));
    EXPECT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_EQ(Describe(*doc).toStdString(),
              QStringLiteral(
                  "center li0 ri0 fi0 sb0 sa200: «Café » {Arial 10} «bold» {Arial 10 b} « » {Arial 10} «it» {Arial 10 i} "
                  "« » {Arial 10} «under» {Arial 10 u} « » {Arial 10} «red» {Arial 10 fg#ff0000} « € 5» {Arial 10}\n"
                  "right li720 ri360 fi-180 sb120 sa0: «Times» {Times New Roman 14 s fg#000080} "
                  "«<tab>x<br>y» {Times New Roman 14 fg#000080}\n"
                  "justify li0 ri0 fi0 sb0 sa0: «hi» {Arial 12 fg#000080 bg#ff0000} « link» {Arial 12 fg#000080}\n"
                  "justify li0 ri0 fi0 sb0 sa0:")
                  .toStdString());
}

TEST(Rtf, WhatWeWriteReadsBackToTheSameDocument)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.setBlockFormat(Para(Qt::AlignLeft, 0, 0, 0, 0, 120));
    c.insertText(QStringLiteral("Plain "), Fmt(QStringLiteral("Arial"), 10));
    c.insertText(QStringLiteral("bold"), Fmt(QStringLiteral("Arial"), 10, QColor(), true));
    c.insertText(QStringLiteral(" italic"), Fmt(QStringLiteral("Arial"), 10, QColor(), false, true));
    c.insertText(QStringLiteral(" under"), Fmt(QStringLiteral("Arial"), 10, QColor(), false, false, true));
    c.insertText(QStringLiteral(" struck"), Fmt(QStringLiteral("Arial"), 10, QColor(), false, false, false, true));
    c.insertBlock(Para(Qt::AlignHCenter, 1440, 720, -360, 240, 0));
    // Braces and the backslash must be escaped to survive. 14.5 points is a whole number of
    // half-points.
    c.insertText(QStringLiteral("Très café – € “quoted” {braces} \\slash"),
                 Fmt(QStringLiteral("Times New Roman"), 14.5, QColor(200, 10, 30), true, true));
    c.insertBlock(Para(Qt::AlignRight));
    // Characters beyond 7-bit text, including an emoji held as a surrogate pair, must be written
    // as escapes.
    c.insertText(QStringLiteral("Ελληνικά Русский 日本語 😀"), Fmt(QStringLiteral("Courier New"), 8, QColor(0, 0, 0)));
    c.insertText(QStringLiteral("\tafter tab") + QChar(QChar::LineSeparator) + QStringLiteral("next line"),
                 Fmt(QStringLiteral("Courier New"), 8, QColor(0, 0, 0), false, false, false, false, QColor(255, 255, 0)));
    c.insertBlock(Para(Qt::AlignJustify));
    // Text starting with a digit must be kept apart from the control word before it, or the digit
    // would be read as that word's parameter.
    c.insertText(QStringLiteral("9 digits after a control word"), Fmt(QStringLiteral("Arial"), 72));
    c.insertBlock(Para(Qt::AlignLeft));

    const QByteArray rtf = WriteRtf(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.constData();
    // The check fails at the first byte of 0x80 or above.
    for (const char ch : rtf)
        ASSERT_TRUE(static_cast<unsigned char>(ch) < 0x80) << "RTF is 7-bit text";
    RtfReadResult result;
    std::unique_ptr<QTextDocument> back(Read(rtf, &result));
    EXPECT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_EQ(Describe(*back).toStdString(), Describe(doc).toStdString()) << rtf.constData();
    // and writing is stable
    EXPECT_EQ(WriteRtf(*back), rtf);
}

TEST(Rtf, SymbolFontBytesRoundTrip)
{
    // a symbol font's byte codes are kept as they are, 0x80 to 0x9F included
    std::unique_ptr<QTextDocument> doc(Read("{\\rtf1{\\fonttbl{\\f0\\fcharset2 Wingdings;}}\\f0 J\\'80\\'9f\\'fe}"));
    EXPECT_EQ(doc->toRawText(), QStringLiteral("J") + QChar(0x80) + QChar(0x9F) + QChar(0xFE));
    // The charset-2 font entry and the same hex escapes are written back, so a second read gives
    // the same document.
    const QByteArray rtf = WriteRtf(*doc);
    EXPECT_TRUE(rtf.contains("\\fcharset2 Wingdings;")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("J\\'80\\'9f\\'fe")) << rtf.constData();
    std::unique_ptr<QTextDocument> back(Read(rtf));
    EXPECT_EQ(Describe(*back).toStdString(), Describe(*doc).toStdString());
}

TEST(Rtf, EmptyDocumentWritesAndReadsEmpty)
{
    QTextDocument doc;
    // An empty document still writes the RTF header and reads back empty.
    EXPECT_TRUE(IsEmptyDocument(doc));
    const QByteArray rtf = WriteRtf(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    std::unique_ptr<QTextDocument> back(Read(rtf));
    EXPECT_TRUE(IsEmptyDocument(*back));
}

TEST(Rtf, EscapesAndDestinations)
{
    struct Case {
        const char *rtf;
        QString text;
    };
    const Case cases[] = {
        {"{\\rtf1 a\\{b\\}c\\\\d}", QStringLiteral("a{b}c\\d")},
        // \uc sets how many fallback characters follow; a hex escape counts as one
        {"{\\rtf1\\uc2 x\\u8364\\'80\\'80y}", QStringLiteral("x€y")},
        {"{\\rtf1\\uc0 x\\u8364 y}", QStringLiteral("x€y")},
        {"{\\rtf1 x\\u-10179?\\u-8704?y}", QStringLiteral("x😀y")},
        {"{\\rtf1 x{\\u8364}y}", QStringLiteral("x€y")},
        // unknown and ignorable destinations, binary data, fields shown as their result
        {"{\\rtf1 a{\\*\\unknown b{c}d}e}", QStringLiteral("ae")},
        {"{\\rtf1 a{\\pict\\bin4 }}}}b}c}", QStringLiteral("ac")},
        {"{\\rtf1 a{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}b}", QStringLiteral("a7b")},
        {"{\\rtf1 \\~\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\-x}",
         QStringLiteral("\u00a0\u2014\u2013\u2022\u2018\u2019\u201c\u201dx")},
        // a symbol font's bytes are its glyph codes
        {"{\\rtf1{\\fonttbl{\\f0\\fcharset2 Wingdings;}}\\f0\\'80}", QString(QChar(0x80))},
        // text after the document's group is not part of it
        {"{\\rtf1 in}out", QStringLiteral("in")},
        {"  \r\n{\\rtf1 lead}", QStringLiteral("lead")},
    };
    // The raw text is compared, so paragraph separators are not rewritten as newlines.
    for (const Case &c : cases) {
        RtfReadResult result;
        std::unique_ptr<QTextDocument> doc(Read(QByteArray(c.rtf), &result));
        EXPECT_TRUE(result.Ok) << c.rtf;
        EXPECT_EQ(doc->toRawText().toStdString(), c.text.toStdString()) << c.rtf;
    }
}

TEST(Rtf, HostileInputGivesACleanResultOrAMessageQuickly)
{
    QByteArray deep = "{\\rtf1 ok";
    // 100000 nested groups exceed what the reader accepts. It stops with a message and keeps the
    // text read before them.
    deep += QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "}";
    QByteArray colours = "{\\rtf1{\\colortbl ;";
    // A million colour entries, followed by a \cf index far beyond them.
    for (int i = 0; i < 1000000; ++i)
        colours += "\\red1;";
    colours += "}\\cf999999 c}";
    QByteArray junk(200000, '\0');
    // A repeatable byte pattern, so any failure reproduces.
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<char>((i * 7919 + 13) % 256);
    struct Case {
        const char *name;
        QByteArray rtf;
        bool ok;
        QString text;
    };
    const Case cases[] = {
        {"not rtf", "hello", false, QString()},
        {"empty", "", false, QString()},
        {"binary junk", "{\\rtf1 " + junk, true, QString()},
        {"unbalanced open", "{\\rtf1 abc{\\b def", true, QStringLiteral("abcdef")},
        {"unbalanced close", "{\\rtf1 abc}}}}def", true, QStringLiteral("abc")},
        {"deep nesting", deep, false, QStringLiteral("ok")},
        {"huge colour table", colours, true, QStringLiteral("c")},
        {"huge number", "{\\rtf1\\fs99999999999999999999999 a\\li-99999999999 b}", true, QStringLiteral("ab")},
        {"huge unicode", "{\\rtf1 \\u99999999 \\u-99999?x}", true, QString(QChar(0xFFFD)) + QChar(0xFFFD)
                                                                           + QStringLiteral("x")},
        {"long keyword", "{\\rtf1 \\" + QByteArray(5000, 'a') + " z}", true, QStringLiteral("z")},
        {"huge bin", "{\\rtf1 a\\bin999999999999 xyz}", true, QStringLiteral("a")},
        {"lone surrogate", "{\\rtf1 \\u-10179?a}", true, QString(QChar(0xFFFD)) + QStringLiteral("a")},
        {"control characters", "{\\rtf1\\uc0 \\u0 \\u10 \\u65532 \\u8233 a}", true, QStringLiteral("\na")},
    };
    for (const Case &c : cases) {
        QElapsedTimer timer;
        timer.start();
        RtfReadResult result;
        std::unique_ptr<QTextDocument> doc(Read(c.rtf, &result));
        EXPECT_LT(timer.elapsed(), 5000) << c.name;
        EXPECT_EQ(result.Ok, c.ok) << c.name << " " << result.Error.toStdString();
        // Every failure must come with a message.
        if (!c.ok) {
            EXPECT_FALSE(result.Error.isEmpty()) << c.name;
        }
        // A null expected text skips the text check, except where failure is expected; there the
        // document must hold nothing.
        if (!c.text.isNull() || !c.ok) {
            EXPECT_EQ(doc->toPlainText().toStdString(), c.text.toStdString()) << c.name;
        }
    }
    // the font size is held to what a word processor takes
    std::unique_ptr<QTextDocument> big(Read("{\\rtf1\\fs99999999999 a}"));
    // kMaxHalfPoints is in half-points, so the point size is half of it.
    EXPECT_EQ(big->begin().begin().fragment().charFormat().fontPointSize(), kMaxHalfPoints / 2.0);
}

TEST(Rtf, TextBeyondTheLimitIsCutWithAMessage)
{
    RtfLimits limits;
    // The first ten characters are kept and the rest is cut, with Ok false and a "too long"
    // message.
    limits.MaxCharacters = 10;
    QTextDocument doc;
    const RtfReadResult result = ReadRtf("{\\rtf1 0123456789abcdef}", doc, limits);
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Error.contains(QLatin1String("too long")));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("0123456789"));
}
