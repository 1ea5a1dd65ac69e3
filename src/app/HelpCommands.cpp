// The main window's help commands and the "What's this?" texts of its menus and panel.
#include "app/HelpCommands.h"

#include "app/AsstQuibb.h"
#include "app/ConfigInfo.h"
#include "app/Main.h"
#include "platform/Help.h"

#include <QAction>
#include <QShortcut>

namespace qm {
namespace {

struct ItemText {
    const char *name;
    const char *text;
};

// Texts of the menu items and of the controls the window does not describe itself.
const ItemText kItemTexts[] = {
    {"NewFromTemplate1", "Start a new label on a sheet from the catalogue of label sheets."},
    {"NewUserDefinedLayout1", "Start a new label on a sheet you describe yourself."},
    {"Open1", "Open a label file (.QM)."},
    {"Delete1", "Delete a label file from the disk."},
    {"mnuSave", "Save the label under its file name."},
    {"mnuSaveAs", "Save the label under a new file name."},
    {"PrintorPreview1", "Choose the labels, pages and printer, then print or preview."},
    {"PrinterFineTuning1", "Correct where your printer places the labels, in 1/32 inch steps."},
    {"PrinterSetup1", "Choose the printer's paper and other settings."},
    {"Exit1", "Close Quillmark, asking first whether to save changes."},
    {"mnuDefaultFont", "Choose the font new text objects start with."},
    {"ChangeFromTemplate1", "Move the design onto another sheet from the catalogue."},
    {"ChangeUserDefinedLayout1", "Move the design onto a sheet you describe yourself."},
    {"Contents1", "Open the contents of the help."},
    {"About1", "Show the program's version."},
    {"FrequentlyAskedQuestions1", "Open the answers to frequently asked questions."},
    {"mnushowHints", "Show or hide the hints that pop up over the buttons."},
    {"ConfigurationInformation1", "Show a report on Quillmark and this computer, to send with a question."},
    {"LabelPanel", "The label you design, at its real size at 100% zoom. Drag with a drawing tool to add an "
                   "object; click an object to select it; right-click for its menu."},
    {"ZoomCaption", "The zoom of the view, from 50% to 150%."},
    {"ZoomSpinnerUp", "Zoom in: show the label 10% larger, up to 150%."},
    {"ZoomSpinnerDown", "Zoom out: show the label 10% smaller, down to 50%."},
    {"ScrollBox1", "The design area. Page Up, Page Down, Home and End scroll it."},
};

} // namespace

void WireHelpCommands(TQMMainScreen &window)
{
    // The assistant is a child of the window, so the window deletes it. Its object name is the key
    // Assistant() searches for, so the two strings must stay the same.
    auto *assistant = new TAssistantQuibb(&window);
    assistant->setObjectName(QStringLiteral("AssistantQuibb1"));
    // The assistant's quick-tip titles and answers are filled here, once, when the commands are
    // wired.
    assistant->Titles = QuickTipTitles();
    assistant->Answers = QuickTipAnswers();

    using Command = TQMMainScreen::Command;
    window.WireCommand(Command::Contents, [] { ShowHelpContents(); });
    window.WireCommand(Command::FrequentlyAskedQuestions,
                       [] { ShowHelpTopic(HelpTopic::FrequentlyAskedQuestions); });
    window.WireCommand(Command::Help, [] { ShowHelpTopic(HelpTopic::MainWindow); });
    // The lambda holds the raw assistant pointer. That pointer stays valid for as long as the
    // window and its actions exist, because the assistant is the window's child.
    window.WireCommand(Command::QuickTips, [assistant, &window] { assistant->Show(&window); });
    window.WireCommand(Command::ConfigurationInformation, [&window] { ConfigurationInformation1Click(window); });
    // A QShortcut parented to the window uses Qt's default window context. F1 therefore works from
    // any control of this window, but not from a separate dialog.
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    f1->setObjectName(QStringLiteral("HelpKey"));
    QObject::connect(f1, &QShortcut::activated, &window, [] { ShowHelpTopic(HelpTopic::MainWindow); });

    // Each table name is looked up among all descendants, including actions nested in submenus.
    // Actions always take the table's text. A widget takes it only when it has no text yet, so
    // texts already set through AddWhatsThis win. A name that matches nothing has no effect.
    for (const ItemText &t : kItemTexts) {
        const QString name = QLatin1String(t.name);
        for (QAction *a : window.findChildren<QAction *>(name))
            a->setWhatsThis(QString::fromUtf8(t.text));
        for (QWidget *w : window.findChildren<QWidget *>(name))
            if (w->whatsThis().isEmpty())
                w->setWhatsThis(QString::fromUtf8(t.text));
    }
}

TAssistantQuibb *Assistant(const TQMMainScreen &window)
{
    // findChild returns null when WireHelpCommands has not yet run on this window.
    return window.findChild<TAssistantQuibb *>(QStringLiteral("AssistantQuibb1"));
}

} // namespace qm
