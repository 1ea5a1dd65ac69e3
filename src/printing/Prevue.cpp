// TPreviewForm: the preview window that shows recorded pages at 10 to 200 per cent, with zoom and paging.
#include "printing/Prevue.h"

#include "platform/Fonts.h"
#include "platform/Help.h"
#include "platform/Rounding.h"
#include "platform/SvgCursor.h"
#include "platform/WindowPlacement.h"
#include "printing/PainterReport.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {
namespace {

// Keys the saved window placement together with the screen's pixels per inch, so each screen
// density keeps its own placement.
const QString kClassName = QStringLiteral("TPreviewForm");

// The margin around the page, in pixels, for a page size.
int MarginFor(const QSize &page)
{
    // The margin is kMarginPercent of the page's longer side: a page of 816 by 1056 pixels gets
    // 1056 × 2.5 / 100 = 26.4, rounded to 26 pixels on each side.
    return static_cast<int>(Round(std::max(page.width(), page.height()) * TPreviewForm::kMarginPercent / 100.0));
}

} // namespace

const QCursor &MagnifyCursor()
{
    // Built once, on first use, and shared by every caller; the hot spot 12,12 is the centre of
    // the lens circle (cx 12, cy 12).
    static const QCursor cursor = CursorFromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">
<path d="M19 19 L29 29" stroke="black" stroke-width="5" stroke-linecap="round"/>
<path d="M19 19 L29 29" stroke="white" stroke-width="2" stroke-linecap="round"/>
<circle cx="12" cy="12" r="9" fill="white" fill-opacity="0.85" stroke="black" stroke-width="2.5"/>
<path d="M7 9 A6 6 0 0 1 10 6" fill="none" stroke="#808080" stroke-width="1.5" stroke-linecap="round"/></svg>)",
                                                12, 12);
    return cursor;
}

// Only a reference to the recording is kept, so the recording must outlive the page widget.
TPreviewPage::TPreviewPage(const RecordedReport &recording, QWidget *parent) : QWidget(parent), recording_(recording)
{
    setObjectName(QStringLiteral("PreviewPage"));
}

QSize TPreviewPage::PagePixels(double zoom) const
{
    // The page size is multiplied by zoomed pixels per inch: at 96 pixels per inch and 50 per
    // cent, an 8.5 inch width gives 8.5 × 48 = 408 pixels.
    const double ppi = ScreenPPI() * zoom / 100.0;
    return {static_cast<int>(Round(recording_.PageSize().width() * ppi)),
            static_cast<int>(Round(recording_.PageSize().height() * ppi))};
}

void TPreviewPage::SetView(int page, double zoom)
{
    page_ = page;
    zoom_ = zoom;
    const QSize size = PagePixels(zoom);
    const int m = MarginFor(size);
    // A fixed size lets the scroll area scroll whenever the page and its margins exceed the
    // viewport; update() repaints even when only the page number changed.
    setFixedSize(size.width() + 2 * m, size.height() + 2 * m);
    update();
}

void TPreviewPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const QSize size = PagePixels(zoom_);
    const int m = MarginFor(size);
    painter.fillRect(QRect(QPoint(m, m), size), Qt::white);
    // The clip keeps recorded drawing that runs past the paper's edge out of the dark margin.
    painter.setClipRect(QRect(QPoint(m, m), size));
    painter.translate(m, m);
    PainterReport report;
    const double dpi = ScreenPPI() * zoom_ / 100.0;
    // The report draws at the same zoomed pixels per inch that PagePixels uses, so the played page
    // fills the white rectangle.
    report.Attach(&painter, dpi, dpi);
    recording_.PlayPage(page_, report);
    // Detached while the painter still exists, before both go out of scope.
    report.Detach();
}

void TPreviewPage::mousePressEvent(QMouseEvent *event)
{
    // Pressed is optional; when it is unset, a press on the page does nothing.
    if (Pressed)
        Pressed(event->button());
}

TPreviewForm::TPreviewForm(const RecordedReport &recording, QWidget *parent) : QDialog(parent), recording_(recording)
{
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Preview Labels"));
    // Every button is made with autoDefault off, so a button taking focus in the dialog does not
    // become the one Enter presses.
    auto button = [this](const QString &name, const QString &caption, const QString &tip) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *ok = button(QStringLiteral("OkButton"), QStringLiteral("Ok"), QString());
    QPushButton *zoomIn = button(QStringLiteral("ZoomInButton"), QStringLiteral("+"), QStringLiteral("Zoom in"));
    QPushButton *zoomOut = button(QStringLiteral("ZoomOutButton"), QStringLiteral("-"), QStringLiteral("Zoom out"));
    QPushButton *fitWidth =
        button(QStringLiteral("FitWidthButton"), QStringLiteral("Width"), QStringLiteral("Fit page width"));
    QPushButton *fitPage =
        button(QStringLiteral("FitPageButton"), QStringLiteral("Page"), QStringLiteral("Fit whole page"));
    QPushButton *actual = button(QStringLiteral("ZoomActualButton"), QStringLiteral("100%"), QString());
    QPushButton *first = button(QStringLiteral("FirstPageButton"), QStringLiteral("|<"), QStringLiteral("First page"));
    QPushButton *prev = button(QStringLiteral("PrevPageButton"), QStringLiteral("<"), QStringLiteral("Previous page"));
    QPushButton *next = button(QStringLiteral("NextPageButton"), QStringLiteral(">"), QStringLiteral("Next page"));
    QPushButton *last = button(QStringLiteral("LastPageButton"), QStringLiteral(">|"), QStringLiteral("Last page"));
    QPushButton *help = button(QStringLiteral("HelpButton"), QStringLiteral("Help"), QString());
    WireHelpButton(this, help, kHelpTopic);
    // The four paging buttons, hidden together by FirstActivation when there is only one page;
    // NavigationVisible tests just the first.
    navigation_ = {first, prev, next, last};

    connect(ok, &QPushButton::clicked, this, &TPreviewForm::accept);
    connect(zoomIn, &QPushButton::clicked, this, &TPreviewForm::ZoomIn);
    connect(zoomOut, &QPushButton::clicked, this, &TPreviewForm::ZoomOut);
    connect(fitWidth, &QPushButton::clicked, this, &TPreviewForm::FitWidth);
    connect(fitPage, &QPushButton::clicked, this, &TPreviewForm::FitPage);
    connect(actual, &QPushButton::clicked, this, [this] { SetZoom(100); });
    connect(first, &QPushButton::clicked, this, [this] { GoToPage(0); });
    // Previous and next may step out of range; GoToPage clamps them, so they stop at the first and
    // last page.
    connect(prev, &QPushButton::clicked, this, [this] { GoToPage(page_ - 1); });
    connect(next, &QPushButton::clicked, this, [this] { GoToPage(page_ + 1); });
    // With no pages this asks for page -1, which GoToPage ignores because it returns early on zero
    // pages.
    connect(last, &QPushButton::clicked, this, [this] { GoToPage(PageCount() - 1); });

    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {ok, zoomIn, zoomOut, fitWidth, fitPage, actual, first, prev, next, last, help,
                           MakeWhatsThisButton(this)})
        bar->addWidget(b);
    bar->addStretch();

    box_ = new QScrollArea(this);
    box_->setObjectName(QStringLiteral("ScrollBox"));
    box_->setAlignment(Qt::AlignCenter);
    box_->setBackgroundRole(QPalette::Dark);
    pageView_ = new TPreviewPage(recording_);
    // A left click on the page zooms in and any other button zooms out, through MousePressed.
    pageView_->Pressed = [this](Qt::MouseButton b) { MousePressed(b); };
    pageView_->setCursor(MagnifyCursor());
    box_->setWidget(pageView_);
    // The filter catches presses on the dark area around the page, so clicks there zoom as well.
    box_->viewport()->installEventFilter(this);
    box_->viewport()->setCursor(MagnifyCursor());

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(box_, 1);
    resize(720, 640);
    pageView_->SetView(0, zoom_);
    UpdateView();
}

TPreviewForm::~TPreviewForm() = default;

void TPreviewForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The activated_ flag makes the first showing the only one that runs FirstActivation, and also
    // skips it when a caller ran it before the window was shown.
    if (!activated_)
        FirstActivation();
}

void TPreviewForm::FirstActivation()
{
    if (activated_)
        return;
    activated_ = true;
    const WindowPlacement placement = LoadPlacement(PlacementSection(kClassName, ScreenPPI()));
    // A saved placement is applied only when PlacementUsable accepts it against the window's
    // minimum size; otherwise the constructor's 720 by 640 size stays.
    if (PlacementUsable(placement, minimumSizeHint().expandedTo(minimumSize())))
        setGeometry(placement.Left, placement.Top, placement.Width(), placement.Height());
    // This runs after the geometry is restored, because FitPage and FitWidth measure the viewport;
    // the default mode 1 fits the whole page.
    if (initialZoom_ == 1)
        FitPage();
    else if (initialZoom_ == 2)
        FitWidth();
    else
        SetZoom(initialZoom_);
    // The buttons are hidden once and are never shown again by this class.
    if (PageCount() < 2)
        for (QPushButton *b : navigation_)
            b->hide();
}

bool TPreviewForm::NavigationVisible() const
{
    return !navigation_.first()->isHidden();
}

void TPreviewForm::SetZoom(double percent)
{
    // ZoomIn at 195 asks for 205, which is clamped to 200; ZoomOut at 15 gives 10.
    zoom_ = std::clamp(percent, kMinZoom, kMaxZoom);
    UpdateView();
}

void TPreviewForm::FitWidth()
{
    const QSize page = pageView_->PagePixels(100);
    if (page.width() <= 0)
        return;
    // The viewport width is divided by 1 + 2 × 2.5 / 100 = 1.05 to leave room for both margins: an
    // 840 pixel viewport and a page 800 pixels wide at 100 per cent give 840 / 1.05 / 800 × 100 =
    // 100 per cent.
    const double room = box_->viewport()->width() / (1 + 2 * kMarginPercent / 100.0);
    SetZoom(room / page.width() * 100);
}

void TPreviewForm::FitPage()
{
    const QSize page = pageView_->PagePixels(100);
    // A page with no size leaves the zoom as it is.
    if (page.width() <= 0 || page.height() <= 0)
        return;
    const double grow = 1 + 2 * kMarginPercent / 100.0;
    const double byWidth = box_->viewport()->width() / grow / page.width();
    const double byHeight = box_->viewport()->height() / grow / page.height();
    // The smaller ratio is used so both sides fit: a 630 by 525 viewport and a 600 by 800 page
    // give min(1.0, 0.625), or 62.5 per cent.
    SetZoom(std::min(byWidth, byHeight) * 100);
}

void TPreviewForm::GoToPage(int page)
{
    // With no pages, page_ stays 0 and the view is not redrawn.
    if (PageCount() == 0)
        return;
    page_ = std::clamp(page, 0, PageCount() - 1);
    UpdateView();
}

void TPreviewForm::UpdateView()
{
    pageView_->SetView(page_, zoom_);
    // For page_ 1 of 5 pages at 150 per cent the title reads "Preview Page 2 of 5 ( 150% )".
    setWindowTitle(QStringLiteral("Preview Page %1 of %2 ( %3% )")
                       .arg(page_ + 1)
                       .arg(PageCount())
                       .arg(static_cast<long long>(Round(zoom_))));
}

void TPreviewForm::MousePressed(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        ZoomIn();
    else
        ZoomOut();
}

bool TPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == box_->viewport() && event->type() == QEvent::MouseButtonPress) {
        MousePressed(static_cast<QMouseEvent *>(event)->button());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TPreviewForm::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *bar = box_->verticalScrollBar();
    if (event->key() == Qt::Key_Up) {
        // Up and Down scroll the page by one step within the scroll bar's range; every other key
        // keeps the dialog's handling, such as Escape closing it.
        bar->setValue(std::max(0, bar->value() - bar->singleStep()));
        return;
    }
    if (event->key() == Qt::Key_Down) {
        bar->setValue(std::min(bar->maximum(), bar->value() + bar->singleStep()));
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPreviewForm::SavePlacementNow()
{
    const QRect g = geometry();
    // The placement stores right and bottom edges, found as left plus width and top plus height.
    WindowPlacement p{g.left(), g.top(), g.left() + g.width(), g.top() + g.height(), isMaximized()};
    SavePlacement(PlacementSection(kClassName, ScreenPPI()), p);
}

void TPreviewForm::done(int result)
{
    // done is the path for both accept and reject, so the placement is saved however the window
    // closes.
    SavePlacementNow();
    QDialog::done(result);
}

} // namespace qm
