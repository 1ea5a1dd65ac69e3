// Where the subcommands write: "-" is standard output, a regular file or a new name is written through a
// temporary file beside it, and anything else (a directory, a device, a FIFO) is refused.
#pragma once

#include <QIODevice>
#include <QString>

#include <functional>

namespace qm {

// Whether an output argument names standard output.
bool IsStandardOutput(const QString &output);
// Why the output cannot be written, or empty when it can: it must be "-", a regular file or a new name, and not
// the input file itself (links and other names of the same file included).
QString CheckOutputPath(const QString &output, const QString &input);
// Writes to standard output for "-", else through a temporary file renamed over the target at the end.
// Throws EStreamError ("Cannot create file %s", "Stream write error") when the output cannot be written whole.
void WriteOutput(const QString &output, const std::function<void(QIODevice &device)> &write);
// Copies a finished file to the output as WriteOutput does.
void CopyToOutput(const QString &fileName, const QString &output);

} // namespace qm
