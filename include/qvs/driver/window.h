#pragma once

#include <qvs/base/base.h>
#include <qvs/base/driver_enums.h>
#include <qvs/base/instance_counter.h>

#include <cstdint>

class giXform3;
class jxWindow;
class qvWindow;

/// What an application gives a window to take part in haptic rendering: the OpenGL driver tells it
/// about shapes and cameras as it draws. Only the operations that the library calls are declared.
class gsHapticContext {
public:
    gsHapticContext() = default;
    gsHapticContext(const gsHapticContext&) = delete;
    gsHapticContext& operator=(const gsHapticContext&) = delete;

    /// The application's mode; the OpenGL driver acts on 2 and 3.
    virtual int haptic_mode() = 0;
    /// A camera has been installed.
    virtual void camera_done() = 0;
    /// A shape id for a triangle block that has none yet.
    virtual int new_shape_id() = 0;
    /// Never called with `null_shape_id()`.
    virtual void begin_shape(int shape_id) = 0;
    virtual void end_shape() = 0;
    /// The window that now holds this context.
    virtual void attach_window(qvWindow* window) = 0;
    /// The three matrices of which the projection is made.
    virtual void camera_matrices(const giXform3& first, const giXform3& second,
                                 const giXform3& third) = 0;
    /// What the driver passes with a shape: pointer-sized, since it may be an address.
    virtual void shape_data(std::intptr_t data) = 0;
    virtual ~gsHapticContext() = default;

    /// The shape id that means no shape.
    static int null_shape_id() { return -123123; }
};

/// What a driver draws on. At most one window is begun at a time, the current window; beginning it
/// again only counts one more level, and only the end of the last level really ends it.
class qvWindow : public qvBase {
public:
    qvWindow() = default;
    qvWindow(const qvWindow&) = delete;
    qvWindow& operator=(const qvWindow&) = delete;
    /// A window destroyed while begun is no longer current, so that others can begin.
    ~qvWindow() override;

    virtual qvWindowType type() const = 0;
    virtual void swap_buffers() {}

    /// 1 when the window is now begun once more; 0 when another window is current or this one
    /// cannot be drawn on. Reports nothing: the caller does.
    int begin();
    /// Ends one level. A window that is not begun, or not current, ignores it.
    void end();
    /// The number of `begin` calls not yet ended.
    int nest_depth() const { return the_nest_depth; }

    /// Not owned. A context that is not null is told that it is attached; null detaches the old
    /// one without telling it.
    void set_haptic_context(gsHapticContext* context);
    gsHapticContext* haptic_context() const { return the_haptic_context; }

    /// The window that is begun, or null.
    static qvWindow* current() { return s_current; }

    /// Of the same type and showing the same surface.
    friend int operator==(const qvWindow& a, const qvWindow& b) {
        return a.type() == b.type() && a.equal(b);
    }

protected:
    /// Called when the first level begins; 0 when the window cannot be drawn on.
    virtual int really_begin() { return 1; }
    /// Called when the last level ends.
    virtual void really_end() {}
    /// Called only with a window of the same type.
    virtual int equal(const qvWindow& other) const = 0;

private:
    int the_nest_depth = 0;
    gsHapticContext* the_haptic_context = nullptr;

    static qvWindow* s_current;
};

/// A window of the window system, on screen or in memory, for the OpenGL and GDI drivers.
class qvWidgetWindow : public qvWindow {
public:
    QV_COUNT_INSTANCES(qvWidgetWindow);

    /// Not owned: the window system's window must outlive this one.
    explicit qvWidgetWindow(jxWindow* window) : the_jx_window(window) {}

    qvWindowType type() const override { return qvWIDGET_WINDOW; }
    void swap_buffers() override;
    jxWindow* jx_window() const { return the_jx_window; }

protected:
    int really_begin() override;
    void really_end() override;
    int equal(const qvWindow& other) const override;

private:
    jxWindow* the_jx_window;
};

/// A window that draws nowhere, for drivers whose output is not pixels. All are equal.
class qvTestWindow : public qvWindow {
public:
    QV_COUNT_INSTANCES(qvTestWindow);

    qvWindowType type() const override { return qvTEST_WINDOW; }

protected:
    int equal(const qvWindow&) const override { return 1; }
};
