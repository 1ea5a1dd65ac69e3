// Editors: the dialogs objects open (colour, font, property editors), answered by the main window or a test.
#pragma once

#include "platform/Color.h"
#include "platform/Graphics.h"

#include <QByteArray>
#include <QDebug>
#include <QString>
#include <QStringList>

namespace qm {

class TKBarcode;
class TKPCircleText;
class TKSuperText;
class TPicture;
class TSuperShape;

// The five settings of a counter label, as its settings dialog edits them.
struct CounterSettings {
    int Startingnumber = 1;
    int RepeatEach = 1;
    QString TextBefore;
    QString TextAfter;
    int LeadingZeros = 0;
    friend bool operator==(const CounterSettings &, const CounterSettings &) = default;
};

// The shadow and highlight of a text label, as its 3-D effects dialog edits them; directions are the
// ordinals of the label's direction enumerations (0 is none).
struct TextEffects {
    int DepthShadow = 0;
    int DirectionShadow = 0;
    int DepthHighlight = 0;
    int DirectionHighlight = 0;
    TColor ColorShadow = clGray;
    TColor ColorHighlight = clAqua;
    friend bool operator==(const TextEffects &, const TextEffects &) = default;
};

// What the rich text editor of a rich text object is given and gives back: the document as RTF, the page
// panel's colour (none when the object is transparent) and size in pixels, the page in twips and the zoom in
// percent. On OK Rtf holds the edited document (empty for an empty one) and Modified says whether it changed.
struct RichTextEdit {
    QByteArray Rtf;
    bool Transparent = true;
    TColor PageColor = clWhite;
    int PanelWidth = 0;
    int PanelHeight = 0;
    int PageWidth = 0;
    int PageHeight = 0;
    int Zoom = 100;
    bool Modified = false;
};

QDebug operator<<(QDebug d, const CounterSettings &s);
QDebug operator<<(QDebug d, const TextEffects &e);

class Editors {
public:
    virtual ~Editors() = default;
    // The colour dialog preset to a colour; true and the new colour on OK.
    virtual bool ChooseColor(TColor &color) = 0;
    // The font dialog preset to a font; true and the new font on OK.
    virtual bool ChooseFont(TFont &font) = 0;
    // The font dialog offering outline fonts only; unless overridden the ordinary font dialog.
    virtual bool ChooseOutlineFont(TFont &font) { return ChooseFont(font); }

    // The property editors of the text objects; each is preset from its arguments, answers true on OK with
    // the edited values in them, and false on Cancel with them untouched. Unless overridden they cancel.
    // Text entry of a text label.
    virtual bool EditLabelText(QString &text) { return false; }
    // Counter settings of a counter label.
    virtual bool EditCounter(CounterSettings &settings) { return false; }
    // 3-D effects of a text label: its font (the colour is what the dialog changes) and its effects.
    virtual bool Edit3DEffects(TFont &font, TextEffects &effects) { return false; }
    // The multi-line text editor of a multi-line label, shown in its font, on its lines.
    virtual bool EditMultiLineText(const TFont &font, QStringList &lines) { return false; }
    // The symbol selector of a symbol label: its font, and the grid entry of its character (code − 32; any value
    // outside 0 to 223 selects nothing). On OK the chosen font and entry.
    virtual bool ChooseSymbol(TFont &font, int &entry) { return false; }
    // The CircleText properties dialog on a copy of a CircleText; on OK the copy holds the result at zoom 1.0.
    virtual bool EditCircleText(TKPCircleText &circleText) { return false; }
    // The rich text editor of a rich text object.
    virtual bool EditRichText(RichTextEdit &edit) { return false; }
    // The image browser, its Stretch and AutoSize ticks preset; true on OK with a file chosen, the picture holding
    // that file's graphic and the ticks as the user left them.
    virtual bool BrowseImage(TPicture &picture, bool &stretch, bool &autoSize) { return false; }
    // The barcode properties dialog on a copy of a barcode; on OK the copy holds the result.
    virtual bool EditBarcode(TKBarcode &barcode) { return false; }
    // The SuperShape properties dialog on a copy of a shape (its size and texture path included); on OK the copy
    // holds the result.
    virtual bool EditSuperShape(TSuperShape &shape) { return false; }
    // The SuperText properties dialog on a copy of a SuperText (its size and texture path included); on OK the
    // copy holds the result.
    virtual bool EditSuperText(TKSuperText &text) { return false; }

    // The editors in use; without one installed every dialog answers Cancel.
    static Editors &Get();
    static void Install(Editors *editors);
};

} // namespace qm
