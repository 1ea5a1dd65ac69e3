// IniFile: reading, editing and atomically writing an initialisation file.
#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace qm {
namespace {

QString foldName(const QString &name)
{
    // This is the key of index_, so " Options" and "OPTIONS" name the same section.
    return name.trimmed().toCaseFolded();
}

bool sameName(const QString &a, const QString &b)
{
    // Neither side is trimmed here; stored keys are trimmed on parse and write, and callers trim
    // the key they look for.
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Old files were written in the system's 8-bit code page; newer ones in UTF-8. Each line is taken as UTF-8
// when it is valid UTF-8 and as Latin-1 otherwise, so a file mixing both still reads.
QString decodeLine(QByteArrayView bytes)
{
    // A stateless decoder makes hasError reflect this line alone; a lone 0xE9 byte is not valid
    // UTF-8, so the line is read as Latin-1 instead.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes.data(), bytes.size());
    return text;
}

// A line break inside a written name or value would start a new line of its own in the file.
QString oneLine(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

bool parseInteger(const QString &text, int *value)
{
    const QString s = text.trimmed();
    bool ok = false;
    int v = 0;
    // "$1F" and "0x1F" both give 31, while "1F" fails in base 10 and leaves *value untouched.
    if (s.startsWith(QLatin1Char('$')))
        v = s.mid(1).toInt(&ok, 16);
    else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = s.mid(2).toInt(&ok, 16);
    else
        v = s.toInt(&ok, 10);
    if (ok)
        *value = v;
    return ok;
}

bool isComment(const QString &line)
{
    return line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'));
}

} // namespace

IniFile::IniFile(const QString &fileName)
    : fileName_(fileName)
{
    const QFileInfo info(fileName);
    // A missing or unreadable file leaves the contents empty but keeps fileName_, so UpdateFile
    // still creates the file.
    if (!info.isFile())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.read(MaxReadBytes);
    if (!file.atEnd()) {
        // Only the head of an oversized file is read; its last line is cut, so it is dropped.
        const qsizetype lastBreak = bytes.lastIndexOf('\n');
        // If the head holds no line break at all, nothing is kept.
        bytes.truncate(lastBreak < 0 ? 0 : lastBreak);
    }
    SetText(bytes);
}

void IniFile::Clear()
{
    preamble_.clear();
    sections_.clear();
    index_.clear();
}

void IniFile::SetText(const QByteArray &bytes)
{
    Clear();
    QByteArrayView rest(bytes);
    // A UTF-8 byte-order mark is skipped so it does not become part of the first line.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);

    int current = -1;
    bool inPreamble = true;
    while (!rest.isEmpty()) {
        qsizetype end = 0;
        // A line ends at either '\r' or '\n'; for "\r\n" the empty line between them is skipped
        // below.
        while (end < rest.size() && rest[end] != '\n' && rest[end] != '\r')
            ++end;
        const QString line = decodeLine(rest.first(end)).trimmed();
        // Steps past the break character, unless the text ended without one.
        rest = rest.sliced(end < rest.size() ? end + 1 : end);

        if (line.isEmpty())
            continue;
        // Comments before any section go to the preamble, and comments inside a section become
        // keyless entries so Text writes them back in place; after a damaged header they are
        // dropped.
        if (isComment(line)) {
            if (inPreamble)
                preamble_.append(line);
            else if (current >= 0)
                sections_[current].entries.push_back({QString(), line});
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            inPreamble = false;
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // "[ A ]" gives "A"; a missing ']' gives an empty name.
            const QString name = close < 0 ? QString() : line.mid(1, close - 1).trimmed();
            // A damaged header ends the section before it, so its keys are not taken for the old section's.
            current = name.isEmpty() ? -1 : int(&findOrAdd(name) - sections_.data());
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // This skips lines with no '=' or a leading '=', and key lines outside any section.
        if (eq <= 0 || current < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty())
            continue;
        // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c".
        sections_[current].entries.push_back({key, line.mid(eq + 1).trimmed()});
    }
}

QByteArray IniFile::Text() const
{
    QString out;
    for (const QString &line : preamble_)
        out += line + QLatin1Char('\n');
    // A blank line separates sections, but none is written before the first section when there is
    // no preamble.
    bool first = preamble_.isEmpty();
    for (const Section &section : sections_) {
        if (!first)
            out += QLatin1Char('\n');
        first = false;
        // A section with no entries is still written as its header line.
        out += QLatin1Char('[') + section.name + QLatin1String("]\n");
        for (const Entry &entry : section.entries) {
            if (entry.key.isEmpty())
                out += entry.value + QLatin1Char('\n');
            else
                out += entry.key + QLatin1Char('=') + entry.value + QLatin1Char('\n');
        }
    }
    return out.toUtf8();
}

const IniFile::Section *IniFile::find(const QString &section) const
{
    const auto it = index_.constFind(foldName(section));
    // The index maps to a position in sections_, which rebuildIndex keeps current.
    return it == index_.constEnd() ? nullptr : &sections_[*it];
}

IniFile::Section &IniFile::findOrAdd(const QString &section)
{
    const QString folded = foldName(section);
    const auto it = index_.constFind(folded);
    if (it != index_.constEnd())
        return sections_[*it];
    // Recorded before push_back, the size is exactly the new section's position.
    index_.insert(folded, int(sections_.size()));
    // The stored name is trimmed and has its line breaks blanked, so it writes back as one header
    // line.
    sections_.push_back({oneLine(section.trimmed()), {}});
    return sections_.back();
}

void IniFile::rebuildIndex()
{
    index_.clear();
    // Erasing shifts later sections down, so every position is recomputed.
    for (int i = 0; i < int(sections_.size()); ++i)
        index_.insert(foldName(sections_[i].name), i);
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    if (const Section *s = find(section)) {
        const QString k = key.trimmed();
        // The first matching key wins; later duplicates are never read.
        for (const Entry &entry : s->entries)
            if (!entry.key.isEmpty() && sameName(entry.key, k))
                return entry.value;
    }
    return defaultValue;
}

int IniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    int value = defaultValue;
    // A missing key reads as an empty string, which fails to parse and gives the default.
    if (!parseInteger(ReadString(section, key, QString()), &value))
        return defaultValue;
    return value;
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    // The default is passed as 1 or 0, so a missing key returns defaultValue unchanged.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const QString k = oneLine(key.trimmed());
    // The value is trimmed because the parser trims on reading, so leading or trailing spaces
    // would not survive a round trip.
    const QString v = oneLine(value).trimmed();
    Section &s = findOrAdd(section);
    // An existing key keeps its position and spelling and only gets a new value; otherwise the key
    // is appended at the section's end, and a missing section is created.
    for (Entry &entry : s.entries) {
        if (!entry.key.isEmpty() && sameName(entry.key, k)) {
            entry.value = v;
            return;
        }
    }
    s.entries.push_back({k, v});
}

void IniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::SectionExists(const QString &section) const
{
    return find(section) != nullptr;
}

bool IniFile::ValueExists(const QString &section, const QString &key) const
{
    if (const Section *s = find(section)) {
        const QString k = key.trimmed();
        for (const Entry &entry : s->entries)
            if (!entry.key.isEmpty() && sameName(entry.key, k))
                return true;
    }
    return false;
}

QStringList IniFile::ReadSections() const
{
    QStringList names;
    for (const Section &section : sections_)
        names.append(section.name);
    return names;
}

QStringList IniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    if (const Section *s = find(section))
        for (const Entry &entry : s->entries)
            if (!entry.key.isEmpty())
                keys.append(entry.key);
    return keys;
}

QStringList IniFile::ReadSectionValues(const QString &section) const
{
    QStringList lines;
    if (const Section *s = find(section))
        for (const Entry &entry : s->entries)
            if (!entry.key.isEmpty())
                lines.append(entry.key + QLatin1Char('=') + entry.value);
    return lines;
}

void IniFile::EraseSection(const QString &section)
{
    const auto it = index_.constFind(foldName(section));
    if (it == index_.constEnd())
        return;
    // The whole section goes, comments included.
    sections_.erase(sections_.begin() + *it);
    rebuildIndex();
}

void IniFile::DeleteKey(const QString &section, const QString &key)
{
    const auto it = index_.constFind(foldName(section));
    if (it == index_.constEnd())
        return;
    auto &entries = sections_[*it].entries;
    const QString k = key.trimmed();
    // Every entry with the key is removed, duplicates included; comment entries are kept.
    std::erase_if(entries, [&](const Entry &entry) { return !entry.key.isEmpty() && sameName(entry.key, k); });
}

bool IniFile::UpdateFile(QString *error) const
{
    // QSaveFile writes to a temporary file and commit replaces the target, so an empty name or a
    // failed write leaves the old file untouched.
    QSaveFile file(fileName_);
    const QByteArray bytes = Text();
    // Evaluation stops at the first failure; an uncommitted QSaveFile discards its temporary file
    // on destruction.
    const bool ok = !fileName_.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
                    && file.commit();
    if (!ok && error)
        *error = QStringLiteral("Unable to write to %1").arg(fileName_);
    return ok;
}

} // namespace qm
