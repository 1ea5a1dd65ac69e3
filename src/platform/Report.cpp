// Report: the pen width rule, status expansion and the scratch device canvas of reports without a device.
#include "platform/Report.h"

#include "platform/RecordingCanvas.h"
#include "platform/Rounding.h"

#include <algorithm>

namespace qm {

// Zero and positive widths come back unchanged. A negative width is converted: -10 at 600 dots per
// inch, with scale and zoom at 100 %, gives 10 / 100 × 600 = 60 dots.
int ReportPenDots(int width, double dotsPerInch, double scalePercent, double zoomPercent)
{
    if (width >= 0)
        return width;
    const double dots = -width / 100.0 * dotsPerInch * scalePercent / 100.0 * zoomPercent / 100.0;
    // A thin pen that rounds to nothing still draws. For example, -1 at 48 dots per inch gives
    // 0.48, which rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(Round(dots)));
}

// "Page %p: %1" with page 3 and lines {"a", "b"} gives "Page 3: b". A "%" in the last position is
// copied as it is.
QString ExpandStatusFormat(const QString &format, int page, const QStringList &lines)
{
    QString out;
    out.reserve(format.size() + 16);
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const QChar n = format[i + 1];
        if (n == QLatin1Char('p') || n == QLatin1Char('P')) {
            out += QString::number(page);
            ++i;
        } else if (n == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
        } else if (n.isDigit() && n.unicode() < 128) {
            const int k = n.unicode() - '0';
            if (k < lines.size())
                out += lines[k];
            ++i;
        } else {
            // For "%x" only the "%" is copied here; the "x" is copied on the next pass.
            out += c;
        }
    }
    return out;
}

Report::Report() = default;
Report::~Report() = default;

// The canvas is made on first use and kept with the report, so every call returns the same object
// and any state set on it persists.
Canvas &Report::DeviceCanvas()
{
    if (!scratchCanvas_)
        scratchCanvas_ = std::make_unique<RecordingCanvas>();
    return *scratchCanvas_;
}

} // namespace qm
