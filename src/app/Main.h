// TQMMainScreen: the main window — menus, tool bar, button bar and the design panel, and the file, font, zoom,
// tool and help commands; TSplashform, the about box.
#pragma once

#include "app/Settings.h"
#include "files/LabelFile.h"
#include "files/MergeData.h"
#include "surface/Kqmpanel32.h"
#include "surface/UndoHistory.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QActionGroup;
class QButtonGroup;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace qm {

class DialogEditors;
class TMergeDataDialog;
class TReportPrinter;

// The printers the program can print to: the installed ones and the built-in "Save as PDF".
QStringList AvailablePrinters();
// "Save as PDF".
QString PdfPrinterName();

// True when a file name's extension, in upper case, is ".QM".
bool IsLabelFileName(const QString &fileName);
// The first of QM0001.QM, QM0002.QM … that does not exist in a folder; empty when every name is taken.
QString ProposedLabelFileName(const QString &dir);
// One step of the zoom spinner from a zoom factor: up unless above 1.5, down while at least 0.5, by 0.1 added
// in extended precision and kept in single precision.
float ZoomStepUp(float zoom);
float ZoomStepDown(float zoom);
// The background art of a layout: the picture named by ArtName (up to its first ".", in upper case) drawn
// w × h, silver where it has ink and white elsewhere; a null image when the name names no picture. At a device
// pixel ratio above 1 it has ratio times the pixels each way and carries that ratio, so it still covers w × h.
QImage ArtPicture(const QString &artName, int w, int h, qreal ratio = 1.0);
// The longest label side the window accepts from a file, in inches: the bound every layout keeps.
inline constexpr double kMaxLabelInches = kMaxLayoutInches;

// The about box: the program's picture, "32-bit version", "Version " + the version text, and Ok.
class TSplashform : public QDialog {
    Q_OBJECT
public:
    explicit TSplashform(QWidget *parent = nullptr);
};

// What a file dialog is asked for; the chooser answers a full file name, or empty for Cancel.
struct FileRequest {
    enum Kind { Open, Delete, Save };
    Kind kind = Open;
    QString title;
    QString dir;
    QString filter;
    QString proposedName;  // without directory; Save only
    QString defaultSuffix; // Save only
};

class TQMMainScreen : public QMainWindow {
    Q_OBJECT

public:
    // The commands whose dialogs live elsewhere; they stay disabled until a handler is wired.
    enum class Command {
        NewFromTemplate, NewUserDefined, ChangeFromTemplate, ChangeUserDefined, PrintOrPreview,
        PrinterFineTuning, PrinterSetup, Contents, FrequentlyAskedQuestions, ConfigurationInformation, QuickTips,
        Help
    };

    explicit TQMMainScreen(QWidget *parent = nullptr);
    ~TQMMainScreen() override;

    // The start-up sequence the first time the window becomes active (later calls do nothing): placement,
    // the most recent file (or the start file), panel size, art, printers.
    void FirstActivation();
    // A file to open at the first activation instead of the most recent one.
    void SetStartFile(const QString &fileName) { startFile_ = fileName; }
    // Brings the window forward (a second start of the program asks for it).
    void BringForward();
    // Opens a file a later start of the program was given, asking about unsaved changes as Open does.
    void OpenFromAnotherStart(const QString &fileName);

    // Wires one of the commands whose dialogs live elsewhere; the print commands are enabled only while
    // printers are present.
    void WireCommand(Command command, std::function<void()> handler);
    QAction *CommandAction(Command command) const;

    // state
    TKQuillmarkPanel32 &LabelPanel() { return *panel_; }
    // The design's undo history.
    TDesignHistory &History() { return *history_; }
    const TLabelLayout &Layout() const { return layout_; }
    // Replaces the current layout (held in the window's precisions); callers then size the panel and show it.
    void SetLayout(const TLabelLayout &layout);
    QString FileName() const { return fileName_; }
    // The design's merge data source (FileName empty: none), kept in its label file. While the design is open
    // its FileName is absolute; the label file stores it relative to itself where the data file lies beside it.
    // Setting a different one (a relative name is taken from the label file's folder) reads its data and marks
    // the design changed; the design panel still shows the placeholders as typed.
    const TMergeSource &MergeSource() const { return merge_; }
    void SetMergeSource(const TMergeSource &source);
    // The merge source's records as last loaded (empty without a source or when the file could not be read), and
    // why they could not be read.
    const TMergeTable &MergeTable() const { return mergeTable_; }
    QString MergeProblem() const { return mergeProblem_; }
    // Reads the merge source's data file again (after the file or the options changed); false when it cannot.
    bool ReloadMergeData();
    bool Modified() const { return modified_; }
    bool Busy() const { return busy_; }
    bool PrintersPresent() const { return printersPresent_; }
    // The printer engine, made at the first activation when printers are present; null before.
    TReportPrinter *PrinterEngine() const { return printerEngine_.get(); }
    const QStringList &RecentFiles() const { return recentFiles_; }
    Settings &Preferences() { return settings_; }
    bool ShowHints() const;

    // window-level operations
    void SetChangesMade(bool value);
    void SetButtons();
    // Asks "Save changes?" (Yes / No / Cancel) when modified and saves on Yes. False when the design must be
    // kept: Cancel in the question or in the save dialog, or a save that failed; the caller then stops.
    bool CheckSaveNeeded();
    // Saves the design at zoom 1.0; false (after a message) when the file could not be written.
    bool SaveLabelFile(const QString &fileName);
    // Takes the name by value: callers pass the current name or a recent-files entry, both of which opening
    // changes.
    void OpenLabelFile(QString fileName);
    void SetLabelSizeFromInches(const QString &shape, float height, float width);
    void DoDrawArt();
    void SetArtButton();
    void SetTemplateCaption();
    void SetDefaultFontCaption();
    void LoadDefaultTemplateValues();
    void LoadPreferences();
    void SavePreferences();

    // layout commands: a layout from the template catalogue or described by the user, for a new label or the
    // current one
    bool GetLayoutFromTemplate(bool isNew);
    bool GetUserDefinedLayout();
    void mnuNewFromTemplateClick();
    void mnuChangeFromTemplateClick();
    void mnuNewUserDefinedLayoutClick();
    void mnuChangeUserDefinedLayoutClick();
    // After a layout command: a new label drops the design, a changed layout pulls it inside the label.
    void ApplyNewLayout(bool forNewLabel, bool artWasDown);
    // printing: print preparation with its preview, and the fine-tuning dialog
    void mnuPrintClick();
    void mnuPrinterFineTuningClick();
    void mnuPrintSetupClick();
    // File ▸ Merge Data...: the design's data file, its reading options and the records to print.
    void mnuMergeDataClick();

    // commands
    void Open1Click();
    void Delete1Click();
    void mnuSaveClick();
    void mnuSaveAsClick();
    void Exit1Click();
    void CloseButtonClick();
    void CancelButtonClick();
    void SaveButtonClick();
    void mnuDefaultFontClick();
    void ZoomSpinnerUpClick();
    void ZoomSpinnerDownClick();
    void ShowGridClick();
    void SnapToGridClick();
    void ShowArtClick();
    void SelectTool(TLPanelState state);
    // Edit menu: undo and redo one step of the history; select every object.
    void UndoClick();
    void RedoClick();
    void SelectAllClick();
    void mnushowHintsClick();
    void About1Click();
    void RecentFileClick(QString fileName);
    void LabelPanelChangeEvent();
    void LabelPanelDroppedObjectEvent(const TRect &r);

    // Answers the file dialogs; tests replace it.
    std::function<QString(const FileRequest &request)> FileChooser;
    // Shows the about box modally; tests replace it.
    std::function<void(TSplashform &box)> AboutRunner;
    // Shows the Merge Data dialog modally and answers its result; tests replace it.
    std::function<int(TMergeDataDialog &dialog)> MergeDataRunner;

    // controls (named as the window's components)
    QToolButton *ToolButton(TLPanelState state) const;
    QToolButton *ShowGridButton() const { return showGrid_; }
    QToolButton *SnapToGridButton() const { return snapToGrid_; }
    QToolButton *ShowArtButton() const { return showArt_; }
    QLabel *ZoomCaption() const { return zoomCaption_; }
    QPushButton *SaveButton() const { return saveButton_; }
    QPushButton *CancelButton() const { return cancelButton_; }
    QPushButton *CloseButton() const { return closeButton_; }
    QScrollArea *ScrollBox() const { return scrollBox_; }
    QMenu *FileMenu() const { return fileMenu_; }
    QAction *SaveAction() const { return saveAction_; }
    QAction *MergeDataAction() const { return mergeDataAction_; }
    QAction *DefaultFontAction() const { return defaultFontAction_; }
    QAction *ChangeLayoutAction() const;
    QAction *ShowHintsAction() const { return showHintsAction_; }
    QAction *UndoAction() const { return undoAction_; }
    QAction *RedoAction() const { return redoAction_; }
    QAction *SelectAllAction() const { return selectAllAction_; }
    QToolButton *UndoButton() const { return undoButton_; }
    QToolButton *RedoButton() const { return redoButton_; }
    QList<QAction *> RecentFileActions() const { return recentActions_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum class SaveOutcome { Saved, Cancelled, Failed };
    SaveOutcome SaveAs();
    void BuildMenus();
    QWidget *BuildToolBar();
    QWidget *BuildButtonBar();
    QWidget *BuildStrip(const QString &name);
    void RebuildRecentMenu();
    void RememberRecentFile(QString fileName);
    void StoreRecentFiles();
    void ApplyZoom(float zoom);
    void ApplyPlacement();
    void StorePlacement();
    void UpdateCommandStates();
    void AddWhatsThis(QWidget *control, const QString &text);
    void FitScrollContents();
    QString ChooseFile(const FileRequest &request);
    bool ReadLabelFile(const QString &fileName);
    // Removes the objects lying outside the label, as a step of the history of its own.
    void RemoveObjectsOutside();
    // The undo and redo commands show the steps they would take.
    void UpdateUndoCommands();
    // A layout the history takes back: panel size and shape, captions and art.
    void ApplyHistoryLayout(const TLabelLayout &layout);
    QString PlacementSectionName() const;
    // Lets the text dialogs offer the merge source's fields.
    void WireMergeFields();

    TLabelLayout layout_;
    QString fileName_;
    TMergeSource merge_;
    TMergeSource mergeSaved_; // the source as the label file holds it: another one is a change to save
    TMergeTable mergeTable_;
    QString mergeProblem_;
    QString startFile_;
    bool modified_ = false;
    bool busy_ = true;
    bool printersPresent_ = false;
    bool activated_ = false;
    bool saveAsked_ = false;
    const QEvent *lastKeyEvent_ = nullptr;
    QPointer<QWidget> lastKeyReceiver_;
    QString lastShape_;
    int ppi_ = 96;
    Settings settings_;
    QStringList recentFiles_;
    std::unique_ptr<DialogEditors> editors_;
    std::unique_ptr<TReportPrinter> printerEngine_;

    TKQuillmarkPanel32 *panel_ = nullptr;
    std::unique_ptr<TDesignHistory> history_;
    QScrollArea *scrollBox_ = nullptr;
    QWidget *scrollContents_ = nullptr;
    QButtonGroup *tools_ = nullptr;
    std::map<TLPanelState, QToolButton *> toolButtons_;
    QToolButton *showGrid_ = nullptr;
    QToolButton *snapToGrid_ = nullptr;
    QToolButton *showArt_ = nullptr;
    QToolButton *undoButton_ = nullptr;
    QToolButton *redoButton_ = nullptr;
    QLabel *zoomCaption_ = nullptr;
    QPushButton *printNow_ = nullptr;
    QPushButton *assistButton_ = nullptr;
    QPushButton *saveButton_ = nullptr;
    QPushButton *cancelButton_ = nullptr;
    QPushButton *helpButton_ = nullptr;
    QToolButton *mouseHelpButton_ = nullptr;
    QPushButton *closeButton_ = nullptr;

    QMenu *fileMenu_ = nullptr;
    QMenu *changeLayoutMenu_ = nullptr;
    QAction *saveAction_ = nullptr;
    QAction *mergeDataAction_ = nullptr;
    QAction *defaultFontAction_ = nullptr;
    QAction *showHintsAction_ = nullptr;
    QAction *undoAction_ = nullptr;
    QAction *redoAction_ = nullptr;
    QAction *selectAllAction_ = nullptr;
    QAction *recentSeparator_ = nullptr;
    QList<QAction *> recentActions_;
    std::map<Command, QAction *> commandActions_;
    std::map<Command, std::function<void()>> commandHandlers_;
};

} // namespace qm
