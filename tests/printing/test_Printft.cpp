// Tests of the printer fine-tuning dialog: spin directions, range, texts, Default, Ok and Cancel.
#include "printing/Printft.h"

#include "PrintFixture.h"
#include "platform/Home.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace qm;

namespace {

// Gives each test its own temporary home, so SaveFineTune and LoadFineTune work on a fresh
// settings file.
class FineTuneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        SetHomeDir(home.path());
    }
    void TearDown() override { SetHomeDir(QString()); }
    QTemporaryDir home;
};

} // namespace

TEST(FineTuneText, ValuesReadAsThirtySecondsOfAnInch)
{
    // Values are 32nds of an inch: positive values increase, negative values decrease and zero
    // reads "None".
    EXPECT_EQ(TPrintFineTune::ValueText(0), "None");
    EXPECT_EQ(TPrintFineTune::ValueText(1), "Increase by 1/32\"");
    EXPECT_EQ(TPrintFineTune::ValueText(8), "Increase by 8/32\"");
    EXPECT_EQ(TPrintFineTune::ValueText(-3), "Decrease by 3/32\"");
    EXPECT_EQ(TPrintFineTune::ValueText(-8), "Decrease by 8/32\"");
}

TEST_F(FineTuneTest, TheDownHalfAddsAndStopsAtEight)
{
    TFineTune values;
    TPrintFineTune dialog(values);
    auto *down = dialog.findChild<QToolButton *>("TopMarginSpinDown");
    ASSERT_NE(down, nullptr);
    // The down half adds 1 per click, reaching 8 after eight clicks; the ninth click leaves both
    // the value and the text at 8.
    for (int i = 0; i < 8; ++i)
        down->click();
    EXPECT_EQ(dialog.Shown(TPrintFineTune::nTopMargin), "Increase by 8/32\"");
    down->click();
    EXPECT_EQ(dialog.Working().TopMarginNudge, 8);
    EXPECT_EQ(dialog.Shown(TPrintFineTune::nTopMargin), "Increase by 8/32\"");
}

TEST_F(FineTuneTest, TheUpHalfSubtractsAndStopsAtMinusEight)
{
    // Fields are in the order top margin, left margin, vertical spacing, horizontal spacing, so
    // vertical spacing starts at -6 here.
    TFineTune values{0, 0, -6, 0};
    TPrintFineTune dialog(values);
    auto *up = dialog.findChild<QToolButton *>("VerticalSpacingSpinUp");
    ASSERT_NE(up, nullptr);
    // -6 reaches -8 after two clicks, and the other three clicks are held at the limit.
    for (int i = 0; i < 5; ++i)
        up->click();
    EXPECT_EQ(dialog.Working().VerticalSpacing, -8);
    EXPECT_EQ(dialog.Shown(TPrintFineTune::nVerticalSpacing), "Decrease by 8/32\"");
    // Spinning one field leaves the others at their values.
    EXPECT_EQ(dialog.Shown(TPrintFineTune::nTopMargin), "None");
}

TEST_F(FineTuneTest, DefaultThenCancelKeepsTheStoredValues)
{
    TFineTune values{3, -2, 1, 4};
    ASSERT_TRUE(SaveFineTune(values));
    TPrintFineTune dialog(values);
    // Default clears only the dialog's working copy to all zeros.
    dialog.findChild<QPushButton *>("DefaultButton")->click();
    EXPECT_EQ(dialog.Working(), TFineTune{});
    EXPECT_EQ(dialog.Shown(TPrintFineTune::nHorizontalSpacing), "None");
    dialog.findChild<QPushButton *>("CancelButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // After Cancel, both the caller's values and the saved settings keep what was there before.
    EXPECT_EQ(values, (TFineTune{3, -2, 1, 4}));
    EXPECT_EQ(LoadFineTune(), (TFineTune{3, -2, 1, 4}));
}

TEST_F(FineTuneTest, OkStoresTheValuesAndWritesTheSettings)
{
    TFineTune values{0, 0, 0, 0};
    TPrintFineTune dialog(values);
    dialog.findChild<QToolButton *>("LeftMarginSpinUp")->click();
    dialog.findChild<QToolButton *>("HorizontalSpacingSpinDown")->click();
    dialog.findChild<QToolButton *>("HorizontalSpacingSpinDown")->click();
    dialog.findChild<QPushButton *>("OkButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // One up click on the left margin gives -1, and two down clicks on horizontal spacing give 2;
    // Ok copies these to the caller and saves them.
    EXPECT_EQ(values, (TFineTune{0, -1, 0, 2}));
    EXPECT_EQ(LoadFineTune(), (TFineTune{0, -1, 0, 2}));
}
