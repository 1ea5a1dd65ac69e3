// Icons: directory, DIB images with their AND masks or alpha, and PNG images, read within the size limits.
#include "imaging/Icon.h"

#include "imaging/Dib.h"
#include "imaging/Limits.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

namespace qm {

namespace {

// Stores the reason when asked and returns a null image.
QImage Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return {};
}

// Composites onto opaque white, so every icon image returned is RGB32 with transparent areas shown
// white.
QImage OnWhite(const QImage &img)
{
    QImage flat(img.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, img);
    return flat;
}

QImage ReadPngEntry(const QByteArray &png, QString *error)
{
    // the size is in the IHDR chunk; check it before anything is decoded
    if (png.size() < 24)
        return Fail(error, QStringLiteral("The icon's image is incomplete"));
    // The 8-byte PNG signature and the IHDR length and type come first, so width and height are
    // the big-endian words at 16 and 20.
    const qint64 w = qFromBigEndian<quint32>(png.constData() + 16);
    const qint64 h = qFromBigEndian<quint32>(png.constData() + 20);
    if (!ImageSizeAllowed(w, h))
        return Fail(error, QStringLiteral("The icon's image is too large"));
    QImage img = QImage::fromData(png, "PNG");
    if (img.isNull())
        return Fail(error, QStringLiteral("The icon's image is damaged"));
    return OnWhite(img.convertToFormat(QImage::Format_ARGB32));
}

QImage ReadDibEntry(const QByteArray &entry, QString *error)
{
    const auto *d = reinterpret_cast<const uchar *>(entry.constData());
    // At least a 40-byte info header; the core header is not accepted in icons.
    if (entry.size() < 40 || qFromLittleEndian<quint32>(d) < 40)
        return Fail(error, QStringLiteral("The icon's image header is not valid"));
    const quint32 headerSize = qFromLittleEndian<quint32>(d);
    const qint32 width = qFromLittleEndian<qint32>(d + 4);
    const qint32 doubleHeight = qFromLittleEndian<qint32>(d + 8);
    const int bitCount = qFromLittleEndian<quint16>(d + 14);
    const quint32 colorsUsed = qFromLittleEndian<quint32>(d + 32);
    if (headerSize > static_cast<quint32>(entry.size()) || doubleHeight <= 0 || width <= 0)
        return Fail(error, QStringLiteral("The icon's image header is not valid"));
    // The stored height covers the colour rows and the mask rows: a 32x32 icon stores 64.
    const int height = doubleHeight / 2;
    if (!ImageSizeAllowed(width, height))
        return Fail(error, QStringLiteral("The icon's image is too large"));
    // the colour part is an ordinary DIB of half the stored height; the AND mask follows its pixels
    QByteArray colour = entry;
    // A copy with the halved height, so ReadPackedDib decodes only the colour part and its size
    // check does not demand the mask.
    qToLittleEndian<qint32>(height, colour.data() + 8);
    QImage xorImage = ReadPackedDib(colour.constData(), colour.size(), -1, error);
    if (xorImage.isNull())
        return {};
    xorImage = xorImage.convertToFormat(QImage::Format_RGB32);
    // Palette count and stride are worked out as ReadPackedDib does, to find where the pixels
    // start and where the AND mask follows them.
    const qint64 paletteCount = bitCount <= 8 ? (colorsUsed ? std::min<qint64>(colorsUsed, 1 << bitCount) : 1 << bitCount) : 0;
    const qint64 stride = ((static_cast<qint64>(width) * bitCount + 31) / 32) * 4;
    const qint64 pixelsAt = headerSize + paletteCount * 4;
    const qint64 maskAt = pixelsAt + stride * height;
    // Mask rows are 1 bit per pixel padded to 4 bytes: width 16 or 32 both give 4 bytes.
    const qint64 maskStride = ((static_cast<qint64>(width) + 31) / 32) * 4;
    if (maskAt > entry.size())
        return Fail(error, QStringLiteral("The icon's image is incomplete"));

    QImage out(width, height, QImage::Format_ARGB32);
    bool alpha = false;
    // A 32-bit image uses its alpha bytes only if at least one is nonzero; if all are zero the AND
    // mask decides.
    if (bitCount == 32) {
        for (int y = 0; y < height && !alpha; ++y)
            for (int x = 0; x < width && !alpha; ++x)
                alpha = d[pixelsAt + stride * y + 4 * x + 3] != 0;
    }
    // A missing or short mask leaves every pixel opaque instead of failing.
    const bool haveMask = maskAt + maskStride * height <= entry.size();
    for (int y = 0; y < height; ++y) {
        // y counts stored rows from the bottom, while row is the image row both images use.
        const int row = height - 1 - y; // stored bottom-up
        const auto *in = reinterpret_cast<const QRgb *>(xorImage.constScanLine(row));
        auto *o = reinterpret_cast<QRgb *>(out.scanLine(row));
        for (int x = 0; x < width; ++x) {
            int a = 255;
            if (alpha)
                a = d[pixelsAt + stride * y + 4 * x + 3];
            else if (haveMask && (d[maskAt + maskStride * y + (x >> 3)] >> (7 - (x & 7)) & 1))
                a = 0;
            o[x] = qRgba(qRed(in[x]), qGreen(in[x]), qBlue(in[x]), a);
        }
    }
    return OnWhite(out);
}

} // namespace

QImage ReadIconFile(const QByteArray &file, QString *error)
{
    const auto *d = reinterpret_cast<const uchar *>(file.constData());
    // Directory header: reserved word 0, then type 1 for icons.
    if (file.size() < 6 || qFromLittleEndian<quint16>(d) != 0 || qFromLittleEndian<quint16>(d + 2) != 1)
        return Fail(error, QStringLiteral("This is not an icon file"));
    const int count = qFromLittleEndian<quint16>(d + 4);
    // Each directory entry is 16 bytes after the 6-byte header, and all of them must be present.
    if (count == 0 || 6 + 16LL * count > file.size())
        return Fail(error, QStringLiteral("The icon directory is incomplete"));
    int best = -1;
    qint64 bestArea = -1;
    int bestDepth = -1;
    for (int k = 0; k < count; ++k) {
        const uchar *e = d + 6 + 16 * k;
        // A width or height byte of 0 means 256.
        const qint64 w = e[0] ? e[0] : 256;
        const qint64 h = e[1] ? e[1] : 256;
        const int depth = qFromLittleEndian<quint16>(e + 6);
        const qint64 size = qFromLittleEndian<quint32>(e + 8);
        const qint64 offset = qFromLittleEndian<quint32>(e + 12);
        // Entries whose data is empty or reaches past the file are skipped.
        if (size <= 0 || offset < 6 || offset + size > file.size())
            continue;
        // The largest area wins, and a tie goes to the deeper image. On a full tie the first entry
        // stays, so 48x48 beats 32x32 at any depth.
        if (w * h > bestArea || (w * h == bestArea && depth > bestDepth)) {
            best = k;
            bestArea = w * h;
            bestDepth = depth;
        }
    }
    if (best < 0)
        return Fail(error, QStringLiteral("The icon holds no image"));
    const uchar *e = d + 6 + 16 * best;
    // The offset and size were checked against the file when this entry was chosen.
    const QByteArray entry = file.mid(qFromLittleEndian<quint32>(e + 12), qFromLittleEndian<quint32>(e + 8));
    // PNG data is recognised by its signature; anything else is read as a DIB with an AND mask.
    if (entry.startsWith("\x89PNG"))
        return ReadPngEntry(entry, error);
    return ReadDibEntry(entry, error);
}

} // namespace qm
