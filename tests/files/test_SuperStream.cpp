// SuperShape and SuperText in the object stream: every property survives, textures included, the setters' side
// effects apply in stream order while loading, and values a file should not hold are ignored.
#include "files/ClassRegistry.h"
#include "files/LabelFile.h"
#include "files/ObjectStream.h"
#include "imaging/Dib.h"
#include "objects/Ksshape.h"
#include "objects/ksstext.h"
#include "platform/RecordingCanvas.h"

#include "FakeLabelHost.h"

#include <QBuffer>
#include <QFile>
#include <QMetaProperty>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

using namespace qm;

namespace {

// Lists each property as name=value, starting at index 1 so that objectName, which is QObject's
// first property, is left out of the comparison.
QStringList Snapshot(const QObject *object, const QString &prefix = QString())
{
    QStringList lines;
    const QMetaObject *mo = object->metaObject();
    for (int i = 1; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        const QVariant v = p.read(object);
        // A property that holds a QObject is listed through its own properties under a dotted
        // prefix. A bitmap's pixels are not a property, so its DIB bytes are added as hex.
        if (auto *nested = v.value<QObject *>()) {
            lines << Snapshot(nested, prefix + QString::fromLatin1(p.name()) + QLatin1Char('.'));
            if (const auto *bitmap = qobject_cast<const TBitmap *>(nested))
                lines << prefix + QString::fromLatin1(p.name()) + ".Data=" + bitmap->DibFile().toHex();
        } else {
            lines << prefix + QString::fromLatin1(p.name()) + QLatin1Char('=') + v.toString();
        }
    }
    return lines;
}

QByteArray Texture()
{
    // Each pixel gets its own colour from x and y, so a texture that was shifted, flipped or
    // resized would no longer compare equal.
    QImage image(5, 3, QImage::Format_RGB32);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y)
            image.setPixel(x, y, qRgb(50 * x, 80 * y, 200));
    return WriteDibFile(image);
}

QByteArray Write(const std::function<void(TWriter &)> &f)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    {
        // The writer ends with its scope, so its buffered bytes are in the array before the array
        // is returned.
        TWriter w(&buf);
        f(w);
    }
    return bytes;
}

class SuperStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both classes are registered so that a reader can create them from the class names in a
        // record.
        RegisterClass(&TSuperShape::staticMetaObject);
        RegisterClass(&TKSuperText::staticMetaObject);
        ASSERT_TRUE(dir.isValid());
    }

    template <class T>
    T *Add()
    {
        // The object is parented to form and added to host. Its name, Component followed by its
        // position in the host, gives each saved object a different name.
        auto *object = new T(&form);
        host.AddObject(object);
        object->setObjectName(QStringLiteral("Component%1").arg(host.Objects().size() - 1));
        return object;
    }

    // Saves the design, loads it onto a second panel, saves that again; both files must be the same bytes.
    QList<TKGraphicControl *> Reloaded()
    {
        const QString first = dir.filePath("first.QM");
        const QString second = dir.filePath("second.QM");
        // Both saves use the same default layout, so the byte comparison reflects only the
        // objects.
        TLabelLayout layout = DefaultLayout();
        TKLabelObjectFiler().SaveLabelFile(host, first, layout);
        TKLabelObjectFiler().LoadLabelFile(&form2, host2, first, layout);
        TKLabelObjectFiler().SaveLabelFile(host2, second, layout);
        QFile a(first), b(second);
        EXPECT_TRUE(a.open(QIODevice::ReadOnly));
        EXPECT_TRUE(b.open(QIODevice::ReadOnly));
        // Equal files show that a load followed by a save neither loses nor changes anything.
        EXPECT_EQ(a.readAll(), b.readAll());
        return host2.Objects();
    }

    // Reads one hand-written record; the error text, empty on success.
    QString Read(const QByteArray &record, QObject **out)
    {
        // A zero byte, the list-end tag, is appended after the record so that ReadComponents meets
        // an end after the one component.
        QByteArray bytes = record;
        bytes.append('\0');
        QBuffer buf(&bytes);
        buf.open(QIODevice::ReadOnly);
        TReader r(&buf);
        // Objects are created with form2 as the parent that the reader is given.
        TObjectReader reader(r, &form2);
        try {
            // The callback keeps the component that was read in *out.
            reader.ReadComponents([&](QObject *o) { *out = o; });
        } catch (const EStreamError &e) {
            return e.Message();
        }
        return {};
    }

    // Holds the two label files that Reloaded writes.
    QTemporaryDir dir;
    // form and host hold the design that is saved, and form2 and host2 receive what is loaded.
    QObject form;
    FakeLabelHost host{&form};
    QObject form2;
    FakeLabelHost host2{&form2};
};

} // namespace

TEST_F(SuperStream, EveryPropertyOfBothClassesSurvivesTexturesIncluded)
{
    // The plain instances check that default values survive as well as values that were set.
    auto *plainShape = Add<TSuperShape>();
    auto *shape = Add<TSuperShape>();
    shape->SetBounds(12, 7, 150, 90);
    shape->SetShape(TSuperShape::kstPolyGon);
    shape->SetVectors(7);
    shape->SetStartingAngle(15);
    shape->SetInVectorPercent(35);
    shape->SetSurfaceType(TSuperShape::stBrushImage);
    TBitmap texture;
    ASSERT_TRUE(texture.SetDibFile(Texture()).isEmpty());
    shape->SetImage(&texture);
    shape->SetBackColor(0x123456);
    shape->SetForeColor(clBtnFace);
    shape->SetGradientToColor(clNavy);
    shape->SetFillDirection(TSuperShape::gdLeft);
    shape->SetOutlineColor(clTeal);
    shape->SetOutlineStyle(psDashDot);
    shape->SetOutlineWidth(3);
    shape->SetPattern(bsDiagCross);
    shape->SetRoundPerc(40);
    shape->SetShadowColor(clGray);
    shape->SetShadowDepth(7);
    shape->SetShadowOrient(TSuperShape::soUpperLeft);
    shape->SetLastBitmapFileNameandPath(QStringLiteral("/home/u/bmbrush/WOOD.BMP"));

    auto *plainText = Add<TKSuperText>();
    auto *text = Add<TKSuperText>();
    text->SetBounds(3, 4, 250, 80);
    text->SetCaption(QStringLiteral("Grand Opening"));
    text->Font()->SetName(QStringLiteral("Times New Roman"));
    text->Font()->SetSize(36);
    text->Font()->SetStyle(fsItalic);
    text->Font()->SetColor(clPurple);
    text->SetShadowDepth(6);
    text->SetShadowOrientation(TKSuperText::sdDownLeft);
    text->SetShadowcolor(clSilver);
    text->SetBorderStyle(TKSuperText::bsSingle);
    text->SetControlTransparent(false);
    text->SetBGColor(0xF0E0D0);
    text->SetFillDirection(TSuperShape::gdUp);
    text->SetGradientFromColor(clRed);
    text->SetGradientToColor(clLime);
    text->SetSurfaceType(TSuperShape::stBrushImage);
    text->SetImage(&texture);
    text->SetOutlineColor(clMaroon);
    text->SetOutlineStyle(psDot);
    text->SetOutlineWidth(2);
    text->SetLastBitmapFileNameandPath(QStringLiteral("/t/MARBLE.BMP"));

    // The reloaded objects must come back in the same order as they were added, since they are
    // compared index by index.
    const QList<QObject *> before{plainShape, shape, plainText, text};
    const QList<TKGraphicControl *> back = Reloaded();
    ASSERT_EQ(back.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(back[i]->metaObject(), before[i]->metaObject());
        // Because Snapshot adds Data lines for bitmaps, this comparison also covers the texture
        // bytes.
        EXPECT_EQ(Snapshot(back[i]), Snapshot(before[i])) << i;
    }
    EXPECT_EQ(static_cast<TSuperShape *>(back[1])->Image()->DibFile(), Texture());
    EXPECT_EQ(static_cast<TKSuperText *>(back[3])->Image()->DibFile(), Texture());
}

TEST_F(SuperStream, AShapeReadFromAFileHasItsGradientAtItsSize)
{
    // a shape that differs from a new one only in its size: no colour setter rebuilds the gradient on the way in
    auto *star = Add<TSuperShape>();
    star->SetBounds(10, 10, 100, 60);
    const QList<TKGraphicControl *> back = Reloaded();
    ASSERT_EQ(back.size(), 1);
    auto *loaded = qobject_cast<TSuperShape *>(back[0]);
    ASSERT_NE(loaded, nullptr);
    // The gradient has the loaded size, and its bottom-left pixel equals the original's, so it was
    // built at 100 by 60 and not at some other size.
    EXPECT_EQ(loaded->Gradient().Pixels.size(), QSize(100, 60));
    EXPECT_EQ(loaded->Gradient().Pixels.pixel(0, 59), star->Gradient().Pixels.pixel(0, 59));
}

TEST_F(SuperStream, TheTextureIsWrittenAsALengthPrefixedBitmapFile)
{
    TSuperShape shape;
    shape.setObjectName(QStringLiteral("Special1"));
    shape.SetSurfaceType(TSuperShape::stBrushImage);
    TBitmap texture;
    ASSERT_TRUE(texture.SetDibFile(Texture()).isEmpty());
    shape.SetImage(&texture);
    const QByteArray bytes = Write([&](TWriter &w) { WriteRootObject(w, &shape); });
    const QByteArray dib = Texture();
    // The property name is a raw string with length byte 10, followed by the binary tag 0a.
    QByteArray expected("\x0AImage.Data\x0A", 12);
    // For a DIB of n bytes, the binary block holds n + 4 bytes: the inner four-byte DIB length,
    // then the DIB itself.
    const quint32 block = dib.size() + 4;
    expected.append(reinterpret_cast<const char *>(&block), 4);
    const quint32 length = dib.size();
    expected.append(reinterpret_cast<const char *>(&length), 4);
    expected.append(dib);
    EXPECT_TRUE(bytes.contains(expected));
    // a colour with a name is written as its identifier; an empty image and an empty path not at all
    EXPECT_TRUE(bytes.contains(QByteArray("\x09" "BackColor\x07\x05" "clRed")));
    // A shape with nothing set has no texture or path entry, yet ShadowDepth is still written.
    TSuperShape fresh;
    const QByteArray plain = Write([&](TWriter &w) { WriteRootObject(w, &fresh); });
    EXPECT_FALSE(plain.contains("Image.Data"));
    EXPECT_FALSE(plain.contains("LastBitmapFileNameandPath"));
    EXPECT_TRUE(plain.contains("ShadowDepth"));
}

TEST_F(SuperStream, LoadingAppliesTheSettersInStreamOrder)
{
    const QByteArray dib = Texture();
    // Builds a record for one shape with a texture, an outline style and a shadow orientation, and
    // puts the given surface type last so that the SurfaceType setter runs after the others.
    const auto record = [&](const char *surface) {
        return Write([&](TWriter &w) {
            w.WriteSignature();
            w.WriteStr("TSuperShape");
            w.WriteStr("Special1");
            w.WriteStr("Image.Data");
            QByteArray block;
            // The binary value holds the DIB length followed by the DIB, as the writer produces
            // it.
            const quint32 length = dib.size();
            block.append(reinterpret_cast<const char *>(&length), 4);
            block.append(dib);
            w.WriteBinary(block);
            w.WriteStr("OutlineStyle");
            w.WriteIdent("psClear");
            w.WriteStr("ShadowOrient");
            w.WriteIdent("soLowerRight");
            w.WriteStr("SurfaceType");
            w.WriteIdent(surface);
            w.WriteListEnd();
            w.WriteListEnd();
        });
    };
    struct Case {
        const char *surface;
        bool keepsImage;
        TSuperShape::TShadowOrient shadow;
        TPenStyle outline;
    } cases[] = {
        {"stBrushImage", true, TSuperShape::soLowerRight, psClear},
        {"stBrushPattern", false, TSuperShape::soLowerRight, psClear},
        {"stGradientFill", false, TSuperShape::soLowerRight, psClear},
        {"stBrushTransparent", false, TSuperShape::soNone, psSolid},
    };
    for (const Case &c : cases) {
        QObject *object = nullptr;
        ASSERT_EQ(Read(record(c.surface), &object), QString()) << c.surface;
        auto *shape = qobject_cast<TSuperShape *>(object);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(!shape->Image()->IsEmpty(), c.keepsImage) << c.surface;
        EXPECT_EQ(shape->ShadowOrient(), c.shadow) << c.surface;
        EXPECT_EQ(shape->OutlineStyle(), c.outline) << c.surface;
        // The object is deleted in each round so the next case starts with a new one.
        delete shape;
    }
}

TEST_F(SuperStream, ValuesOutOfTheirRangesAreIgnored)
{
    // Every value in this record lies outside its property's range.
    const QByteArray bytes = Write([&](TWriter &w) {
        w.WriteSignature();
        w.WriteStr("TSuperShape");
        w.WriteStr("Special1");
        w.WriteStr("Width");
        w.WriteInteger(-40);
        w.WriteStr("Height");
        w.WriteInteger(0);
        w.WriteStr("InVectorPercent");
        w.WriteInteger(400);
        w.WriteStr("OutlineWidth");
        w.WriteInteger(INT_MAX);
        w.WriteStr("ShadowDepth");
        w.WriteInteger(INT_MIN);
        w.WriteStr("ShadowOrient");
        w.WriteIdent("soUpperRight");
        w.WriteStr("Shape");
        w.WriteIdent("kstPolyGon");
        w.WriteStr("StartingAngle");
        w.WriteInteger(720);
        w.WriteStr("Vectors");
        w.WriteInteger(1000000);
        w.WriteListEnd();
        w.WriteListEnd();
    });
    QObject *object = nullptr;
    ASSERT_EQ(Read(bytes, &object), QString());
    auto *shape = qobject_cast<TSuperShape *>(object);
    ASSERT_NE(shape, nullptr);
    // InVectorPercent, StartingAngle and Vectors keep 50, 90 and 10, and the negative or zero
    // width and height end as 1.
    EXPECT_EQ(shape->InVectorPercent(), 50);
    EXPECT_EQ(shape->StartingAngle(), 90);
    EXPECT_EQ(shape->Vectors(), 10);
    EXPECT_EQ(shape->Width(), 1);
    EXPECT_EQ(shape->Height(), 1);
    // AfterLoad runs first. A paint on a one-pixel canvas must then still issue drawing calls
    // despite an outline width of INT_MAX and a shadow depth of INT_MIN.
    shape->AfterLoad();
    // drawn and printed without trouble
    RecordingCanvas canvas(1, 1);
    shape->Paint(canvas);
    EXPECT_FALSE(canvas.Calls().isEmpty());
    delete shape;

    // a SuperText of no size and a huge shadow
    const QByteArray text = Write([&](TWriter &w) {
        w.WriteSignature();
        w.WriteStr("TKSuperText");
        w.WriteStr("Special2");
        w.WriteStr("Width");
        w.WriteInteger(0);
        w.WriteStr("Height");
        w.WriteInteger(-5);
        w.WriteStr("ShadowDepth");
        w.WriteInteger(INT_MAX);
        w.WriteStr("OutlineWidth");
        w.WriteInteger(INT_MIN);
        w.WriteListEnd();
        w.WriteListEnd();
    });
    // The same out pointer is reused for the second record.
    ASSERT_EQ(Read(text, &object), QString());
    auto *super = qobject_cast<TKSuperText *>(object);
    ASSERT_NE(super, nullptr);
    super->AfterLoad();
    RecordingCanvas textCanvas(10, 10);
    super->Paint(textCanvas);
    // After the paint, the zero width has become at least 1, and the height stays within
    // kMaxObjectExtent despite a shadow depth of INT_MAX.
    EXPECT_GE(super->Width(), 1);
    EXPECT_LE(super->Height(), kMaxObjectExtent);
    delete super;
}
