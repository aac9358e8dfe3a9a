#pragma once

#include <qvs/driver/driver.h>

#include <iosfwd>

class csPolyline3;
class qvBezCurve;

/// A driver for checking what reaches a device: it draws nowhere of its own, writes a line of text
/// for each of a few operations, and lets a test replace three of them by functions of its own.
class qvTestDriver : public qvDriver {
public:
    using LineDCFunction = void (*)(giPoint3& start, giPoint3& end, void* user_data);
    using LineColourFunction = void (*)(const gsColour& colour, void* user_data);
    using LineStyleFunction = void (*)(qvLineStyleType style, void* user_data);

    /// Traces to standard output once `print_to_stream(1)` asks for it. Lines are clipped in NPC,
    /// so that every device line lies in the viewport.
    explicit qvTestDriver(qvWindow* window);
    /// Traces to `stream` from the start. The stream must outlive the driver. Lines take the route
    /// that the camera needs.
    qvTestDriver(qvWindow* window, std::ostream& stream);

    void print_to_stream(int on) { the_print_flag = on; }
    int print_to_stream() const { return the_print_flag; }

    /// A hook replaces the base operation; a null function gives it back. The device lines that
    /// the line hook receives are in device coordinates.
    void line_dc_function(LineDCFunction function, void* user_data);
    void line_colour_function(LineColourFunction function, void* user_data);
    void line_style_function(LineStyleFunction function, void* user_data);

    /// The polyline that the curve keeps from its last software drawing, which it owns; null when
    /// it has none.
    static const csPolyline3* bezcurve_polyline(const qvBezCurve& curve);

    void begin() override;
    void end() override;
    /// Draws nothing; clears the z-buffer over the box when asked to and it is enabled.
    void erase(const giBox2& dc_box, const gsColour& colour, qvEraseZbuffer and_zbuffer) override;
    void line_style(qvLineStyleType style) override;
    void line_colour(const gsColour& colour) override;
    /// Fills the n pixels with 0.
    void read_pixels_row(int x, int y, qvLong* pixels, int n) override;
    /// Writes nothing.
    void write_pixels_row(int x, int y, const qvLong* pixels, int n) override;

protected:
    /// The hook when there is one, else the rasterisation; then the trace of the segment.
    void line_dc(giPoint3& from, giPoint3& to) override;

private:
    /// Writes the values and a line end, and flushes, while tracing is on.
    template <class... Values>
    void trace(const Values&... values);
    void trace_pixels_row(const char* operation, int x, int y, int n);

    std::ostream* the_stream;
    int the_print_flag;
    LineDCFunction the_line_dc_function = nullptr;
    void* the_line_dc_data = nullptr;
    LineColourFunction the_line_colour_function = nullptr;
    void* the_line_colour_data = nullptr;
    LineStyleFunction the_line_style_function = nullptr;
    void* the_line_style_data = nullptr;
};
