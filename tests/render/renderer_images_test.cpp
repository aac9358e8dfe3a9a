/*
 * Checks the renderer's image transfer against the pixels the image driver holds, and that culling
 * leaves a picture unchanged. Writes and reads of a rectangle belong between their begin and end
 * calls, while the read that takes only a name needs no such phase. The first fixture sets the
 * viewport away from the origin and erases it to a known colour, so that a wrong offset or a stray
 * write shows up as a wrong pixel. The second draws structures with zone boxes and compares whole
 * frames.
 */
#include "driver/probe_driver.h"
#include "support/open_library.h"

#include <qvs/driver/image_driver.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/line.h>
#include <qvs/element/line_attributes.h>
#include <qvs/platform/utility/string.h>
#include <qvs/render/camera.h>
#include <qvs/render/renderer.h>
#include <qvs/shading/colour_approximation.h>
#include <qvs/texture/image.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The device word has red in its lowest byte, so this is red 0x30, green 0x20 and blue 0x10, the
// colour the fixture sets. The top byte, alpha, is 0.
constexpr qvLong background = 0x102030;

/// A window whose viewport starts at (10, 5): columns 10 to 49 and rows 5 to 34.
constexpr int x0 = 10, y0 = 5, ww = 40, hw = 30;

/// A pattern in which every pixel differs, opaque.
std::unique_ptr<qvVellImage> pattern(int width, int height) {
    // The coordinates are cut to a byte, so pixels differ only up to 256 by 256; the largest
    // pattern here is 100 by 100. The fixed 0x55 and 0xFF do not occur in the background word, so
    // a written pixel cannot be taken for background.
    auto image = std::make_unique<qvVellImage>("pattern", width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->set_pixel(x, y,
                             qvPixelWord(gsVellImageCoder::encode((unsigned char)x,
                                                                  (unsigned char)y, 0x55, 0xFF)));
    return image;
}

class RendererImages : public OpenLibrary {
protected:
    RendererImages() {
        // The box includes its far corner, hence the - 1: columns 10 to 49 make 40.
        renderer->size(giBox2(x0, y0, x0 + ww - 1, y0 + hw - 1));
        renderer->background_colour(gsColour(0x30 / 255.0, 0x20 / 255.0, 0x10 / 255.0));
        // Must follow the setting of the colour, since it fills the window with the colour then in
        // force.
        renderer->erase(qvDO_NOT_ERASE_ZBUFFER);
    }

    // The unchecked cast relies on entry 0 holding the image driver the renderer was made with.
    // Tests that select another driver leave that entry alone.
    qvImageDriver& driver() const { return static_cast<qvImageDriver&>(*renderer->driver(0)); }
    /// The device pixel as the image driver holds it.
    qvLong pixel(int x, int y) const {
        // Starts at a value other than the background, so a read that stores nothing does not pass
        // for an erased pixel.
        qvLong value = -1;
        driver().read_pixels_row(x, y, &value, 1);
        return value;
    }

    // Declared before the renderer, which is built from it. Members are destroyed in reverse
    // order, so the window also outlives the renderer's handle.
    HeldWindow window;
    qvHandle<qvRenderer> renderer{new qvRenderer(window, qvIMAGE_DRIVER)};
};

TEST_F(RendererImages, WritesAnImageAndReadsItBack) {
    ASSERT_EQ(renderer->driver(0)->type(), qvIMAGE_DRIVER);
    ASSERT_EQ(pixel(x0, y0), background);
    const auto image = pattern(6, 4);
    // The second pass writes one column further right. There the first pass left image column 1 at
    // x = 21, so the check for column 0 fails unless the second write really happened.
    for (const int whole : {0, 1}) {
        renderer->begin_write_image();
        renderer->write_image(image.get(), 20 + whole, 10, whole);
        renderer->end_write_image();
        EXPECT_EQ(pixel(20 + whole, 10), image->get_pixel(0, 0));
        EXPECT_EQ(pixel(25 + whole, 13), image->get_pixel(5, 3));

        renderer->begin_read_image();
        // The caller owns the image that a read returns.
        const std::unique_ptr<qvImage> back(
            renderer->read_image(qvVELL_IMAGE, "back", 20 + whole, 10, 6, 4, qvSET_ALPHA, 255));
        renderer->end_read_image();
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(static_cast<qvVellImage&>(*back).equal(*image)) << whole;
    }
}

/// A block of a 100 by 100 pattern written at a window position.
struct Block {
    // (x, y) is the place in the window, (sx, sy) the image pixel that goes there, and w by h the
    // size of the block.
    int x, y, sx, sy, w, h;
};

TEST_F(RendererImages, WritesOnlyWhatLiesInBothTheImageAndTheWindow) {
    const auto image = pattern(100, 100);
    // The second block starts at column 40, so 10 of its 100 columns fit. The third starts at
    // image column 95, which leaves 5 columns. The fourth starts at (-3, -2), so image pixel (0,
    // 0) lands at (23, 12) and 3 by 2 pixels are drawn. The negative width and the start at 200
    // draw nothing, and the block at (49, 34) draws the single pixel (7, 9).
    const Block cases[] = {
        {20, 10, 0, 0, 6, 4},
        {x0 + ww - 10, y0, 0, 0, 100, 100},
        {x0 + ww - 10, y0, 95, 0, 100, 100},
        {20, 10, -3, -2, 6, 4},
        {20, 10, 0, 0, -5, 4},
        {20, 10, 200, 0, 6, 4},
        {49, 34, 7, 9, 3, 3},
        {x0, y0, 90, 80, 100, 100},
    };
    for (const Block& block : cases) {
        for (const int whole : {0, 1}) {
            // Removes the block of the pass before, whose pixels would otherwise be found where
            // background is expected.
            renderer->erase(qvDO_NOT_ERASE_ZBUFFER);
            renderer->begin_write_image();
            renderer->write_image(image.get(), block.x, block.y, block.sx, block.sy, block.w,
                                  block.h, whole);
            renderer->end_write_image();
            // Each image pixel of the block goes where its offset from (sx, sy) says, when both
            // it and that place exist.
            for (int y = 0; y < y0 + hw; ++y) {
                // The scan begins at 0 rather than x0, so columns 0 to 9 and rows 0 to 4, outside
                // the viewport, are checked for stray pixels as well.
                for (int x = 0; x < x0 + ww; ++x) {
                    const int i = block.sx + x - block.x, j = block.sy + y - block.y;
                    const bool drawn = x >= x0 && y >= y0 && i >= 0 && j >= 0 && i < 100 &&
                                       j < 100 && i >= block.sx && j >= block.sy &&
                                       i < block.sx + block.w && j < block.sy + block.h;
                    ASSERT_EQ(pixel(x, y), drawn ? image->get_pixel(i, j) : background)
                        << block.x << " " << block.sx << " " << whole << " at " << x << " " << y;
                }
            }
        }
    }
}

// The reports come in the order of the calls: a write with no phase open, an end with no begin, a
// second begin, then one for each start just outside the window. The null image is passed over
// without a report.
TEST_F(RendererImages, RefusesAWriteOutsideItsPhaseOrTheWindow) {
    const auto image = pattern(4, 4);
    renderer->write_image(image.get(), 20, 10, 0);
    renderer->end_write_image();
    renderer->begin_write_image();
    renderer->begin_write_image();
    renderer->write_image(image.get(), x0 - 1, 10, 0);
    renderer->write_image(image.get(), 20, y0 + hw, 0);
    renderer->write_image(nullptr, 20, 10, 0);
    renderer->end_write_image();
    EXPECT_EQ(errors.take(), (std::vector<int>{1930, 1920, 1910, 1820, 1820}));
    // From x0 - 1, image column 1 would land here. Background shows that a start outside the
    // window refuses the whole write, whereas a block that runs over the far edge is clipped.
    EXPECT_EQ(pixel(x0, 10), background);
}

/// A read and what it gives: an image of that size, or the error.
struct Read {
    // When `error` is not 0 no image is expected, and `width` and `height` are not looked at.
    int x, y, w, h;
    qvImageType type;
    int width, height, error;
};

TEST_F(RendererImages, ReadsRectanglesThatLieInTheWindow) {
    // Unlike a write, a read is not clipped. From column 44, 6 columns end at 49 and fit, while 7
    // would reach 50 and give 1810. A corner outside the window gives 1800 instead. Negative sizes
    // count by their magnitude, so -10 by -20 reads 10 by 20.
    const Read cases[] = {
        {x0, y0, -10, -20, qvVELL_IMAGE, 10, 20, 0},
        {x0 + ww - 6, y0, 6, 1, qvVELL_IMAGE, 6, 1, 0},
        {x0 + ww - 6, y0, 7, 1, qvVELL_IMAGE, 0, 0, 1810},
        {x0, y0 + hw - 3, 1, 4, qvVELL_IMAGE, 0, 0, 1810},
        {x0 - 1, y0, 1, 1, qvVELL_IMAGE, 0, 0, 1800},
        {x0 + ww, y0, 1, 1, qvVELL_IMAGE, 0, 0, 1800},
        {x0, y0 - 1, 1, 1, qvVELL_IMAGE, 0, 0, 1800},
        {x0, y0, 1, 1, qvImageType(1), 0, 0, 1790},
    };
    // One phase serves all the rows, so a refused read must not close it.
    renderer->begin_read_image();
    for (const Read& read : cases) {
        const std::unique_ptr<qvImage> image(renderer->read_image(
            read.type, "read", read.x, read.y, read.w, read.h, qvSET_ALPHA, 255));
        SCOPED_TRACE(testing::Message() << read.x << " " << read.y << " " << read.w);
        if (read.error) {
            EXPECT_EQ(image, nullptr);
            EXPECT_EQ(errors.take(), std::vector<int>{read.error});
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width(), read.width);
        EXPECT_EQ(image->height(), read.height);
        EXPECT_EQ(static_cast<qvVellImage&>(*image).get_pixel(0, 0), qvPixelWord(0xFF102030));
    }
    // The phase from before the loop is still open, so this begin is refused with 1830. The first
    // end closes it, the second finds nothing open, 1840, and the read after that comes too late,
    // 1850.
    renderer->begin_read_image();
    renderer->end_read_image();
    renderer->end_read_image();
    EXPECT_EQ(renderer->read_image(qvVELL_IMAGE, "late", x0, y0, 1, 1, qvSET_ALPHA, 255), nullptr);
    EXPECT_EQ(errors.take(), (std::vector<int>{1830, 1840, 1850}));
}

TEST_F(RendererImages, SetsAlphaOnlyWhenAsked) {
    renderer->begin_read_image();
    const std::unique_ptr<qvImage> raw(
        renderer->read_image(qvVELL_IMAGE, "raw", x0, y0, 2, 2, qvDO_NOT_SET_ALPHA, 0));
    // Only the low eight bits of the alpha count: 0x180 becomes 0x80 in the top byte. The raw
    // image above keeps the device word as it is.
    const std::unique_ptr<qvImage> half(
        renderer->read_image(qvVELL_IMAGE, "half", x0, y0, 2, 2, qvSET_ALPHA, 0x180));
    renderer->end_read_image();
    EXPECT_EQ(static_cast<qvVellImage&>(*raw).get_pixel(1, 1), background);
    EXPECT_EQ(static_cast<qvVellImage&>(*half).get_pixel(1, 1), qvPixelWord(0x80102030));
}

TEST_F(RendererImages, ReadsTheWholeWindowFromItsCorner) {
    const auto image = pattern(3, 3);
    renderer->begin_write_image();
    renderer->write_image(image.get(), x0, y0, 0);
    renderer->end_write_image();
    // Read with no phase open. The image starts at the viewport's corner, so its pixel (2, 2) is
    // window pixel (12, 7), and its alpha comes out as 255.
    const std::unique_ptr<qvImage> whole(renderer->read_image(utString("whole")));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->width(), ww);
    EXPECT_EQ(whole->height(), hw);
    const auto& vell = static_cast<qvVellImage&>(*whole);
    EXPECT_EQ(vell.get_pixel(2, 2), image->get_pixel(2, 2));
    EXPECT_EQ(vell.get_pixel(ww - 1, hw - 1), qvPixelWord(0xFF102030));
    EXPECT_STREQ(vell.name(), "whole");
}

TEST_F(RendererImages, GivesZeroForPixelsThatTheDriverCannotRead) {
    // A first read leaves the pattern behind in the scratch pixels.
    const auto image = pattern(4, 4);
    renderer->begin_write_image();
    renderer->write_image(image.get(), x0, y0, 1);
    renderer->end_write_image();
    delete renderer->read_image(utString("first"));

    const int plain = renderer->add_driver(new qvDriver(window, qvDRIVER), nullptr);
    // Must succeed, or the image driver would do the reading and there would be no failure to
    // test.
    ASSERT_EQ(renderer->select_driver(plain), 1);
    renderer->begin_read_image();
    const std::unique_ptr<qvImage> blank(
        renderer->read_image(qvVELL_IMAGE, "blank", x0, y0, 4, 4, qvDO_NOT_SET_ALPHA, 0));
    renderer->end_read_image();
    // The parentheses make four copies of 1900, one for each of the 4 rows; braces would make a
    // list of the two numbers.
    EXPECT_EQ(errors.take(), std::vector<int>(4, 1900)) << "one report for each row";
    ASSERT_NE(blank, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(static_cast<qvVellImage&>(*blank).get_pixel(x, y), 0) << x << " " << y;
}

TEST_F(RendererImages, GivesNoImageWhenIndexedPixelsHaveNoColourMap) {
    auto* mapped = new ProbeDriver(window, {{qvNUMBER_OF_PLANES, 8}});
    ASSERT_EQ(renderer->select_driver(renderer->add_driver(mapped, nullptr)), 1);
    // The approximation is reported as 1940, but the driver's pixels count as indexed all the
    // same, as the assertion on the encoding confirms. That is the state in which a read has no
    // colours to look up.
    renderer->set_colour_approximation(new qvIndexedColourApproximation(0), 0);
    EXPECT_EQ(errors.take(), std::vector<int>{1940});
    ASSERT_EQ(mapped->encoding_of_pixels(), 1);
    renderer->begin_read_image();
    EXPECT_EQ(renderer->read_image(qvVELL_IMAGE, "mapped", x0, y0, 2, 2, qvSET_ALPHA, 255),
              nullptr);
    renderer->end_read_image();
    // The phase gives the driver the approximation again, which it refuses again.
    EXPECT_EQ(errors.take(), (std::vector<int>{1940, 2290}));
}

} // namespace

namespace {

/// Every pixel of the image, row after row.
std::vector<qvPixelWord> pixels_of(const qvVellImage& image) {
    // Rows are joined without gaps into width times height words, so two frames can be compared
    // with a single ==.
    std::vector<qvPixelWord> all;
    for (int y = 0; y < image.height(); ++y)
        all.insert(all.end(), image.get_row(y), image.get_row(y) + image.width());
    return all;
}

class CulledImage : public OpenLibrary {
protected:
    // Only the size is set here. frame() erases for itself, so a test can draw as many frames as
    // it needs.
    CulledImage() { renderer->size(80, 60); }

    /// A structure of one coloured line with a zone box around it in world coordinates.
    qvStructure* zoned_line(const giPoint3& from, const giPoint3& to, const gsColour& colour) {
        auto* made = new qvClientStructure;
        made->add_last(new qvLineColour(colour));
        made->add_last(new qvLine(from, to));
        // The line's ends serve as the corners of the box. Each caller passes the lower corner
        // first in every coordinate.
        made->zone(giBox3(from, to));
        root->add_last(new qvStructureCall(made));
        return made;
    }

    std::vector<qvPixelWord> frame() {
        // Without the erase, the second frame would be drawn over the first, and lines wrongly
        // culled would still be seen.
        renderer->erase(qvERASE_ZBUFFER);
        renderer->render_network(root.get());
        const std::unique_ptr<qvImage> image(renderer->read_image(utString("frame")));
        return pixels_of(static_cast<const qvVellImage&>(*image));
    }

    HeldWindow window;
    qvHandle<qvRenderer> renderer{new qvRenderer(window, qvIMAGE_DRIVER)};
    qvHandle<qvClientStructure> root{new qvClientStructure};
};

TEST_F(CulledImage, SkippingStructuresOutsideTheViewChangesNoPixel) {
    // The view reaches w / 2 and h / 2 from its centre. The red line stays within a quarter, the
    // green one runs from -w to -w / 4 across the edge at -w / 2, and the blue ones start at w and
    // at h, beyond the edges.
    const giBox2 seen = renderer->camera(0)->view_window();
    const double w = seen.width(), h = seen.height();
    const giPoint3 centre(seen.centre().x, seen.centre().y, 0);
    const gsColour red(1.0, 0.0, 0.0), green(0.0, 1.0, 0.0), blue(0.0, 0.0, 1.0);
    zoned_line(centre + giVector3(-w / 4, -h / 4, 0), centre + giVector3(w / 4, h / 4, 0), red);
    // Across the left edge: partly seen, so drawn.
    zoned_line(centre + giVector3(-w, 0, 0), centre + giVector3(-w / 4, h / 8, 0), green);
    // Wholly beside the view, on the right and above it.
    zoned_line(centre + giVector3(w, -h / 4, 0), centre + giVector3(2 * w, h / 4, 0), blue);
    zoned_line(centre + giVector3(-w / 4, h, 0), centre + giVector3(w / 4, 2 * h, 0), blue);

    // The frame without culling is the reference, in which every structure is drawn and none
    // counted as culled.
    renderer->set_culling_mode(qvCULLING_DRAW_MODE_DISABLED);
    const std::vector<qvPixelWord> plain = frame();
    EXPECT_EQ(renderer->num_culled_zones(), 0);
    renderer->set_culling_mode(qvCULLING_DRAW_MODE_ENABLED);
    const std::vector<qvPixelWord> culled = frame();
    // The two blue structures. A count of 3 would mean that the green one, partly in view, was
    // dropped.
    EXPECT_EQ(renderer->num_culled_zones(), 2);
    EXPECT_EQ(culled, plain);

    // Equal frames would prove little if both were empty, so the colours are counted in the
    // reference. Red has the lowest byte, hence 0xFF0000FF. The red line covers about half of the
    // 80 columns and the visible part of the green one about a quarter, well above the limits of
    // 20 and 10.
    const auto count = [&](qvPixelWord word) { return std::ranges::count(plain, word); };
    EXPECT_GT(count(0xFF0000FF), 20) << "the red line is drawn";
    EXPECT_GT(count(0xFF00FF00), 10) << "the green line is drawn";
    EXPECT_EQ(count(0xFFFF0000), 0) << "nothing blue is seen";
}

} // namespace
