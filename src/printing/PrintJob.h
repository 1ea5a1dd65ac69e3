// A whole print job without a window: a label file loaded into a hidden panel and printed into a PDF file.
#pragma once

#include <QString>

namespace qm {

struct TPrintJob {
    QString Input;          // the label file
    QString Output;         // the PDF file
    int Pages = 1;
    QString Positions;      // position numbers from 1 ("1,4,7-9"); empty for every position
};

// Loads the file into a hidden panel at zoom 1.0, resets its counters and runs the sheet-printing loop into the
// PDF with the fine-tuning of the settings file. False with a message in *error when the file cannot be read,
// the positions do not fit the sheet or the PDF cannot be written; *badPositions tells the positions apart.
bool PrintLabelFileToPdf(const TPrintJob &job, QString *error, bool *badPositions = nullptr, int *labels = nullptr);

} // namespace qm
