// Label files: objects and the layout record; the clipboard's object lists and duplication.
#include "files/LabelFile.h"

#include "files/ClassRegistry.h"
#include "files/MergeData.h"
#include "files/ObjectStream.h"
#include "objects/KGraphc.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QSet>

#include <cmath>
#include <functional>

namespace qm {

namespace {

// ReadObjectList adds this to each pasted object's left and top, so an object at 10,20 in the file
// lands at 25,35.
constexpr int kPasteShift = 15;
// Names Component0 through Component1000 are tried; once all of them are taken, FreeName returns
// an empty string and OnSetName keeps the name it was given.
constexpr int kMaxComponentNumber = 1000;

// Rounds to the nearest float and widens back, so a length equals what single-precision storage
// holds; 2.65 becomes 2.6500000953674316.
double Single(double v)
{
    return static_cast<double>(static_cast<float>(v));
}

// Names (lower case) the owner's components carry: the owner's Qt descendants and the panel's objects it owns.
QSet<QString> UsedNames(QObject *owner, LabelHost *panel, const QObject *except)
{
    QSet<QString> names;
    if (owner) {
        const auto all = owner->findChildren<QObject *>();
        for (const QObject *o : all) {
            if (o != except && !o->objectName().isEmpty())
                names.insert(o->objectName().toLower());
        }
    }
    if (panel) {
        const auto objects = panel->Objects();
        for (const TKGraphicControl *o : objects) {
            // Panel objects count only when no owner is given or they belong to that owner; the
            // except object is skipped in both passes.
            if (o != except && !o->objectName().isEmpty() && (!owner || o->Owner() == owner))
                names.insert(o->objectName().toLower());
        }
    }
    return names;
}

QString FreeName(const QSet<QString> &used)
{
    // Counts up from Component0 and compares in lower case, so the first gap wins: with component0
    // and COMPONENT2 taken, this returns Component1.
    for (int n = 0; n <= kMaxComponentNumber; ++n) {
        const QString name = QStringLiteral("Component%1").arg(n);
        if (!used.contains(name.toLower()))
            return name;
    }
    return QString();
}

// A length in inches; LayoutProblem judges it once the whole record is read.
double ReadLength(TReader &r)
{
    // Widens the stored float to double without checking its range here, so a bad value stays in
    // the record until the whole record is judged.
    return static_cast<double>(r.ReadFloat());
}

void WriteObjects(TWriter &w, const QList<TKGraphicControl *> &objects)
{
    // Begin and end markers frame the objects, and ReadObjectList expects the same framing, so an
    // empty selection still writes a valid empty list.
    w.WriteListBegin();
    for (const TKGraphicControl *o : objects)
        WriteRootObject(w, o);
    w.WriteListEnd();
}

// Whether bytes follow; a device that cannot tell (a pipe) is asked for the next one.
bool MoreToRead(TReader &r)
{
    // A negative count means the device cannot report its size; a failed read of the next value is
    // then taken as the end of the data.
    const qint64 left = r.Remaining();
    if (left >= 0)
        return left > 0;
    try {
        r.NextValue();
        return true;
    } catch (const EReadError &) {
        return false;
    }
}

QString Inches(double v)
{
    // Gives up to six significant digits, so 0.1875 prints as 0.1875 and 2.6500000953674316 as
    // 2.65.
    return QString::number(v, 'g', 6);
}

} // namespace

// Checks the ten lengths in order, then each count, then the labels per sheet, and returns only
// the first failure; an empty string means the layout passes.
QString LayoutProblem(const TLabelLayout &l)
{
    struct Length {
        const char *caption;
        double value;
        double least;
    };
    const Length lengths[] = {
        {"Label Height", l.LabelHeight, kMinLayoutSide}, {"Label Width", l.LabelWidth, kMinLayoutSide},
        {"Top Margin", l.TopMargin, 0},                  {"Left Margin", l.LeftMargin, 0},
        {"Horizontal Pitch", l.HorzPitch, 0},            {"Vertical Pitch", l.VertPitch, 0},
        {"Page Width", l.PageWidth, kMinLayoutSide},     {"Page Height", l.PageHeight, kMinLayoutSide},
        {"Right Half Offset", l.RightHalfOffset, 0},     {"Lower Half Offset", l.LowerHalfOffset, 0},
    };
    for (const Length &f : lengths) {
        // judged in single precision, as the main window holds and saves a layout, so that what passes here is
        // saved as a layout that passes again; written so that NaN fails too
        const auto v = static_cast<float>(f.value);
        // Every comparison with NaN is false, so the negated form rejects NaN along with values
        // out of range.
        if (!(v >= static_cast<float>(f.least) && v <= static_cast<float>(kMaxLayoutInches)))
            return QStringLiteral("The layout's %1 (%2 inches) is not between %3 and %4 inches")
                .arg(QLatin1String(f.caption), Inches(f.value), Inches(f.least), Inches(kMaxLayoutInches));
    }
    // Each count is checked on its own first, so a zero or negative count gets its own message
    // before the product test runs.
    const std::pair<const char *, int> counts[] = {{"# Across", l.NumAcross}, {"# Down", l.NumDown}};
    for (const auto &[caption, value] : counts) {
        if (value < 1 || value > kMaxLabelsPerSheet)
            return QStringLiteral("The layout's %1 (%2) is not between 1 and %3")
                .arg(QLatin1String(caption)).arg(value).arg(kMaxLabelsPerSheet);
    }
    if (l.NumAcross * l.NumDown > kMaxLabelsPerSheet)
        return QStringLiteral("The layout has %1 labels a sheet; at most %2 can be printed")
            .arg(l.NumAcross * l.NumDown).arg(kMaxLabelsPerSheet);
    return {};
}

void WriteFileThrough(const QString &fileName, const std::function<void(QIODevice &device)> &write)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so the old file
    // survives any failure before that point.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EFilerError(QStringLiteral("Cannot create file %1").arg(fileName));
    try {
        // An exception from the writer discards the temporary file and leaves the target
        // untouched, then goes on to the caller.
        write(file);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    // QSaveFile keeps a buffer of its own, and a failure to empty it inside commit() would still rename the
    // fragment over the old file: empty it here and look at the outcome first
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting(); // the temporary file goes with the QSaveFile
        throw EWriteError(QString::fromLatin1(streammsg::WriteError));
    }
    // Reaching this point means every byte was flushed without error; a failed rename still leaves
    // the old file and is reported as a create failure.
    if (!file.commit())
        throw EFilerError(QStringLiteral("Cannot create file %1").arg(fileName));
}

// The lengths go through Single so the default matches a layout the main window has held and
// saved; ArtName and both half offsets keep their defaults.
TLabelLayout DefaultLayout()
{
    TLabelLayout l;
    l.LayoutName = QStringLiteral("Avery 5160 Address");
    l.LabelHeight = Single(1.0);
    l.LabelWidth = Single(2.65);
    l.NumAcross = 3;
    l.NumDown = 10;
    l.TopMargin = Single(0.5);
    l.LeftMargin = Single(0.188);
    l.HorzPitch = Single(2.765);
    l.VertPitch = Single(1.01);
    l.PageWidth = Single(8.5);
    l.PageHeight = Single(11.0);
    l.PrinterType = QStringLiteral("LJ");
    l.PaperSize = QStringLiteral("LTR");
    l.LabelShape = QStringLiteral("RR");
    l.Category = QStringLiteral("ADDRESS/SHIPPING LABELS");
    return l;
}

// Only the eight main lengths are rounded to single precision; the half offsets, counts and texts
// are copied as they are.
TLabelLayout MainWindowLayout(const TLabelLayout &layout)
{
    TLabelLayout l = layout;
    for (double *v : {&l.LabelHeight, &l.LabelWidth, &l.TopMargin, &l.LeftMargin, &l.HorzPitch, &l.VertPitch,
                      &l.PageWidth, &l.PageHeight})
        *v = Single(*v);
    return l;
}

// Cuts each text to its field's maximum; shorter texts are left unchanged.
TLabelLayout CutLayoutTexts(TLabelLayout l)
{
    l.LayoutName.truncate(kLayoutNameMax);
    l.PrinterType.truncate(kPrinterTypeMax);
    l.PaperSize.truncate(kPaperSizeMax);
    l.LabelShape.truncate(kLabelShapeMax);
    l.Category.truncate(kCategoryMax);
    l.ArtName.truncate(kArtNameMax);
    return l;
}

// The field order must match ReadLayoutFields exactly: the name, two lengths, the two counts,
// eight lengths, then the five texts.
void WriteLayoutFields(TWriter &w, const TLabelLayout &l)
{
    w.WriteString(l.LayoutName);
    w.WriteFloat(l.LabelHeight);
    w.WriteFloat(l.LabelWidth);
    w.WriteInteger(l.NumAcross);
    w.WriteInteger(l.NumDown);
    for (double v : {l.TopMargin, l.LeftMargin, l.HorzPitch, l.VertPitch, l.PageWidth, l.PageHeight,
                     l.RightHalfOffset, l.LowerHalfOffset})
        w.WriteFloat(v);
    w.WriteString(l.PrinterType);
    w.WriteString(l.PaperSize);
    w.WriteString(l.LabelShape);
    w.WriteString(l.Category);
    w.WriteString(l.ArtName);
}

TLabelLayout ReadLayoutFields(TReader &r)
{
    TLabelLayout l;
    l.LayoutName = r.ReadString();
    l.LabelHeight = ReadLength(r);
    l.LabelWidth = ReadLength(r);
    l.NumAcross = r.ReadInteger();
    l.NumDown = r.ReadInteger();
    for (double *v : {&l.TopMargin, &l.LeftMargin, &l.HorzPitch, &l.VertPitch, &l.PageWidth, &l.PageHeight,
                      &l.RightHalfOffset, &l.LowerHalfOffset})
        *v = ReadLength(r);
    l.PrinterType = r.ReadString();
    l.PaperSize = r.ReadString();
    l.LabelShape = r.ReadString();
    l.Category = r.ReadString();
    l.ArtName = r.ReadString();
    // A failing record throws before anything is returned, so ReadLabelFile never stores it; texts
    // are cut only after validation.
    const QString problem = LayoutProblem(l);
    if (!problem.isEmpty())
        throw EReadError(problem);
    return CutLayoutTexts(l);
}

QDebug operator<<(QDebug d, const TLabelLayout &l)
{
    QDebugStateSaver s(d);
    d.nospace() << "TLabelLayout(" << l.LayoutName << ", " << l.LabelHeight << " x " << l.LabelWidth << ", "
                << l.NumAcross << " x " << l.NumDown << ", margins " << l.TopMargin << "/" << l.LeftMargin
                << ", pitch " << l.HorzPitch << "/" << l.VertPitch << ", page " << l.PageWidth << " x "
                << l.PageHeight << ", offsets " << l.RightHalfOffset << "/" << l.LowerHalfOffset << ", "
                << l.PrinterType << ", " << l.PaperSize << ", " << l.LabelShape << ", " << l.Category << ", "
                << l.ArtName << ")";
    return d;
}

// Looks at every name in use by the owner and the panel and returns an empty string when all
// numbers up to the maximum are taken.
QString TKLabelObjectFiler::FreeComponentName(QObject *owner, LabelHost *panel)
{
    return FreeName(UsedNames(owner, panel, nullptr));
}

void TKLabelObjectFiler::WriteObjectList(QIODevice *device, const QList<TKGraphicControl *> &objects)
{
    TWriter w(device);
    WriteObjects(w, objects);
    // The writer buffers its output, so without this flush the device can be left short of the
    // final bytes.
    w.FlushBuffer();
}

QList<TKGraphicControl *> TKLabelObjectFiler::ReadObjectList(TReader &reader, QObject *owner, LabelHost &panel)
{
    QList<TKGraphicControl *> created;
    reader.ReadListBegin();
    TObjectReader objects(reader, owner);
    // Each created object must be a TKGraphicControl, or reading stops with the class's name;
    // accepted objects get their owner and join the panel at once.
    objects.OnCreated = [&](QObject *o) {
        auto *g = qobject_cast<TKGraphicControl *>(o);
        if (!g)
            throw EReadError(QString::fromLatin1(streammsg::ClassNotFound).arg(StreamClassName(o->metaObject())));
        g->SetOwner(owner);
        panel.AddObject(g);
    };
    // the names in use, gathered once and kept up to date, so that long lists stay linear
    QSet<QString> used = UsedNames(owner, &panel, nullptr);
    // names are only added while reading, so the first free number never goes down
    int next = 0;
    // Each time it is called, it replaces the name with the lowest free ComponentN; when none is
    // left, the name stays as read.
    objects.OnSetName = [&](QObject *, QString &name) {
        while (next <= kMaxComponentNumber && used.contains(QStringLiteral("component%1").arg(next)))
            ++next;
        if (next <= kMaxComponentNumber)
            name = QStringLiteral("Component%1").arg(next);
    };
    objects.OnChild = OnChild;
    // Reports a clash when the name is already in the set, in any case; otherwise records it, so a
    // later object with the same name does clash.
    objects.NameInUse = [&](const QObject *, const QString &name) {
        const QString key = name.toLower();
        if (used.contains(key))
            return true;
        used.insert(key);
        return false;
    };
    objects.ReadComponents([&](QObject *o) {
        auto *g = static_cast<TKGraphicControl *>(o);
        // Only a paste shifts objects; loading a file and duplicating keep their positions.
        if (pasting_)
            g->SetBounds(g->Left() + kPasteShift, g->Top() + kPasteShift, g->Width(), g->Height());
        created.append(g);
    });
    reader.ReadListEnd();
    return created;
}

void TKLabelObjectFiler::SaveLabelFile(LabelHost &panel, const QString &fileName, const TLabelLayout &layout,
                                       const TMergeSource *merge)
{
    WriteFileThrough(fileName, [&](QIODevice &device) { WriteLabelFile(&device, panel, layout, merge); });
}

void TKLabelObjectFiler::WriteLabelFile(QIODevice *device, LabelHost &panel, const TLabelLayout &layout,
                                        const TMergeSource *merge)
{
    // The file holds the object list, then the layout record as a one-item list, then the optional
    // merge block.
    TWriter w(device);
    WriteObjects(w, panel.Objects());
    w.WriteListBegin();
    WriteLayoutFields(w, layout);
    w.WriteListEnd();
    // after the layout record, where a reader that knows nothing of merge data has already stopped
    if (merge && merge->IsSet())
        WriteMergeBlock(w, *merge);
    w.FlushBuffer();
}

void TKLabelObjectFiler::LoadLabelFile(QObject *owner, LabelHost &panel, const QString &fileName,
                                       TLabelLayout &layout, TMergeSource *merge)
{
    // A missing file returns quietly and leaves the panel, the layout and the merge source
    // unchanged.
    if (!QFile::exists(fileName))
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFilerError(QStringLiteral("Cannot open file %1").arg(fileName));
    ReadLabelFile(&file, owner, panel, layout, merge);
}

void TKLabelObjectFiler::ReadLabelFile(QIODevice *device, QObject *owner, LabelHost &panel, TLabelLayout &layout,
                                       TMergeSource *merge)
{
    // Objects join the panel while they are read, but layout and merge are assigned only after
    // everything is read, so an error leaves both as they were while the objects already added
    // stay.
    TReader r(device);
    ReadObjectList(r, owner, panel);
    r.ReadListBegin();
    const TLabelLayout read = ReadLayoutFields(r);
    r.ReadListEnd();
    TMergeSource source;
    // a merge block is the only thing that may follow the layout record
    if (merge && MoreToRead(r) && r.NextValue() == stList)
        source = ReadMergeBlock(r);
    layout = read;
    // When the file has no merge block, the caller's merge source is reset to an empty one instead
    // of keeping its old value.
    if (merge)
        *merge = source;
}

void TKLabelObjectFiler::SaveSelection(const QList<TKGraphicControl *> &selection, const QString &fileName)
{
    // An empty selection writes nothing, so any existing file keeps its content.
    if (selection.isEmpty())
        return;
    WriteFileThrough(fileName, [&](QIODevice &device) { WriteObjectList(&device, selection); });
}

void TKLabelObjectFiler::SaveObject(TKGraphicControl *object, const QString &fileName)
{
    WriteFileThrough(fileName, [&](QIODevice &device) { WriteObjectList(&device, {object}); });
}

QList<TKGraphicControl *> TKLabelObjectFiler::PasteObjects(QObject *owner, LabelHost &panel, const QString &fileName)
{
    if (!QFile::exists(fileName))
        return {};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFilerError(QStringLiteral("Cannot open file %1").arg(fileName));
    TReader r(&file);
    // The flag is set only for this read and cleared on both the return and the exception path, so
    // later loads and duplicates are not shifted.
    pasting_ = true;
    try {
        const auto created = ReadObjectList(r, owner, panel);
        pasting_ = false;
        return created;
    } catch (...) {
        pasting_ = false;
        throw;
    }
}

TKGraphicControl *TKLabelObjectFiler::DuplicateObject(TKGraphicControl *object, QObject *owner, LabelHost &panel)
{
    // Copies the object by writing it to a memory buffer and reading it back through
    // ReadObjectList, with the original's name already counted as used; returns nullptr when
    // nothing was read.
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadWrite);
    WriteObjectList(&buf, {object});
    buf.seek(0);
    TReader r(&buf);
    const auto created = ReadObjectList(r, owner, panel);
    return created.isEmpty() ? nullptr : created.first();
}

} // namespace qm
