/*
 * Supplies fallback pixel and raster operations that report the not-implemented error and, where
 * they return a value, give null or zero. Image transfers do no work of their own: they step
 * through the rows and hand each one to the matching row call, so with the row calls given here a
 * 3-row image reports the error three times.
 */
#include <qvs/driver/driver.h>

#include <qvs/base/error.h>
#include <qvs/texture/texture.h>

#include <cstddef>

qvTextureImage* qvDriver::make_texture_image(const qvImage* image,
                                             qvTextureImageFormat format) const {
    // An image of another kind gives null instead of an error, so the caller must test the result.
    const qvVellImage* vell = qvVellImage::ut_dynamic_cast(image);
    return vell ? new qvVellTextureImage(vell, format) : nullptr;
}

void qvDriver::read_pixels_row(int, int, qvLong*, int) {
    qvSerr(qvERR_DRIVER_NOT_IMPLEMENTED);
}

void qvDriver::read_pixels_image(int x, int y, qvLong* pixels, int n, int rows) {
    // Widening the row number before multiplying keeps the offset from overflowing an int: 50000
    // rows of 50000 pixels reach 2.5e9.
    for (int row = 0; row < rows; ++row)
        read_pixels_row(x, y + row, pixels + std::ptrdiff_t(row) * n, n);
}

void qvDriver::write_pixels_row(int, int, const qvLong*, int) {
    qvSerr(qvERR_DRIVER_NOT_IMPLEMENTED);
}

void qvDriver::write_pixels_image(int x, int y, const qvLong* pixels, int n, int rows) {
    for (int row = 0; row < rows; ++row)
        write_pixels_row(x, y + row, pixels + std::ptrdiff_t(row) * n, n);
}

gsPixelRectangle* qvDriver::read_pixel_rect(int, int, int, int) {
    qvSerr(qvERR_DRIVER_NOT_IMPLEMENTED);
    return nullptr;
}

int qvDriver::write_pixel_rect(int, int, gsPixelRectangle*) {
    qvSerr(qvERR_DRIVER_NOT_IMPLEMENTED);
    return 0;
}

int qvDriver::free_pixels(gsPixelRectangle*) {
    qvSerr(qvERR_DRIVER_NOT_IMPLEMENTED);
    return 0;
}

int qvDriver::read_colour_table(qvColourTable&, int) {
    qvSerr(qvERR_DRIVER_NOT_IMPLEMENTED);
    return 0;
}

gsColour qvDriver::read_colour_table_entry(int) {
    // Unlike its neighbours, this reports nothing.
    return gsColour(0, 0, 0, 0);
}

void qvDriver::raster_position(const giPoint3&) {
    qvSerr(qvERR_DRIVER_NOT_IMPLEMENTED);
}

void qvDriver::bitmap(int, int, double, double, double, double, const char*, int, int, int) {
    qvSerr(qvERR_DRIVER_NOT_IMPLEMENTED);
}
