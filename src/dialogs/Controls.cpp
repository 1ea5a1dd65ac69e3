// Small builders the dialogs share.
#include "dialogs/Controls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qm {

// The pixmap is filled with the colour and then framed; a one-pixel pen outlines one pixel more
// than the width and height given, so width-1 by height-1 puts the frame on the last column and
// row: for 16 by 12, corners (0,0) and (15,11).
QIcon ColorSwatch(TColor color, QSize size)
{
    QPixmap pm(size);
    pm.fill(ToQColor(color));
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return QIcon(pm);
}

QComboBox *MakeList(QWidget *parent, const char *name, const QStringList &items, const QString &help)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    combo->setWhatsThis(help);
    return combo;
}

// No value is set, so the spin box starts at 0 held within the range: a range of 1 to 10 starts at
// 1.
QSpinBox *MakeSpin(QWidget *parent, const char *name, int min, int max, int step, const QString &help)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(min, max);
    spin->setSingleStep(step);
    spin->setWhatsThis(help);
    return spin;
}

// The alignment applies to the control only; zero margins let the box line up with its neighbours.
QWidget *Captioned(QWidget *parent, const QString &caption, QWidget *control, Qt::Alignment align)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *label = new QLabel(caption, box);
    label->setBuddy(control);
    column->addWidget(label);
    column->addWidget(control, 0, align);
    return box;
}

// Each part is moved into the panel; the trailing stretch takes the spare width, which keeps the
// parts at the left.
QWidget *Panel(QWidget *parent, const char *name, const QList<QWidget *> &parts)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : parts) {
        w->setParent(panel);
        row->addWidget(w);
    }
    row->addStretch(1);
    return panel;
}

} // namespace qm
