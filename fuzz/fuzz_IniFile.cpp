// Fuzz target: initialisation-file text (QM.INI) parsed, queried, read as the program's settings (fine-tuning
// included), recent files and window places, and written back.
#include "app/Settings.h"
#include "platform/IniFile.h"
#include "platform/WindowPlacement.h"

#include <QCoreApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // the settings reader asks for the program's folder
    static int qtArgc = 1;
    static char name[] = "fuzz_IniFile";
    static char *qtArgv[] = {name, nullptr};
    static QCoreApplication app(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > size_t(qm::IniFile::MaxReadBytes))
        return 0;
    qm::IniFile ini;
    ini.SetText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const QString &section : ini.ReadSections()) {
        for (const QString &key : ini.ReadSection(section)) {
            ini.ReadInteger(section, key, 0);
            ini.ReadBool(section, key, false);
        }
        ini.ReadSectionValues(section);
        if (section.endsWith(QLatin1String("_Placement"), Qt::CaseInsensitive))
            qm::WritePlacement(ini, section, qm::ReadPlacement(ini, section));
    }
    // What is written back reads back as the same contents.
    const QByteArray text = ini.Text();
    qm::IniFile again;
    again.SetText(text);
    if (again.Text() != text)
        std::abort();
    // the program's own readers, and what they write back reads back as the same values
    const qm::Settings settings = qm::ReadSettings(ini);
    const QStringList recent = qm::ReadRecentFiles(ini);
    qm::WriteSettings(again, settings);
    qm::WriteRecentFiles(again, recent);
    if (qm::ReadSettings(again) != settings || qm::ReadRecentFiles(again) != recent)
        std::abort();
    ini.EraseSection(QStringLiteral("MRU"));
    ini.WriteString(QStringLiteral("MRU"), QStringLiteral("F0"), QString::fromUtf8(text.left(64)));
    return 0;
}
