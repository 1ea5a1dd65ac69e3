// Tests of the template catalogue: reading QMTPL.dat, damaged catalogues, the filters, the search and the dialog.
#include "files/Loadtpl.h"

#include "platform/Home.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include "MessageRecorder.h"

#include <limits>

using namespace qm;

namespace {

const QString kShippedCatalogue = QStringLiteral(QM_SOURCE_DIR "/data/QMTPL.dat");

// Builds the record that the shipped catalogue's 5160 entry must equal exactly, so every field
// here has to match the data file.
TLabelLayout Avery5160()
{
    TLabelLayout l;
    l.LayoutName = QStringLiteral("Avery 5160 Address Labels");
    l.LabelHeight = 1.0;
    l.LabelWidth = 2.625;
    l.NumAcross = 3;
    l.NumDown = 10;
    l.TopMargin = 0.5;
    l.LeftMargin = 0.15625;
    l.HorzPitch = 2.78125;
    l.VertPitch = 1.0;
    l.PageWidth = 8.5;
    l.PageHeight = 11.0;
    l.PrinterType = QStringLiteral("LJ");
    l.PaperSize = QStringLiteral("LTR");
    l.LabelShape = QStringLiteral("RR");
    l.Category = QStringLiteral("ADDRESS/SHIPPING LABELS");
    return l;
}

// Keeps the 5160 geometry, which passes all the read checks, and replaces only the fields that the
// filters and sorting look at.
TLabelLayout Entry(const QString &name, const QString &printer, const QString &paper, const QString &category)
{
    TLabelLayout l = Avery5160();
    l.LayoutName = name;
    l.PrinterType = printer;
    l.PaperSize = paper;
    l.Category = category;
    return l;
}

// Produces catalogue bytes in the writer's own format: a list begin, each record's fields in turn,
// then a list end. The writer lives in an inner block, so it is gone before the buffer's bytes are
// returned.
QByteArray CatalogueBytes(const std::vector<TLabelLayout> &records)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        TWriter w(&buffer);
        w.WriteListBegin();
        for (const TLabelLayout &l : records)
            WriteLayoutFields(w, l);
        w.WriteListEnd();
    }
    return buffer.data();
}

// Reads catalogue bytes from memory rather than from a file, so the damage tests can hand in
// altered bytes directly; damaged input surfaces as EReadError.
std::vector<TLabelLayout> ReadBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadTemplateCatalogue(&buffer);
}

// ASSERT_TRUE in a void helper returns only from this helper. The QFile closes when it leaves
// scope, so the bytes are on disk before the dialog reads the path.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// --- Reading the catalogue ---

TEST(LoadtplCatalogue, ShippedCatalogueHoldsAllRecordsBeyondThreeHundred)
{
    // The shipped catalogue sits in the source tree's data folder. It must read to exactly 384
    // records, past the 300 the test name mentions. Its 5160 entry must equal Avery5160() field
    // for field, and every name must begin with "Avery ", which the list display and type-ahead
    // text rely on.
    const std::vector<TLabelLayout> table = LoadTemplateCatalogue(kShippedCatalogue);
    ASSERT_EQ(table.size(), 384u);
    const auto it = std::find_if(table.begin(), table.end(), [](const TLabelLayout &l) {
        return l.LayoutName == QLatin1String("Avery 5160 Address Labels");
    });
    ASSERT_NE(it, table.end());
    EXPECT_EQ(*it, Avery5160());
    for (const TLabelLayout &l : table)
        EXPECT_TRUE(l.LayoutName.startsWith(QLatin1String("Avery "))) << l.LayoutName.toStdString();
}

TEST(LoadtplCatalogue, ShippedSheetsNeverOverlapAndInkJetStockIsMarkedSo)
{
    const std::vector<TLabelLayout> table = LoadTemplateCatalogue(kShippedCatalogue);
    // Counts the 18xxx and 28xxx sheets, so the final check fails if no such name exists and the
    // loop would otherwise have tested nothing.
    int inkJetNumbers = 0;
    for (const TLabelLayout &l : table) {
        const std::string name = l.LayoutName.toStdString();
        // neighbours may touch, never overlap
        if (l.NumAcross > 1) {
            // Equal pitch and size is allowed: with 5160's 1.0 pitch and 1.0 height, the labels
            // touch but do not overlap.
            EXPECT_GE(l.HorzPitch, l.LabelWidth) << name;
        }
        if (l.NumDown > 1) {
            EXPECT_GE(l.VertPitch, l.LabelHeight) << name;
        }
        // Avery's 18xxx and 28xxx products are ink-jet stock, as the 8xxx ones
        const QString number = l.LayoutName.section(QLatin1Char(' '), 1, 1);
        if (number.size() == 5 && (number.startsWith(QLatin1String("18")) || number.startsWith(QLatin1String("28")))) {
            ++inkJetNumbers;
            EXPECT_EQ(l.PrinterType, QStringLiteral("IJ")) << name;
        }
    }
    EXPECT_GT(inkJetNumbers, 0);
}

TEST(LoadtplCatalogue, MissingFileGivesAnEmptyTable)
{
    QTemporaryDir dir;
    // The directory is new and empty, so the path names no file; a missing catalogue is not an
    // error and yields no records.
    EXPECT_TRUE(LoadTemplateCatalogue(dir.filePath(QStringLiteral("QMTPL.dat"))).empty());
}

TEST(LoadtplCatalogue, EveryTruncationIsAReadError)
{
    // Two records, so the cuts also fall inside the second record, after the first has been read
    // in full.
    const QByteArray whole = CatalogueBytes({Avery5160(), Entry("Avery 8160", "IJ", "LTR", "ADDRESS")});
    ASSERT_EQ(ReadBytes(whole).size(), 2u);
    // n runs from 0 up to one byte short of the whole, so even an empty stream and a cut just
    // before the list end must throw, not return a partial table.
    for (int n = 0; n < whole.size(); ++n)
        EXPECT_THROW(ReadBytes(whole.left(n)), EReadError) << "cut after " << n << " bytes";
}

TEST(LoadtplCatalogue, DamagedRecordsAreReadErrors)
{
    // Each case damages either the raw bytes or the record's values; both start from this single
    // valid 5160 record.
    const QByteArray good = CatalogueBytes({Avery5160()});
    struct Case {
        const char *what;
        std::function<void(QByteArray &, TLabelLayout &)> damage;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"no list", [](QByteArray &b, TLabelLayout &) { b[0] = char(stShortString); }},
        {"a length tagged as a string", [](QByteArray &b, TLabelLayout &) {
             // The offset depends on the name's 25 characters, so any change to Avery5160's name
             // moves this tag.
             b[1 + 2 + 25] = char(stShortString); // the tag of LabelHeight after the name
         }},
        {"not a number", [nan](QByteArray &, TLabelLayout &l) { l.LabelWidth = nan; }},
        {"a length beyond the layout bound", [](QByteArray &, TLabelLayout &l) { l.PageHeight = 1e30; }},
        {"a negative count", [](QByteArray &, TLabelLayout &l) { l.NumDown = -1; }},
        {"more labels than a sheet holds", [](QByteArray &, TLabelLayout &l) {
             // 30 across by 30 down is 900 labels on one sheet.
             l.NumAcross = 30;
             l.NumDown = 30;
         }},
        {"a huge string length", [](QByteArray &b, TLabelLayout &) {
             // Swaps the name's short-string tag for the long form and inserts four bytes as its
             // length, which the reader must refuse.
             b[1] = char(stLongString);
             b.insert(2, QByteArray("\xff\xff\xff\x7f", 4));
         }},
    };
    for (const Case &c : cases) {
        QByteArray bytes = good;
        TLabelLayout l = Avery5160();
        c.damage(bytes, l);
        // Value damage leaves the bytes alone and changes the record, so the record is written
        // again. This keeps the stream well formed, and only the bad value can cause the read
        // error; byte damage keeps the edited bytes.
        if (!(l == Avery5160()))
            bytes = CatalogueBytes({l});
        EXPECT_THROW(ReadBytes(bytes), EReadError) << c.what;
    }
}

// Lengths are written with integer tags and must be read as numbers. Texts longer than their
// fields are cut instead of refused: the 70-character name becomes 60, "LJX" becomes "LJ", and
// "LTRXYZ" becomes "LTRXY".
TEST(LoadtplCatalogue, LengthsWithIntegerTagsAndLongTextsAreAccepted)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        TWriter w(&buffer);
        w.WriteListBegin();
        w.WriteString(QString(70, QLatin1Char('N')));
        w.WriteInteger(1);
        w.WriteInteger(2);
        w.WriteInteger(3);
        w.WriteInteger(10);
        // These eight integers, 0 to 7, follow the two lengths and two counts. By the checks
        // below, PageHeight takes the one written as 5 and LowerHalfOffset takes the last, 7.
        for (int i = 0; i < 8; ++i)
            w.WriteInteger(i);
        for (const char *t : {"LJX", "LTRXYZ", "RR", "ADDRESS", "ART.BMP"})
            w.WriteString(QString::fromLatin1(t));
        w.WriteListEnd();
    }
    const std::vector<TLabelLayout> table = ReadBytes(buffer.data());
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].LayoutName, QString(60, QLatin1Char('N')));
    EXPECT_EQ(table[0].LabelWidth, 2.0);
    EXPECT_EQ(table[0].PageHeight, 5.0);
    EXPECT_EQ(table[0].LowerHalfOffset, 7.0);
    EXPECT_EQ(table[0].PrinterType, QStringLiteral("LJ"));
    EXPECT_EQ(table[0].PaperSize, QStringLiteral("LTRXY"));
}

TEST(LoadtplCatalogue, ReadingStopsAtTheTableBound)
{
    // Five more than the bound must not throw; reading stops quietly and keeps the first
    // kMaxTemplates records.
    std::vector<TLabelLayout> many(kMaxTemplates + 5, Avery5160());
    EXPECT_EQ(ReadBytes(CatalogueBytes(many)).size(), static_cast<std::size_t>(kMaxTemplates));
}

TEST(LoadtplCatalogue, OversizedFileIsRefusedBeforeReading)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QMTPL.dat"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only the size goes one byte over kMaxCatalogueBytes. The content is whatever resize fills
    // in, so the check relies on the size limit.
    ASSERT_TRUE(f.resize(kMaxCatalogueBytes + 1));
    f.close();
    EXPECT_THROW(LoadTemplateCatalogue(path), EReadError);
}

// --- Presets, filters, search, description ---

TEST(LoadtplChoice, PresetsFromTheCurrentLayout)
{
    // Category matching ignores case ("business cards" gives ptCard). "INDEX CARDS" counts as a
    // card product, not an index one. An unknown or empty category selects all products.
    const std::pair<const char *, TProductType> categories[] = {
        {"ADDRESS/SHIPPING LABELS", ptAddress}, {"business cards", ptCard},     {"CD/DVD DISK LABELS", ptDiskette},
        {"FILE FOLDER LABELS", ptFileFolder},   {"INDEX DIVIDER", ptIndex},      {"INDEX CARDS", ptCard},
        {"MISC LABELS", ptMisc},                {"NAME BADGES", ptAllProducts}, {"", ptAllProducts}};
    for (const auto &[category, expected] : categories)
        EXPECT_EQ(ProductTypeForCategory(QString::fromLatin1(category)), expected) << category;

    EXPECT_EQ(PrinterKindForCode(QStringLiteral("LJ")), pkLaserjet);
    EXPECT_EQ(PrinterKindForCode(QStringLiteral("IJ")), pkInkjet);
    // Printer codes match case-sensitively: "lj" is not recognised and falls back to all printers.
    EXPECT_EQ(PrinterKindForCode(QStringLiteral("lj")), pkAllPrinters);
    EXPECT_EQ(PrinterKindForCode(QString()), pkAllPrinters);

    // Here paper codes match regardless of case ("a4l" is European). An unknown code such as
    // "LEGAL", or an empty one, selects all regions.
    const std::pair<const char *, TRegion> papers[] = {{"LTR", rgUnitedStates}, {"LTRL", rgUnitedStates},
                                                       {"a4l", rgEuropean},     {"A5", rgEuropean},
                                                       {"", rgAllRegions},      {"LEGAL", rgAllRegions}};
    for (const auto &[paper, expected] : papers)
        EXPECT_EQ(RegionForPaperSize(QString::fromLatin1(paper)), expected) << paper;
}

TEST(LoadtplChoice, FilterRules)
{
    struct Case {
        const char *printer, *paper, *category;
        TemplateFilter filter;
        bool passes;
    };
    // The region check inside the filter is stricter than RegionForPaperSize: lower-case "a4"
    // passes a United States filter. An empty paper code passes United States but fails European.
    // By contrast, category matching ignores case, and lower-case "lj" still passes a laser filter
    // while "IJ" does not.
    const Case cases[] = {
        {"LJ", "A4L", "ADDRESS", {ptAllProducts, pkAllPrinters, rgEuropean}, true},
        {"LJ", "A4L", "ADDRESS", {ptAllProducts, pkAllPrinters, rgUnitedStates}, false},
        {"LJ", "LTRL", "ADDRESS", {ptAllProducts, pkAllPrinters, rgUnitedStates}, true},
        {"LJ", "", "ADDRESS", {ptAllProducts, pkAllPrinters, rgUnitedStates}, true},
        {"LJ", "", "ADDRESS", {ptAllProducts, pkAllPrinters, rgEuropean}, false},
        {"LJ", "a4", "ADDRESS", {ptAllProducts, pkAllPrinters, rgUnitedStates}, true}, // region test is exact
        {"LJ", "LTR", "FILE FOLDER LABELS", {ptFileFolder, pkLaserjet, rgUnitedStates}, true},
        {"LJ", "LTR", "file folder labels", {ptFileFolder, pkLaserjet, rgUnitedStates}, true},
        {"LJ", "LTR", "ADDRESS", {ptFileFolder, pkLaserjet, rgUnitedStates}, false},
        {"lj", "LTR", "ADDRESS", {ptAddress, pkLaserjet, rgUnitedStates}, true},
        {"IJ", "LTR", "ADDRESS", {ptAddress, pkLaserjet, rgUnitedStates}, false},
        {"IJ", "LTR", "ADDRESS", {ptAddress, pkInkjet, rgUnitedStates}, true},
        {"", "LTR", "", {ptAllProducts, pkAllPrinters, rgAllRegions}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TemplatePasses(Entry("Avery x", c.printer, c.paper, c.category), c.filter), c.passes)
            << c.printer << " " << c.paper << " " << c.category;
}

TEST(LoadtplChoice, ListIsSortedWithoutRegardToCaseAndShowsNamesFromTheSeventhCharacter)
{
    // Index numbers in the result count from 1 in table order. The empty name at position 2 is
    // absent from the expected list, while "Short" at 4 is shown as an empty text because it has
    // no seventh character.
    const std::vector<TLabelLayout> table = {
        Entry("Avery b-second", "LJ", "LTR", "ADDRESS"), Entry("", "LJ", "LTR", "ADDRESS"),
        Entry("Avery A-first", "LJ", "LTR", "ADDRESS"),  Entry("Short", "LJ", "LTR", "ADDRESS"),
        Entry("Avery C-euro", "LJ", "A4", "ADDRESS"),    Entry("Avery " + QString(120, 'x'), "IJ", "LTR", "CARD"),
    };
    const QList<TemplateListEntry> all = FilterTemplates(table, {ptAllProducts, pkAllPrinters, rgAllRegions});
    // Sorting ignores case, so "A-first", "b-second", "C-euro" come in that order. The
    // 126-character name is shown as its 100 characters after "Avery ".
    const QList<TemplateListEntry> expected = {
        {QString(), {4}}, {QStringLiteral("A-first"), {3}}, {QStringLiteral("b-second"), {1}},
        {QStringLiteral("C-euro"), {5}}, {QString(100, 'x'), {6}}};
    EXPECT_EQ(all, expected);

    // The default filter drops the A4 entry and the ink-jet entry, leaving 3. Sorted, the empty
    // text of position 4 comes first and "b-second" at position 1 comes last.
    const QList<TemplateListEntry> defaults = FilterTemplates(table, TemplateFilter{});
    ASSERT_EQ(defaults.size(), 3);
    EXPECT_EQ(defaults[0].Index.Number, 4);
    EXPECT_EQ(defaults[2].Index.Number, 1);
}

TEST(LoadtplChoice, PrefixSearchStartsAfterTheFirstItemAndWraps)
{
    const QStringList items = {QStringLiteral("5160 Address"), QStringLiteral("5161 Address"),
                               QStringLiteral("5160 Other"), QStringLiteral("8160 Inkjet")};
    struct Case {
        const char *prefix;
        int found;
    };
    // "516" is found at 1 because the search begins at the second item. "5160" skips 0 and lands
    // on 2. "5160 a" matches nothing after 0, wraps, and matches item 0 regardless of case. An
    // empty prefix gives 0 directly.
    const Case cases[] = {{"516", 1}, {"5160", 2}, {"5160 a", 0}, {"8160 INK", 3}, {"9", -1}, {"", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(FindTemplatePrefix(items, QString::fromLatin1(c.prefix)), c.found) << c.prefix;
    // A single item is still found, by wrapping back to index 0.
    EXPECT_EQ(FindTemplatePrefix({QStringLiteral("only")}, QStringLiteral("on")), 0);
    // An empty list gives -1 for any prefix, including an empty one, although an empty prefix on a
    // non-empty list gives 0.
    EXPECT_EQ(FindTemplatePrefix({}, QStringLiteral("x")), -1);
    EXPECT_EQ(FindTemplatePrefix({}, QString()), -1);
}

TEST(LoadtplChoice, TypeAheadTextOfACurrentName)
{
    EXPECT_EQ(TypeAheadText(QStringLiteral("Avery 5160 Address")), QStringLiteral("5160 Address"));
    // The "Avery " prefix is removed regardless of case; other names come back unchanged.
    EXPECT_EQ(TypeAheadText(QStringLiteral("AVERY 8160")), QStringLiteral("8160"));
    EXPECT_EQ(TypeAheadText(QStringLiteral("Custom sheet")), QStringLiteral("Custom sheet"));
}

TEST(LoadtplChoice, GeneralNumberFormat)
{
    // Up to 15 significant digits, so 1/3 shows fifteen threes. 123456789012345 has 15 digits and
    // stays plain, while 1e15 needs 16 and turns to "1E15". Small values switch at 1e-6 but
    // 0.00001 stays plain. Exponents use a capital E, with no plus sign or leading zeros.
    const std::pair<double, const char *> cases[] = {
        {2.625, "2.625"}, {11.0, "11"},  {0.15625, "0.15625"}, {2.65, "2.65"},      {0.1, "0.1"},
        {-0.5, "-0.5"},   {0, "0"},      {1e-6, "1E-6"},       {0.00001, "0.00001"}, {1e15, "1E15"},
        {123456789012345.0, "123456789012345"}, {1.0 / 3, "0.333333333333333"},  {100, "100"}};
    for (const auto &[value, text] : cases)
        EXPECT_EQ(FormatGeneral(value), QString::fromLatin1(text)) << value;
}

TEST(LoadtplChoice, DescriptionLines)
{
    const QStringList expected = {
        "Label Height: 1",        "Label Width: 2.625",          "# Across: 3",      "# Down: 10",
        "Top Margin: 0.5",        "Left Margin: 0.15625",        "Horizontal Pitch: 2.78125",
        "Vertical Pitch: 1",      "Page Width: 8.5",             "Page Height: 11",  "Paper Size: Letter"};
    // Eleven lines, each length written by FormatGeneral, with the paper code turned into a name
    // on the last line.
    EXPECT_EQ(DescribeTemplate(Avery5160()), expected);

    const std::pair<const char *, const char *> papers[] = {{"LTRL", "Paper Size: Letter Landscape"},
                                                            {"A4", "Paper Size: A4"},
                                                            {"A4L", "Paper Size: A4 Landscape"},
                                                            {"A5", "Paper Size: A5"}};
    TLabelLayout l = Avery5160();
    for (const auto &[code, line] : papers) {
        l.PaperSize = QString::fromLatin1(code);
        EXPECT_EQ(DescribeTemplate(l).last(), QString::fromLatin1(line));
    }
    // Paper names match case-sensitively: "ltr" has no name, so its line is left out and 10
    // remain.
    l.PaperSize = QStringLiteral("ltr");
    EXPECT_EQ(DescribeTemplate(l).size(), 10);
}

// --- The dialog ---

class SelectTemplateTest : public ::testing::Test {
protected:
    // Every message the dialog raises is recorded instead of shown, so tests can count and read
    // them; TearDown removes the recorder again.
    void SetUp() override { Messages::Install(&messages); }
    void TearDown() override { Messages::Install(nullptr); }

    // Shows the dialog and lets its first activation run.
    static void Open(TSelectTemplate &dialog)
    {
        dialog.show();
        // The first activation arrives through the event loop, so before this call the catalogue
        // is unread and the list is empty.
        QCoreApplication::processEvents();
    }
    static QListWidget *List(TSelectTemplate &d) { return d.findChild<QListWidget *>(QStringLiteral("TemplateList")); }
    static QString Memo(TSelectTemplate &d)
    {
        return d.findChild<QPlainTextEdit *>(QStringLiteral("DescriptionMemo"))->toPlainText();
    }
    static QRadioButton *Radio(TSelectTemplate &d, const char *name)
    {
        return d.findChild<QRadioButton *>(QString::fromLatin1(name));
    }
    static QString Selected(TSelectTemplate &d)
    {
        const QList<QListWidgetItem *> s = List(d)->selectedItems();
        return s.isEmpty() ? QStringLiteral("<none>") : s.first()->text();
    }

    // Holds the messages recorded for each test; the dialog tests check that it stays empty or
    // count the error texts it collects.
    RecordingMessages messages;
};

TEST_F(SelectTemplateTest, ControlsCarryTheirCaptions)
{
    TSelectTemplate d;
    const char *const product[] = {"Address Labels", "Card Products",  "Diskette Labels", "File Folder Labels",
                                   "Index Products", "Miscellaneous", "All"};
    // The product buttons are numbered 0 to 6 in this order, so group index 6 is "All", which
    // later tests click.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Radio(d, ("ProductTypeGroup" + std::to_string(i)).c_str())->text(), QString::fromLatin1(product[i]));
    EXPECT_EQ(Radio(d, "PrinterTypeGroup1")->text(), QStringLiteral("Inkjet/Deskjet"));
    EXPECT_EQ(Radio(d, "RegionGroup1")->text(), QStringLiteral("European"));
    EXPECT_TRUE(Radio(d, "ProductTypeGroup0")->isChecked());
    EXPECT_TRUE(Radio(d, "PrinterTypeGroup0")->isChecked());
    EXPECT_TRUE(Radio(d, "RegionGroup0")->isChecked());
    EXPECT_TRUE(d.findChild<QPushButton *>(QStringLiteral("OkButton"))->isDefault());
    EXPECT_TRUE(d.findChild<QPushButton *>(QStringLiteral("HelpButton"))->isEnabled());
}

TEST_F(SelectTemplateTest, ChangeLayoutPresetsFromTheCurrentLayoutAndFindsIt)
{
    TSelectTemplate d;
    // Both must be set before Open, because the first activation reads the file and takes its
    // presets from the current layout.
    d.SetCatalogueFile(kShippedCatalogue);
    d.SetCurrentLayout(DefaultLayout()); // "Avery 5160 Address", LJ, LTR, ADDRESS/SHIPPING LABELS
    Open(d);
    ASSERT_FALSE(d.FirstActivationPending());
    EXPECT_EQ(d.Table().size(), 384u);
    // The search box holds TypeAheadText of the current name, and the prefix search then selects
    // the matching row.
    EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("SearchEdit"))->text(), QStringLiteral("5160 Address"));
    EXPECT_EQ(Selected(d), QStringLiteral("5160 Address Labels"));
    EXPECT_EQ(Memo(d), DescribeTemplate(Avery5160()).join('\n'));
    // For the default layout the preset equals TemplateFilter{}, so the list shows the same
    // entries as the default filter.
    EXPECT_EQ(List(d)->count(), FilterTemplates(d.Table(), TemplateFilter{}).size());

    d.findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // OK accepts and Result returns the catalogue record, not the current layout passed in.
    EXPECT_EQ(d.Result(), Avery5160());
}

TEST_F(SelectTemplateTest, PresetsApplyOnlyWhenChangingACatalogueLayout)
{
    TLabelLayout current = Entry("Avery 5371 Business Cards", "IJ", "A4", "BUSINESS CARDS");
    const TemplateFilter defaults{};
    struct Case {
        const char *name;
        bool isNew;
        TemplateFilter filter;
        const char *search;
    };
    // Presets and search text apply only to an existing layout that carries a catalogue name. For
    // a new label, or a name not in the catalogue, the dialog keeps the default filter and an
    // empty search, and selects row 0.
    const Case cases[] = {
        {"Avery 5371 Business Cards", false, {ptCard, pkInkjet, rgEuropean}, "5371 Business Cards"},
        {"Avery 5371 Business Cards", true, defaults, ""},
        {"USER DEFINED", false, defaults, ""},
        {"my user layout", false, defaults, ""},
    };
    for (const Case &c : cases) {
        TSelectTemplate d;
        d.SetCatalogueFile(kShippedCatalogue);
        current.LayoutName = QString::fromLatin1(c.name);
        d.SetCurrentLayout(current);
        d.SetNewLabel(c.isNew);
        Open(d);
        EXPECT_EQ(d.Filter(), c.filter) << c.name << " new " << c.isNew;
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("SearchEdit"))->text(), QString::fromLatin1(c.search));
        ASSERT_GT(List(d)->count(), 0);
        if (!*c.search)
            EXPECT_EQ(List(d)->currentRow(), 0);
    }
}

TEST_F(SelectTemplateTest, RadioClicksRefilterOnlyAfterTheFirstActivation)
{
    TSelectTemplate d;
    d.SetCatalogueFile(kShippedCatalogue);
    d.SetNewLabel(true);
    Radio(d, "ProductTypeGroup6")->click();
    EXPECT_EQ(List(d)->count(), 0); // not active yet: nothing is read or filtered

    Open(d);
    const int allProducts = List(d)->count();
    EXPECT_EQ(allProducts, FilterTemplates(d.Table(), {ptAllProducts, pkLaserjet, rgUnitedStates}).size());
    Radio(d, "PrinterTypeGroup2")->click();
    Radio(d, "RegionGroup2")->click();
    // All products, all printers and all regions show every one of the 384 records.
    EXPECT_EQ(List(d)->count(), 384);
    Radio(d, "RegionGroup1")->click();
    // Switching a filter sets the current row back to the first entry.
    EXPECT_EQ(List(d)->count(), 66); // the A4 sheets
    EXPECT_EQ(List(d)->currentRow(), 0);
}

TEST_F(SelectTemplateTest, TypeAheadWithoutMatchKeepsTheDescriptionAndOkDoesNothing)
{
    TSelectTemplate d;
    d.SetCatalogueFile(kShippedCatalogue);
    d.SetNewLabel(true);
    Open(d);
    auto *search = d.findChild<QLineEdit *>(QStringLiteral("SearchEdit"));
    // Key events sent to the search box edit its text, and each change runs the prefix search on
    // the list.
    for (QChar c : QStringLiteral("5163")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(search, &key);
    }
    EXPECT_EQ(Selected(d).left(4), QStringLiteral("5163"));
    const QString shown = Memo(d);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Label Height: ")));

    // With no match the selection is cleared, but the description keeps the last sheet shown. OK
    // needs a selection, so it neither accepts nor closes the dialog.
    search->setText(QStringLiteral("no such sheet"));
    EXPECT_EQ(Selected(d), QStringLiteral("<none>"));
    EXPECT_EQ(Memo(d), shown);
    d.findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.result(), QDialog::Accepted);

    // typing what only the first item starts with still finds it
    search->setText(List(d)->item(0)->text());
    EXPECT_EQ(List(d)->currentRow(), 0);

    // clearing the box selects the first item
    search->setText(QStringLiteral("5163"));
    ASSERT_NE(List(d)->currentRow(), 0);
    // An empty search text selects the first item, as FindTemplatePrefix gives 0 for an empty
    // prefix.
    search->clear();
    EXPECT_EQ(List(d)->currentRow(), 0);
    EXPECT_EQ(Selected(d), List(d)->item(0)->text());
}

TEST_F(SelectTemplateTest, TypingStartsInTheTypeAheadBox)
{
    TSelectTemplate d;
    d.SetCatalogueFile(kShippedCatalogue);
    d.SetNewLabel(true);
    Open(d);
    auto *search = d.findChild<QLineEdit *>(QStringLiteral("SearchEdit"));
    EXPECT_EQ(d.focusWidget(), search);
    // Falls back to the dialog if nothing has focus, so a focus fault shows up in the text checks
    // instead of as a null dereference.
    QWidget *focused = d.focusWidget() ? d.focusWidget() : &d;
    for (QChar c : QStringLiteral("5160")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(focused, &key);
    }
    EXPECT_EQ(search->text(), QStringLiteral("5160"));
    EXPECT_EQ(Selected(d).left(4), QStringLiteral("5160"));
}

TEST_F(SelectTemplateTest, DoubleClickChoosesTheItem)
{
    TSelectTemplate d;
    d.SetCatalogueFile(kShippedCatalogue);
    d.SetNewLabel(true);
    Open(d);
    QListWidget *list = List(d);
    ASSERT_GT(list->count(), 3);
    QListWidgetItem *item = list->item(3);
    list->setCurrentItem(item);
    const QRect r = list->visualItemRect(item);
    // Press, release, then double click reproduce a real double click. The release carries no held
    // buttons, because none is down after it.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
        const QPointF at = r.center();
        QMouseEvent click(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &click);
    }
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // List texts are names from the seventh character, so dropping "Avery " from the chosen name
    // must give the clicked item's text.
    EXPECT_EQ(d.Result().LayoutName.mid(6), item->text());
}

TEST_F(SelectTemplateTest, MissingCatalogueGivesAnEmptyListWithoutMessage)
{
    QTemporaryDir dir;
    TSelectTemplate d;
    d.SetCatalogueFile(dir.filePath(QStringLiteral("QMTPL.dat")));
    Open(d);
    // A missing file counts as read: the first activation completes with an empty table and no
    // message.
    EXPECT_FALSE(d.FirstActivationPending());
    EXPECT_EQ(List(d)->count(), 0);
    EXPECT_TRUE(messages.texts.isEmpty());
    // With nothing listed there is nothing to choose, so OkClick leaves the dialog unaccepted.
    d.OkClick();
    EXPECT_NE(d.result(), QDialog::Accepted);
}

TEST_F(SelectTemplateTest, DamagedCatalogueIsReportedAndReadAgainAtTheNextActivation)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QMTPL.dat"));
    const QByteArray good = CatalogueBytes({Avery5160(), Entry("Avery 5161 Address", "LJ", "LTR", "ADDRESS")});
    // Cutting off the last 30 bytes makes the file unreadable, which by the truncation test is a
    // read error.
    WriteFile(path, good.left(good.size() - 30));

    TSelectTemplate d;
    d.SetCatalogueFile(path);
    d.SetCurrentLayout(DefaultLayout());
    Open(d);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Stream read error"))) << messages.texts[0].toStdString();
    // After a read error the first activation stays pending, so the table is empty and radio
    // clicks still do not filter.
    EXPECT_TRUE(d.FirstActivationPending());
    EXPECT_EQ(List(d)->count(), 0);
    Radio(d, "ProductTypeGroup6")->click(); // still not filtering
    EXPECT_EQ(List(d)->count(), 0);

    WriteFile(path, good);
    QEvent activate(QEvent::WindowActivate);
    // The next activation reads the repaired file and completes, without a second message.
    QApplication::sendEvent(&d, &activate);
    EXPECT_FALSE(d.FirstActivationPending());
    EXPECT_EQ(d.Table().size(), 2u);
    EXPECT_EQ(List(d)->count(), 2);
    EXPECT_EQ(messages.texts.size(), 1) << messages.texts.join('|').toStdString();

    // later activations do not read it again
    QFile::remove(path);
    QApplication::sendEvent(&d, &activate);
    EXPECT_EQ(d.Table().size(), 2u);
}

TEST_F(SelectTemplateTest, ReturningFromTheErrorBoxIsNoNewActivation)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QMTPL.dat"));
    // These two bytes do not form a readable catalogue, so the first activation reports one error.
    WriteFile(path, QByteArray("\x01\x06", 2));

    // the error box takes the activation while it is up, as a real one does
    class BoxMessages : public RecordingMessages {
    public:
        QWidget *dialog = nullptr;
        // Sending a deactivation while the error is raised mimics a modal box taking the dialog's
        // activation.
        void Error(const QString &text) override
        {
            RecordingMessages::Error(text);
            QEvent deactivate(QEvent::WindowDeactivate);
            QApplication::sendEvent(dialog, &deactivate);
        }
    } boxes;
    Messages::Install(&boxes);
    TSelectTemplate d;
    boxes.dialog = &d;
    d.SetCatalogueFile(path);
    // Called directly rather than through show, so the first error arrives without an event loop.
    d.FirstActivation();
    ASSERT_EQ(boxes.texts.size(), 1);

    QEvent activate(QEvent::WindowActivate);
    QEvent deactivate(QEvent::WindowDeactivate);
    // The activation that follows the box's own deactivation is not taken as a new one, so no
    // second read is tried.
    QApplication::sendEvent(&d, &activate); // the box closed
    EXPECT_EQ(boxes.texts.size(), 1);
    QApplication::sendEvent(&d, &deactivate); // the user went to another window and came back
    // A deactivation not caused by the box, followed by an activation, does count as new: the file
    // is read again, fails again, and stays pending.
    QApplication::sendEvent(&d, &activate);
    EXPECT_EQ(boxes.texts.size(), 2);
    EXPECT_TRUE(d.FirstActivationPending());
    // Puts the fixture's recorder back before the local one goes out of scope at the end of the
    // test.
    Messages::Install(&messages);
}

TEST_F(SelectTemplateTest, GetLayoutFromTemplateCopiesTheChosenRecord)
{
    QTemporaryDir home;
    SetHomeDir(home.path());
    // The catalogue is copied into the home folder set here, which gives GetLayoutFromTemplate its
    // file.
    ASSERT_TRUE(QFile::copy(kShippedCatalogue, home.filePath(QStringLiteral("QMTPL.dat"))));

    TLabelLayout current = DefaultLayout();
    // GetLayoutFromTemplate runs the dialog modally and blocks, so the clicks are queued on a zero
    // timer that fires inside the dialog's event loop. processEvents lets the first activation
    // run, so the current 5160 entry is selected before OK.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<TSelectTemplate *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        QCoreApplication::processEvents();
        d->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
    });
    // OK gives true and writes the chosen record into current.
    EXPECT_TRUE(GetLayoutFromTemplate(nullptr, current, false));
    EXPECT_EQ(current, Avery5160());

    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<TSelectTemplate *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
    });
    TLabelLayout unchanged = DefaultLayout();
    // Cancel gives false and leaves the layout passed in untouched.
    EXPECT_FALSE(GetLayoutFromTemplate(nullptr, unchanged, true));
    EXPECT_EQ(unchanged, DefaultLayout());
    // Resets the home folder so later tests do not use the temporary one, which is deleted when
    // this test ends.
    SetHomeDir(QString());
}
