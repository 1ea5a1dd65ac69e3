// Tests of the "Barcode Properties" dialog: the controls show and edit the barcode, the reason for invalid data
// shows under the data, Ok is refused while the data does not encode, and an unknown symbology is kept.
#include "dialogs/Kbarcodeprop.h"

#include "MessageRecorder.h"
#include "dialogs/DialogFrame.h"
#include "objects/Kpbarcode.h"
#include "platform/Fonts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace qm {
namespace {

class BarcodePropertiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenPPI(96);
        Messages::Install(&messages);
    }
    void TearDown() override { Messages::Install(nullptr); }
    template <class T>
    T *Find(const char *name)
    {
        auto *w = dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    RecordingMessages messages;
    TBarcodeProperties dialog;
};

TEST_F(BarcodePropertiesTest, ControlsEditThePreviewAndShowWhyDataDoesNotEncode)
{
    dialog.Preview().SetSymbology(QStringLiteral("EAN-13"));
    dialog.Preview().SetData(QStringLiteral("4006381333931"));
    dialog.Activate();
    EXPECT_EQ(Find<QComboBox>("SymbologyBox")->currentData().toString(), "EAN-13");
    EXPECT_EQ(Find<QLineEdit>("DataEdit")->text(), "4006381333931");
    EXPECT_TRUE(Find<QLabel>("ErrorLabel")->text().isEmpty());
    EXPECT_TRUE(Find<QLabel>("DescriptionLabel")->text().startsWith(QLatin1String("EAN-13")));

    // a letter and then a wrong check digit: the reason shows under the data, and Ok is refused
    Find<QLineEdit>("DataEdit")->setText(QStringLiteral("40063813339A1"));
    EXPECT_EQ(Find<QLabel>("ErrorLabel")->text(), "EAN-13 takes digits only");
    Find<QLineEdit>("DataEdit")->setText(QStringLiteral("4006381333932"));
    EXPECT_TRUE(Find<QLabel>("ErrorLabel")->text().contains(QLatin1String("check digit")));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QLatin1String("The barcode cannot be made: ")));

    // serial numbers take over from the data
    Find<QCheckBox>("SerialCheck")->setChecked(true);
    Find<QComboBox>("SymbologyBox")->setCurrentIndex(Find<QComboBox>("SymbologyBox")->findData(QStringLiteral("Code128")));
    Find<QLineEdit>("SerialPrefixEdit")->setText(QStringLiteral("SN"));
    Find<QSpinBox>("SerialZerosEdit")->setValue(4);
    Find<QSpinBox>("SerialStartEdit")->setValue(7);
    EXPECT_FALSE(Find<QLineEdit>("DataEdit")->isEnabled());
    EXPECT_EQ(dialog.Preview().CurrentData(), "SN0007");
    EXPECT_TRUE(Find<QLabel>("ErrorLabel")->text().isEmpty());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(BarcodePropertiesTest, MergeFieldsAreInsertedWhereMeantAndJudgedRecordByRecord)
{
    dialog.Preview().SetSymbology(QStringLiteral("EAN-13"));
    dialog.Preview().SetData(QStringLiteral("4006381333931"));
    dialog.Activate();
    dialog.SetMergeFields({QStringLiteral("EAN"), QStringLiteral("Lot")});
    dialog.show();
    QApplication::setActiveWindow(&dialog); // focus moves only in the active window
    QApplication::processEvents();
    TInsertFieldButton *button = dialog.InsertFieldButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    const auto choose = [&](const QString &field) {
        for (QAction *a : button->menu()->actions())
            if (a->text() == field)
                a->trigger();
    };

    // a field as the whole data of a digits-only symbology: no error, Ok taken; each record is judged as it prints
    Find<QLineEdit>("DataEdit")->clear();
    choose(QStringLiteral("EAN"));
    EXPECT_EQ(Find<QLineEdit>("DataEdit")->text(), "${EAN}");
    EXPECT_TRUE(dialog.ErrorText().isEmpty());
    EXPECT_TRUE(Find<QLabel>("ErrorLabel")->text().contains(QLatin1String("each record")));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.texts.isEmpty());
    dialog.show(); // Ok closed it
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();

    // with serial numbers a field goes into the prefix, or into the suffix when that was typed in last
    Find<QComboBox>("SymbologyBox")->setCurrentIndex(Find<QComboBox>("SymbologyBox")->findData(QStringLiteral("Code128")));
    Find<QCheckBox>("SerialCheck")->setChecked(true);
    choose(QStringLiteral("Lot"));
    EXPECT_EQ(Find<QLineEdit>("SerialPrefixEdit")->text(), "${Lot}");
    Find<QLineEdit>("SerialSuffixEdit")->setFocus();
    QApplication::processEvents();
    choose(QStringLiteral("EAN"));
    EXPECT_EQ(Find<QLineEdit>("SerialSuffixEdit")->text(), "${EAN}");
    EXPECT_EQ(Find<QLineEdit>("SerialPrefixEdit")->text(), "${Lot}");
    EXPECT_EQ(dialog.Preview().SerialSuffix(), "${EAN}");

    // without fields, data that does not encode is still refused
    Find<QCheckBox>("SerialCheck")->setChecked(false);
    Find<QComboBox>("SymbologyBox")->setCurrentIndex(Find<QComboBox>("SymbologyBox")->findData(QStringLiteral("EAN-13")));
    Find<QLineEdit>("DataEdit")->setText(QStringLiteral("EAN"));
    EXPECT_EQ(Find<QLabel>("ErrorLabel")->text(), "EAN-13 takes digits only");
    dialog.hide();
}

TEST_F(BarcodePropertiesTest, AnUnknownSymbologyIsKeptAndShownAsSuch)
{
    dialog.Preview().SetSymbology(QStringLiteral("Klingon-7"));
    dialog.Activate();
    auto *box = Find<QComboBox>("SymbologyBox");
    EXPECT_EQ(box->currentData().toString(), "Klingon-7");
    EXPECT_EQ(box->currentText(), "Unknown: Klingon-7");
    EXPECT_EQ(Find<QLabel>("ErrorLabel")->text(), "Unknown symbology \"Klingon-7\"");
    // libzint's whole list follows the named symbologies
    EXPECT_GE(box->findData(QStringLiteral("58")), 15);
}

} // namespace
} // namespace qm
