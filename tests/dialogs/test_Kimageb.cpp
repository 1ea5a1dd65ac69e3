// Tests of TKImageBrowser: captions, the exclusive sizing ticks, previews and the messages and silences of loading.
#include "dialogs/Kimageb.h"

#include "MessageRecorder.h"
#include "imaging/Dib.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qm {
namespace {

// Writes the bytes to a file named name in the temporary directory and returns the file's full
// path. The file is closed when f goes out of scope, before the path is used.
QString Write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Reads a shared image fixture from the test data folder. If the file cannot be opened, it yields
// an empty byte array instead of failing here.
QByteArray Fixture(const char *name)
{
    QFile f(QStringLiteral(QM_TEST_DATA "/imaging/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a recording message sink and its own temporary folder. Anything the browser
// reports lands in messages.texts, and the sink is removed again after the test.
class ImageBrowser : public ::testing::Test {
protected:
    void SetUp() override { Messages::Install(&messages); }
    void TearDown() override { Messages::Install(nullptr); }
    RecordingMessages messages;
    QTemporaryDir dir;
};

TEST_F(ImageBrowser, CaptionControlsAndFilter)
{
    TKImageBrowser browser;
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("Load Image File "));
    EXPECT_EQ(browser.HelpTopic(), 40003);
    EXPECT_EQ(browser.CBStretch()->objectName(), QStringLiteral("CBStretch"));
    EXPECT_EQ(browser.CBStretch()->text(), QStringLiteral("Stretch"));
    EXPECT_EQ(browser.CBStretch()->toolTip(), QStringLiteral("Stretch image to max display size"));
    EXPECT_EQ(browser.CBAutoSize()->text(), QStringLiteral("AutoSize"));
    EXPECT_EQ(browser.CBAutoSize()->toolTip(), QStringLiteral("AutoSize TImage"));
    EXPECT_EQ(browser.FileListBox1()->objectName(), QStringLiteral("FileListBox1"));
    EXPECT_EQ(browser.Image1()->objectName(), QStringLiteral("Image1"));
    // The patterns are checked with the letter case the filter must contain: upper case for all
    // except *.png.
    for (const char *pattern : {"*.BMP", "*.JPG", "*.JIF", "*.JPEG", "*.WMF", "*.ICO", "*.png"})
        EXPECT_TRUE(TKImageBrowser::FileFilter().contains(QLatin1String(pattern))) << pattern;
}

// The test starts with Stretch on and AutoSize off. Ticking AutoSize clears Stretch, ticking
// Stretch clears AutoSize, and unticking Stretch leaves both off.
TEST_F(ImageBrowser, TheTwoTicksExcludeEachOtherButMayBothBeOff)
{
    TKImageBrowser browser;
    browser.SetStretch(true);
    browser.SetAutoSize(false);
    browser.CBAutoSize()->click();
    EXPECT_TRUE(browser.AutoSize());
    EXPECT_FALSE(browser.Stretch());
    browser.CBStretch()->click();
    EXPECT_TRUE(browser.Stretch());
    EXPECT_FALSE(browser.AutoSize());
    browser.CBStretch()->click();
    EXPECT_FALSE(browser.Stretch());
    EXPECT_FALSE(browser.AutoSize());
}

TEST_F(ImageBrowser, FilesTurnIntoPicturesAndDamagedOnesEmptyThePreview)
{
    TKImageBrowser browser;
    QImage rgb(12, 9, QImage::Format_RGB32);
    rgb.fill(Qt::green);
    // WriteDibFile turns the image into BMP bytes, so the preview must become a Bitmap picture.
    browser.FileSelected(Write(dir, QStringLiteral("good.bmp"), WriteDibFile(rgb)));
    EXPECT_EQ(browser.Picture().Kind(), TPicture::GraphicKind::Bitmap);
    browser.FileSelected(Write(dir, QStringLiteral("photo.jpg"), Fixture("photo.jpg")));
    ASSERT_EQ(browser.Picture().Kind(), TPicture::GraphicKind::Bitmap);
    // A JPEG also ends as a Bitmap picture, but stored in an 8-bit palette format.
    EXPECT_EQ(browser.Picture().Graphic().Bitmap.format(), QImage::Format_Indexed8); // 256 colours, dithered
    EXPECT_TRUE(messages.texts.isEmpty());

    // a damaged JPEG: empty preview, no message
    browser.FileSelected(Write(dir, QStringLiteral("cut.JPG"), Fixture("truncated.jpg")));
    EXPECT_TRUE(browser.Picture().IsEmpty());
    EXPECT_TRUE(messages.texts.isEmpty());

    // another extension changes nothing
    browser.FileSelected(Write(dir, QStringLiteral("good2.bmp"), WriteDibFile(rgb)));
    // A good BMP is loaded first, so a preview that stays non-empty shows that the .txt file was
    // ignored rather than cleared.
    browser.FileSelected(Write(dir, QStringLiteral("notes.txt"), "words"));
    EXPECT_FALSE(browser.Picture().IsEmpty());

    // a damaged BMP and a damaged WMF: "Error loading file!" and an empty preview
    for (const char *name : {"bad.bmp", "bad.WMF"}) {
        messages.texts.clear();
        browser.FileSelected(Write(dir, QLatin1String(name), QByteArray("damaged beyond any repair at all")));
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Error loading file!")}) << name;
        EXPECT_TRUE(browser.Picture().IsEmpty()) << name;
    }
}

// With AutoSize on and Stretch off, the preview widget must take the picture's 300 × 200 pixels.
TEST_F(ImageBrowser, AutoSizedPreviewTakesThePictureSize)
{
    TKImageBrowser browser;
    browser.SetStretch(false);
    browser.SetAutoSize(true);
    QImage rgb(300, 200, QImage::Format_RGB32);
    rgb.fill(Qt::red);
    browser.FileSelected(Write(dir, QStringLiteral("big.bmp"), WriteDibFile(rgb)));
    EXPECT_EQ(browser.Image1()->size(), QSize(300, 200));
}

} // namespace
} // namespace qm
