// Help: the help book (HTML pages in the "help" folder beside the program), its numbered topics, the Help
// buttons and F1 keys that open them, and the "What's this?" texts of the controls.
#pragma once

#include <QString>
#include <QStringList>

class QAbstractButton;
class QPushButton;
class QWidget;

namespace qm {

class THelpWindow;

// The topics the program's windows and dialogs open.
namespace HelpTopic {
inline constexpr int FrequentlyAskedQuestions = 911;
inline constexpr int PrintPreparation = 1019;
inline constexpr int SelectTemplate = 1048;
inline constexpr int UserDefinedLayout = 1050;
inline constexpr int MainWindow = 1073;
inline constexpr int Preview = 1074;
inline constexpr int PrinterFineTuning = 1092;
inline constexpr int MultiLineTextEditor = 40001;
inline constexpr int ImageBrowser = 40003;
inline constexpr int Text = 40004;
inline constexpr int SymbolSelector = 40005;
inline constexpr int Counter = 40006;
inline constexpr int Text3DEffects = 40008;
inline constexpr int SuperShapeProperties = 40011;
inline constexpr int TextureBrowser = 40012;
inline constexpr int RichTextEditor = 40013;
inline constexpr int SuperTextProperties = 40014;
inline constexpr int CircleTextProperties = 40017;
inline constexpr int BarcodeProperties = 40030;
inline constexpr int MergeData = 40040;
} // namespace HelpTopic

// Every numbered topic, in ascending order.
const QList<int> &HelpTopics();

// The folder of the help book: "help" in the program's home folder, else "help" beside the executable;
// SetHelpDir overrides both (tests).
QString HelpDir();
void SetHelpDir(const QString &dir);
// The page of a numbered topic ("1048.html") and the contents page ("index.html").
QString HelpPageForTopic(int topic);
QString HelpContentsPage();

// Opens the help window at a topic's page or at the contents. A missing help folder or page is reported in
// a message box. While a modal dialog runs, the window opens as that dialog's own window, so it can be used.
void ShowHelpTopic(int topic);
void ShowHelpContents();
// The help window shown last (null before the first); tests read its page.
THelpWindow *CurrentHelpWindow();

// Makes a dialog's Help button open its topic, and F1 in the dialog likewise; when the dialog is first shown,
// its controls without a "What's this?" text get the one the help book keeps for them.
void WireHelpButton(QWidget *dialog, QAbstractButton *button, int topic);
// A "?" button: click it, then a control, to read the control's "What's this?" text.
QPushButton *MakeWhatsThisButton(QWidget *parent);
// Gives the controls of a window that have none their "What's this?" texts (by object name) and a one-item
// "What's this?" context menu to buttons, lists and drop-downs that have no menu of their own.
void ApplyWhatsThis(QWidget *window, int topic);
// The short text kept for a control of a topic's window, by object name (trailing digits ignored); empty
// when there is none.
QString WhatsThisText(int topic, const QString &objectName);

} // namespace qm
