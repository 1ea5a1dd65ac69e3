// TConfigurationInfo: gathering the report from Linux, Qt and the settings, copying and saving it.
#include "app/ConfigInfo.h"

#include "app/Main.h"
#include "app/StartUp.h"
#include "files/Loadtpl.h"
#include "platform/Fonts.h"
#include "platform/Home.h"
#include "platform/SettingsFile.h"
#include "printing/Printlbl.h"

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDevice>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QScreen>
#include <QSysInfo>
#include <QTextCursor>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/utsname.h>

#include <cmath>

namespace qm {
namespace {

// Used both as the dialog's window title and as the title of every message box ShowMessage opens.
const QString kCaption = QStringLiteral("Configuration Information");

// The text of a small system file (nothing when it cannot be read).
QByteArray ReadSystemFile(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file yields an empty array, which every parser below treats as "no
    // fields found".
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // Reads at most 1 MiB (1 << 20 bytes), which is enough for the small /proc and /etc files read
    // here.
    return file.read(1 << 20);
}

// The value of "key: value" or "KEY=value" lines of a system file.
QByteArray FieldOf(const QByteArray &text, const QByteArray &key, char separator)
{
    // Each line is cut at its first separator and the trimmed left side is compared with the key;
    // the first matching line wins. For example, "MemTotal:       16318508 kB" with ':' gives
    // "16318508 kB". A line that starts with the separator is skipped because at must be above 0,
    // and no match gives an empty array.
    for (const QByteArray &line : text.split('\n')) {
        const int at = line.indexOf(separator);
        if (at > 0 && line.left(at).trimmed() == key)
            return line.mid(at + 1).trimmed();
    }
    return QByteArray();
}

QString Unquoted(const QByteArray &value)
{
    QByteArray v = value;
    // Strips one pair of matching double or single quotes. A lone quote, or quotes that differ at
    // the two ends, are kept as they are.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return QString::fromUtf8(v);
}

// The date the program was built, in the locale's short format.
QString BuildDate()
{
    // A single-digit day in __DATE__ is padded with a space, so simplified() collapses the double
    // space to fit "MMM d yyyy". The C locale lets English month names parse whatever the user's
    // locale is.
    const QDate date = QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    // If parsing fails, the raw __DATE__ text is shown instead of nothing.
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString::fromLatin1(__DATE__);
}

// A name the system reports, without control characters.
QString Printable(const QString &text)
{
    QString out;
    // Drops every non-printable character, such as tabs, newlines and other control characters,
    // then trims the ends.
    for (const QChar c : text)
        if (c.isPrint())
            out += c;
    return out.trimmed();
}

QString YesNo(bool flag)
{
    // Spelled "True"/"False"; used for the bold, italic and underline fields of the DeFFont line.
    return flag ? QStringLiteral("True") : QStringLiteral("False");
}

QString PrinterState(QPrinter::PrinterState state)
{
    switch (state) {
    case QPrinter::Idle:
        return QStringLiteral("idle");
    case QPrinter::Active:
        return QStringLiteral("printing");
    case QPrinter::Aborted:
        return QStringLiteral("aborted");
    case QPrinter::Error:
        return QStringLiteral("error");
    }
    // Reached only for a state outside the four cases, which then prints as an empty state.
    return QString();
}

} // namespace

// --- the pieces ---

TMemoryValues ParseMemInfo(const QByteArray &meminfo)
{
    // "MemTotal:       16318508 kB"
    auto kib = [&meminfo](const char *key) -> qint64 {
        // Takes the first space-separated token, so the " kB" unit is ignored. A missing key, a
        // non-number, a negative value or a value of 2^50 KiB or more gives -1, which keeps n *
        // 1024 well inside qint64. For example, 16318508 kB becomes 16710152192 bytes.
        const QByteArray v = FieldOf(meminfo, key, ':');
        if (v.isEmpty())
            return -1;
        bool ok = false;
        const qint64 n = v.split(' ').first().toLongLong(&ok);
        return ok && n >= 0 && n < (qint64(1) << 50) ? n * 1024 : -1;
    };
    TMemoryValues m;
    m.TotalPhys = kib("MemTotal");
    m.AvailPhys = kib("MemAvailable");
    // Older kernels have no MemAvailable line, so MemFree stands in for it.
    if (m.AvailPhys < 0)
        m.AvailPhys = kib("MemFree");
    m.TotalPageFile = kib("SwapTotal");
    m.AvailPageFile = kib("SwapFree");
    m.TotalVirtual = kib("CommitLimit");
    const qint64 committed = kib("Committed_AS");
    // Available virtual memory is only set when both CommitLimit and Committed_AS were read. It is
    // clamped at 0 because committed memory can exceed the limit.
    if (m.TotalVirtual >= 0 && committed >= 0)
        m.AvailVirtual = std::max<qint64>(0, m.TotalVirtual - committed);
    // The percentage of physical memory in use, computed only when the numbers are consistent,
    // which also prevents division by zero. For example, a total of 1000 with 250 available gives
    // llround(75.0) = 75.
    if (m.TotalPhys > 0 && m.AvailPhys >= 0 && m.AvailPhys <= m.TotalPhys)
        m.MemoryLoad = std::llround(100.0 * double(m.TotalPhys - m.AvailPhys) / double(m.TotalPhys));
    return m;
}

QString OsPrettyName(const QByteArray &osRelease)
{
    const QString name = Unquoted(FieldOf(osRelease, "PRETTY_NAME", '='));
    // Falls back to "Linux" when os-release is missing or has no PRETTY_NAME.
    return name.isEmpty() ? QStringLiteral("Linux") : name;
}

QString CpuModel(const QByteArray &cpuinfo)
{
    // Tries the keys in this order and keeps the first non-empty value; simplified() collapses
    // runs of spaces inside the model name.
    for (const char *key : {"model name", "Model", "cpu model", "Processor"}) {
        const QByteArray v = FieldOf(cpuinfo, key, ':');
        if (!v.isEmpty())
            return QString::fromUtf8(v).simplified();
    }
    return QString();
}

int CpuCount(const QByteArray &cpuinfo)
{
    int n = 0;
    for (const QByteArray &line : cpuinfo.split('\n')) {
        const int at = line.indexOf(':');
        // The key must be exactly lower-case "processor", so lines keyed "Processor", one of
        // CpuModel's fallbacks, are not counted.
        if (at > 0 && line.left(at).trimmed() == "processor")
            ++n;
    }
    return n;
}

qint64 ColorCount(int b)
{
    // Maps a bit depth to its number of colours. 32 bits counts the same as 24, and any other
    // depth is returned unchanged, so a depth of 30 prints as 30 colours.
    switch (b) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    case 15:
        return 32768;
    case 16:
        return 65536;
    case 24:
    case 32:
        return 16777216;
    default:
        return b;
    }
}

QString FontSizeText(int ppi)
{
    // Only exactly 96 and 120 pixels per inch get names; every other density is "Custom".
    if (ppi == 96)
        return QStringLiteral("Small Fonts in use");
    if (ppi == 120)
        return QStringLiteral("Large Fonts in use");
    return QStringLiteral("Custom font size in use");
}

QString FormatCount(qint64 value)
{
    // Negative values mark an unknown field and print as "n/a"; others get the user locale's digit
    // grouping.
    return value < 0 ? QStringLiteral("n/a") : QLocale().toString(value);
}

QString SystemLocaleName(const QByteArray &localeFile)
{
    // Only the LANG line is read, with its quotes removed; an empty result means no system locale
    // was found.
    return Unquoted(FieldOf(localeFile, "LANG", '='));
}

// --- the window ---

TConfigurationInfo::TConfigurationInfo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConfigurationInfo"));
    setWindowTitle(kCaption);
    // The starting client size; the memo takes all extra height because it is added with stretch
    // 1.
    resize(620, 520);
    auto *column = new QVBoxLayout(this);
    auto *explain = new QLabel(QStringLiteral(
        "This report describes Quillmark and the computer it runs on. If you ask for help with a problem, "
        "copy it to the clipboard or save it as a text file and send it with your question."));
    explain->setObjectName(QStringLiteral("Label1"));
    explain->setWordWrap(true);
    column->addWidget(explain);
    memo_ = new QPlainTextEdit;
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setReadOnly(true);
    // The report is not wrapped, so long lines such as the printer entries scroll sideways instead
    // of breaking the tab-aligned columns.
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    memo_->setFont(fixed);
    // Tab stops every 14 space widths. Each label such as "Windows:     \t" is 13 characters
    // before its tab, so all values line up in one column with the fixed font.
    memo_->setTabStopDistance(QFontMetricsF(fixed).horizontalAdvance(QLatin1Char(' ')) * 14);
    memo_->setWhatsThis(QStringLiteral("The report, one entry per line."));
    column->addWidget(memo_, 1);
    // Hidden and owned by the dialog: a staging copy of the report that both Copy and Save As read
    // from.
    copyPaste_ = new QPlainTextEdit(this);
    copyPaste_->setObjectName(QStringLiteral("CopyPasteMemo"));
    copyPaste_->hide();

    auto *row = new QHBoxLayout;
    copy_ = new QPushButton(QStringLiteral("Copy to Clipboard"));
    copy_->setObjectName(QStringLiteral("Button1"));
    copy_->setWhatsThis(QStringLiteral("Copy the whole report to the clipboard, to paste it into an e-mail."));
    ok_ = new QPushButton(QStringLiteral("OK"));
    ok_->setObjectName(QStringLiteral("Button2"));
    // Default button, so Enter closes the report.
    ok_->setDefault(true);
    ok_->setWhatsThis(QStringLiteral("Close the report."));
    save_ = new QPushButton(QStringLiteral("Save As..."));
    save_->setObjectName(QStringLiteral("Button3"));
    save_->setWhatsThis(QStringLiteral("Save the report as a text file."));
    row->addWidget(copy_);
    row->addWidget(save_);
    row->addStretch(1);
    row->addWidget(ok_);
    column->addLayout(row);
    connect(copy_, &QPushButton::clicked, this, &TConfigurationInfo::Button1Click);
    connect(save_, &QPushButton::clicked, this, &TConfigurationInfo::Button3Click);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    // Kept as a replaceable callable. It returns an empty string when the dialog is cancelled, and
    // the dialog itself adds the ".TXT" suffix when the typed name has none.
    ChooseSaveFile = [this](const QString &dir) {
        QFileDialog dialog(this, QStringLiteral("Save As"), dir, QStringLiteral("Text files (*.TXT)"));
        dialog.setObjectName(QStringLiteral("SaveDialog1"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("TXT"));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                        : QString();
    };
    // Also a replaceable callable; every user-facing result of Copy and Save As goes through it.
    ShowMessage = [this](const QString &text) { QMessageBox::information(this, kCaption, text); };

    // FormCreate: the system's family is known before any line is written
    nt_ = false;
    GetWindowsVersion();
}

void TConfigurationInfo::AddLine(const QString &line)
{
    // Each call appends one paragraph, so every AddLine becomes one line of the report.
    memo_->appendPlainText(line);
}

QStringList TConfigurationInfo::Lines() const
{
    // The memo's text split back into lines; a blank line added with an empty string stays as an
    // empty entry.
    return memo_->toPlainText().split(QLatin1Char('\n'));
}

QString TConfigurationInfo::GetWindowsVersion()
{
    // Linux is not of the NT family: the flag stays clear
    utsname u{};
    QString kernel;
    QString build;
    // If uname fails, kernel and build stay empty and the line shows only the distribution name
    // and kernel type.
    if (uname(&u) == 0) {
        kernel = QString::fromLocal8Bit(u.release);
        build = QString::fromLocal8Bit(u.version);
    }
    return OsPrettyName(ReadSystemFile(QStringLiteral("/etc/os-release"))) + QStringLiteral("  (version ") + kernel
           + QStringLiteral(" build:") + build + QStringLiteral(" ") + QSysInfo::kernelType() + QStringLiteral(")");
}

QString TConfigurationInfo::GetProcessorInfo() const
{
    // The processor count suffix is added only when /proc/cpuinfo listed at least one "processor"
    // line.
    const QByteArray cpuinfo = ReadSystemFile(QStringLiteral("/proc/cpuinfo"));
    QString text = QStringLiteral("Processor:  ") + QSysInfo::currentCpuArchitecture() + QLatin1Char(' ')
                   + CpuModel(cpuinfo);
    if (const int n = CpuCount(cpuinfo); n > 0)
        text += QStringLiteral(" (%1 processors)").arg(n);
    return text;
}

QString TConfigurationInfo::Getvideo() const
{
    // Prefers the screen the dialog is on and falls back to the primary screen; with no screen at
    // all the line reads "n/a".
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QStringLiteral("n/a");
    // Size in device pixels: logical size times the pixel ratio, so 1280 x 800 at ratio 2.0
    // reports 2560 x 1600.
    const QSize size = screen->size() * screen->devicePixelRatio();
    return QString::number(size.width()) + QStringLiteral(" x ") + QString::number(size.height())
           + QStringLiteral(" x ") + FormatCount(ColorCount(screen->depth())) + QStringLiteral(" colors");
}

QString TConfigurationInfo::GetFontSize() const
{
    return FontSizeText(ScreenPPI()) + QStringLiteral(" (%1 pixels per inch)").arg(ScreenPPI());
}

void TConfigurationInfo::LoadMemoryValues()
{
    // Re-reads /proc/meminfo on every call, so each report shows current values.
    memory_ = ParseMemInfo(ReadSystemFile(QStringLiteral("/proc/meminfo")));
}

QString TConfigurationInfo::GetLanguage() const
{
    const QLocale user;
    // Debian-style /etc/default/locale is tried first, then /etc/locale.conf.
    QString system = SystemLocaleName(ReadSystemFile(QStringLiteral("/etc/default/locale")));
    if (system.isEmpty())
        system = SystemLocaleName(ReadSystemFile(QStringLiteral("/etc/locale.conf")));
    // The system entry shows the language name followed by the raw LANG value in parentheses.
    const QString systemText = system.isEmpty() ? QStringLiteral("n/a")
                                                : QLocale::languageToString(QLocale(system).language()) + " ("
                                                      + system + ")";
    return QStringLiteral("User: ") + QLocale::languageToString(user.language()) + QStringLiteral(" (")
           + user.name() + QStringLiteral(");    System: ") + systemText;
}

QString TConfigurationInfo::GetCountry() const
{
    QString system = SystemLocaleName(ReadSystemFile(QStringLiteral("/etc/default/locale")));
    if (system.isEmpty())
        system = SystemLocaleName(ReadSystemFile(QStringLiteral("/etc/locale.conf")));
    const QString systemText =
        system.isEmpty() ? QStringLiteral("n/a") : QLocale::territoryToCode(QLocale(system).territory());
    const QString user = QLocale::territoryToCode(QLocale().territory());
    return QStringLiteral("User: ") + (user.isEmpty() ? QStringLiteral("n/a") : user)
           + QStringLiteral(";    System: ") + (systemText.isEmpty() ? QStringLiteral("n/a") : systemText);
}

void TConfigurationInfo::AddEnvironmentLines()
{
    // Line order matters: the system values follow Video, memory_ is loaded just before the memory
    // lines that print it, and the printer sections come last because they start with a blank line
    // and section headers.
    AddLine(QStringLiteral("Windows:     \t") + GetWindowsVersion());
    AddLine(QStringLiteral("CPU:         \t") + GetProcessorInfo());
    AddLine(QStringLiteral("Video:       \t") + Getvideo());
    if (!nt_)
        FillWithSystemValues();
    AddLine(QStringLiteral("Font:        \t") + GetFontSize());
    LoadMemoryValues();
    // A negative load, meaning the numbers were unknown or inconsistent, prints as "n/a".
    AddLine(QStringLiteral("Memory Load: \t") + (memory_.MemoryLoad < 0 ? QStringLiteral("n/a")
                                                                         : QString::number(memory_.MemoryLoad)));
    AddLine(QStringLiteral("Phys Memory: \tTotal: ") + FormatCount(memory_.TotalPhys) + QStringLiteral(";    Available: ")
            + FormatCount(memory_.AvailPhys));
    AddLine(QStringLiteral("Page File:   \tTotal: ") + FormatCount(memory_.TotalPageFile)
            + QStringLiteral(";    Available: ") + FormatCount(memory_.AvailPageFile));
    AddLine(QStringLiteral("Virt Memory: \tTotal: ") + FormatCount(memory_.TotalVirtual)
            + QStringLiteral(";    Available: ") + FormatCount(memory_.AvailVirtual));
    AddLine(QStringLiteral("Language:    \t") + GetLanguage());
    AddLine(QStringLiteral("Country:     \t") + GetCountry());
    const QLocale locale;
    AddLine(QStringLiteral("Date Format: \tShort: ") + locale.dateFormat(QLocale::ShortFormat)
            + QStringLiteral(";    Long: ") + locale.dateFormat(QLocale::LongFormat));
    AddLine(QStringLiteral("Time Format: \tShort: ") + locale.timeFormat(QLocale::ShortFormat)
            + QStringLiteral(";    Long: ") + locale.timeFormat(QLocale::LongFormat));
    if (!nt_)
        FillWithPrinterValues();
}

// The display, keyboard and mouse: Qt's display system and the input devices it reports.
void TConfigurationInfo::FillWithSystemValues()
{
    QString keyboard;
    QString mouse;
    // The first keyboard and the first mouse Qt reports are kept; with none, the value after the
    // tab is empty.
    for (const QInputDevice *d : QInputDevice::devices()) {
        if (keyboard.isEmpty() && d->type() == QInputDevice::DeviceType::Keyboard)
            keyboard = Printable(d->name());
        if (mouse.isEmpty() && d->type() == QInputDevice::DeviceType::Mouse)
            mouse = Printable(d->name());
    }
    QString display = QGuiApplication::platformName();
    const QString session = qEnvironmentVariable("XDG_SESSION_TYPE");
    // The session type from XDG_SESSION_TYPE is appended when set, after Qt's platform name.
    if (!session.isEmpty())
        display += QStringLiteral(" (") + session + QLatin1Char(')');
    AddLine(QStringLiteral("Video Driver:\t") + display);
    AddLine(QStringLiteral("Keyboard:    \t") + keyboard);
    AddLine(QStringLiteral("Mouse:       \t") + mouse);
}

// The printers, in three sections: each printer's state (and which is the default), its model, its place.
void TConfigurationInfo::FillWithPrinterValues()
{
    // The printer list is queried once so that all three sections list the same printers in the
    // same order.
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    AddLine(QString());
    AddLine(QStringLiteral("[PrinterPorts]"));
    for (const QPrinterInfo &p : printers)
        AddLine(Printable(p.printerName()) + QLatin1Char('=') + PrinterState(p.state())
                + (p.isDefault() ? QStringLiteral(",default") : QString()));
    AddLine(QString());
    AddLine(QStringLiteral("[Devices]"));
    for (const QPrinterInfo &p : printers)
        AddLine(Printable(p.printerName()) + QLatin1Char('=')
                + Printable(p.makeAndModel().isEmpty() ? p.description() : p.makeAndModel()));
    // The built-in PDF printer is listed under Devices even when no printer is installed.
    AddLine(PdfPrinterName() + QStringLiteral("=PDF file (built in)"));
    AddLine(QString());
    AddLine(QStringLiteral("[Ports]"));
    for (const QPrinterInfo &p : printers)
        AddLine(Printable(p.printerName()) + QLatin1Char('=') + Printable(p.location()));
    AddLine(QString());
}

void TConfigurationInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormActivate: the report shows from its first line
    QTextCursor start = memo_->textCursor();
    start.movePosition(QTextCursor::Start);
    memo_->setTextCursor(start);
    memo_->ensureCursorVisible();
    // once laid out, the view starts at the top left as well
    QTimer::singleShot(0, memo_, [memo = memo_] {
        memo->verticalScrollBar()->setValue(0);
        memo->horizontalScrollBar()->setValue(0);
    });
}

void TConfigurationInfo::TransferToCopyPasteMemo()
{
    // Refills the hidden memo from the report's lines and selects everything, ready for the Copy
    // and Save As handlers.
    copyPaste_->setPlainText(Lines().join(QLatin1Char('\n')));
    copyPaste_->selectAll();
}

void TConfigurationInfo::Button1Click()
{
    TransferToCopyPasteMemo();
    // selectedText() separates paragraphs with U+2029, so these are turned back into '\n' before
    // the text reaches the clipboard.
    QGuiApplication::clipboard()->setText(copyPaste_->textCursor().selectedText().replace(QChar::ParagraphSeparator,
                                                                                         QLatin1Char('\n')));
    ShowMessage(QStringLiteral("Information copied to the clipboard"));
}

void TConfigurationInfo::Button3Click()
{
    // The save dialog starts in the program's home folder; an empty name means the user cancelled
    // and nothing happens.
    QString name = ChooseSaveFile(HomeDir() + QLatin1Char('/'));
    if (name.isEmpty())
        return;
    // A name typed without a suffix gets ".TXT", even when the dialog returned it.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".TXT");
    TransferToCopyPasteMemo();
    // QSaveFile writes to a temporary file and commit() renames it over the target, so a failed
    // open, a short write or a failed commit leaves any old file untouched.
    QSaveFile file(name);
    // Saved as UTF-8, with a final newline after the last line.
    const QByteArray text = (copyPaste_->toPlainText() + QLatin1Char('\n')).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        ShowMessage(QStringLiteral("Cannot create file %1").arg(QDir::toNativeSeparators(name)));
        return;
    }
    ShowMessage(QStringLiteral("Information was saved as: ") + QDir::toNativeSeparators(name));
}

// --- the command ---

void FillConfigurationReport(TConfigurationInfo &info, TQMMainScreen &main)
{
    // The report starts with the current date in the locale's long format, then the Product
    // section.
    info.AddLine(QLocale().toString(QDate::currentDate(), QLocale::LongFormat));
    info.AddLine(QString());
    info.AddLine(QStringLiteral("[Product]"));
    info.AddLine(QStringLiteral("Program:     \t") + ApplicationTitle() + QStringLiteral(" (")
                 + QDir::toNativeSeparators(QCoreApplication::applicationFilePath()) + QLatin1Char(')'));
    info.AddLine(QStringLiteral("Version:     \t") + VersionText());
    info.AddLine(QStringLiteral("Build Date:  \t") + BuildDate());
    info.AddLine(QStringLiteral("Qt:          \t") + QString::fromLatin1(qVersion()));
    const QString home = HomeDir();
    // The home folder counts as writable only when WritableDir() returns the same path; otherwise
    // the folder actually written to is shown.
    const bool writable = WritableDir() == home;
    info.AddLine(QStringLiteral("Home Folder: \t") + QDir::toNativeSeparators(home)
                 + (writable ? QStringLiteral(" (writable)")
                             : QStringLiteral(" (not writable; files are written to ")
                                   + QDir::toNativeSeparators(WritableDir()) + QLatin1Char(')')));
    const QString catalogue = CatalogueFilePath();
    QString catalogueText = QDir::toNativeSeparators(catalogue);
    // The catalogue shows "not found", its layout count, or "unreadable" when loading throws any
    // std::exception.
    if (!QFileInfo(catalogue).isFile()) {
        catalogueText += QStringLiteral(" (not found)");
    } else {
        try {
            catalogueText += QStringLiteral(" (%1 layouts)").arg(LoadTemplateCatalogue(catalogue).size());
        } catch (const std::exception &) {
            catalogueText += QStringLiteral(" (unreadable)");
        }
    }
    info.AddLine(QStringLiteral("Catalogue:   \t") + catalogueText);
    info.AddLine(QString());
    info.AddLine(QStringLiteral("[Environment]"));
    info.AddEnvironmentLines();
    info.AddLine(QString());
    const QString settings = SettingsReadPath();
    // A section header naming the settings file as an absolute path, and noting that defaults are
    // in use when the file does not exist.
    info.AddLine(QLatin1Char('[') + QDir::toNativeSeparators(QFileInfo(settings).absoluteFilePath())
                 + (QFileInfo(settings).isFile() ? QString() : QStringLiteral(" (not found; defaults in use)"))
                 + QLatin1Char(']'));
    info.AddLine(QString());
    const TFont &font = main.LabelPanel().PanelFont();
    // Fields are name, size, bold, italic and underline, in that order.
    info.AddLine(QStringLiteral("DeFFont      \t") + font.Name() + QLatin1Char(',') + QString::number(font.Size())
                 + QLatin1Char(',') + YesNo(font.Style().testFlag(fsBold)) + QLatin1Char(',')
                 + YesNo(font.Style().testFlag(fsItalic)) + QLatin1Char(',')
                 + YesNo(font.Style().testFlag(fsUnderline)));
    const TFineTune tune = LoadFineTune();
    info.AddLine(QStringLiteral("Nudges:      \tTop:%1,Left:%2,Vert:%3,Horz:%4   {1/32 inch}")
                     .arg(tune.TopMarginNudge)
                     .arg(tune.LeftMarginNudge)
                     .arg(tune.VerticalSpacing)
                     .arg(tune.HorizontalSpacing));
}

void ConfigurationInformation1Click(TQMMainScreen &main)
{
    TConfigurationInfo info(&main);
    FillConfigurationReport(info, main);
    // Centres the dialog over the main window's frame. For example, a main frame 1000 wide at x
    // 100 and a dialog frame 620 wide gives x = 100 + 190 = 290.
    info.move(main.frameGeometry().left() + (main.frameGeometry().width() - info.frameGeometry().width()) / 2,
              main.frameGeometry().top() + (main.frameGeometry().height() - info.frameGeometry().height()) / 2);
    // Modal; the dialog is destroyed when this function returns.
    info.exec();
}

} // namespace qm
