// Tests of TKPRichBaseLabel: defaults, the master look-up, page and zoom, painting through the master, the menu,
// the editor call, streaming of RTFText.Data and the rich text tool.
#include "objects/Kprichl.h"

#include "files/LabelFile.h"
#include "platform/Editors.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "platform/RecordingCanvas.h"
#include "richtext/WPRichText.h"
#include "surface/Kqmpanel32.h"

#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

namespace qm {
namespace {

// The \'e9 escape is the é that the painted "Café " checks. The \cf1 run takes the colour table's
// red after \b turns bold on, and \qc centres the paragraph.
const QByteArray kSample = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                           "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\qc\\f0\\fs20 Caf\\'e9 \\b\\cf1 Red\\par}";

// ChooseColor returns colorAnswer when set and fails otherwise, and ChooseFont always fails.
// EditRichText records what it was shown and how often, then cancels or accepts as scripted.
class RichEditors : public Editors {
public:
    bool ChooseColor(TColor &c) override
    {
        if (!colorAnswer)
            return false;
        c = *colorAnswer;
        return true;
    }
    bool ChooseFont(TFont &) override { return false; }
    bool EditRichText(RichTextEdit &edit) override
    {
        shown = edit;
        ++opened;
        if (!accept)
            return false;
        // On accept, Modified tells the label whether anything changed, and only a modified edit
        // hands back new bytes. This lets an unchanged OK be told apart from a real edit.
        edit.Modified = modified;
        if (modified)
            edit.Rtf = answer;
        return true;
    }
    std::optional<TColor> colorAnswer;
    bool accept = false;
    bool modified = false;
    QByteArray answer;
    RichTextEdit shown;
    int opened = 0;
};

// Collects information and error texts so tests can check what the user was told; every
// confirmation is answered yes.
class RecordingMessages : public Messages {
public:
    void Information(const QString &text) override { shown << text; }
    bool Confirm(const QString &, const QString &) override { return true; }
    void Error(const QString &text) override { shown << text; }
    QStringList shown;
};

class RichLabelTest : public ::testing::Test {
protected:
    // Editors and messages are installed before any object exists. The form holds the master rich
    // text object and the panel that placed labels join. Every label change reported by the panel
    // bumps changes.
    void SetUp() override
    {
        SetScreenPPI(96);
        Editors::Install(&editors);
        Messages::Install(&messages);
        form = std::make_unique<QWidget>();
        master = AddMasterRichText(form.get());
        panel = new TKQuillmarkPanel32(form.get(), form.get());
        panel->resize(400, 200);
        panel->LabelChangedEvent = [this](QObject *) { ++changes; };
    }
    // The form is destroyed first, taking the panel, master and labels with it as Qt children.
    // Only then are the global editors and messages removed.
    void TearDown() override
    {
        form.reset();
        Editors::Install(nullptr);
        Messages::Install(nullptr);
    }
    TKPRichBaseLabel *Place(const QByteArray &rtf, TRect r = {10, 10, 200, 43})
    {
        // The label is a child of the form so that building its menu can find the form's master.
        // Its RTF is set through a store before the panel places it. The default rectangle {10,
        // 10, 200, 43} is a 190 by 33 box.
        auto *label = new TKPRichBaseLabel(form.get());
        label->BuildPopupMenu();
        TRichTextStore store;
        store.SetRtf(rtf);
        label->SetRTFText(&store);
        panel->PlaceNewObject(label, r);
        return label;
    }
    static QStringList Texts(const RecordingCanvas &canvas)
    {
        // Gathers the text of every TextOut call in drawing order.
        QStringList texts;
        for (const CanvasCall &c : canvas.calls(QStringLiteral("TextOut")))
            texts << c.Text;
        return texts;
    }
    static const MenuItem *Item(const PopupMenu &menu, const QString &caption)
    {
        // Returns null when no top-level item has the caption, so tests can check for items that
        // are missing.
        for (const auto &item : menu.Items())
            if (item->Caption == caption)
                return item.get();
        return nullptr;
    }

    RichEditors editors;
    RecordingMessages messages;
    std::unique_ptr<QWidget> form;
    TWPRichText *master = nullptr;
    TKQuillmarkPanel32 *panel = nullptr;
    int changes = 0;
};

TEST_F(RichLabelTest, NewObjectIsFramedTransparentWhiteAndEmpty)
{
    // A new label is 190 by 33, transparent, white and framed. Its document is empty and reports
    // no data, so nothing of it is written.
    TKPRichBaseLabel label;
    EXPECT_EQ(label.Width(), 190);
    EXPECT_EQ(label.Height(), 33);
    EXPECT_TRUE(label.Transparent());
    EXPECT_EQ(label.BGColor(), 16777215);
    EXPECT_EQ(label.BorderStyle(), TKPRichBaseLabel::bsSingle);
    EXPECT_TRUE(label.RTFText()->IsEmpty());
    EXPECT_FALSE(label.RTFText()->HasData()); // an empty document is not written
}

TEST_F(RichLabelTest, PageSizeAndZoomFollowTheScaleFactor)
{
    auto *label = Place(kSample);
    // Pages are in twips, 15 per pixel at 96 per inch, so 190 by 33 pixels gives 2850 by 495.
    label->SetBounds(0, 0, 190, 33);
    EXPECT_EQ(label->PageWidthTwips(), 2850);
    EXPECT_EQ(label->PageHeightTwips(), 495);
    // Zoom 1.5 makes the box 285 by 49.5, rounded to 50. The page width stays 2850 because 285 /
    // 1.5 is exact, but the height becomes 50 / 1.5 × 15 = 500.
    label->ApplyZoom(1.5f);
    EXPECT_EQ(label->Width(), 285);
    EXPECT_EQ(label->Height(), 50);
    EXPECT_EQ(label->PageWidthTwips(), 2850);
    EXPECT_EQ(label->PageHeightTwips(), 500); // the zoomed height carries its rounding
    RecordingCanvas canvas(285, 50);
    // Painting pushes this label's page, its zoom in percent and word wrap onto the shared master.
    label->Paint(canvas);
    EXPECT_EQ(master->Zoom(), 150);
    EXPECT_EQ(master->Page(), (RichTextPage{2850, 500, 0, 0, 0, 0}));
    EXPECT_TRUE(master->WordWrap());
    // the text is drawn at the zoom: 10 points at 96 per inch and 150 % is 20 pixels
    ASSERT_FALSE(canvas.calls(QStringLiteral("TextOut")).isEmpty());
    EXPECT_EQ(canvas.calls(QStringLiteral("TextOut")).first().Font.Height, -20);
}

TEST_F(RichLabelTest, WithoutAMasterPlacingOrLoadingFails)
{
    // A parent with no master anywhere under it: building the menu throws ENoMasterWPRich with a
    // fixed message.
    QObject lonely;
    TKPRichBaseLabel label(&lonely);
    try {
        label.BuildPopupMenu();
        FAIL() << "no error without a master";
    } catch (const ENoMasterWPRich &e) {
        EXPECT_STREQ(e.what(), "No master rich text object found");
    }
    // and painting without one draws nothing
    RecordingCanvas canvas(190, 33);
    label.Paint(canvas);
    EXPECT_TRUE(canvas.Calls().isEmpty());

    // the tool on a form without a master says so and places nothing
    QWidget bare;
    TKQuillmarkPanel32 barePanel(&bare, &bare);
    barePanel.SetPanelState(psRichLabel);
    barePanel.CreateObjectInRect({10, 10, 100, 40});
    EXPECT_TRUE(barePanel.Objects().isEmpty());
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("No master rich text object found")});
    EXPECT_EQ(barePanel.PanelState(), psPointing);
}

TEST_F(RichLabelTest, PaintsItsDocumentThroughTheMasterWithBackgroundAndFrame)
{
    // Painting goes through the form's master. Transparent means no fill, each run comes out as a
    // TextOut in its own font and colour, and one black, clear-brushed frame is drawn over the
    // whole box.
    auto *label = Place(kSample);
    EXPECT_EQ(label->Master(), master);
    RecordingCanvas canvas(label->Width(), label->Height());
    label->Paint(canvas);
    // transparent: no fill; the text in its fonts and colours, the frame last
    EXPECT_TRUE(canvas.calls(QStringLiteral("FillRect")).isEmpty());
    const auto texts = canvas.calls(QStringLiteral("TextOut"));
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0].Text, QStringLiteral("Café "));
    EXPECT_EQ(texts[0].Font.Name, QStringLiteral("Arial"));
    // 10 points at 96 per inch is about 13 pixels, given here as a negative font height, as in the
    // zoom test.
    EXPECT_EQ(texts[0].Font.Height, -13);
    EXPECT_EQ(texts[0].Font.Color, clBlack);
    EXPECT_EQ(texts[1].Text, QStringLiteral("Red"));
    EXPECT_TRUE(texts[1].Font.Style.testFlag(fsBold));
    EXPECT_EQ(texts[1].Font.Color, clRed);
    // centred: the line's middle is the box's middle
    EXPECT_GT(texts[0].Args[0], 40);
    const auto frames = canvas.calls(QStringLiteral("Rectangle"));
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].Rect(), (TRect{0, 0, 190, 33}));
    EXPECT_EQ(frames[0].Pen.Color, clBlack);
    EXPECT_EQ(frames[0].Brush.Style, bsClear);

    // An opaque yellow label with no border fills the box once, sets the master's background to
    // yellow, and draws no frame.
    label->SetTransparent(false);
    label->SetBGColor(clYellow);
    label->SetBorderStyle(TKPRichBaseLabel::bsNone);
    RecordingCanvas filled(label->Width(), label->Height());
    label->Paint(filled);
    const auto fills = filled.calls(QStringLiteral("FillRect"));
    ASSERT_EQ(fills.size(), 1);
    EXPECT_EQ(fills[0].Rect(), (TRect{0, 0, 190, 33}));
    EXPECT_EQ(fills[0].Brush.Color, clYellow);
    EXPECT_EQ(master->BackgroundColor(), clYellow);
    EXPECT_TRUE(filled.calls(QStringLiteral("Rectangle")).isEmpty());
}

TEST_F(RichLabelTest, EachPaintLoadsThatObjectsDocument)
{
    // Both labels share one master, so each paint must load its own document. Painting a again
    // after b shows that b's text does not linger.
    auto *a = Place("{\\rtf1 first}");
    auto *b = Place("{\\rtf1 second}", {10, 60, 200, 93});
    RecordingCanvas ca(190, 33), cb(190, 33), ca2(190, 33);
    a->Paint(ca);
    b->Paint(cb);
    a->Paint(ca2);
    EXPECT_EQ(Texts(ca), QStringList{QStringLiteral("first")});
    EXPECT_EQ(Texts(cb), QStringList{QStringLiteral("second")});
    EXPECT_EQ(Texts(ca2), QStringList{QStringLiteral("first")});
}

TEST_F(RichLabelTest, TextBeyondTheFirstPageIsNotDrawn)
{
    // Only what fits in the label's page height is drawn, so three of the five paragraphs are left
    // out.
    auto *label = Place("{\\rtf1\\fs20 one\\par two\\par three\\par four\\par five}");
    RecordingCanvas canvas(190, 33);
    label->Paint(canvas);
    // 33 pixels hold two lines of 10-point text
    EXPECT_EQ(Texts(canvas), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
}

TEST_F(RichLabelTest, LongTextWrapsWithinTheBox)
{
    // A 100-pixel box forces the sentence onto several lines. Each run must start inside the
    // width, and lines are counted by changes in the y coordinate, Args[1].
    auto *label = Place("{\\rtf1\\fs20 alpha beta gamma delta epsilon zeta eta theta}", {0, 0, 100, 100});
    RecordingCanvas canvas(100, 100);
    label->Paint(canvas);
    const auto texts = canvas.calls(QStringLiteral("TextOut"));
    ASSERT_GE(texts.size(), 2);
    int lastY = -1;
    int lines = 0;
    for (const CanvasCall &c : texts) {
        EXPECT_LT(c.Args[0], 100);
        if (c.Args[1] != lastY)
            ++lines;
        lastY = c.Args[1];
    }
    EXPECT_GE(lines, 2);
}

TEST_F(RichLabelTest, MenuTogglesAndColours)
{
    // Building the menu adds the four items and sets OnEdit. OnPopup then sets the check marks
    // from the label's current state.
    auto *label = Place(kSample);
    const PopupMenu &menu = label->Menu();
    for (const char *caption : {"Transparent", "Background Color", "Border", "Edit"})
        EXPECT_NE(Item(menu, QLatin1String(caption)), nullptr) << caption;
    EXPECT_TRUE(static_cast<bool>(label->OnEdit));
    menu.OnPopup();
    EXPECT_TRUE(Item(menu, QStringLiteral("Transparent"))->Checked);
    EXPECT_TRUE(Item(menu, QStringLiteral("Border"))->Checked);

    // Each toggle flips its property and reports a change through the panel.
    changes = 0;
    Item(menu, QStringLiteral("Border"))->Action();
    EXPECT_EQ(label->BorderStyle(), TKPRichBaseLabel::bsNone);
    EXPECT_GT(changes, 0);
    Item(menu, QStringLiteral("Transparent"))->Action();
    EXPECT_FALSE(label->Transparent());
    menu.OnPopup();
    EXPECT_FALSE(Item(menu, QStringLiteral("Transparent"))->Checked);
    EXPECT_FALSE(Item(menu, QStringLiteral("Border"))->Checked);

    // Choosing a background colour also makes the label opaque, even though it was transparent
    // before.
    label->SetTransparent(true);
    editors.colorAnswer = clAqua;
    Item(menu, QStringLiteral("Background Color"))->Action();
    EXPECT_EQ(label->BGColor(), clAqua);
    EXPECT_FALSE(label->Transparent());
}

TEST_F(RichLabelTest, EditorGetsThePageAndOnlyAnEditReplacesTheBytes)
{
    // The editor is shown the stored bytes, the opaque page colour, a panel one pixel larger each
    // way than the label, the page in twips and the zoom in percent.
    auto *label = Place(kSample);
    label->SetTransparent(false);
    label->SetBGColor(clSilver);
    // 0.7f times 100 is just below 70 in floating point, so rounding gives 70 and truncation gives
    // 69.
    label->ApplyZoom(0.7f);
    label->OnEdit(panel);
    EXPECT_EQ(editors.opened, 1);
    EXPECT_EQ(editors.shown.Rtf, kSample);
    EXPECT_FALSE(editors.shown.Transparent);
    EXPECT_EQ(editors.shown.PageColor, clSilver);
    EXPECT_EQ(editors.shown.PanelWidth, label->Width() + 1);
    EXPECT_EQ(editors.shown.PanelHeight, label->Height() + 1);
    EXPECT_EQ(editors.shown.PageWidth, label->PageWidthTwips());
    EXPECT_EQ(editors.shown.PageHeight, label->PageHeightTwips());
    EXPECT_EQ(editors.shown.Zoom, 70); // rounded here, where painting truncates to 69
    RecordingCanvas canvas(label->Width(), label->Height());
    label->Paint(canvas);
    EXPECT_EQ(master->Zoom(), 69);

    // OK without a change keeps the bytes exactly as they were read
    editors.accept = true;
    changes = 0;
    label->Edit();
    EXPECT_EQ(label->RTFText()->Rtf(), kSample);
    // An unchanged OK still reports a change to the panel.
    EXPECT_GT(changes, 0);

    // A modified edit replaces the bytes, and the label's document is rebuilt from them.
    editors.modified = true;
    editors.answer = "{\\rtf1 edited}";
    label->Edit();
    EXPECT_EQ(label->RTFText()->Rtf(), QByteArray("{\\rtf1 edited}"));
    EXPECT_EQ(label->Document().toPlainText(), QStringLiteral("edited"));

    // A cancel keeps the previous bytes even though an answer is scripted.
    editors.accept = false;
    editors.answer = "{\\rtf1 cancelled}";
    label->Edit();
    EXPECT_EQ(label->RTFText()->Rtf(), QByteArray("{\\rtf1 edited}"));
}

TEST_F(RichLabelTest, ToolPlacesTheObjectAndOpensTheEditor)
{
    // With the rich-label tool, CreateObjectInRect places a label on exactly that rectangle and
    // names it starting with "Special". It then opens the editor at once and returns the panel to
    // pointing.
    panel->SetPanelState(psRichLabel);
    editors.accept = true;
    editors.modified = true;
    editors.answer = "{\\rtf1 typed}";
    panel->CreateObjectInRect({20, 30, 220, 70});
    ASSERT_EQ(panel->Objects().size(), 1);
    auto *label = qobject_cast<TKPRichBaseLabel *>(panel->Objects().first());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->BoundsRect(), (TRect{20, 30, 220, 70}));
    EXPECT_EQ(label->objectName().left(7), QStringLiteral("Special"));
    EXPECT_EQ(editors.opened, 1);
    EXPECT_EQ(label->RTFText()->Rtf(), QByteArray("{\\rtf1 typed}"));
    EXPECT_EQ(panel->PanelState(), psPointing);

    // cancelling the editor of a new object takes the object away again
    panel->SetPanelState(psRichLabel);
    editors.accept = false;
    panel->CreateObjectInRect({20, 90, 220, 130});
    EXPECT_EQ(editors.opened, 2);
    ASSERT_EQ(panel->Objects().size(), 1);
    EXPECT_EQ(panel->Objects().first(), label);
    // Whether or not the first label is selected, only it can count in the selection, so the
    // removed object leaves nothing selected behind.
    EXPECT_EQ(panel->SelectionCount(), panel->IsSelected(label) ? 1 : 0); // nothing deleted stays selected
    EXPECT_EQ(panel->PanelState(), psPointing);
}

TEST_F(RichLabelTest, LabelFileKeepsTheRtfBytesAndDamagedRtfStillLoads)
{
    QTemporaryDir dir;
    // The damaged bytes are an unclosed document followed by thousands of open braces and stray
    // bytes. They must be saved and reloaded unchanged and still paint their leading "ok".
    const QByteArray damaged = "{\\rtf1 ok" + QByteArray(5000, '{') + "\xff\x00 junk";
    auto *a = Place(kSample);
    a->SetTransparent(false);
    a->SetBGColor(clTeal);
    a->SetBorderStyle(TKPRichBaseLabel::bsNone);
    Place(damaged, {10, 60, 200, 93});
    // An empty document is placed too and comes back empty.
    Place(QByteArray(), {10, 100, 200, 133});
    const QString file = dir.filePath(QStringLiteral("rich.QM"));
    TLabelLayout layout = DefaultLayout();
    // Save and load go through the label file filer. Loading needs a form with its own master; a
    // form without one throws, as the end of the test shows.
    TKLabelObjectFiler().SaveLabelFile(*panel, file, layout);

    QWidget form2;
    AddMasterRichText(&form2);
    TKQuillmarkPanel32 panel2(&form2, &form2);
    TKLabelObjectFiler().LoadLabelFile(&form2, panel2, file, layout);
    // Objects come back in the order they were placed, each keeping its RTF bytes, opacity,
    // colour, border and bounds.
    ASSERT_EQ(panel2.Objects().size(), 3);
    auto *b = qobject_cast<TKPRichBaseLabel *>(panel2.Objects()[0]);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->RTFText()->Rtf(), kSample);
    EXPECT_FALSE(b->Transparent());
    EXPECT_EQ(b->BGColor(), clTeal);
    EXPECT_EQ(b->BorderStyle(), TKPRichBaseLabel::bsNone);
    EXPECT_EQ(b->BoundsRect(), (TRect{10, 10, 200, 43}));
    auto *c = qobject_cast<TKPRichBaseLabel *>(panel2.Objects()[1]);
    EXPECT_EQ(c->RTFText()->Rtf(), damaged);
    RecordingCanvas canvas(190, 33);
    c->Paint(canvas);
    EXPECT_EQ(Texts(canvas), QStringList{QStringLiteral("ok")});
    EXPECT_TRUE(qobject_cast<TKPRichBaseLabel *>(panel2.Objects()[2])->RTFText()->IsEmpty());

    // a form without a master cannot load it
    QWidget form3;
    TKQuillmarkPanel32 panel3(&form3, &form3);
    EXPECT_THROW(TKLabelObjectFiler().LoadLabelFile(&form3, panel3, file, layout), ENoMasterWPRich);
}

} // namespace
} // namespace qm
