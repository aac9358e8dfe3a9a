/*
 * Checks what a view sends to its driver as background when it is erased: the gradient's
 * triangles, the camera in force at that moment and the place of the logo. A recording driver
 * notes these during erase, and the tests read its lists afterwards. The last test uses the image
 * driver instead and searches the finished picture for the logo's pixels.
 */
#include "render/recording_driver.h"
#include "support/errors.h"

#include <qvs/render/view.h>
#include <qvs/shading/view_shading_context.h>
#include <qvs/texture/image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace {

/// Writes down the background triangles that reach it, with the camera they were seen through,
/// and where images are written; it can claim to draw backgrounds itself.
class BackgroundDriver : public RecordingDriver {
public:
    using RecordingDriver::RecordingDriver;
    using qvDriver::operator();

    int operator()(qvDriverCapability capability, int value) const override {
        // Only this answer is under the test's control; other capabilities are answered by the
        // recording driver.
        if (capability == qvHAS_DRAW_BACKGROUND)
            return draws_backgrounds;
        return RecordingDriver::operator()(capability, value);
    }
    // Blocks are noted the same way whichever of the two paths they arrive by.
    void triangle_block_soft(const qvTriangleBlock& block) override { seen(block); }
    void triangle_block_hard(const qvTriangleBlock& block) override { seen(block); }
    void write_pixels_image(int x, int y, const qvLong*, int, int) override {
        written_at.push_back({x, y});
    }

    // Holds copies, because the view puts its own camera back before erase returns and the test
    // could no longer see the one used for drawing.
    struct Drawn {
        std::vector<giPoint3> nodes;
        std::vector<gsRGBColour> colours;
        double front, back;
        giPoint3 reference_point;
    };
    std::vector<Drawn> drawn;
    std::vector<std::pair<int, int>> written_at;
    int draws_backgrounds = 0;

private:
    void seen(const qvTriangleBlock& block) {
        const giTriBlock& mesh = *block.triangle_block();
        Drawn d;
        for (int i = 0; i < mesh.num_nodes(); ++i)
            d.nodes.push_back(mesh.nodes()[i]);
        // A mesh without node colours gives a null pointer here and leaves the list empty.
        if (const gsArrRGBColour* colours = mesh.get<gsNodeColour>())
            d.colours.assign(colours->begin(), colours->end());
        const qvCamera& camera = *renderer()->camera(0);
        d.front = camera.front_plane();
        d.back = camera.back_plane();
        d.reference_point = camera.reference_point();
        drawn.push_back(d);
    }
};

class ViewBackground : public RendererTest {
protected:
    ViewBackground() { renderer->size(400, 300); }

    qvViewShadingContext& context() { return *view->shading_context(); }

    ErrorLog errors;
    // Declared ahead of the view, so the driver has been handed to use() before the view is built
    // on the renderer.
    BackgroundDriver& driver = static_cast<BackgroundDriver&>(use(new BackgroundDriver(window)));
    qvHandle<qvView> view{new qvView(renderer.get(), nullptr)};
};

TEST_F(ViewBackground, FillsTheWindowOnTheViewPlaneFromTheTopColourToTheBottomColour) {
    view->erase(qvERASE_ZBUFFER);
    EXPECT_TRUE(driver.drawn.empty()) << "no gradient, no image: nothing but the erase";

    context().graduated_background(1);
    context().top_colour(gsColour(1, 0, 0));
    context().bottom_colour(gsColour(0, 0, 1));
    // A value other than 0 shows that the nodes take their depth from the view plane.
    view->view_plane(0.25);
    view->erase(qvERASE_ZBUFFER);
    ASSERT_EQ(driver.drawn.size(), 1u);
    const giBox2 w = view->view_window();
    const BackgroundDriver::Drawn& d = driver.drawn[0];
    // The corners run top left, top right, bottom left, bottom right. The colours below follow the
    // same order, so the first two are the top colour and the last two the bottom one.
    EXPECT_EQ(d.nodes, (std::vector<giPoint3>{{w.min.x, w.max.y, 0.25},
                                              {w.max.x, w.max.y, 0.25},
                                              {w.min.x, w.min.y, 0.25},
                                              {w.max.x, w.min.y, 0.25}}));
    const gsRGBColour red(1, 0, 0), blue(0, 0, 1);
    EXPECT_EQ(d.colours, (std::vector<gsRGBColour>{red, red, blue, blue}));

    // A new colour reaches the next background.
    context().top_colour(gsColour(0, 1, 0));
    // Only the top colour was changed, so the second block must pick up green and keep blue at the
    // bottom.
    view->erase(qvERASE_ZBUFFER);
    ASSERT_EQ(driver.drawn.size(), 2u);
    EXPECT_EQ(driver.drawn[1].colours[0], gsRGBColour(0, 1, 0));
    EXPECT_EQ(driver.drawn[1].colours[3], blue);
}

TEST_F(ViewBackground, LooksStraightAtTheViewPlaneAndGivesTheCameraBackAfter) {
    context().graduated_background(1);
    view->orientation(giPoint3(1, 2, 3), giVector3(1, 1, 1), giVector3(0, 0, 1));
    // Taken before the erase, to compare with the transform afterwards.
    const giXform3 world2view = view->qworld2view();
    // The view plane at 0 lies behind the back plane.
    view->front_back_plane(5, 2);
    // With the planes at 5 and 2 a background at depth 0 would fall outside the visible range. The
    // driver must therefore see planes of its own, 0.1 to either side of the view plane.
    view->erase(qvERASE_ZBUFFER);
    ASSERT_EQ(driver.drawn.size(), 1u);
    EXPECT_EQ(driver.drawn[0].reference_point, giORIGIN);
    EXPECT_DOUBLE_EQ(driver.drawn[0].front, 0.1);
    EXPECT_DOUBLE_EQ(driver.drawn[0].back, -0.1);
    EXPECT_EQ(view->front_plane(), 5);
    EXPECT_EQ(view->back_plane(), 2);
    const giPoint3 seen = view->reference_point();
    // The reference point and the transform are compared with a tolerance for rounding, while the
    // planes must come back exactly.
    EXPECT_NEAR(seen.x, 1, 1e-9);
    EXPECT_NEAR(seen.y, 2, 1e-9);
    EXPECT_NEAR(seen.z, 3, 1e-9);
    const giPoint3 p(0.3, -4, 7);
    EXPECT_NEAR((view->qworld2view() * p).distance(world2view * p), 0, 1e-9);
}

TEST_F(ViewBackground, LeavesTheBackgroundToADriverThatDrawsItsOwn) {
    context().graduated_background(1);
    qvHandle<qvVellImage> logo(new qvVellImage("logo", 40, 20));
    // With both a gradient and a logo set, either one drawn by mistake would show up in one of the
    // lists.
    context().complex_background().logo_image(logo.get());
    driver.draws_backgrounds = 1;
    view->erase(qvERASE_ZBUFFER);
    EXPECT_TRUE(driver.drawn.empty());
    EXPECT_TRUE(driver.written_at.empty());
}

TEST_F(ViewBackground, WritesTheLogoAtTheCornerOrCentreOfItsAlignment) {
    context().graduated_background(1);
    qvHandle<qvVellImage> logo(new qvVellImage("logo", 40, 20));
    context().complex_background().logo_image(logo.get());
    // The position comes from the viewport's extents, which are one pixel short of its width and
    // height; the top rows make up for that, the right columns do not.
    const struct {
        int width, height, alignment, x, y;
    } cases[] = {
        {400, 300, 0, 179, 139}, {400, 300, 1, 0, 0},     {400, 300, 2, 0, 280},
        {400, 300, 3, 359, 280}, {400, 300, 4, 359, 0},   {400, 300, 7, 0, 0},
        {401, 301, 0, 180, 140}, {401, 301, 3, 360, 281},
    };
    for (const auto& c : cases) {
        renderer->size(c.width, c.height);
        // Cleared after the resize, so that the single entry expected below comes from this erase
        // alone.
        driver.written_at.clear();
        context().complex_background().logo_alignment(qvImageAlignment(c.alignment));
        view->erase(qvERASE_ZBUFFER);
        ASSERT_EQ(driver.written_at.size(), 1u) << c.alignment;
        EXPECT_EQ(driver.written_at[0], std::pair(c.x, c.y)) << c.alignment << " in " << c.width;
    }
    // Every begin made during the erases has been matched by an end.
    EXPECT_EQ(renderer->begun(), 0);
}

using ViewBackgroundLogo = OpenLibrary;

TEST_F(ViewBackgroundLogo, ShowsWholeInTheTopCorners) {
    HeldWindow window;
    qvHandle<qvRenderer> renderer(new qvRenderer(window, qvIMAGE_DRIVER));
    renderer->size(400, 300);
    qvHandle<qvView> view(new qvView(renderer.get(), nullptr));
    qvViewShadingContext& context = *view->shading_context();
    context.graduated_background(1);
    // A black background cannot be mistaken for the magenta logo.
    context.top_colour(gsColour(0, 0, 0));
    context.bottom_colour(gsColour(0, 0, 0));
    qvHandle<qvVellImage> logo(new qvVellImage("logo", 40, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            logo->set_pixel(x, y, qvPixelWord(gsVellImageCoder::encode(255, 0, 255, 255)));
    context.complex_background().logo_image(logo.get());

    for (const auto& [alignment, left] : {std::pair{2, 0}, {3, 359}}) {
        context.complex_background().logo_alignment(qvImageAlignment(alignment));
        view->erase(qvERASE_ZBUFFER);
        // The bounds start inside out, so the first matching pixel sets all four of them.
        int shown = 0, x0 = 400, x1 = -1, y0 = 300, y1 = -1;
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 400; ++x) {
                qvLong pixel = 0;
                renderer->driver(0)->read_pixels_row(x, y, &pixel, 1);
                // The mask drops the top byte. Red and blue are equal in this colour, so the order
                // of the channels does not matter.
                if ((pixel & 0xFFFFFF) != 0xFF00FF)
                    continue;
                ++shown;
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
        // As many matches as a 40 by 20 box has pixels, all within bounds of just that size, mean
        // that the logo is whole and nothing of it lies elsewhere.
        EXPECT_EQ(shown, 40 * 20) << alignment;
        EXPECT_EQ(std::tuple(x0, x1, y0, y1), std::tuple(left, left + 39, 280, 299)) << alignment;
    }
}

} // namespace
