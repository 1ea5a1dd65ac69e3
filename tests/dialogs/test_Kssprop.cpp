// Tests of TSuperShapeProperties: the colour list, the controls loaded from the sample, every control editing the
// sample only, the panels of shape and surface, Ok and Cancel on the shape's own properties, and "Load Texture".
#include "dialogs/Kssprop.h"

#include "DialogDriver.h"
#include "MessageRecorder.h"
#include "dialogs/DialogEditors.h"
#include "dialogs/Kbimageb.h"
#include "imaging/Dib.h"
#include "objects/Ksshape.h"
#include "platform/Fonts.h"
#include "platform/Home.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qm {
namespace {

// Each test fixes 96 pixels per inch and installs a message recorder and a DialogEditors instance.
// Both are uninstalled afterwards in the reverse order.
class SuperShapePropertiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenPPI(96);
        Messages::Install(&messages);
        Editors::Install(&editors);
    }
    void TearDown() override
    {
        Editors::Install(nullptr);
        Messages::Install(nullptr);
    }
    RecordingMessages messages;
    DialogEditors editors;
};

// Chooses an entry of a drop-down as the user does.
void Choose(QComboBox *combo, int index)
{
    // setCurrentIndex alone does not emit activated, which Qt sends only for user picks. Emitting
    // it by hand makes code that listens to activated react as it would to a real choice.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

TEST_F(SuperShapePropertiesTest, CaptionListsAndTheEighteenColours)
{
    TSuperShapeProperties dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Super Shape Properties"));
    EXPECT_EQ(dialog.HelpTopic(), 40011);
    // A fresh dialog's sample stands at (10, 10) and is 96 × 96.
    EXPECT_EQ(dialog.Sample().Left(), 10);
    EXPECT_EQ(dialog.Sample().Top(), 10);
    EXPECT_EQ(dialog.Sample().Width(), 96);
    EXPECT_EQ(dialog.Sample().Height(), 96);
    // Joins all the entries of a drop-down with '|', so one comparison checks their text and their
    // order.
    auto items = [](QComboBox *c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out.join(QLatin1Char('|'));
    };
    EXPECT_EQ(items(dialog.ShapeCombo()), QStringLiteral("Rectangle|Round Rectangle|Ellipse|Diamond|Star|Triangle "
                                                         "Left|Triangle Right|Triangle Up|Triangle Down"));
    EXPECT_EQ(items(dialog.SurfaceCombo()), QStringLiteral("Transparent|Solid|Texture|Gradient Fill"));
    EXPECT_EQ(items(dialog.FillDirectionCombo()), QStringLiteral("Up|Down|Left|Right"));
    EXPECT_EQ(items(dialog.ShadowOrientCombo()), QStringLiteral("None|Lower Right|Upper Right|Upper Left|Lower Left"));
    EXPECT_EQ(items(dialog.OutlineStyleCombo()),
              QStringLiteral("Solid Line|Dash Line|Dotted Line|DashDot Line|DashDotDot Line|Clear"));
    EXPECT_EQ(items(dialog.BackColorCombo()),
              QStringLiteral("Black|Maroon|Green|Olive|Navy|Purple|Teal|Gray|Silver|Red|Lime|Yellow|Blue|Fuchsia|"
                             "Aqua|Light Gray|Dark Gray|White"));
    // In these values red is the low byte and blue the third, as Red = 255 and Blue = 16711680
    // show. Silver and Light Gray share 12632256, and Gray and Dark Gray share 8421504.
    const std::vector<TColor> values{0,        128,     32768,    32896,    8388608,  8388736,
                                     8421376,  8421504, 12632256, 255,      65280,    65535,
                                     16711680, 16711935, 16776960, 12632256, 8421504, 16777215};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(TColorDropDown::Colors[i].Value, values[i]) << TColorDropDown::Colors[i].Name;
    struct Range {
        QSpinBox *spin;
        int min, max, step;
    };
    // Points run from 5 to 20 in steps of 1, and the two percentages from 0 to 90 in steps of 5.
    // Shadow depth and outline width run from 0 to 10 in steps of 1.
    for (const Range &r : {Range{dialog.PointsSpin(), 5, 20, 1}, Range{dialog.InVectorSpin(), 0, 90, 5},
                           Range{dialog.RoundSpin(), 0, 90, 5}, Range{dialog.ShadowDepthSpin(), 0, 10, 1},
                           Range{dialog.OutlineWidthSpin(), 0, 10, 1}}) {
        EXPECT_EQ(r.spin->minimum(), r.min) << r.spin->objectName().toStdString();
        EXPECT_EQ(r.spin->maximum(), r.max) << r.spin->objectName().toStdString();
        EXPECT_EQ(r.spin->singleStep(), r.step) << r.spin->objectName().toStdString();
    }
}

// For duplicate values, SetColor picks the first entry: 12632256 shows Silver, not Light Gray. A
// colour outside the list, such as a system colour or 4242, leaves the previous choice in place,
// so Color still reads 8421504.
TEST_F(SuperShapePropertiesTest, AColourSelectsItsFirstEntryAndAnUnlistedOneChangesNothing)
{
    TColorDropDown colors;
    colors.SetColor(12632256);
    EXPECT_EQ(colors.currentText(), QStringLiteral("Silver"));
    colors.SetColor(8421504);
    EXPECT_EQ(colors.currentText(), QStringLiteral("Gray"));
    colors.SetColor(TColor(0x80000005)); // a system colour
    EXPECT_EQ(colors.currentText(), QStringLiteral("Gray"));
    colors.SetColor(4242);
    EXPECT_EQ(colors.Color(), 8421504);
}

// The shape is copied into the sample, and Activate loads the controls from it. The star, round,
// solid, gradient and texture panels show or hide according to the shape and surface kinds.
TEST_F(SuperShapePropertiesTest, ControlsShowTheSampleAndPanelsFollowShapeAndSurface)
{
    TSuperShape shape;
    shape.SetBounds(0, 0, 120, 80);
    shape.SetShape(TSuperShape::kstStar);
    shape.SetVectors(11);
    shape.SetInVectorPercent(35);
    shape.SetSurfaceType(TSuperShape::stBrushPattern);
    shape.SetBackColor(clNavy);
    shape.SetShadowOrient(TSuperShape::soUpperLeft);
    shape.SetShadowDepth(7);
    shape.SetShadowColor(clGray);
    shape.SetOutlineStyle(psDashDot);
    shape.SetOutlineWidth(3);
    shape.SetOutlineColor(clMaroon);
    TSuperShapeProperties dialog;
    dialog.Sample().CopyAll(shape);
    dialog.Activate();
    EXPECT_EQ(dialog.Sample().Width(), 120);
    EXPECT_EQ(dialog.Sample().Height(), 80);
    EXPECT_EQ(dialog.ShapeCombo()->currentText(), QStringLiteral("Star"));
    EXPECT_EQ(dialog.PointsSpin()->value(), 5); // 11 vectors show as 5 points
    EXPECT_EQ(dialog.InVectorSpin()->value(), 35);
    // The surface kind stBrushPattern appears in the list as "Solid".
    EXPECT_EQ(dialog.SurfaceCombo()->currentText(), QStringLiteral("Solid"));
    EXPECT_EQ(dialog.BackColorCombo()->currentText(), QStringLiteral("Navy"));
    EXPECT_EQ(dialog.ShadowOrientCombo()->currentText(), QStringLiteral("Upper Left"));
    EXPECT_EQ(dialog.ShadowDepthSpin()->value(), 7);
    EXPECT_EQ(dialog.ShadowColorCombo()->currentText(), QStringLiteral("Gray"));
    EXPECT_EQ(dialog.OutlineStyleCombo()->currentText(), QStringLiteral("DashDot Line"));
    EXPECT_EQ(dialog.OutlineWidthSpin()->value(), 3);
    EXPECT_EQ(dialog.OutlineColorCombo()->currentText(), QStringLiteral("Maroon"));
    EXPECT_FALSE(dialog.StarPanel()->isHidden());
    EXPECT_TRUE(dialog.RoundPanel()->isHidden());
    EXPECT_FALSE(dialog.SolidPanel()->isHidden());
    EXPECT_TRUE(dialog.GradientPanel()->isHidden());
    EXPECT_TRUE(dialog.TexturePanel()->isHidden());

    // touching the points makes the vectors even
    dialog.PointsSpin()->stepUp();
    // Stepping from 5 to 6 points writes 12 vectors, and stepping back to 5 writes 10. The odd 11
    // does not return after any change.
    EXPECT_EQ(dialog.Sample().Vectors(), 12);
    dialog.PointsSpin()->stepDown();
    EXPECT_EQ(dialog.Sample().Vectors(), 10);

    // Choose passes the enum value as the row index, so each list's order must match its enum's
    // order.
    Choose(dialog.ShapeCombo(), TSuperShape::kstRoundRect);
    EXPECT_EQ(dialog.Sample().Shape(), TSuperShape::kstRoundRect);
    EXPECT_TRUE(dialog.StarPanel()->isHidden());
    EXPECT_FALSE(dialog.RoundPanel()->isHidden());
    dialog.RoundSpin()->setValue(40);
    EXPECT_EQ(dialog.Sample().RoundPerc(), 40);

    Choose(dialog.SurfaceCombo(), TSuperShape::stGradientFill);
    EXPECT_FALSE(dialog.GradientPanel()->isHidden());
    EXPECT_TRUE(dialog.SolidPanel()->isHidden());
    // Switching to Gradient sets the "from" colour to the current back colour, Navy.
    EXPECT_EQ(dialog.FromColorCombo()->currentText(), QStringLiteral("Navy"));
    Choose(dialog.FromColorCombo(), 11); // Yellow: the solid colour follows
    EXPECT_EQ(dialog.Sample().BackColor(), clYellow);
    EXPECT_EQ(dialog.BackColorCombo()->currentText(), QStringLiteral("Yellow"));
    // Row 2 is Green, 32768.
    Choose(dialog.ToColorCombo(), 2);
    EXPECT_EQ(dialog.Sample().GradientToColor(), 32768);
    Choose(dialog.FillDirectionCombo(), TSuperShape::gdRight);
    EXPECT_EQ(dialog.Sample().FillDirection(), TSuperShape::gdRight);
    Choose(dialog.SurfaceCombo(), TSuperShape::stBrushImage);
    EXPECT_FALSE(dialog.TexturePanel()->isHidden());
    EXPECT_TRUE(dialog.GradientPanel()->isHidden());

    // the edited shape is untouched
    EXPECT_EQ(shape.Vectors(), 11);
    EXPECT_EQ(shape.SurfaceType(), TSuperShape::stBrushPattern);
    EXPECT_EQ(shape.BackColor(), clNavy);
}

TEST_F(SuperShapePropertiesTest, TransparentDropsTheShadowForGood)
{
    TSuperShapeProperties dialog;
    dialog.Sample().SetShadowOrient(TSuperShape::soLowerRight);
    dialog.Activate();
    EXPECT_EQ(dialog.ShadowOrientCombo()->currentText(), QStringLiteral("Lower Right"));
    Choose(dialog.SurfaceCombo(), TSuperShape::stBrushTransparent);
    EXPECT_EQ(dialog.Sample().ShadowOrient(), TSuperShape::soNone);
    EXPECT_EQ(dialog.ShadowOrientCombo()->currentText(), QStringLiteral("None"));
    Choose(dialog.SurfaceCombo(), TSuperShape::stBrushPattern);
    EXPECT_EQ(dialog.Sample().ShadowOrient(), TSuperShape::soNone);
}

TEST_F(SuperShapePropertiesTest, OkAppliesTheSettingsToTheShapeAndCancelLeavesIt)
{
    TSuperShape shape;
    shape.SetBounds(5, 5, 90, 70);
    shape.SetShape(TSuperShape::kstEllipse);
    shape.SetSurfaceType(TSuperShape::stBrushPattern);
    shape.SetBackColor(clRed);

    // The lambda given to WhenShown drives the dialog that EditProperties opens. After Cancel,
    // every edited property must keep the shape's starting value.
    WhenShown<TSuperShapeProperties>([](TSuperShapeProperties &d) {
        Choose(d.ShapeCombo(), TSuperShape::kstDiamond);
        Choose(d.BackColorCombo(), 12); // Blue
        Choose(d.ShadowOrientCombo(), TSuperShape::soLowerLeft);
        d.ShadowDepthSpin()->setValue(4);
        Choose(d.OutlineStyleCombo(), psDot);
        d.OutlineWidthSpin()->setValue(2);
        d.CancelButton()->click();
    });
    shape.EditProperties();
    EXPECT_EQ(shape.Shape(), TSuperShape::kstEllipse);
    EXPECT_EQ(shape.BackColor(), clRed);
    // The shadow and outline were never set on the shape, so they stay at None and solid.
    EXPECT_EQ(shape.ShadowOrient(), TSuperShape::soNone);
    EXPECT_EQ(shape.OutlineStyle(), psSolid);

    WhenShown<TSuperShapeProperties>([](TSuperShapeProperties &d) {
        // The dialog opens with the shape's own properties: width 90 and Ellipse.
        EXPECT_EQ(d.Sample().Width(), 90);
        EXPECT_EQ(d.ShapeCombo()->currentText(), QStringLiteral("Ellipse"));
        Choose(d.ShapeCombo(), TSuperShape::kstDiamond);
        Choose(d.BackColorCombo(), 12); // Blue
        Choose(d.ShadowOrientCombo(), TSuperShape::soLowerLeft);
        d.ShadowDepthSpin()->setValue(4);
        Choose(d.ShadowColorCombo(), 8); // Silver
        Choose(d.OutlineStyleCombo(), psDot);
        d.OutlineWidthSpin()->setValue(2);
        Choose(d.OutlineColorCombo(), 10); // Lime
        d.OkButton()->click();
    });
    shape.EditProperties();
    EXPECT_EQ(shape.Shape(), TSuperShape::kstDiamond);
    EXPECT_EQ(shape.BackColor(), clBlue);
    EXPECT_EQ(shape.ShadowOrient(), TSuperShape::soLowerLeft);
    EXPECT_EQ(shape.ShadowDepth(), 4);
    // The shadow colour is Silver (12632256) and the outline colour is Lime (65280), the rows
    // picked above.
    EXPECT_EQ(shape.ShadowColor(), 12632256);
    EXPECT_EQ(shape.OutlineStyle(), psDot);
    EXPECT_EQ(shape.OutlineWidth(), 2);
    EXPECT_EQ(shape.OutlineColor(), 65280);
    EXPECT_EQ(shape.Width(), 90); // the size is the shape's own
    EXPECT_EQ(shape.Height(), 70);
}

TEST_F(SuperShapePropertiesTest, LoadTextureStartsAtTheShippedTexturesThenAtTheLastFile)
{
    // The shipped texture folder must hold at least one .bmp or .BMP file, or the test stops here.
    const QDir shipped(TSuperShapeProperties::TextureFolder());
    const QStringList files = shipped.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.BMP")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << shipped.path().toStdString();
    const QString texture = shipped.absoluteFilePath(files.first());
    const QString before = QDir::currentPath();

    TSuperShapeProperties dialog;
    dialog.Sample().SetSurfaceType(TSuperShape::stBrushImage);
    dialog.Activate();
    WhenShown<TKBrushImageBrowser>([&](TKBrushImageBrowser &b) {
        // On the first open, the browser starts in the shipped texture folder.
        EXPECT_EQ(QDir(b.FileListBox1()->directory()).canonicalPath(), shipped.canonicalPath());
        EXPECT_EQ(b.Sample().SurfaceType(), TSuperShape::stBrushImage); // the dialog's sample, copied
        b.FileSelected(texture);
        b.OkButton()->click();
    });
    dialog.LoadTextureButton()->click();
    // Loading a texture must not leave the process's current directory changed.
    EXPECT_EQ(QDir::currentPath(), before);
    ASSERT_FALSE(dialog.Sample().Image()->IsEmpty());
    // The loaded texture is also kept as LastTexture with its path, and the steps below depend on
    // that.
    EXPECT_FALSE(dialog.LastTexture().IsEmpty());
    EXPECT_EQ(dialog.LastTexturePath(), texture);

    // a switch away and back to "Texture" brings the last texture back
    Choose(dialog.SurfaceCombo(), TSuperShape::stGradientFill);
    // Leaving Texture removes the image from the sample.
    EXPECT_TRUE(dialog.Sample().Image()->IsEmpty());
    Choose(dialog.SurfaceCombo(), TSuperShape::stBrushImage);
    // Switching back restores the image; the DIB bytes of the sample's image and of LastTexture
    // are compared.
    EXPECT_EQ(dialog.Sample().Image()->DibFile(), dialog.LastTexture().DibFile());

    // the next time the browser opens at that file; Cancel keeps the texture
    WhenShown<TKBrushImageBrowser>([&](TKBrushImageBrowser &b) {
        EXPECT_EQ(b.FileName(), texture);
        EXPECT_EQ(QDir(b.FileListBox1()->directory()).canonicalPath(), shipped.canonicalPath());
        b.CancelButton()->click();
    });
    dialog.LoadTextureButton()->click();
    // Cancel in the browser keeps both the remembered path and the sample's image.
    EXPECT_EQ(dialog.LastTexturePath(), texture);
    EXPECT_FALSE(dialog.Sample().Image()->IsEmpty());
}

TEST_F(SuperShapePropertiesTest, TheTexturePathComesBackWithOk)
{
    const QDir shipped(TSuperShapeProperties::TextureFolder());
    const QStringList files = shipped.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.BMP")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    const QString texture = shipped.absoluteFilePath(files.last());
    TSuperShape shape;
    shape.SetBounds(0, 0, 60, 60);
    WhenShown<TSuperShapeProperties>([&](TSuperShapeProperties &d) {
        Choose(d.SurfaceCombo(), TSuperShape::stBrushImage);
        // This WhenShown is set up inside the properties dialog's lambda, so it drives the browser
        // that LoadTextureButton opens from there.
        WhenShown<TKBrushImageBrowser>([&](TKBrushImageBrowser &b) {
            b.FileSelected(texture);
            b.OkButton()->click();
        });
        d.LoadTextureButton()->click();
        d.OkButton()->click();
    });
    shape.EditProperties();
    EXPECT_EQ(shape.SurfaceType(), TSuperShape::stBrushImage);
    EXPECT_FALSE(shape.Image()->IsEmpty());
    EXPECT_EQ(shape.LastBitmapFileNameandPath(), texture);
}

} // namespace
} // namespace qm

namespace qm {
namespace {

// The rendered sample view is grabbed and two pixels are read at x = 68, near the middle of the
// 120-pixel-wide shape placed at 10. The pixels lie 5 and 70 pixels below the sample's top. The
// top one must be mostly blue and the bottom one mostly red, with and without a shadow.
TEST_F(SuperShapePropertiesTest, TheSampleShowsTheGradientFromTopToBottomOfTheShape)
{
    // the sample stands at (10, 10); with and without a shadow the gradient starts at its own top
    for (auto orient : {TSuperShape::soNone, TSuperShape::soLowerRight}) {
        TSuperShape shape;
        shape.SetBounds(0, 0, 120, 75);
        shape.SetShape(TSuperShape::kstDiamond);
        shape.SetSurfaceType(TSuperShape::stGradientFill); // up: blue at the top to red at the bottom
        // No outline is drawn, so only the gradient colours the sampled pixels.
        shape.SetOutlineStyle(psClear);
        shape.SetShadowOrient(orient);
        TSuperShapeProperties dialog;
        dialog.Sample().CopyAll(shape);
        dialog.Activate();
        const QImage shown = dialog.SampleView()->grab().toImage();
        const QPoint top(10 + 58, 10 + 5), bottom(10 + 58, 10 + 70);
        // The thresholds of 200 and 60 leave room for points 5 and 70 pixels into a 75-pixel shape
        // not being the pure end colours.
        EXPECT_GT(qBlue(shown.pixel(top)), 200) << orient;
        EXPECT_LT(qRed(shown.pixel(top)), 60) << orient;
        EXPECT_GT(qRed(shown.pixel(bottom)), 200) << orient;
        EXPECT_LT(qBlue(shown.pixel(bottom)), 60) << orient;
    }
}

} // namespace
} // namespace qm
