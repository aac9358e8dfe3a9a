// Every kind of primitive, picked through the renderer by the software picker: each is found
// where it is seen and nowhere else.

#include "render/picking_fixture.h"
#include "support/kernel_shapes.h"

#include <qvs/element/annotation_attributes.h>
#include <qvs/element/conic_curve.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/line.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/text_attributes.h>
#include <qvs/element/text_primitives.h>
#include <qvs/render/pick_path.h>

#include <functional>
#include <memory>
#include <string>

namespace {

class PickingPrimitives : public PickingTest {
protected:
    PickingPrimitives() { renderer->everything_pickable(1); }

    /// The number of hits on the structure through an aperture round world (x, y), and the line
    /// detail of the first.
    int hits(qvStructure* root, double x, double y, gsPickDetLineClip* detail = nullptr) {
        int count = -1;
        qvPickStatus status = qvMAX_PICK_STATUS;
        qvPickMoreStatus more = qvMAX_PICK_MORE_STATUS;
        const std::unique_ptr<qvPickPathList> list(
            renderer->pick_all(root, qvPICK_ALL, around(x, y), 20, &count, &status, &more));
        if (detail && list) {
            qvPickPathListIterator it(*list, 0);
            if (++it)
                *detail = it()->element(it()->num_elements() - 1).line_clip_details();
        }
        return count;
    }
};

TEST_F(PickingPrimitives, FindsEachKindWhereItIsSeen) {
    qvPolyline3* paged = new qvPolyline3(gsFIXED_SIZE, 2);
    paged->set_point(0, {-30, 0, 0});
    paged->set_point(1, {30, 0, 0});
    qvPolymark3* marks = new qvPolymark3(gsFIXED_SIZE, 1);
    marks->set_point(0, {10, 0, 0});
    const giPoint3 bezier[] = {{-30, 0, 0}, {-10, 30, 0}, {10, 30, 0}, {30, 0, 0}};
    const auto floats =
        std::make_shared<giFloatArray3coPageArr>(giFloatArray3coPageArr{{-30, 0, 0}, {30, 0, 0}});
    const struct {
        const char* what;
        std::function<qvStructure*()> make;
        double x, y;
        /// Whether the hit has a line detail: 1 yes, 0 no, -1 not asked. Only what reaches the
        /// picker as a model polyline has one; paged and float polylines and kernel curves reach
        /// it only as device segments.
        int detail;
    } kinds[] = {
        {"line",
         [&] {
             return structure({new qvLine({-30, 0, 0}, {30, 0, 0})});
         },
         10, 0, 1},
        {"polyline",
         [&] {
             return structure({new qvPolyline(utCOPY, csPolyline3({{-30, 0, 0}, {30, 0, 0}}))});
         },
         10, 0, 1},
        {"paged polyline", [&] { return structure({paged}); }, 10, 0, 0},
        {"float polyline", [&] { return structure({new qvFloatPolyline3(floats)}); }, 10, 0, 0},
        {"markers",
         [&] {
             return structure({new qvMarkers({10, 0, 0})});
         },
         10, 0, 1},
        {"paged markers", [&] { return structure({marks}); }, 10, 0, -1},
        {"conic",
         [&] {
             return structure({new qvConicCurve({-30, 0, 0}, {0, 30, 0}, {30, 0, 0}, 1)});
         },
         0, 30, -1},
        {"Bezier curve", [&] { return structure({new qvBezCurve(4, bezier)}); }, 0, 22.5, -1},
        {"curve", [&] { return structure({new qvCurve(circle(30))}); }, 30, 0, 0},
        {"2D text",
         [&] {
             return structure({new qvCharHeight(20.0), new qvText2D(giPoint2(0, 0), "HHHH")});
         },
         1, 10, -1},
        {"3D text",
         [&] {
             return structure(
                 {new qvCharHeight(20.0), new qvText({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, "HHHH")});
         },
         1, 10, -1},
        {"annotation text",
         [&] {
             return structure({new qvACharHeight(20.0, qvA_CHAR_HEIGHT_UNITS_PIXELS),
                               new qvAnnotationText({0, 0, 0}, "HHHH")});
         },
         1, 10, -1},
    };
    for (const auto& kind : kinds) {
        qvStructure* root = kind.make();
        gsPickDetLineClip detail;
        EXPECT_EQ(hits(root, kind.x, kind.y, &detail), 1) << kind.what;
        if (kind.detail >= 0) {
            EXPECT_EQ(!detail.invalid(), kind.detail == 1) << kind.what;
        }
        EXPECT_EQ(hits(root, 70, -70), 0) << kind.what;
    }
}

} // namespace
