// libFuzzer target: arbitrary bytes read as an icon file.
#include "imaging/Icon.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Set before QGuiApplication is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because Qt needs argc and argv to stay valid for the application's whole life.
    static int qtArgc = 1;
    static char name[] = "fuzz_icon";
    static char *qtArgv[] = {name, nullptr};
    static QGuiApplication app(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QImage img = qm::ReadIconFile(bytes);
    // A null image is a rejection; any decoded icon must be Format_RGB32.
    if (!img.isNull() && img.format() != QImage::Format_RGB32)
        std::abort();
    return 0;
}
