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

/// An off-screen GL window whose context is in a share group, as a toolkit's canvas that shares
/// display lists with others of its share id: the window layer hears when the group is current,
/// so that the lists released meanwhile are deleted.
class SharingOffScreenWindow {
public:
    SharingOffScreenWindow(int width, int height, int share_id)
        : the_buffer(width, height, share_id), the_canvas(&the_buffer, share_id) {
        the_window->reference();
    }
    SharingOffScreenWindow(const SharingOffScreenWindow&) = delete;
    SharingOffScreenWindow& operator=(const SharingOffScreenWindow&) = delete;
    ~SharingOffScreenWindow() { the_window->unreference(); }

    int ok() const { return the_buffer.ok(); }
    operator qvWidgetWindow*() const { return the_window; }
    qvWidgetWindow* operator->() const { return the_window; }

private:
    jxPixelBuffer the_buffer;
    jxWindowWX the_canvas;
    qvWidgetWindow* the_window = new qvWidgetWindow(&the_canvas);
};
