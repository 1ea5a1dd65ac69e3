// Merge fields: the table of records, one record's values by name, and the filling in of placeholders.
#include "objects/MergeFields.h"

namespace qm {
namespace {

bool EndsName(QChar c)
{
    return c == QLatin1Char('}') || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator
           || c == QChar::LineSeparator;
}

// Walks the stretches of a text that filling in replaces, in order.
template <typename Visit>
void ScanFields(QStringView text, Visit visit)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    // a scan that found no closing brace up to here need not run again for a later "${" before it
    qsizetype unclosedUntil = -1;
    while (i < n) {
        if (text[i] != QLatin1Char('$')) {
            ++i;
            continue;
        }
        qsizetype run = i;
        while (run < n && text[run] == QLatin1Char('$'))
            ++run;
        const qsizetype dollars = run - i;
        if (run >= n || text[run] != QLatin1Char('{')) {
            i = run; // dollars not before a brace are plain text
            continue;
        }
        // before a brace, each pair of dollars is one literal dollar; an odd one left over opens a field
        TFieldSpan span;
        span.From = i;
        span.Dollars = dollars / 2;
        if (dollars % 2 == 0) {
            span.Length = dollars; // the brace stays as a literal one
            visit(span);
            i = run + 1;
            continue;
        }
        qsizetype close = run + 1;
        if (close <= unclosedUntil) {
            i = run + 1;
            continue;
        }
        while (close < n && !EndsName(text[close]))
            ++close;
        if (close >= n || text[close] != QLatin1Char('}') || close == run + 1) {
            // no name or no closing brace on the line: the text stays as typed
            if (close >= n || text[close] != QLatin1Char('}'))
                unclosedUntil = close;
            i = run + 1;
            continue;
        }
        span.Length = close + 1 - i;
        span.IsField = true;
        span.NameFrom = run + 1;
        span.NameLength = close - run - 1;
        visit(span);
        i = close + 1;
    }
}

} // namespace

int TMergeTable::FieldIndex(QStringView name) const
{
    const QString key = name.trimmed().toString();
    auto it = exact_.constFind(key);
    if (it != exact_.constEnd())
        return it.value();
    auto folded = folded_.constFind(key.toCaseFolded());
    return folded != folded_.constEnd() ? folded.value() : -1;
}

QStringView TMergeTable::ValueView(int record, int field) const
{
    if (record < 0 || record >= RecordCount() || field < 0 || field >= ValuesIn(record))
        return {};
    const std::size_t at = recordStarts_[std::size_t(record)] + std::size_t(field);
    const std::uint32_t from = valueStarts_[at];
    const std::uint32_t to = valueStarts_[at + 1];
    return QStringView(text_).mid(from, to - from);
}

int TMergeTable::ValuesIn(int record) const
{
    if (record < 0 || record >= RecordCount())
        return 0;
    const std::size_t first = recordStarts_[std::size_t(record)];
    const std::size_t next = std::size_t(record) + 1 < recordStarts_.size() ? recordStarts_[std::size_t(record) + 1]
                                                                          : valueStarts_.size();
    // each record ends in one end mark
    return int(next - first) - 1;
}

int TMergeTable::LineOf(int record) const
{
    return record >= 0 && record < RecordCount() ? lines_[std::size_t(record)] : 0;
}

void TMergeTable::SetFields(const QStringList &fields)
{
    fields_ = fields;
    exact_.clear();
    folded_.clear();
    // a name given twice answers with its first column
    for (int i = 0; i < fields_.size(); ++i) {
        const QString key = fields_[i].trimmed();
        if (!exact_.contains(key))
            exact_.insert(key, i);
        const QString folded = key.toCaseFolded();
        if (!folded_.contains(folded))
            folded_.insert(folded, i);
    }
}

void TMergeTable::BeginRecord(int line)
{
    recordStarts_.push_back(std::uint32_t(valueStarts_.size()));
    lines_.push_back(line);
    valueStarts_.push_back(std::uint32_t(text_.size())); // the end mark of the (so far empty) record
}

void TMergeTable::AddValue(QStringView value)
{
    // the record's end mark becomes the value's start; a new end mark follows it
    text_.append(value);
    valueStarts_.push_back(std::uint32_t(text_.size()));
}

void TMergeTable::Clear()
{
    *this = TMergeTable();
}

QString TMergeRecord::Value(QStringView field, bool *found) const
{
    const int column = Table ? Table->FieldIndex(field) : -1;
    if (found)
        *found = column >= 0;
    return column >= 0 ? Table->Value(Index, column) : QString();
}

QString ExpandFields(const QString &text, const TMergeRecord *record)
{
    if (!record || !text.contains(QLatin1Char('$')))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype done = 0;
    const QStringView view(text);
    ScanFields(view, [&](const TFieldSpan &span) {
        out.append(view.mid(done, span.From - done));
        out.append(QString(span.Dollars, QLatin1Char('$')));
        if (span.IsField && record->Table)
            out.append(record->Table->ValueView(record->Index,
                                                record->Table->FieldIndex(view.mid(span.NameFrom, span.NameLength))));
        done = span.From + span.Length;
    });
    out.append(view.mid(done));
    return out;
}

std::vector<TFieldSpan> FieldSpans(QStringView text)
{
    std::vector<TFieldSpan> spans;
    ScanFields(text, [&](const TFieldSpan &span) { spans.push_back(span); });
    return spans;
}

QString FieldSpanText(QStringView text, const TFieldSpan &span, const TMergeRecord *record)
{
    QString out(span.Dollars, QLatin1Char('$'));
    if (span.IsField && record && record->Table)
        out.append(record->Table->ValueView(record->Index,
                                            record->Table->FieldIndex(text.mid(span.NameFrom, span.NameLength))));
    return out;
}

bool HasFieldPlaceholders(const QString &text)
{
    if (!text.contains(QLatin1String("${")))
        return false;
    bool any = false;
    ScanFields(text, [&](const TFieldSpan &span) { any = any || span.IsField; });
    return any;
}

QStringList FieldNamesIn(const QString &text)
{
    QStringList names;
    const QStringView view(text);
    ScanFields(view, [&](const TFieldSpan &span) {
        if (span.IsField) {
            const QString name = view.mid(span.NameFrom, span.NameLength).trimmed().toString();
            if (!names.contains(name))
                names << name;
        }
    });
    return names;
}

QString FieldPlaceholder(const QString &fieldName)
{
    return QStringLiteral("${") + fieldName + QLatin1Char('}');
}

} // namespace qm
