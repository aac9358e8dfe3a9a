/*
 * Copies pixels between the driver's window and images. Reads and writes each run inside a begin
 * and end pair, which makes the window current unless the driver is already in a frame and
 * remembers which it was, so that end undoes only what begin did. A read checks the block against
 * the viewport, fetches raw pixel values and, if the driver encodes them, decodes them to image
 * words in a second pass. A write cuts the block to the image and window, encodes or dithers where
 * the driver needs it, and sends it whole or row by row.
 */
#include <qvs/render/renderer.h>

#include <qvs/base/error.h>
#include <qvs/driver/driver.h>
#include <qvs/platform/utility/saturate.h>
#include <qvs/platform/utility/string.h>
#include <qvs/shading/colour_approximation.h>
#include <qvs/shading/colour_table.h>
#include <qvs/texture/image.h>

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

/// Drivers with this many bit planes or fewer index a colour map.
constexpr int max_mapped_planes = 12;

/// The window in whole pixels: columns x0 to x0 + width - 1 and rows y0 to y0 + height - 1.
struct PixelWindow {
    bool valid = false;
    std::int64_t x0 = 0, y0 = 0, width = 0, height = 0;

    // Leaves valid false for an empty box, an unset bound or a side too long for an int. Both
    // edges count as pixels, hence the 1 added: a box from 0 to 639 is 640 columns wide. The sum
    // is made in 64 bits so that it cannot overflow.
    explicit PixelWindow(const giBox2& box) {
        const auto fits = [](double low, double high) {
            return low != -DBL_MAX && high != DBL_MAX && high - low < double(INT32_MAX);
        };
        if (box.empty() || !fits(box.min.x, box.max.x) || !fits(box.min.y, box.max.y))
            return;
        x0 = ut_saturate(box.min.x);
        y0 = ut_saturate(box.min.y);
        width = ut_saturate(box.max.x - box.min.x) + std::int64_t{1};
        height = ut_saturate(box.max.y - box.min.y) + std::int64_t{1};
        valid = width > 0 && height > 0;
    }

    // An invalid window holds no pixel, so callers that test their start point need no separate
    // check of valid.
    bool holds(int x, int y) const {
        return valid && x >= x0 && x < x0 + width && y >= y0 && y < y0 + height;
    }
    /// How many columns and rows from (x, y) lie inside.
    std::int64_t columns_from(int x) const { return x0 + width - x; }
    std::int64_t rows_from(int y) const { return y0 + height - y; }
};

/// The scratch pixels of every read, kept at the size of the largest.
std::vector<qvLong>& read_buffer() {
    // Shared by every renderer in the process, so two reads must not run at the same time.
    static std::vector<qvLong> buffer;
    return buffer;
}

/// Red and blue exchanged: from pixels with red in bits 16 to 23 to image words.
constexpr std::uint32_t from_reverse_format(std::uint32_t v) {
    // Bits 8 to 15 and 24 to 31 stay in place: 0x00FF8040 becomes 0x004080FF.
    return ((v >> 16) & 0xFF) | ((v & 0xFF) << 16) | (v & 0xFF00FF00);
}

/// Asks the driver for the colours of pixel values, remembering the first few that it answers.
class PixelDecoder {
public:
    explicit PixelDecoder(qvDriver& driver) : the_driver(driver) {}

    // Saves driver queries for images with few colours. The first four distinct values are kept
    // and never replaced; any later value is asked for each time it turns up.
    gsColour operator()(qvLong value) {
        for (int i = 0; i < the_count; ++i) {
            if (the_values[i] == value)
                return the_colours[i];
        }
        const gsColour colour = the_driver.read_colour_table_entry(value);
        if (the_count < remembered) {
            the_values[the_count] = value;
            the_colours[the_count++] = colour;
        }
        return colour;
    }

private:
    static constexpr int remembered = 4;
    qvDriver& the_driver;
    qvLong the_values[remembered] = {};
    gsColour the_colours[remembered];
    int the_count = 0;
};

/// Starts a phase of reading or writing: makes the driver's window current unless the driver is
/// in a frame, and says whether it did.
int begin_window_for_pixels(qvDriver& driver, const giBox2& viewport,
                            qvColourApproximation* approximation) {
    // The 0 tells the matching end not to close a window that belongs to the frame.
    if (driver.begun())
        return 0;
    driver.begin_window();
    driver.window_size(viewport);
    driver.set_viewport();
    driver.set_colour_approximation(approximation);
    return 1;
}

} // namespace

// Beyond opening the window, this loads the colour map that read_image needs for encoded pixels on
// drivers with few planes. The early returns leave image_read_begun set, even the one that reports
// an error, so end_read_image is still due.
void qvRenderer::begin_read_image() {
    if (image_read_begun)
        return qvSerr(qvERR_READ_IMAGE_BEGUN_TWICE);
    image_read_begun = 1;
    image_read_begin_called_make_current =
        begin_window_for_pixels(*the_driver, the_viewport_box,
                                colour_approximation(the_current_colour_approximation_table_index));
    switch (the_driver->colour_approximation().type()) {
    case qvINDEXED_COLOUR_APPROXIMATION:
    case qvRGB_COLOUR_APPROXIMATION:
        return;
    case qvCOLOUR_SPACE_APPROXIMATION:
    case qvCOLOUR_RANGE_APPROXIMATION:
    case qvMONO_COLOUR_RANGE_APPROXIMATION:
    case qvHP_COLOUR_SPACE_APPROXIMATION:
    case qvHP_HOAX_332_COLOUR_SPACE_APPROXIMATION:
    case qvHP_HOAX_MOD_332_COLOUR_SPACE_APPROXIMATION:
        break;
    default:
        return qvSerr(qvERR_BAD_COLOUR_APPROX_TYPE);
    }
    // With 24 planes no table is loaded and read_image decodes the values another way; with 8
    // planes the table is read from the driver here.
    if ((*the_driver)(qvNUMBER_OF_PLANES) > max_mapped_planes)
        return;
    the_driver->keep_colourmap();
    the_image_colour_table = new qvColourTable((*the_driver)(qvCOLOUR_TABLE_SIZE), 0, 0);
    // This reference is taken by hand and given back in end_read_image.
    the_image_colour_table->reference();
    the_driver->read_colour_table(*the_image_colour_table, 0);
}

void qvRenderer::end_read_image() {
    if (!image_read_begun)
        return qvSerr(qvERR_READ_IMAGE_END_WITHOUT_BEGIN);
    image_read_begun = 0;
    if (image_read_begin_called_make_current)
        the_driver->end_window();
    image_read_begin_called_make_current = 0;
    // The member is cleared as the reference is dropped, so read_image cannot take an old table
    // for a current one.
    if (the_image_colour_table)
        std::exchange(the_image_colour_table, nullptr)->unreference();
}

// Returns null after reporting any failed check; otherwise the caller takes over the new image.
// The start pixel must lie in the viewport and the whole block must fit, since a read is not
// clipped as a write is.
qvImage* qvRenderer::read_image(qvImageType type, const char* name, int x, int y, int w, int h,
                                qvSetAlpha set_alpha, short alpha) {
    if (!image_read_begun) {
        qvSerr(qvERR_READ_IMAGE_NOT_BEGUN);
        return nullptr;
    }
    const PixelWindow window(the_viewport_box);
    if (!window.holds(x, y)) {
        qvSerr(qvERR_READ_IMAGE_START_OUTSIDE);
        return nullptr;
    }
    // Negative sizes count by magnitude and do not move the start: w of -100 reads 100 columns
    // rightwards from x. The 64-bit absolute value also copes with the smallest int.
    const std::int64_t columns = std::llabs(w), rows = std::llabs(h);
    if (columns > window.columns_from(x) || rows > window.rows_from(y)) {
        qvSerr(qvERR_READ_IMAGE_PARTLY_OUTSIDE);
        return nullptr;
    }
    if (type != qvVELL_IMAGE) {
        qvSerr(qvERR_IMAGE_TYPE_UNKNOWN);
        return nullptr;
    }
    const int nplanes = (*the_driver)(qvNUMBER_OF_PLANES);
    const bool encoded = the_driver->encoding_of_pixels();
    // Happens when begin_read_image met an approximation type for which it loads no table, such as
    // the indexed one.
    if (encoded && nplanes <= max_mapped_planes && !the_image_colour_table) {
        qvSerr(qvERR_BAD_COLOUR_APPROX_TYPE);
        return nullptr;
    }

    auto image = std::make_unique<qvVellImage>(name, int(columns), int(rows));
    std::vector<qvLong>& buffer = read_buffer();
    const std::size_t n = std::size_t(columns) * std::size_t(rows);
    if (buffer.size() < n)
        buffer.resize(n);
    // A driver that cannot read leaves the pixels alone: they read as 0, not as the last image.
    std::fill_n(buffer.begin(), n, 0);
    the_driver->read_pixels_image(x, y, buffer.data(), int(columns), int(rows));
    // Through the image's members, not its rows: a row handed out would have the image watch
    // its pixels for as long as it lives.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            image->set_pixel(c, r, qvPixelWord(buffer[std::size_t(r * columns + c)]));
    }

    if (encoded) {
        const qvColourApproximation& approximation = the_driver->pixel_colour_approximation();
        const auto* space = qvColourSpaceApproximation::ut_dynamic_cast(&approximation);
        PixelDecoder decode(*the_driver);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const qvPixelWord word = image->get_pixel(c, r);
                // Three ways to decode: the loaded table for few planes, a plain swap of bytes
                // when the approximation says the layout is reversed, and otherwise a query to the
                // driver through the small cache.
                if (nplanes <= max_mapped_planes)
                    image->set_pixel(c, r, the_image_colour_table->query(word));
                else if (space && space->long_is_reverse_vell_image_format())
                    image->set_pixel(c, r, qvPixelWord(from_reverse_format(std::uint32_t(word))));
                else
                    image->set_pixel(c, r, decode(word));
            }
        }
    }
    // Only the low eight bits count, so 256 gives 0 and -1 gives 255.
    if (set_alpha == qvSET_ALPHA)
        image->set_all_alpha(short(alpha & 0xFF));
    return image.release();
}

// Reads the whole viewport with full alpha. It opens and closes the read itself, so it must not be
// called inside another one.
qvImage* qvRenderer::read_image(const utString& name) {
    begin_read_image();
    const PixelWindow window(the_viewport_box);
    qvImage* image = read_image(qvVELL_IMAGE, name.c_str(), int(window.x0), int(window.y0),
                                int(window.width), int(window.height), qvSET_ALPHA, 255);
    end_read_image();
    return image;
}

void qvRenderer::begin_write_image() {
    if (image_write_begun)
        return qvSerr(qvERR_WRITE_IMAGE_BEGUN_TWICE);
    image_write_begun = 1;
    image_write_begin_called_make_current =
        begin_window_for_pixels(*the_driver, the_viewport_box,
                                colour_approximation(the_current_colour_approximation_table_index));
    // Skipped when a frame is already open, which is why end_write_image asks the driver whether a
    // write was begun before ending it.
    if (image_write_begin_called_make_current)
        the_driver->begin_write_image();
}

void qvRenderer::end_write_image() {
    if (!image_write_begun)
        return qvSerr(qvERR_WRITE_IMAGE_END_WITHOUT_BEGIN);
    if (the_driver->begun_write_image())
        the_driver->end_write_image();
    if (image_write_begin_called_make_current)
        the_driver->end_window();
    image_write_begin_called_make_current = 0;
    image_write_begun = 0;
}

// A nonzero whole gathers the block and sends it in one call; zero sends a row at a time and needs
// far less memory. The start (x, y) must be inside the viewport even if the columns that would
// land there are cut away.
void qvRenderer::write_image(const qvImage* image, int x, int y, int sx, int sy, int w, int h,
                             int whole) {
    if (!image_write_begun)
        return qvSerr(qvERR_WRITE_IMAGE_NOT_BEGUN);
    if (!image)
        return;
    const PixelWindow window(the_viewport_box);
    if (!window.holds(x, y))
        return qvSerr(qvERR_WRITE_IMAGE_START_OUTSIDE);

    // The block cut to the image: what lies before its first column or row is left out, and the
    // rest keeps its place in the window.
    std::int64_t wx = x, wy = y, first_column = sx, first_row = sy;
    std::int64_t last_column = std::int64_t(sx) + w, last_row = std::int64_t(sy) + h;
    // With x 10, sx -5, w 20 and an image 12 wide, wx becomes 15 and the columns run from 0 to 12,
    // so 12 columns are written from window column 15.
    if (first_column < 0) {
        wx -= first_column;
        first_column = 0;
    }
    if (first_row < 0) {
        wy -= first_row;
        first_row = 0;
    }
    last_column = std::min<std::int64_t>(last_column, image->width());
    last_row = std::min<std::int64_t>(last_row, image->height());
    const std::int64_t columns =
        std::min({window.width, window.x0 + window.width - wx, last_column - first_column});
    const std::int64_t rows =
        std::min({window.height, window.y0 + window.height - wy, last_row - first_row});
    // A block that is cut away entirely is not an error.
    if (columns <= 0 || rows <= 0)
        return;

    std::vector<qvLong> buffer;
    try {
        // For row-by-row writing one row is enough, as each pass overwrites it.
        buffer.resize(std::size_t(columns) * std::size_t(whole ? rows : 1));
    } catch (const std::bad_alloc&) {
        return qvSerr(qvERR_WRITE_IMAGE_NO_MEMORY);
    }
    const qvVellImage* vell = qvVellImage::ut_dynamic_cast(image);
    if (image->type() != qvVELL_IMAGE || !vell)
        return qvSerr(qvERR_IMAGE_TYPE_UNKNOWN);

    const int n = int(columns);
    const int x0 = int(wx), y0 = int(wy);
    // Without encoding or dithering the image words are already what the driver takes, so rows are
    // passed straight from the image, or copied once to make the whole block.
    if (!the_driver->encoding_of_pixels() && !the_driver->pixel_dithering()) {
        for (int r = 0; r < rows; ++r) {
            const qvPixelWord* source = vell->get_row(int(first_row) + r) + first_column;
            if (whole)
                std::copy_n(source, n, buffer.begin() + std::ptrdiff_t(r) * n);
            else
                the_driver->write_pixels_row(x0, y0 + r, source, n);
        }
        if (whole)
            the_driver->write_pixels_image(x0, y0, buffer.data(), n, int(rows));
        return;
    }

    const qvColourApproximation& approximation = the_driver->pixel_colour_approximation();
    const bool dither = the_driver->pixel_dithering();
    for (int r = 0; r < rows; ++r) {
        qvLong* out = buffer.data() + (whole ? std::ptrdiff_t(r) * n : 0);
        for (int c = 0; c < n; ++c) {
            double rgb[3];
            image->get_pixel(int(first_column) + c, int(first_row) + r, rgb);
            // Dithering is given the window position, not the image position, so its pattern
            // belongs to the window and does not restart with each block.
            out[c] = dither ? approximation.dither(x0 + c, y0 + r, rgb)
                            : approximation.approx(rgb[0], rgb[1], rgb[2]);
        }
        if (!whole)
            the_driver->write_pixels_row(x0, y0 + r, out, n);
    }
    if (whole)
        the_driver->write_pixels_image(x0, y0, buffer.data(), n, int(rows));
}

void qvRenderer::write_image(const qvImage* image, int x, int y, int whole) {
    if (image)
        write_image(image, x, y, 0, 0, image->width(), image->height(), whole);
}

// The three pixel rectangle calls pass straight to the driver, without the viewport checks or the
// begin and end pairs used for images.
gsPixelRectangle* qvRenderer::read_pixel_rect(int x, int y, int width, int height) {
    return the_driver->read_pixel_rect(x, y, width, height);
}

int qvRenderer::write_pixel_rect(int x, int y, gsPixelRectangle* rectangle) {
    return rectangle ? the_driver->write_pixel_rect(x, y, rectangle) : 0;
}

int qvRenderer::free_pixels(gsPixelRectangle* rectangle) {
    return rectangle ? the_driver->free_pixels(rectangle) : 0;
}

int qvRenderer::get_driver_cmap(qvColourTable& table, int start) {
    the_driver->keep_colourmap();
    return the_driver->read_colour_table(table, start);
}
