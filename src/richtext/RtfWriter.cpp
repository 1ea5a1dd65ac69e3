// Writing a QTextDocument as RTF 1.x: header, font and colour tables, then each paragraph with its runs.
#include "richtext/Rtf.h"

#include "richtext/RtfFormat.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

namespace qm {
namespace {

// The formatting of one run in the terms RTF writes it; the defaults, font 0 at 24 half-points (12
// pt) with every style off and both colour indices 0, match the state the body starts in, so
// Paragraph only has to write what a run changes.
struct RunFormat {
    int Font = 0;
    int HalfPoints = 24;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    // Index into the colour table, where 0 is the table's empty first entry and means the reader's
    // default colour; Highlight uses the same numbering.
    int Color = 0;
    int Highlight = 0;
};

// Compares case-insensitively against three face names; FontIndex uses it to give such fonts
// charset 2 when the run names no charset, and Paragraph then has Text write their characters as
// raw byte codes.
bool IsSymbolFace(const QString &face)
{
    return face.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0
           || face.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0
           || face.compare(QLatin1String("Webdings"), Qt::CaseInsensitive) == 0;
}

class Writer {
public:
    explicit Writer(const QTextDocument &doc) : doc_(doc) {}
    QByteArray Run();

private:
    // One font table entry; the same face with two charsets makes two entries.
    struct Font {
        QString Face;
        int Charset;
    };

    QString FaceOf(const QTextCharFormat &f) const;
    int FontIndex(const QTextCharFormat &f);
    int ColorIndex(const QBrush &brush);
    RunFormat FormatOf(const QTextCharFormat &f);
    void Control(const char *word, int param);
    void Control(const char *word);
    // symbol: the run's font is a symbol font, whose characters are its byte codes
    void Text(const QString &text, bool symbol);
    void Paragraph(const QTextBlock &block);

    const QTextDocument &doc_;
    // A run's font number is its position in this list, so entries must never be removed or
    // reordered once a run has used them.
    QList<Font> fonts_;
    // Colour table number = position + 1, because the written table starts with an empty default
    // entry.
    QList<QColor> colors_;
    QByteArray body_;
    RunFormat current_;
    bool delimit_ = false; // a control word was written last and text must be set off from it
};

QString Writer::FaceOf(const QTextCharFormat &f) const
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return doc_.defaultFont().family();
}

// Searches for an equal face and charset pair and appends one when none exists, so the table grows
// in order of first use; for example, a first run in Arial gets 0, then a Symbol run with no
// charset property gets charset 2 and index 1.
int Writer::FontIndex(const QTextCharFormat &f)
{
    const QString face = FaceOf(f);
    int charset = f.hasProperty(kRtfCharsetProperty) ? f.intProperty(kRtfCharsetProperty) : 0;
    if (charset == 0 && IsSymbolFace(face))
        charset = 2;
    for (int i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].Face == face && fonts_[i].Charset == charset)
            return i;
    fonts_.append(Font{face, charset});
    return static_cast<int>(fonts_.size() - 1);
}

// Alpha is dropped by rebuilding the colour from red, green and blue, so colours differing only in
// alpha share an entry; the first red gives 1, a blue 2, red again finds position 0 and gives 1.
int Writer::ColorIndex(const QBrush &brush)
{
    if (brush.style() == Qt::NoBrush)
        return 0;
    const QColor c = brush.color().toRgb();
    const QColor key(c.red(), c.green(), c.blue());
    const qsizetype i = colors_.indexOf(key);
    if (i >= 0)
        return static_cast<int>(i + 1);
    colors_.append(key);
    return static_cast<int>(colors_.size());
}

// Calling FontIndex here also adds the run's font to the table, which is why the body must be
// built before the table is written.
RunFormat Writer::FormatOf(const QTextCharFormat &f)
{
    RunFormat r;
    r.Font = FontIndex(f);
    double points = f.fontPointSize();
    if (points <= 0)
        points = doc_.defaultFont().pointSizeF();
    if (points <= 0)
        points = 12;
    // Rounded to half-points and clamped; for example 10.3 pt gives lround(20.6) = 21, written as
    // fs21.
    r.HalfPoints = std::clamp(static_cast<int>(std::lround(points * 2)), 2, kMaxHalfPoints);
    r.Bold = f.fontWeight() >= QFont::DemiBold;
    r.Italic = f.fontItalic();
    r.Underline = f.fontUnderline();
    r.Strike = f.fontStrikeOut();
    r.Color = f.hasProperty(QTextFormat::ForegroundBrush) ? ColorIndex(f.foreground()) : 0;
    r.Highlight = f.hasProperty(QTextFormat::BackgroundBrush) ? ColorIndex(f.background()) : 0;
    return r;
}

// Setting delimit_ makes the next plain character start with a space, which the reader takes as
// the end of the control word instead of as text.
void Writer::Control(const char *word, int param)
{
    body_ += '\\';
    body_ += word;
    body_ += QByteArray::number(param);
    delimit_ = true;
}

void Writer::Control(const char *word)
{
    body_ += '\\';
    body_ += word;
    delimit_ = true;
}

void Writer::Text(const QString &text, bool symbol)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const char16_t u = ch.unicode();
        if (u == '\t') {
            Control("tab");
            continue;
        }
        if (ch == QChar::LineSeparator) {
            Control("line");
            continue;
        }
        if (u < 0x20 || ch == QChar::ObjectReplacementCharacter || ch == QChar::ParagraphSeparator)
            continue;
        if (u >= 0x20 && u < 0x80) {
            // Without the space, text such as "x" after "\b" would read as the control word "\bx".
            if (delimit_) {
                body_ += ' ';
                delimit_ = false;
            }
            if (u == '\\' || u == '{' || u == '}')
                body_ += '\\';
            body_ += static_cast<char>(u);
            continue;
        }
        // Symbol fonts write their code unit as the byte when it fits; other text goes through the
        // 1252 mapping, which yields a negative value when a character has no byte there.
        const int b = symbol && u <= 0xFF ? static_cast<int>(u) : ToCp1252(ch);
        if (b >= 0) {
            body_ += "\\'";
            // Two lowercase hex digits, for example 0xE9 becomes \'e9; the fixed length needs no
            // delimiter, hence delimit_ is cleared.
            body_ += QByteArray::number(b, 16).rightJustified(2, '0');
            delimit_ = false;
            continue;
        }
        // \uN takes a signed 16-bit number; "?" stands in for readers without Unicode
        const int n = u > 32767 ? static_cast<int>(u) - 65536 : static_cast<int>(u);
        body_ += "\\u";
        body_ += QByteArray::number(n);
        body_ += '?';
        delimit_ = false;
    }
}

void Writer::Paragraph(const QTextBlock &block)
{
    const QTextBlockFormat bf = block.blockFormat();
    // \pard resets paragraph properties so the previous block's alignment and indents do not carry
    // over; it leaves character formatting, which is why current_ carries across paragraphs.
    Control("pard");
    switch (bf.alignment() & Qt::AlignHorizontal_Mask) {
    case Qt::AlignRight:
        Control("qr");
        break;
    case Qt::AlignHCenter:
        Control("qc");
        break;
    case Qt::AlignJustify:
        Control("qj");
        break;
    default:
        Control("ql");
        break;
    }
    const std::pair<const char *, double> lengths[] = {
        {"li", bf.leftMargin()}, {"ri", bf.rightMargin()}, {"fi", bf.textIndent()},
        {"sb", bf.topMargin()},  {"sa", bf.bottomMargin()},
    };
    for (const auto &[word, pixels] : lengths) {
        // Only non-zero lengths are written, since zero is the RTF default after \pard.
        const int twips = PixelsToTwips(pixels);
        if (twips != 0)
            Control(word, twips);
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const RunFormat f = FormatOf(fragment.charFormat());
        if (f.Font != current_.Font)
            Control("f", f.Font);
        if (f.HalfPoints != current_.HalfPoints)
            Control("fs", f.HalfPoints);
        if (f.Bold != current_.Bold)
            f.Bold ? Control("b") : Control("b", 0);
        if (f.Italic != current_.Italic)
            f.Italic ? Control("i") : Control("i", 0);
        if (f.Underline != current_.Underline)
            f.Underline ? Control("ul") : Control("ulnone");
        if (f.Strike != current_.Strike)
            f.Strike ? Control("strike") : Control("strike", 0);
        if (f.Color != current_.Color)
            Control("cf", f.Color);
        if (f.Highlight != current_.Highlight)
            Control("highlight", f.Highlight);
        // Updated before the text so the next fragment, in this block or the next, is compared
        // with what is now in effect.
        current_ = f;
        // Charset 2 also comes from an explicit charset property, not only from the symbol face
        // names.
        Text(fragment.text(), fonts_[f.Font].Charset == 2);
    }
}

QByteArray Writer::Run()
{
    // the runs go first so that the tables hold exactly what they use
    current_.Font = 0;
    // These match the "\f0\fs24" written below, so a first run in font 0 at 12 pt writes neither
    // again.
    current_.HalfPoints = 24;
    bool first = true;
    QTextCharFormat start;
    if (doc_.begin().isValid()) {
        const QTextBlock b = doc_.begin();
        // A block with no fragments still has a block character format, which then decides font 0;
        // an empty document uses a default format, giving the document's default family.
        start = b.begin().atEnd() ? b.charFormat() : b.begin().fragment().charFormat();
    }
    FontIndex(start); // the first run's font is font 0, the default
    body_ += "\\f0\\fs24";
    delimit_ = true;
    for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
        // \par goes between blocks, so N blocks give N - 1 of them; the line break only eases
        // reading, and since it is not a letter or digit it also ends the control word, so no
        // space is needed.
        if (!first) {
            Control("par");
            body_ += "\r\n";
            delimit_ = false;
        }
        first = false;
        Paragraph(block);
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
    out += "{\\fonttbl";
    for (int i = 0; i < fonts_.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + QByteArray::number(fonts_[i].Charset) + ' ';
        QByteArray face;
        for (const QChar ch : fonts_[i].Face) {
            const int b = ToCp1252(ch);
            // Characters below 0x20 (including those with no 1252 byte, which map negative) and
            // ";" "{" "}" "\" are dropped, because ";" ends the entry and the others would break
            // the group.
            if (b < 0x20 || b == ';' || b == '{' || b == '}' || b == '\\')
                continue;
            if (b >= 0x80)
                face += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
            else
                face += static_cast<char>(b);
        }
        out += face + ";}";
    }
    out += "}\r\n";
    if (!colors_.isEmpty()) {
        // The leading ";" is the empty entry 0; when no run set a colour the table is left out and
        // no cf or highlight word was written.
        out += "{\\colortbl ;";
        for (const QColor &c : colors_)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
                   + QByteArray::number(c.blue()) + ';';
        out += "}\r\n";
    }
    out += body_;
    out += "\r\n}\r\n";
    return out;
}

} // namespace

QByteArray WriteRtf(const QTextDocument &document)
{
    // A fresh Writer per call, since its tables and current_ build up as it writes.
    return Writer(document).Run();
}

} // namespace qm
