// TKMultiLineLabel: the "Text" and "Word Wrap" commands.
#include "objects/Kpmlabel.h"

#include "platform/Editors.h"

namespace qm {

// Each menu call rebuilds the items, so wordWrapItem_ is replaced here; until this first runs it
// is null, which UpdatePopupMenu checks for.
TKMultiLineLabel::TKMultiLineLabel(QObject *owner) : TKMultiLineBaseLabel(owner) {}

void TKMultiLineLabel::BuildPopupMenu()
{
    TKMultiLineBaseLabel::BuildPopupMenu();
    menu_.Add(QStringLiteral("-"));
    menu_.Add(QStringLiteral("Text"), [this] { EditText(); });
    // The check mark is set from WordWrap() after the toggle, so it shows the state SetWordWrap
    // actually left, which re-flows at once only when turning wrapping on.
    wordWrapItem_ = menu_.Add(QStringLiteral("Word Wrap"), [this] {
        SetWordWrap(!WordWrap());
        wordWrapItem_->Checked = WordWrap();
    });
    wordWrapItem_->Checked = WordWrap();
}

void TKMultiLineLabel::UpdatePopupMenu()
{
    TKMultiLineBaseLabel::UpdatePopupMenu();
    if (wordWrapItem_)
        wordWrapItem_->Checked = WordWrap();
}

void TKMultiLineLabel::EditText()
{
    QStringList lines = Items()->Lines();
    if (!Editors::Get().EditMultiLineText(*Font(), lines))
        return;
    // SetLines copies the lines but does not re-flow them, so the wrapped lines are brought up to
    // the new text by the Rewrap below when wrapping is on.
    SetLines(lines);
    Invalidate();
    if (WordWrap())
        Rewrap();
    NotifyChanged();
}

} // namespace qm
