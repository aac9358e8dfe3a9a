#pragma once

// Saving what a renderer drew, for the examples: its pixels read back row by row from the driver
// and written as a PNG file.

#include <qvs/qvs.h>

#include <png.h>

#include <cstring>
#include <vector>

/// Writes RGB bytes, three a pixel and the top row first, as a PNG file; false when it cannot.
inline bool write_png(const char* path, int width, int height, const std::vector<png_byte>& rgb) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path, 0, rgb.data(), 0, nullptr) != 0;
}

/// Writes the renderer's viewport as an RGB picture, top row first; false when it cannot.
inline bool save_picture(qvRenderer& renderer, const char* path) {
    const int width = static_cast<int>(renderer.width());
    const int height = static_cast<int>(renderer.height());
    qvDriver* driver = renderer.driver(-1);
    if (!driver)
        return false;
    std::vector<qvLong> pixels(width);
    std::vector<png_byte> rgb(3 * static_cast<std::size_t>(width) * height);
    png_byte* out = rgb.data();
    // Device y runs up the picture, and a pixel word holds red in its lowest byte.
    for (int y = height - 1; y >= 0; --y) {
        driver->read_pixels_row(0, y, pixels.data(), width);
        for (const qvLong pixel : pixels)
            for (int channel = 0; channel < 3; ++channel)
                *out++ = static_cast<png_byte>((pixel >> (8 * channel)) & 0xFF);
    }
    return write_png(path, width, height, rgb);
}
