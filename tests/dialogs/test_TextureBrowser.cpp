// Tests of the texture browsers: caption and filter, the shipped textures and the other kinds loading into the
// sample, a damaged file refused, and the SuperText browser's own sample.
#include "dialogs/Kbimageb.h"
#include "dialogs/kstpropGetTexture.h"

#include "MessageRecorder.h"
#include "imaging/Dib.h"
#include "objects/Ksshape.h"
#include "objects/ksstext.h"
#include "platform/Fonts.h"
#include "platform/Home.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace qm {
namespace {

// Writes the bytes to a file of that name in the folder and returns the full path; the open result
// is not checked here, so a failure shows up only in what the browser then loads.
QString Write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QByteArray Fixture(const char *name)
{
    QFile f(QStringLiteral(QM_TEST_DATA "/imaging/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A one-image icon file of 32-bit pixels, all of one colour, with an empty mask.
QByteArray IconFile(int size, QRgb color)
{
    QByteArray out;
    // Both helpers write little-endian, low byte first; u32 writes its low half first, so 22
    // becomes the bytes 16 00 00 00.
    auto u16 = [&out](quint16 v) { out.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) { u16(quint16(v & 0xFFFF)); u16(quint16(v >> 16)); };
    // The mask has one bit per pixel and each row is padded to four bytes: size 16 gives (16 + 31)
    // / 32 = 1, so 4 bytes per row.
    const int maskRow = ((size + 31) / 32) * 4;
    // The 40-byte info header, four bytes per pixel and the mask: for size 16, 40 + 1024 + 64 =
    // 1128 bytes.
    const quint32 imageBytes = 40 + size * size * 4 + maskRow * size;
    u16(0); u16(1); u16(1);                                    // icon directory: one image
    // Width and height each take a single byte, so size must be below 256; the colour count and
    // reserved byte are 0.
    out.append(char(size)).append(char(size)).append(char(0)).append(char(0));
    // Planes, bit count, image size, then offset 22, which is the 6-byte directory plus one
    // 16-byte entry, so the image follows directly.
    u16(1); u16(32); u32(imageBytes); u32(22);
    u32(40); u32(size); u32(size * 2); u16(1); u16(32); u32(0); // info header, height doubled for the mask
    u32(size * size * 4); u32(0); u32(0); u32(0); u32(0);
    for (int i = 0; i < size * size; ++i)
        u32(color);
    out.append(QByteArray(maskRow * size, '\0'));
    return out;
}

class TextureBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed 96 pixels per inch keeps sizes such as the sample's width of 96 the same on any
        // screen.
        SetScreenPPI(96);
        Messages::Install(&messages);
    }
    void TearDown() override { Messages::Install(nullptr); }
    RecordingMessages messages;
    QTemporaryDir dir;
};

TEST_F(TextureBrowserTest, CaptionHelpAndTheFourTextureKinds)
{
    TKBrushImageBrowser browser;
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("Load Texture Image"));
    EXPECT_EQ(browser.HelpTopic(), 40012);
    EXPECT_EQ(browser.FileListBox1()->objectName(), QStringLiteral("FileListBox1"));
    const QString filter = TTextureBrowser::FileFilter();
    // contains() is case-sensitive here, so the filter is checked for the upper-case patterns it
    // offers and against WMF, JPEG and PNG patterns in either case.
    for (const char *pattern : {"*.BMP", "*.JPG", "*.JIF", "*.ICO"})
        EXPECT_TRUE(filter.contains(QLatin1String(pattern))) << pattern;
    for (const char *pattern : {"*.WMF", "*.JPEG", "*.PNG", "*.png"})
        EXPECT_FALSE(filter.contains(QLatin1String(pattern))) << pattern;
    EXPECT_EQ(browser.Sample().Left(), 10);
    EXPECT_EQ(browser.Sample().Width(), 96);
    EXPECT_EQ(browser.ScrollBox1()->widget(), browser.SampleView());
}

TEST_F(TextureBrowserTest, TheShippedTexturesLoadIntoTheSample)
{
    const QDir shipped(DataFile(QStringLiteral("bmbrush")));
    // Both cases are listed so that the shipped bitmaps are found whatever case their extension
    // has.
    const QStringList files = shipped.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.BMP")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << shipped.path().toStdString();
    TKBrushImageBrowser browser;
    for (const QString &name : files) {
        const QString path = shipped.filePath(name);
        // Each shipped bitmap must fill the sample with an image the same size as ReadDibFile
        // reads from its bytes, and FileName becomes its absolute path.
        browser.FileSelected(path);
        ASSERT_FALSE(browser.Sample().Image()->IsEmpty()) << name.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QImage expected = ReadDibFile(f.readAll());
        ASSERT_FALSE(expected.isNull()) << name.toStdString();
        EXPECT_EQ(browser.Sample().Texture().size(), expected.size()) << name.toStdString();
        EXPECT_EQ(browser.FileName(), QFileInfo(path).absoluteFilePath());
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(TextureBrowserTest, IconsAndJpegsBecomeBitmapsAndOtherFilesChangeNothing)
{
    TKBrushImageBrowser browser;
    // A 16 by 16 icon filled with 0xFF0000FF; the sample's pixel (3, 3) must read as pure blue.
    browser.FileSelected(Write(dir, QStringLiteral("dots.ico"), IconFile(16, 0xFF0000FF)));
    ASSERT_FALSE(browser.Sample().Image()->IsEmpty());
    EXPECT_EQ(browser.Sample().Texture().size(), QSize(16, 16));
    EXPECT_EQ(QColor(browser.Sample().Texture().pixel(3, 3)), QColor(0, 0, 255));

    // JPEG bytes under the .JIF extension load like the same bytes named .jpg, giving a texture of
    // the same size.
    const QString jif = Write(dir, QStringLiteral("photo.JIF"), Fixture("photo.jpg"));
    browser.FileSelected(jif);
    ASSERT_FALSE(browser.Sample().Image()->IsEmpty());
    const QImage photo = browser.Sample().Texture();
    browser.FileSelected(Write(dir, QStringLiteral("photo.jpg"), Fixture("photo.jpg")));
    EXPECT_EQ(browser.Sample().Texture().size(), photo.size());

    // a kind the browser does not offer, and a folder: the sample keeps its texture
    browser.FileSelected(Write(dir, QStringLiteral("drawing.wmf"), QByteArray("not a texture")));
    browser.FileSelected(dir.path());
    EXPECT_FALSE(browser.Sample().Image()->IsEmpty());
    EXPECT_EQ(browser.FileName(), QFileInfo(dir.filePath(QStringLiteral("photo.jpg"))).absoluteFilePath());
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(TextureBrowserTest, ADamagedFileEmptiesTheSampleAndADamagedBitmapSaysSo)
{
    QImage green(8, 8, QImage::Format_RGB32);
    green.fill(Qt::green);
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList messages;
    };
    // The two damaged bitmaps report "Error loading file!", while the cut JPEG and the icon of
    // junk bytes empty the sample without a message.
    const Case cases[] = {
        {"bad.bmp", QByteArray("BM damaged beyond any repair at all"), {QStringLiteral("Error loading file!")}},
        {"cut.BMP", WriteDibFile(green).left(60), {QStringLiteral("Error loading file!")}},
        {"cut.jpg", Fixture("truncated.jpg"), {}},
        {"bad.ico", QByteArray(40, '\x7f'), {}},
    };
    for (const Case &c : cases) {
        // A fresh browser for each case loads a good 8 by 8 bitmap first, so emptying the sample
        // can be seen, and the messages are cleared after it so only the damaged file's messages
        // are compared.
        TSuperTextBrushImageBrowser browser;
        browser.FileSelected(Write(dir, QStringLiteral("good.bmp"), WriteDibFile(green)));
        ASSERT_FALSE(browser.Sample().Image()->IsEmpty());
        messages.texts.clear();
        browser.FileSelected(Write(dir, QLatin1String(c.name), c.bytes));
        EXPECT_TRUE(browser.Sample().Image()->IsEmpty()) << c.name;
        EXPECT_EQ(messages.texts, c.messages) << c.name;
    }
}

TEST_F(TextureBrowserTest, TheSuperTextSampleIsTextInTimesNewRomanFilledWithTheTexture)
{
    TSuperTextBrushImageBrowser browser;
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("Load Texture Image"));
    EXPECT_EQ(browser.HelpTopic(), 40012);
    EXPECT_EQ(browser.Sample().Caption(), QStringLiteral("Text"));
    EXPECT_EQ(browser.Sample().Font()->Name(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(browser.Sample().Font()->Height(), -64);
    EXPECT_EQ(browser.Sample().SurfaceType(), TSuperShape::stBrushImage);
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    browser.FileSelected(Write(dir, QStringLiteral("red.bmp"), WriteDibFile(red)));
    EXPECT_EQ(browser.Sample().Texture().size(), QSize(8, 8));
}

TEST_F(TextureBrowserTest, SelectingAFileOpensItsFolder)
{
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString path = Write(dir, QStringLiteral("red.bmp"), WriteDibFile(red));
    const QString before = QDir::currentPath();
    TKBrushImageBrowser browser;
    // The canonical paths are compared because the temporary folder may be reached through a link,
    // and the working directory is restored so later tests do not run from a folder deleted with
    // the fixture.
    browser.SelectFile(path);
    EXPECT_EQ(QDir(browser.FileListBox1()->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(browser.FileName(), QFileInfo(path).absoluteFilePath());
    EXPECT_FALSE(browser.Sample().Image()->IsEmpty());
    QDir::setCurrent(before);
}

} // namespace
} // namespace qm
