#pragma once

#include <qvs/base/instance_counter.h>
#include <qvs/base/long.h>
#include <qvs/driver/pixel_rectangle.h>

#include <iosfwd>
#include <memory>

class qvGLDriver;

/// Pixels read from an OpenGL window: width by height words, each red, green, blue and alpha
/// bytes in that order in memory, rows from the bottom up. Made by `qvGLDriver::read_pixel_rect`
/// and released by its `free_pixels`.
class gsGLPixelRectangle : public gsPixelRectangle {
public:
    QV_COUNT_INSTANCES(gsGLPixelRectangle);

    int width() const override { return the_width; }
    int height() const override { return the_height; }
    qvPixelFormatType format_type() override { return qvPIXEL_FORMAT_GL; }
    /// Null only for a rectangle made without pixels.
    const qvLong* pixels() const { return the_pixels.get(); }

    void print(std::ostream& out) const;

protected:
    friend class qvGLDriver;

    /// Takes the pixels. Without them, error 1970 and an empty rectangle.
    gsGLPixelRectangle(std::unique_ptr<qvLong[]> pixels, int width, int height);

private:
    std::unique_ptr<qvLong[]> the_pixels;
    int the_width = 0;
    int the_height = 0;
};
