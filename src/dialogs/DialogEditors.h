// DialogEditors: the Editors service answered with real dialogs, which the main window installs.
#pragma once

#include "platform/Editors.h"

#include <QFont>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <QWidget>

namespace qm {

class DialogEditors : public Editors {
public:
    // Dialogs are centred over and owned by the main window while they are shown.
    explicit DialogEditors(QWidget *mainWindow = nullptr);

    bool ChooseColor(TColor &color) override;
    bool ChooseFont(TFont &font) override;
    bool EditLabelText(QString &text) override;
    bool EditCounter(CounterSettings &settings) override;
    bool Edit3DEffects(TFont &font, TextEffects &effects) override;
    bool ChooseOutlineFont(TFont &font) override;
    bool EditMultiLineText(const TFont &font, QStringList &lines) override;
    bool ChooseSymbol(TFont &font, int &entry) override;
    bool EditCircleText(TKPCircleText &circleText) override;
    bool EditRichText(RichTextEdit &edit) override;
    bool BrowseImage(TPicture &picture, bool &stretch, bool &autoSize) override;
    bool EditBarcode(TKBarcode &barcode) override;
    bool EditSuperShape(TSuperShape &shape) override;
    bool EditSuperText(TKSuperText &text) override;

    // The QFont a font dialog is preset with, and how the chosen one goes back into an object's font: the
    // face name the object had stays when the choice is the family standing in for it ("Arial").
    static QFont ToDialogFont(const TFont &font);
    static void FromDialogFont(const QFont &chosen, TFont &font);

    // The fields of the design's merge data, which the text dialogs offer to insert; none while it has none.
    // The source is asked each time a dialog opens.
    void SetMergeFieldsSource(std::function<QStringList()> source) { mergeFields_ = std::move(source); }
    void SetMergeFields(const QStringList &fields)
    {
        mergeFields_ = [fields] { return fields; };
    }
    QStringList MergeFields() const { return mergeFields_ ? mergeFields_() : QStringList(); }

private:
    QPointer<QWidget> mainWindow_;
    std::function<QStringList()> mergeFields_;
};

} // namespace qm
