// The Ok, Cancel, Help and point-and-click help buttons the layout dialogs share.
#pragma once

class QBoxLayout;
class QDialog;
class QPushButton;

namespace qm {

struct DialogButtons {
    QPushButton *Ok = nullptr;
    QPushButton *Cancel = nullptr;
};

// Adds the four buttons to a row: Ok (default) and Cancel (rejects the dialog), then Help and "?", which wait
// for the help file and stay disabled.
DialogButtons AddDialogButtons(QDialog *dialog, QBoxLayout *row);

} // namespace qm
