// Reading RTF into a QTextDocument: one pass over the bytes with the group state on an explicit stack.
#include "richtext/Rtf.h"

#include "richtext/RtfFormat.h"

#include <QByteArrayView>
#include <QColor>
#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace qm {
namespace {

// Windows-1252 0x80..0x9F; 0 marks the five unassigned bytes, which stand for themselves.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// Twips held to 22 inches either way, the widest page a word processor offers.
constexpr int kMaxTwips = 31680;

// Clamps in long long before narrowing, so a ten-digit parameter cannot overflow int;
// Clamp(9999999999, 0, 255) gives 255.
int Clamp(long long v, int lo, int hi)
{
    return static_cast<int>(std::clamp<long long>(v, lo, hi));
}

// The character format a group carries; the defaulted == lets Put see when the run's format
// changes.
struct CharState {
    int Font = -1; // font table number; -1 is the default font
    // RTF half-points; 24 is 12 pt.
    int HalfPoints = 24;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    int Color = 0;     // colour table index; 0 is the automatic colour
    int Highlight = 0; // colour table index; 0 is none
    friend bool operator==(const CharState &, const CharState &) = default;
};

// Paragraph settings kept in twips as read; BlockFormat turns them into pixels only when a block
// is written.
struct ParaState {
    Qt::Alignment Align = Qt::AlignLeft;
    int Left = 0; // twips
    int Right = 0;
    int First = 0;
    int Before = 0;
    int After = 0;
};

enum class Dest { Text, FontTable, ColorTable, Skip };

// What a group restores when it closes: OpenGroup pushes a copy and CloseGroup pops it back, so
// formats and destinations set inside braces end with them.
struct GroupState {
    CharState Char;
    ParaState Para;
    Dest Destination = Dest::Text;
    int UnicodeSkip = 1; // \ucN: fallback characters after each \uN
};

struct FontEntry {
    QString Name;
    int Charset = 0;
};

// Destinations whose content is not part of the text.
bool IsSkippedDestination(QByteArrayView w)
{
    // Names match exactly and case-sensitively, checked one by one for each control word.
    static const char *const names[] = {
        "info", "stylesheet", "pict", "object", "fldinst", "header", "headerl", "headerr", "headerf", "footer",
        "footerl", "footerr", "footerf", "footnote", "annotation", "listtable", "listoverridetable", "revtbl",
        "rsidtbl", "filetbl", "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore",
        "generator", "private", "nonshppict", "shp", "shpinst", "shptxt", "pgdsctbl", "template", "userprops",
        "pn", "bkmkstart", "bkmkend", "xe", "tc", "txe", "fchars", "lchars", "mmathPr", "atnid", "atnauthor",
        "objdata", "result", "docvar", "background", "pgp", "protusertbl", "wgrffmtfilter", "ftnsep", "ftnsepc",
        "ftncn", "aftnsep", "aftnsepc", "aftncn",
    };
    for (const char *n : names)
        if (w == QByteArrayView(n))
            return true;
    return false;
}

// One reader per call: it holds the input position, the group stack, the font and colour tables,
// and a pending text run that reaches the document only when the format changes, a paragraph ends
// or reading stops.
class Reader {
public:
    Reader(const QByteArray &in, QTextDocument &doc, const RtfLimits &limits)
        : in_(in), doc_(doc), cursor_(&doc), limits_(limits)
    {
    }

    RtfReadResult Run();

private:
    bool AtEnd() const { return pos_ >= in_.size(); }
    unsigned char Peek() const { return static_cast<unsigned char>(in_.at(pos_)); }

    void OpenGroup();
    bool CloseGroup(); // false at the end of the document's own group
    void ControlWord();
    void ControlSymbol();
    void Keyword(QByteArrayView word, bool hasParam, long long param);
    void TextByte(unsigned char b);
    void Put(QChar ch);
    void PutUnicode(long long code);
    void EndParagraph();
    void Flush();
    bool ConsumeFallback();
    QChar DecodeByte(unsigned char b) const;
    QTextCharFormat CharFormat(const CharState &c) const;
    QTextBlockFormat BlockFormat(const ParaState &p) const;
    void Fail(const QString &why);

    const QByteArray &in_;
    qsizetype pos_ = 0;
    QTextDocument &doc_;
    QTextCursor cursor_;
    RtfLimits limits_;

    std::vector<GroupState> stack_;
    GroupState st_;
    bool started_ = false;
    bool done_ = false;
    RtfReadResult result_;

    int defaultFont_ = 0;
    QHash<int, FontEntry> fonts_;
    int fontEntry_ = -1; // the font table entry being read
    QString fontName_;
    QVector<QColor> colors_;
    int red_ = -1;
    int green_ = -1;
    int blue_ = -1;

    QString pending_;
    CharState pendingFormat_;
    qsizetype written_ = 0;
    int fallback_ = 0;     // fallback characters of the last \uN still to skip
    char16_t highSurrogate_ = 0;
};

// The document is cleared and the cursor rebuilt at its start, so nothing earlier survives a read,
// even when the header check fails.
RtfReadResult Reader::Run()
{
    doc_.clear();
    cursor_ = QTextCursor(&doc_);
    // leading white space before the document's group is tolerated
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\r' || Peek() == '\n' || Peek() == '\t'))
        ++pos_;
    // mid gives fewer than five bytes near the end, so too short an input fails here too.
    if (!in_.mid(pos_, 5).startsWith("{\\rtf")) {
        Fail(QStringLiteral("The rich text does not begin with \"{\\rtf\"."));
        return result_;
    }
    // Stops at the end of input, on a fault, or when the outermost group closes; bytes after that
    // last brace are ignored.
    while (!AtEnd() && !done_) {
        const unsigned char b = Peek();
        if (b == '{') {
            ++pos_;
            OpenGroup();
        } else if (b == '}') {
            ++pos_;
            if (!CloseGroup())
                break;
        } else if (b == '\\') {
            ++pos_;
            // A lone backslash at the very end ends reading without a fault.
            if (AtEnd())
                break;
            const unsigned char n = Peek();
            if ((n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z'))
                ControlWord();
            else
                ControlSymbol();
        } else {
            ++pos_;
            TextByte(b);
        }
    }
    // Runs after a fault as well: the pending run is written and the last paragraph takes the
    // current format, so the document keeps what came before.
    Flush();
    cursor_.setBlockFormat(BlockFormat(st_.Para));
    return result_;
}

// Only the first fault is reported; later calls only keep done_ set, which stops the main loop and
// makes Put and EndParagraph drop further text.
void Reader::Fail(const QString &why)
{
    if (result_.Ok) {
        result_.Ok = false;
        result_.Error = why;
    }
    done_ = true;
}

void Reader::OpenGroup()
{
    fallback_ = 0;
    // The outer brace pushes nothing, so the stack is empty exactly inside the document's own
    // group, which is how CloseGroup finds the end.
    if (!started_) {
        started_ = true;
        return; // the document's own group holds the initial state
    }
    // With MaxDepth 200, the 201st brace nested inside the document group fails.
    if (static_cast<int>(stack_.size()) >= limits_.MaxDepth) {
        Fail(QStringLiteral("The rich text is nested too deeply (more than %1 groups).").arg(limits_.MaxDepth));
        return;
    }
    stack_.push_back(st_);
}

bool Reader::CloseGroup()
{
    fallback_ = 0;
    if (stack_.empty()) {
        done_ = true;
        return false;
    }
    // Checked before popping, while st_ is still the closing group; a name that is only blanks
    // adds nothing here.
    if (st_.Destination == Dest::FontTable && fontEntry_ >= 0 && !fontName_.trimmed().isEmpty())
        TextByte(';'); // an entry that ends with its group instead of a semicolon
    // Only leaving the whole font table forgets the entry; closing an entry's own group inside the
    // table keeps it.
    if (st_.Destination == Dest::FontTable && stack_.back().Destination != Dest::FontTable)
        fontEntry_ = -1;
    st_ = stack_.back();
    stack_.pop_back();
    return true;
}

// Reads letters, an optional minus and digits, then eats one space as the delimiter: "\fs28 x"
// gives fs with 28, and the space is not text.
void Reader::ControlWord()
{
    const qsizetype start = pos_;
    while (!AtEnd() && ((Peek() >= 'a' && Peek() <= 'z') || (Peek() >= 'A' && Peek() <= 'Z')))
        ++pos_;
    // an overlong control word is no word this reader knows: its letters are read and the word ignored
    const qsizetype length = pos_ - start;
    const QByteArrayView word(in_.constData() + start, length);
    bool negative = false;
    bool hasParam = false;
    long long param = 0;
    // A minus with no digits after it leaves hasParam false, so the word acts as if bare.
    if (!AtEnd() && Peek() == '-') {
        negative = true;
        ++pos_;
    }
    int digits = 0;
    while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
        hasParam = true;
        // digits beyond the limit are read but leave the value where it stands
        if (digits++ < limits_.MaxParameterDigits)
            param = param * 10 + (Peek() - '0');
        ++pos_;
    }
    if (negative)
        param = -param;
    if (!AtEnd() && Peek() == ' ')
        ++pos_;
    // The word and its parameter are already consumed, so ignoring it loses none of the following
    // text.
    if (length > limits_.MaxKeywordLength)
        return;
    Keyword(word, hasParam, param);
}

// pos_ moves past the symbol before the switch, so every case starts at the byte after it.
void Reader::ControlSymbol()
{
    const unsigned char s = Peek();
    ++pos_;
    switch (s) {
    case '\\':
    case '{':
    case '}':
        TextByte(s);
        return;
    // Up to two hex digits are read; one digit is taken as it is and none makes the escape do
    // nothing. "\'e9" gives 233, decoded through the font's charset.
    case '\'': {
        auto hex = [](unsigned char c) {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        };
        int value = 0;
        int got = 0;
        while (got < 2 && !AtEnd() && hex(Peek()) >= 0) {
            value = value * 16 + hex(Peek());
            ++pos_;
            ++got;
        }
        if (got == 0)
            return;
        if (ConsumeFallback())
            return;
        // An escaped semicolon still ends a font table entry.
        if (st_.Destination == Dest::FontTable && value == ';')
            TextByte(';');
        else if (st_.Destination != Dest::Skip)
            Put(DecodeByte(static_cast<unsigned char>(value)));
        return;
    }
    // The group state is restored on close, so only the rest of this group is dropped.
    case '*':
        st_.Destination = Dest::Skip;
        return;
    case '~':
        if (!ConsumeFallback())
            Put(QChar(0x00A0));
        return;
    case '_':
        if (!ConsumeFallback())
            Put(QChar(0x2011));
        return;
    // A backslash before a raw line break ends the paragraph, while a bare line break is dropped
    // by TextByte.
    case '\r':
    case '\n':
        EndParagraph();
        return;
    case '\t':
        Put(QLatin1Char('\t'));
        return;
    default:
        // optional hyphens, index and formula marks show nothing
        ConsumeFallback();
        return;
    }
}

bool Reader::ConsumeFallback()
{
    if (fallback_ <= 0)
        return false;
    --fallback_;
    return true;
}

// The font is the group's \f, or the \deff font when the group set none.
QChar Reader::DecodeByte(unsigned char b) const
{
    const int font = st_.Char.Font >= 0 ? st_.Char.Font : defaultFont_;
    const auto it = fonts_.constFind(font);
    if (it != fonts_.constEnd() && it->Charset == 2 && st_.Destination == Dest::Text)
        return QChar(b); // a symbol font's byte is its glyph code
    return FromCp1252(b);
}

// Line breaks are never text, so they are dropped before they can count as a fallback character.
void Reader::TextByte(unsigned char b)
{
    if (b == '\r' || b == '\n')
        return;
    if (ConsumeFallback())
        return;
    switch (st_.Destination) {
    case Dest::Skip:
        return;
    case Dest::FontTable:
        // A semicolon ends an entry: a new number is added while the table is under MaxFonts, and
        // an entry made earlier by \fcharset only gets a name if it has none, so a repeated number
        // never renames a font.
        if (b == ';') {
            if (fontEntry_ >= 0 && !fonts_.contains(fontEntry_) && fonts_.size() < limits_.MaxFonts)
                fonts_.insert(fontEntry_, FontEntry{fontName_.trimmed(), 0});
            else if (fontEntry_ >= 0 && fonts_.contains(fontEntry_) && fonts_[fontEntry_].Name.isEmpty())
                fonts_[fontEntry_].Name = fontName_.trimmed();
            fontName_.clear();
        } else if (b >= 0x20 && fontName_.size() < 255) {
            fontName_.append(FromCp1252(b));
        }
        return;
    case Dest::ColorTable:
        if (b == ';') {
            // Each semicolon adds one entry; with no component seen since the last one it is an
            // invalid QColor, which CharFormat treats as no colour, and a missing component counts
            // as 0, so "\red255;" gives (255, 0, 0).
            if (colors_.size() < limits_.MaxColors) {
                if (red_ < 0 && green_ < 0 && blue_ < 0)
                    colors_.append(QColor()); // the automatic colour
                else
                    colors_.append(QColor(std::max(red_, 0), std::max(green_, 0), std::max(blue_, 0)));
            }
            red_ = green_ = blue_ = -1;
        }
        return;
    case Dest::Text:
        if (b == '\t')
            Put(QLatin1Char('\t'));
        else if (b >= 0x20)
            Put(b < 0x80 ? QChar(b) : DecodeByte(b));
        return;
    }
}

// Text outside the document destination, or after a fault, is dropped.
void Reader::Put(QChar ch)
{
    if (st_.Destination != Dest::Text || done_)
        return;
    // A held high surrogate followed by anything but a low one becomes U+FFFD, then ch is handled
    // as usual; a lone low surrogate also becomes U+FFFD.
    if (highSurrogate_ && !ch.isLowSurrogate()) {
        highSurrogate_ = 0;
        Put(QChar(QChar::ReplacementCharacter));
    }
    // A high surrogate waits for the next character, so a pair always lands in one run.
    if (ch.isHighSurrogate()) {
        highSurrogate_ = ch.unicode();
        return;
    }
    if (ch.isLowSurrogate() && !highSurrogate_)
        ch = QChar(QChar::ReplacementCharacter);
    // Every character, each surrogate half included, counts toward MaxCharacters.
    if (written_ >= limits_.MaxCharacters) {
        Fail(QStringLiteral("The rich text is too long (more than %1 characters).").arg(limits_.MaxCharacters));
        return;
    }
    // A changed format flushes the earlier run first, so each inserted run has a single format.
    if (!(st_.Char == pendingFormat_) && !pending_.isEmpty())
        Flush();
    pendingFormat_ = st_.Char;
    if (highSurrogate_) {
        pending_.append(QChar(highSurrogate_));
        highSurrogate_ = 0;
        ++written_;
    }
    pending_.append(ch);
    ++written_;
}

void Reader::PutUnicode(long long code)
{
    if (code < 0)
        code += 65536;
    if (code < 0 || code > 0xFFFF) {
        Put(QChar(QChar::ReplacementCharacter));
        return;
    }
    const QChar ch(static_cast<char16_t>(code));
    // U+2029 ends the paragraph rather than entering the text.
    if (ch == QChar::ParagraphSeparator) {
        EndParagraph();
        return;
    }
    if (ch == QChar::LineSeparator || ch == QLatin1Char('\t')) {
        Put(ch);
        return;
    }
    // controls and the object placeholder have no place in the text
    if (code < 0x20 || code == 0x7F || ch == QChar::ObjectReplacementCharacter
        || ch == QChar::Null)
        return;
    Put(ch);
}

void Reader::Flush()
{
    if (pending_.isEmpty())
        return;
    cursor_.insertText(pending_, CharFormat(pendingFormat_));
    pending_.clear();
}

// The paragraph mark counts as one character toward the limit.
void Reader::EndParagraph()
{
    if (st_.Destination != Dest::Text || done_)
        return;
    if (written_ >= limits_.MaxCharacters) {
        Fail(QStringLiteral("The rich text is too long (more than %1 characters).").arg(limits_.MaxCharacters));
        return;
    }
    ++written_;
    Flush();
    // The block being ended takes the current paragraph format, and the new block starts with it
    // too; it is set again when that block ends or when Run finishes.
    cursor_.setBlockFormat(BlockFormat(st_.Para));
    cursor_.insertBlock(BlockFormat(st_.Para), CharFormat(st_.Char));
}

// The face comes from the run's font, else the \deff font, else Arial when neither has a name; the
// charset is kept only when it is not 0.
QTextCharFormat Reader::CharFormat(const CharState &c) const
{
    QTextCharFormat f;
    const int number = c.Font >= 0 ? c.Font : defaultFont_;
    auto it = fonts_.constFind(number);
    if (it == fonts_.constEnd() || it->Name.isEmpty())
        it = fonts_.constFind(defaultFont_);
    const QString face = it != fonts_.constEnd() && !it->Name.isEmpty() ? it->Name : QStringLiteral("Arial");
    f.setFontFamilies(QStringList{face});
    if (it != fonts_.constEnd() && it->Charset != 0)
        f.setProperty(kRtfCharsetProperty, it->Charset);
    // The default 24 half-points gives 12 pt.
    f.setFontPointSize(c.HalfPoints / 2.0);
    f.setFontWeight(c.Bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.Italic);
    f.setFontUnderline(c.Underline);
    f.setFontStrikeOut(c.Strike);
    // Index 0, an index past the table or an automatic entry leaves the colour unset.
    if (c.Color > 0 && c.Color < colors_.size() && colors_[c.Color].isValid())
        f.setForeground(colors_[c.Color]);
    if (c.Highlight > 0 && c.Highlight < colors_.size() && colors_[c.Highlight].isValid())
        f.setBackground(colors_[c.Highlight]);
    return f;
}

// 15 twips make one pixel: \li720 gives a 48 px left margin.
QTextBlockFormat Reader::BlockFormat(const ParaState &p) const
{
    QTextBlockFormat f;
    f.setAlignment(p.Align);
    f.setLeftMargin(TwipsToPixels(p.Left));
    f.setRightMargin(TwipsToPixels(p.Right));
    f.setTextIndent(TwipsToPixels(p.First));
    f.setTopMargin(TwipsToPixels(p.Before));
    f.setBottomMargin(TwipsToPixels(p.After));
    return f;
}

void Reader::Keyword(QByteArrayView w, bool hasParam, long long param)
{
    // a control word inside a \uN fallback counts as one of its characters
    if (fallback_ > 0 && w != "u") {
        --fallback_;
        return;
    }
    // A bare word or a nonzero parameter turns a toggle on; "\b0" turns bold off.
    const bool on = !hasParam || param != 0;
    // Worked out for every word but used only by indents and spacing: \li40000 becomes 31680.
    const int twips = Clamp(param, -kMaxTwips, kMaxTwips);
    CharState &c = st_.Char;
    ParaState &p = st_.Para;

    // destinations first: they decide where the rest of the group goes
    if (w == "fonttbl") {
        st_.Destination = Dest::FontTable;
        return;
    }
    if (w == "colortbl") {
        st_.Destination = Dest::ColorTable;
        red_ = green_ = blue_ = -1;
        return;
    }
    if (IsSkippedDestination(w)) {
        st_.Destination = Dest::Skip;
        return;
    }
    if (w == "bin") {
        // binary data is skipped whole, never further than the text goes
        const qsizetype n = hasParam && param > 0 ? static_cast<qsizetype>(std::min<long long>(param, in_.size())) : 0;
        pos_ = std::min(in_.size(), pos_ + n);
        return;
    }

    // Inside the tables only their own words count; \f there picks the entry being read, not the
    // run's font.
    if (st_.Destination == Dest::FontTable) {
        if (w == "f") {
            fontEntry_ = Clamp(param, 0, 32767);
            fontName_.clear();
        } else if (w == "fcharset" && fontEntry_ >= 0) {
            // \fcharset may come before the name, so it can create the entry, which the semicolon
            // then names.
            if (!fonts_.contains(fontEntry_) && fonts_.size() < limits_.MaxFonts)
                fonts_.insert(fontEntry_, FontEntry{});
            if (fonts_.contains(fontEntry_))
                fonts_[fontEntry_].Charset = Clamp(param, 0, 255);
        }
        return;
    }
    if (st_.Destination == Dest::ColorTable) {
        if (w == "red")
            red_ = Clamp(param, 0, 255);
        else if (w == "green")
            green_ = Clamp(param, 0, 255);
        else if (w == "blue")
            blue_ = Clamp(param, 0, 255);
        return;
    }
    // \deff counts in text and skipped groups alike, but not inside the tables, which return
    // above.
    if (w == "deff") {
        defaultFont_ = Clamp(param, 0, 32767);
        return;
    }
    if (st_.Destination == Dest::Skip)
        return;

    // special characters
    if (w == "par" || w == "sect" || w == "page" || w == "row") {
        EndParagraph();
    } else if (w == "line") {
        Put(QChar(QChar::LineSeparator));
    } else if (w == "tab" || w == "cell" || w == "nestcell") {
        Put(QLatin1Char('\t'));
    } else if (w == "u") {
        fallback_ = 0;
        if (hasParam)
            PutUnicode(param);
        fallback_ = st_.UnicodeSkip;
    } else if (w == "uc") {
        st_.UnicodeSkip = Clamp(param, 0, 10);
    } else if (w == "emdash") {
        Put(QChar(0x2014));
    } else if (w == "endash") {
        Put(QChar(0x2013));
    } else if (w == "emspace") {
        Put(QChar(0x2003));
    } else if (w == "enspace") {
        Put(QChar(0x2002));
    } else if (w == "qmspace") {
        Put(QChar(0x2005));
    } else if (w == "bullet") {
        Put(QChar(0x2022));
    } else if (w == "lquote") {
        Put(QChar(0x2018));
    } else if (w == "rquote") {
        Put(QChar(0x2019));
    } else if (w == "ldblquote") {
        Put(QChar(0x201C));
    } else if (w == "rdblquote") {
        Put(QChar(0x201D));
    }
    // character formats
    else if (w == "plain") {
        // Back to the defaults, the font included (-1, the \deff font).
        c = CharState{};
    } else if (w == "f") {
        c.Font = Clamp(param, 0, 32767);
    } else if (w == "fs") {
        // A bare \fs, \fs0 or a negative size gives 12 pt again; other sizes are held to
        // 2..kMaxHalfPoints, 1 to 1638 pt.
        c.HalfPoints = hasParam && param > 0 ? Clamp(param, 2, kMaxHalfPoints) : 24;
    } else if (w == "b") {
        c.Bold = on;
    } else if (w == "i") {
        c.Italic = on;
    } else if (w == "ul" || w == "uld" || w == "uldash" || w == "uldashd" || w == "uldashdd" || w == "uldb"
               || w == "ulth" || w == "ulw" || w == "ulwave" || w == "ulhwave" || w == "ululdbwave"
               || w == "ulthd" || w == "ulthdash" || w == "ulthdashd" || w == "ulthdashdd" || w == "ulldash"
               || w == "ulthldash") {
        c.Underline = on;
    } else if (w == "ulnone") {
        c.Underline = false;
    } else if (w == "strike" || w == "striked") {
        c.Strike = on;
    } else if (w == "cf") {
        // Only bounded here; CharFormat ignores an index past the table.
        c.Color = Clamp(param, 0, limits_.MaxColors);
    } else if (w == "highlight" || w == "cb" || w == "chcbpat") {
        c.Highlight = Clamp(param, 0, limits_.MaxColors);
    }
    // paragraph formats
    else if (w == "pard") {
        // Back to left alignment with no indents or spacing.
        p = ParaState{};
    } else if (w == "ql") {
        p.Align = Qt::AlignLeft;
    } else if (w == "qr") {
        p.Align = Qt::AlignRight;
    } else if (w == "qc") {
        p.Align = Qt::AlignHCenter;
    } else if (w == "qj" || w == "qd") {
        p.Align = Qt::AlignJustify;
    } else if (w == "li" || w == "lin") {
        p.Left = twips;
    } else if (w == "ri" || w == "rin") {
        p.Right = twips;
    } else if (w == "fi") {
        p.First = twips;
    } else if (w == "sb") {
        p.Before = twips;
    } else if (w == "sa") {
        p.After = twips;
    }
    // everything else (document, section, table and list settings) is not shown by a label
}

} // namespace

// Bytes below 0x80 and from 0xA0 up are their own code points; only 0x80..0x9F go through the
// table.
QChar FromCp1252(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0 && kCp1252High[byte - 0x80] != 0)
        return QChar(kCp1252High[byte - 0x80]);
    return QChar(byte);
}

int ToCp1252(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // The table is searched backwards from character to byte, and an unassigned byte's own code
    // point maps back to that byte.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u || (kCp1252High[i] == 0 && u == 0x80 + i))
            return 0x80 + i;
    return -1;
}

RtfReadResult ReadRtf(const QByteArray &rtf, QTextDocument &document, const RtfLimits &limits)
{
    Reader reader(rtf, document, limits);
    return reader.Run();
}

bool IsEmptyDocument(const QTextDocument &document)
{
    // Defers to QTextDocument::isEmpty.
    return document.isEmpty();
}

} // namespace qm
