// Barcodes through the real program: printed barcodes decode with zbarimg and dmtxread at 300 dpi, a serial Code 128
// over a 3 × 10 sheet decodes to 30 consecutive serials, a file with an invalid barcode is refused with the object's
// name, and convert keeps a design with barcodes byte for byte.
#include "files/LabelFile.h"
#include "objects/Kpbarcode.h"
#include "platform/Fonts.h"
#include "surface/Kqmpanel32.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/RunProgram.h"

#include <gtest/gtest.h>

using namespace qm;

namespace {



// Full path of a program found on PATH, or an empty string when it is absent; SetUp asserts on
// that empty result so a missing tool stops the test with a clear message.
QString Tool(const char *name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// The symbols zbarimg finds, per image in the order given, as "TYPE:data".
QList<QStringList> Decode(const QStringList &images)
{
    // One zbarimg run covers every image; --xml groups each image's symbols under a source element
    // whose href is the path exactly as passed here.
    const Outcome run = RunProgram(Tool("zbarimg"), QStringList{QStringLiteral("--xml"), QStringLiteral("-q")} + images);
    QList<QStringList> found;
    static const QRegularExpression source(QStringLiteral("<source href='([^']*)'>(.*?)</source>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression symbol(
        QStringLiteral("<symbol type='([^']*)'[^>]*><data><!\\[CDATA\\[(.*?)\\]\\]></data>"),
        QRegularExpression::DotMatchesEverythingOption);
    // Keyed by href so the loop at the end can return results in the caller's order; an image with
    // no symbols, or one missing from the output, gets an empty list from value().
    QHash<QString, QStringList> byImage;
    for (auto m = source.globalMatch(QString::fromUtf8(run.out)); m.hasNext();) {
        const auto s = m.next();
        QStringList symbols;
        // Each symbol becomes TYPE:data, e.g. a CODE-128 symbol holding QM-000123 gives
        // CODE-128:QM-000123, the form the tests compare against.
        for (auto n = symbol.globalMatch(s.captured(2)); n.hasNext();) {
            const auto t = n.next();
            symbols << t.captured(1) + QLatin1Char(':') + t.captured(2);
        }
        byImage[s.captured(1)] = symbols;
    }
    for (const QString &image : images)
        found << byImage.value(image);
    return found;
}

class BarcodeCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixes the screen resolution so panel pixels map to inches predictably: at 96 per inch
        // the 254 × 96 panel is about 2.65 × 1 inch, the label size of the default layout.
        SetScreenPPI(96);
        ASSERT_TRUE(dir.isValid());
        ASSERT_FALSE(Tool("pdftoppm").isEmpty()) << "pdftoppm (poppler-utils) is needed";
        ASSERT_FALSE(Tool("zbarimg").isEmpty()) << "zbarimg (zbar-tools) is needed";
    }

    TKBarcode *Add(TKQuillmarkPanel32 &panel, QWidget &form, const QString &symbology, const QString &data,
                   const TRect &r)
    {
        // Parented to the form, which frees it; every test builds its panel on such a form before
        // placing objects.
        auto *b = new TKBarcode(&form);
        b->BuildPopupMenu();
        panel.PlaceNewObject(b, r);
        b->SetSymbology(symbology);
        b->SetData(data);
        return b;
    }

    QString Save(TKQuillmarkPanel32 &panel, const QString &file)
    {
        // Names objects Component0, Component1, … in panel order; the invalid-barcode test relies
        // on its second object being reported as Component1.
        int n = 0;
        for (auto *o : panel.Objects())
            o->setObjectName(QStringLiteral("Component%1").arg(n++));
        const QString name = dir.filePath(file);
        // Saved with the default layout, the same one Crop reads, so crop rectangles line up with
        // the printed sheet.
        TKLabelObjectFiler().SaveLabelFile(panel, name, MainWindowLayout(DefaultLayout()));
        return name;
    }

    // A 2.65 × 1 inch design: Code 128 and EAN-13 on the left, QR and Data Matrix on the right.
    QString SaveFourCodes()
    {
        QWidget form;
        TKQuillmarkPanel32 panel(&form, &form);
        panel.resize(254, 96);
        Add(panel, form, QStringLiteral("Code128"), QStringLiteral("QM-000123"), {2, 2, 126, 46});
        Add(panel, form, QStringLiteral("EAN-13"), QStringLiteral("4006381333931"), {2, 50, 126, 94});
        Add(panel, form, QStringLiteral("QRCode"), QStringLiteral("https://example.org/quillmark"), {130, 4, 190, 92});
        Add(panel, form, QStringLiteral("DataMatrix"), QStringLiteral("Quillmark 2026"), {196, 20, 252, 76});
        return Save(panel, QStringLiteral("codes.QM"));
    }

    // Prints a label file to a PDF and renders its first page at 300 dpi.
    QImage PrintAndRender(const QString &in, const QStringList &extra = {})
    {
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        // The built program's print subcommand, writing a PDF into the temporary dir; extra
        // appends options such as --positions.
        const Outcome run = RunProgram(QStringLiteral(QM_BINARY),
                                QStringList{QStringLiteral("print"), in, QStringLiteral("-o"), pdf} + extra);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void; a failed print leaves a null image that the callers check.
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        const QString stem = dir.filePath(QStringLiteral("page"));
        // -singlefile writes only the first page, as stem.png, in grayscale at 300 dpi.
        RunProgram(Tool("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                               QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
        return QImage(stem + QStringLiteral(".png"));
    }

    // The label at a sheet position (row-major from 0) cut out of a 300 dpi page, saved as a PNG.
    QString Crop(const QImage &page, int position, const QString &name)
    {
        const TLabelLayout l = DefaultLayout();
        // Row-major: with 3 across, position 4 is row 1, column 1, and position 29 is row 9,
        // column 2.
        const int row = position / l.NumAcross;
        const int column = position % l.NumAcross;
        // Layout values are inches, times 300 gives pixels on the 300 dpi page; a 2.65 inch label
        // becomes 795 pixels wide.
        const QRect r(int((l.LeftMargin + column * l.HorzPitch) * 300), int((l.TopMargin + row * l.VertPitch) * 300),
                      int(l.LabelWidth * 300), int(l.LabelHeight * 300));
        const QString file = dir.filePath(name);
        // Each crop is its own file so that zbarimg reports it under its own path.
        page.copy(r).save(file);
        return file;
    }

    // Holds every file a test writes and is deleted with the fixture.
    QTemporaryDir dir;
};

} // namespace

TEST_F(BarcodeCommandsTest, PrintedCodesDecodeToTheirData)
{
    // Only position 0 of the page is cropped and decoded below.
    const QImage page = PrintAndRender(SaveFourCodes(), {QStringLiteral("--positions"), QStringLiteral("1")});
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.width(), 2550); // 8.5 inches at 300 dpi
    const QString label = Crop(page, 0, QStringLiteral("label.png"));
    const QStringList found = Decode({label}).value(0);
    // Expected strings use zbarimg's type names, which differ from the symbology names given to
    // SetSymbology.
    EXPECT_TRUE(found.contains("CODE-128:QM-000123")) << found.join(' ').toStdString();
    EXPECT_TRUE(found.contains("EAN-13:4006381333931")) << found.join(' ').toStdString();
    EXPECT_TRUE(found.contains("QR-Code:https://example.org/quillmark")) << found.join(' ').toStdString();

    const QString dmtxread = Tool("dmtxread");
    ASSERT_FALSE(dmtxread.isEmpty()) << "dmtxread (dmtx-utils) is needed";
    // the Data Matrix's own corner of the label keeps the search short
    const QImage labelImage(label);
    const QString corner = dir.filePath(QStringLiteral("corner.png"));
    // Keeps the right quarter of the label plus 30 pixels, where SaveFourCodes put the Data
    // Matrix; for a 795 pixel label that is x 566, 228 pixels wide.
    labelImage.copy(labelImage.width() * 3 / 4 - 30, 0, labelImage.width() / 4 + 30, labelImage.height()).save(corner);
    // -N1 stops after the first symbol and -m 30000 bounds the scan at 30000 milliseconds.
    const Outcome dm = RunProgram(dmtxread, {QStringLiteral("-N1"), QStringLiteral("-m"), QStringLiteral("30000"), corner});
    EXPECT_EQ(QString::fromUtf8(dm.out).trimmed(), "Quillmark 2026") << dm.err.constData();
}

TEST_F(BarcodeCommandsTest, ASerialCode128OverTheSheetDecodesToThirtyConsecutiveSerials)
{
    QWidget form;
    TKQuillmarkPanel32 panel(&form, &form);
    panel.resize(254, 96);
    // Empty data: the serial settings below supply the content.
    TKBarcode *b = Add(panel, form, QStringLiteral("Code128"), QString(), {10, 8, 244, 88});
    b->SetSerial(true);
    b->SetSerialPrefix(QStringLiteral("SN-"));
    b->SetSerialZeros(5);
    // Prefix SN-, five digits, start 990: position 0 reads SN-00990 and position 29 reads
    // SN-01019.
    b->SetSerialStart(990);
    // No --positions option here, so all 30 positions of the 3 × 10 sheet are cropped from the one
    // page.
    const QImage page = PrintAndRender(Save(panel, QStringLiteral("serial.QM")));
    ASSERT_FALSE(page.isNull());
    QStringList crops;
    for (int position = 0; position < 30; ++position)
        crops << Crop(page, position, QStringLiteral("label%1.png").arg(position, 2, 10, QLatin1Char('0')));
    // zbarimg reports each label's symbols under its own image: the sheet position orders them
    const QList<QStringList> found = Decode(crops);
    ASSERT_EQ(found.size(), 30);
    for (int position = 0; position < 30; ++position)
        EXPECT_EQ(found[position], QStringList{QStringLiteral("CODE-128:SN-%1").arg(990 + position, 5, 10, QLatin1Char('0'))})
            << position;
}

TEST_F(BarcodeCommandsTest, AFileWithAnInvalidBarcodeIsRefusedNamingIt)
{
    QWidget form;
    TKQuillmarkPanel32 panel(&form, &form);
    panel.resize(254, 96);
    Add(panel, form, QStringLiteral("Code128"), QStringLiteral("fine"), {2, 2, 120, 40});
    // Differs from the valid EAN-13 of SaveFourCodes only in its last digit, which makes the check
    // digit fail.
    Add(panel, form, QStringLiteral("EAN-13"), QStringLiteral("4006381333932"), {2, 50, 120, 94});
    const QString in = Save(panel, QStringLiteral("bad.QM"));
    const QString pdf = dir.filePath(QStringLiteral("bad.pdf"));
    const Outcome run = RunProgram(QStringLiteral(QM_BINARY), {QStringLiteral("print"), in, QStringLiteral("-o"), pdf});
    // Exit code 1 for a design that cannot be printed; the message names the object by the name
    // Save gave it.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Barcode \"Component1\" cannot be printed")) << run.err.constData();
    EXPECT_TRUE(run.err.contains("check digit")) << run.err.constData();
    // Validation fails before any output is written.
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(BarcodeCommandsTest, ConvertKeepsADesignWithBarcodesByteForByte)
{
    // A freshly saved design and a shipped example file both have to round-trip.
    for (const QString &in : {SaveFourCodes(), QStringLiteral(QM_SOURCE_DIR "/examples/barcodes.QM")}) {
        ASSERT_TRUE(QFile::exists(in)) << in.toStdString();
        const QString out = dir.filePath(QStringLiteral("converted.QM"));
        // Removed first so a file left by the previous iteration cannot pass the comparison.
        QFile::remove(out);
        const Outcome run = RunProgram(QStringLiteral(QM_BINARY), {QStringLiteral("convert"), in, out});
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_EQ(Bytes(out), Bytes(in)) << in.toStdString();
        // Confirms the input really holds a barcode object, so the round trip covers its
        // properties.
        EXPECT_TRUE(Bytes(in).contains("TKBarcode"));
    }
}
