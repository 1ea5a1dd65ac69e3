// Tests of the help commands: the main window's help menu, Help button and F1, every dialog's Help button and
// "What's this?" texts, the quick-tips window and the configuration report.
#include "app/AsstQuibb.h"
#include "app/AsstQuibbForm.h"
#include "app/ConfigInfo.h"
#include "app/HelpCommands.h"
#include "app/Main.h"
#include "app/StartUp.h"
#include "dialogs/Kf3d.h"
#include "dialogs/Kgetctr.h"
#include "dialogs/Kgettext.h"
#include "files/Edittpl.h"
#include "files/Loadtpl.h"
#include "files/Stream.h"
#include "platform/Fonts.h"
#include "platform/Help.h"
#include "platform/HelpWindow.h"
#include "platform/Home.h"
#include "platform/Messages.h"
#include "printing/Prelpr.h"
#include "printing/Prevue.h"
#include "printing/Printft.h"
#include "printing/RecordedReport.h"

#include "MessageRecorder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextEdit>

#include <sys/utsname.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qm;

namespace {

// Fixture for tests that need the help folder, a private home folder and a message recorder. SetUp
// sets these process-wide values and TearDown clears them again, so each test starts from the same
// state. Tests that need the main window get it through Open.
class HelpCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 96 pixels per inch is the value FontSizeText reports as "Small Fonts in use", which the
        // report test expects. Fixing it keeps layout measurements the same on any machine.
        SetScreenPPI(96);
        // Checked before its path is used, so an invalid temporary folder stops the test instead
        // of pointing the home setting at nothing.
        ASSERT_TRUE(home.isValid());
        SetHomeDir(home.path());
        SetHelpDir(QStringLiteral(QM_SOURCE_DIR "/data/help"));
        // From here on, messages go to the recorder, whose texts the tests expect to stay empty.
        Messages::Install(&messages);
    }
    // Undoes SetUp in reverse order, but only after the help window is closed and the main window
    // destroyed, so neither outlives the folders and message sink it was made with.
    void TearDown() override
    {
        // Null when the test never asked for help.
        if (THelpWindow *w = CurrentHelpWindow())
            w->close();
        window.reset();
        Messages::Install(nullptr);
        SetHelpDir(QString());
        SetHomeDir(QString());
        SetScreenPPI(0);
    }
    // A second call replaces the window, which destroys the first one. The returned reference
    // stays valid until then or until TearDown.
    TQMMainScreen &Open()
    {
        window = std::make_unique<TQMMainScreen>();
        window->FirstActivation();
        return *window;
    }
    // Gives an empty string when no help window exists, so a page comparison fails instead of
    // dereferencing null.
    static QString PageShown() { return CurrentHelpWindow() ? CurrentHelpWindow()->CurrentPage() : QString(); }

    // Removed with the fixture, so settings written during a test do not outlast it.
    QTemporaryDir home;
    RecordingMessages messages;
    std::unique_ptr<TQMMainScreen> window;
};

// The controls of a window a user works with (the parts Qt builds inside a control excluded).
QList<QWidget *> UserControls(QWidget *window)
{
    // Collects only input controls, so labels and plain containers are not required to carry a
    // "What's this?" text.
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Skips widgets of other top-level windows (such as dialogs parented here), Qt's own "qt_"
        // parts and scroll bars.
        if (w->window() != window || w->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<QScrollBar *>(w))
            continue;
        // Walks up to the window: anything inside a spin box, combo box, tab bar or "qt_" part is
        // a piece of one control and is not counted on its own.
        bool inner = false;
        for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
            inner |= qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p) || qobject_cast<QTabBar *>(p)
                     || p->objectName().startsWith(QLatin1String("qt_"));
        if (inner)
            continue;
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w)
            || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QTextEdit *>(w)
            || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractSlider *>(w))
            controls << w;
    }
    return controls;
}

} // namespace

// Each help entry point must open its own page and leave no message behind. Every user control of
// the main window must also carry a "What's this?" text.
TEST_F(HelpCommandsTest, HelpMenuButtonAndF1OpenTheirPages)
{
    TQMMainScreen &w = Open();
    using C = TQMMainScreen::Command;
    // All three are expected to be enabled straight after FirstActivation.
    for (C c : {C::Contents, C::FrequentlyAskedQuestions, C::ConfigurationInformation})
        EXPECT_TRUE(w.CommandAction(c)->isEnabled());
    auto *helpButton = w.findChild<QPushButton *>(QStringLiteral("Helpbutton"));
    auto *tips = w.findChild<QPushButton *>(QStringLiteral("Assistbutton"));
    ASSERT_TRUE(helpButton && tips);
    EXPECT_TRUE(helpButton->isEnabled());
    EXPECT_TRUE(tips->isEnabled());

    w.CommandAction(C::Contents)->trigger();
    EXPECT_EQ(PageShown(), QStringLiteral("index.html"));
    w.CommandAction(C::FrequentlyAskedQuestions)->trigger();
    EXPECT_EQ(PageShown(), QStringLiteral("911.html"));
    helpButton->click();
    EXPECT_EQ(PageShown(), QStringLiteral("1073.html"));
    // Moves the help window off 1073.html, so the F1 check below cannot pass on the page left over
    // from the button.
    ShowHelpContents();
    auto *f1 = w.findChild<QShortcut *>(QStringLiteral("HelpKey"));
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(f1->key(), QKeySequence(Qt::Key_F1));
    // Emitting the signal tests the shortcut's connection without depending on key delivery or
    // focus.
    emit f1->activated();
    EXPECT_EQ(PageShown(), QStringLiteral("1073.html"));
    EXPECT_TRUE(messages.texts.isEmpty());

    // the menu items and the panel carry their texts too
    EXPECT_FALSE(w.CommandAction(C::PrinterFineTuning)->whatsThis().isEmpty());
    EXPECT_FALSE(w.LabelPanel().whatsThis().isEmpty());
    // The object name is streamed into the failure, so a failing control can be identified.
    for (QWidget *c : UserControls(&w))
        EXPECT_FALSE(c->whatsThis().isEmpty()) << c->objectName().toStdString();
}

// Each case's factory builds the dialog inside the loop, so only one dialog exists at a time.
TEST_F(HelpCommandsTest, EveryDialogsHelpButtonOpensItsTopicAndEveryControlExplainsItself)
{
    // Declared before the cases that capture them by reference, so they outlive every dialog built
    // from them.
    RecordedReport recording;
    TFineTune tune;
    struct Case {
        int topic;
        std::function<std::unique_ptr<QDialog>()> make;
    };
    // Topics are compared through HelpPageForTopic, not through literal file names.
    const Case cases[] = {
        {1048, [] { return std::make_unique<TSelectTemplate>(); }},
        {1050, [] { return std::make_unique<TUserEditLabelLayout>(); }},
        {1019, [] { return std::make_unique<TLabelPrintPrep>(DefaultLayout()); }},
        {1074, [&recording] { return std::make_unique<TPreviewForm>(recording); }},
        {1092, [&tune] { return std::make_unique<TPrintFineTune>(tune); }},
        {40004, [] { return std::make_unique<TGetLabelText>(); }},
        {40006, [] { return std::make_unique<TGetCounter>(); }},
        {40008, [] { return std::make_unique<TKFont3DEffects>(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.topic);
        std::unique_ptr<QDialog> dialog = c.make();
        dialog->show();
        auto *help = dialog->findChild<QPushButton *>(QStringLiteral("HelpButton"));
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(help->isEnabled());
        help->click();
        EXPECT_EQ(PageShown(), HelpPageForTopic(c.topic));
        // Same reset as in the main-window test, so the F1 check is independent of the Help
        // button's result.
        ShowHelpContents();
        auto *f1 = dialog->findChild<QShortcut *>(QStringLiteral("HelpKey"));
        ASSERT_NE(f1, nullptr);
        emit f1->activated();
        EXPECT_EQ(PageShown(), HelpPageForTopic(c.topic));
        auto *mouseHelp = dialog->findChild<QPushButton *>(QStringLiteral("MouseHelpButton"));
        // 1092 is the TPrintFineTune case.
        if (c.topic != 1092) { // the fine-tuning dialog has no point-and-click button
            ASSERT_NE(mouseHelp, nullptr);
            EXPECT_TRUE(mouseHelp->isEnabled());
        }
        // More than three controls keeps the loop below from passing with nothing to check.
        EXPECT_GT(UserControls(dialog.get()).size(), 3);
        for (QWidget *control : UserControls(dialog.get()))
            EXPECT_FALSE(control->whatsThis().isEmpty()) << control->objectName().toStdString();
        dialog->close();
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

// A modal dialog must not keep its help window from being used, so the help window has to be its
// own top-level window.
TEST_F(HelpCommandsTest, HelpFromAModalDialogOpensAWindowTheDialogDoesNotBlock)
{
    TGetCounter dialog;
    dialog.setModal(true);
    dialog.show();
    // Precondition: the dialog really is the active modal widget before Help is pressed.
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    dialog.HelpButton()->click();
    THelpWindow *help = CurrentHelpWindow();
    ASSERT_NE(help, nullptr);
    // Parented to the dialog yet a window of its own, as the next check requires.
    EXPECT_EQ(help->parentWidget(), &dialog);
    EXPECT_TRUE(help->isWindow());
    // 40006 is the same topic that the dialog table above pairs with TGetCounter.
    EXPECT_EQ(help->CurrentPage(), QStringLiteral("40006.html"));
}

// --- quick tips ---

TEST(AssistantQuibbTopics, TenTopicsWithTheirTitles)
{
    const QStringList titles = QuickTipTitles();
    ASSERT_EQ(titles.size(), 10);
    ASSERT_EQ(QuickTipAnswers().size(), 10);
    EXPECT_EQ(titles[0], QStringLiteral("How do I create a new label?"));
    // Titles 7 and 8 are padded with spaces to the same length: 24 + 20 and 26 + 18 both give 44
    // characters.
    EXPECT_EQ(titles[7], QStringLiteral("How do I move an object?") + QString(20, QLatin1Char(' ')));
    EXPECT_EQ(titles[8], QStringLiteral("How do I resize an object?") + QString(18, QLatin1Char(' ')));
    EXPECT_EQ(titles[9], QStringLiteral("How do I zoom the view in and out?"));
    for (const QString &answer : QuickTipAnswers()) {
        EXPECT_FALSE(answer.isEmpty());
        EXPECT_LE(answer.count(QStringLiteral("\n\n")), 4); // one to five paragraphs
    }
}

// Topics written with WriteTopics must read back equal. A damaged stream must throw EReadError.
TEST(AssistantQuibbTopics, TopicsStreamAndReadBack)
{
    TAssistantQuibb tips;
    tips.Titles = QuickTipTitles();
    tips.Answers = QuickTipAnswers();
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        // The writer is scoped so it is destroyed before the buffer is rewound and read.
        TWriter writer(&buffer);
        tips.WriteTopics(writer);
    }
    EXPECT_EQ(static_cast<unsigned char>(buffer.data().at(0)), 1u); // list begin
    buffer.seek(0);
    TAssistantQuibb back;
    // Preset to a different list, so equality afterwards proves ReadTopics replaces the lists
    // instead of appending to them.
    back.Titles = {QStringLiteral("old")};
    TReader reader(&buffer);
    back.ReadTopics(reader);
    EXPECT_EQ(back.Titles, tips.Titles);
    EXPECT_EQ(back.Answers, tips.Answers);

    // a damaged stream is an error, never a huge list: a count past what is there, a count beyond reason
    for (std::int32_t count : {5, 2000000000}) {
        QBuffer damaged;
        damaged.open(QIODevice::ReadWrite);
        {
            TWriter writer(&damaged);
            // Hand-built stream: a list begin, a claimed count, then one string and no list end.
            writer.WriteListBegin();
            writer.WriteInteger(count);
            writer.WriteString(QStringLiteral("only one"));
        }
        damaged.seek(0);
        TReader r(&damaged);
        // The same object is reused, and it still holds the topics read above when the throw is
        // checked.
        EXPECT_THROW(back.ReadTopics(r), EReadError) << count;
    }
}

TEST(AssistantQuibbForm, TenTopicsMakeTwoPagesElevenMakeThree)
{
    TAssistantQuibbForm form;
    // Fixed size, the same 228 × 372 used in the placement test.
    EXPECT_EQ(form.size(), QSize(228, 372));
    form.SetTopics(QuickTipTitles(), QuickTipAnswers());
    // Five topic buttons per page: 10 topics fill two pages, and 11 need three because the last
    // one spills over.
    EXPECT_EQ(form.PageCount(), 2);
    EXPECT_EQ(form.CurrentPage(), 1);
    for (int k = 0; k < 5; ++k) {
        EXPECT_FALSE(form.TopicButton(k)->isHidden());
        // Button texts may be wrapped at line breaks. Turning those back into spaces must give the
        // title exactly, trailing padding included.
        EXPECT_EQ(form.TopicButton(k)->text().replace(QLatin1Char('\n'), QLatin1Char(' ')), QuickTipTitles()[k]);
    }
    EXPECT_FALSE(form.NextButton()->isHidden());
    EXPECT_TRUE(form.PrevButton()->isHidden());
    form.NextButton()->click();
    EXPECT_EQ(form.CurrentPage(), 2);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(form.TopicButton(k)->text().replace(QLatin1Char('\n'), QLatin1Char(' ')), QuickTipTitles()[5 + k]);
    EXPECT_TRUE(form.NextButton()->isHidden());
    EXPECT_FALSE(form.PrevButton()->isHidden());
    form.PrevButton()->click();
    EXPECT_EQ(form.CurrentPage(), 1);

    QStringList titles = QuickTipTitles();
    QStringList answers = QuickTipAnswers();
    titles << QStringLiteral("Eleven?");
    answers << QStringLiteral("Yes.");
    form.SetTopics(titles, answers);
    EXPECT_EQ(form.PageCount(), 3);
    // Starting from page 1, two presses of MoreClick reach page 3, the same way Next would.
    form.MoreClick();
    form.MoreClick();
    EXPECT_EQ(form.CurrentPage(), 3);
    // The last page holds only the eleventh topic. The other four buttons are both hidden and
    // disabled, so they cannot be clicked.
    EXPECT_FALSE(form.TopicButton(0)->isHidden());
    EXPECT_EQ(form.TopicButton(0)->text(), QStringLiteral("Eleven?"));
    for (int k = 1; k < 5; ++k) {
        EXPECT_TRUE(form.TopicButton(k)->isHidden());
        EXPECT_FALSE(form.TopicButton(k)->isEnabled());
    }
    EXPECT_TRUE(form.NextButton()->isHidden());
    form.MoreClick(); // nothing beyond the last page
    EXPECT_EQ(form.CurrentPage(), 3);
}

TEST(AssistantQuibbForm, ShortAnswersGoToTheLabelPageLongOnesToTheMemo)
{
    TAssistantQuibbForm form;
    // 40 copies of a 36-character sentence joined by spaces: 40 × 36 + 39 = 1479 characters, far
    // taller than the label page.
    const QString longAnswer = QStringList(40, QStringLiteral("A long answer that needs many lines.")).join(' ');
    form.SetTopics({QStringLiteral("Short?"), QStringLiteral("Long?")}, {QStringLiteral("Yes."), longAnswer});
    // On the main page there is nothing to go back to.
    EXPECT_TRUE(form.BackButton()->isHidden());
    form.TopicButton(0)->click();
    EXPECT_EQ(form.Notebook()->currentIndex(), TAssistantQuibbForm::LabelPage);
    EXPECT_EQ(form.LabelPageCaption()->text(), QStringLiteral("Short?"));
    EXPECT_EQ(form.LabelPageLabel()->text(), QStringLiteral("Yes."));
    EXPECT_FALSE(form.BackButton()->isHidden());
    form.BackButton()->click();
    EXPECT_EQ(form.Notebook()->currentIndex(), TAssistantQuibbForm::MainPage);
    EXPECT_TRUE(form.BackButton()->isHidden());
    form.TopicButton(1)->click();
    EXPECT_EQ(form.Notebook()->currentIndex(), TAssistantQuibbForm::MemoPage);
    EXPECT_EQ(form.MemoPageCaption()->text(), QStringLiteral("Long?"));
    EXPECT_EQ(form.MemoPageMemo()->toPlainText(), longAnswer);
    EXPECT_TRUE(form.MemoPageMemo()->isReadOnly());
    // the rule is the measured height against the label's
    EXPECT_TRUE(form.FitsLabelPage(QStringLiteral("Yes.")));
    EXPECT_FALSE(form.FitsLabelPage(longAnswer));
    // Thirty line breaks contain no visible text but are still too tall. This shows the height is
    // measured, not the characters counted.
    EXPECT_FALSE(form.FitsLabelPage(QString(30, QLatin1Char('\n'))));
    // long titles wrap inside their buttons; the answer pages show them whole
    form.SetTopics(QuickTipTitles(), QuickTipAnswers());
    EXPECT_TRUE(form.TopicButton(1)->text().contains(QLatin1Char('\n')));
    form.TopicButton(1)->click();
    // The page chosen for title 1's answer depends on its measured height, so either page is
    // accepted as long as its caption shows the whole title.
    const bool onMemo = form.Notebook()->currentIndex() == TAssistantQuibbForm::MemoPage;
    EXPECT_EQ((onMemo ? form.MemoPageCaption() : form.LabelPageCaption())->text(), QuickTipTitles()[1]);
}

TEST(AssistantQuibbForm, PlacedBesideTheMainWindowNeverOffScreen)
{
    const QRect screen(0, 0, 1024, 768);
    const QSize size(228, 372);
    struct Case {
        QRect main;
        int clientTop;
        QPoint expected;
    };
    // Traces use x = left + width − 114 (half of 228) and y = clientTop. Case 1 gives 700 − 114 =
    // 586. In case 2, 1000 − 114 = 886 would end at 1114, so x becomes 1024 − 228 = 796. In case
    // 3, 530 + 372 = 902 passes 768, so y becomes 396. In case 4, x = −414 and y = −170 both
    // become 0.
    const Case cases[] = {
        {{100, 50, 600, 450}, 80, {700 - 114, 80}},     // straddling the right edge
        {{400, 50, 600, 450}, 80, {1024 - 228, 80}},    // would pass the right edge
        {{100, 500, 600, 260}, 530, {586, 768 - 372}},  // would pass the bottom
        {{-900, -200, 600, 450}, -170, {0, 0}},         // would pass the left and top
    };
    for (const Case &c : cases)
        EXPECT_EQ(AssistantPosition(c.main, c.clientTop, size, screen), c.expected) << c.main.x() << "," << c.main.y();
}

TEST_F(HelpCommandsTest, QuickTipsButtonShowsTheWindowAndSeeAlsoOpensTheQuestions)
{
    TQMMainScreen &w = Open();
    w.show();
    // The tips object exists before the button is pressed; its form is checked after.
    TAssistantQuibb *tips = Assistant(w);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->Caption, QStringLiteral("Quick Tips"));
    EXPECT_EQ(tips->Titles, QuickTipTitles());
    w.findChild<QPushButton *>(QStringLiteral("Assistbutton"))->click();
    TAssistantQuibbForm *form = tips->Form();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->TitleBar()->text(), QStringLiteral("Quick Tips"));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    // A mask that excludes the top-left pixel is how the round corners show up.
    EXPECT_FALSE(form->mask().isEmpty());
    EXPECT_FALSE(form->mask().contains(QPoint(0, 0))); // round corners
    const QRect screen = form->screen()->geometry();
    EXPECT_TRUE(screen.contains(form->geometry())) << form->geometry().x() << "," << form->geometry().y();
    // See Also leads to the same page as the Frequently Asked Questions command.
    form->findChild<QPushButton *>(QStringLiteral("SeeAlsoButton"))->click();
    EXPECT_EQ(PageShown(), QStringLiteral("911.html"));
    form->CloseButton()->click();
    EXPECT_FALSE(form->isVisible());
    // shown again, on its first page, by the next press
    form->NextButton()->click();
    w.findChild<QPushButton *>(QStringLiteral("Assistbutton"))->click();
    // The hidden form is reused, not built again.
    EXPECT_EQ(tips->Form(), form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->CurrentPage(), 1);
}

// --- configuration report ---

TEST(ConfigurationInfoPieces, ColoursFontsAndFigures)
{
    // Each depth gives 2 to the power of its bits (15 → 32768). At 32 bits the count stays at
    // 16,777,216, and 30, not one of the listed depths, comes back as 30.
    const std::pair<int, qint64> colours[] = {{1, 2}, {4, 16}, {8, 256}, {15, 32768}, {16, 65536},
                                              {24, 16777216}, {32, 16777216}, {30, 30}};
    for (auto [bits, count] : colours)
        EXPECT_EQ(ColorCount(bits), count) << bits;
    EXPECT_EQ(FontSizeText(96), QStringLiteral("Small Fonts in use"));
    EXPECT_EQ(FontSizeText(120), QStringLiteral("Large Fonts in use"));
    // Only 96 and 120 have names; 144 is reported as custom.
    EXPECT_EQ(FontSizeText(144), QStringLiteral("Custom font size in use"));
    // Grouping separators follow the default locale, which is set back to the system one at the
    // end so later tests are not affected.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FormatCount(65536), QStringLiteral("65,536"));
    EXPECT_EQ(FormatCount(16777216), QStringLiteral("16,777,216"));
    // −1 is the value ParseMemInfo uses for what it could not read.
    EXPECT_EQ(FormatCount(-1), QStringLiteral("n/a"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatCount(65536), QStringLiteral("65.536"));
    QLocale::setDefault(QLocale::system());
}

TEST(ConfigurationInfoPieces, SystemFilesParsed)
{
    const QByteArray meminfo = "MemTotal:        8000000 kB\nMemFree:          100000 kB\n"
                               "MemAvailable:     2000000 kB\nSwapTotal:        1000000 kB\n"
                               "SwapFree:          250000 kB\nCommitLimit:      5000000 kB\n"
                               "Committed_AS:     6000000 kB\n";
    const TMemoryValues m = ParseMemInfo(meminfo);
    // /proc/meminfo counts in kB, so every value is multiplied by 1024.
    EXPECT_EQ(m.TotalPhys, 8000000LL * 1024);
    EXPECT_EQ(m.AvailPhys, 2000000LL * 1024);
    // (8,000,000 − 2,000,000) / 8,000,000 = 75 percent in use.
    EXPECT_EQ(m.MemoryLoad, 75);
    EXPECT_EQ(m.TotalPageFile, 1000000LL * 1024);
    EXPECT_EQ(m.AvailPageFile, 250000LL * 1024);
    // Virtual memory comes from CommitLimit. Available is CommitLimit − Committed_AS = −1,000,000
    // kB, which shows as 0.
    EXPECT_EQ(m.TotalVirtual, 5000000LL * 1024);
    EXPECT_EQ(m.AvailVirtual, 0); // over-committed
    // No line parses, so each field checked stays at −1.
    const TMemoryValues none = ParseMemInfo("garbage\n:::\nMemTotal: lots\n");
    EXPECT_EQ(none.TotalPhys, -1);
    EXPECT_EQ(none.MemoryLoad, -1);
    EXPECT_EQ(none.AvailVirtual, -1);

    EXPECT_EQ(OsPrettyName("NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(OsPrettyName(""), QStringLiteral("Linux"));
    const QByteArray cpuinfo = "processor\t: 0\nmodel name\t: Example CPU @ 2.00GHz\n\nprocessor\t: 1\n"
                               "model name\t: Example CPU @ 2.00GHz\n";
    EXPECT_EQ(CpuModel(cpuinfo), QStringLiteral("Example CPU @ 2.00GHz"));
    // Counts "processor" entries: two here.
    EXPECT_EQ(CpuCount(cpuinfo), 2);
    // The comment line is skipped and the quotes are stripped from the value.
    EXPECT_EQ(SystemLocaleName("# set by the installer\nLANG=\"en_GB.UTF-8\"\n"), QStringLiteral("en_GB.UTF-8"));
    EXPECT_TRUE(SystemLocaleName("").isEmpty());
}

TEST_F(HelpCommandsTest, TheReportHoldsEverySectionAndLineInOrder)
{
    TQMMainScreen &w = Open();
    TConfigurationInfo info;
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Configuration Information"));
    EXPECT_FALSE(info.NT());
    FillConfigurationReport(info, w);
    const QStringList lines = info.Lines();
    // the labels, in the report's order ("" is an empty line)
    const QStringList expected = {
        QLocale().toString(QDate::currentDate(), QLocale::LongFormat), "", "[Product]", "Program:     \t",
        "Version:     \t3.2i", "Build Date:  \t", "Qt:          \t", "Home Folder: \t", "Catalogue:   \t", "",
        "[Environment]", "Windows:     \t", "CPU:         \tProcessor:  ", "Video:       \t", "Video Driver:\t",
        "Keyboard:    \t", "Mouse:       \t", "Font:        \tSmall Fonts in use", "Memory Load: \t",
        "Phys Memory: \tTotal: ", "Page File:   \tTotal: ", "Virt Memory: \tTotal: ", "Language:    \tUser: ",
        "Country:     \tUser: ", "Date Format: \tShort: ", "Time Format: \tShort: ", "", "[PrinterPorts]"};
    // Strictly more lines, since the printer sections and settings follow the expected block.
    ASSERT_GT(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(expected[i])) << i << ": " << lines[i].toStdString();
    // the printer sections, then the settings
    const int devices = lines.indexOf(QStringLiteral("[Devices]"));
    const int ports = lines.indexOf(QStringLiteral("[Ports]"));
    ASSERT_GT(devices, 0);
    ASSERT_GT(ports, devices);
    // The built-in PDF device has to be listed between [Devices] and [Ports].
    EXPECT_TRUE(lines.mid(devices, ports - devices).contains(QStringLiteral("Save as PDF=PDF file (built in)")));
    // The settings take the last four lines: a header naming the settings file in the home folder,
    // a blank line, DeFFont and Nudges. A blank line comes before the header.
    const int settings = static_cast<int>(lines.size()) - 4;
    EXPECT_TRUE(lines[settings - 1].isEmpty());
    EXPECT_TRUE(lines[settings].startsWith(QLatin1Char('[') + home.path())) << lines[settings].toStdString();
    EXPECT_TRUE(lines[settings].contains(QLatin1String("QM.INI")));
    EXPECT_TRUE(lines[settings + 1].isEmpty());
    EXPECT_EQ(lines[settings + 2], QStringLiteral("DeFFont      \tArial,10,False,False,False"));
    EXPECT_EQ(lines[settings + 3], QStringLiteral("Nudges:      \tTop:0,Left:0,Vert:0,Horz:0   {1/32 inch}"));

    // real values of this machine
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    // Line indices follow the expected list: 6 Qt, 7 Home Folder, 8 Catalogue, 11 Windows, 13
    // Video and 19 Phys Memory.
    EXPECT_TRUE(lines[11].contains(QString::fromLocal8Bit(u.release)));
    EXPECT_TRUE(lines[8].contains(QLatin1String("QMTPL.dat")));
    EXPECT_TRUE(lines[7].contains(home.path()));
    EXPECT_TRUE(lines[7].endsWith(QLatin1String("(writable)")));
    EXPECT_TRUE(lines[6].endsWith(QString::fromLatin1(qVersion())));
    EXPECT_GT(info.MemoryValues().TotalPhys, 0);
    EXPECT_GE(info.MemoryValues().MemoryLoad, 0);
    EXPECT_LE(info.MemoryValues().MemoryLoad, 100);
    // Physical memory is printed with the same FormatCount used in the report.
    EXPECT_TRUE(lines[19].contains(FormatCount(info.MemoryValues().TotalPhys)));
    EXPECT_TRUE(lines[13].endsWith(QLatin1String(" colors")));
}

TEST_F(HelpCommandsTest, ReportCopiesToTheClipboardAndSavesAsText)
{
    TQMMainScreen &w = Open();
    TConfigurationInfo info;
    FillConfigurationReport(info, w);
    QStringList shown;
    // Catches the messages the report shows, so they can be counted and compared.
    info.ShowMessage = [&shown](const QString &text) { shown << text; };
    info.Button1()->click();
    // The clipboard gets the lines joined by newlines with no final newline, while the saved file
    // below ends with one.
    EXPECT_EQ(QApplication::clipboard()->text(), info.Lines().join(QLatin1Char('\n')));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("Information copied to the clipboard"));

    QString startedIn;
    // The hook is given the starting folder and returns the chosen path. A name without an
    // extension is saved with ".TXT" added.
    info.ChooseSaveFile = [&](const QString &dir) {
        startedIn = dir;
        return home.filePath(QStringLiteral("report"));
    };
    info.Button3()->click();
    // The starting folder is the home folder with a trailing slash.
    EXPECT_EQ(startedIn, home.path() + QLatin1Char('/'));
    const QString saved = home.filePath(QStringLiteral("report.TXT"));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], QStringLiteral("Information was saved as: ") + saved);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), info.Lines().join(QLatin1Char('\n')) + QLatin1Char('\n'));

    // Cancel does nothing; a folder that cannot be written says so
    info.ChooseSaveFile = [](const QString &) { return QString(); };
    info.Button3()->click();
    EXPECT_EQ(shown.size(), 2);
    // The folder does not exist, so the file cannot be created and a message says so.
    info.ChooseSaveFile = [&](const QString &) { return home.filePath(QStringLiteral("no/such/folder/r.txt")); };
    info.Button3()->click();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[2].startsWith(QLatin1String("Cannot create file ")));
    EXPECT_TRUE(info.Button2()->isDefault());
}
