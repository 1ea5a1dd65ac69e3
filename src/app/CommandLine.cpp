// Command-line parsing: --home DIR, then a subcommand or the desktop program (quillmark [FILE.QM]).
#include "app/CommandLine.h"

#include "app/FileCommands.h"
#include "app/Main.h"
#include "app/PrintCommand.h"
#include "app/SingleInstance.h"
#include "app/StartUp.h"
#include "platform/Home.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

// The desktop program: one running instance per program directory; a later start brings it forward and ends.
int RunDesktop(int argc, char **argv, const QStringList &args)
{
    QApplication app(argc, argv);
    if (args.size() > 1) {
        std::fprintf(stderr, "quillmark: one label file at a time (see 'quillmark --help')\n");
        return 2;
    }
    const QString startFile = args.isEmpty() ? QString() : QFileInfo(args.constFirst()).absoluteFilePath();
    SingleInstance instance;
    if (!BeginStartUp(instance, startFile))
        return 0;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    TQMMainScreen window;
    QGuiApplication::restoreOverrideCursor();
    instance.SetActivationHandler([&window](const QString &file) {
        window.BringForward();
        if (!file.isEmpty())
            window.OpenFromAnotherStart(file);
    });
    if (!startFile.isEmpty())
        window.SetStartFile(startFile);
    window.FirstActivation();
    return app.exec();
}

using SubcommandRun = std::function<int(int argc, char **argv, const QStringList &args)>;

struct Subcommand {
    SubcommandRun run;
    const char *usage;              // the arguments after the subcommand's name
    const char *help;               // what it does, one line
    QStringList optionsWithValue;   // options followed by a value
};

// Headless subcommands by name; each gets the arguments after its name.
const std::map<QString, Subcommand> &Subcommands()
{
    static const std::map<QString, Subcommand> commands = {
        {QStringLiteral("print"),
         {RunPrintCommand,
          "FILE.QM -o OUT.pdf|- | --printer NAME [--copies N] [--pages N] [--positions LIST]\n"
          "                        [--data DATA.csv [--records LIST] [--start POSITION]]",
          "print the design over the sheet into a PDF (- for standard output) or on an installed printer;\n"
          "             with --data one label per record of a CSV/TSV file, over as many pages as needed",
          {QStringLiteral("-o"), QStringLiteral("--output"), QStringLiteral("--pages"), QStringLiteral("--positions"),
           QStringLiteral("--printer"), QStringLiteral("--copies"), QStringLiteral("--data"), QStringLiteral("--records"),
           QStringLiteral("--start")}}},
        {QStringLiteral("printers"),
         {RunPrintersCommand, "", "list the installed printers, the default first and marked *", {}}},
        {QStringLiteral("render"),
         {RunRender, "FILE.QM -o OUT.png|- [--zoom Z] [--scale S]",
          "draw the design panel as a PNG picture, S (1 to 4) device pixels per panel pixel",
          {QStringLiteral("-o"), QStringLiteral("--zoom"), QStringLiteral("--scale")}}},
        {QStringLiteral("dump"), {RunDump, "FILE.QM", "print the layout and every object as JSON", {}}},
        {QStringLiteral("convert"),
         {RunConvert, "IN.QM OUT.QM|-", "read a label file and save it back as the program saves it", {}}},
        {QStringLiteral("catalogue"), {RunCatalogue, "", "list the template catalogue, one sheet a line", {}}},
    };
    return commands;
}

bool IsHelpOption(const QString &arg)
{
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

bool IsOption(const QString &arg)
{
    return arg.size() > 1 && arg.startsWith(QLatin1Char('-'));
}

void PrintUsage(std::FILE *out)
{
    std::fprintf(out, "usage: quillmark [--home DIR] [FILE.QM]        the desktop program, opening FILE.QM\n");
    for (const auto &[name, command] : Subcommands())
        std::fprintf(out, "       quillmark %s%s%s\n", qPrintable(name), *command.usage ? " " : "", command.usage);
    std::fprintf(out, "       quillmark --help | --version\n\nSubcommands:\n");
    for (const auto &[name, command] : Subcommands())
        std::fprintf(out, "  %-10s %s\n", qPrintable(name), command.help);
    std::fprintf(out, "\nOptions:\n"
                      "  --home DIR  the program's home folder (settings, scratch files); also $QUILLMARK_HOME\n"
                      "  --help      this text; after a subcommand, that subcommand's usage\n"
                      "  --version   the program's version\n"
                      "\nExit status: 0 done, 1 a bad or missing file, 2 bad arguments.\n");
}

// An option nobody knows, with the hint where to look: exit status 2.
int UnknownOption(const QString &option, const QString &subcommand)
{
    const QString where = subcommand.isEmpty() ? QStringLiteral("quillmark --help")
                                               : QStringLiteral("quillmark %1 --help").arg(subcommand);
    std::fprintf(stderr, "quillmark: unknown option '%s' (see '%s')\n", option.toLocal8Bit().constData(),
                 qPrintable(where));
    return 2;
}

// The first argument that looks like an option but is none of the subcommand's, or an empty string.
QString FirstUnknownOption(const Subcommand &command, const QStringList &args)
{
    for (int i = 0; i < args.size(); ++i) {
        if (command.optionsWithValue.contains(args[i]))
            ++i; // its value may start with '-' ("-o -")
        else if (IsOption(args[i]))
            return args[i];
    }
    return QString();
}

// The subcommands print their own messages only: Qt's start-up remarks ("QStandardPaths: XDG_RUNTIME_DIR not
// set…" when run from cron or a container) and its other warnings are not for their users. A fatal error still
// says what it was.
void QuietQtMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "quillmark: %s\n", message.toLocal8Bit().constData());
}

} // namespace

void PrepareHeadless()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Without a session (as root, from cron, in a container) there is no runtime folder; Qt then makes one and says
// so on stderr at every start. The program makes the same private folder itself, quietly.
static void EnsureRuntimeDir()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray dir = QFile::encodeName(QDir::tempPath()) + "/runtime-" + QByteArray::number(::getuid());
    ::mkdir(dir.constData(), 0700);
    struct stat st {};
    // only a folder of this user's that nobody else may enter
    if (::lstat(dir.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
        && (st.st_mode & 0777) == 0700)
        qputenv("XDG_RUNTIME_DIR", dir);
}

int RunQuillmark(int argc, char **argv)
{
    EnsureRuntimeDir();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--home")) {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "quillmark: --home needs a folder\n");
                return 2;
            }
            SetHomeDir(args[i + 1]);
            args.remove(i, 2);
            --i;
        }
    }
    if (!args.isEmpty()) {
        const auto &commands = Subcommands();
        auto it = commands.find(args.constFirst());
        if (it != commands.end()) {
            const Subcommand &command = it->second;
            const QStringList rest = args.mid(1);
            if (std::any_of(rest.begin(), rest.end(), IsHelpOption)) {
                std::printf("usage: quillmark %s%s%s\n%s\n", qPrintable(it->first), *command.usage ? " " : "",
                            command.usage, command.help);
                return 0;
            }
            const QString unknown = FirstUnknownOption(command, rest);
            if (!unknown.isEmpty())
                return UnknownOption(unknown, it->first);
            qInstallMessageHandler(QuietQtMessages);
            return command.run(argc, argv, rest);
        }
        const QString &first = args.constFirst();
        if (IsHelpOption(first)) {
            PrintUsage(stdout);
            return 0;
        }
        if (first == QLatin1String("--version") || first == QLatin1String("-V")) {
            std::printf("quillmark %s\n", qPrintable(VersionText()));
            return 0;
        }
    }
    // the desktop program takes a file and the options Qt itself reads (which QApplication removes)
    static const QStringList qtOptionsWithValue = {
        QStringLiteral("-platform"), QStringLiteral("-style"), QStringLiteral("-stylesheet"), QStringLiteral("-display"),
        QStringLiteral("-geometry"), QStringLiteral("-qwindowgeometry"), QStringLiteral("-session")};
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        if (qtOptionsWithValue.contains(args[i]))
            ++i;
        else if (args[i] == QLatin1String("-reverse"))
            continue;
        else if (IsOption(args[i]))
            return UnknownOption(args[i], QString());
        else
            files << args[i];
    }
    return RunDesktop(argc, argv, files);
}

} // namespace qm
