// TConfigurationInfo: the configuration report — the program, the machine it runs on and the settings, as
// plain text the user can copy to the clipboard or save for a support request.
#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qm {

class TQMMainScreen;

// The seven memory figures, in bytes (the load in percent); -1 where the system gives no such figure.
struct TMemoryValues {
    qint64 MemoryLoad = -1;
    qint64 TotalPhys = -1;
    qint64 AvailPhys = -1;
    qint64 TotalPageFile = -1;
    qint64 AvailPageFile = -1;
    qint64 TotalVirtual = -1;
    qint64 AvailVirtual = -1;
};

// --- the pieces of the report, from what the system reports ---

// The memory figures from the text of /proc/meminfo: physical memory (MemTotal, MemAvailable), the swap space
// in the page-file slots (SwapTotal, SwapFree) and the commit limit in the virtual slots (CommitLimit, and
// what of it Committed_AS leaves).
TMemoryValues ParseMemInfo(const QByteArray &meminfo);
// PRETTY_NAME of an os-release file ("Linux" when it names none).
QString OsPrettyName(const QByteArray &osRelease);
// "model name" of /proc/cpuinfo and the number of processors listed.
QString CpuModel(const QByteArray &cpuinfo);
int CpuCount(const QByteArray &cpuinfo);
// The colours a screen of `bitsPerPixel` shows: 2, 16, 256, 32768, 65536, 16777216, else the bits themselves.
qint64 ColorCount(int bitsPerPixel);
// "Small Fonts in use" (96), "Large Fonts in use" (120), else "Custom font size in use".
QString FontSizeText(int pixelsPerInch);
// A whole number with the locale's thousands separator and no decimals; "n/a" for -1.
QString FormatCount(qint64 value);
// The LANG of a system locale file (/etc/default/locale, /etc/locale.conf); empty when it names none.
QString SystemLocaleName(const QByteArray &localeFile);

class TConfigurationInfo : public QDialog {
    Q_OBJECT

public:
    explicit TConfigurationInfo(QWidget *parent = nullptr);

    // The report's lines.
    void AddLine(const QString &line);
    QStringList Lines() const;
    // Appends the environment lines after "[Environment]".
    void AddEnvironmentLines();

    // The environment's pieces.
    QString GetWindowsVersion();
    QString GetProcessorInfo() const;
    QString Getvideo() const;
    QString GetFontSize() const;
    void LoadMemoryValues();
    const TMemoryValues &MemoryValues() const { return memory_; }
    QString GetLanguage() const;
    QString GetCountry() const;
    // Set when the system is of the NT family; never on Linux, where the display, keyboard, mouse and
    // printer lines appear.
    bool NT() const { return nt_; }

    // "Copy to Clipboard", "Save As..." and "OK".
    void Button1Click();
    void Button3Click();

    // Asks for the file to save to, starting in a folder; empty for Cancel. Tests replace it.
    std::function<QString(const QString &dir)> ChooseSaveFile;
    // Shows a message captioned "Configuration Information". Tests replace it.
    std::function<void(const QString &text)> ShowMessage;

    QPlainTextEdit *Memo1() const { return memo_; }
    QPlainTextEdit *CopyPasteMemo() const { return copyPaste_; }
    QPushButton *Button1() const { return copy_; }
    QPushButton *Button2() const { return ok_; }
    QPushButton *Button3() const { return save_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FillWithSystemValues();
    void FillWithPrinterValues();
    void TransferToCopyPasteMemo();

    bool nt_ = false;
    TMemoryValues memory_;
    QPlainTextEdit *memo_;
    QPlainTextEdit *copyPaste_;
    QPushButton *copy_;
    QPushButton *ok_;
    QPushButton *save_;
};

// The whole report of the main window's "Configuration Information" command, into a window.
void FillConfigurationReport(TConfigurationInfo &info, TQMMainScreen &main);
// The command: the report in its window, centred over the main window, shown modally.
void ConfigurationInformation1Click(TQMMainScreen &main);

} // namespace qm
