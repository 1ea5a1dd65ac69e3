// The "print" subcommand: sheet printing of a label file into a PDF, without a display.
#include "app/PrintCommand.h"

#include "app/CommandLine.h"
#include "printing/PrintJob.h"

#include <QApplication>

#include <cstdio>

namespace qm {
namespace {

constexpr const char *kUsage = "usage: quillmark print FILE.QM -o OUT.pdf [--pages N] [--positions LIST]\n";

void Complain(const QString &text)
{
    std::fprintf(stderr, "quillmark print: %s\n", text.toLocal8Bit().constData());
}

struct PrintArgs {
    QString input;
    QString output;
    int pages = 1;
    QString positions;
    bool positionsGiven = false;
};

// Reads the arguments after "print"; false (with a message on stderr) when they are not usable.
bool ParseArgs(const QStringList &args, PrintArgs &out)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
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
            if (!ok || out.pages < 1 || out.pages > 9999) {
                Complain(QStringLiteral("--pages must be a number from 1 to 9999"));
                return false;
            }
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
    if (out.input.isEmpty() || out.output.isEmpty()) {
        std::fputs(kUsage, stderr);
        return false;
    }
    return true;
}

} // namespace

int RunPrintCommand(int argc, char **argv, const QStringList &args)
{
    PrintArgs parsed;
    if (!ParseArgs(args, parsed))
        return 2;
    PrepareHeadless();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    TPrintJob job;
    job.Input = parsed.input;
    job.Output = parsed.output;
    job.Pages = parsed.pages;
    job.Positions = parsed.positionsGiven ? parsed.positions : QString();
    if (parsed.positionsGiven && parsed.positions.trimmed().isEmpty()) {
        Complain(QStringLiteral("Need at least one label selected"));
        return 2;
    }
    QString error;
    bool badPositions = false;
    if (!PrintLabelFileToPdf(job, &error, &badPositions)) {
        Complain(error);
        return badPositions ? 2 : 1;
    }
    return 0;
}

} // namespace qm
