/*
 * Lets one window at a time be current and counts nested begin() and end() pairs on it. Only the
 * outermost pair reaches really_begin() and really_end(), which a widget window forwards to its
 * platform window.
 */
#include <qvs/driver/window.h>

#include <qvs/platform/window/window.h>

qvWindow* qvWindow::s_current = nullptr;

qvWindow::~qvWindow() {
    if (s_current == this)
        s_current = nullptr;
}

// Returns 0, with the depth unchanged, while another window is current. Only a call that returns 1
// may be paired with end().
int qvWindow::begin() {
    if (the_nest_depth == 0) {
        if (s_current)
            return 0;
        // Set before really_begin(), which thus already sees this window as current, and taken
        // back if that fails.
        s_current = this;
        if (!really_begin()) {
            s_current = nullptr;
            return 0;
        }
    } else if (s_current != this) {
        return 0;
    }
    ++the_nest_depth;
    return 1;
}

void qvWindow::end() {
    if (the_nest_depth < 1 || s_current != this)
        return;
    if (the_nest_depth == 1) {
        s_current = nullptr;
        really_end();
    }
    --the_nest_depth;
}

void qvWindow::set_haptic_context(gsHapticContext* context) {
    the_haptic_context = context;
    if (context)
        context->attach_window(this);
}

void qvWidgetWindow::swap_buffers() {
    the_jx_window->swap_buffers();
}

int qvWidgetWindow::really_begin() {
    return the_jx_window->begin();
}

void qvWidgetWindow::really_end() {
    the_jx_window->end();
}

int qvWidgetWindow::equal(const qvWindow& other) const {
    return the_jx_window->equal(*static_cast<const qvWidgetWindow&>(other).the_jx_window);
}
