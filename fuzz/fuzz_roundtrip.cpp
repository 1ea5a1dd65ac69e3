// libFuzzer target: a label file read, saved as the main window saves it (the panel at the label's size, objects
// outside it dropped), read back and saved again; the two saves must be the same bytes, and a saved file must
// always read back.
#include "files/LabelFile.h"
#include "objects/KGraphc.h"
#include "surface/Kqmpanel32.h"
#include "surface/PanelLayout.h"

#include <QApplication>
#include <QBuffer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Reads a label file onto a fresh hidden panel and saves it as the main window does; nothing (and the reason in
// *error) when the bytes are not a label file.
std::optional<QByteArray> ReadAndSave(const QByteArray &bytes, QString *error = nullptr)
{
    QByteArray in = bytes;
    QBuffer source(&in);
    source.open(QIODevice::ReadOnly);
    QWidget form;
    auto *panel = new qm::TKQuillmarkPanel32(&form, &form);
    qm::TLabelLayout layout;
    try {
        qm::TKLabelObjectFiler().ReadLabelFile(&source, &form, *panel, layout);
    } catch (const qm::EStreamError &e) {
        if (error)
            *error = e.Message();
        return std::nullopt;
    }
    const qm::TLabelLayout held = qm::PrepareSave(*panel, layout);
    // the reader gives every object the first free "Component" name whatever the file says, so the names a save
    // writes after objects were dropped (Component1 alone) come back as others (Component0): compared as the
    // reader will name them
    int number = 0;
    for (qm::TKGraphicControl *object : panel->Objects())
        object->setObjectName(QStringLiteral("Component%1").arg(number++));
    QByteArray out;
    QBuffer target(&out);
    target.open(QIODevice::WriteOnly);
    qm::TKLabelObjectFiler::WriteLabelFile(&target, *panel, held);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char name[] = "fuzz_roundtrip";
    static char *qtArgv[] = {name, nullptr};
    static QApplication app(qtArgc, qtArgv);
    qm::RegisterLabelClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto first = ReadAndSave(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (!first)
        return 0;
    QString error;
    const auto second = ReadAndSave(*first, &error);
    if (!second) {
        std::fprintf(stderr, "a saved label file does not read back: %s\n", error.toLocal8Bit().constData());
        std::abort();
    }
    if (*second != *first) {
        qsizetype at = 0;
        while (at < first->size() && at < second->size() && first->at(at) == second->at(at))
            ++at;
        std::fprintf(stderr,
                     "a saved label file saves differently once read back (%lld and %lld bytes), from byte %lld:\n"
                     "  first  %s\n  second %s\n",
                     static_cast<long long>(first->size()), static_cast<long long>(second->size()),
                     static_cast<long long>(at), first->mid(at, 24).toHex(' ').constData(),
                     second->mid(at, 24).toHex(' ').constData());
        std::abort();
    }
    return 0;
}
