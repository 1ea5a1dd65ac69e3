// WindowPlacement: reading and writing placements, clamping them to the screen, and centring windows.
#include "platform/WindowPlacement.h"

#include "platform/SettingsFile.h"

namespace qm {
namespace {

// A stored rectangle that is empty, inside out or far off any screen comes from a damaged file.
bool plausible(const WindowPlacement &p)
{
    // Each edge must lie strictly between -1000000 and 1000000, and the width and height must both
    // be positive.
    constexpr int kFar = 1000000;
    const auto near = [](int v) { return v > -kFar && v < kFar; };
    return near(p.Left) && near(p.Top) && near(p.Right) && near(p.Bottom) && p.Left < p.Right && p.Top < p.Bottom;
}

} // namespace

// Prints, for example, "WindowPlacement(10,20,810,620 maximized)"; " maximized" is left out when
// the flag is clear.
QDebug operator<<(QDebug debug, const WindowPlacement &p)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "WindowPlacement(" << p.Left << ',' << p.Top << ',' << p.Right << ',' << p.Bottom
                    << (p.Maximized ? " maximized" : "") << ')';
    return debug;
}

// "Main" at 96 gives "Main_Placement" and at 144 gives "Main_Placement144". At 96 or below no
// suffix is added, so different resolutions keep separate rectangles.
QString PlacementSection(const QString &className, int pixelsPerInch)
{
    QString section = className + QStringLiteral("_Placement");
    if (pixelsPerInch > 96)
        section += QString::number(pixelsPerInch);
    return section;
}

// Missing keys read as 0, so an absent section yields Bottom 0, which PlacementUsable treats as
// nothing stored.
WindowPlacement ReadPlacement(const IniFile &ini, const QString &section, bool designMaximized)
{
    WindowPlacement p;
    p.Left = ini.ReadInteger(section, QStringLiteral("Left"), 0);
    p.Top = ini.ReadInteger(section, QStringLiteral("Top"), 0);
    p.Right = ini.ReadInteger(section, QStringLiteral("Right"), 0);
    p.Bottom = ini.ReadInteger(section, QStringLiteral("Bottom"), 0);
    p.Maximized = ini.ReadBool(section, QStringLiteral("Maximized"), designMaximized);
    return p;
}

void WritePlacement(IniFile &ini, const QString &section, const WindowPlacement &p)
{
    ini.WriteInteger(section, QStringLiteral("Left"), p.Left);
    ini.WriteInteger(section, QStringLiteral("Top"), p.Top);
    ini.WriteInteger(section, QStringLiteral("Right"), p.Right);
    ini.WriteInteger(section, QStringLiteral("Bottom"), p.Bottom);
    ini.WriteBool(section, QStringLiteral("Maximized"), p.Maximized);
}

WindowPlacement LoadPlacement(const QString &section, bool designMaximized)
{
    return ReadPlacement(IniFile(SettingsReadPath()), section, designMaximized);
}

// The whole file is opened first, so the other sections survive the rewrite.
bool SavePlacement(const QString &section, const WindowPlacement &placement, QString *error)
{
    IniFile ini = OpenSettingsFile();
    WritePlacement(ini, section, placement);
    return WriteSettingsFile(ini, error);
}

// On a 1920 × 1080 screen at the origin, Left 1800 and Right 2100 shift by -180 to 1620..1920.
// Left -50 and Right 250 shift by 51 to 1..301. Because the right edge is checked first, a
// rectangle wider than the screen ends with its left edge one pixel inside and its right edge past
// the screen.
WindowPlacement ClampToScreen(const WindowPlacement &rect, const QRect &screen)
{
    WindowPlacement r = rect;
    const auto shift = [](int &low, int &high, int by) {
        low += by;
        high += by;
    };
    // QRect::right() would be one less; x + width gives the exclusive edge that placements use.
    const int screenRight = screen.x() + screen.width();
    const int screenBottom = screen.y() + screen.height();
    if (r.Right > screenRight)
        shift(r.Left, r.Right, screenRight - r.Right);
    if (r.Left < screen.x())
        shift(r.Left, r.Right, screen.x() + 1 - r.Left);
    if (r.Bottom > screenBottom)
        shift(r.Top, r.Bottom, screenBottom - r.Bottom);
    if (r.Top < screen.y())
        shift(r.Top, r.Bottom, screen.y() + 1 - r.Top);
    return r;
}

bool PlacementUsable(const WindowPlacement &stored, const QSize &minimum)
{
    // QSize() has width and height of -1, so with no minimum given, any plausible rectangle
    // passes, since plausible already requires a positive size.
    return stored.Bottom != 0 && plausible(stored) && stored.Width() >= minimum.width()
           && stored.Height() >= minimum.height();
}

PlacementPlan PlanRestore(const WindowPlacement &stored, const WindowPlacement &current, const QRect &screen,
                          const QSize &minimum)
{
    // A maximized placement is returned as stored, without the usable check or clamping.
    if (stored.Maximized)
        return {true, stored};
    WindowPlacement rect = stored;
    if (!PlacementUsable(stored, minimum)) {
        // The fallback keeps the window's current size. For example, 800 × 600 on a 1920 × 1080
        // screen at the origin goes to (560, 240), giving 560, 240, 1360, 840.
        const QPoint at = CentreOnScreen(QSize(current.Width(), current.Height()), screen);
        rect = {at.x(), at.y(), at.x() + current.Width(), at.y() + current.Height(), false};
    }
    return {false, ClampToScreen(rect, screen)};
}

WindowPlacement PlacementFromRect(const QRect &rect, bool maximized)
{
    // left() + width() is the exclusive right edge. For example, QRect(10, 20, 100, 50) gives 10,
    // 20, 110, 70.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height(), maximized};
}

QRect RectFromPlacement(const WindowPlacement &p)
{
    return QRect(p.Left, p.Top, p.Width(), p.Height());
}

// Division truncates toward zero. A window wider than the screen gets a negative offset: 2000 on
// 1920 gives -40.
QPoint CentreOnScreen(const QSize &size, const QRect &screen)
{
    return QPoint(screen.x() + (screen.width() - size.width()) / 2,
                  screen.y() + (screen.height() - size.height()) / 2);
}

QPoint CentreDialog(const QRect &dialog, const QRect &mainWindow, bool mainMaximized, const QRect &screen)
{
    if (mainMaximized)
        return CentreOnScreen(dialog.size(), screen);
    return QPoint(mainWindow.x() + (mainWindow.width() - dialog.width()) / 2,
                  mainWindow.y() + (mainWindow.height() - dialog.height()) / 2);
}

} // namespace qm
