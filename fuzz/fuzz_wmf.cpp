// libFuzzer target: arbitrary bytes played as a placeable Windows metafile, recorded and replayed onto a small bitmap.
#include "imaging/MetafilePlayer.h"
#include "platform/QPainterCanvas.h"

#include <QGuiApplication>
#include <QPainter>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char name[] = "fuzz_wmf";
    static char *qtArgv[] = {name, nullptr};
    static QGuiApplication app(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (bytes.size() >= 44 && bytes.mid(40, 4) == " EMF")
        return 0; // the other target plays these
    qm::Metafile list;
    if (!qm::RecordMetafile(bytes, list))
        return 0;
    QImage img(48, 48, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    qm::QPainterCanvas canvas(&painter, 96, 96);
    list.Play(canvas, qm::TRect{0, 0, 48, 48});
    return 0;
}
