// Tests of TKCounterLabel: its properties, number formatting, advancing over a print run and its settings.
#include "objects/Kpclabel.h"

#include "platform/Editors.h"
#include "platform/Fonts.h"
#include "platform/RecordingCanvas.h"

#include <QMetaProperty>

#include <gtest/gtest.h>

#include <climits>

namespace qm {
namespace {

// A design panel stand-in that counts change notifications.
class NotedHost : public QObject, public LabelHost {
public:
    QObject *HostObject() override { return this; }
    QList<TKGraphicControl *> Objects() const override { return {}; }
    // Reparenting the control to the host lets Qt's parent-child ownership delete the counter when
    // the fixture's host member is destroyed, so the fixture's raw pointer is never freed by hand.
    void AddObject(TKGraphicControl *o) override { o->setParent(this); }
    void BringObjectToFront(TKGraphicControl *) override {}
    void SendObjectToBack(TKGraphicControl *) override {}
    int HostWidth() const override { return 400; }
    int HostHeight() const override { return 300; }
    float HostZoom() const override { return 1.0f; }
    bool IsPrinting() const override { return false; }
    // Only this hook records anything; tests read changes before and after an action to see
    // whether the counter told its panel about a change.
    void FireLabelChanged() override { ++changes; }
    void PostRefitRequest() override {}
    void InvalidateRect(const TRect &) override {}
    void InvalidateAll() override {}
    bool IsSelected(const TKGraphicControl *) const override { return false; }
    int SelectionCount() const override { return 0; }
    void AddToSelection(TKGraphicControl *) override {}
    void RemoveFromSelection(TKGraphicControl *) override {}
    void ClearSelection() override {}
    TColor GripColor() const override { return clBlack; }
    TColor GripSecondaryColor() const override { return clGray; }
    void ObjectClipboard(TKGraphicControl *, ClipKind) override {}
    TKGraphicControl *DuplicateObject(TKGraphicControl *) override { return nullptr; }
    void RehookObjects() override {}
    int changes = 0;
};

class CounterEditors : public Editors {
public:
    bool ChooseColor(TColor &) override { return false; }
    bool ChooseFont(TFont &) override { return false; }
    // Copies the settings the counter offers into shown. When answer is false it returns like
    // Cancel and leaves s as it was; otherwise it returns like OK after overwriting s with the
    // preset settings.
    bool EditCounter(CounterSettings &s) override
    {
        shown = s;
        if (!answer)
            return false;
        s = settings;
        return true;
    }
    bool answer = true;
    CounterSettings settings;
    CounterSettings shown;
};

class CounterTest : public ::testing::Test {
protected:
    // The pixels per inch are set before the counter is built, so its font measures the same on
    // every machine. The editors are installed first, so menu clicks and EditCounter reach
    // CounterEditors.
    void SetUp() override
    {
        SetScreenPPI(96);
        Editors::Install(&editors);
        counter = new TKCounterLabel;
        host.AddObject(counter);
        // The popup menu must be built before the menu tests can Find or Click items. The 142 by
        // 33 box matches the constructor's own size, which the stream test checks.
        counter->BuildPopupMenu();
        counter->SetBounds(0, 0, 142, 33);
    }
    // Uninstalling leaves no pointer to the fixture's editors member once the fixture is
    // destroyed.
    void TearDown() override { Editors::Install(nullptr); }

    // Returns the text of the last TextRect call, which is the main text drawn after any shadow
    // and highlight. It returns an empty string when nothing was drawn.
    QString Painted()
    {
        RecordingCanvas canvas(counter->Width(), counter->Height());
        counter->Paint(canvas);
        const auto texts = canvas.calls(QStringLiteral("TextRect"));
        return texts.isEmpty() ? QString() : texts.last().Text;
    }
    // Measures text in the counter's font name and height on a fresh recording canvas, the same
    // measure the width checks compare against.
    int TextWidth(const QString &text)
    {
        RecordingCanvas c;
        CanvasFont f;
        f.Name = counter->Font()->Name();
        f.Height = counter->Font()->Height();
        c.SetFont(f);
        return c.TextExtent(text).cx;
    }

    CounterEditors editors;
    NotedHost host;
    TKCounterLabel *counter = nullptr;
};

TEST(TKCounterLabelStream, OwnPropertiesFollowTheTextLabelsWithoutDefaults)
{
    const QMetaObject &mo = TKCounterLabel::staticMetaObject;
    QStringList names;
    // Starting one below the base class's property count takes in its last property, BorderStyle,
    // so the list shows that the counter's own properties follow straight after it in this order.
    for (int i = TKBaseLabel::staticMetaObject.propertyCount() - 1; i < mo.propertyCount(); ++i)
        names << QString::fromLatin1(mo.property(i).name());
    EXPECT_EQ(names, (QStringList{QStringLiteral("BorderStyle"), QStringLiteral("TextBefore"), QStringLiteral("TextAfter"),
                         QStringLiteral("Startingnumber"), QStringLiteral("RepeatEach"), QStringLiteral("LeadingZeros")}));
    // None of the counter's own properties carries a default: class-info entry.
    for (const char *p : {"TextBefore", "TextAfter", "Startingnumber", "RepeatEach", "LeadingZeros"})
        EXPECT_LT(mo.indexOfClassInfo(QByteArray("default:") + p), 0) << p;

    // A new counter starts at 1, advances on every label, shows no zero fill and has counted no
    // repeats yet.
    TKCounterLabel c;
    EXPECT_EQ(c.Startingnumber(), 1);
    EXPECT_EQ(c.RepeatEach(), 1);
    EXPECT_EQ(c.LeadingZeros(), 0);
    EXPECT_TRUE(c.TextBefore().isEmpty());
    EXPECT_TRUE(c.TextAfter().isEmpty());
    EXPECT_EQ(c.CurrentValue(), 1);
    EXPECT_EQ(c.RepeatCount(), 0);
    EXPECT_EQ(c.Width(), 142);
}

TEST(TKCounterLabelFormat, ZeroFill)
{
    struct Case {
        int value;
        int zeros;
        const char *text;
    } cases[] = {
        {5, 0, "5"}, {5, 1, "5"}, {0, 0, "0"}, {0, 1, "0"}, {9, 1, "9"},
        {5, 3, "005"}, {1234, 3, "1234"}, // never truncated
        {-5, 3, "-005"}, {-5, 0, "-5"}, {-1234, 2, "-1234"},
        {7, 4, "0007"}, {42, -3, "42"},
        {INT_MIN, 12, "-002147483648"}, {INT_MAX, 10, "2147483647"},
    };
    // The fill pads only the digits: -5 with 3 gives -005. A number longer than the fill is kept
    // whole, and a fill of 1 or below adds nothing. INT_MIN with 12 gives its ten digits padded to
    // twelve after the sign.
    for (const auto &c : cases)
        EXPECT_EQ(TKCounterLabel::FormatNumber(c.value, c.zeros), QLatin1String(c.text)) << c.value << " " << c.zeros;
    // a zero fill out of a damaged file stays bounded
    const QString wide = TKCounterLabel::FormatNumber(1, INT_MAX);
    EXPECT_EQ(wide.size(), TKCounterLabel::MaxLeadingZeros);
    EXPECT_TRUE(wide.endsWith(QLatin1String("001")));
}

TEST_F(CounterTest, WorkedRunWithTextBeforeAndZeroFill)
{
    // RepeatEach keeps its default of 1, so each NextLabel adds one and three paints show 7, 8 and
    // 9, each filled to four digits behind the prefix.
    counter->SetStartingnumber(7);
    counter->SetLeadingZeros(4);
    counter->SetTextBefore(QStringLiteral("No. "));
    QStringList shown;
    for (int k = 0; k < 3; ++k) {
        shown << Painted();
        counter->NextLabel();
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("No. 0007"), QStringLiteral("No. 0008"), QStringLiteral("No. 0009")}));
}

TEST_F(CounterTest, ValueAdvancesEveryRepeatEachLabels)
{
    // Each case lists the values seen on consecutive labels. With RepeatEach 3 a value holds for
    // three labels, and a run from -2 passes through zero. A repeat below 1 holds the value for
    // good, and INT_MAX is followed by INT_MIN.
    struct Case {
        int start;
        int repeat;
        std::vector<int> values; // the value on labels 1, 2, ...
    } cases[] = {
        {7, 1, {7, 8, 9, 10}},
        {7, 3, {7, 7, 7, 8, 8, 8, 9}},
        {-2, 2, {-2, -2, -1, -1, 0}},
        {5, 0, {5, 5, 5, 5}},  // below 1 never advances
        {5, -1, {5, 5, 5, 5}},
        {INT_MAX, 1, {INT_MAX, INT_MIN}}, // wraps instead of overflowing
    };
    for (const auto &c : cases) {
        counter->SetStartingnumber(c.start);
        counter->SetRepeatEach(c.repeat);
        // One counter serves every case, so the reset puts CurrentValue back to the new starting
        // number and the repeat count to zero before the run is sampled.
        counter->ResetLabelCount();
        std::vector<int> values;
        for (size_t k = 0; k < c.values.size(); ++k) {
            values.push_back(counter->CurrentValue());
            counter->NextLabel();
        }
        EXPECT_EQ(values, c.values) << c.start << " every " << c.repeat;
    }
}

TEST_F(CounterTest, AdvanceAndResetMarkTheLayoutStale)
{
    counter->SetStartingnumber(99);
    Painted();
    EXPECT_TRUE(counter->LayoutStale()); // painting ends with a bounds check, so a new caption is measured
    // Clearing the stale mark first shows that NextLabel marks it again by changing the caption
    // from 99 to 100.
    counter->UpdateLayout();
    counter->NextLabel();
    EXPECT_EQ(counter->Caption(), QStringLiteral("100"));
    EXPECT_TRUE(counter->LayoutStale());
    // a run ends measured on its last value; the next run starts again from the starting number
    counter->UpdateLayout();
    // After 100 has been measured, the reset puts the caption back to 99 and marks the layout
    // stale once more.
    counter->ResetLabelCount();
    EXPECT_EQ(counter->Caption(), QStringLiteral("99"));
    EXPECT_TRUE(counter->LayoutStale());
}

TEST_F(CounterTest, StartingNumberShowsAtOnceRepeatEachKeepsTheCount)
{
    // With RepeatEach 2, the values after one, two and three calls are 1, 2 and 2, which leaves
    // one repeat counted on 2.
    counter->SetRepeatEach(2);
    counter->NextLabel();
    counter->NextLabel();
    counter->NextLabel();
    EXPECT_EQ(counter->CurrentValue(), 2);
    EXPECT_EQ(counter->RepeatCount(), 1);
    // Changing RepeatEach keeps both the current value and the repeat count.
    counter->SetRepeatEach(5);
    EXPECT_EQ(counter->CurrentValue(), 2);
    EXPECT_EQ(counter->RepeatCount(), 1);
    // Setting the starting number restarts the run at once: value 40, no repeats, and a caption
    // that shows it before any painting.
    counter->SetStartingnumber(40);
    EXPECT_EQ(counter->CurrentValue(), 40);
    EXPECT_EQ(counter->RepeatCount(), 0);
    EXPECT_EQ(counter->Caption(), QStringLiteral("40"));

    // With RepeatEach 5, the fifth call completes five labels at 40 and moves the value to 41.
    counter->NextLabel();
    counter->NextLabel();
    counter->NextLabel();
    counter->NextLabel();
    counter->NextLabel();
    EXPECT_EQ(counter->CurrentValue(), 41);
    counter->ResetLabelCount();
    EXPECT_EQ(counter->CurrentValue(), 40);
    EXPECT_EQ(counter->Caption(), QStringLiteral("40"));
}

TEST_F(CounterTest, LoadingShowsTheStartingNumber)
{
    // While loading, the setters do not notify the host, and the caption stored from an earlier
    // run is not kept. Ending the load rebuilds the caption from the prefix and the starting
    // number 42 with a four-digit fill.
    counter->SetLoading(true);
    counter->SetCaption(QStringLiteral("No. 0123")); // a value reached in an earlier run
    counter->SetTextBefore(QStringLiteral("No. "));
    counter->SetStartingnumber(42);
    counter->SetRepeatEach(1);
    counter->SetLeadingZeros(4);
    counter->SetLoading(false);
    EXPECT_EQ(host.changes, 0);
    // the loaded caption reads as the object shows it, before any painting
    EXPECT_EQ(counter->Caption(), QStringLiteral("No. 0042"));
    EXPECT_EQ(Painted(), QStringLiteral("No. 0042"));
}

TEST_F(CounterTest, MenuHasCounterSettingsAndRotationButNoText)
{
    // The counter's caption comes from its settings, so its menu has no Text item. Counter
    // Settings sits between separators after Border, and Rotation comes last.
    const auto &menu = counter->Menu();
    EXPECT_EQ(menu.Find({QStringLiteral("Text")}), nullptr);
    ASSERT_NE(menu.Find({QStringLiteral("Counter Settings")}), nullptr);
    ASSERT_NE(menu.Find({QStringLiteral("Rotation"), QStringLiteral("90 Degrees")}), nullptr);
    QStringList captions;
    for (const auto &item : menu.Items())
        captions << item->Caption;
    EXPECT_EQ(captions.mid(captions.indexOf(QStringLiteral("Border"))),
        (QStringList{QStringLiteral("Border"), QStringLiteral("-"), QStringLiteral("Counter Settings"),
            QStringLiteral("-"), QStringLiteral("Rotation")}));
    ASSERT_TRUE(menu.Click({QStringLiteral("Rotation"), QStringLiteral("90 Degrees")}));
    // Refresh must run after the click for the ticks to follow the new angle.
    menu.Refresh();
    EXPECT_TRUE(menu.Find({QStringLiteral("Rotation"), QStringLiteral("90 Degrees")})->Checked);
    EXPECT_FALSE(menu.Find({QStringLiteral("Rotation"), QStringLiteral("No Rotation")})->Checked);
}

TEST_F(CounterTest, SettingsDialogOkAppliesAndFitsTheZeroFilledCaption)
{
    Painted();
    // The fields are, in order: starting number, repeat, text before, text after and leading
    // zeros, as the checks below read them back.
    editors.settings = {1000, 3, QStringLiteral("A"), QStringLiteral("B"), 6};
    const int before = host.changes;
    ASSERT_TRUE(counter->Menu().Click({QStringLiteral("Counter Settings")}));
    // The dialog was offered the constructor's settings.
    EXPECT_EQ(editors.shown, (CounterSettings{1, 1, QString(), QString(), 0}));
    EXPECT_EQ(counter->Startingnumber(), 1000);
    EXPECT_EQ(counter->RepeatEach(), 3);
    EXPECT_EQ(counter->TextBefore(), QStringLiteral("A"));
    EXPECT_EQ(counter->TextAfter(), QStringLiteral("B"));
    EXPECT_EQ(counter->LeadingZeros(), 6);
    EXPECT_EQ(counter->CurrentValue(), 1000);
    // the width is refitted from 10 to the caption as it shows
    EXPECT_EQ(counter->Caption(), QStringLiteral("A001000B"));
    // The fit measures the caption followed by five spaces: A, then 1000 filled to 001000, then B.
    EXPECT_EQ(counter->Width(), TextWidth(QStringLiteral("A001000B     ")));
    EXPECT_GT(host.changes, before);
    EXPECT_EQ(Painted(), QStringLiteral("A001000B"));
}

TEST_F(CounterTest, TheFittedBoxHoldsTheWholeZeroFilledCaption)
{
    // For fills of 0, 4 and 9 the dialog refits the box, and the painted caption must end inside
    // both the clipping rectangle and the counter's width.
    struct Case {
        int zeros;
        const char *caption;
    } cases[] = {
        {0, "No. 7 pcs"},
        {4, "No. 0007 pcs"},
        {9, "No. 000000007 pcs"},
    };
    for (const auto &c : cases) {
        // Each pass runs the dialog again on the same counter, so the box follows each wider
        // caption in turn.
        editors.settings = {7, 1, QStringLiteral("No. "), QStringLiteral(" pcs"), c.zeros};
        counter->EditCounter();
        EXPECT_EQ(Painted(), QLatin1String(c.caption)) << c.zeros;
        // the painted text ends inside the box and inside the rectangle it is clipped to
        counter->UpdateLayout();
        const auto &lay = counter->LastLayout();
        // The text's right end is its drawing origin plus its measured width, without trailing
        // spaces.
        const int end = lay.MainOrigin.X + TextWidth(QLatin1String(c.caption));
        EXPECT_LE(end, lay.Main.Right) << c.zeros;
        EXPECT_LE(end, counter->Width()) << c.zeros;
    }
}

TEST_F(CounterTest, SettingsDialogKeepsTheWidthOfTurnedCounters)
{
    // The width is read after the turn and must come through the dialog unchanged, even though the
    // caption changes.
    counter->SetAngle(270);
    const int width = counter->Width();
    editors.settings = {5, 1, QString(), QStringLiteral(" pcs"), 0};
    counter->EditCounter();
    EXPECT_EQ(counter->Caption(), QStringLiteral("5 pcs"));
    EXPECT_EQ(counter->Width(), width);
}

TEST_F(CounterTest, SettingsDialogCancelChangesNothing)
{
    counter->SetStartingnumber(12);
    counter->SetTextAfter(QStringLiteral("x"));
    // With answer false the editors decline, so none of the preset values may reach the counter
    // and the panel hears nothing.
    editors.answer = false;
    editors.settings = {99, 9, QStringLiteral("no"), QStringLiteral("no"), 9};
    const int before = host.changes;
    counter->EditCounter();
    EXPECT_EQ(counter->Startingnumber(), 12);
    EXPECT_EQ(counter->TextAfter(), QStringLiteral("x"));
    EXPECT_EQ(counter->LeadingZeros(), 0);
    EXPECT_EQ(counter->Width(), 142);
    EXPECT_EQ(host.changes, before);
}

} // namespace
} // namespace qm
