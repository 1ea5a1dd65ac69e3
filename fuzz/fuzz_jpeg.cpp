// libFuzzer target: arbitrary bytes through the JPEG decoder; a result is always a palette image of 256 colours
// at most.
#include "imaging/Jpeg.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QImage img = qm::DecodeJpeg(bytes);
    if (!img.isNull() && (img.format() != QImage::Format_Indexed8 || img.colorCount() > 256))
        std::abort();
    return 0;
}
