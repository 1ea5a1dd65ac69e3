// Tests of object records: property reflection, defaults, nested objects, reading, errors and load hooks.
#include "files/ObjectStream.h"

#include "StreamTestClasses.h"
#include "files/ClassRegistry.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

using namespace qm;
using qmtest::TSample;
using qmtest::TSampleChild;

namespace qmtest {

// A function-local static, built on first use and shared by TSample's code and the tests; SetUp
// clears it before each test.
QStringList &HookLog()
{
    static QStringList log;
    return log;
}

// The pen, brush, font, strings and picture are created with the sample as their Qt parent, so
// they are deleted with it.
TSample::TSample(QObject *owner)
    : QObject(owner), pen_(new qm::TPen(this)), brush_(new qm::TBrush(this)), font_(new qm::TFont(this)),
      items_(new qm::TStrings(this)), picture_(new qm::TPicture(this))
{
}

// Logs "load:" plus the name only while loading_ is set. That is how the tests see setters run
// during a read with the loading flag on.
void TSample::SetNumber(int v)
{
    number_ = v;
    if (loading_)
        HookLog().append(QStringLiteral("load:") + objectName());
}

} // namespace qmtest

namespace {

class ObjectStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registering TSampleChild also makes TSample findable, as the ClassRegistry test shows,
        // so records of either class can be created.
        RegisterClass(&TSampleChild::staticMetaObject);
        qmtest::HookLog().clear();
    }

    static QByteArray Write(const std::function<void(TWriter &)> &f)
    {
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        {
            // The writer is scoped to an inner block, so it is gone before the byte array is
            // returned.
            TWriter w(&buf);
            f(w);
        }
        return bytes;
    }

    static QByteArray Record(const QObject &o)
    {
        // WriteRootObject writes one object record, signature included, which the tests read back
        // or search.
        return Write([&](TWriter &w) { WriteRootObject(w, &o); });
    }

    // Reads a list of root objects (no list tags) into the owner; returns the error text, empty on success.
    QString ReadInto(QByteArray bytes, QObject *owner, std::vector<QObject *> *out = nullptr)
    {
        bytes.append('\0'); // the end of the object list
        QBuffer buf(&bytes);
        buf.open(QIODevice::ReadOnly);
        TReader r(&buf);
        // Objects read here are created with owner as their parent, as the round trip test checks.
        TObjectReader reader(r, owner);
        try {
            reader.ReadComponents([&](QObject *o) {
                if (out)
                    out->push_back(o);
            });
        } catch (const EStreamError &e) {
            // Errors come back as text so the tests can compare messages; an empty string means
            // success.
            return e.Message();
        }
        return QString();
    }

    // The record of a TSample named Sample1 with one property written by `prop`.
    static QByteArray WithProperty(const std::function<void(TWriter &)> &prop, const char *name = "Sample1")
    {
        // Record layout: signature, class, name, properties, then the end of the property list and
        // the end of the empty child list.
        return Write([&](TWriter &w) {
            w.WriteSignature();
            w.WriteStr("TSample");
            w.WriteStr(name);
            prop(w);
            w.WriteListEnd();
            w.WriteListEnd();
        });
    }
};

} // namespace

TEST_F(ObjectStream, AFreshObjectWritesOnlyWhatHasNoDefault)
{
    TSample s;
    // Written for a fresh object are the plain integer, the empty set, the false flag and the
    // font's fields. The font height is taken from a fresh TFont rather than from a fixed number.
    const QByteArray expected = Write([](TWriter &w) {
        w.WriteSignature();
        w.WriteStr("TSample");
        w.WriteStr("");
        w.WriteStr("Plain");
        w.WriteInteger(0);
        w.WriteStr("Options");
        w.WriteSet({});
        w.WriteStr("Flag");
        w.WriteBoolean(false);
        w.WriteStr("Font.Charset");
        w.WriteIdent("DEFAULT_CHARSET");
        w.WriteStr("Font.Color");
        w.WriteIdent("clWindowText");
        w.WriteStr("Font.Height");
        w.WriteInteger(TFont().Height());
        w.WriteStr("Font.Name");
        w.WriteString("Arial");
        w.WriteStr("Font.Style");
        w.WriteSet({});
        w.WriteListEnd();
        w.WriteListEnd();
    });
    // Hex with spaces makes a failure show the differing bytes readably.
    EXPECT_EQ(Record(s).toHex(' '), expected.toHex(' '));
    // the empty set with no default is the two bytes 0x0B 0x00
    EXPECT_TRUE(Record(s).contains(QByteArray("\x07Options\x0b\x00", 10)));
}

TEST_F(ObjectStream, ChangedValuesAreEncodedByType)
{
    TSampleChild s;
    s.setObjectName("Sample1");
    s.SetNumber(128);
    s.SetColor(clRed);
    s.SetCursor(-21);
    s.SetKind(qmtest::kC);
    s.SetOptions(qmtest::oFour | qmtest::oOne);
    s.SetVisible(false);
    s.SetRatio(0.5);
    s.SetScale(2.65);
    s.SetCaption("Hello");
    s.SetHidden(9);
    s.SetExtra(-129);
    s.Pen()->SetColor(0x0000FE);
    s.Pen()->SetWidth(3);
    s.Brush()->SetStyle(bsClear);
    s.Items()->SetLines({"one", "two"});
    const QByteArray bytes = Record(s);
    auto has = [&](const std::function<void(TWriter &)> &f) { return bytes.contains(Write(f)); };
    // The signature comes first, then the class and the name, each as a short string.
    EXPECT_TRUE(bytes.startsWith(QByteArray("TPF0\x0cTSampleChild\x07Sample1")));
    EXPECT_TRUE(has([](TWriter &w) { w.WriteStr("Number"); w.WriteInteger(128); }));
    EXPECT_TRUE(has([](TWriter &w) { w.WriteStr("Color"); w.WriteIdent("clRed"); }));
    // A cursor number that has a name is written as that identifier, as -21 is here.
    EXPECT_TRUE(has([](TWriter &w) { w.WriteStr("Cursor"); w.WriteIdent("crHandPoint"); }));
    EXPECT_TRUE(has([](TWriter &w) { w.WriteStr("Kind"); w.WriteIdent("kC"); }));
    // Set members are written in their declared order, not in the order they were combined.
    EXPECT_TRUE(has([](TWriter &w) { w.WriteStr("Options"); w.WriteSet({"oOne", "oFour"}); }));
    EXPECT_TRUE(has([](TWriter &w) { w.WriteStr("Visible"); w.WriteBoolean(false); }));
    EXPECT_TRUE(has([](TWriter &w) { w.WriteStr("Ratio"); w.WriteFloat(0.5L); }));
    // Scale is matched against literal bytes rather than a WriteFloat call; the round trip test
    // compares it with 2.65f.
    EXPECT_TRUE(bytes.contains(QByteArray("\x05Scale\x05\x00\x00\x00\x00\x00\x9a\x99\xa9\x00\x40", 17)));
    EXPECT_TRUE(has([](TWriter &w) { w.WriteStr("Caption"); w.WriteString("Hello"); }));
    // A color with a name is written as its identifier, as clRed is; 0xFE has none and is written
    // as a plain integer.
    EXPECT_TRUE(has([](TWriter &w) { w.WriteStr("Pen.Color"); w.WriteInteger(0xFE); }));
    EXPECT_TRUE(has([](TWriter &w) { w.WriteStr("Pen.Width"); w.WriteInteger(3); }));
    EXPECT_TRUE(has([](TWriter &w) { w.WriteStr("Brush.Style"); w.WriteIdent("bsClear"); }));
    EXPECT_TRUE(has([](TWriter &w) {
        w.WriteStr("Items.Strings");
        w.WriteListBegin();
        w.WriteString("one");
        w.WriteString("two");
        w.WriteListEnd();
    }));
    // the descendant's own property comes after every base property, the record ends with two stEnd
    EXPECT_TRUE(bytes.endsWith(Write([](TWriter &w) {
        w.WriteStr("Extra");
        w.WriteInteger(-129);
        w.WriteListEnd();
        w.WriteListEnd();
    })));
    EXPECT_FALSE(bytes.contains("Hidden")); // never stored
    EXPECT_FALSE(bytes.contains("Fixed"));  // read-only
    // Pen.Mode and Picture keep their defaults here, so neither one is written.
    EXPECT_FALSE(bytes.contains("Pen.Mode"));
    EXPECT_FALSE(bytes.contains("Picture"));
}

TEST_F(ObjectStream, StoredMethodDecides)
{
    TSample s;
    s.SetCond(4);
    EXPECT_TRUE(Record(s).contains("Cond"));
    // The stored method now says no, so Cond is left out even though its value changed.
    s.condStored_ = false;
    EXPECT_FALSE(Record(s).contains("Cond"));
}

TEST_F(ObjectStream, RoundTripRestoresEveryStreamedProperty)
{
    TSampleChild s;
    s.setObjectName("Sample1");
    // The values need more than 16 bits, a sign, a three-member set, a 300-character string, an
    // empty line and a non-ASCII line.
    s.SetNumber(-70000);
    s.SetColor(0x0000FE);
    s.SetCursor(-22);
    s.SetKind(qmtest::kB);
    s.SetOptions(qmtest::oTwo);
    s.SetExtras(qmtest::oOne | qmtest::oTwo | qmtest::oFour);
    s.SetFlag(true);
    s.SetRatio(1.0 / 3);
    s.SetScale(2.65);
    s.SetCaption(QString(300, QLatin1Char('c')));
    s.SetExtra(32768);
    s.Pen()->SetMode(pmXor);
    s.Font()->SetName("Courier New");
    s.Font()->SetStyle(fsBold | fsStrikeOut);
    s.Font()->SetColor(clBlue);
    s.Items()->SetLines({"a", QString(), "\u00e9"});
    // A minimal bitmap of "BM" plus 40 bytes; SetBitmap returns empty error text on success.
    QByteArray dib("BM");
    dib.append(QByteArray(40, '\x11'));
    ASSERT_TRUE(s.Picture()->SetBitmap(dib).isEmpty());

    QObject owner;
    std::vector<QObject *> read;
    ASSERT_EQ(ReadInto(Record(s), &owner, &read), QString());
    ASSERT_EQ(read.size(), 1u);
    auto *t = qobject_cast<TSampleChild *>(read[0]);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->parent(), &owner);
    EXPECT_EQ(t->objectName(), "Sample1");
    EXPECT_EQ(t->Number(), -70000);
    EXPECT_EQ(t->Color(), 0xFE);
    EXPECT_EQ(t->Cursor(), -22);
    EXPECT_EQ(t->Kind(), qmtest::kB);
    EXPECT_EQ(t->Options(), qmtest::TOpts(qmtest::oTwo));
    EXPECT_EQ(t->Extras(), qmtest::oOne | qmtest::oTwo | qmtest::oFour);
    EXPECT_TRUE(t->Flag());
    // 1/3 comes back exactly, so the float's precision is kept in full.
    EXPECT_EQ(t->Ratio(), 1.0 / 3);
    // Scale returns the float value of 2.65, not the double one.
    EXPECT_EQ(t->Scale(), static_cast<double>(2.65f));
    EXPECT_EQ(t->Caption(), s.Caption());
    EXPECT_EQ(t->Extra(), 32768);
    EXPECT_EQ(t->Pen()->Mode(), pmXor);
    EXPECT_TRUE(t->Font()->SameAs(*s.Font()));
    EXPECT_EQ(t->Items()->Lines(), s.Items()->Lines());
    EXPECT_EQ(t->Picture()->Kind(), TPicture::GraphicKind::Bitmap);
    EXPECT_EQ(t->Picture()->GraphicBytes(), dib);
    // Writing the loaded object again gives identical bytes, so nothing was lost or reordered.
    EXPECT_EQ(Record(*t), Record(s));
}

TEST_F(ObjectStream, ReadingIsLenientAboutCaseAndNumberTags)
{
    QObject owner;
    std::vector<QObject *> read;
    const QByteArray bytes = WithProperty([](TWriter &w) {
        // Property names match regardless of case, in every part of a dotted path; identifiers
        // such as CLRED and KB match the same way.
        w.WriteStr("nUMBER");
        w.WriteInteger(5);
        w.WriteStr("ratio");
        w.WriteInteger(3); // an integer where a float is expected
        w.WriteStr("PEN.color");
        w.WriteIdent("CLRED");
        w.WriteStr("Kind");
        w.WriteIdent("KB");
        w.WriteStr("Cursor");
        // A cursor name is read back as its number.
        w.WriteIdent("crSize");
        w.WriteStr("Color");
        w.WriteInteger(0x123456);
    });
    ASSERT_EQ(ReadInto(bytes, &owner, &read), QString());
    auto *t = qobject_cast<TSample *>(read.at(0));
    EXPECT_EQ(t->Number(), 5);
    EXPECT_EQ(t->Ratio(), 3.0);
    EXPECT_EQ(t->Pen()->Color(), clRed);
    EXPECT_EQ(t->Kind(), qmtest::kB);
    EXPECT_EQ(t->Cursor(), -22);
    EXPECT_EQ(t->Color(), 0x123456);
    // empty texts and zero floats were not written, so the constructor's values stay
    EXPECT_EQ(t->Caption(), QString());
}

TEST_F(ObjectStream, PropertyFailuresAreWrappedWithObjectAndPath)
{
    // Each case writes one bad property into Sample1's record. The reader reports it with the
    // object name and the dotted path in front of the reason.
    struct Case { std::function<void(TWriter &)> prop; const char *message; };
    // Number.Color goes through a property that holds no object. An integer is refused for a
    // boolean, though an integer is taken for a float. Infinity is refused as a float. An unknown
    // picture class name inside the data is named in the message.
    const Case cases[] = {
        {[](TWriter &w) { w.WriteStr("Bogus"); w.WriteInteger(1); },
         "Error reading Sample1.Bogus: Property does not exist"},
        {[](TWriter &w) { w.WriteStr("Number.Color"); w.WriteInteger(1); },
         "Error reading Sample1.Number.Color: Invalid property path"},
        {[](TWriter &w) { w.WriteStr("Nothing.Color"); w.WriteInteger(1); },
         "Error reading Sample1.Nothing.Color: Invalid property path"},
        {[](TWriter &w) { w.WriteStr("Fixed"); w.WriteInteger(1); },
         "Error reading Sample1.Fixed: Property is read-only"},
        {[](TWriter &w) { w.WriteStr("Number"); w.WriteString("x"); },
         "Error reading Sample1.Number: Invalid property value"},
        {[](TWriter &w) { w.WriteStr("Kind"); w.WriteIdent("kZ"); },
         "Error reading Sample1.Kind: Invalid property value"},
        {[](TWriter &w) { w.WriteStr("Options"); w.WriteSet({"oOne", "oNine"}); },
         "Error reading Sample1.Options: Invalid property value"},
        {[](TWriter &w) { w.WriteStr("Color"); w.WriteIdent("clMauve"); },
         "Error reading Sample1.Color: Invalid property value"},
        {[](TWriter &w) { w.WriteStr("Ratio"); w.WriteFloat(std::numeric_limits<long double>::infinity()); },
         "Error reading Sample1.Ratio: Invalid property value"},
        {[](TWriter &w) { w.WriteStr("Flag"); w.WriteInteger(1); },
         "Error reading Sample1.Flag: Invalid property value"},
        {[](TWriter &w) { w.WriteStr("Items.Strings"); w.WriteInteger(1); },
         "Error reading Sample1.Items.Strings: Invalid property value"},
        {[](TWriter &w) { w.WriteStr("Picture.Data"); w.WriteString("x"); },
         "Error reading Sample1.Picture.Data: Invalid property value"},
        {[](TWriter &w) { w.WriteStr("Picture.Data"); w.WriteBinary(QByteArray("\x04TGif", 5)); },
         "Error reading Sample1.Picture.Data: Unknown picture format TGif"},
    };
    for (const Case &c : cases) {
        QObject owner;
        EXPECT_EQ(ReadInto(WithProperty(c.prop), &owner), QString::fromLatin1(c.message));
        EXPECT_TRUE(owner.findChildren<TSample *>().isEmpty()) << "the object being read is destroyed";
    }
    QObject owner;
    // A record with an empty name uses the class name in messages instead.
    const QByteArray noName = Write([](TWriter &w) {
        w.WriteSignature();
        w.WriteStr("TSample");
        w.WriteStr("");
        w.WriteStr("Bogus");
        w.WriteInteger(1);
    });
    EXPECT_EQ(ReadInto(noName, &owner), "Error reading TSample.Bogus: Property does not exist");

    // a record cut inside a property name says what was being read, not an empty name
    const QByteArray cutName = WithProperty([](TWriter &w) { w.WriteStr("Caption"); }).left(4 + 8 + 8 + 4);
    EXPECT_EQ(ReadInto(cutName, &owner), "Error reading a property name of Sample1: Stream read error");
}

TEST_F(ObjectStream, ChildRecordsAreRefusedUnlessAskedFor)
{
    // a record holding two child records, the second with a child of its own
    const auto record = [](TWriter &w, const char *cls, const char *name, const std::function<void()> &children) {
        w.WriteStr(cls);
        w.WriteStr(name);
        w.WriteStr("Number");
        w.WriteInteger(7);
        w.WriteListEnd();
        children();
        w.WriteListEnd();
    };
    const QByteArray bytes = Write([&](TWriter &w) {
        w.WriteSignature();
        record(w, "TSample", "Holder", [&] {
            record(w, "TSampleChild", "Inner1", [] {});
            record(w, "TSample", "Inner2", [&] { record(w, "TSample", "Innermost", [] {}); });
        });
    });
    {
        QObject owner;
        // By default the first child ends the read. The message names the holder and the child's
        // class, and nothing is left under owner.
        EXPECT_EQ(ReadInto(bytes, &owner), "Holder holds a child object (TSampleChild); label objects have none");
        EXPECT_TRUE(owner.findChildren<TSample *>().isEmpty());
    }
    // asked for, they are read and handed over in the file's order, each with its holder
    QObject owner;
    QByteArray list = bytes;
    // The end of the object list, as ReadInto appends it.
    list.append('\0');
    QBuffer buf(&list);
    buf.open(QIODevice::ReadOnly);
    TReader r(&buf);
    TObjectReader reader(r, &owner);
    QStringList handed;
    // Setting OnChild lets child records be read. A child is handed over only after its own
    // children, so Innermost reaches Inner2 before Inner2 reaches Holder.
    reader.OnChild = [&](QObject *holder, QObject *child) {
        handed << holder->objectName() + QLatin1Char('>') + child->objectName();
        EXPECT_EQ(child->parent(), holder);
        EXPECT_EQ(qobject_cast<TSample *>(child)->Number(), 7);
    };
    ASSERT_NO_THROW(reader.ReadComponents());
    EXPECT_EQ(handed, QStringList({"Holder>Inner1", "Inner2>Innermost", "Holder>Inner2"}));
}

TEST_F(ObjectStream, RecordFailures)
{
    auto record = [this](const char *cls, const char *name) {
        return Write([&](TWriter &w) {
            w.WriteSignature();
            w.WriteStr(cls);
            w.WriteStr(name);
            w.WriteListEnd();
            w.WriteListEnd();
        });
    };
    QObject owner;
    // An unknown class, a name starting with a digit, a signature other than the one written, and
    // a second object whose name matches an existing one regardless of case. Class names are
    // matched regardless of case too, so "tsample" is found.
    EXPECT_EQ(ReadInto(record("TNoSuch", "A"), &owner), "Class TNoSuch not found");
    EXPECT_EQ(ReadInto(record("TSample", "1abc"), &owner), "''1abc'' is not a valid component name");
    EXPECT_EQ(ReadInto(QByteArray("TPF1") + record("TSample", "A").mid(4), &owner), "Invalid stream format");
    EXPECT_EQ(ReadInto(record("tsample", "Twin") + record("TSample", "TWIN"), &owner),
              "A component named TWIN already exists");
    EXPECT_EQ(owner.findChildren<TSample *>().size(), 1); // the first one stays
}

TEST_F(ObjectStream, LoadingFlagAndAfterLoadInCreationOrder)
{
    auto named = [this](const char *name) {
        return WithProperty([](TWriter &w) { w.WriteStr("Number"); w.WriteInteger(1); }, name);
    };
    QObject owner;
    std::vector<QObject *> read;
    // Each of the three records sets Number, so the log shows every object loading before any
    // after-load hook runs; the hooks then run in creation order.
    ASSERT_EQ(ReadInto(named("A") + named("B") + named("C"), &owner, &read), QString());
    EXPECT_EQ(qmtest::HookLog(), QStringList({"load:A", "load:B", "load:C", "after:A", "after:B", "after:C"}));
    for (QObject *o : read)
        EXPECT_FALSE(qobject_cast<TSample *>(o)->IsLoading());

    qmtest::HookLog().clear();
    QObject owner2;
    // E is cut four bytes short, so its Number value cannot be read. D was complete, so it stays
    // with its loading flag cleared.
    const QByteArray broken = named("D") + named("E").chopped(4);
    EXPECT_EQ(ReadInto(broken, &owner2), "Error reading E.Number: Invalid property value");
    const auto left = owner2.findChildren<TSample *>();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0]->objectName(), "D");
    EXPECT_FALSE(left[0]->IsLoading());
    EXPECT_FALSE(qmtest::HookLog().contains("after:D")); // after-load runs only for a complete list
}

TEST_F(ObjectStream, SetNameEventAndCreationHook)
{
    QObject owner;
    QObject panel;
    // A record with no properties: only the class and the name.
    QByteArray bytes = WithProperty([](TWriter &w) {});
    bytes.append('\0');
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    TReader r(&buf);
    TObjectReader reader(r, &owner);
    // The hook moves the new object to another parent, so it ends up under panel rather than
    // owner.
    reader.OnCreated = [&](QObject *o) { o->setParent(&panel); };
    // The hook may change the name before it is set; the object is named "Renamed", not Sample1.
    reader.OnSetName = [](QObject *, QString &name) { name = "Renamed"; };
    reader.ReadComponents();
    ASSERT_EQ(panel.children().size(), 1);
    EXPECT_EQ(panel.children()[0]->objectName(), "Renamed");
}

TEST_F(ObjectStream, TruncationAtEveryByteFailsCleanly)
{
    TSampleChild s;
    s.setObjectName("Sample1");
    s.SetCaption("text");
    s.SetRatio(0.25);
    s.Items()->SetLines({"x"});
    QByteArray dib("BM");
    dib.append(QByteArray(30, '\x01'));
    s.Picture()->SetBitmap(dib);
    const QByteArray whole = Record(s);
    // No list end is appended, so no prefix is ever complete. Every length from 0 to one byte
    // short must throw EReadError and leave nothing under owner, so a half-read object is
    // destroyed.
    for (int n = 0; n < whole.size(); ++n) {
        QObject owner;
        QByteArray part = whole.left(n);
        QBuffer buf(&part);
        buf.open(QIODevice::ReadOnly);
        TReader r(&buf);
        TObjectReader reader(r, &owner);
        EXPECT_THROW(reader.ReadComponents(), EReadError) << n;
        EXPECT_TRUE(owner.children().isEmpty()) << n;
    }
}

TEST(ClassRegistry, RegistersAncestorsAndRefusesAnotherClassUnderATakenName)
{
    RegisterClass(&TSampleChild::staticMetaObject);
    // Lookups ignore case. Registering TSampleChild registered TSample as well, but not QObject.
    EXPECT_EQ(FindClass("tsamplechild"), &TSampleChild::staticMetaObject);
    EXPECT_EQ(FindClass("TSAMPLE"), &TSample::staticMetaObject);
    EXPECT_EQ(FindClass("QObject"), nullptr);
    // Registering the same class again is accepted.
    EXPECT_NO_THROW(RegisterClass(&TSample::staticMetaObject));
    try {
        // A different class with the same short name, from another namespace, is refused, and the
        // first registration stays in place.
        RegisterClass(&qmother::TSample::staticMetaObject);
        FAIL() << "no error";
    } catch (const EFilerError &e) {
        EXPECT_EQ(e.Message(), "A class named TSample already exists");
    }
    EXPECT_EQ(FindClass("TSample"), &TSample::staticMetaObject);
}
