// Writes the inputs of the label-file fuzz targets from the classes the object stream can create, so that new
// classes and properties are picked up by running it again:
//   <build>/fuzz/make_fuzz_inputs <checkout>/fuzz
// writes labelfile.dict (stream tags, class names, property names, enumeration, colour and cursor identifiers)
// and corpus/labelfile/gen-*.qm: for every label object class, files that hold every property it streams, each
// set away from its default (three variants with other enumeration members and colour forms), and one file with
// an object of every class. Each file is saved as the main window saves a design and must read back to the same
// bytes; a property no seed holds is listed on stderr. Exit code 1 when a seed cannot be made or does not read
// back.
#include "files/ClassRegistry.h"
#include "files/LabelFile.h"
#include "files/ObjectStream.h"
#include "objects/KGraphc.h"
#include "platform/Color.h"
#include "platform/Holders.h"
#include "surface/Kqmpanel32.h"
#include "surface/PanelLayout.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QSet>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

namespace {

using namespace qm;

constexpr int kVariants = 3;

// ---- how the stream spells things ----

QByteArray Short(const QString &text)
{
    const QByteArray bytes = ToAnsi(text).left(255);
    return char(bytes.size()) + bytes;
}

QByteArray Ident(const QString &text)
{
    return char(stIdent) + Short(text);
}

QByteArray ClassInfo(const QMetaObject *mo, const char *kind, const char *property)
{
    const int i = mo->indexOfClassInfo((QByteArray(kind) + ':' + property).constData());
    return i < 0 ? QByteArray() : QByteArray(mo->classInfo(i).value());
}

bool IsInteger(int type)
{
    switch (type) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool IsObjectPointer(const QMetaProperty &p)
{
    return p.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

QObject *ObjectValue(const QObject *object, const QMetaProperty &p)
{
    const QVariant v = p.read(object);
    if (!v.isValid() || !v.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return nullptr;
    return *static_cast<QObject *const *>(v.constData());
}

// The published properties of a class in stream order, QObject's own left out, each name once.
QList<QMetaProperty> Properties(const QMetaObject *mo)
{
    QList<QMetaProperty> out;
    QSet<QByteArray> seen;
    for (int i = QObject::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i) {
        const QByteArray name = mo->property(i).name();
        if (!seen.contains(name)) {
            seen.insert(name);
            out.append(mo->property(mo->indexOfProperty(name.constData())));
        }
    }
    return out;
}

// ---- the dictionary ----

class Dictionary {
public:
    void Add(const QByteArray &entry)
    {
        if (!entry.isEmpty() && entry.size() <= 64 && !seen_.contains(entry)) {
            seen_.insert(entry);
            entries_.append(entry);
        }
    }
    bool Save(const QString &fileName) const
    {
        QByteArray text = "# Label-file stream words, written by make_fuzz_inputs; run it again after adding a class.\n";
        for (const QByteArray &e : entries_) {
            text += '"';
            for (const char c : e) {
                const auto u = static_cast<unsigned char>(c);
                if (u < 0x20 || u >= 0x7F || c == '"' || c == '\\')
                    text += QByteArray("\\x") + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
                else
                    text += c;
            }
            text += "\"\n";
        }
        QFile f(fileName);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
    }
    int Count() const { return static_cast<int>(entries_.size()); }

private:
    QList<QByteArray> entries_;
    QSet<QByteArray> seen_;
};

// Adds the names and identifiers of a class's properties under a prefix ("Font."); `instance` (may be null)
// shows the nested objects' own defined properties ("Picture.Data").
void AddProperties(Dictionary &dict, const QMetaObject *mo, const QObject *instance, const QString &prefix,
                   QStringList *paths, int depth = 0)
{
    if (depth > 8)
        return;
    for (const QMetaProperty &p : Properties(mo)) {
        const QString path = prefix + QLatin1String(p.name());
        if (IsObjectPointer(p)) {
            const QObject *nested = instance ? ObjectValue(instance, p) : nullptr;
            const QMetaObject *nestedClass = nested ? nested->metaObject() : p.metaType().metaObject();
            if (nestedClass)
                AddProperties(dict, nestedClass, nested, path + QLatin1Char('.'), paths, depth + 1);
            dict.Add(Short(path));
            continue;
        }
        dict.Add(Short(path));
        if (p.isStored() && p.isWritable() && paths)
            paths->append(path);
        if (p.isEnumType() || p.isFlagType()) {
            const QMetaEnum e = p.enumerator();
            for (int i = 0; i < e.keyCount(); ++i)
                dict.Add(p.isFlagType() ? Short(QLatin1String(e.key(i))) : Ident(QLatin1String(e.key(i))));
        }
    }
    if (const auto *d = dynamic_cast<const DefinedProperties *>(instance)) {
        dict.Add(Short(prefix + d->DefinedName()));
        if (paths)
            paths->append(prefix + d->DefinedName());
        if (d->DefinedKind() == DefinedProperties::Kind::Binary) {
            // the graphic class names a picture's data starts with
            dict.Add(Short(QStringLiteral("TBitmap")));
            dict.Add(Short(QStringLiteral("TMetafile")));
        }
    }
}

void AddStreamWords(Dictionary &dict)
{
    dict.Add("TPF0");
    for (int tag = stEnd; tag <= stCollection; ++tag)
        dict.Add(QByteArray(1, char(tag)));
    // the prefix byte of an object record (with its child position flag)
    for (const char prefix : {'\xF0', '\xF1', '\xF2', '\xF4'})
        dict.Add(QByteArray(1, prefix));
    for (TColor c : {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clGray, clSilver, clRed, clLime,
                     clYellow, clBlue, clFuchsia, clAqua, clWhite, clNone}) {
        if (const auto id = ColorToIdent(c))
            dict.Add(Ident(*id));
    }
    for (int i = 0; i < 64; ++i) {
        if (const auto id = ColorToIdent(SysColor(i)))
            dict.Add(Ident(*id));
    }
    for (int c = 0; c >= -40; --c) {
        if (const auto id = CursorToIdent(c))
            dict.Add(Ident(*id));
    }
    // the label shapes and paper names of the layout record
    for (const char *text : {"RR", "SR", "EL", "LJ", "IJ", "LTR", "A4"})
        dict.Add(char(stShortString) + Short(QLatin1String(text)));
}

// ---- seeds ----

// A small bitmap file, the block forms a binary holder may take, tried in turn.
QList<QByteArray> BinaryCandidates()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bmp;
    QBuffer b(&bmp);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "BMP");
    auto prefixed = [](const QByteArray &bytes) {
        QByteArray out(4, '\0');
        const auto n = static_cast<quint32>(bytes.size());
        for (int i = 0; i < 4; ++i)
            out[i] = char((n >> (8 * i)) & 0xFF);
        return out + bytes;
    };
    return {prefixed(bmp), char(7) + QByteArray("TBitmap") + prefixed(bmp), QByteArray("{\\rtf1\\ansi Quillmark}")};
}

// Sets a property to the first candidate that differs from what it holds and is kept.
bool SetFirst(QObject *object, const QMetaProperty &p, const QList<QVariant> &candidates)
{
    const QVariant before = p.read(object);
    for (const QVariant &c : candidates) {
        QVariant v = c;
        if (!v.convert(p.metaType()) || v == before)
            continue;
        if (p.write(object, v) && p.read(object) == v)
            return true;
        p.write(object, before);
    }
    return false;
}

// Rotates a list by the variant, so that each variant tries another value first.
template <typename T>
QList<T> Rotated(QList<T> list, int variant)
{
    for (int i = 0; i < variant && !list.isEmpty(); ++i)
        list.append(list.takeFirst());
    return list;
}

// Every writable property set away from its default (or only the one at path `only`); geometry is the caller's.
void FillProperties(QObject *object, int variant, const QString &only = QString(), const QString &prefix = QString(),
                    int depth = 0)
{
    static const QSet<QByteArray> kGeometry = {"Left", "Top", "Width", "Height"};
    if (depth > 8)
        return;
    const QMetaObject *mo = object->metaObject();
    for (const QMetaProperty &p : Properties(mo)) {
        const QString path = prefix + QLatin1String(p.name());
        if (IsObjectPointer(p)) {
            if (QObject *nested = ObjectValue(object, p))
                FillProperties(nested, variant, only, path + QLatin1Char('.'), depth + 1);
            continue;
        }
        if (!p.isWritable() || (depth == 0 && qobject_cast<TKGraphicControl *>(object) && kGeometry.contains(p.name())))
            continue;
        if (!only.isEmpty() && path != only)
            continue;
        const int type = p.metaType().id();
        const QByteArray kind = ClassInfo(mo, "type", p.name());
        if (p.isFlagType()) {
            const QMetaEnum e = p.enumerator();
            int all = 0, first = e.keyCount() ? e.value(0) : 0, alternate = 0;
            for (int i = 0; i < e.keyCount(); ++i) {
                all |= e.value(i);
                if (i % 2 == 0)
                    alternate |= e.value(i);
            }
            const QList<int> masks = Rotated(QList<int>{all, first, alternate}, variant);
            for (int m : masks) {
                QVariant v(p.metaType());
                std::memcpy(v.data(), &m, std::min<qsizetype>(sizeof m, p.metaType().sizeOf()));
                if (v != p.read(object) && p.write(object, v))
                    break;
            }
        } else if (p.isEnumType()) {
            const QMetaEnum e = p.enumerator();
            QList<QVariant> keys;
            for (int i = 0; i < e.keyCount(); ++i)
                keys.append(e.value(i));
            // the members after the current one first, so that the variants show different members
            int at = 0;
            const int current = p.read(object).toInt();
            for (int i = 0; i < e.keyCount(); ++i) {
                if (e.value(i) == current)
                    at = i;
            }
            QList<QVariant> order = Rotated(keys, at + 1 + variant);
            for (QVariant &k : order) {
                QVariant v(p.metaType());
                const int n = k.toInt();
                std::memcpy(v.data(), &n, std::min<qsizetype>(sizeof n, p.metaType().sizeOf()));
                k = v;
            }
            SetFirst(object, p, order);
        } else if (type == QMetaType::Bool) {
            p.write(object, !p.read(object).toBool());
        } else if (IsInteger(type) && kind == "TColor") {
            // a named colour, a system colour, an unnamed one: the identifier and the integer forms
            SetFirst(object, p, Rotated(QList<QVariant>{clRed, clBtnFace, 0x123456, clBlue, clGreen}, variant));
        } else if (IsInteger(type) && kind == "TCursor") {
            SetFirst(object, p, Rotated(QList<QVariant>{-21, -4, 7, -2}, variant));
        } else if (IsInteger(type)) {
            SetFirst(object, p, Rotated(QList<QVariant>{90, 3, 12, 2, 5, 180, 1, 270}, variant));
        } else if (type == QMetaType::Double || type == QMetaType::Float) {
            SetFirst(object, p, Rotated(QList<QVariant>{1.5, 0.25, 12.75}, variant));
        } else if (type == QMetaType::QString) {
            SetFirst(object, p,
                     Rotated(QList<QVariant>{QStringLiteral("Quillmark"), QStringLiteral("Caf\u00E9 \u2013 5 \u20AC"),
                                             QStringLiteral("A")},
                             variant));
        } else if (type == QMetaType::QChar || type == QMetaType::Char) {
            SetFirst(object, p, {QVariant::fromValue(QChar(u'Q')), QVariant::fromValue(QChar(u'x'))});
        }
    }
    auto *d = dynamic_cast<DefinedProperties *>(object);
    if (d && (only.isEmpty() || only == prefix + d->DefinedName())) {
        if (d->DefinedKind() == DefinedProperties::Kind::StringList) {
            d->SetDefinedLines({QStringLiteral("first line"), QStringLiteral("second \u00E9")});
        } else {
            for (const QByteArray &block : BinaryCandidates()) {
                if (d->SetDefinedBytes(block).isEmpty() && d->HasData())
                    break;
            }
        }
    }
}

QByteArray Save(TKBasePanel &panel, const TLabelLayout &layout)
{
    const TLabelLayout held = PrepareSave(panel, layout);
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    TKLabelObjectFiler::WriteLabelFile(&out, panel, held);
    return bytes;
}

// Reads a saved design back and saves it again; nothing (and the reason in *error) when it does not read.
std::optional<QByteArray> ReadAndSave(const QByteArray &saved, QString *error)
{
    QByteArray in = saved;
    QBuffer source(&in);
    source.open(QIODevice::ReadOnly);
    QWidget form;
    auto *panel = new TKQuillmarkPanel32(&form, &form);
    TLabelLayout layout;
    try {
        TKLabelObjectFiler().ReadLabelFile(&source, &form, *panel, layout);
    } catch (const EStreamError &e) {
        *error = QStringLiteral("does not read back: ") + e.Message();
        return std::nullopt;
    }
    return Save(*panel, layout);
}

// A design as a saved file that was read back and saved again (objects whose box follows their content, such
// as rotated text, settle on the first load), checked to stay the same through one more load and save.
std::optional<QByteArray> SettledSave(TKBasePanel &panel, const TLabelLayout &layout, QString *error)
{
    const auto settled = ReadAndSave(Save(panel, layout), error);
    if (!settled)
        return std::nullopt;
    const auto again = ReadAndSave(*settled, error);
    if (!again)
        return std::nullopt;
    if (*again != *settled) {
        *error = QStringLiteral("saves differently once read back");
        return std::nullopt;
    }
    return settled;
}

TLabelLayout SeedLayout(int variant)
{
    TLabelLayout l = DefaultLayout();
    const char *shapes[] = {"RR", "SR", "EL"};
    l.LabelShape = QLatin1String(shapes[variant % 3]);
    if (variant == 1) {
        l.LayoutName = QStringLiteral("Quillmark seed");
        l.RightHalfOffset = 0.25;
        l.ArtName = QStringLiteral("ART.BMP");
    }
    return l;
}

bool IsLabelObjectClass(const QMetaObject *mo)
{
    return mo->inherits(&TKGraphicControl::staticMetaObject) && mo->constructorCount() > 0;
}

struct Seed {
    QString fileName;
    QByteArray bytes;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: make_fuzz_inputs FUZZ-FOLDER (the checkout's fuzz/)\n");
        return 2;
    }
    const QDir out(args[0]);
    RegisterLabelClasses();

    Dictionary dict;
    AddStreamWords(dict);
    QList<Seed> seeds;
    bool failed = false;
    QWidget allForm;
    auto *allPanel = new TKQuillmarkPanel32(&allForm, &allForm);
    int nextTop = 2;

    for (const QMetaObject *mo : RegisteredClasses()) {
        const QString className = StreamClassName(mo);
        dict.Add(Short(className));
        if (!IsLabelObjectClass(mo)) {
            AddProperties(dict, mo, nullptr, QString(), nullptr);
            continue;
        }
        QStringList paths;
        QSet<QString> written;
        // one object of the class on its own label, its properties filled by the variant (or only `only`)
        auto makeSeed = [&](int variant, const QString &only, const QString &fileName) {
            QWidget form;
            auto *panel = new TKQuillmarkPanel32(&form, &form);
            auto *object = qobject_cast<TKGraphicControl *>(mo->newInstance(Q_ARG(QObject *, &form)));
            if (!object) {
                std::fprintf(stderr, "%s: cannot be created\n", qPrintable(className));
                failed = true;
                return;
            }
            object->SetOwner(&form);
            panel->AddObject(object);
            object->setObjectName(QStringLiteral("Component0"));
            if (paths.isEmpty())
                AddProperties(dict, mo, object, QString(), &paths);
            object->SetBounds(8 + 4 * variant, 6 + 3 * variant, 120, 40);
            FillProperties(object, variant, only);
            QString error;
            const auto bytes = SettledSave(*panel, SeedLayout(variant), &error);
            if (!bytes || !bytes->contains(Short(className))) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(fileName),
                             bytes ? "the object is dropped from its own label" : qPrintable(error));
                // a file that does not read back fails; one that settles late is named for fuzz_roundtrip to chase
                if (!bytes && !error.startsWith(QLatin1String("saves differently")))
                    failed = true;
                return;
            }
            bool adds = only.isEmpty();
            for (const QString &path : paths) {
                if (bytes->contains(Short(path)) && !written.contains(path)) {
                    written.insert(path);
                    adds = true;
                }
            }
            if (adds)
                seeds.append({fileName, *bytes});
            if (variant == 0 && only.isEmpty()) {
                // the same object on the label that holds one of each class
                if (auto *copy = TKLabelObjectFiler().DuplicateObject(object, &allForm, *allPanel))
                    copy->SetBounds(4, nextTop, 120, 20);
                nextTop += 22;
            }
        };
        try {
            for (int variant = 0; variant < kVariants; ++variant)
                makeSeed(variant, QString(), QStringLiteral("gen-%1-%2.qm").arg(className).arg(variant + 1));
            // a property another one holds back (rotated text is always left-aligned) gets a file of its own
            for (const QString &path : paths) {
                if (!written.contains(path))
                    makeSeed(0, path, QStringLiteral("gen-%1-%2.qm").arg(className, path));
            }
        } catch (const std::exception &e) {
            // a class that needs more than a bare panel (a rich-text master) gets its names in the dictionary only
            std::fprintf(stderr, "%s: no seed, it cannot be made on a bare panel: %s\n", qPrintable(className), e.what());
            AddProperties(dict, mo, nullptr, QString(), nullptr);
            continue;
        }
        for (const QString &path : paths) {
            if (!written.contains(path))
                std::fprintf(stderr, "%s.%s: in no seed (it is never written, or its value could not be changed)\n",
                             qPrintable(className), qPrintable(path));
        }
    }
    TLabelLayout tall = DefaultLayout();
    tall.LabelHeight = 4.0;
    tall.VertPitch = 4.0;
    tall.NumDown = 2;
    QString error;
    if (const auto all = SettledSave(*allPanel, tall, &error)) {
        seeds.append({QStringLiteral("gen-all.qm"), *all});
    } else {
        std::fprintf(stderr, "gen-all.qm: %s\n", qPrintable(error));
        failed = true;
    }

    QDir(out.filePath(QStringLiteral("corpus"))).mkpath(QStringLiteral("labelfile"));
    // seeds of classes that are gone go with them
    QDir seedDir(out.filePath(QStringLiteral("corpus/labelfile")));
    for (const QString &old : seedDir.entryList({QStringLiteral("gen-*.qm")}, QDir::Files))
        seedDir.remove(old);
    for (const Seed &seed : seeds) {
        QFile f(seedDir.filePath(seed.fileName));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(seed.bytes) != seed.bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }
    if (!dict.Save(out.filePath(QStringLiteral("labelfile.dict")))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(QStringLiteral("labelfile.dict"))));
        return 1;
    }
    std::printf("%d dictionary entries, %d seeds\n", dict.Count(), static_cast<int>(seeds.size()));
    return failed ? 1 : 0;
}
