// Tests of the user-defined layout editor: units, paper sizes, the leaving rules, validation and the result.
#include "files/Edittpl.h"

#include "platform/Home.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "MessageRecorder.h"

using namespace qm;

namespace {

// A valid two-by-two layout on letter paper.
UserLayoutValues Valid()
{
    // Each validation case changes one or a few fields of this base and expects a given message,
    // so the base itself must pass with no message. The pitches 2.5 and 1.5 exceed the width 2 and
    // the height 1, so two columns and two rows pass the pitch rules.
    UserLayoutValues v;
    v.LabelHeight = 1;
    v.LabelWidth = 2;
    v.NumAcross = 2;
    v.NumDown = 2;
    v.HorzPitch = 2.5f;
    v.VertPitch = 1.5f;
    v.PageWidth = 8.5f;
    v.PageHeight = 11;
    v.PaperSize = QStringLiteral("LTR");
    v.LabelShape = QStringLiteral("RR");
    return v;
}

} // namespace

// The expected values are millimetres divided by 25.4 and rounded to three decimals. For example,
// 25 mm is 0.98425 in, kept as 0.984, and 7 mm is 0.27559 in, rounded up to 0.276. InchesToMM does
// not round: 11.69 × 25.4 is 296.926 within 1e-9, and MMToInches undoes it to within 1e-12.
TEST(EdittplUnits, MillimetresBecomeInchesRoundedToThreeDecimals)
{
    const std::pair<double, double> cases[] = {{25, 0.984}, {7, 0.276}, {8, 0.315}, {13, 0.512}, {25.4, 1.0}};
    for (const auto &[mm, inches] : cases)
        EXPECT_DOUBLE_EQ(MMToRoundedInches(mm), inches) << mm;
    EXPECT_NEAR(InchesToMM(11.69), 296.926, 1e-9);
    EXPECT_NEAR(InchesToMM(8.27), 210.058, 1e-9);
    EXPECT_NEAR(MMToInches(InchesToMM(2.765)), 2.765, 1e-12);
}

// Paper codes map to combo indexes 0 to 4 in this order, in both directions. The lookup ignores
// case, so "ltr" gives 0. An unknown code such as "LEGAL" falls back to index 0. Shape lookup
// instead falls back to index 2, the same index as "EL". PaperSizeInches gives width before
// height, so the landscape A4 at index 3 is 11.69 × 8.27.
TEST(EdittplUnits, PaperAndShapeCodes)
{
    const char *const papers[] = {"LTR", "LTRL", "A4", "A4L", "A5"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(PaperIndexForCode(QString::fromLatin1(papers[i])), i);
        EXPECT_EQ(PaperCodeForIndex(i), QString::fromLatin1(papers[i]));
    }
    EXPECT_EQ(PaperIndexForCode(QStringLiteral("ltr")), 0);
    EXPECT_EQ(PaperIndexForCode(QStringLiteral("LEGAL")), 0);
    EXPECT_EQ(PaperSizeInches(3), QSizeF(11.69, 8.27));
    EXPECT_EQ(PaperSizeInches(4), QSizeF(5.82, 8.27));

    EXPECT_EQ(ShapeIndexForCode(QStringLiteral("RR")), 0);
    EXPECT_EQ(ShapeIndexForCode(QStringLiteral("SR")), 1);
    EXPECT_EQ(ShapeIndexForCode(QStringLiteral("EL")), 2);
    EXPECT_EQ(ShapeIndexForCode(QStringLiteral("xx")), 2);
    EXPECT_EQ(ShapeCodeForIndex(1), QStringLiteral("SR"));
    EXPECT_EQ(ShapeCodeForIndex(2), QStringLiteral("EL"));
}

TEST(EdittplValidation, MessagesInOrder)
{
    struct Case {
        const char *what;
        std::function<void(UserLayoutValues &)> change;
        const char *message;
    };
    // The pitch rules apply only when there is more than one label in that direction. With
    // NumAcross 1, a horizontal pitch of 1.9 under a width of 2 passes, and with NumDown 1 even a
    // vertical pitch of 0 passes. Boundaries are exact: 0.3 and 0.5 pass, while 0.276 and 0.499
    // fail. "height first" breaks three fields but expects only the height message, so the checks
    // run in a fixed order and report just the first failure.
    const Case cases[] = {
        {"valid", [](UserLayoutValues &) {}, ""},
        {"height 0.276", [](UserLayoutValues &v) { v.LabelHeight = 0.276f; },
         "Label Height must be at least .3 inches (or 7mm)"},
        {"height 0.3", [](UserLayoutValues &v) { v.LabelHeight = 0.3f; }, ""},
        {"height first", [](UserLayoutValues &v) { v.LabelHeight = 0; v.LabelWidth = 0; v.PageWidth = 0; },
         "Label Height must be at least .3 inches (or 7mm)"},
        {"width 0.499", [](UserLayoutValues &v) { v.LabelWidth = 0.499f; },
         "Label Width must be at least .5 inch (or 13mm)"},
        {"width 0.5", [](UserLayoutValues &v) { v.LabelWidth = 0.5f; }, ""},
        {"two columns, pitch under width", [](UserLayoutValues &v) { v.HorzPitch = 1.9f; },
         "Horizontal Pitch must be at least = Label Width"},
        {"one column, pitch under width", [](UserLayoutValues &v) { v.HorzPitch = 1.9f; v.NumAcross = 1; }, ""},
        {"two rows, pitch under height", [](UserLayoutValues &v) { v.VertPitch = 0.5f; },
         "Vertical Pitch must be at least = Label Height"},
        {"one row, pitch under height", [](UserLayoutValues &v) { v.VertPitch = 0; v.NumDown = 1; }, ""},
        {"page width", [](UserLayoutValues &v) { v.PageWidth = 0.2f; }, "Page Width must be at least .3 inch"},
        {"page height", [](UserLayoutValues &v) { v.PageHeight = 0.2f; }, "Page Height must be at least .3 inches"},
        {"margins may be zero and labels need not fit",
         [](UserLayoutValues &v) { v.TopMargin = 0; v.LeftMargin = 0; v.PageWidth = 1; }, ""},
        // what the editor accepts, a label file may hold: the same bound as every reader
        {"the largest lengths the boxes hold", [](UserLayoutValues &v) {
             // All eight lengths at the editor's maximum at once still validate. So the upper
             // bound that ValidateUserLayout applies is never below what the number boxes accept,
             // and a layout the boxes can hold is never refused for size.
             for (float *f : {&v.LabelHeight, &v.LabelWidth, &v.TopMargin, &v.LeftMargin, &v.HorzPitch, &v.VertPitch,
                              &v.PageWidth, &v.PageHeight})
                 *f = static_cast<float>(kMaxUserLength);
         }, ""},
        {"beyond the layout bound", [](UserLayoutValues &v) { v.PageWidth = 26; },
         "The layout's Page Width (26 inches) is not between 0.01 and 25 inches"},
    };
    // Each case starts from a fresh copy of Valid(), so no change carries over into the next case.
    for (const Case &c : cases) {
        UserLayoutValues v = Valid();
        c.change(v);
        EXPECT_EQ(ValidateUserLayout(v), QString::fromLatin1(c.message)) << c.what;
    }
}

// The boxes' maximum equals the bound checked on label files: 25 inches. Once the dialog displays
// millimetres it becomes 635, which is 25 × 25.4. So SetDisplayMM rescales the limits along with
// the values, and a length that fits in one unit also fits in the other.
TEST(EdittplValidation, TheBoxesHoldWhatALabelFileMayHold)
{
    EXPECT_EQ(kMaxUserLength, kMaxLayoutInches);
    TUserEditLabelLayout d;
    auto *box = d.findChild<TNumberBox *>(QStringLiteral("LabelWidthEdit"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->maximum(), 25.0);
    d.SetDisplayMM(true);
    EXPECT_EQ(box->maximum(), 635.0);
}

// ApplyUserLayout replaces the catalogue layout with the edited values and names it USER DEFINED.
// The expected value is a default-constructed TLabelLayout with only the user fields set, so the
// art name and both half offsets must be cleared. UserValuesFromLayout reads back exactly the
// values applied, so the two functions round trip.
TEST(EdittplResult, AUserLayoutDropsTheCatalogueFields)
{
    TLabelLayout l = DefaultLayout();
    l.ArtName = QStringLiteral("AV5196.BMP");
    l.RightHalfOffset = 0.25;
    l.LowerHalfOffset = 0.5;
    UserLayoutValues v = Valid();
    v.TopMargin = 0.25f;
    v.LeftMargin = 0.125f;
    v.PaperSize = QStringLiteral("A4L");
    v.LabelShape = QStringLiteral("EL");
    ApplyUserLayout(l, v);

    TLabelLayout expected;
    expected.LayoutName = QStringLiteral("USER DEFINED");
    expected.LabelHeight = 1;
    expected.LabelWidth = 2;
    expected.NumAcross = 2;
    expected.NumDown = 2;
    expected.TopMargin = 0.25;
    expected.LeftMargin = 0.125;
    expected.HorzPitch = 2.5;
    expected.VertPitch = 1.5;
    expected.PageWidth = 8.5;
    expected.PageHeight = 11;
    expected.PaperSize = QStringLiteral("A4L");
    expected.LabelShape = QStringLiteral("EL");
    EXPECT_EQ(l, expected);
    EXPECT_EQ(UserValuesFromLayout(expected), v);
}

// --- The dialog ---

class UserEditTest : public ::testing::Test {
protected:
    // Every message the dialog shows during one test is recorded here instead of displayed.
    // Uninstalling in TearDown leaves no pointer to this fixture's recorder once the fixture is
    // destroyed.
    void SetUp() override { Messages::Install(&messages); }
    void TearDown() override { Messages::Install(nullptr); }

    // Get looks up a child widget by object name. A missing widget is recorded as a test failure
    // through EXPECT_NE, which lets the test continue, so the returned pointer can still be null.
    template <class T>
    static T *Get(QWidget &d, const char *name)
    {
        T *w = d.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QString Text(TUserEditLabelLayout &d, const char *name) { return Get<TNumberBox>(d, name)->text(); }
    // Open loads the default layout and picks the stored unit before showing the dialog. It then
    // processes events so that whatever the dialog does when first shown has run before a test
    // reads the boxes.
    static void Open(TUserEditLabelLayout &d, bool mm)
    {
        d.SetValues(UserValuesFromLayout(DefaultLayout()));
        d.SetUseMM(mm);
        d.show();
        QCoreApplication::processEvents();
    }
    // Clicking the button goes through the same handler as a user's click, so validation messages
    // and acceptance behave as they do in use.
    static void Ok(TUserEditLabelLayout &d) { Get<QPushButton>(d, "OkButton")->click(); }

    RecordingMessages messages;
};

// Lengths appear with at most three decimals and no trailing zeros: 0.188 and 2.765 as stored, and
// 0.5 rather than 0.500. The spins hold 1 to 10 across and up to 30 down. Pressing Ok with no
// edits accepts and returns the same single-precision values, plus the paper and shape codes
// matching combo index 0.
TEST_F(UserEditTest, FirstActivationShowsTheLayoutInInches)
{
    TUserEditLabelLayout d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("User Defined Label Layout"));
    Open(d, false);
    const std::pair<const char *, const char *> shown[] = {
        {"LabelHeightEdit", "1"}, {"LabelWidthEdit", "2.65"}, {"TopMarginEdit", "0.5"},
        {"LeftMarginEdit", "0.188"}, {"HorzPitchEdit", "2.765"}, {"VertPitchEdit", "1.01"},
        {"PageWidthEdit", "8.5"}, {"PageHeightEdit", "11"}};
    for (const auto &[name, text] : shown)
        EXPECT_EQ(Text(d, name), QString::fromLatin1(text)) << name;
    EXPECT_EQ(Get<QSpinBox>(d, "NumAcrossSpin")->value(), 3);
    EXPECT_EQ(Get<QSpinBox>(d, "NumDownSpin")->value(), 10);
    EXPECT_EQ(Get<QComboBox>(d, "LabelShapeCombo")->currentIndex(), 0);
    EXPECT_EQ(Get<QComboBox>(d, "PaperSizeCombo")->currentIndex(), 0);
    EXPECT_EQ(Get<QSpinBox>(d, "NumAcrossSpin")->maximum(), 10);
    EXPECT_EQ(Get<QSpinBox>(d, "NumDownSpin")->maximum(), 30);
    EXPECT_TRUE(Get<QRadioButton>(d, "UseInchesRadio")->isChecked());

    Ok(d);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const UserLayoutValues r = d.Result();
    EXPECT_FLOAT_EQ(r.LabelWidth, 2.65f);
    EXPECT_FLOAT_EQ(r.LeftMargin, 0.188f);
    EXPECT_EQ(r.PaperSize, QStringLiteral("LTR"));
    EXPECT_EQ(r.LabelShape, QStringLiteral("RR"));
}

// SetValues selects the combos from the incoming codes (A5 at index 4, SR at index 1) but keeps
// the page size that came with the layout, still 8.5 wide. Only a later change of the paper combo
// writes that paper's inches into the page boxes, here A4 portrait at 8.27 × 11.69.
TEST_F(UserEditTest, PaperAndShapeOfTheIncomingLayoutLeaveThePageSizeAlone)
{
    TUserEditLabelLayout d;
    UserLayoutValues v = UserValuesFromLayout(DefaultLayout());
    v.PaperSize = QStringLiteral("A5");
    v.LabelShape = QStringLiteral("SR");
    d.SetValues(v);
    d.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(Get<QComboBox>(d, "PaperSizeCombo")->currentIndex(), 4);
    EXPECT_EQ(Get<QComboBox>(d, "LabelShapeCombo")->currentIndex(), 1);
    EXPECT_EQ(Text(d, "PageWidthEdit"), QStringLiteral("8.5"));
    Get<QComboBox>(d, "PaperSizeCombo")->setCurrentIndex(2);
    EXPECT_EQ(Text(d, "PageWidthEdit"), QStringLiteral("8.27"));
    EXPECT_EQ(Text(d, "PageHeightEdit"), QStringLiteral("11.69"));
}

// In millimetres each default length is shown as inches × 25.4 to two decimals: 2.65 in becomes
// 67.31, and 0.188 in (4.7752 mm) is shown as 4.78. Switching to inches gives back exactly the
// incoming values, so the conversion does not start from the rounded millimetre text. Switching
// back shows 4.78 again.
TEST_F(UserEditTest, SwitchingUnitsConvertsEveryLengthAndBack)
{
    TUserEditLabelLayout d;
    Open(d, true);
    EXPECT_TRUE(d.DisplayMM());
    const std::pair<const char *, const char *> mm[] = {
        {"LabelHeightEdit", "25.4"}, {"LabelWidthEdit", "67.31"}, {"TopMarginEdit", "12.7"},
        {"LeftMarginEdit", "4.78"},  {"HorzPitchEdit", "70.23"},  {"VertPitchEdit", "25.65"},
        {"PageWidthEdit", "215.9"},  {"PageHeightEdit", "279.4"}};
    for (const auto &[name, text] : mm)
        EXPECT_EQ(Text(d, name), QString::fromLatin1(text)) << name;

    Get<QRadioButton>(d, "UseInchesRadio")->click();
    EXPECT_FALSE(d.DisplayMM());
    EXPECT_FALSE(d.UseMM());
    EXPECT_EQ(d.CurrentValues(), UserValuesFromLayout(DefaultLayout()));
    Get<QRadioButton>(d, "UseMMRadio")->click();
    EXPECT_EQ(Text(d, "LeftMarginEdit"), QStringLiteral("4.78"));
}

// Index 3 is A4 landscape, 11.69 × 8.27 in. After Ok, the result holds those inches and the code
// A4L, even though the boxes showed only two-decimal millimetres.
TEST_F(UserEditTest, A4LandscapeInMillimetres)
{
    TUserEditLabelLayout d;
    Open(d, true);
    Get<QComboBox>(d, "PaperSizeCombo")->setCurrentIndex(3);
    // 296.926 × 210.058 mm, shown to two decimals
    EXPECT_EQ(Text(d, "PageWidthEdit"), QStringLiteral("296.93"));
    EXPECT_EQ(Text(d, "PageHeightEdit"), QStringLiteral("210.06"));
    Ok(d);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(d.Result().PageWidth, 11.69f);
    EXPECT_FLOAT_EQ(d.Result().PageHeight, 8.27f);
    EXPECT_EQ(d.Result().PaperSize, QStringLiteral("A4L"));
}

// 7 mm rounds to 0.276 in, below the 0.3 minimum, so Ok shows the height message, leaves the
// dialog open and does not accept. 8 mm rounds to 0.315 and passes. The untouched lengths come
// back as 2.65 and 0.188, and only one message was shown in the whole test.
TEST_F(UserEditTest, SevenMillimetresHighIsRefusedEightPass)
{
    TUserEditLabelLayout d;
    Open(d, true);
    Get<TNumberBox>(d, "LabelHeightEdit")->setValue(7);
    Ok(d);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Label Height must be at least .3 inches (or 7mm)")});
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.result(), QDialog::Accepted);

    Get<TNumberBox>(d, "LabelHeightEdit")->setValue(8);
    Ok(d);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(d.Result().LabelHeight, 0.315f);
    EXPECT_FLOAT_EQ(d.Result().LabelWidth, 2.65f); // 67.31 mm
    EXPECT_FLOAT_EQ(d.Result().LeftMargin, 0.188f);
    EXPECT_EQ(messages.texts.size(), 1);
}

TEST_F(UserEditTest, LeavingTheLabelSizeWidensAShorterPitch)
{
    TUserEditLabelLayout d;
    Open(d, false);
    auto *width = Get<TNumberBox>(d, "LabelWidthEdit");
    auto *height = Get<TNumberBox>(d, "LabelHeightEdit");
    width->setValue(3);
    d.LabelWidthExit();
    EXPECT_EQ(Text(d, "HorzPitchEdit"), QStringLiteral("3"));
    height->setValue(0.9);
    d.LabelHeightExit();
    EXPECT_EQ(Text(d, "VertPitchEdit"), QStringLiteral("1.01")); // a larger pitch stays

    // Ok leaves the box being edited first
    d.activateWindow();
    // With ten rows, a height of 1.5 over the 1.01 pitch would fail the vertical pitch rule.
    // Accepting it with pitch 1.5 shows that Ok runs the focused box's exit handling before it
    // validates.
    height->setFocus();
    height->setValue(1.5);
    Ok(d);
    ASSERT_EQ(d.result(), QDialog::Accepted) << messages.texts.join('|').toStdString();
    EXPECT_FLOAT_EQ(d.Result().VertPitch, 1.5f);
    EXPECT_FLOAT_EQ(d.Result().HorzPitch, 3.0f);
}

// UseMM is set to true in the settings file, so the dialog must open in millimetres.
// GetUserDefinedLayout runs the dialog modally, so the zero-delay timer fires inside its event
// loop and drives it. On Ok, the layout takes the user name, and its art name and category are
// emptied. The unit picked (inches) is written back, while other keys such as Show Hints keep
// their values.
TEST_F(UserEditTest, GetUserDefinedLayoutKeepsTheUnitInTheSettings)
{
    QTemporaryDir home;
    SetHomeDir(home.path());
    {
        IniFile ini(home.filePath(QStringLiteral("QM.INI")));
        ini.WriteBool(QStringLiteral("User"), QStringLiteral("UseMM"), true);
        ini.WriteString(QStringLiteral("Misc"), QStringLiteral("Show Hints"), QStringLiteral("0"));
        ASSERT_TRUE(ini.UpdateFile());
    }
    TLabelLayout layout = DefaultLayout();
    layout.ArtName = QStringLiteral("AV5196.BMP");
    bool startedInMM = false;
    // An ASSERT inside the lambda returns only from the lambda, not from the test. A missing
    // dialog therefore shows up as a failure here plus the checks that follow.
    QTimer::singleShot(0, [&startedInMM] {
        auto *d = qobject_cast<TUserEditLabelLayout *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        startedInMM = d->DisplayMM();
        d->findChild<QRadioButton *>(QStringLiteral("UseInchesRadio"))->click();
        d->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
    });
    EXPECT_TRUE(GetUserDefinedLayout(nullptr, layout));
    EXPECT_TRUE(startedInMM);
    EXPECT_EQ(layout.LayoutName, QStringLiteral("USER DEFINED"));
    EXPECT_TRUE(layout.ArtName.isEmpty());
    EXPECT_TRUE(layout.Category.isEmpty());
    EXPECT_FLOAT_EQ(static_cast<float>(layout.LabelWidth), 2.65f);
    {
        const IniFile ini(home.filePath(QStringLiteral("QM.INI")));
        EXPECT_FALSE(ini.ReadBool(QStringLiteral("User"), QStringLiteral("UseMM"), true));
        EXPECT_EQ(ini.ReadString(QStringLiteral("Misc"), QStringLiteral("Show Hints"), QString()), QStringLiteral("0"));
    }

    // Cancel changes nothing but still stores the unit
    const TLabelLayout before = layout;
    // Cancel makes GetUserDefinedLayout return false and leaves the layout equal to what it was.
    // The millimetre choice made before cancelling is still stored in the settings.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<TUserEditLabelLayout *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->findChild<QRadioButton *>(QStringLiteral("UseMMRadio"))->click();
        d->findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
    });
    EXPECT_FALSE(GetUserDefinedLayout(nullptr, layout));
    EXPECT_EQ(layout, before);
    EXPECT_TRUE(IniFile(home.filePath(QStringLiteral("QM.INI"))).ReadBool(QStringLiteral("User"),
                                                                          QStringLiteral("UseMM"), false));
    // The home directory is reset before the temporary directory behind it is removed at the end
    // of the scope.
    SetHomeDir(QString());
}

// Switching units converts from each value as typed, not from the rounded text shown. 15 mm shows
// as 0.591 in, yet after three round trips every typed millimetre value comes back exactly. A
// value typed in inches (0.6) becomes 15.24 mm. On Ok each millimetre value becomes inches rounded
// to three decimals: 4.5 mm is 0.17717, giving 0.177, and 15.24 mm gives exactly 0.6.
TEST_F(UserEditTest, SwitchingUnitsConvertsFromTheLengthAsEntered)
{
    TUserEditLabelLayout d;
    Open(d, true);
    // typed in millimetres, then inches and back, three times over: no drift from the rounded display
    const std::pair<const char *, double> typed[] = {
        {"LabelHeightEdit", 15}, {"LabelWidthEdit", 67.3}, {"TopMarginEdit", 4.5}, {"HorzPitchEdit", 70.01}};
    for (const auto &[name, mm] : typed)
        Get<TNumberBox>(d, name)->setValue(mm);
    for (int round = 0; round < 3; ++round) {
        Get<QRadioButton>(d, "UseInchesRadio")->click();
        EXPECT_EQ(Text(d, "LabelHeightEdit"), QStringLiteral("0.591"));
        Get<QRadioButton>(d, "UseMMRadio")->click();
        for (const auto &[name, mm] : typed)
            EXPECT_EQ(Get<TNumberBox>(d, name)->value(), mm) << name << " round " << round;
    }
    // a value typed while inches are shown is converted from what was typed
    Get<QRadioButton>(d, "UseInchesRadio")->click();
    Get<TNumberBox>(d, "LabelHeightEdit")->setValue(0.6);
    Get<QRadioButton>(d, "UseMMRadio")->click();
    EXPECT_EQ(Text(d, "LabelHeightEdit"), QStringLiteral("15.24"));
    // Ok still takes millimetres rounded to three decimals of an inch
    Ok(d);
    ASSERT_EQ(d.result(), QDialog::Accepted) << messages.texts.join('|').toStdString();
    EXPECT_FLOAT_EQ(d.Result().LabelHeight, 0.6f);
    EXPECT_FLOAT_EQ(d.Result().TopMargin, 0.177f);
}

// The count of 16 across is more than the spin's maximum of 10, so the spin shows 10. The
// LimitsNote label explains this, and Ok returns the layout with only NumAcross lowered.
TEST_F(UserEditTest, ASheetBeyondTheEditorIsShownAsFarAsItGoesWithANote)
{
    // Avery 89101: sixteen spine inserts across one row
    UserLayoutValues spines = Valid();
    spines.NumAcross = 16;
    spines.NumDown = 1;
    spines.LabelWidth = 0.5f;
    spines.LabelHeight = 11;
    spines.HorzPitch = 0.5f;
    spines.VertPitch = 11;
    {
        TUserEditLabelLayout d;
        d.SetValues(spines);
        d.show();
        QCoreApplication::processEvents();
        auto *note = Get<QLabel>(d, "LimitsNote");
        EXPECT_TRUE(note->isVisible());
        EXPECT_TRUE(note->text().contains(QStringLiteral("16 labels across: the editor holds 1 to 10, so it shows 10.")))
            << note->text().toStdString();
        EXPECT_EQ(Get<QSpinBox>(d, "NumAcrossSpin")->value(), 10);
        Ok(d);
        ASSERT_EQ(d.result(), QDialog::Accepted) << messages.texts.join('|').toStdString();
        UserLayoutValues expected = spines;
        expected.NumAcross = 10; // the rest is kept as it was
        EXPECT_EQ(d.Result(), expected);
    }
    // CD spine labels narrower than half an inch: kept in the box, named in the note, refused by Ok as ever
    UserLayoutValues narrow = Valid();
    // A width under the 0.5 in minimum is kept as it is (shown rounded as 0.219), but the note
    // names it and Ok refuses it with the usual width message. UserLayoutLimits prints the width
    // in full, 0.21875.
    narrow.LabelWidth = 0.21875f;
    narrow.LabelHeight = 4.6875f;
    narrow.VertPitch = 5;
    {
        TUserEditLabelLayout d;
        d.SetValues(narrow);
        d.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(UserLayoutLimits(narrow), QStringList{QStringLiteral(
                      "Labels 0.21875 inch wide: the editor needs a Label Width of at least .5 inch (or 13mm).")});
        EXPECT_TRUE(Get<QLabel>(d, "LimitsNote")->isVisible());
        EXPECT_EQ(Text(d, "LabelWidthEdit"), QStringLiteral("0.219"));
        Ok(d);
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(messages.texts.last(), QStringLiteral("Label Width must be at least .5 inch (or 13mm)"));
    }
    // lengths beyond the boxes are brought to their largest value and said so; a layout the editor holds gets
    // no note
    UserLayoutValues wide = Valid();
    // HeldUserValues clamps a 40 in page width to the box maximum of 25, and UserLayoutLimits
    // gives one line describing it. A layout within every range gives no lines, so the note stays
    // hidden.
    wide.PageWidth = 40;
    EXPECT_EQ(HeldUserValues(wide).PageWidth, 25.0f);
    EXPECT_EQ(UserLayoutLimits(wide),
              QStringList{QStringLiteral("Page Width of 40 inches: the editor holds 0 to 25 inches, so it shows 25.")});
    EXPECT_TRUE(UserLayoutLimits(Valid()).isEmpty());
    TUserEditLabelLayout d;
    Open(d, false);
    EXPECT_FALSE(Get<QLabel>(d, "LimitsNote")->isVisible());
}
