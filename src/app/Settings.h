// Settings: the user's preferences in QM.INI, the recent-files list and the move of the old settings file.
#pragma once

#include "platform/IniFile.h"
#include "platform/SettingsFile.h"
#include "platform/WindowPlacement.h"

#include <QDebug>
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

inline constexpr int MaxRecentFiles = 5;
// The longest default font name read from the settings (a font face name holds at most 31 characters); a
// longer one comes only from a damaged file and is cut.
inline constexpr int MaxFontNameLength = 31;

// --- The settings file ---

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
// MaxRecentFiles dropped. The name is taken by value, so an entry of the list itself may be passed.
void AddRecentFile(QStringList &files, QString fileName);
// Takes a file out of the list (when it is chosen from the menu).
void RemoveRecentFile(QStringList &files, QString fileName);

} // namespace qm
