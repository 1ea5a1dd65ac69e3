// TKQuillmarkPanel32: the design panel with drawing tools — a band drawn with a tool makes that tool's object.
#pragma once

#include "surface/Kbasepnl.h"

namespace qm {

enum TLPanelState {
    psPointing, psLabel, psSymbolLabel, psCounterLabel, psMultiLineLabel, psRectangle, psEllipse,
    psRoundRectangle, psLine, psImage, psSuperShape, psRichLabel, psSuperText, psCircleText, psBarcode
};

class TKQuillmarkPanel32 : public TKBasePanel {
    Q_OBJECT

public:
    explicit TKQuillmarkPanel32(QWidget *parent = nullptr, QObject *owner = nullptr);

    TLPanelState PanelState() const { return panelState_; }
    void SetPanelState(TLPanelState state);
    // True when the tool's object class exists in this build.
    static bool ToolAvailable(TLPanelState state);

    void CreateObjectInRect(TRect r) override;

private:
    void BackToPointing();

    TLPanelState panelState_ = psPointing;
};

// The name of the action that draws with a tool ("Draw Rectangle"), as the undo history shows it.
QString DrawActionName(TLPanelState state);

// Registers the label object classes with the object stream's class registry, in the panel's order.
void RegisterLabelClasses();

} // namespace qm
