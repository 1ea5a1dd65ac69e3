// TKPLabel: the plain text label of the text tool, with text entry, rotation menu and fitting to its text.
#pragma once

#include "objects/Kpbasel.h"

namespace qm {

class TKPLabel : public TKBaseLabel {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TKPLabel(QObject *owner = nullptr);

    void BuildPopupMenu() override;
    // The font dialog, then the box grows to fit the text.
    void ChooseFont() override;
    // Opens the text entry dialog on the caption; on OK takes the text and fits the box to it.
    void EditText();
    // The text tool's action right after it placed the object.
    void Edit() { EditText(); }
};

} // namespace qm
