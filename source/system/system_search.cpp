/*
 * Finds the renderer that draws on a window and the view that lies under a point. A search by
 * window first looks for the renderer and then for a view of that renderer. The lists are searched
 * in their order and the first match wins, so the order of overlapping views decides which is
 * found. A search without a match gives null.
 */
#include <qvs/system/system.h>

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/driver/window.h>
#include <qvs/platform/geometry/point.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view.h>

namespace {

/// Whether the renderer's current driver draws on the window: a driver that draws into a
/// framebuffer object does not draw on its window.
bool draws_on(const qvRenderer& renderer, const qvWindow& window) {
    const qvWindow* current = renderer.window(-1);
    const qvDriver* driver = renderer.driver(-1);
    // The windows are compared by value, not by address, so the wrapper made for a `jxWindow` can
    // equal the window a renderer already has.
    if (!current || !driver || !(*current == window))
        return false;
    const auto* gl =
        driver->type() == qvGL_DRIVER ? dynamic_cast<const qvGLDriver*>(driver) : nullptr;
    // A driver that is not a `qvGLDriver` has no framebuffer object to ask about and counts as
    // drawing on its window.
    return !gl || gl->selected_fbo() == 0;
}

} // namespace

qvRenderer* qvS::find(qvWindow* window) {
    if (!window)
        return nullptr;
    for (auto it = renderer_it(); ++it;) {
        qvRenderer* renderer = it();
        if (draws_on(*renderer, *window))
            return renderer;
        // A renderer may draw on a second window through its driver at table index 2.
        const qvWindow* second = renderer->window(2);
        // This test does not ask about a framebuffer object, so a renderer whose current driver
        // draws off screen is still found by its second window.
        if (second && *second == *window)
            return renderer;
    }
    return nullptr;
}

qvRenderer* qvS::find(jxWindow* window) {
    if (!window)
        return nullptr;
    // The wrapper lives only for this search, which compares it and returns a renderer, not the
    // wrapper.
    qvWidgetWindow wrapper(window);
    return find(&wrapper);
}

qvView* qvS::find_view(qvRenderer* renderer, const giPoint2& point) {
    constexpr double tolerance = 1e-5;
    for (auto it = view_it(); ++it;) {
        qvView* view = it();
        if (view->renderer() == renderer && view->view_port_dc().contains(point, tolerance))
            return view;
    }
    return nullptr;
}

qvView* qvS::find_view(qvWindow* window, const giPoint2& point) {
    qvRenderer* renderer = find(window);
    // Without this test a null renderer would match a view that has no renderer.
    return renderer ? find_view(renderer, point) : nullptr;
}

qvView* qvS::find_view(jxWindow* window, const giPoint2& point) {
    qvRenderer* renderer = find(window);
    return renderer ? find_view(renderer, point) : nullptr;
}

void qvS::find_views(const qvRenderer& renderer, coDynArr<qvView*>& views) {
    for (auto it = view_it(); ++it;) {
        // Views are added to what the caller's array already holds; it is not emptied first.
        if (it()->renderer() == &renderer)
            views.append(it());
    }
}
