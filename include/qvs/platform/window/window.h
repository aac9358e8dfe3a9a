#pragma once

#include <iosfwd>

class jxWinArgs;

/// A surface of the window system that can be drawn on: a window on screen, or an image in memory.
///
/// Drawing happens between `begin` and `end`; what those do (making a GL context current, taking a
/// device context) is the concern of each kind of window.
class jxWindow {
public:
    jxWindow() = default;
    jxWindow(const jxWindow&) = delete;
    jxWindow& operator=(const jxWindow&) = delete;
    /// Closes the group of buffer sets that drivers made for the window's context.
    virtual ~jxWindow();

    /// Makes the window ready for drawing; 0 when it cannot be drawn on.
    virtual int begin() = 0;
    virtual void end() = 0;
    /// Shows what was drawn, on a double-buffered window; 0 when that failed.
    virtual int swap_buffers() { return 1; }
    /// The window's answers below, for a debugging dump.
    virtual void print(std::ostream& out) const;

    /// Whether the two stand for the same surface. By default only a window is itself.
    virtual int equal(const jxWindow& other) const { return this == &other; }

    /// Whether the window has a GL context to draw with.
    virtual int has_context() const { return 0; }
    /// 1 when the window really has a back buffer, 0 when front and back are one.
    virtual int actual_buffer_mode() const { return 0; }
    /// The size of a pixel on the device, in millimetres.
    virtual double pixel_size_in_mm() const { return 0.25; }
    /// The bits of colour in a pixel, alpha left out.
    virtual int display_buffer_depth() const { return 24; }
    /// The settings that the application gave the window, or null. Owned by the window.
    virtual const jxWinArgs* winargs() const { return nullptr; }

    /// \name Swap control
    /// How many frames a swap waits for; a window without the control has none.
    /// \{
    virtual int has_swap_control() const { return 0; }
    /// 1 when the interval was taken.
    virtual int swap_interval(int /*frames*/) { return 0; }
    virtual int swap_interval() const { return 0; }
    /// \}
};
