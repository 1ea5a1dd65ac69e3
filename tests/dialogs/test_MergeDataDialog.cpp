// Tests of the Merge Data dialog: choosing a data file fills the record preview, and the reading options and the
// choice of records reach the design's merge source.
#include "dialogs/MergeDataDialog.h"

#include "MessageRecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qm {
namespace {

// Each test writes its data files into a fresh temporary folder and records every message the
// dialog shows, so a test can check how many appeared and what they said.
class MergeDataDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test at once if the temporary folder could not be made, since every path from
        // Write is built inside it.
        ASSERT_TRUE(dir.isValid());
        // Sends the dialog's messages to the recorder; TearDown installs nullptr again so the
        // recorder, which is destroyed with the fixture, is not left installed for the next test.
        Messages::Install(&messages);
    }
    void TearDown() override { Messages::Install(nullptr); }

    // Writes the bytes to a file of that name in the temporary folder and returns its full path; a
    // file that cannot be opened is reported as a failure, but the path is still returned.
    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Chooses a file with "Browse..." as the user does.
    static void Browse(TMergeDataDialog &dialog, const QString &path)
    {
        // The lambda returns the same path whatever it is passed, so clicking Browse never shows a
        // file dialog; it captures the path by value because it outlives this call.
        dialog.ChooseDataFile = [path](const QString &) { return path; };
        dialog.findChild<QPushButton *>(QStringLiteral("BrowseButton"))->click();
    }
    static QString Cell(TMergeDataDialog &dialog, int row, int column)
    {
        // Column 0 of the record table is the tick column, so field n of a record is in column n +
        // 1: for the address file, Cell(dialog, 0, 2) is the first record's Street.
        QAbstractItemModel *m = dialog.findChild<QTableView *>(QStringLiteral("RecordTable"))->model();
        return m->data(m->index(row, column), Qt::DisplayRole).toString();
    }
    static QString Header(TMergeDataDialog &dialog, int column)
    {
        QAbstractItemModel *m = dialog.findChild<QTableView *>(QStringLiteral("RecordTable"))->model();
        return m->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    static QString Text(TMergeDataDialog &dialog, const char *name)
    {
        return dialog.findChild<QLabel *>(QLatin1String(name))->text();
    }
    static void Tick(TMergeDataDialog &dialog, int row)
    {
        QAbstractItemModel *m = dialog.findChild<QTableView *>(QStringLiteral("RecordTable"))->model();
        // Fails here if the cell has no tick box, rather than later as a wrong Ticked string.
        ASSERT_TRUE(m->flags(m->index(row, 0)).testFlag(Qt::ItemIsUserCheckable));
        m->setData(m->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    }

    QTemporaryDir dir;
    RecordingMessages messages;
    // A header row and three records with CRLF line ends, a quoted field holding a comma, a UTF-8
    // character and doubled quotes inside a quoted field, which the preview must show as one
    // quote.
    const QByteArray addresses = "Name,Street,City\r\n"
                                 "Anna Berg,\"1 Main St, Apt 2\",Z\xc3\xbcrich\r\n"
                                 "\"Ben \"\"Bo\"\" Cole\",2 Oak Rd,Bern\r\n"
                                 "Cleo,3 Elm,Basel\r\n";
};

TEST_F(MergeDataDialogTest, ChoosingAFileFillsThePreview)
{
    const QString path = Write(QStringLiteral("people.csv"), addresses);
    // No source and no design path: a design that has not been saved yet.
    TMergeDataDialog dialog{TMergeSource(), QString()};
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Merge Data"));
    EXPECT_EQ(dialog.HelpTopic(), 40040);
    auto *table = dialog.findChild<QTableView *>(QStringLiteral("RecordTable"));
    EXPECT_EQ(table->model()->rowCount(), 0);
    EXPECT_FALSE(dialog.findChild<QPushButton *>(QStringLiteral("RemoveButton"))->isEnabled());

    Browse(dialog, path);
    // The line edit shows the path with native separators, while Source() below keeps the path as
    // written.
    EXPECT_EQ(dialog.findChild<QLineEdit *>(QStringLiteral("DataFile"))->text(), QDir::toNativeSeparators(path));
    ASSERT_EQ(table->model()->rowCount(), 3);
    ASSERT_EQ(table->model()->columnCount(), 4); // the tick, then the three fields
    EXPECT_EQ(Header(dialog, 0), QStringLiteral("Print"));
    EXPECT_EQ(Header(dialog, 1), QStringLiteral("Name"));
    EXPECT_EQ(Header(dialog, 3), QStringLiteral("City"));
    EXPECT_EQ(table->model()->headerData(2, Qt::Vertical).toInt(), 3); // records are numbered from 1
    EXPECT_EQ(Cell(dialog, 0, 2), QStringLiteral("1 Main St, Apt 2"));
    EXPECT_EQ(Cell(dialog, 0, 3), QString::fromUtf8("Z\xc3\xbcrich"));
    EXPECT_EQ(Cell(dialog, 1, 1), QStringLiteral("Ben \"Bo\" Cole"));
    EXPECT_EQ(Text(dialog, "StatusLine"), QStringLiteral("3 records, 3 fields: Name, Street, City"));
    EXPECT_EQ(Text(dialog, "SelectedCount"), QStringLiteral("3 records of 3 will be printed, one label each."));
    EXPECT_TRUE(dialog.findChild<QRadioButton *>(QStringLiteral("AllRecords"))->isChecked());
    EXPECT_TRUE(dialog.findChild<QPushButton *>(QStringLiteral("RemoveButton"))->isEnabled());

    // a new design keeps the file by its full path; one saved beside it by its name
    EXPECT_EQ(dialog.Source().FileName, path);
    // This design is saved in the same folder as the data file, so its source keeps only the file
    // name, not the full path.
    TMergeDataDialog saved(TMergeSource(), dir.filePath(QStringLiteral("design.QM")));
    Browse(saved, path);
    EXPECT_EQ(saved.Source().FileName, QStringLiteral("people.csv"));
}

TEST_F(MergeDataDialogTest, ReadingOptionsReachTheSource)
{
    // Two lines, tab-separated with LF line ends; the first line is read as field names, so only
    // one record is left.
    const QString tsv = Write(QStringLiteral("list.tsv"), "North\tOne\nSouth\tTwo\n");
    TMergeDataDialog dialog{TMergeSource(), QString()};
    Browse(dialog, tsv);
    auto *separator = dialog.findChild<QComboBox *>(QStringLiteral("Separator"));
    EXPECT_EQ(separator->currentText(), QStringLiteral("Tab")); // guessed from the file
    auto *header = dialog.findChild<QCheckBox *>(QStringLiteral("FirstRowNames"));
    ASSERT_TRUE(header->isChecked());
    EXPECT_EQ(dialog.Table().RecordCount(), 1);

    // Unticking the header reads the file again: both lines become records and the fields get
    // generated names, so column 1 is "Field 1" and Cell(dialog, 0, 2) is the first line's second
    // value.
    header->click();
    EXPECT_EQ(dialog.Table().RecordCount(), 2);
    EXPECT_EQ(Header(dialog, 1), QStringLiteral("Field 1"));
    EXPECT_EQ(Cell(dialog, 0, 2), QStringLiteral("One"));
    TMergeSource s = dialog.Source();
    EXPECT_FALSE(s.Options.HasHeader);
    EXPECT_EQ(s.Options.Delimiter, QLatin1Char('\t'));

    // another separator reads the file again: one value per row
    separator->setCurrentIndex(separator->findText(QStringLiteral("Comma")));
    // The file has no commas, so each line is a single field, and with the header still off there
    // are two records; Cell(dialog, 1, 1) holds the whole second line, tab included.
    EXPECT_EQ(dialog.Table().FieldCount(), 1);
    EXPECT_EQ(Cell(dialog, 1, 1), QStringLiteral("South\tTwo"));
    EXPECT_EQ(dialog.Source().Options.Delimiter, QLatin1Char(','));
}

TEST_F(MergeDataDialogTest, RecordChoiceReachesTheSource)
{
    const QString path = Write(QStringLiteral("people.csv"), addresses);
    TMergeDataDialog dialog{TMergeSource(), QString()};
    Browse(dialog, path);
    auto *first = dialog.findChild<QSpinBox *>(QStringLiteral("RangeFirst"));
    auto *last = dialog.findChild<QSpinBox *>(QStringLiteral("RangeLast"));
    // The range boxes stay disabled while All Records is chosen, and the last box's maximum
    // follows the record count, 3 here.
    EXPECT_FALSE(first->isEnabled());
    EXPECT_EQ(last->maximum(), 3);

    dialog.findChild<QRadioButton *>(QStringLiteral("RecordRange"))->click();
    EXPECT_TRUE(first->isEnabled());
    // The range is inclusive and numbered from 1: records 2 to 3 make two of three, as the count
    // line shows.
    first->setValue(2);
    last->setValue(3);
    TMergeSource s = dialog.Source();
    EXPECT_EQ(s.Selection, TMergeSelection::Range);
    EXPECT_EQ(s.RangeFirst, 2);
    EXPECT_EQ(s.RangeLast, 3);
    EXPECT_EQ(Text(dialog, "SelectedCount"), QStringLiteral("2 records of 3 will be printed, one label each."));

    // ticking a record chooses the ticked records
    Tick(dialog, 0);
    // Rows 0 and 2 are ticked, but Ticked holds record numbers 1 and 3; ticking all three then
    // collapses to the range "1-3".
    Tick(dialog, 2);
    EXPECT_TRUE(dialog.findChild<QRadioButton *>(QStringLiteral("TickedRecords"))->isChecked());
    s = dialog.Source();
    EXPECT_EQ(s.Selection, TMergeSelection::Ticked);
    EXPECT_EQ(s.Ticked, QStringLiteral("1,3"));
    dialog.findChild<QPushButton *>(QStringLiteral("TickAllButton"))->click();
    EXPECT_EQ(dialog.Source().Ticked, QStringLiteral("1-3"));

    // no record ticked: Ok says so and the dialog stays open
    dialog.findChild<QPushButton *>(QStringLiteral("TickNoneButton"))->click();
    // With nothing ticked, Ok shows exactly one message, the result stays 0 and Ticked is empty;
    // ticking row 1 lets Ok accept with Ticked "2".
    dialog.OkButton()->click();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.Source().Ticked.isEmpty());
    Tick(dialog, 1);
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Source().Ticked, QStringLiteral("2"));
}

TEST_F(MergeDataDialogTest, ShowsTheDesignsSourceAndRemovesIt)
{
    Write(QStringLiteral("people.csv"), addresses);
    TMergeSource source;
    source.FileName = QStringLiteral("people.csv");
    source.Selection = TMergeSelection::Ticked;
    // Record 40 does not exist in the file, so the dialog keeps only "2-3", as checked below.
    source.Ticked = QStringLiteral("2-3,40"); // the file has only three records now
    source.FirstPosition = 7;
    const QString design = dir.filePath(QStringLiteral("design.QM"));
    // The relative file name is found beside the design, so the records are read when the dialog
    // is built, with no Browse.
    TMergeDataDialog dialog(source, design);
    EXPECT_EQ(dialog.Table().RecordCount(), 3);
    EXPECT_TRUE(dialog.findChild<QRadioButton *>(QStringLiteral("TickedRecords"))->isChecked());
    // Model().Ticked takes rows from 0: record 1 is not ticked, while records 2 and 3 are.
    EXPECT_FALSE(dialog.Model().Ticked(0));
    EXPECT_TRUE(dialog.Model().Ticked(1));
    EXPECT_TRUE(dialog.Model().Ticked(2));
    TMergeSource kept = dialog.Source();
    EXPECT_EQ(kept.FileName, QStringLiteral("people.csv"));
    EXPECT_EQ(kept.Ticked, QStringLiteral("2-3"));
    EXPECT_EQ(kept.FirstPosition, 7); // chosen when printing, kept here as it came

    // Removing clears the source and empties the table; Ok still accepts, since a design with no
    // merge source is a valid result.
    dialog.findChild<QPushButton *>(QStringLiteral("RemoveButton"))->click();
    EXPECT_FALSE(dialog.Source().IsSet());
    EXPECT_EQ(dialog.findChild<QTableView *>(QStringLiteral("RecordTable"))->model()->rowCount(), 0);
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(MergeDataDialogTest, AFileThatCannotBeReadIsExplained)
{
    // a newly chosen file that cannot be read cannot be confirmed
    const QString broken = Write(QStringLiteral("broken.csv"), "Name,City\nAnna,\"Bern\nBen,Basel\n");
    TMergeDataDialog dialog{TMergeSource(), QString()};
    Browse(dialog, broken);
    EXPECT_TRUE(dialog.Table().IsEmpty());
    EXPECT_FALSE(dialog.Problem().isEmpty());
    // The status line shows the problem text itself; Ok shows the same text as the only message
    // and does not accept.
    EXPECT_EQ(Text(dialog, "StatusLine"), dialog.Problem());
    EXPECT_TRUE(dialog.Problem().contains(QLatin1String("Line 2"))) << dialog.Problem().toStdString();
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(messages.texts, QStringList{dialog.Problem()});

    // a saved design's file that has gone missing keeps its choice until the user changes it
    TMergeSource source;
    source.FileName = QStringLiteral("gone.csv");
    source.Selection = TMergeSelection::Range;
    source.RangeFirst = 5;
    source.RangeLast = 9;
    // The design's file does not exist: the problem names it in the status line, Source() returns
    // the given source unchanged, including its range of 5 to 9, and Ok accepts.
    TMergeDataDialog missing(source, dir.filePath(QStringLiteral("design.QM")));
    EXPECT_FALSE(missing.Problem().isEmpty());
    EXPECT_TRUE(Text(missing, "StatusLine").contains(QLatin1String("gone.csv")));
    EXPECT_EQ(missing.Source(), source);
    missing.OkButton()->click();
    EXPECT_EQ(missing.result(), QDialog::Accepted);
}

} // namespace
} // namespace qm
