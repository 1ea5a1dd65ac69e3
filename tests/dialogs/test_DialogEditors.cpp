// Tests of DialogEditors: the objects' dialogs opened modally and driven as a user would.
#include "dialogs/DialogEditors.h"

#include "objects/Kpclabel.h"
#include "objects/Kplabel.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace qm {
namespace {

// Runs `drive` on the modal dialog once it shows, then presses its button (Ok or Cancel).
void WhenShown(std::function<void(QWidget *)> drive, const char *button)
{
    // A zero-delay timer fires only once the event loop runs. The caller therefore calls WhenShown
    // before the call that opens the dialog modally. That call blocks in the dialog's own loop,
    // where this lambda then runs.
    QTimer::singleShot(0, [drive, button] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog";
            return;
        }
        // The steps run on the open dialog first; the button press then closes it and lets the
        // blocked editing call return.
        drive(dialog);
        // The button is found by object name, so the button argument must be a name such as
        // "OkButton" or "CancelButton".
        dialog->findChild<QPushButton *>(QLatin1String(button))->click();
    });
}

// Fixture that fixes the pixel density at 96 and installs a DialogEditors for the test. Through
// it, the labels' edit calls open these dialogs. TearDown removes it before the member is
// destroyed.
class DialogEditorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenPPI(96);
        Editors::Install(&editors);
    }
    void TearDown() override { Editors::Install(nullptr); }
    DialogEditors editors;
};

// Ok takes the typed caption, and Cancel leaves the one set by the earlier Ok.
TEST_F(DialogEditorsTest, TextEntryOkAndCancel)
{
    TKPLabel label;
    label.BuildPopupMenu();
    WhenShown([](QWidget *d) {
        auto *edit = d->findChild<QLineEdit *>(QStringLiteral("LabelText"));
        EXPECT_EQ(edit->text(), QStringLiteral("Text"));
        edit->setText(QStringLiteral("Fresh eggs"));
    }, "OkButton");
    // Blocks until the queued steps press a button.
    label.EditText();
    EXPECT_EQ(label.Caption(), QStringLiteral("Fresh eggs"));

    WhenShown([](QWidget *d) { d->findChild<QLineEdit *>(QStringLiteral("LabelText"))->setText(QStringLiteral("x")); },
        "CancelButton");
    label.EditText();
    EXPECT_EQ(label.Caption(), QStringLiteral("Fresh eggs"));
}

// The dialog is reached through the label's popup menu, as a user would reach it. Click returns
// whether the entry was found, hence the ASSERT.
TEST_F(DialogEditorsTest, CounterSettingsThroughTheMenu)
{
    TKCounterLabel counter;
    counter.BuildPopupMenu();
    WhenShown([](QWidget *d) {
        EXPECT_EQ(d->findChild<QSpinBox *>(QStringLiteral("StartingNumber"))->value(), 1);
        d->findChild<QSpinBox *>(QStringLiteral("StartingNumber"))->setValue(250);
        d->findChild<QSpinBox *>(QStringLiteral("LeadingZeros"))->setValue(5);
        d->findChild<QLineEdit *>(QStringLiteral("TextBefore"))->setText(QStringLiteral("#"));
    }, "OkButton");
    ASSERT_TRUE(counter.Menu().Click({QStringLiteral("Counter Settings")}));
    EXPECT_EQ(counter.Startingnumber(), 250);
    EXPECT_EQ(counter.LeadingZeros(), 5);
    // the caption reads as the counter shows it, zero fill included, as soon as the dialog closes
    EXPECT_EQ(counter.Caption(), QStringLiteral("#00250"));
}

TEST_F(DialogEditorsTest, CancelledEffectsLeaveTheLabelExactlyAsItWas)
{
    TKPLabel label;
    label.BuildPopupMenu();
    label.SetDepthShadow(2);
    label.Font()->SetColor(clTeal);
    // setCurrentIndex alone does not emit activated, which Qt sends only on user choice. Emitting
    // it here runs the handlers a real pick would run.
    const auto pick = [](QWidget *d, const char *name, int index) {
        auto *box = d->findChild<QComboBox *>(QLatin1String(name));
        box->setCurrentIndex(index);
        emit box->activated(index);
    };
    // pick is captured by reference. This is sound because the lambda runs inside Edit3DEffects,
    // before pick leaves scope.
    WhenShown([&pick](QWidget *d) {
        pick(d, "ShadowDirection", 1);
        pick(d, "ShadowDepth", 9);
        pick(d, "HighLightDepth", 4);
        pick(d, "HighlightDirection", 2);
        pick(d, "FontColorCombo", 0);
        pick(d, "HighLightColorCombo", 3);
    }, "CancelButton");
    // Edit3DEffects returns false on Cancel. Every value checked next, the font colour included,
    // is the one the label had before the dialog opened.
    EXPECT_FALSE(label.Edit3DEffects());
    EXPECT_EQ(label.DepthShadow(), 2);
    EXPECT_EQ(label.DirectionShadow(), TKBaseLabel::sdDownRight);
    EXPECT_EQ(label.DepthHighlight(), 0);
    EXPECT_EQ(label.DirectionHighlight(), TKBaseLabel::hdUpLeft);
    EXPECT_EQ(label.colorHighlight(), 16776960);
    EXPECT_EQ(label.Font()->Color(), clTeal);

    WhenShown([&pick](QWidget *d) {
        pick(d, "ShadowDepth", 9);
        pick(d, "FontColorCombo", 0);
    }, "OkButton");
    EXPECT_TRUE(label.Edit3DEffects());
    EXPECT_EQ(label.DepthShadow(), 9);
    // With the shadow direction left at down-right, a depth of 9 gives an offset of 9 on both
    // axes.
    EXPECT_EQ(label.ShadowOffset(), (TPoint{9, 9}));
    EXPECT_EQ(label.Font()->Color(), clBlack);
}

// The dialog shows the substituted family, but when the user keeps that family, FromDialogFont
// stores the original Windows face name "Arial". Size and bold come from the dialog.
TEST(DialogFonts, WindowsFaceNameSurvivesTheFontDialog)
{
    SetScreenPPI(96);
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(10);
    QFont shown = DialogEditors::ToDialogFont(font);
    EXPECT_EQ(shown.family(), SubstituteFamily(QStringLiteral("Arial")));
    EXPECT_EQ(shown.pointSize(), 10);
    shown.setPointSize(16);
    shown.setBold(true);
    DialogEditors::FromDialogFont(shown, font);
    EXPECT_EQ(font.Name(), QStringLiteral("Arial"));
    EXPECT_EQ(font.Size(), 16);
    EXPECT_EQ(font.Style(), TFontStyles(fsBold));

    QFont other(SubstituteFamily(QStringLiteral("Courier New")));
    other.setPointSize(9);
    // A family the user changed to is stored as the substituted name given. Its style is empty
    // because this QFont is not bold.
    DialogEditors::FromDialogFont(other, font);
    EXPECT_EQ(font.Name(), SubstituteFamily(QStringLiteral("Courier New")));
    EXPECT_EQ(font.Style(), TFontStyles());
}

} // namespace
} // namespace qm
