// Settings: the user's preferences in QM.INI, the recent-files list and saved window placements.
#pragma once

#include "platform/IniFile.h"

#include <QDebug>
#include <QRect>
#include <QString>
#include <QStringList>

namespace qm {

// The preferences kept between runs (every key of QM.INI except the recent files and window placements).
struct Settings {
    // [Printer] fine-tuning, in 1/32 inch.
    int TopMarginNudge = 0;
    int LeftMarginNudge = 0;
    int VerticalSpacing = 0;
    int HorizontalSpacing = 0;
    // [User]
    bool UseMM = false;
    // [Paths]; ReadSettings and DefaultSettings put the program's directory where none is stored.
    QString FileOpenLastPath;
    QString FileSaveLastPath;
    // [Default Font]
    QString DefaultFontName = QStringLiteral("Arial");
    int DefaultFontSize = 10;
    bool DefaultFontBold = false;
    bool DefaultFontItalic = false;
    bool DefaultFontUnderline = false;
    // [Misc]
    bool ShowHints = true;

    bool operator==(const Settings &) const = default;
};
QDebug operator<<(QDebug debug, const Settings &settings);

// A window's normal (restored) rectangle in screen pixels, right and bottom edges exclusive, and whether it
// was maximized. Bottom 0 means no placement was stored.
struct WindowPlacement {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool Maximized = false;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const WindowPlacement &) const = default;
};
QDebug operator<<(QDebug debug, const WindowPlacement &placement);

// What restoring a placement does: maximize the window, or give it this rectangle.
struct PlacementPlan {
    bool Maximize = false;
    WindowPlacement Rect;
    bool operator==(const PlacementPlan &) const = default;
};

inline constexpr int MaxRecentFiles = 5;

// --- The settings file ---

// "QM.INI".
QString SettingsFileName();
// The file settings are read from: the copy in the writable folder when the home folder is not writable and
// that copy exists, else the one in the program's directory.
QString SettingsReadPath();
// The file settings are written to: in the program's directory, or in the writable folder when that is not
// writable.
QString SettingsWritePath();
// The settings file as it stands now, ready to be changed and written back to SettingsWritePath.
IniFile OpenSettingsFile();

// Moves an older "qm2.ini" of the program's directory to "QM.INI" when there is no "QM.INI" yet. Returns
// whether it moved; a move that fails is ignored.
bool MigrateOldSettings();

// The preferences as a file holds them; missing or unreadable keys take their defaults. Empty folder keys
// become the program's directory.
Settings ReadSettings(const IniFile &ini);
void WriteSettings(IniFile &ini, const Settings &settings);
// The defaults, the folders being the program's directory.
Settings DefaultSettings();

// Reads the settings file (defaults when there is none).
Settings LoadSettings();
// Writes the preferences into the settings file, keeping its other sections. On failure returns false with
// "Unable to write to " + the file name in *error.
bool SaveSettings(const Settings &settings, QString *error = nullptr);

// --- Recent files ---

// The recent files in the "MRU" section: of each line the text after the first "=", in file order, empty
// ones skipped, at most MaxRecentFiles.
QStringList ReadRecentFiles(const IniFile &ini);
// Replaces the "MRU" section with F0, F1, ... in list order.
void WriteRecentFiles(IniFile &ini, const QStringList &files);
QStringList LoadRecentFiles();
bool SaveRecentFiles(const QStringList &files, QString *error = nullptr);

// Puts a file at the top of the list: moved there when present, else inserted, entries beyond
// MaxRecentFiles dropped.
void AddRecentFile(QStringList &files, const QString &fileName);
// Takes a file out of the list (when it is chosen from the menu).
void RemoveRecentFile(QStringList &files, const QString &fileName);

// --- Window placement ---

// The section a window's placement is kept in: class name + "_Placement", followed by the pixels per inch
// when they are above 96 ("TQMMainScreen_Placement120").
QString PlacementSection(const QString &className, int pixelsPerInch);
// A stored placement; Maximized defaults to the window's design state.
WindowPlacement ReadPlacement(const IniFile &ini, const QString &section, bool designMaximized = false);
void WritePlacement(IniFile &ini, const QString &section, const WindowPlacement &placement);
WindowPlacement LoadPlacement(const QString &section, bool designMaximized = false);
bool SavePlacement(const QString &section, const WindowPlacement &placement, QString *error = nullptr);

// Keeps a rectangle on the screen: one whose right edge lies beyond the screen's is moved left until it
// ends there, then one whose left edge lies before the screen's is moved right to start one pixel inside;
// the same vertically. The size never changes.
WindowPlacement ClampToScreen(const WindowPlacement &rect, const QRect &screen);
// How a window is restored from a stored placement: maximized when Maximized is set; otherwise the stored
// rectangle, or (when none is stored) the window's current rectangle centred on the screen, kept on the
// screen. `current` is the window's rectangle before restoring.
PlacementPlan PlanRestore(const WindowPlacement &stored, const WindowPlacement &current, const QRect &screen);

// A QRect (inclusive right and bottom) as a placement rectangle and back.
WindowPlacement PlacementFromRect(const QRect &rect, bool maximized = false);
QRect RectFromPlacement(const WindowPlacement &placement);

} // namespace qm
