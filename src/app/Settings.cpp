// Settings: reading and writing the preferences and the recent-files list in QM.INI.
#include "app/Settings.h"

#include "platform/Home.h"

#include <QFile>
#include <QFileInfo>

namespace qm {
namespace {

// Section names in the INI file; ReadSettings and WriteSettings use the same section and key for
// each field.
const QString kPrinter = QStringLiteral("Printer");
const QString kUser = QStringLiteral("User");
const QString kPaths = QStringLiteral("Paths");
const QString kFont = QStringLiteral("Default Font");
const QString kMisc = QStringLiteral("Misc");
const QString kMRU = QStringLiteral("MRU");

// Font sizes outside this range come only from a damaged or hand-edited file.
constexpr int kMinFontSize = 1;
// ReadSettings replaces a stored font size outside 1 to 1000 with the default size.
constexpr int kMaxFontSize = 1000;

} // namespace

QDebug operator<<(QDebug debug, const Settings &s)
{
    QDebugStateSaver saver(debug);
    // Style words appear only for flags that are set, so a plain font prints as just its name and
    // size.
    debug.nospace() << "Settings(nudges " << s.TopMarginNudge << ',' << s.LeftMarginNudge << ','
                    << s.VerticalSpacing << ',' << s.HorizontalSpacing << " UseMM " << s.UseMM << " open "
                    << s.FileOpenLastPath << " save " << s.FileSaveLastPath << " font " << s.DefaultFontName << ' '
                    << s.DefaultFontSize << (s.DefaultFontBold ? " bold" : "") << (s.DefaultFontItalic ? " italic" : "")
                    << (s.DefaultFontUnderline ? " underline" : "") << " hints " << s.ShowHints << ')';
    return debug;
}

// Carries qm2.ini over only when it exists and the current settings file does not, so once the
// current file exists this answers false. When the write path is the current file the old file is
// renamed; otherwise it is copied into the write path, unless a file is already there, and the old
// file stays.
bool MigrateOldSettings()
{
    const QString oldFile = HomeFile(QStringLiteral("qm2.ini"));
    const QString current = HomeFile(SettingsFileName());
    if (!QFileInfo(oldFile).isFile() || QFileInfo::exists(current))
        return false;
    const QString target = SettingsWritePath();
    if (target == current)
        return QFile::rename(oldFile, current);
    // The program's directory is read-only: the old settings are carried over into the writable folder.
    if (QFileInfo::exists(target))
        return false;
    return QFile::copy(oldFile, target);
}

// Both last-used folders start at the home folder; every other field keeps the member default of
// Settings.
Settings DefaultSettings()
{
    Settings s;
    s.FileOpenLastPath = HomeDir();
    s.FileSaveLastPath = HomeDir();
    return s;
}

// Each key falls back to its default when absent; the two paths and the font name also when
// present but empty, and the font size when outside the range.
Settings ReadSettings(const IniFile &ini)
{
    const Settings d = DefaultSettings();
    Settings s;
    s.TopMarginNudge = ini.ReadInteger(kPrinter, QStringLiteral("TopMarginNudge"), d.TopMarginNudge);
    s.LeftMarginNudge = ini.ReadInteger(kPrinter, QStringLiteral("LeftMarginNudge"), d.LeftMarginNudge);
    s.VerticalSpacing = ini.ReadInteger(kPrinter, QStringLiteral("VerticalSpacing"), d.VerticalSpacing);
    s.HorizontalSpacing = ini.ReadInteger(kPrinter, QStringLiteral("HorizontalSpacing"), d.HorizontalSpacing);
    s.UseMM = ini.ReadBool(kUser, QStringLiteral("UseMM"), d.UseMM);
    s.FileOpenLastPath = ini.ReadString(kPaths, QStringLiteral("FileOpenLastPath"), d.FileOpenLastPath);
    if (s.FileOpenLastPath.isEmpty())
        s.FileOpenLastPath = d.FileOpenLastPath;
    s.FileSaveLastPath = ini.ReadString(kPaths, QStringLiteral("FileSaveLastPath"), d.FileSaveLastPath);
    if (s.FileSaveLastPath.isEmpty())
        s.FileSaveLastPath = d.FileSaveLastPath;
    // trimmed after the cut, as the file would trim a name ending in a space when it is read again
    s.DefaultFontName =
        ini.ReadString(kFont, QStringLiteral("Name"), d.DefaultFontName).left(MaxFontNameLength).trimmed();
    if (s.DefaultFontName.isEmpty())
        s.DefaultFontName = d.DefaultFontName;
    s.DefaultFontSize = ini.ReadInteger(kFont, QStringLiteral("Size"), d.DefaultFontSize);
    // A stored Size of 0 or 5000 gives the default size.
    if (s.DefaultFontSize < kMinFontSize || s.DefaultFontSize > kMaxFontSize)
        s.DefaultFontSize = d.DefaultFontSize;
    s.DefaultFontBold = ini.ReadBool(kFont, QStringLiteral("Bold"), d.DefaultFontBold);
    s.DefaultFontItalic = ini.ReadBool(kFont, QStringLiteral("Italic"), d.DefaultFontItalic);
    s.DefaultFontUnderline = ini.ReadBool(kFont, QStringLiteral("Underline"), d.DefaultFontUnderline);
    s.ShowHints = ini.ReadBool(kMisc, QStringLiteral("Show Hints"), d.ShowHints);
    return s;
}

// Writes each field that ReadSettings reads, under the same sections and keys, so a later read
// finds them.
void WriteSettings(IniFile &ini, const Settings &s)
{
    ini.WriteInteger(kPrinter, QStringLiteral("TopMarginNudge"), s.TopMarginNudge);
    ini.WriteInteger(kPrinter, QStringLiteral("LeftMarginNudge"), s.LeftMarginNudge);
    ini.WriteInteger(kPrinter, QStringLiteral("VerticalSpacing"), s.VerticalSpacing);
    ini.WriteInteger(kPrinter, QStringLiteral("HorizontalSpacing"), s.HorizontalSpacing);
    ini.WriteBool(kUser, QStringLiteral("UseMM"), s.UseMM);
    ini.WriteString(kPaths, QStringLiteral("FileOpenLastPath"), s.FileOpenLastPath);
    ini.WriteString(kPaths, QStringLiteral("FileSaveLastPath"), s.FileSaveLastPath);
    ini.WriteString(kFont, QStringLiteral("Name"), s.DefaultFontName);
    ini.WriteInteger(kFont, QStringLiteral("Size"), s.DefaultFontSize);
    ini.WriteBool(kFont, QStringLiteral("Bold"), s.DefaultFontBold);
    ini.WriteBool(kFont, QStringLiteral("Italic"), s.DefaultFontItalic);
    ini.WriteBool(kFont, QStringLiteral("Underline"), s.DefaultFontUnderline);
    ini.WriteBool(kMisc, QStringLiteral("Show Hints"), s.ShowHints);
}

Settings LoadSettings()
{
    // Reads from SettingsReadPath, while SaveSettings writes through OpenSettingsFile and
    // WriteSettingsFile.
    return ReadSettings(IniFile(SettingsReadPath()));
}

bool SaveSettings(const Settings &settings, QString *error)
{
    // The answer is the one from WriteSettingsFile.
    IniFile ini = OpenSettingsFile();
    WriteSettings(ini, settings);
    return WriteSettingsFile(ini, error);
}

QStringList ReadRecentFiles(const IniFile &ini)
{
    QStringList files;
    const QStringList lines = ini.ReadSectionValues(kMRU);
    for (const QString &line : lines) {
        // The name is the text after the first '='; a line without '=' gives indexOf -1, so the
        // whole line is taken.
        const QString name = line.mid(line.indexOf(QLatin1Char('=')) + 1);
        if (name.isEmpty())
            continue;
        files.append(name);
        // Entries come in the order the section lists them, and reading stops at MaxRecentFiles
        // names.
        if (files.size() == MaxRecentFiles)
            break;
    }
    return files;
}

void WriteRecentFiles(IniFile &ini, const QStringList &files)
{
    // The section is erased first, so no entry of a longer earlier list survives; the keys are F0,
    // F1 and so on in list order.
    ini.EraseSection(kMRU);
    for (int i = 0; i < files.size(); ++i)
        ini.WriteString(kMRU, QStringLiteral("F%1").arg(i), files[i]);
}

QStringList LoadRecentFiles()
{
    return ReadRecentFiles(IniFile(SettingsReadPath()));
}

bool SaveRecentFiles(const QStringList &files, QString *error)
{
    IniFile ini = OpenSettingsFile();
    WriteRecentFiles(ini, files);
    return WriteSettingsFile(ini, error);
}

void AddRecentFile(QStringList &files, QString fileName)
{
    if (fileName.isEmpty())
        return;
    // Moves the name to the front with no duplicate left: adding b to [a, b, c] gives [b, a, c];
    // the list is then cut to MaxRecentFiles, and an empty name changes nothing.
    files.removeAll(fileName);
    files.prepend(fileName);
    while (files.size() > MaxRecentFiles)
        files.removeLast();
}

void RemoveRecentFile(QStringList &files, QString fileName)
{
    // Removes every entry equal to fileName; a name written with different case or separators
    // stays.
    files.removeAll(fileName);
}

} // namespace qm
