// Frames of curves through a renderer that lives on, each compared pixel for pixel with the same
// frame drawn by a new renderer from new elements on copies of the data, while the application
// moves control points through the curve it kept, moves kernel curves in place, and changes the
// maximum of lines and the regeneration setting. The view stays, so that every kept polygon is
// one of the tolerance asked.
#include "render/recording_driver.h"

#include <qvs/driver/image_driver.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/conic_curve.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/draw_quality.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/platform/curve/wbx_nurb_curve.h>
#include <qvs/platform/geometry/xform.h>
#include <qvs/render/camera.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace {

constexpr int size = 64;

const giPoint3 kernel_points[] = {{-4, 2, 0}, {-1, -4, 0}, {1, 4, 0}, {4, -2, 0}};

/// What the curves' elements are made of; the application keeps it and edits it.
struct Data {
    csBezCurve3 bezier{{-4, -3, 0}, {-2, 3, 0}, {2, -3, 0}, {4, 3, 0}};
    wbxCurvePtr3 kernel{new wbxBezCurve3(3, kernel_points)};
    int max_lines = 0;
    qvRegenerateCurve regenerate = qvDO_REGENERATE_CURVE;
};

/// The network of the data: its attributes, then a call of the curves.
qvClientStructure* network(const Data& data, qvClientStructure* curves) {
    auto* root = new qvClientStructure;
    root->add_last(new qvCurveApprox(qvCURVE_APPROX_DC_CHORDAL_DEV, 0.5, data.max_lines));
    auto* quality = new qvDrawQuality;
    quality->regenerate_curve(data.regenerate);
    root->add_last(quality);
    root->add_last(new qvStructureCall(curves));
    return root;
}

qvClientStructure* curves_of(csBezCurve3& bezier, const wbxCurvePtr3& kernel) {
    auto* curves = new qvClientStructure;
    curves->add_last(new qvBezCurve(&bezier, 0));
    curves->add_last(new qvConicCurve({-4, 0, 0}, {0, 3.5, 0}, {4, 0, 0}, 0.7));
    curves->add_last(new qvCurve(kernel));
    return curves;
}

std::vector<qvLong> frame(qvRenderer& renderer, qvStructure& root) {
    renderer.erase(qvDO_NOT_ERASE_ZBUFFER);
    renderer.render_network(&root);
    const auto& driver = static_cast<const qvImageDriver&>(*renderer.driver(0));
    std::vector<qvLong> pixels(size * size);
    for (int y = 0; y < size; ++y)
        const_cast<qvImageDriver&>(driver).read_pixels_row(0, y, &pixels[y * size], size);
    return pixels;
}

void look(qvRenderer& renderer) {
    renderer.size(giBox2(0, 0, size - 1, size - 1));
    renderer.camera(0)->view_window({-5, -5, 5, 5});
}

class CurveFrames : public OpenLibrary {
protected:
    HeldWindow window;
};

TEST_F(CurveFrames, MatchANewRendererUnderRandomEdits) {
    std::mt19937 random(39);
    std::uniform_real_distribution<double> unit(-1, 1);
    Data data;
    const qvHandle<qvClientStructure> kept_curves(curves_of(data.bezier, data.kernel));
    const qvHandle<qvRenderer> kept(new qvRenderer(window, qvIMAGE_DRIVER));
    look(*kept);
    int differing = 0;
    for (int step = 0; step < 60; ++step) {
        switch (random() % 4) {
        case 0:
            data.bezier.set_point(int(random() % 4), {4 * unit(random), 4 * unit(random), 0});
            break;
        case 1:
            data.kernel->transform(giXform3(giXformTranslate, unit(random), unit(random), 0));
            break;
        case 2:
            data.max_lines = std::array{0, 3, 7, 40}[random() % 4];
            break;
        default:
            data.regenerate = random() % 2 ? qvDO_REGENERATE_CURVE : qvDO_NOT_REGENERATE_CURVE;
            break;
        }
        const qvHandle<qvClientStructure> root(network(data, kept_curves.get()));
        const std::vector<qvLong> drawn = frame(*kept, *root);

        csBezCurve3 bezier(utCOPY, data.bezier);
        const wbxCurvePtr3 kernel(data.kernel->copy());
        const qvHandle<qvClientStructure> fresh_curves(curves_of(bezier, kernel));
        const qvHandle<qvClientStructure> fresh_root(network(data, fresh_curves.get()));
        const qvHandle<qvRenderer> fresh(new qvRenderer(window, qvIMAGE_DRIVER));
        look(*fresh);
        const std::vector<qvLong> expected = frame(*fresh, *fresh_root);
        differing += drawn != expected;
        // Something is drawn on the background of the first pixel.
        EXPECT_GT(
            std::count_if(drawn.begin(), drawn.end(), [&](qvLong p) { return p != drawn.front(); }),
            100)
            << step;
        EXPECT_EQ(drawn, expected) << step;
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
