// libFuzzer target: arbitrary bytes read as a label file onto a hidden design panel; every failure must be a
// stream error.
#include "files/LabelFile.h"
#include "richtext/WPRichText.h"
#include "surface/Kqmpanel32.h"

#include <QApplication>
#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char name[] = "fuzz_labelfile";
    static char *qtArgv[] = {name, nullptr};
    static QApplication app(qtArgc, qtArgv);
    qm::RegisterLabelClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    QWidget form;
    qm::AddMasterRichText(&form);
    auto *panel = new qm::TKQuillmarkPanel32(&form, &form);
    qm::TLabelLayout layout;
    try {
        qm::TKLabelObjectFiler().ReadLabelFile(&buf, &form, *panel, layout);
    } catch (const qm::EStreamError &) {
        // the expected outcome for damaged input
    }
    return 0;
}
