// Tests of the DIB reader and writer: depths, palettes, row order, RLE, bit fields and refused files.
#include "imaging/Dib.h"
#include "imaging/MetafileBuilder.h"

#include <gtest/gtest.h>

using namespace qm;
using qmtest::Put16;
using qmtest::Put32;

namespace {

// A file header and a 40-byte info header followed by the palette and pixel bytes.
QByteArray DibFile(int w, int h, int bits, quint32 compression, const QVector<QRgb> &palette, const QByteArray &pixels)
{
    // The fields are written in file order, so in the finished file the width lands at byte 18,
    // the height at 22, the bit count at 28, the compression at 30 and the colour count at 46.
    // These are the offsets the tests below read and patch.
    QByteArray info;
    Put32(info, 40);
    Put32(info, w);
    Put32(info, h);
    Put16(info, 1);
    Put16(info, bits);
    Put32(info, compression);
    Put32(info, pixels.size());
    Put32(info, 0);
    Put32(info, 0);
    // The colour count is the palette's length, so a file built with an empty palette declares 0
    // colours.
    Put32(info, palette.size());
    Put32(info, 0);
    // Each palette entry takes four bytes, stored blue, green, red and then a zero byte.
    for (QRgb c : palette) {
        info.append(char(qBlue(c)));
        info.append(char(qGreen(c)));
        info.append(char(qRed(c)));
        info.append('\0');
    }
    // The file header is "BM", the total size, four zero bytes and the offset of the pixel bytes.
    // That offset is 14 plus the info header and palette, so a file without a palette puts its
    // pixels at 14 + 40 = 54.
    QByteArray file("BM");
    Put32(file, 14 + info.size() + pixels.size());
    Put32(file, 0);
    Put32(file, 14 + info.size());
    return file + info + pixels;
}

// Builds an indexed image whose pixel at x, y holds (x * 3 + y * 5) % colours. For example, pixel
// 1, 2 with 16 colours holds 13. The green channel 255 - k makes every table entry distinct for up
// to 256 colours, so comparing colour tables also checks their order.
QImage Indexed(int w, int h, int colours)
{
    QImage img(w, h, QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (int k = 0; k < colours; ++k)
        table.append(qRgb(k * 7 % 256, 255 - k, k * 13 % 256));
    img.setColorTable(table);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, static_cast<uint>((x * 3 + y * 5) % colours));
    return img;
}

} // namespace

TEST(Dib, PaletteBitmapsWriteBackAsPaletteBitmapsOfTheSmallestDepth)
{
    struct Case { int colours; int bits; };
    // The expected depth is the smallest that holds the palette: 2 colours need 1 bit, 16 need 4,
    // and both 200 and 256 need 8.
    for (const Case c : {Case{2, 1}, Case{16, 4}, Case{200, 8}, Case{256, 8}}) {
        SCOPED_TRACE(c.colours);
        const QImage img = Indexed(13, 7, c.colours); // 13 wide: every depth pads its rows
        const QByteArray file = WriteDibFile(img);
        ASSERT_TRUE(file.startsWith("BM"));
        // Byte 28 is the bit count: 14 bytes of file header plus 14 bytes into the info header.
        EXPECT_EQ(qFromLittleEndian<quint16>(file.constData() + 28), c.bits);
        QString why;
        const QImage back = ReadDibFile(file, &why);
        ASSERT_FALSE(back.isNull()) << qPrintable(why);
        EXPECT_EQ(back.format(), QImage::Format_Indexed8);
        // The reader may hand back a longer colour table, so only its first c.colours entries are
        // compared.
        EXPECT_EQ(back.colorTable().mid(0, c.colours), img.colorTable());
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(back.pixelIndex(x, y), img.pixelIndex(x, y)) << x << "," << y;
    }
}

TEST(Dib, TrueColourWritesTwentyFourBitsAndFlattensTransparencyOnWhite)
{
    QImage img(5, 3, QImage::Format_ARGB32);
    img.fill(qRgb(10, 20, 30));
    // A fully transparent pixel must come back as white, because the 24-bit file has no alpha
    // channel.
    img.setPixel(1, 1, qRgba(0, 0, 0, 0));
    img.setPixel(4, 2, qRgb(200, 100, 50));
    const QByteArray file = WriteDibFile(img);
    EXPECT_EQ(qFromLittleEndian<quint16>(file.constData() + 28), 24);
    const QImage back = ReadDibFile(file);
    ASSERT_EQ(back.size(), QSize(5, 3));
    EXPECT_EQ(back.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(back.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(back.pixel(4, 2), qRgb(200, 100, 50));
}

TEST(Dib, RowsReadBottomUpOrTopDownAsTheHeightSays)
{
    // two rows of one 24-bit pixel each, padded to four bytes: first stored row red, second blue
    const QByteArray pixels = QByteArray("\x00\x00\xff\x00\xff\x00\x00\x00", 8);
    // A positive height means bottom-up rows, so the first stored row (red) becomes the bottom
    // row, y = 1. The negative height below reverses this.
    const QImage bottomUp = ReadDibFile(DibFile(1, 2, 24, 0, {}, pixels));
    ASSERT_FALSE(bottomUp.isNull());
    EXPECT_EQ(bottomUp.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(bottomUp.pixel(0, 0), qRgb(0, 0, 255));
    const QImage topDown = ReadDibFile(DibFile(1, -2, 24, 0, {}, pixels));
    ASSERT_FALSE(topDown.isNull());
    EXPECT_EQ(topDown.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(topDown.pixel(0, 1), qRgb(0, 0, 255));
}

TEST(Dib, RunLengthEncodedBitmapsRead)
{
    const QVector<QRgb> palette{qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    // RLE8, 4 × 2: bottom row a run of four 1s; top row absolute 2, 3, 2 (padded), then one 0; end of bitmap
    const QByteArray rle8("\x04\x01\x00\x00\x00\x03\x02\x03\x02\x00\x01\x00\x00\x01", 14);
    // Compression 1 is RLE8 and compression 2 below is RLE4 in the BMP format. The palette gives
    // index 1 red, 2 green and 3 blue.
    const QImage a = ReadDibFile(DibFile(4, 2, 8, 1, palette, rle8));
    ASSERT_FALSE(a.isNull());
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(a.pixelIndex(x, 1), 1);
    EXPECT_EQ(a.pixelIndex(0, 0), 2);
    EXPECT_EQ(a.pixelIndex(1, 0), 3);
    EXPECT_EQ(a.pixelIndex(2, 0), 2);
    EXPECT_EQ(a.pixelIndex(3, 0), 0);
    // RLE4, 4 × 1: a run of four alternating 1, 2; end of bitmap
    const QByteArray rle4("\x04\x12\x00\x01", 4);
    const QImage b = ReadDibFile(DibFile(4, 1, 4, 2, palette, rle4));
    ASSERT_FALSE(b.isNull());
    EXPECT_EQ(b.pixelIndex(0, 0), 1);
    EXPECT_EQ(b.pixelIndex(1, 0), 2);
    EXPECT_EQ(b.pixelIndex(2, 0), 1);
    // This compares a colour rather than an index, so it also checks the palette lookup: index 2
    // is qRgb(0, 255, 0).
    EXPECT_EQ(b.pixel(3, 0), qRgb(0, 255, 0));
}

TEST(Dib, SixteenBitPixelsReadWithTheirBitFields)
{
    // 5-6-5 masks after the info header; one white and one pure green pixel
    QByteArray masks;
    Put32(masks, 0xF800);
    Put32(masks, 0x07E0);
    Put32(masks, 0x001F);
    // Compression 3 means bit fields, which come from the three masks that are spliced in next.
    QByteArray file = DibFile(2, 1, 16, 3, {}, QByteArray("\xff\xff\xe0\x07", 4));
    // The masks are inserted right after the 40-byte info header, at 14 + 40 = 54, which pushes
    // the pixels 12 bytes further on.
    file.insert(54, masks);
    // The pixel offset at byte 10 must be moved to 66 to match, or the reader would take the masks
    // for pixels.
    qToLittleEndian<quint32>(54 + 12, file.data() + 10);
    const QImage img = ReadDibFile(file);
    ASSERT_FALSE(img.isNull());
    // White expects 255, not 31 << 3 = 248, so a full 5-bit field must be scaled to the full 8-bit
    // range, not only shifted.
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(1, 0), qRgb(0, 255, 0));
}

TEST(Dib, DamagedOrOversizedFilesAreRefusedWithAReason)
{
    const QByteArray good = WriteDibFile(Indexed(8, 8, 16));
    QByteArray wide = good;
    // The width sits at byte 18.
    qToLittleEndian<qint32>(20000, wide.data() + 18);
    // This declares 16000 × 16000 = 256 million pixels, with only 64 bytes of data behind them.
    QByteArray huge = DibFile(16000, 16000, 24, 0, {}, QByteArray(64, '\0')); // 1 GB of pixels declared
    QByteArray noHeight = good;
    // The height sits at byte 22; zero rows is refused.
    qToLittleEndian<qint32>(0, noHeight.data() + 22);
    QByteArray depth = good;
    qToLittleEndian<quint16>(7, depth.data() + 28);
    QByteArray jpegInside = good;
    // Compression 4 is JPEG inside a BMP.
    qToLittleEndian<quint32>(4, jpegInside.data() + 30);
    QByteArray palette = good;
    // The colour count at byte 46 is set to 200000. Cutting the file to 80 bytes leaves room for
    // only 26 bytes after the 54-byte headers.
    qToLittleEndian<quint32>(200000, palette.data() + 46);
    const struct { const char *name; QByteArray bytes; } cases[] = {
        {"empty", QByteArray()},
        {"not a bitmap", QByteArray("GIF89a and more bytes than a header needs")},
        {"pixels cut off", good.left(good.size() - 3)},
        {"header cut off", good.left(30)},
        {"too wide", wide},
        {"too many pixels", huge},
        {"no height", noHeight},
        {"unknown depth", depth},
        {"JPEG compression", jpegInside},
        {"palette past the data", palette.left(80)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        EXPECT_TRUE(ReadDibFile(c.bytes, &why).isNull());
        // Every refusal must also give a reason, not only a null image.
        EXPECT_FALSE(why.isEmpty());
    }
}
