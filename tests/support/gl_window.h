#pragma once

#include <qvs/driver/window.h>
#include <qvs/platform/window/gl_window.h>

/// An off-screen GL window of the given size, wrapped for drivers and held by the test.
class OffScreenWindow {
public:
    OffScreenWindow(int width, int height)
        : the_surface(width, height, jxDIB_DEPTH_DEFAULT, the_status) {
        the_window->reference();
    }
    OffScreenWindow(const OffScreenWindow&) = delete;
    OffScreenWindow& operator=(const OffScreenWindow&) = delete;
    ~OffScreenWindow() { the_window->unreference(); }

    int ok() const { return the_status == jxDIB_OK; }
    operator qvWidgetWindow*() const { return the_window; }
    qvWidgetWindow* operator->() const { return the_window; }

private:
    jxDIBStatus the_status = jxDIB_FAILED;
    jxWindowDIB the_surface;
    qvWidgetWindow* the_window = new qvWidgetWindow(&the_surface);
};
