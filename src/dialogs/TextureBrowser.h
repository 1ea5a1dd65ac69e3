// TTextureBrowser: the "Load Texture Image" dialog both texture browsers share — a file chooser of texture
// pictures beside a white box showing a sample object filled with the chosen texture.
#pragma once

#include "dialogs/DialogFrame.h"

#include <QByteArray>
#include <QString>

class QFileDialog;
class QScrollArea;

namespace qm {

class TKGraphicControl;

// Shows a label object at its own size on white, as the sample of a dialog.
class TObjectSample : public QWidget {
    Q_OBJECT

public:
    TObjectSample(TKGraphicControl &object, QWidget *parent = nullptr);
    // Follows the object's size and repaints.
    void Refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TKGraphicControl &object_;
};

class TTextureBrowser : public TQmDialog {
    Q_OBJECT

public:
    static constexpr int HelpTopicNumber = 40012;

    ~TTextureBrowser() override;

    // The texture files offered: bitmaps, JPEG pictures and icons.
    static QString FileFilter();

    QFileDialog *FileListBox1() const { return files_; }
    QScrollArea *ScrollBox1() const { return scrollBox_; }
    TObjectSample *SampleView() const { return sampleView_; }

    // Opens a folder in the file list.
    void SetDirectory(const QString &dir);
    // Selects a file in the file list, which opens its folder and loads it into the sample.
    void SelectFile(const QString &path);
    // The file chosen last, empty when none was.
    QString FileName() const { return fileName_; }

    // Loads a texture file into the sample as choosing it in the list does: ".BMP", ".ICO", ".JPG" and ".JIF"
    // files fill the sample; a damaged one empties the sample's texture, and a damaged ".BMP" also shows
    // "Error loading file!". Folders and other files change nothing.
    void FileSelected(const QString &path);

protected:
    explicit TTextureBrowser(QWidget *parent = nullptr);
    // The sample shows at the size the caller gave it.
    void showEvent(QShowEvent *event) override;
    // Puts the sample object into the white box; the subclass owns the object.
    void SetSample(TKGraphicControl &sample);
    // Gives the sample's texture a bitmap (a DIB file), or empties it for an empty array.
    virtual void SetSampleTexture(const QByteArray &dibFile) = 0;

private:
    QFileDialog *files_;
    QScrollArea *scrollBox_;
    TObjectSample *sampleView_ = nullptr;
    QString fileName_;
    bool busy_ = false;
};

} // namespace qm
