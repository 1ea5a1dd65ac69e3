// TKPLabel: text entry, the rotation submenu and refitting after a font or text change.
#include "objects/Kplabel.h"

#include "platform/Editors.h"

namespace qm {

TKPLabel::TKPLabel(QObject *owner) : TKBaseLabel(owner) {}

void TKPLabel::BuildPopupMenu()
{
    TKBaseLabel::BuildPopupMenu();
    menu_.Add(QStringLiteral("-"));
    menu_.Add(QStringLiteral("Text"), [this] { EditText(); }, 1000);
    AddRotationMenu();
}

void TKPLabel::ChooseFont()
{
    TKBaseLabel::ChooseFont();
    FitToText();
}

void TKPLabel::EditText()
{
    QString text = Caption();
    if (!Editors::Get().EditLabelText(text))
        return;
    SetCaption(text);
    FitToText();
    Invalidate();
}

} // namespace qm
