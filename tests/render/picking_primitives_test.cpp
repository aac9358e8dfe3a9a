// Every kind of primitive, picked through the renderer: the software picker finds each where it
// is seen and nowhere else, and GL's selection finds the same, at the same depth.

#include "render/picking_fixture.h"
#include "support/gl_window.h"
#include "support/kernel_shapes.h"

#include <qvs/element/annotation_attributes.h>
#include <qvs/element/conic_curve.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/line.h>
#include <qvs/element/point_cloud.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/text_attributes.h>
#include <qvs/element/text_primitives.h>
#include <qvs/render/pick_path.h>
#include <qvs/tblock/triangle_block.h>
#include <qvs/texture/point_cloud_acc.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

/// One kind of primitive in the plane z = 0, with the attributes it needs to be seen, and a
/// place where it is seen.
struct Kind {
    const char* what;
    std::function<std::vector<qvGraphicalElement*>()> make;
    double x, y;
    /// Whether the software picker gives its hit a line detail: 1 yes, 0 no, -1 not asked. Only
    /// what reaches the picker as a model polyline has one.
    int detail;
    /// Whether the software picker gives its hit depths: not to what reaches it only as device
    /// segments, as paged and float polylines and kernel curves do.
    bool depths = true;
};

std::vector<Kind> kinds() {
    static const giBoxArrPoint3 cloud{{10, 0, 0}, {12, 1, 0}};
    const auto floats =
        std::make_shared<giFloatArray3coPageArr>(giFloatArray3coPageArr{{-30, 0, 0}, {30, 0, 0}});
    const auto points = [](auto* list, std::initializer_list<giPoint3> at) {
        int i = 0;
        for (const giPoint3& p : at)
            list->set_point(i++, p);
        return list;
    };
    const auto text_height = [] { return new qvCharHeight(20.0); };
    return {
        {"line",
         [] {
             return std::vector<qvGraphicalElement*>{new qvLine({-30, 0, 0}, {30, 0, 0})};
         },
         10, 0, 1},
        {"polyline",
         [] {
             return std::vector<qvGraphicalElement*>{
                 new qvPolyline(utCOPY, csPolyline3({{-30, 0, 0}, {30, 0, 0}}))};
         },
         10, 0, 1},
        {"paged polyline",
         [=] {
             return std::vector<qvGraphicalElement*>{
                 points(new qvPolyline3(gsFIXED_SIZE, 2), {{-30, 0, 0}, {30, 0, 0}})};
         },
         10, 0, 0, false},
        {"float polyline",
         [=] { return std::vector<qvGraphicalElement*>{new qvFloatPolyline3(floats)}; }, 10, 0, 0,
         false},
        {"markers",
         [] {
             return std::vector<qvGraphicalElement*>{new qvMarkers({10, 0, 0})};
         },
         10, 0, 1},
        {"paged markers",
         [=] {
             return std::vector<qvGraphicalElement*>{
                 points(new qvPolymark3(gsFIXED_SIZE, 1), {{10, 0, 0}})};
         },
         10, 0, -1},
        {"point cloud",
         [] {
             return std::vector<qvGraphicalElement*>{new qvPointCloud(gsPrf<gsPointCloudAcc>(
                 new gsContainerPointCloudAcc(1, &cloud, nullptr, nullptr, nullptr, {}, {}, 8)))};
         },
         10, 0, -1},
        {"triangle block",
         [] {
             auto* mesh = new giTriBlock({{-30, -30, 0}, {30, -30, 0}, {0, 30, 0}}, {{0, 1, 2}});
             return std::vector<qvGraphicalElement*>{new qvTriangleBlock(mesh, 1)};
         },
         0, 0, 0},
        {"conic",
         [] {
             return std::vector<qvGraphicalElement*>{
                 new qvConicCurve({-30, 0, 0}, {0, 30, 0}, {30, 0, 0}, 1)};
         },
         0, 30, -1},
        {"Bezier curve",
         [] {
             const giPoint3 control[] = {{-30, 0, 0}, {-10, 30, 0}, {10, 30, 0}, {30, 0, 0}};
             return std::vector<qvGraphicalElement*>{new qvBezCurve(4, control)};
         },
         0, 22.5, -1},
        {"curve", [] { return std::vector<qvGraphicalElement*>{new qvCurve(circle(30))}; }, 30, 0,
         0, false},
        {"2D text",
         [=] {
             return std::vector<qvGraphicalElement*>{text_height(),
                                                     new qvText2D(giPoint2(0, 0), "HHHH")};
         },
         1, 10, -1},
        {"3D text",
         [=] {
             return std::vector<qvGraphicalElement*>{
                 text_height(), new qvText({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, "HHHH")};
         },
         1, 10, -1},
        {"annotation text",
         [] {
             return std::vector<qvGraphicalElement*>{
                 new qvACharHeight(20.0, qvA_CHAR_HEIGHT_UNITS_PIXELS),
                 new qvAnnotationText({0, 0, 0}, "HHHH")};
         },
         1, 10, -1},
    };
}

/// What one pick of a structure found.
struct Picked {
    int count = -1;
    gsPickDetLineClip detail;
    gsPickDetZRange depths;
};

/// All hits on the structure through an aperture of 4 pixels round where world (x, y) is seen;
/// the details are those of the first.
Picked pick(qvRenderer& renderer, qvStructure* root, double x, double y) {
    Picked picked;
    qvPickStatus status = qvMAX_PICK_STATUS;
    qvPickMoreStatus more = qvMAX_PICK_MORE_STATUS;
    const std::unique_ptr<qvPickPathList> list(renderer.pick_all(
        root, qvPICK_ALL,
        gsDCPickAperture(giPoint2(x + PickingTest::half, y + PickingTest::half), 4.0), 20,
        &picked.count, &status, &more));
    if (list) {
        qvPickPathListIterator it(*list, 0);
        if (++it) {
            const gsPickPathElement& hit = it()->element(it()->num_elements() - 1);
            picked.detail = hit.line_clip_details();
            picked.depths = hit.z_range_details();
        }
    }
    return picked;
}

class PickingPrimitives : public PickingTest {
protected:
    PickingPrimitives() { renderer->everything_pickable(1); }
};

TEST_F(PickingPrimitives, TheSoftwarePickerFindsEachKindWhereItIsSeen) {
    for (const Kind& kind : kinds()) {
        qvStructure* root = structure({});
        for (qvGraphicalElement* element : kind.make())
            root->add_last(element);
        const Picked hit = pick(*renderer, root, kind.x, kind.y);
        EXPECT_EQ(hit.count, 1) << kind.what;
        if (kind.detail >= 0) {
            EXPECT_EQ(!hit.detail.invalid(), kind.detail == 1) << kind.what;
        }
        // In the plane z = 0, half way between the front and the back; device segments alone
        // bring no depths.
        if (!kind.depths) {
            EXPECT_TRUE(hit.depths.invalid()) << kind.what;
        } else {
            EXPECT_NEAR(hit.depths.get_near(), -0.5, 1e-9) << kind.what;
        }
        EXPECT_EQ(pick(*renderer, root, 70, -70).count, 0) << kind.what;
    }
}

/// The same view on the OpenGL driver, which picks with GL's selection.
class PickingPrimitivesOnGL : public OpenLibrary {
protected:
    PickingPrimitivesOnGL() {
        EXPECT_TRUE(window.ok());
        renderer->everything_pickable(1);
        picking_network::aim(*renderer, new qvCamera(1, 0));
    }

    OffScreenWindow window{2 * int(PickingTest::half), 2 * int(PickingTest::half)};
    qvHandle<qvRenderer> renderer{new qvRenderer(window, qvGL_DRIVER)};
};

TEST_F(PickingPrimitivesOnGL, FindsEachKindWhereTheSoftwarePickerDoes) {
    ASSERT_NE((*renderer->driver(-1))(qvCAN_PICK), 0);
    for (const Kind& kind : kinds()) {
        const qvHandle<qvStructure> root(new qvClientStructure);
        for (qvGraphicalElement* element : kind.make())
            root->add_last(element);
        const Picked hit = pick(*renderer, root.get(), kind.x, kind.y);
        EXPECT_EQ(hit.count, 1) << kind.what;
        // GL gives a depth to every hit, to the precision of its depth buffer.
        EXPECT_NEAR(hit.depths.get_near(), -0.5, 1e-4) << kind.what;
        EXPECT_EQ(pick(*renderer, root.get(), 70, -70).count, 0) << kind.what;
    }
}

} // namespace
