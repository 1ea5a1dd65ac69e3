// DialogEditors: colour and font dialogs, and the text, counter and 3-D effects property dialogs.
#include "dialogs/DialogEditors.h"

#include "dialogs/Kf3d.h"
#include "dialogs/Kgetctr.h"
#include "dialogs/Kgettext.h"
#include "dialogs/Kprichle.h"
#include "platform/Fonts.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>

namespace qm {

DialogEditors::DialogEditors(QWidget *mainWindow) : mainWindow_(mainWindow) {}

bool DialogEditors::ChooseColor(TColor &color)
{
    const QColor chosen = QColorDialog::getColor(ToQColor(color), mainWindow_);
    if (!chosen.isValid())
        return false;
    color = FromQColor(chosen);
    return true;
}

QFont DialogEditors::ToDialogFont(const TFont &font)
{
    QFont f(SubstituteFamily(font.Name()));
    f.setPointSize(std::max(1, font.Size()));
    f.setBold(font.Style().testFlag(fsBold));
    f.setItalic(font.Style().testFlag(fsItalic));
    f.setUnderline(font.Style().testFlag(fsUnderline));
    f.setStrikeOut(font.Style().testFlag(fsStrikeOut));
    return f;
}

void DialogEditors::FromDialogFont(const QFont &chosen, TFont &font)
{
    const QString family = chosen.family();
    if (family.compare(SubstituteFamily(font.Name()), Qt::CaseInsensitive) != 0)
        font.SetName(family);
    if (chosen.pointSize() > 0)
        font.SetSize(chosen.pointSize());
    TFontStyles styles;
    styles.setFlag(fsBold, chosen.bold());
    styles.setFlag(fsItalic, chosen.italic());
    styles.setFlag(fsUnderline, chosen.underline());
    styles.setFlag(fsStrikeOut, chosen.strikeOut());
    font.SetStyle(styles);
}

bool DialogEditors::ChooseFont(TFont &font)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, ToDialogFont(font), mainWindow_);
    if (!ok)
        return false;
    FromDialogFont(chosen, font);
    return true;
}

bool DialogEditors::EditLabelText(QString &text)
{
    TGetLabelText dialog(mainWindow_);
    dialog.SetText(text);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.Text();
    return true;
}

bool DialogEditors::EditCounter(CounterSettings &settings)
{
    TGetCounter dialog(mainWindow_);
    dialog.SetSettings(settings);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings = dialog.Settings();
    return true;
}

bool DialogEditors::Edit3DEffects(TFont &font, TextEffects &effects)
{
    TKFont3DEffects dialog(mainWindow_);
    dialog.Load(font, effects);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.Result(font, effects);
    return true;
}

bool DialogEditors::EditRichText(RichTextEdit &edit)
{
    TRichTextLabelEditor dialog(mainWindow_); // busy until it shows
    dialog.Load(edit);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.Result(edit);
    return true;
}

} // namespace qm
