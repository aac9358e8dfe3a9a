#pragma once

#include <qvs/base/handle.h>
#include <qvs/driver/opengl/fbo.h>
#include <qvs/platform/utility/string.h>

#include <cstdint>

class qvGLDriver;
class qvRenderer;

/// A second renderer on the window of a screen renderer that draws through OpenGL, whose frames
/// land in a framebuffer object of its own size instead of the window.
class qvFBORenderer {
public:
    /// Colour buffer 0 as RGBA bytes, and a depth buffer.
    qvFBORenderer(qvRenderer* screen, int width, int height);
    qvFBORenderer(qvRenderer* screen, int width, int height, const qvFBOTemplate& fbo_template);
    qvFBORenderer(const qvFBORenderer&) = delete;
    qvFBORenderer& operator=(const qvFBORenderer&) = delete;
    /// Removes the framebuffer object and releases the renderer.
    ~qvFBORenderer();

    /// Makes the renderer and its framebuffer object; 1 when ready, else 0 with the reason
    /// appended to `message`.
    int init(utString& message);

    /// The renderer to draw with; null until `init` succeeds.
    qvRenderer* renderer() const { return the_renderer.get(); }
    int width() const { return the_width; }
    int height() const { return the_height; }
    const qvFBOTemplate& fbo_template() const { return the_template; }
    /// The GL name of the framebuffer object; 0 until `init` succeeds.
    unsigned int fbo_id() const { return the_fbo_id; }

private:
    qvRenderer* the_screen;
    std::int32_t the_width;
    std::int32_t the_height;
    qvFBOTemplate the_template;
    qvHandle<qvRenderer> the_renderer;
    qvGLDriver* the_driver = nullptr;
    unsigned int the_fbo_id = 0;
};
