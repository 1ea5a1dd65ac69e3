// Tests of the help book and its window: a page for every topic the program opens, no broken link, the
// contents, back and forward, search, the Help button with F1, "What's this?" texts, a missing help folder.
#include "platform/Help.h"
#include "platform/HelpWindow.h"
#include "platform/Messages.h"

#include "MessageRecorder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <set>

using namespace qm;

namespace {

// QM_SOURCE_DIR points at the source tree, so the tests read the help book straight from the
// sources rather than from an installed copy.
const QString kBook = QStringLiteral(QM_SOURCE_DIR "/data/help");

QString ReadText(const QString &path)
{
    QFile f(path);
    // An unreadable file gives an empty string, so later pattern searches find nothing in it
    // instead of failing.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The fixture points the help at the book and installs a recorder, so any message the help shows
// lands in messages.texts instead of a box. TearDown undoes both and closes any help window left
// open, so the next test starts without one.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetHelpDir(kBook);
        Messages::Install(&messages);
    }
    void TearDown() override
    {
        Messages::Install(nullptr);
        SetHelpDir(QString());
        if (THelpWindow *w = CurrentHelpWindow())
            w->close();
    }
    RecordingMessages messages;
};

// Every topic number a dialog of the program asks for, read from the sources.
std::set<int> TopicsInSources()
{
    std::set<int> topics;
    // Three patterns are used. The first finds numbers assigned directly to HelpTopicNumber or
    // kHelpTopic, the second finds symbolic uses such as HelpTopic::Counter, and the third finds
    // the constexpr definitions that give each such name its number.
    static const QRegularExpression declared(QStringLiteral("(?:HelpTopicNumber|kHelpTopic)\\s*=\\s*(\\d+)"));
    static const QRegularExpression named(QStringLiteral("HelpTopic::(\\w+)"));
    static const QRegularExpression constant(QStringLiteral("inline constexpr int (\\w+) = (\\d+);"));
    std::map<QString, int> byName;
    // The name-to-number table comes from Help.h first, so names met in the other files can be
    // turned into numbers.
    auto it = constant.globalMatch(ReadText(QStringLiteral(QM_SOURCE_DIR "/src/platform/Help.h")));
    while (it.hasNext()) {
        const auto m = it.next();
        byName[m.captured(1)] = m.captured(2).toInt();
    }
    QDirIterator files(QStringLiteral(QM_SOURCE_DIR "/src"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // the list of topics itself names them all
        if (QFileInfo(path).baseName() == QLatin1String("Help"))
            continue;
        const QString text = ReadText(path);
        for (auto m = declared.globalMatch(text); m.hasNext();)
            topics.insert(m.next().captured(1).toInt());
        for (auto m = named.globalMatch(text); m.hasNext();) {
            const QString name = m.next().captured(1);
            // A HelpTopic:: name with no matching constant in Help.h is ignored rather than
            // counted as topic 0.
            if (byName.count(name))
                topics.insert(byName[name]);
        }
    }
    return topics;
}

} // namespace

TEST_F(HelpTest, EveryTopicTheProgramOpensHasItsPage)
{
    const std::set<int> used = TopicsInSources();
    // the dialogs of the program and those the book already describes
    for (int topic : {911, 1019, 1048, 1050, 1073, 1074, 1092, 40004, 40006, 40008})
        EXPECT_TRUE(used.count(topic)) << topic;
    for (int topic : HelpTopics())
        EXPECT_TRUE(used.count(topic) || topic >= 40000) << topic;
    // Each used topic must be in the topic list, and its page file must exist in the book.
    for (int topic : used) {
        EXPECT_TRUE(HelpTopics().contains(topic)) << "topic " << topic << " is not listed";
        EXPECT_TRUE(QFile::exists(kBook + QLatin1Char('/') + HelpPageForTopic(topic))) << topic;
    }
    for (int topic : HelpTopics())
        EXPECT_TRUE(QFile::exists(kBook + QLatin1Char('/') + HelpPageForTopic(topic))) << topic;
}

TEST_F(HelpTest, NoLinkBetweenPagesIsBroken)
{
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    const QStringList pages = QDir(kBook).entryList({QStringLiteral("*.html")}, QDir::Files);
    // The book needs at least one page per topic plus one more, such as the index.html that
    // ShowHelpContents opens.
    ASSERT_GE(pages.size(), HelpTopics().size() + 1);
    int links = 0;
    for (const QString &page : pages) {
        const QString html = ReadText(kBook + QLatin1Char('/') + page);
        EXPECT_TRUE(html.contains(QLatin1String("<title>"))) << page.toStdString();
        for (auto m = href.globalMatch(html); m.hasNext();) {
            const QString target = m.next().captured(1);
            ++links;
            EXPECT_FALSE(target.contains(QLatin1String("://"))) << page.toStdString() << " leaves the book";
            // A target splits at '#' into a file and an anchor. An empty file part, as in "#top",
            // points inside the same page, so the page itself is searched for the anchor.
            const QString file = target.section(QLatin1Char('#'), 0, 0);
            const QString anchor = target.section(QLatin1Char('#'), 1);
            const QString path = kBook + QLatin1Char('/') + (file.isEmpty() ? page : file);
            // ASSERT stops the test at the first missing file instead of piling up failures from
            // the same cause.
            ASSERT_TRUE(QFile::exists(path)) << page.toStdString() << " -> " << target.toStdString();
            if (!anchor.isEmpty())
                EXPECT_TRUE(ReadText(path).contains(QStringLiteral("name=\"%1\"").arg(anchor)))
                    << page.toStdString() << " -> " << target.toStdString();
        }
    }
    // This guards against the href pattern matching nothing, which would make the loop above prove
    // nothing.
    EXPECT_GT(links, 100);
}

TEST_F(HelpTest, TheContentsListEveryPage)
{
    THelpWindow window(kBook);
    std::set<QString> listed;
    // The iterator visits every item of the tree, children included, and each item keeps its page
    // file under Qt::UserRole.
    QTreeWidgetItemIterator it(window.ContentsTree());
    while (*it) {
        listed.insert((*it)->data(0, Qt::UserRole).toString());
        ++it;
    }
    for (const QString &page : QDir(kBook).entryList({QStringLiteral("*.html")}, QDir::Files))
        EXPECT_TRUE(listed.count(page)) << page.toStdString();
    // chapters hold their pages: the printing chapter lists the print dialogs under it
    QTreeWidgetItem *printing = nullptr;
    for (QTreeWidgetItemIterator i(window.ContentsTree()); *i; ++i)
        if ((*i)->data(0, Qt::UserRole).toString() == QLatin1String("printing.html"))
            printing = *i;
    ASSERT_NE(printing, nullptr);
    // Four child pages are expected in a fixed order. The first and fourth are checked by file and
    // the third by its title.
    ASSERT_EQ(printing->childCount(), 4);
    EXPECT_EQ(printing->child(0)->data(0, Qt::UserRole).toString(), QStringLiteral("1019.html"));
    EXPECT_EQ(printing->child(2)->text(0), QStringLiteral("Printer Fine-Tuning"));
    EXPECT_EQ(printing->child(3)->data(0, Qt::UserRole).toString(), QStringLiteral("40040.html"));
}

TEST_F(HelpTest, TopicsOpenTheirPagesAndBackAndForwardRetraceThem)
{
    ShowHelpTopic(1048);
    THelpWindow *window = CurrentHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->CurrentPage(), QStringLiteral("1048.html"));
    EXPECT_TRUE(window->Browser()->toPlainText().contains(QLatin1String("Product Type")));
    // The first page opened has no history, so Back starts disabled.
    EXPECT_FALSE(window->BackButton()->isEnabled());

    // a link of the page, then back and forward
    emit window->Browser()->anchorClicked(QUrl(QStringLiteral("1050.html")));
    EXPECT_EQ(window->CurrentPage(), QStringLiteral("1050.html"));
    EXPECT_TRUE(window->BackButton()->isEnabled());
    window->BackButton()->click();
    EXPECT_EQ(window->CurrentPage(), QStringLiteral("1048.html"));
    EXPECT_TRUE(window->ForwardButton()->isEnabled());
    window->ForwardButton()->click();
    EXPECT_EQ(window->CurrentPage(), QStringLiteral("1050.html"));
    // a link out of the book is not followed
    emit window->Browser()->anchorClicked(QUrl(QStringLiteral("https://example.com/")));
    EXPECT_EQ(window->CurrentPage(), QStringLiteral("1050.html"));

    // the same window serves the next topic and the contents
    ShowHelpTopic(911);
    EXPECT_EQ(CurrentHelpWindow(), window);
    EXPECT_EQ(window->CurrentPage(), QStringLiteral("911.html"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillmark Help - Frequently Asked Questions"));
    ShowHelpContents();
    EXPECT_EQ(window->CurrentPage(), QStringLiteral("index.html"));
    // No message is expected during the whole walk, so every page opened without complaint.
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(HelpTest, SearchFindsThePagesHoldingEveryWord)
{
    THelpWindow window(kBook);
    // A page must hold every word of the query, in any case, to be found. 1092.html holds both
    // words; 40006.html lacks one. Punctuation such as "--" stays part of the word. One unknown
    // word empties the result, and a blank query finds nothing.
    const QStringList nudge = window.Search(QStringLiteral("vertical SPACING"));
    EXPECT_TRUE(nudge.contains(QStringLiteral("1092.html")));
    EXPECT_FALSE(nudge.contains(QStringLiteral("40006.html")));
    EXPECT_TRUE(window.Search(QStringLiteral("--positions")).contains(QStringLiteral("commandline.html")));
    EXPECT_TRUE(window.Search(QStringLiteral("vertical zyzzyva")).isEmpty());
    EXPECT_TRUE(window.Search(QStringLiteral("  ")).isEmpty());

    // typed into the window: the results list titles, a click opens the page
    window.SearchEdit()->setText(QStringLiteral("leading zeros"));
    ASSERT_GT(window.SearchResults()->count(), 0);
    QListWidgetItem *counter = nullptr;
    for (int i = 0; i < window.SearchResults()->count(); ++i)
        if (window.SearchResults()->item(i)->text() == QLatin1String("Counter"))
            counter = window.SearchResults()->item(i);
    ASSERT_NE(counter, nullptr);
    emit window.SearchResults()->itemClicked(counter);
    EXPECT_EQ(window.CurrentPage(), QStringLiteral("40006.html"));
}

TEST_F(HelpTest, AMissingHelpFolderIsReportedWithoutAWindow)
{
    QTemporaryDir empty;
    // The folder named here does not exist inside the empty temporary directory.
    SetHelpDir(empty.path() + QStringLiteral("/help"));
    THelpWindow *before = CurrentHelpWindow();
    ShowHelpTopic(1073);
    ShowHelpContents();
    // Each call reports the missing folder, naming its path, and no window is created, so
    // CurrentHelpWindow stays as it was.
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_TRUE(messages.texts[0].startsWith(QLatin1String("The help pages cannot be found.")));
    EXPECT_TRUE(messages.texts[0].contains(empty.path()));
    EXPECT_EQ(CurrentHelpWindow(), before);

    // a book without a topic's page says which topic
    QFile::copy(kBook + QStringLiteral("/index.html"), empty.path() + QStringLiteral("/index.html"));
    SetHelpDir(empty.path());
    ShowHelpTopic(1092);
    ASSERT_EQ(messages.texts.size(), 3);
    EXPECT_EQ(messages.texts[2], QStringLiteral("The help has no page for topic 1092."));
}

TEST_F(HelpTest, HelpButtonAndF1OpenTheTopicAndControlsGetTheirTexts)
{
    QDialog dialog;
    auto *column = new QVBoxLayout(&dialog);
    auto *help = new QPushButton(QStringLiteral("Help"), &dialog);
    help->setObjectName(QStringLiteral("HelpButton"));
    // The button starts disabled to show that WireHelpButton enables it.
    help->setEnabled(false);
    column->addWidget(help);
    // The SelectTemplate topic opens 1048.html, which is checked after the click below.
    WireHelpButton(&dialog, help, HelpTopic::SelectTemplate);
    // controls made after the button still get their texts when the dialog shows
    auto *radio = new QPushButton(QStringLiteral("Address Labels"), &dialog);
    // The name ends in a digit, yet the control gets the text that WhatsThisText gives for
    // "ProductTypeGroup".
    radio->setObjectName(QStringLiteral("ProductTypeGroup3"));
    auto *own = new QLineEdit(&dialog);
    own->setObjectName(QStringLiteral("SearchEdit"));
    // A control that already has its own text keeps it.
    own->setWhatsThis(QStringLiteral("its own text"));
    column->addWidget(radio);
    column->addWidget(own);
    EXPECT_TRUE(help->isEnabled());
    // Texts and menu policies are assigned when the dialog shows, which is why controls made after
    // WireHelpButton still receive them.
    dialog.show();
    EXPECT_EQ(radio->whatsThis(), WhatsThisText(HelpTopic::SelectTemplate, QStringLiteral("ProductTypeGroup")));
    EXPECT_FALSE(radio->whatsThis().isEmpty());
    EXPECT_EQ(radio->contextMenuPolicy(), Qt::CustomContextMenu); // the one-item "What's this?" menu
    EXPECT_EQ(own->whatsThis(), QStringLiteral("its own text"));
    EXPECT_EQ(own->contextMenuPolicy(), Qt::DefaultContextMenu); // a text field keeps its edit menu
    EXPECT_FALSE(help->whatsThis().isEmpty());

    help->click();
    ASSERT_NE(CurrentHelpWindow(), nullptr);
    EXPECT_EQ(CurrentHelpWindow()->CurrentPage(), QStringLiteral("1048.html"));
    // Moving the window to the contents first means only F1 can bring 1048.html back, rather than
    // the page left over from the click.
    ShowHelpContents();
    // The F1 shortcut is found by its object name "HelpKey" among the dialog's children.
    auto *f1 = dialog.findChild<QShortcut *>(QStringLiteral("HelpKey"));
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(f1->key(), QKeySequence(Qt::Key_F1));
    emit f1->activated();
    EXPECT_EQ(CurrentHelpWindow()->CurrentPage(), QStringLiteral("1048.html"));
}

TEST_F(HelpTest, ShiftF1ShowsTheFocusedControlsText)
{
    QDialog dialog;
    auto *edit = new QLineEdit(&dialog);
    edit->setWhatsThis(QStringLiteral("The text the label shows."));
    dialog.show();
    // Shift+F1 is sent straight to the focused edit. The popup is Qt's internal QWhatsThat widget,
    // found among the top-level widgets by class name and closed so it does not outlive the test.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::ShiftModifier);
    QApplication::sendEvent(edit, &press);
    QWidget *popup = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QWhatsThat") && w->isVisible())
            popup = w;
    ASSERT_NE(popup, nullptr);
    popup->close();
}

TEST_F(HelpTest, WhatsThisTextsByNameWithCommonFallbacks)
{
    // The same control name gets a different text under each topic: Cancel either closes without
    // printing or closes without changing anything.
    EXPECT_EQ(WhatsThisText(HelpTopic::PrintPreparation, QStringLiteral("CancelButton")),
              QStringLiteral("Close this window without printing."));
    EXPECT_EQ(WhatsThisText(HelpTopic::Counter, QStringLiteral("CancelButton")),
              QStringLiteral("Close this window without changing anything."));
    EXPECT_FALSE(WhatsThisText(HelpTopic::PrinterFineTuning, QStringLiteral("TopMarginSpinUp")).isEmpty());
    // An unknown control name or an empty name yields an empty text, not a fallback.
    EXPECT_TRUE(WhatsThisText(HelpTopic::Counter, QStringLiteral("NoSuchControl")).isEmpty());
    EXPECT_TRUE(WhatsThisText(HelpTopic::Counter, QString()).isEmpty());
}
