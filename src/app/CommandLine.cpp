// Command-line parsing: --home DIR, then the desktop program.
#include "app/CommandLine.h"

#include "platform/Fonts.h"
#include "platform/Home.h"
#include "platform/Rounding.h"
#include "surface/Kqmpanel32.h"

#include <QApplication>
#include <QScrollArea>
#include <QStringList>

#include <cstdio>

namespace qm {
namespace {

// The design surface in a scroll box, at the size of the default label (2.65 × 1 inch).
int RunDesktop(QApplication &app)
{
    QScrollArea box;
    box.setWindowTitle(QStringLiteral("Quillmark"));
    box.setStyleSheet(QStringLiteral("QScrollArea { background: white; border: none; }"));
    auto *holder = new QWidget;
    holder->setStyleSheet(QStringLiteral("background: white;"));
    auto *panel = new TKQuillmarkPanel32(holder, &box);
    panel->setObjectName(QStringLiteral("LabelPanel"));
    panel->move(21, 20);
    panel->resize(static_cast<int>(Round(2.65f * ScreenPPI())), static_cast<int>(Round(1.0f * ScreenPPI())));
    panel->SetDrawOutline(true);
    holder->resize(panel->width() + 42, panel->height() + 40);
    box.setWidget(holder);
    box.resize(640, 400);
    box.show();
    return app.exec();
}

} // namespace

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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    return RunDesktop(app);
}

} // namespace qm
