// Fuzz target: initialisation-file text (QM.INI) parsed, queried and written back.
#include "platform/IniFile.h"

#include <cstdlib>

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
    }
    // What is written back reads back as the same contents.
    const QByteArray text = ini.Text();
    qm::IniFile again;
    again.SetText(text);
    if (again.Text() != text)
        std::abort();
    ini.EraseSection(QStringLiteral("MRU"));
    ini.WriteString(QStringLiteral("MRU"), QStringLiteral("F0"), QString::fromUtf8(text.left(64)));
    return 0;
}
