// Defined properties and their holders: string list, picture, bitmap and rich-text store, kept as exact bytes.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

namespace qm {

// A nested persistent object that streams one property in its own layout ("Strings" or "Data"). The object
// stream writes it under "<Property>.<DefinedName>" when HasData(), and offers it the name when reading.
class DefinedProperties {
public:
    enum class Kind { StringList, Binary };

    virtual ~DefinedProperties() = default;
    virtual QString DefinedName() const = 0;
    virtual Kind DefinedKind() const = 0;
    virtual bool HasData() const = 0;
    // Kind::StringList: the lines.
    virtual QStringList DefinedLines() const { return {}; }
    virtual void SetDefinedLines(const QStringList &) {}
    // Kind::Binary: the content of the block.
    virtual QByteArray DefinedBytes() const { return {}; }
    // Takes a block read from a stream; returns an empty text, or the reason the block is refused.
    virtual QString SetDefinedBytes(const QByteArray &) { return {}; }
};

// A list of strings, streamed as "Strings".
class TStrings : public QObject, public DefinedProperties {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TStrings(QObject *parent = nullptr) : QObject(parent) {}
    const QStringList &Lines() const { return lines_; }
    void SetLines(const QStringList &lines);
    int Count() const { return static_cast<int>(lines_.size()); }
    void Assign(const TStrings &o) { SetLines(o.lines_); }

    QString DefinedName() const override { return QStringLiteral("Strings"); }
    Kind DefinedKind() const override { return Kind::StringList; }
    bool HasData() const override { return !lines_.isEmpty(); }
    QStringList DefinedLines() const override { return lines_; }
    void SetDefinedLines(const QStringList &lines) override { SetLines(lines); }
signals:
    void Changed();
private:
    QStringList lines_;
};

// A bitmap held as a complete device-independent bitmap file; streamed as "Data": 4-byte length, the file.
class TBitmap : public QObject, public DefinedProperties {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBitmap(QObject *parent = nullptr) : QObject(parent) {}
    // the DIB file ("BM" header, info header, colour table, pixels), empty when there is no bitmap
    const QByteArray &DibFile() const { return dib_; }
    // Takes a DIB file; returns an empty text, or the reason it is refused.
    QString SetDibFile(const QByteArray &dib);
    bool IsEmpty() const { return dib_.isEmpty(); }
    void Clear();
    void Assign(const TBitmap &o);

    QString DefinedName() const override { return QStringLiteral("Data"); }
    Kind DefinedKind() const override { return Kind::Binary; }
    bool HasData() const override { return !dib_.isEmpty(); }
    QByteArray DefinedBytes() const override;
    QString SetDefinedBytes(const QByteArray &block) override;
signals:
    void Changed();
private:
    QByteArray dib_;
};

// A picture: nothing, a bitmap ("TBitmap") or a metafile ("TMetafile": enhanced or placeable Windows metafile).
// Streamed as "Data": the graphic's class name as a short string, then the graphic's own data.
class TPicture : public QObject, public DefinedProperties {
    Q_OBJECT
public:
    enum class GraphicKind { None, Bitmap, EnhancedMetafile, WindowsMetafile };

    Q_INVOKABLE explicit TPicture(QObject *parent = nullptr) : QObject(parent) {}
    GraphicKind Kind() const { return kind_; }
    bool IsEmpty() const { return kind_ == GraphicKind::None; }
    // the bitmap's DIB file, or the metafile's bytes (enhanced, or placeable with its 22-byte header)
    const QByteArray &GraphicBytes() const { return bytes_; }
    QString SetBitmap(const QByteArray &dibFile);
    // Enhanced (" EMF" at offset 40) or placeable Windows metafile (key 0x9AC6CDD7, checked header).
    QString SetMetafile(const QByteArray &metafile);
    void Clear();
    void Assign(const TPicture &o);

    QString DefinedName() const override { return QStringLiteral("Data"); }
    DefinedProperties::Kind DefinedKind() const override { return DefinedProperties::Kind::Binary; }
    bool HasData() const override { return kind_ != GraphicKind::None; }
    QByteArray DefinedBytes() const override;
    QString SetDefinedBytes(const QByteArray &block) override;
signals:
    void Changed();
private:
    GraphicKind kind_ = GraphicKind::None;
    QByteArray bytes_;
};

// The rich-text store: the document as RTF text, streamed as "Data".
class TRichTextStore : public QObject, public DefinedProperties {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TRichTextStore(QObject *parent = nullptr) : QObject(parent) {}
    const QByteArray &Rtf() const { return rtf_; }
    void SetRtf(const QByteArray &rtf);
    bool IsEmpty() const { return rtf_.isEmpty(); }
    void Assign(const TRichTextStore &o) { SetRtf(o.rtf_); }

    QString DefinedName() const override { return QStringLiteral("Data"); }
    Kind DefinedKind() const override { return Kind::Binary; }
    bool HasData() const override { return !rtf_.isEmpty(); }
    QByteArray DefinedBytes() const override { return rtf_; }
    QString SetDefinedBytes(const QByteArray &block) override
    {
        SetRtf(block);
        return {};
    }
signals:
    void Changed();
private:
    QByteArray rtf_;
};

// Placeable Windows metafile header: key, handle, box, units per inch, reserved, checksum.
inline constexpr quint32 kPlaceableKey = 0x9AC6CDD7u;
// Builds the 22-byte header of a placeable Windows metafile with its checksum.
QByteArray PlaceableHeader(int right, int bottom, int unitsPerInch = 2540);

} // namespace qm
