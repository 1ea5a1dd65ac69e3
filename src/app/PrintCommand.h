// The "print" subcommand: sheet printing of a label file into a PDF, without a display.
#pragma once

#include <QString>
#include <QStringList>

namespace qm {

// Runs "print FILE.QM -o OUT.pdf [--pages N] [--positions LIST]" (args are what follows "print"); returns the
// process exit code: 0 done, 1 the file could not be read or printed, 2 a bad command line.
int RunPrintCommand(int argc, char **argv, const QStringList &args);

} // namespace qm
