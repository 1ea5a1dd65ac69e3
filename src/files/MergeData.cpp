// Mail merge data: the CSV/TSV reader, the data source's paths and record choice, and its label-file block.
//
// The reader is one state machine over decoded characters. Where it departs from RFC 4180, it does so to read
// what spreadsheets and hand-edited files really hold: a row may end in LF or CR as well as CRLF; rows may have
// fewer or more values than the header (missing values read as empty; extra columns are named "Field N"); a quote
// inside an unquoted field is an ordinary character; text after a closing quote is kept in the field; blank
// lines are skipped; NUL characters are dropped.
#include "files/MergeData.h"

#include "files/LabelFile.h"
#include "files/Stream.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <memory>

namespace qm {
namespace {

// Every read of the device takes at most this many bytes, both while judging the encoding and
// while parsing. A multibyte sequence may be cut at a chunk's edge, so Utf8Check and ChunkDecoder
// carry their state across calls.
constexpr qint64 kChunk = 64 * 1024;
// Written first in the block. ReadMergeBlock needs an exact match, and any other text is treated
// as a damaged block.
const char kBlockIdent[] = "QuillmarkMerge";
// The writer always writes this value. ReadMergeBlock refuses only versions below 1, so a higher
// version is still read and its unknown names are skipped.
constexpr int kBlockVersion = 1;

// Whether bytes, given in pieces, are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
class Utf8Check {
public:
    // Returns false at the first byte that cannot stand where it is, and remembers that in bad_. A
    // lead byte sets how many continuation bytes follow and the range the first of them must fall
    // in. The state lasts between calls, so a sequence split over two chunks is checked as one.
    // Example: E0 followed by 80 is refused, because after E0 the first continuation byte must be
    // at least A0.
    bool Feed(const QByteArray &bytes)
    {
        for (const char ch : bytes) {
            const auto b = static_cast<unsigned char>(ch);
            // At a sequence boundary, ASCII passes. Stray continuation bytes 80–BF, C0, C1 and
            // F5–FF all fall to the final else branch and are refused.
            if (need_ == 0) {
                if (b < 0x80)
                    continue;
                if (b >= 0xC2 && b <= 0xDF) {
                    need_ = 1;
                    low_ = 0x80, high_ = 0xBF;
                } else if (b >= 0xE0 && b <= 0xEF) {
                    need_ = 2;
                    // After E0 the next byte must be A0 or above, since lower would be an overlong
                    // form. After ED it may be at most 9F, since higher would encode a surrogate.
                    low_ = b == 0xE0 ? 0xA0 : 0x80;
                    high_ = b == 0xED ? 0x9F : 0xBF;
                } else if (b >= 0xF0 && b <= 0xF4) {
                    need_ = 3;
                    // After F0 the next byte must be at least 90 (lower is overlong). After F4 it
                    // may be at most 8F (higher is past U+10FFFF).
                    low_ = b == 0xF0 ? 0x90 : 0x80;
                    high_ = b == 0xF4 ? 0x8F : 0xBF;
                } else {
                    // The comma expression marks the data bad and returns false in one statement.
                    return bad_ = true, false;
                }
                continue;
            }
            if (b < low_ || b > high_)
                return bad_ = true, false;
            // Only the first continuation byte has a narrowed range. The following ones go back to
            // the full 80–BF range.
            low_ = 0x80, high_ = 0xBF;
            --need_;
        }
        // True only means nothing bad so far. A sequence still open at the end is caught by Valid,
        // not here.
        return true;
    }
    // Well-formed to the end, no sequence cut off.
    bool Valid() const { return !bad_ && need_ == 0; }

private:
    // The continuation bytes still owed by the current sequence. Zero means the scan is at a
    // boundary.
    int need_ = 0;
    unsigned char low_ = 0x80, high_ = 0xBF;
    bool bad_ = false;
};

enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Windows1252 };

// The encoding of the bytes from the device's position on, judged by a byte order mark or by reading them all
// as UTF-8; the device is left where it was. *bomSize tells how many bytes the mark takes.
TextEncoding DetectEncoding(QIODevice &device, int *bomSize)
{
    // The start position is kept so the device can be put back after the whole rest has been
    // scanned.
    const qint64 start = device.pos();
    // peek does not move the device. Three bytes cover the longest of the three marks tested.
    const QByteArray head = device.peek(3);
    *bomSize = 0;
    if (head.startsWith("\xEF\xBB\xBF")) {
        *bomSize = 3;
        return TextEncoding::Utf8;
    }
    if (head.startsWith("\xFF\xFE")) {
        *bomSize = 2;
        return TextEncoding::Utf16LE;
    }
    if (head.startsWith("\xFE\xFF")) {
        *bomSize = 2;
        return TextEncoding::Utf16BE;
    }
    // With no mark, the rest of the device is read. The loop stops at the first bad byte, since
    // one is enough to rule out UTF-8.
    Utf8Check check;
    for (;;) {
        const QByteArray chunk = device.read(kChunk);
        if (chunk.isEmpty() || !check.Feed(chunk))
            break;
    }
    // A sequence cut off at the very end also makes the data count as not UTF-8, so it is read as
    // Windows-1252.
    const bool valid = check.Valid();
    // The mark is not skipped here. The caller reads *bomSize bytes itself after this seek back.
    device.seek(start);
    return valid ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

// Turns bytes into characters chunk by chunk, sequences cut between chunks included.
class ChunkDecoder {
public:
    // For Windows-1252, decoder_ stays empty and Decode hands every chunk to FromAnsi. In a
    // single-byte encoding no character can be split between chunks.
    explicit ChunkDecoder(TextEncoding e)
    {
        if (e == TextEncoding::Utf8)
            decoder_ = std::make_unique<QStringDecoder>(QStringConverter::Utf8);
        else if (e == TextEncoding::Utf16LE)
            decoder_ = std::make_unique<QStringDecoder>(QStringConverter::Utf16LE);
        else if (e == TextEncoding::Utf16BE)
            decoder_ = std::make_unique<QStringDecoder>(QStringConverter::Utf16BE);
    }
    // The QStringDecoder keeps the bytes of a sequence that a chunk cuts off and joins them to the
    // next chunk, so each character comes out whole.
    QString Decode(const QByteArray &bytes)
    {
        if (!decoder_)
            return FromAnsi(bytes);
        return decoder_->decode(bytes);
    }

private:
    std::unique_ptr<QStringDecoder> decoder_; // none for Windows-1252
};

QString LineMessage(int line, const QString &what)
{
    return QStringLiteral("Line %1: %2").arg(line).arg(what);
}

// The reader's state machine.
class CsvParser {
public:
    // The table is emptied at once, so a read that fails at any point leaves no records from an
    // earlier read.
    CsvParser(const TCsvOptions &options, TMergeTable *table) : options_(options), table_(table)
    {
        table_->Clear();
    }

    // Takes the next characters; false once the data was found bad (Error() says why).
    bool Feed(QStringView chars)
    {
        // Stops at the first character that fails. By then Fail has already set the message and
        // cleared the table.
        for (const QChar c : chars) {
            if (!Step(c))
                return false;
        }
        return true;
    }

    // Ends the data; false when it was bad or held no record.
    bool Finish()
    {
        // Input that ends inside quotes is refused, and the message names the line where the quote
        // opened, not the last line.
        if (state_ == State::Quoted)
            return Fail(LineMessage(quoteLine_, QStringLiteral("a quoted field begins here and is never closed")));
        // The data may end without a line break, so the last row is committed here. If it is
        // blank, it is skipped as usual.
        if (!EndRow())
            return false;
        // With a header expected and no non-blank row at all, the field names are missing. A file
        // holding only a header passes this test and fails on the next one.
        if (!headerDone_ && options_.HasHeader)
            return Fail(QStringLiteral("The data file holds no field names"));
        if (table_->IsEmpty())
            return Fail(QStringLiteral("The data file holds no records"));
        // rows wider than the header (or every column, without one) get names of their own
        QStringList fields = header_;
        for (int i = int(fields.size()); i < widest_; ++i)
            fields << QStringLiteral("Field %1").arg(i + 1);
        for (int i = 0; i < fields.size(); ++i) {
            // Names that are empty or only whitespace take their column's number, so every field
            // has a name.
            if (fields[i].trimmed().isEmpty())
                fields[i] = QStringLiteral("Field %1").arg(i + 1);
        }
        // The fields are set only after every record has been read, because widest_ is known only
        // at the end.
        table_->SetFields(fields);
        return true;
    }

    QString Error() const { return error_; }

private:
    enum class State { FieldStart, Unquoted, Quoted, AfterQuote };

    // Clearing the table here means any failure, whether in Feed or in Finish, leaves the table
    // empty.
    bool Fail(const QString &why)
    {
        error_ = why;
        table_->Clear();
        return false;
    }

    bool Step(QChar c)
    {
        // NULs are dropped before line counting and before the length limit, so they count toward
        // neither.
        if (c.unicode() == 0)
            return true; // NULs carry nothing
        const bool lineBreak = c == QLatin1Char('\n') || c == QLatin1Char('\r');
        if (lineBreak) {
            // CRLF is one line break
            if (c == QLatin1Char('\n') && lastWasCR_) {
                lastWasCR_ = false; // the CR before it already ended the line (or stands for it in quotes)
                return true;
            }
            lastWasCR_ = c == QLatin1Char('\r');
            // Line breaks inside quotes are counted too, so messages name the physical line of the
            // file.
            ++line_;
        } else {
            lastWasCR_ = false;
        }
        // Every non-NUL character of a row counts, including delimiters, quotes and the line break
        // that ends it. A row of exactly kMaxMergeRecordChars characters followed by LF therefore
        // fails on the LF.
        if (++rowChars_ > kMaxMergeRecordChars)
            return Fail(LineMessage(rowLine_, state_ == State::Quoted
                                                  ? QStringLiteral("a quoted field begins on line %1 and is not closed "
                                                                   "within %2 characters")
                                                        .arg(quoteLine_).arg(kMaxMergeRecordChars)
                                                  : QStringLiteral("the record is longer than %1 characters")
                                                        .arg(kMaxMergeRecordChars)));
        switch (state_) {
        case State::FieldStart:
            // A quote opens a quoted field only at the start of a field. quoted_ makes a line
            // holding only "" a one-value row, not a blank line.
            if (c == QLatin1Char('"')) {
                state_ = State::Quoted;
                quoted_ = true;
                quoteLine_ = line_;
                return true;
            }
            if (c == options_.Delimiter)
                return EndField();
            if (lineBreak)
                return EndRow();
            // Any other character starts an unquoted field. The Unquoted state has no quote case,
            // so a later quote is simply appended.
            state_ = State::Unquoted;
            return Append(c);
        case State::Unquoted:
            if (c == options_.Delimiter)
                return EndField();
            if (lineBreak)
                return EndRow();
            return Append(c);
        case State::Quoted:
            // A quote here either closes the field or is the first of a doubled pair. The next
            // character, handled in AfterQuote, decides which.
            if (c == QLatin1Char('"')) {
                state_ = State::AfterQuote;
                return true;
            }
            // a line break in quotes belongs to the value: "\r\n" and "\r" are kept as "\n"
            return Append(c == QLatin1Char('\r') ? QChar(QLatin1Char('\n')) : c);
        case State::AfterQuote:
            // Example: "a""b" followed by a delimiter gives a, then AfterQuote, then the second
            // quote appended, back to Quoted, then b, then AfterQuote, then EndField. The field is
            // a"b.
            if (c == QLatin1Char('"')) {
                state_ = State::Quoted; // a doubled quote
                return Append(c);
            }
            if (c == options_.Delimiter)
                return EndField();
            if (lineBreak)
                return EndRow();
            // Example: "ab"cd reads as the field abcd.
            state_ = State::Unquoted; // text after the closing quote stays in the field
            return Append(c);
        }
        return true;
    }

    bool Append(QChar c)
    {
        field_.append(c);
        return true;
    }

    // The width is checked before the value is added, so a row may hold exactly kMaxMergeFields
    // values and the next one fails.
    bool EndField()
    {
        if (int(row_.size()) >= kMaxMergeFields)
            return Fail(LineMessage(rowLine_, QStringLiteral("the record has more than %1 fields").arg(kMaxMergeFields)));
        row_.append(field_);
        field_.clear();
        // quoted_ is reset so that the next field is judged blank or not on its own.
        quoted_ = false;
        state_ = State::FieldStart;
        return true;
    }

    // A row is blank only if no delimiter, no character and no quote came before the line break. A
    // line of spaces is a one-value record, and a line holding only a comma (with the comma as
    // delimiter) is two empty values.
    bool EndRow()
    {
        const bool blank = row_.isEmpty() && field_.isEmpty() && !quoted_;
        // The last field of a non-blank row is closed here, under the same width limit as the
        // others.
        if (!blank && !EndField())
            return false;
        // The row's first line is kept for messages before rowLine_ moves on. line_ has already
        // passed the line break, so it is the next row's first line.
        const int rowLine = rowLine_;
        state_ = State::FieldStart;
        rowLine_ = line_;
        rowChars_ = 0;
        if (blank)
            return true;
        // The first non-blank row becomes the header. It is neither a record nor counted in
        // widest_.
        if (options_.HasHeader && !headerDone_) {
            header_ = row_;
            headerDone_ = true;
            row_.clear();
            return true;
        }
        if (table_->RecordCount() >= kMaxMergeRecords)
            return Fail(LineMessage(rowLine, QStringLiteral("the data file holds more than %1 records").arg(kMaxMergeRecords)));
        // Each value costs its length plus one. Example: the values "ab" and "" cost 3 + 1 = 4
        // against kMaxMergeTextChars.
        qsizetype size = 0;
        for (const QString &v : std::as_const(row_))
            size += v.size() + 1; // every value costs at least its place
        if (table_->TextSize() + table_->RecordCount() + size > kMaxMergeTextChars)
            return Fail(LineMessage(rowLine, QStringLiteral("the data file holds more than %1 characters of data")
                                                 .arg(kMaxMergeTextChars)));
        table_->BeginRecord(rowLine);
        for (const QString &v : std::as_const(row_))
            table_->AddValue(v);
        // Only records set widest_. Finish uses it to name the columns past the header.
        widest_ = std::max(widest_, int(row_.size()));
        row_.clear();
        return true;
    }

    TCsvOptions options_;
    TMergeTable *table_;
    State state_ = State::FieldStart;
    QString field_;
    QStringList row_;
    QStringList header_;
    bool headerDone_ = false;
    bool quoted_ = false;
    bool lastWasCR_ = false;
    int line_ = 1;        // the line the reader is on
    int rowLine_ = 1;     // the line the current row began on
    int quoteLine_ = 1;   // the line the open quote began on
    // The characters of the current row so far, reset by EndRow.
    int rowChars_ = 0;
    int widest_ = 0;
    QString error_;
};

// In FieldStart a quote is tested before the delimiter, so a quote as delimiter could never split
// fields. A line-break delimiter would split fields instead of ending rows. NUL is dropped by Step
// before any test, so it could never split either.
bool BadDelimiter(QChar d)
{
    return d == QLatin1Char('"') || d == QLatin1Char('\n') || d == QLatin1Char('\r') || d.unicode() == 0;
}

// Reads "1-3,7" against a count; cut drops numbers past the end instead of refusing them.
bool ParseList(const QString &list, int recordCount, bool cut, std::vector<int> *records, QString *error)
{
    // A failed call leaves records empty, so no list is ever half filled.
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        records->clear();
        return false;
    };
    records->clear();
    // Empty pieces, such as those from ",," or a trailing comma, are skipped.
    for (const QString &part : list.split(QLatin1Char(','))) {
        const QString item = part.trimmed();
        if (item.isEmpty())
            continue;
        // The first dash splits a range, and no dash means a single number. Example: "3 - 5" gives
        // 3 to 5. "-5" is refused, because the part left of the dash is empty and is not a number.
        const int dash = int(item.indexOf(QLatin1Char('-')));
        bool okFrom = false, okTo = false;
        const int from = (dash < 0 ? item : item.left(dash)).trimmed().toInt(&okFrom);
        const int to = dash < 0 ? from : item.mid(dash + 1).trimmed().toInt(&okTo);
        // Refused: text that is not a number, numbers below 1, and reversed ranges such as 5-3.
        if (!okFrom || (dash >= 0 && !okTo) || from < 1 || to < from)
            return fail(QStringLiteral("records %1 are not a record number or a range such as 1-100").arg(item));
        // Only the top of each range is tested against the count. With cut, "8-12" on 10 records
        // adds indices 7, 8 and 9. "12-15" adds nothing.
        if (to > recordCount && !cut)
            return fail(QStringLiteral("record %1 is not in the data, which holds %2 records")
                            .arg(to).arg(recordCount));
        // Order and duplicates stay as given. "3,1-2" gives 2, 0, 1, and "1,1" gives 0, 0.
        for (int r = from; r <= std::min(to, recordCount); ++r)
            records->push_back(r - 1);
    }
    if (records->empty())
        return fail(QStringLiteral("No record is selected"));
    return true;
}

} // namespace

bool ReadCsv(QIODevice &device, const TCsvOptions &options, TMergeTable *table, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        table->Clear();
        return false;
    };
    // The delimiter is checked before any byte is read.
    if (BadDelimiter(options.Delimiter))
        return fail(QStringLiteral("A quote or a line break cannot separate fields"));
    int bom = 0;
    // A sequential device cannot be put back after the scan, so it is taken as UTF-8 and no mark
    // is looked for.
    const TextEncoding encoding = device.isSequential() ? TextEncoding::Utf8 : DetectEncoding(device, &bom);
    // The mark is read off here so that neither the decoder nor the parser ever sees it.
    if (bom > 0)
        device.read(bom);
    ChunkDecoder decoder(encoding);
    CsvParser parser(options, table);
    for (;;) {
        const QByteArray chunk = device.read(kChunk);
        if (chunk.isEmpty())
            break;
        if (!parser.Feed(decoder.Decode(chunk)))
            return fail(parser.Error());
    }
    // Finish commits the last row, which may have no line break, and checks that there is a header
    // and at least one record.
    if (!parser.Feed(decoder.Decode(QByteArray())) || !parser.Finish())
        return fail(parser.Error());
    return true;
}

bool ReadCsvBytes(const QByteArray &bytes, const TCsvOptions &options, TMergeTable *table, QString *error)
{
    // A QBuffer can seek, so bytes read this way go through encoding detection like a file.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadCsv(buffer, options, table, error);
}

bool ReadCsvFile(const QString &fileName, const TCsvOptions &options, TMergeTable *table, QString *error)
{
    QFile file(fileName);
    // Missing paths and directories get the same message as files that cannot be opened, and the
    // table is cleared as ReadCsv would clear it.
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open file %1").arg(fileName);
        table->Clear();
        return false;
    }
    QString why;
    if (ReadCsv(file, options, table, &why))
        return true;
    // ReadCsv has already cleared the table. Only the file name is put in front of its message.
    if (error)
        *error = QStringLiteral("%1: %2").arg(fileName, why);
    return false;
}

QChar GuessDelimiter(const QString &fileName, const QByteArray &sample)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("tsv") || suffix == QLatin1String("tab"))
        return QLatin1Char('\t');
    const std::array<char, 4> candidates = {'\t', ';', ',', '|'};
    std::array<int, 4> counts{};
    // Each quote flips the state, so a doubled quote flips twice. Delimiters inside quoted text
    // are not counted.
    bool quoted = false;
    for (const char c : sample) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted) {
            for (std::size_t i = 0; i < candidates.size(); ++i)
                counts[i] += c == candidates[i];
        }
    }
    // The comma is the starting choice, and a candidate replaces the current best only with a
    // strictly higher count. Example: tab 2 and comma 2 keeps comma. Semicolon 3 and comma 3 also
    // keeps comma.
    std::size_t best = 2; // comma when nothing stands out
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (counts[i] > counts[best])
            best = i;
    }
    return QLatin1Char(candidates[best]);
}

// A relative FileName is joined to the base folder, and an absolute one is kept as it is.
// cleanPath removes "." and ".." parts.
QString MergeDataPath(const TMergeSource &source, const QString &labelFileName)
{
    if (source.FileName.isEmpty())
        return {};
    const QDir base = labelFileName.isEmpty() ? QDir::current() : QFileInfo(labelFileName).absoluteDir();
    return QDir::cleanPath(base.absoluteFilePath(source.FileName));
}

QString StoredMergeFileName(const QString &dataPath, const QString &labelFileName)
{
    if (dataPath.isEmpty())
        return {};
    const QString absolute = QDir::cleanPath(QFileInfo(dataPath).absoluteFilePath());
    if (labelFileName.isEmpty())
        return absolute;
    // Example: label file /a/b/x and data /a/b/d/m.csv give "d/m.csv". Data /a/m.csv gives
    // "../m.csv", which is kept absolute. relativeFilePath also returns an absolute path when no
    // relative one exists, such as on another drive.
    const QString relative = QFileInfo(labelFileName).absoluteDir().relativeFilePath(absolute);
    if (relative.startsWith(QLatin1String("../")) || relative == QLatin1String("..") || QDir::isAbsolutePath(relative))
        return absolute;
    return relative;
}

TMergeSource WithAbsolutePath(TMergeSource source, const QString &labelFileName)
{
    source.FileName = MergeDataPath(source, labelFileName);
    return source;
}

// An unset source and a missing file each get their own message before ReadCsvFile is called. Both
// leave the table empty.
bool LoadMergeData(const TMergeSource &source, const QString &labelFileName, TMergeTable *table, QString *error)
{
    if (!source.IsSet()) {
        table->Clear();
        if (error)
            *error = QStringLiteral("The design has no merge data");
        return false;
    }
    const QString path = MergeDataPath(source, labelFileName);
    if (!QFileInfo(path).isFile()) {
        table->Clear();
        if (error)
            *error = QStringLiteral("The merge data file %1 is not there").arg(path);
        return false;
    }
    return ReadCsvFile(path, source.Options, table, error);
}

bool SelectedRecords(const TMergeSource &source, int recordCount, std::vector<int> *records, QString *error)
{
    records->clear();
    switch (source.Selection) {
    case TMergeSelection::All:
        for (int r = 0; r < recordCount; ++r)
            records->push_back(r);
        break;
    case TMergeSelection::Range:
        // The range is cut at both ends: a RangeFirst below 1 counts as 1, and RangeLast is cut to
        // the count. Example: 5 to 20 over 8 records gives indices 4 to 7. 9 to 20 gives none,
        // which leads to the message below.
        for (int r = std::max(1, source.RangeFirst); r <= std::min(source.RangeLast, recordCount); ++r)
            records->push_back(r - 1);
        break;
    // ParseList with cut set writes its own message, so this case returns before the check below.
    case TMergeSelection::Ticked:
        // a data file that has since lost records keeps the ticks that still point at one
        return ParseList(source.Ticked, recordCount, true, records, error);
    }
    // Under All, this is reached only when recordCount is zero or less.
    if (records->empty()) {
        if (error)
            *error = source.Selection == TMergeSelection::Range
                         ? QStringLiteral("Records %1 to %2 are not in the data, which holds %3 records")
                               .arg(source.RangeFirst).arg(source.RangeLast).arg(recordCount)
                         : QStringLiteral("No record is selected");
        return false;
    }
    return true;
}

bool ParseRecordList(const QString &list, int recordCount, std::vector<int> *records, QString *error)
{
    return ParseList(list, recordCount, false, records, error);
}

// Runs of consecutive ascending indices become ranges. {0,1,2,6} gives "1-3,7". {2,0,1} gives
// "3,1-2", and {0,0} gives "1,1", so ParseRecordList reads any of them back into the same vector.
QString RecordListText(const std::vector<int> &records)
{
    QStringList parts;
    std::size_t i = 0;
    while (i < records.size()) {
        std::size_t j = i;
        while (j + 1 < records.size() && records[j + 1] == records[j] + 1)
            ++j;
        parts << (j == i ? QString::number(records[i] + 1)
                         : QStringLiteral("%1-%2").arg(records[i] + 1).arg(records[j] + 1));
        i = j + 1;
    }
    return parts.join(QLatin1Char(','));
}

// Every field is a string name followed by its value. The order written is fixed, but
// ReadMergeBlock accepts the names in any order.
void WriteMergeBlock(TWriter &w, const TMergeSource &s)
{
    auto name = [&](const char *n) { w.WriteStringBytes(QByteArray(n)); };
    w.WriteListBegin();
    w.WriteStringBytes(QByteArray(kBlockIdent));
    w.WriteInteger(kBlockVersion);
    name("File");
    w.WriteStringBytes(s.FileName.toUtf8());
    name("Delimiter");
    // The delimiter is written as a one-character UTF-8 string. ReadMergeBlock refuses any other
    // length.
    w.WriteStringBytes(QString(s.Options.Delimiter).toUtf8());
    name("Header");
    w.WriteBoolean(s.Options.HasHeader);
    name("Selection");
    w.WriteIdent(s.Selection == TMergeSelection::Range    ? QStringLiteral("msRange")
                 : s.Selection == TMergeSelection::Ticked ? QStringLiteral("msTicked")
                                                          : QStringLiteral("msAll"));
    name("RangeFirst");
    w.WriteInteger(s.RangeFirst);
    name("RangeLast");
    w.WriteInteger(s.RangeLast);
    name("Ticked");
    w.WriteStringBytes(s.Ticked.toUtf8());
    name("FirstPosition");
    w.WriteInteger(s.FirstPosition);
    w.WriteListEnd();
}

// Fields missing from the block keep TMergeSource's defaults, and a name that appears twice keeps
// its last value.
TMergeSource ReadMergeBlock(TReader &r)
{
    // bad throws EReadError, so no check below it ever returns normally after calling it.
    auto bad = [] { throw EReadError(QStringLiteral("The label file's merge data block is damaged")); };
    r.ReadListBegin();
    if (r.ReadStringBytes() != QByteArray(kBlockIdent))
        bad();
    if (r.ReadInteger() < 1)
        bad();
    TMergeSource s;
    while (!r.EndOfList()) {
        const QByteArray name = r.ReadStringBytes();
        if (name == "File") {
            s.FileName = QString::fromUtf8(r.ReadStringBytes());
        } else if (name == "Delimiter") {
            const QString d = QString::fromUtf8(r.ReadStringBytes());
            // QString::size counts UTF-16 units, so a character outside the Basic Multilingual
            // Plane (two units) is refused along with empty and longer texts.
            if (d.size() != 1 || BadDelimiter(d[0]))
                bad();
            s.Options.Delimiter = d[0];
        } else if (name == "Header") {
            s.Options.HasHeader = r.ReadBoolean();
        } else if (name == "Selection") {
            const QString v = r.ReadIdent();
            // An unknown identifier reads as All rather than as damage.
            s.Selection = v == QLatin1String("msRange")    ? TMergeSelection::Range
                          : v == QLatin1String("msTicked") ? TMergeSelection::Ticked
                                                           : TMergeSelection::All;
        } else if (name == "RangeFirst") {
            s.RangeFirst = r.ReadInteger();
        } else if (name == "RangeLast") {
            s.RangeLast = r.ReadInteger();
        } else if (name == "Ticked") {
            s.Ticked = QString::fromUtf8(r.ReadStringBytes());
        } else if (name == "FirstPosition") {
            // FirstPosition is clamped into 1 to kMaxLabelsPerSheet. RangeFirst and RangeLast are
            // taken as they are, and SelectedRecords cuts them later.
            s.FirstPosition = std::clamp(r.ReadInteger(), 1, kMaxLabelsPerSheet);
        } else {
            r.SkipValue(); // written by a later version
        }
    }
    r.ReadListEnd();
    return s;
}

} // namespace qm
