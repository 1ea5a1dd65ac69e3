// TAssistantQuibbForm: pages of topics, the answer pages, dragging by the title bar, the rounded outline.
#include "app/AsstQuibbForm.h"

#include "platform/Fonts.h"
#include "platform/Help.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegion>
#include <QStackedWidget>
#include <QWindow>

// A static flag makes the registration run once however many forms are made. The function sits
// outside namespace qm because Q_INIT_RESOURCE declares the resource's init function in the
// namespace it is used in. The topic icon :/icons/tips.svg comes from this resource.
static void InitAssistantResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(icons);
}

namespace qm {
namespace {

// FillPage also spells this value as the literals 5 and 4 (one less), so those must change with
// it.
constexpr int kTopicsPerPage = 5;
// the notebook and its pages
constexpr int kPageLeft = 12;
constexpr int kPageTop = 21;
constexpr int kPageWidth = 198;
// On the answer pages, these sizes put the body at y 50 to 275 and the See also button at
// kPageHeight - 30 = 279.
constexpr int kPageHeight = 309;

QFrame *Line(QWidget *parent, int top)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, top, kPageWidth, 2);
    return line;
}

// A title broken into lines that fit `width`: a space before a word becomes a line break where the line would
// grow too long, so replacing the breaks by spaces gives the title back.
QString WrapTitle(const QString &title, const QFontMetrics &metrics, int width)
{
    // Only a space followed by a non-space can become a break. It does so only when a word has
    // ended and the line up to it measures too wide; the loop runs one past the end so the last
    // word is measured. At ten characters, "aaa bbb ccc" records breaks at 3 and then 7, and at
    // the end becomes "aaa bbb\nccc". A word wider than the width still ends up alone on its line.
    QString text = title;
    int lineStart = 0;
    int lastBreak = -1; // the last space before a word on the current line
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QLatin1Char(' '))
            continue;
        // a word ends here: break before it when the line has grown too long
        if (metrics.horizontalAdvance(text.mid(lineStart, i - lineStart)) > width && lastBreak > lineStart) {
            text[lastBreak] = QLatin1Char('\n');
            lineStart = lastBreak + 1;
        }
        if (i + 1 < text.size() && text[i + 1] != QLatin1Char(' '))
            lastBreak = i;
    }
    return text;
}

// The window's outline: a rounded rectangle with a corner ellipse of width div 8 by height div 8.
QPainterPath Outline(const QRectF &r, int w, int h)
{
    // addRoundedRect takes radii, which are half the corner ellipse. A 240 by 380 window gives w /
    // 8 = 30 and h / 8 = 47 by integer division, so the radii are 15 and 23.5.
    QPainterPath path;
    path.addRoundedRect(r, (w / 8) / 2.0, (h / 8) / 2.0);
    return path;
}

} // namespace

// Tool ties the window to its parent, and the frameless hint lets the label below serve as the
// title bar. The tooltip palette roles with autofill give the background.
TAssistantQuibbForm::TAssistantQuibbForm(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    InitAssistantResources();
    setObjectName(QStringLiteral("AssistantQuibbForm"));
    setFixedSize(kWidth, kHeight);
    QFont font(SubstituteFamily(QStringLiteral("MS Sans Serif")));
    font.setPixelSize(11);
    setFont(font);
    QPalette tip = palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, tip.color(QPalette::ToolTipText));
    setPalette(tip);
    setAutoFillBackground(true);
    setCursor(Qt::ArrowCursor);

    titleBar_ = new QLabel(QStringLiteral("Assistant"), this);
    titleBar_->setObjectName(QStringLiteral("TitleBar"));
    titleBar_->setGeometry(0, 0, kWidth, 16);
    titleBar_->setAlignment(Qt::AlignCenter);
    titleBar_->setAutoFillBackground(true);
    QPalette caption = titleBar_->palette();
    caption.setColor(QPalette::Window, caption.color(QPalette::Active, QPalette::Highlight));
    caption.setColor(QPalette::WindowText, caption.color(QPalette::Active, QPalette::HighlightedText));
    titleBar_->setPalette(caption);
    QFont bold = font;
    bold.setBold(true);
    titleBar_->setFont(bold);
    titleBar_->setWhatsThis(QStringLiteral("Drag the title bar to move the window."));
    // Without this filter, eventFilter would never see the title bar's mouse events, and the
    // window could not be dragged.
    titleBar_->installEventFilter(this);

    // The addWidget order (main, label answer, memo answer) fixes the indices that MainPage,
    // LabelPage and MemoPage must match.
    notebook_ = new QStackedWidget(this);
    notebook_->setObjectName(QStringLiteral("Notebook1"));
    notebook_->setGeometry(kPageLeft, kPageTop, kPageWidth, kPageHeight);
    notebook_->addWidget(BuildMainPage());
    notebook_->addWidget(BuildAnswerPage(false));
    notebook_->addWidget(BuildAnswerPage(true));

    back_ = new QPushButton(QStringLiteral("Back  "), this);
    back_->setObjectName(QStringLiteral("Backbutton"));
    back_->setGeometry(13, 337, 70, 30);
    back_->setWhatsThis(QStringLiteral("Go back to the list of topics."));
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("CloseButton"));
    close_->setGeometry(13 + 193 - 70, 337, 70, 30);
    close_->setWhatsThis(QStringLiteral("Close the quick tips; the Quick tips button brings them back."));
    connect(back_, &QPushButton::clicked, this, &TAssistantQuibbForm::BackClick);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    connect(notebook_, &QStackedWidget::currentChanged, this, &TAssistantQuibbForm::PageChanged);

    // the window itself has round corners
    setMask(QRegion(Outline(QRectF(0, 0, kWidth, kHeight), kWidth, kHeight).toFillPolygon().toPolygon()));
    // The first page added is already current, and currentChanged was connected only after that.
    // Setting the index therefore emits nothing, so PageChanged is called directly to hide Back.
    notebook_->setCurrentIndex(MainPage);
    PageChanged(MainPage);
}

TAssistantQuibbForm::~TAssistantQuibbForm() = default;

// Rows from the top are Previous at 0 (25 high), five topic buttons of 43 each from 25 to 240,
// More at 240, and See also at 279. The parentless page is adopted by the notebook's addWidget.
QWidget *TAssistantQuibbForm::BuildMainPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Main"));
    prev_ = new QPushButton(QStringLiteral("Previous"), page);
    prev_->setObjectName(QStringLiteral("GBPrev"));
    prev_->setFlat(true);
    prev_->setGeometry(0, 0, kPageWidth, 25);
    prev_->setWhatsThis(QStringLiteral("Show the five topics before these."));
    const QIcon glyph(QStringLiteral(":/icons/tips.svg"));
    for (int k = 0; k < kTopicsPerPage; ++k) {
        auto *b = new QPushButton(page);
        b->setObjectName(QStringLiteral("GB%1").arg(k + 1));
        b->setGeometry(0, 25 + k * 43, kPageWidth, 43);
        b->setIcon(glyph);
        b->setIconSize(QSize(20, 20));
        b->setWhatsThis(QStringLiteral("Click a question to read its answer."));
        // flat, rounded, lit under the mouse; long titles wrap inside the button
        b->setStyleSheet(QStringLiteral(
            "QPushButton { border: 1px solid transparent; border-radius: 10px; text-align: left; padding: 2px 4px; "
            "background: transparent; } QPushButton:hover { border-color: #7f9db9; background: #fff8d0; }"));
        b->setFont(font()); // a style sheet would otherwise give it the application's font
        topics_[k] = b;
        // The lambda carries the slot number; TopicClick turns it into a topic through the Tag
        // that FillPage stores.
        connect(b, &QPushButton::clicked, this, [this, k] { TopicClick(k); });
    }
    next_ = new QPushButton(QStringLiteral("More"), page);
    next_->setObjectName(QStringLiteral("GBNext"));
    next_->setFlat(true);
    next_->setGeometry(0, 25 + kTopicsPerPage * 43, kPageWidth, 25);
    next_->setWhatsThis(QStringLiteral("Show the next five topics."));
    connect(prev_, &QPushButton::clicked, this, &TAssistantQuibbForm::PreviousClick);
    connect(next_, &QPushButton::clicked, this, &TAssistantQuibbForm::MoreClick);
    SeeAlsoButton(page);
    return page;
}

// Both pages put the answer in the same rectangle, which is what FitsLabelPage measures against.
// The label page's plain-text format keeps markup characters in an answer from being read as rich
// text.
QWidget *TAssistantQuibbForm::BuildAnswerPage(bool memo)
{
    auto *page = new QWidget;
    page->setObjectName(memo ? QStringLiteral("MemoPage") : QStringLiteral("LabelPage"));
    auto *caption = new QLabel(page);
    caption->setObjectName(memo ? QStringLiteral("MemoPageCaption") : QStringLiteral("LabelPageCaption"));
    caption->setGeometry(0, 0, kPageWidth, 45);
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = font();
    bold.setBold(true);
    caption->setFont(bold);
    Line(page, 46);
    const QRect body(0, 50, kPageWidth, kPageHeight - 50 - 34);
    if (memo) {
        memoCaption_ = caption;
        memo_ = new QPlainTextEdit(page);
        memo_->setObjectName(QStringLiteral("MemoPageMemo"));
        memo_->setReadOnly(true);
        memo_->setFrameShape(QFrame::NoFrame);
        memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo_->setGeometry(body);
        QPalette p = memo_->palette();
        p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
        p.setColor(QPalette::Text, p.color(QPalette::ToolTipText));
        memo_->setPalette(p);
        memo_->setWhatsThis(QStringLiteral("The answer; scroll to read all of it."));
    } else {
        labelCaption_ = caption;
        labelText_ = new QLabel(page);
        labelText_->setObjectName(QStringLiteral("LabelPageLabel"));
        labelText_->setWordWrap(true);
        labelText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        labelText_->setGeometry(body);
        labelText_->setTextFormat(Qt::PlainText);
    }
    SeeAlsoButton(page);
    return page;
}

// Called once per page, so each of the three pages gets its own See also button and rule.
QPushButton *TAssistantQuibbForm::SeeAlsoButton(QWidget *page)
{
    auto *b = new QPushButton(QStringLiteral("See also: Frequently Asked Questions"), page);
    b->setObjectName(QStringLiteral("SeeAlsoButton"));
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral("QPushButton { color: green; border: none; text-align: left; }"));
    b->setFont(font());
    b->setGeometry(0, kPageHeight - 30, kPageWidth, 24);
    b->setWhatsThis(QStringLiteral("Open the Frequently Asked Questions of the help."));
    Line(page, kPageHeight - 4);
    connect(b, &QPushButton::clicked, this, &TAssistantQuibbForm::SeeAlsoClick);
    return b;
}

void TAssistantQuibbForm::SetTitleBarText(const QString &text)
{
    titleBar_->setText(text);
}

// Missing answers are padded so every title has one. Pages round up: 10 topics make 2 pages, 11
// make 3, and none make 0.
void TAssistantQuibbForm::SetTopics(const QStringList &titles, const QStringList &answers)
{
    titles_ = titles;
    answers_ = answers;
    // a title without an answer has an empty one
    while (answers_.size() < titles_.size())
        answers_ << QString();
    count_ = static_cast<int>(titles_.size());
    pages_ = count_ / kTopicsPerPage + (count_ % kTopicsPerPage > 0 ? 1 : 0);
    current_ = 1;
    FillPage();
    notebook_->setCurrentIndex(MainPage);
}

// current_ is 1-based. first_ is the 1-based number of the page's first topic (page 2 gives 6),
// and index makes it 0-based. shown_ is 5 while later topics exist, else the remainder: 12 topics
// on page 3 give 12 - 15 + 5 = 2, and no topics give 0, hiding every button.
void TAssistantQuibbForm::FillPage()
{
    first_ = current_ * kTopicsPerPage - 4;
    shown_ = current_ * kTopicsPerPage < count_ ? kTopicsPerPage : count_ - current_ * kTopicsPerPage + 5;
    for (int k = 0; k < kTopicsPerPage; ++k) {
        QPushButton *b = topics_[k];
        const bool used = k < shown_;
        const int index = first_ - 1 + k;
        if (used)
            b->setText(WrapTitle(titles_[index], b->fontMetrics(), kPageWidth - 40));
        // The Tag is stored even on hidden buttons, which are also disabled.
        b->setProperty("Tag", index);
        b->setVisible(used);
        b->setEnabled(used);
    }
    QCoreApplication::processEvents();
    // Previous shows after the first page, More while later pages remain.
    prev_->setVisible(first_ > 1);
    next_->setVisible(current_ < pages_);
}

void TAssistantQuibbForm::MoreClick()
{
    // The guards in MoreClick and PreviousClick keep current_ within 1 to pages_.
    if (current_ >= pages_)
        return;
    ++current_;
    FillPage();
}

void TAssistantQuibbForm::PreviousClick()
{
    if (current_ <= 1)
        return;
    --current_;
    FillPage();
}

// Lays the answer out in the label's font and width with a height of 1 << 20 pixels, so the
// bounding rectangle holds the whole wrapped text. The answer fits if that is no taller than the
// label, 225 pixels as built.
bool TAssistantQuibbForm::FitsLabelPage(const QString &answer) const
{
    const QFontMetrics metrics(labelText_->font());
    const QRect measured =
        metrics.boundingRect(QRect(0, 0, labelText_->width(), 1 << 20), Qt::TextWordWrap | Qt::AlignLeft, answer);
    return measured.height() <= labelText_->height();
}

// The Tag is the 0-based topic index. One past the answers does nothing. Answers too tall for the
// label page go to the scrolling memo page.
void TAssistantQuibbForm::TopicClick(int button)
{
    const int index = topics_[button]->property("Tag").toInt();
    if (index < 0 || index >= answers_.size())
        return;
    const QString &answer = answers_[index];
    const QString caption = titles_[index];
    if (!FitsLabelPage(answer)) {
        memo_->setPlainText(answer);
        memoCaption_->setText(caption);
        notebook_->setCurrentIndex(MemoPage);
    } else {
        labelText_->setText(answer);
        labelCaption_->setText(caption);
        notebook_->setCurrentIndex(LabelPage);
    }
}

void TAssistantQuibbForm::BackClick()
{
    // current_ is untouched, so Back returns to the same page of topics.
    notebook_->setCurrentIndex(MainPage);
}

void TAssistantQuibbForm::SeeAlsoClick()
{
    ShowHelpTopic(HelpTopic::FrequentlyAskedQuestions);
}

void TAssistantQuibbForm::PageChanged(int page)
{
    back_->setVisible(page != MainPage);
}

void TAssistantQuibbForm::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    // The outline is drawn 1 pixel inside the window; the mask cut from the same shape at full
    // size clips the corners outside it.
    painter.drawPath(Outline(QRectF(1, 1, width() - 2, height() - 2), width(), height()));
}

// The cast is used only in the mouse cases. When the window manager can move the window,
// startSystemMove takes over; otherwise the cursor's offset from the frame corner is kept. A press
// at (500, 300) with the frame at (420, 290) keeps (80, 10), so a move to (520, 340) places the
// window at (440, 330). Any release ends the drag.
bool TAssistantQuibbForm::eventFilter(QObject *watched, QEvent *event)
{
    // the title bar moves the window: through the window manager where it offers that, else by hand
    if (watched == titleBar_) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton) {
                if (windowHandle() && windowHandle()->startSystemMove())
                    return true;
                dragging_ = true;
                dragOffset_ = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (dragging_) {
                move(mouse->globalPosition().toPoint() - dragOffset_);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            dragging_ = false;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qm
