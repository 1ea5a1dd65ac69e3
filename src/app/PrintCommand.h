// The "print" and "printers" subcommands: sheet printing into a PDF or on a printer, and the installed printers.
#pragma once

#include <QString>
#include <QStringList>

namespace qm {

// Runs "print FILE.QM -o OUT.pdf [--pages N] [--positions LIST]" or "print FILE.QM --printer NAME [--copies N]
// [--pages N] [--positions LIST]" (args are what follows "print"); returns the process exit code: 0 done (on a
// printer: the spooler accepted the job), 1 the file could not be read or printed, 2 a bad command line.
int RunPrintCommand(int argc, char **argv, const QStringList &args);
// Runs "printers": the installed printers one a line, the default first and marked "*"; 1 without a spooler.
int RunPrintersCommand(int argc, char **argv, const QStringList &args);

} // namespace qm
