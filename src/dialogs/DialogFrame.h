// TQmDialog: the frame property dialogs share — Ok, Cancel and Help buttons, a help topic, centring on the main
// window, and the "Insert Field" button of the dialogs that edit text.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QToolButton>

#include <functional>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace qm {

// "Insert Field": a drop-down of the design's merge fields; choosing one hands "${Field Name}" to the dialog,
// which puts it where the caret stands. Shown only while the design has fields to offer.
class TInsertFieldButton : public QToolButton {
    Q_OBJECT

public:
    explicit TInsertFieldButton(QWidget *parent = nullptr);

    void SetFields(const QStringList &fields);
    QStringList Fields() const { return fields_; }
    // Chooses a field as its menu entry does.
    void Choose(const QString &field);

signals:
    void PlaceholderChosen(const QString &placeholder);

private:
    QStringList fields_;
};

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
    // The merge fields a text dialog offers to insert; none hides its "Insert Field" button. Dialogs without
    // text to insert into ignore them.
    void SetMergeFields(const QStringList &fields);
    // The "Insert Field" button, or null for a dialog without one.
    TInsertFieldButton *InsertFieldButton() const { return fieldButton_; }

protected:
    // The layout the dialog's own controls go into, above the buttons.
    QVBoxLayout *Body() const { return body_; }
    void showEvent(QShowEvent *event) override;
    // Gives the dialog its "Insert Field" button at the left of the button row; insert puts a placeholder where
    // the caret stands.
    void AddInsertFieldButton(std::function<void(const QString &placeholder)> insert);

private:
    int helpTopic_;
    QHBoxLayout *buttons_;
    TInsertFieldButton *fieldButton_ = nullptr;
    QVBoxLayout *body_;
    QPushButton *ok_;
    QPushButton *cancel_;
    QPushButton *help_;
};

} // namespace qm
