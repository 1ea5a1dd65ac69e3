// Object records: writing an object's properties by reflection, reading records back into new objects.
//
// What an object declares, beside its Q_PROPERTYs (stream order = meta-object order, QObject's own skipped):
//   Q_CLASSINFO("default:<Prop>", "<value>")   declared default; the value is not written when equal
//                                              (decimal integer, enumeration identifier, "false"/"true",
//                                              a set as decimal bit mask); no default = always written
//   Q_CLASSINFO("type:<Prop>", "TColor")       integer written as a colour identifier when it has a name
//   Q_CLASSINFO("type:<Prop>", "TCursor")      the same with the cursor names
//   Q_CLASSINFO("type:<Prop>", "Single")       a double held in single precision
//   Q_CLASSINFO("stored:<Prop>", "<Method>")   written only when the Q_INVOKABLE bool Method() says so
//                                              ("false" never); STORED false in Q_PROPERTY works as well
// A property whose type is a pointer to a QObject is a nested persistent object: its properties are written in
// place as "<Prop>.<Name>", and a nested object that implements DefinedProperties adds "<Prop>.Strings" or
// "<Prop>.Data". Objects that implement Persistent are told while they load and get AfterLoad() at the end.
#pragma once

#include "files/Stream.h"

#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

// The classic cursor identifiers (crDefault 0 … crHandPoint −21, crSizeAll −22).
std::optional<QString> CursorToIdent(int cursor);
std::optional<int> IdentToCursor(const QString &ident);

// A valid component name: a letter or "_" first, then letters, digits and "_".
bool IsValidIdent(const QString &name);

// Writes the streamed properties of an object, names prefixed by `prefix` (e.g. "Font.").
void WriteProperties(TWriter &writer, const QObject *object, const QString &prefix = QString());
// Class name, object name, properties, stEnd, no children, stEnd.
void WriteObjectRecord(TWriter &writer, const QObject *object);
// The signature "TPF0", then the object's record.
void WriteRootObject(TWriter &writer, const QObject *object);
// A value written in place of what an object's own top-level property holds (nullopt: the object's own).
using PropertyValueSource = std::function<std::optional<QVariant>(const QObject *object, const QMetaProperty &property)>;
// The same as WriteRootObject, with the values of top-level properties taken from `values` where it gives one.
void WriteRootObject(TWriter &writer, const QObject *object, const PropertyValueSource &values);

// Reads object records from a TReader, creating objects of registered classes with the given owner.
class TObjectReader {
public:
    TObjectReader(TReader &reader, QObject *owner);

    // Called with each object just created, before its name is assigned (e.g. to put it on a panel). An object
    // left without a Qt parent afterwards is given the owner as parent.
    std::function<void(QObject *object)> OnCreated;
    // Called with each new object and the name read; the handler may change the name.
    std::function<void(QObject *object, QString &name)> OnSetName;
    // Whether another component of the owner already carries the name (asked once per object, just before a
    // non-empty name is assigned); by default the owner's Qt descendants are searched.
    std::function<bool(const QObject *object, const QString &name)> NameInUse;
    // Label objects have no child objects: a record that holds one is refused ("… holds a child object …").
    // When this is set, children are read instead (as Qt children of their holder) and handed over here.
    std::function<void(QObject *holder, QObject *child)> OnChild;

    // Until the next byte is stEnd (not consumed): signature, record, proc(object). Then resolves references
    // and calls AfterLoad() on every created object in creation order. On a failure the object being read is
    // destroyed, completed objects stay (no longer loading, without AfterLoad) and the error is thrown on.
    void ReadComponents(const std::function<void(QObject *object)> &proc = {});
    // One object record (no signature); the caller owns the result.
    QObject *ReadComponent();
    // One property of an object (name and value), failures wrapped as "Error reading …".
    void ReadProperty(QObject *object);

    TReader &Reader() { return reader_; }

private:
    QObject *ReadComponentAt(QObject *parent, int depth);
    void ReadPropertyValue(QObject *object, const QMetaProperty &p);
    bool NameTaken(const QObject *self, const QString &name) const;
    void ResolveReferences();

    struct Reference {
        QPointer<QObject> object;
        QMetaProperty property;
        QString name;
    };
    TReader &reader_;
    QObject *owner_;
    std::vector<QPointer<QObject>> created_;
    std::vector<Reference> references_;
};

} // namespace qm
