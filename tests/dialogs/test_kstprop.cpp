// Tests of TSuperTextProperties: controls loaded from the sample and editing only it, the fit timer fitting the
// sample around typed text, the font-size steps and their limits, the symbol selector, the refusal of an empty
// text, Ok and Cancel on the SuperText's own properties, and "Load Texture".
#include "dialogs/kstprop.h"

#include "DialogDriver.h"
#include "MessageRecorder.h"
#include "dialogs/DialogEditors.h"
#include "dialogs/kpcirctprop.h"
#include "dialogs/kstpropGetSym.h"
#include "dialogs/kstpropGetTexture.h"
#include "objects/ksstext.h"
#include "platform/Fonts.h"

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace qm {
namespace {

// Every test shares this fixture. Fixing the screen at 96 PPI before any dialog is built keeps
// pixel sizes and fitted widths the same from run to run. Messages are recorded rather than shown,
// so tests can assert on their text.
class SuperTextPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenPPI(96);
        Messages::Install(&messages);
        Editors::Install(&editors);
    }
    void TearDown() override
    {
        // Uninstalls in the reverse order of SetUp, so no global hook still points at the
        // `messages` or `editors` members once the fixture is destroyed.
        Editors::Install(nullptr);
        Messages::Install(nullptr);
    }
    RecordingMessages messages;
    DialogEditors editors;
};

// Qt emits `activated` only on user interaction, never on `setCurrentIndex`. The test emits it by
// hand so that handlers listening to `activated` run just as they would for a real pick.
void Choose(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Types text into a field key by key, as the user does.
void Type(QLineEdit *edit, const QString &text)
{
    // Moves the cursor to the end without selecting, so each character is appended. Key events
    // with key code 0 carry only their text; the line edit inserts that text as user input, which
    // `setText` would not.
    edit->end(false);
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

void Backspaces(QLineEdit *edit, int count)
{
    // Deletes from the end, one character per event. Extra presses on an empty field do nothing,
    // so a count larger than the text simply leaves it empty.
    edit->end(false);
    for (int i = 0; i < count; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
    }
}

void Wait(int ms)
{
    // Runs a local event loop for `ms` milliseconds so queued events and timers, such as the 200
    // ms fit timer, get the chance to fire. The single shot is bound to the loop, which it quits.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A dialog built without a copied sample must still have its caption, help topic, lists and
// limits. Its sample starts at the origin, both spin boxes range from 0 to 10, and the fit timer
// ticks every 200 ms.
TEST_F(SuperTextPropertiesTest, CaptionListsAndTheSample)
{
    TSuperTextProperties dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("SuperText Properties"));
    EXPECT_EQ(dialog.HelpTopic(), 40014);
    EXPECT_EQ(dialog.Sample().Left(), 0);
    EXPECT_EQ(dialog.Sample().Top(), 0);
    QStringList surfaces;
    for (int i = 0; i < dialog.SurfaceList()->count(); ++i)
        surfaces << dialog.SurfaceList()->item(i)->text();
    EXPECT_EQ(surfaces, (QStringList{"Normal", "Transparent", "Texture", "Gradient Fill"}));
    QStringList orientations;
    for (int i = 0; i < dialog.ShadowOrientationCombo()->count(); ++i)
        orientations << dialog.ShadowOrientationCombo()->itemText(i);
    EXPECT_EQ(orientations, (QStringList{"None", "Right", "Left", "Down and Right", "Down and Left", "Down"}));
    EXPECT_EQ(dialog.OutlineStyleCombo()->count(), 6);
    EXPECT_EQ(dialog.OutlineStyleCombo()->itemText(5), QStringLiteral("Clear"));
    for (QSpinBox *spin : {dialog.ShadowDepthSpin(), dialog.OutlineWidthSpin()}) {
        EXPECT_EQ(spin->minimum(), 0);
        EXPECT_EQ(spin->maximum(), 10);
    }
    EXPECT_EQ(dialog.FitTimer()->interval(), 200);
    EXPECT_NE(dialog.findChild<QPushButton *>(QStringLiteral("SelectFontButton")), nullptr);
    EXPECT_EQ(dialog.findChild<QPushButton *>(QStringLiteral("SelectSymbolButton"))->text(),
              QStringLiteral("Select Symbol"));
}

// The dialog edits only its own `Sample`, which is filled here by `CopyAll`. `Activate` then loads
// the controls from that sample. Every later change must reach the sample and leave `text` as it
// was.
TEST_F(SuperTextPropertiesTest, ControlsShowTheSampleAndEditOnlyIt)
{
    TKSuperText text;
    text.SetCaption(QStringLiteral("Hello"));
    text.SetSurfaceType(TSuperShape::stGradientFill);
    text.SetFillDirection(TSuperShape::gdDown);
    text.SetGradientFromColor(clRed);
    text.SetShadowOrientation(TKSuperText::sdLeft);
    text.SetShadowDepth(4);
    text.SetOutlineStyle(psDash);
    text.SetOutlineWidth(2);
    TSuperTextProperties dialog;
    dialog.Sample().CopyAll(text);
    dialog.Activate();
    EXPECT_EQ(dialog.TextEdit()->text(), QStringLiteral("Hello"));
    EXPECT_EQ(dialog.SurfaceList()->currentItem()->text(), QStringLiteral("Gradient Fill"));
    EXPECT_EQ(dialog.FillDirectionCombo()->currentText(), QStringLiteral("Down"));
    EXPECT_EQ(dialog.FromColorButton()->Color(), clRed);
    EXPECT_EQ(dialog.ShadowOrientationCombo()->currentText(), QStringLiteral("Left"));
    EXPECT_EQ(dialog.ShadowDepthSpin()->value(), 4);
    EXPECT_EQ(dialog.OutlineStyleCombo()->currentText(), QStringLiteral("Dash Line"));
    EXPECT_EQ(dialog.OutlineWidthSpin()->value(), 2);
    // With the gradient surface, only the gradient panel is visible; the normal and texture panels
    // stay hidden.
    EXPECT_FALSE(dialog.GradientPanel()->isHidden());
    EXPECT_TRUE(dialog.NormalPanel()->isHidden());
    EXPECT_TRUE(dialog.TexturePanel()->isHidden());

    // Row 0, "Normal", maps to `stBrushTransparent`, and choosing it brings up the normal panel.
    dialog.SurfaceList()->setCurrentRow(0);
    EXPECT_EQ(dialog.Sample().SurfaceType(), TSuperShape::stBrushTransparent);
    EXPECT_FALSE(dialog.NormalPanel()->isHidden());
    dialog.FontColorButton()->Choose(clGreen);
    EXPECT_EQ(dialog.Sample().Font()->Color(), clGreen);
    // The enumeration value is passed as the combo index. The test therefore depends on the combo
    // items following the shadow enumeration's order.
    Choose(dialog.ShadowOrientationCombo(), TKSuperText::sdDown);
    EXPECT_EQ(dialog.Sample().ShadowOrientation(), TKSuperText::sdDown);
    dialog.ShadowDepthSpin()->setValue(6);
    EXPECT_EQ(dialog.Sample().ShadowDepth(), 6);
    dialog.ShadowColorButton()->Choose(clBlue);
    EXPECT_EQ(dialog.Sample().Shadowcolor(), clBlue);
    dialog.OutlineColorButton()->Choose(clRed);
    EXPECT_EQ(dialog.Sample().OutlineColor(), clRed);

    // hollow letters keep an outline: "Clear" turns solid and the style drop-down follows
    Choose(dialog.OutlineStyleCombo(), psClear);
    // Row 1 maps to `stBrushPattern`. Selecting it while the outline is "Clear" forces `psSolid`,
    // and the combo box is updated to match.
    dialog.SurfaceList()->setCurrentRow(1);
    EXPECT_EQ(dialog.Sample().SurfaceType(), TSuperShape::stBrushPattern);
    EXPECT_EQ(dialog.Sample().OutlineStyle(), psSolid);
    EXPECT_EQ(dialog.OutlineStyleCombo()->currentText(), QStringLiteral("Solid Line"));

    // The source object still holds its original surface, shadow depth 4 and black font. Every
    // edit above went to the copy.
    EXPECT_EQ(text.SurfaceType(), TSuperShape::stGradientFill);
    EXPECT_EQ(text.ShadowDepth(), 4);
    EXPECT_EQ(text.Font()->Color(), clBlack);
}

TEST_F(SuperTextPropertiesTest, TheFitTimerFitsTheSampleAroundTypedText)
{
    TSuperTextProperties dialog;
    // The sample is fitted to "Hi" first, and the 300 ms wait outlasts one 200 ms tick. This lets
    // any pending fit settle before the short width is measured.
    dialog.Sample().SetCaption(QStringLiteral("Hi"));
    dialog.Sample().FitToText();
    dialog.show();
    Wait(300);
    const int shortWidth = dialog.Sample().Width();
    Type(dialog.TextEdit(), QStringLiteral(" there, everybody"));
    EXPECT_EQ(dialog.Sample().Caption(), QStringLiteral("Hi there, everybody"));
    EXPECT_TRUE(dialog.CaptionChanged());
    // Typing updates the caption at once and sets `CaptionChanged`. The width still lags until the
    // next timer tick.
    EXPECT_EQ(dialog.Sample().Width(), shortWidth); // not yet: the timer fits
    // 450 ms covers at least two 200 ms ticks. The fit clears `CaptionChanged` and widens the
    // sample to well over three times the width of "Hi".
    Wait(450);
    EXPECT_FALSE(dialog.CaptionChanged());
    const int longWidth = dialog.Sample().Width();
    EXPECT_GT(longWidth, 3 * shortWidth);
    EXPECT_TRUE(dialog.FitTimer()->isActive()); // it runs on
    // 14 backspaces from "Hi there, everybody" (19 characters) leave 5 characters, "Hi th". The
    // next fit shrinks the sample to a width between the two earlier ones.
    Backspaces(dialog.TextEdit(), 14);
    EXPECT_EQ(dialog.Sample().Caption(), QStringLiteral("Hi th"));
    Wait(450);
    EXPECT_LT(dialog.Sample().Width(), longWidth);
    EXPECT_GT(dialog.Sample().Width(), shortWidth);
    dialog.reject();
}

TEST_F(SuperTextPropertiesTest, FontSizeStepsByFiveWithinItsLimitsAndFits)
{
    // Each case is a start size, a step direction and the expected size after one and after two
    // clicks. 12 steps down to 7 and then stays there. 148 steps up to 153 and then stays there.
    // 48 goes to 53 and then 58, so each step is 5 points.
    struct Case {
        int from;
        bool up;
        int once, twice;
    };
    for (const Case &c : {Case{12, false, 7, 7}, Case{148, true, 153, 153}, Case{48, true, 53, 58}}) {
        TSuperTextProperties dialog;
        TFont font;
        font.Assign(*dialog.Sample().Font());
        font.SetSize(c.from);
        dialog.Sample().SetObjectFont(font);
        dialog.Sample().FitToText();
        const int height = dialog.Sample().Height();
        QToolButton *button = c.up ? dialog.FontSizeButtons()->UpButton() : dialog.FontSizeButtons()->DownButton();
        button->click();
        EXPECT_EQ(dialog.Sample().Font()->Size(), c.once) << c.from;
        // The height is compared only when the size actually changed. A bigger font must make the
        // fitted sample taller, and a smaller one must make it shorter.
        if (c.once != c.from)
            EXPECT_EQ(dialog.Sample().Height() > height, c.up) << c.from; // fitted to the new size
        button->click();
        EXPECT_EQ(dialog.Sample().Font()->Size(), c.twice) << c.from;
    }
}

TEST_F(SuperTextPropertiesTest, ASymbolBecomesTheTextInItsFont)
{
    TSuperTextProperties dialog;
    dialog.Activate();
    // The handler drives the symbol selector that the button opens. The selector must preselect
    // Wingdings.
    WhenShown<TSuperTextGetSymbol>([](TSuperTextGetSymbol &s) {
        EXPECT_EQ(s.FaceName(), QStringLiteral("Wingdings"));
        // Grid rows begin at character code 32. 0x4A − 32 = 42 therefore selects code 0x4A, which
        // the dialog turns into the caption "J".
        s.SymbolGrid()->setCurrentRow(0x4A - 32);
        s.OkButton()->click();
    });
    dialog.findChild<QPushButton *>(QStringLiteral("SelectSymbolButton"))->click();
    EXPECT_EQ(dialog.TextEdit()->text(), QStringLiteral("J"));
    EXPECT_EQ(dialog.Sample().Caption(), QStringLiteral("J"));
    EXPECT_EQ(dialog.Sample().Font()->Name(), QStringLiteral("Wingdings"));
    // Taking a symbol also puts the sample in the symbol's face at size 48.
    EXPECT_EQ(dialog.Sample().Font()->Size(), 48);
    // No override cursor may be left set once the selector has closed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Cancel changes nothing
    WhenShown<TSuperTextGetSymbol>([](TSuperTextGetSymbol &s) { s.CancelButton()->click(); });
    dialog.findChild<QPushButton *>(QStringLiteral("SelectSymbolButton"))->click();
    EXPECT_EQ(dialog.Sample().Caption(), QStringLiteral("J"));
}

TEST_F(SuperTextPropertiesTest, AnEmptyTextCannotBeConfirmed)
{
    TSuperTextProperties dialog;
    dialog.show();
    // Ten backspaces are more than the default text holds, so the field ends up empty.
    Backspaces(dialog.TextEdit(), 10);
    EXPECT_TRUE(dialog.TextEdit()->text().isEmpty());
    // Ok with an empty text shows the message, keeps the dialog open and leaves its result at 0.
    // The test then closes it with `reject`.
    dialog.OkButton()->click();
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Please enter some text")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    dialog.reject();
}

TEST_F(SuperTextPropertiesTest, OkAppliesTheSettingsToTheTextAndCancelLeavesIt)
{
    TKSuperText text;
    // `EditProperties` opens the dialog on this object. Its defaults are checked after Cancel:
    // caption "Text", gradient fill and shadow depth 0.
    text.SetBounds(10, 10, 142, 33);
    WhenShown<TSuperTextProperties>([](TSuperTextProperties &d) {
        Type(d.TextEdit(), QStringLiteral("XYZ"));
        d.SurfaceList()->setCurrentRow(0);
        d.ShadowDepthSpin()->setValue(3);
        d.CancelButton()->click();
    });
    text.EditProperties();
    EXPECT_EQ(text.Caption(), QStringLiteral("Text"));
    EXPECT_EQ(text.SurfaceType(), TSuperShape::stGradientFill);
    EXPECT_EQ(text.ShadowDepth(), 0);

    WhenShown<TSuperTextProperties>([](TSuperTextProperties &d) {
        EXPECT_EQ(d.TextEdit()->text(), QStringLiteral("Text"));
        // Four backspaces remove "Text" before "Sale!" is typed.
        Backspaces(d.TextEdit(), 4);
        Type(d.TextEdit(), QStringLiteral("Sale!"));
        d.SurfaceList()->setCurrentRow(0);
        d.FontColorButton()->Choose(clRed);
        Choose(d.ShadowOrientationCombo(), TKSuperText::sdRight);
        d.ShadowDepthSpin()->setValue(3);
        d.ShadowColorButton()->Choose(clBlack);
        Choose(d.OutlineStyleCombo(), psDot);
        d.OutlineWidthSpin()->setValue(2);
        // One step down from the default 48 gives the 43 checked after Ok.
        d.FontSizeButtons()->DownButton()->click();
        d.OkButton()->click();
    });
    text.EditProperties();
    EXPECT_EQ(text.Caption(), QStringLiteral("Sale!"));
    EXPECT_EQ(text.SurfaceType(), TSuperShape::stBrushTransparent);
    EXPECT_EQ(text.Font()->Color(), clRed);
    EXPECT_EQ(text.Font()->Size(), 43);
    EXPECT_EQ(text.ShadowOrientation(), TKSuperText::sdRight);
    EXPECT_EQ(text.ShadowDepth(), 3);
    EXPECT_EQ(text.Shadowcolor(), clBlack);
    EXPECT_EQ(text.OutlineStyle(), psDot);
    EXPECT_EQ(text.OutlineWidth(), 2);
}

TEST_F(SuperTextPropertiesTest, LoadTextureFillsTheLettersAndRemembersTheFile)
{
    // The first bitmap in the shipped texture folder is used, matched in either case of extension.
    // The test stops at once if the folder holds none, and prints the path it searched.
    const QDir shipped(TSuperTextProperties::TextureFolder());
    const QStringList files = shipped.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.BMP")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << shipped.path().toStdString();
    const QString texture = shipped.absoluteFilePath(files.first());
    TKSuperText text;
    text.SetBounds(0, 0, 142, 33);
    WhenShown<TSuperTextProperties>([&](TSuperTextProperties &d) {
        // Row 2 is the texture surface, and it brings up the texture panel.
        d.SurfaceList()->setCurrentRow(2);
        EXPECT_FALSE(d.TexturePanel()->isHidden());
        WhenShown<TSuperTextBrushImageBrowser>([&](TSuperTextBrushImageBrowser &b) {
            // The browser opens in the texture folder and shows a copy of the dialog's sample,
            // which still has the default caption.
            EXPECT_EQ(QDir(b.FileListBox1()->directory()).canonicalPath(), shipped.canonicalPath());
            EXPECT_EQ(b.Sample().Caption(), QStringLiteral("Text")); // the dialog's sample, copied
            // Picking the file and pressing Ok loads the image into the dialog's sample before the
            // dialog itself is confirmed.
            b.FileSelected(texture);
            b.OkButton()->click();
        });
        d.LoadTextureButton()->click();
        EXPECT_FALSE(d.Sample().Image()->IsEmpty());
        d.OkButton()->click();
    });
    text.EditProperties();
    EXPECT_EQ(text.SurfaceType(), TSuperShape::stBrushImage);
    EXPECT_FALSE(text.Image()->IsEmpty());
    // Ok stores the image surface, the image and the full path of the chosen file on the object.
    EXPECT_EQ(text.LastBitmapFileNameandPath(), texture);

    // the next time the browser opens at that file
    WhenShown<TSuperTextProperties>([&](TSuperTextProperties &d) {
        WhenShown<TSuperTextBrushImageBrowser>([&](TSuperTextBrushImageBrowser &b) {
            EXPECT_EQ(b.FileName(), texture);
            b.CancelButton()->click();
        });
        d.LoadTextureButton()->click();
        d.CancelButton()->click();
    });
    text.EditProperties();
}

} // namespace
} // namespace qm
