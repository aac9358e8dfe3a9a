/*
 * Draws view backgrounds through the GL driver into an off-screen window of 64 by 64 pixels and
 * reads single pixels back. Each test sets colours or an image on the view's shading context,
 * calls erase, which draws the background, and then samples points on both sides of the expected
 * borders. The error log must be empty at the end of each test.
 */
#include "support/errors.h"
#include "support/gl_window.h"
#include "support/open_library.h"

#include <qvs/driver/driver.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view.h>
#include <qvs/shading/view_shading_context.h>

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace {

constexpr int size = 64;

using Rgb = std::array<int, 3>;

/// An opaque image whose columns are coloured by quarters of its width.
qvVellImage* new_quarters(int width, int height, std::initializer_list<gsRGB> colours) {
    // The column's quarter is 4 * x / width in whole numbers: at a width of 100, column 24 is in
    // quarter 0 and column 25 in quarter 1. The modulo repeats a shorter list, so one colour fills
    // the image, but an empty list would divide by zero. The caller takes over the new image.
    auto* image = new qvVellImage("quarters", width, height);
    const gsRGB* quarter = colours.begin();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->set_pixel_rgb(x, y, quarter[4 * x / width % int(colours.size())]);
    image->set_all_alpha(255);
    return image;
}

class ViewBackgroundOnGL : public OpenLibrary {
protected:
    ViewBackgroundOnGL() {
        // A constructor cannot use the ASSERT macros, which return from the function, so a failure
        // here does not stop the test.
        EXPECT_TRUE(window.ok());
        renderer->size(size, size);
        view = new qvView(renderer.get(), nullptr);
        // Black at both ends: the image tests expect black wherever the image does not reach.
        context().top_colour(gsColour(0, 0, 0));
        context().bottom_colour(gsColour(0, 0, 0));
    }

    qvViewShadingContext& context() { return *view->shading_context(); }

    /// The pixel of window column x and row y, counted from the bottom.
    Rgb pixel(int x, int y) {
        // Red sits in the lowest byte, then green, then blue. The read has to stand between
        // begin_read_image and end_read_image.
        qvLong word = 0;
        renderer->begin_read_image();
        renderer->driver(-1)->read_pixels_row(x, y, &word, 1);
        renderer->end_read_image();
        return {int(word & 0xFF), int((word >> 8) & 0xFF), int((word >> 16) & 0xFF)};
    }

    ErrorLog errors;
    // The renderer is built on the window, so the window is declared first; members are destroyed
    // in reverse, the view before the renderer and the window last.
    OffScreenWindow window{size, size};
    qvHandle<qvRenderer> renderer{new qvRenderer(window, qvGL_DRIVER)};
    qvHandle<qvView> view;
};

// Allows each channel to be off by up to 3, for rounding on the way through GL.
MATCHER_P(Near, expected, "") {
    for (int k = 0; k < 3; ++k)
        if (std::abs(arg[k] - expected[k]) > 3)
            return false;
    return true;
}

TEST_F(ViewBackgroundOnGL, BlendsFromTheTopColourDownToTheBottomColour) {
    context().graduated_background(1);
    context().top_colour(gsColour(1, 0, 0));
    context().bottom_colour(gsColour(0, 0, 1));
    view->erase(qvERASE_ZBUFFER);
    // The colours belong to the window's edges, and pixel centres lie half a pixel inside.
    for (const int y : {0, 10, 31, 50, 63}) {
        // Row 0 has up = 0.5 / 64, so red is 2 and blue 253.
        const double up = (y + 0.5) / size;
        const Rgb expected = {int(std::lround(255 * up)), 0, int(std::lround(255 * (1 - up)))};
        for (const int x : {0, 40})
            EXPECT_THAT(pixel(x, y), Near(expected)) << x << ", " << y;
    }
    EXPECT_TRUE(errors.take().empty());
}

TEST_F(ViewBackgroundOnGL, FitsTheImageInsideTheWindowOrCoversItKeepingItsShape) {
    const gsRGB blue(0, 0, 255), red(255, 0, 0), green(0, 255, 0), white(255, 255, 255);
    qvHandle<qvVellImage> image(new_quarters(100, 50, {blue, red, green, white}));
    context().complex_background().background_image(image.get());

    // Inside: the full width and the middle half of the height, with nothing beyond.
    context().complex_background().image_fit(qvBackImageFit(1));
    // The scale is 64 / 100, giving 64 by 32 pixels in rows 16 to 47 with quarters 16 columns
    // wide. Rows 13 and 50 lie just outside.
    view->erase(qvERASE_ZBUFFER);
    EXPECT_THAT(pixel(2, 32), Near(Rgb{0, 0, 255}));
    EXPECT_THAT(pixel(24, 20), Near(Rgb{255, 0, 0}));
    EXPECT_THAT(pixel(40, 44), Near(Rgb{0, 255, 0}));
    EXPECT_THAT(pixel(61, 32), Near(Rgb{255, 255, 255}));
    for (const int y : {2, 13, 50, 61})
        EXPECT_THAT(pixel(32, y), Near(Rgb{0, 0, 0})) << y;

    // Covering: the full height and twice the width, so the middle quarters fill the window.
    context().complex_background().image_fit(qvBackImageFit(0));
    // Now the scale is 64 / 50, giving 128 by 64 pixels with 32 columns cut off on either side.
    // Red fills columns 0 to 31 and green 32 to 63.
    view->erase(qvERASE_ZBUFFER);
    for (const int y : {1, 32, 62}) {
        EXPECT_THAT(pixel(2, y), Near(Rgb{255, 0, 0})) << y;
        EXPECT_THAT(pixel(30, y), Near(Rgb{255, 0, 0})) << y;
        EXPECT_THAT(pixel(34, y), Near(Rgb{0, 255, 0})) << y;
        EXPECT_THAT(pixel(61, y), Near(Rgb{0, 255, 0})) << y;
    }
    EXPECT_TRUE(errors.take().empty());
}

TEST_F(ViewBackgroundOnGL, PutsAnImageOfItsOwnSizeInTheCornerItIsAlignedTo) {
    qvHandle<qvVellImage> image(new_quarters(20, 10, {gsRGB(255, 255, 0)}));
    context().complex_background().background_image(image.get());
    context().complex_background().image_fit(qvBackImageFit(4));
    context().complex_background().image_alignment(qvImageAlignment(3));
    // An image of 20 by 10 in this corner covers columns 44 to 63 and rows 54 to 63.
    view->erase(qvERASE_ZBUFFER);
    const Rgb yellow = {255, 255, 0}, black = {0, 0, 0};
    // Pixel for pixel in the top right corner, and nothing beyond it.
    for (const auto& [x, y] : {std::pair{45, 55}, {62, 62}, {45, 62}, {62, 55}})
        EXPECT_THAT(pixel(x, y), Near(yellow)) << x << ", " << y;
    for (const auto& [x, y] : {std::pair{42, 60}, {55, 52}, {20, 20}, {5, 60}})
        EXPECT_THAT(pixel(x, y), Near(black)) << x << ", " << y;
    EXPECT_TRUE(errors.take().empty());
}

} // namespace
