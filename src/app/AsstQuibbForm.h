// TAssistantQuibbForm: the quick-tips window — a rounded, always-on-top window with pages of five topics, an
// answer page for short answers and a scrolling one for long answers.
#pragma once

#include <QStringList>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace qm {

class TAssistantQuibbForm : public QWidget {
    Q_OBJECT

public:
    // The window's client size.
    static constexpr int kWidth = 228;
    static constexpr int kHeight = 372;
    enum Page { MainPage = 0, LabelPage = 1, MemoPage = 2 };

    explicit TAssistantQuibbForm(QWidget *parent = nullptr);
    ~TAssistantQuibbForm() override;

    void SetTitleBarText(const QString &text);
    // Takes the topics and shows the first page of them.
    void SetTopics(const QStringList &titles, const QStringList &answers);

    // paging
    int TopicCount() const { return count_; }
    int PageCount() const { return pages_; }
    int CurrentPage() const { return current_; }
    void FillPage();
    void MoreClick();
    void PreviousClick();
    // A topic button clicked: its answer on the label page, or on the memo page when too tall for the label.
    void TopicClick(int button);
    void BackClick();
    void SeeAlsoClick();
    // True when an answer, word-wrapped at the answer label's width, is no taller than the label.
    bool FitsLabelPage(const QString &answer) const;

    // controls (named as the window's components)
    QLabel *TitleBar() const { return titleBar_; }
    QStackedWidget *Notebook() const { return notebook_; }
    QPushButton *TopicButton(int k) const { return topics_[k]; }
    QPushButton *PrevButton() const { return prev_; }
    QPushButton *NextButton() const { return next_; }
    QPushButton *BackButton() const { return back_; }
    QPushButton *CloseButton() const { return close_; }
    QLabel *LabelPageCaption() const { return labelCaption_; }
    QLabel *LabelPageLabel() const { return labelText_; }
    QLabel *MemoPageCaption() const { return memoCaption_; }
    QPlainTextEdit *MemoPageMemo() const { return memo_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *BuildMainPage();
    QWidget *BuildAnswerPage(bool memo);
    QPushButton *SeeAlsoButton(QWidget *page);
    void PageChanged(int page);

    QStringList titles_;
    QStringList answers_;
    int count_ = 0;
    int pages_ = 0;
    int current_ = 1;
    int first_ = 1;
    int shown_ = 0;
    QPoint dragOffset_;
    bool dragging_ = false;

    QLabel *titleBar_;
    QStackedWidget *notebook_;
    std::array<QPushButton *, 5> topics_{};
    QPushButton *prev_ = nullptr;
    QPushButton *next_ = nullptr;
    QLabel *labelCaption_ = nullptr;
    QLabel *labelText_ = nullptr;
    QLabel *memoCaption_ = nullptr;
    QPlainTextEdit *memo_ = nullptr;
    QPushButton *back_;
    QPushButton *close_;
};

} // namespace qm
