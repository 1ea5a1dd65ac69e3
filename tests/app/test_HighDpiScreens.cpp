// The main window moved between a standard screen and one at scale 2: the panel and its label art are drawn again at
// each screen's resolution, and what is saved does not change. These tests need the two screens of
// tests/data/two-screens.json (their own test run sets them up); on one screen they skip.
#include "app/Main.h"

#include "files/LabelFile.h"
#include "files/Loadtpl.h"
#include "objects/Kplabel.h"
#include "platform/Fonts.h"
#include "platform/Home.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include "app/RunProgram.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qm;

namespace {

class QuietMessages : public Messages {
public:
    QStringList texts;
    void Information(const QString &text) override { texts << text; }
    bool Confirm(const QString &, const QString &text) override
    {
        texts << text;
        return false;
    }
    void Error(const QString &text) override { texts << text; }
};

// 2 × 2 blocks (at even coordinates) within a rectangle whose four pixels are not all alike.
int MixedBlocks(const QImage &img, const QRect &r)
{
    int n = 0;
    for (int y = r.top() & ~1; y + 1 <= r.bottom(); y += 2)
        for (int x = r.left() & ~1; x + 1 <= r.right(); x += 2) {
            const QRgb p = img.pixel(x, y);
            n += img.pixel(x + 1, y) != p || img.pixel(x, y + 1) != p || img.pixel(x + 1, y + 1) != p;
        }
    return n;
}

class HighDpiScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (QScreen *screen : QGuiApplication::screens()) {
            if (screen->devicePixelRatio() == 1.0)
                standard = screen;
            else if (screen->devicePixelRatio() == 2.0)
                doubled = screen;
        }
        if (!standard || !doubled) {
            // their own run sets QM_TWO_SCREENS and must have the screens
            ASSERT_FALSE(qEnvironmentVariableIsSet("QM_TWO_SCREENS")) << "the two screens did not come up";
            GTEST_SKIP() << "needs a standard screen and one at scale 2 (the HighDpiScreens test run)";
        }
        SetScreenPPI(96);
        ASSERT_TRUE(home.isValid());
        SetHomeDir(home.path());
        Messages::Install(&messages);
    }
    void TearDown() override
    {
        window.reset();
        Messages::Install(nullptr);
        SetHomeDir(QString());
        SetScreenPPI(0);
    }

    QString Path(const QString &name) const { return QDir(home.path()).filePath(name); }

    // Moves the main window onto a screen and lets it repaint there.
    void MoveTo(QScreen *screen)
    {
        window->move(screen->geometry().topLeft() + QPoint(40, 40));
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        ASSERT_EQ(window->screen(), screen);
    }

    void SaveAs(const QString &name)
    {
        choices << Path(name);
        window->mnuSaveAsClick();
    }

    QScreen *standard = nullptr;
    QScreen *doubled = nullptr;
    QTemporaryDir home;
    QuietMessages messages;
    std::unique_ptr<TQMMainScreen> window;
    QStringList choices;
};

} // namespace

TEST_F(HighDpiScreens, MovingTheWindowToAScreenOfAnotherScaleRedrawsThePanelAndArtAtItsResolution)
{
    // a 2.75-inch square label with art and a line of text
    TLabelLayout art = DefaultLayout();
    art.LayoutName = QStringLiteral("Avery 5196 Diskette");
    art.LabelHeight = 2.75;
    art.LabelWidth = 2.75;
    art.LabelShape = QStringLiteral("SR");
    art.ArtName = QStringLiteral("av5196.bmp");
    {
        QWidget owner;
        TKQuillmarkPanel32 panel(&owner, &owner);
        TKLabelObjectFiler().SaveLabelFile(panel, Path("Art.QM"), art);
    }
    window = std::make_unique<TQMMainScreen>();
    window->FileChooser = [this](const FileRequest &) { return choices.isEmpty() ? QString() : choices.takeFirst(); };
    window->FirstActivation();
    window->show();
    MoveTo(standard);
    window->OpenLabelFile(Path("Art.QM"));
    TKQuillmarkPanel32 &panel = window->LabelPanel();
    auto *text = new TKPLabel(window.get());
    text->BuildPopupMenu();
    text->Font()->SetSize(16);
    panel.PlaceNewObject(text, {10, 10, 200, 50});
    text->SetCaption(QStringLiteral("Quillmark"));
    const TRect textBox = text->BoundsRect();
    ASSERT_EQ(panel.size(), QSize(264, 264));
    ASSERT_EQ(panel.Picture().size(), QSize(264, 264));
    EXPECT_EQ(panel.Picture().devicePixelRatio(), 1.0);
    SaveAs("One.QM");

    MoveTo(doubled);
    EXPECT_EQ(panel.devicePixelRatioF(), 2.0);
    EXPECT_EQ(panel.size(), QSize(264, 264));
    EXPECT_EQ(text->BoundsRect(), textBox);
    // the art, drawn again with four pixels to each of the label's
    EXPECT_EQ(panel.Picture().devicePixelRatio(), 2.0);
    EXPECT_EQ(panel.Picture().size(), QSize(528, 528));
    // the panel paints at the screen's resolution: the letters' edges fall between the 2 × 2 blocks
    const QImage shown = panel.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(528, 528));
    const QRect letters(textBox.Left * 2, textBox.Top * 2, textBox.width() * 2, textBox.height() * 2);
    EXPECT_GT(MixedBlocks(shown, letters), 100);
    SaveAs("Two.QM");

    MoveTo(standard);
    EXPECT_EQ(panel.devicePixelRatioF(), 1.0);
    EXPECT_EQ(panel.Picture().devicePixelRatio(), 1.0);
    EXPECT_EQ(panel.Picture().size(), QSize(264, 264));
    EXPECT_EQ(text->BoundsRect(), textBox);

    // the same design saved on either screen is the same file
    const QByteArray one = Bytes(Path("One.QM"));
    ASSERT_FALSE(one.isEmpty());
    EXPECT_TRUE(Bytes(Path("Two.QM")) == one);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('\n')).toStdString();
}
