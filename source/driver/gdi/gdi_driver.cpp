// Construction, frames, erasing, view borders and pixel rows of the GDI driver.

#include <qvs/driver/gdi/gdi_driver.h>

#include <qvs/driver/window.h>
#include <qvs/platform/gdi/bitmap.h>
#include <qvs/platform/utility/report.h>
#include <qvs/platform/utility/saturate.h>
#include <qvs/platform/window/window_w.h>
#include <qvs/render/camera.h>
#include <qvs/render/renderer.h>
#include <qvs/shading/shading_context.h>

#include <algorithm>

namespace {

/// The device-context window behind a driver's window, which the renderer has checked.
jxWindowW* jx_window_of(qvWindow* window) {
    auto* widget = static_cast<qvWidgetWindow*>(window);
    return jxWindowW::ut_dynamic_cast(widget->jx_window());
}

/// Pixels per millimetre from the window's mapping mode or pixel size.
double device_pixels_per_mm(const jxWinArgs& arguments) {
    // A HIMETRIC unit is a hundredth of a millimetre, whatever the size of a pixel.
    if (arguments.gdi_mapping_mode() == gdMAP_HIMETRIC)
        return 100.0;
    // A pixel of 0.2 mm gives 5 to the millimetre; a zero, negative or tiny size gives 4 instead
    // of a huge or infinite quotient.
    const double size = arguments.pixel_size_mm();
    return size > 1e-5 ? 1 / size : 4.0;
}

} // namespace

// Shared by all drivers: a batch is filled between polyline_start() and polyline_end(), so two
// drivers cannot have polylines open at once.
constinit qvGDIDriver::Batch qvGDIDriver::s_batch;
constinit qvGDIArcReason qvGDIDriver::s_arc_reason = qvGDI_ARC_NONE;

qvGDIDriver::qvGDIDriver(qvWindow* window, gsLineFount*)
    : qvDriver(window, qvGDI_DRIVER), the_jx_window(jx_window_of(window)),
      the_dc(the_jx_window->hdc()), the_window_arguments(*the_jx_window->winargs()) {
    // Matched by the restore in the destructor, so the origin and modes set below do not outlast
    // the driver.
    the_dc->save();
    const gdTechnology technology = the_dc->technology();
    the_vector_device = technology == gdPLOTTER;
    the_white_background_printing = (technology == gdPLOTTER || technology == gdRASTER_PRINTER) &&
                                    the_window_arguments.white_background();
    the_invert_height = the_window_arguments.invert_height();
    // Remembers whether the height came from the arguments; if not, begin() works one out for each
    // frame.
    the_explicit_invert_height = the_invert_height != 0;

    int origin_x = 0, origin_y = 0;
    the_window_arguments.get_renderer_origin(origin_x, origin_y);
    // The physical offset is taken off the requested origin: an origin of 100 with an offset of 30
    // moves the viewport by 70.
    const gdPoint offset = the_dc->physical_offset();
    the_dc->offset_viewport_origin(origin_x - offset.x, origin_y - offset.y);
    if (const int mode = the_window_arguments.gdi_mapping_mode(); mode != 0)
        if (!the_dc->map_mode(mode))
            report(__LINE__);
    the_pixels_per_mm = device_pixels_per_mm(the_window_arguments);
    if (!the_dc->graphics_mode(gdGRAPHICS_ADVANCED))
        report(__LINE__);
    the_has_bitmap_rendering_flag = 1;
    constructed();
}

qvGDIDriver::~qvGDIDriver() {
    the_current_pen.reset();
    the_font_cache.clear();
    the_dc->restore();
}

// Reads the last system error itself, so call it straight after the failure, before another system
// call can replace that error.
void qvGDIDriver::report(int line) {
    qkError::error(__FILE__, line, gd_last_error(), qkSYSTEM_ERROR, 0);
}

int qvGDIDriver::operator()(qvDriverCapability capability, int value) const {
    switch (capability) {
    case qvHAS_HARDWARE_CONIC_CURVE:
        return 1;
    case qvIS_VECTOR_DEVICE:
        return the_vector_device;
    default:
        return qvDriver::operator()(capability, value);
    }
}

void qvGDIDriver::begin() {
    qvDriver::begin();
    // Pairs with the restore in end(), which undoes clipping and selections made in between.
    the_dc->save();
    const int mode = the_dc->map_mode();
    // In metric modes such as HIMETRIC y already grows upwards, so even an explicit height is
    // dropped.
    if (mode != gdMAP_TEXT && mode != gdMAP_ANISOTROPIC) {
        the_invert_height = 0;
    } else if (!the_explicit_invert_height) {
        const giBox2 box = the_renderer ? the_renderer->window_size() : dc_window;
        // Both corners count as pixels: y from 0 to 767 gives a height of 768.
        the_invert_height = box.invalid() ? 0 : ut_saturate(box.max.y - box.min.y + 1);
    }
    // The restore in end() also brings back the earlier pen, so a pen made in one frame cannot be
    // relied on in the next.
    the_pen_dirty = 1;
}

void qvGDIDriver::end() {
    the_dc->remove_clip();
    the_dc->restore();
    qvDriver::end();
}

void qvGDIDriver::camera(qvCamera* camera) {
    qvDriver::camera(camera);
    const giBox2 port = the_camera->view_port_dc();
    const gdPoint origin = the_dc->viewport_origin();
    gdRect rect = pixels_rect(port);
    // Clip regions are in device units and ignore the viewport origin, so it is added by hand:
    // columns 0 to 99 with an origin of 20 become 20 up to 120.
    rect.left += origin.x;
    rect.right += origin.x;
    rect.top += origin.y;
    rect.bottom += origin.y;
    the_dc->clip(gdRegion::rectangle(rect));
}

gdRect qvGDIDriver::pixels_rect(const giBox2& box) const {
    // A region holds the pixels from its top left corner up to, but not including, its bottom
    // right one, so the box's last column and row lie one past its corners.
    const int x0 = ut_saturate(box.min.x), x1 = ut_saturate(box.max.x);
    const int y0 = invert_y(ut_saturate(box.min.y)), y1 = invert_y(ut_saturate(box.max.y));
    // Inverting y can swap top and bottom, hence the minimum and maximum. One is added as a
    // double, so a corner saturated at the largest integer does not overflow.
    return {std::min(x0, x1), std::min(y0, y1), ut_saturate(std::max(x0, x1) + 1.0),
            ut_saturate(std::max(y0, y1) + 1.0)};
}

gdColour qvGDIDriver::foreground(const gsColour& colour) const {
    unsigned char rgb[3];
    colour.rgb(rgb);
    const bool white = rgb[0] == 255 && rgb[1] == 255 && rgb[2] == 255;
    // Black foreground turns every colour black; a white background alone turns just pure white
    // black, which would otherwise not show.
    if (the_window_arguments.black_foreground() ||
        (the_window_arguments.white_background() && white))
        return gd_rgb(0, 0, 0);
    return gd_rgb(rgb[0], rgb[1], rgb[2]);
}

gdColour qvGDIDriver::background(const gsColour& colour) const {
    if (the_window_arguments.white_background() || the_window_arguments.black_foreground())
        return gd_rgb(255, 255, 255);
    unsigned char rgb[3];
    colour.rgb(rgb);
    return gd_rgb(rgb[0], rgb[1], rgb[2]);
}

void qvGDIDriver::erase(const giBox2& box, const gsColour& colour, qvEraseZbuffer zbuffer) {
    if (the_white_background_printing)
        return;
    // Filling takes the colour itself, so nothing is left selected or to be deleted afterwards,
    // whatever happens.
    begin();
    // Must follow begin(), which may have just set the height that pixels_rect() inverts y with.
    the_dc->fill_rect(pixels_rect(box), background(colour));
    end();
    if (zbuffer == qvERASE_ZBUFFER && the_zbuffer_enabled_flag &&
        the_shading_context->zbuffer_flag())
        clear_zbuffer(box);
}

void qvGDIDriver::draw_view_border(const giBox2& box, const gsColour& colour,
                                   qvLineStyleType style) {
    // Width, colour and style remain the driver's current ones after the border, as end() restores
    // the device context alone.
    line_width(1.0);
    line_colour(colour);
    line_style(style);
    begin();
    set_pen();
    const int x0 = ut_saturate(box.min.x), x1 = ut_saturate(box.max.x);
    const int y0 = invert_y(ut_saturate(box.min.y)), y1 = invert_y(ut_saturate(box.max.y));
    the_dc->move_to(x0, y0);
    the_dc->line_to(x1, y0);
    the_dc->line_to(x1, y1);
    the_dc->line_to(x0, y1);
    the_dc->line_to(x0, y0);
    end();
}

void qvGDIDriver::write_pixels_row(int x, int y, const qvLong* pixels, int n) {
    if (n < 1)
        return;
    std::optional<gdBitmap> row = gdBitmap::create(n, 1);
    if (!row)
        return report(__LINE__);
    std::span<std::uint8_t> bytes = row->row(0);
    for (int i = 0; i < n; ++i) {
        // The first byte comes from bits 16 to 23 and the top byte is dropped: 0x00112233 is
        // stored as 0x11, 0x22, 0x33.
        const auto pixel = static_cast<std::uint32_t>(pixels[i]);
        bytes[3 * i] = static_cast<std::uint8_t>(pixel >> 16);
        bytes[3 * i + 1] = static_cast<std::uint8_t>(pixel >> 8);
        bytes[3 * i + 2] = static_cast<std::uint8_t>(pixel);
    }
    the_dc->transfer(*row, x, invert_y(y));
}
