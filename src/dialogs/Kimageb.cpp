// TKImageBrowser: file chooser, preview of bitmaps and metafiles, and the Stretch and AutoSize ticks.
#include "dialogs/Kimageb.h"

#include "platform/Messages.h"
#include "platform/QPainterCanvas.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

// The preview: the picture stretched over the widget or at its own size from the top-left corner.
class TImagePreview : public QWidget {
public:
    // The preview holds a reference to the dialog's picture, not a copy. Every repaint therefore
    // shows whatever the picture holds at that moment.
    explicit TImagePreview(const TImagePicture &picture, QWidget *parent = nullptr) : QWidget(parent), picture_(picture)
    {
        setObjectName(QStringLiteral("Image1"));
    }
    // Set by UpdatePreviewSize from the Stretch tick. It is true until the first update.
    bool stretch = true;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        const PictureGraphic &g = picture_.Graphic();
        if (g.IsEmpty())
            return;
        // With stretch, a 300×200 widget gets the picture drawn over the whole 300×200. Without
        // it, a 640×480 picture is drawn at 640×480 from the top-left corner, and the widget clips
        // whatever lies outside it.
        const TRect box = stretch ? TRect{0, 0, width(), height()} : TRect{0, 0, g.Width, g.Height};
        QPainterCanvas canvas(&painter);
        // Bitmaps and metafiles take different canvas calls. Both are drawn into the same box.
        if (g.IsBitmap())
            canvas.StretchDraw(box, g.Bitmap);
        else
            canvas.StretchDrawMetafile(box, *g.Vector);
    }

private:
    const TImagePicture &picture_;
};

TKImageBrowser::TKImageBrowser(QWidget *parent)
    : TQmDialog(QStringLiteral("Load Image File "), HelpTopicNumber, parent), picture_(new TImagePicture(this))
{
    setObjectName(QStringLiteral("TKImageBrowser"));
    auto *row = new QHBoxLayout;

    // the folders and files: a chooser of our own kind of dialog, embedded, its own buttons hidden
    files_ = new QFileDialog(this);
    files_->setWindowFlags(Qt::Widget); // a dialog is always made a window first
    files_->setObjectName(QStringLiteral("FileListBox1"));
    // The Qt-drawn chooser is needed here: only its widgets are children of this object, which
    // lets it sit inside the dialog and lets findChild reach its button box.
    files_->setOption(QFileDialog::DontUseNativeDialog, true);
    files_->setFileMode(QFileDialog::ExistingFile);
    files_->setNameFilter(FileFilter());
    files_->setSizeGripEnabled(false);
    files_->setWhatsThis(QStringLiteral("The folders and picture files to choose from; a chosen file shows in the preview."));
    // The chooser's own OK and Cancel are hidden, so only this dialog's buttons show. If no button
    // box is found, nothing is hidden.
    if (auto *box = files_->findChild<QDialogButtonBox *>())
        box->hide();
    files_->setDirectory(QDir::currentPath());
    // currentChanged fires as soon as a file is highlighted, so the preview follows the selection
    // before anything is accepted.
    connect(files_, &QFileDialog::currentChanged, this, &TKImageBrowser::FileSelected);
    // A folder the user enters becomes the process's current directory. The next browser starts
    // there, since the constructor opens QDir::currentPath().
    connect(files_, &QFileDialog::directoryEntered, this, [](const QString &dir) { QDir::setCurrent(dir); });
    // a double-click or Enter on a file chooses it
    connect(files_, &QFileDialog::finished, this, [this](int result) {
        // The embedded chooser accepting or rejecting (double-click, Enter, Escape) closes the
        // whole dialog the same way.
        if (result == QDialog::Accepted)
            accept();
        else
            reject();
    });
    row->addWidget(files_, 3);
    files_->setVisible(true); // a dialog embedded as a widget shows with its parent only when told to

    auto *side = new QVBoxLayout;
    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox1"));
    scrollBox_->setMinimumSize(180, 180);
    scrollBox_->setWhatsThis(QStringLiteral("The chosen picture as it will be placed on the label."));
    // The preview is created without a parent; setWidget on the scroll area takes it over.
    preview_ = new TImagePreview(*picture_);
    scrollBox_->setWidget(preview_);
    side->addWidget(scrollBox_, 1);

    auto *options = new QGroupBox(QStringLiteral(" Options "), this);
    auto *optionsLayout = new QVBoxLayout(options);
    stretch_ = new QCheckBox(QStringLiteral("Stretch"), options);
    stretch_->setObjectName(QStringLiteral("CBStretch"));
    stretch_->setToolTip(QStringLiteral("Stretch image to max display size"));
    stretch_->setWhatsThis(QStringLiteral("The picture fills a box of the size you draw."));
    autoSize_ = new QCheckBox(QStringLiteral("AutoSize"), options);
    autoSize_->setObjectName(QStringLiteral("CBAutoSize"));
    autoSize_->setToolTip(QStringLiteral("AutoSize TImage"));
    autoSize_->setWhatsThis(QStringLiteral("The box takes the picture's own size."));
    optionsLayout->addWidget(stretch_);
    optionsLayout->addWidget(autoSize_);
    side->addWidget(options);
    row->addLayout(side, 2);
    Body()->addLayout(row);

    connect(stretch_, &QCheckBox::clicked, this, &TKImageBrowser::CBStretchClick);
    connect(autoSize_, &QCheckBox::clicked, this, &TKImageBrowser::CBAutoSizeClick);
    // Every change to the picture re-sizes and repaints the preview, whoever made it.
    connect(picture_, &TPicture::Changed, this, &TKImageBrowser::UpdatePreviewSize);
    resize(820, 480);
    files_->setFocus();
}

TKImageBrowser::~TKImageBrowser() = default;

// Each extension is listed as given and in lower case. An entry such as ".BMP" adds "*.BMP *.bmp",
// and all patterns are joined with spaces inside "Pictures (…)".
QString TKImageBrowser::FileFilter()
{
    QStringList patterns;
    for (const QString &ext : PictureFileExtensions())
        patterns << QLatin1Char('*') + ext << QLatin1Char('*') + ext.toLower();
    return QStringLiteral("Pictures (%1)").arg(patterns.join(QLatin1Char(' ')));
}

QWidget *TKImageBrowser::Image1() const
{
    return preview_;
}

bool TKImageBrowser::Stretch() const
{
    return stretch_->isChecked();
}

bool TKImageBrowser::AutoSize() const
{
    return autoSize_->isChecked();
}

// setChecked does not emit clicked, so presetting skips the rule that the two ticks exclude each
// other. The preview is updated here directly instead.
void TKImageBrowser::SetStretch(bool v)
{
    stretch_->setChecked(v);
    UpdatePreviewSize();
}

void TKImageBrowser::SetAutoSize(bool v)
{
    autoSize_->setChecked(v);
    UpdatePreviewSize();
}

void TKImageBrowser::SetDirectory(const QString &path)
{
    files_->setDirectory(path);
}

// Turning Stretch on clears AutoSize. Turning it off leaves AutoSize as it is.
void TKImageBrowser::CBStretchClick()
{
    if (stretch_->isChecked())
        autoSize_->setChecked(false);
    UpdatePreviewSize();
}

void TKImageBrowser::CBAutoSizeClick()
{
    if (autoSize_->isChecked())
        stretch_->setChecked(false);
    UpdatePreviewSize();
}

void TKImageBrowser::UpdatePreviewSize()
{
    // auto-sizing keeps the picture's own size (scrolling when larger); otherwise the preview fills the box
    const PictureGraphic &g = picture_->Graphic();
    preview_->stretch = stretch_->isChecked();
    // Without auto-sizing, or with an empty picture, the scroll area sizes the preview to fill
    // itself. With auto-sizing, the preview is fixed at the picture's size and the area scrolls.
    if (autoSize_->isChecked() && !g.IsEmpty()) {
        scrollBox_->setWidgetResizable(false);
        preview_->resize(g.Width, g.Height);
    } else {
        scrollBox_->setWidgetResizable(true);
    }
    preview_->update();
}

void TKImageBrowser::FileSelected(const QString &path)
{
    // busy_ drops selection changes that arrive while a load is under way. Empty paths and folders
    // are ignored.
    if (busy_ || path.isEmpty() || QFileInfo(path).isDir())
        return;
    busy_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The suffix is upper-cased so that "bmp" and "BMP" compare alike.
    const QString ext = QFileInfo(path).suffix().toUpper();
    QString why;
    const PictureLoad result = LoadPictureFile(path, *picture_, &why);
    if (result == PictureLoad::Failed) {
        picture_->Clear();
        if (ext == QLatin1String("BMP") || ext == QLatin1String("WMF")) {
            // Override cursors stack. The wait cursor is lifted while the message shows, then set
            // again so that the single restore below still balances it.
            QApplication::restoreOverrideCursor();
            Messages::Get().Error(QStringLiteral("Error loading file!"));
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }
    // Runs after a success or a failure alike, so a failed load shows an empty preview.
    UpdatePreviewSize();
    QApplication::restoreOverrideCursor();
    busy_ = false;
}

} // namespace qm
