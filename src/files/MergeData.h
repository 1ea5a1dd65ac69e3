// Mail merge data: the CSV/TSV reader, the data source a design keeps, the choice of records, and the source's
// block in a label file.
#pragma once

#include "objects/MergeFields.h"

#include <QByteArray>
#include <QChar>
#include <QIODevice>
#include <QString>

#include <vector>

namespace qm {

class TReader;
class TWriter;

// How a data file is read.
struct TCsvOptions {
    QChar Delimiter = QLatin1Char(','); // ',' ';' '\t' '|' or any other character but a quote or a line break
    bool HasHeader = true;              // the first row names the fields; else "Field 1", "Field 2", ...
    friend bool operator==(const TCsvOptions &, const TCsvOptions &) = default;
};

// What the reader holds to: beyond these a file is refused with a message naming the line.
inline constexpr int kMaxMergeFields = 1000;            // columns of one row
inline constexpr int kMaxMergeRecordChars = 1 << 20;    // characters of one row (its line breaks included)
inline constexpr qsizetype kMaxMergeTextChars = 64 << 20; // characters of all values together
inline constexpr int kMaxMergeRecords = 1000000;

// Reads delimited text (RFC 4180: fields in double quotes may hold the delimiter, line breaks and doubled quotes;
// rows end in CRLF, LF or CR) into a table. The bytes are UTF-8, with or without a byte order mark, or
// Windows-1252 when they are not valid UTF-8. Rows shorter than the header are kept as they are (their missing
// values read as empty); blank lines are skipped; NUL bytes are dropped. A quote inside an unquoted field is kept
// as a character. UTF-16 with a byte order mark is read too. A device that cannot seek (a pipe) is read as UTF-8.
// False, with a message naming the line in *error, for a quote that is never closed, a row longer or wider than
// the limits above, or a file without a record.
bool ReadCsv(QIODevice &device, const TCsvOptions &options, TMergeTable *table, QString *error);
bool ReadCsvBytes(const QByteArray &bytes, const TCsvOptions &options, TMergeTable *table, QString *error);
// The same from a file; "Cannot open file %s" when it cannot be read.
bool ReadCsvFile(const QString &fileName, const TCsvOptions &options, TMergeTable *table, QString *error);
// A delimiter for a file: tab for ".tsv" and ".tab" names; otherwise whichever of tab, semicolon, comma and bar
// occurs most often outside quotes in the first line of the sample (comma when none does).
QChar GuessDelimiter(const QString &fileName, const QByteArray &sample);

// Which records of the data are printed.
enum class TMergeSelection { All, Range, Ticked };

// The data source a design keeps in its label file.
struct TMergeSource {
    // The data file: relative to the label file's folder when it lies in it or below it, else absolute (a new
    // design that has no folder yet keeps it absolute). Empty: the design has no merge data.
    QString FileName;
    TCsvOptions Options;
    TMergeSelection Selection = TMergeSelection::All;
    int RangeFirst = 1;         // records counted from 1, the header row not counted
    int RangeLast = 1;
    QString Ticked;             // the ticked records as a list counted from 1, "1-3,7"
    int FirstPosition = 1;      // the label position (from 1, row by row) the first record goes on

    bool IsSet() const { return !FileName.isEmpty(); }
    friend bool operator==(const TMergeSource &, const TMergeSource &) = default;
};

// The data file's absolute path: FileName taken against the label file's folder (the current folder when the
// design has no file yet).
QString MergeDataPath(const TMergeSource &source, const QString &labelFileName);
// The name to keep for a data file: relative when it lies in the label file's folder or below it, else absolute.
QString StoredMergeFileName(const QString &dataPath, const QString &labelFileName);
// The source with its FileName made absolute against the label file (what a print scratch file carries).
TMergeSource WithAbsolutePath(TMergeSource source, const QString &labelFileName);

// Reads the source's data file into a table; false with a message naming the file (and the line) in *error.
bool LoadMergeData(const TMergeSource &source, const QString &labelFileName, TMergeTable *table, QString *error);

// The records (from 0, in order) a source selects from a table of recordCount records: every one, the range
// (cut to the table's end), or the ticked ones. False with a message for a range or list that selects none.
bool SelectedRecords(const TMergeSource &source, int recordCount, std::vector<int> *records, QString *error);
// Record numbers counted from 1 ("1-100,250") into indices from 0 in the order given; numbers past recordCount
// are refused. False with a message for text that is not such a list or selects nothing.
bool ParseRecordList(const QString &list, int recordCount, std::vector<int> *records, QString *error);
// The shortest list text for indices from 0: "1-3,7".
QString RecordListText(const std::vector<int> &records);

// The merge block that follows the layout record in a label file: stList, the ident "QuillmarkMerge", the
// block's version, then pairs of a name and a value, stEnd. Texts are UTF-8; names a reader does not know are
// skipped, so later versions can add to it.
void WriteMergeBlock(TWriter &writer, const TMergeSource &source);
// Reads a merge block; a damaged one is a read error.
TMergeSource ReadMergeBlock(TReader &reader);

} // namespace qm
