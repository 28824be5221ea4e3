// PNG encoding of a raster image, tuned for speed: drawings are mostly flat colour, which
// compresses well at zlib's fastest level without row filters.
#pragma once

#include <cstdint>
#include <ostream>

namespace bex {

/// Writes Height rows of Width native-endian 0x00RRGGBB words, Stride bytes apart, to Out as an
/// 8-bit RGB PNG. Returns true when the whole file was written; false when encoding or the
/// stream fails.
bool WritePng(std::ostream& Out, const unsigned char* Pixels, int32_t Width, int32_t Height,
              int32_t Stride);

}  // namespace bex
