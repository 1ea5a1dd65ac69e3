// The tick count.
#include "platform/Clock.h"

#include <QElapsedTimer>

namespace qm {
namespace {
std::function<std::int64_t()> &source()
{
    static std::function<std::int64_t()> s;
    return s;
}
} // namespace

std::int64_t TickCount()
{
    if (source())
        return source()();
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    // never 0, which the handle reads as "no press"
    return timer.elapsed() + 1;
}

void SetTickSource(std::function<std::int64_t()> s)
{
    source() = std::move(s);
}

} // namespace qm
