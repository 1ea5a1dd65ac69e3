// Pictures ready to draw, and clip-art files of every accepted kind loaded into pictures.
#include "imaging/Picture.h"

#include "imaging/Dib.h"
#include "imaging/Icon.h"
#include "imaging/Jpeg.h"
#include "imaging/Limits.h"
#include "imaging/MetafilePlayer.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

namespace qm {

namespace {

// Stores the reason only when the caller asked for one and always yields false, so a bool function
// can end with return Fail(...); LoadPictureFile instead joins it with the comma operator to
// return PictureLoad::Failed.
bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// 256 × 1024 × 1024 = 268,435,456 bytes; a larger file is refused before readAll loads it into
// memory.
constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;

// A true-colour image flattened on white, as a bitmap keeps it.
QImage FlattenOnWhite(const QImage &img)
{
    // An opaque image is only converted to RGB32; one with alpha is drawn over a white RGB32
    // canvas, so a fully transparent pixel ends up white and a half-transparent black one mid
    // grey.
    if (!img.hasAlphaChannel())
        return img.convertToFormat(QImage::Format_RGB32);
    QImage flat(img.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, img);
    return flat;
}

QImage ReadWithQt(const QString &path, QString *error)
{
    QImageReader reader(path);
    // QImageReader takes its allocation limit in whole megabytes, so the byte limit is divided by
    // 1024 × 1024, dropping any fraction.
    reader.setAllocationLimit(static_cast<int>(kMaxImageBytes / (1024 * 1024)));
    // size() reads only the header; when the format reports no size the check is skipped and the
    // allocation limit alone bounds the decode.
    const QSize size = reader.size();
    if (size.isValid() && !ImageSizeAllowed(size.width(), size.height())) {
        Fail(error, QStringLiteral("The image is too large"));
        return {};
    }
    QImage img = reader.read();
    if (img.isNull()) {
        Fail(error, reader.errorString());
        return {};
    }
    return FlattenOnWhite(img);
}

} // namespace

// out is reset first, so a failed decode never leaves a half-filled graphic behind; the None kind
// succeeds with that empty graphic.
bool DecodePicture(TPicture::GraphicKind kind, const QByteArray &bytes, PictureGraphic &out, QString *error)
{
    out = PictureGraphic{};
    switch (kind) {
    case TPicture::GraphicKind::None:
        return true;
    case TPicture::GraphicKind::Bitmap: {
        // A bitmap's size is its pixel size, taken from the decoded image.
        QImage img = ReadDibFile(bytes, error);
        if (img.isNull())
            return false;
        out.Width = img.width();
        out.Height = img.height();
        out.Bitmap = img;
        return true;
    }
    case TPicture::GraphicKind::EnhancedMetafile:
    case TPicture::GraphicKind::WindowsMetafile: {
        // The display list sits behind a shared_ptr, so copies of the PictureGraphic share one
        // recording; both metafile kinds go through the same recorder, which reports the size.
        auto list = std::make_shared<Metafile>();
        MetafileInfo info;
        if (!RecordMetafile(bytes, *list, &info, error))
            return false;
        out.Width = info.Width;
        out.Height = info.Height;
        out.Vector = list;
        return true;
    }
    }
    // Reached only for a kind value outside the enum; it fails without setting a reason.
    return false;
}

TImagePicture::TImagePicture(QObject *parent) : TPicture(parent)
{
    // the first connection, so the old graphic is gone before anyone hears of the change
    connect(this, &TPicture::Changed, this, [this] {
        // Emptying the cache makes the next Graphic() or GraphicError() decode the new bytes.
        graphic_.reset();
        error_.clear();
    });
}

// A failed decode still stores an (empty) graphic, so the failure is cached and not retried until
// Changed clears it; error_ keeps the decoder's reason, or a stock one when the decoder gave none.
void TImagePicture::Decode() const
{
    PictureGraphic g;
    QString why;
    if (!DecodePicture(Kind(), GraphicBytes(), g, &why)) {
        g = PictureGraphic{};
        error_ = why.isEmpty() ? QStringLiteral("The picture is damaged") : why;
    }
    graphic_ = g;
}

const PictureGraphic &TImagePicture::Graphic() const
{
    // Decodes lazily on first use; graphic_ and error_ are mutable so this const accessor can fill
    // them.
    if (!graphic_)
        Decode();
    return *graphic_;
}

QString TImagePicture::GraphicError() const
{
    if (!graphic_)
        Decode();
    return error_;
}

// The base decides first whether the block is acceptable; an accepted block is then decoded at
// once through GraphicError, and a damaged graphic makes the picture Clear itself and returns the
// decoder's reason as the refusal.
QString TImagePicture::SetDefinedBytes(const QByteArray &block)
{
    const QString refused = TPicture::SetDefinedBytes(block);
    if (!refused.isEmpty())
        return refused;
    const QString damaged = GraphicError();
    if (!damaged.isEmpty()) {
        Clear();
        return damaged;
    }
    return {};
}

QStringList PictureFileExtensions()
{
    // LoadPictureFile accepts exactly these, matched against the upper-cased suffix with its dot.
    return {QStringLiteral(".BMP"), QStringLiteral(".JPG"), QStringLiteral(".JIF"), QStringLiteral(".JPEG"),
            QStringLiteral(".WMF"), QStringLiteral(".ICO"), QStringLiteral(".PNG"), QStringLiteral(".GIF"),
            QStringLiteral(".TIF"), QStringLiteral(".TIFF"), QStringLiteral(".WEBP")};
}

QByteArray MakePlaceable(const QByteArray &wmf)
{
    const auto *d = reinterpret_cast<const uchar *>(wmf.constData());
    // A Windows metafile header is 9 sixteen-bit words (18 bytes): the first word must be type 1
    // or 2 and the second the header size 9.
    if (wmf.size() < 18)
        return {};
    const int type = qFromLittleEndian<quint16>(d);
    if ((type != 1 && type != 2) || qFromLittleEndian<quint16>(d + 2) != 9)
        return {};
    int extX = 0, extY = 0;
    qint64 at = 18;
    // Each record starts with its size in 16-bit words (32 bits) and a 16-bit function number; a
    // record under 3 words or running past the end stops the walk, e.g. a 5-word record at offset
    // 18 puts the next at 28.
    while (at + 6 <= wmf.size()) {
        const qint64 words = qFromLittleEndian<quint32>(d + at);
        const int fn = qFromLittleEndian<quint16>(d + at + 4);
        if (words < 3 || words * 2 > wmf.size() - at)
            break;
        if (fn == 0x020C && words >= 5) { // SETWINDOWEXT: y, x
            // The extents are read as signed and made positive, since a negative extent only flips
            // the axis.
            extY = std::abs(qFromLittleEndian<qint16>(d + at + 6));
            extX = std::abs(qFromLittleEndian<qint16>(d + at + 8));
            break;
        }
        at += words * 2;
    }
    // Without a usable window extent there is no box, and the caller reports the file as not a
    // metafile.
    if (extX == 0 || extY == 0)
        return {};
    // a box without units: a thousand-unit side becomes about seven inches, a larger one keeps that size
    const int inch = std::clamp(std::max(extX, extY) / 7, 1, 65535);
    return PlaceableHeader(extX, extY, std::max(inch, 72)) + wmf;
}

PictureLoad LoadPictureFile(const QString &path, TPicture &picture, QString *error)
{
    // "photo.jpeg" gives ".JPEG"; a file with no suffix gives "." and is NotAPicture.
    const QString ext = QLatin1Char('.') + QFileInfo(path).suffix().toUpper();
    if (!PictureFileExtensions().contains(ext))
        return PictureLoad::NotAPicture;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(error, file.errorString());
        return PictureLoad::Failed;
    }
    if (file.size() > kMaxFileBytes) {
        Fail(error, QStringLiteral("The file is too large"));
        return PictureLoad::Failed;
    }
    const QByteArray bytes = file.readAll();
    QString why;
    PictureGraphic check;
    if (ext == QLatin1String(".BMP")) {
        if (!DecodePicture(TPicture::GraphicKind::Bitmap, bytes, check, &why))
            return Fail(error, why), PictureLoad::Failed;
        why = picture.SetBitmap(bytes);
    } else if (ext == QLatin1String(".WMF")) {
        QByteArray mf = bytes;
        // A placeable file or an enhanced metafile (" EMF" at offset 40) is kept as is; anything
        // else is wrapped, and a file under 4 bytes passes through unchanged and fails the decode
        // below.
        if (mf.size() >= 4 && qFromLittleEndian<quint32>(mf.constData()) != kPlaceableKey && !(mf.size() >= 44 && mf.mid(40, 4) == " EMF"))
            mf = MakePlaceable(bytes);
        const bool enhanced = mf.size() >= 44 && mf.mid(40, 4) == " EMF";
        if (mf.isEmpty() || !DecodePicture(enhanced ? TPicture::GraphicKind::EnhancedMetafile
                                                    : TPicture::GraphicKind::WindowsMetafile, mf, check, &why))
            return Fail(error, why.isEmpty() ? QStringLiteral("This is not a metafile") : why), PictureLoad::Failed;
        why = picture.SetMetafile(mf);
    } else {
        QImage img;
        if (ext == QLatin1String(".ICO"))
            img = ReadIconFile(bytes, &why);
        else if (ext == QLatin1String(".JPG") || ext == QLatin1String(".JIF") || ext == QLatin1String(".JPEG"))
            img = DecodeJpeg(bytes, &why);
        else
            img = ReadWithQt(path, &why);
        if (img.isNull())
            return Fail(error, why), PictureLoad::Failed;
        // Every non-bitmap raster is stored as a DIB file written from the decoded image.
        why = picture.SetBitmap(WriteDibFile(img));
    }
    // The picture's setters return a reason when they refuse the bytes, and that too counts as
    // Failed.
    if (!why.isEmpty())
        return Fail(error, why), PictureLoad::Failed;
    return PictureLoad::Loaded;
}

} // namespace qm
