// Tests of pictures loaded from clip-art files and of decoded pictures streamed in.
#include "imaging/Dib.h"
#include "imaging/MetafileBuilder.h"
#include "imaging/Picture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qm;

namespace {

QString Write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    // Writes the bytes under the given name in the temporary folder and returns the path. The open
    // and write results are not checked.
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QByteArray Fixture(const char *name)
{
    QFile f(QStringLiteral(QM_TEST_DATA "/imaging/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Picture, ClipArtFilesLoadAsTheirKindOfPicture)
{
    QTemporaryDir dir;
    QImage rgb(7, 5, QImage::Format_RGB32);
    rgb.fill(qRgb(1, 2, 3));
    const QByteArray bmp = WriteDibFile(rgb);
    qmtest::WmfBuilder wmf;
    wmf.Rec(0x020C, {100, 100}).Rec(0x041B, {50, 50, 0, 0});
    QImage alpha(6, 4, QImage::Format_ARGB32);
    alpha.fill(qRgba(0, 0, 0, 0));
    alpha.setPixel(2, 2, qRgb(0, 0, 255));
    alpha.save(dir.filePath(QStringLiteral("logo.png")));

    TImagePicture picture;
    QString why;
    ASSERT_EQ(LoadPictureFile(Write(dir, QStringLiteral("a.bmp"), bmp), picture, &why), PictureLoad::Loaded) << qPrintable(why);
    EXPECT_EQ(picture.Kind(), TPicture::GraphicKind::Bitmap);
    // A bitmap file is kept byte for byte, not re-encoded.
    EXPECT_EQ(picture.GraphicBytes(), bmp); // the file's own bytes
    EXPECT_EQ(picture.Graphic().Width, 7);

    // The upper-case extension still loads as a Windows metafile.
    ASSERT_EQ(LoadPictureFile(Write(dir, QStringLiteral("B.WMF"), wmf.Build(100, 100, 100)), picture), PictureLoad::Loaded);
    EXPECT_EQ(picture.Kind(), TPicture::GraphicKind::WindowsMetafile);
    EXPECT_TRUE(picture.Graphic().IsMetafile());

    ASSERT_EQ(LoadPictureFile(Write(dir, QStringLiteral("photo.JPEG"), Fixture("photo.jpg")), picture), PictureLoad::Loaded);
    EXPECT_EQ(picture.Kind(), TPicture::GraphicKind::Bitmap);
    // The bytes begin with a 14-byte file header, so the bit count sits at byte 28. The JPEG
    // becomes 8 bits per pixel.
    EXPECT_EQ(qFromLittleEndian<quint16>(picture.GraphicBytes().constData() + 28), 8); // a 256-colour bitmap
    EXPECT_EQ(picture.Graphic().Bitmap.size(), QSize(160, 120));

    ASSERT_EQ(LoadPictureFile(dir.filePath(QStringLiteral("logo.png")), picture), PictureLoad::Loaded);
    EXPECT_EQ(qFromLittleEndian<quint16>(picture.GraphicBytes().constData() + 28), 24); // true colour kept
    // The transparent PNG pixel turns white, while the 24-bit depth keeps its true colours.
    EXPECT_EQ(picture.Graphic().Bitmap.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(picture.Graphic().Bitmap.pixel(2, 2), qRgb(0, 0, 255));

    // a Windows metafile without the placeable header gets one from its window extent
    const QByteArray bare = wmf.Build(100, 100, 100).mid(22);
    ASSERT_EQ(LoadPictureFile(Write(dir, QStringLiteral("bare.wmf"), bare), picture), PictureLoad::Loaded);
    // The loader adds a new 22-byte header and keeps the rest of the file unchanged.
    EXPECT_EQ(picture.GraphicBytes().mid(22), bare);
}

TEST(Picture, DamagedFilesFailAndLeaveThePictureAlone)
{
    QTemporaryDir dir;
    QImage rgb(3, 3, QImage::Format_RGB32);
    rgb.fill(Qt::red);
    TImagePicture picture;
    // An empty string from SetBitmap means success.
    ASSERT_EQ(picture.SetBitmap(WriteDibFile(rgb)), QString());
    const QByteArray before = picture.GraphicBytes();
    const struct { const char *name; QByteArray bytes; } cases[] = {
        {"bad.bmp", QByteArray("BM broken beyond repair, a header too short")},
        {"bad.wmf", QByteArray("this is no metafile at all")},
        {"bad.jpg", Fixture("truncated.jpg")},
        {"bad.ico", QByteArray("\0\0\1\0\5\0", 6)},
        {"bad.png", QByteArray("\x89PNG\r\n\x1a\n and nothing more")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        EXPECT_EQ(LoadPictureFile(Write(dir, QLatin1String(c.name), c.bytes), picture, &why), PictureLoad::Failed);
        EXPECT_FALSE(why.isEmpty());
        // A failed load must leave the earlier bitmap's bytes as they were.
        EXPECT_EQ(picture.GraphicBytes(), before);
    }
    // A text file is reported as NotAPicture, which is distinct from Failed.
    EXPECT_EQ(LoadPictureFile(Write(dir, QStringLiteral("notes.txt"), "text"), picture), PictureLoad::NotAPicture);
}

TEST(Picture, AStreamedGraphicThatDoesNotDecodeIsRefused)
{
    QImage rgb(3, 3, QImage::Format_RGB32);
    rgb.fill(Qt::red);
    TImagePicture good;
    good.SetBitmap(WriteDibFile(rgb));
    QByteArray block = good.DefinedBytes();
    TImagePicture copy;
    // A block from DefinedBytes must read back into a new picture with its pixels intact.
    EXPECT_EQ(copy.SetDefinedBytes(block), QString());
    EXPECT_EQ(copy.Graphic().Bitmap.pixel(1, 1), qRgb(255, 0, 0));

    block.chop(5); // the block's length field still claims the full bitmap
    TImagePicture cut;
    EXPECT_FALSE(cut.SetDefinedBytes(block).isEmpty());
    QByteArray damaged = good.DefinedBytes();
    // The offset skips 12 bytes of block before the bitmap file, then 18 more to reach the DIB
    // width.
    qToLittleEndian<qint32>(30000, damaged.data() + 1 + 7 + 4 + 18); // width beyond the limit
    EXPECT_FALSE(cut.SetDefinedBytes(damaged).isEmpty());
    // After two refused blocks, the picture is still empty.
    EXPECT_TRUE(cut.IsEmpty());
}
