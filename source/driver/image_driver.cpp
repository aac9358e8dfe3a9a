/*
 * Keeps a picture in memory as a z-buffer whose values are pixel colours, so that clearing,
 * reading and writing rows all come from gsZbuffer. Erasing turns the background into the buffer's
 * clear value, a change of window size resizes the buffer, and the row methods cut a span to the
 * image before they touch it. The same buffer goes to a shader beside the software z-buffer. The
 * pointer stays null when the first allocation fails, so the entry points test it before use.
 */
#include <qvs/driver/image_driver.h>

#include <qvs/base/error.h>
#include <qvs/platform/utility/saturate.h>
#include <qvs/shading/colour_approximation.h>
#include <qvs/shading/zbuffer.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <typeinfo>

/// The image's pixels, with the background as the clear value.
class qvImageDriver::FrameBuffer : public gsZbuffer {
public:
    using gsZbuffer::gsZbuffer;

    /// Stale rows share the clear value, so before it changes, those that the box does not cover
    /// from side to side are filled with it and keep their colour.
    void keep_rows_outside(const giBox2& box) {
        const bool whole_width =
            ut_saturate(box.min.x) <= 0 && ut_saturate(box.max.x) >= xsize() - 1;
        const int y0 = ut_saturate(box.min.y);
        const int y1 = ut_saturate(box.max.y);
        for (int y = 0; y < ysize(); ++y) {
            // A row that the box covers whole is skipped, because erase clears the box straight
            // afterwards with the new value.
            if (!cleared(y) && !(whole_width && y >= y0 && y <= y1))
                clear_row(y);
        }
    }
};

qvImageDriver::qvImageDriver(qvWindow* window) : qvDriver(window, qvIMAGE_DRIVER) {
    try {
        // A 2 by 2 buffer stands in until window_size learns the device's size.
        the_frame_buffer = std::make_unique<FrameBuffer>(2, 2);
    } catch (const std::bad_alloc&) {
        qvSerr(qvERR_IMAGE_DRIVER_NO_MEMORY);
    }
    the_nplanes = 24;
    constructed();
    qvDriver::set_colour_approximation(new qvRGBColourApproximation());
    // Lines are clipped in NPC so that no pixel they write lies outside the viewport.
    want_npc_line_clip(1);
}

qvImageDriver::~qvImageDriver() = default;

void qvImageDriver::erase(const giBox2& dc_box, const gsColour& colour,
                          qvEraseZbuffer and_zbuffer) {
    if (the_frame_buffer) {
        const qvLong background =
            colour_approximation().approx(colour.red(), colour.green(), colour.blue());
        // The rows must be kept before set_max_value, while the old colour is still the clear
        // value. The first erase has no earlier background to keep.
        if (the_background_is_set && background != the_frame_buffer->max_value())
            the_frame_buffer->keep_rows_outside(dc_box);
        the_frame_buffer->set_max_value(background);
        the_frame_buffer->clear(dc_box);
        the_background_is_set = 1;
    }
    // Depth is cleared even when there is no frame buffer.
    if (and_zbuffer == qvERASE_ZBUFFER && zbuffer_enabled())
        clear_zbuffer(dc_box);
}

void qvImageDriver::window_size(const giBox2& dc_box) {
    qvDriver::window_size(dc_box);
    if (!the_frame_buffer)
        return;
    int width = 0, height = 0;
    device_buffer_size(width, height);
    try {
        the_frame_buffer->resize(width, height);
    } catch (const std::length_error&) {
        qvSerr(qvERR_IMAGE_DRIVER_NO_MEMORY);
    } catch (const std::bad_alloc&) {
        qvSerr(qvERR_IMAGE_DRIVER_NO_MEMORY);
    }
}

// Gives the inclusive columns of the span that lie in the image, with last = first - 1 when none
// do. For x = -3, n = 10 and a width of 5 it gives 0 to 4; for x = 8, n = 4 it gives 8 to 7. The
// sum is made in 64 bits so that a large x + n cannot overflow.
void qvImageDriver::cut_to_image(int x, int n, int& first, int& last) const {
    const std::int64_t end = std::min<std::int64_t>(std::int64_t(x) + n, the_frame_buffer->xsize());
    first = std::max(x, 0);
    last = int(std::max<std::int64_t>(end, first) - 1);
}

void qvImageDriver::read_pixels_row(int x, int y, qvLong* pixels, int n) {
    if (!the_frame_buffer || n <= 0)
        return;
    // These values describe an empty span, which stands when y is outside the image.
    int first = 0, last = -1;
    if (y >= 0 && y < the_frame_buffer->ysize())
        cut_to_image(x, n, first, last);
    const qvLong background = the_frame_buffer->max_value();
    if (last < first) {
        std::fill_n(pixels, n, background);
        return;
    }
    // All n pixels get a value: with x = -3, n = 10 and a width of 5, three are background, five
    // are read and two are background.
    const std::ptrdiff_t before = std::ptrdiff_t(first) - x;
    const std::ptrdiff_t inside = std::ptrdiff_t(last) - first + 1;
    std::fill_n(pixels, before, background);
    the_frame_buffer->read_row(first, last, y, pixels + before);
    std::fill(pixels + before + inside, pixels + n, background);
}

void qvImageDriver::write_pixels_row(int x, int y, const qvLong* pixels, int n) {
    if (!the_frame_buffer || n <= 0 || y < 0 || y >= the_frame_buffer->ysize())
        return;
    int first = 0, last = -1;
    cut_to_image(x, n, first, last);
    // The source pointer skips the pixels left of the image; those outside it are dropped.
    if (first <= last)
        the_frame_buffer->write_row(first, last, y, pixels + (std::ptrdiff_t(first) - x));
}

gsShaderRows qvImageDriver::shader_rows() {
    // The type must match exactly, so a derived driver gets empty rows.
    if (typeid(*this) != typeid(qvImageDriver) || !the_frame_buffer || using_hardware_zbuffer_flag)
        return {};
    return {the_software_zbuffer, the_frame_buffer.get()};
}
