// The layout dialogs' button row.
#include "files/DialogButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace qm {

DialogButtons AddDialogButtons(QDialog *dialog, QBoxLayout *row)
{
    DialogButtons b;
    b.Ok = new QPushButton(QStringLiteral("Ok"), dialog);
    b.Ok->setObjectName(QStringLiteral("OkButton"));
    b.Ok->setDefault(true);
    b.Cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    b.Cancel->setObjectName(QStringLiteral("CancelButton"));
    auto *help = new QPushButton(QStringLiteral("Help"), dialog);
    help->setObjectName(QStringLiteral("HelpButton"));
    // the help file is not part of the program yet; both help buttons wait for it
    help->setEnabled(false);
    auto *mouseHelp = new QPushButton(QStringLiteral("?"), dialog);
    mouseHelp->setObjectName(QStringLiteral("MouseHelpButton"));
    mouseHelp->setEnabled(false);
    row->addWidget(b.Ok);
    row->addWidget(b.Cancel);
    row->addWidget(help);
    row->addWidget(mouseHelp);
    QObject::connect(b.Cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

} // namespace qm
