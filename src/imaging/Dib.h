// Device-independent bitmaps: reading complete DIB files and packed DIBs, writing DIB files with their palette.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace qm {

// Reads a complete bitmap file ("BM" file header, info header, colour table, pixels). Bit depths 1, 4 and 8
// arrive as an indexed image with the file's palette; 16, 24 and 32 bits as RGB32. Bottom-up and top-down rows,
// RLE4, RLE8 and bit-field masks are read. A null image and the reason when the file is refused.
QImage ReadDibFile(const QByteArray &file, QString *error = nullptr);

// Reads a packed DIB (info header, colour table, pixels, no file header), as metafiles hold them. `size` is all
// the bytes the record offers; `bitsOffset` is where the pixels start from `data`, or -1 right after the colour
// table.
QImage ReadPackedDib(const char *data, qint64 size, qint64 bitsOffset = -1, QString *error = nullptr);

// Writes a complete bitmap file: an indexed image as a palette bitmap (1, 4 or 8 bits after the colour count,
// palette kept), any other image as 24-bit true colour with transparency flattened on white.
QByteArray WriteDibFile(const QImage &image);

} // namespace qm
