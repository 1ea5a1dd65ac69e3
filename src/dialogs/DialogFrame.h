// TQmDialog: the frame property dialogs share — Ok, Cancel and Help buttons, a help topic, centring on the main window.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

class QPushButton;
class QVBoxLayout;

namespace qm {

// The top-left corner that centres a dialog of the given size over the main window's frame.
QPoint CenteredOver(const QRect &mainWindow, const QSize &dialog);

class TQmDialog : public QDialog {
    Q_OBJECT

public:
    TQmDialog(const QString &caption, int helpTopic, QWidget *parent = nullptr);

    // The topic of the help file the Help button opens.
    int HelpTopic() const { return helpTopic_; }
    QPushButton *OkButton() const { return ok_; }
    QPushButton *CancelButton() const { return cancel_; }
    QPushButton *HelpButton() const { return help_; }

protected:
    // The layout the dialog's own controls go into, above the buttons.
    QVBoxLayout *Body() const { return body_; }
    void showEvent(QShowEvent *event) override;

private:
    int helpTopic_;
    QVBoxLayout *body_;
    QPushButton *ok_;
    QPushButton *cancel_;
    QPushButton *help_;
};

} // namespace qm
