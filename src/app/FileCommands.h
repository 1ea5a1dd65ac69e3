// The headless label-file subcommands: dump (the design as JSON) and convert (read and save back).
#pragma once

#include <QStringList>

namespace qm {

// quillmark dump FILE.QM: the layout record and every object with its streamed properties, as JSON on stdout.
int RunDump(int argc, char **argv, const QStringList &args);
// quillmark convert IN.QM OUT.QM: reads a label file and writes it back as the main window saves it.
int RunConvert(int argc, char **argv, const QStringList &args);

} // namespace qm
