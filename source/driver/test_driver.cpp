/*
 * Passes line, colour and style calls to callbacks where these are set, and otherwise to the base
 * driver, and can print a trace of the calls it receives. All text goes through trace(), which
 * stays silent while the print flag is 0. Pixel rows and erase colours are only traced, so no
 * image results from them.
 */
#include <qvs/driver/test_driver.h>

#include <qvs/element/curve_primitives.h>
#include <qvs/platform/utility/stream_format.h>

#include <algorithm>
#include <iostream>

qvTestDriver::qvTestDriver(qvWindow* window)
    : qvDriver(window, qvTEST_DRIVER), the_stream(&std::cout), the_print_flag(0) {
    want_npc_line_clip(1);
    constructed();
}

// Keeps a pointer to the stream, which must therefore outlive the driver. Unlike the other
// constructor, this one turns the trace on and does not ask for line clipping.
qvTestDriver::qvTestDriver(qvWindow* window, std::ostream& stream)
    : qvDriver(window, qvTEST_DRIVER), the_stream(&stream), the_print_flag(1) {
    constructed();
}

const csPolyline3* qvTestDriver::bezcurve_polyline(const qvBezCurve& curve) {
    return curve.polyline();
}

// Defined in this source file, so code elsewhere cannot instantiate it. The values are written in
// order as one line, and std::endl flushes it, so the trace is complete up to the last call even
// if the program then stops.
template <class... Values>
void qvTestDriver::trace(const Values&... values) {
    if (!the_print_flag)
        return;
    const utScopedFormat format(*the_stream);
    (*the_stream << ... << values) << std::endl;
}

// The data pointer is stored as given and handed back with each call, so what it points to must
// live as long as the callback is set. A null function brings back the base driver's handling; the
// two setters below work alike.
void qvTestDriver::line_dc_function(LineDCFunction function, void* user_data) {
    the_line_dc_function = function;
    the_line_dc_data = user_data;
}

void qvTestDriver::line_colour_function(LineColourFunction function, void* user_data) {
    the_line_colour_function = function;
    the_line_colour_data = user_data;
}

void qvTestDriver::line_style_function(LineStyleFunction function, void* user_data) {
    the_line_style_function = function;
    the_line_style_data = user_data;
}

void qvTestDriver::begin() {
    trace("In qvTestDriver::begin");
    qvDriver::begin();
}

void qvTestDriver::end() {
    trace("In qvTestDriver::end");
    qvDriver::end();
}

void qvTestDriver::erase(const giBox2& dc_box, const gsColour& colour, qvEraseZbuffer and_zbuffer) {
    // The z-buffer is really cleared, if asked for and enabled, whereas the colour has no effect
    // beyond the trace.
    if (and_zbuffer == qvERASE_ZBUFFER && zbuffer_enabled())
        clear_zbuffer(dc_box);
    trace("In qvTestDriver::erase and");
    trace("  dc_box is ", dc_box);
    trace("  colour is ", colour);
    trace("  and_zbuffer is ", and_zbuffer);
}

void qvTestDriver::line_style(qvLineStyleType style) {
    if (the_line_style_function)
        the_line_style_function(style, the_line_style_data);
    else
        qvDriver::line_style(style);
    trace("In qvTestDriver::line_style and style is ", style);
}

void qvTestDriver::line_colour(const gsColour& colour) {
    if (the_line_colour_function)
        the_line_colour_function(colour, the_line_colour_data);
    else
        qvDriver::line_colour(colour);
    trace("In qvTestDriver::line_colour and colour is:");
    trace(colour);
}

void qvTestDriver::line_dc(giPoint3& from, giPoint3& to) {
    if (the_line_dc_function)
        the_line_dc_function(from, to, the_line_dc_data);
    else
        qvDriver::line_dc(from, to);
    // Traced after the call, so the text shows the points as the callback or base driver left
    // them.
    trace("In qvTestDriver::line_dc and line from ", from, " to ", to);
}

void qvTestDriver::trace_pixels_row(const char* operation, int x, int y, int n) {
    trace(operation);
    trace("xpos ", x, "ypos ", y, "num_pixels ", n);
}

void qvTestDriver::read_pixels_row(int x, int y, qvLong* pixels, int n) {
    trace_pixels_row("In qvTestDriver::read_pixels_row", x, y, n);
    // Gives the caller defined values, all zero, as there is no image to read. A count of zero or
    // less leaves the array untouched.
    if (n > 0)
        std::fill_n(pixels, n, 0);
}

void qvTestDriver::write_pixels_row(int x, int y, const qvLong*, int n) {
    trace_pixels_row("In qvTestDriver::write_pixels_row", x, y, n);
}
