// The "print" and "printers" subcommands: sheet printing of a label file into a PDF or on a printer, without a
// display, and the list of installed printers.
#include "app/PrintCommand.h"

#include "app/CommandLine.h"
#include "app/CommandOutput.h"
#include "files/Stream.h"
#include "printing/PrintJob.h"
#include "printing/Spooler.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

namespace qm {
namespace {

// Printed whole when the command line names no label file or no destination; the lines show the
// file form, the printer form, and the merge options that take the place of --pages.
constexpr const char *kUsage =
    "usage: quillmark print FILE.QM -o OUT.pdf|- [--pages N] [--positions LIST]\n"
    "       quillmark print FILE.QM --printer NAME [--copies N] [--pages N] [--positions LIST]\n"
    "       merge data: [--data DATA.csv] [--records LIST] [--start POSITION] instead of --pages\n";

// Every complaint of the subcommand goes to stderr with the command's name in front, in the local
// 8-bit encoding.
void Complain(const QString &text)
{
    std::fprintf(stderr, "quillmark print: %s\n", text.toLocal8Bit().constData());
}

// The *Given flags tell an option written with its default value apart from one left out, which
// the cross-checks in ParseArgs and the positions checks need; pages and copies start at 1 and
// start at 0 when --start is not given.
struct PrintArgs {
    QString input;
    QString output;
    int pages = 1;
    QString positions;
    bool positionsGiven = false;
    QString printer;
    int copies = 1;
    bool copiesGiven = false;
    bool pagesGiven = false;
    QString data;
    QString records;
    int start = 0;
};

// Reads the arguments after "print"; false (with a message on stderr) when they are not usable.
bool ParseArgs(const QStringList &args, PrintArgs &out)
{
    // Options and the one label file may come in any order; a lone "-" fails the option test below
    // (size() > 1) and is taken as the label file.
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // value takes the next argument by advancing i, so the loop never sees it as an option; it
        // fails when the option is the last word, as in "print a.qm -o".
        auto value = [&](QString *v) {
            if (i + 1 >= args.size()) {
                Complain(a + QStringLiteral(" needs a value"));
                return false;
            }
            *v = args[++i];
            return true;
        };
        if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
            if (!value(&out.output))
                return false;
        } else if (a == QLatin1String("--pages")) {
            QString v;
            if (!value(&v))
                return false;
            bool ok = false;
            out.pages = v.toInt(&ok);
            // A word that is not a number, such as "ten", and a number outside 1 to 9999 get the
            // same message.
            if (!ok || out.pages < 1 || out.pages > 9999) {
                Complain(QStringLiteral("--pages must be a number from 1 to 9999"));
                return false;
            }
            out.pagesGiven = true;
        } else if (a == QLatin1String("--data")) {
            if (!value(&out.data))
                return false;
            if (out.data.isEmpty()) {
                Complain(QStringLiteral("--data needs a data file"));
                return false;
            }
        } else if (a == QLatin1String("--records")) {
            if (!value(&out.records))
                return false;
            // A value of spaces only counts as empty.
            if (out.records.trimmed().isEmpty()) {
                Complain(QStringLiteral("--records needs record numbers such as 1-100,250"));
                return false;
            }
        } else if (a == QLatin1String("--start")) {
            QString v;
            if (!value(&v))
                return false;
            bool ok = false;
            out.start = v.toInt(&ok);
            // Accepted positions run from 1 to 501 inclusive.
            if (!ok || out.start < 1 || out.start > 501) {
                Complain(QStringLiteral("--start must be a label position from 1"));
                return false;
            }
        } else if (a == QLatin1String("--printer")) {
            if (!value(&out.printer))
                return false;
            if (out.printer.isEmpty()) {
                Complain(QStringLiteral("--printer needs a printer's name"));
                return false;
            }
        } else if (a == QLatin1String("--copies")) {
            QString v;
            if (!value(&v))
                return false;
            bool ok = false;
            out.copies = v.toInt(&ok);
            if (!ok || out.copies < 1 || out.copies > 999) {
                Complain(QStringLiteral("--copies must be a number from 1 to 999"));
                return false;
            }
            out.copiesGiven = true;
        } else if (a == QLatin1String("--positions")) {
            if (!value(&out.positions))
                return false;
            out.positionsGiven = true;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            Complain(QStringLiteral("unknown option ") + a);
            return false;
        } else if (out.input.isEmpty()) {
            out.input = a;
        } else {
            Complain(QStringLiteral("more than one label file given"));
            return false;
        }
    }
    // These cross-checks run after every argument is read, so the order of the options on the line
    // does not matter.
    if (!out.output.isEmpty() && !out.printer.isEmpty()) {
        Complain(QStringLiteral("-o and --printer cannot be given together: print into a file or on a printer"));
        return false;
    }
    if (out.pagesGiven && !out.data.isEmpty()) {
        Complain(QStringLiteral("--pages cannot be given with --data: the records decide the pages"));
        return false;
    }
    if (out.copiesGiven && out.printer.isEmpty()) {
        Complain(QStringLiteral("--copies goes with --printer"));
        return false;
    }
    // A missing file or destination prints the usage rather than a single complaint.
    if (out.input.isEmpty() || (out.output.isEmpty() && out.printer.isEmpty())) {
        std::fputs(kUsage, stderr);
        return false;
    }
    return true;
}

// Whether a PDF file was written to its end: the writer's last act is the end-of-file marker.
bool PdfComplete(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16)
        return false;
    // Only the last 16 bytes are read, and the marker may sit anywhere in them, so a line ending
    // after it still counts; a file shorter than 16 bytes counts as unfinished.
    f.seek(f.size() - 16);
    return f.read(16).contains("%%EOF");
}

// Prints on an installed printer; the job has been accepted by the spooler when this answers 0.
int PrintOnPrinter(const PrintArgs &parsed)
{
    // A --positions given but blank is refused with exit code 2 before any job is built.
    if (parsed.positionsGiven && parsed.positions.trimmed().isEmpty()) {
        Complain(QStringLiteral("Need at least one label selected"));
        return 2;
    }
    TPrintJob job;
    job.Input = parsed.input;
    job.Pages = parsed.pages;
    job.Positions = parsed.positions;
    job.Printer = parsed.printer;
    job.Copies = parsed.copies;
    job.Data = parsed.data;
    job.Records = parsed.records;
    job.StartPosition = parsed.start;
    QString error;
    bool badPositions = false;
    // badPositions separates a position list the job could not use, a command-line error (2), from
    // a file that could not be read or printed (1).
    if (!PrintLabelFile(job, &error, &badPositions)) {
        Complain(error);
        return badPositions ? 2 : 1;
    }
    return 0;
}

} // namespace

int RunPrintersCommand(int argc, char **argv, const QStringList &args)
{
    if (!args.isEmpty()) {
        std::fputs("usage: quillmark printers\n", stderr);
        return 2;
    }
    // An error from SpoolerPrinters is printed and gives exit code 1, before any line is printed.
    QVector<TSpoolerPrinter> printers;
    QString error;
    if (!SpoolerPrinters(&printers, &error)) {
        std::fprintf(stderr, "quillmark printers: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    // one printer a line, the default first and marked with "*"; a stopped or rejecting queue says so
    for (const TSpoolerPrinter &p : printers) {
        // For a default printer "Office" whose queue is stopped the line is "* Office (stopped)";
        // other printers begin with two spaces so the names line up.
        QString line = (p.Default ? QStringLiteral("* ") : QStringLiteral("  ")) + p.Name;
        if (p.Stopped)
            line += QStringLiteral(" (stopped)");
        if (!p.Accepting)
            line += QStringLiteral(" (not accepting jobs)");
        std::printf("%s\n", line.toLocal8Bit().constData());
    }
    return 0;
}

int RunPrintCommand(int argc, char **argv, const QStringList &args)
{
    PrintArgs parsed;
    if (!ParseArgs(args, parsed))
        return 2;
    // The output path is checked only when printing into a file, and before QApplication is
    // constructed, so a refused path ends with exit code 2 without starting the application.
    const QString refused = parsed.printer.isEmpty() ? CheckOutputPath(parsed.output, parsed.input) : QString();
    if (!refused.isEmpty()) {
        Complain(refused);
        return 2;
    }
    // Called before the QApplication below is constructed.
    PrepareHeadless();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    // the PDF is made aside and only a finished one reaches the output, so a failed or killed print never leaves
    // a truncated file in its place
    if (!parsed.printer.isEmpty())
        return PrintOnPrinter(parsed);
    // The scratch folder and the PDF in it are removed when scratch goes out of scope, on every
    // return below.
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/quillmark-print-XXXXXX"));
    if (!scratch.isValid()) {
        Complain(QStringLiteral("Cannot create file %1").arg(scratch.path()));
        return 1;
    }
    TPrintJob job;
    job.Input = parsed.input;
    job.Output = scratch.filePath(QStringLiteral("print.pdf"));
    job.Pages = parsed.pages;
    // Without --positions the job gets an empty list.
    job.Positions = parsed.positionsGiven ? parsed.positions : QString();
    job.Data = parsed.data;
    job.Records = parsed.records;
    job.StartPosition = parsed.start;
    if (parsed.positionsGiven && parsed.positions.trimmed().isEmpty()) {
        Complain(QStringLiteral("Need at least one label selected"));
        return 2;
    }
    QString error;
    bool badPositions = false;
    if (!PrintLabelFile(job, &error, &badPositions)) {
        Complain(error);
        return badPositions ? 2 : 1;
    }
    // A PDF lacking its end marker is reported as a write error through the same catch as a
    // failure of CopyToOutput, both giving exit code 1.
    try {
        if (!PdfComplete(job.Output))
            throw EWriteError(QString::fromLatin1(streammsg::WriteError));
        // Only a PDF that passed the check is copied to the name given with -o.
        CopyToOutput(job.Output, parsed.output);
    } catch (const std::exception &e) {
        Complain(QString::fromUtf8(e.what()));
        return 1;
    }
    return 0;
}

} // namespace qm
