// Command-line parsing: --home DIR, then a subcommand or the desktop program (quillmark [FILE.QM]).
#include "app/CommandLine.h"

#include "app/FileCommands.h"
#include "app/Main.h"
#include "app/PrintCommand.h"
#include "app/SingleInstance.h"
#include "app/StartUp.h"
#include "platform/Home.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <map>

namespace qm {
namespace {

// The desktop program: one running instance per program directory; a later start brings it forward and ends.
int RunDesktop(int argc, char **argv, const QStringList &args)
{
    QApplication app(argc, argv);
    if (args.size() > 1) {
        std::fprintf(stderr, "usage: quillmark [--home DIR] [FILE.QM]\n");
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

using Subcommand = std::function<int(int argc, char **argv, const QStringList &args)>;

// Headless subcommands by name; each gets the arguments after its name.
const std::map<QString, Subcommand> &Subcommands()
{
    static const std::map<QString, Subcommand> commands = {
        {QStringLiteral("dump"), RunDump},
        {QStringLiteral("convert"), RunConvert},
        {QStringLiteral("render"), RunRender},
        {QStringLiteral("catalogue"), RunCatalogue},
        {QStringLiteral("print"), RunPrintCommand},
    };
    return commands;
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

int RunQuillmark(int argc, char **argv)
{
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
            qInstallMessageHandler(QuietQtMessages);
            return it->second(argc, argv, args.mid(1));
        }
    }
    return RunDesktop(argc, argv, args);
}

} // namespace qm
