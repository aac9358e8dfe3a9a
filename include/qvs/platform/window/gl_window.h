#pragma once

#include <qvs/platform/window/win_args.h>
#include <qvs/platform/window/window.h>

#include <memory>
#include <optional>

/// A GL drawing surface with its context, as an application's toolkit or the window system gives
/// it. The library links to no toolkit: the application implements this for its GL widget.
class jxGLCanvas {
public:
    jxGLCanvas() = default;
    jxGLCanvas(const jxGLCanvas&) = delete;
    jxGLCanvas& operator=(const jxGLCanvas&) = delete;
    virtual ~jxGLCanvas() = default;

    /// Makes the canvas's context current on its surface; 0 when it cannot.
    virtual int make_current() = 0;
    /// Leaves no context current.
    virtual void done_current() = 0;
    /// 0 when the swap failed.
    virtual int swap_buffers() { return 1; }
    virtual int double_buffered() const { return 0; }
    virtual int has_context() const { return 1; }
};

/// A surface in memory drawn on by a GL context of its own, with no display: 8 bits for each of
/// red, green, blue and alpha, a 24-bit depth buffer and an 8-bit stencil buffer. It has one
/// buffer, so front and back are the same.
///
/// Pixel buffers of one non-zero share id share their display lists, textures and buffers; id 0
/// shares with none.
class jxPixelBuffer : public jxGLCanvas {
public:
    /// In pixels. `ok()` tells whether it could be made.
    jxPixelBuffer(int width, int height, int share_id = 0);
    ~jxPixelBuffer() override;

    int ok() const;
    int width() const { return the_width; }
    int height() const { return the_height; }
    int share_id() const { return the_share_id; }

    int make_current() override;
    void done_current() override;
    int has_context() const override { return ok(); }

private:
    struct Egl;

    int the_width;
    int the_height;
    int the_share_id;
    std::unique_ptr<Egl> the_egl;
};

/// A window of the application's GL canvas, which it owns and must keep alive.
class jxCanvasWindow : public jxWindow {
public:
    /// The settings are copied; null gives none.
    explicit jxCanvasWindow(jxGLCanvas* canvas, const jxWinArgs* args = nullptr);

    int begin() override { return the_canvas->make_current(); }
    void end() override { the_canvas->done_current(); }
    int swap_buffers() override { return the_canvas->swap_buffers(); }
    int equal(const jxWindow& other) const override;
    int has_context() const override { return the_canvas->has_context(); }
    int actual_buffer_mode() const override { return the_canvas->double_buffered(); }
    double pixel_size_in_mm() const override;
    const jxWinArgs* winargs() const override { return the_args ? &*the_args : nullptr; }

    jxGLCanvas* canvas() const { return the_canvas; }

private:
    jxGLCanvas* the_canvas;
    std::optional<jxWinArgs> the_args;
};

/// The canvas of a Qt application.
class jxWindowQt : public jxCanvasWindow {
public:
    using jxCanvasWindow::jxCanvasWindow;
};

/// The canvas of a wxWidgets application, which tells which canvases share display lists: those
/// of one non-zero share id.
class jxWindowWX : public jxCanvasWindow {
public:
    jxWindowWX(jxGLCanvas* canvas, int share_id, const jxWinArgs* args = nullptr)
        : jxCanvasWindow(canvas, args), the_share_id(share_id) {}

    int glc_share_id() const { return the_share_id; }

    /// Also tells the window layer that this share group's context is current.
    int begin() override;
    void end() override;

private:
    int the_share_id;
};

/// The colour depths of an off-screen window; there is one, of a pixel buffer.
enum jxDIB_DEPTH : int { jxDIB_DEPTH_DEFAULT };
enum jxDIBStatus : int { jxDIB_FAILED, jxDIB_OK };

/// An off-screen window: an image in memory, drawn on through a pixel buffer of its own.
class jxWindowDIB : public jxWindow {
public:
    /// In pixels. `status` is `jxDIB_OK` when the window can be drawn on. The settings are copied;
    /// null gives none.
    jxWindowDIB(int width, int height, jxDIB_DEPTH depth, jxDIBStatus& status,
                const jxWinArgs* args = nullptr);

    int begin() override { return the_buffer.make_current(); }
    void end() override { the_buffer.done_current(); }
    int has_context() const override { return the_buffer.ok(); }
    double pixel_size_in_mm() const override;
    const jxWinArgs* winargs() const override { return the_args ? &*the_args : nullptr; }

    int width() const { return the_buffer.width(); }
    int height() const { return the_buffer.height(); }

private:
    jxPixelBuffer the_buffer;
    std::optional<jxWinArgs> the_args;
};
