// Tests of the preview window: caption, zoom limits and steps, mouse zoom, paging and drawing.
#include "printing/Prevue.h"

#include "PrintFixture.h"
#include "platform/Home.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>

using namespace qm;

namespace {

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The screen is fixed at 96 pixels per inch, which the pixel arithmetic in the tests below
        // relies on: an inch is 96 pixels at 100 % and 48 at 50 %.
        SetScreenPPI(96);
        ASSERT_TRUE(home.isValid());
        // Settings go to a fresh temporary home for each test, and TearDown clears the home
        // directory again so later tests do not inherit it.
        SetHomeDir(home.path());
        recording.BeginDoc();
        recording.SetBrush(clBlack, bsSolid);
        recording.SetPen(clBlack, psSolid, -2, pmCopy);
        // The rectangle spans inches 1 to 2 in both directions on page one.
        // TheRecordedPageIsDrawnAtTheZoom samples its middle at 1.5 inches and points half an inch
        // outside it.
        recording.Rectangle(1, 1, 2, 2);
    }
    void TearDown() override { SetHomeDir(QString()); }
    QTemporaryDir home;
    RecordedReport recording;
};

// Sends only a press, with no release, at local point (5,5) straight to the widget, so no event
// loop has to run; the pressed button is also given as the held buttons.
void Click(QWidget *w, Qt::MouseButton button)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), button, button,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST_F(PreviewTest, AOnePagePreviewAt100PerCent)
{
    // EndDoc finishes the recording before the form is built; each test adds any extra pages
    // before this call.
    recording.EndDoc();
    TPreviewForm form(recording);
    form.SetInitialZoom(100);
    form.FirstActivation();
    EXPECT_EQ(form.windowTitle(), "Preview Page 1 of 1 ( 100% )");
    // With a single page the paging controls stay hidden; PagingThroughSeveralPages shows them
    // with three.
    EXPECT_FALSE(form.NavigationVisible());
}

TEST_F(PreviewTest, ZoomStaysBetweenTenAndTwoHundred)
{
    recording.EndDoc();
    TPreviewForm form(recording);
    form.SetInitialZoom(100);
    form.FirstActivation();
    // Zoom moves in steps of 10, so from 100 the ninth click already reaches 10 and the tenth
    // checks the floor; the click after the loop checks it once more.
    for (int i = 0; i < 10; ++i)
        form.findChild<QPushButton *>("ZoomOutButton")->click();
    EXPECT_EQ(form.Zoom(), 10);
    form.findChild<QPushButton *>("ZoomOutButton")->click();
    EXPECT_EQ(form.Zoom(), 10);
    form.findChild<QPushButton *>("ZoomActualButton")->click();
    // ZoomActual returns to 100; ten steps reach 200 and the eleventh click checks the ceiling.
    for (int i = 0; i < 11; ++i)
        form.findChild<QPushButton *>("ZoomInButton")->click();
    EXPECT_EQ(form.Zoom(), 200);
    EXPECT_EQ(form.windowTitle(), "Preview Page 1 of 1 ( 200% )");
}

TEST_F(PreviewTest, MouseButtonsOnThePageZoomInAndOut)
{
    recording.EndDoc();
    TPreviewForm form(recording);
    form.SetInitialZoom(100);
    form.FirstActivation();
    QWidget *page = form.findChild<QWidget *>("PreviewPage");
    ASSERT_NE(page, nullptr);
    // Right button zooms out one step and left zooms in: 100 → 90 → 100 → 110.
    Click(page, Qt::RightButton);
    EXPECT_EQ(form.Zoom(), 90);
    Click(page, Qt::LeftButton);
    Click(page, Qt::LeftButton);
    EXPECT_EQ(form.Zoom(), 110);
    // the page at 110 % with a margin of 2.5 % of its height on either side
    const int margin = qRound(qRound(11 * 96 * 1.1) * 0.025);
    // At 110 % the height is round(1056 × 1.1) = 1162 and the margin is round(29.05) = 29; the
    // width is round(897.6) = 898, so the page widget is 898 + 58 = 956 pixels wide.
    EXPECT_EQ(page->width(), qRound(8.5 * 96 * 1.1) + 2 * margin);
}

TEST_F(PreviewTest, PagingThroughSeveralPages)
{
    // Three pages in all: the rectangle page, an ellipse page and an empty last page opened by the
    // second NewPage.
    recording.NewPage();
    recording.Ellipse(0, 0, 1, 1);
    recording.NewPage();
    recording.EndDoc();
    TPreviewForm form(recording);
    form.SetInitialZoom(50);
    form.FirstActivation();
    EXPECT_TRUE(form.NavigationVisible());
    EXPECT_EQ(form.windowTitle(), "Preview Page 1 of 3 ( 50% )");
    form.findChild<QPushButton *>("LastPageButton")->click();
    // CurrentPage counts from zero, so page 3 of 3 is 2; Next on the last page leaves it there.
    EXPECT_EQ(form.CurrentPage(), 2);
    form.findChild<QPushButton *>("NextPageButton")->click();
    EXPECT_EQ(form.CurrentPage(), 2);
    form.findChild<QPushButton *>("PrevPageButton")->click();
    EXPECT_EQ(form.windowTitle(), "Preview Page 2 of 3 ( 50% )");
    form.findChild<QPushButton *>("FirstPageButton")->click();
    EXPECT_EQ(form.CurrentPage(), 0);
}

TEST_F(PreviewTest, TheRecordedPageIsDrawnAtTheZoom)
{
    recording.EndDoc();
    TPreviewForm form(recording);
    form.SetInitialZoom(50);
    form.FirstActivation();
    QWidget *page = form.findChild<QWidget *>("PreviewPage");
    // grab renders the page widget into an image without showing it on screen.
    const QImage image = page->grab().toImage();
    // at 50 % an inch is 48 pixels; the page starts after a margin of 2.5 % of its height
    const int m = qRound(11 * 48 * 0.025);
    // The margin m is round(13.2) = 13. m+72 is 1.5 inches, inside the rectangle; m+24 is 0.5
    // inch, before it; x = m+120 is 2.5 inches, past its right edge.
    EXPECT_EQ(image.pixelColor(m + 72, m + 72), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(m + 24, m + 24), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(m + 120, m + 72), QColor(Qt::white));
}

TEST_F(PreviewTest, ThePointerOverThePageIsTheMagnifier)
{
    recording.EndDoc();
    TPreviewForm form(recording);
    form.SetInitialZoom(100);
    form.FirstActivation();
    const QImage lens = MagnifyCursor().pixmap().toImage();
    ASSERT_EQ(lens.size(), QSize(32, 32));
    // drawn by us: an outlined lens whose centre is the hot spot, and a handle towards the lower right
    EXPECT_EQ(MagnifyCursor().hotSpot(), QPoint(12, 12));
    EXPECT_EQ(lens.pixelColor(12, 3).alpha(), 255);     // the rim
    EXPECT_GT(lens.pixelColor(12, 12).lightness(), 200); // the glass
    EXPECT_EQ(lens.pixelColor(27, 27).alpha(), 255);    // the handle
    EXPECT_EQ(lens.pixelColor(28, 4).alpha(), 0);       // nothing beside it
    // Both the page widget and the scroll area's viewport around it must carry the same bitmap
    // cursor, pixmap and hot spot.
    for (QWidget *w : {form.findChild<QWidget *>("PreviewPage"), form.findChild<QScrollArea *>("ScrollBox")->viewport()}) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(w->cursor().pixmap().toImage(), lens);
        EXPECT_EQ(w->cursor().hotSpot(), QPoint(12, 12));
    }
}
