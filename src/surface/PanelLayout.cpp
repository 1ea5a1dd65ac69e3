// The design panel sized to a label layout, and a design made ready to save.
#include "surface/PanelLayout.h"

#include "platform/Fonts.h"
#include "platform/Rounding.h"
#include "surface/Kbasepnl.h"

namespace qm {

void SizePanelToLayout(TKBasePanel &panel, const TLabelLayout &layout)
{
    if (layout.LabelShape == QLatin1String("RR"))
        panel.SetShape(lsRoundRect);
    else if (layout.LabelShape == QLatin1String("SR"))
        panel.SetShape(lsRectangle);
    else if (layout.LabelShape == QLatin1String("EL"))
        panel.SetShape(lsEllipse);
    const int ppi = ScreenPPI();
    panel.resize(static_cast<int>(Round(ppi * layout.LabelWidth)), static_cast<int>(Round(ppi * layout.LabelHeight)));
}

TLabelLayout PrepareSave(TKBasePanel &panel, const TLabelLayout &layout)
{
    const TLabelLayout held = MainWindowLayout(layout);
    SizePanelToLayout(panel, held);
    panel.RemoveObjectsOutside();
    return held;
}

} // namespace qm
