// Tests of the label file: layout record bytes, objects and layout round trip, naming, paste, failures.
#include "files/LabelFile.h"

#include "FakeLabelHost.h"
#include "files/ClassRegistry.h"
#include "objects/Klines.h"
#include "objects/Klshapes.h"
#include "objects/Kplabel.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <limits>
#include <memory>

using namespace qm;

namespace {

QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// LayoutBytes encodes only the layout record, through the same WriteLayoutFields the filer uses,
// so expected file contents can be assembled from it. The TWriter is scoped so that it is
// destroyed before the bytes are returned.
QByteArray LayoutBytes(const TLabelLayout &l)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    {
        TWriter w(&buf);
        WriteLayoutFields(w, l);
    }
    return bytes;
}

// The three registered classes are the ones these tests save and load. host is a unique_ptr so a
// test can swap in a fresh host with no objects.
class LabelFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterClass(&TKLineShape::staticMetaObject);
        RegisterClass(&TKLabelShapes::staticMetaObject);
        RegisterClass(&TKPLabel::staticMetaObject);
        ASSERT_TRUE(dir.isValid());
        host = std::make_unique<FakeLabelHost>(&form);
    }

    QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Each added label is 80 × 20 at the given position and stays unnamed unless the caller sets a
    // name.
    TKPLabel *AddLabel(FakeLabelHost &h, QObject *owner, const QString &caption, int left, int top)
    {
        auto *l = new TKPLabel(owner);
        h.AddObject(l);
        l->SetCaption(caption);
        l->SetBounds(left, top, 80, 20);
        return l;
    }

    QTemporaryDir dir;
    QObject form;
    std::unique_ptr<FakeLabelHost> host;
    TKLabelObjectFiler filer;
};

} // namespace

// An empty design is three leading bytes, the layout record and one closing zero byte. The head
// checks the start of the default layout's record byte for byte. In the size sum, each length
// takes 11 bytes and each text takes a two-byte prefix plus its characters.
TEST_F(LabelFile, EmptyDesignWithTheDefaultLayout)
{
    const TLabelLayout layout = MainWindowLayout(DefaultLayout());
    filer.SaveLabelFile(*host, Path("empty.qm"), layout);
    const QByteArray bytes = FileBytes(Path("empty.qm"));
    EXPECT_EQ(bytes, QByteArray("\x01\x00\x01", 3) + LayoutBytes(layout) + QByteArray(1, '\0'));
    const QByteArray head = QByteArray("\x01\x00\x01\x06\x12" "Avery 5160 Address", 23)
        + QByteArray::fromHex("0500000000000000 80ff3f" "050000000000 9a99a9 0040" "0203" "020a");
    EXPECT_EQ(bytes.left(head.size()).toHex(' '), head.toHex(' '));
    // then eight lengths, five texts and the end of the list
    EXPECT_EQ(bytes.size(), head.size() + 8 * 11 + (2 + 2) + (2 + 3) + (2 + 2) + (2 + 23) + 2 + 1);
}

// Fields are written even when they hold default values. A default layout with NumAcross 3 is a
// 2-byte lead, ten 11-byte lengths, two 2-byte counts and five empty texts of 2 bytes each.
TEST_F(LabelFile, LayoutFieldsAreAlwaysWritten)
{
    TLabelLayout l;
    l.NumAcross = 3;
    const QByteArray bytes = LayoutBytes(l);
    EXPECT_EQ(bytes.left(2 + 22 + 4), QByteArray::fromHex("0600" "0500000000000000000000" "0500000000000000000000"
                                                          "0203" "0200"));
    EXPECT_EQ(bytes.size(), 2 + 10 * 11 + 4 + 5 * 2);
}

// DefaultLayout's lengths are floats widened to double, so they equal 2.65f rather than 2.65.
// MainWindowLayout narrows a double 2.65 to that same float but leaves the half offsets in double
// precision.
TEST_F(LabelFile, DefaultLayoutHoldsSinglePrecisionValues)
{
    const TLabelLayout l = DefaultLayout();
    EXPECT_EQ(l.LabelWidth, static_cast<double>(2.65f));
    EXPECT_EQ(l.LeftMargin, static_cast<double>(0.188f));
    EXPECT_EQ(l.VertPitch, static_cast<double>(1.01f));
    EXPECT_EQ(l.PageHeight, 11.0);
    EXPECT_EQ(l.ArtName, QString());
    TLabelLayout d = l;
    d.LabelWidth = 2.65;
    d.RightHalfOffset = 0.1;
    const TLabelLayout held = MainWindowLayout(d);
    EXPECT_EQ(held.LabelWidth, static_cast<double>(2.65f));
    EXPECT_EQ(held.RightHalfOffset, 0.1); // the half offsets stay in double precision
}

// Loaded objects are owned by form2, parented to host2 and no longer loading, and they keep their
// saved names and properties. The layout comes back equal, including the half offset and art name.
// Saving what was read gives a byte-identical file.
TEST_F(LabelFile, ObjectsAndLayoutRoundTrip)
{
    auto *text = AddLabel(*host, &form, "Hello", 10, 12);
    text->setObjectName("Component0");
    auto *shape = new TKLabelShapes(&form);
    host->AddObject(shape);
    shape->setObjectName("Component1");
    shape->SetBounds(5, 6, 50, 40);
    shape->Pen()->SetWidth(3);
    shape->Brush()->SetColor(clYellow);
    TLabelLayout layout = MainWindowLayout(DefaultLayout());
    layout.RightHalfOffset = 0.125;
    layout.ArtName = "ART.BMP";
    filer.SaveLabelFile(*host, Path("a.qm"), layout);

    QObject form2;
    FakeLabelHost host2(&form2);
    TLabelLayout read;
    TKLabelObjectFiler().LoadLabelFile(&form2, host2, Path("a.qm"), read);
    EXPECT_EQ(read, layout);
    const auto objects = host2.Objects();
    ASSERT_EQ(objects.size(), 2);
    auto *t = qobject_cast<TKPLabel *>(objects[0]);
    auto *s = qobject_cast<TKLabelShapes *>(objects[1]);
    ASSERT_TRUE(t && s);
    EXPECT_EQ(t->Caption(), "Hello");
    EXPECT_EQ(t->BoundsRect(), text->BoundsRect());
    EXPECT_EQ(t->Owner(), &form2);
    EXPECT_EQ(t->parent(), &host2);
    EXPECT_FALSE(t->IsLoading());
    EXPECT_EQ(s->Pen()->Width(), 3);
    EXPECT_EQ(s->Brush()->Color(), clYellow);
    EXPECT_EQ(t->objectName(), "Component0");
    EXPECT_EQ(s->objectName(), "Component1");
    // written back, the file is the same
    filer.SaveLabelFile(host2, Path("b.qm"), read);
    EXPECT_EQ(FileBytes(Path("b.qm")), FileBytes(Path("a.qm")));
}

// A missing file raises no error and changes neither the layout nor the host. Pasting from a
// missing file returns an empty list. A path that exists but cannot be opened does throw, as
// FileErrors shows.
TEST_F(LabelFile, MissingFileChangesNothing)
{
    TLabelLayout layout = DefaultLayout();
    filer.LoadLabelFile(&form, *host, Path("none.qm"), layout);
    EXPECT_EQ(layout, DefaultLayout());
    EXPECT_TRUE(host->Objects().isEmpty());
    EXPECT_TRUE(filer.PasteObjects(&form, *host, Path("none.tmp")).isEmpty());
}

// The two saved labels carry no names. When pasted, they take the lowest numbers not yet used by
// the host's objects: with Component0 to Component4 taken, they become 5 and 6.
TEST_F(LabelFile, LoadedObjectsTakeTheFirstFreeComponentNumbers)
{
    AddLabel(*host, &form, "x", 0, 0);
    AddLabel(*host, &form, "y", 0, 0);
    filer.SaveSelection(host->Objects(), Path("two.tmp"));
    for (int n = 0; n < 5; ++n)
        AddLabel(*host, &form, "z", 0, 0)->setObjectName(QStringLiteral("Component%1").arg(n));
    const auto pasted = filer.PasteObjects(&form, *host, Path("two.tmp"));
    ASSERT_EQ(pasted.size(), 2);
    EXPECT_EQ(pasted[0]->objectName(), "Component5");
    EXPECT_EQ(pasted[1]->objectName(), "Component6");

    // after the owner's objects were removed, numbering starts at 0 again
    host = std::make_unique<FakeLabelHost>(&form);
    const auto again = filer.PasteObjects(&form, *host, Path("two.tmp"));
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again[0]->objectName(), "Component0");
}

// Each paste starts from the stored position and shifts it by 15 both ways (30,40 to 45,55).
// Pasting twice therefore puts both copies at the same place rather than stepping further. The
// original plus two pastes makes three objects.
TEST_F(LabelFile, PasteShiftsFromTheStoredPositionEachTime)
{
    AddLabel(*host, &form, "a", 30, 40);
    filer.SaveObject(host->Objects()[0], Path("clip.tmp"));
    for (int i = 0; i < 2; ++i) {
        const auto pasted = filer.PasteObjects(&form, *host, Path("clip.tmp"));
        ASSERT_EQ(pasted.size(), 1);
        EXPECT_EQ(pasted[0]->Left(), 45);
        EXPECT_EQ(pasted[0]->Top(), 55);
    }
    EXPECT_EQ(host->Objects().size(), 3);
}

// A duplicate keeps the bounds and caption and takes the next free name, Component1. It is
// appended as the host's last object.
TEST_F(LabelFile, DuplicateKeepsThePositionAndTakesANewName)
{
    auto *a = AddLabel(*host, &form, "dup", 7, 8);
    a->setObjectName("Component0");
    TKGraphicControl *copy = filer.DuplicateObject(a, &form, *host);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->BoundsRect(), a->BoundsRect());
    EXPECT_EQ(qobject_cast<TKPLabel *>(copy)->Caption(), "dup");
    EXPECT_EQ(copy->objectName(), "Component1");
    EXPECT_EQ(host->Objects().last(), copy);
}

// An empty selection writes nothing, so the earlier clipboard file keeps its bytes.
TEST_F(LabelFile, EmptySelectionLeavesTheClipboardFileAlone)
{
    WriteFile(Path("clip.tmp"), "old");
    filer.SaveSelection({}, Path("clip.tmp"));
    EXPECT_EQ(FileBytes(Path("clip.tmp")), QByteArray("old"));
}

// Texts are cut to a fixed length when written: 60 for the layout name, 2 for printer type and
// label shape, 5 for paper size and 25 for category. The art name comes back as its first twelve
// characters.
TEST_F(LabelFile, LongTextsAreCutToTheirMaximum)
{
    TLabelLayout l = DefaultLayout();
    l.LayoutName = QString(70, QLatin1Char('n'));
    l.PrinterType = "LJX";
    l.PaperSize = "LETTER";
    l.LabelShape = "RRR";
    l.Category = QString(30, QLatin1Char('c'));
    l.ArtName = "VERYLONGNAME.BMP";
    filer.SaveLabelFile(*host, Path("long.qm"), l);
    TLabelLayout read;
    filer.LoadLabelFile(&form, *host, Path("long.qm"), read);
    EXPECT_EQ(read.LayoutName, QString(60, QLatin1Char('n')));
    EXPECT_EQ(read.PrinterType, "LJ");
    EXPECT_EQ(read.PaperSize, "LETTE");
    EXPECT_EQ(read.LabelShape, "RR");
    EXPECT_EQ(read.Category.size(), 25);
    EXPECT_EQ(read.ArtName, "VERYLONGNAME");
}

// The file is truncated at every length short of the whole and loaded. Each load must throw
// EStreamError, keep the caller's previous layout and keep only the objects whose records were
// read in full. The search for the second "TPF0" starts at offset 5 to skip the first record's.
// Working from the end per the record layout, secondEnd is where the second record ends.
TEST_F(LabelFile, FailedLoadKeepsCompletedObjectsAndThePreviousLayout)
{
    AddLabel(*host, &form, "first", 1, 1);
    AddLabel(*host, &form, "second", 2, 2);
    filer.SaveLabelFile(*host, Path("two.qm"), DefaultLayout());
    const QByteArray whole = FileBytes(Path("two.qm"));
    const int secondStart = whole.indexOf("TPF0", 5);
    ASSERT_GT(secondStart, 0);

    for (int n = 0; n < whole.size(); ++n) {
        WriteFile(Path("cut.qm"), whole.left(n));
        QObject form2;
        FakeLabelHost host2(&form2);
        TLabelLayout layout;
        layout.LayoutName = "previous";
        EXPECT_THROW(TKLabelObjectFiler().LoadLabelFile(&form2, host2, Path("cut.qm"), layout), EStreamError) << n;
        EXPECT_EQ(layout.LayoutName, "previous") << n;
        // 01, first record, second record, 00, 01, layout, 00
        const int secondEnd = whole.size() - 1 - LayoutBytes(DefaultLayout()).size() - 1 - 1;
        const int complete = n >= secondEnd ? 2 : n >= secondStart ? 1 : 0;
        EXPECT_EQ(host2.Objects().size(), complete) << n;
    }
}

// Failing to create a file (missing directory) and failing to open one (a directory) both throw
// EFilerError naming the path. A file whose signature after the first byte is wrong throws
// EReadError instead.
TEST_F(LabelFile, FileErrors)
{
    try {
        filer.SaveLabelFile(*host, Path("no/such/dir/x.qm"), DefaultLayout());
        FAIL() << "no error";
    } catch (const EFilerError &e) {
        EXPECT_EQ(e.Message(), "Cannot create file " + Path("no/such/dir/x.qm"));
    }
    TLabelLayout l;
    try {
        filer.LoadLabelFile(&form, *host, dir.path(), l);
        FAIL() << "no error";
    } catch (const EFilerError &e) {
        EXPECT_EQ(e.Message(), "Cannot open file " + dir.path());
    }
    WriteFile(Path("bad.qm"), QByteArray("\x01TPF1", 5));
    try {
        filer.LoadLabelFile(&form, *host, Path("bad.qm"), l);
        FAIL() << "no error";
    } catch (const EReadError &e) {
        EXPECT_EQ(e.Message(), "Invalid stream format");
    }
}

// Sizes must lie between 0.01 and 25 inches, and margins and offsets between 0 and 25. NaN and
// infinity fail those comparisons too. Counts run from 1 to 501, and their product may not exceed
// 501, so 30 × 30 = 900 fails. Every case is saved as given. Loading a refused one throws
// EReadError with the same message and leaves the holder's layout untouched.
TEST_F(LabelFile, LayoutsBeyondTheBoundsAreRefusedWithTheFieldNamed)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *what;
        std::function<void(TLabelLayout &)> change;
        const char *message; // empty: the layout is usable
    };
    const Case cases[] = {
        {"1e300 high", [](TLabelLayout &l) { l.LabelHeight = 1e300; },
         "The layout's Label Height (1e+300 inches) is not between 0.01 and 25 inches"},
        {"3e7 wide", [](TLabelLayout &l) { l.LabelWidth = 3e7; },
         "The layout's Label Width (3e+07 inches) is not between 0.01 and 25 inches"},
        {"-2 wide", [](TLabelLayout &l) { l.LabelWidth = -2; },
         "The layout's Label Width (-2 inches) is not between 0.01 and 25 inches"},
        {"not a number", [nan](TLabelLayout &l) { l.PageWidth = nan; },
         "The layout's Page Width (nan inches) is not between 0.01 and 25 inches"},
        {"infinite offset", [inf](TLabelLayout &l) { l.LowerHalfOffset = inf; },
         "The layout's Lower Half Offset (inf inches) is not between 0 and 25 inches"},
        {"a page over 25 inches", [](TLabelLayout &l) { l.PageHeight = 25.5; },
         "The layout's Page Height (25.5 inches) is not between 0.01 and 25 inches"},
        {"a negative margin", [](TLabelLayout &l) { l.TopMargin = -0.5; },
         "The layout's Top Margin (-0.5 inches) is not between 0 and 25 inches"},
        {"no label across", [](TLabelLayout &l) { l.NumAcross = 0; },
         "The layout's # Across (0) is not between 1 and 501"},
        {"more labels than a sheet holds", [](TLabelLayout &l) { l.NumAcross = 30; l.NumDown = 30; },
         "The layout has 900 labels a sheet; at most 501 can be printed"},
        {"the largest sides", [](TLabelLayout &l) {
             l.LabelHeight = l.LabelWidth = l.PageWidth = l.PageHeight = 25;
             l.NumAcross = 1;
             l.NumDown = 501;
         }, ""},
        {"the smallest sides, no margins", [](TLabelLayout &l) {
             l.LabelHeight = l.LabelWidth = 0.01;
             l.TopMargin = l.LeftMargin = l.HorzPitch = l.VertPitch = 0;
         }, ""},
    };
    for (const Case &c : cases) {
        TLabelLayout l = DefaultLayout();
        c.change(l);
        EXPECT_EQ(LayoutProblem(l), QString::fromLatin1(c.message)) << c.what;
        // An empty message string means the case must pass, so its first character is the
        // terminator.
        if (!*c.message) // what passes is saved by the main window as a layout that passes again
            EXPECT_EQ(LayoutProblem(MainWindowLayout(l)), QString()) << c.what;
        // written as asked, read back only when usable; a refused one leaves the holder's layout alone
        filer.SaveLabelFile(*host, Path("bound.qm"), l);
        TLabelLayout read = DefaultLayout();
        read.LayoutName = "kept";
        try {
            filer.LoadLabelFile(&form, *host, Path("bound.qm"), read);
            EXPECT_EQ(*c.message, '\0') << c.what << ": read without an error";
            EXPECT_EQ(read, l) << c.what;
        } catch (const EReadError &e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.message)) << c.what;
            EXPECT_EQ(read.LayoutName, "kept") << c.what;
        }
    }
}

namespace {

// While it lives, files of this process cannot grow beyond `bytes`: a write past it fails (EFBIG) as on a full
// disk, after everything before it was taken.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored so that writing past the limit fails the write with EFBIG instead of
    // ending the process. Only the soft limit is lowered, so the destructor can restore the old
    // limit, and then the old handler.
    explicit FileSizeLimit(rlim_t bytes)
    {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

} // namespace

// Three labels of 1000 characters each push the design over 3 KB, past the 1024-byte limit. Each
// save must throw EWriteError, and the existing files must keep their bytes. No new or partial
// file may remain, so the target is replaced only after the whole file was written. Without the
// limit, the same save succeeds.
TEST_F(LabelFile, ASaveWhoseLastBytesCannotBeWrittenKeepsTheOldFile)
{
    for (int i = 0; i < 3; ++i)
        AddLabel(*host, &form, QString(1000, QLatin1Char('a' + i)), 10 * i, 5);
    WriteFile(Path("o.qm"), "precious\n");
    WriteFile(Path("Clipbrd.tmp"), "clipboard\n");
    const auto expectWriteError = [](const std::function<void()> &save, const char *what) {
        try {
            save();
            ADD_FAILURE() << what << ": reported success";
        } catch (const EWriteError &e) {
            EXPECT_EQ(e.Message(), "Stream write error") << what;
        }
    };
    {
        // the design is over 3 KB; the file system takes the first KB and refuses the rest
        const FileSizeLimit limit(1024);
        expectWriteError([&] { filer.SaveLabelFile(*host, Path("o.qm"), DefaultLayout()); }, "label file");
        expectWriteError([&] { filer.SaveSelection(host->Objects(), Path("Clipbrd.tmp")); }, "clipboard");
        expectWriteError([&] { filer.SaveLabelFile(*host, Path("new.qm"), DefaultLayout()); }, "new file");
    }
    EXPECT_EQ(FileBytes(Path("o.qm")), "precious\n");
    EXPECT_EQ(FileBytes(Path("Clipbrd.tmp")), "clipboard\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Clipbrd.tmp", "o.qm"})); // no fragments
    // with room again the same save goes through whole
    filer.SaveLabelFile(*host, Path("o.qm"), DefaultLayout());
    EXPECT_GT(FileBytes(Path("o.qm")).size(), 3000);
}

// A longer existing file is replaced whole. The result equals the empty design exactly, with no
// leftover tail of the 5000 bytes, and no other file remains in the directory.
TEST_F(LabelFile, SaveReplacesTheOldFileWhole)
{
    WriteFile(Path("x.qm"), QByteArray(5000, 'x'));
    filer.SaveLabelFile(*host, Path("x.qm"), DefaultLayout());
    EXPECT_EQ(FileBytes(Path("x.qm")), QByteArray("\x01\x00\x01", 3) + LayoutBytes(DefaultLayout()) + QByteArray(1, '\0'));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"x.qm"})); // no temporary left behind
}
