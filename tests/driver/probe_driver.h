/*
 * Gives driver tests a window they can hold and a driver they can steer and inspect. HeldWindow
 * keeps its own reference to a qvTestWindow and converts to the pointer that a driver takes.
 * ProbeDriver answers capability questions from a map before asking qvDriver, records calls to
 * enable the hard z-buffer, and makes inherited members public.
 */
#pragma once

#include <qvs/driver/driver.h>
#include <qvs/driver/window.h>

#include <map>

/// A test window that the test holds too, so that drivers on it may come and go.
class HeldWindow {
public:
    // The member initialiser has already created the window when this body runs. Copying is
    // deleted because a copy would give back a reference it never took.
    HeldWindow() { the_window->reference(); }
    HeldWindow(const HeldWindow&) = delete;
    HeldWindow& operator=(const HeldWindow&) = delete;
    ~HeldWindow() { the_window->unreference(); }

    operator qvTestWindow*() const { return the_window; }
    qvTestWindow* operator->() const { return the_window; }

private:
    qvTestWindow* the_window = new qvTestWindow;
};

/// A driver that answers the capability questions it is told to, and lets tests see its state.
class ProbeDriver : public qvDriver {
public:
    using qvDriver::operator();
    using Answers = std::map<qvDriverCapability, int>;

    explicit ProbeDriver(qvWindow* window, Answers answers = {}, qvDriverType kind = qvGDI_DRIVER)
        : qvDriver(window, kind), the_answers(std::move(answers)) {
        // Called here and not from the base constructor, because only now is the_answers filled
        // and do virtual calls reach this class's overrides.
        constructed();
    }

    // A listed answer is returned whatever the value argument is. Using find keeps a listed 0
    // apart from a capability that is not listed, which goes to qvDriver.
    int operator()(qvDriverCapability capability, int value) const override {
        const auto answer = the_answers.find(capability);
        return answer == the_answers.end() ? qvDriver::operator()(capability, value)
                                           : answer->second;
    }

    using qvDriver::can_cull_bbox_in_perspective;
    using qvDriver::constructed;
    using qvDriver::curve_tolerance;
    using qvDriver::npx_ren;
    using qvDriver::npy_ren;
    using qvDriver::picking;
    using qvDriver::preserve_model2npc_etc;
    using qvDriver::reinstall_observer_lights;
    using qvDriver::restore_model2npc_etc;
    using qvDriver::shared_default_texture;
    using qvDriver::sort_out_function_ptrs;
    using qvDriver::text_curve_tolerance;
    using qvDriver::the_a_height;
    using qvDriver::the_a_height_units;
    using qvDriver::the_a_upvector;
    using qvDriver::the_bez_curve_routine;
    using qvDriver::the_bez_surf_routine;
    using qvDriver::the_conic_curve_routine;
    using qvDriver::the_height;
    using qvDriver::the_line_colour;
    using qvDriver::the_line_style;
    using qvDriver::the_max_bitmap_height_pixels;
    using qvDriver::the_observer_lights_invalid_flag;
    using qvDriver::the_pixels_per_mm;
    using qvDriver::the_shading_context;
    using qvDriver::the_triangle_block_routine;
    using qvDriver::the_upvector_is_default;
    using qvDriver::the_working_xforms;
    using qvDriver::the_zmax_minus_the_zmin;
    using qvDriver::using_hardware_zbuffer_flag;
    using Routine = qvDriver::Routine;
    static constexpr Routine soft = SOFT_ROUTINE, hard = HARD_ROUTINE, wire = WIREFRAME_ROUTINE;

    /// How often each hard z-buffer routine ran, and with what.
    int hard_enables = 0;
    // Stays -1 until the first call, so a test can tell no call from a call with 0.
    int last_hard_enable = -1;

    // Looked up at each question, so a test may change an answer after construction.
    Answers the_answers;

protected:
    // Records the call, then passes it on so that the base class still does its own work.
    void enable_zbuffer_hard(int on) override {
        ++hard_enables;
        last_hard_enable = on;
        qvDriver::enable_zbuffer_hard(on);
    }
    void resize_zbuffer_hard(int, int) override {}
    // Reports a fixed depth range that agrees with its planes: 24 bits give 2^24 - 1 = 16777215 as
    // the largest value.
    void min_max_zbuffer_values_hard(qvLong& min, qvLong& max, int& planes) const override {
        min = 0;
        max = 16777215;
        planes = 24;
    }
};
