#include <qvs/base/handle.h>
#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view.h>
#include <qvs/system/system.h>

#include "support/gl_window.h"
#include "support/open_library.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

/// Two renderers drawing through OpenGL on windows of their own.
class SystemSearch : public OpenLibrary {
protected:
    SystemSearch() {
        EXPECT_TRUE(left_window.ok() && right_window.ok());
        for (qvRenderer* renderer : {left.get(), right.get()})
            renderer->size(32, 32);
    }

    // The windows outlive the renderers, which end frames on them when they go.
    OffScreenWindow left_window{32, 32}, right_window{32, 32}, buffered{32, 32};
    qvHandle<qvRenderer> left{new qvRenderer(left_window, qvGL_DRIVER)};
    qvHandle<qvRenderer> right{new qvRenderer(right_window, qvGL_DRIVER)};
};

TEST_F(SystemSearch, FindsTheRendererThatDrawsOnAWindow) {
    EXPECT_EQ(qvS::find(static_cast<qvWindow*>(left_window)), left.get());
    EXPECT_EQ(qvS::find(static_cast<qvWindow*>(right_window)), right.get());
    // A window of the window system is found through a wrapper of its own.
    EXPECT_EQ(qvS::find(right_window->jx_window()), right.get());
    EXPECT_EQ(qvS::find(static_cast<qvWindow*>(nullptr)), nullptr);
    EXPECT_EQ(qvS::find(static_cast<jxWindow*>(nullptr)), nullptr);

    // A renderer whose driver draws into a framebuffer object does not draw on its window.
    auto& driver = dynamic_cast<qvGLDriver&>(*left->driver(-1));
    driver.fbo_select(7);
    EXPECT_EQ(qvS::find(static_cast<qvWindow*>(left_window)), nullptr);
    driver.fbo_select(0);
    EXPECT_EQ(qvS::find(static_cast<qvWindow*>(left_window)), left.get());

    // Nor does a window that a renderer draws on double-buffered, until it is given one.
    EXPECT_EQ(qvS::find(static_cast<qvWindow*>(buffered)), nullptr);
    right->add_driver(qvDB_DRIVER_INDEX, buffered, qvGL_DRIVER, nullptr);
    EXPECT_EQ(qvS::find(static_cast<qvWindow*>(buffered)), right.get());
    EXPECT_THAT(errors.take(), ElementsAre());
}

TEST_F(SystemSearch, FindsTheViewsOfARendererAndTheOneAtAPoint) {
    const qvHandle<qvView> top(new qvView(left.get(), nullptr));
    const qvHandle<qvView> bottom(new qvView(left.get(), nullptr));
    const qvHandle<qvView> elsewhere(new qvView(right.get(), nullptr));
    top->view_port_dc({0, 16, 31, 31});
    bottom->view_port_dc({0, 0, 31, 16});
    elsewhere->view_port_dc({0, 0, 31, 31});

    coDynArr<qvView*> views;
    qvS::find_views(*left, views);
    EXPECT_THAT(views, UnorderedElementsAre(top.get(), bottom.get()));
    qvS::find_views(*right, views);
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[2], elsewhere.get());

    EXPECT_EQ(qvS::find_view(left.get(), giPoint2(5, 20)), top.get());
    EXPECT_EQ(qvS::find_view(left.get(), giPoint2(5, 3)), bottom.get());
    // On a shared edge the first listed view wins; the edge holds within the tolerance.
    EXPECT_EQ(qvS::find_view(left.get(), giPoint2(5, 16)), views[0]);
    EXPECT_EQ(qvS::find_view(left.get(), giPoint2(31.000001, 20)), top.get());
    EXPECT_EQ(qvS::find_view(left.get(), giPoint2(40, 20)), nullptr);
    EXPECT_EQ(qvS::find_view(static_cast<qvWindow*>(right_window), giPoint2(5, 20)),
              elsewhere.get());
    EXPECT_EQ(qvS::find_view(left_window->jx_window(), giPoint2(5, 3)), bottom.get());
    EXPECT_EQ(qvS::find_view(static_cast<qvWindow*>(nullptr), giPoint2(5, 3)), nullptr);
}

} // namespace
