// DialogEditors: colour and font dialogs, and the text, counter and 3-D effects property dialogs.
#include "dialogs/DialogEditors.h"

#include "dialogs/Kbarcodeprop.h"
#include "dialogs/Kf3d.h"
#include "dialogs/Kgetctr.h"
#include "dialogs/Kgetsym.h"
#include "dialogs/Kgettext.h"
#include "dialogs/Kmlted.h"
#include "dialogs/Kssprop.h"
#include "dialogs/kpcirctprop.h"
#include "dialogs/kstprop.h"
#include "objects/Kpbarcode.h"
#include "objects/Kpcirct.h"
#include "objects/Ksshape.h"
#include "objects/ksstext.h"
#include "dialogs/Kprichle.h"
#include "dialogs/Kimageb.h"
#include "platform/Fonts.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>

namespace qm {

// The window is held as a QPointer, so once it is destroyed the dialogs open with no parent.
DialogEditors::DialogEditors(QWidget *mainWindow) : mainWindow_(mainWindow) {}

// Like every editor here, it writes back only when the dialog is accepted and returns false
// otherwise, leaving its arguments as they were; an invalid colour is the dialog's answer to
// Cancel.
bool DialogEditors::ChooseColor(TColor &color)
{
    const QColor chosen = QColorDialog::getColor(ToQColor(color), mainWindow_);
    if (!chosen.isValid())
        return false;
    color = FromQColor(chosen);
    return true;
}

// The name goes through SubstituteFamily to a family the dialog can show, and the size is held at
// least 1 because a QFont point size must be positive: a size of 0 presets 1 point.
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

// The name changes only when the chosen family differs, ignoring case, from the family the old
// name stands in for, so an untouched face keeps its own name; the size changes only for a
// positive point size (a pixel-sized font reports -1); the four styles are replaced as a whole.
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

// Offers scalable fonts only; otherwise it works as ChooseFont does.
bool DialogEditors::ChooseOutlineFont(TFont &font)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, ToDialogFont(font), mainWindow_, QString(),
                                              QFontDialog::ScalableFonts);
    if (!ok)
        return false;
    FromDialogFont(chosen, font);
    return true;
}

// The merge fields are fetched anew each time the dialog opens, so it offers the design's current
// fields.
bool DialogEditors::EditLabelText(QString &text)
{
    TGetLabelText dialog(mainWindow_);
    dialog.SetText(text);
    dialog.SetMergeFields(MergeFields());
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

// The font is given to the memo before the lines are put in.
bool DialogEditors::EditMultiLineText(const TFont &font, QStringList &lines)
{
    TMultiLineTextEditor dialog(mainWindow_);
    dialog.SetMergeFields(MergeFields());
    dialog.SetMemoFont(font);
    dialog.SetLines(lines);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    lines = dialog.Lines();
    return true;
}

bool DialogEditors::ChooseSymbol(TFont &font, int &entry)
{
    TGetSymbol dialog(mainWindow_);
    dialog.Load(font, entry);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font.Assign(dialog.SelectedFont());
    entry = dialog.SelectedEntry();
    return true;
}

// The dialog works on a copy held by its preview, and Activate runs once that copy is in; the
// object takes the preview back only on acceptance.
bool DialogEditors::EditCircleText(TKPCircleText &circleText)
{
    TCircleTextProperties dialog(mainWindow_);
    dialog.SetMergeFields(MergeFields());
    dialog.Preview().CopyCircleText(circleText);
    dialog.Activate();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // the preview's zoom is the dialog's own: the result is taken at the label's scale
    dialog.Preview().ApplyZoom(1.0f);
    circleText.CopyCircleText(dialog.Preview());
    return true;
}

bool DialogEditors::EditRichText(RichTextEdit &edit)
{
    TRichTextLabelEditor dialog(mainWindow_); // busy until it shows
    dialog.SetMergeFields(MergeFields());
    dialog.Load(edit);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.Result(edit);
    return true;
}

// The same copy-in and copy-back path as circle text; the preview is copied back as it stands.
bool DialogEditors::EditBarcode(TKBarcode &barcode)
{
    TBarcodeProperties dialog(mainWindow_);
    dialog.SetMergeFields(MergeFields());
    dialog.Preview().CopyBarcode(barcode);
    dialog.Activate();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    barcode.CopyBarcode(dialog.Preview());
    return true;
}

// Accepting with no picture chosen counts as a cancel: picture, stretch and auto-size then stay as
// they were.
bool DialogEditors::BrowseImage(TPicture &picture, bool &stretch, bool &autoSize)
{
    TKImageBrowser browser(mainWindow_);
    browser.SetStretch(stretch);
    browser.SetAutoSize(autoSize);
    if (browser.exec() != QDialog::Accepted || browser.Picture().IsEmpty())
        return false;
    picture.Assign(browser.Picture());
    stretch = browser.Stretch();
    autoSize = browser.AutoSize();
    return true;
}

// The shape's last texture path seeds the dialog, and the one the dialog ends on is stored back
// after TakeEdited, so the next edit starts there.
bool DialogEditors::EditSuperShape(TSuperShape &shape)
{
    TSuperShapeProperties dialog(mainWindow_);
    dialog.Sample().CopyAll(shape);
    dialog.SetLastTexturePath(shape.LastBitmapFileNameandPath());
    dialog.Activate();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    shape.TakeEdited(dialog.Sample());
    shape.SetLastBitmapFileNameandPath(dialog.LastTexturePath());
    return true;
}

// Here the dialog's last texture path goes onto the sample before TakeEdited takes the sample's
// edits into the text.
bool DialogEditors::EditSuperText(TKSuperText &text)
{
    TSuperTextProperties dialog(mainWindow_);
    dialog.Sample().CopyAll(text);
    dialog.SetLastTexturePath(text.LastBitmapFileNameandPath());
    dialog.Activate();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.Sample().SetLastBitmapFileNameandPath(dialog.LastTexturePath());
    text.TakeEdited(dialog.Sample());
    return true;
}

} // namespace qm
