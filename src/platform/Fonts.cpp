// Fonts: the screen's pixels per inch, points to pixel heights, face-name substitution and QFont building.
#include "platform/Fonts.h"

#include "platform/Rounding.h"
#include "platform/SymbolFonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QRawFont>
#include <QScreen>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace qm {
namespace {

std::atomic<int> g_ppiOverride{0};

// Face names label files carry and the installed families that match their metrics.
struct Substitute {
    const char *face;
    QStringList candidates;
};

const QVector<Substitute> &Substitutes()
{
    static const QVector<Substitute> table{
        {"Arial", {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
        {"Helvetica", {QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans")}},
        {"MS Sans Serif", {QStringLiteral("Liberation Sans")}},
        {"Times New Roman", {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")}},
        {"Times", {QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman")}},
        {"Courier New", {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")}},
        {"Courier", {QStringLiteral("Liberation Mono"), QStringLiteral("Nimbus Mono PS")}},
        {"Zapf Dingbats", {QStringLiteral("D050000L"), QStringLiteral("Dingbats")}},
        {"ZapfDingbats", {QStringLiteral("D050000L"), QStringLiteral("Dingbats")}},
    };
    return table;
}

bool FamilyInstalled(const QString &family)
{
    static QMutex mutex;
    static QHash<QString, bool> known;
    QMutexLocker lock(&mutex);
    auto it = known.constFind(family);
    if (it != known.constEnd())
        return *it;
    const bool installed = QFontDatabase::families().contains(family, Qt::CaseInsensitive);
    known.insert(family, installed);
    return installed;
}

// The installed family that draws a symbol font's characters: the first covering family, under any of its
// foundries ("Standard Symbols PS [urw]"), that holds the table's characters; the first name when none does.
QString CoveringFamily(const SymbolFontMap &map)
{
    static QMutex mutex;
    static QHash<const SymbolFontMap *, QString> known;
    QMutexLocker lock(&mutex);
    auto it = known.constFind(&map);
    if (it != known.constEnd())
        return *it;
    QString found = map.CoveringFamilies.first();
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const QStringList installed = QFontDatabase::families();
        // capital A's symbol stands for the table
        const char32_t probe = SymbolCodePoint(map, 'A');
        bool done = false;
        for (const QString &c : map.CoveringFamilies) {
            for (const QString &f : installed) {
                if (f.compare(c, Qt::CaseInsensitive) != 0 && !f.startsWith(c + QStringLiteral(" ["), Qt::CaseInsensitive))
                    continue;
                QFont font(f);
                font.setPixelSize(32);
                if (QRawFont::fromFont(font).supportsCharacter(probe)) {
                    found = f;
                    done = true;
                    break;
                }
            }
            if (done)
                break;
        }
    }
    known.insert(&map, found);
    return found;
}

// The cell height (ascent + descent) of a font at a pixel size.
int CellHeightAt(QFont font, int pixelSize)
{
    font.setPixelSize(pixelSize);
    const QFontMetrics fm(font);
    return fm.ascent() + fm.descent();
}

// The pixel size whose cell height equals the requested one (or comes closest from below).
int PixelSizeForCell(const QFont &base, int cell)
{
    static QMutex mutex;
    static QHash<QString, int> cache;
    const QString key = base.key() + QLatin1Char('|') + QString::number(cell);
    {
        QMutexLocker lock(&mutex);
        auto it = cache.constFind(key);
        if (it != cache.constEnd())
            return *it;
    }
    // Start from the typical em/cell ratio and walk toward the match.
    int size = std::max(1, static_cast<int>(std::lround(cell * 0.87)));
    int h = CellHeightAt(base, size);
    int guard = 0;
    while (h < cell && guard++ < 64) {
        const int next = CellHeightAt(base, size + 1);
        if (next > cell)
            break;
        ++size;
        h = next;
    }
    guard = 0;
    while (h > cell && size > 1 && guard++ < 64) {
        --size;
        h = CellHeightAt(base, size);
    }
    QMutexLocker lock(&mutex);
    cache.insert(key, size);
    return size;
}

} // namespace

int ScreenPPI()
{
    if (const int forced = g_ppiOverride.load())
        return forced;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const int ppi = static_cast<int>(std::lround(screen->logicalDotsPerInch()));
            if (ppi > 0)
                return ppi;
        }
    }
    return 96;
}

void SetScreenPPI(int ppi)
{
    g_ppiOverride.store(ppi > 0 ? ppi : 0);
}

int PointsToHeight(int points)
{
    return -MulDiv(points, ScreenPPI(), 72);
}

QString SubstituteFamily(const QString &faceName)
{
    const QString name = faceName.trimmed();
    // the Windows symbol fonts draw through their tables with a font that covers the characters, even where a
    // font of that name is installed
    if (const SymbolFontMap *map = FindSymbolMap(name))
        return CoveringFamily(*map);
    for (const Substitute &s : Substitutes()) {
        if (name.compare(QLatin1String(s.face), Qt::CaseInsensitive) != 0)
            continue;
        if (FamilyInstalled(name))
            return name;
        for (const QString &c : s.candidates)
            if (FamilyInstalled(c))
                return c;
        return s.candidates.first();
    }
    return name;
}

QFont MakeQFont(const QString &faceName, int height, TFontStyles styles, TFontPitch pitch)
{
    QFont f(SubstituteFamily(faceName));
    f.setKerning(false); // classic text output places glyphs by their advances only
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setBold(styles.testFlag(fsBold));
    f.setItalic(styles.testFlag(fsItalic));
    f.setUnderline(styles.testFlag(fsUnderline));
    f.setStrikeOut(styles.testFlag(fsStrikeOut));
    if (pitch == fpFixed) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::TypeWriter);
    }
    // heights beyond any real device are held at a large but drawable size
    constexpr int kMaxPixels = 20000;
    if (height < 0) {
        f.setPixelSize(std::min(kMaxPixels, -std::max(height, -kMaxPixels)));
    } else if (height > 0) {
        f.setPixelSize(PixelSizeForCell(f, std::min(height, kMaxPixels)));
    } else {
        // zero asks for the default size: 8 points at the screen's pixels per inch
        f.setPixelSize(-PointsToHeight(8));
    }
    return f;
}

QFont MakeQFont(const TFont &font)
{
    return MakeQFont(font.Name(), font.Height(), font.Style(), font.Pitch());
}

} // namespace qm
