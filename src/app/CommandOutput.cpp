// The output rule of the subcommands: standard output, or a regular file written whole or not at all.
#include "app/CommandOutput.h"

#include "files/LabelFile.h"
#include "files/Stream.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace qm {

bool IsStandardOutput(const QString &output)
{
    return output == QLatin1String("-");
}

QString CheckOutputPath(const QString &output, const QString &input)
{
    if (IsStandardOutput(output))
        return {};
    if (output.isEmpty())
        return QStringLiteral("No output file given");
    struct stat target {};
    // stat follows links: what counts is the file that would be written
    if (::stat(QFile::encodeName(output).constData(), &target) != 0)
        return {}; // a new name (or a link to one): the temporary file and its renaming will tell if it fails
    if (!S_ISREG(target.st_mode))
        return QStringLiteral("%1 is not a regular file; the output must be a file, a new name or - for standard output")
            .arg(output);
    struct stat source {};
    if (!input.isEmpty() && ::stat(QFile::encodeName(input).constData(), &source) == 0
        && source.st_dev == target.st_dev && source.st_ino == target.st_ino)
        return QStringLiteral("%1 is the file being read; the output must be another file").arg(output);
    return {};
}

void WriteOutput(const QString &output, const std::function<void(QIODevice &device)> &write)
{
    if (!IsStandardOutput(output)) {
        WriteFileThrough(output, write);
        return;
    }
    std::fflush(stdout);
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        throw EFilerError(QStringLiteral("Cannot create file %1").arg(output));
    write(out);
    if (!out.flush() || out.error() != QFileDevice::NoError)
        throw EWriteError(QString::fromLatin1(streammsg::WriteError));
}

void CopyToOutput(const QString &fileName, const QString &output)
{
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly))
        throw EFilerError(QStringLiteral("Cannot open file %1").arg(fileName));
    WriteOutput(output, [&in](QIODevice &device) {
        QByteArray chunk;
        while (!(chunk = in.read(1 << 16)).isEmpty()) {
            if (device.write(chunk) != chunk.size())
                throw EWriteError(QString::fromLatin1(streammsg::WriteError));
        }
        if (in.error() != QFileDevice::NoError)
            throw EReadError(QString::fromLatin1(streammsg::ReadError));
    });
}

} // namespace qm
