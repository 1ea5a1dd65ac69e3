// Limits every reader of outside image and metafile bytes keeps to.
#pragma once

#include <QtGlobal>

namespace qm {

// The largest bitmap any reader builds: 16384 pixels a side and 256 MB of pixels.
inline constexpr int kMaxImageSide = 16384;
inline constexpr qint64 kMaxImageBytes = 256LL * 1024 * 1024;

// True when a bitmap of that size at that many bytes per pixel stays within the limits.
inline bool ImageSizeAllowed(qint64 width, qint64 height, int bytesPerPixel = 4)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide
           && width * height * bytesPerPixel <= kMaxImageBytes;
}

} // namespace qm
