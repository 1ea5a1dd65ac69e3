// libFuzzer target: arbitrary bytes read as a label file onto a panel stand-in; every failure must be a stream error.
#include "files/ClassRegistry.h"
#include "files/LabelFile.h"
#include "objects/KGraphc.h"
#include "objects/Klines.h"
#include "objects/Klshapes.h"
#include "objects/Kpclabel.h"
#include "objects/Kplabel.h"

#include <QApplication>
#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

// Holds objects in child order, as the design panel does, without a window.
class ListHost : public QObject, public qm::LabelHost {
public:
    ~ListHost() override
    {
        const auto objects = objects_;
        objects_.clear();
        qDeleteAll(objects);
    }
    QObject *HostObject() override { return this; }
    QList<qm::TKGraphicControl *> Objects() const override { return objects_; }
    void AddObject(qm::TKGraphicControl *object) override
    {
        object->setParent(this);
        objects_.append(object);
        connect(object, &QObject::destroyed, this, [this, object] { objects_.removeOne(object); });
    }
    void BringObjectToFront(qm::TKGraphicControl *) override {}
    void SendObjectToBack(qm::TKGraphicControl *) override {}
    int HostWidth() const override { return 254; }
    int HostHeight() const override { return 96; }
    float HostZoom() const override { return 1.0f; }
    bool IsPrinting() const override { return false; }
    void FireLabelChanged() override {}
    void PostRefitRequest() override {}
    void InvalidateRect(const qm::TRect &) override {}
    void InvalidateAll() override {}
    bool IsSelected(const qm::TKGraphicControl *) const override { return false; }
    int SelectionCount() const override { return 0; }
    void AddToSelection(qm::TKGraphicControl *) override {}
    void RemoveFromSelection(qm::TKGraphicControl *) override {}
    void ClearSelection() override {}
    TColor GripColor() const override { return qm::clBlack; }
    TColor GripSecondaryColor() const override { return qm::clGray; }
    void ObjectClipboard(qm::TKGraphicControl *, ClipKind) override {}
    qm::TKGraphicControl *DuplicateObject(qm::TKGraphicControl *) override { return nullptr; }
    void RehookObjects() override {}

private:
    QList<qm::TKGraphicControl *> objects_;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char name[] = "fuzz_labelfile";
    static char *qtArgv[] = {name, nullptr};
    static QApplication app(qtArgc, qtArgv);
    qm::RegisterClass(&qm::TKLineShape::staticMetaObject);
    qm::RegisterClass(&qm::TKLabelShapes::staticMetaObject);
    qm::RegisterClass(&qm::TKPLabel::staticMetaObject);
    qm::RegisterClass(&qm::TKCounterLabel::staticMetaObject);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    QObject form;
    ListHost host;
    host.setParent(&form);
    qm::TLabelLayout layout;
    try {
        qm::TKLabelObjectFiler().ReadLabelFile(&buf, &form, host, layout);
    } catch (const qm::EStreamError &) {
        // the expected outcome for damaged input
    }
    return 0;
}
