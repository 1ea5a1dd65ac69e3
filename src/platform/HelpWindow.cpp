// THelpWindow: contents, search, back and forward over the help book's pages.
#include "platform/HelpWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace qm {
namespace {

// A page larger than this is not part of the book.
constexpr qint64 kMaxPageBytes = 1 << 20;

// Returns an empty string when the file is over 1 MiB or cannot be opened; the bytes are decoded
// as UTF-8. For an unreadable page, LoadBook then gets an empty title, so the file name is used,
// and empty search text.
QString ReadPage(const QString &path)
{
    QFile file(path);
    if (file.size() > kMaxPageBytes || !file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Takes the first <title> element, in any case and across line breaks, and collapses its
// whitespace, so "<TITLE>\n Counter  dialog</TITLE>" gives "Counter dialog".
QString TitleOf(const QString &html)
{
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = title.match(html);
    return m.hasMatch() ? m.captured(1).simplified() : QString();
}

// Lets QTextDocument render the HTML so that tags and entities drop out. This is used both for the
// search text and for contents labels that may hold markup.
QString PlainTextOf(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

// The file a link of the book names, without its anchor; empty for links that leave the book.
QString LinkedPage(const QUrl &url)
{
    if (!url.scheme().isEmpty() && url.scheme() != QLatin1String("file"))
        return QString();
    // Folder parts are dropped, so "sub/1048.html#top" and "1048.html" both name "1048.html".
    // Every page is therefore identified by its bare file name within dir_.
    return QFileInfo(url.path()).fileName();
}

} // namespace

// Builds the tool row, the Contents/Search tabs and the browser, wires them together, and only
// then calls LoadBook. The Qt::Window flag keeps this a separate top-level window even when it has
// a parent.
THelpWindow::THelpWindow(const QString &dir, QWidget *parent) : QWidget(parent, Qt::Window), dir_(dir)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Quillmark Help"));
    resize(860, 600);

    auto *tool = new QHBoxLayout;
    tool->setContentsMargins(4, 4, 4, 0);
    // Each tool button uses its text also as its tooltip, carries its own "What's this?" text, and
    // is appended to the tool row in call order.
    auto button = [this, tool](const char *name, const QString &text, QStyle::StandardPixmap icon,
                               const QString &help) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setToolTip(text);
        b->setWhatsThis(help);
        tool->addWidget(b);
        return b;
    };
    home_ = button("ContentsButton", QStringLiteral("Contents"), QStyle::SP_DirHomeIcon,
                   QStringLiteral("Go to the contents page of the help."));
    back_ = button("BackButton", QStringLiteral("Back"), QStyle::SP_ArrowBack,
                   QStringLiteral("Go back to the page shown before."));
    forward_ = button("ForwardButton", QStringLiteral("Forward"), QStyle::SP_ArrowForward,
                      QStringLiteral("Go forward again to the page you came back from."));
    tool->addStretch(1);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("HelpTabs"));
    contents_ = new QTreeWidget;
    contents_->setObjectName(QStringLiteral("ContentsTree"));
    contents_->setHeaderHidden(true);
    contents_->setWhatsThis(QStringLiteral("The chapters of the help; click one to read it."));
    tabs_->addTab(contents_, QStringLiteral("Contents"));
    auto *searchPage = new QWidget;
    auto *searchColumn = new QVBoxLayout(searchPage);
    searchColumn->setContentsMargins(4, 4, 4, 4);
    searchColumn->addWidget(new QLabel(QStringLiteral("Find pages with the words:")));
    searchEdit_ = new QLineEdit;
    searchEdit_->setObjectName(QStringLiteral("SearchEdit"));
    searchEdit_->setClearButtonEnabled(true);
    searchEdit_->setWhatsThis(QStringLiteral("Type one or more words; the pages holding all of them are listed."));
    searchColumn->addWidget(searchEdit_);
    results_ = new QListWidget;
    results_->setObjectName(QStringLiteral("SearchResults"));
    results_->setWhatsThis(QStringLiteral("The pages that hold the words; click one to read it."));
    searchColumn->addWidget(results_, 1);
    tabs_->addTab(searchPage, QStringLiteral("Search"));

    browser_ = new QTextBrowser;
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    // links are followed here, so that only the book's own pages open
    browser_->setOpenLinks(false);
    // Lets relative resources of a page, such as images, resolve against the book folder.
    browser_->setSearchPaths({dir_});
    browser_->setWhatsThis(QStringLiteral("The help page. Click an underlined link to follow it."));

    auto *split = new QSplitter(this);
    split->addWidget(tabs_);
    split->addWidget(browser_);
    split->setStretchFactor(1, 1);
    split->setSizes({230, 630});
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 4);
    column->addLayout(tool);
    column->addWidget(split, 1);

    // Both buttons stay disabled until the browser reports history through the two connections
    // below.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    connect(back_, &QToolButton::clicked, this, &THelpWindow::Back);
    connect(forward_, &QToolButton::clicked, this, &THelpWindow::Forward);
    connect(home_, &QToolButton::clicked, this, &THelpWindow::Home);
    // The contents tree and window title are refreshed both when a new page loads and when back or
    // forward changes the history.
    connect(browser_, &QTextBrowser::sourceChanged, this, &THelpWindow::SyncContents);
    connect(browser_, &QTextBrowser::historyChanged, this, &THelpWindow::SyncContents);
    // The link is resolved against the current page and followed only when its file name is a page
    // of the book. External links and links to files outside pages_ therefore do nothing. On
    // "1048.html", href "1050.html#a" resolves to "1050.html" in dir_ and keeps its anchor.
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        const QUrl target = browser_->source().resolved(url);
        if (!LinkedPage(target).isEmpty() && pages_.contains(LinkedPage(target)))
            browser_->setSource(target);
    });
    // Each contents item keeps its file name in Qt::UserRole; ShowPage refuses names that are
    // unknown or whose file is gone.
    connect(contents_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { ShowPage(item->data(0, Qt::UserRole).toString()); });
    // The results list is rebuilt on every keystroke.
    connect(searchEdit_, &QLineEdit::textChanged, this, &THelpWindow::RunSearch);
    connect(results_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        ShowPage(item->data(Qt::UserRole).toString());
        // mark the first place the first word occurs
        const QStringList words = searchEdit_->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!words.isEmpty())
            browser_->find(words.first());
    });

    LoadBook();
}

void THelpWindow::LoadBook()
{
    // the contents: the nested lists of links on the contents page
    const QString index = ReadPage(QDir(dir_).filePath(QStringLiteral("index.html")));
    // Matches three kinds of token in document order: an opening <ul>, a closing </ul>, and a link
    // with its href and label. List nesting depth becomes tree depth.
    static const QRegularExpression token(QStringLiteral("<ul\\b|</ul>|<a\\s+href=\"([^\"]*)\"[^>]*>(.*?)</a>"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    // open[d-1] is the latest item at depth d. For example, <ul><a 1.html><ul><a 2.html></ul><a
    // 3.html> puts 1 at the top level with 2 under it, and 3 at the top level again.
    QList<QTreeWidgetItem *> open; // the last item at each depth
    int depth = 0;
    auto it = token.globalMatch(index);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString t = m.captured(0);
        if (t.startsWith(QLatin1String("<ul"), Qt::CaseInsensitive)) {
            ++depth;
        } else if (t.startsWith(QLatin1String("</ul"), Qt::CaseInsensitive)) {
            // A stray </ul> cannot drive the depth below zero.
            depth = std::max(0, depth - 1);
        } else if (depth > 0) {
            const QString page = LinkedPage(QUrl(m.captured(1)));
            if (page.isEmpty())
                continue;
            // The parent is the latest item one level up. When that level has no item, as in a
            // <ul> directly inside a <ul>, the link becomes a top-level item.
            QTreeWidgetItem *parent = depth >= 2 && open.size() >= depth - 1 ? open[depth - 2] : nullptr;
            auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(contents_);
            item->setText(0, PlainTextOf(m.captured(2)).simplified());
            item->setData(0, Qt::UserRole, page);
            // Forgets items at this depth and deeper, so the new item becomes the latest at its
            // depth.
            while (open.size() >= depth)
                open.removeLast();
            open.append(item);
            if (!pages_.contains(page))
                pages_ << page;
        }
    }
    // The tree is expanded before the extra "Contents" item is added at the top.
    contents_->expandAll();
    auto *top = new QTreeWidgetItem;
    top->setText(0, QStringLiteral("Contents"));
    top->setData(0, Qt::UserRole, QStringLiteral("index.html"));
    contents_->insertTopLevelItem(0, top);
    // removeDuplicates keeps the first occurrence, so index.html is always page 0, even when the
    // contents also link to it.
    pages_.prepend(QStringLiteral("index.html"));
    pages_.removeDuplicates();

    // every page of the folder can be searched, listed or not
    const QStringList files = QDir(dir_).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        if (!pages_.contains(f))
            pages_ << f;
    // titles_ and texts_ are filled in the same order as pages_; Search and PageTitle depend on
    // index i meaning the same page in all three lists.
    for (const QString &page : pages_) {
        const QString html = ReadPage(QDir(dir_).filePath(page));
        const QString title = TitleOf(html);
        titles_ << (title.isEmpty() ? page : title);
        texts_ << PlainTextOf(html);
    }
}

bool THelpWindow::ShowPage(const QString &fileName)
{
    // The page must be known to the book and its file must still exist; it is loaded by absolute
    // file URL.
    if (!pages_.contains(fileName) || !QFileInfo(QDir(dir_).filePath(fileName)).isFile())
        return false;
    browser_->setSource(QUrl::fromLocalFile(QDir(dir_).filePath(fileName)));
    return true;
}

QString THelpWindow::CurrentPage() const
{
    // Gives an empty string before any page has been shown.
    return LinkedPage(browser_->source());
}

QString THelpWindow::PageTitle(const QString &fileName) const
{
    const int i = pages_.indexOf(fileName);
    // An unknown name returns itself, so an empty name gives an empty title.
    return i < 0 ? fileName : titles_[i];
}

QStringList THelpWindow::Search(const QString &words) const
{
    // Words are separated by spaces, and each word must occur as a case-insensitive substring of
    // the title or text. "bar code" therefore matches a page titled "Barcode properties". An empty
    // query finds nothing rather than every page.
    const QStringList wanted = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList found;
    if (wanted.isEmpty())
        return found;
    for (int i = 0; i < pages_.size(); ++i) {
        // Pages are checked in pages_ order, so results follow the contents.
        const QString text = titles_[i] + QLatin1Char('\n') + texts_[i];
        bool all = true;
        for (const QString &w : wanted)
            all = all && text.contains(w, Qt::CaseInsensitive);
        if (all)
            found << pages_[i];
    }
    return found;
}

void THelpWindow::RunSearch()
{
    // Each result shows the page title and keeps the file name in Qt::UserRole for the click
    // handler.
    results_->clear();
    for (const QString &page : Search(searchEdit_->text())) {
        auto *item = new QListWidgetItem(PageTitle(page), results_);
        item->setData(Qt::UserRole, page);
    }
}

void THelpWindow::Back()
{
    // The back/forward buttons and the contents tree are updated by the browser's history and
    // source signals, not here.
    browser_->backward();
}

void THelpWindow::Forward()
{
    browser_->forward();
}

void THelpWindow::Home()
{
    // Fails silently when the book has no index.html.
    ShowPage(QStringLiteral("index.html"));
}

void THelpWindow::SyncContents()
{
    const QString page = CurrentPage();
    // Before any page is shown the title ends in an empty page title.
    setWindowTitle(QStringLiteral("Quillmark Help - ") + PageTitle(page));
    // the contents follow the page shown, without firing a click
    QTreeWidgetItemIterator it(contents_);
    // Walks the tree in pre-order and selects the first item for the page, so index.html selects
    // the "Contents" item at the top. setCurrentItem does not emit itemClicked, so this never
    // re-enters ShowPage.
    while (*it) {
        if ((*it)->data(0, Qt::UserRole).toString() == page) {
            contents_->setCurrentItem(*it);
            return;
        }
        ++it;
    }
    // Pages that the contents do not list leave no item selected.
    contents_->clearSelection();
}

} // namespace qm
