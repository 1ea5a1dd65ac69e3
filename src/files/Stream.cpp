// TWriter and TReader: tagged values, extended floats and the 8-bit code page.
#include "files/Stream.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace qm {

namespace {

// Size of the write buffer and of each read-ahead block: TWriter flushes once 1000 bytes are
// pending, and TReader fetches up to 1000 bytes at a time.
constexpr int kBufferSize = 1000;
// Deepest list or collection nesting that SkipValueAt accepts; a value nested one level deeper
// fails as an invalid property value.
constexpr int kMaxNesting = 64;

// Windows-1252 0x80..0x9F; 0 marks the five unassigned bytes, which map to the C1 control of the same value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// Maps one UTF-16 unit to one byte: ASCII and 0xA0..0xFF pass through unchanged, the rest is
// looked up in the table, and anything without a byte becomes '?'.
char EncodeChar(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    // A zero slot matches only the C1 code with its own index, so U+0081 encodes back to byte 0x81
    // and the round trip with FromAnsi holds for all 256 byte values.
    for (int i = 0; i < 32; ++i) {
        if (kCp1252High[i] == u || (kCp1252High[i] == 0 && u == 0x80 + i))
            return static_cast<char>(0x80 + i);
    }
    // A character outside the code page, such as U+4E2D, is written as '?' without any error.
    return '?';
}

// Every read failure goes through here as EReadError; with no argument, the message is the generic
// read error.
[[noreturn]] void ReadFail(const char *message = streammsg::ReadError)
{
    throw EReadError(QString::fromLatin1(message));
}

} // namespace

// Writes one byte per UTF-16 unit, so the result is as long as text.size(); a surrogate pair
// becomes two '?'.
QByteArray ToAnsi(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(EncodeChar(c.unicode()));
    return out;
}

// The inverse of ToAnsi: a byte in 0x80..0x9F with a table entry becomes that character, and every
// other byte becomes the code point of its own value.
QString FromAnsi(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] != 0)
            out.append(QChar(kCp1252High[b - 0x80]));
        else
            out.append(QChar(b));
    }
    return out;
}

// Writes the 80-bit extended format little-endian: bytes 0..7 hold the 64-bit mantissa with an
// explicit integer bit, and bytes 8..9 hold the 15-bit biased exponent with the sign in the top
// bit. Zero of either sign leaves both fields at 0.
void EncodeExtended(long double value, unsigned char out[10])
{
    std::uint64_t mantissa = 0;
    unsigned exponent = 0;
    // signbit is used instead of value < 0 so that -0.0 and a negative NaN keep their sign.
    const bool negative = std::signbit(value);
    if (std::isnan(value)) {
        exponent = 0x7FFF;
        // A NaN is written with the integer bit and the top fraction bit set; its payload is not
        // kept.
        mantissa = 0xC000000000000000ULL;
    } else if (std::isinf(value)) {
        exponent = 0x7FFF;
        mantissa = 0x8000000000000000ULL;
    } else if (value != 0) {
        int e = 0;
        const long double m = std::frexp(std::fabs(value), &e); // |value| = m × 2^e, m in [0.5, 1)
        // m × 2^64 lies in [2^63, 2^64); splitting in two halves keeps the conversion exact on every host
        const long double hi = std::ldexp(m, 32);
        const auto hiBits = static_cast<std::uint64_t>(hi);
        const auto loBits = static_cast<std::uint64_t>(std::ldexp(hi - static_cast<long double>(hiBits), 32));
        mantissa = (hiBits << 32) | loBits;
        // frexp gives an exponent one larger than the format's, because m lies in [0.5, 1) while
        // the integer bit stands for 1. For example, 1.0 gives m 0.5 and e 1, so biased is 16383
        // and the mantissa is 0x8000000000000000.
        long biased = static_cast<long>(e) - 1 + 16383;
        // A value too large for the format is written as an infinity of the same sign.
        if (biased >= 0x7FFF) {
            exponent = 0x7FFF;
            mantissa = 0x8000000000000000ULL;
        } else if (biased <= 0) {
            const long shift = 1 - biased;
            mantissa = shift >= 64 ? 0 : mantissa >> shift;
            exponent = 0;
        } else {
            exponent = static_cast<unsigned>(biased);
        }
    }
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<unsigned char>(mantissa >> (8 * i));
    const unsigned top = exponent | (negative ? 0x8000u : 0u);
    out[8] = static_cast<unsigned char>(top & 0xFF);
    out[9] = static_cast<unsigned char>(top >> 8);
}

// The inverse of EncodeExtended; the result only has the precision of the host's long double.
long double DecodeExtended(const unsigned char in[10])
{
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | in[i];
    const unsigned top = in[8] | (static_cast<unsigned>(in[9]) << 8);
    const bool negative = (top & 0x8000u) != 0;
    const int exponent = static_cast<int>(top & 0x7FFF);
    long double v;
    if (exponent == 0x7FFF) {
        // With the explicit integer bit shifted out, only the fraction remains: a zero fraction
        // means infinity, and any other fraction means NaN.
        v = (mantissa << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                 : std::numeric_limits<long double>::quiet_NaN();
    } else {
        // Exponent 0 (a denormal) is scaled as if it were 1, which matches the encoder's shift,
        // and the extra 63 puts the integer bit at 2^0. For example, exponent 16383 with mantissa
        // 2^63 gives 1.0.
        const int e = (exponent == 0 ? 1 : exponent) - 16383 - 63;
        // Each 32-bit half converts to long double exactly, so only their sum can round.
        const long double hi = std::ldexp(static_cast<long double>(mantissa >> 32), e + 32);
        const long double lo = std::ldexp(static_cast<long double>(mantissa & 0xFFFFFFFFULL), e);
        v = hi + lo;
    }
    return negative ? -v : v;
}

// ---- TWriter ----

TWriter::TWriter(QIODevice *device) : device_(device)
{
    buffer_.reserve(kBufferSize);
}

TWriter::~TWriter()
{
    try {
        FlushBuffer();
    } catch (const EStreamError &) {
        // nothing to report to from a destructor; callers that care flush first
    }
}

// The buffer is emptied before the device write, so even a failed write discards the pending bytes
// and a later flush does not send them twice.
void TWriter::FlushBuffer()
{
    if (buffer_.isEmpty())
        return;
    const QByteArray pending = std::move(buffer_);
    buffer_ = QByteArray();
    buffer_.reserve(kBufferSize);
    // A short write raises EWriteError, and so does a null device, but only once there is
    // something to flush.
    if (!device_ || device_->write(pending) != pending.size())
        throw EWriteError(QString::fromLatin1(streammsg::WriteError));
}

// Copies through the fixed buffer and flushes whenever it is full. For example, 2500 bytes into an
// empty buffer cause two 1000-byte flushes and leave 500 bytes pending.
void TWriter::Write(const void *data, qint64 size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        const qint64 room = kBufferSize - buffer_.size();
        if (room <= 0) {
            FlushBuffer();
            continue;
        }
        const qint64 n = std::min(room, size);
        buffer_.append(p, n);
        p += n;
        size -= n;
    }
}

void TWriter::WriteValue(TValueType tag)
{
    const auto b = static_cast<char>(tag);
    Write(&b, 1);
}

// Writes little-endian, so 0x12345678 goes out as 78 56 34 12.
void TWriter::WriteUInt32(std::uint32_t v)
{
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    Write(b, 4);
}

void TWriter::WriteSignature()
{
    Write("TPF0", 4);
}

// Uses the smallest tag that holds the value: 100 takes stInt8 plus 1 byte, 300 takes stInt16 plus
// 2 bytes, and 40000 takes stInt32 plus 4 bytes.
void TWriter::WriteInteger(std::int32_t value)
{
    if (value >= -128 && value <= 127) {
        WriteValue(stInt8);
        const auto b = static_cast<char>(value);
        Write(&b, 1);
    } else if (value >= -32768 && value <= 32767) {
        WriteValue(stInt16);
        const auto u = static_cast<std::uint16_t>(value);
        const unsigned char b[2] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8)};
        Write(b, 2);
    } else {
        WriteValue(stInt32);
        WriteUInt32(static_cast<std::uint32_t>(value));
    }
}

void TWriter::WriteFloat(long double value)
{
    unsigned char b[10];
    EncodeExtended(value, b);
    WriteValue(stFloat80);
    Write(b, 10);
}

void TWriter::WriteString(const QString &text)
{
    WriteStringBytes(ToAnsi(text));
}

// A byte count of 0..255 takes a one-byte length after stShortString; 256 or more takes
// stLongString and a 32-bit little-endian length.
void TWriter::WriteStringBytes(const QByteArray &bytes)
{
    if (bytes.size() < 256) {
        WriteValue(stShortString);
        const auto n = static_cast<char>(bytes.size());
        Write(&n, 1);
    } else {
        WriteValue(stLongString);
        WriteUInt32(static_cast<std::uint32_t>(bytes.size()));
    }
    Write(bytes.constData(), bytes.size());
}

void TWriter::WriteIdent(const QString &ident)
{
    // The comparison ignores case, so "TRUE" is written as stTrue and reads back as "True", while
    // other identifiers keep their spelling.
    if (ident.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        WriteValue(stFalse);
    else if (ident.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        WriteValue(stTrue);
    else if (ident.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0)
        WriteValue(stNil);
    else {
        WriteValue(stIdent);
        WriteStr(ident);
    }
}

void TWriter::WriteBoolean(bool value)
{
    WriteValue(value ? stTrue : stFalse);
}

void TWriter::WriteChar(QChar c)
{
    // A character is written as a one-byte string, which ReadChar requires on reading.
    WriteStringBytes(ToAnsi(QString(c)));
}

// Each member is written as a bare counted name and the set ends with an empty name, so an empty
// member would end the set early on reading.
void TWriter::WriteSet(const QStringList &members)
{
    WriteValue(stSet);
    for (const QString &m : members)
        WriteStr(m);
    WriteStr(QString());
}

void TWriter::WriteBinary(const QByteArray &bytes)
{
    WriteValue(stBinary);
    WriteUInt32(static_cast<std::uint32_t>(bytes.size()));
    Write(bytes.constData(), bytes.size());
}

void TWriter::WriteStr(const QString &text)
{
    WriteStrBytes(ToAnsi(text));
}

// Writes untagged, length-prefixed bytes, used for names; input longer than 255 bytes is cut to
// its first 255.
void TWriter::WriteStrBytes(const QByteArray &bytes)
{
    const int n = std::min<int>(bytes.size(), 255);
    const auto len = static_cast<char>(n);
    Write(&len, 1);
    Write(bytes.constData(), n);
}

// ---- TReader ----

TReader::TReader(QIODevice *device) : device_(device)
{
    // The read buffer keeps a fixed size; pos_..end_ marks the bytes fetched but not yet consumed.
    buffer_.resize(kBufferSize);
}

TReader::~TReader()
{
    // give back what was read ahead, so the caller continues right after the last consumed byte
    const int unread = end_ - pos_;
    // A sequential device cannot seek, so bytes read ahead from it are not given back.
    if (device_ && unread > 0 && !device_->isSequential())
        device_->seek(device_->pos() - unread);
}

void TReader::Fill()
{
    pos_ = 0;
    end_ = 0;
    if (!device_)
        return;
    const qint64 n = device_->read(buffer_.data(), kBufferSize);
    // A read error (-1) and the end of data both leave the buffer empty; callers take end_ == 0 as
    // the end of the stream.
    end_ = n > 0 ? static_cast<int>(n) : 0;
}

// Returns -1 when the total is unknown (a sequential device); otherwise it returns the buffered
// bytes plus what the device still holds.
qint64 TReader::Remaining() const
{
    if (!device_)
        return end_ - pos_;
    if (device_->isSequential())
        return -1;
    return (end_ - pos_) + std::max<qint64>(0, device_->size() - device_->pos());
}

// If the data end before size bytes arrive, it fails with the generic read error; bytes already
// copied stay in data.
void TReader::Read(void *data, qint64 size)
{
    char *p = static_cast<char *>(data);
    while (size > 0) {
        if (pos_ >= end_) {
            Fill();
            if (end_ == 0)
                ReadFail();
        }
        const qint64 n = std::min<qint64>(end_ - pos_, size);
        std::memcpy(p, buffer_.constData() + pos_, static_cast<size_t>(n));
        pos_ += static_cast<int>(n);
        p += n;
        size -= n;
    }
}

QByteArray TReader::ReadBytes(qint64 n)
{
    if (n < 0)
        ReadFail();
    // The length is checked against what is left before allocating, so a corrupt length such as
    // 0xFFFFFFFF fails at once without a 4 GB allocation.
    const qint64 left = Remaining();
    if (left >= 0) {
        if (n > left)
            ReadFail();
        QByteArray out(static_cast<qsizetype>(n), Qt::Uninitialized);
        Read(out.data(), n);
        return out;
    }
    // a device that cannot tell its size: no more than a label file's values take, and grown only as bytes
    // actually arrive
    if (n > kMaxUnsizedValue)
        throw EReadError(QStringLiteral("A value of %1 bytes is more than a stream of unknown length may hold "
                                        "(%2 MB at most)")
                             .arg(n)
                             .arg(kMaxUnsizedValue / (1024 * 1024)));
    QByteArray out;
    constexpr qint64 kChunk = 65536;
    // The result grows 64 KiB at a time, so a false length fails when the data end, having
    // allocated at most one chunk beyond the bytes that arrived.
    while (n > 0) {
        const qint64 part = std::min(n, kChunk);
        const qsizetype at = out.size();
        out.resize(at + part);
        Read(out.data() + at, part);
        n -= part;
    }
    return out;
}

std::uint8_t TReader::ReadByte()
{
    unsigned char b;
    Read(&b, 1);
    return b;
}

std::uint32_t TReader::ReadUInt32()
{
    unsigned char b[4];
    Read(b, 4);
    // b[3] is widened first because shifting the promoted int left by 24 could reach its sign bit.
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

// Peeks at the next tag without consuming it; at the end of data it fails just as a read does.
TValueType TReader::NextValue()
{
    if (pos_ >= end_) {
        Fill();
        if (end_ == 0)
            ReadFail();
    }
    return static_cast<TValueType>(static_cast<unsigned char>(buffer_[pos_]));
}

TValueType TReader::ReadValue()
{
    return static_cast<TValueType>(ReadByte());
}

void TReader::CheckValue(TValueType tag)
{
    // Consumes one tag and fails unless it equals the expected one.
    if (ReadValue() != tag) {
        --pos_; // the caller may want to see the wrong tag again; the byte is still in the buffer
        ReadFail(streammsg::InvalidPropertyValue);
    }
}

void TReader::ReadSignature()
{
    char sig[4];
    Read(sig, 4);
    // The four signature bytes are consumed even when they do not match.
    if (std::memcmp(sig, "TPF0", 4) != 0)
        ReadFail(streammsg::InvalidImage);
}

std::int32_t TReader::ReadInteger()
{
    // Only the three integer tags are accepted, and the value is sign-extended, so stInt8 0xFF
    // reads as -1.
    switch (ReadValue()) {
    case stInt8:
        return static_cast<std::int8_t>(ReadByte());
    case stInt16: {
        unsigned char b[2];
        Read(b, 2);
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
    }
    case stInt32:
        return static_cast<std::int32_t>(ReadUInt32());
    default:
        ReadFail(streammsg::InvalidPropertyValue);
    }
}

long double TReader::ReadFloat()
{
    // A float field also accepts any integer tag, so a 3 written by WriteInteger reads back as
    // 3.0.
    if (NextValue() == stFloat80) {
        ReadValue();
        unsigned char b[10];
        Read(b, 10);
        return DecodeExtended(b);
    }
    return static_cast<long double>(ReadInteger());
}

QByteArray TReader::ReadStringBytes()
{
    switch (ReadValue()) {
    case stShortString:
        return ReadBytes(ReadByte());
    case stLongString:
        return ReadBytes(ReadUInt32());
    default:
        ReadFail(streammsg::InvalidPropertyValue);
    }
}

QString TReader::ReadString()
{
    return FromAnsi(ReadStringBytes());
}

QString TReader::ReadIdent()
{
    // The three special tags come back spelled "False", "True" and "nil", whatever case was
    // written.
    switch (ReadValue()) {
    case stIdent:
        return ReadStr();
    case stFalse:
        return QStringLiteral("False");
    case stTrue:
        return QStringLiteral("True");
    case stNil:
        return QStringLiteral("nil");
    default:
        ReadFail(streammsg::InvalidPropertyValue);
    }
}

bool TReader::ReadBoolean()
{
    switch (ReadValue()) {
    case stFalse:
        return false;
    case stTrue:
        return true;
    default:
        ReadFail(streammsg::InvalidPropertyValue);
    }
}

QChar TReader::ReadChar()
{
    const QByteArray b = ReadStringBytes();
    // Exactly one byte is required; an empty or longer string fails.
    if (b.size() != 1)
        ReadFail(streammsg::InvalidPropertyValue);
    return FromAnsi(b).at(0);
}

QStringList TReader::ReadSet()
{
    if (ReadValue() != stSet)
        ReadFail(streammsg::InvalidPropertyValue);
    QStringList names;
    // Members are collected in stream order until an empty name.
    for (;;) {
        const QString n = ReadStr();
        if (n.isEmpty())
            break;
        names.append(n);
    }
    return names;
}

QByteArray TReader::ReadBinary()
{
    if (ReadValue() != stBinary)
        ReadFail(streammsg::InvalidPropertyValue);
    return ReadBytes(ReadUInt32());
}

QByteArray TReader::ReadStrBytes()
{
    return ReadBytes(ReadByte());
}

QString TReader::ReadStr()
{
    return FromAnsi(ReadStrBytes());
}

void TReader::SkipValue()
{
    SkipValueAt(0);
}

void TReader::SkipValueAt(int depth)
{
    // nesting is bounded, so that hostile bytes cannot exhaust the stack
    if (depth > kMaxNesting)
        ReadFail(streammsg::InvalidPropertyValue);
    // Skips one tagged value of any kind by reading past its bytes, recursing into lists and
    // collections.
    switch (ReadValue()) {
    case stList:
        while (!EndOfList())
            SkipValueAt(depth + 1);
        ReadValue();
        break;
    case stCollection:
        // Each collection item is an optional integer index, then a list of name/value pairs; a
        // closing marker ends each item list and another ends the collection.
        while (!EndOfList()) {
            const TValueType t = NextValue();
            if (t == stInt8 || t == stInt16 || t == stInt32)
                ReadInteger();
            CheckValue(stList);
            while (!EndOfList()) {
                ReadStrBytes();
                SkipValueAt(depth + 1);
            }
            ReadValue();
        }
        ReadValue();
        break;
    case stInt8:
        ReadByte();
        break;
    case stInt16:
        ReadBytes(2);
        break;
    case stInt32:
        ReadBytes(4);
        break;
    case stFloat80:
        ReadBytes(10);
        break;
    case stShortString:
    case stIdent:
        ReadBytes(ReadByte());
        break;
    case stFalse:
    case stTrue:
    case stNil:
        break;
    case stBinary:
    case stLongString:
        ReadBytes(ReadUInt32());
        break;
    case stSet:
        // A set is skipped by its member byte counts until a zero count.
        for (std::uint8_t n = ReadByte(); n != 0; n = ReadByte())
            ReadBytes(n);
        break;
    default:
        ReadFail(streammsg::InvalidPropertyValue);
    }
}

void TReader::SkipProperty()
{
    // A property is an untagged name followed by one tagged value.
    ReadStrBytes();
    SkipValue();
}

} // namespace qm
