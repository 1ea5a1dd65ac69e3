// The RTF codec: RTF bytes read into a QTextDocument, and a QTextDocument written back as RTF 1.x.
//
// The document carries what the codec understands: per character the font face (as the RTF names it), the
// size in points, bold, italic, underline, strike-out, the text colour and the highlight colour; per paragraph
// the alignment, the left, right and first-line indents and the space before and after. Lengths of paragraph
// formats are pixels at 96 per inch (one twip is 1/15 pixel), as QTextEdit shows them. A soft line break
// (\line) is U+2028 inside a paragraph, a tab (\tab) is U+0009.
#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace qm {

// Bounds that keep hostile RTF from costing more than a label's text ever needs.
struct RtfLimits {
    int MaxDepth = 200;                 // nested groups
    int MaxFonts = 1000;                // font table entries
    int MaxColors = 1000;               // colour table entries
    int MaxKeywordLength = 32;          // letters of a control word
    int MaxParameterDigits = 10;        // digits of a control word's number
    qsizetype MaxCharacters = 1000000;  // characters put into the document
};

// The outcome of reading: Ok, or the reason the text was cut short (the document keeps what came before).
struct RtfReadResult {
    bool Ok = true;
    QString Error;
};

// Reads RTF bytes into the document (which is cleared first). Text beyond a fault is dropped; the fault is
// reported in the result, never thrown.
RtfReadResult ReadRtf(const QByteArray &rtf, QTextDocument &document, const RtfLimits &limits = RtfLimits());

// Writes the document as RTF 1.x ("{\rtf1\ansi\ansicpg1252…}") with a font table, a colour table and the
// formats listed above; characters outside Windows-1252 are written as \uN with a "?" fallback.
QByteArray WriteRtf(const QTextDocument &document);

// True when the document holds no text (one empty paragraph).
bool IsEmptyDocument(const QTextDocument &document);

// The character a Windows-1252 byte stands for (the five unassigned bytes stand for themselves).
QChar FromCp1252(unsigned char byte);
// The Windows-1252 byte of a character, or -1 when it has none.
int ToCp1252(QChar ch);

} // namespace qm
