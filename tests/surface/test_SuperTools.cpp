// Tests of the SuperShape and SuperText tools: the object each makes, its dialog, and the panel's complex-object
// check.
#include "surface/PanelFixture.h"

#include "files/ClassRegistry.h"
#include "objects/Ksshape.h"
#include "objects/TextObjectHelpers.h"
#include "objects/ksstext.h"

using namespace qm;
using qm::testing::EditorsGuard;
using qm::testing::ScriptedEditors;

namespace {

// Tests the SuperShape and SuperText tools through a fixture that draws one band with a tool and
// answers the property dialog from a script. The editors member holds one callback per dialog,
// each given the new object to edit and returning whether the dialog was accepted. The guard is
// declared after editors, so it is built from an object that already exists. Each test checks the
// object made, what the dialog changed on it, the return to psPointing and the panel's
// complex-object flag.
class SuperToolTest : public PanelTest {
protected:
    // Press, one move and a release with the given tool, so the band runs from (l, t) to (r, b).
    void DrawWith(TLPanelState tool, int l, int t, int r, int b)
    {
        panel->SetPanelState(tool);
        Press(l, t);
        Move(r, b);
        Release(r, b);
    }
    ScriptedEditors editors;
    EditorsGuard guard{editors};
};

} // namespace

TEST_F(SuperToolTest, BothToolsAreAvailableAndTheirClassesRegisteredInOrder)
{
    EXPECT_TRUE(TKQuillmarkPanel32::ToolAvailable(psSuperShape));
    EXPECT_TRUE(TKQuillmarkPanel32::ToolAvailable(psSuperText));
    EXPECT_EQ(FindClass(QStringLiteral("TSuperShape")), &TSuperShape::staticMetaObject);
    EXPECT_EQ(FindClass(QStringLiteral("tksupertext")), &TKSuperText::staticMetaObject);
    // A new panel holds nothing complex yet.
    EXPECT_FALSE(panel->HasComplexObjects());
}

TEST_F(SuperToolTest, SuperShapeToolPlacesAShapeAndOpensItsProperties)
{
    int asked = 0;
    // The object handed to the dialog already has the band's 120 × 80 size, and the shape set here
    // carries over to the placed object.
    editors.superShape = [&](TSuperShape &copy) {
        ++asked;
        EXPECT_EQ(copy.Width(), 120);
        EXPECT_EQ(copy.Height(), 80);
        copy.SetShape(TSuperShape::kstTriangleUp);
        return true;
    };
    DrawWith(psSuperShape, 20, 30, 140, 110);
    ASSERT_EQ(panel->Objects().size(), 1);
    auto *shape = qobject_cast<TSuperShape *>(panel->Objects()[0]);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(shape->Shape(), TSuperShape::kstTriangleUp);
    EXPECT_EQ(shape->BoundsRect(), (TRect{20, 30, 140, 110}));
    // the bounds change built the gradient at the object's size
    EXPECT_EQ(shape->Gradient().Pixels.size(), QSize(120, 80));
    // After placing, the panel returns to the pointer tool.
    EXPECT_EQ(panel->PanelState(), psPointing);
    EXPECT_TRUE(panel->HasComplexObjects());

    // a cancelled dialog keeps the new object as it was made
    editors.superShape = [](TSuperShape &) { return false; };
    DrawWith(psSuperShape, 200, 30, 260, 90);
    ASSERT_EQ(panel->Objects().size(), 2);
    // With the dialog cancelled, the second shape keeps its default kstStar.
    EXPECT_EQ(qobject_cast<TSuperShape *>(panel->Objects()[1])->Shape(), TSuperShape::kstStar);
}

TEST_F(SuperToolTest, SuperTextToolPlacesTextAndOpensItsProperties)
{
    int asked = 0;
    editors.superText = [&](TKSuperText &copy) {
        ++asked;
        copy.SetCaption(QStringLiteral("Welcome"));
        return true;
    };
    DrawWith(psSuperText, 10, 10, 250, 90);
    ASSERT_EQ(panel->Objects().size(), 1);
    auto *text = qobject_cast<TKSuperText *>(panel->Objects()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(text->Caption(), QStringLiteral("Welcome"));
    EXPECT_EQ(panel->PanelState(), psPointing);
    EXPECT_TRUE(panel->HasComplexObjects());
}
