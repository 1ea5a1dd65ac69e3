// Pictures ready to draw: a picture's bitmap or metafile decoded once, and clip-art files loaded into pictures.
#pragma once

#include "platform/Holders.h"
#include "platform/RecordingCanvas.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace qm {

// The graphic a picture holds, decoded: a bitmap as an image, a metafile as a display list of vectors.
struct PictureGraphic {
    QImage Bitmap;                          // null unless the picture is a bitmap
    std::shared_ptr<const Metafile> Vector; // null unless the picture is a metafile
    int Width = 0;                          // the picture's size in screen pixels
    int Height = 0;
    bool IsBitmap() const { return !Bitmap.isNull(); }
    bool IsMetafile() const { return Vector != nullptr; }
    bool IsEmpty() const { return !IsBitmap() && !IsMetafile(); }
};

// Decodes the graphic of a picture; false and the reason when its bytes are damaged (an empty picture decodes
// to an empty graphic).
bool DecodePicture(TPicture::GraphicKind kind, const QByteArray &bytes, PictureGraphic &out, QString *error = nullptr);

// A picture that decodes its graphic when first drawn and keeps it until the picture changes, so every label of
// a print run draws the very same image. A stream block whose graphic does not decode is refused.
class TImagePicture : public TPicture {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TImagePicture(QObject *parent = nullptr);
    QString SetDefinedBytes(const QByteArray &block) override;
    const PictureGraphic &Graphic() const;
    // the reason the current graphic did not decode, or empty
    QString GraphicError() const;

private:
    void Decode() const;
    mutable std::optional<PictureGraphic> graphic_;
    mutable QString error_;
};

// How loading a clip-art file went.
enum class PictureLoad { Loaded, Failed, NotAPicture };

// Loads a clip-art file into a picture by its extension: ".BMP" as the bitmap it is (its bytes kept), ".WMF" as
// a metafile (a Windows metafile without the placeable header gets one), ".ICO" as a bitmap of the icon's size,
// ".JPG", ".JIF", ".JPEG" decoded into a 256-colour bitmap, and ".PNG", ".GIF", ".TIF", ".TIFF", ".WEBP" as true
// colour bitmaps flattened on white. Any other extension is NotAPicture; a damaged or oversized file is Failed
// with the reason, the picture unchanged.
PictureLoad LoadPictureFile(const QString &path, TPicture &picture, QString *error = nullptr);

// The extensions LoadPictureFile reads, upper case with the dot (".BMP").
QStringList PictureFileExtensions();

// Gives a standard Windows metafile (no placeable header) the 22-byte placeable header, its box taken from the
// window extent the metafile sets; an empty array when the bytes are not a Windows metafile.
QByteArray MakePlaceable(const QByteArray &windowsMetafile);

} // namespace qm
