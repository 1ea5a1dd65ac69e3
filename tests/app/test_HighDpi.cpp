// High-resolution drawing: render --scale, the panel at device pixel ratios 1.5 and 2, and files and prints that do
// not depend on the ratio the design was shown at.
#include "files/LabelFile.h"
#include "imaging/Dib.h"
#include "objects/Kimage.h"
#include "objects/Klines.h"
#include "objects/Klshapes.h"
#include "objects/Kplabel.h"
#include "platform/Fonts.h"
#include "printing/PrintJob.h"
#include "surface/Kqmpanel32.h"

#include <QImage>
#include <QTemporaryDir>

#include "app/RunProgram.h"

#include <gtest/gtest.h>

using namespace qm;

namespace {

// 80 × 60 pixels of a one-pixel black and white checkerboard: shown in a 40 × 30 box, only a finer screen
// shows every square.
QByteArray Checkerboard()
{
    QImage img(80, 60, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return WriteDibFile(img);
}

// Pixels of two images of one size that differ within a rectangle (in the images' pixels).
int Differences(const QImage &a, const QImage &b, const QRect &r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return n;
}

// 2 × 2 blocks (at even coordinates) within a rectangle whose four pixels are not all alike.
int MixedBlocks(const QImage &img, const QRect &r)
{
    int n = 0;
    for (int y = r.top() & ~1; y + 1 <= r.bottom(); y += 2)
        for (int x = r.left() & ~1; x + 1 <= r.right(); x += 2) {
            const QRgb p = img.pixel(x, y) & 0xFFFFFF;
            n += (img.pixel(x + 1, y) & 0xFFFFFF) != p || (img.pixel(x, y + 1) & 0xFFFFFF) != p
                 || (img.pixel(x + 1, y + 1) & 0xFFFFFF) != p;
        }
    return n;
}

// Pixels within a rectangle that are neither white nor black: the grey edges of smooth text.
int GreyPixels(const QImage &img, const QRect &r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y) & 0xFFFFFF;
            n += p != 0xFFFFFF && p != 0;
        }
    return n;
}

QRect Scaled(const TRect &r, int s)
{
    return QRect(r.Left * s, r.Top * s, r.width() * s, r.height() * s);
}

// The PDF without its creation date, the one thing two prints of one design made at different times differ in.
QByteArray WithoutDates(QByteArray pdf)
{
    for (const QByteArray key : {QByteArray("/CreationDate"), QByteArray("/ModDate")}) {
        for (qsizetype at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + 1)) {
            const qsizetype end = pdf.indexOf(')', at);
            if (end > at)
                pdf.remove(at, end + 1 - at);
        }
    }
    return pdf;
}

class HighDpiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenPPI(96);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { SetScreenPPI(0); }

    // A 2.625 × 1 inch design: a line of text, an ellipse, a fine picture, and one-pixel lines (level, sloping and
    // a rectangle's outline).
    QString SaveDesign()
    {
        QWidget form;
        TKQuillmarkPanel32 panel(&form, &form);
        panel.resize(254, 96);
        auto *text = new TKPLabel(&form);
        text->BuildPopupMenu();
        text->Font()->SetName(QStringLiteral("Arial"));
        text->Font()->SetSize(16);
        panel.PlaceNewObject(text, textBox);
        text->SetCaption(QStringLiteral("Quillmark"));
        auto *ellipse = new TKLabelShapes(&form);
        ellipse->BuildPopupMenu();
        ellipse->SetShape(TKLabelShapes::stEllipse);
        panel.PlaceNewObject(ellipse, ellipseBox);
        auto *image = new TKImage(&form);
        image->BuildPopupMenu();
        panel.PlaceNewObject(image, imageBox);
        image->Picture()->SetBitmap(Checkerboard());
        auto *level = new TKLineShape(&form);
        level->BuildPopupMenu();
        level->SetLineStyle(TKLineShape::stHorizontal);
        panel.PlaceNewObject(level, levelBox);
        auto *sloping = new TKLineShape(&form);
        sloping->BuildPopupMenu();
        sloping->SetLineStyle(TKLineShape::stAngleSlopingDown);
        panel.PlaceNewObject(sloping, slopingBox);
        auto *rectangle = new TKLabelShapes(&form);
        rectangle->BuildPopupMenu();
        panel.PlaceNewObject(rectangle, rectangleBox);
        int n = 0;
        for (auto *o : panel.Objects())
            o->setObjectName(QStringLiteral("Component%1").arg(n++));
        textBox = text->BoundsRect(); // the text box fits its text
        const QString name = dir.filePath(QStringLiteral("hidpi.QM"));
        TKLabelObjectFiler().SaveLabelFile(panel, name, MainWindowLayout(DefaultLayout()));
        return name;
    }

    QImage Render(const QString &design, const QString &scale)
    {
        const QString png = dir.filePath(QStringLiteral("render-%1.png").arg(scale));
        const Outcome run = RunProgram(QStringLiteral(QM_BINARY),
                                       {QStringLiteral("render"), design, QStringLiteral("-o"), png,
                                        QStringLiteral("--scale"), scale});
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        return QImage(png).convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir dir;
    TRect textBox{6, 6, 130, 40};
    TRect ellipseBox{140, 6, 200, 46};
    TRect imageBox{206, 6, 246, 36};
    TRect levelBox{6, 52, 126, 53};
    TRect slopingBox{140, 52, 200, 88};
    TRect rectangleBox{6, 60, 126, 88};
};

} // namespace

TEST_F(HighDpiTest, RenderAtScale2DrawsTextCurvesAndPicturesFinerAndOnePixelLinesAsBlocks)
{
    const QString design = SaveDesign();
    const QImage one = Render(design, QStringLiteral("1"));
    const QImage two = Render(design, QStringLiteral("2"));
    ASSERT_EQ(one.size(), QSize(254, 96));
    ASSERT_EQ(two.size(), QSize(508, 192));
    const QImage enlarged = one.scaled(two.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);

    // text: the letters' edges fall between the 2 × 2 blocks, and the smoothing is at the finer resolution
    const QRect text = Scaled(textBox, 2);
    EXPECT_GT(GreyPixels(one, Scaled(textBox, 1)), 20); // smooth text at scale 1 too
    EXPECT_GT(MixedBlocks(two, text), 100) << "the text is the scale-1 text enlarged";
    EXPECT_EQ(MixedBlocks(enlarged, text), 0);
    EXPECT_GT(Differences(two, enlarged, text), 300);
    EXPECT_GT(GreyPixels(two, text), 100);
    // the ellipse's curve steps by device pixels
    const QRect ellipse = Scaled(ellipseBox, 2);
    EXPECT_GT(MixedBlocks(two, ellipse), 20);
    EXPECT_GT(Differences(two, enlarged, ellipse), 20);
    // the picture shows every square of its checkerboard, which one pixel per square cannot
    const QRect image = Scaled(imageBox, 2).adjusted(2, 2, -2, -2);
    EXPECT_EQ(MixedBlocks(enlarged, image), 0);
    EXPECT_GT(MixedBlocks(two, image), image.width() * image.height() / 4 - 10);

    // one-pixel lines are one panel pixel wide, exactly where they were: 2 × 2 blocks
    for (const TRect &box : {levelBox, slopingBox, rectangleBox}) {
        const QRect r = Scaled(box, 2);
        EXPECT_EQ(Differences(two, enlarged, r), 0) << r.x() << "," << r.y();
        QImage blank(two.size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        EXPECT_GT(Differences(two, blank, r), 0) << r.x() << "," << r.y(); // something is drawn there
    }
}

TEST_F(HighDpiTest, RenderTakesScalesFrom1To4AndRefusesOthers)
{
    const QString design = SaveDesign();
    const QString png = dir.filePath(QStringLiteral("out.png"));
    struct Case {
        const char *scale;
        int exitCode;
        QSize size;
    };
    const Case cases[] = {
        {"1.5", 0, QSize(381, 144)}, {"4", 0, QSize(1016, 384)}, {"1", 0, QSize(254, 96)},
        {"0.5", 2, {}}, {"4.5", 2, {}}, {"0", 2, {}}, {"-2", 2, {}}, {"two", 2, {}}, {"nan", 2, {}}, {"", 2, {}},
    };
    for (const Case &c : cases) {
        QFile::remove(png);
        const Outcome run = RunProgram(QStringLiteral(QM_BINARY), {QStringLiteral("render"), design, QStringLiteral("-o"),
                                                                   png, QStringLiteral("--scale"), QString::fromLatin1(c.scale)});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.scale << ": " << run.err.constData();
        if (c.exitCode == 0) {
            const QImage image(png);
            EXPECT_EQ(image.size(), c.size) << c.scale;
            // the picture says its resolution: 96 pixels per inch times the scale
            EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 96 * QString::fromLatin1(c.scale).toDouble(), 0.5) << c.scale;
        } else {
            EXPECT_TRUE(run.err.contains("the scale is a number from 1 to 4")) << c.scale << ": " << run.err.constData();
            EXPECT_FALSE(QFile::exists(png)) << c.scale;
        }
    }
    const Outcome help = RunProgram(QStringLiteral(QM_BINARY), {QStringLiteral("render"), QStringLiteral("--help")});
    EXPECT_TRUE(help.out.contains("[--scale S]")) << help.out.constData();
}

TEST_F(HighDpiTest, ADesignShownAtAnyRatioKeepsItsBoundsAndSavesAndPrintsTheSame)
{
    const QString design = SaveDesign();
    QList<TRect> firstBounds;
    QByteArray firstFile, firstPdf;
    for (const qreal ratio : {1.0, 2.0, 1.5}) {
        QWidget form;
        TKQuillmarkPanel32 panel(&form, &form);
        TLabelLayout layout;
        TKLabelObjectFiler().LoadLabelFile(&form, panel, design, layout);
        panel.resize(254, 96);
        // shown at the ratio, selected, its text edited and fitted again while shown
        for (auto *o : panel.Objects())
            panel.AddToSelection(o);
        QImage image;
        panel.Render(image, ratio);
        auto *text = qobject_cast<TKPLabel *>(panel.Objects().constFirst());
        ASSERT_NE(text, nullptr);
        text->SetCaption(QStringLiteral("Quillmark labels"));
        panel.Render(image, ratio);
        EXPECT_EQ(image.size(), QSize(qCeil(254 * ratio), qCeil(96 * ratio))) << ratio;
        EXPECT_EQ(image.devicePixelRatio(), ratio);

        QList<TRect> bounds;
        for (const auto *o : panel.Objects())
            bounds << o->BoundsRect();
        const QString saved = dir.filePath(QStringLiteral("saved-%1.QM").arg(ratio));
        TKLabelObjectFiler().SaveLabelFile(panel, saved, layout);
        const QString pdf = dir.filePath(QStringLiteral("printed-%1.pdf").arg(ratio));
        TPrintJob job;
        job.Input = saved;
        job.Output = pdf;
        QString error;
        ASSERT_TRUE(PrintLabelFile(job, &error)) << error.toStdString();
        if (ratio == 1.0) {
            firstBounds = bounds;
            firstFile = Bytes(saved);
            firstPdf = WithoutDates(Bytes(pdf));
            ASSERT_FALSE(firstFile.isEmpty());
            ASSERT_TRUE(firstPdf.startsWith("%PDF-"));
            continue;
        }
        EXPECT_EQ(bounds, firstBounds) << ratio;
        EXPECT_TRUE(Bytes(saved) == firstFile) << ratio;
        EXPECT_TRUE(WithoutDates(Bytes(pdf)) == firstPdf) << ratio;
    }
}
