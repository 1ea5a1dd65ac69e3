// TMergeDataDialog: choosing the data file, reading options, the record preview with its ticks, and the choice of
// records to print.
#include "dialogs/MergeDataDialog.h"

#include "platform/Home.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {
namespace {

// How much of a data file the separator is guessed from.
constexpr qint64 kSampleBytes = 64 * 1024;

// The separator a drop-down entry stands for.
QChar SeparatorOf(const QVariant &data)
{
    // Each drop-down entry holds its separator as a one-character string, so the first character
    // is the separator; an empty value, such as when no entry is current, falls back to a comma.
    const QString s = data.toString();
    return s.isEmpty() ? QLatin1Char(',') : s.front();
}

// Only exactly 1 takes the singular word: 1 gives "1 record", while 0 and 2 give "0 records" and
// "2 records".
QString Plural(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

} // namespace

// ---- TMergeTableModel ----

TMergeTableModel::TMergeTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void TMergeTableModel::SetTable(const TMergeTable *table)
{
    // The reset makes any view ask again for rows and columns; an empty table is kept as null, so
    // rowCount and columnCount answer 0 for it.
    beginResetModel();
    table_ = table && !table->IsEmpty() ? table : nullptr;
    // The tick flags are sized to the new record count and all cleared, so ticks never carry over
    // from an earlier table here; ReadData restores them itself.
    ticked_.assign(table_ ? table_->RecordCount() : 0, 0);
    tickedCount_ = 0;
    endResetModel();
    // The signal is sent even for a null table, so the dialog's count line is refreshed on every
    // change of table.
    emit TicksChanged();
}

bool TMergeTableModel::Ticked(int record) const
{
    return record >= 0 && record < int(ticked_.size()) && ticked_[record];
}

void TMergeTableModel::SetTicked(int record, bool on)
{
    // Out-of-range records and changes to the same state are ignored without a signal, which keeps
    // tickedCount_ equal to the number of set flags; ticking record 3 twice adds only 1.
    if (record < 0 || record >= int(ticked_.size()) || bool(ticked_[record]) == on)
        return;
    ticked_[record] = on;
    tickedCount_ += on ? 1 : -1;
    // Only the tick cell of that row, in column 0, is reported changed, and only for its check
    // state.
    const QModelIndex i = index(record, 0);
    emit dataChanged(i, i, {Qt::CheckStateRole});
    emit TicksChanged();
}

void TMergeTableModel::TickAll(bool on)
{
    // With no records there is nothing to change, and no signal is sent.
    if (ticked_.empty())
        return;
    std::fill(ticked_.begin(), ticked_.end(), on ? 1 : 0);
    tickedCount_ = on ? int(ticked_.size()) : 0;
    // A single change notice spans column 0 from the first to the last row, rather than one notice
    // per row.
    emit dataChanged(index(0, 0), index(int(ticked_.size()) - 1, 0), {Qt::CheckStateRole});
    emit TicksChanged();
}

std::vector<int> TMergeTableModel::TickedRecords() const
{
    std::vector<int> records;
    // tickedCount_ equals the number of set flags, so the reserve is exact; the scan runs in index
    // order, so the result is ascending.
    records.reserve(tickedCount_);
    for (int i = 0; i < int(ticked_.size()); ++i)
        if (ticked_[i])
            records.push_back(i);
    return records;
}

int TMergeTableModel::rowCount(const QModelIndex &parent) const
{
    // The model is flat: a valid parent has no child rows, and no table means an empty view.
    return parent.isValid() || !table_ ? 0 : table_->RecordCount();
}

int TMergeTableModel::columnCount(const QModelIndex &parent) const
{
    // Column 0 is the tick column, so the fields start at column 1: a table of 3 fields shows 4
    // columns.
    return parent.isValid() || !table_ ? 0 : table_->FieldCount() + 1;
}

QVariant TMergeTableModel::data(const QModelIndex &index, int role) const
{
    if (!table_ || !index.isValid())
        return {};
    if (index.column() == 0)
        return role == Qt::CheckStateRole ? QVariant(Ticked(index.row()) ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    // The column is shifted back by one to reach the field: column 2 shows field 1.
    QString value = table_->Value(index.row(), index.column() - 1);
    // a value with line breaks shows on one line of the table
    if (role == Qt::DisplayRole)
        value.replace(QLatin1Char('\n'), QChar(0x21B5));
    return value;
}

bool TMergeTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the check state of the tick column can be set; any other edit is refused, so the view
    // keeps the value as it was.
    if (!table_ || !index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    // Any state other than Checked, including partially checked, counts as unticked.
    SetTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TMergeTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Tick cells can be checked but not selected; field cells can be selected, and none is
    // editable, so no value can be changed from the view.
    if (index.column() == 0)
        return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant TMergeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !table_)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    // QList::value answers an empty string for a section beyond the field list rather than
    // failing.
    return section == 0 ? QStringLiteral("Print") : table_->Fields().value(section - 1);
}

// ---- TMergeDataDialog ----

const QList<QChar> &TMergeDataDialog::Separators()
{
    // The static list is built once, on the first call; its order matches the entries the
    // constructor adds to the drop-down.
    static const QList<QChar> separators = {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char('|')};
    return separators;
}

TMergeDataDialog::TMergeDataDialog(const TMergeSource &source, const QString &labelFileName, QWidget *parent)
    : TQmDialog(QStringLiteral("Merge Data"), HelpTopicNumber, parent), original_(source),
      labelFileName_(labelFileName)
{
    setObjectName(QStringLiteral("TMergeDataDialog"));
    // Only a source that is set gets a data path, resolved against the label file; otherwise
    // dataPath_ stays empty, which means no data file.
    if (source.IsSet())
        dataPath_ = MergeDataPath(source, labelFileName);

    auto *fileRow = new QHBoxLayout;
    auto *fileLabel = new QLabel(QStringLiteral("Data &file"), this);
    dataFile_ = new QLineEdit(this);
    dataFile_->setObjectName(QStringLiteral("DataFile"));
    dataFile_->setReadOnly(true);
    dataFile_->setMinimumWidth(300);
    dataFile_->setWhatsThis(QStringLiteral("The CSV or TSV file whose records fill the ${Field} placeholders of the "
                                           "label's text, one printed label per record."));
    fileLabel->setBuddy(dataFile_);
    browse_ = new QPushButton(QStringLiteral("&Browse..."), this);
    browse_->setObjectName(QStringLiteral("BrowseButton"));
    // Without auto-default, pressing Enter in the dialog does not trigger these buttons in place
    // of Ok.
    browse_->setAutoDefault(false);
    browse_->setWhatsThis(QStringLiteral("Choose the data file: comma-, semicolon-, tab- or bar-separated text."));
    remove_ = new QPushButton(QStringLiteral("&Remove"), this);
    remove_->setObjectName(QStringLiteral("RemoveButton"));
    remove_->setAutoDefault(false);
    remove_->setWhatsThis(QStringLiteral("Take the merge data away from the design: it prints as typed again."));
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(dataFile_, 1);
    fileRow->addWidget(browse_);
    fileRow->addWidget(remove_);
    Body()->addLayout(fileRow);

    auto *optionsRow = new QHBoxLayout;
    firstRowNames_ = new QCheckBox(QStringLiteral("First row holds field &names"), this);
    firstRowNames_->setObjectName(QStringLiteral("FirstRowNames"));
    firstRowNames_->setWhatsThis(QStringLiteral("Ticked: the first row names the fields and is not printed. "
                                                "Unticked: the fields are called Field 1, Field 2, ..."));
    auto *separatorLabel = new QLabel(QStringLiteral("&Separator"), this);
    separator_ = new QComboBox(this);
    separator_->setObjectName(QStringLiteral("Separator"));
    // Each entry's data is its separator as a one-character string, which SeparatorOf and findData
    // rely on.
    separator_->addItem(QStringLiteral("Comma"), QString(QLatin1Char(',')));
    separator_->addItem(QStringLiteral("Semicolon"), QString(QLatin1Char(';')));
    separator_->addItem(QStringLiteral("Tab"), QString(QLatin1Char('\t')));
    separator_->addItem(QStringLiteral("Bar ( | )"), QString(QLatin1Char('|')));
    separator_->setWhatsThis(QStringLiteral("The character between the values of a row; guessed when a file is "
                                            "chosen."));
    separatorLabel->setBuddy(separator_);
    optionsRow->addWidget(firstRowNames_);
    optionsRow->addSpacing(16);
    optionsRow->addWidget(separatorLabel);
    optionsRow->addWidget(separator_);
    optionsRow->addStretch(1);
    Body()->addLayout(optionsRow);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusLine"));
    status_->setWordWrap(true);
    // Plain text makes reading problems and field names that contain markup characters show
    // exactly as written.
    status_->setTextFormat(Qt::PlainText);
    Body()->addWidget(status_);

    records_ = new QTableView(this);
    records_->setObjectName(QStringLiteral("RecordTable"));
    records_->setModel(&model_);
    records_->setSelectionBehavior(QAbstractItemView::SelectRows);
    records_->setWordWrap(false);
    records_->horizontalHeader()->setStretchLastSection(true);
    records_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows get a fixed height, the font height plus 6 pixels, so they do not resize to their
    // content.
    records_->verticalHeader()->setDefaultSectionSize(records_->fontMetrics().height() + 6);
    records_->setMinimumSize(560, 220);
    records_->setWhatsThis(QStringLiteral("The records of the data file, numbered from 1. Tick the records to print "
                                          "when only some of them are wanted."));
    Body()->addWidget(records_, 1);

    auto *choice = new QGroupBox(QStringLiteral("Records to print"), this);
    choice->setObjectName(QStringLiteral("RecordChoice"));
    auto *grid = new QGridLayout(choice);
    all_ = new QRadioButton(QStringLiteral("&All records"), choice);
    all_->setObjectName(QStringLiteral("AllRecords"));
    range_ = new QRadioButton(QStringLiteral("Records fr&om"), choice);
    range_->setObjectName(QStringLiteral("RecordRange"));
    ticked_ = new QRadioButton(QStringLiteral("&Ticked records"), choice);
    ticked_->setObjectName(QStringLiteral("TickedRecords"));
    rangeFirst_ = new QSpinBox(choice);
    rangeFirst_->setObjectName(QStringLiteral("RangeFirst"));
    rangeLast_ = new QSpinBox(choice);
    rangeLast_->setObjectName(QStringLiteral("RangeLast"));
    for (QSpinBox *s : {rangeFirst_, rangeLast_}) {
        // The range starts as 1 to 1 until a file has been read; ShowData raises the maximum to
        // the record count.
        s->setRange(1, 1);
        s->setMinimumWidth(80);
        s->setWhatsThis(QStringLiteral("The first and the last record to print, counted from 1."));
    }
    auto *to = new QLabel(QStringLiteral("t&o"), choice);
    to->setBuddy(rangeLast_);
    tickAll_ = new QPushButton(QStringLiteral("Tick A&ll"), choice);
    tickAll_->setObjectName(QStringLiteral("TickAllButton"));
    tickNone_ = new QPushButton(QStringLiteral("Untick All"), choice);
    tickNone_->setObjectName(QStringLiteral("TickNoneButton"));
    for (QPushButton *b : {tickAll_, tickNone_})
        b->setAutoDefault(false);
    selectedCount_ = new QLabel(choice);
    selectedCount_->setObjectName(QStringLiteral("SelectedCount"));
    grid->addWidget(all_, 0, 0);
    grid->addWidget(range_, 1, 0);
    auto *rangeRow = new QHBoxLayout;
    rangeRow->addWidget(rangeFirst_);
    rangeRow->addWidget(to);
    rangeRow->addWidget(rangeLast_);
    rangeRow->addStretch(1);
    grid->addLayout(rangeRow, 1, 1);
    grid->addWidget(ticked_, 2, 0);
    auto *tickRow = new QHBoxLayout;
    tickRow->addWidget(tickAll_);
    tickRow->addWidget(tickNone_);
    tickRow->addStretch(1);
    grid->addLayout(tickRow, 2, 1);
    grid->addWidget(selectedCount_, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    Body()->addWidget(choice);

    connect(browse_, &QPushButton::clicked, this, &TMergeDataDialog::BrowseClick);
    connect(remove_, &QPushButton::clicked, this, &TMergeDataDialog::RemoveClick);
    connect(firstRowNames_, &QCheckBox::toggled, this, [this] {
        // While loading_ is set, the code sets these controls itself and calls ReadData once
        // afterwards, so the file is not read again for each control it changes.
        if (!loading_)
            ReadData();
    });
    connect(separator_, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_)
            ReadData();
    });
    for (QRadioButton *r : {all_, range_, ticked_})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // toggled fires both for the button turning off and for the one turning on; acting
            // only on the one turned on handles each change once.
            if (on)
                SelectionChanged();
        });
    connect(rangeFirst_, &QSpinBox::valueChanged, this, [this](int v) {
        // This keeps first no greater than last: with last at 3, setting first to 5 drags last up
        // to 5. The other handler's test is then false, so the two handlers do not loop.
        if (rangeLast_->value() < v)
            rangeLast_->setValue(v);
        ShowSelectedCount();
    });
    connect(rangeLast_, &QSpinBox::valueChanged, this, [this](int v) {
        if (rangeFirst_->value() > v)
            rangeFirst_->setValue(v);
        ShowSelectedCount();
    });
    // Both buttons reach the dialog through TicksChanged, which then switches to ticked records or
    // refreshes the count.
    connect(tickAll_, &QPushButton::clicked, this, [this] { model_.TickAll(true); });
    connect(tickNone_, &QPushButton::clicked, this, [this] { model_.TickAll(false); });
    connect(&model_, &TMergeTableModel::TicksChanged, this, [this] {
        // ticking a record means printing the ticked ones
        if (!loading_ && model_.TickedCount() > 0 && !ticked_->isChecked())
            ticked_->setChecked(true);
        ShowSelectedCount();
    });

    // By default this is Qt's open dialog, filtered to data files and starting in the folder that
    // BrowseClick picks.
    ChooseDataFile = [this](const QString &startDir) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Choose Merge Data"), startDir,
                                            QStringLiteral("Data files (*.csv *.tsv *.tab *.txt);;All files (*)"));
    };

    // the source as the design keeps it
    loading_ = true;
    firstRowNames_->setChecked(source.Options.HasHeader);
    int at = separator_->findData(QString(source.Options.Delimiter));
    if (at < 0) {
        // A delimiter that none of the four entries offers gets its own entry, for example ':'
        // shown quoted, so it is kept unchanged when the source is saved again.
        separator_->addItem(QStringLiteral("\"%1\"").arg(source.Options.Delimiter), QString(source.Options.Delimiter));
        at = separator_->count() - 1;
    }
    separator_->setCurrentIndex(at);
    // The file is read once, here, with the saved options already in place.
    ReadData();
    switch (source.Selection) {
    case TMergeSelection::All: all_->setChecked(true); break;
    case TMergeSelection::Range: range_->setChecked(true); break;
    case TMergeSelection::Ticked: ticked_->setChecked(true); break;
    }
    // The spin boxes clamp both values to 1 through the record count that ReadData set. With last
    // set first, the first's handler raises last only when the saved first is larger.
    rangeLast_->setValue(source.RangeLast);
    rangeFirst_->setValue(source.RangeFirst);
    std::vector<int> ticks;
    QString ignored;
    // records the list names beyond the file's end (the file has shrunk since) are not ticked
    if (!source.Ticked.isEmpty() && ParseRecordList(source.Ticked, kMaxMergeRecords, &ticks, &ignored))
        for (int record : ticks)
            model_.SetTicked(record, true);
    // The flag is cleared before SelectionChanged, so the range boxes' enabling and the count line
    // are worked out once, from the final state.
    loading_ = false;
    SelectionChanged();
    // The dialog opens at no less than 700 by 560 pixels, or larger if its layout asks for more.
    resize(sizeHint().expandedTo(QSize(700, 560)));
}

TMergeDataDialog::~TMergeDataDialog() = default;

void TMergeDataDialog::ReadData()
{
    // The ticks are saved before the model is cleared, because SetTable drops every tick.
    const std::vector<int> ticks = model_.TickedRecords();
    // The model lets go of the table before the table is cleared and read again, so the view is
    // never shown a table while it changes.
    model_.SetTable(nullptr);
    table_.Clear();
    problem_.clear();
    if (!dataPath_.isEmpty()) {
        TCsvOptions options;
        options.Delimiter = SeparatorOf(separator_->currentData());
        options.HasHeader = firstRowNames_->isChecked();
        // A failed read leaves no partial table on show; problem_ keeps the reason for the status
        // line and for accept.
        if (!ReadCsvFile(dataPath_, options, &table_, &problem_))
            table_.Clear();
    }
    model_.SetTable(&table_);
    // the same records stay ticked when the file is read again with other options
    const bool wasLoading = loading_;
    // Ticks are restored by record number, not by content. Switching "first row holds field names"
    // shifts the rows by one, and SetTicked drops numbers beyond the new count; loading_ keeps the
    // restore from switching to "Ticked records".
    loading_ = true;
    for (int record : ticks)
        model_.SetTicked(record, true);
    loading_ = wasLoading;
    ShowData();
}

void TMergeDataDialog::ShowData()
{
    dataFile_->setText(QDir::toNativeSeparators(dataPath_));
    remove_->setEnabled(!dataPath_.isEmpty());
    const int count = table_.RecordCount();
    for (QSpinBox *s : {rangeFirst_, rangeLast_})
        s->setMaximum(std::max(1, count));
    QPalette p = status_->palette();
    // Only a reading problem shows in dark red; any other status uses the dialog's own text
    // colour.
    p.setColor(QPalette::WindowText, problem_.isEmpty() ? palette().color(QPalette::WindowText) : QColor(160, 0, 0));
    status_->setPalette(p);
    if (dataPath_.isEmpty())
        status_->setText(QStringLiteral("No data file: the design prints as typed. Choose a file with Browse."));
    else if (!problem_.isEmpty())
        status_->setText(problem_);
    else
        status_->setText(Plural(count, "record", "records") + QStringLiteral(", ")
                         + Plural(table_.FieldCount(), "field", "fields") + QStringLiteral(": ")
                         + table_.Fields().join(QStringLiteral(", ")));
    // Column 0 is fitted to its tick box and the "Print" header.
    records_->resizeColumnToContents(0);
    // the width of the longer of a field's name and its first values, within bounds
    const QFontMetrics metrics = records_->fontMetrics();
    // With no table, columnCount is 0 and no column is sized. Each field column is sized from its
    // name and at most its first 50 values, plus 16 pixels, held between 60 and 240: text 300
    // pixels wide gives 240.
    for (int c = 1; c < model_.columnCount(); ++c) {
        int width = metrics.horizontalAdvance(table_.Fields().value(c - 1));
        for (int r = 0; r < std::min(count, 50); ++r)
            width = std::max(width, metrics.horizontalAdvance(table_.Value(r, c - 1)));
        records_->setColumnWidth(c, std::clamp(width + 16, 60, 240));
    }
    ShowSelectedCount();
}

TMergeSelection TMergeDataDialog::ChosenSelection() const
{
    // Range is checked first, then Ticked; with neither checked, including when no button is
    // checked, the choice is All.
    if (range_->isChecked())
        return TMergeSelection::Range;
    if (ticked_->isChecked())
        return TMergeSelection::Ticked;
    return TMergeSelection::All;
}

void TMergeDataDialog::SelectionChanged()
{
    const TMergeSelection s = ChosenSelection();
    // The range spin boxes can be edited only when printing a range.
    rangeFirst_->setEnabled(s == TMergeSelection::Range);
    rangeLast_->setEnabled(s == TMergeSelection::Range);
    ShowSelectedCount();
}

void TMergeDataDialog::ShowSelectedCount()
{
    // While loading_, the controls are only partly set, so nothing is counted yet.
    if (loading_)
        return;
    // An empty or unread table gives no count line at all.
    if (table_.IsEmpty()) {
        selectedCount_->clear();
        return;
    }
    std::vector<int> records;
    QString error;
    // The count uses exactly the source Described would save, so the line and the Ok check agree;
    // when the choice selects nothing valid, the error text from SelectedRecords is shown instead.
    if (SelectedRecords(Described(), table_.RecordCount(), &records, &error))
        selectedCount_->setText(QStringLiteral("%1 of %2 will be printed, one label each.")
                                    .arg(Plural(int(records.size()), "record", "records"))
                                    .arg(table_.RecordCount()));
    else
        selectedCount_->setText(error);
}

TMergeSource TMergeDataDialog::Described() const
{
    TMergeSource s;
    // With no data file, the source is left at its defaults, which Source then answers after
    // "Remove".
    if (dataPath_.isEmpty())
        return s;
    // The stored name is kept exactly as written when the path still points to the same file, and
    // is worked out afresh only for a newly chosen file.
    const bool sameFile = original_.IsSet() && MergeDataPath(original_, labelFileName_) == dataPath_;
    s.FileName = sameFile ? original_.FileName : StoredMergeFileName(dataPath_, labelFileName_);
    s.Options.Delimiter = SeparatorOf(separator_->currentData());
    s.Options.HasHeader = firstRowNames_->isChecked();
    // The first position is never edited here, so it is copied from the source as it came.
    s.FirstPosition = original_.FirstPosition;
    if (sameFile && table_.IsEmpty()) {
        // a file that cannot be read now keeps the records it had chosen
        s.Selection = original_.Selection;
        s.RangeFirst = original_.RangeFirst;
        s.RangeLast = original_.RangeLast;
        s.Ticked = original_.Ticked;
        return s;
    }
    s.Selection = ChosenSelection();
    s.RangeFirst = rangeFirst_->value();
    s.RangeLast = rangeLast_->value();
    // The ticks are saved as text through RecordListText, in ascending order.
    s.Ticked = RecordListText(model_.TickedRecords());
    return s;
}

TMergeSource TMergeDataDialog::Source() const
{
    return Described();
}

void TMergeDataDialog::BrowseClick()
{
    // Browsing starts in the current data file's folder, then in the label file's folder, then in
    // the home folder.
    QString start = dataPath_.isEmpty() ? QString() : QFileInfo(dataPath_).absolutePath();
    if (start.isEmpty() && !labelFileName_.isEmpty())
        start = QFileInfo(labelFileName_).absolutePath();
    if (start.isEmpty())
        start = HomeDir();
    // A missing chooser counts as Cancel, and an empty answer changes nothing.
    const QString chosen = ChooseDataFile ? ChooseDataFile(start) : QString();
    if (!chosen.isEmpty())
        SetDataFile(chosen);
}

void TMergeDataDialog::SetDataFile(const QString &path)
{
    // The path is made absolute, as the dataPath_ field requires.
    dataPath_ = QFileInfo(path).absoluteFilePath();
    QByteArray sample;
    QFile f(dataPath_);
    // At most the first 64 KiB are read for the guess; a file that does not open gives an empty
    // sample.
    if (f.open(QIODevice::ReadOnly))
        sample = f.read(kSampleBytes);
    loading_ = true;
    const int at = separator_->findData(QString(GuessDelimiter(dataPath_, sample)));
    // A guessed separator with no drop-down entry falls back to the first entry, the comma.
    separator_->setCurrentIndex(std::max(0, at));
    // A new file starts with nothing ticked and all records chosen; loading_ keeps these changes
    // from reading the file again or counting.
    model_.TickAll(false);
    all_->setChecked(true);
    loading_ = false;
    ReadData();
    // The range is set after ReadData, because only then is the maximum the new record count: a
    // file of 120 records gets 1 to 120.
    rangeFirst_->setValue(1);
    rangeLast_->setValue(std::max(1, table_.RecordCount()));
    SelectionChanged();
}

void TMergeDataDialog::RemoveClick()
{
    // An empty path means no data file, so ReadData shows an empty table with the "No data file"
    // status and Described answers a source that is not set.
    dataPath_.clear();
    loading_ = true;
    // "All records" is set under loading_, so its toggle does not count against the old table
    // before ReadData clears it.
    all_->setChecked(true);
    loading_ = false;
    ReadData();
    SelectionChanged();
}

void TMergeDataDialog::accept()
{
    const TMergeSource chosen = Described();
    // A source that is not set, after "Remove", is accepted without checks.
    if (chosen.IsSet() && table_.IsEmpty()) {
        // a saved design whose file has gone missing may keep it; a newly chosen file must be readable
        if (!(chosen == original_)) {
            // The reading problem is shown when there is one; a file that reads without error but
            // has no records gets the fixed message.
            Messages::Get().Information(problem_.isEmpty() ? QStringLiteral("The data file holds no record")
                                                           : problem_);
            return;
        }
    } else if (chosen.IsSet()) {
        std::vector<int> records;
        QString error;
        // A readable file must also have a choice that SelectedRecords accepts; otherwise its
        // error is shown and the dialog stays open.
        if (!SelectedRecords(chosen, table_.RecordCount(), &records, &error)) {
            Messages::Get().Information(error);
            return;
        }
    }
    TQmDialog::accept();
}

} // namespace qm
