// Tests of TGetLabelText, the text entry dialog, and of the frame every property dialog shares.
#include "dialogs/Kgettext.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qm {
namespace {

// The controls and the Ok, Cancel and Help buttons are found by object name. Renaming a widget in
// the dialog therefore breaks this test.
TEST(TGetLabelText, CaptionControlsAndHelpTopic)
{
    TGetLabelText dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Text"));
    EXPECT_EQ(dialog.HelpTopic(), 40004);
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("LabelText"));
    ASSERT_NE(edit, nullptr);
    // Focus starts in the text field, so typing goes straight into it.
    EXPECT_EQ(dialog.focusWidget(), edit);
    bool prompt = false;
    for (const auto *label : dialog.findChildren<QLabel *>())
        prompt |= label->text() == QLatin1String("Enter Text");
    EXPECT_TRUE(prompt);
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("OkButton"));
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("CancelButton"));
    auto *help = dialog.findChild<QPushButton *>(QStringLiteral("HelpButton"));
    ASSERT_TRUE(ok && cancel && help);
    EXPECT_EQ(ok->text(), QStringLiteral("Ok"));
    // Ok is the default button, so Return pressed in the field accepts the dialog.
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(help->isEnabled());
}

// SetText fills the field, and Text returns the field's content after Ok, here the edited text
// rather than the preset. Cancel on a fresh dialog yields Rejected.
TEST(TGetLabelText, OkReturnsTheEnteredTextCancelRejects)
{
    TGetLabelText dialog;
    dialog.SetText(QStringLiteral("<text>"));
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("LabelText"));
    EXPECT_EQ(edit->text(), QStringLiteral("<text>"));
    edit->setText(QStringLiteral("Best before"));
    dialog.findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Text(), QStringLiteral("Best before"));

    TGetLabelText other;
    other.findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
    EXPECT_EQ(other.result(), QDialog::Rejected);
}

// CenteredOver puts the dialog's top-left at the main window's origin plus half the size
// difference. For the first case: 100 + (800 - 300) / 2 = 350 and 50 + (600 - 200) / 2 = 250. For
// the second: 501 / 2 = 250 and 401 / 2 = 200. For the third: 10 + (200 - 300) / 2 = -40, so
// negative positions are allowed.
TEST(TQmDialog, CentresOverTheMainWindow)
{
    struct Case {
        QRect main;
        QSize dialog;
        QPoint at;
    } cases[] = {
        {{100, 50, 800, 600}, {300, 200}, {350, 250}},
        {{0, 0, 801, 601}, {300, 200}, {250, 200}},   // halves truncate
        {{10, 10, 200, 100}, {300, 200}, {-40, -40}}, // larger than the main window
    };
    for (const auto &c : cases)
        EXPECT_EQ(CenteredOver(c.main, c.dialog), c.at) << c.main.x() << " " << c.main.width();
}

} // namespace
} // namespace qm
