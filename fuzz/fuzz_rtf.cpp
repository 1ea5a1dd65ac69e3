// libFuzzer target: arbitrary bytes read as RTF; what was read is written back, read again and painted, and
// every step must end cleanly.
#include "platform/RecordingCanvas.h"
#include "richtext/Rtf.h"
#include "richtext/WPRichText.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char name[] = "fuzz_rtf";
    static char *qtArgv[] = {name, nullptr};
    static QGuiApplication app(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    qm::TWPRichText engine;
    engine.LoadRtf(bytes);
    const QByteArray written = engine.SaveRtf();
    QTextDocument again;
    if (!qm::ReadRtf(written, again).Ok)
        __builtin_trap(); // what we write must always read
    // the label's own page: 190 × 33 pixels at 96 per inch
    engine.SetPage({2850, 495, 0, 0, 0, 0});
    engine.SetZoom(100);
    qm::RecordingCanvas canvas(190, 33);
    engine.PaintFirstPage(canvas, 0, 0, 190, 33);
    return 0;
}
