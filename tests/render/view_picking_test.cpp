// A view picks through its renderer with itself as the camera, in frames of its own.

#include "render/picking_fixture.h"

#include <qvs/base/error_codes.h>
#include <qvs/base/name_set.h>
#include <qvs/driver/pick_driver.h>
#include <qvs/element/application_primitive.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/line.h>
#include <qvs/render/pick_path.h>
#include <qvs/render/view.h>

#include <memory>

namespace {

/// The renderer's camera 0 sees world (x, y) at pixel (x + 100, y + 100); the view looks at
/// world x = 50 instead, and sees it at the middle pixel, where `around(0, 0)` looks.
class ViewPicking : public PickingTest {
protected:
    ViewPicking() {
        renderer->everything_pickable(1);
        view->orientation({50, 0, 0}, {0, 0, 1}, {0, 1, 0});
        view->view_window({-half, -half, half, half});
        view->front_back_plane(100, -100);
    }

    /// An upright line at world x = 50, called from the root.
    qvClientStructure* root() {
        qvClientStructure* part = structure({new qvLine({50, -50, 0}, {50, 50, 0})});
        return structure({new qvLine({80, -50, 0}, {80, 50, 0}), new qvStructureCall(part)});
    }

    qvHandle<qvView> view{new qvView(renderer.get(), nullptr)};
};

TEST_F(ViewPicking, SeesTheApertureThroughItsOwnCamera) {
    qvClientStructure* picked_from = root();
    qvPickStatus status = qvMAX_PICK_STATUS;
    // The renderer's own camera sees the line elsewhere.
    EXPECT_EQ(renderer->pick_one(picked_from, qvPICK_FIRST, around(0, 0), &status), nullptr);
    EXPECT_EQ(status, qvNO_PICK);

    const std::unique_ptr<qvPickPath> path(
        view->pick_one(picked_from, qvPICK_FIRST, around(0, 0), &status));
    EXPECT_EQ(status, qvOK_PICK);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->num_elements(), 2);
    EXPECT_EQ(path->element(0).structure(), picked_from);
    EXPECT_EQ(path->element(0).pos(), 1);
    EXPECT_EQ(path->element(1).pos(), 0);

    int count = -1;
    qvPickMoreStatus more = qvMAX_PICK_MORE_STATUS;
    const std::unique_ptr<qvPickPathList> all(
        view->pick_all(picked_from, qvPICK_ALL, around(30, 0), 5, &count, &status, &more));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(count, 1) << "the line at x = 80";
    EXPECT_EQ(static_cast<const qvPickPath*>(all->element(0))->num_elements(), 1);
    EXPECT_EQ(status, qvOK_PICK);
    EXPECT_EQ(more, qvNO_MORE_HITS);

    // Each pass ended the view's frame, and the pick driver has gone again.
    EXPECT_EQ(view->begun(), 0);
    EXPECT_EQ(renderer->begun(), 0);
    EXPECT_EQ(renderer->camera(0), nullptr);
    EXPECT_EQ(renderer->driver_type(), qvTEST_DRIVER);
}

/// Writes down the driver's limit of pick hits when the walk reaches it.
void note_hit_limit(qvRenderer* renderer, const qvAppCallbackPrimitive* primitive) {
    *static_cast<int*>(primitive->get_user_data()) = renderer->driver(-1)->max_pick_hits();
}

TEST_F(ViewPicking, KeepsOneHitInThePassOfAPickOneWithNoPickNames) {
    int limit = -1;
    qvClientStructure* picked_from =
        structure({new qvAppCallbackPrimitive(note_hit_limit, nullptr, &limit)});
    const int unlimited = qvPickDriver().max_pick_hits();
    ASSERT_GT(unlimited, 1);
    qvPickStatus status;
    int count;
    qvPickMoreStatus more;
    delete view->pick_one(picked_from, qvPICK_FIRST, around(0, 0), &status);
    EXPECT_EQ(limit, 1);
    delete view->pick_all(picked_from, qvPICK_ALL, around(0, 0), 5, &count, &status, &more);
    EXPECT_EQ(limit, unlimited);
    renderer->name_set(4).add(1);
    delete view->pick_one(picked_from, qvPICK_FIRST, around(0, 0), &status);
    EXPECT_EQ(limit, unlimited);
}

/// A structure that the driver would hold and draw itself.
class DriverHeld : public qvClientStructure {
public:
    qvStructureType type() const override { return qvSERVER; }
};

TEST_F(ViewPicking, EndsThePickOfAStructureThatTheDriverHolds) {
    const qvHandle<qvStructure> held_by_driver(new DriverHeld);
    qvPickStatus status = qvMAX_PICK_STATUS;
    EXPECT_EQ(view->pick_one(held_by_driver.get(), qvPICK_FIRST, around(0, 0), &status), nullptr);
    EXPECT_EQ(status, qvNO_PICK);
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_NOT_A_PEX_DRIVER}) << "no driver holds any";
    // The pick driver has gone again, and the next pick finds what it should.
    EXPECT_EQ(renderer->driver_type(), qvTEST_DRIVER);
    delete view->pick_one(root(), qvPICK_FIRST, around(0, 0), &status);
    EXPECT_EQ(status, qvOK_PICK);
}

TEST_F(ViewPicking, ReportsWhatItCannotPickFromAndFindsNothing) {
    struct Case {
        const char* what;
        bool without_renderer;
        qvStructure* structure;
        int error;
    };
    qvClientStructure* picked_from = root();
    for (const Case& c : {Case{"null structure", false, nullptr, 2390},
                          Case{"no renderer", true, picked_from, 1330}}) {
        if (c.without_renderer)
            view->renderer(nullptr);
        qvPickStatus status = qvMAX_PICK_STATUS;
        EXPECT_EQ(view->pick_one(c.structure, qvPICK_FIRST, around(0, 0), &status), nullptr);
        EXPECT_EQ(status, qvNO_PICK) << c.what;
        int count = -1;
        qvPickMoreStatus more = qvMAX_PICK_MORE_STATUS;
        EXPECT_EQ(view->pick_all(c.structure, qvPICK_ALL, around(0, 0), 5, &count, &status, &more),
                  nullptr);
        EXPECT_EQ(count, 0) << c.what;
        EXPECT_EQ(more, qvNO_MORE_HITS) << c.what;
        EXPECT_EQ(errors.take(), (std::vector<int>{c.error, c.error})) << c.what;
    }
    EXPECT_EQ(renderer->driver_type(), qvTEST_DRIVER);
}

} // namespace
