/*
 * Gives the renderer the operations that need an OpenGL driver: point cloud highlighting, state
 * queries, vertical sync and the release of window objects. Each method goes through one checked
 * cast of the current driver and falls back to doing nothing or to a fixed value when that driver
 * is of another type. Work that touches the window runs inside a frame, opened here or already
 * open.
 */
#include <qvs/render/renderer.h>

#include "render/driver_window_begun.h"

#include <qvs/driver/opengl/gl_driver.h>

#include <algorithm>
#include <vector>

qvGLDriver* qvRenderer::get_opengl_driver() const {
    // The null test comes first, and the type test is what makes the static cast valid.
    return the_driver && the_driver->type() == qvGL_DRIVER ? static_cast<qvGLDriver*>(the_driver)
                                                           : nullptr;
}

void qvRenderer::highlight_point_cloud(qvPointCloud& cloud, const gsPointSelection& selection,
                                       const gsRGB& colour) {
    qvGLDriver* driver = get_opengl_driver();
    if (!driver)
        return;
    begin();
    driver->highlight_point_cloud(cloud, selection, colour);
    end();
}

void qvRenderer::unhighlight_point_cloud(qvPointCloud& cloud) {
    qvGLDriver* driver = get_opengl_driver();
    if (!driver)
        return;
    begin();
    driver->unhighlight_point_cloud(cloud);
    end();
}

namespace {

/// A state of GL, read with the driver's window current: inside the renderer's frame, or in one
/// of the window's own.
template <class Value, class Read>
Value read_state(qvGLDriver* gl, bool begun, Value otherwise, Read read) {
    if (!gl)
        return otherwise;
    if (begun)
        return read(*gl);
    // It needs a name: an unnamed temporary would be destroyed before the read on the next line.
    const DriverWindowBegun current(*gl);
    return read(*gl);
}

} // namespace

int qvRenderer::get_driver_bool(qvDriverParam param, int index) const {
    return read_state(get_opengl_driver(), is_begun, 0,
                      [&](const qvGLDriver& gl) { return gl.get_bool(param, index); });
}

int qvRenderer::get_driver_int(qvDriverParam param, int index) const {
    // Without an OpenGL driver this gives -1, while the bool query gives 0, the same as a state
    // that is off.
    return read_state(get_opengl_driver(), is_begun, -1,
                      [&](const qvGLDriver& gl) { return gl.get_int(param, index); });
}

double qvRenderer::get_driver_float(qvDriverParam param, int index) const {
    return read_state(get_opengl_driver(), is_begun, -1.0,
                      [&](const qvGLDriver& gl) { return gl.get_float(param, index); });
}

int qvRenderer::vertical_sync(int on) {
    qvGLDriver* gl = get_opengl_driver();
    return gl ? gl->vertical_sync(on) : 0;
}

qvVerticalSyncState qvRenderer::vertical_sync() const {
    const qvGLDriver* gl = get_opengl_driver();
    return gl ? gl->vertical_sync() : qvVSYNC_UNAVAILABLE;
}

void qvRenderer::pre_destroy() {
    // A driver may stand at more than one index; it lets go of its window's objects once.
    std::vector<const qvGLDriver*> done;
    for (int index = 0; index < ndrivers(); ++index) {
        if (!select_driver(index))
            continue;
        // Selecting an index changes the current driver, which is what the cast looks at, so it
        // must be fetched again on each turn. If indexes 0 and 2 share one driver, index 2 finds
        // it in the list and is skipped.
        qvGLDriver* gl = get_opengl_driver();
        if (!gl || std::ranges::find(done, gl) != done.end())
            continue;
        begin();
        gl->pre_destroy();
        end();
        done.push_back(gl);
    }
}
