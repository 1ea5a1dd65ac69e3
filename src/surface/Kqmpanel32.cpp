// TKQuillmarkPanel32: the tool table that turns a band into a new label object.
#include "surface/Kqmpanel32.h"

#include "files/ClassRegistry.h"
#include "objects/Kimage.h"
#include "objects/Klines.h"
#include "objects/Klshapes.h"
#include "objects/Kpbarcode.h"
#include "objects/Kpcirct.h"
#include "objects/Kpclabel.h"
#include "objects/Kplabel.h"
#include "objects/Kpmlabel.h"
#include "objects/Kpslabel.h"
#include "objects/Kprichl.h"
#include "objects/Ksshape.h"
#include "objects/ksstext.h"
#include "platform/Messages.h"

#include <QCursor>

#include <memory>

namespace qm {

TKQuillmarkPanel32::TKQuillmarkPanel32(QWidget *parent, QObject *owner) : TKBasePanel(parent, owner)
{
    // Every panel built registers the label classes again, so they are registered before any
    // design is read or drawn on this panel.
    RegisterLabelClasses();
}

void RegisterLabelClasses()
{
    // in the panel's order; classes not in this build are left out
    RegisterClass(&TKLineShape::staticMetaObject);
    RegisterClass(&TKImage::staticMetaObject);
    RegisterClass(&TKLabelShapes::staticMetaObject);
    RegisterClass(&TKPLabel::staticMetaObject);
    RegisterClass(&TKSymbolLabel::staticMetaObject);
    RegisterClass(&TKMultiLineLabel::staticMetaObject);
    RegisterClass(&TSuperShape::staticMetaObject);
    RegisterClass(&TKCounterLabel::staticMetaObject);
    RegisterClass(&TKPRichBaseLabel::staticMetaObject);
    RegisterClass(&TKSuperText::staticMetaObject);
    RegisterClass(&TKPCircleText::staticMetaObject);
    RegisterClass(&TKBarcode::staticMetaObject);
}

// Returning early for the current state means a repeated call neither touches SetPointing nor
// resets the cursor.
void TKQuillmarkPanel32::SetPanelState(TLPanelState state)
{
    if (state == panelState_)
        return;
    panelState_ = state;
    // Only the pointing tool turns pointing on; every drawing tool gets the cross cursor.
    SetPointing(state == psPointing);
    setCursor(state == psPointing ? QCursor(Qt::ArrowCursor) : QCursor(Qt::CrossCursor));
}

// All fifteen enumerators are listed, so each returns true; only a value outside the enum reaches
// the default.
bool TKQuillmarkPanel32::ToolAvailable(TLPanelState state)
{
    switch (state) {
    case psPointing:
    case psLabel:
    case psCounterLabel:
    case psSymbolLabel:
    case psMultiLineLabel:
    case psCircleText:
    case psBarcode:
    case psRectangle:
    case psEllipse:
    case psRoundRectangle:
    case psLine:
    case psImage:
    case psRichLabel:
    case psSuperShape:
    case psSuperText:
        return true;
    default:
        return false;
    }
}

void TKQuillmarkPanel32::BackToPointing()
{
    // The arrow cursor is set here because SetPanelState returns early when the state is already
    // psPointing and would then leave a cross cursor in place.
    setCursor(QCursor(Qt::ArrowCursor));
    SetPanelState(psPointing);
}

QString DrawActionName(TLPanelState state)
{
    switch (state) {
    case psLabel: return QStringLiteral("Draw Text");
    case psSymbolLabel: return QStringLiteral("Draw Symbol");
    case psCounterLabel: return QStringLiteral("Draw Counter");
    case psMultiLineLabel: return QStringLiteral("Draw Multi-line Text");
    case psRectangle: return QStringLiteral("Draw Rectangle");
    case psEllipse: return QStringLiteral("Draw Ellipse");
    case psRoundRectangle: return QStringLiteral("Draw Round Rectangle");
    case psLine: return QStringLiteral("Draw Line");
    case psImage: return QStringLiteral("Draw Clip Art");
    case psSuperShape: return QStringLiteral("Draw SuperShape");
    case psRichLabel: return QStringLiteral("Draw Rich Text");
    case psSuperText: return QStringLiteral("Draw SuperText");
    case psCircleText: return QStringLiteral("Draw CircleText");
    case psBarcode: return QStringLiteral("Draw Barcode");
    // Pointing draws nothing of its own, so it shares the generic "Draw" name below with any value
    // outside the enum.
    case psPointing: break;
    }
    return QStringLiteral("Draw");
}

// The tool in panelState_ picks the class; most cases build the popup menu, place the object in r,
// drop back to pointing and then open the object's editor.
void TKQuillmarkPanel32::CreateObjectInRect(TRect r)
{
    // a click without dragging makes a 50 × 15 object
    if (r.Right - r.Left < 25)
        r.Right = r.Left + 50;
    // Widths under 25 become 50 and heights under 15 become 15; a plain click at (10, 20) gives
    // the box (10, 20, 60, 35), while a 30 × 40 drag keeps its size.
    if (r.Bottom - r.Top < 15)
        r.Bottom = r.Top + 15;
    // The name is set before any object exists, so the change this call makes is recorded under
    // it.
    NameAction(DrawActionName(panelState_));
    switch (panelState_) {
    case psLabel: {
        auto *label = new TKPLabel(Owner());
        label->BuildPopupMenu();
        label->SetCaption(QStringLiteral("<text>"));
        label->SetFont(&PanelFont());
        PlaceNewObject(label, r);
        // The tool is back to pointing before the editor opens, so the panel is in pointing mode
        // while it runs and after it closes.
        BackToPointing();
        label->EditText();
        break;
    }
    case psCounterLabel: {
        auto *counter = new TKCounterLabel(Owner());
        counter->BuildPopupMenu();
        // A new counter starts at 1000 with empty text on both sides.
        counter->SetStartingnumber(1000);
        counter->SetTextBefore(QString());
        counter->SetTextAfter(QString());
        counter->SetFont(&PanelFont());
        PlaceNewObject(counter, r);
        BackToPointing();
        counter->EditCounter();
        break;
    }
    case psSymbolLabel: {
        auto *symbol = new TKSymbolLabel(Owner());
        symbol->BuildPopupMenu();
        PlaceNewObject(symbol, r);
        BackToPointing();
        symbol->ChooseSymbol();
        break;
    }
    case psMultiLineLabel: {
        auto *lines = new TKMultiLineLabel(Owner());
        lines->BuildPopupMenu();
        lines->SetFont(&PanelFont());
        PlaceNewObject(lines, r);
        BackToPointing();
        lines->EditText();
        // Fitting runs after the edit so the object matches the lines just typed.
        lines->FitLines();
        break;
    }
    case psCircleText: {
        auto *circle = new TKPCircleText(Owner());
        circle->BuildPopupMenu();
        PlaceNewObject(circle, r);
        BackToPointing();
        circle->EditProperties();
        break;
    }
    case psBarcode: {
        auto *barcode = new TKBarcode(Owner());
        barcode->BuildPopupMenu();
        // a click makes a box a barcode can be read in
        if (r.Right - r.Left <= 50 && r.Bottom - r.Top <= 15)
            r = {r.Left, r.Top, r.Left + barcode->Width(), r.Top + barcode->Height()};
        // A band no larger than 50 × 15 after the widening above, such as a 40 × 10 drag that
        // became 40 × 15, has been swapped for the barcode's own Width() and Height().
        PlaceNewObject(barcode, r);
        BackToPointing();
        barcode->EditProperties();
        break;
    }
    case psRectangle:
    case psEllipse:
    case psRoundRectangle: {
        auto *shape = new TKLabelShapes(Owner());
        // Only the three shape states reach this case, so the final branch means psRoundRectangle.
        shape->SetShape(panelState_ == psRectangle ? TKLabelShapes::stRectangle
                        : panelState_ == psEllipse ? TKLabelShapes::stEllipse
                                                   : TKLabelShapes::stRoundRect);
        shape->BuildPopupMenu();
        PlaceNewObject(shape, r);
        // Shapes and lines do not call BackToPointing, so their tool stays active for the next
        // band.
        break;
    }
    case psLine: {
        auto *line = new TKLineShape(Owner());
        // Lines start vertical whatever the band's proportions.
        line->SetLineStyle(TKLineShape::stVertical);
        line->BuildPopupMenu();
        PlaceNewObject(line, r);
        break;
    }
    case psImage: {
        auto *image = new TKImage(Owner());
        image->BuildPopupMenu();
        PlaceNewObject(image, r);
        BackToPointing();
        image->LoadImageFromDisk();
        // cancelled or failed: the new object goes again
        if (image->Picture()->IsEmpty()) {
            // It leaves the selection first so the selection never holds the object deleted on the
            // next line.
            RemoveFromSelection(image);
            delete image;
        }
        break;
    }
    case psSuperShape: {
        auto *shape = new TSuperShape(Owner());
        shape->BuildPopupMenu();
        PlaceNewObject(shape, r);
        BackToPointing();
        shape->EditProperties();
        break;
    }
    case psSuperText: {
        auto *text = new TKSuperText(Owner());
        text->BuildPopupMenu();
        PlaceNewObject(text, r);
        BackToPointing();
        text->EditProperties();
        break;
    }
    case psRichLabel: {
        // The unique_ptr frees the label if BuildPopupMenu throws; ownership is given up only once
        // the menu is built.
        auto rich = std::make_unique<TKPRichBaseLabel>(Owner());
        try {
            rich->BuildPopupMenu();
        } catch (const std::exception &e) {
            // a form without a master rich text engine cannot hold rich text
            BackToPointing();
            // The tool is already back to pointing before the error is shown, so nothing is
            // placed.
            Messages::Get().Error(QString::fromUtf8(e.what()));
            break;
        }
        // From here on the label is a raw pointer, so a cancelled edit must delete it by hand.
        auto *label = rich.release();
        PlaceNewObject(label, r);
        BackToPointing();
        // cancelled: the new, empty object goes again
        if (!label->Edit()) {
            RemoveFromSelection(label);
            delete label;
        }
        break;
    }
    // psPointing also lands here: nothing is made, though the action was already named "Draw"
    // above.
    default:
        // tools whose object classes are not in this build make nothing
        break;
    }
}

} // namespace qm
