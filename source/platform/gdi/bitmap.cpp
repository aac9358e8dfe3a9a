/*
 * Holds pixels of 3 bytes in rows padded to a multiple of 4 bytes. create() checks the size; row()
 * does not check y and includes the padding in its span.
 */
#include <qvs/platform/gdi/bitmap.h>

#include "fail.h"

#include <qvs/platform/gdi/types.h>

namespace {

constexpr int largest_side = 32767;

} // namespace

std::optional<gdBitmap> gdBitmap::create(int width, int height) {
    if (width < 1 || height < 1 || width > largest_side || height > largest_side) {
        gd_fail(gdBAD_ARGUMENT);
        return std::nullopt;
    }
    return gdBitmap(width, height);
}

// A width of 5 needs 15 bytes, which round up to a stride of 16.
gdBitmap::gdBitmap(int width, int height)
    : the_width(width), the_height(height),
      the_stride((3 * static_cast<std::size_t>(width) + 3) / 4 * 4),
      the_bytes(the_stride * static_cast<std::size_t>(height)) {}

std::span<std::uint8_t> gdBitmap::row(int y) {
    return {the_bytes.data() + the_stride * static_cast<std::size_t>(y), the_stride};
}

std::span<const std::uint8_t> gdBitmap::row(int y) const {
    return {the_bytes.data() + the_stride * static_cast<std::size_t>(y), the_stride};
}
