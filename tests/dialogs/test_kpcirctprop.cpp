// Tests of TCircleTextProperties: the controls shown from the preview, every edit on the preview only, font steps,
// the preview's zoom, the refusal of an empty text, and the result handed back at the label's own scale.
#include "dialogs/kpcirctprop.h"

#include "MessageRecorder.h"
#include "dialogs/DialogEditors.h"
#include "objects/Kpcirct.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

namespace qm {
namespace {

// Fixes the screen at 96 pixels per inch and records the dialog's messages; TearDown uninstalls
// the recorder before it is destroyed.
class CircleTextPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenPPI(96);
        Messages::Install(&messages);
    }
    void TearDown() override { Messages::Install(nullptr); }

    template <class T>
    T *Child(QWidget &dialog, const char *name)
    {
        // A missing control is reported as a failure naming it, and whatever was found is
        // returned.
        auto *w = dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    RecordingMessages messages;
};

TEST_F(CircleTextPropertiesTest, CaptionControlsAndPalette)
{
    TCircleTextProperties dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("CircleText Properties"));
    EXPECT_EQ(dialog.HelpTopic(), 40017);
    EXPECT_EQ(dialog.Preview().Width(), 100);
    EXPECT_EQ(dialog.Preview().Height(), 100);
    EXPECT_EQ(Child<QLabel>(dialog, "DegreesLabel")->text(), QStringLiteral("90 degrees"));
    EXPECT_EQ(Child<QLabel>(dialog, "StartingAngleLabel")->text(), QStringLiteral("90 degrees"));
    EXPECT_EQ(Child<QLabel>(dialog, "ZoomLabel")->text(), QStringLiteral("100%"));
    EXPECT_EQ(Child<QCheckBox>(dialog, "cbDrawLettersAngled")->text(), QStringLiteral("Angled Characters"));
    EXPECT_EQ(Child<QCheckBox>(dialog, "cbMirrored")->text(), QStringLiteral("Mirrored"));
    EXPECT_EQ(Child<QPushButton>(dialog, "Fontbutton")->text(), QStringLiteral("Select Font"));
    EXPECT_EQ(Child<QPushButton>(dialog, "ZoomPlusButton")->text(), QStringLiteral("+"));
    EXPECT_EQ(Child<QPushButton>(dialog, "ZoomMinusButton")->text(), QStringLiteral("-"));
    EXPECT_NE(Child<TSpinButton>(dialog, "RapidChangeFontSize"), nullptr);
    EXPECT_NE(Child<TPaletteColorButton>(dialog, "FontColorButton"), nullptr);
    // Both bars have four steps: 1 to 4 show 90, 180, 270 and 360 degrees, as the later tests
    // trace.
    for (const char *bar : {"DegreesBar", "StartingAngleBar"}) {
        EXPECT_EQ(Child<QSlider>(dialog, bar)->minimum(), 1);
        EXPECT_EQ(Child<QSlider>(dialog, bar)->maximum(), 4);
    }
    EXPECT_EQ(dialog.focusWidget(), Child<QLineEdit>(dialog, "CaptionText"));

    // The whole palette of 20 colours is compared in order, and the last button is named
    // PaletteColor19 because buttons are numbered from 0.
    const std::vector<TColor> palette(std::begin(TPaletteColorButton::Palette), std::end(TPaletteColorButton::Palette));
    EXPECT_EQ(palette, (std::vector<TColor>{16777215, 255, 65280, 16711680, 12572607, 0, 127, 32512, 8323072, 15712159,
                                            12566463, 65535, 16776960, 16711935, 15726591, 8355711, 32639, 8355584,
                                            8323199, 10461087}));
    auto *button = Child<TPaletteColorButton>(dialog, "FontColorButton");
    EXPECT_NE(button->findChild<QToolButton *>(QStringLiteral("PaletteColor19")), nullptr);
}

TEST_F(CircleTextPropertiesTest, ControlsShowThePreviewAndEditOnlyIt)
{
    TKPCircleText object;
    object.SetCaption(QStringLiteral("HELLO"));
    object.SetDegrees(TKPCircleText::dg180);
    object.SetStartingVector(TKPCircleText::dg270);
    object.SetMirror(true);
    object.Font()->SetColor(clRed);
    TCircleTextProperties dialog;
    // The dialog edits only its Preview, filled by CopyCircleText; Activate then sets each control
    // from the preview.
    dialog.Preview().CopyCircleText(object);
    dialog.Activate();
    EXPECT_EQ(Child<QSlider>(dialog, "DegreesBar")->value(), 2);
    EXPECT_EQ(Child<QLabel>(dialog, "DegreesLabel")->text(), QStringLiteral("180 degrees"));
    EXPECT_EQ(Child<QSlider>(dialog, "StartingAngleBar")->value(), 3);
    EXPECT_EQ(Child<QLabel>(dialog, "StartingAngleLabel")->text(), QStringLiteral("270 degrees"));
    // Angled characters is checked although the object never set it, so it is the object's own
    // setting when the dialog opens.
    EXPECT_TRUE(Child<QCheckBox>(dialog, "cbDrawLettersAngled")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(dialog, "cbMirrored")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(dialog, "CaptionText")->text(), QStringLiteral("HELLO"));
    EXPECT_EQ(Child<TPaletteColorButton>(dialog, "FontColorButton")->Color(), clRed);

    Child<QSlider>(dialog, "DegreesBar")->setValue(4);
    EXPECT_EQ(Child<QLabel>(dialog, "DegreesLabel")->text(), QStringLiteral("360 degrees"));
    EXPECT_EQ(dialog.Preview().Degrees(), TKPCircleText::dg360);
    Child<QSlider>(dialog, "StartingAngleBar")->setValue(1);
    EXPECT_EQ(dialog.Preview().StartingVector(), TKPCircleText::dg90);
    Child<QLineEdit>(dialog, "CaptionText")->setText(QStringLiteral("WORLD"));
    EXPECT_EQ(dialog.Preview().Caption(), QStringLiteral("WORLD"));
    Child<QCheckBox>(dialog, "cbDrawLettersAngled")->setChecked(false);
    EXPECT_FALSE(dialog.Preview().DrawLettersAngled());
    Child<QCheckBox>(dialog, "cbMirrored")->setChecked(false);
    EXPECT_FALSE(dialog.Preview().Mirror());
    // PaletteColor2 is the third palette entry, 65280.
    Child<TPaletteColorButton>(dialog, "FontColorButton")->findChild<QToolButton *>("PaletteColor2")->click();
    EXPECT_EQ(dialog.Preview().Font()->Color(), 65280);
    // the edited object is untouched
    EXPECT_EQ(object.Caption(), QStringLiteral("HELLO"));
    EXPECT_EQ(object.Degrees(), TKPCircleText::dg180);
    EXPECT_EQ(object.Font()->Color(), clRed);
}

TEST_F(CircleTextPropertiesTest, FontSizeStepsByFiveWithinItsLimits)
{
    TCircleTextProperties dialog;
    auto *spin = Child<TSpinButton>(dialog, "RapidChangeFontSize");
    TFont *font = dialog.Preview().Font();
    // Each click moves the size by 5: 12 gives 17, then 22; from 152 up changes nothing, and down
    // from 12 gives 7 and then stays there.
    font->SetSize(12);
    spin->UpButton()->click();
    EXPECT_EQ(font->Size(), 17);
    spin->UpButton()->click();
    EXPECT_EQ(font->Size(), 22);
    font->SetSize(152);
    spin->UpButton()->click();
    EXPECT_EQ(font->Size(), 152);
    font->SetSize(12);
    spin->DownButton()->click();
    EXPECT_EQ(font->Size(), 7);
    spin->DownButton()->click();
    EXPECT_EQ(font->Size(), 7);
}

TEST_F(CircleTextPropertiesTest, PreviewZoomStepsBetweenFiftyAndOneHundred)
{
    TCircleTextProperties dialog;
    // The preview is 200 wide at 100%. Plus does nothing at 100%, and minus steps down by 10 and
    // stops at 50%, where the width shows 100. Stepping back up to 100% gives 200 again.
    dialog.Preview().SetBounds(0, 0, 200, 100);
    auto *label = Child<QLabel>(dialog, "ZoomLabel");
    auto *minus = Child<QPushButton>(dialog, "ZoomMinusButton");
    auto *plus = Child<QPushButton>(dialog, "ZoomPlusButton");
    plus->click();
    EXPECT_EQ(label->text(), QStringLiteral("100%"));
    EXPECT_EQ(dialog.Preview().ScaleFactor(), 1.0f);
    const char *down[] = {"90%", "80%", "70%", "60%", "50%", "50%", "50%"};
    for (const char *shown : down) {
        minus->click();
        EXPECT_EQ(label->text(), QLatin1String(shown));
    }
    EXPECT_EQ(dialog.Preview().Width(), 100);
    const char *up[] = {"60%", "70%", "80%", "90%", "100%", "100%"};
    for (const char *shown : up) {
        plus->click();
        EXPECT_EQ(label->text(), QLatin1String(shown));
    }
    EXPECT_EQ(dialog.Preview().ScaleFactor(), 1.0f);
    EXPECT_EQ(dialog.Preview().Width(), 200);
}

TEST_F(CircleTextPropertiesTest, EmptyTextCannotBeConfirmed)
{
    TCircleTextProperties dialog;
    // Activate fills CaptionText from the preview; with it cleared, Ok shows one message and does
    // not accept, while one letter is enough to accept.
    dialog.Activate();
    Child<QLineEdit>(dialog, "CaptionText")->clear();
    Child<QPushButton>(dialog, "OkButton")->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages.texts, QStringList{"Please enter some text"});
    Child<QLineEdit>(dialog, "CaptionText")->setText(QStringLiteral("x"));
    Child<QPushButton>(dialog, "OkButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(CircleTextPropertiesTest, TheResultComesBackAtTheLabelsScale)
{
    DialogEditors editors;
    // With these editors installed, EditProperties opens the real dialog; they are removed again
    // at the end of the test.
    Editors::Install(&editors);
    TKPCircleText object;
    object.SetBounds(10, 10, 180, 120);
    auto run = [&](bool ok) {
        // The single shot runs once the modal dialog's event loop has started inside
        // EditProperties. It finds that dialog as the active modal widget, zooms it out four steps
        // and changes the text, then clicks Ok or Cancel.
        QTimer::singleShot(0, [ok] {
            auto *dialog = qobject_cast<TCircleTextProperties *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no CircleText properties dialog";
                return;
            }
            for (int i = 0; i < 4; ++i)
                dialog->findChild<QPushButton *>("ZoomMinusButton")->click(); // 60 %
            dialog->findChild<QLineEdit *>("CaptionText")->setText(QStringLiteral("ZOOMED"));
            dialog->findChild<QPushButton *>(ok ? "OkButton" : "CancelButton")->click();
        });
        object.EditProperties();
    };
    run(false);
    // Cancel leaves the object's default caption, while Ok brings back the new text at 180 by 120,
    // the object's own size, although the preview was at 60%.
    EXPECT_EQ(object.Caption(), QStringLiteral("ABC DEF GHI JKL"));
    run(true);
    EXPECT_EQ(object.Caption(), QStringLiteral("ZOOMED"));
    EXPECT_EQ(object.Width(), 180);
    EXPECT_EQ(object.Height(), 120);
    Editors::Install(nullptr);
}

} // namespace
} // namespace qm
