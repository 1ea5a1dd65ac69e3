// TRichTextLabelEditor: the "Rich Text Editor" dialog — a rich text tool bar over the page of a rich text object.
#pragma once

#include "dialogs/DialogFrame.h"
#include "platform/Editors.h"

#include <QColor>
#include <QTextCharFormat>

#include <functional>

class QComboBox;
class QFrame;
class QScrollArea;
class QTextEdit;
class QToolButton;

namespace qm {

class TRichTextLabelEditor : public TQmDialog {
    Q_OBJECT

public:
    static constexpr int HelpTopicNumber = 40013;

    // Sets the busy cursor, which the first activation takes back.
    explicit TRichTextLabelEditor(QWidget *parent = nullptr);
    ~TRichTextLabelEditor() override;

    // Fills the editor from a rich text object: its document, page colour, panel size, page and zoom.
    void Load(const RichTextEdit &edit);
    // The edited document as RTF (empty for an empty document) and whether it was changed.
    void Result(RichTextEdit &edit) const;

    QTextEdit *Editor() const { return editor_; }
    QFrame *PagePanel() const { return page_; }
    int Zoom() const { return zoom_; }
    void ZoomInClick();
    void ZoomOutClick();
    // The font size the tool bar shows for the current run, in points at 100 %.
    double CurrentFontSize() const;
    void SetFontSize(double points);
    void SetFontName(const QString &face);
    void SetFontColor(const QColor &color);

    // The colour dialog of the colour button; tests answer it.
    std::function<QColor(const QColor &)> ChooseColor;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QToolButton *AddButton(const QString &name, const QString &text, const QString &hint, bool checkable);
    void MergeFormat(const QTextCharFormat &format);
    void ApplyZoom(int zoom);
    void RefreshToolBar();

    QComboBox *fontName_;
    QComboBox *fontSize_;
    QToolButton *bold_;
    QToolButton *italic_;
    QToolButton *underline_;
    QToolButton *alignLeft_;
    QToolButton *alignRight_;
    QToolButton *alignJustify_;
    QToolButton *alignCenter_;
    QScrollArea *scrollBox_;
    QFrame *page_;
    QTextEdit *editor_;
    QWidget *toolBar_;
    int zoom_ = 100;
    int w0_ = 0;
    int h0_ = 0;
    int z0_ = 100;
    bool activated_ = false;
    bool busy_ = false;
    bool refreshing_ = false;
};

} // namespace qm
