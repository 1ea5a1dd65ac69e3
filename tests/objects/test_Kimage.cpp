// Tests of the image object: sizing, menu, screen painting, printing, loading and the image tool.
#include "objects/Kimage.h"

#include "imaging/Dib.h"
#include "imaging/MetafileBuilder.h"
#include "MessageRecorder.h"
#include "platform/Editors.h"
#include "platform/Fonts.h"
#include "platform/RecordingCanvas.h"
#include "surface/Kqmpanel32.h"

#include <QDir>
#include <QMetaProperty>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qm;

namespace {

// A report that keeps its pictures and rectangles.
class PictureReport : public Report {
public:
    // Op is "Rectangle", "Metafile" or "Image"; only "Image" entries carry a picture.
    struct Drawn {
        QString Op;
        TRectF Rect;
        QImage Image;
    };
    // Filled in call order; pen, brush, font, ellipse and line calls are dropped.
    std::vector<Drawn> Calls;

    void SetPen(TColor, TPenStyle, int, TPenMode) override {}
    void SetBrush(TColor, TBrushStyle) override {}
    void SetFont(const CanvasFont &) override {}
    void Rectangle(double l, double t, double r, double b) override { Calls.push_back({"Rectangle", {l, t, r, b}, {}}); }
    void RoundRect(double, double, double, double, double, double) override {}
    void Ellipse(double, double, double, double) override {}
    void MoveTo(double, double) override {}
    void LineTo(double, double) override {}
    void StretchDrawMetafile(const TRectF &r, const Metafile &) override { Calls.push_back({"Metafile", r, {}}); }
    void StretchDrawImage(const TRectF &r, const QImage &image) override { Calls.push_back({"Image", r, image}); }
    int DotsPerInchX() const override { return 600; }
    int DotsPerInchY() const override { return 600; }
};

// A 40 × 30 bitmap: red on the left half, blue on the right, a green top-left pixel.
QByteArray TestBitmap()
{
    // Format_RGB32 pixels are opaque. Columns 0–19 are red and 20–39 are blue.
    QImage img(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            img.setPixel(x, y, x < 20 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    // The single green corner pixel lets tests see where the top-left ended up after stretching or
    // mirroring.
    img.setPixel(0, 0, qRgb(0, 255, 0));
    // Returned as DIB file bytes from WriteDibFile, ready for TPicture::SetBitmap.
    return WriteDibFile(img);
}

QByteArray TestMetafile()
{
    qmtest::WmfBuilder b;
    b.Rec(0x020C, {100, 100}).Rec(0x02FC, {0, 0x00FF, 0, 0}).Rec(0x012D, {0}).Rec(0x041B, {50, 50, 0, 0});
    return b.Build(100, 100, 96); // one inch: 96 × 96 at 96 pixels per inch
}

// The image an object painted onto the canvas (its off-screen bitmap).
QImage Painted(TKImage &image)
{
    // 200 × 200 is larger than any box these tests paint (80 × 60 at most). Painting must produce
    // exactly one Draw. Any other count returns a null QImage, which then fails the size assertion
    // rather than passing by accident.
    RecordingCanvas canvas(200, 200);
    image.Paint(canvas);
    const auto draws = canvas.calls(QStringLiteral("Draw"));
    if (draws.size() != 1)
        return {};
    return draws[0].Image;
}

class ImageEditors : public Editors {
public:
    // Colour and font dialogs always cancel in these tests.
    bool ChooseColor(TColor &) override { return false; }
    bool ChooseFont(TFont &) override { return false; }
    bool BrowseImage(TPicture &picture, bool &stretch, bool &autoSize) override
    {
        // Counts openings and records the stretch and AutoSize values the object preset, before
        // anything is changed.
        ++opened;
        presetStretch = stretch;
        presetAutoSize = autoSize;
        // Moves the process's current folder so tests can check that the caller puts it back.
        QDir::setCurrent(QDir::tempPath()); // the browser wanders off to another folder
        if (!answer)
            return false;
        // Accepting loads the 40 × 30 test bitmap and answers with Stretch off and AutoSize on.
        picture.SetBitmap(TestBitmap());
        stretch = false;
        autoSize = true;
        return true;
    }
    bool answer = true;
    int opened = 0;
    bool presetStretch = false, presetAutoSize = false;
};

class ImageTest : public ::testing::Test {
protected:
    // Fixes the screen at 96 pixels per inch and installs these editors and messages. TearDown
    // uninstalls both so no other test sees them.
    void SetUp() override
    {
        SetScreenPPI(96);
        Editors::Install(&editors);
        Messages::Install(&messages);
    }
    void TearDown() override
    {
        Editors::Install(nullptr);
        Messages::Install(nullptr);
    }
    ImageEditors editors;
    RecordingMessages messages;
};

} // namespace

TEST_F(ImageTest, ConstructorValuesAndStreamOrder)
{
    TKImage image;
    EXPECT_EQ(image.Width(), 105);
    EXPECT_EQ(image.Height(), 105);
    EXPECT_TRUE(image.Stretch());
    EXPECT_FALSE(image.AutoSize());
    EXPECT_EQ(image.BorderStyle(), TKImage::bsNone);
    EXPECT_FALSE(image.Flip());
    EXPECT_FALSE(image.Reverse());
    EXPECT_TRUE(image.Picture()->IsEmpty());
    QStringList own;
    const QMetaObject *mo = image.metaObject();
    // Starting at propertyOffset skips properties inherited from base meta-objects. What remains
    // is TKImage's own properties, in the order Qt lists them.
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
        own << QString::fromLatin1(mo->property(i).name());
    EXPECT_EQ(own, (QStringList{"AutoSize", "BorderStyle", "Picture", "Stretch", "Reverse", "Flip"}));
}

TEST_F(ImageTest, AutoSizeFollowsThePictureAtTheZoomRoundingHalvesToEven)
{
    struct Case { float zoom; int w, h; };
    // The 40 × 30 bitmap times the zoom: 1.5 gives 60 × 45. At 1.25 it gives 50 × 37.5, and the
    // test expects 38, the even neighbour.
    for (const Case c : {Case{1.0f, 40, 30}, Case{1.5f, 60, 45}, Case{1.25f, 50, 38}}) {
        SCOPED_TRACE(c.zoom);
        TKImage image;
        // The zoom is set before the picture and before AutoSize, so AutoSize sizes against the
        // zoomed scale.
        image.SetScaleFactor(c.zoom);
        image.Picture()->SetBitmap(TestBitmap());
        EXPECT_EQ(image.Width(), 105); // Stretch keeps the user's box
        // Turning AutoSize on is expected to turn Stretch off as well.
        image.SetAutoSize(true);
        EXPECT_FALSE(image.Stretch());
        EXPECT_EQ(image.Width(), c.w);
        EXPECT_EQ(image.Height(), c.h);
    }
}

TEST_F(ImageTest, UntickingStretchTurnsAutoSizeOnButResizesOnlyAtTheNextMove)
{
    TKImage image;
    // The popup menu must be built before Click can find "Stretch to Fit".
    image.BuildPopupMenu();
    image.Picture()->SetBitmap(TestBitmap());
    ASSERT_TRUE(image.Menu().Click({QStringLiteral("Stretch to Fit")}));
    EXPECT_FALSE(image.Stretch());
    EXPECT_TRUE(image.AutoSize());
    // Unticking Stretch turns AutoSize on but keeps the 105 width. The resize to 40 × 30 comes
    // only with the next bounds change, here SetLeft.
    EXPECT_EQ(image.Width(), 105);
    image.SetLeft(5);
    EXPECT_EQ(image.Width(), 40);
    EXPECT_EQ(image.Height(), 30);
    // Turning Stretch back on clears AutoSize, the reverse of what SetAutoSize(true) does.
    image.SetStretch(true);
    EXPECT_FALSE(image.AutoSize());
}

TEST_F(ImageTest, MenuTicksFollowThePropertiesAndMirroringNeedsABitmap)
{
    TKImage image;
    image.BuildPopupMenu();
    QStringList captions;
    for (const auto &item : image.Menu().Items())
        captions << item->Caption;
    // Only the last eight captions belong to the image object; "-" entries are separators.
    EXPECT_EQ(captions.mid(captions.size() - 8),
              (QStringList{"-", "Load Image From Disk", "-", "Border", "Stretch to Fit", "AutoSize", "Flip", "Reverse"}));
    // With a metafile loaded, Flip and Reverse are expected to be disabled. Refresh is needed
    // after a Click before the ticks reflect the new properties.
    image.Picture()->SetMetafile(TestMetafile());
    image.Menu().Click({QStringLiteral("Border")});
    image.Menu().Refresh();
    const auto find = [&](const char *c) { return image.Menu().Find({QString::fromLatin1(c)}); };
    EXPECT_TRUE(find("Border")->Checked);
    EXPECT_EQ(image.BorderStyle(), TKImage::bsSingle);
    EXPECT_TRUE(find("Stretch to Fit")->Checked);
    EXPECT_FALSE(find("AutoSize")->Checked);
    EXPECT_FALSE(find("Flip")->Enabled);
    EXPECT_FALSE(find("Reverse")->Enabled);
    // Once a bitmap is loaded, the mirroring items become enabled again.
    image.Picture()->SetBitmap(TestBitmap());
    image.Menu().Refresh();
    image.Menu().Click({QStringLiteral("Flip")});
    image.Menu().Refresh();
    EXPECT_TRUE(find("Flip")->Enabled);
    EXPECT_TRUE(find("Flip")->Checked);
    EXPECT_FALSE(find("Reverse")->Checked);
    EXPECT_TRUE(image.Flip());
}

TEST_F(ImageTest, PaintingFillsTheBoxMirrorsAndDrawsTheEmptyBox)
{
    TKImage image;
    image.SetBounds(0, 0, 80, 60);
    QImage shown = Painted(image); // empty: a white box with a black outline
    // The off-screen bitmap matches the object's bounds. The corners show the black outline and
    // the centre the white fill.
    ASSERT_EQ(shown.size(), QSize(80, 60));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(79, 59), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(40, 30), qRgb(255, 255, 255));

    image.Picture()->SetBitmap(TestBitmap());
    shown = Painted(image); // stretched over the whole box
    // The 40 × 30 bitmap is stretched to 80 × 60, so the green pixel covers (0, 0), x = 10 lies in
    // the red half and x = 70 in the blue half.
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(shown.pixel(10, 30), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(70, 30), qRgb(0, 0, 255));

    image.SetFlip(true);
    image.SetReverse(true); // turned by 180 degrees
    shown = Painted(image);
    // Flip plus Reverse sends green to the opposite corner and swaps the red and blue halves.
    EXPECT_EQ(shown.pixel(79, 59), qRgb(0, 255, 0));
    EXPECT_EQ(shown.pixel(10, 30), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(70, 30), qRgb(255, 0, 0));

    image.Picture()->SetMetafile(TestMetafile()); // a red square on the upper-left quarter
    shown = Painted(image);
    // (10, 10) lies in the upper-left quarter, where the metafile draws red, and (60, 45) lies
    // outside it, so it stays white.
    EXPECT_EQ(shown.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(60, 45), qRgb(255, 255, 255));
}

TEST_F(ImageTest, PrintingBitmapsAtTheirOwnResolutionMetafilesAsVectorsAndNothingWhenEmpty)
{
    TKImage image;
    // At 96 ppi these bounds are 1 × 0.5 inch at (1, 0.5) inch. With the offset (0.5, 0.25) the
    // picture lands at 1.5, 0.75, 3.5, 1.75.
    image.SetBounds(96, 48, 192, 96);
    image.SetBorderStyle(TKImage::bsSingle);
    PictureReport empty;
    // With no picture, even the border is not printed.
    image.PrintOn(empty, 0.5, 0.25);
    EXPECT_TRUE(empty.Calls.empty()); // not even the frame

    image.Picture()->SetBitmap(TestBitmap());
    PictureReport report;
    image.PrintOn(report, 0.5, 0.25);
    // Printing twice checks reuse. Each print gives Image then Rectangle (the border), so there
    // are four calls and Calls[2] is the second image. Equal cacheKey values mean the same image
    // data was handed over both times.
    image.PrintOn(report, 0.5, 0.25);
    ASSERT_EQ(report.Calls.size(), 4u);
    EXPECT_EQ(report.Calls[0].Op, QStringLiteral("Image"));
    EXPECT_EQ(report.Calls[0].Rect, (TRectF{1.5, 0.75, 3.5, 1.75}));
    EXPECT_EQ(report.Calls[0].Image.size(), QSize(40, 30)); // the picture's own pixels
    EXPECT_EQ(report.Calls[0].Image.cacheKey(), report.Calls[2].Image.cacheKey()); // the same image every label
    EXPECT_EQ(report.Calls[1].Op, QStringLiteral("Rectangle"));

    image.SetReverse(true);
    PictureReport mirrored;
    image.PrintOn(mirrored, 0, 0);
    image.PrintOn(mirrored, 0, 0);
    // Reverse alone mirrors left to right, so the green pixel moves from (0, 0) to (191, 0). The
    // mirrored copy is rendered at the object's 192 × 96 pixels, not the picture's 40 × 30.
    ASSERT_EQ(mirrored.Calls[0].Image.size(), QSize(192, 96)); // the object's size
    EXPECT_EQ(mirrored.Calls[0].Image.pixel(191, 0), qRgb(0, 255, 0));
    EXPECT_EQ(mirrored.Calls[0].Image.cacheKey(), mirrored.Calls[2].Image.cacheKey());

    image.Picture()->SetMetafile(TestMetafile());
    PictureReport vectors;
    image.PrintOn(vectors, 0, 0);
    ASSERT_FALSE(vectors.Calls.empty());
    // A metafile is handed to the report as a metafile, not turned into a bitmap.
    EXPECT_EQ(vectors.Calls[0].Op, QStringLiteral("Metafile"));
}

TEST_F(ImageTest, LoadImageFromDiskTakesThePictureAndTicksAndRestoresTheFolder)
{
    TKImage image;
    // Recorded because the browser changes the current folder; LoadImageFromDisk is expected to
    // restore it.
    const QString before = QDir::currentPath();
    image.LoadImageFromDisk();
    EXPECT_EQ(QDir::currentPath(), before);
    // The browser is offered the object's current settings, which are still the defaults here:
    // Stretch on, AutoSize off.
    EXPECT_TRUE(editors.presetStretch);
    EXPECT_FALSE(editors.presetAutoSize);
    EXPECT_EQ(image.Picture()->Kind(), TPicture::GraphicKind::Bitmap);
    EXPECT_TRUE(image.AutoSize());
    EXPECT_FALSE(image.Stretch());
    // 40 is the bitmap's own width, applied because the browser answered AutoSize on.
    EXPECT_EQ(image.Width(), 40);

    editors.answer = false; // Cancel keeps what there was
    image.LoadImageFromDisk();
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_EQ(image.Picture()->Kind(), TPicture::GraphicKind::Bitmap);
    // Cancelling shows no message.
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ImageTest, TheImageToolRemovesTheObjectWhenTheBrowserIsCancelled)
{
    QWidget form;
    TKQuillmarkPanel32 panel(&form, &form);
    panel.resize(400, 300);
    // The image tool opens the browser as soon as an object is created in the 105 × 105 rectangle.
    panel.SetPanelState(psImage);
    editors.answer = false;
    panel.CreateObjectInRect({10, 10, 115, 115});
    EXPECT_EQ(editors.opened, 1);
    EXPECT_TRUE(panel.Objects().isEmpty());
    // After a cancel the object is removed and the tool falls back to pointing, which is why the
    // state is set again below.
    EXPECT_EQ(panel.PanelState(), psPointing);

    editors.answer = true;
    panel.SetPanelState(psImage);
    panel.CreateObjectInRect({10, 10, 115, 115});
    ASSERT_EQ(panel.Objects().size(), 1);
    auto *image = qobject_cast<TKImage *>(panel.Objects().front());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 40); // the browser's AutoSize tick
}
