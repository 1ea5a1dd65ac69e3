// Every streamed property of the label objects survives a save and a load.
#include "files/ClassRegistry.h"
#include "files/LabelFile.h"
#include "objects/Klines.h"
#include "objects/Klshapes.h"
#include "objects/Kpclabel.h"
#include "objects/Kplabel.h"

#include "FakeLabelHost.h"

#include <QMetaProperty>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qm;

namespace {

// The streamed properties of an object as "path=value" lines, nested objects included.
QStringList Snapshot(const QObject *object, const QString &prefix = QString())
{
    QStringList lines;
    const QMetaObject *mo = object->metaObject();
    for (int i = 1; i < mo->propertyCount(); ++i) { // 0 is QObject's objectName
        const QMetaProperty p = mo->property(i);
        const QVariant v = p.read(object);
        if (auto *nested = v.value<QObject *>())
            lines << Snapshot(nested, prefix + QString::fromLatin1(p.name()) + QLatin1Char('.'));
        else
            lines << prefix + QString::fromLatin1(p.name()) + QLatin1Char('=') + v.toString();
    }
    return lines;
}

} // namespace

TEST(ObjectRoundTrip, ShapesAndLinesKeepEveryProperty)
{
    RegisterClass(&TKLabelShapes::staticMetaObject);
    RegisterClass(&TKLineShape::staticMetaObject);
    QTemporaryDir dir;
    QObject form;
    FakeLabelHost host(&form);

    auto *shape = new TKLabelShapes(&form);
    host.AddObject(shape);
    shape->setObjectName("Component0");
    shape->SetBounds(-3, 7, 140, 33);
    shape->SetTag(-70000);
    shape->SetHint(QStringLiteral("a hint"));
    shape->SetLocked(true);
    shape->SetUnselectable(true);
    shape->SetShape(TKLabelShapes::stRoundSquare);
    shape->SetRoundPerc(70);
    shape->SetTransparent(true);
    shape->Pen()->SetColor(clWindowText);
    shape->Pen()->SetMode(pmXor);
    shape->Pen()->SetStyle(psDashDot);
    shape->Pen()->SetWidth(0);
    shape->Brush()->SetColor(0x123456);

    auto *line = new TKLineShape(&form);
    host.AddObject(line);
    line->setObjectName("Component1");
    line->SetBounds(1, 2, 300, 1);
    line->SetLineStyle(TKLineShape::stAngleSlopingUp);
    line->Pen()->SetColor(clNone);
    line->Pen()->SetStyle(psClear);
    line->Pen()->SetWidth(200);

    const QString name = dir.filePath("shapes.QM");
    TLabelLayout layout = DefaultLayout();
    TKLabelObjectFiler().SaveLabelFile(host, name, layout);

    QObject form2;
    FakeLabelHost host2(&form2);
    TKLabelObjectFiler().LoadLabelFile(&form2, host2, name, layout);
    ASSERT_EQ(host2.Objects().size(), 2);
    EXPECT_EQ(Snapshot(host2.Objects()[0]), Snapshot(shape));
    EXPECT_EQ(Snapshot(host2.Objects()[1]), Snapshot(line));
    EXPECT_TRUE(Snapshot(shape).contains("Pen.Mode=pmXor") || Snapshot(shape).contains("Pen.Mode=14"));

    // and a fresh object with its defaults comes back with them too
    auto *plain = new TKLabelShapes(&form);
    host.AddObject(plain);
    plain->setObjectName("Component2");
    TKLabelObjectFiler().SaveLabelFile(host, name, layout);
    QObject form3;
    FakeLabelHost host3(&form3);
    TKLabelObjectFiler().LoadLabelFile(&form3, host3, name, layout);
    ASSERT_EQ(host3.Objects().size(), 3);
    EXPECT_EQ(Snapshot(host3.Objects()[2]), Snapshot(plain));
}

TEST(ObjectRoundTrip, TextAndCounterLabelsKeepEveryProperty)
{
    RegisterClass(&TKPLabel::staticMetaObject);
    RegisterClass(&TKCounterLabel::staticMetaObject);
    QTemporaryDir dir;
    QObject form;
    FakeLabelHost host(&form);

    auto *label = new TKPLabel(&form);
    host.AddObject(label);
    label->setObjectName("Component0");
    label->SetCaption(QString(300, QLatin1Char('x'))); // a long string
    label->SetAlignment(TKBaseLabel::taCenter);
    label->SetDepthHighlight(3);
    label->SetDepthShadow(2);
    label->SetDirectionHighlight(TKBaseLabel::hdUpLeft);
    label->SetDirectionShadow(TKBaseLabel::sdDownRight);
    label->SetcolorHighlight(clYellow);
    label->SetcolorShadow(0x123456);
    label->SetAngle(90);
    label->SetTransparent(false);
    label->SetBackColor(clAqua);
    label->SetBorderStyle(TKBaseLabel::bsSingle);
    label->Font()->SetName(QStringLiteral("Times New Roman"));
    label->Font()->SetSize(14);
    label->Font()->SetStyle(TFontStyles(fsBold) | fsUnderline);
    label->Font()->SetColor(clRed);
    label->SetBounds(5, 6, 40, 120);

    auto *counter = new TKCounterLabel(&form);
    host.AddObject(counter);
    counter->setObjectName("Component1");
    counter->SetTextBefore(QStringLiteral("No. "));
    counter->SetTextAfter(QStringLiteral(" pcs"));
    counter->SetStartingnumber(-7);
    counter->SetRepeatEach(3);
    counter->SetLeadingZeros(4);
    counter->SetBounds(50, 10, 90, 20);

    const QString name = dir.filePath("labels.QM");
    TLabelLayout layout = DefaultLayout();
    TKLabelObjectFiler().SaveLabelFile(host, name, layout);
    QObject form2;
    FakeLabelHost host2(&form2);
    TKLabelObjectFiler().LoadLabelFile(&form2, host2, name, layout);
    ASSERT_EQ(host2.Objects().size(), 2);
    EXPECT_EQ(Snapshot(host2.Objects()[0]), Snapshot(label));
    EXPECT_EQ(Snapshot(host2.Objects()[1]), Snapshot(counter));
    EXPECT_TRUE(Snapshot(label).contains("Font.Name=Times New Roman"));
}
