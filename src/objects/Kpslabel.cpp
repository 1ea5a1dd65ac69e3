// TKSymbolLabel: the glyph-fitted box, the trimmed menu and the symbol selector.
#include "objects/Kpslabel.h"

#include "platform/Editors.h"
#include "platform/Rounding.h"
#include "platform/SymbolFonts.h"

#include <algorithm>

namespace qm {

TKSymbolLabel::TKSymbolLabel(QObject *owner) : TKBaseLabel(owner)
{
    SetLoading(true);
    Font()->SetName(QStringLiteral("WingDings"));
    Font()->SetSize(24);
    SetCaption(QStringLiteral("["));
    SetLoading(false);
}

int TKSymbolLabel::EntryOf(const QString &caption)
{
    if (caption.isEmpty())
        return -1;
    const int code = AnsiByteOf(caption.at(0));
    return code < 0 ? -1 : code - 32;
}

void TKSymbolLabel::BuildPopupMenu()
{
    TKBaseLabel::BuildPopupMenu();
    auto &items = menu_.Root.Items;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const MenuItemPtr &item) {
                                   return item->Tag == 1000 || item->Caption == QLatin1String("Font") ||
                                          item->Caption == QLatin1String("Alignment") ||
                                          item->Caption == QLatin1String("Angle");
                               }),
                items.end());
    menu_.Add(QStringLiteral("-"));
    menu_.Add(QStringLiteral("Symbol Selector"), [this] { ChooseSymbol(); });
    try {
        UpdateLayout();
        BoundsChanged();
    } catch (...) {
        // a symbol that cannot be measured yet keeps its box
    }
}

void TKSymbolLabel::BoundsChanged()
{
    if (fitting_ || Font()->Size() < FittedFromPoints || IsLoading() || !Host())
        return;
    fitting_ = true;
    TKBaseLabel::BoundsChanged();
    Canvas &canvas = OwnCanvas();
    SetupFont(canvas);
    const TSize glyph = canvas.TextExtent(Caption());
    const TextLayout &lay = LastLayout();
    // the box is fitted from where left-justified text would stand: a right or centred origin depends on the
    // width being fitted, and would move the box on every fit (and every save)
    const int shift = Angle() == 0 ? lay.MainOrigin.X - lay.Main.Left : 0;
    const int maxX = std::max({lay.MainOrigin.X, lay.ShadowOrigin.X, lay.HighlightOrigin.X}) - shift;
    const int maxY = std::max({lay.MainOrigin.Y, lay.ShadowOrigin.Y, lay.HighlightOrigin.Y});
    const int w = static_cast<int>(Trunc(glyph.cx * 1.1)) + maxX;
    int h = static_cast<int>(Trunc(glyph.cy * 1.1)) + maxY;
    // never below the height the text layout itself keeps (the text's extent), or each paint would undo the other
    const int extent = lay.H + ShadowOffset().Y - HighlightOffset().Y;
    h = std::max(h, extent);
    if (w != Width() || h != Height()) {
        SetBounds(Left(), Top(), w, h);
        TKBaseLabel::BoundsChanged();
    }
    if (auto *host = Host())
        host->PostRefitRequest();
    fitting_ = false;
}

void TKSymbolLabel::ChooseSymbol()
{
    TFont font;
    font.Assign(*Font());
    int entry = EntryOf(Caption());
    if (!Editors::Get().ChooseSymbol(font, entry))
        return;
    Font()->Assign(font);
    MarkLayoutStale();
    // with nothing chosen in the grid the caption stays
    if (entry >= 0 && entry < 224)
        SetCaption(QString(AnsiCharOf(entry + 32)));
    UpdateLayout();
    BoundsChanged();
    Invalidate();
}

} // namespace qm
