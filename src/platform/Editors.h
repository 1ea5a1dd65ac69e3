// Editors: the dialogs objects open (colour, font, property editors), answered by the main window or a test.
#pragma once

#include "platform/Color.h"
#include "platform/Graphics.h"

namespace qm {

class Editors {
public:
    virtual ~Editors() = default;
    // The colour dialog preset to a colour; true and the new colour on OK.
    virtual bool ChooseColor(TColor &color) = 0;
    // The font dialog preset to a font; true and the new font on OK.
    virtual bool ChooseFont(TFont &font) = 0;

    // The editors in use; without one installed every dialog answers Cancel.
    static Editors &Get();
    static void Install(Editors *editors);
};

} // namespace qm
