// Tests of the defined-property holders: exact bytes kept, bitmaps and metafiles checked, bad blocks refused.
#include "platform/Holders.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace qm;

namespace {

// The value is written least significant byte first; for example, 5 becomes the bytes 05 00 00 00.
QByteArray Le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Fifty-four bytes beginning "BM" are enough for the holders to accept a bitmap, as the round-trip
// test shows.
QByteArray Dib()
{
    return QByteArray("BM") + QByteArray(52, '\x07');
}

// Sixty zero bytes carrying " EMF" at offset 40 are taken as an enhanced metafile, as the kinds
// checked below confirm.
QByteArray Emf()
{
    QByteArray m(60, '\0');
    m.replace(40, 4, " EMF");
    return m;
}

} // namespace

TEST(Holders, PictureBlocksRoundTripExactly)
{
    // A 22-byte placeable header followed by 18 body bytes is taken as a Windows metafile.
    const QByteArray wmf = PlaceableHeader(100, 50) + QByteArray(18, '\x03');
    // Each block holds a length-prefixed class name, where \x07 counts the 7 letters of TBitmap,
    // then a 4-byte little-endian data size, then the data. DefinedBytes must give the block back
    // byte for byte.
    const QByteArray blocks[] = {
        QByteArray("\x07TBitmap") + Le32(Dib().size()) + Dib(),
        QByteArray("\x09TMetafile") + Le32(Emf().size()) + Emf(),
        QByteArray("\x09TMetafile") + Le32(wmf.size()) + wmf,
    };
    const TPicture::GraphicKind kinds[] = {TPicture::GraphicKind::Bitmap, TPicture::GraphicKind::EnhancedMetafile,
                                           TPicture::GraphicKind::WindowsMetafile};
    for (int i = 0; i < 3; ++i) {
        TPicture p;
        ASSERT_EQ(p.SetDefinedBytes(blocks[i]), QString()) << i;
        EXPECT_EQ(p.Kind(), kinds[i]);
        EXPECT_TRUE(p.HasData());
        EXPECT_EQ(p.DefinedBytes(), blocks[i]);
    }
}

TEST(Holders, PlaceableHeaderCarriesKeyAndChecksum)
{
    // The third argument lands as a 16-bit value at offset 14. The first four bytes hold the key.
    const QByteArray h = PlaceableHeader(300, 200, 1440);
    ASSERT_EQ(h.size(), 22);
    EXPECT_EQ(qFromLittleEndian<quint32>(h.constData()), 0x9AC6CDD7u);
    EXPECT_EQ(qFromLittleEndian<quint16>(h.constData() + 14), 1440);
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= qFromLittleEndian<quint16>(h.constData() + 2 * i);
    EXPECT_EQ(qFromLittleEndian<quint16>(h.constData() + 20), sum);
}

TEST(Holders, BadBlocksAreRefusedAndLeaveThePictureAlone)
{
    QByteArray badSum = PlaceableHeader(10, 10);
    // Flipping the lowest bit of the checksum is enough to make the header invalid.
    badSum[20] = static_cast<char>(badSum[20] ^ 1);
    struct Case { QByteArray block; const char *message; };
    const Case cases[] = {
        {QByteArray(), "Invalid picture data"},
        {QByteArray("\x09TMeta", 6), "Invalid picture data"},
        {QByteArray("\x04TGif") + Le32(0), "Unknown picture format TGif"},
        {QByteArray("\x07TBitmap") + Le32(1000) + Dib(), "Bitmap image is not valid"},
        {QByteArray("\x07TBitmap") + Le32(0xFFFFFFFF), "Bitmap image is not valid"},
        {QByteArray("\x07TBitmap") + Le32(4) + "XXXX", "Bitmap image is not valid"},
        {QByteArray("\x09TMetafile") + Le32(badSum.size()) + badSum, "Metafile is not valid"},
        {QByteArray("\x09TMetafile") + Le32(10) + QByteArray(10, 'z'), "Metafile is not valid"},
    };
    for (const Case &c : cases) {
        TPicture p;
        // Each case starts from a valid bitmap, so a refusal must leave that bitmap in place.
        ASSERT_TRUE(p.SetBitmap(Dib()).isEmpty());
        EXPECT_EQ(p.SetDefinedBytes(c.block), QString::fromLatin1(c.message));
        EXPECT_EQ(p.GraphicBytes(), Dib());
    }
}

TEST(Holders, BitmapStringsAndRichText)
{
    TBitmap b;
    EXPECT_FALSE(b.HasData());
    const QByteArray block = Le32(Dib().size()) + Dib();
    ASSERT_EQ(b.SetDefinedBytes(block), QString());
    EXPECT_EQ(b.DibFile(), Dib());
    EXPECT_EQ(b.DefinedBytes(), block);
    // A bare TBitmap block has no class name, only the size and the data. This one claims 5 bytes
    // but holds 2, so it is refused and the earlier image stays.
    EXPECT_EQ(b.SetDefinedBytes(Le32(5) + "BM"), "Bitmap image is not valid");
    EXPECT_EQ(b.DibFile(), Dib());

    TStrings s;
    EXPECT_FALSE(s.HasData());
    // A TStrings holder keeps its lines under the defined name "Strings".
    s.SetDefinedLines({"a", "b"});
    EXPECT_EQ(s.DefinedName(), "Strings");
    EXPECT_EQ(s.Lines(), QStringList({"a", "b"}));

    TRichTextStore r;
    EXPECT_FALSE(r.HasData());
    // Rich text is kept as given and handed back byte for byte.
    r.SetDefinedBytes("{\\rtf1 x}");
    EXPECT_EQ(r.DefinedBytes(), QByteArray("{\\rtf1 x}"));
}
