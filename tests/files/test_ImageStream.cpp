// Image objects in label files: the picture streamed by class name and its own bytes, kept exactly.
#include "files/ClassRegistry.h"
#include "files/LabelFile.h"
#include "files/Stream.h"
#include "imaging/Dib.h"
#include "imaging/MetafileBuilder.h"
#include "objects/Kimage.h"

#include "FakeLabelHost.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qm;

namespace {

// ReadAll gives an empty array when the file cannot be opened, so two unopenable files compare
// equal.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Registering TKImage's meta-object lets the loader create images by class name. Add names each
// image Component<n> from its position among the host's objects, so the names written by the first
// save are the same ones the second save writes.
class ImageStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterClass(&TKImage::staticMetaObject);
        ASSERT_TRUE(dir.isValid());
    }
    TKImage *Add()
    {
        auto *image = new TKImage(&form);
        host.AddObject(image);
        image->setObjectName(QStringLiteral("Component%1").arg(host.Objects().size() - 1));
        return image;
    }
    QTemporaryDir dir;
    QObject form;
    FakeLabelHost host{&form};
};

} // namespace

// Four images cover each picture case: a hand-built run-length 8-bit bitmap, a Windows metafile,
// an enhanced metafile and no picture. Saving, loading into a fresh host and saving again must
// give identical files. So each picture's bytes are kept as read rather than re-encoded, while the
// bitmap is still decoded for display.
TEST_F(ImageStream, PicturesKeepTheirBytesThroughSaveAndLoadAndSaveAgainIdentically)
{
    // an RLE8 bitmap: read and shown, and written back as it came
    QByteArray rle("BM", 2);
    {
        QByteArray info;
        for (qint64 v : {40LL, 2LL, 1LL})
            qmtest::Put32(info, v);
        qmtest::Put16(info, 1);
        qmtest::Put16(info, 8);
        for (qint64 v : {1LL, 4LL, 0LL, 0LL, 2LL, 0LL})
            qmtest::Put32(info, v);
        info += QByteArray("\0\0\xff\0\xff\0\0\0", 8);
        // The total file size counts the 14-byte file header, the info block and the four pixel
        // bytes appended last. The pixel offset counts only the file header and the info block.
        qmtest::Put32(rle, 14 + info.size() + 4);
        qmtest::Put32(rle, 0);
        qmtest::Put32(rle, 14 + info.size());
        rle += info + QByteArray("\x02\x01\x00\x01", 4);
    }
    qmtest::WmfBuilder wmf;
    wmf.Rec(0x020C, {100, 100}).Rec(0x041B, {50, 50, 0, 0});
    qmtest::EmfBuilder emf;
    emf.Rec(43, {0, 0, 48, 48});

    auto *a = Add();
    a->Picture()->SetBitmap(rle);
    a->SetFlip(true);
    a->SetReverse(true);
    a->SetBorderStyle(TKImage::bsSingle);
    auto *b = Add();
    b->Picture()->SetMetafile(wmf.Build(100, 100, 96));
    b->SetAutoSize(true);
    auto *c = Add();
    c->Picture()->SetMetafile(emf.Build(2540, 2540));
    auto *d = Add(); // empty
    d->SetBounds(1, 2, 30, 40);

    const QString first = dir.filePath(QStringLiteral("one.QM"));
    const QString second = dir.filePath(QStringLiteral("two.QM"));
    TLabelLayout layout = DefaultLayout();
    TKLabelObjectFiler().SaveLabelFile(host, first, layout);
    QObject form2;
    FakeLabelHost host2(&form2);
    TKLabelObjectFiler().LoadLabelFile(&form2, host2, first, layout);
    ASSERT_EQ(host2.Objects().size(), 4);
    const auto *a2 = qobject_cast<TKImage *>(host2.Objects()[0]);
    const auto *b2 = qobject_cast<TKImage *>(host2.Objects()[1]);
    const auto *c2 = qobject_cast<TKImage *>(host2.Objects()[2]);
    const auto *d2 = qobject_cast<TKImage *>(host2.Objects()[3]);
    ASSERT_TRUE(a2 && b2 && c2 && d2);
    EXPECT_EQ(a2->Picture()->GraphicBytes(), rle);
    EXPECT_EQ(a2->Graphic().Bitmap.pixel(0, 0), qRgb(0, 0, 255)); // a run of palette entry 1
    EXPECT_TRUE(a2->Flip() && a2->Reverse());
    EXPECT_EQ(a2->BorderStyle(), TKImage::bsSingle);
    EXPECT_EQ(b2->Picture()->Kind(), TPicture::GraphicKind::WindowsMetafile);
    EXPECT_TRUE(b2->AutoSize());
    EXPECT_FALSE(b2->Stretch());
    EXPECT_EQ(c2->Picture()->Kind(), TPicture::GraphicKind::EnhancedMetafile);
    EXPECT_TRUE(d2->Picture()->IsEmpty());
    // SetBounds takes left, top, width and height, while BoundsRect reports the right and bottom
    // edges: 1 + 30 = 31 and 2 + 40 = 42.
    EXPECT_EQ(d2->BoundsRect(), (TRect{1, 2, 31, 42}));

    TKLabelObjectFiler().SaveLabelFile(host2, second, layout);
    EXPECT_EQ(ReadAll(second), ReadAll(first));
}

// The saved bitmap's width field sits 18 bytes after the BMP signature, as in the BMP format, and
// is overwritten with 100000. Loading must throw EStreamError with a message naming the
// Picture.Data property rather than accept the picture. ASSERT_GT makes sure the signature was
// found after the start of the file.
TEST_F(ImageStream, ALabelFileWithDamagedPictureDataIsRefusedWithTheStreamMessage)
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    auto *image = Add();
    image->Picture()->SetBitmap(WriteDibFile(img));
    const QString path = dir.filePath(QStringLiteral("bad.QM"));
    TLabelLayout layout = DefaultLayout();
    TKLabelObjectFiler().SaveLabelFile(host, path, layout);
    QByteArray bytes = ReadAll(path);
    const int at = bytes.indexOf("BM");
    ASSERT_GT(at, 0);
    qToLittleEndian<qint32>(100000, bytes.data() + at + 18); // a width beyond the limit
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QObject form2;
    FakeLabelHost host2(&form2);
    try {
        TKLabelObjectFiler().LoadLabelFile(&form2, host2, path, layout);
        ADD_FAILURE() << "a damaged picture was accepted";
    } catch (const EStreamError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Picture.Data"))) << qPrintable(e.Message());
    }
}
