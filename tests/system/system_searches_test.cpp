/*
 * Checks how qvS finds the renderer of a window and the view at a point, and how deep its dump
 * goes. The fixture sets up two renderers on two windows, with three views between them, and the
 * tests compare the static searches with these objects. Results depend on list order, since newer
 * renderers and views are listed first, and on which drivers of a renderer draw to the window.
 */
#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view.h>
#include <qvs/system/system.h>

#include "support/gl_window.h"
#include "support/open_library.h"
#include "support/printed.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

/// Two renderers on two windows, the first with two views side by side.
class SystemSearches : public OpenLibrary {
protected:
    SystemSearches() {
        EXPECT_TRUE(screen.ok() && other.ok());
        // The views end at x 15 and begin at x 16, which leaves a strip between them that belongs
        // to neither; the point at 15.5 relies on it.
        left->view_port_dc(giBox2(0, 0, 15, 31));
        right->view_port_dc(giBox2(16, 0, 31, 31));
    }

    // Members are destroyed in reverse order, so the views go first, then the renderers, and the
    // windows last. Keep the windows declared above the renderers that draw on them.
    OffScreenWindow screen{32, 32};
    OffScreenWindow other{16, 16};
    qvHandle<qvRenderer> first{new qvRenderer(screen, qvGL_DRIVER)};
    qvHandle<qvRenderer> second{new qvRenderer(other, qvGL_DRIVER)};
    qvHandle<qvView> left{new qvView(first.get(), nullptr)};
    qvHandle<qvView> right{new qvView(first.get(), nullptr)};
    qvHandle<qvView> elsewhere{new qvView(second.get(), nullptr)};
};

TEST_F(SystemSearches, FindTheRendererOfAWindowAndTheViewAtAPoint) {
    EXPECT_EQ(qvS::find(static_cast<qvWindow*>(screen)), first.get());
    EXPECT_EQ(qvS::find(static_cast<qvWindow*>(other)), second.get());
    EXPECT_EQ(qvS::find(screen->jx_window()), first.get());
    EXPECT_EQ(qvS::find(static_cast<qvWindow*>(nullptr)), nullptr);
    qvTestWindow no_renderer;
    EXPECT_EQ(qvS::find(&no_renderer), nullptr);

    struct Case {
        giPoint2 point;
        qvView* expected;
    };
    const Case cases[] = {
        {{5, 5}, left.get()},
        {{15 + 1e-6, 31}, left.get()}, // within the tolerance of the border
        {{15.5, 5}, nullptr},          // between the two
        {{20, 20}, right.get()},
        {{40, 5}, nullptr},
    };
    // The same point is looked up through the renderer, the library's window and the window
    // system's window, and the three must agree.
    for (const Case& c : cases) {
        EXPECT_EQ(qvS::find_view(first.get(), c.point), c.expected) << c.point.x;
        EXPECT_EQ(qvS::find_view(static_cast<qvWindow*>(screen), c.point), c.expected);
        EXPECT_EQ(qvS::find_view(screen->jx_window(), c.point), c.expected);
    }
    EXPECT_EQ(qvS::find_view(&no_renderer, giPoint2(5, 5)), nullptr);

    coDynArr<qvView*> views;
    qvS::find_views(*first, views);
    std::vector<qvView*> listed;
    // The iterator starts before the first view, so ++it both advances and tests. Filtering the
    // whole list by renderer gives the order that find_views must keep.
    for (auto it = qvS::view_it(); ++it;) {
        if (it()->renderer() == first.get())
            listed.push_back(it());
    }
    EXPECT_EQ(std::vector<qvView*>(views.begin(), views.end()), listed);
    EXPECT_EQ(views.size(), 2);
}

TEST_F(SystemSearches, PassOverARendererThatDrawsIntoAFramebufferObject) {
    // Listed before the others, on the same window as the first.
    const qvHandle<qvRenderer> off_screen(new qvRenderer(screen, qvGL_DRIVER));
    ASSERT_EQ(qvS::find(static_cast<qvWindow*>(screen)), off_screen.get());
    off_screen->get_opengl_driver()->fbo_select(7);
    EXPECT_EQ(qvS::find(static_cast<qvWindow*>(screen)), first.get());
    EXPECT_TRUE(errors.take().empty()) << "a table of one driver has no entry 2 to look at";

    // Entry 2 is its screen driver, which draws to the window.
    int err = 0;
    // Both new drivers draw on the other window, so the search for the screen still passes on to
    // the first renderer. Only a qvDB_DRIVER_INDEX driver on the screen itself brings off_screen
    // back, although its framebuffer object stays selected.
    off_screen->add_driver(qvRB_DRIVER_INDEX, other, qvGL_DRIVER, &err);
    off_screen->add_driver(qvDB_DRIVER_INDEX, other, qvGL_DRIVER, &err);
    EXPECT_EQ(qvS::find(static_cast<qvWindow*>(screen)), first.get());
    off_screen->remove_driver(qvDB_DRIVER_INDEX);
    off_screen->add_driver(qvDB_DRIVER_INDEX, screen, qvGL_DRIVER, &err);
    EXPECT_EQ(qvS::find(static_cast<qvWindow*>(screen)), off_screen.get());
    // off_screen is listed earlier and still has its qvRB_DRIVER_INDEX driver on this window, but
    // that entry does not make it the renderer of the window.
    EXPECT_EQ(qvS::find(static_cast<qvWindow*>(other)), second.get());
}

TEST_F(SystemSearches, TheDumpGoesIntoEachRendererAndViewBelowDepth0) {
    const auto dump = [](int depth) {
        std::ostringstream out;
        qvS::print(out, depth);
        return out.str();
    };
    const auto address = [](const void* object) { return printed(object); };
    const std::string shallow = dump(0);
    // The second renderer was created last, so it is number 0. In the same way the left view,
    // created first of three, is number 2.
    EXPECT_NE(shallow.find("Renderer 0 is " + address(second.get()) + "\nRenderer 1 is "),
              std::string::npos);
    EXPECT_EQ(shallow.find("qvRenderer {"), std::string::npos);
    EXPECT_EQ(shallow.find("qvView {"), std::string::npos);

    const std::string deep = dump(1);
    EXPECT_NE(deep.find("Renderer 0 is " + address(second.get()) + "\nqvRenderer {\n"),
              std::string::npos);
    EXPECT_NE(deep.find("View 2 is " + address(left.get()) + "\nqvView {\n"), std::string::npos);
    // The renderers' tables come from depth 2 on.
    EXPECT_EQ(deep.find("camera_table size is "), std::string::npos);
    EXPECT_NE(dump(2).find("camera_table size is "), std::string::npos);
}

} // namespace
