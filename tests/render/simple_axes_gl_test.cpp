#include "support/errors.h"
#include "support/gl_window.h"
#include "support/open_library.h"

#include <qvs/driver/driver.h>
#include <qvs/render/renderer.h>
#include <qvs/render/simple_axes.h>
#include <qvs/render/view.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int size = 200;

/// X red, Y green and Z blue, with labels as black as the background, so that each arrow can be
/// told by its colour.
class ColouredAxes : public qvSimpleAxes {
protected:
    void apply_colour_modification(int axis, gsColour& line, gsColour& text) override {
        line = gsColour(axis == 0, axis == 1, axis == 2);
        text = gsColour(0, 0, 0);
    }
};

class SimpleAxesOnGL : public OpenLibrary {
protected:
    SimpleAxesOnGL() {
        EXPECT_TRUE(window.ok());
        renderer->size(size, size);
        view = new qvView(renderer.get(), nullptr);
        view->background_colour(gsColour(0, 0, 0));
        // A square of 160 pixels, whatever the device's resolution.
        axes.axes_box_mm(160 / view->pixels_per_mm());
        axes.pos_type(qvPOS_TOP_RIGHT);
    }

    /// The pixels as RGB words, bottom row first.
    std::vector<qvLong> pixels() {
        std::vector<qvLong> all(size * size);
        renderer->begin_read_image();
        for (int y = 0; y < size; ++y)
            renderer->driver(-1)->read_pixels_row(0, y, &all[y * size], size);
        renderer->end_read_image();
        return all;
    }

    ErrorLog errors;
    OffScreenWindow window{size, size};
    qvHandle<qvRenderer> renderer{new qvRenderer(window, qvGL_DRIVER)};
    qvHandle<qvView> view;
    ColouredAxes axes;
};

double degrees_between(const giVector2& a, const giVector2& b) {
    const double cosine = (a.x * b.x + a.y * b.y) / (a.length() * b.length());
    return std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / giPI;
}

TEST_F(SimpleAxesOnGL, PointsAlongTheProjectedWorldAxesOfAParallelView) {
    const giVector3 normals[] = {{1, 0.7, 0.5}, {-0.4, 0.8, 1}, {1, 0.5, -0.6}};
    for (const giVector3& normal : normals) {
        view->orientation(giORIGIN, normal, giVector3(0, 1, 0));
        const giBox2 window_before = view->view_window();
        view->erase(qvERASE_ZBUFFER);
        axes.draw(view.get());
        EXPECT_EQ(view->view_window(), window_before);
        EXPECT_EQ(view->normal(), normal);

        // Where the world origin lies in the indicator's square.
        const giPoint3 origin = renderer->camera(1)->transform(giORIGIN, qvWORLD, qvDC);
        const std::vector<qvLong> image = pixels();
        for (int axis = 0; axis < 3; ++axis) {
            giVector2 sum(0, 0);
            int count = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const qvLong pixel = image[y * size + x];
                    const int channels[3] = {int(pixel & 0xFF), int((pixel >> 8) & 0xFF),
                                             int((pixel >> 16) & 0xFF)};
                    if (channels[axis] > 100 && channels[(axis + 1) % 3] < 40 &&
                        channels[(axis + 2) % 3] < 40) {
                        sum = giVector2(sum.x + x + 0.5 - origin.x, sum.y + y + 0.5 - origin.y);
                        ++count;
                    }
                }
            ASSERT_GT(count, 20) << axis;
            // The pixels of an arrow, taken from the origin, lean the way it points, within the
            // raster's error. The view's own camera turns the axis. The indicator looks from 2b in
            // front of its window, whose centre lies at (2, 2): each unit of depth moves a point by
            // 1/b in x and in y.
            giVector3 unit(0, 0, 0);
            unit[axis] = 1;
            const giVector3 seen = view->transform(unit, qvWORLD, qvVIEW);
            const double shear = 1 / axes.axes_box_mm();
            const giVector2 projected(seen.x + shear * seen.z, seen.y + shear * seen.z);
            // An axis seen nearly end on has no direction worth comparing.
            if (std::abs(normal.unit()[axis]) > 0.95)
                continue;
            EXPECT_LT(degrees_between(sum, projected), 2.0)
                << "axis " << axis << " seen along " << normal.x << ", " << normal.y << ", "
                << normal.z;
        }
    }
    EXPECT_TRUE(errors.take().empty());
}

} // namespace
