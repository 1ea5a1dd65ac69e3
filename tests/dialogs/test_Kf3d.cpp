// Tests of TKFont3DEffects: presetting from a label, live changes on the sample only, and the result.
#include "dialogs/Kf3d.h"

#include "objects/Kplabel.h"
#include "platform/Fonts.h"

#include <QComboBox>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qm {
namespace {

// Fixture that loads the dialog with a known font and effects before each test, so every test
// starts from the same controls and sample.
class Font3DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenPPI(96);
        font.SetName(QStringLiteral("Times New Roman"));
        font.SetSize(14);
        font.SetColor(clMaroon);
        effects = {3, TKBaseLabel::sdLeft, 12, TKBaseLabel::hdUp, clNavy, clYellow};
        dialog.Load(font, effects);
    }
    QComboBox *Combo(const char *name) { return dialog.findChild<QComboBox *>(QLatin1String(name)); }
    // Picks an entry as the user does, so the control's change signals run.
    void Pick(const char *name, int index)
    {
        QComboBox *box = Combo(name);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // findText returns -1 when the text is not in the list.
    int IndexOfText(const char *name, const QString &text) { return Combo(name)->findText(text); }

    TFont font;
    TextEffects effects;
    TKFont3DEffects dialog;
};

// Checks the caption and help topic, the direction lists in their enum order, and the eleven depth
// entries 0 to 10. The sample is a transparent label captioned "Text".
TEST_F(Font3DTest, CaptionListsAndHelpTopic)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Text 3D Effects"));
    EXPECT_EQ(dialog.HelpTopic(), 40008);
    QStringList shadow, highlight;
    for (int i = 0; i < Combo("ShadowDirection")->count(); ++i)
        shadow << Combo("ShadowDirection")->itemText(i);
    for (int i = 0; i < Combo("HighlightDirection")->count(); ++i)
        highlight << Combo("HighlightDirection")->itemText(i);
    EXPECT_EQ(shadow, (QStringList{QStringLiteral("None"), QStringLiteral("Right"), QStringLiteral("Left"),
                          QStringLiteral("Lower Right"), QStringLiteral("Lower Left"), QStringLiteral("Down")}));
    EXPECT_EQ(highlight, (QStringList{QStringLiteral("None"), QStringLiteral("Right"), QStringLiteral("Left"),
                             QStringLiteral("Upper Right"), QStringLiteral("Upper Left"), QStringLiteral("Up")}));
    EXPECT_EQ(Combo("ShadowDepth")->count(), 11);
    EXPECT_EQ(Combo("HighLightDepth")->itemText(10), QStringLiteral("10"));
    for (const char *name : {"ShadowColorCombo", "HighLightColorCombo", "FontColorCombo"})
        EXPECT_NE(qobject_cast<ColorCombo *>(Combo(name)), nullptr) << name;
    EXPECT_EQ(dialog.Sample().Caption(), QStringLiteral("Text"));
    EXPECT_TRUE(dialog.Sample().Transparent());
}

TEST_F(Font3DTest, LoadPresetsControlsAndSample)
{
    // The combo index equals the enum value, so the list order must match the enum.
    EXPECT_EQ(Combo("ShadowDirection")->currentIndex(), TKBaseLabel::sdLeft);
    EXPECT_EQ(Combo("HighlightDirection")->currentIndex(), TKBaseLabel::hdUp);
    EXPECT_EQ(Combo("ShadowDepth")->currentIndex(), 3);
    EXPECT_EQ(Combo("HighLightDepth")->currentIndex(), -1); // no entry for a depth above 10
    EXPECT_EQ(qobject_cast<ColorCombo *>(Combo("ShadowColorCombo"))->Color(), clNavy);
    EXPECT_EQ(qobject_cast<ColorCombo *>(Combo("HighLightColorCombo"))->Color(), clYellow);
    EXPECT_EQ(qobject_cast<ColorCombo *>(Combo("FontColorCombo"))->Color(), clMaroon);
    const TKPLabel &sample = dialog.Sample();
    EXPECT_EQ(sample.Font()->Name(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(sample.Font()->Size(), 14);
    EXPECT_EQ(sample.DepthHighlight(), 12);
    EXPECT_EQ(sample.DirectionShadow(), TKBaseLabel::sdLeft);
}

// Each pick changes the sample at once. Result copies the choices out, and the highlight colour,
// which was not picked, stays clYellow from Load.
TEST_F(Font3DTest, EveryChoiceShowsOnTheSample)
{
    Pick("ShadowDirection", 5);
    Pick("ShadowDepth", 7);
    Pick("HighlightDirection", 0);
    Pick("HighLightDepth", 2);
    Pick("FontColorCombo", IndexOfText("FontColorCombo", QStringLiteral("Green")));
    Pick("ShadowColorCombo", IndexOfText("ShadowColorCombo", QStringLiteral("Silver")));
    const TKPLabel &sample = dialog.Sample();
    EXPECT_EQ(sample.DirectionShadow(), TKBaseLabel::sdDown);
    EXPECT_EQ(sample.DepthShadow(), 7);
    EXPECT_EQ(sample.DirectionHighlight(), TKBaseLabel::hdNone);
    EXPECT_EQ(sample.DepthHighlight(), 2);
    EXPECT_EQ(sample.Font()->Color(), clGreen);
    EXPECT_EQ(sample.colorShadow(), clSilver);

    TFont outFont;
    TextEffects out;
    dialog.Result(outFont, out);
    EXPECT_EQ(out, (TextEffects{7, TKBaseLabel::sdDown, 2, TKBaseLabel::hdNone, clSilver, clYellow}));
    EXPECT_EQ(outFont.Color(), clGreen);
    EXPECT_EQ(outFont.Name(), QStringLiteral("Times New Roman"));
    // the caller's values are untouched until it takes the result
    EXPECT_EQ(font.Color(), clMaroon);
    EXPECT_EQ(effects.DepthShadow, 3);
}

// RGB 1,2,3 matches no listed colour, so the combo reads "Custom" while Color still returns the
// exact value.
TEST_F(Font3DTest, ColourOutsideTheListIsShownAsCustom)
{
    TFont f;
    f.SetColor(RGBColor(1, 2, 3));
    dialog.Load(f, effects);
    auto *combo = qobject_cast<ColorCombo *>(Combo("FontColorCombo"));
    EXPECT_EQ(combo->Color(), RGBColor(1, 2, 3));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Custom"));
}

TEST_F(Font3DTest, SamplePanelPaintsTheSample)
{
    // The dialog is sized and shown first so that the layout gives the panel its size before grab.
    dialog.resize(480, 320);
    auto *panel = dialog.findChild<SamplePanel *>(QStringLiteral("SamplePanel"));
    ASSERT_NE(panel, nullptr);
    dialog.show();
    const QImage shot = panel->grab().toImage();
    dialog.hide();
    EXPECT_EQ(dialog.Sample().Left(), 0);
    EXPECT_GT(dialog.Sample().Width(), 100); // the sample takes its panel's size
    // the main text in maroon is on the panel
    bool maroon = false;
    // Scans for one pixel in exactly maroon, the main text colour, and stops at the first match.
    for (int y = 0; y < shot.height() && !maroon; ++y)
        for (int x = 0; x < shot.width() && !maroon; ++x)
            maroon = shot.pixelColor(x, y) == ToQColor(clMaroon);
    EXPECT_TRUE(maroon);
}

} // namespace
} // namespace qm
