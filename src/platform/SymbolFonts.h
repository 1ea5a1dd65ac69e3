// SymbolFonts: the Windows symbol fonts label files name ("Wingdings", "Webdings", "Symbol"), drawn on this system
// through a code-to-Unicode table with a font that covers the characters.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace qm {

// One symbol font of the classic platform: its face name, the Unicode character of each one-byte code from 32 to
// 255 (0 where the font has no glyph) and the installed families that cover those characters, best first.
struct SymbolFontMap {
    const char *Face;
    const char32_t *Codes; // 224 entries, code 32 first
    QStringList CoveringFamilies;
};

// The map for a face name, whatever its letter case ("WingDings"), or null for any other font.
const SymbolFontMap *FindSymbolMap(const QString &faceName);

// The face names drawn through a map, as label files carry them: "Symbol", "Webdings", "Wingdings".
QStringList MappedSymbolFaces();

// The one-byte code a character of a caption stands for: captions are Windows-1252 text, so "€" is 0x80.
// -1 for a character that no byte encodes.
int AnsiByteOf(QChar c);
// The caption character of a one-byte code (0x80 gives "€"); the five unassigned bytes give the C1 control.
QChar AnsiCharOf(int byte);

// The Unicode character a code of the map shows, 0 when it shows nothing.
char32_t SymbolCodePoint(const SymbolFontMap &map, int byte);

// The text to draw for a caption in a mapped font: each character through the table by its byte. Control
// characters and characters no byte encodes stay as they are; a code without a glyph becomes a space, so
// measuring and placing stay as they were.
QString MapSymbolText(const SymbolFontMap &map, const QString &text);
// The same for a face name; text in any other font comes back unchanged.
QString MapSymbolText(const QString &faceName, const QString &text);

} // namespace qm
