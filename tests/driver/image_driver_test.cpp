/*
 * Checks an image driver by reading its pixels back in rows and comparing them with packed
 * colours. The fixture supplies a window, a driver on it and a helper that reads into a marked
 * buffer. Most tests size the image with a device box, then erase or write rows, then read.
 * Positions outside the image read as the background, which is INT32_MAX until an erase gives it a
 * colour. For sequences of erases, a plain array painted by simple loops gives the expected rows.
 */
#include "driver/probe_driver.h"
#include "support/open_library.h"

#include <qvs/driver/image_driver.h>
#include <qvs/shading/colour_approximation.h>

#include <climits>
#include <vector>

namespace {

// A pixel holds red in its lowest byte, then green, then blue. So 0xFF4080 is blue FF, green 40
// and red 80.
constexpr qvLong red = 0x0000FF;
constexpr qvLong blue = 0xFF0000;
constexpr qvLong green = 0x00FF00;
constexpr qvLong grey = 0x808080;
constexpr qvLong white = 0xFFFFFF;

class ImageDriver : public OpenLibrary {
protected:
    // Declared before the driver, whose constructor takes it. Members are destroyed in reverse
    // order, so the window also outlives the driver.
    HeldWindow window;
    qvImageDriver driver{window};

    std::vector<qvLong> row(int x, int y, int n) {
        // -1 is neither a 24-bit colour nor the INT32_MAX of an unerased image, so a pixel that
        // the read leaves out shows up in the comparison.
        std::vector<qvLong> pixels(n, -1);
        driver.read_pixels_row(x, y, pixels.data(), n);
        return pixels;
    }
};

/// The image as a plain array that each erase paints over its box, except that the first erase
/// paints everything: what the driver's image must read as after the same erases.
class PaintedImage {
public:
    PaintedImage(int width, int height) : the_width(width), the_height(height) {}

    // Both limits of the box are inclusive and lose their fractions: {12.5, 21.7, 13.2, 38.9}
    // paints columns 12 to 13 and rows 21 to 38. After the first erase a box must lie inside the
    // image, because cells are indexed without a check.
    void erase(const giBox2& box, qvLong pixel) {
        if (the_cells.empty()) {
            the_cells.assign(std::size_t(the_width) * the_height, pixel);
            return;
        }
        for (int y = int(box.min.y); y <= int(box.max.y); ++y)
            for (int x = int(box.min.x); x <= int(box.max.x); ++x)
                the_cells[std::size_t(y) * the_width + x] = pixel;
    }
    // Needs an erase before it, as there are no cells until then, and a y from 0 to the_height -
    // 1.
    std::vector<qvLong> row(int y) const {
        const auto start = the_cells.begin() + std::ptrdiff_t(y) * the_width;
        return {start, start + the_width};
    }

private:
    int the_width, the_height;
    std::vector<qvLong> the_cells;
};

TEST_F(ImageDriver, IsATwentyFourPlaneRGBDevice) {
    EXPECT_EQ(driver.type(), qvIMAGE_DRIVER);
    EXPECT_EQ(driver(qvNUMBER_OF_PLANES), 24);
    EXPECT_EQ(driver(qvCOLOUR_TABLE_SIZE), 1 << 24);
    EXPECT_EQ(driver(qvCAN_DITHER), 1);
    EXPECT_EQ(driver(qvCAN_PICK), 0);
    EXPECT_EQ(driver.colour_approximation().type(), qvRGB_COLOUR_APPROXIMATION);
    EXPECT_EQ(driver.colour_approximation().gamma(), 1.0);
    // Compares addresses: both calls must return the same object, not two equal ones.
    EXPECT_EQ(&driver.pixel_colour_approximation(), &driver.colour_approximation());
    EXPECT_EQ(driver.pixel_dithering(), 0);
    EXPECT_EQ(driver.encoding_of_pixels(), 0);
    // Two by two until sized, and unerased.
    EXPECT_EQ(row(0, 1, 3), (std::vector<qvLong>{INT32_MAX, INT32_MAX, INT32_MAX}));
}

TEST_F(ImageDriver, KeepsItsOwnApproximation) {
    // This approximation is not the RGB one, so the type check and the full 24-bit pixel below
    // show that the driver goes on using its own.
    auto* space = new qvColourSpaceApproximation(7, 7, 3, 0, 1);
    // The test's own reference keeps the object alive over the call, whether or not the driver
    // takes one.
    space->reference();
    driver.set_colour_approximation(space);
    space->unreference();
    EXPECT_EQ(driver.colour_approximation().type(), qvRGB_COLOUR_APPROXIMATION);
    driver.window_size({0, 0, 3, 3});
    driver.erase({0, 0, 3, 3}, gsColour(0.5, 0.25, 1.0), qvDO_NOT_ERASE_ZBUFFER);
    EXPECT_EQ(row(0, 0, 1)[0], 0x00FF4080);
}

TEST_F(ImageDriver, ErasesInTheColourRoundedToBytes) {
    // Each component is scaled by 255 and rounded to the nearest byte: 0.002 gives 0.51 and so 01,
    // 0.998 gives 254.49 and so FE, 0.5 gives 127.5 and so 80. Cutting the fraction off would give
    // 00 and 7F for the first and the last.
    const struct {
        gsColour colour;
        qvLong pixel;
    } cases[] = {
        {gsColour(1, 0, 0), red},
        {gsColour(0.5, 0.25, 1.0), 0x00FF4080},
        {gsColour(0, 1, 0), green},
        {gsColour(0.002, 0.998, 0.5), 0x0080FE01},
    };
    // The limits are inclusive, so the image is 100 by 50 pixels.
    driver.window_size({0, 0, 99, 49});
    for (const auto& test : cases) {
        driver.erase({0, 0, 99, 49}, test.colour, qvDO_NOT_ERASE_ZBUFFER);
        for (int y = 0; y < 50; ++y)
            ASSERT_EQ(row(0, y, 100), std::vector<qvLong>(100, test.pixel)) << y;
    }
}

TEST_F(ImageDriver, ErasesOnlyTheBoxAfterTheFirstErase) {
    // A device box away from the origin: the image holds the room before it too.
    const gsColour grey_colour(0.5, 0.5, 0.5);
    const struct {
        giBox2 box;
        gsColour colour;
        qvLong pixel;
    } erases[] = {
        {{10, 20, 49, 39}, grey_colour, grey},      // the first colours every row
        {{15, 25, 24, 29}, gsColour(1, 0, 0), red}, // views side by side, each its own colour
        {{30, 22, 44, 35}, gsColour(0, 0, 1), blue},
        {{30, 22, 44, 35}, gsColour(0, 0, 1), blue},
        {{0, 5, 49, 9}, gsColour(0, 1, 0), green}, // the whole width only marks rows stale
        {{0, 0, 49, 2}, grey_colour, grey},
        {{12.5, 21.7, 13.2, 38.9}, gsColour(1, 1, 1), white},
    };
    // Reading makes rows valid, so each sequence of erases goes to a fresh image before it is read.
    for (std::size_t count = 1; count <= std::size(erases); ++count) {
        qvImageDriver image(window);
        // Pixels are addressed by device coordinates counted from 0, so a box that ends at (49,
        // 39) needs 50 by 40 pixels, wherever it begins.
        image.window_size({10, 20, 49, 39});
        PaintedImage expected(50, 40);
        for (std::size_t i = 0; i < count; ++i) {
            image.erase(erases[i].box, erases[i].colour, qvDO_NOT_ERASE_ZBUFFER);
            expected.erase(erases[i].box, erases[i].pixel);
        }
        std::vector<qvLong> pixels(50);
        for (int y = 0; y < 40; ++y) {
            image.read_pixels_row(0, y, pixels.data(), 50);
            ASSERT_EQ(pixels, expected.row(y)) << "row " << y << " after " << count << " erases";
        }
    }
}

TEST_F(ImageDriver, WritesAndReadsRowsCutToTheImage) {
    driver.window_size({0, 0, 19, 9});
    driver.erase({0, 0, 19, 9}, gsColour(0, 0, 1), qvDO_NOT_ERASE_ZBUFFER);
    const qvLong p[5] = {1, 2, 3, 4, 5};
    // Fills columns 10 to 12. The read starts at column 9 and ends at 13, to catch a write that
    // spills over on either side.
    driver.write_pixels_row(10, 5, p, 3);
    EXPECT_EQ(row(9, 5, 5), (std::vector<qvLong>{blue, 1, 2, 3, blue}));

    // Covers columns -2 to 2, so 1 and 2 are lost on the left and column 0 gets 3. The next write
    // covers columns 17 to 21 and loses 4 and 5 on the right.
    driver.write_pixels_row(-2, 0, p, 5);
    driver.write_pixels_row(17, 0, p, 5);
    EXPECT_EQ(row(-3, 0, 7), (std::vector<qvLong>{blue, blue, blue, 3, 4, 5, blue}));
    EXPECT_EQ(row(16, 0, 6), (std::vector<qvLong>{blue, 1, 2, 3, blue, blue}));

    // Rows and columns wholly outside, however far, are dropped and read as background.
    for (const int y : {-1, 10, INT_MIN, INT_MAX})
        driver.write_pixels_row(0, y, p, 5);
    // The start plus the count passes INT_MAX here, so the cut cannot rest on a plain int sum. The
    // write at -5 ends at column -1, just short of the image.
    driver.write_pixels_row(INT_MAX - 1, 1, p, 5);
    driver.write_pixels_row(INT_MIN, 1, p, 5);
    driver.write_pixels_row(-5, 1, p, 5);
    for (const int y : {-1, 1, 10, INT_MAX})
        EXPECT_EQ(row(0, y, 20), std::vector<qvLong>(20, blue)) << y;
    EXPECT_EQ(row(INT_MAX - 1, 1, 4), std::vector<qvLong>(4, blue));
    EXPECT_EQ(row(INT_MIN, 1, 4), std::vector<qvLong>(4, blue));

    // Nothing to copy leaves the buffer alone.
    driver.write_pixels_row(0, 2, p, 0);
    std::vector<qvLong> untouched(2, -1);
    driver.read_pixels_row(0, 2, untouched.data(), 0);
    EXPECT_EQ(untouched, std::vector<qvLong>(2, -1));
}

TEST_F(ImageDriver, ResizesWithTheDeviceBox) {
    const qvLong p[1] = {7};
    // The image runs from the device origin to the far corner of the box, so it is 200 by 150 and
    // (199, 149) is its last pixel. The writes at column 200 and at row 150 are one step outside.
    driver.window_size({100, 50, 199, 149});
    driver.erase({100, 50, 199, 149}, gsColour(1, 0, 0), qvDO_NOT_ERASE_ZBUFFER);
    driver.write_pixels_row(199, 149, p, 1);
    driver.write_pixels_row(200, 149, p, 1);
    driver.write_pixels_row(199, 150, p, 1);
    EXPECT_EQ(row(198, 149, 3), (std::vector<qvLong>{red, 7, red}));
    EXPECT_EQ(row(199, 150, 1), std::vector<qvLong>{red});

    // Growing past what is held starts every row afresh in the background.
    driver.window_size({0, 0, 299, 199});
    // This pixel held 7 before the image grew.
    EXPECT_EQ(row(199, 149, 1), std::vector<qvLong>{red});
    driver.write_pixels_row(299, 199, p, 1);
    EXPECT_EQ(row(298, 199, 3), (std::vector<qvLong>{red, 7, red}));

    // Shrinking cuts what lies beyond.
    driver.window_size({0, 0, 9, 9});
    EXPECT_EQ(row(299, 199, 1), std::vector<qvLong>{red});
}

TEST_F(ImageDriver, KeepsItsImageWhenABiggerOneCannotBeMade) {
    const qvLong p[1] = {7};
    driver.window_size({0, 0, 9, 9});
    // Written before the resize that fails, so that the old image can be recognised afterwards.
    driver.write_pixels_row(9, 9, p, 1);
    // Each side is above INT_MAX, 2147483647. The failed resize reports a single error and leaves
    // the 10 by 10 image in use, so column 10 still reads as outside.
    driver.window_size({0, 0, 3e9, 3e9});
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_IMAGE_DRIVER_NO_MEMORY});
    EXPECT_EQ(row(9, 9, 1), std::vector<qvLong>{7});
    EXPECT_EQ(row(10, 9, 1), std::vector<qvLong>{INT32_MAX});
}

TEST_F(ImageDriver, ClearsTheZbufferOnlyWhenTheEraseAsks) {
    driver.window_size({0, 0, 3, 3});
    // Four different depths show which columns an erase has cleared.
    qvLong near[4] = {1, 2, 3, 4};
    qvLong back[4] = {};
    driver.erase({0, 0, 3, 3}, gsColour(), qvERASE_ZBUFFER); // not enabled: nothing to clear
    driver.enable_zbuffer(1);
    driver.write_zbuffer_row(0, 3, 1, near);
    driver.erase({0, 0, 1, 3}, gsColour(), qvDO_NOT_ERASE_ZBUFFER);
    driver.read_zbuffer_row(0, 3, 1, back);
    EXPECT_EQ(back[0], 1);
    // The box covers columns 0 and 1 only, so their depths become INT32_MAX while 3 and 4 stay.
    driver.erase({0, 0, 1, 3}, gsColour(), qvERASE_ZBUFFER);
    driver.read_zbuffer_row(0, 3, 1, back);
    EXPECT_EQ((std::vector<qvLong>(back, back + 4)),
              (std::vector<qvLong>{INT32_MAX, INT32_MAX, 3, 4}));
}

} // namespace
