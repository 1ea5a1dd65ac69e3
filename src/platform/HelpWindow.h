// THelpWindow: the window that shows the help book — contents, back and forward, search, links between pages.
#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qm {

class THelpWindow : public QWidget {
    Q_OBJECT

public:
    // A window over the help book in `dir`; a parent makes it that window's own (still a separate window).
    explicit THelpWindow(const QString &dir, QWidget *parent = nullptr);

    // The folder of the book shown.
    QString Dir() const { return dir_; }

    // Shows a page of the book by file name ("1048.html"); false when the book has no such page.
    bool ShowPage(const QString &fileName);
    // The file name of the page shown ("1048.html").
    QString CurrentPage() const;
    // The title of a page of the book (its <title>), or the file name when it has none.
    QString PageTitle(const QString &fileName) const;
    // The pages whose text holds every word of `words` (any case), in the order of the contents.
    QStringList Search(const QString &words) const;
    // Every page of the book, in the order of the contents, then the pages the contents do not list.
    QStringList Pages() const { return pages_; }

    void Back();
    void Forward();
    void Home();

    QTextBrowser *Browser() const { return browser_; }
    QTreeWidget *ContentsTree() const { return contents_; }
    QLineEdit *SearchEdit() const { return searchEdit_; }
    QListWidget *SearchResults() const { return results_; }
    QToolButton *BackButton() const { return back_; }
    QToolButton *ForwardButton() const { return forward_; }

private:
    void LoadBook();
    void RunSearch();
    void SyncContents();

    QString dir_;
    QStringList pages_;
    QStringList texts_;  // plain text of each page, same order
    QStringList titles_; // title of each page, same order
    QTabWidget *tabs_;
    QTreeWidget *contents_;
    QLineEdit *searchEdit_;
    QListWidget *results_;
    QTextBrowser *browser_;
    QToolButton *back_;
    QToolButton *forward_;
    QToolButton *home_;
};

} // namespace qm
