// Tests of the dump and convert subcommands, run as the real program.
#include "files/LabelFile.h"
#include "objects/Klines.h"
#include "objects/Klshapes.h"
#include "objects/Kpclabel.h"
#include "objects/Kplabel.h"
#include "objects/Kprichl.h"
#include "platform/Fonts.h"
#include "richtext/WPRichText.h"
#include "surface/Kqmpanel32.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "app/RunProgram.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace qm;

namespace {

// Runs the built program without a display, as every test in this file does.
Outcome Quillmark(const QStringList &args)
{
    return RunProgram(QStringLiteral(QM_BINARY), args, Headless());
}

// A bash command line, with $QM the program.
Outcome Shell(const QString &script)
{
    // $QM lets scripts invoke the binary as "$QM" without this code quoting its path.
    QProcessEnvironment env = Headless();
    env.insert(QStringLiteral("QM"), QStringLiteral(QM_BINARY));
    return RunProgram(QStringLiteral("bash"), {QStringLiteral("-c"), script}, env);
}


class FileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenPPI(96);
        ASSERT_TRUE(dir.isValid());
    }

    // A design as the program saves it: objects named Component0, Component1, … in order.
    QString SaveDesign(const QString &caption = QStringLiteral("Hello \"labels\""))
    {
        QWidget form;
        TKQuillmarkPanel32 panel(&form, &form);
        panel.resize(254, 96);
        // A red rounded rectangle with pen width 3; the render test samples (30, 25) inside it.
        auto *shape = new TKLabelShapes(&form);
        shape->SetShape(TKLabelShapes::stRoundRect);
        shape->SetRoundPerc(40);
        shape->Brush()->SetColor(clRed);
        shape->Pen()->SetWidth(3);
        panel.PlaceNewObject(shape, {10, 12, 60, 40});
        // Its pen colour 0x0000FE is what dump must report as 0xFE.
        auto *line = new TKLineShape(&form);
        line->SetLineStyle(TKLineShape::stAngleSlopingDown);
        line->Pen()->SetColor(0x0000FE);
        panel.PlaceNewObject(line, {70, 10, 120, 50});
        auto *label = new TKPLabel(&form);
        label->SetCaption(caption);
        panel.PlaceNewObject(label, {130, 20, 200, 40});
        // Objects are named Component0, Component1, … in panel order, the names dump and error
        // messages use.
        int n = 0;
        for (auto *o : panel.Objects())
            o->setObjectName(QStringLiteral("Component%1").arg(n++));
        const QString name = dir.filePath(QStringLiteral("design.QM"));
        TKLabelObjectFiler().SaveLabelFile(panel, name, MainWindowLayout(DefaultLayout()));
        return name;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(FileCommandsTest, ConvertOfTheProgramsOwnFileGivesIdenticalBytes)
{
    const QString in = SaveDesign();
    const QString out = dir.filePath(QStringLiteral("out.QM"));
    const Outcome run = Quillmark({QStringLiteral("convert"), in, out});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.err, QByteArray()); // its own messages only: none of Qt's start-up remarks
    EXPECT_EQ(Bytes(out), Bytes(in));
    // Rules out both files being empty, which would also compare equal.
    EXPECT_GT(Bytes(in).size(), 100);
}

TEST_F(FileCommandsTest, DumpListsLayoutAndObjectsInStreamOrder)
{
    const Outcome run = Quillmark({QStringLiteral("dump"), SaveDesign()});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.err, QByteArray());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(run.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.constData();
    const QJsonObject layout = doc.object().value("layout").toObject();
    // The default layout is identified by name in the dump.
    EXPECT_EQ(layout.value("LayoutName").toString(), "Avery 5160 Address");
    EXPECT_EQ(layout.value("NumAcross").toInt(), 3);
    EXPECT_NEAR(layout.value("LabelWidth").toDouble(), 2.65, 1e-6);
    const QJsonArray objects = doc.object().value("objects").toArray();
    ASSERT_EQ(objects.size(), 3);
    EXPECT_EQ(objects[0].toObject().value("class").toString(), "TKLabelShapes");
    EXPECT_EQ(objects[1].toObject().value("name").toString(), "Component1");
    const QJsonObject shape = objects[0].toObject().value("properties").toObject();
    EXPECT_EQ(shape.value("Brush.Color").toInt(), 255); // a named colour comes out as its number
    EXPECT_EQ(shape.value("Shape").toString(), "stRoundRect");
    EXPECT_EQ(shape.value("Left").toInt(), 10);
    const QJsonObject line = objects[1].toObject().value("properties").toObject();
    // Colours are dumped as integers, so 0x0000FE reads back as 254.
    EXPECT_EQ(line.value("Pen.Color").toInt(), 0xFE);
    EXPECT_EQ(objects[2].toObject().value("properties").toObject().value("Caption").toString(), "Hello \"labels\"");
    // properties keep the stream's order
    const QByteArray text = run.out;
    // Order is checked on the raw text, because QJsonObject keeps its keys sorted and loses the
    // stream's order.
    EXPECT_LT(text.indexOf("\"Left\""), text.indexOf("\"Top\""));
    EXPECT_LT(text.indexOf("\"Locked\""), text.indexOf("\"Transparent\""));
}

TEST_F(FileCommandsTest, BadFilesFailWithAMessage)
{
    const QString garbage = dir.filePath(QStringLiteral("bad.QM"));
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Bytes the reader must reject.
    f.write(QByteArray::fromHex("0154504630") + "garbage");
    f.close();
    const QString missing = dir.filePath(QStringLiteral("missing.QM"));
    // Corrupt input, a missing file, convert of corrupt input and dump with no file at all: each
    // must exit non-zero with something on standard error.
    for (const QStringList &args : {QStringList{"dump", garbage}, QStringList{"dump", missing},
                                    QStringList{"convert", garbage, dir.filePath("x.QM")}, QStringList{"dump"}}) {
        const Outcome run = Quillmark(args);
        EXPECT_NE(run.exitCode, 0) << args.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << args.join(' ').toStdString();
    }
    // convert must write nothing when its input cannot be read.
    EXPECT_FALSE(QFile::exists(dir.filePath("x.QM")));
}

TEST_F(FileCommandsTest, RenderDrawsThePanelAtTheLabelSizeAndZoom)
{
    const QString in = SaveDesign();
    const QString png = dir.filePath(QStringLiteral("design.png"));
    Outcome run = Quillmark({QStringLiteral("render"), in, QStringLiteral("-o"), png});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(254, 96)); // 2.65 × 1 inch at 96 pixels per inch
    EXPECT_EQ(image.pixel(30, 25) & 0xFFFFFF, 0xFF0000u); // inside the red rounded rectangle
    // --zoom scales both sides: 254 × 1.5 = 381 and 96 × 1.5 = 144.
    run = Quillmark({QStringLiteral("render"), in, QStringLiteral("-o"), png, QStringLiteral("--zoom"), QStringLiteral("1.5")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(QImage(png).size(), QSize(381, 144));
    // A zoom of 99 must be refused with a non-zero exit.
    run = Quillmark({QStringLiteral("render"), in, QStringLiteral("-o"), png, QStringLiteral("--zoom"), QStringLiteral("99")});
    EXPECT_NE(run.exitCode, 0);
}

TEST_F(FileCommandsTest, RichTextConvertsByteForByteAndPrintsAndRendersItsText)
{
    QWidget form;
    AddMasterRichText(&form);
    TKQuillmarkPanel32 panel(&form, &form);
    panel.resize(254, 96);
    auto *rich = new TKPRichBaseLabel(&form);
    rich->BuildPopupMenu();
    TRichTextStore store;
    // as a word processor writes it, which our own writer would not reproduce byte for byte
    store.SetRtf("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
                 "{\\colortbl ;\\red255\\green0\\blue0;}\r\n\\viewkind4\\uc1\\pard\\cf1\\b\\f0\\fs28 Fragile\\cf0\\b0  "
                 "caf\\'e9\\par\r\n}\r\n");
    // The store's RTF is copied into the rich label before it is placed and saved.
    rich->SetRTFText(&store);
    panel.PlaceNewObject(rich, {10, 10, 240, 80});
    rich->setObjectName(QStringLiteral("Component0"));
    const QString in = dir.filePath(QStringLiteral("rich.QM"));
    TKLabelObjectFiler().SaveLabelFile(panel, in, MainWindowLayout(DefaultLayout()));

    const QString out = dir.filePath(QStringLiteral("rich-out.QM"));
    Outcome run = Quillmark({QStringLiteral("convert"), in, out});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    // Byte equality shows convert keeps the RTF exactly as stored rather than writing it anew.
    EXPECT_EQ(Bytes(out), Bytes(in));
    EXPECT_TRUE(Bytes(in).contains("RTFText.Data"));

    const QString pdf = dir.filePath(QStringLiteral("rich.pdf"));
    run = Quillmark({QStringLiteral("print"), in, QStringLiteral("-o"), pdf, QStringLiteral("--positions"), QStringLiteral("1")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    // pdftotext with "-" as the output writes the extracted text to standard output.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished(30000);
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    // The RTF escape \'e9 is é in code page 1252, so the extracted text must show café decoded.
    EXPECT_TRUE(words.contains(QStringLiteral("Fragile café"))) << words.toStdString();

    const QString png = dir.filePath(QStringLiteral("rich.png"));
    run = Quillmark({QStringLiteral("render"), in, QStringLiteral("-o"), png});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QImage image(png);
    // Counts pure red pixels in the rich label's area; \cf1 colours Fragile red, and more than 20
    // such pixels show the text was drawn. If the image is null the loop is skipped and the count
    // stays 0.
    int red = 0;
    for (int y = 10; y < 80 && !image.isNull(); ++y)
        for (int x = 10; x < 240; ++x)
            red += (image.pixel(x, y) & 0xFFFFFF) == 0xFF0000u;
    EXPECT_GT(red, 20);
}

TEST_F(FileCommandsTest, CatalogueListsTheShippedSheets)
{
    // --home points the program at a directory holding its own copy of the shipped catalogue.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QM_SOURCE_DIR "/data/QMTPL.dat"), dir.filePath("QMTPL.dat")));
    const Outcome run = Quillmark({QStringLiteral("--home"), dir.path(), QStringLiteral("catalogue")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    // One line per sheet after a tab-separated header line.
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    ASSERT_GT(lines.size(), 300);
    EXPECT_TRUE(lines[0].startsWith("Name\tWidth\tHeight"));
    bool found = false;
    for (const QByteArray &line : lines)
        if (line.startsWith("Avery 5160 ")) {
            found = true;
            // After the name come width 2.625 and height 1, in the header's order.
            EXPECT_TRUE(line.contains("\t2.625\t1\t3\t10\tLTR\t")) << line.constData();
        }
    EXPECT_TRUE(found);
    // a damaged catalogue is an error, not a crash
    QFile f(dir.filePath("QMTPL.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The catalogue is overwritten with a few bytes that the reader must reject with exit code 1.
    f.write(QByteArray::fromHex("01060541766572790502"));
    f.close();
    const Outcome bad = Quillmark({QStringLiteral("--home"), dir.path(), QStringLiteral("catalogue")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_FALSE(bad.err.isEmpty());
}

TEST_F(FileCommandsTest, OutputsAreStandardOutputOrRegularFilesAndNeverTheInput)
{
    const QString in = SaveDesign();
    const QByteArray original = Bytes(in);
    const QString link = dir.filePath(QStringLiteral("link.QM"));
    ASSERT_TRUE(QFile::link(in, link));
    const QString hard = dir.filePath(QStringLiteral("hard.QM"));
    // A hard link via POSIX link(); encodeName gives the path in the file system's encoding.
    ASSERT_EQ(::link(QFile::encodeName(in).constData(), QFile::encodeName(hard).constData()), 0);
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // A FIFO, which must be refused as an output and must still be a FIFO afterwards.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QStringList args;
        const char *message;
    };
    // The input reached by its own path, a symlink or a hard link is refused as the output;
    // /dev/null, a FIFO and a directory are refused as not regular files.
    const Case cases[] = {
        {{"print", in, "-o", in}, "is the file being read"},
        {{"print", in, "-o", link}, "is the file being read"},
        {{"convert", in, in}, "is the file being read"},
        {{"convert", in, hard}, "is the file being read"},
        {{"render", in, "-o", link}, "is the file being read"},
        {{"print", in, "-o", "/dev/null"}, "/dev/null is not a regular file"},
        {{"convert", in, fifo}, "fifo is not a regular file"},
        {{"render", in, "-o", dir.path()}, "is not a regular file"},
    };
    for (const Case &c : cases) {
        const Outcome run = Quillmark(c.args);
        // Exit code 2 for each refusal, with nothing written to standard output.
        EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.constData();
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_EQ(Bytes(in), original);
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile()); // not replaced by a regular file
    // Left are design.QM, link.QM, hard.QM and fifo, which QDir::System makes count; a fifth entry
    // would be output written despite the refusal.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 4);
}

TEST_F(FileCommandsTest, DashWritesToStandardOutput)
{
    const QString in = SaveDesign();
    // "-" as the output name sends the PDF to standard output.
    Outcome run = Quillmark({QStringLiteral("print"), in, QStringLiteral("-o"), QStringLiteral("-")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.err, QByteArray());
    EXPECT_TRUE(run.out.startsWith("%PDF-")) << run.out.left(16).constData();
    // Trimmed because the PDF may end with a line break after %%EOF.
    EXPECT_TRUE(run.out.trimmed().endsWith("%%EOF"));

    run = Quillmark({QStringLiteral("convert"), in, QStringLiteral("-")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out, Bytes(in));

    run = Quillmark({QStringLiteral("render"), in, QStringLiteral("-o"), QStringLiteral("-")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    // The PNG from standard output has the same 254 × 96 size as a file render.
    EXPECT_EQ(QImage::fromData(run.out, "PNG").size(), QSize(254, 96));
}

TEST_F(FileCommandsTest, AnOutputThatCannotBeWrittenWholeKeepsTheOldFile)
{
    // the file system takes the first KB of each file and refuses the rest, as a full disk would
    const QString in = SaveDesign(QString(2000, QLatin1Char('x')));
    ASSERT_GT(Bytes(in).size(), 2000);
    for (const char *name : {"o.qm", "o.pdf", "o.png"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each output already exists with known content, so a later check can tell it was left
        // untouched.
        f.write("precious\n");
    }
    // bash's ulimit -f counts 1024-byte blocks, so files stop at 1 KB; trap '' XFSZ ignores the
    // signal, so an oversized write fails with an error instead of killing the program.
    const QString limited = QStringLiteral("cd '%1' && trap '' XFSZ && ulimit -f 1 && ").arg(dir.path());
    for (const QString &command : {QStringLiteral("\"$QM\" convert design.QM o.qm"),
                                   QStringLiteral("\"$QM\" print design.QM -o o.pdf"),
                                   QStringLiteral("\"$QM\" render design.QM -o o.png --zoom 4")}) {
        const Outcome run = Shell(limited + command);
        // Exit code 1 and a write error message for each of the three outputs.
        EXPECT_EQ(run.exitCode, 1) << command.toStdString() << ": " << run.err.constData();
        EXPECT_TRUE(run.err.contains("Stream write error")) << command.toStdString() << ": " << run.err.constData();
    }
    for (const char *name : {"o.qm", "o.pdf", "o.png"})
        EXPECT_EQ(Bytes(dir.filePath(QString::fromLatin1(name))), "precious\n") << name;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4); // no fragments left beside
}

TEST_F(FileCommandsTest, AnAbsurdLayoutIsRefusedByEveryCommand)
{
    // a design whose label is 1e300 inches high, written as it stands
    QWidget form;
    TKQuillmarkPanel32 panel(&form, &form);
    panel.resize(254, 96);
    auto *label = new TKPLabel(&form);
    label->SetCaption(QStringLiteral("kept"));
    panel.PlaceNewObject(label, {10, 10, 80, 30});
    TLabelLayout layout = DefaultLayout();
    // Passed straight to SaveLabelFile below, so the out-of-range height reaches the file.
    layout.LabelHeight = 1e300;
    const QString in = dir.filePath(QStringLiteral("huge.QM"));
    TKLabelObjectFiler().SaveLabelFile(panel, in, layout);
    const QString out = dir.filePath(QStringLiteral("out"));
    for (const QStringList &args : {QStringList{"convert", in, out}, QStringList{"print", in, "-o", out},
                                    QStringList{"render", in, "-o", out}, QStringList{"dump", in}}) {
        const Outcome run = Quillmark(args);
        EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("The layout's Label Height (1e+300 inches) is not between 0.01 and 25 inches"))
            << run.err.constData();
        // Each command refuses before creating its output.
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST_F(FileCommandsTest, StreamOddities)
{
    // a label holding a child record: listed by dump, refused by convert
    const QByteArray label = QByteArray("TPF0") + QByteArray("\x08TKPLabel\x05Inner", 15) + QByteArray("\x00\x00", 2);
    // label.mid(4) drops label's first four bytes and places the rest inside the outer record,
    // before the closing bytes.
    QByteArray holder = QByteArray("\x01TPF0\x08TKPLabel\x05Outer", 20) + QByteArray("\x00", 1) + label.mid(4)
                        + QByteArray("\x00\x00\x01", 3);
    QBuffer layoutBytes;
    layoutBytes.open(QIODevice::WriteOnly);
    {
        // In its own block so the writer is destroyed before layoutBytes.data() is read.
        TWriter w(&layoutBytes);
        WriteLayoutFields(w, DefaultLayout());
    }
    holder += layoutBytes.data() + QByteArray("\x00", 1);
    const QString in = dir.filePath(QStringLiteral("children.QM"));
    {
        // The file closes when this block ends, before the program reads it.
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(holder);
    }
    Outcome run = Quillmark({QStringLiteral("dump"), in});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QJsonArray objects = QJsonDocument::fromJson(run.out).object().value("objects").toArray();
    ASSERT_EQ(objects.size(), 1) << run.out.constData();
    // dump lists the nested record under the outer object's children.
    const QJsonArray children = objects[0].toObject().value("children").toArray();
    ASSERT_EQ(children.size(), 1) << run.out.constData();
    EXPECT_EQ(children[0].toObject().value("class").toString(), "TKPLabel");
    run = Quillmark({QStringLiteral("convert"), in, dir.filePath(QStringLiteral("c.QM"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Component0 holds a child object (TKPLabel); label objects have none"))
        << run.err.constData();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("c.QM"))));

    // a string of 0xFFFFFFFF bytes from a pipe that would deliver them: a message, no allocation of 4 GB
    run = Shell(QStringLiteral("ulimit -v 2000000; (printf '\\001TPF0\\010TKPLabel\\000\\007Caption\\014\\377\\377\\377\\377';"
                               " head -c 300000000 /dev/zero) | \"$QM\" dump /dev/stdin"));
    EXPECT_EQ(run.exitCode, 1);
    // The message names the object and property being read, and the size it announced.
    EXPECT_TRUE(run.err.contains("Error reading Component0.Caption: A value of 4294967295 bytes")) << run.err.constData();
}

TEST_F(FileCommandsTest, DumpShowsACountersCaptionAsTheCounterShowsIt)
{
    QWidget form;
    TKQuillmarkPanel32 panel(&form, &form);
    panel.resize(254, 96);
    auto *counter = new TKCounterLabel(&form);
    counter->SetLeadingZeros(4);
    counter->SetTextBefore(QStringLiteral("No. "));
    counter->SetTextAfter(QStringLiteral(" pcs"));
    // The caption derives from the settings: prefix No. , 7 padded to four digits, suffix pcs,
    // giving No. 0007 pcs.
    counter->SetStartingnumber(7);
    panel.PlaceNewObject(counter, {10, 10, 150, 30});
    ASSERT_EQ(counter->Caption(), QStringLiteral("No. 0007 pcs"));
    const QString name = dir.filePath(QStringLiteral("counter.QM"));
    TKLabelObjectFiler().SaveLabelFile(panel, name, MainWindowLayout(DefaultLayout()));

    const Outcome run = Quillmark({QStringLiteral("dump"), name});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QJsonArray objects = QJsonDocument::fromJson(run.out).object().value("objects").toArray();
    ASSERT_EQ(objects.size(), 1);
    const QJsonObject props = objects[0].toObject().value("properties").toObject();
    // dump reports the caption as derived from the counter settings.
    EXPECT_EQ(props.value("Caption").toString(), "No. 0007 pcs");
    EXPECT_EQ(props.value("LeadingZeros").toInt(), 4);
}

TEST_F(FileCommandsTest, HelpVersionAndUnknownOptions)
{
    struct Case {
        QStringList args;
        int exitCode;
        const char *outContains; // on standard output
        const char *errContains; // on standard error
    };
    // Help and version go to standard output with exit 0; an unknown option gives exit 2 and one
    // line on standard error naming the matching help command.
    const Case cases[] = {
        {{"--help"}, 0, "usage: quillmark [--home DIR] [FILE.QM]", ""},
        {{"-h"}, 0, "quillmark print FILE.QM -o OUT.pdf|-", ""},
        {{"--version"}, 0, "quillmark 3.2i", ""},
        {{"print", "--help"}, 0, "usage: quillmark print FILE.QM", ""},
        {{"render", "x.QM", "-h"}, 0, "usage: quillmark render FILE.QM", ""},
        {{"catalogue", "--help"}, 0, "usage: quillmark catalogue\n", ""},
        {{"--bogus"}, 2, "", "unknown option '--bogus' (see 'quillmark --help')"},
        {{"print", "a.QM", "-o", "-", "--frob"}, 2, "", "unknown option '--frob' (see 'quillmark print --help')"},
        {{"dump", "-x"}, 2, "", "unknown option '-x' (see 'quillmark dump --help')"},
    };
    for (const Case &c : cases) {
        const Outcome o = Quillmark(c.args);
        const QString what = c.args.join(QLatin1Char(' '));
        EXPECT_EQ(o.exitCode, c.exitCode) << qPrintable(what);
        // An empty expected string is contained in any output, so each case in effect checks only
        // its own stream.
        EXPECT_TRUE(o.out.contains(c.outContains)) << qPrintable(what) << ": " << o.out.constData();
        EXPECT_TRUE(o.err.contains(c.errContains)) << qPrintable(what) << ": " << o.err.constData();
        if (c.exitCode == 0)
            EXPECT_TRUE(o.err.isEmpty()) << qPrintable(what) << ": " << o.err.constData();
        else
            EXPECT_EQ(o.err.count('\n'), 1) << qPrintable(what) << ": one line, " << o.err.constData();
    }
}
