// Builders for small placeable Windows metafiles and enhanced metafiles, record by record.
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstring>

#include <initializer_list>

namespace qmtest {

inline void Put16(QByteArray &b, int v)
{
    char c[2];
    qToLittleEndian<quint16>(static_cast<quint16>(v), c);
    b.append(c, 2);
}

inline void Put32(QByteArray &b, qint64 v)
{
    char c[4];
    qToLittleEndian<quint32>(static_cast<quint32>(v), c);
    b.append(c, 4);
}

inline void PutFloat(QByteArray &b, float f)
{
    quint32 v;
    std::memcpy(&v, &f, 4);
    Put32(b, v);
}

// A Windows metafile: records with 16-bit parameters in file order, then the placeable and standard headers.
class WmfBuilder {
public:
    // A record with 16-bit words (in file order) and optional raw bytes after them.
    WmfBuilder &Rec(int function, std::initializer_list<int> words, const QByteArray &tail = {})
    {
        QByteArray params;
        for (int w : words)
            Put16(params, w);
        params += tail;
        if (params.size() % 2)
            params.append('\0');
        Put32(records_, 3 + params.size() / 2);
        Put16(records_, function);
        records_ += params;
        return *this;
    }
    // A record with a 32-bit value first (colours, raster operations).
    WmfBuilder &Rec32(int function, quint32 first, std::initializer_list<int> words = {}, const QByteArray &tail = {})
    {
        QByteArray params;
        Put32(params, first);
        for (int w : words)
            Put16(params, w);
        params += tail;
        if (params.size() % 2)
            params.append('\0');
        Put32(records_, 3 + params.size() / 2);
        Put16(records_, function);
        records_ += params;
        return *this;
    }
    WmfBuilder &Raw(const QByteArray &bytes)
    {
        records_ += bytes;
        return *this;
    }
    // The whole file: placeable header (box 0, 0, right, bottom), standard header, records, end record.
    QByteArray Build(int right, int bottom, int unitsPerInch, int objects = 8, bool endRecord = true) const
    {
        QByteArray body = records_;
        if (endRecord) {
            Put32(body, 3);
            Put16(body, 0);
        }
        QByteArray head;
        Put32(head, 0x9AC6CDD7u);
        Put16(head, 0);
        Put16(head, 0);
        Put16(head, 0);
        Put16(head, right);
        Put16(head, bottom);
        Put16(head, unitsPerInch);
        Put32(head, 0);
        quint16 sum = 0;
        for (int i = 0; i < 10; ++i)
            sum ^= qFromLittleEndian<quint16>(head.constData() + 2 * i);
        Put16(head, sum);
        QByteArray std;
        Put16(std, 1);
        Put16(std, 9);
        Put16(std, 0x0300);
        Put32(std, (18 + body.size()) / 2);
        Put16(std, objects);
        Put32(std, 0);
        Put16(std, 0);
        return head + std + body;
    }

private:
    QByteArray records_;
};

// An enhanced metafile on a 96-dpi reference device, its frame in 0.01 mm.
class EmfBuilder {
public:
    EmfBuilder &Rec(quint32 type, std::initializer_list<qint64> values, const QByteArray &tail = {})
    {
        QByteArray body;
        for (qint64 v : values)
            Put32(body, v);
        body += tail;
        while (body.size() % 4)
            body.append('\0');
        Put32(records_, type);
        Put32(records_, 8 + body.size());
        records_ += body;
        ++count_;
        return *this;
    }
    EmfBuilder &Raw(const QByteArray &bytes)
    {
        records_ += bytes;
        return *this;
    }
    QByteArray Build(int frameRight, int frameBottom, int handles = 8) const
    {
        QByteArray body = records_;
        Put32(body, 14); // EOF
        Put32(body, 20);
        Put32(body, 0);
        Put32(body, 0);
        Put32(body, 20);
        QByteArray h;
        Put32(h, 1);
        Put32(h, 88);
        for (int v : {0, 0, 100, 100})
            Put32(h, v);
        for (int v : {0, 0, frameRight, frameBottom})
            Put32(h, v);
        h += " EMF";
        Put32(h, 0x10000);
        Put32(h, 88 + body.size());
        Put32(h, count_ + 2);
        Put16(h, handles);
        Put16(h, 0);
        Put32(h, 0);
        Put32(h, 0);
        Put32(h, 0);
        Put32(h, 960); // reference device: 960 × 960 pixels on 254 × 254 mm, 96 dots per inch
        Put32(h, 960);
        Put32(h, 254);
        Put32(h, 254);
        return h + body;
    }

private:
    QByteArray records_;
    int count_ = 0;
};

} // namespace qmtest
