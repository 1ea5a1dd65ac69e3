// Barcodes in label files: every property survives a save and a load, and a file naming a symbology this build
// does not know, or holding a huge data string, still loads with the barcode shown as invalid.
#include "files/ClassRegistry.h"
#include "files/LabelFile.h"
#include "objects/Kpbarcode.h"

#include "FakeLabelHost.h"

#include <QFile>
#include <QMetaProperty>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qm;

namespace {

// Lists every property as "name=value", starting at index 1 and so skipping `objectName`. A
// property holding a `QObject`, such as the font, is expanded recursively under a "name." prefix,
// so nested settings are compared too.
QStringList Snapshot(const QObject *object, const QString &prefix = QString())
{
    QStringList lines;
    const QMetaObject *mo = object->metaObject();
    for (int i = 1; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        const QVariant v = p.read(object);
        if (auto *nested = v.value<QObject *>())
            lines << Snapshot(nested, prefix + QString::fromLatin1(p.name()) + QLatin1Char('.'));
        else
            lines << prefix + QString::fromLatin1(p.name()) + QLatin1Char('=') + v.toString();
    }
    return lines;
}

class BarcodeStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The barcode class is registered before any load, and the temporary directory must exist.
        RegisterClass(&TKBarcode::staticMetaObject);
        ASSERT_TRUE(dir.isValid());
    }
    TKBarcode *Add()
    {
        // Each barcode is named `Component<n>`, where n is its index in the host. The first is
        // `Component0`.
        auto *object = new TKBarcode(&form);
        host.AddObject(object);
        object->setObjectName(QStringLiteral("Component%1").arg(host.Objects().size() - 1));
        return object;
    }
    QList<TKBarcode *> Reloaded()
    {
        // Saves the first host to design.QM in the temporary directory and loads that file into
        // the second host. A loaded object that is not a `TKBarcode` becomes `nullptr` in the
        // returned list.
        const QString name = dir.filePath("design.QM");
        TLabelLayout layout = DefaultLayout();
        TKLabelObjectFiler().SaveLabelFile(host, name, layout);
        TKLabelObjectFiler().LoadLabelFile(&form2, host2, name, layout);
        QList<TKBarcode *> out;
        for (auto *object : host2.Objects())
            out << qobject_cast<TKBarcode *>(object);
        return out;
    }

    QTemporaryDir dir;
    QObject form;
    FakeLabelHost host{&form};
    QObject form2;
    FakeLabelHost host2{&form2};
};

} // namespace

TEST_F(BarcodeStream, EveryPropertySurvivesASaveAndALoad)
{
    // An untouched barcode is saved alongside the edited one, so default values must round-trip
    // too.
    auto *plain = Add();
    auto *b = Add();
    b->SetBounds(12, 7, 150, 140);
    b->SetSymbology(QStringLiteral("QRCode"));
    b->SetData(QStringLiteral("https://example.org/quillmark"));
    b->SetShowText(false);
    b->Font()->SetName(QStringLiteral("Courier New"));
    b->SetForeColor(0x112233);
    b->SetBackColor(0x00FFEE);
    b->SetTransparent(true);
    b->SetQuietZone(false);
    b->SetModuleWidth(15);
    b->SetRotation(270);
    b->SetErrorCorrection(4);
    b->SetSerial(true);
    b->SetSerialStart(-42);
    b->SetSerialRepeat(3);
    b->SetSerialZeros(5);
    b->SetSerialPrefix(QStringLiteral("A-"));
    b->SetSerialSuffix(QStringLiteral("-Z"));
    // The snapshots are taken before saving, so any property that fails to survive the load shows
    // up as a difference.
    const QList<QStringList> expected{Snapshot(plain), Snapshot(b)};
    const QList<TKBarcode *> back = Reloaded();
    ASSERT_EQ(back.size(), 2);
    ASSERT_TRUE(back[0] && back[1]);
    EXPECT_EQ(Snapshot(back[0]), expected[0]);
    EXPECT_EQ(Snapshot(back[1]), expected[1]);
    // the serial starts from its start after loading
    EXPECT_EQ(back[1]->CurrentData(), "A--00042-Z");
    // the symbology is stored as text, never as an enumeration
    QFile f(dir.filePath("design.QM"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("TKBarcode"));
    // The byte array is built with an explicit length of 18 instead of stopping at the first null
    // byte.
    EXPECT_TRUE(bytes.contains(QByteArray("\x09Symbology\x06\x06QRCode", 18)));
}

TEST_F(BarcodeStream, AnUnknownSymbologyOrHugeDataLoadsAsAnInvalidBarcode)
{
    auto *unknown = Add();
    unknown->SetSymbology(QStringLiteral("Klingon-7"));
    auto *number = Add();
    // A name made only of digits is reported as unknown, just like any other unknown name.
    number->SetSymbology(QStringLiteral("4321"));
    auto *huge = Add();
    // Two hundred thousand digits are kept in full after the load, and the barcode reports a
    // problem starting with "Data too long".
    huge->SetData(QString(200000, QLatin1Char('9')));
    const QList<TKBarcode *> back = Reloaded();
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back[0]->Symbology(), "Klingon-7");
    EXPECT_EQ(back[0]->Problem(), "Unknown symbology \"Klingon-7\"");
    EXPECT_EQ(back[1]->Problem(), "Unknown symbology \"4321\"");
    EXPECT_EQ(back[2]->Data().size(), 200000);
    EXPECT_TRUE(back[2]->Problem().startsWith(QLatin1String("Data too long"))) << back[2]->Problem().toStdString();
}
