// Software markers: each is the glyph of the marker type in the marker font, drawn from its
// outline in a frame that faces the viewer. All the markers of a call share one frame, which
// moves from point to point by small translations.

#include <qvs/driver/driver.h>

#include <qvs/base/error.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/text_attributes.h>
#include <qvs/element/text_primitives.h>
#include <qvs/font/character.h>
#include <qvs/font/font_base.h>
#include <qvs/render/camera.h>

#include <cfloat>
#include <cmath>

namespace {

/// Markers are drawn with this line width, whatever the line width in force.
constexpr double marker_line_width = 0.1;

} // namespace

double qvDriver::marker_scale_in_pixels() const {
    const double s = the_m_scale, r = renderer_height();
    switch (the_m_scale_units) {
    case qvA_CHAR_HEIGHT_UNITS_NPC:
        return r * s;
    case qvA_CHAR_HEIGHT_UNITS_MM:
        return s * pixels_per_mm();
    case qvA_CHAR_HEIGHT_UNITS_PIXELS:
        return s;
    case qvA_CHAR_HEIGHT_UNITS_WORLD: {
        // An undefined window or viewport has the largest double as its height.
        const double window = the_camera->view_window_height();
        const double part = window == DBL_MAX || window > 1e-5 ? s / window : 1.0;
        return r * the_camera->view_port_height() * part;
    }
    default:
        return 0.0;
    }
}

void qvDriver::polymark3(const qvFloatPolymark3& polymark) {
    polyprim3(polymark);
}

void qvDriver::polymark3(const qvPolymark3& polymark) {
    send_point_pages(polymark, &qvDriver::polymark3_page);
}

void qvDriver::markers3d(const qvMarkers& markers) {
    draw_markers([&](int i) { return markers.read(i); }, markers.num_points());
}

void qvDriver::polymark3_page(qvDataPageId, const giPoint3* points, int n) {
    draw_markers([&](int i) { return points[i]; }, n);
}

std::optional<qvDriver::MarkerShape> qvDriver::marker_shape() const {
    if (the_m_precision == qvHARDWARE_MARKER_PRECISION) {
        qvSerr(qvERR_HARDWARE_MARKERS_UNSUPPORTED);
        return std::nullopt;
    }
    if (!the_m_font) {
        qvSerr(qvERR_NO_SOFTWARE_MARKER_FONT);
        return std::nullopt;
    }
    const double mw = height_in_world(the_m_scale, the_m_scale_units);
    if (!(mw > 0))
        return std::nullopt;
    const qvMarkerFont& font = *the_m_font;
    const double fm = font.height();

    // The cell of the one symbol, centred on the local origin. The dot's code would end its
    // string at once and measure as nothing, so its cell is centred by its glyph's width.
    const char code[2] = {static_cast<char>(the_m_type & 0xff), 0};
    giBox2 cell = font.text_extent(code, 1, 1.0, 0.0, mw, qvPATH_RIGHT, qvH_ALIGN_CENTRE,
                                   qvV_ALIGN_HALF, nullptr);
    if (code[0] == 0)
        cell.min.x = -font.char_width(0) * mw / fm / 2;
    return MarkerShape{font.character(the_m_type), cell, mw / fm,
                       std::abs(text_curve_tolerance() / (the_m_scale / fm))};
}

template <class Points>
void qvDriver::draw_markers(const Points& point, int n) {
    std::optional<MarkerShape> found;
    const MarkerShape* shape = the_batch_marker_shape;
    if (!shape) {
        found = marker_shape();
        if (!found)
            return;
        shape = &*found;
    }
    if (n <= 0)
        return;
    const giXform3 facing = screen_aligned_frame(point(0));
    const ScopedLocalFrame frame(*this, true);
    const ScopedCharacterLines lines(*this, the_m_colour, marker_line_width);

    const double k = shape->scale;
    const giXform3 scaling(
        giMatrix4({k, 0, 0, shape->cell.min.x, 0, k, 0, shape->cell.min.y, 0, 0, 1, 0, 0, 0, 0, 1}),
        giKindGeneral);
    const giXform3 placed = facing * scaling;
    set_modelling(placed, qvXFORM_PRE_CONCATENATE);
    const giXform3 inverse = placed.inverse();

    qvCharacter* const character = shape->character;
    for (int i = 0; i < n; ++i) {
        // The frame's origin moves onto the next point: the move, a vector, in local units.
        if (i > 0)
            set_modelling(giXform3(giXformTranslate, inverse * (point(i) - point(i - 1))),
                          qvXFORM_PRE_CONCATENATE);
        if (character) {
            draw_glyph_outline(*character, shape->tolerance);
            draw_glyph_hatches(*character, *the_m_font, shape->tolerance, true);
        }
    }
}
