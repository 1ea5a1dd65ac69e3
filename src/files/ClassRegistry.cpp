// The class registry: registration with ancestors, case-insensitive lookup.
#include "files/ClassRegistry.h"

#include "files/Stream.h"

#include <QHash>
#include <QObject>

#include <algorithm>

namespace qm {

namespace {

QHash<QString, const QMetaObject *> &Registry()
{
    // A function-local static, so the registry exists from its first use by any caller.
    static QHash<QString, const QMetaObject *> registry;
    return registry;
}

} // namespace

QString StreamClassName(const QMetaObject *metaObject)
{
    const QString full = QString::fromLatin1(metaObject->className());
    // Only the part after the last "::" is kept: "a::b::TKPLabel" gives "TKPLabel".
    const qsizetype at = full.lastIndexOf(QLatin1String("::"));
    return at < 0 ? full : full.mid(at + 2);
}

void RegisterClass(const QMetaObject *metaObject)
{
    auto &registry = Registry();
    // Walks the superClass chain up to QObject, which is not registered, so each ancestor is
    // entered under its own name.
    for (const QMetaObject *m = metaObject; m && m != &QObject::staticMetaObject; m = m->superClass()) {
        const QString name = StreamClassName(m);
        // Keys are lower-cased here and in FindClass, which makes the lookup case-insensitive.
        const QString key = name.toLower();
        const auto it = registry.constFind(key);
        if (it == registry.constEnd()) {
            registry.insert(key, m);
            continue;
        }
        // The same meta-object, or one with the same full C++ name, passes silently. A class from
        // another namespace with the same bare name throws.
        if (it.value() != m && QString::fromLatin1(it.value()->className()) != QString::fromLatin1(m->className()))
            throw EFilerError(QString::fromLatin1(streammsg::DuplicateClass).arg(name));
    }
}

const QMetaObject *FindClass(const QString &name)
{
    return Registry().value(name.toLower(), nullptr);
}

QList<const QMetaObject *> RegisteredClasses()
{
    QList<const QMetaObject *> all = Registry().values();
    // Sorted by bare name, with case significant.
    std::sort(all.begin(), all.end(), [](const QMetaObject *a, const QMetaObject *b) {
        return StreamClassName(a) < StreamClassName(b);
    });
    return all;
}

} // namespace qm
