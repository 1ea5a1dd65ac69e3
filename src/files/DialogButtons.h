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

// Adds the four buttons to a row: Ok (default) and Cancel (rejects the dialog), then Help (and F1), which opens
// the help topic, and "?", which shows the next control clicked's "What's this?" text.
DialogButtons AddDialogButtons(QDialog *dialog, QBoxLayout *row, int helpTopic);

} // namespace qm
