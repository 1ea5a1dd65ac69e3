// Image objects through the command line: printed to PDF, rendered, and converted, run as the real program.
#include "files/LabelFile.h"
#include "imaging/Dib.h"
#include "imaging/Icon.h"
#include "imaging/MetafileBuilder.h"
#include "objects/Kimage.h"
#include "platform/Fonts.h"
#include "surface/Kqmpanel32.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/RunProgram.h"

#include <gtest/gtest.h>

using namespace qm;

namespace {

int RunProgram(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(60000);
    if (out)
        *out = p.readAllStandardOutput() + p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}


// 40 × 30: red on the left half, blue on the right, one green pixel in the top-left corner.
QByteArray Bitmap()
{
    QImage img(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            img.setPixel(x, y, x < 20 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    img.setPixel(0, 0, qRgb(0, 255, 0));
    return WriteDibFile(img);
}

// A 32 × 24 icon turned into a bitmap as the image browser does.
QByteArray IconBitmap()
{
    QByteArray e;
    for (qint64 v : {40LL, 32LL, 48LL})
        qmtest::Put32(e, v);
    qmtest::Put16(e, 1);
    qmtest::Put16(e, 24);
    for (int k = 0; k < 6; ++k)
        qmtest::Put32(e, 0);
    e += QByteArray(32 * 24 * 3, '\x40') + QByteArray(4 * 24, '\0');
    QByteArray ico;
    qmtest::Put16(ico, 0);
    qmtest::Put16(ico, 1);
    qmtest::Put16(ico, 1);
    ico += QByteArray("\x20\x18\0\0", 4);
    qmtest::Put16(ico, 1);
    qmtest::Put16(ico, 24);
    qmtest::Put32(ico, e.size());
    qmtest::Put32(ico, 22);
    return WriteDibFile(ReadIconFile(ico + e));
}

class ImageCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenPPI(96);
        ASSERT_TRUE(dir.isValid());
    }

    // A bitmap, the same bitmap mirrored both ways in a larger box, an icon, a placeable WMF and an empty picture.
    QString SaveDesign()
    {
        QWidget form;
        TKQuillmarkPanel32 panel(&form, &form);
        panel.resize(254, 96);
        auto add = [&](const TRect &r) {
            auto *image = new TKImage(&form);
            panel.PlaceNewObject(image, r);
            return image;
        };
        add({5, 5, 45, 35})->Picture()->SetBitmap(Bitmap());
        auto *mirrored = add({50, 5, 110, 45});
        mirrored->Picture()->SetBitmap(Bitmap());
        mirrored->SetFlip(true);
        mirrored->SetReverse(true);
        add({115, 5, 147, 29})->Picture()->SetBitmap(IconBitmap());
        qmtest::WmfBuilder wmf;
        wmf.Rec(0x020C, {100, 100}).Rec(0x02FC, {0, 0x00FF, 0, 0}).Rec(0x012D, {0}).Rec(0x041B, {100, 100, 0, 0});
        add({150, 5, 210, 65})->Picture()->SetMetafile(wmf.Build(100, 100, 96));
        add({215, 5, 245, 35})->SetBorderStyle(TKImage::bsSingle); // empty: prints nothing
        int n = 0;
        for (auto *o : panel.Objects())
            o->setObjectName(QStringLiteral("Component%1").arg(n++));
        const QString name = dir.filePath(QStringLiteral("images.QM"));
        TKLabelObjectFiler().SaveLabelFile(panel, name, MainWindowLayout(DefaultLayout()));
        return name;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ImageCommands, PrintPutsBitmapsAtTheirPixelSizeAndTheMetafileAsVectors)
{
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    QByteArray out;
    ASSERT_EQ(RunProgram(QStringLiteral(QM_BINARY), {QStringLiteral("print"), SaveDesign(), QStringLiteral("-o"), pdf,
                                               QStringLiteral("--pages"), QStringLiteral("1")}, &out), 0) << out.constData();
    ASSERT_EQ(RunProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}, &out), 0) << out.constData();
    // page num type width height …: the sizes of the images on the page
    QSet<QString> sizes;
    QSet<QString> objects;
    for (const QByteArray &line : out.split('\n')) {
        const QStringList f = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
        if (f.size() > 11 && f[0] == QLatin1String("1") && f[2] == QLatin1String("image")) {
            sizes << f[3] + QLatin1Char('x') + f[4];
            objects << f[10];
        }
    }
    EXPECT_EQ(sizes, (QSet<QString>{"40x30", "60x40", "32x24"})); // the bitmap, the mirrored box, the icon
    EXPECT_EQ(objects.size(), 3); // each stored once however many labels show it
}

TEST_F(ImageCommands, RenderShowsThePicturesInTheirBoxesTheMirroredOneTurned)
{
    const QString png = dir.filePath(QStringLiteral("out.png"));
    QByteArray out;
    ASSERT_EQ(RunProgram(QStringLiteral(QM_BINARY), {QStringLiteral("render"), SaveDesign(), QStringLiteral("-o"), png}, &out), 0)
        << out.constData();
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(254, 96));
    EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, 0x00FF00u);   // the bitmap's green corner
    EXPECT_EQ(image.pixel(15, 20) & 0xFFFFFF, 0xFF0000u);  // its red half
    EXPECT_EQ(image.pixel(60, 25) & 0xFFFFFF, 0x0000FFu);  // mirrored: blue now on the left
    EXPECT_EQ(image.pixel(100, 25) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(109, 44) & 0xFFFFFF, 0x00FF00u); // the green corner at the bottom right
    EXPECT_EQ(image.pixel(180, 35) & 0xFFFFFF, 0xFF0000u); // the metafile's red square
}

TEST_F(ImageCommands, ConvertKeepsLabelFilesWithImagesByteForByte)
{
    const QString in = SaveDesign();
    const QString out = dir.filePath(QStringLiteral("again.QM"));
    QByteArray log;
    ASSERT_EQ(RunProgram(QStringLiteral(QM_BINARY), {QStringLiteral("convert"), in, out}, &log), 0) << log.constData();
    EXPECT_EQ(Bytes(out), Bytes(in));
    ASSERT_EQ(RunProgram(QStringLiteral(QM_BINARY), {QStringLiteral("dump"), in}, &log), 0) << log.constData();
    EXPECT_EQ(log.count("TKImage"), 5);
}
