// Small builders the dialogs share: colour swatches, named lists and spin boxes, captioned controls in a row.
#pragma once

#include "platform/Color.h"

#include <QIcon>
#include <QList>
#include <QSize>
#include <QStringList>

class QComboBox;
class QSpinBox;
class QWidget;

namespace qm {

// A swatch of a colour with a black border, for lists and buttons of colours.
QIcon ColorSwatch(TColor color, QSize size = {16, 12});
// A drop-down list of fixed items, named for tests and with its "What's This?" help.
QComboBox *MakeList(QWidget *parent, const char *name, const QStringList &items, const QString &help);
// A spin box of a range and step, named and with its help.
QSpinBox *MakeSpin(QWidget *parent, const char *name, int min, int max, int step, const QString &help);
// A caption above its control (the caption's access key focuses the control).
QWidget *Captioned(QWidget *parent, const QString &caption, QWidget *control, Qt::Alignment align = {});
// A panel of captioned controls side by side, left-aligned.
QWidget *Panel(QWidget *parent, const char *name, const QList<QWidget *> &parts);

} // namespace qm
