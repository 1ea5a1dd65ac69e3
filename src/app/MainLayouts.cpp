// TQMMainScreen's layout and printing commands: New and Change Label Layout (from the template catalogue or
// user-defined), Print or Preview, Printer Fine Tuning and Printer Setup.
#include "app/Main.h"

#include "files/Edittpl.h"
#include "files/Loadtpl.h"
#include "platform/Messages.h"
#include "printing/Prelpr.h"
#include "printing/Printft.h"
#include "printing/ReportPrinter.h"

#include <QCoreApplication>

#include <QToolButton>

namespace qm {

bool TQMMainScreen::GetLayoutFromTemplate(bool isNew)
{
    TLabelLayout layout = layout_;
    if (!qm::GetLayoutFromTemplate(this, layout, isNew))
        return false;
    SetLayout(layout);
    SetLabelSizeFromInches(layout_.LabelShape, static_cast<float>(layout_.LabelHeight), static_cast<float>(layout_.LabelWidth));
    SetArtButton();
    showArt_->setChecked(showArt_->isEnabled());
    DoDrawArt();
    if (!isNew)
        SetChangesMade(true);
    return true;
}

bool TQMMainScreen::GetUserDefinedLayout()
{
    TLabelLayout layout = layout_;
    LoadPreferences();
    const bool ok = qm::GetUserDefinedLayout(this, layout, settings_.UseMM);
    SavePreferences();
    if (!ok)
        return false;
    SetLayout(layout);
    SetLabelSizeFromInches(layout_.LabelShape, static_cast<float>(layout_.LabelHeight), static_cast<float>(layout_.LabelWidth));
    showArt_->setChecked(false);
    SetArtButton();
    DoDrawArt();
    SetChangesMade(true);
    return true;
}

namespace {
const char *const kNoPrinters = "No printers and/or no default printer found.\rPrint related action cannot continue.";

// Presses the art button again when it was down before and is still available.
void RestoreArtButton(QToolButton *art, bool wasDown)
{
    if (wasDown && art->isEnabled() && !art->isChecked())
        art->click();
}
} // namespace

void TQMMainScreen::ApplyNewLayout(bool forNewLabel, bool artWasDown)
{
    if (forNewLabel) {
        // the old design was offered for saving before the layout was chosen
        fileName_.clear();
        merge_ = TMergeSource();
        mergeSaved_ = merge_;
        ReloadMergeData();
        panel_->DeleteAllObjects();
    } else {
        panel_->PullObjectsInside();
        history_->ChangeReported();
    }
    SetArtButton();
    RestoreArtButton(showArt_, artWasDown);
    SetTemplateCaption();
    SetButtons();
    // a new design starts a history of its own, with no saved state to come back to
    if (forNewLabel)
        history_->Reset(false);
}

void TQMMainScreen::mnuNewFromTemplateClick()
{
    if (!CheckSaveNeeded())
        return;
    const bool artDown = showArt_->isChecked();
    if (GetLayoutFromTemplate(true))
        ApplyNewLayout(true, artDown);
}

void TQMMainScreen::mnuChangeFromTemplateClick()
{
    history_->BeginAction();
    panel_->NameAction(QStringLiteral("Change Label Layout"));
    const bool artDown = showArt_->isChecked();
    if (GetLayoutFromTemplate(false))
        ApplyNewLayout(false, artDown);
    history_->EndAction();
}

void TQMMainScreen::mnuNewUserDefinedLayoutClick()
{
    if (!CheckSaveNeeded())
        return;
    const bool artDown = showArt_->isChecked();
    if (GetUserDefinedLayout())
        ApplyNewLayout(true, artDown);
}

void TQMMainScreen::mnuChangeUserDefinedLayoutClick()
{
    history_->BeginAction();
    panel_->NameAction(QStringLiteral("Change Label Layout"));
    const bool artDown = showArt_->isChecked();
    if (GetUserDefinedLayout())
        ApplyNewLayout(false, artDown);
    history_->EndAction();
}

void TQMMainScreen::mnuPrintClick()
{
    if (!printersPresent_) {
        Messages::Get().Information(QString::fromLatin1(kNoPrinters));
        return;
    }
    // the scratch file lies in the program's folder: it names the data file by its absolute path
    PrintOrPreview(*panel_, layout_, this, {}, printerEngine_.get(), merge_.IsSet() ? &merge_ : nullptr);
}

void TQMMainScreen::mnuPrintSetupClick()
{
    if (!printersPresent_ || !printerEngine_) {
        Messages::Get().Information(QString::fromLatin1(kNoPrinters));
        return;
    }
    printerEngine_->PrinterSetup(this);
    QCoreApplication::processEvents();
}

void TQMMainScreen::mnuPrinterFineTuningClick()
{
    TFineTune values = LoadFineTune();
    TPrintFineTune dialog(values, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // the dialog stored them; keep the window's copy the same so closing does not write the old ones back
    settings_.TopMarginNudge = values.TopMarginNudge;
    settings_.LeftMarginNudge = values.LeftMarginNudge;
    settings_.VerticalSpacing = values.VerticalSpacing;
    settings_.HorizontalSpacing = values.HorizontalSpacing;
}

} // namespace qm
