// Every streamed property of the label objects survives a save and a load.
#include "files/ClassRegistry.h"
#include "files/LabelFile.h"
#include "objects/Klines.h"
#include "objects/Klshapes.h"
#include "objects/Kpcirct.h"
#include "objects/Kpclabel.h"
#include "objects/Kplabel.h"
#include "objects/Kpmlabel.h"
#include "objects/Kpslabel.h"

#include "FakeLabelHost.h"

#include <QMetaProperty>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qm;

namespace {

// The streamed properties of an object as "path=value" lines, nested objects included.
QStringList Snapshot(const QObject *object, const QString &prefix = QString())
{
    // Starts at 1; see the loop's comment. A property holding a QObject (pen, brush, font) is
    // walked into with a "Pen."-style prefix so each nested value is compared alone. Any other
    // value is printed through QVariant::toString, and a null object pointer falls to that branch
    // as well.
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

// A design on a panel stand-in, saved to a label file and read back onto another.
class ObjectRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every class the tests create is registered, so the loader can build objects from the
        // class names in the file.
        for (const QMetaObject *mo : {&TKLabelShapes::staticMetaObject, &TKLineShape::staticMetaObject,
                                      &TKPLabel::staticMetaObject, &TKCounterLabel::staticMetaObject,
                                      &TKSymbolLabel::staticMetaObject, &TKMultiLineLabel::staticMetaObject,
                                      &TKPCircleText::staticMetaObject})
            RegisterClass(mo);
        ASSERT_TRUE(dir.isValid());
    }

    // Names each object Component0, Component1 and so on by position; the count is taken after
    // AddObject, hence the minus one.
    template <class T>
    T *Add()
    {
        auto *object = new T(&form);
        host.AddObject(object);
        object->setObjectName(QStringLiteral("Component%1").arg(host.Objects().size() - 1));
        return object;
    }

    // The snapshots of the objects as they come back from a label file.
    QList<QStringList> Reloaded()
    {
        const QString name = dir.filePath("design.QM");
        TLabelLayout layout = DefaultLayout();
        // Saves and loads through the same layout variable; loading writes the file's layout back
        // into it.
        TKLabelObjectFiler().SaveLabelFile(host, name, layout);
        // The second form and host are local, so only the snapshot strings outlive this call,
        // never the loaded objects.
        QObject form2;
        FakeLabelHost host2(&form2);
        TKLabelObjectFiler().LoadLabelFile(&form2, host2, name, layout);
        QList<QStringList> snapshots;
        for (const auto *object : host2.Objects()) {
            snapshots << Snapshot(object);
            // a string list streams its lines, which are no property of their own
            if (const auto *lines = qobject_cast<const TKMultiLineBaseLabel *>(object))
                snapshots.last() << lines->Items()->Lines();
        }
        return snapshots;
    }

    QTemporaryDir dir;
    QObject form;
    FakeLabelHost host{&form};
};

} // namespace

TEST_F(ObjectRoundTrip, ShapesAndLinesKeepEveryProperty)
{
    auto *shape = Add<TKLabelShapes>();
    // A negative left edge and a tag of -70000 need more than 16 bits and a sign to survive the
    // file.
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

    auto *line = Add<TKLineShape>();
    line->SetBounds(1, 2, 300, 1);
    line->SetLineStyle(TKLineShape::stAngleSlopingUp);
    line->Pen()->SetColor(clNone);
    line->Pen()->SetStyle(psClear);
    line->Pen()->SetWidth(200);

    // and a fresh object with its defaults comes back with them too
    auto *plain = Add<TKLabelShapes>();

    const QList<QStringList> back = Reloaded();
    ASSERT_EQ(back.size(), 3);
    // Each loaded object is compared with the snapshot of the object it was saved from, in saving
    // order.
    EXPECT_EQ(back[0], Snapshot(shape));
    EXPECT_EQ(back[1], Snapshot(line));
    EXPECT_EQ(back[2], Snapshot(plain));
    // Either form is accepted, because toString may give an enum value as its name or as its
    // number.
    EXPECT_TRUE(back[0].contains("Pen.Mode=pmXor") || back[0].contains("Pen.Mode=14"));
}

TEST_F(ObjectRoundTrip, TextAndCounterLabelsKeepEveryProperty)
{
    auto *label = Add<TKPLabel>();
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
    // Two style flags combined, so a set with more than one member is stored.
    label->Font()->SetStyle(TFontStyles(fsBold) | fsUnderline);
    label->Font()->SetColor(clRed);
    label->SetBounds(5, 6, 40, 120);

    auto *counter = Add<TKCounterLabel>();
    counter->SetTextBefore(QStringLiteral("No. "));
    counter->SetTextAfter(QStringLiteral(" pcs"));
    counter->SetStartingnumber(-7);
    counter->SetRepeatEach(3);
    counter->SetLeadingZeros(4);
    counter->SetBounds(50, 10, 90, 20);

    const QList<QStringList> back = Reloaded();
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0], Snapshot(label));
    EXPECT_EQ(back[1], Snapshot(counter));
    EXPECT_TRUE(back[0].contains("Font.Name=Times New Roman"));
}

TEST_F(ObjectRoundTrip, SymbolMultiLineAndCircleTextKeepEveryProperty)
{
    auto *symbol = Add<TKSymbolLabel>();
    symbol->SetCaption(QString(QChar(0x20AC))); // the byte 0x80
    symbol->Font()->SetName(QStringLiteral("Webdings"));
    symbol->SetDepthShadow(2);
    // placed as the tool places it: the menu (and with it the layout) first, so the box fits the glyph
    symbol->BuildPopupMenu();
    symbol->SetBounds(3, 4, 50, 44);

    auto *lines = Add<TKMultiLineLabel>();
    // An empty line and leading and trailing spaces must all survive the round trip.
    lines->SetLines({QStringLiteral("Jane Doe"), QString(), QStringLiteral("  Springfield  ")});
    lines->SetAlignment(TKMultiLineBaseLabel::taCenter);
    lines->SetAutoSize(true);
    lines->SetWordWrap(true);
    lines->Font()->SetName(QStringLiteral("Courier New"));
    lines->SetBounds(10, 50, 120, 40);

    auto *circle = Add<TKPCircleText>();
    circle->SetCaption(QStringLiteral("ROUND AND ROUND"));
    circle->SetStartingVector(TKPCircleText::dg270);
    circle->SetDegrees(TKPCircleText::dg180);
    circle->SetMirror(true);
    circle->SetDrawLettersAngled(false);
    circle->SetBorderStyle(TKPCircleText::bsSingle);
    circle->SetControlTransparent(false);
    circle->SetBGColor(0x00FFEE);
    circle->Font()->SetSize(16);
    circle->SetBounds(130, 5, 120, 90);

    // fresh objects keep their constructor values
    auto *plainLines = Add<TKMultiLineLabel>();
    auto *plainCircle = Add<TKPCircleText>();

    // Expected snapshots are built the way Reloaded builds its own, lines of multi-line labels
    // included, before anything is saved.
    QList<QStringList> expected;
    for (TKGraphicControl *o : host.Objects()) {
        expected << Snapshot(o);
        if (const auto *m = qobject_cast<const TKMultiLineBaseLabel *>(o))
            expected.last() << m->Items()->Lines();
    }
    const QList<QStringList> back = Reloaded();
    ASSERT_EQ(back.size(), 5);
    // Compared one by one, so a failure names the object's index.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(back[i], expected[i]) << i;
    EXPECT_TRUE(back[0].contains(QStringLiteral("Caption=") + QChar(0x20AC)));
    EXPECT_TRUE(back[1].contains("WordWrap=true"));
    // Accepts the enum as a number or as its name, as toString may give either.
    EXPECT_TRUE(back[2].contains("Degrees=1") || back[2].contains("Degrees=dg180"));
    (void)plainLines;
    (void)plainCircle;
}
