/*
 * Stands in for a real driver and records what a renderer asks of it, so that tests can check the
 * order of buffer and window calls without drawing. Erase, swap, buffer selection and mapping are
 * appended to one list of strings and go no further, while size changes and hidden-surface modes
 * are noted and then passed on to the test driver. Several records also say whether the driver's
 * window was the current one at that moment. The fixture owns a window and a renderer, and a test
 * hands its recording driver to that renderer before it exercises it.
 */
#pragma once

#include "driver/probe_driver.h"
#include "support/open_library.h"

#include <qvs/driver/test_driver.h>
#include <qvs/element/client_structure.h>
#include <qvs/render/renderer.h>

#include <initializer_list>
#include <string>
#include <vector>

/// A test driver that writes down what reaches its buffers and its window, and can claim to
/// double-buffer.
class RecordingDriver : public qvTestDriver {
public:
    using qvDriver::hlhsr_mode;
    using qvDriver::operator();

    explicit RecordingDriver(qvWindow* window, int double_buffered = 0)
        : qvTestDriver(window), the_double_buffered(double_buffered) {}
    // The flag is written through a pointer because the driver's own fields are gone once it is
    // destroyed. The bool it points to must outlive the driver; null means that nobody asks.
    ~RecordingDriver() override {
        if (window_current_at_destruction)
            *window_current_at_destruction = qvWindow::current() == window();
    }

    // Only the double-buffering question is answered from the constructor's argument; the others
    // get the test driver's answer.
    int operator()(qvDriverCapability capability, int value) const override {
        return capability == qvCAN_DOUBLE_BUFFER ? the_double_buffered
                                                 : qvTestDriver::operator()(capability, value);
    }
    void erase(const giBox2& box, const gsColour& colour, qvEraseZbuffer and_zbuffer) override {
        calls.push_back(and_zbuffer == qvERASE_ZBUFFER ? "erase with z" : "erase");
        erased_box = box;
        erased_colour = colour;
        window_current_at_erase = qvWindow::current() == window();
    }
    void swap_buffers() override { calls.push_back("swap"); }
    void select_buffer(qvDoubleBuffer buffer) override {
        calls.push_back(buffer == qvBUFFER_BACK ? "select back" : "select front");
        the_buffer = buffer;
    }
    // Reports the buffer last selected, or the front one before any selection.
    qvDoubleBuffer draw_buffer() override { return the_buffer; }
    void map_window(int on) override { calls.push_back(on ? "map" : "unmap"); }
    void window_size(const giBox2& box) override {
        ++window_sizes;
        qvTestDriver::window_size(box);
    }
    void hlhsr_mode(qvHLHSRMode mode) override {
        window_current_at_hlhsr = qvWindow::current() == window();
        qvTestDriver::hlhsr_mode(mode);
    }

    int pixels_across() const { return npx_ren; }
    int pixels_down() const { return npy_ren; }
    int window_pixels_across() const { return npx_win; }
    int window_pixels_down() const { return npy_win; }

    std::vector<std::string> calls;
    giBox2 erased_box;
    gsColour erased_colour;
    bool window_current_at_erase = false;
    bool window_current_at_hlhsr = false;
    bool* window_current_at_destruction = nullptr;
    int window_sizes = 0;

private:
    int the_double_buffered;
    qvDoubleBuffer the_buffer = qvBUFFER_FRONT;
};

/// A renderer on a test window, made with the test driver.
class RendererTest : public OpenLibrary {
protected:
    /// Adds the driver past the fixed entries and makes it current.
    RecordingDriver& use(RecordingDriver* driver) {
        const int index = renderer->add_driver(driver, nullptr);
        EXPECT_EQ(renderer->select_driver(index), 1);
        return *driver;
    }

    /// A client structure of the elements, held until the test ends.
    qvClientStructure* structure(std::initializer_list<qvGraphicalElement*> elements) {
        auto* made = new qvClientStructure;
        for (qvGraphicalElement* element : elements)
            made->add_last(element);
        held.emplace_back(made);
        return made;
    }

    // Declared before the renderer, which is built on it and must be destroyed first. The held
    // structures come last and so are released before both.
    HeldWindow window;
    qvHandle<qvRenderer> renderer{new qvRenderer(window, qvTEST_DRIVER)};
    std::vector<qvHandle<qvStructure>> held;
};
