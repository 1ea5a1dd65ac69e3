// TMergeDataDialog: the "Merge Data" dialog — the design's data file, how it is read, a preview of its records
// and which of them are printed.
#pragma once

#include "dialogs/DialogFrame.h"
#include "files/MergeData.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace qm {

// The records of a merge table for a table view: a tick column, then one column per field; row headers are the
// record numbers from 1.
class TMergeTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TMergeTableModel(QObject *parent = nullptr);

    // Shows a table (null or empty: nothing) with every record unticked; the table must outlive its showing.
    void SetTable(const TMergeTable *table);
    bool Ticked(int record) const;
    void SetTicked(int record, bool on);
    void TickAll(bool on);
    // The ticked records (from 0, in order).
    std::vector<int> TickedRecords() const;
    int TickedCount() const { return tickedCount_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void TicksChanged();

private:
    const TMergeTable *table_ = nullptr;
    std::vector<char> ticked_;
    int tickedCount_ = 0;
};

class TMergeDataDialog : public TQmDialog {
    Q_OBJECT

public:
    static constexpr int HelpTopicNumber = 40040;

    // Shows a design's merge source (none when its FileName is empty); labelFileName is the design's file (empty
    // for a design never saved), against which a relative data file name is taken.
    TMergeDataDialog(const TMergeSource &source, const QString &labelFileName, QWidget *parent = nullptr);
    ~TMergeDataDialog() override;

    // The source as the dialog leaves it: none after "Remove", else the file (relative to the label file where it
    // lies beside it), its reading options and the choice of records. The first position is kept as it came.
    TMergeSource Source() const;

    // "Browse...": asks for a data file and reads it; the separator is guessed from the file.
    void BrowseClick();
    // Takes a data file as if chosen with "Browse...".
    void SetDataFile(const QString &path);
    // "Remove": the design will have no merge data.
    void RemoveClick();
    // Ok: refused with a message while the chosen file cannot be read or the choice selects no record.
    void accept() override;

    const TMergeTable &Table() const { return table_; }
    // Why the data file could not be read, or empty.
    QString Problem() const { return problem_; }
    TMergeTableModel &Model() { return model_; }

    // The open dialog of "Browse..."; answers a full file name, or empty for Cancel. Tests replace it.
    std::function<QString(const QString &startDir)> ChooseDataFile;

    // The separators offered, in the order of the drop-down.
    static const QList<QChar> &Separators();

private:
    void ReadData();
    void ShowData();
    void SelectionChanged();
    void ShowSelectedCount();
    TMergeSelection ChosenSelection() const;
    // The source the controls describe (FileName as kept), whatever its records select.
    TMergeSource Described() const;

    TMergeSource original_;
    QString labelFileName_;
    QString dataPath_; // absolute; empty: no data file
    TMergeTable table_;
    QString problem_;
    TMergeTableModel model_;
    bool loading_ = false;

    QLineEdit *dataFile_;
    QPushButton *browse_;
    QPushButton *remove_;
    QCheckBox *firstRowNames_;
    QComboBox *separator_;
    QLabel *status_;
    QTableView *records_;
    QRadioButton *all_;
    QRadioButton *range_;
    QRadioButton *ticked_;
    QSpinBox *rangeFirst_;
    QSpinBox *rangeLast_;
    QPushButton *tickAll_;
    QPushButton *tickNone_;
    QLabel *selectedCount_;
};

} // namespace qm
