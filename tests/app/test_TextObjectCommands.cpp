// Tests of label files with symbols, multi-line text and CircleText through the real program: convert keeps
// every byte, print puts the pictographs and letters into the PDF as text, render draws them.
#include "files/LabelFile.h"
#include "objects/Kpcirct.h"
#include "objects/Kpmlabel.h"
#include "objects/Kpslabel.h"
#include "platform/Fonts.h"
#include "surface/Kqmpanel32.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/RunProgram.h"

#include <gtest/gtest.h>

using namespace qm;

namespace {



// Builds a one-code-point string from a UCS-4 value, so a code point above 0xFFFF would become a
// surrogate pair; used to look for pictographs in the extracted PDF text.
QString Ucs(char32_t u)
{
    return QString::fromUcs4(&u, 1);
}

class TextObjectCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixes the pixels per inch that the design's sizes and the rendered image size depend on.
        SetScreenPPI(96);
        ASSERT_TRUE(dir.isValid());
    }

    // A 2.625 × 1 inch design: four Wingdings symbols, a wrapped address and a half-circle CircleText.
    QString SaveDesign()
    {
        QWidget form;
        // The panel and every object get `form` as parent, so all of them go when `form` leaves
        // scope.
        TKQuillmarkPanel32 panel(&form, &form);
        panel.resize(254, 96);
        const char codes[] = {'(', '*', char(0xFC), 'Q'}; // telephone, envelope, check mark, airplane
        // Symbols start at x = 4 and step 30 pixels: 4, 34, 64, 94; the render test scans these
        // same cells.
        int x = 4;
        for (char code : codes) {
            auto *symbol = new TKSymbolLabel(&form);
            symbol->Font()->SetName(QStringLiteral("Wingdings"));
            symbol->Font()->SetSize(14);
            // The uchar cast keeps 0xFC as U+00FC; a signed char would hold a negative value.
            symbol->SetCaption(QString(QChar(static_cast<uchar>(code))));
            symbol->BuildPopupMenu();
            panel.PlaceNewObject(symbol, {x, 4, x + 30, 30});
            x += 30;
        }
        auto *address = new TKMultiLineLabel(&form);
        address->BuildPopupMenu();
        address->SetLines({QStringLiteral("Jane Doe, 1 High Street, Springfield")});
        panel.PlaceNewObject(address, {4, 40, 124, 90});
        // Word wrap is set after the text and the bounds, so the one long line wraps inside the
        // 120-pixel-wide box.
        address->SetWordWrap(true);
        auto *circle = new TKPCircleText(&form);
        circle->BuildPopupMenu();
        panel.PlaceNewObject(circle, {140, 4, 250, 92});
        circle->SetCaption(QStringLiteral("QUILLMARK"));
        circle->SetDegrees(TKPCircleText::dg180);
        circle->SetStartingVector(TKPCircleText::dg180);
        circle->SetBorderStyle(TKPCircleText::bsSingle);
        int n = 0;
        // Each object is named by its place in Objects(), Component0 to Component5.
        for (auto *o : panel.Objects())
            o->setObjectName(QStringLiteral("Component%1").arg(n++));
        const QString name = dir.filePath(QStringLiteral("symbols.QM"));
        // Saved with the default main-window layout.
        TKLabelObjectFiler().SaveLabelFile(panel, name, MainWindowLayout(DefaultLayout()));
        return name;
    }

    QTemporaryDir dir;
};

} // namespace

// Converts a freshly saved design, then checks that the output is identical and that the file
// holds the object classes and properties.
TEST_F(TextObjectCommandsTest, ConvertKeepsEveryByte)
{
    const QString in = SaveDesign();
    const QString out = dir.filePath(QStringLiteral("out.QM"));
    const Outcome run = RunProgram(QStringLiteral(QM_BINARY), {QStringLiteral("convert"), in, out});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(Bytes(out), Bytes(in));
    const QByteArray bytes = Bytes(in);
    for (const char *cls : {"TKSymbolLabel", "TKMultiLineLabel", "TKPCircleText", "Items.Strings", "WordWrap"})
        EXPECT_TRUE(bytes.contains(cls)) << cls;
    // the file keeps the face name and the one-byte code
    EXPECT_TRUE(bytes.contains(QByteArray("\x09" "Font.Name\x06\x09Wingdings", 21)));
    EXPECT_TRUE(bytes.contains(QByteArray("\x07" "Caption\x06\x01\xFC", 11)));
}

// A design file from the source tree must also pass through convert unchanged.
TEST_F(TextObjectCommandsTest, TheShippedExampleConvertsByteForByte)
{
    const QString in = QStringLiteral(QM_SOURCE_DIR "/examples/shipping-circletext.QM");
    ASSERT_TRUE(QFile::exists(in));
    const QString out = dir.filePath(QStringLiteral("example.QM"));
    const Outcome run = RunProgram(QStringLiteral(QM_BINARY), {QStringLiteral("convert"), in, out});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(Bytes(out), Bytes(in));
}

TEST_F(TextObjectCommandsTest, PrintPutsPictographsAndLettersIntoThePdfAsText)
{
    const QString in = SaveDesign();
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const Outcome run = RunProgram(QStringLiteral(QM_BINARY), {QStringLiteral("print"), in, QStringLiteral("-o"), pdf,
                                                        QStringLiteral("--positions"), QStringLiteral("1")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed";
    // -raw writes the text in content-stream order, and the "-" argument sends it to stdout, where
    // Outcome.out collects it.
    const Outcome text = RunProgram(pdftotext, {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    const QString s = QString::fromUtf8(text.out);
    // Each one-byte Wingdings code must reach the PDF as its Unicode pictograph.
    for (char32_t u : {char32_t(0x260E), char32_t(0x2709), char32_t(0x2714), char32_t(0x2708)})
        EXPECT_TRUE(s.contains(Ucs(u))) << std::hex << unsigned(u) << "\n" << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Jane Doe"))) << s.toStdString();
    // The CircleText letters are checked one by one, not as the word; QUILMARK names each distinct
    // letter of QUILLMARK once.
    for (QChar letter : QStringLiteral("QUILMARK"))
        EXPECT_TRUE(s.contains(letter)) << letter.toLatin1();
    // the codes themselves do not reach the page
    EXPECT_FALSE(s.contains(QChar(0xFC)));
}

TEST_F(TextObjectCommandsTest, RenderDrawsTheSymbolsAndTheArc)
{
    const QString in = SaveDesign();
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const Outcome run = RunProgram(QStringLiteral(QM_BINARY), {QStringLiteral("render"), in, QStringLiteral("-o"), png});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QImage image(png);
    // The image must keep the panel's 254 × 96 pixels.
    ASSERT_EQ(image.size(), QSize(254, 96));
    // Counts pixels darker than mid-grey in an inclusive rectangle; QRect's bottom() is top +
    // height − 1, so QRect(4, 4, 28, 26) covers rows 4 to 29.
    auto inked = [&image](const QRect &r) {
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(inked(QRect(4 + 30 * i, 4, 28, 26)), 10) << i;
    // The CircleText's bounds (140, 4)–(250, 92) are scanned one pixel inside their left and top
    // edges; the bordered arc needs more than 100 dark pixels.
    EXPECT_GT(inked(QRect(141, 5, 108, 86)), 100);
}
