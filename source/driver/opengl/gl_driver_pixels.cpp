// OpenGL pixels: rows and rectangles of RGBA bytes read and drawn at window positions, bitmaps at
// the raster position, and the image-writing bracket that sets GL up for them.

#include <qvs/driver/opengl/gl_driver.h>

#include <qvs/base/error.h>
#include <qvs/base/print.h>
#include <qvs/driver/opengl/gl_pixel_rectangle.h>
#include <qvs/driver/window.h>
#include <qvs/render/view.h>

#include <GL/glew.h>

#include <cfloat>
#include <climits>
#include <new>
#include <ostream>

namespace {

/// Clip planes switched off while a raster position is set, so that they do not clip it away; the
/// pixels drawn from it do not pass through them anyway.
class ScopedClipPlanesOff {
public:
    explicit ScopedClipPlanesOff(bool planes_held) {
        if (!planes_held)
            return;
        for (int i = 0; i < 6; ++i) {
            was_enabled[i] = glIsEnabled(GLenum(GL_CLIP_PLANE0 + i));
            if (was_enabled[i])
                glDisable(GLenum(GL_CLIP_PLANE0 + i));
        }
    }
    ScopedClipPlanesOff(const ScopedClipPlanesOff&) = delete;
    ScopedClipPlanesOff& operator=(const ScopedClipPlanesOff&) = delete;
    ~ScopedClipPlanesOff() {
        for (int i = 0; i < 6; ++i)
            if (was_enabled[i])
                glEnable(GLenum(GL_CLIP_PLANE0 + i));
    }

private:
    bool was_enabled[6] = {};
};

/// The rectangle as one of this driver's, or null after error 2010 for none or 1980 for another
/// driver's.
gsGLPixelRectangle* gl_rectangle_of(gsPixelRectangle* rectangle) {
    if (!rectangle) {
        qvSerr(qvERR_GL_WRITE_PIXEL_RECT_NO_PIXELS);
        return nullptr;
    }
    if (rectangle->format_type() != qvPIXEL_FORMAT_GL) {
        qvSerr(qvERR_GL_PIXEL_RECT_FORMAT);
        return nullptr;
    }
    return static_cast<gsGLPixelRectangle*>(rectangle);
}

} // namespace

gsGLPixelRectangle::gsGLPixelRectangle(std::unique_ptr<qvLong[]> pixels, int width, int height)
    : the_pixels(std::move(pixels)) {
    if (!the_pixels) {
        qvSerr(qvERR_GL_PIXEL_RECT_WITHOUT_PIXELS);
        return;
    }
    the_width = width;
    the_height = height;
}

void gsGLPixelRectangle::print(std::ostream& out) const {
    qvPrintFrame frame(out, "gsGLPixelRectangle");
    frame.line("  Width: ", the_width);
    frame.line("  Height: ", the_height);
    frame.line("  Type: qvPIXEL_FORMAT_GL");
}

void qvGLDriver::begin_write_image() {
    if (!the_widget_window->begin())
        qvSerr(qvERR_DRIVER_NOT_MADE_CURRENT);
    qvDriver::begin_write_image();
    if (qvWindow::current() != the_widget_window)
        return;
    glPushAttrib(GL_VIEWPORT_BIT | GL_SCISSOR_BIT);
    if (dc_window.min.x != DBL_MAX)
        set_view_port_and_scissor_box(dc_window);
    // Window positions, with whole numbers half a pixel or less left of the pixel centres.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(dc_window.min.x, dc_window.max.x + 0.5, dc_window.min.y, dc_window.max.y + 0.5, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    zbuffer_was_enabled_before_begin_write_image = glIsEnabled(GL_DEPTH_TEST) ? 1 : 0;
    if (zbuffer_was_enabled_before_begin_write_image)
        glDisable(GL_DEPTH_TEST);
}

void qvGLDriver::end_write_image() {
    qvDriver::end_write_image();
    if (qvWindow::current() != the_widget_window)
        return;
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    if (zbuffer_was_enabled_before_begin_write_image)
        glEnable(GL_DEPTH_TEST);
    glFlush();
    the_widget_window->end();
}

void qvGLDriver::read_pixels_row(int x, int y, qvLong* pixels, int n) {
    glReadPixels(x, y, n, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void qvGLDriver::read_pixels_image(int x, int y, qvLong* pixels, int width, int height) {
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void qvGLDriver::raster_position_at_device(int x, int y) {
    // Device and window coordinates name the same pixels; a position given through the camera
    // would be scaled by GL's viewport, which is a pixel wider and higher than the device box.
    if (glWindowPos3d) {
        glWindowPos3d(x, y, 0.5);
        return;
    }
    // Before GL 1.4 a window position is a vertex through transforms that map the viewport onto
    // itself. A quarter pixel in keeps the corner's pixel centres inside the rows drawn, and the
    // clip planes must not clip the position away.
    const ScopedClipPlanesOff planes_off(true);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos3d(x + 0.25, y + 0.25, 0);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void qvGLDriver::write_pixels_row(int x, int y, const qvLong* pixels, int n) {
    raster_position_at_device(x, y);
    glDrawPixels(n, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void qvGLDriver::write_pixels_image(int x, int y, const qvLong* pixels, int width, int height) {
    raster_position_at_device(x, y);
    glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

gsPixelRectangle* qvGLDriver::read_pixel_rect(int x, int y, int width, int height) {
    if (width < 0 || height < 0 || (width > 0 && height > INT_MAX / width)) {
        qvSerr(qvERR_GL_READ_PIXEL_RECT_NO_MEMORY);
        return nullptr;
    }
    std::unique_ptr<qvLong[]> pixels(new (std::nothrow) qvLong[std::size_t(width) * height]);
    if (!pixels) {
        qvSerr(qvERR_GL_READ_PIXEL_RECT_NO_MEMORY);
        return nullptr;
    }
    read_pixels_image(x, y, pixels.get(), width, height);
    return new gsGLPixelRectangle(std::move(pixels), width, height);
}

int qvGLDriver::write_pixel_rect(int x, int y, gsPixelRectangle* rectangle) {
    const gsGLPixelRectangle* gl_rectangle = gl_rectangle_of(rectangle);
    if (!gl_rectangle)
        return 0;
    if (!gl_rectangle->pixels()) {
        qvSerr(qvERR_GL_WRITE_PIXEL_RECT_NO_PIXELS);
        return 0;
    }
    write_pixels_image(x, y, gl_rectangle->pixels(), gl_rectangle->width(), gl_rectangle->height());
    return 1;
}

int qvGLDriver::free_pixels(gsPixelRectangle* rectangle) {
    gsGLPixelRectangle* gl_rectangle = gl_rectangle_of(rectangle);
    delete gl_rectangle;
    return gl_rectangle ? 1 : 0;
}

void qvGLDriver::raster_position(const giPoint3& point) {
    // Unlit, GL takes the current colour for the raster colour, which must be sent again.
    if (the_gl_lights_on) {
        turn_gl_lighting_off();
        if (current_colour) {
            const gsColour colour = *current_colour;
            set_colour(colour);
        }
    }
    glRasterPos3f(float(point.x), float(point.y), float(point.z));
}

void qvGLDriver::bitmap(int width, int height, double x_origin, double y_origin, double x_move,
                        double y_move, const char* bits, int, int, int) {
    glBitmap(width, height, float(x_origin), float(y_origin), float(x_move), float(y_move),
             reinterpret_cast<const GLubyte*>(bits));
}
