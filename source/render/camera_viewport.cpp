/*
 * Keeps the viewport as fractions of the device window and in device units, and refits the view
 * mapping to it. Setting the window or the fractions derives the device box, while setting the
 * device box derives the fractions; both routes end in set_view_port_dc, which updates the mapping
 * where needed and then the NPC to device matrix. The view_sub_npc, view_npc and view_dc calls
 * form a chain that turns a box into device units, sets the viewport and then chooses a matching
 * view window.
 */
#include <qvs/render/camera.h>

#include <algorithm>

void qvCamera::window_size(const giBox2& box) {
    if (box.coincident(the_device.window, tolerance))
        return;
    the_device.window = box;
    place_view_port();
}

void qvCamera::view_port(const giBox2& box) {
    if (box.coincident(the_device.port, tolerance))
        return;
    the_device.port = box;
    place_view_port();
}

void qvCamera::place_view_port() {
    const double width = the_device.window.width(), height = the_device.window.height();
    const auto [min, max] = the_device.port;
    // A window 800 wide with a port of 0.25..0.75 gives 200..600 in device units.
    set_view_port_dc({width * min.x, height * min.y, width * max.x, height * max.y});
}

void qvCamera::view_port_dc(const giBox2& box) {
    if (box.coincident(the_device.port_dc, tolerance))
        return;
    const double width = the_device.window.width(), height = the_device.window.height();
    // Only the fractions are clipped to 0..1; the device box is stored as given. In a window 800
    // wide, a box of -80..880 is kept, but its fractions become 0..1, and a later window_size
    // starts from those.
    the_device.port = {std::max(0.0, box.min.x / width), std::max(0.0, box.min.y / height),
                       std::min(1.0, box.max.x / width), std::min(1.0, box.max.y / height)};
    set_view_port_dc(box);
}

void qvCamera::set_view_port_dc(const giBox2& port) {
    if (same_aspect_ratio()) {
        // calc_view_window stores the port itself, so this branch doesn't.
        if (calc_view_window(the_mapping.window, port))
            calc_mapping();
    } else {
        // Compared before the old port is overwritten. Without a fixed aspect ratio, a resize
        // between two usable ports leaves the mapping alone.
        const bool waited = degenerate(the_device.port_dc) && !degenerate(port);
        the_device.port_dc = port;
        if (waited)
            calc_mapping();
    }
    calc_dc_mapping();
}

/// Stores the window and the viewport, and widens the window in its short direction until it has
/// the viewport's shape. A new viewport for the same window keeps the scale instead. Returns
/// whether the mapping must be recomputed.
///
/// A minimised window has no scale: the view waits unchanged until it comes back, and then catches
/// up on whatever was set meanwhile.
int qvCamera::calc_view_window(const giBox2& window, const giBox2& dc_viewport) {
    const bool was_degenerate = degenerate(the_device.port_dc);
    const bool is_degenerate = degenerate(dc_viewport);
    // set_view_port_dc passes the stored window itself, so a pure resize takes this branch.
    if (window.coincident(the_mapping.window, tolerance)) {
        if (dc_viewport.coincident(the_device.port_dc, tolerance))
            return 0;
        if (!was_degenerate && !is_degenerate) {
            // Read before the new port is stored, so that it is the scale of the old one.
            const double kept = scale();
            the_device.port_dc = dc_viewport;
            size_window_for(kept);
            return 1;
        }
    }
    the_mapping.window = window;
    the_device.port_dc = dc_viewport;
    if (is_degenerate)
        return 0;

    giBox2& fitted = the_mapping.window;
    // Compares the two shapes without dividing. A 4 by 2 window in a 100 by 100 port gives 400 -
    // 200 = 200, so the width is kept and the height grows to 4 about its centre.
    const double excess_width =
        fitted.width() * dc_viewport.height() - fitted.height() * dc_viewport.width();
    if (std::abs(excess_width) < 1e-15)
        return was_degenerate;
    const int kept = excess_width > 0 ? giAxisX : giAxisY, widened = 1 - kept;
    const double centre = fitted.centre()[widened];
    const double half =
        fitted.extent(kept) / dc_viewport.extent(kept) * dc_viewport.extent(widened) / 2;
    fitted.min[widened] = centre - half;
    fitted.max[widened] = centre + half;
    return 1;
}

void qvCamera::calc_dc_mapping() {
    const giBox2& port = the_device.port_dc;
    if (!degenerate(port)) {
        // Applied from the right: shift -1..1 to 0..2, scale by half the port, then move to its
        // corner. For a port of 200..600, NPC 0.5 becomes 1.5 * 200 + 200 = 500. Depth changes
        // sign. A degenerate port keeps the previous matrix, as a zero scale has no inverse.
        the_npc2dc = giXform3(giXformTranslate, port.min.x, port.min.y, 0) *
                     giXform3(giXformScale, port.width() / 2, port.height() / 2, -1) *
                     giXform3(giXformTranslate, 1, 1, 0);
    }
    npc2dc_altered();
}

void qvCamera::view_dc(giBox2 box, qvResetViewType type) {
    // Set first, because the cases below read the viewport back.
    view_port_dc(box);
    switch (type) {
    case qvVIEW_AS_DC:
        return view_window(view_port_dc());
    case qvVIEW_AS_NPC:
        return view_window(view_port());
    case qvVIEW_AS_ZEROED_DC:
        return view_window({0, 0, view_port_dc_width(), view_port_dc_height()});
    case qvVIEW_AS_ZEROED_NPC:
        return view_window({0, 0, view_port_width(), view_port_height()});
    }
}

void qvCamera::view_npc(giBox2 box, qvResetViewType type) {
    // Written as a negation, the test also turns away a NaN size.
    if (!(view_port_width() > tolerance && view_port_height() > tolerance))
        return;
    giBox2 in_pixels;
    equivalence(view_port(), box, view_port_dc(), in_pixels);
    view_dc(in_pixels, type);
}

void qvCamera::view_sub_npc(giBox2 box, qvResetViewType type) {
    giBox2 in_window;
    equivalence({0, 0, 1, 1}, box, view_port(), in_window);
    view_npc(in_window, type);
}

void qvCamera::resize(giBox2& box) {
    for (giPoint2* corner : {&box.min, &box.max})
        *corner = {std::trunc(corner->x + 0.5), std::trunc(corner->y + 0.5)};
}
