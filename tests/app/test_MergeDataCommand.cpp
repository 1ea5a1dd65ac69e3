// Tests of the main window's File ▸ Merge Data... command: the dialog's choice becomes the design's merge source,
// the text dialogs offer its fields, and a saved design whose data file has gone still opens and says so.
#include "app/Main.h"

#include "MessageRecorder.h"
#include "dialogs/DialogEditors.h"
#include "dialogs/MergeDataDialog.h"
#include "objects/Klshapes.h"
#include "platform/Editors.h"
#include "platform/Fonts.h"
#include "platform/Home.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace qm;

namespace {

class MergeDataCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenPPI(96);
        ASSERT_TRUE(home.isValid());
        SetHomeDir(home.path());
        Messages::Install(&messages);
        QFile csv(Path("people.csv"));
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
        csv.write("Name,Street,City\nAnna,1 Main St,Bern\nBen,2 Oak Rd,Basel\nCleo,3 Elm,Chur\n");
    }
    void TearDown() override
    {
        window.reset();
        Messages::Install(nullptr);
        Editors::Install(nullptr);
        SetHomeDir(QString());
        SetScreenPPI(0);
    }
    TQMMainScreen &Open()
    {
        window = std::make_unique<TQMMainScreen>();
        window->FileChooser = [this](const FileRequest &) { return choices.isEmpty() ? QString() : choices.takeFirst(); };
        window->FirstActivation();
        return *window;
    }
    QString Path(const QString &name) const { return QDir(home.path()).filePath(name); }
    // The fields the text dialogs offer now.
    static QStringList OfferedFields()
    {
        auto *editors = dynamic_cast<DialogEditors *>(&Editors::Get());
        return editors ? editors->MergeFields() : QStringList{"(no dialog editors)"};
    }
    // Runs File ▸ Merge Data... with the dialog driven by `drive`, which answers the dialog's result.
    void MergeData(const std::function<int(TMergeDataDialog &)> &drive)
    {
        window->MergeDataRunner = drive;
        window->MergeDataAction()->trigger();
    }

    QTemporaryDir home;
    RecordingMessages messages;
    std::unique_ptr<TQMMainScreen> window;
    QStringList choices;
};

TEST_F(MergeDataCommandTest, TheChosenSourceMarksTheDesignChangedAndOffersItsFields)
{
    TQMMainScreen &w = Open();
    ASSERT_NE(w.MergeDataAction(), nullptr);
    EXPECT_TRUE(w.MergeDataAction()->isEnabled());
    EXPECT_TRUE(w.FileMenu()->actions().contains(w.MergeDataAction()));
    EXPECT_TRUE(OfferedFields().isEmpty());

    // Cancel changes nothing
    MergeData([&](TMergeDataDialog &d) {
        d.SetDataFile(Path("people.csv"));
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(w.MergeSource().IsSet());
    EXPECT_FALSE(w.Modified());

    MergeData([&](TMergeDataDialog &d) {
        EXPECT_EQ(d.parentWidget(), &w);
        d.SetDataFile(Path("people.csv"));
        d.findChild<QRadioButton *>("RecordRange")->click();
        d.findChild<QSpinBox *>("RangeFirst")->setValue(2);
        d.OkButton()->click();
        return d.result();
    });
    ASSERT_TRUE(w.MergeSource().IsSet());
    EXPECT_EQ(MergeDataPath(w.MergeSource(), w.FileName()), Path("people.csv"));
    EXPECT_EQ(w.MergeSource().Selection, TMergeSelection::Range);
    EXPECT_EQ(w.MergeSource().RangeFirst, 2);
    EXPECT_EQ(w.MergeSource().RangeLast, 3);
    EXPECT_TRUE(w.Modified());
    EXPECT_TRUE(w.SaveButton()->isVisible());
    EXPECT_EQ(OfferedFields(), (QStringList{"Name", "Street", "City"}));

    // Ok without a change leaves the saved design as it was
    ASSERT_TRUE(w.SaveLabelFile(Path("letters.QM")));
    w.SetChangesMade(false);
    MergeData([](TMergeDataDialog &d) {
        EXPECT_EQ(d.Table().RecordCount(), 3);
        d.OkButton()->click();
        return d.result();
    });
    EXPECT_FALSE(w.Modified());

    // Remove takes the merge data away, and with it the fields
    MergeData([](TMergeDataDialog &d) {
        d.RemoveClick();
        d.OkButton()->click();
        return d.result();
    });
    EXPECT_FALSE(w.MergeSource().IsSet());
    EXPECT_TRUE(w.Modified());
    EXPECT_TRUE(OfferedFields().isEmpty());
}

TEST_F(MergeDataCommandTest, ADesignWhoseDataFileIsGoneOpensAndSaysSo)
{
    TQMMainScreen &w = Open();
    auto *shape = new TKLabelShapes(&w);
    shape->BuildPopupMenu();
    w.LabelPanel().PlaceNewObject(shape, {10, 10, 60, 40});
    MergeData([&](TMergeDataDialog &d) {
        d.SetDataFile(Path("people.csv"));
        d.OkButton()->click();
        return d.result();
    });
    choices << Path("letters.QM");
    w.mnuSaveAsClick();
    ASSERT_FALSE(w.Modified());

    // reopened with its data: the fields are offered again, and nothing is said
    window.reset();
    Open();
    ASSERT_EQ(window->FileName(), Path("letters.QM"));
    EXPECT_TRUE(window->MergeSource().IsSet());
    EXPECT_EQ(OfferedFields(), (QStringList{"Name", "Street", "City"}));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();

    // the data file has gone: the design opens all the same, keeps its source and says which file is missing
    window.reset();
    ASSERT_TRUE(QFile::remove(Path("people.csv")));
    Open();
    EXPECT_EQ(window->FileName(), Path("letters.QM"));
    EXPECT_EQ(window->LabelPanel().Objects().size(), 1);
    EXPECT_TRUE(window->MergeSource().IsSet());
    EXPECT_FALSE(window->Modified());
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QDir::toNativeSeparators(Path("people.csv"))))
        << messages.texts[0].toStdString();
    EXPECT_TRUE(messages.texts[0].contains("Merge Data")) << messages.texts[0].toStdString();
    EXPECT_TRUE(OfferedFields().isEmpty());
}

} // namespace
