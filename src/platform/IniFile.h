// IniFile: a small initialisation file ([Section] lines and key=value lines) read into memory and written back whole.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace qm {

// Sections and keys are found case-insensitively and keep the spelling they were first written with; keys may
// hold spaces ("Show Hints"). Reading never fails: a missing or unreadable file is an empty one, damaged lines
// are skipped, and only the first MaxReadBytes of a file are looked at. Changes stay in memory until UpdateFile,
// which replaces the file atomically.
class IniFile {
public:
    static constexpr qint64 MaxReadBytes = 1024 * 1024;

    IniFile() = default;
    // Reads the file (when it exists); UpdateFile writes back to the same name.
    explicit IniFile(const QString &fileName);

    QString FileName() const { return fileName_; }
    void SetFileName(const QString &fileName) { fileName_ = fileName; }

    // Replaces the contents with the parsed text (UTF-8 per line, Latin-1 for lines that are not valid UTF-8).
    void SetText(const QByteArray &bytes);
    // The contents as the file holds them (UTF-8, one line per entry, "\n" line ends).
    QByteArray Text() const;
    void Clear();

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // A decimal integer (or hexadecimal with "0x" or "$"); anything else, or a missing key, gives the default.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    // An integer where any non-zero value is true.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    // Written as 1 or 0.
    void WriteBool(const QString &section, const QString &key, bool value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    // The section names in file order.
    QStringList ReadSections() const;
    // The keys of a section in file order.
    QStringList ReadSection(const QString &section) const;
    // The lines "key=value" of a section in file order.
    QStringList ReadSectionValues(const QString &section) const;

    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);

    // Writes the contents to FileName, replacing the old file only once the new one is complete. On failure
    // returns false and sets *error to "Unable to write to " + the file name.
    bool UpdateFile(QString *error = nullptr) const;

private:
    struct Entry {
        QString key;      // empty for a comment line
        QString value;    // the comment text for a comment line
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };

    const Section *find(const QString &section) const;
    Section &findOrAdd(const QString &section);
    void rebuildIndex();

    QString fileName_;
    QStringList preamble_;             // comment lines before the first section
    std::vector<Section> sections_;
    QHash<QString, int> index_;        // case-folded section name -> position in sections_
};

} // namespace qm
