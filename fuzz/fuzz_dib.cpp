// libFuzzer target: arbitrary bytes read as a bitmap file; what reads must write back and read as the same pixels.
#include "imaging/Dib.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QImage img = qm::ReadDibFile(bytes);
    if (img.isNull())
        return 0;
    if (static_cast<qint64>(img.width()) * img.height() > 4 * 1024 * 1024)
        return 0; // large pictures read; writing them back is left to the unit tests
    const QImage again = qm::ReadDibFile(qm::WriteDibFile(img));
    if (again.size() != img.size())
        std::abort();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (again.pixel(x, y) != img.pixel(x, y))
                std::abort();
    return 0;
}
