// TKImageBrowser: the "Load Image File " dialog — a file chooser with a live preview and the two sizing ticks.
#pragma once

#include "dialogs/DialogFrame.h"
#include "imaging/Picture.h"

class QCheckBox;
class QFileDialog;
class QScrollArea;

namespace qm {

class TImagePreview;

class TKImageBrowser : public TQmDialog {
    Q_OBJECT

public:
    static constexpr int HelpTopicNumber = 40003;

    explicit TKImageBrowser(QWidget *parent = nullptr);
    ~TKImageBrowser() override;

    // The file filter: the clip-art kinds, and the picture files Qt's image plugins read.
    static QString FileFilter();

    // The preview's picture: what the caller takes on OK.
    TImagePicture &Picture() { return *picture_; }
    bool Stretch() const;
    bool AutoSize() const;
    // Presets the ticks as the image object's properties stand.
    void SetStretch(bool v);
    void SetAutoSize(bool v);
    void SetDirectory(const QString &path);

    // Loads a file into the preview as a selection change does: a damaged ".BMP" or ".WMF" shows
    // "Error loading file!", any damaged file leaves the preview empty, another extension changes nothing.
    void FileSelected(const QString &path);

    QCheckBox *CBStretch() const { return stretch_; }
    QCheckBox *CBAutoSize() const { return autoSize_; }
    QFileDialog *FileListBox1() const { return files_; }
    QWidget *Image1() const;

private:
    void CBStretchClick();
    void CBAutoSizeClick();
    void UpdatePreviewSize();

    TImagePicture *picture_;
    QFileDialog *files_;
    QScrollArea *scrollBox_;
    TImagePreview *preview_;
    QCheckBox *stretch_;
    QCheckBox *autoSize_;
    bool busy_ = false;
};

} // namespace qm
