// Tests of the dump and convert subcommands, run as the real program.
#include "files/LabelFile.h"
#include "objects/Klines.h"
#include "objects/Klshapes.h"
#include "objects/Kplabel.h"
#include "platform/Fonts.h"
#include "surface/Kqmpanel32.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qm;

namespace {

struct Outcome {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Outcome Quillmark(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QM_BINARY), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(), p.readAllStandardError()};
}

QByteArray Bytes(const QString &name)
{
    QFile f(name);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class FileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenPPI(96);
        ASSERT_TRUE(dir.isValid());
    }

    // A design as the program saves it: objects named Component0, Component1, … in order.
    QString SaveDesign()
    {
        QWidget form;
        TKQuillmarkPanel32 panel(&form, &form);
        panel.resize(254, 96);
        auto *shape = new TKLabelShapes(&form);
        shape->SetShape(TKLabelShapes::stRoundRect);
        shape->SetRoundPerc(40);
        shape->Brush()->SetColor(clRed);
        shape->Pen()->SetWidth(3);
        panel.PlaceNewObject(shape, {10, 12, 60, 40});
        auto *line = new TKLineShape(&form);
        line->SetLineStyle(TKLineShape::stAngleSlopingDown);
        line->Pen()->SetColor(0x0000FE);
        panel.PlaceNewObject(line, {70, 10, 120, 50});
        auto *label = new TKPLabel(&form);
        label->SetCaption(QStringLiteral("Hello \"labels\""));
        panel.PlaceNewObject(label, {130, 20, 200, 40});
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
    EXPECT_EQ(Bytes(out), Bytes(in));
    EXPECT_GT(Bytes(in).size(), 100);
}

TEST_F(FileCommandsTest, DumpListsLayoutAndObjectsInStreamOrder)
{
    const Outcome run = Quillmark({QStringLiteral("dump"), SaveDesign()});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(run.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.constData();
    const QJsonObject layout = doc.object().value("layout").toObject();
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
    EXPECT_EQ(line.value("Pen.Color").toInt(), 0xFE);
    EXPECT_EQ(objects[2].toObject().value("properties").toObject().value("Caption").toString(), "Hello \"labels\"");
    // properties keep the stream's order
    const QByteArray text = run.out;
    EXPECT_LT(text.indexOf("\"Left\""), text.indexOf("\"Top\""));
    EXPECT_LT(text.indexOf("\"Locked\""), text.indexOf("\"Transparent\""));
}

TEST_F(FileCommandsTest, BadFilesFailWithAMessage)
{
    const QString garbage = dir.filePath(QStringLiteral("bad.QM"));
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromHex("0154504630") + "garbage");
    f.close();
    const QString missing = dir.filePath(QStringLiteral("missing.QM"));
    for (const QStringList &args : {QStringList{"dump", garbage}, QStringList{"dump", missing},
                                    QStringList{"convert", garbage, dir.filePath("x.QM")}, QStringList{"dump"}}) {
        const Outcome run = Quillmark(args);
        EXPECT_NE(run.exitCode, 0) << args.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << args.join(' ').toStdString();
    }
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
    run = Quillmark({QStringLiteral("render"), in, QStringLiteral("-o"), png, QStringLiteral("--zoom"), QStringLiteral("1.5")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(QImage(png).size(), QSize(381, 144));
    run = Quillmark({QStringLiteral("render"), in, QStringLiteral("-o"), png, QStringLiteral("--zoom"), QStringLiteral("99")});
    EXPECT_NE(run.exitCode, 0);
}

TEST_F(FileCommandsTest, CatalogueListsTheShippedSheets)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(QM_SOURCE_DIR "/data/QMTPL.dat"), dir.filePath("QMTPL.dat")));
    const Outcome run = Quillmark({QStringLiteral("--home"), dir.path(), QStringLiteral("catalogue")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    ASSERT_GT(lines.size(), 300);
    EXPECT_TRUE(lines[0].startsWith("Name\tWidth\tHeight"));
    bool found = false;
    for (const QByteArray &line : lines)
        if (line.startsWith("Avery 5160 ")) {
            found = true;
            EXPECT_TRUE(line.contains("\t2.625\t1\t3\t10\tLTR\t")) << line.constData();
        }
    EXPECT_TRUE(found);
    // a damaged catalogue is an error, not a crash
    QFile f(dir.filePath("QMTPL.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray::fromHex("01060541766572790502"));
    f.close();
    const Outcome bad = Quillmark({QStringLiteral("--home"), dir.path(), QStringLiteral("catalogue")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_FALSE(bad.err.isEmpty());
}
