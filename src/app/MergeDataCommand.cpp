// The main window's File ▸ Merge Data... command, and the merge fields its text dialogs offer.
#include "app/Main.h"

#include "dialogs/DialogEditors.h"
#include "dialogs/MergeDataDialog.h"

namespace qm {

void TQMMainScreen::WireMergeFields()
{
    editors_->SetMergeFieldsSource([this] { return merge_.IsSet() ? mergeTable_.Fields() : QStringList(); });
}

void TQMMainScreen::mnuMergeDataClick()
{
    TMergeDataDialog dialog(merge_, fileName_, this);
    const int result = MergeDataRunner ? MergeDataRunner(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return;
    const TMergeSource chosen = dialog.Source();
    if (chosen == merge_)
        return;
    SetMergeSource(chosen);
}

} // namespace qm
