// The layout dialogs' button row.
#include "files/DialogButtons.h"

#include "platform/Help.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace qm {

DialogButtons AddDialogButtons(QDialog *dialog, QBoxLayout *row, int helpTopic)
{
    // Ok is returned unconnected, so the caller decides what it does; Edittpl connects it to its
    // own check before accepting.
    DialogButtons b;
    b.Ok = new QPushButton(QStringLiteral("Ok"), dialog);
    b.Ok->setObjectName(QStringLiteral("OkButton"));
    b.Ok->setDefault(true);
    b.Cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    b.Cancel->setObjectName(QStringLiteral("CancelButton"));
    auto *help = new QPushButton(QStringLiteral("Help"), dialog);
    help->setObjectName(QStringLiteral("HelpButton"));
    WireHelpButton(dialog, help, helpTopic);
    QPushButton *mouseHelp = MakeWhatsThisButton(dialog);
    // Buttons are added in the order Ok, Cancel, Help, "?", after whatever the caller already put
    // in the row.
    row->addWidget(b.Ok);
    row->addWidget(b.Cancel);
    row->addWidget(help);
    row->addWidget(mouseHelp);
    QObject::connect(b.Cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

} // namespace qm
