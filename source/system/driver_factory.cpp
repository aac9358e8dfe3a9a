/*
 * Makes drivers for a renderer's table and puts them in. The window forms go through
 * create_driver, which checks that window and kind agree and returns a driver or an error code;
 * the driver form takes one already made. Both finish in enter_driver, which ties the driver to
 * the renderer and stores it. A failed creation still fills the entry, with a plain qvDriver,
 * while a refused index leaves the table alone.
 */
#include <qvs/render/renderer.h>

#include <qvs/base/error.h>
#include <qvs/base/table.h>
#include <qvs/driver/driver.h>
#include <qvs/driver/explode_driver.h>
#include <qvs/driver/gdi/gdi_driver.h>
#include <qvs/driver/image_driver.h>
#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/driver/plot_driver.h>
#include <qvs/driver/test_driver.h>
#include <qvs/driver/window.h>
#include <qvs/platform/window/window_w.h>
#include <qvs/system/system.h>

#include <algorithm>
#include <new>

namespace {

/// What the creation of one driver came to: the driver, or the code of why there is none.
struct Creation {
    qvDriver* driver = nullptr;
    int code = 0;
};

/// The partner that a rubber-band index draws over: entry 0 for 1, entry 2 for 3.
int partner_index(int index) {
    return index == qvRB_DRIVER_INDEX ? qvDEFAULT_DRIVER_INDEX : qvDB_DRIVER_INDEX;
}

// Tells whether the window is of the given type.
bool needs_window(const qvWindow* window, qvWindowType type) {
    return window->type() == type;
}

bool is_device_context_window(qvWindow* window) {
    if (!needs_window(window, qvWIDGET_WINDOW))
        return false;
    // The cast to qvWidgetWindow is valid only because the window type was checked above.
    const jxWindowW* jx =
        jxWindowW::ut_dynamic_cast(static_cast<qvWidgetWindow*>(window)->jx_window());
    return jx && jx->hdc();
}

/// Makes a driver of the kind on the window. A kind whose device this library does not drive yet
/// is refused as unsupported once its window has been checked. A new OpenGL driver keeps the
/// depth buffer on as the renderer says.
Creation create_driver(qvWindow* window, qvDriverType type, qvDriver* reusable_partner,
                       int always_enable_zbuffer) {
    switch (type) {
    case qvX_DRIVER:
    case qvPEX_DRIVER:
        return {nullptr, qvERR_DRIVER_TYPE_UNSUPPORTED};
    case qvGL_DRIVER:
        if (!needs_window(window, qvWIDGET_WINDOW))
            return {nullptr, qvERR_WINDOW_DRIVER_MISMATCH};
        // Only this kind reuses the partner, so two entries can share one OpenGL driver; the other
        // kinds make a new driver even on the same window.
        if (reusable_partner)
            return {reusable_partner, 0};
        if (qvGLDriver* gl = new (std::nothrow) qvGLDriver(window)) {
            gl->always_enable_zbuffer(always_enable_zbuffer);
            return {gl, 0};
        }
        return {nullptr, qvERR_DRIVER_INVALID};
    case qvPICK_DRIVER:
        return {nullptr, qvERR_RENDERER_ON_PICK_DRIVER};
    case qvDRIVER:
        // A failed allocation here, as in the cases below, returns null with code 0, which
        // driver_add turns into qvERR_DRIVER_INVALID.
        return {new (std::nothrow) qvDriver(window, qvDRIVER), 0};
    case qvPLOT_DRIVER:
    case qvASCII_PLOT_DRIVER:
        if (!needs_window(window, qvPLOT_WINDOW))
            return {nullptr, qvERR_WINDOW_DRIVER_MISMATCH};
        return {new (std::nothrow) qvPlotDriver(window, type, qvS::software_line_fount()), 0};
    case qvTEST_DRIVER:
        return {new (std::nothrow) qvTestDriver(window), 0};
    case qvIMAGE_DRIVER:
        return {new (std::nothrow) qvImageDriver(window), 0};
    case qvGDI_DRIVER:
        // Drawing through a device context needs a widget window on a device-context window
        // that has one.
        if (!is_device_context_window(window))
            return {nullptr, qvERR_WINDOW_DRIVER_MISMATCH};
        return {new (std::nothrow) qvGDIDriver(window, qvS::software_line_fount()), 0};
    case qvEXPLODE_DRIVER:
        if (!needs_window(window, qvEXPLODE_WINDOW))
            return {nullptr, qvERR_WINDOW_DRIVER_MISMATCH};
        return {new (std::nothrow) qvExplodeDriver(window), 0};
    default:
        return {nullptr, qvERR_DRIVER_TYPE_UNKNOWN};
    }
}

/// Writes the code where the caller asked for it, or reports a failure.
void give_code(int code, int* err) {
    if (err)
        *err = code;
    else if (code)
        qvSerr(code);
}

} // namespace

void qvRenderer::add_driver(qvDriverIndex index, qvWindow* window, qvDriverType type, int* err) {
    driver_add(index, window, type, err);
}

// Gives -1 when the entry stays empty. A failed creation enters a plain qvDriver, so the caller
// learns of it from err or the error report and not from the index.
int qvRenderer::add_driver(qvWindow* window, qvDriverType type, int* err) {
    const int index = first_free_added_index();
    driver_add(index, window, type, err);
    return entry(index) ? index : -1;
}

int qvRenderer::add_driver(qvDriver* driver, int* err) {
    const int index = first_free_added_index();
    driver_add(index, driver, err);
    return entry(index) ? index : -1;
}

// Starts at qvMAX_DRIVER_INDEX so that added drivers stay clear of the fixed indices, and reuses
// the first gap. With no gap it returns the index just past the table, or qvMAX_DRIVER_INDEX if
// the table is shorter than that.
int qvRenderer::first_free_added_index() const {
    for (int index = qvMAX_DRIVER_INDEX; index < ndrivers(); ++index) {
        if (!entry(index))
            return index;
    }
    return std::max<int>(ndrivers(), qvMAX_DRIVER_INDEX);
}

void qvRenderer::driver_add(int index, qvWindow* window, qvDriverType type, int* err) {
    if (type == qvNATIVE_DRIVER)
        type = qvGL_DRIVER;
    // Both refusals return before a driver is made, so the table and the_driver_add_ok keep what
    // they had.
    if (index == the_current_driver_table_index && is_begun)
        return give_code(qvERR_REPLACE_DRIVER_BEFORE_END, err);
    if (index == qvPLOT_DRIVER_INDEX && type != qvPLOT_DRIVER && type != qvASCII_PLOT_DRIVER)
        return give_code(qvERR_NOT_A_PLOT_DRIVER, err);

    const bool is_partner = index == qvRB_DRIVER_INDEX || index == qvDB_RB_DRIVER_INDEX;
    qvDriver* partner = is_partner ? entry(partner_index(index)) : nullptr;
    // Windows are compared by value, so a separate qvWindow object that compares equal counts as
    // the same window.
    const bool same_window = partner && *partner->window() == *window;
    const bool same_type = partner && partner->type() == type;

    Creation made = create_driver(window, type, same_window && same_type ? partner : nullptr,
                                  the_always_enable_zbuffer);
    if (!made.driver && !made.code)
        made.code = qvERR_DRIVER_INVALID;
    the_driver_add_ok = made.code == 0;
    // Needed for a reused partner, which create_driver returns before reaching its own call.
    if (auto* gl = dynamic_cast<qvGLDriver*>(made.driver))
        gl->always_enable_zbuffer(the_always_enable_zbuffer);
    // The entry gets a plain driver in place of the failed one, so later code finds an object
    // there; made.code is kept and given to the caller at the end.
    if (made.code) {
        made.driver = new qvDriver(window, qvDRIVER);
        made.driver->constructed();
    }

    // A rubber-band driver on its partner's window draws over the same picture, hence the xor
    // mode. A reused partner is left as it is, since the switch would also change the drawing done
    // through its own entry.
    if (same_window) {
        if ((*made.driver)(qvHAS_XOR_MODE) != 1)
            qvSerr(qvERR_XOR_MODE_UNSUPPORTED);
        else if (made.driver != partner)
            made.driver->xor_mode(1);
    }
    enter_driver(index, made.driver);
    give_code(made.code, err);
}

// The driver must not be null, as enter_driver dereferences it. It is taken as it stands: no
// partner is looked up and xor mode is not touched.
void qvRenderer::driver_add(int index, qvDriver* driver, int* err) {
    if (index == the_current_driver_table_index && is_begun)
        return give_code(qvERR_REPLACE_DRIVER_BEFORE_END, err);
    if (index == qvPLOT_DRIVER_INDEX && driver->type() != qvPLOT_DRIVER &&
        driver->type() != qvASCII_PLOT_DRIVER)
        return give_code(qvERR_NOT_A_PLOT_DRIVER, err);
    if (auto* gl = dynamic_cast<qvGLDriver*>(driver))
        gl->always_enable_zbuffer(the_always_enable_zbuffer);
    enter_driver(index, driver);
    if (err)
        *err = 0;
}

// Sets the_renderer first, so the driver knows its renderer before it is given a size or put to
// use.
void qvRenderer::enter_driver(int index, qvDriver* driver) {
    driver->the_renderer = this;
    // A driver made before the window has a size learns it from the first `size`.
    if (!the_window_box.empty())
        driver->window_size(the_viewport_box);
    // The entry in use has a live the_driver beside the table, so it is exchanged through
    // replace_current_driver; any other entry only needs storing.
    if (index == the_current_driver_table_index && the_driver)
        replace_current_driver(driver);
    else
        the_driver_table->set(index, driver);
}
