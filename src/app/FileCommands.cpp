// dump, convert and render: a label file read into a hidden panel, then written as JSON, as a label file or as a
// picture; catalogue: the template catalogue as text.
#include "app/FileCommands.h"

#include "app/CommandLine.h"
#include "app/CommandOutput.h"
#include "files/LabelFile.h"
#include "files/MergeData.h"
#include "files/Loadtpl.h"
#include "files/ObjectStream.h"
#include "files/Stream.h"
#include "platform/Color.h"
#include "platform/Fonts.h"
#include "platform/Rounding.h"
#include "richtext/WPRichText.h"
#include "surface/Kqmpanel32.h"
#include "surface/PanelLayout.h"

#include <QApplication>
#include <QImage>
#include <QMultiHash>
#include <QBuffer>
#include <QFileInfo>
#include <QTextStream>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <new>

namespace qm {
namespace {

// Runs four command-line subcommands: dump, convert and render read a label file into a hidden
// panel, and catalogue lists the template catalogue as tab-separated text. The three design
// commands go through WithDesign. It checks the argument count and the output path before any
// application object exists. It then builds a QApplication, loads the file through LoadedDesign
// and hands the loaded design to the command's step. Dump makes its JSON by writing each object's
// record into a memory buffer and reading it back tag by tag. Command-line mistakes end with exit
// code 2, and failures while loading or writing end with exit code 1.
QString JsonString(const QString &s)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString JsonNumber(long double v)
{
    // The value is narrowed to double and printed with 17 significant digits, which is enough to
    // read the same double back; whole values print without a decimal point, so 3.0 becomes 3.
    return QString::number(static_cast<double>(v), 'g', 17);
}

// One tagged value as JSON: identifiers as their names (colour names as numbers), sets as arrays of names.
QString ValueJson(TReader &reader, int depth = 0)
{
    // Each nested list adds one level, and past 32 levels the stream is refused, so a deeply
    // nested or damaged stream cannot recurse without bound.
    if (depth > 32)
        throw EReadError(QStringLiteral("Invalid property value"));
    // NextValue only looks at the tag; each case reads the value itself, and the nil and list
    // cases use ReadValue to consume their bare tag.
    switch (reader.NextValue()) {
    case stInt8:
    case stInt16:
    case stInt32:
        return QString::number(reader.ReadInteger());
    case stFloat80:
        return JsonNumber(reader.ReadFloat());
    case stShortString:
    case stLongString:
        return JsonString(reader.ReadString());
    case stFalse:
    case stTrue:
        return reader.ReadBoolean() ? QStringLiteral("true") : QStringLiteral("false");
    case stNil:
        reader.ReadValue();
        return QStringLiteral("null");
    case stIdent: {
        const QString ident = reader.ReadIdent();
        // An identifier that names a colour becomes its numeric value; any other identifier stays
        // a quoted name.
        if (const auto color = IdentToColor(ident))
            return QString::number(*color);
        return JsonString(ident);
    }
    case stSet: {
        QStringList names;
        for (const QString &name : reader.ReadSet())
            names << JsonString(name);
        return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case stBinary: {
        const QByteArray bytes = reader.ReadBinary();
        // Binary data becomes an object holding the byte count and the bytes as base64, so the
        // listing stays plain text.
        return QStringLiteral("{\"binary\": %1, \"base64\": %2}")
            .arg(bytes.size())
            .arg(JsonString(QString::fromLatin1(bytes.toBase64())));
    }
    case stList: {
        reader.ReadValue();
        QStringList items;
        // Items are read until the end-of-list marker, each one nesting level deeper; ReadListEnd
        // then consumes the marker so the next property starts cleanly.
        while (!reader.EndOfList())
            items << ValueJson(reader, depth + 1);
        reader.ReadListEnd();
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    // Unknown tags are skipped over rather than read, and the property still appears with null as
    // its value.
    default:
        reader.SkipValue();
        return QStringLiteral("null");
    }
}

// Child objects a file holds inside label objects, by holder (label objects have none of their own).
using Children = QMultiHash<const QObject *, QObject *>;

// An object's record, as the stream writes it, as a JSON object in stream order; the child objects the file held
// inside it follow under "children" (as deep as the reader takes them).
QString ObjectJson(const QObject *object, const Children &children)
{
    // Writing the record and reading it back makes the JSON follow exactly what the stream would
    // store for this object.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        // The writer lives in its own block, so it is gone before the buffer is rewound and
        // reading starts.
        TWriter writer(&buffer);
        WriteObjectRecord(writer, object);
    }
    buffer.seek(0);
    TReader reader(&buffer);
    // A record starts with the class name and the object name, then holds property name and value
    // pairs up to the end-of-list marker.
    const QString className = reader.ReadStr();
    const QString name = reader.ReadStr();
    QStringList props;
    while (!reader.EndOfList()) {
        const QString prop = reader.ReadStr();
        props << QStringLiteral("        %1: %2").arg(JsonString(prop), ValueJson(reader));
    }
    QString text = QStringLiteral("    {\n      \"class\": %1,\n      \"name\": %2,\n      \"properties\": {\n%3\n      }")
                       .arg(JsonString(className), JsonString(name), props.join(QStringLiteral(",\n")));
    QList<QObject *> held = children.values(object);
    if (!held.isEmpty()) {
        std::reverse(held.begin(), held.end()); // QMultiHash gives the latest first; the file's order is wanted
        QStringList items;
        // Children are written by the same function, so children held inside children nest in the
        // output as deep as the reader delivered them.
        for (const QObject *child : held)
            items << ObjectJson(child, children);
        text += QStringLiteral(",\n      \"children\": [\n%1\n      ]").arg(items.join(QStringLiteral(",\n")));
    }
    return text + QStringLiteral("\n    }");
}

QString LayoutJson(const TLabelLayout &l)
{
    const QStringList fields = {
        QStringLiteral("\"LayoutName\": %1").arg(JsonString(l.LayoutName)),
        QStringLiteral("\"LabelHeight\": %1").arg(JsonNumber(l.LabelHeight)),
        QStringLiteral("\"LabelWidth\": %1").arg(JsonNumber(l.LabelWidth)),
        QStringLiteral("\"NumAcross\": %1").arg(l.NumAcross),
        QStringLiteral("\"NumDown\": %1").arg(l.NumDown),
        QStringLiteral("\"TopMargin\": %1").arg(JsonNumber(l.TopMargin)),
        QStringLiteral("\"LeftMargin\": %1").arg(JsonNumber(l.LeftMargin)),
        QStringLiteral("\"HorzPitch\": %1").arg(JsonNumber(l.HorzPitch)),
        QStringLiteral("\"VertPitch\": %1").arg(JsonNumber(l.VertPitch)),
        QStringLiteral("\"PageWidth\": %1").arg(JsonNumber(l.PageWidth)),
        QStringLiteral("\"PageHeight\": %1").arg(JsonNumber(l.PageHeight)),
        QStringLiteral("\"RightHalfOffset\": %1").arg(JsonNumber(l.RightHalfOffset)),
        QStringLiteral("\"LowerHalfOffset\": %1").arg(JsonNumber(l.LowerHalfOffset)),
        QStringLiteral("\"PrinterType\": %1").arg(JsonString(l.PrinterType)),
        QStringLiteral("\"PaperSize\": %1").arg(JsonString(l.PaperSize)),
        QStringLiteral("\"LabelShape\": %1").arg(JsonString(l.LabelShape)),
        QStringLiteral("\"Category\": %1").arg(JsonString(l.Category)),
        QStringLiteral("\"ArtName\": %1").arg(JsonString(l.ArtName)),
    };
    return QStringLiteral("  \"layout\": {\n    ") + fields.join(QStringLiteral(",\n    ")) + QStringLiteral("\n  }");
}

// The merge source as the file keeps it.
QString MergeJson(const TMergeSource &m)
{
    // Any selection other than Range or Ticked is written as "all".
    const char *selection = m.Selection == TMergeSelection::Range    ? "range"
                            : m.Selection == TMergeSelection::Ticked ? "ticked"
                                                                     : "all";
    const QStringList fields = {
        QStringLiteral("\"File\": %1").arg(JsonString(m.FileName)),
        QStringLiteral("\"Delimiter\": %1").arg(JsonString(QString(m.Options.Delimiter))),
        QStringLiteral("\"Header\": %1").arg(m.Options.HasHeader ? QStringLiteral("true") : QStringLiteral("false")),
        QStringLiteral("\"Selection\": \"%1\"").arg(QLatin1String(selection)),
        QStringLiteral("\"RangeFirst\": %1").arg(m.RangeFirst),
        QStringLiteral("\"RangeLast\": %1").arg(m.RangeLast),
        QStringLiteral("\"Ticked\": %1").arg(JsonString(m.Ticked)),
        QStringLiteral("\"FirstPosition\": %1").arg(m.FirstPosition),
    };
    return QStringLiteral("  \"merge\": {\n    ") + fields.join(QStringLiteral(",\n    ")) + QStringLiteral("\n  }");
}

// A label file loaded into a hidden panel at zoom 1.0; the file must exist. Child objects inside label objects
// are refused unless they are asked for (keepChildren), then kept in `children`.
struct LoadedDesign {
    QWidget form;
    TKQuillmarkPanel32 *panel = nullptr;
    TLabelLayout layout = DefaultLayout();
    TMergeSource merge;
    Children children;

    explicit LoadedDesign(const QString &fileName, bool keepChildren = false)
    {
        AddMasterRichText(&form);
        panel = new TKQuillmarkPanel32(&form, &form);
        // A missing file throws here, before the filer is asked to read anything.
        if (!QFileInfo::exists(fileName))
            throw EFilerError(QStringLiteral("Cannot open file %1").arg(fileName));
        TKLabelObjectFiler filer;
        if (keepChildren)
            filer.OnChild = [this](QObject *holder, QObject *child) { children.insert(holder, child); };
        filer.LoadLabelFile(&form, *panel, fileName, layout, &merge);
    }
};

// What a subcommand reads and writes.
struct DesignStep {
    int count = 1;           // arguments it takes
    const char *usage = "";
    QString output;          // the file it writes, checked against the output rule before anything is read
    bool keepChildren = false;
};

// Checks the argument count and the output, then runs a step on the design read from the first file; a failure
// is reported on stderr with exit code 1, a bad command line with 2.
int WithDesign(int argc, char **argv, const QStringList &args, const DesignStep &what,
               const std::function<void(LoadedDesign &design)> &step)
{
    // A wrong argument count prints the usage line and exits with 2, before any application is
    // started.
    if (args.size() != what.count) {
        std::fprintf(stderr, "usage: %s\n", what.usage);
        return 2;
    }
    // A null output means the step writes nothing to check, as with dump. Otherwise the path is
    // judged against the input file before anything is read.
    if (!what.output.isNull()) {
        const QString refused = CheckOutputPath(what.output, args[0]);
        if (!refused.isEmpty()) {
            std::fprintf(stderr, "quillmark: %s\n", refused.toLocal8Bit().constData());
            return 2;
        }
    }
    // The GUI application is built only after the command line has passed; PrepareHeadless is
    // called before it is constructed.
    PrepareHeadless();
    QApplication app(argc, argv);
    try {
        LoadedDesign design(args[0], what.keepChildren);
        step(design);
        return 0;
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "quillmark: not enough memory for %s\n", args[0].toLocal8Bit().constData());
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "quillmark: %s\n", e.what());
        return 1;
    }
}

} // namespace

int RunDump(int argc, char **argv, const QStringList &args)
{
    DesignStep what;
    what.usage = "quillmark dump FILE.QM";
    what.keepChildren = true; // shown, so that the listing says what the file holds
    return WithDesign(argc, argv, args, what, [](LoadedDesign &design) {
        QStringList objects;
        // Objects are listed in the panel's order, each with the children recorded for it during
        // loading.
        for (const auto *object : design.panel->Objects())
            objects << ObjectJson(object, design.children);
        QTextStream out(stdout);
        out << "{\n" << LayoutJson(design.layout) << ",\n";
        // The merge section appears only when the file has a merge source set.
        if (design.merge.IsSet())
            out << MergeJson(design.merge) << ",\n";
        // The newline is added only after a non-empty list, so an empty design prints "[" and "]"
        // on consecutive lines.
        out << "  \"objects\": [\n" << objects.join(QStringLiteral(",\n"))
            << (objects.isEmpty() ? "" : "\n") << "  ]\n}\n";
    });
}

int RunConvert(int argc, char **argv, const QStringList &args)
{
    DesignStep what;
    what.count = 2;
    what.usage = "quillmark convert IN.QM OUT.QM|-";
    // With the wrong number of arguments the output stays null, and the count check then reports
    // the usage.
    what.output = args.size() == 2 ? args[1] : QString();
    return WithDesign(argc, argv, args, what, [&args](LoadedDesign &design) {
        const TLabelLayout layout = PrepareSave(*design.panel, design.layout);
        // the data file is named from where the new file lies
        TMergeSource merge = design.merge;
        // With "-" the output is standard output and has no location, so the stored data-file name
        // is kept as it was read.
        if (merge.IsSet() && args[1] != QLatin1String("-"))
            merge.FileName = StoredMergeFileName(MergeDataPath(merge, args[0]), args[1]);
        WriteOutput(args[1], [&](QIODevice &device) {
            TKLabelObjectFiler::WriteLabelFile(&device, *design.panel, layout, &merge);
        });
    });
}

int RunRender(int argc, char **argv, const QStringList &args)
{
    // FILE.QM -o OUT.png [--zoom Z] [--scale S]
    QStringList rest = args;
    QString output;
    float zoom = 1.0f;
    double scale = 1.0;
    bool zoomOk = true;
    bool scaleOk = true;
    // The index advances only when nothing was removed. For example, ["a.qm", "-o", "x.png",
    // "--zoom", "2"] leaves rest as ["a.qm"] with output x.png and zoom 2. An option given last,
    // without a value, stays in rest and spoils the count.
    for (int i = 0; i < rest.size();) {
        const QString &option = rest[i];
        if ((option == QLatin1String("-o") || option == QLatin1String("--zoom") || option == QLatin1String("--scale"))
            && i + 1 < rest.size()) {
            if (option == QLatin1String("-o"))
                output = rest[i + 1];
            else if (option == QLatin1String("--zoom"))
                zoom = rest[i + 1].toFloat(&zoomOk);
            else
                scale = rest[i + 1].toDouble(&scaleOk);
            rest.remove(i, 2);
        } else {
            ++i;
        }
    }
    // A value toFloat cannot read sets zoomOk to false, so text like "big" is refused just like 5.
    if (!zoomOk || zoom < 0.1f || zoom > 4.0f) {
        std::fprintf(stderr, "quillmark: the zoom is a number from 0.1 to 4\n");
        return 2;
    }
    // The negated range test also refuses NaN, because every comparison with NaN is false.
    if (!scaleOk || !(scale >= 1.0 && scale <= 4.0)) {
        std::fprintf(stderr, "quillmark: the scale is a number from 1 to 4 (device pixels per panel pixel)\n");
        return 2;
    }
    // Without -o there is nothing to write, so rest is emptied; its count of 0 then fails against
    // 1 and prints the usage.
    if (output.isEmpty())
        rest.clear(); // usage
    DesignStep what;
    what.usage = "quillmark render FILE.QM -o OUT.png|- [--zoom Z] [--scale S]";
    what.output = output;
    return WithDesign(argc, argv, rest, what, [&](LoadedDesign &design) {
        SizePanelToLayout(*design.panel, design.layout);
        design.panel->SetDrawOutline(true);
        design.panel->SetZoom(zoom);
        QImage image;
        design.panel->Render(image, scale);
        // the picture says its resolution: the screen's pixels per inch times the scale
        const int dotsPerMeter = static_cast<int>(std::lround(ScreenPPI() * scale / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        WriteOutput(output, [&](QIODevice &device) {
            // A failed PNG encode becomes a write error, which WithDesign reports with exit code
            // 1.
            if (!image.save(&device, "PNG"))
                throw EWriteError(QString::fromLatin1(streammsg::WriteError));
        });
    });
}

int RunCatalogue(int argc, char **argv, const QStringList &args)
{
    if (!args.isEmpty()) {
        std::fprintf(stderr, "usage: quillmark catalogue\n");
        return 2;
    }
    // Only a core application is created, because listing the catalogue draws nothing.
    QCoreApplication app(argc, argv);
    try {
        const QString path = CatalogueFilePath();
        if (!QFileInfo::exists(path))
            throw EFilerError(QStringLiteral("Cannot open file %1").arg(path));
        QTextStream out(stdout);
        out << "Name\tWidth\tHeight\tAcross\tDown\tPaper\tShape\tPrinter\tCategory\tArt\n";
        for (const TLabelLayout &l : LoadTemplateCatalogue(path)) {
            // The fields follow the header's column order; width and height go through
            // FormatGeneral while the counts print as plain integers.
            const QStringList fields = {l.LayoutName, FormatGeneral(l.LabelWidth), FormatGeneral(l.LabelHeight),
                                        QString::number(l.NumAcross), QString::number(l.NumDown), l.PaperSize,
                                        l.LabelShape, l.PrinterType, l.Category, l.ArtName};
            out << fields.join(QLatin1Char('\t')) << '\n';
        }
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "quillmark: %s\n", e.what());
        return 1;
    }
}

} // namespace qm
