// Tests of the report engine: the pen width rule, status text, recording and replay, and PDF output.
#include "printing/PainterReport.h"
#include "printing/RecordedReport.h"

#include "PrintFixture.h"
#include "objects/Klshapes.h"
#include "objects/Kplabel.h"
#include "platform/RecordingCanvas.h"
#include "platform/Rounding.h"
#include "printing/Printlbl.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace qm;

// A negative width is hundredths of an inch, scaled by dpi and by the zoom percentage, rounded,
// and held to at least one dot. Zero and positive widths pass through as dots. For example, -10 at
// 96 dpi and 200 % gives 0.1 × 96 × 2 = 19.2, so 19. -5 at 96 dpi and 10 % gives 0.48, which
// rounds to 0, so it is raised to 1.
TEST(ReportPen, NegativeWidthsAreHundredthsOfAnInch)
{
    // width is the pen width as a report takes it, zoom is a percentage, and dots is the expected
    // device width.
    struct Case {
        int width;
        double dpi, zoom;
        int dots;
    };
    const Case cases[] = {
        {-1, 300, 100, 3},  {-1, 96, 100, 1},  {-1, 40, 100, 1},   {0, 600, 100, 0},  {2, 600, 100, 2},
        {-3, 96, 100, 3},   {-3, 600, 100, 18}, {-10, 96, 50, 5},  {-10, 96, 200, 19}, {-5, 96, 10, 1},
    };
    // The streamed width and dpi identify a failing case.
    for (const Case &c : cases)
        EXPECT_EQ(ReportPenDots(c.width, c.dpi, 100, c.zoom), c.dots) << c.width << " at " << c.dpi << " dpi";
}

// Shape pens hold screen pixels. At 96 pixels per inch, 3 pixels are 3.125 hundredths of an inch,
// which the recorded call carries as -3 in its third argument, the SetPen width.
TEST(ReportPen, AThreePixelShapePenPrintsThreeHundredths)
{
    // The pixel-to-inch conversion reads the screen resolution, which is global state, so it is
    // pinned before the shape prints.
    SetScreenPPI(96);
    TKLabelShapes shape;
    shape.Pen()->SetWidth(3);
    RecordedReport report;
    report.BeginDoc();
    shape.PrintOn(report, 0, 0);
    const QVector<ReportCall> pens = report.Calls(0, "SetPen");
    ASSERT_EQ(pens.size(), 1);
    EXPECT_EQ(pens[0].Args[2], -3);
}

TEST(ReportStatus, PlaceholdersExpand)
{
    const QStringList lines{"first", "second"};
    EXPECT_EQ(ExpandStatusFormat("Printing Page %p\r%0\r%1", 7, lines), "Printing Page 7\rfirst\rsecond");
    // %% gives one percent sign, and %9 has no line, so it expands to nothing and leaves two
    // spaces. An unknown %x or a lone trailing % stays as written.
    EXPECT_EQ(ExpandStatusFormat("100%% done %9 %x %", 1, lines), "100% done  %x %");
    RecordedReport report;
    report.BeginDoc();
    // BeginDoc opens page 1 and NewPage moves to page 2, which %p then reports.
    report.NewPage();
    report.SetStatusFormat("\rPreview Stopped at page %p!");
    EXPECT_EQ(report.StatusString(), "\rPreview Stopped at page 2!");
}

TEST(PainterReport, InchesBecomeDotsFromThePrintableCorner)
{
    QImage image(850, 1100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterReport report;
    // Attach takes the horizontal and vertical dots per inch and the printable corner's offset in
    // inches. A dot is (inches − offset) × dpi, so x 1 gives (1 − 0.25) × 100 = 75, and y 1.5
    // gives (1.5 − 0.5) × 100 = 100.
    report.Attach(&painter, 100, 100, 0.25, 0.5);
    EXPECT_EQ(report.DotRect({1.0, 1.0, 2.0, 1.5}), (TRect{75, 50, 175, 100}));
    // -2 hundredths of an inch at 100 dpi is 2 dots.
    report.SetPen(clBlack, psSolid, -2, pmCopy);
    EXPECT_EQ(report.DeviceCanvas().Pen().Width, 2);
    // 36 points is half an inch, which is 50 dots at 100 dpi; the height is kept negated.
    report.SetFontName("Arial", 36);
    EXPECT_EQ(report.DeviceCanvas().Font().Height, -50);
    CanvasFont screenFont;
    screenFont.Height = -48; // 36 points at 96 pixels per inch
    // A screen font is rescaled from screen pixels to device dots: 48 pixels at 96 per inch is
    // half an inch, again 50 dots.
    report.SetFont(screenFont);
    EXPECT_EQ(report.DeviceCanvas().Font().Height, -50);
    // Clips stack. PopClip drops only the latest one, the ellipse, which leaves the rectangle.
    report.PushClipRect({1, 1, 2, 2});
    report.PushClipEllipse({1, 1, 3, 3});
    EXPECT_EQ(report.ClipDepth(), 2);
    report.PopClip();
    EXPECT_EQ(report.ClipDepth(), 1);
    report.SetBrush(clBlack, bsSolid);
    // A clear pen leaves only the brush, so the fill shows exactly the clip's area.
    report.SetPen(clBlack, psClear, 0, pmCopy);
    // SelectClip applies the stacked clip to the painter, so the page-sized rectangle drawn after
    // it is cut to the clip.
    report.SelectClip();
    report.Rectangle(0, 0, 8.5, 11);
    painter.end();
    // the clip (1, 1)-(2, 2) inches lies at dots (75, 50)-(175, 150)
    EXPECT_EQ(image.pixelColor(80, 60), QColor(Qt::black));
    // To the right of the clip, and above it in the next check, the page stays white.
    EXPECT_EQ(image.pixelColor(180, 60), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(80, 40), QColor(Qt::white));
}

TEST(RecordedReport, ReplaysAPageOntoAnotherReportAtItsResolution)
{
    SetScreenPPI(96);
    RecordedReport recorded;
    recorded.BeginDoc();
    recorded.SetBrush(clBlack, bsSolid);
    recorded.SetPen(clBlack, psClear, 0, pmCopy);
    // At the target's 50 dots per inch and with no corner offset, this one-inch square lands on
    // dots 50 to 100.
    recorded.Rectangle(1, 1, 2, 2);
    recorded.FillDotRect({0, 0, 48, 48}); // half an inch square at 96 dots per inch
    // The ellipse goes to the second page, index 1, so playing only page 0 never draws it.
    recorded.NewPage();
    recorded.Ellipse(0, 0, 1, 1);
    recorded.EndDoc();
    ASSERT_EQ(recorded.PageCount(), 2);
    EXPECT_EQ(recorded.Calls(1, "Ellipse").size(), 1);

    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterReport target;
    // No offsets are given, so inches map from the image's own corner.
    target.Attach(&painter, 50, 50);
    // Recorded inches are redrawn at the target's resolution, and recorded dots are rescaled from
    // 96 to 50 per inch, so 48 dots become 25.
    recorded.PlayPage(0, target);
    painter.end();
    EXPECT_EQ(image.pixelColor(60, 60), QColor(Qt::black)); // the rectangle at 50 dots per inch
    EXPECT_EQ(image.pixelColor(110, 60), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::black)); // the dot rectangle, scaled to 25 dots
    EXPECT_EQ(image.pixelColor(30, 20), QColor(Qt::white));
}

TEST(RecordedReport, APageReplaysOntoTheRecordingItself)
{
    // the page being played is the one the target appends to
    RecordedReport recorded;
    recorded.BeginDoc();
    for (int i = 0; i < 40; ++i)
        recorded.Ellipse(i, i, i + 1, i + 1);
    // Playing page 0 onto itself appends to page 0 while reading it. Only the 40 calls present at
    // the start are replayed, so the page ends with 80 calls and ellipse 79 repeats ellipse 39.
    recorded.PlayPage(0, recorded);
    recorded.EndDoc();
    const auto ellipses = recorded.Calls(0, "Ellipse");
    ASSERT_EQ(ellipses.size(), 80);
    EXPECT_EQ(ellipses[79].Args, ellipses[39].Args);
}

TEST(RecordedReport, DeviceCanvasDrawingKeepsItsPlaceAmongReportCalls)
{
    RecordedReport recorded;
    recorded.BeginDoc();
    recorded.Rectangle(0, 0, 1, 1);
    // Device canvas drawing is captured as a "Canvas" entry holding a picture, placed where it
    // happened among the report calls. The later TextOut starts a second entry because BeginPath
    // came between the two.
    recorded.DeviceCanvas().Rectangle(0, 0, 10, 10);
    recorded.BeginPath();
    recorded.DeviceCanvas().TextOut(0, 0, "A");
    recorded.EndPath();
    recorded.StrokePath();
    recorded.Ellipse(0, 0, 1, 1);
    recorded.EndDoc();
    const QVector<ReportCall> &page = recorded.Page(0);
    QStringList ops;
    for (const ReportCall &c : page)
        ops << c.Op;
    EXPECT_EQ(ops, (QStringList{"Rectangle", "Canvas", "BeginPath", "Canvas", "EndPath", "StrokePath", "Ellipse"}));
    // Entry 3 is the second canvas entry, the one that holds the TextOut.
    ASSERT_TRUE(page[3].Picture);
    EXPECT_EQ(page[3].Picture->calls("TextOut").size(), 1);
}

TEST(RecordedReport, AClipPathOfPrintedTextLimitsTheCallsAfterItOnReplay)
{
    SetScreenPPI(96);
    RecordedReport recorded;
    recorded.BeginDoc();
    recorded.SetFontName("Arial", 72);
    recorded.SetTextTransparent(true);
    // Text printed between BeginPath and EndPath becomes the path. SelectClipPath then makes that
    // outline the clip for the fill.
    recorded.BeginPath();
    recorded.GotoXY(0.1, 0.1);
    recorded.Print("I");
    recorded.EndPath();
    recorded.SelectClipPath();
    recorded.SetBrush(clBlack, bsSolid);
    // 192 dots at 96 per inch is two inches, which covers the whole image, so the clip alone
    // decides what turns black.
    recorded.FillDotRect({0, 0, 192, 192});
    recorded.ClearClip();
    recorded.EndDoc();

    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterReport target;
    target.Attach(&painter, 96, 96);
    recorded.PlayPage(0, target);
    painter.end();
    // the fill shows through the letter only
    int black = 0;
    // Row 60 lies within the letter's height. More than 3 black pixels show the fill came through
    // the letter; fewer than 30 show the fill stayed clipped.
    for (int x = 0; x < 200; ++x)
        black += image.pixelColor(x, 60) == QColor(Qt::black);
    EXPECT_GT(black, 3);
    EXPECT_LT(black, 30);
    EXPECT_EQ(image.pixelColor(150, 150), QColor(Qt::white));
}

TEST_F(PrintTest, APdfCarriesTheLabelTextAndEachImageOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("labels.pdf");
    auto *label = new TKPLabel(form.get());
    panel->AddObject(label);
    label->SetBounds(10, 10, 200, 40);
    label->SetCaption("Quillmark Sheet");
    {
        // The report lives in its own block so that it is gone before the file is read back.
        PrinterReport report(pdf);
        report.BeginDoc();
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // Twenty rows half an inch apart each get the label and the same picture. One more label
        // goes on the second page, so the caption appears 21 times.
        for (int i = 0; i < 20; ++i) {
            panel->PrintObjects(report, 0.5, 0.5 + i * 0.5);
            report.StretchDrawImage({5, 0.5 + i * 0.5, 5.4, 0.9 + i * 0.5}, picture);
        }
        report.NewPage();
        panel->PrintObjects(report, 0.5, 0.5);
        report.EndDoc();
        EXPECT_FALSE(report.Aborted());
    }
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // One image object for twenty draws shows the picture is stored once and referred to again.
    // The size bound also keeps the file from carrying copies.
    EXPECT_EQ(bytes.count("/Subtype /Image"), 1);
    EXPECT_LT(bytes.size(), 60000);

    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    ASSERT_FALSE(pdftotext.isEmpty()) << "poppler-utils is needed";
    QProcess p;
    // With "-" as the output, pdftotext writes to standard output and ends each page with a form
    // feed, so two form feeds mean two pages.
    p.start(pdftotext, {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(text.count("Quillmark Sheet"), 21);
    EXPECT_EQ(text.count(QChar('\f')), 2); // two pages
}

TEST(PrinterReport, AnUnwritablePdfFailsToBegin)
{
    // The folder does not exist, so BeginDoc fails and sets a message.
    PrinterReport report("/nonexistent-folder/x/labels.pdf");
    EXPECT_FALSE(report.BeginDoc());
    EXPECT_FALSE(report.ErrorText().isEmpty());
}

TEST_F(PrintTest, ATextLabelPrintsItsFinalBoxEvenWhenItsLayoutWasStale)
{
    auto *label = new TKPLabel(form.get());
    panel->AddObject(label);
    label->SetBounds(10, 8, 150, 60); // taller than its text: the layout shrinks it
    label->SetCaption("Ship to");
    ASSERT_TRUE(label->LayoutStale());
    RecordedReport report;
    report.BeginDoc();
    // Printing brings the stale layout up to date first, so the recorded picture has the label's
    // final, shorter size.
    panel->PrintObjects(report, 1, 2);
    const QVector<ReportCall> calls = report.Calls(0, "StretchDrawMetafile");
    ASSERT_EQ(calls.size(), 1);
    ASSERT_LT(label->Height(), 60);
    EXPECT_EQ(calls[0].Picture->Height(), label->Height());
    EXPECT_EQ(calls[0].Picture->Width(), label->Width());
    // The fourth argument is the bottom edge in inches. It is the 2-inch print origin plus the
    // label's top and height in pixels, at 96 pixels per inch.
    EXPECT_DOUBLE_EQ(calls[0].Args[3], 2 + (8 + label->Height()) / 96.0);
    EXPECT_EQ(calls[0].Picture->calls("TextRect").size(), 1);
}

TEST_F(PrintTest, APreviewPageShowsTheSameTextInOneSizeAtAnyZoom)
{
    auto *label = new TKPLabel(form.get());
    panel->AddObject(label);
    label->SetBounds(10, 10, 142, 33);
    label->SetCaption("No. 0007 pc");
    RecordedReport recording;
    // Preview mode on the default sheet with every position filled is recorded once, then replayed
    // below at several zooms.
    TSheetPrinter printer(*panel, SheetGeometry(DefaultLayout(), {}), AllPositions(), 1, TPrintMode::Preview);
    printer.AfterLabel = nullptr;
    ASSERT_TRUE(printer.Run(recording));
    for (double zoom : {50.0, 75.0, 90.0, 110.0, 150.0}) {
        // the preview draws the page at the screen's resolution times the zoom
        RecordingCanvas canvas;
        PainterReport view;
        const double dpi = 96 * zoom / 100;
        view.Attach(canvas, dpi, dpi);
        recording.PlayPage(0, view);
        view.Detach();
        const QVector<CanvasCall> texts = canvas.calls("TextRect");
        // The default sheet holds 30 labels, and each gives one TextRect.
        ASSERT_EQ(texts.size(), 30) << zoom;
        // one scale for the page: the 10-point font (13 pixels) times the zoom, on every label alike
        const int expected = -static_cast<int>(Round(13 * zoom / 100));
        for (int i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i].Font.Height, expected) << "label " << i << " at " << zoom << " %";
    }
}
