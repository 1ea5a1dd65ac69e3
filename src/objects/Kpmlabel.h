// TKMultiLineLabel: the multi-line text object of the multi-line tool, with its text editor and word-wrap toggle.
#pragma once

#include "objects/Kpmbasel.h"

namespace qm {

class TKMultiLineLabel : public TKMultiLineBaseLabel {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TKMultiLineLabel(QObject *owner = nullptr);

    void BuildPopupMenu() override;
    void UpdatePopupMenu() override;
    // Opens the multi-line text editor on the lines; on OK takes the edited lines.
    void EditText();

private:
    MenuItemPtr wordWrapItem_;
};

} // namespace qm
