/*
 * Routes z-buffer calls through member function pointers, so that one set of public methods serves
 * both the hardware and the software z-buffer. The `_soft` routines pass the work to the shared,
 * reference-counted software buffer, while the `_hard` ones here only report an unexpected call.
 * Enabling comes before sizing, and sizing before the range is refreshed.
 */
#include <qvs/driver/driver.h>

#include <qvs/base/error.h>
#include <qvs/shading/shading_context.h>
#include <qvs/shading/zbuffer.h>

void qvDriver::enable_zbuffer(int on) {
    (this->*the_enable_zbuffer_function)(on);
    if (!on)
        return;
    resize_zbuffer_to_device_box();
    // Depths are scaled to the range, so a z-buffer first enabled within a frame needs it too.
    refresh_zbuffer_range();
}

void qvDriver::clear_zbuffer(const giBox2& box) {
    (this->*the_clear_zbuffer_function)(box);
}

void qvDriver::resize_zbuffer(int width, int height) {
    (this->*the_resize_zbuffer_function)(width, height);
}

void qvDriver::min_max_zbuffer_values(qvLong& min, qvLong& max, int& bit_planes) const {
    (this->*the_min_max_zbuffer_values_function)(min, max, bit_planes);
}

void qvDriver::read_zbuffer_row(int x0, int x1, int y, qvLong* values) const {
    (this->*the_read_zbuffer_row_function)(x0, x1, y, values);
}

void qvDriver::write_zbuffer_row(int x0, int x1, int y, qvLong* values) {
    (this->*the_write_zbuffer_row_function)(x0, x1, y, values);
}

int qvDriver::zbuffer_enabled() const {
    return the_zbuffer_enabled_flag && the_shading_context->zbuffer_flag();
}

// A null buffer is ignored, so the present one stays in place for the `_soft` routines, which use
// it unchecked.
void qvDriver::software_zbuffer(gsZbuffer* zbuffer) {
    if (!zbuffer)
        return;
    // Referenced before the old one is released: if both are the same buffer, the release could
    // otherwise destroy it.
    zbuffer->reference();
    the_software_zbuffer->unreference();
    the_software_zbuffer = zbuffer;
    // While z-buffering is off the new buffer keeps its size, since `enable_zbuffer` resizes on
    // being turned on.
    if (zbuffer_enabled() && !using_hardware_zbuffer_flag)
        resize_zbuffer_to_device_box();
}

void qvDriver::hlhsr_mode(qvHLHSRMode mode) {
    // Stored first, so that whatever enabling runs already finds the new mode.
    the_hlhsr_mode = mode;
    enable_zbuffer(mode != qvHL_HSR_OFF);
}

void qvDriver::resize_zbuffer_to_device_box() {
    int width = 0, height = 0;
    device_buffer_size(width, height);
    (this->*the_resize_zbuffer_function)(width, height);
}

void qvDriver::clear_zbuffer_hard(const giBox2&) {
    qvSerr(qvERR_DRIVER_UNEXPECTED_CALL);
}

void qvDriver::clear_zbuffer_soft(const giBox2& box) {
    the_software_zbuffer->clear(box);
}

void qvDriver::resize_zbuffer_hard(int, int) {
    qvSerr(qvERR_DRIVER_UNEXPECTED_CALL);
}

void qvDriver::resize_zbuffer_soft(int width, int height) {
    the_software_zbuffer->resize(width, height);
}

void qvDriver::min_max_zbuffer_values_hard(qvLong& min, qvLong& max, int& bit_planes) const {
    qvSerr(qvERR_DRIVER_UNEXPECTED_CALL);
    // The results are set even after the error, so a caller that carries on reads a non-empty
    // range rather than uninitialised values.
    min = 0;
    max = 1;
    bit_planes = 2;
}

void qvDriver::min_max_zbuffer_values_soft(qvLong& min, qvLong& max, int& bit_planes) const {
    min = gsZbuffer::min_value();
    max = the_software_zbuffer->max_value();
    bit_planes = gsZbuffer::num_bit_planes();
}

void qvDriver::read_zbuffer_row_hard(int, int, int, qvLong*) const {
    qvSerr(qvERR_DRIVER_UNEXPECTED_CALL);
}

void qvDriver::read_zbuffer_row_soft(int x0, int x1, int y, qvLong* values) const {
    the_software_zbuffer->read_row(x0, x1, y, values);
}

void qvDriver::write_zbuffer_row_hard(int, int, int, qvLong*) {
    qvSerr(qvERR_DRIVER_UNEXPECTED_CALL);
}

void qvDriver::write_zbuffer_row_soft(int x0, int x1, int y, qvLong* values) {
    the_software_zbuffer->write_row(x0, x1, y, values);
}

gsShaderRows qvDriver::shader_rows() {
    return {};
}
