// Tests of a whole print job: a saved label file printed into a PDF and read back.
#include "printing/PrintJob.h"

#include "PrintFixture.h"
#include "printing/Printlbl.h"
#include "files/LabelFile.h"
#include "objects/Klshapes.h"
#include "objects/Kpclabel.h"
#include "objects/Kplabel.h"
#include "platform/Home.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace qm;

namespace {

// The text of a PDF, pages separated by form feeds.
QString PdfText(const QString &pdf)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) {
        ADD_FAILURE() << "pdftotext (poppler-utils) is needed";
        return {};
    }
    QProcess p;
    p.start(pdftotext, {"-raw", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PrintJobTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        SetHomeDir(dir.path());
        auto *shape = new TKLabelShapes(form.get());
        panel->AddObject(shape);
        shape->SetBounds(2, 2, 240, 90);
        auto *text = new TKPLabel(form.get());
        panel->AddObject(text);
        text->SetBounds(10, 8, 150, 30);
        text->SetCaption("Ship to");
        auto *counter = new TKCounterLabel(form.get());
        panel->AddObject(counter);
        counter->SetBounds(10, 45, 150, 30);
        counter->SetTextBefore("No.");
        counter->SetStartingnumber(1);
        counter->SetRepeatEach(1);
        file = dir.filePath("sample.QM");
        TKLabelObjectFiler().SaveLabelFile(*panel, file, DefaultLayout());
    }
    void TearDown() override
    {
        SetHomeDir(QString());
        PrintTest::TearDown();
    }

    QTemporaryDir dir;
    QString file;
};

} // namespace

TEST_F(PrintJobTest, CountersRunOnFromPageToPage)
{
    TPrintJob job{file, dir.filePath("out.pdf"), 2, {}};
    QString error;
    int labels = 0;
    ASSERT_TRUE(PrintLabelFileToPdf(job, &error, nullptr, &labels)) << error.toStdString();
    EXPECT_EQ(labels, 60);
    const QString text = PdfText(job.Output);
    EXPECT_EQ(text.count("Ship to"), 60);
    const QStringList pages = text.split(QChar('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("No.1\n") && pages[0].contains("No.30\n"));
    EXPECT_TRUE(pages[1].contains("No.31\n") && pages[1].contains("No.60\n"));
    EXPECT_FALSE(text.contains("No.61"));
}

TEST_F(PrintJobTest, ChosenPositionsOnly)
{
    TPrintJob job{file, dir.filePath("some.pdf"), 3, "1, 29-30"};
    QString error;
    int labels = 0;
    ASSERT_TRUE(PrintLabelFileToPdf(job, &error, nullptr, &labels)) << error.toStdString();
    EXPECT_EQ(labels, 9);
    const QString text = PdfText(job.Output);
    EXPECT_EQ(text.count("Ship to"), 9);
    EXPECT_TRUE(text.contains("No.9\n"));
}

TEST_F(PrintJobTest, BadInputIsReportedNotPrinted)
{
    QString error;
    bool badPositions = false;
    EXPECT_FALSE(PrintLabelFileToPdf({dir.filePath("missing.QM"), dir.filePath("a.pdf"), 1, {}}, &error));
    EXPECT_TRUE(error.startsWith("Cannot open file"));

    EXPECT_FALSE(PrintLabelFileToPdf({file, dir.filePath("b.pdf"), 1, "31"}, &error, &badPositions));
    EXPECT_TRUE(badPositions);
    EXPECT_FALSE(QFile::exists(dir.filePath("b.pdf")));

    QFile damaged(dir.filePath("damaged.QM"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    damaged.write(original.read(original.size() / 2));
    damaged.close();
    badPositions = true;
    EXPECT_FALSE(PrintLabelFileToPdf({damaged.fileName(), dir.filePath("c.pdf"), 1, {}}, &error, &badPositions));
    EXPECT_FALSE(badPositions);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("c.pdf")));
}

TEST(PositionList, NumbersAndRangesFromOne)
{
    struct Case {
        const char *list;
        int perSheet;
        std::vector<int> chosen; // empty: the list is refused
    };
    const Case cases[] = {
        {"1", 30, {0}},
        {"1,3, 5-7", 30, {0, 2, 4, 5, 6}},
        {"30", 30, {29}},
        {"31", 30, {}},
        {"0", 30, {}},
        {"7-5", 30, {}},
        {"a", 30, {}},
        {",", 30, {}},
        {"501", 600, {500}},
        {"502", 600, {}},
    };
    for (const Case &c : cases) {
        QString error;
        const QByteArray map = ParsePositionList(c.list, c.perSheet, &error);
        if (c.chosen.empty()) {
            EXPECT_TRUE(map.isEmpty()) << c.list;
            EXPECT_FALSE(error.isEmpty()) << c.list;
            continue;
        }
        ASSERT_EQ(map.size(), kPositionMapSize) << c.list;
        std::vector<int> chosen;
        for (int i = 0; i < map.size(); ++i)
            if (map[i])
                chosen.push_back(i);
        EXPECT_EQ(chosen, c.chosen) << c.list;
    }
}
