// The process-wide registry of classes the object stream can create by name.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>

namespace qm {

// Registers a class and every ancestor below QObject that is not registered yet. Registering a different class
// under a name already taken (compared without regard to case) throws EFilerError "A class named %s already
// exists"; registering the same class again does nothing.
void RegisterClass(const QMetaObject *metaObject);

// The registered class of that name (any letter case), or null.
const QMetaObject *FindClass(const QString &name);

// Every registered class (ancestors included), ordered by name.
QList<const QMetaObject *> RegisteredClasses();

// The class name as the stream writes it: the C++ name without its namespace ("qm::TKPLabel" → "TKPLabel").
QString StreamClassName(const QMetaObject *metaObject);

} // namespace qm
