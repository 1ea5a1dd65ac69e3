// Object records: property reflection over the meta-object, writing and reading with the classic encodings.
#include "files/ObjectStream.h"

#include "files/ClassRegistry.h"
#include "platform/Color.h"
#include "platform/Holders.h"
#include "platform/Persistent.h"

#include <QHash>
#include <QMetaEnum>
#include <QSet>
#include <QVariant>

#include <cmath>
#include <cstring>
#include <memory>

namespace qm {

namespace {

// Limits nesting in both directions. The writer stops silently past this depth. The reader fails
// with InvalidImage.
constexpr int kMaxChildDepth = 16;

struct CursorName {
    int value;
    const char *name;
};

// The writer uses the first name of a value; crSize is an older alias of crSizeAll.
constexpr CursorName kCursors[] = {
    {0, "crDefault"}, {-1, "crNone"}, {-2, "crArrow"}, {-3, "crCross"}, {-4, "crIBeam"}, {-22, "crSizeAll"},
    {-6, "crSizeNESW"}, {-7, "crSizeNS"}, {-8, "crSizeNWSE"}, {-9, "crSizeWE"}, {-10, "crUpArrow"},
    {-11, "crHourGlass"}, {-12, "crDrag"}, {-13, "crNoDrop"}, {-14, "crHSplit"}, {-15, "crVSplit"},
    {-16, "crMultiDrag"}, {-17, "crSQLWait"}, {-18, "crNo"}, {-19, "crAppStart"}, {-20, "crHelp"},
    {-21, "crHandPoint"}, {-22, "crSize"},
};

// Integer properties whose values may be written as an identifier rather than a number, as chosen
// by a class's "type" class info.
enum class IntMap { None, Color, Cursor };

// [[noreturn]] lets callers follow a failed check with no return statement.
[[noreturn]] void Fail(const char *message)
{
    throw EReadError(QString::fromLatin1(message));
}

// The class info key is the kind and the property name joined by a colon. An absent key gives a
// null QByteArray, which DefaultOf uses to tell "no default" from an empty text.
QByteArray ClassInfo(const QMetaObject *mo, const char *kind, const char *property)
{
    const QByteArray key = QByteArray(kind) + ':' + property;
    const int i = mo->indexOfClassInfo(key.constData());
    return i < 0 ? QByteArray() : QByteArray(mo->classInfo(i).value());
}

// MapOf reads the class info on each call. The writer caches the result in WrittenProperty, while
// ReadPropertyValue looks it up every time.
IntMap MapOf(const QMetaObject *mo, const char *property)
{
    const QByteArray t = ClassInfo(mo, "type", property);
    if (t == "TColor")
        return IntMap::Color;
    if (t == "TCursor")
        return IntMap::Cursor;
    return IntMap::None;
}

bool IsSingle(const QMetaObject *mo, const char *property)
{
    return ClassInfo(mo, "type", property) == "Single";
}

bool IsObjectPointer(const QMetaProperty &p)
{
    return p.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

// Null when the variant is invalid or is not a QObject pointer. Otherwise it is the stored
// pointer, which may itself be null.
QObject *ObjectValue(const QObject *object, const QMetaProperty &p)
{
    const QVariant v = p.read(object);
    if (!v.isValid() || !v.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return nullptr;
    return *static_cast<QObject *const *>(v.constData());
}

bool IsInteger(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool IsChar(int typeId)
{
    return typeId == QMetaType::QChar || typeId == QMetaType::Char;
}

// The raw integer inside an enumeration or set value, whatever its storage size.
qint64 RawInt(const QVariant &v)
{
    const qsizetype size = v.metaType().sizeOf();
    const void *d = v.constData();
    switch (size) {
    case 1: return *static_cast<const qint8 *>(d);
    case 2: return *static_cast<const qint16 *>(d);
    case 4: return *static_cast<const qint32 *>(d);
    case 8: return *static_cast<const qint64 *>(d);
    default: return 0;
    }
}

// The value is cut to the type's size. For other sizes the variant keeps its default-constructed
// value.
QVariant FromRawInt(QMetaType type, qint64 value)
{
    QVariant v(type);
    void *d = v.data();
    switch (type.sizeOf()) {
    case 1: *static_cast<qint8 *>(d) = static_cast<qint8>(value); break;
    case 2: *static_cast<qint16 *>(d) = static_cast<qint16>(value); break;
    case 4: *static_cast<qint32 *>(d) = static_cast<qint32>(value); break;
    case 8: *static_cast<qint64 *>(d) = value; break;
    default: break;
    }
    return v;
}

// The value of an enumeration key, compared without regard to case.
std::optional<int> EnumValue(const QMetaEnum &e, const QString &name)
{
    for (int i = 0; i < e.keyCount(); ++i) {
        if (name.compare(QLatin1String(e.key(i)), Qt::CaseInsensitive) == 0)
            return e.value(i);
    }
    return std::nullopt;
}

// The set member whose bit is `bit`, or null.
const char *SetMemberName(const QMetaEnum &e, int bit)
{
    for (int i = 0; i < e.keyCount(); ++i) {
        if (static_cast<quint32>(e.value(i)) == (1u << bit))
            return e.key(i);
    }
    return nullptr;
}

// A property's declared default, as the integer the property holds.
std::optional<qint64> DefaultOf(const QMetaObject *mo, const QMetaProperty &p)
{
    const QByteArray text = ClassInfo(mo, "default", p.name());
    if (text.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (ok)
        return n;
    if (text.compare("false", Qt::CaseInsensitive) == 0)
        return 0;
    if (text.compare("true", Qt::CaseInsensitive) == 0)
        return 1;
    if (p.isEnumType()) {
        if (auto v = EnumValue(p.enumerator(), QString::fromLatin1(text)))
            return *v;
    }
    if (auto c = IdentToColor(QString::fromLatin1(text)))
        return *c;
    if (auto c = IdentToCursor(QString::fromLatin1(text)))
        return *c;
    if (text.size() == 1)
        return static_cast<unsigned char>(text[0]);
    return std::nullopt;
}

// The streamed properties in stream order: first place of every name, attributes of the most derived one.
std::vector<QMetaProperty> StreamProperties(const QMetaObject *mo)
{
    std::vector<QMetaProperty> out;
    QSet<QByteArray> seen;
    for (int i = QObject::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i) {
        const QByteArray name = mo->property(i).name();
        if (seen.contains(name))
            continue;
        seen.insert(name);
        out.push_back(mo->property(mo->indexOfProperty(name.constData())));
    }
    return out;
}

// A published property by name, compared without regard to case; QObject's own are not published here.
std::optional<QMetaProperty> FindProperty(const QObject *object, const QString &name)
{
    const QMetaObject *mo = object->metaObject();
    // Scanning from the highest index down finds a subclass's redeclaration first. QObject's range
    // is not searched, so objectName reads as an unknown property.
    for (int i = mo->propertyCount() - 1; i >= QObject::staticMetaObject.propertyCount(); --i) {
        const QMetaProperty p = mo->property(i);
        if (name.compare(QLatin1String(p.name()), Qt::CaseInsensitive) == 0)
            return p;
    }
    return std::nullopt;
}

// The value becomes an identifier when the map has a name for it, and otherwise a 32-bit integer.
void WriteIntegerProperty(TWriter &w, qint64 value, IntMap map)
{
    if (map == IntMap::Color) {
        if (auto id = ColorToIdent(static_cast<TColor>(value))) {
            w.WriteIdent(*id);
            return;
        }
    } else if (map == IntMap::Cursor) {
        if (auto id = CursorToIdent(static_cast<int>(value))) {
            w.WriteIdent(*id);
            return;
        }
    }
    w.WriteInteger(static_cast<std::int32_t>(value));
}

// Nothing is written without data. The name carries the same prefix as the properties, and
// ReadProperty matches it by the last part of the path against DefinedName.
void WriteDefined(TWriter &w, const DefinedProperties &d, const QString &prefix)
{
    if (!d.HasData())
        return;
    w.WriteStr(prefix + d.DefinedName());
    if (d.DefinedKind() == DefinedProperties::Kind::StringList) {
        w.WriteListBegin();
        for (const QString &line : d.DefinedLines())
            w.WriteString(line);
        w.WriteListEnd();
    } else {
        w.WriteBinary(d.DefinedBytes());
    }
}

// What the writer needs of a class's streamed property, looked up once per class.
struct WrittenProperty {
    QMetaProperty property;
    // storedRule holds the raw "stored" class info text for the property.
    QByteArray storedRule; // null or "true": stored; "false": never; otherwise the method that says
    std::optional<qint64> def;
    IntMap map = IntMap::None;
    bool single = false;
};

// The streamed properties of a class with their declarations; classes are static, so this is kept for good.
const std::vector<WrittenProperty> &WrittenProperties(const QMetaObject *mo)
{
    // QHash moves its values when it grows. Keeping each vector behind a shared_ptr keeps the
    // returned reference valid after later classes are added.
    static QHash<const QMetaObject *, std::shared_ptr<const std::vector<WrittenProperty>>> plans;
    auto it = plans.constFind(mo);
    if (it == plans.constEnd()) {
        auto plan = std::make_shared<std::vector<WrittenProperty>>();
        for (const QMetaProperty &p : StreamProperties(mo))
            plan->push_back({p, ClassInfo(mo, "stored", p.name()), DefaultOf(mo, p), MapOf(mo, p.name()),
                             IsSingle(mo, p.name())});
        it = plans.insert(mo, std::move(plan));
    }
    return *it.value();
}

// The Q_PROPERTY STORED flag is checked first, then the class info rule. If invoking the named
// method fails, stored keeps its starting value, true.
bool IsStored(const QObject *object, const WrittenProperty &w)
{
    if (!w.property.isStored())
        return false;
    const QByteArray &rule = w.storedRule;
    if (rule.isNull() || rule == "true")
        return true;
    if (rule == "false")
        return false;
    bool stored = true;
    QMetaObject::invokeMethod(const_cast<QObject *>(object), rule.constData(), Qt::DirectConnection,
                              Q_RETURN_ARG(bool, stored));
    return stored;
}

void WritePropertiesAt(TWriter &w, const QObject *object, const QString &prefix, int depth,
                       const PropertyValueSource *values = nullptr)
{
    // Past the limit the object's properties are left out, and so are the properties of everything
    // under it.
    if (depth > kMaxChildDepth)
        return; // a cycle of nested objects
    const QMetaObject *mo = object->metaObject();
    for (const WrittenProperty &written : WrittenProperties(mo)) {
        const QMetaProperty &p = written.property;
        if (!IsStored(object, written))
            continue;
        const QString name = prefix + QLatin1String(p.name());
        // An object pointer property writes its target's properties under the prefix "name.". The
        // depth grows, and the value source is not passed down, so nested values are always read
        // from the objects themselves.
        if (IsObjectPointer(p)) {
            if (const QObject *nested = ObjectValue(object, p))
                WritePropertiesAt(w, nested, name + QLatin1Char('.'), depth + 1);
            continue;
        }
        // This test comes after the nested case, so the target of a read-only object pointer is
        // still written.
        if (!p.isWritable())
            continue;
        std::optional<QVariant> given;
        // The value source may give a value to write in place of the property's own. An empty
        // optional falls back to reading the property.
        if (values && *values)
            given = (*values)(object, p);
        const QVariant v = given ? *given : p.read(object);
        const int type = p.metaType().id();
        const std::optional<qint64> &def = written.def;
        if (p.isFlagType()) {
            const auto mask = static_cast<quint32>(RawInt(v));
            if (def && static_cast<quint32>(*def) == mask)
                continue;
            QStringList members;
            const QMetaEnum e = p.enumerator();
            for (int bit = 0; bit < 32; ++bit) {
                if (mask & (1u << bit)) {
                    if (const char *m = SetMemberName(e, bit))
                        members.append(QLatin1String(m));
                }
            }
            w.WriteStr(name);
            w.WriteSet(members);
        } else if (p.isEnumType()) {
            const qint64 value = RawInt(v);
            if (def && *def == value)
                continue;
            // An enumeration value that has a key is written as an identifier, and otherwise as a
            // raw integer.
            const char *key = p.enumerator().valueToKey(static_cast<int>(value));
            w.WriteStr(name);
            if (key)
                w.WriteIdent(QLatin1String(key));
            else
                w.WriteInteger(static_cast<std::int32_t>(value));
        } else if (type == QMetaType::Bool) {
            const bool value = v.toBool();
            if (def && (*def != 0) == value)
                continue;
            w.WriteStr(name);
            w.WriteBoolean(value);
        } else if (IsInteger(type)) {
            const qint64 value = v.toLongLong();
            if (def && *def == value)
                continue;
            w.WriteStr(name);
            WriteIntegerProperty(w, value, written.map);
        } else if (type == QMetaType::Double || type == QMetaType::Float) {
            // Single and float values are rounded to float precision before writing. Zero is
            // skipped whatever default is declared.
            long double value = v.toDouble();
            if (type == QMetaType::Float || written.single)
                value = static_cast<float>(value);
            if (value == 0)
                continue;
            w.WriteStr(name);
            w.WriteFloat(value);
        } else if (type == QMetaType::QString) {
            const QString value = v.toString();
            // An empty string is never written.
            if (value.isEmpty())
                continue;
            w.WriteStr(name);
            w.WriteString(value);
        } else if (IsChar(type)) {
            // A char property is widened as an unsigned byte, so bytes above 127 keep their code.
            const QChar value = type == QMetaType::QChar ? v.value<QChar>() : QChar(static_cast<uchar>(v.value<char>()));
            if (def && *def == value.unicode())
                continue;
            w.WriteStr(name);
            w.WriteChar(value);
        }
        // other types are not streamed
    }
    // Defined properties follow the declared ones. Nested objects reach this with their "name."
    // prefix too.
    if (const auto *d = dynamic_cast<const DefinedProperties *>(object))
        WriteDefined(w, *d, prefix);
}

// An object as messages name it: its name, or its class name when it has none.
QString DisplayName(const QObject *object)
{
    return object->objectName().isEmpty() ? StreamClassName(object->metaObject()) : object->objectName();
}

} // namespace

std::optional<QString> CursorToIdent(int cursor)
{
    // The table is scanned in order and the first entry with the value is taken.
    for (const CursorName &c : kCursors) {
        if (c.value == cursor)
            return QString::fromLatin1(c.name);
    }
    return std::nullopt;
}

std::optional<int> IdentToCursor(const QString &ident)
{
    // Both names for a shared value read back, compared without regard to case.
    for (const CursorName &c : kCursors) {
        if (ident.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    }
    return std::nullopt;
}

// Accepts ASCII letters, underscore and digits, with no digit first. "Label1" passes, while
// "1Label" and "my-label" are refused.
bool IsValidIdent(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!(alpha || (i > 0 && digit)))
            return false;
    }
    return true;
}

void WriteProperties(TWriter &writer, const QObject *object, const QString &prefix)
{
    WritePropertiesAt(writer, object, prefix, 0);
}

// The record is the class name, the object name, the properties and their end marker, then an
// empty children list and its end marker. ReadComponentAt reads the same sequence.
void WriteObjectRecord(TWriter &writer, const QObject *object)
{
    writer.WriteStr(StreamClassName(object->metaObject()));
    writer.WriteStr(object->objectName());
    WriteProperties(writer, object);
    writer.WriteListEnd();
    writer.WriteListEnd(); // objects are written without children
}

// Each top-level record is preceded by a signature, because ReadComponents reads one before each
// component.
void WriteRootObject(TWriter &writer, const QObject *object)
{
    writer.WriteSignature();
    WriteObjectRecord(writer, object);
}

// This is the record of WriteObjectRecord, written inline so the value source reaches
// WritePropertiesAt.
void WriteRootObject(TWriter &writer, const QObject *object, const PropertyValueSource &values)
{
    writer.WriteSignature();
    writer.WriteStr(StreamClassName(object->metaObject()));
    writer.WriteStr(object->objectName());
    WritePropertiesAt(writer, object, QString(), 0, &values);
    writer.WriteListEnd();
    writer.WriteListEnd();
}

// ---- TObjectReader ----

TObjectReader::TObjectReader(TReader &reader, QObject *owner) : reader_(reader), owner_(owner) {}

// A NameInUse callback replaces the default search. The new object is already a descendant of
// owner_ at this point, so the search has to skip self.
bool TObjectReader::NameTaken(const QObject *self, const QString &name) const
{
    if (NameInUse)
        return NameInUse(self, name);
    if (!owner_)
        return false;
    const auto all = owner_->findChildren<QObject *>();
    for (const QObject *o : all) {
        if (o != self && o->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Reads one top-level component after each signature until the list ends. If anything throws, the
// loading flag is cleared on every object made so far and the error is passed on. References are
// then left unresolved and AfterLoad is not called.
void TObjectReader::ReadComponents(const std::function<void(QObject *object)> &proc)
{
    created_.clear();
    references_.clear();
    try {
        while (!reader_.EndOfList()) {
            reader_.ReadSignature();
            QObject *object = ReadComponentAt(nullptr, 0);
            if (proc)
                proc(object);
        }
    } catch (...) {
        for (const auto &o : created_) {
            if (auto *p = dynamic_cast<Persistent *>(o.data()))
                p->SetLoading(false);
        }
        throw;
    }
    // References are resolved only once every component exists, so a property may name an object
    // read later.
    ResolveReferences();
    // The loop runs over a copy, so it does not depend on created_ staying unchanged while
    // AfterLoad runs.
    const auto loaded = created_;
    for (const auto &o : loaded) {
        if (auto *p = dynamic_cast<Persistent *>(o.data())) {
            // Objects finish in the order they were completed, which puts children before their
            // parent. Each one leaves the loading state just before its AfterLoad.
            p->SetLoading(false);
            p->AfterLoad();
        }
    }
}

QObject *TObjectReader::ReadComponent()
{
    // Unlike ReadComponents, this reads no signature, resolves no references and calls no
    // AfterLoad.
    return ReadComponentAt(nullptr, 0);
}

QObject *TObjectReader::ReadComponentAt(QObject *parent, int depth)
{
    if (depth > kMaxChildDepth)
        Fail(streammsg::InvalidImage);
    // A value of 0xF0 or above before the class name is a prefix byte. Only its 0x02 bit is acted
    // on, by reading and discarding a child position.
    if (reader_.NextValue() >= 0xF0) {
        const std::uint8_t prefix = reader_.ReadByte();
        if (prefix & 0x02)
            reader_.ReadInteger(); // child position: objects are appended in stream order
    }
    const QString className = reader_.ReadStr();
    QString name = reader_.ReadStr();

    const QMetaObject *mo = FindClass(className);
    // A class that is not registered, or that has no invokable constructor taking a QObject
    // pointer, is reported as ClassNotFound.
    QObject *created = mo ? mo->newInstance(Q_ARG(QObject *, owner_)) : nullptr;
    if (!created)
        throw EReadError(QString::fromLatin1(streammsg::ClassNotFound).arg(className));
    // The unique_ptr deletes the object if anything below throws, which also takes it out of its
    // parent.
    std::unique_ptr<QObject> object(created);
    auto *persistent = dynamic_cast<Persistent *>(created);
    if (persistent)
        persistent->SetLoading(true);
    // A child goes under its parent, and a top-level object is handed to OnCreated. Whatever is
    // still without a parent goes under owner_.
    if (parent)
        created->setParent(parent);
    else if (OnCreated)
        OnCreated(created);
    if (!created->parent() && owner_)
        created->setParent(owner_);

    if (OnSetName)
        OnSetName(created, name);
    // Empty names skip both checks, so any number of objects may be unnamed.
    if (!name.isEmpty() && !IsValidIdent(name))
        throw EReadError(QString::fromLatin1(streammsg::InvalidName).arg(name));
    if (!name.isEmpty() && NameTaken(created, name))
        throw EReadError(QString::fromLatin1(streammsg::DuplicateName).arg(name));
    created->setObjectName(name);

    // Properties are read until their end marker, and ReadValue consumes the marker.
    while (!reader_.EndOfList())
        ReadProperty(created);
    reader_.ReadValue();
    while (!reader_.EndOfList()) {
        if (!OnChild) {
            // refused before anything is made of it; the class name says what was there
            if (reader_.NextValue() >= 0xF0 && (reader_.ReadByte() & 0x02))
                reader_.ReadInteger();
            const QString childClass = reader_.ReadStr();
            throw EReadError(QStringLiteral("%1 holds a child object (%2); label objects have none")
                                 .arg(DisplayName(created), childClass));
        }
        QObject *child = ReadComponentAt(created, depth + 1);
        OnChild(created, child);
    }
    reader_.ReadValue();

    // Ownership is released only after the whole record, children included, has been read.
    QObject *done = object.release();
    created_.push_back(done);
    return done;
}

void TObjectReader::ReadProperty(QObject *object)
{
    QString path;
    try {
        path = reader_.ReadStr();
    } catch (const EStreamError &e) {
        // the name itself is cut short: say what was being read rather than show an empty name
        throw EReadError(QStringLiteral("Error reading a property name of %1: %2").arg(DisplayName(object), e.Message()));
    }
    try {
        // Every part but the last must name an object pointer property with a non-null value.
        // Example: "A.B" writes B on the object held by A.
        const QStringList parts = path.split(QLatin1Char('.'));
        QObject *target = object;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            const auto p = FindProperty(target, parts[i]);
            QObject *nested = p && IsObjectPointer(*p) ? ObjectValue(target, *p) : nullptr;
            if (!nested)
                Fail(streammsg::InvalidPropertyPath);
            target = nested;
        }
        const QString &last = parts.last();
        // A declared property is tried first, then the defined one, and otherwise the value is
        // skipped and UnknownProperty is raised.
        if (const auto p = FindProperty(target, last)) {
            if (!p->isWritable())
                Fail(streammsg::ReadOnlyProperty);
            ReadPropertyValue(target, *p);
            return;
        }
        auto *defined = dynamic_cast<DefinedProperties *>(target);
        if (defined && last.compare(defined->DefinedName(), Qt::CaseInsensitive) == 0) {
            if (defined->DefinedKind() == DefinedProperties::Kind::StringList) {
                reader_.ReadListBegin();
                QStringList lines;
                while (!reader_.EndOfList())
                    lines.append(reader_.ReadString());
                reader_.ReadListEnd();
                defined->SetDefinedLines(lines);
            } else {
                // An empty message means the bytes were accepted.
                const QString refused = defined->SetDefinedBytes(reader_.ReadBinary());
                if (!refused.isEmpty())
                    throw EReadError(refused);
            }
            return;
        }
        reader_.SkipValue();
        Fail(streammsg::UnknownProperty);
    } catch (const EStreamError &e) {
        throw EReadError(QString::fromLatin1(streammsg::PropertyError).arg(DisplayName(object), path, e.Message()));
    }
}

void TObjectReader::ReadPropertyValue(QObject *object, const QMetaProperty &p)
{
    const QMetaObject *mo = object->metaObject();
    const int type = p.metaType().id();
    QVariant value;
    if (p.isFlagType()) {
        const QMetaEnum e = p.enumerator();
        quint32 mask = 0;
        // Every set member must be a key of the enumeration, and the members' values are ORed
        // together.
        for (const QString &member : reader_.ReadSet()) {
            const auto v = EnumValue(e, member);
            if (!v)
                Fail(streammsg::InvalidPropertyValue);
            mask |= static_cast<quint32>(*v);
        }
        value = FromRawInt(p.metaType(), static_cast<qint32>(mask));
    } else if (p.isEnumType()) {
        const auto v = EnumValue(p.enumerator(), reader_.ReadIdent());
        if (!v)
            Fail(streammsg::InvalidPropertyValue);
        value = FromRawInt(p.metaType(), *v);
    } else if (type == QMetaType::Bool) {
        // Booleans are read as the identifiers True or False, in any case.
        const QString id = reader_.ReadIdent();
        if (id.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            value = true;
        else if (id.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            value = false;
        else
            Fail(streammsg::InvalidPropertyValue);
    } else if (IsInteger(type)) {
        const IntMap map = MapOf(mo, p.name());
        qint64 n;
        // A color or cursor identifier is accepted only when the stream holds an identifier.
        // Otherwise an integer is read.
        if (map != IntMap::None && reader_.NextValue() == stIdent) {
            const QString id = reader_.ReadIdent();
            std::optional<qint64> v;
            if (map == IntMap::Color) {
                if (auto c = IdentToColor(id))
                    v = *c;
            } else if (auto c = IdentToCursor(id)) {
                v = *c;
            }
            if (!v)
                Fail(streammsg::InvalidPropertyValue);
            n = *v;
        } else {
            n = reader_.ReadInteger();
        }
        value = QVariant::fromValue(n);
        // The 64-bit value is converted to the property's own integer type before it is written.
        value.convert(p.metaType());
    } else if (type == QMetaType::Double || type == QMetaType::Float) {
        // Single properties are rounded to float precision, as the writer rounds them.
        const long double f = reader_.ReadFloat();
        if (!std::isfinite(f))
            Fail(streammsg::InvalidPropertyValue); // no object holds infinities or NaN
        if (type == QMetaType::Float)
            value = static_cast<float>(f);
        else
            value = IsSingle(mo, p.name()) ? static_cast<double>(static_cast<float>(f)) : static_cast<double>(f);
    } else if (type == QMetaType::QString) {
        value = reader_.ReadString();
    } else if (IsChar(type)) {
        const QChar c = reader_.ReadChar();
        // QChar::toLatin1 gives 0 for characters above U+00FF.
        value = type == QMetaType::QChar ? QVariant(c) : QVariant::fromValue(static_cast<char>(c.toLatin1()));
    } else if (IsObjectPointer(p)) {
        // Nil gives a null pointer. An identifier is queued for ResolveReferences. Any other value
        // is skipped and refused.
        const TValueType tag = reader_.NextValue();
        if (tag == stNil) {
            reader_.ReadValue();
            value = QVariant(p.metaType()); // a null pointer of the property's type
        } else if (tag == stIdent) {
            references_.push_back({object, p, reader_.ReadIdent()});
            return;
        } else {
            reader_.SkipValue();
            Fail(streammsg::InvalidPropertyValue);
        }
    } else {
        reader_.SkipValue();
        Fail(streammsg::InvalidPropertyValue);
    }
    // A property that refuses the value fails the read.
    if (!p.write(object, value))
        Fail(streammsg::InvalidPropertyValue);
}

// Only the text after the last dot is matched, without regard to case, against all of owner_'s
// descendants. The search stops at the first match by name, so a match of the wrong class leaves
// the property as it was. Without an owner nothing resolves.
void TObjectReader::ResolveReferences()
{
    for (const Reference &r : references_) {
        if (!r.object || !owner_)
            continue;
        const QString name = r.name.section(QLatin1Char('.'), -1);
        const auto all = owner_->findChildren<QObject *>();
        for (QObject *o : all) {
            if (o->objectName().compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const QMetaObject *want = r.property.metaType().metaObject();
            if (want && o->metaObject()->inherits(want))
                r.property.write(r.object, QVariant(r.property.metaType(), &o));
            break;
        }
    }
    references_.clear();
}

} // namespace qm
