// The SuperShape and SuperText example through the real program: convert keeps every byte, render draws the
// figures and their surfaces, print keeps gradients as vectors so that the only pictures in the PDF are textures.
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/RunProgram.h"

#include <gtest/gtest.h>

namespace {

const QString kExample = QStringLiteral(QM_SOURCE_DIR "/examples/supershapes.QM");

class SuperCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Whether a pixel is near a colour, channel by channel.
    static bool Near(QRgb p, int r, int g, int b, int tolerance = 24)
    {
        return std::abs(qRed(p) - r) <= tolerance && std::abs(qGreen(p) - g) <= tolerance
               && std::abs(qBlue(p) - b) <= tolerance;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(SuperCommandsTest, TheExampleConvertsByteForByteTexturesIncluded)
{
    ASSERT_TRUE(QFile::exists(kExample));
    const QString out = dir.filePath(QStringLiteral("copy.QM"));
    const Outcome run = RunProgram(QStringLiteral(QM_BINARY), {QStringLiteral("convert"), kExample, out});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(Bytes(out), Bytes(kExample));
    const QByteArray bytes = Bytes(kExample);
    for (const char *word : {"TSuperShape", "TKSuperText", "Image.Data", "kstStar", "kstDiamond", "kstTriangleUp",
                             "stGradientFill", "stBrushImage"})
        EXPECT_TRUE(bytes.contains(word)) << word;
}

TEST_F(SuperCommandsTest, RenderShowsEachFigureWithItsSurface)
{
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const Outcome run = RunProgram(QStringLiteral(QM_BINARY), {QStringLiteral("render"), kExample, QStringLiteral("-o"), png});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(384, 320));
    // the star's gradient runs from yellow at the top to orange at the bottom
    EXPECT_TRUE(Near(image.pixel(76, 120), 249, 186, 30, 12)) << Qt::hex << image.pixel(76, 120);
    EXPECT_TRUE(Near(image.pixel(76, 170), 238, 125, 13, 12)) << Qt::hex << image.pixel(76, 170);
    // the marble diamond is light grey, its shadow falls to the right; the triangle is solid green
    EXPECT_GT(qGray(image.pixel(192, 150)), 180);
    EXPECT_TRUE(Near(image.pixel(240, 150), 150, 150, 150, 12)) << Qt::hex << image.pixel(240, 150);
    EXPECT_TRUE(Near(image.pixel(310, 170), 40, 160, 80, 4)) << Qt::hex << image.pixel(310, 170);
    // the gradient title: its glyphs are blue, between them the paper shows
    int blue = 0;
    for (int x = 30; x < 370; ++x)
        blue += qBlue(image.pixel(x, 40)) > 150 && qRed(image.pixel(x, 40)) < 100;
    EXPECT_GT(blue, 60);
}

TEST_F(SuperCommandsTest, PrintKeepsGradientsAsVectorsAndTexturesAsTheirTiles)
{
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const Outcome run = RunProgram(QStringLiteral(QM_BINARY), {QStringLiteral("print"), kExample, QStringLiteral("-o"), pdf,
                                                        QStringLiteral("--positions"), QStringLiteral("1")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    ASSERT_FALSE(pdfimages.isEmpty() || pdftoppm.isEmpty()) << "pdfimages and pdftoppm (poppler-utils) are needed";

    // every picture on the page is a texture tile: paper 96 × 96, marble and wood 128 × 128
    const Outcome list = RunProgram(pdfimages, {QStringLiteral("-list"), pdf});
    ASSERT_EQ(list.exitCode, 0);
    const QStringList lines = QString::fromUtf8(list.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lines.isEmpty());
    for (const QString &line : lines) {
        const QStringList f = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        ASSERT_GE(f.size(), 5) << line.toStdString();
        const QString size = f[3] + QLatin1Char('x') + f[4];
        EXPECT_TRUE(size == QLatin1String("96x96") || size == QLatin1String("128x128")) << line.toStdString();
    }

    // the page shows the design at the label's corner (0.15625, 0.5 inches)
    const Outcome page = RunProgram(pdftoppm, {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_EQ(page.exitCode, 0);
    const QImage image(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(image.isNull());
    const int x0 = 15, y0 = 48;
    EXPECT_TRUE(Near(image.pixel(x0 + 76, y0 + 120), 249, 186, 30, 24)) << Qt::hex << image.pixel(x0 + 76, y0 + 120);
    EXPECT_TRUE(Near(image.pixel(x0 + 76, y0 + 170), 238, 125, 13, 24)) << Qt::hex << image.pixel(x0 + 76, y0 + 170);
    EXPECT_TRUE(Near(image.pixel(x0 + 310, y0 + 170), 40, 160, 80, 12)) << Qt::hex << image.pixel(x0 + 310, y0 + 170);
    int blue = 0;
    for (int x = 30; x < 370; ++x)
        blue += qBlue(image.pixel(x0 + x, y0 + 40)) > 150 && qRed(image.pixel(x0 + x, y0 + 40)) < 100;
    EXPECT_GT(blue, 60);
}
