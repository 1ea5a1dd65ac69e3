// Holders of defined properties: the exact bytes of string lists, pictures, bitmaps and rich text.
#include "platform/Holders.h"

#include <QtEndian>

namespace qm {

namespace {

// Setters return one of these texts on refusal and an empty string on success.
const QString kBadBitmap = QStringLiteral("Bitmap image is not valid");
const QString kBadMetafile = QStringLiteral("Metafile is not valid");

// U32 and U16 read little-endian values at an offset without bounds checks; callers first check
// the size.
quint32 U32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 U16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// Example: 3 bytes become 7, starting with 03 00 00 00.
QByteArray LengthPrefixed(const QByteArray &bytes)
{
    QByteArray out(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(bytes.size()), out.data());
    return out + bytes;
}

// The bytes after a 4-byte length at `at`; refuses a length beyond the block.
bool TakeLengthPrefixed(const QByteArray &block, qsizetype at, QByteArray &out)
{
    // At least 4 bytes must follow `at`. The length is compared in 64 bits so it cannot wrap, and
    // bytes after the payload are ignored.
    if (block.size() - at < 4)
        return false;
    const quint32 n = U32(block, at);
    if (n > static_cast<quint64>(block.size() - at - 4))
        return false;
    out = block.mid(at + 4, n);
    return true;
}

bool IsDibFile(const QByteArray &dib)
{
    // file header (14 bytes) and at least the smallest info header (12 bytes)
    return dib.size() >= 26 && dib.startsWith("BM");
}

// At least 44 bytes are needed so that bytes 40 to 43 can be compared.
bool IsEnhancedMetafile(const QByteArray &m)
{
    return m.size() >= 44 && m.mid(40, 4) == QByteArrayLiteral(" EMF");
}

bool IsPlaceableMetafile(const QByteArray &m)
{
    if (m.size() < 22 || U32(m, 0) != kPlaceableKey)
        return false;
    // The XOR of the ten 16-bit words in bytes 0 to 19 must equal the word at byte 20.
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= U16(m, 2 * i);
    return sum == U16(m, 20);
}

} // namespace

QByteArray PlaceableHeader(int right, int bottom, int unitsPerInch)
{
    // Fills 22 zero bytes and stores the key plus right, bottom and units per inch at bytes 10, 12
    // and 14, each cast to 16 bits. The checksum is then built the way IsPlaceableMetafile checks
    // it, so the header passes that test.
    QByteArray h(22, '\0');
    char *p = h.data();
    qToLittleEndian<quint32>(kPlaceableKey, p);
    qToLittleEndian<quint16>(static_cast<quint16>(right), p + 10);
    qToLittleEndian<quint16>(static_cast<quint16>(bottom), p + 12);
    qToLittleEndian<quint16>(static_cast<quint16>(unitsPerInch), p + 14);
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= qFromLittleEndian<quint16>(p + 2 * i);
    qToLittleEndian<quint16>(sum, p + 20);
    return h;
}

void TStrings::SetLines(const QStringList &lines)
{
    // Emits Changed only when the lines actually differ.
    if (lines == lines_)
        return;
    lines_ = lines;
    emit Changed();
}

QString TBitmap::SetDibFile(const QByteArray &dib)
{
    // Empty bytes are accepted and clear the bitmap; anything else must look like a DIB file.
    // Changed fires only when the bytes differ.
    if (!dib.isEmpty() && !IsDibFile(dib))
        return kBadBitmap;
    if (dib != dib_) {
        dib_ = dib;
        emit Changed();
    }
    return {};
}

void TBitmap::Clear()
{
    // Goes through SetDibFile, so clearing an empty bitmap emits nothing.
    SetDibFile({});
}

void TBitmap::Assign(const TBitmap &o)
{
    SetDibFile(o.dib_);
}

QByteArray TBitmap::DefinedBytes() const
{
    // An empty bitmap gives four zero bytes, which SetDefinedBytes accepts back as empty.
    return LengthPrefixed(dib_);
}

QString TBitmap::SetDefinedBytes(const QByteArray &block)
{
    QByteArray dib;
    if (!TakeLengthPrefixed(block, 0, dib))
        return kBadBitmap;
    return SetDibFile(dib);
}

QString TPicture::SetBitmap(const QByteArray &dibFile)
{
    // Unlike TBitmap, this refuses empty bytes, and it emits Changed on every accepted call.
    if (!IsDibFile(dibFile))
        return kBadBitmap;
    kind_ = GraphicKind::Bitmap;
    bytes_ = dibFile;
    emit Changed();
    return {};
}

QString TPicture::SetMetafile(const QByteArray &metafile)
{
    GraphicKind kind;
    // The enhanced form is tested first; a placeable metafile needs a valid checksum.
    if (IsEnhancedMetafile(metafile))
        kind = GraphicKind::EnhancedMetafile;
    else if (IsPlaceableMetafile(metafile))
        kind = GraphicKind::WindowsMetafile;
    else
        return kBadMetafile;
    kind_ = kind;
    bytes_ = metafile;
    emit Changed();
    return {};
}

void TPicture::Clear()
{
    // Clearing an empty picture emits nothing.
    if (kind_ == GraphicKind::None)
        return;
    kind_ = GraphicKind::None;
    bytes_.clear();
    emit Changed();
}

void TPicture::Assign(const TPicture &o)
{
    if (kind_ == o.kind_ && bytes_ == o.bytes_)
        return;
    kind_ = o.kind_;
    bytes_ = o.bytes_;
    emit Changed();
}

QByteArray TPicture::DefinedBytes() const
{
    if (kind_ == GraphicKind::None)
        return {};
    // Layout is one byte for the name length, then the name, then the length-prefixed bytes. A
    // 30-byte bitmap gives 1 + 7 + 4 + 30 = 42 bytes.
    const QByteArray name = kind_ == GraphicKind::Bitmap ? QByteArrayLiteral("TBitmap") : QByteArrayLiteral("TMetafile");
    return char(name.size()) + name + LengthPrefixed(bytes_);
}

QString TPicture::SetDefinedBytes(const QByteArray &block)
{
    if (block.isEmpty())
        return QStringLiteral("Invalid picture data");
    // The first byte is read unsigned, so name lengths from 0 to 255 are possible; the name must
    // fit in the block.
    const int n = static_cast<unsigned char>(block[0]);
    if (block.size() < 1 + n)
        return QStringLiteral("Invalid picture data");
    const QByteArray name = block.mid(1, n);
    QByteArray own;
    if (name == "TBitmap") {
        if (!TakeLengthPrefixed(block, 1 + n, own))
            return kBadBitmap;
        return SetBitmap(own);
    }
    if (name == "TMetafile") {
        if (!TakeLengthPrefixed(block, 1 + n, own))
            return kBadMetafile;
        return SetMetafile(own);
    }
    // Any other name is refused and the picture keeps its state.
    return QStringLiteral("Unknown picture format %1").arg(QString::fromLatin1(name));
}

void TRichTextStore::SetRtf(const QByteArray &rtf)
{
    if (rtf == rtf_)
        return;
    rtf_ = rtf;
    emit Changed();
}

} // namespace qm
