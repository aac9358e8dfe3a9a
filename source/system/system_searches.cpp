/*
 * Answers which renderer shows its output in a window and which view lies under a point, by
 * walking the registries of the shared state directly. Window searches end in `find(qvWindow*)`,
 * and its renderer then narrows the search for a view. The first match in list order is returned,
 * or null if there is none; only `find_views` goes on to collect every match.
 */
#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/driver/window.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view.h>
#include <qvs/system/system.h>

#include "system/shared_state.h"

namespace {

/// A renderer's own output reaches its window unless an OpenGL driver renders it off screen.
bool draws_to_window(const qvDriver& driver) {
    // The cast relies on the type code alone, so a driver that reports `qvGL_DRIVER` must be a
    // `qvGLDriver`. The order of the two tests matters: the cast is reached only for that type.
    return driver.type() != qvGL_DRIVER ||
           static_cast<const qvGLDriver&>(driver).selected_fbo() == 0;
}

bool draws_to(const qvRenderer& renderer, const qvWindow& window) {
    const qvDriver* current = renderer.driver(-1);
    // The window is asked of the driver, so a renderer without a current driver has none and can
    // match only by its entry 2.
    const qvWindow* current_window = current ? current->window() : nullptr;
    if (current_window && *current_window == window && draws_to_window(*current))
        return true;
    // Entry 2 is where a renderer keeps the driver of its screen while it draws elsewhere.
    if (renderer.ndrivers() < 3)
        return false;
    const qvWindow* screen = renderer.window(2);
    return screen && *screen == window;
}

} // namespace

qvRenderer* qvS::find(qvWindow* window) {
    if (!window)
        return nullptr;
    for (qvRenderer* renderer : qv_shared_state().renderers.objects()) {
        if (draws_to(*renderer, *window))
            return renderer;
    }
    return nullptr;
}

qvRenderer* qvS::find(jxWindow* window) {
    if (!window)
        return nullptr;
    // A temporary wrapper is enough, because windows are compared by value and the wrapper is not
    // kept.
    qvWidgetWindow wrapped(window);
    return find(&wrapped);
}

qvView* qvS::find_view(qvRenderer* renderer, const giPoint2& point) {
    for (qvView* view : qv_shared_state().views.objects()) {
        // The renderer is compared first, so view ports are tested only for views of the wanted
        // renderer.
        if (view->renderer() == renderer && view->view_port_dc().contains(point, 1e-5))
            return view;
    }
    return nullptr;
}

qvView* qvS::find_view(qvWindow* window, const giPoint2& point) {
    qvRenderer* renderer = find(window);
    // A window that no renderer draws to ends the search here; passing null on would match views
    // without a renderer.
    return renderer ? find_view(renderer, point) : nullptr;
}

qvView* qvS::find_view(jxWindow* window, const giPoint2& point) {
    qvRenderer* renderer = find(window);
    return renderer ? find_view(renderer, point) : nullptr;
}

void qvS::find_views(const qvRenderer& renderer, coDynArr<qvView*>& views) {
    for (qvView* view : qv_shared_state().views.objects()) {
        if (view->renderer() == &renderer)
            views.append(view);
    }
}
