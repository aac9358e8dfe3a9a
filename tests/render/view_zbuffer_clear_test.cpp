// The z-buffer clearing element in a window of two views: each view's clear leaves the other
// view's depths alone.

#include "driver/probe_driver.h"
#include "support/gl_window.h"
#include "support/open_library.h"

#include <qvs/driver/driver.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view.h>
#include <qvs/shading/view_shading_context.h>
#include <qvs/tblock/triangle_block.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

constexpr int width = 200, height = 100;
constexpr qvLong red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000, yellow = 0x00FFFF;

/// A square in the plane z, seen straight on, covering world x from x0 to x0 + 100 and y from 0 to
/// 100, in one colour.
qvHandle<qvStructure> square(double x0, double z, qvLong colour, bool clear_first = false) {
    qvHandle<qvStructure> structure(new qvClientStructure);
    if (clear_first)
        structure->add_last(new qvClearZbufferAppElement);
    structure->add_last(new qvReflectionModel(qvREFLECTION_NONE));
    structure->add_last(new qvSurfColour(
        gsColour((colour & 0xFF) / 255.0, (colour >> 8 & 0xFF) / 255.0, (colour >> 16) / 255.0)));
    auto* mesh = new giTriBlock;
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
        mesh->add_node(giPoint3(x0 + 100 * x, 100 * y, z), {0, 0, 1});
    mesh->add_triangle(0, 1, 3);
    mesh->add_triangle(0, 3, 2);
    structure->add_last(new qvTriangleBlock(mesh, 1));
    return structure;
}

/// A window of two views side by side, whose world x and y are their pixels, with depth testing
/// on: nearer is a larger z. In software, or through OpenGL when the parameter is 1.
class TwoViews : public OpenLibrary, public ::testing::WithParamInterface<int> {
protected:
    TwoViews() {
        EXPECT_TRUE(screen.ok());
        renderer->size(width, height);
        make_views();
        renderer->erase(qvERASE_ZBUFFER);
    }

    /// The left view's viewport holds the origin.
    void make_views() {
        for (const int i : {0, 1}) {
            views[i] = new qvView(renderer.get(), nullptr);
            views[i]->view_dc(giBox2(100 * i, 0, 100 * i + 99, 99), qvVIEW_AS_DC);
            views[i]->front_plane(50);
            views[i]->back_plane(-50);
            // In line with the window's centre, so that depth does not shift x and y.
            views[i]->proj_ref_point(giPoint3(100 * i + 49.5, 49.5, 200));
            views[i]->shading_context()->set_hlhsr_mode(qvHL_HSR_ZBUFFER);
        }
    }

    /// The element drawn through the renderer alone, whose camera is no view.
    void clear_outside_views() {
        renderer->begin();
        renderer->set_hlhsr_mode(qvHL_HSR_ZBUFFER);
        renderer->draw(qvClearZbufferAppElement());
        renderer->end();
    }

    /// Whether every pixel of a view has the colour. A viewport from 0 to 99 has pixel centres
    /// within it from 0.5 to 98.5.
    ::testing::AssertionResult view_is(int i, qvLong colour) const {
        std::vector<qvLong> row(99);
        renderer->begin_read_image();
        for (int y = 0; y < 99; ++y) {
            renderer->driver(-1)->read_pixels_row(100 * i, y, row.data(), 99);
            for (int x = 0; x < 99; ++x) {
                if ((row[x] & 0xFFFFFF) != colour) {
                    renderer->end_read_image();
                    return ::testing::AssertionFailure()
                           << "view " << i << " has " << (row[x] & 0xFFFFFF) << " at "
                           << 100 * i + x << ", " << y;
                }
            }
        }
        renderer->end_read_image();
        return ::testing::AssertionSuccess();
    }

    void draw(int i, const qvHandle<qvStructure>& structure) {
        views[i]->render_network(structure.get());
    }

    HeldWindow window;
    OffScreenWindow screen{width, height};
    qvHandle<qvRenderer> renderer{GetParam() ? new qvRenderer(screen, qvGL_DRIVER)
                                             : new qvRenderer(window, qvIMAGE_DRIVER)};
    qvHandle<qvView> views[2];
};

TEST_P(TwoViews, EachViewClearsOnlyItsOwnDepths) {
    draw(0, square(0, 10, red));
    draw(1, square(100, 10, red));
    ASSERT_TRUE(view_is(0, red));
    ASSERT_TRUE(view_is(1, red));

    // Behind the red, but drawn after a clear of the right view's depths.
    draw(1, square(100, -10, green, true));
    EXPECT_TRUE(view_is(1, green));
    // The left view still knows where its red is, so blue behind it stays hidden.
    draw(0, square(0, -10, blue));
    EXPECT_TRUE(view_is(0, red));

    // And the other way round.
    draw(0, square(0, -20, blue, true));
    EXPECT_TRUE(view_is(0, blue));
    draw(1, square(100, -20, yellow));
    EXPECT_TRUE(view_is(1, green));
}

TEST_P(TwoViews, WithoutAViewThatIsTheCameraTheViewAtTheOriginIsCleared) {
    draw(0, square(0, 10, red));
    draw(1, square(100, 10, red));
    clear_outside_views();
    draw(0, square(0, -10, blue));
    draw(1, square(100, -10, blue));
    EXPECT_TRUE(view_is(0, blue));
    EXPECT_TRUE(view_is(1, red));
}

TEST_P(TwoViews, WithNoViewAtAllTheWholeWindowIsCleared) {
    draw(0, square(0, 10, red));
    draw(1, square(100, 10, red));
    views[0] = nullptr;
    views[1] = nullptr;
    clear_outside_views();
    make_views();
    draw(0, square(0, -10, blue));
    draw(1, square(100, -10, blue));
    EXPECT_TRUE(view_is(0, blue));
    EXPECT_TRUE(view_is(1, blue));
}

INSTANTIATE_TEST_SUITE_P(InSoftwareAndOpenGL, TwoViews, ::testing::Values(0, 1));

} // namespace
