// The design panel sized to a label layout, and a design made ready to save as the main window saves it.
#pragma once

#include "files/LabelFile.h"

namespace qm {

class TKBasePanel;

// The panel at the label's size and outline shape ("RR", "SR", "EL"), at zoom 1.0.
void SizePanelToLayout(TKBasePanel &panel, const TLabelLayout &layout);
// The design as the main window saves it: the layout in the main window's precision, the panel at the label's
// size, objects outside it dropped. Returns the layout to write.
TLabelLayout PrepareSave(TKBasePanel &panel, const TLabelLayout &layout);

} // namespace qm
