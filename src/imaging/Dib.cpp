// DIB files and packed DIBs: a bounded reader (all bit depths, RLE, bit fields) and a palette-keeping writer.
#include "imaging/Dib.h"

#include "imaging/Limits.h"

#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace qm {

namespace {

// Compression codes as stored in the info header. BI_ALPHABITFIELDS is handled like BI_BITFIELDS:
// only the red, green and blue masks are read, and no alpha is taken from the pixels.
enum : quint32 { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6 };

// Stores the reason when the caller gave a place for it, and returns a null image so every refusal
// can be written as `return Fail(...)`.
QImage Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return {};
}

// Little-endian reads at any alignment; they do no bounds checks, so each caller checks the length
// before reading.
quint16 U16(const uchar *p) { return qFromLittleEndian<quint16>(p); }
quint32 U32(const uchar *p) { return qFromLittleEndian<quint32>(p); }
qint32 I32(const uchar *p) { return qFromLittleEndian<qint32>(p); }

// A bit-field mask as a shift and a width, so a pixel's channel scales to 8 bits.
struct Channel {
    // Number of zero bits below the mask; Value shifts the masked pixel right by this much.
    int shift = 0;
    // Length of the run of one bits starting at shift; for 0x03E0 that is shift 5 and bits 5.
    int bits = 0;
    quint32 mask = 0;
    explicit Channel(quint32 m = 0) : mask(m)
    {
        // A zero mask leaves shift and bits at 0, so Value returns 0 for that channel instead of
        // looping forever.
        if (!m)
            return;
        while (!(m & 1u)) {
            m >>= 1;
            ++shift;
        }
        while (m & 1u) {
            m >>= 1;
            ++bits;
        }
    }
    int Value(quint32 px) const
    {
        // Scales the channel to 0..255 with rounding. With 5 bits, max is 31: v = 31 gives (7905 +
        // 15) / 31 = 255, and v = 16 gives 4095 / 31 = 132.
        if (!bits)
            return 0;
        const quint32 v = (px & mask) >> shift;
        // Shifting 1u by 32 is undefined, so a 32-bit-wide channel takes the full-range constant.
        const quint32 max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
        return static_cast<int>((static_cast<quint64>(v) * 255 + max / 2) / max);
    }
};

// RLE8 and RLE4 runs into an indexed image whose rows are counted from the bottom.
void ReadRle(QImage &img, const uchar *p, qint64 n, bool four)
{
    const int w = img.width();
    const int h = img.height();
    int x = 0;
    int y = 0; // from the bottom
    qint64 i = 0;
    // Writes only inside the image but always advances x, so pixels a run or delta pushes past the
    // edge are dropped. Row y is flipped because RLE rows count from the bottom.
    auto put = [&](int index) {
        if (x < w && y < h)
            img.scanLine(h - 1 - y)[x] = static_cast<uchar>(index);
        ++x;
    };
    // Each step consumes a count/value byte pair. Decoding stops when the data runs out or every
    // row has been reached.
    while (i + 1 < n && y < h) {
        const int count = p[i];
        const int value = p[i + 1];
        i += 2;
        // Encoded run: count pixels of one value. In RLE4 the value's nibbles alternate, high
        // first, so count 5 with 0x12 gives 1,2,1,2,1.
        if (count > 0) {
            for (int k = 0; k < count && x < w; ++k)
                put(four ? (k & 1 ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            return;
        } else if (value == 2) { // delta
            // A delta needs two more bytes, right then up; without them decoding ends.
            if (i + 1 >= n)
                return;
            x += p[i];
            y += p[i + 1];
            i += 2;
        } else { // absolute run of `value` pixels, padded to a 16-bit boundary
            // An absolute run takes `value` bytes in RLE8 and (value+1)/2 bytes in RLE4. For
            // example, 5 pixels in RLE4 take 3 bytes, and the next line rounds that to 4.
            const qint64 bytes = four ? (value + 1) / 2 : value;
            if (i + bytes > n)
                return;
            for (int k = 0; k < value && x < w; ++k)
                put(four ? (k & 1 ? p[i + k / 2] & 0x0F : p[i + k / 2] >> 4) : p[i + k]);
            // Rounds the consumed bytes up to an even count, the 16-bit padding of absolute runs.
            i += (bytes + 1) & ~qint64(1);
        }
    }
}

} // namespace

QImage ReadPackedDib(const char *data, qint64 size, qint64 bitsOffset, QString *error)
{
    const auto *d = reinterpret_cast<const uchar *>(data);
    // 12 bytes is the smallest header, the OS/2 core header.
    if (!d || size < 12)
        return Fail(error, QStringLiteral("The bitmap header is incomplete"));
    const quint32 headerSize = U32(d);
    // The header size must fit inside the offered bytes before any field past the first is read.
    if (headerSize < 12 || headerSize > static_cast<quint64>(size))
        return Fail(error, QStringLiteral("The bitmap header is incomplete"));
    qint64 width = 0;
    qint64 height = 0;
    int bitCount = 0;
    quint32 compression = BI_RGB;
    quint32 colorsUsed = 0;
    int paletteEntrySize = 4;
    quint32 masks[3] = {0, 0, 0};
    qint64 pos = headerSize;
    // The core header has 16-bit unsigned dimensions, 3-byte palette entries and no compression
    // field.
    if (headerSize == 12) { // OS/2 core header
        width = U16(d + 4);
        height = U16(d + 6);
        bitCount = U16(d + 10);
        paletteEntrySize = 3;
    } else {
        // Header sizes from 13 to 39 are refused.
        if (headerSize < 40)
            return Fail(error, QStringLiteral("The bitmap header is not supported"));
        width = I32(d + 4);
        height = I32(d + 8);
        bitCount = U16(d + 14);
        compression = U32(d + 16);
        colorsUsed = U32(d + 32);
        // The three masks sit at offset 40 in headers of 52 bytes or more, otherwise right after
        // the header. Only a 40-byte header has its pixel start moved past them: 12 bytes, or 16
        // with the alpha mask.
        if (compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS) {
            const qint64 at = headerSize >= 52 ? 40 : headerSize;
            if (at + 12 > size)
                return Fail(error, QStringLiteral("The bitmap header is incomplete"));
            for (int k = 0; k < 3; ++k)
                masks[k] = U32(d + at + 4 * k);
            if (headerSize == 40)
                pos += compression == BI_ALPHABITFIELDS ? 16 : 12;
        }
    }
    // A negative height marks top-down rows; the absolute value is the row count.
    const bool topDown = height < 0;
    height = std::abs(height);
    const bool indexed = bitCount == 1 || bitCount == 4 || bitCount == 8;
    if (!indexed && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return Fail(error, QStringLiteral("The bitmap's colour depth is not supported"));
    // Runs before any allocation, with 1 byte per pixel for indexed images and 4 otherwise,
    // matching the Indexed8 and RGB32 images built below.
    if (!ImageSizeAllowed(width, height, indexed ? 1 : 4))
        return Fail(error, QStringLiteral("The bitmap is empty or too large"));
    // Each compression is accepted only with the depth it can encode.
    switch (compression) {
    case BI_RGB:
        break;
    case BI_RLE8:
        if (bitCount != 8)
            return Fail(error, QStringLiteral("The bitmap's compression is not valid"));
        break;
    case BI_RLE4:
        if (bitCount != 4)
            return Fail(error, QStringLiteral("The bitmap's compression is not valid"));
        break;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
        if (bitCount != 16 && bitCount != 32)
            return Fail(error, QStringLiteral("The bitmap's compression is not valid"));
        break;
    default:
        return Fail(error, QStringLiteral("The bitmap's compression is not supported"));
    }

    // the colour table
    qint64 paletteCount = 0;
    // A zero colour count means a full table. The count is capped at 2^bitCount, so a 4-bit image
    // with 0 reads 16 entries and an 8-bit image claiming 300 reads 256.
    if (indexed)
        paletteCount = colorsUsed ? std::min<qint64>(colorsUsed, 1 << bitCount) : (1 << bitCount);
    else if (colorsUsed)
        paletteCount = std::min<qint64>(colorsUsed, 256); // an unused table before true-colour pixels
    // The whole table must lie inside the data before any entry is read.
    if (pos + paletteCount * paletteEntrySize > size)
        return Fail(error, QStringLiteral("The bitmap's colour table is incomplete"));
    QVector<QRgb> table;
    if (indexed) {
        // The table always has 2^bitCount entries, so every index the pixels can hold maps to a
        // colour; entries not stored stay black.
        table.resize(1 << bitCount, qRgb(0, 0, 0));
        for (qint64 k = 0; k < paletteCount; ++k) {
            const uchar *e = d + pos + k * paletteEntrySize;
            table[k] = qRgb(e[2], e[1], e[0]);
        }
    }
    pos += paletteCount * paletteEntrySize;
    // An explicit pixel offset replaces the computed one. It may equal size, which leaves no pixel
    // bytes.
    if (bitsOffset >= 0) {
        if (bitsOffset > size)
            return Fail(error, QStringLiteral("The bitmap's pixels are missing"));
        pos = bitsOffset;
    }
    const uchar *bits = d + pos;
    const qint64 available = size - pos;

    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    // Rows are padded to 4 bytes: width 10 at 4 bits gives (40 + 31) / 32 = 2 words, so 8 bytes.
    const qint64 stride = ((width * bitCount + 31) / 32) * 4;
    // Uncompressed pixels must all be present; RLE data is bounded by ReadRle instead.
    if (compression != BI_RLE8 && compression != BI_RLE4 && stride * height > available)
        return Fail(error, QStringLiteral("The bitmap's pixels are incomplete"));

    QImage img(w, h, indexed ? QImage::Format_Indexed8 : QImage::Format_RGB32);
    // A null image here means the allocation failed.
    if (img.isNull())
        return Fail(error, QStringLiteral("Not enough memory for the bitmap"));
    if (indexed) {
        img.setColorTable(table);
        // Index 0 covers RLE pixels that deltas skip or that an early end leaves unwritten.
        img.fill(0);
    }
    if (compression == BI_RLE8 || compression == BI_RLE4) {
        ReadRle(img, bits, available, compression == BI_RLE4);
        return img;
    }
    Channel red, green, blue;
    // Without bit fields, 16-bit pixels are read as 5-5-5 and 32-bit pixels as 8-8-8 with the top
    // byte ignored.
    if (bitCount == 16 || bitCount == 32) {
        const bool fields = compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS;
        if (bitCount == 16 && !fields) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else if (bitCount == 32 && !fields) {
            masks[0] = 0x00FF0000;
            masks[1] = 0x0000FF00;
            masks[2] = 0x000000FF;
        }
        red = Channel(masks[0]);
        green = Channel(masks[1]);
        blue = Channel(masks[2]);
    }
    // Bottom-up data stores the last image row first, so stored row `row` lands on image row
    // h-1-row unless the rows are top-down.
    for (int row = 0; row < h; ++row) {
        const uchar *src = bits + stride * row;
        uchar *dst = img.scanLine(topDown ? row : h - 1 - row);
        switch (bitCount) {
        // 1-bit pixels are packed most significant bit first.
        case 1:
            for (int x = 0; x < w; ++x)
                dst[x] = (src[x >> 3] >> (7 - (x & 7))) & 1;
            break;
        case 4:
            for (int x = 0; x < w; ++x)
                dst[x] = x & 1 ? src[x >> 1] & 0x0F : src[x >> 1] >> 4;
            break;
        case 8:
            // 8-bit pixels are already palette indices, and the 256-entry table covers them all.
            std::memcpy(dst, src, static_cast<size_t>(w));
            break;
        case 16: {
            auto *out = reinterpret_cast<QRgb *>(dst);
            for (int x = 0; x < w; ++x) {
                const quint32 px = U16(src + 2 * x);
                out[x] = qRgb(red.Value(px), green.Value(px), blue.Value(px));
            }
            break;
        }
        case 24: {
            auto *out = reinterpret_cast<QRgb *>(dst);
            // 24-bit pixels are stored blue, green, red.
            for (int x = 0; x < w; ++x)
                out[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        }
        case 32: {
            auto *out = reinterpret_cast<QRgb *>(dst);
            for (int x = 0; x < w; ++x) {
                const quint32 px = U32(src + 4 * x);
                out[x] = qRgb(red.Value(px), green.Value(px), blue.Value(px));
            }
            break;
        }
        }
    }
    return img;
}

QImage ReadDibFile(const QByteArray &file, QString *error)
{
    // The 14-byte file header plus at least a 12-byte core header.
    if (file.size() < 14 + 12 || !file.startsWith("BM"))
        return Fail(error, QStringLiteral("This is not a bitmap file"));
    const auto *d = reinterpret_cast<const uchar *>(file.constData());
    const qint64 offBits = U32(d + 10);
    const qint64 headerSize = U32(d + 14);
    // a pixel offset inside the headers (some writers leave it 0) means the pixels follow the colour table
    const qint64 bits = offBits >= 14 + headerSize && offBits <= file.size() ? offBits - 14 : -1;
    return ReadPackedDib(file.constData() + 14, file.size() - 14, bits, error);
}

QByteArray WriteDibFile(const QImage &source)
{
    // A null image gives an empty byte array.
    if (source.isNull())
        return {};
    QImage img = source;
    // Mono formats are converted to Indexed8 so one index path writes every palette image.
    const bool indexed = img.format() == QImage::Format_Indexed8 || img.format() == QImage::Format_Mono
                         || img.format() == QImage::Format_MonoLSB;
    int bitCount = 24;
    QVector<QRgb> table;
    if (indexed) {
        if (img.format() != QImage::Format_Indexed8)
            img = img.convertToFormat(QImage::Format_Indexed8);
        table = img.colorTable();
        // An empty table gets one black entry, so the colour count written is never 0, which would
        // mean a full table.
        if (table.isEmpty())
            table = {qRgb(0, 0, 0)};
        if (table.size() > 256)
            table.resize(256);
        // Two colours give 1 bit, 3 to 16 give 4 bits and 17 to 256 give 8 bits.
        bitCount = table.size() <= 2 ? 1 : table.size() <= 16 ? 4 : 8;
    } else {
        // BMP output has no alpha, so transparency is composited onto white first.
        if (img.hasAlphaChannel()) {
            QImage flat(img.size(), QImage::Format_RGB32);
            flat.fill(Qt::white);
            QPainter(&flat).drawImage(0, 0, img);
            img = flat;
        } else if (img.format() != QImage::Format_RGB32) {
            img = img.convertToFormat(QImage::Format_RGB32);
        }
    }
    const int w = img.width();
    const int h = img.height();
    const qint64 stride = ((static_cast<qint64>(w) * bitCount + 31) / 32) * 4;
    const qint64 paletteBytes = static_cast<qint64>(table.size()) * 4;
    // File header, 40-byte info header and 4 bytes per palette entry: 16 colours give 14 + 40 + 64
    // = 118.
    const qint64 offBits = 14 + 40 + paletteBytes;
    const qint64 total = offBits + stride * h;
    // Zero-filled, so row padding, palette reserved bytes and the OR-packed 1- and 4-bit pixels
    // all start from 0.
    QByteArray out(total, '\0');
    auto *p = reinterpret_cast<uchar *>(out.data());
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(static_cast<quint32>(total), p + 2);
    qToLittleEndian<quint32>(static_cast<quint32>(offBits), p + 10);
    uchar *ih = p + 14;
    qToLittleEndian<quint32>(40, ih);
    qToLittleEndian<qint32>(w, ih + 4);
    qToLittleEndian<qint32>(h, ih + 8);
    qToLittleEndian<quint16>(1, ih + 12);
    qToLittleEndian<quint16>(static_cast<quint16>(bitCount), ih + 14);
    qToLittleEndian<quint32>(BI_RGB, ih + 16);
    qToLittleEndian<quint32>(static_cast<quint32>(stride * h), ih + 20);
    qToLittleEndian<qint32>(img.dotsPerMeterX(), ih + 24);
    qToLittleEndian<qint32>(img.dotsPerMeterY(), ih + 28);
    // The colour count equals the table written, so a reader takes exactly these entries.
    qToLittleEndian<quint32>(static_cast<quint32>(table.size()), ih + 32);
    qToLittleEndian<quint32>(0, ih + 36);
    for (int k = 0; k < table.size(); ++k) {
        uchar *e = p + 54 + 4 * k;
        e[0] = static_cast<uchar>(qBlue(table[k]));
        e[1] = static_cast<uchar>(qGreen(table[k]));
        e[2] = static_cast<uchar>(qRed(table[k]));
    }
    const int maxIndex = static_cast<int>(table.size()) - 1;
    for (int row = 0; row < h; ++row) {
        // The height is written positive, so rows go bottom-up.
        const uchar *src = img.constScanLine(h - 1 - row); // bottom-up
        uchar *dst = p + offBits + stride * row;
        if (!indexed) {
            const auto *in = reinterpret_cast<const QRgb *>(src);
            for (int x = 0; x < w; ++x) {
                dst[3 * x] = static_cast<uchar>(qBlue(in[x]));
                dst[3 * x + 1] = static_cast<uchar>(qGreen(in[x]));
                dst[3 * x + 2] = static_cast<uchar>(qRed(in[x]));
            }
            continue;
        }
        for (int x = 0; x < w; ++x) {
            // Indices above the table's last entry are clamped to it, so the file never points
            // past its palette.
            const int v = std::min<int>(src[x], maxIndex);
            if (bitCount == 8)
                dst[x] = static_cast<uchar>(v);
            else if (bitCount == 4)
                dst[x >> 1] |= static_cast<uchar>(x & 1 ? v : v << 4);
            else
                dst[x >> 3] |= static_cast<uchar>(v << (7 - (x & 7)));
        }
    }
    return out;
}

} // namespace qm
