// JPEG decoding through libjpeg into a 256-colour palette bitmap.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace qm {

// Decodes a JPEG file with the clip-art settings: 256 colours, accurate integer DCT, Floyd-Steinberg dithering,
// two-pass quantisation, fancy upsampling and colour output. The result is an 8-bit indexed image with the
// quantiser's palette. A file that ends with a libjpeg warning, a libjpeg error, or an image beyond the size
// limits gives a null image and the reason.
QImage DecodeJpeg(const QByteArray &file, QString *error = nullptr);

} // namespace qm
