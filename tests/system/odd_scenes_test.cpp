// Random networks full of empty, degenerate and non-finite geometry, drawn and picked on every
// driver. The library may report errors about them; it must not crash, hang or leak.

#include "driver/probe_driver.h"
#include "render/picking_network.h"
#include "support/captured_output.h"
#include "support/gl_window.h"
#include "support/open_library.h"
#include "support/temporary_file.h"

#include <qvs/driver/explode_window.h>
#include <qvs/driver/plot_window.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/conic_curve.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/line.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/local_transform.h>
#include <qvs/element/marker_attributes.h>
#include <qvs/element/point_cloud.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/element/text_attributes.h>
#include <qvs/element/text_primitives.h>
#include <qvs/platform/window/window_w.h>
#include <qvs/render/pick_path.h>
#include <qvs/render/renderer.h>
#include <qvs/tblock/triangle_block.h>
#include <qvs/texture/point_cloud_acc.h>

#include <gtest/gtest-spi.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

/// Makes one random network from a seed. Most coordinates are ordinary; some are repeated,
/// huge, infinite or not numbers at all.
class OddNetwork {
public:
    // One generator feeds every choice, so a seed stands for a whole network, and an added or
    // moved draw changes all that comes after it.
    explicit OddNetwork(unsigned seed) : the_random(seed) {
        // The last structures are made first, so that every call goes to one already made:
        // some are called from several places, and some are left empty. Now and then a chain
        // of calls goes deeper than a renderer walks.
        const bool deep = one_in(10);
        // Twenty-four structures for a deep chain, otherwise two to six.
        const int count = deep ? 24 : 2 + below(5);
        // All structures exist, still empty, before the first is filled, since element() picks
        // later ones by index.
        for (int i = 0; i < count; ++i)
            the_structures.emplace_back(new qvClientStructure);
        // The call goes last in each structure, so in a deep network structure 0 calls 1, that
        // calls 2, and so on down to 23.
        for (int i = count - 1; i >= 0; --i) {
            fill(*the_structures[i], i);
            if (deep && i + 1 < count)
                the_structures[i]->add_last(new qvStructureCall(the_structures[i + 1].get()));
        }
    }

    // The first structure, filled last, may call any of the others. The network keeps ownership.
    qvStructure* root() const { return the_structures.front().get(); }

private:
    // From 0 to n - 1. The distribution needs n to be at least 1, so callers must not pass an
    // empty range.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(the_random); }
    bool one_in(int n) { return below(n) == 0; }

    // Four draws in twelve are special. 1e300 is finite and passes a check for that, but its
    // square overflows to infinity.
    double coordinate() {
        switch (below(12)) {
        case 0:
            return nan;
        case 1:
            return one_in(2) ? inf : -inf;
        case 2:
            return 1e300;
        case 3:
            return 0;
        default:
            return std::uniform_real_distribution<double>(-120, 120)(the_random);
        }
    }
    giPoint3 point() {
        // Mostly finite, so that the drawing gets past the first check it meets.
        if (one_in(3))
            return {coordinate(), coordinate(), coordinate()};
        // Two points in three come from here. The others draw three coordinates, each special one
        // time in three, so about 23 points in 100 hold a special value: 1/3 x (1 - 8/27).
        std::uniform_real_distribution<double> in(-100, 100);
        return {in(the_random), in(the_random), in(the_random) / 2};
    }
    // One vector in four has no length, which leaves a text without a direction or a plane.
    giVector3 vector() {
        const giPoint3 p = point();
        return one_in(4) ? giVector3(0, 0, 0) : giVector3(p.x, p.y, p.z);
    }
    // For widths, heights, scales and radii: half of the draws are not a number, zero or negative.
    double value() {
        switch (below(6)) {
        case 0:
            return nan;
        case 1:
            return 0;
        case 2:
            return -1;
        default:
            return std::uniform_real_distribution<double>(0.1, 4)(the_random);
        }
    }
    gsColour colour() {
        // One colour in five has no channel within 0 to 1.
        if (one_in(5))
            return gsColour(nan, inf, -1);
        std::uniform_real_distribution<double> in(0, 1);
        return gsColour(in(the_random), in(the_random), in(the_random));
    }

    /// Points drawn from the generator, with repeats.
    std::vector<giPoint3> points(int count) {
        std::vector<giPoint3> made;
        // A repeat copies the point just before it, which gives segments of no length and
        // triangles without area. The test for empty guards back().
        for (int i = 0; i < count; ++i)
            made.push_back(!made.empty() && one_in(3) ? made.back() : point());
        return made;
    }

    // The first two kinds have no inverse: one shrinks everything to the origin, the other
    // flattens y. The diagonal matrix also draws its last entry, so the homogeneous coordinate can
    // be zero, infinite or not a number.
    giXform3 transform() {
        switch (below(5)) {
        case 0:
            return giXform3(giXformScale, 0.0, 0.0, 0.0);
        case 1:
            return giXform3(giXformScale, 1.0, 0.0, 1.0);
        case 2: {
            giMatrix4 matrix;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    matrix(r, c) = r == c ? coordinate() : 0;
            return giXform3(matrix);
        }
        case 3:
            return giXform3(giXformTranslate, coordinate(), coordinate(), coordinate());
        default:
            return giXform3(giXformScale, value(), value(), value());
        }
    }

    void fill(qvClientStructure& structure, int index) {
        // None to eight elements; one structure in nine gets none.
        const int elements = below(9);
        for (int i = 0; i < elements; ++i)
            structure.add_last(element(index));
    }

    qvGraphicalElement* element(int index) {
        // How many structures come after this one. With five structures, index 3 has one, and the
        // call below can go only to 4. The last has none, so its draw stops at 17 and below() is
        // not asked for a number out of 0.
        const int called = the_structures.size() - 1 - index;
        switch (below(called > 0 ? 19 : 18)) {
        case 0:
            return new qvLocalTransform(transform(),
                                        static_cast<qvXformType>(below(qvMAX_XFORM_TYPE)));
        case 1:
            return new qvLineColour(colour());
        case 2:
            return new qvLineStyle(static_cast<qvLineStyleType>(below(5)));
        case 3:
            return new qvLineWidth(value());
        case 4:
            return new qvMarkerColour(colour());
        case 5:
            return new qvMarkerType(static_cast<qvMarkerSymbol>(below(8)));
        case 6:
            return new qvMarkerScale(value());
        case 7:
            return new qvCharHeight(value());
        case 8:
            return new qvSurfColour(colour());
        case 9: {
            // None to four corners, so a polyline may have no segment at all. The vector ends with
            // this case, hence the copy.
            const std::vector<giPoint3> corners = points(below(5));
            return new qvPolyline(utCOPY, csPolyline3(std::span<const giPoint3>(corners)));
        }
        case 10: {
            auto* markers = new qvMarkers(0, 4);
            const std::vector<giPoint3> at = points(below(4));
            for (int i = 0; i < int(at.size()); ++i)
                markers->set_point(i, at[i]);
            return markers;
        }
        case 11:
            if (one_in(2))
                return new qvText(point(), vector(), vector(), one_in(2) ? "" : "odd");
            return new qvAnnotationText(point(), one_in(2) ? "" : "odd");
        case 12:
            return triangle_block();
        case 13:
            return new qvConicCurve(point(), one_in(2) ? point() : giPoint3(0, 0, 0), point(),
                                    one_in(3) ? nan : value());
        case 14:
            return nurb_curve();
        case 15:
            return point_cloud();
        case 16:
            return new qvLine(point(), one_in(3) ? giPoint3(0, 0, 0) : point());
        case 17: {
            // With no points the count is 0 and data() may be null.
            const std::vector<giPoint3> control = points(below(5));
            return new qvBezCurve(int(control.size()), control.data());
        }
        default:
            // Any later structure, so that the network has no loops.
            return new qvStructureCall(the_structures[index + 1 + below(called)].get());
        }
    }

    qvGraphicalElement* triangle_block() {
        auto* mesh = new giTriBlock;
        const int nodes = below(5);
        for (const giPoint3& p : points(nodes))
            mesh->add_node(p);
        const int triangles = below(4);
        // With 3 nodes, a runs from -1 to 3 and the other corners from 0 to 3. With none, a is -1
        // or 0, so such triangles name nodes that do not exist.
        for (int i = 0; i < triangles; ++i) {
            // Now and then an index past the nodes, or a triangle with a corner twice.
            const int a = below(nodes + 2) - 1, b = one_in(3) ? a : below(nodes + 1);
            mesh->add_triangle(a, b, below(nodes + 1));
        }
        return new qvTriangleBlock(mesh, 1);
    }

    qvGraphicalElement* nurb_curve() {
        // The order is 2 to 4 and there are never fewer control points than that, so the counts
        // are legal and the oddness lies in the values.
        const int order = 2 + below(3);
        const int count = order + below(3);
        // All control points start at one place and about half are then drawn anew, so some curves
        // stay a single point.
        std::vector<giPoint3> control(count, one_in(2) ? point() : giPoint3(1, 1, 1));
        for (giPoint3& p : control)
            if (one_in(2))
                p = point();
        std::vector<double> knots;
        // For order 3 and 4 points the seven knots are 0 0 0 1 2 3 4. One in four is set to 0, so
        // the row may go down again, as in 0 0 0 1 0 3 4.
        for (int i = 0; i < count + order; ++i)
            knots.push_back(one_in(4) ? 0.0 : double(std::max(0, i - order + 1)));
        return new qvNurbCurve(count, order, control.data(), knots.data());
    }

    qvGraphicalElement* point_cloud() {
        // Each array is allocated by itself, so its address holds when the vector of owners grows.
        auto& cloud = the_clouds.emplace_back(std::make_unique<giBoxArrPoint3>());
        for (const giPoint3& p : points(below(6)))
            cloud->append(p);
        return new qvPointCloud(gsPrf<gsPointCloudAcc>(new gsContainerPointCloudAcc(
            1, cloud.get(), nullptr, nullptr, nullptr, {}, {}, 1 + below(3))));
    }

    std::mt19937 the_random;
    // The points outlive the clouds that read them.
    std::vector<std::unique_ptr<giBoxArrPoint3>> the_clouds;
    // Declared after the points and so destroyed before them, along with the clouds that the
    // structures hold.
    std::vector<qvHandle<qvClientStructure>> the_structures;
};

class OddScenes : public OpenLibrary {
protected:
    static constexpr int size = 2 * int(picking_network::half);

    /// Draws the network in a frame and picks it at a few places, then takes the errors that the
    /// library reported on the way.
    void draw_and_pick(qvRenderer& renderer, qvStructure* root, bool perspective) {
        auto* camera = new qvCamera(1, 0);
        picking_network::aim(renderer, camera);
        if (perspective)
            picking_network::PickingNetwork::in_perspective(*camera);
        renderer.everything_pickable(1);
        // A chain of calls deeper than the walk goes is reported on the error stream.
        const CapturedOutput reports(std::cerr);
        renderer.render_network(root);
        // Inside the window, at its corner and far outside it; the last aperture has no size.
        const gsDCPickAperture apertures[] = {{giPoint2(100, 100), 6.0},
                                              {giPoint2(150, 40), 6.0},
                                              {giPoint2(0, 199), 3.0},
                                              {giPoint2(-5e8, 1e9), 6.0},
                                              {giPoint2(60, 60), 0.0}};
        for (const gsDCPickAperture& aperture : apertures) {
            // The start values are no valid results: a pick that left the count unset would fail
            // the check below.
            int count = -1;
            qvPickStatus status = qvMAX_PICK_STATUS;
            qvPickMoreStatus more = qvMAX_PICK_MORE_STATUS;
            // The path returned is the caller's to delete; deleting null does nothing.
            delete renderer.pick_all(root, qvPICK_ALL, aperture, 20, &count, &status, &more);
            EXPECT_GE(count, 0);
        }
        // Errors are allowed here, but one left in the log would fail the fixture.
        errors.take();
    }
};

TEST_F(OddScenes, DrawAndPickOnEveryDriverWithoutCrashingOrLeaking) {
    // Declared first, so the file is removed after everything that writes to it has gone.
    const TemporaryFile plot_file("odd.plot");
    HeldWindow test_window;
    OffScreenWindow gl_window(size + 1, size + 1);
    ASSERT_TRUE(gl_window.ok());
    jxWindowW paper(size, size);
    // Holds a pointer to the paper, so it is declared after it and goes before it.
    const qvHandle<qvWidgetWindow> gdi_window(new qvWidgetWindow(&paper));

    // Each seed is drawn nine times: on five drivers with a window, on two plot drivers, into an
    // explosion and from its result. Odd seeds use perspective.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        // Names the seed in a failure; an OddNetwork made from it builds the same network again.
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const OddNetwork network(seed);
        for (const qvDriverType type :
             {qvDRIVER, qvTEST_DRIVER, qvIMAGE_DRIVER, qvGL_DRIVER, qvGDI_DRIVER}) {
            // The window has to suit the driver. The casts give the branches one pointer type,
            // through the conversions of the window helpers.
            qvWindow* const window = type == qvGL_DRIVER ? static_cast<qvWindow*>(gl_window)
                                     : type == qvGDI_DRIVER
                                         ? static_cast<qvWindow*>(gdi_window.get())
                                         : static_cast<qvTestWindow*>(test_window);
            const qvHandle<qvRenderer> renderer(new qvRenderer(window, type));
            EXPECT_EQ(renderer->driver_type(), type);
            draw_and_pick(*renderer, network.root(), seed % 2);
        }
        for (const qvDriverType type : {qvPLOT_DRIVER, qvASCII_PLOT_DRIVER}) {
            const qvHandle<qvPlotWindow> window(new qvPlotWindow(plot_file.path().c_str()));
            const qvHandle<qvRenderer> renderer(new qvRenderer(window.get(), type));
            draw_and_pick(*renderer, network.root(), seed % 2);
        }
        const qvHandle<qvClientStructure> exploded(new qvClientStructure);
        const qvHandle<qvExplodeWindow> window(new qvExplodeWindow);
        window->structure(exploded.get());
        {
            // The renderer ends with this block, before the window lets go of the structure and
            // that structure is drawn.
            const qvHandle<qvRenderer> renderer(new qvRenderer(window.get(), qvEXPLODE_DRIVER));
            draw_and_pick(*renderer, network.root(), seed % 2);
        }
        window->structure(nullptr);
        // What came out of the explosion draws as well.
        const qvHandle<qvRenderer> renderer(new qvRenderer(test_window, qvIMAGE_DRIVER));
        draw_and_pick(*renderer, exploded.get(), seed % 2);
    }
}

// The scenes above count on the fixture to notice what they leave alive.
qvHandle<qvLine> left_alive;

// A plain test, as each Scene opens and closes the library itself.
TEST(OddScenesCheck, AnObjectLeftAliveFailsTheTest) {
    struct Scene : OpenLibrary {
        // The base leaves this pure virtual; without it no Scene could be made by hand.
        void TestBody() override {}
    };
    // The scene's destructor runs inside the macro, which catches its failure and wants exactly
    // one. The handle lives outside the scene, so the line is still alive when the library closes.
    EXPECT_NONFATAL_FAILURE(
        {
            Scene scene;
            left_alive = new qvLine(giPoint3(0, 0, 0), giPoint3(1, 1, 1));
        },
        "qvLine objects are still alive");
    // Opens the library again, so that the line is released while it is open; closing then has to
    // find no object left.
    Scene again;
    left_alive = nullptr;
}

} // namespace
