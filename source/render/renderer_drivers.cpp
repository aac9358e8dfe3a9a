/*
 * Manages the table of drivers and which of them is current. select_driver is the centre: it
 * changes the_driver and its table index together, then carries xor mode, display settings and the
 * marker font over to the new driver. Replacing and swapping edit the table first and then select
 * again, so that the_driver follows the slot. Removal and destruction go through WindowBegun, and
 * handles keep a driver alive until its window has been begun. Selection and swapping are refused
 * between begin and end of a frame.
 */
#include <qvs/render/renderer.h>

#include <qvs/base/error.h>
#include <qvs/base/table.h>
#include <qvs/driver/driver.h>
#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/driver/plot_driver.h>
#include <qvs/driver/window.h>

#include <vector>

namespace {

/// Keeps a window begun, and alive, while a driver on it goes: a driver is always destroyed with
/// its own window current, so that it can free what its context holds.
class WindowBegun {
public:
    explicit WindowBegun(qvWindow* window) : the_window(window), is_begun(window->begin()) {}
    WindowBegun(const WindowBegun&) = delete;
    WindowBegun& operator=(const WindowBegun&) = delete;
    // Ends the window only if begin gave a nonzero result. The handle member is released after
    // this body, so the window is still alive for end.
    ~WindowBegun() {
        if (is_begun)
            the_window->end();
    }

private:
    qvHandle<qvWindow> the_window;
    int is_begun;
};

bool is_rubber_band_index(int index) {
    return index == qvRB_DRIVER_INDEX || index == qvDB_RB_DRIVER_INDEX;
}

} // namespace

// Gives null for an empty slot. The index is not checked here; driver does that for callers from
// outside.
qvDriver* qvRenderer::entry(int index) const {
    return static_cast<qvDriver*>((*the_driver_table)[index]);
}

int qvRenderer::ndrivers() const {
    return the_driver_table->nelements();
}

// Returns 1 only when the driver asked for was selected. For an empty slot it selects the default
// driver and returns 0, so 0 does not prove that nothing changed; with no default either, the
// current driver stays.
int qvRenderer::select_driver(int index) {
    if (is_begun) {
        qvSerr(qvERR_SELECT_DRIVER_BEFORE_END);
        return 0;
    }
    int result = 1;
    qvDriver* selected = entry(index);
    if (!selected) {
        selected = entry(qvDEFAULT_DRIVER_INDEX);
        if (!selected)
            return 0;
        index = qvDEFAULT_DRIVER_INDEX;
        result = 0;
    }
    // Held by handle because the_driver may be the last reference: replace_current_driver has
    // already overwritten the table slot when it calls this.
    const qvHandle<qvDriver> previous(the_driver);
    const int previous_index = the_current_driver_table_index;
    the_current_driver_table_index = index;
    the_driver = selected;
    the_driver_type = selected->type();
    fit_plot_driver(*selected);

    // Must follow the change of the_current_driver_table_index, which the function reads as the
    // new index.
    hand_over_xor_mode(previous_index, previous.get());
    // Settings are copied only between two different drivers, and not when either slot is a
    // rubber-band one.
    if (previous && previous.get() != the_driver && !is_rubber_band_index(previous_index) &&
        !is_rubber_band_index(index))
        hand_over_display_settings(*previous);
    the_driver->set_marker_font(the_marker_font.get());
    the_name_set_size_limit = the_driver->name_set_size_limit();
    return result;
}

// Matters when the rubber-band slot holds the same driver object as the default slot. Selecting
// that slot turns xor on, and leaving it turns xor off if it was on; a separate rubber-band driver
// is left alone.
void qvRenderer::hand_over_xor_mode(int previous_index, const qvDriver* previous) {
    qvDriver* xor_driver = nullptr;
    int on = 0;
    if (the_current_driver_table_index == qvRB_DRIVER_INDEX &&
        the_driver == entry(qvDEFAULT_DRIVER_INDEX)) {
        xor_driver = the_driver;
        on = 1;
    } else if (previous_index == qvRB_DRIVER_INDEX && previous &&
               previous == entry(qvDEFAULT_DRIVER_INDEX) && previous->is_xor()) {
        xor_driver = entry(qvDEFAULT_DRIVER_INDEX);
    }
    if (!xor_driver)
        return;
    if ((*xor_driver)(qvHAS_XOR_MODE) == 1)
        xor_driver->xor_mode(on);
    else
        qvSerr(qvERR_XOR_MODE_UNSUPPORTED);
}

void qvRenderer::fit_plot_driver(qvDriver& driver) const {
    if (driver.type() != qvPLOT_DRIVER && driver.type() != qvASCII_PLOT_DRIVER)
        return;
    auto& plot = static_cast<qvPlotDriver&>(driver);
    plot.pixels_per_mm(the_pixels_per_mm);
    if (is_aspect_ratio_fixed && is_paper_size_set)
        plot.renderer_size(the_paper_size);
}

// The value is remembered as well as sent. The cast gives null for empty slots and other driver
// types, so both are skipped.
void qvRenderer::always_enable_zbuffer(int on) {
    the_always_enable_zbuffer = on;
    for (int i = 0; i < ndrivers(); ++i) {
        if (auto* gl = dynamic_cast<qvGLDriver*>(entry(i)))
            gl->always_enable_zbuffer(on);
    }
}

void qvRenderer::hand_over_display_settings(const qvDriver& previous) {
    the_driver->begin();
    the_driver->hlhsr_mode(previous.hlhsr_mode());
    the_driver->enable_depth_cueing(previous.enabled_depth_cueing());
    the_driver->depth_cueing(previous.depth_cueing());
    the_driver->antialias_lines(previous.antialias_lines());
    the_driver->end();
}

void qvRenderer::replace_current_driver(qvDriver* driver) {
    // The old driver stays alive until the new one is current, and goes with its window begun.
    qvHandle<qvDriver> old(the_driver);
    the_driver_table->set(the_current_driver_table_index, driver);
    select_driver(the_current_driver_table_index);
    const WindowBegun begun(old->window());
    // Released while begun is still in scope, so the window ends only after the old driver has
    // been let go.
    old = nullptr;
}

void qvRenderer::remove_driver(int index) {
    if (index == qvDEFAULT_DRIVER_INDEX)
        return qvSerr(qvERR_REMOVE_DEFAULT_DRIVER);
    if (index == the_current_driver_table_index)
        return qvSerr(qvERR_REMOVE_CURRENT_DRIVER);
    remove_entry(index);
}

// Allows what remove_driver refuses. The renderer's own reference is dropped first, because
// otherwise it would keep the driver alive past remove_entry, where its window is begun.
void qvRenderer::remove_driver_and_wreck(int index) {
    if (index == the_current_driver_table_index)
        the_driver = nullptr;
    remove_entry(index);
    if (index == qvDEFAULT_DRIVER_INDEX)
        the_current_driver_table_index = -1;
}

void qvRenderer::remove_entry(int index) {
    const qvDriver* removed = entry(index);
    if (!removed)
        return;
    const WindowBegun begun(removed->window());
    the_driver_table->set(index, nullptr);
}

int qvRenderer::swap_drivers(const gsColour* colour) {
    if (the_current_driver_table_index != qvDEFAULT_DRIVER_INDEX || !entry(qvDB_DRIVER_INDEX))
        return 0;
    if (is_begun) {
        qvSerr(qvERR_SELECT_DRIVER_BEFORE_END);
        return 0;
    }
    // Both the buffer choice and the erase act on the driver about to leave the default slot, so
    // they must come before the exchange.
    the_driver->select_buffer(qvBUFFER_FRONT);
    if (colour)
        erase(the_window_box, *colour, qvERASE_ZBUFFER);
    else
        erase(qvERASE_ZBUFFER);

    // The handles are needed because after the first set the driver from slot a is in no slot, and
    // could be destroyed before the second set.
    const auto exchange = [this](int a, int b) {
        const qvHandle<qvDriver> first(entry(a)), second(entry(b));
        the_driver_table->set(a, second.get());
        the_driver_table->set(b, first.get());
    };
    exchange(qvDEFAULT_DRIVER_INDEX, qvDB_DRIVER_INDEX);
    // The index is unchanged but the slot now holds the other driver, so selecting again is what
    // updates the_driver.
    select_driver(qvDEFAULT_DRIVER_INDEX);
    entry(qvDEFAULT_DRIVER_INDEX)->map_window(1);
    entry(qvDB_DRIVER_INDEX)->map_window(0);
    entry(qvDEFAULT_DRIVER_INDEX)->select_buffer(qvBUFFER_FRONT);
    if (entry(qvRB_DRIVER_INDEX) && entry(qvDB_RB_DRIVER_INDEX)) {
        exchange(qvRB_DRIVER_INDEX, qvDB_RB_DRIVER_INDEX);
        entry(qvRB_DRIVER_INDEX)->map_window(1);
        entry(qvDB_RB_DRIVER_INDEX)->map_window(0);
    }
    return 1;
}

// A negative index means the current driver. One past the table is reported and also gives the
// current driver, whereas an empty slot gives null.
qvDriver* qvRenderer::driver(int index) const {
    if (index >= ndrivers()) {
        qvSerr(qvERR_DRIVER_INDEX_INVALID);
        return the_driver;
    }
    return chosen_driver(index);
}

qvDriver* qvRenderer::chosen_driver(int index) const {
    return index < 0 ? the_driver : entry(index);
}

qvWindow* qvRenderer::window(int index) const {
    const qvDriver* chosen = driver(index);
    return chosen ? chosen->window() : nullptr;
}

qvDriverType qvRenderer::driver_type(int index) const {
    const qvDriver* chosen = driver(index);
    return chosen ? chosen->type() : qvMAX_DRIVER_TYPE;
}

int qvRenderer::has_driver(qvDriverType type, int* index) const {
    for (int i = 0; i < ndrivers(); ++i) {
        if (entry(i) && entry(i)->type() == type) {
            *index = i;
            return 1;
        }
    }
    *index = -1;
    return 0;
}

// Here -1 means there was no driver to ask.
int qvRenderer::driver_capability(int index, qvDriverCapability capability, int value) const {
    const qvDriver* chosen = chosen_driver(index);
    return chosen ? (*chosen)(capability, value) : -1;
}

int qvRenderer::driver_capability(int index, qvDriverCapability capability,
                                  gsCapability** list) const {
    const qvDriver* chosen = chosen_driver(index);
    return chosen ? (*chosen)(capability, list) : -1;
}

const char* qvRenderer::get_driver_string(qvDriverString which, int index) const {
    qvDriver* chosen = driver(index);
    return chosen ? chosen->get_string(which) : nullptr;
}

int qvRenderer::in_xor_mode(int index) const {
    const qvDriver* chosen = driver(index);
    return chosen ? chosen->is_xor() : 0;
}

// A driver may sit in two slots and so be held twice; it goes when its last handle is cleared.
// Clearing the_driver and the table first leaves these handles as the renderer's last ones. The
// table is null afterwards, so ndrivers and entry must not be called.
void qvRenderer::destroy_drivers() {
    std::vector<qvHandle<qvDriver>> drivers;
    for (int i = 0; i < ndrivers(); ++i) {
        if (entry(i))
            drivers.emplace_back(entry(i));
    }
    the_driver = nullptr;
    the_driver_table = nullptr;
    for (qvHandle<qvDriver>& held : drivers) {
        const WindowBegun begun(held->window());
        held = nullptr;
    }
}
