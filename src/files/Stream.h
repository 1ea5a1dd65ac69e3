// TWriter and TReader: the tagged values of the object stream over a byte device, and the stream errors.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>

namespace qm {

// One-byte value tags.
enum TValueType : std::uint8_t {
    stEnd = 0x00,
    stList = 0x01,
    stInt8 = 0x02,
    stInt16 = 0x03,
    stInt32 = 0x04,
    stFloat80 = 0x05,
    stShortString = 0x06,
    stIdent = 0x07,
    stFalse = 0x08,
    stTrue = 0x09,
    stBinary = 0x0A,
    stSet = 0x0B,
    stLongString = 0x0C,
    stNil = 0x0D,
    stCollection = 0x0E,
};

// The messages stream failures carry.
namespace streammsg {
inline constexpr const char *ReadError = "Stream read error";
inline constexpr const char *WriteError = "Stream write error";
inline constexpr const char *InvalidImage = "Invalid stream format";
inline constexpr const char *ClassNotFound = "Class %1 not found";
inline constexpr const char *UnknownProperty = "Property does not exist";
inline constexpr const char *InvalidPropertyPath = "Invalid property path";
inline constexpr const char *InvalidPropertyValue = "Invalid property value";
inline constexpr const char *ReadOnlyProperty = "Property is read-only";
inline constexpr const char *InvalidName = "''%1'' is not a valid component name";
inline constexpr const char *DuplicateName = "A component named %1 already exists";
inline constexpr const char *PropertyError = "Error reading %1.%2: %3";
inline constexpr const char *DuplicateClass = "A class named %1 already exists";
} // namespace streammsg

// A failure of the object stream or of a file operation built on it; carries the message shown to the user.
class EStreamError : public std::exception {
public:
    explicit EStreamError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString &Message() const { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }
private:
    QString message_;
    QByteArray utf8_;
};

// A failure while reading (truncated bytes, wrong tags, unknown classes or properties).
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A failure while writing.
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A failure of the class registry or of a file-level operation.
class EFilerError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Text in the 8-bit code page the stream uses (Windows-1252); unmappable characters become "?".
QByteArray ToAnsi(const QString &text);
QString FromAnsi(const QByteArray &bytes);

// The 10-byte extended-precision form of a value: 64-bit significand with explicit integer bit, then the
// 15-bit exponent biased by 16383 and the sign, little-endian. Written bit by bit, independent of the host.
void EncodeExtended(long double value, unsigned char out[10]);
long double DecodeExtended(const unsigned char in[10]);

// Writes tagged values to a device through a 1000-byte buffer.
class TWriter {
public:
    explicit TWriter(QIODevice *device);
    // Flushes what is still buffered; a failure here is silent, call FlushBuffer() to see it.
    ~TWriter();
    TWriter(const TWriter &) = delete;
    TWriter &operator=(const TWriter &) = delete;

    void FlushBuffer();

    void WriteValue(TValueType tag);
    void WriteListBegin() { WriteValue(stList); }
    void WriteListEnd() { WriteValue(stEnd); }
    void WriteSignature();
    void WriteInteger(std::int32_t value);
    void WriteFloat(long double value);
    void WriteString(const QString &text);
    void WriteStringBytes(const QByteArray &bytes);
    void WriteIdent(const QString &ident);
    void WriteBoolean(bool value);
    void WriteChar(QChar c);
    void WriteNil() { WriteValue(stNil); }
    // stSet, each name, then the empty name.
    void WriteSet(const QStringList &members);
    void WriteBinary(const QByteArray &bytes);
    // A length byte cut to 255, then at most 255 bytes.
    void WriteStr(const QString &text);
    void WriteStrBytes(const QByteArray &bytes);
    void Write(const void *data, qint64 size);
    void WriteUInt32(std::uint32_t v);

private:
    QIODevice *device_;
    QByteArray buffer_;
};

// Reads tagged values from a device through a 1000-byte buffer; when it is destroyed the device is left
// just after the last byte it consumed.
class TReader {
public:
    // The longest value read from a device that cannot tell how much it still holds (a pipe): lengths beyond
    // what a label file carries are refused before anything is allocated.
    static constexpr qint64 kMaxUnsizedValue = 64 * 1024 * 1024;

    explicit TReader(QIODevice *device);
    ~TReader();
    TReader(const TReader &) = delete;
    TReader &operator=(const TReader &) = delete;

    // The tag of the next value, not consumed.
    TValueType NextValue();
    TValueType ReadValue();
    bool EndOfList() { return NextValue() == stEnd; }
    void CheckValue(TValueType tag);
    void ReadListBegin() { CheckValue(stList); }
    void ReadListEnd() { CheckValue(stEnd); }
    // The four bytes "TPF0", else "Invalid stream format".
    void ReadSignature();
    std::int32_t ReadInteger();
    long double ReadFloat();
    QString ReadString();
    QByteArray ReadStringBytes();
    QString ReadIdent();
    bool ReadBoolean();
    QChar ReadChar();
    // The member names of an stSet value (the tag included).
    QStringList ReadSet();
    QByteArray ReadBinary();
    // A raw length-prefixed short string.
    QString ReadStr();
    QByteArray ReadStrBytes();
    // Skips one value of any kind.
    void SkipValue();
    // Skips a property name and its value.
    void SkipProperty();

    std::uint8_t ReadByte();
    std::uint32_t ReadUInt32();
    void Read(void *data, qint64 size);
    // n bytes, checked against what the device still holds (or, when it cannot tell, against kMaxUnsizedValue)
    // before anything is allocated.
    QByteArray ReadBytes(qint64 n);
    // Bytes known to remain, or -1 when the device cannot tell.
    qint64 Remaining() const;

private:
    void Fill();
    void SkipValueAt(int depth);
    QIODevice *device_;
    QByteArray buffer_;
    int pos_ = 0;
    int end_ = 0;
};

} // namespace qm
