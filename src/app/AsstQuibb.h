// TAssistantQuibb: the quick-tips assistant — how-do-I topics with their answers, shown in a small window
// beside the main window.
#pragma once

#include "app/AsstQuibbForm.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

namespace qm {

class TReader;
class TWriter;

class TAssistantQuibb : public QObject {
    Q_OBJECT

public:
    explicit TAssistantQuibb(QObject *parent = nullptr);
    ~TAssistantQuibb() override;

    // The window's title-bar text ("Quick Tips").
    QString Caption;
    // The topics: titles and answers of equal length.
    QStringList Titles;
    QStringList Answers;

    // Shows the window beside `mainWindow` (straddling its right edge, never off screen), on its first page,
    // without making it modal. The window is made on the first showing and kept.
    void Show(QWidget *mainWindow);
    // The window, once shown.
    TAssistantQuibbForm *Form() const { return form_; }

    // The stream form of the topics (the "Topics" property): list begin, the number of topics minus one, the
    // titles, the answers, list end. Written only when there is a title; reading replaces both lists.
    bool HasTopics() const { return !Titles.isEmpty(); }
    void WriteTopics(TWriter &writer) const;
    void ReadTopics(TReader &reader);

private:
    // a window of the main window, so it stays with it; deleted with this component
    QPointer<TAssistantQuibbForm> form_;
};

// The main window's ten topics: titles (two end in spaces) and answers.
QStringList QuickTipTitles();
QStringList QuickTipAnswers();

// Where the window goes: its left edge on the main window's right edge minus half the window's width, its top
// at the main window's client area; pulled back inside the screen where it would pass an edge.
QPoint AssistantPosition(const QRect &mainFrame, int clientTop, const QSize &window, const QRect &screen);

} // namespace qm
