// Tests of the metafile player: mapping, objects, figures, text, bitmaps and paths onto a recording canvas.
#include "imaging/Dib.h"
#include "imaging/MetafileBuilder.h"
#include "imaging/MetafilePlayer.h"
#include "platform/Fonts.h"

#include <gtest/gtest.h>

using namespace qm;
using qmtest::EmfBuilder;
using qmtest::Put16;
using qmtest::Put32;
using qmtest::WmfBuilder;

namespace {

QVector<CanvasCall> Play(const QByteArray &mf, const TRect &dest, bool expectOk = true)
{
    // The canvas is as large as the destination's right and bottom edges.
    RecordingCanvas canvas(dest.Right, dest.Bottom);
    QString why;
    // The result must match expectOk. Any reason the player gives is printed on a mismatch, and
    // the calls are returned either way.
    EXPECT_EQ(PlayMetafile(mf, canvas, dest, &why), expectOk) << qPrintable(why);
    return canvas.Calls();
}

QVector<CanvasCall> Only(const QVector<CanvasCall> &calls, const char *op)
{
    // Keeps only the calls with the given name, in the order they were recorded.
    QVector<CanvasCall> out;
    for (const CanvasCall &c : calls)
        if (c.Op == QLatin1String(op))
            out.append(c);
    return out;
}

} // namespace

TEST(MetafilePlayer, WindowsMetafileMapsItsWindowOntoTheDestination)
{
    WmfBuilder b;
    b.Rec(0x020B, {0, 0})                                  // window origin (y, x)
        .Rec(0x020C, {1000, 1000})                         // window extent 1000 × 1000
        .Rec(0x02FA, {0, 50, 0, 0x0000, 0x00FF})           // pen: solid, width 50, blue (0x00FF0000)
        .Rec(0x02FC, {0, 0x00FF, 0x0000, 0})           // brush: solid, red (0x000000FF)
        .Rec(0x012D, {0})
        .Rec(0x012D, {1})
        .Rec(0x9999, {1, 2, 3})                            // unknown: skipped
        .Rec(0x041B, {500, 500, 100, 100})                 // rectangle 100,100 – 500,500
        .Rec(0x0418, {900, 900, 600, 600})                 // ellipse
        .Rec(0x0324, {3, 0, 0, 1000, 0, 0, 1000});         // polygon of three points
    const QByteArray mf = b.Build(1000, 1000, 1000);

    MetafileInfo info;
    ASSERT_TRUE(ReadMetafileInfo(mf, info));
    EXPECT_FALSE(info.Enhanced);
    // Width is in screen pixels: 1000 units at 1000 per inch is one inch, so ScreenPPI.
    EXPECT_EQ(info.Width, ScreenPPI()); // 1000 units at 1000 per inch: one inch

    const auto calls = Play(mf, {0, 0, 100, 100});
    const auto rects = Only(calls, "Rectangle");
    ASSERT_EQ(rects.size(), 1);
    // A 1000-unit window on 100 pixels scales by 0.1: 100..500 becomes 10..50, and the pen width
    // of 50 becomes 5.
    EXPECT_EQ(rects[0].Rect(), (TRect{10, 10, 50, 50}));
    EXPECT_EQ(rects[0].Brush.Color, clRed);
    EXPECT_EQ(rects[0].Brush.Style, bsSolid);
    EXPECT_EQ(rects[0].Pen.Color, clBlue);
    EXPECT_EQ(rects[0].Pen.Width, 5);
    const auto ellipses = Only(calls, "Ellipse");
    ASSERT_EQ(ellipses.size(), 1);
    EXPECT_EQ(ellipses[0].Rect(), (TRect{60, 60, 90, 90}));
    const auto polys = Only(calls, "Polygon");
    ASSERT_EQ(polys.size(), 1);
    // The polygon's points 1000 become 100 at the same 0.1 scale.
    EXPECT_EQ(polys[0].Points, (QVector<TPoint>{{0, 0}, {100, 0}, {0, 100}}));

    // the same metafile into a box twice as wide stretches horizontally only
    const auto wide = Only(Play(mf, {0, 0, 200, 100}), "Rectangle");
    ASSERT_EQ(wide.size(), 1);
    // A 200-pixel width scales x by 0.2, so 100..500 becomes 20..100, while y keeps 10..50.
    EXPECT_EQ(wide[0].Rect(), (TRect{20, 10, 100, 50}));
}

TEST(MetafilePlayer, TextFontsAndSavedStates)
{
    QByteArray font;
    // The font's height -200, width, escapement and orientation 0, and weight 700, which is
    // expected to arrive as bold.
    for (int v : {-200, 0, 0, 0, 700})
        Put16(font, v);
    font += QByteArray("\x01\x00\x00\x00\x00\x00\x00\x00", 8); // italic, charset 0
    // The face name is padded with zeros to 32 bytes.
    font += QByteArray("Times New Roman").leftJustified(32, '\0');
    WmfBuilder b;
    b.Rec(0x020C, {1000, 1000})
        .Rec(0x02FB, {}, font)
        .Rec(0x012D, {0})
        .Rec32(0x0209, 0x0000FF00)            // text colour green
        .Rec(0x0102, {1})                     // transparent background
        .Rec(0x001E, {})                      // save
        .Rec32(0x0209, 0x000000FF)            // red inside the saved state
        .Rec(0x0127, {0xFFFF})                // restore -1
        .Rec(0x0521, {5}, QByteArray("Hello\0\x20\x03\x64\x00", 10)); // "Hello" at x 100, y 800
    const auto calls = Only(Play(b.Build(1000, 1000, 1000), {0, 0, 100, 100}), "TextOut");
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].Text, QStringLiteral("Hello"));
    EXPECT_EQ(calls[0].Args, (QVector<int>{10, 80}));
    EXPECT_EQ(calls[0].Font.Name, QStringLiteral("Times New Roman"));
    // The height -200 scaled by 0.1 gives -20.
    EXPECT_EQ(calls[0].Font.Height, -20);
    EXPECT_TRUE(calls[0].Font.Style.testFlag(fsBold));
    EXPECT_TRUE(calls[0].Font.Style.testFlag(fsItalic));
    // The text colour is the green set before the save.
    EXPECT_EQ(calls[0].TextColor, clLime);
    EXPECT_EQ(calls[0].Background, BkMode::Transparent);
}

TEST(MetafilePlayer, PolyPolygonsFillTheirHolesAndStretchedBitmapsArrive)
{
    QImage px(2, 2, QImage::Format_RGB32);
    px.fill(Qt::red);
    const QByteArray dib = WriteDibFile(px).mid(14); // packed: no file header
    WmfBuilder b;
    b.Rec(0x020C, {100, 100})
        .Rec(0x0538, {2, 4, 4, 0, 0, 100, 0, 100, 100, 0, 100, 25, 25, 75, 25, 75, 75, 25, 75})
        .Rec32(0x0F43, SRCCOPY, {0, 2, 2, 0, 0, 50, 50, 10, 10}, dib);
    const auto calls = Play(b.Build(100, 100, 100), {0, 0, 100, 100});
    const auto fills = Only(calls, "Polygon");
    ASSERT_EQ(fills.size(), 1);
    // The fill is drawn without a pen. The two outlines arrive as separate Polyline calls, as
    // checked below.
    EXPECT_EQ(fills[0].Pen.Style, psClear);
    // both rings in one outline, joined through the first point so the inner square stays a hole
    EXPECT_TRUE(fills[0].Points.contains(TPoint{25, 25}));
    EXPECT_TRUE(fills[0].Points.contains(TPoint{100, 100}));
    EXPECT_EQ(Only(calls, "Polyline").size(), 2);
    const auto images = Only(calls, "StretchDraw");
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].Rect(), (TRect{10, 10, 60, 60}));
    EXPECT_EQ(images[0].Image.pixel(1, 1), qRgb(255, 0, 0));
}

TEST(MetafilePlayer, ABitmapRecordClaimingAHugeSourceCopiesOnlyWhatExists)
{
    // found by fuzzing: a source of 30000 × 30000 pixels on a 2 × 2 bitmap once asked for gigabytes
    QImage px(2, 2, QImage::Format_RGB32);
    px.fill(Qt::blue);
    WmfBuilder b;
    // The source claims 30000 × 30000 pixels, but the packed DIB holds only 2 × 2.
    b.Rec(0x020C, {100, 100}).Rec32(0x0F43, SRCCOPY, {0, 30000, 30000, 0, 0, 50, 50, 0, 0}, WriteDibFile(px).mid(14));
    const auto images = Only(Play(b.Build(100, 100, 100), {0, 0, 100, 100}), "StretchDraw");
    ASSERT_EQ(images.size(), 1);
    // The drawn image keeps the bitmap's real 2 × 2 size.
    EXPECT_EQ(images[0].Image.size(), QSize(2, 2));
}

TEST(MetafilePlayer, BrokenWindowsMetafilesFailCleanly)
{
    WmfBuilder past;
    // Without an end record, the broken record is the last bytes of the file.
    past.Rec(0x041B, {1, 1, 0, 0}).Raw(QByteArray("\x40\x00\x00\x00\x1b\x04", 6)); // 64 words, 0 present
    WmfBuilder tiny;
    // Two words is below the three words that a record's size and function already take.
    tiny.Raw(QByteArray("\x02\x00\x00\x00\x1b\x04", 6)); // a record of 2 words
    WmfBuilder poly;
    // The polygon claims 30000 points, but only two words follow.
    poly.Rec(0x0324, {30000, 1, 1});
    WmfBuilder deep;
    // 1100 nested saves without a restore must be refused, not followed.
    for (int k = 0; k < 1100; ++k)
        deep.Rec(0x001E, {});
    const struct { const char *name; QByteArray bytes; } cases[] = {
        {"record past the data", past.Build(10, 10, 96, 8, false)},
        {"record too small", tiny.Build(10, 10, 96)},
        {"points past the record", poly.Build(10, 10, 96)},
        {"states saved too deeply", deep.Build(10, 10, 96)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas(10, 10);
        QString why;
        EXPECT_FALSE(PlayMetafile(c.bytes, canvas, {0, 0, 10, 10}, &why));
        EXPECT_FALSE(why.isEmpty());
    }
    QString why;
    MetafileInfo info;
    EXPECT_FALSE(ReadMetafileInfo(QByteArray("not a metafile at all, only words and some more of them"), info, &why));
    EXPECT_FALSE(why.isEmpty());
    // A box of 0 × 0 has no size to map from.
    EXPECT_FALSE(ReadMetafileInfo(WmfBuilder().Build(0, 0, 96), info, &why)); // empty box
}

TEST(MetafilePlayer, EnhancedMetafileMapsItsFrameAndFollowsTheWorldTransform)
{
    // frame 0,0 – 2540,2540 (one inch); the reference device has 96 pixels per inch
    EmfBuilder b;
    // This EMF is played into 192 pixels. The one-inch frame is 96 reference pixels, so everything
    // scales by 2.
    b.Rec(39, {1, 0, 0x000000FF, 0})           // brush 1: solid red
        .Rec(37, {1})
        .Rec(43, {0, 0, 48, 48})                // rectangle on the upper-left quarter
        .Rec(35, {}, [] {                       // world transform: scale by 2
            QByteArray x;
            for (float f : {2.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f})
                qmtest::PutFloat(x, f);
            return x;
        }())
        .Rec(42, {24, 24, 48, 48})              // ellipse, doubled: 48 – 96
        .Rec(86, {0, 0, 0, 0, 3}, [] {          // POLYGON16 of three points
            // These are three 16-bit points, after four zero bound values and the count of 3.
            QByteArray p;
            for (int v : {0, 0, 10, 0, 0, 10})
                Put16(p, v);
            return p;
        }())
        .Rec(0xABCD, {1, 2, 3});                // unknown: skipped
    const QByteArray mf = b.Build(2540, 2540);
    MetafileInfo info;
    ASSERT_TRUE(ReadMetafileInfo(mf, info));
    EXPECT_TRUE(info.Enhanced);
    EXPECT_EQ(info.Width, ScreenPPI());

    const auto calls = Play(mf, {0, 0, 192, 192});
    const auto rects = Only(calls, "Rectangle");
    ASSERT_EQ(rects.size(), 1);
    // The rectangle 0..48 scaled by 2 becomes 0..96.
    EXPECT_EQ(rects[0].Rect(), (TRect{0, 0, 96, 96}));
    EXPECT_EQ(rects[0].Brush.Color, clRed);
    const auto ellipses = Only(calls, "Ellipse");
    ASSERT_EQ(ellipses.size(), 1);
    // The world transform doubles 24..48 to 48..96, and the mapping doubles that again to 96..192.
    EXPECT_EQ(ellipses[0].Rect(), (TRect{96, 96, 192, 192}));
    const auto polys = Only(calls, "Polygon");
    ASSERT_EQ(polys.size(), 1);
    // The polygon is under the world transform too: 10 becomes 20, then 40.
    EXPECT_EQ(polys[0].Points, (QVector<TPoint>{{0, 0}, {40, 0}, {0, 40}}));
}

TEST(MetafilePlayer, EnhancedPathsArcsAndPiesBecomeOutlines)
{
    EmfBuilder b;
    b.Rec(59, {})                      // begin path
        .Rec(27, {10, 10})
        .Rec(54, {80, 10})
        .Rec(54, {80, 80})
        .Rec(61, {})                   // close figure
        .Rec(60, {})                   // end path
        .Rec(62, {0, 0, 0, 0})         // fill path
        .Rec(45, {0, 0, 96, 96, 96, 48, 0, 48}) // arc: the upper half, from 3 to 9 o'clock
        .Rec(47, {0, 0, 96, 96, 96, 48, 48, 0}); // pie: a quarter
    // The one-inch frame is 96 reference pixels on a 96-pixel destination, so the scale is 1.
    const auto calls = Play(b.Build(2540, 2540), {0, 0, 96, 96});
    const auto polys = Only(calls, "Polygon");
    ASSERT_EQ(polys.size(), 2); // the filled path and the pie
    // The filled path keeps its corner at 80, 80.
    EXPECT_TRUE(polys[0].Points.contains(TPoint{80, 80}));
    const auto lines = Only(calls, "Polyline");
    ASSERT_GE(lines.size(), 2);
    // the arc runs counter-clockwise over the top: every point lies in the upper half
    bool arcFound = false;
    for (const CanvasCall &c : lines) {
        // More than four points, starting at 96, 48, picks out the arc from the shorter outlines.
        if (c.Points.size() > 4 && c.Points.front() == (TPoint{96, 48})) {
            arcFound = true;
            for (const TPoint &p : c.Points)
                EXPECT_LE(p.Y, 48);
        }
    }
    EXPECT_TRUE(arcFound);
}

TEST(MetafilePlayer, BrokenEnhancedMetafilesFailCleanly)
{
    EmfBuilder past;
    past.Raw(QByteArray("\x2b\x00\x00\x00\x00\x10\x00\x00", 8)); // a rectangle of 4096 bytes, none present
    EmfBuilder poly;
    // A record claiming 1000000 points after four zero bounds, with no points present.
    poly.Rec(3, {0, 0, 0, 0, 1000000});
    EmfBuilder text;
    text.Rec(84, {0, 0, 0, 0, 1, 0, 0, 0, 0, 50, 76, 0, 0, 0, 0, 0, 0});
    QByteArray frame = EmfBuilder().Build(2540, 2540);
    // Byte 32 is the frame's right edge, since the frame starts at byte 24 after the type, size
    // and 16-byte bounds. Zero makes the frame empty.
    qToLittleEndian<qint32>(0, frame.data() + 32);
    const struct { const char *name; QByteArray bytes; } cases[] = {
        {"record past the data", past.Build(2540, 2540)},
        {"points past the record", poly.Build(2540, 2540)},
        {"text past the record", text.Build(2540, 2540)},
        {"empty frame", frame},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas(10, 10);
        QString why;
        EXPECT_FALSE(PlayMetafile(c.bytes, canvas, {0, 0, 10, 10}, &why));
        EXPECT_FALSE(why.isEmpty());
    }
}

TEST(MetafilePlayer, RecordedMetafileReplaysAtAnySize)
{
    WmfBuilder b;
    b.Rec(0x020C, {1000, 1000}).Rec(0x041B, {500, 500, 0, 0});
    Metafile list;
    MetafileInfo info;
    ASSERT_TRUE(RecordMetafile(b.Build(1000, 1000, 1000), list, &info));
    // The recorded list must hold at least 1000 units of width, whatever the screen's size.
    EXPECT_GE(list.Width(), 1000); // recorded finely enough for print
    RecordingCanvas target(300, 300);
    list.Play(target, {0, 0, 300, 300});
    const auto rects = target.calls(QStringLiteral("Rectangle"));
    ASSERT_EQ(rects.size(), 1);
    // The rectangle's 500 of 1000 window units covers half of the 300-pixel target: 0..150.
    EXPECT_EQ(rects[0].Rect(), (TRect{0, 0, 150, 150}));
}
