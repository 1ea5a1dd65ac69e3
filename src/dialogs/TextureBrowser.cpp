// TTextureBrowser: the file chooser of texture pictures and the sample that shows the chosen one.
#include "dialogs/TextureBrowser.h"

#include "imaging/Picture.h"
#include "objects/KGraphc.h"
#include "platform/Messages.h"
#include "platform/QPainterCanvas.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {
namespace {

// The texture kinds, upper case without the dot.
const QStringList kTextureExtensions{QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("JIF"),
                                     QStringLiteral("ICO")};

} // namespace

// ---- TObjectSample ----

TObjectSample::TObjectSample(TKGraphicControl &object, QWidget *parent) : QWidget(parent), object_(object)
{
    setObjectName(QStringLiteral("Sample"));
    // The view takes the object's size as soon as it is created, before its first paint.
    Refresh();
}

void TObjectSample::Refresh()
{
    // The view covers the object's offset and its extent, and is never smaller than 1 by 1: Left
    // 10 and Width 100 give a width of 110.
    resize(std::max(1, object_.Left() + object_.Width()), std::max(1, object_.Top() + object_.Height()));
    update();
}

void TObjectSample::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The painter is moved by the object's Left and Top, so the drawing lies within the size
    // Refresh gave the view.
    painter.translate(object_.Left(), object_.Top());
    QPainterCanvas canvas(&painter);
    object_.Paint(canvas);
}

// ---- TTextureBrowser ----

TTextureBrowser::TTextureBrowser(QWidget *parent)
    : TQmDialog(QStringLiteral("Load Texture Image"), HelpTopicNumber, parent)
{
    auto *row = new QHBoxLayout;

    // the drives, folders and files: a chooser embedded as a widget, its own buttons hidden
    files_ = new QFileDialog(this);
    // The Widget flag puts the file dialog inside this layout rather than in a window of its own.
    // A non-native dialog is needed so that its children, such as the button box, exist and can be
    // found.
    files_->setWindowFlags(Qt::Widget);
    files_->setObjectName(QStringLiteral("FileListBox1"));
    files_->setOption(QFileDialog::DontUseNativeDialog, true);
    files_->setFileMode(QFileDialog::ExistingFile);
    files_->setNameFilter(FileFilter());
    files_->setSizeGripEnabled(false);
    files_->setWhatsThis(QStringLiteral("The folders and texture files (BMP, JPG, JIF and ICO) to choose from; "
                                        "a file you click fills the sample."));
    // Hiding the chooser's own Open and Cancel buttons leaves only this dialog's buttons.
    if (auto *box = files_->findChild<QDialogButtonBox *>())
        box->hide();
    files_->setDirectory(QDir::currentPath());
    connect(files_, &QFileDialog::currentChanged, this, &TTextureBrowser::FileSelected);
    // Entering a folder in the list also makes it the process's current folder, the same folder
    // the chooser starts in.
    connect(files_, &QFileDialog::directoryEntered, this, [](const QString &dir) { QDir::setCurrent(dir); });
    // a double-click or Enter on a file chooses it
    connect(files_, &QFileDialog::finished, this, [this](int result) {
        if (result == QDialog::Accepted)
            accept();
        else
            reject();
    });
    row->addWidget(files_, 3);
    files_->setVisible(true);

    auto *side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("Sample"), this));
    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox1"));
    scrollBox_->setMinimumSize(240, 200);
    // A fixed-size widget lets the sample keep its own size, and the scroll area scrolls when the
    // sample is larger than the viewport.
    scrollBox_->setWidgetResizable(false);
    scrollBox_->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
    scrollBox_->viewport()->setStyleSheet(QStringLiteral("background: white;"));
    scrollBox_->setWhatsThis(QStringLiteral("The sample filled with the chosen texture."));
    side->addWidget(scrollBox_, 1);
    row->addLayout(side, 2);
    Body()->addLayout(row);
    resize(860, 480);
}

TTextureBrowser::~TTextureBrowser() = default;

QString TTextureBrowser::FileFilter()
{
    QStringList patterns;
    for (const QString &ext : kTextureExtensions)
        patterns << QStringLiteral("*.") + ext;
    for (const QString &ext : kTextureExtensions)
        patterns << QStringLiteral("*.") + ext.toLower();
    return QStringLiteral("Textures (%1)").arg(patterns.join(QLatin1Char(' ')));
}

void TTextureBrowser::SetSample(TKGraphicControl &sample)
{
    // The scroll area takes ownership of the new view, and a second call replaces the view it held
    // before.
    sampleView_ = new TObjectSample(sample);
    scrollBox_->setWidget(sampleView_);
}

void TTextureBrowser::showEvent(QShowEvent *event)
{
    TQmDialog::showEvent(event);
    // The sample is sized again on show, so changes made to the object after SetSample are shown.
    if (sampleView_)
        sampleView_->Refresh();
}

void TTextureBrowser::SetDirectory(const QString &dir)
{
    files_->setDirectory(dir);
    QDir::setCurrent(dir);
}

void TTextureBrowser::SelectFile(const QString &path)
{
    const QFileInfo info(path);
    SetDirectory(info.absolutePath());
    files_->selectFile(info.absoluteFilePath());
    // selecting in the list reports the current file only once the view has it; load it at once
    if (fileName_ != info.absoluteFilePath())
        FileSelected(info.absoluteFilePath());
}

void TTextureBrowser::FileSelected(const QString &path)
{
    const QFileInfo info(path);
    // busy_ stops a nested call while a file is loading; folders, empty paths and other file kinds
    // are ignored.
    if (busy_ || path.isEmpty() || !info.isFile())
        return;
    const QString ext = info.suffix().toUpper();
    if (!kTextureExtensions.contains(ext))
        return;
    busy_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The file name is recorded even when loading fails, so SelectFile does not load the same file
    // again.
    fileName_ = info.absoluteFilePath();
    TImagePicture picture;
    // Only a picture that loads as a bitmap becomes the texture; any other result clears the
    // sample's texture.
    if (LoadPictureFile(path, picture) == PictureLoad::Loaded && picture.Kind() == TPicture::GraphicKind::Bitmap) {
        SetSampleTexture(picture.GraphicBytes());
    } else {
        SetSampleTexture(QByteArray());
        if (ext == QLatin1String("BMP")) {
            // The wait cursor is lifted while the message shows, then set again, so it stays
            // balanced with the final restore. Only BMP files report a failure.
            QApplication::restoreOverrideCursor();
            Messages::Get().Error(QStringLiteral("Error loading file!"));
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }
    if (sampleView_)
        sampleView_->Refresh();
    QApplication::restoreOverrideCursor();
    // Focus goes back to the file list, so keyboard browsing continues after a load.
    files_->setFocus();
    busy_ = false;
}

} // namespace qm
