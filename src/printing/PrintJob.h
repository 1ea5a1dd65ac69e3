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
    // Merge data: a data file to print one label per record from instead of the design's own (empty: the
    // design's merge source, if it has one); the records counted from 1 ("1-100,250"; empty: the design's
    // choice) and the first position (0: the design's).
    QString Data;
    QString Records;
    int StartPosition = 0;
};

// Loads the file into a hidden panel at zoom 1.0, resets its counters and runs the sheet-printing loop into the
// PDF or on the printer with the fine-tuning of the settings file; a printer's job is sent when this returns
// true (the spooler has accepted it). False with a message in *error when the file cannot be read, the positions
// do not fit the sheet, the PDF cannot be written or the printer cannot take the job; *badPositions tells the
// positions apart.
// With merge data (the job's or the design's), one label per selected record over as many pages as needed; a data
// file that cannot be read, a bad record list or start position fail with a message (*badPositions is set for a
// bad list or position).
bool PrintLabelFile(const TPrintJob &job, QString *error, bool *badPositions = nullptr, int *labels = nullptr,
                    int *pages = nullptr);

} // namespace qm
