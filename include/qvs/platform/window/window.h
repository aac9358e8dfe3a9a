#pragma once

/// A surface of the window system that can be drawn on: a window on screen, or an image in memory.
///
/// Drawing happens between `begin` and `end`; what those do (making a GL context current, taking a
/// device context) is the concern of each kind of window.
class jxWindow {
public:
    jxWindow() = default;
    jxWindow(const jxWindow&) = delete;
    jxWindow& operator=(const jxWindow&) = delete;
    virtual ~jxWindow() = default;

    /// Makes the window ready for drawing; 0 when it cannot be drawn on.
    virtual int begin() = 0;
    virtual void end() = 0;
    /// Shows what was drawn, on a double-buffered window.
    virtual void swap_buffers() {}

    /// Whether the two stand for the same surface. By default only a window is itself.
    virtual int equal(const jxWindow& other) const { return this == &other; }
};
