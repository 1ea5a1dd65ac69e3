// Tests of TGetCounter, the counter settings dialog.
#include "dialogs/Kgetctr.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <climits>

namespace qm {
namespace {

TEST(TGetCounter, ControlsAndCaptions)
{
    TGetCounter dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Counter"));
    EXPECT_EQ(dialog.HelpTopic(), 40006);
    for (const char *name : {"StartingNumber", "RepeatFor", "LeadingZeros"})
        EXPECT_NE(dialog.findChild<QSpinBox *>(QLatin1String(name)), nullptr) << name;
    for (const char *name : {"TextBefore", "TextAfter"})
        EXPECT_NE(dialog.findChild<QLineEdit *>(QLatin1String(name)), nullptr) << name;
    QStringList captions;
    for (const auto *label : dialog.findChildren<QLabel *>())
        captions << label->text();
    for (const char *caption : {"Starting Number", "Repeat number for #of  labels?", "Text  before", "Text after",
             "Leading zeros to ", "digits"})
        EXPECT_TRUE(captions.contains(QLatin1String(caption))) << caption;
}

// Each case writes a value into one spin box and reads back what it kept. RepeatFor holds 1 to
// 999, so 0 becomes 1 and 1000 becomes 999. LeadingZeros holds 0 to 9, so -1 becomes 0 and 10
// becomes 9. StartingNumber takes the whole int range.
TEST(TGetCounter, SpinnersKeepTheirLimits)
{
    TGetCounter dialog;
    auto *start = dialog.findChild<QSpinBox *>(QStringLiteral("StartingNumber"));
    auto *repeat = dialog.findChild<QSpinBox *>(QStringLiteral("RepeatFor"));
    auto *zeros = dialog.findChild<QSpinBox *>(QStringLiteral("LeadingZeros"));
    // One row per check: the box, the value written into it, and the value the box must hold
    // afterwards.
    struct Case {
        QSpinBox *box;
        int set;
        int held;
    } cases[] = {
        {repeat, 0, 1}, {repeat, 1, 1}, {repeat, 999, 999}, {repeat, 1000, 999},
        {zeros, -1, 0}, {zeros, 9, 9}, {zeros, 10, 9},
        {start, INT_MIN, INT_MIN}, {start, INT_MAX, INT_MAX}, // no limits of its own
    };
    for (const auto &c : cases) {
        c.box->setValue(c.set);
        EXPECT_EQ(c.box->value(), c.held) << c.box->objectName().toStdString() << " " << c.set;
    }
    // The static clamps apply the same limits without a widget: -5 rises to the repeat minimum of
    // 1, and 255 falls to the zeros maximum of 9.
    EXPECT_EQ(TGetCounter::ClampRepeat(-5), 1);
    EXPECT_EQ(TGetCounter::ClampZeros(255), 9);
}

// SetSettings must clamp what it is given. A repeat of 0 reads back as 1 and 12 leading zeros as
// 9, while a start of 1000 and both texts pass unchanged.
TEST(TGetCounter, PresetAndReadBack)
{
    TGetCounter dialog;
    dialog.SetSettings({1000, 0, QStringLiteral("No. "), QStringLiteral(" kg"), 12}); // out-of-range values from a file
    EXPECT_EQ(dialog.Settings(), (CounterSettings{1000, 1, QStringLiteral("No. "), QStringLiteral(" kg"), 9}));

    // The controls are edited directly before Ok. Settings after acceptance then reflects them,
    // including a negative start and an empty "before" text, while the untouched "after" text
    // keeps its preset.
    dialog.findChild<QSpinBox *>(QStringLiteral("StartingNumber"))->setValue(-20);
    dialog.findChild<QSpinBox *>(QStringLiteral("RepeatFor"))->setValue(4);
    dialog.findChild<QLineEdit *>(QStringLiteral("TextBefore"))->setText(QString());
    dialog.findChild<QSpinBox *>(QStringLiteral("LeadingZeros"))->setValue(3);
    // Only the repeat and zeros values need to stay inside the limits checked above; 4 and 3 do.
    dialog.findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Settings(), (CounterSettings{-20, 4, QString(), QStringLiteral(" kg"), 3}));
}

} // namespace
} // namespace qm
