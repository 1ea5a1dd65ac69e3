// Tests of "Insert Field" in the text dialogs: offered only with merge fields, it puts "${Field}" at the caret.
#include "dialogs/DialogEditors.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/Kgettext.h"
#include "dialogs/Kmlted.h"
#include "dialogs/Kprichle.h"
#include "dialogs/kpcirctprop.h"
#include "objects/Kpbarcode.h"
#include "objects/Kplabel.h"
#include "objects/Kpmlabel.h"
#include "platform/Fonts.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qm {
namespace {

// One text dialog: how to make it, and how to set and read its text and caret.
struct TextDialogCase {
    // Shown in SCOPED_TRACE so that a failure names the dialog.
    const char *name;
    // Builds a fresh dialog owned by the caller, so each case starts from an empty state.
    std::function<std::unique_ptr<TQmDialog>()> make;
    // The caret is set together with the text, because the insertion goes where the caret stands.
    std::function<void(TQmDialog &, const QString &text, int caret)> setText;
    std::function<QString(TQmDialog &)> text;
};

// Four text dialogs: two edit through a QLineEdit and two through a document editor, each found by
// object name.
QList<TextDialogCase> TextDialogs()
{
    return {
        {"Text",
         [] { return std::make_unique<TGetLabelText>(); },
         [](TQmDialog &d, const QString &text, int caret) {
             auto *e = d.findChild<QLineEdit *>(QStringLiteral("LabelText"));
             e->setText(text);
             e->setCursorPosition(caret);
         },
         [](TQmDialog &d) { return d.findChild<QLineEdit *>(QStringLiteral("LabelText"))->text(); }},
        {"Multi-line Text Editor",
         [] { return std::make_unique<TMultiLineTextEditor>(); },
         [](TQmDialog &d, const QString &text, int caret) {
             auto *e = d.findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
             e->setPlainText(text);
             // textCursor returns a copy, so the moved cursor takes effect only once it is handed
             // back through setTextCursor.
             QTextCursor c = e->textCursor();
             c.setPosition(caret);
             e->setTextCursor(c);
         },
         [](TQmDialog &d) { return d.findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->toPlainText(); }},
        {"CircleText Properties",
         [] { return std::make_unique<TCircleTextProperties>(); },
         [](TQmDialog &d, const QString &text, int caret) {
             auto *e = d.findChild<QLineEdit *>(QStringLiteral("CaptionText"));
             e->setText(text);
             e->setCursorPosition(caret);
         },
         [](TQmDialog &d) { return d.findChild<QLineEdit *>(QStringLiteral("CaptionText"))->text(); }},
        {"Rich Text Editor",
         [] { return std::make_unique<TRichTextLabelEditor>(); },
         [](TQmDialog &d, const QString &text, int caret) {
             auto *e = d.findChild<QTextEdit *>(QStringLiteral("WPRichText1"));
             e->setPlainText(text);
             QTextCursor c = e->textCursor();
             c.setPosition(caret);
             e->setTextCursor(c);
         },
         [](TQmDialog &d) { return d.findChild<QTextEdit *>(QStringLiteral("WPRichText1"))->toPlainText(); }},
    };
}

// Chooses a field from the button's menu as the user does.
void ChooseFromMenu(TInsertFieldButton &button, const QString &caption)
{
    // Matches the menu text exactly, so a field whose name holds "&" must be asked for with the
    // doubled "&&" that the menu shows.
    for (QAction *a : button.menu()->actions()) {
        if (a->text() == caption) {
            // trigger runs the action's handlers as a menu click would.
            a->trigger();
            return;
        }
    }
    ADD_FAILURE() << "no menu entry " << caption.toStdString();
}

TEST(InsertField, OfferedOnlyWhileTheDesignHasFields)
{
    for (const TextDialogCase &c : TextDialogs()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TQmDialog> dialog = c.make();
        TInsertFieldButton *button = dialog->InsertFieldButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QStringLiteral("Insert &Field"));
        // isVisible is false for any child of a hidden window. The dialog is shown so that the
        // check reflects the button's own state.
        dialog->show();
        EXPECT_FALSE(button->isVisible());
        dialog->SetMergeFields({QStringLiteral("Name"), QStringLiteral("Street"), QStringLiteral("Post & Zip")});
        EXPECT_TRUE(button->isVisible());
        QStringList captions;
        for (QAction *a : button->menu()->actions())
            captions << a->text();
        // "&" in a field name is shown, not taken as an access key
        EXPECT_EQ(captions, (QStringList{"Name", "Street", "Post && Zip"}));
        // An empty list hides the button again.
        dialog->SetMergeFields({});
        EXPECT_FALSE(button->isVisible());
        dialog->hide();
    }
}

TEST(InsertField, PutsThePlaceholderWhereTheCaretStands)
{
    struct Insertion {
        QString text;
        int caret;
        QString menuEntry;
        QString result;
    };
    // The caret in mid-text, at 0 in an empty text, and at the end. The last row asks for the menu
    // text "Post && Zip" but expects the single "&" of the field name inside the placeholder.
    const Insertion insertions[] = {
        {"Dear ,", 5, "Name", "Dear ${Name},"},
        {"", 0, "Street", "${Street}"},
        {"Zip", 3, "Post && Zip", "Zip${Post & Zip}"},
    };
    for (const TextDialogCase &c : TextDialogs()) {
        for (const Insertion &i : insertions) {
            SCOPED_TRACE(std::string(c.name) + " / " + i.result.toStdString());
            // A new dialog for every insertion keeps text from an earlier row out of the next one.
            std::unique_ptr<TQmDialog> dialog = c.make();
            dialog->SetMergeFields({QStringLiteral("Name"), QStringLiteral("Street"), QStringLiteral("Post & Zip")});
            c.setText(*dialog, i.text, i.caret);
            ChooseFromMenu(*dialog->InsertFieldButton(), i.menuEntry);
            EXPECT_EQ(c.text(*dialog), i.result);
        }
    }
}

TEST(InsertField, OtherDialogsHaveNoButton)
{
    // A plain dialog that accepts merge fields but has no Insert Field button.
    TQmDialog plain(QStringLiteral("Counter"), 40006);
    plain.SetMergeFields({QStringLiteral("Name")});
    EXPECT_EQ(plain.InsertFieldButton(), nullptr);
}

// The main window's dialogs offer the fields it was given.
TEST(InsertField, DialogEditorsOfferTheDesignsFields)
{
    SetScreenPPI(96);
    DialogEditors editors;
    Editors::Install(&editors);
    editors.SetMergeFields({QStringLiteral("Name"), QStringLiteral("City")});
    TKPLabel label;
    label.SetCaption(QStringLiteral("To: "));
    label.BuildPopupMenu();
    // Queued before EditText, which blocks in the modal dialog; the lambda runs inside that loop.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TQmDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("LabelText"));
        // Moves the caret to the end so that the field follows "To: ".
        edit->setCursorPosition(edit->text().size());
        EXPECT_TRUE(dialog->InsertFieldButton()->isVisible());
        ChooseFromMenu(*dialog->InsertFieldButton(), QStringLiteral("City"));
        dialog->OkButton()->click();
    });
    label.EditText();
    EXPECT_EQ(label.Caption(), QStringLiteral("To: ${City}"));

    // without merge data the dialog offers nothing
    editors.SetMergeFields({});
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TQmDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->InsertFieldButton()->isVisible());
        dialog->CancelButton()->click();
    });
    label.EditText();

    // the barcode's dialog too
    editors.SetMergeFields({QStringLiteral("SKU")});
    TKBarcode barcode;
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TQmDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("DataEdit"));
        // The data is cleared so that the result is just the placeholder.
        edit->clear();
        EXPECT_TRUE(dialog->InsertFieldButton()->isVisible());
        ChooseFromMenu(*dialog->InsertFieldButton(), QStringLiteral("SKU"));
        dialog->OkButton()->click();
    });
    barcode.EditProperties();
    EXPECT_EQ(barcode.Data(), QStringLiteral("${SKU}"));
    // There is no fixture here, so the editors are removed by hand before the local DialogEditors
    // goes out of scope.
    Editors::Install(nullptr);
}

} // namespace
} // namespace qm
