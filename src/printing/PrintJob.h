// A whole print job without a window: a label file loaded into a hidden panel and printed into a PDF file or on
// an installed printer.
#pragma once

#include <QString>

namespace qm {

struct TPrintJob {
    QString Input;          // the label file
    QString Output;         // the PDF file
    int Pages = 1;
    QString Positions;      // position numbers from 1 ("1,4,7-9"); empty for every position
    QString Printer;        // an installed printer to print on instead of the PDF file; empty for the file
    int Copies = 1;         // copies the spooler makes of a job on a printer
};

// Loads the file into a hidden panel at zoom 1.0, resets its counters and runs the sheet-printing loop into the
// PDF or on the printer with the fine-tuning of the settings file; a printer's job is sent when this returns
// true (the spooler has accepted it). False with a message in *error when the file cannot be read, the positions
// do not fit the sheet, the PDF cannot be written or the printer cannot take the job; *badPositions tells the
// positions apart.
bool PrintLabelFile(const TPrintJob &job, QString *error, bool *badPositions = nullptr, int *labels = nullptr);

} // namespace qm
