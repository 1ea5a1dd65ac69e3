// The program's own mouse cursors, drawn from SVG text.
#include "platform/SvgCursor.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace qm {

QCursor CursorFromSvg(const QByteArray &svg, int hotX, int hotY)
{
    QSvgRenderer renderer(svg);
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

} // namespace qm
