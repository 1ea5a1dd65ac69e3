// Fuzz target: merge data read as CSV/TSV (the first byte chooses the delimiter and the header row), its records
// checked against the limits and every placeholder of a template filled in from them.
#include "files/MergeData.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static const char delimiters[] = {',', ';', '\t', '|'};
    qm::TCsvOptions options;
    options.Delimiter = QLatin1Char(delimiters[data[0] & 3]);
    options.HasHeader = (data[0] & 4) == 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    qm::TMergeTable table;
    QString error;
    if (!qm::ReadCsvBytes(bytes, options, &table, &error)) {
        if (error.isEmpty() || table.RecordCount() != 0)
            std::abort();
        return 0;
    }
    if (table.RecordCount() < 1 || table.RecordCount() > qm::kMaxMergeRecords || table.FieldCount() > qm::kMaxMergeFields
        || table.TextSize() > qm::kMaxMergeTextChars)
        std::abort();
    QString text;
    for (const QString &field : table.Fields())
        text += qm::FieldPlaceholder(field) + QStringLiteral(" $${x} ");
    for (int r = 0; r < table.RecordCount(); ++r) {
        if (table.ValuesIn(r) > table.FieldCount() || table.LineOf(r) < 1)
            std::abort();
        const qm::TMergeRecord record{&table, r};
        qm::ExpandFields(text, &record);
        // a record's values read back as the placeholders name them
        for (int f = 0; f < table.FieldCount() && f < 4; ++f) {
            if (table.FieldIndex(table.Fields()[f]) < 0)
                std::abort();
        }
    }
    // the first values, taken as a design's text, are filled in too
    const qm::TMergeRecord first{&table, 0};
    for (int f = 0; f < table.ValuesIn(0) && f < 8; ++f)
        qm::ExpandFields(table.Value(0, f), &first);
    return 0;
}
