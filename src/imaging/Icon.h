// Icons: the largest image of an .ICO file as a bitmap of the icon's own size.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace qm {

// Reads an icon file and returns its largest image (then the deepest colour) as an RGB32 bitmap exactly the
// icon's size, transparent pixels white. Images stored as PNG inside the icon are read too. A null image and
// the reason when the file is refused.
QImage ReadIconFile(const QByteArray &file, QString *error = nullptr);

} // namespace qm
