// Merge fields: a table of records read from a data file, one record as a text object sees it while printing,
// and the filling in of ${Field Name} placeholders.
//
// A caption may hold ${Field Name}; with a record, the placeholder becomes the record's value of that field (empty
// when the record has no such field or a shorter row). Dollars before a brace pair up: "$${" is a literal "${",
// "$$${Name}" a dollar followed by the value. "${", "${}" and a "${" without its "}" on the same line stay as
// typed, as does every "$" not followed by "{". Without a record the text shows exactly as typed.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace qm {

// Field names and records of values. Every value is kept in one block of text, so a table of many records costs
// little more than its characters.
class TMergeTable {
public:
    // The field names in column order (from the header row, or "Field 1", "Field 2", ...).
    const QStringList &Fields() const { return fields_; }
    int FieldCount() const { return int(fields_.size()); }
    int RecordCount() const { return int(recordStarts_.size()); }
    bool IsEmpty() const { return recordStarts_.empty(); }
    // The column of a field name: the exact name first, then the name ignoring case; -1 when there is none.
    int FieldIndex(QStringView name) const;
    // The value of a field (column from 0) of a record (from 0); empty for a column past the record's end.
    QStringView ValueView(int record, int field) const;
    QString Value(int record, int field) const { return ValueView(record, field).toString(); }
    // The number of values the record's row really held (rows may be ragged).
    int ValuesIn(int record) const;
    // The line of the data file the record begins on (from 1).
    int LineOf(int record) const;
    // Characters held by all values together.
    qsizetype TextSize() const { return text_.size(); }

    // Building (the data file reader): the field names, then each record's values in turn.
    void SetFields(const QStringList &fields);
    void BeginRecord(int line);
    void AddValue(QStringView value);
    void Clear();

private:
    QStringList fields_;
    QHash<QString, int> exact_;
    QHash<QString, int> folded_;
    QString text_;
    std::vector<std::uint32_t> valueStarts_;  // start of each value in text_, plus one end mark per record
    std::vector<std::uint32_t> recordStarts_; // index into valueStarts_ of each record's first value
    std::vector<int> lines_;
};

// One record of a table, as the text objects of a printed label fill in their fields.
struct TMergeRecord {
    const TMergeTable *Table = nullptr;
    int Index = -1;
    // The value of a field by name; empty when there is no such field. *found tells whether the table has it.
    QString Value(QStringView field, bool *found = nullptr) const;
};

// A stretch of a text that filling in replaces: a placeholder, or dollars before a brace that stand for half as
// many. From and Length (and NameFrom, NameLength of a placeholder's name) count characters of the text.
struct TFieldSpan {
    qsizetype From = 0;
    qsizetype Length = 0;
    qsizetype Dollars = 0;     // literal dollars the stretch begins with
    bool IsField = false;
    qsizetype NameFrom = 0;
    qsizetype NameLength = 0;
};
// The stretches, in order (for a formatted text that is filled in place, such as a rich text document).
std::vector<TFieldSpan> FieldSpans(QStringView text);
// What one stretch becomes: its literal dollars, then the field's value from the record.
QString FieldSpanText(QStringView text, const TFieldSpan &span, const TMergeRecord *record);

// The text with every placeholder filled in from the record; without a record, the text as typed.
QString ExpandFields(const QString &text, const TMergeRecord *record);
// Whether the text holds at least one placeholder.
bool HasFieldPlaceholders(const QString &text);
// The field names the text's placeholders name, each once, in order of first appearance.
QStringList FieldNamesIn(const QString &text);
// The placeholder that names a field, for inserting into a text: "${" + name + "}".
QString FieldPlaceholder(const QString &fieldName);

} // namespace qm
