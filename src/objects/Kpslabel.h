// TKSymbolLabel: one character of a symbol font, chosen in the symbol selector, in a box that follows the glyph.
#pragma once

#include "objects/Kpbasel.h"

namespace qm {

class TKSymbolLabel : public TKBaseLabel {
    Q_OBJECT

public:
    // From this size up the box follows the glyph.
    static constexpr int FittedFromPoints = 10;

    Q_INVOKABLE explicit TKSymbolLabel(QObject *owner = nullptr);

    void BuildPopupMenu() override;
    // At 10 points and more (on a design panel, not while loading) the box becomes 1.1 times the glyph plus the
    // 3-D offsets.
    void BoundsChanged() override;
    // A symbol keeps its own font when the panel hands out its font.
    void SetObjectFont(const TFont &) override {}

    // Opens the symbol selector on the font and the caption's code; on OK takes the font and the chosen code.
    void ChooseSymbol();

    // The selector entry of a caption: the code of its first character less 32 (negative when there is none).
    static int EntryOf(const QString &caption);

private:
    bool fitting_ = false;
};

} // namespace qm
