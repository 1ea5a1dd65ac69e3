// A panel stand-in for the label file tests: holds objects in child order and nothing else.
#pragma once

#include "objects/KGraphc.h"

#include <QObject>

// Keeps the added objects in the order they were added. Every selection, redraw and clipboard call
// does nothing, and the host reports a fixed size of 254 × 96 at zoom 1.
class FakeLabelHost : public QObject, public qm::LabelHost {
public:
    explicit FakeLabelHost(QObject *parent = nullptr) : QObject(parent) {}
    // The list is copied and cleared before deletion. Each object's `destroyed` handler then calls
    // `removeOne` on the empty member list rather than on the list being deleted from.
    ~FakeLabelHost() override
    {
        const auto objects = objects_;
        objects_.clear();
        qDeleteAll(objects);
    }

    QObject *HostObject() override { return this; }
    QList<qm::TKGraphicControl *> Objects() const override { return objects_; }
    void AddObject(qm::TKGraphicControl *object) override
    {
        // The host takes ownership and drops its entry when the object is destroyed. An object
        // deleted elsewhere therefore never leaves a dangling pointer in `Objects()`.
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
    // Duplication always fails with `nullptr`.
    qm::TKGraphicControl *DuplicateObject(qm::TKGraphicControl *) override { return nullptr; }
    void RehookObjects() override {}

private:
    QList<qm::TKGraphicControl *> objects_;
};
