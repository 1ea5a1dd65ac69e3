// Tests of JPEG decoding and icon reading.
#include "imaging/Dib.h"
#include "imaging/Icon.h"
#include "imaging/Jpeg.h"
#include "imaging/MetafileBuilder.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

using namespace qm;
using qmtest::Put16;
using qmtest::Put32;

namespace {

QByteArray Fixture(const char *name)
{
    // Reads a fixture from the imaging folder of the test data directory. A file that cannot be
    // opened yields an empty array, which the decoders then refuse.
    QFile f(QStringLiteral(QM_TEST_DATA "/imaging/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Jpeg, DecodesToThePalettePixelsOfTheReferenceQuantiser)
{
    // photo-djpeg.bmp is `djpeg -colors 256 -dither fs -dct int -bmp photo.jpg`
    QString why;
    const QImage img = DecodeJpeg(Fixture("photo.jpg"), &why);
    ASSERT_FALSE(img.isNull()) << qPrintable(why);
    EXPECT_EQ(img.format(), QImage::Format_Indexed8);
    EXPECT_LE(img.colorCount(), 256);
    // More than 16 colours shows that the photo was quantised into a real palette, not collapsed
    // to a few colours.
    EXPECT_GT(img.colorCount(), 16);
    const QImage reference = ReadDibFile(Fixture("photo-djpeg.bmp"));
    ASSERT_EQ(img.size(), reference.size());
    // The pixels are compared as RGB values rather than indexes, so the two palettes may list
    // their colours in different orders.
    int differing = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            differing += img.pixel(x, y) != reference.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST(Jpeg, DamagedFilesFailWithoutEndingTheProgram)
{
    QByteArray flipped = Fixture("photo.jpg");
    // Every 97th byte from offset 600 on is XORed with 0x5A. Bytes before 600 and the last two
    // bytes stay as they were.
    for (int k = 600; k < flipped.size() - 2; k += 97)
        flipped[k] = static_cast<char>(flipped[k] ^ 0x5A);
    const struct { const char *name; QByteArray bytes; } cases[] = {
        {"empty", QByteArray()},
        {"not a JPEG", QByteArray("BM this is something else entirely")},
        {"cut off (a libjpeg warning)", Fixture("truncated.jpg")},
        {"header only", Fixture("photo.jpg").left(300)},
        {"scrambled entropy data", flipped},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        EXPECT_TRUE(DecodeJpeg(c.bytes, &why).isNull());
        // Each failure must report a reason and must return, not abort.
        EXPECT_FALSE(why.isEmpty());
    }
}

namespace {

// An icon entry: a 32 × 24 8-bit DIB whose AND mask marks the left half transparent.
QByteArray MaskedEntry()
{
    QByteArray e;
    Put32(e, 40);
    Put32(e, 32);
    // The height is 48, twice the 24 rows, because an icon entry's height counts both the colour
    // rows and the AND mask rows.
    Put32(e, 48);
    Put16(e, 1);
    Put16(e, 8);
    // Six zero dwords fill out the 40-byte header: 4 + 4 + 4 + 2 + 2 = 16 bytes written so far,
    // plus 24.
    for (int k = 0; k < 6; ++k)
        Put32(e, 0);
    // 256 entries of four bytes each, 1024 bytes in all. The little-endian 0x00FF0000 stores bytes
    // 00 00 FF 00, which is blue, green, red order.
    for (int k = 0; k < 256; ++k)
        Put32(e, k == 1 ? 0x00FF0000 : 0); // index 1 is red
    // 32 one-byte indexes per row need no padding to four bytes.
    e += QByteArray(32 * 24, '\1');
    for (int row = 0; row < 24; ++row)
        e += QByteArray("\xff\xff\x00\x00", 4);
    return e;
}

QByteArray IconFile(const QList<std::pair<QSize, QByteArray>> &entries)
{
    // The directory starts with a reserved 0, type 1 for icons, and the number of entries.
    QByteArray dir;
    Put16(dir, 0);
    Put16(dir, 1);
    Put16(dir, entries.size());
    // The images follow the 6-byte header and the 16-byte entries. With two entries, the first
    // image starts at 6 + 32 = 38.
    qint64 offset = 6 + 16 * entries.size();
    QByteArray data;
    for (const auto &[size, bytes] : entries) {
        // Sizes are stored modulo 256, so a 256-pixel side would be written as 0.
        dir.append(char(size.width() % 256));
        dir.append(char(size.height() % 256));
        dir.append('\0');
        dir.append('\0');
        Put16(dir, 1);
        Put16(dir, 8);
        Put32(dir, bytes.size());
        Put32(dir, offset + data.size());
        data += bytes;
    }
    return dir + data;
}

} // namespace

TEST(Icon, TheLargestImageBecomesABitmapOfItsSizeWithTransparencyWhite)
{
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(Qt::blue);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    small.save(&buf, "PNG");
    QString why;
    // The 32 × 24 entry is the larger one, so it is chosen over the 16 × 16 PNG.
    const QImage img = ReadIconFile(IconFile({{QSize(16, 16), png}, {QSize(32, 24), MaskedEntry()}}), &why);
    ASSERT_FALSE(img.isNull()) << qPrintable(why);
    EXPECT_EQ(img.size(), QSize(32, 24));
    // Column 3 lies in the masked left half, so it comes out white. Column 20 shows palette index
    // 1, which is red.
    EXPECT_EQ(img.pixel(3, 5), qRgb(255, 255, 255));  // masked
    EXPECT_EQ(img.pixel(20, 5), qRgb(255, 0, 0));     // drawn

    // a PNG image inside the icon, the only one
    QImage logo(40, 30, QImage::Format_ARGB32);
    logo.fill(qRgba(0, 0, 0, 0));
    logo.setPixel(10, 10, qRgb(0, 128, 0));
    // The array is emptied and the buffer reopened, so the second PNG is written from the start of
    // an empty array.
    png.clear();
    buf.close();
    buf.open(QIODevice::WriteOnly);
    logo.save(&buf, "PNG");
    const QImage fromPng = ReadIconFile(IconFile({{QSize(40, 30), png}}));
    ASSERT_EQ(fromPng.size(), QSize(40, 30));
    // A transparent PNG pixel is flattened onto white, as masked pixels are.
    EXPECT_EQ(fromPng.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(fromPng.pixel(10, 10), qRgb(0, 128, 0));
}

TEST(Icon, DamagedIconFilesAreRefused)
{
    const QByteArray good = IconFile({{QSize(32, 24), MaskedEntry()}});
    QByteArray count = good;
    // A count of 500 would need 6 + 500 × 16 bytes of directory, far past the data.
    qToLittleEndian<quint16>(500, count.data() + 4);
    QByteArray offset = good;
    // Byte 18 is the first entry's image offset: 6 bytes of header plus 12 into the entry.
    qToLittleEndian<quint32>(0x7FFFFFF0, offset.data() + 18);
    QByteArray cursor = good;
    // Type 2 at byte 2 marks a cursor.
    qToLittleEndian<quint16>(2, cursor.data() + 2);
    const struct { const char *name; QByteArray bytes; } cases[] = {
        {"empty", QByteArray()},
        {"directory past the data", count},
        {"image past the data", offset},
        {"a cursor file", cursor},
        {"image cut off", good.left(good.size() - 900)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        EXPECT_TRUE(ReadIconFile(c.bytes, &why).isNull());
        EXPECT_FALSE(why.isEmpty());
    }
}
