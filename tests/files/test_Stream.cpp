// Tests of TWriter and TReader: byte-exact values, alternative tags, skipping, truncation and repositioning.
#include "files/Stream.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using namespace qm;

namespace {

// Runs f against a writer over an in-memory buffer and returns every byte that it produced.
QByteArray Written(const std::function<void(TWriter &)> &f)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    {
        // The writer is destroyed at the end of its own scope, before the array is returned, so
        // anything it still holds in its buffer has reached bytes by then; the exact-byte
        // comparisons below depend on that.
        TWriter w(&buf);
        f(w);
    }
    return bytes;
}

// Expected byte sequences are spelled as pairs of hex digits.
QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

template <typename T>
T ReadBack(const QByteArray &bytes, const std::function<T(TReader &)> &f)
{
    // QBuffer needs a non-const array, so the reader works on a copy and the caller's bytes stay
    // untouched.
    QByteArray copy = bytes;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    TReader r(&buf);
    return f(r);
}

// Runs a read and returns the message of the EStreamError it throws, or an empty string when the
// read succeeds; the int returned to ReadBack is there only to satisfy its template.
QString ReadError(const QByteArray &bytes, const std::function<void(TReader &)> &f)
{
    try {
        ReadBack<int>(bytes, [&](TReader &r) { f(r); return 0; });
    } catch (const EStreamError &e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(Stream, IntegersUseTheSmallestTag)
{
    struct Case { std::int32_t value; const char *hex; };
    // Tag 02 carries one byte, 03 two and 04 four, all little-endian, and the writer picks the
    // shortest form that holds the value. For example, 128 no longer fits a signed byte, so it
    // becomes 03 80 00, and -129 becomes 03 7f ff. The int32 minimum tests the four-byte form at
    // its edge.
    const Case cases[] = {
        {0, "0200"}, {127, "027f"}, {-128, "0280"}, {128, "038000"}, {-129, "037fff"}, {32767, "03ff7f"},
        {-32768, "030080"}, {32768, "0400800000"}, {-32769, "04ff7fffff"},
        {std::numeric_limits<std::int32_t>::min(), "0400000080"},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = Written([&](TWriter &w) { w.WriteInteger(c.value); });
        EXPECT_EQ(bytes, Hex(c.hex)) << c.value;
        // Each value must also read back unchanged.
        EXPECT_EQ(ReadBack<std::int32_t>(bytes, [](TReader &r) { return r.ReadInteger(); }), c.value);
    }
}

TEST(Stream, ExtendedFloatsAreWrittenBitExact)
{
    struct Case { long double value; const char *hex; };
    // Tag 05 is followed by the ten bytes of the 80-bit extended format, least significant byte
    // first: the 64-bit significand with its explicit top bit, then the sign and the 15-bit
    // exponent. 2.65f is widened from a float, so only the upper significand bits are set.
    const Case cases[] = {
        {1.0L, "05 00000000000000 80ff3f"},
        {static_cast<long double>(2.65f), "05 0000000000 9a99a9 0040"},
        {0.5L, "05 00000000000000 80fe3f"},
        {-2.0L, "05 00000000000000 8000c0"},
        {0.0L, "05 00000000000000000000"},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = Written([&](TWriter &w) { w.WriteFloat(c.value); });
        // Spaces in the case strings only group the fields. Both sides go through toHex so that a
        // failure prints readable digits.
        EXPECT_EQ(bytes.toHex(), Hex(QByteArray(c.hex).replace(" ", "").constData()).toHex());
        EXPECT_EQ(ReadBack<long double>(bytes, [](TReader &r) { return r.ReadFloat(); }), c.value);
    }
}

TEST(Stream, ExtendedFloatsRoundTripAtTheLimits)
{
    // Values a double cannot hold exactly, such as 0.01, the long pi and the long double
    // denormals, must still come back equal, together with the largest finite value and both
    // infinities.
    const long double values[] = {
        0.01L, -1e-300L, 1e300L, 3.14159265358979323846264338327950288L,
        std::numeric_limits<long double>::denorm_min(), std::numeric_limits<long double>::min() / 3,
        std::numeric_limits<long double>::max(), std::numeric_limits<long double>::infinity(),
        -std::numeric_limits<long double>::infinity(),
    };
    for (long double v : values) {
        unsigned char b[10];
        EncodeExtended(v, b);
        EXPECT_EQ(DecodeExtended(b), v);
    }
    // NaN never compares equal, so it is checked with isnan. Negative zero compares equal to zero,
    // so its sign bit is checked on its own.
    unsigned char b[10];
    EncodeExtended(std::numeric_limits<long double>::quiet_NaN(), b);
    EXPECT_TRUE(std::isnan(DecodeExtended(b)));
    EncodeExtended(-0.0L, b);
    EXPECT_TRUE(std::signbit(DecodeExtended(b)));
    // the smallest denormal: significand 1, exponent field 0
    EncodeExtended(std::numeric_limits<long double>::denorm_min(), b);
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(b), 10).toHex(), QByteArray("01000000000000000000"));
}

TEST(Stream, StringsSwitchToLongAt256Bytes)
{
    // 255 is the longest length that a single length byte can hold.
    const QString s255(255, QLatin1Char('a'));
    const QString s256(256, QLatin1Char('b'));
    const QByteArray b255 = Written([&](TWriter &w) { w.WriteString(s255); });
    const QByteArray b256 = Written([&](TWriter &w) { w.WriteString(s256); });
    // A short string is tag 06, one length byte and then the characters, so 255 characters take
    // 257 bytes. From 256 characters on, the tag is 0c with a four-byte length (00 01 00 00 for
    // 256), which makes 261 bytes.
    EXPECT_EQ(b255.left(2), Hex("06ff"));
    EXPECT_EQ(b255.size(), 257);
    EXPECT_EQ(b256.left(5), Hex("0c00010000"));
    EXPECT_EQ(b256.size(), 261);
    EXPECT_EQ(ReadBack<QString>(b255, [](TReader &r) { return r.ReadString(); }), s255);
    EXPECT_EQ(ReadBack<QString>(b256, [](TReader &r) { return r.ReadString(); }), s256);
}

// The é, the euro sign and the curly quotes all have Windows-1252 bytes, while the CJK character
// has none and becomes a question mark, so the last character cannot come back as it was.
TEST(Stream, TextUsesTheWindowsCodePage)
{
    const QString text = QStringLiteral("Caf\u00e9 \u20ac5 \u201cq\u201d \u4e2d");
    const QByteArray bytes = ToAnsi(text);
    EXPECT_EQ(bytes, QByteArray("Caf\xe9 \x80" "5 \x93q\x94 ?"));
    EXPECT_EQ(FromAnsi(bytes), QStringLiteral("Caf\u00e9 \u20ac5 \u201cq\u201d ?"));
    // Every single byte must survive FromAnsi and then ToAnsi, so no byte value is lost when a
    // file's text is read and saved again.
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, static_cast<char>(b));
        EXPECT_EQ(ToAnsi(FromAnsi(one)), one) << b;
    }
}

TEST(Stream, IdentifiersBooleansSetsAndRawStrings)
{
    // False, True and nil are written as the bare tags 08, 09 and 0d whatever their case. Any
    // other identifier takes tag 07, a length byte and the name.
    EXPECT_EQ(Written([](TWriter &w) { w.WriteIdent("false"); w.WriteIdent("TRUE"); w.WriteIdent("Nil"); }),
              Hex("08090d"));
    EXPECT_EQ(Written([](TWriter &w) { w.WriteIdent("clRed"); }), QByteArray("\x07\x05" "clRed"));
    EXPECT_EQ(Written([](TWriter &w) { w.WriteBoolean(true); w.WriteBoolean(false); }), Hex("0908"));
    // A set is tag 0b followed by length-prefixed names, and it ends with an empty name, which is
    // the single zero byte. The zero is appended separately because the char-pointer constructor
    // stops at a NUL.
    EXPECT_EQ(Written([](TWriter &w) { w.WriteSet({}); }), Hex("0b00"));
    EXPECT_EQ(Written([](TWriter &w) { w.WriteSet({"fsBold", "fsItalic"}); }),
              QByteArray("\x0b\x06" "fsBold" "\x08" "fsItalic", 17) + QByteArray(1, '\0'));
    // A single character is written as a one-character short string.
    EXPECT_EQ(Written([](TWriter &w) { w.WriteChar(QLatin1Char('x')); }), QByteArray("\x06\x01x"));
    // WriteStr writes no tag and only a single length byte, so 300 characters are cut to 255,
    // giving 256 bytes in all.
    const QByteArray raw = Written([](TWriter &w) { w.WriteStr(QString(300, QLatin1Char('n'))); });
    EXPECT_EQ(raw.size(), 256);
    EXPECT_EQ(static_cast<unsigned char>(raw[0]), 255);
    // Binary data is tag 0a, a four-byte length and then the raw bytes.
    EXPECT_EQ(Written([](TWriter &w) { w.WriteBinary("ab"); }), Hex("0a020000006162"));
    // The signature is four characters. After it come the list-begin tag 01, the list-end tag 00
    // and the nil tag 0d.
    EXPECT_EQ(Written([](TWriter &w) { w.WriteSignature(); w.WriteListBegin(); w.WriteListEnd(); w.WriteNil(); }),
              QByteArray("TPF0\x01", 5) + Hex("000d"));

    const QByteArray idents = Hex("08090d") + QByteArray("\x07\x05" "clRed");
    ReadBack<int>(idents, [](TReader &r) {
        // Reading returns the canonical spelling of the three special identifiers, not the
        // spelling the writer was given.
        EXPECT_EQ(r.ReadIdent(), "False");
        EXPECT_EQ(r.ReadIdent(), "True");
        EXPECT_EQ(r.ReadIdent(), "nil");
        EXPECT_EQ(r.ReadIdent(), "clRed");
        return 0;
    });
    const QByteArray set = QByteArray("\x0b\x06" "fsBold" "\x08" "fsItalic", 17) + QByteArray(1, '\0');
    EXPECT_EQ(ReadBack<QStringList>(set, [](TReader &r) { return r.ReadSet(); }), QStringList({"fsBold", "fsItalic"}));
}

TEST(Stream, ReadingAcceptsTheAlternativeTags)
{
    // ReadFloat also accepts integer tags, ReadString accepts the long tag 0c, and ReadBoolean
    // accepts the bare 09.
    EXPECT_EQ(ReadBack<long double>(Hex("027f"), [](TReader &r) { return r.ReadFloat(); }), 127.0L);
    EXPECT_EQ(ReadBack<long double>(Hex("04ff7fffff"), [](TReader &r) { return r.ReadFloat(); }), -32769.0L);
    EXPECT_EQ(ReadBack<QString>(Hex("0c03000000616263"), [](TReader &r) { return r.ReadString(); }), "abc");
    EXPECT_EQ(ReadBack<bool>(Hex("09"), [](TReader &r) { return r.ReadBoolean(); }), true);
}

TEST(Stream, WrongTagsAndTruncationFailWithTheStreamMessages)
{
    struct Case { const char *hex; std::function<void(TReader &)> read; const char *message; };
    // A value of the wrong kind gives "Invalid property value", bytes that run out give "Stream
    // read error", and four bytes that are not the signature give "Invalid stream format". 0f is a
    // tag that SkipValue does not know.
    const Case cases[] = {
        {"06016x", [](TReader &r) { r.ReadInteger(); }, "Invalid property value"},
        {"0200", [](TReader &r) { r.ReadString(); }, "Invalid property value"},
        {"02", [](TReader &r) { r.ReadIdent(); }, "Invalid property value"},
        {"06", [](TReader &r) { r.ReadSet(); }, "Invalid property value"},
        {"02", [](TReader &r) { r.ReadListBegin(); }, "Invalid property value"},
        {"0f", [](TReader &r) { r.SkipValue(); }, "Invalid property value"},
        {"", [](TReader &r) { r.ReadInteger(); }, "Stream read error"},
        {"03ff", [](TReader &r) { r.ReadInteger(); }, "Stream read error"},
        {"05000000", [](TReader &r) { r.ReadFloat(); }, "Stream read error"},
        {"0605616263", [](TReader &r) { r.ReadString(); }, "Stream read error"},
        // a length far beyond the bytes that remain fails before anything is allocated
        {"0cffffff7f41", [](TReader &r) { r.ReadString(); }, "Stream read error"},
        {"0affffffff41", [](TReader &r) { r.ReadBinary(); }, "Stream read error"},
        {"54504631", [](TReader &r) { r.ReadSignature(); }, "Invalid stream format"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReadError(Hex(c.hex), c.read), QString::fromLatin1(c.message)) << c.hex;
}

TEST(Stream, SkippingPassesOverEveryKindOfValue)
{
    // One list holds a value of every kind, including a nested empty list. A collection follows
    // it, and then the integer 77 as an end marker.
    const QByteArray values = Written([](TWriter &w) {
        w.WriteListBegin();
        w.WriteInteger(5);
        w.WriteInteger(500);
        w.WriteInteger(500000);
        w.WriteFloat(1.5L);
        w.WriteString("short");
        w.WriteString(QString(300, QLatin1Char('z')));
        w.WriteIdent("clRed");
        w.WriteBoolean(true);
        w.WriteNil();
        w.WriteSet({"a", "b"});
        w.WriteBinary("xyz");
        w.WriteListBegin();
        w.WriteListEnd();
        w.WriteListEnd();
        // a collection: one item with an index and one property
        w.WriteValue(stCollection);
        w.WriteInteger(0);
        w.WriteListBegin();
        w.WriteStr("Width");
        w.WriteInteger(3);
        w.WriteListEnd();
        w.WriteListEnd();
        w.WriteInteger(77);
    });
    // The first SkipValue must pass over the whole outer list and the second over the whole
    // collection, so reading 77 proves that both stopped exactly at their ends.
    EXPECT_EQ(ReadBack<int>(values, [](TReader &r) { r.SkipValue(); r.SkipValue(); return r.ReadInteger(); }), 77);
    // nesting deeper than any real stream is refused, not recursed into
    EXPECT_EQ(ReadError(QByteArray(100000, '\x01'), [](TReader &r) { r.SkipValue(); }), "Invalid property value");
}

TEST(Stream, ReaderLeavesTheDeviceAfterTheLastConsumedByte)
{
    // The integer takes two bytes and the string two plus three, seven bytes in all. The 3000
    // trailing bytes give the reader something to read ahead into.
    QByteArray bytes = Written([](TWriter &w) { w.WriteInteger(1); w.WriteString("abc"); });
    bytes.append(QByteArray(3000, 'q'));
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    {
        TReader r(&buf);
        EXPECT_EQ(r.ReadInteger(), 1);
        EXPECT_EQ(r.ReadString(), "abc");
    }
    // Once the reader is destroyed, the device must sit right after the seven consumed bytes,
    // however far the reader read ahead.
    EXPECT_EQ(buf.pos(), 7);
}

TEST(Stream, WriterReportsADeviceThatRefusesBytes)
{
    // The buffer is never opened, so it accepts no bytes.
    QBuffer closed;
    TWriter w(&closed);
    // The write only fills the writer's buffer. The failure appears when FlushBuffer hands the
    // bytes to the device.
    w.WriteInteger(1);
    try {
        w.FlushBuffer();
        FAIL() << "no error";
    } catch (const EWriteError &e) {
        EXPECT_EQ(e.Message(), "Stream write error");
    }
}

TEST(Stream, LongWritesPassThroughTheBuffer)
{
    const QByteArray big(5000, '\x42');
    const QByteArray bytes = Written([&](TWriter &w) { w.WriteBinary(big); w.WriteInteger(9); });
    // Five bytes of tag and length, then the 5000 data bytes, then tag 02 and one byte for 9.
    EXPECT_EQ(bytes.size(), 5 + 5000 + 2);
    ReadBack<int>(bytes, [&](TReader &r) {
        EXPECT_EQ(r.ReadBinary(), big);
        EXPECT_EQ(r.ReadInteger(), 9);
        return 0;
    });
}

namespace {

// A pipe: sequential, it gives its head and then as many filler bytes as are asked for, counting them.
class EndlessPipe : public QIODevice {
public:
    // The device is opened in the constructor so that a reader can use it straight away.
    explicit EndlessPipe(QByteArray head) : head_(std::move(head)) { open(QIODevice::ReadOnly); }
    // As a sequential device, it offers no total size against which a reader could check a length.
    bool isSequential() const override { return true; }
    // Counts every byte handed out, head and filler alike, so the test can put a bound on how much
    // a reader pulled.
    qint64 delivered = 0;

protected:
    // Gives the head bytes first, one at a time, and fills the rest of the request with 'z'. It
    // always returns max, so the stream never ends.
    qint64 readData(char *data, qint64 max) override
    {
        qint64 n = 0;
        while (n < max && !head_.isEmpty()) {
            data[n++] = head_.front();
            head_.remove(0, 1);
        }
        std::fill(data + n, data + max, 'z');
        delivered += max;
        return max;
    }
    // Every write is refused.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray head_;
};

} // namespace

TEST(Stream, LengthsFromAStreamOfUnknownSizeAreBoundedBeforeAllocating)
{
    // 0xFFFFFFFF bytes announced by a pipe that would deliver them all: refused at once with a message
    for (const char *head : {"0cffffffff", "0affffffff", "0c01000004"}) {
        // The heads are tag 0c and tag 0a each with the length 0xFFFFFFFF, and tag 0c with 01 00
        // 00 04, which is 0x04000001, just over 64 MiB.
        EndlessPipe pipe(Hex(head));
        TReader r(&pipe);
        try {
            // head[1] is the second hex digit of the tag, so 'a' selects the binary tag 0a.
            if (head[1] == 'a')
                r.ReadBinary();
            else
                r.ReadString();
            ADD_FAILURE() << head << ": no error";
        } catch (const EReadError &e) {
            EXPECT_TRUE(e.Message().startsWith("A value of ")) << e.Message().toStdString();
        }
        EXPECT_LT(pipe.delivered, 1 << 20) << head; // no more than the read-ahead of the buffers
    }
    // what a label file may carry still comes through, as far as the pipe delivers it
    EndlessPipe pipe(Hex("0c00000100")); // 64 KB
    TReader r(&pipe);
    // The length bytes 00 00 01 00 give 65536, and every one of those characters comes from the
    // pipe's 'z' filler.
    EXPECT_EQ(r.ReadString(), QString(65536, QLatin1Char('z')));
}
