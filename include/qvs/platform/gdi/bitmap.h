#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

/// An image of 24-bit pixels in memory, stored as the bytes blue, green, red, with each row
/// padded to four bytes and the top row first. Device contexts copy it with `transfer`.
class gdBitmap {
public:
    /// Fails (gdBAD_ARGUMENT) unless both sizes are between 1 and 32767; the pixels start black.
    static std::optional<gdBitmap> create(int width, int height);

    int width() const { return the_width; }
    int height() const { return the_height; }
    /// The bytes of row y, 0 at the top: three for each pixel, then the padding.
    std::span<std::uint8_t> row(int y);
    std::span<const std::uint8_t> row(int y) const;

private:
    gdBitmap(int width, int height);

    int the_width;
    int the_height;
    std::size_t the_stride;
    std::vector<std::uint8_t> the_bytes;
};
