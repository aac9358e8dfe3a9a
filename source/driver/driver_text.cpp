// Software text. A string is laid out by the font's iterator in text units and drawn glyph by
// glyph through local frames on the modelling stack: the text's own frame once, then the glyph
// scaling, then one translation for each character by the pen's movement. Glyphs reach the device
// as polylines through the driver's own line operations, or as bitmaps that the glyphs keep.

#include <qvs/driver/driver.h>

#include <qvs/element/curve_primitives.h>
#include <qvs/element/text_attributes.h>
#include <qvs/element/text_primitives.h>
#include <qvs/font/character.h>
#include <qvs/font/font_base.h>
#include <qvs/font/font_base_iterator.h>
#include <qvs/platform/curve/wbx_nurb_curve.h>
#include <qvs/platform/geometry/angle.h>
#include <qvs/render/camera.h>
#include <qvs/render/renderer.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace {

/// Heights, viewports and windows at or below this are degenerate.
constexpr double smallest_extent = 1e-5;
/// An annotation offset component at or below this is none.
constexpr double smallest_offset = 1e-5;

bool is_upright(const giVector2& up) {
    return std::abs(up.x) < 1e-15 && std::abs(up.y - 1) < 1e-15;
}

/// Whether an up vector lies along an axis, so that a bitmap turned by whole quarters can follow
/// it.
bool is_along_an_axis(const giVector2& up) {
    return (std::abs(up.x) < 1e-15 && std::abs(std::abs(up.y) - 1) < 1e-15) ||
           (std::abs(up.y) < 1e-15 && std::abs(std::abs(up.x) - 1) < 1e-15);
}

/// The turn that takes local y onto the up vector, and local x onto (uy, -ux), for a unit vector.
giXform3 up_rotation(const giVector2& up) {
    return giXform3(giMatrix4({up.y, up.x, 0, 0, -up.x, up.y, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
                    giKindGeneral);
}

/// A diagonal scaling followed by a translation.
giXform3 scaled_and_moved(double sx, double sy, double tx, double ty) {
    return giXform3(giMatrix4({sx, 0, 0, tx, 0, sy, 0, ty, 0, 0, 1, 0, 0, 0, 0, 1}), giKindGeneral);
}

/// The frame whose columns are the three vectors, placed at the point.
giXform3 frame_of_columns(const giPoint3& at, const giVector3& x, const giVector3& y,
                          const giVector3& z) {
    return giXform3(
        giMatrix4({x.x, y.x, z.x, at.x, x.y, y.y, z.y, at.y, x.z, y.z, z.z, at.z, 0, 0, 0, 1}),
        giKindGeneral);
}

/// The signed turn from the up vector to (0, 1), in tenths of a degree, truncated.
int tenths_from_upright(const giVector2& up, double sign) {
    const double degrees = up.signed_angle(giVector2(0, 1)).angle(giAngleDegrees);
    return static_cast<int>(std::trunc(sign * 10.0 * degrees));
}

/// A length in pixels of at least 1, from a length of view coordinates.
int pixel_height(const qvCamera& camera, const giVector3& in_view) {
    const double pixels = camera.transform(in_view, qvVIEW, qvDC).length();
    return pixels >= 1 && pixels < INT_MAX ? static_cast<int>(pixels) : pixels >= 1 ? INT_MAX : 1;
}

} // namespace

qvDriver::ScopedCharacterLines::ScopedCharacterLines(qvDriver& driver, const gsColour& colour,
                                                     double width)
    : the_driver(driver), the_colour(driver.the_line_colour), the_style(driver.the_line_style),
      the_width(driver.the_line_width) {
    driver.line_style(qvSOLID_LINE);
    driver.line_colour(colour);
    driver.line_width(width);
}

qvDriver::ScopedCharacterLines::~ScopedCharacterLines() {
    the_driver.line_colour(the_colour);
    the_driver.line_style(the_style);
    the_driver.line_width(the_width);
}

qvDriver::ScopedLocalFrame::ScopedLocalFrame(qvDriver& driver, bool preserve)
    : the_driver(driver), the_preserve(preserve) {
    if (preserve)
        driver.preserve_model2npc_etc();
    driver.push_modelling_stack();
}

qvDriver::ScopedLocalFrame::~ScopedLocalFrame() {
    the_driver.pop_modelling_stack();
    if (the_preserve)
        the_driver.restore_model2npc_etc();
}

double qvDriver::renderer_height() const {
    return the_renderer ? the_renderer->height() : npy_ren;
}

double qvDriver::height_in_world(double height, qvACharHeightUnits units) const {
    if (units == qvA_CHAR_HEIGHT_UNITS_WORLD)
        return height;
    const double r = renderer_height();
    double npc = 0;
    switch (units) {
    case qvA_CHAR_HEIGHT_UNITS_NPC:
        npc = height;
        break;
    case qvA_CHAR_HEIGHT_UNITS_MM:
        npc = r > smallest_extent ? pixels_per_mm() * height / r : 0;
        break;
    case qvA_CHAR_HEIGHT_UNITS_PIXELS:
        npc = r > smallest_extent ? height / r : 0;
        break;
    default:
        return 0.0;
    }
    // An undefined viewport or window has the largest double as its height.
    const double port = the_camera->view_port_height();
    const double part = port > smallest_extent ? npc / port : 0;
    return the_camera->view_window_height() * part;
}

giXform3 qvDriver::screen_aligned_frame(const giPoint3& at) const {
    const giXform3& m = get_model2view();
    const giVector3 r0 = m.row(0), r1 = m.row(1), r2 = m.row(2);
    const auto unit_length = [](const giVector3& r) {
        return std::abs(dot(r, r) - 1) <= smallest_extent;
    };
    // Only a proper rotation may be inverted by transposing: rows of unit length that are not
    // also perpendicular and right-handed would leave what faces the viewer mirrored or sheared.
    const bool rotation = unit_length(r0) && unit_length(r1) && unit_length(r2) &&
                          std::abs(dot(r0, r1)) <= smallest_extent &&
                          std::abs(dot(r0, r2)) <= smallest_extent &&
                          std::abs(dot(r1, r2)) <= smallest_extent && dot(cross(r0, r1), r2) > 0;
    if (rotation) {
        // The transpose has the rows for columns.
        const giVector3 u1 = r1.unit(), u2 = r2.unit(), u0 = cross(u1, u2).unit();
        return frame_of_columns(at, u0, u1, u2);
    }
    // A singular transform has no inverse; the identity that stands in for it is drawn with.
    int ok = 0;
    const giXform3 inverse(giXformInverse, m, ok);
    return frame_of_columns(at, inverse.column(0), inverse.column(1), inverse.column(2));
}

giPoint2 qvDriver::text_start(qvTextPathType path, const giBox2& box, double bottom,
                              const giPoint2& pen) {
    switch (path) {
    case qvPATH_LEFT:
        return {box.max.x + pen.x, box.min.y - bottom + pen.y};
    case qvPATH_DOWN:
        return {box.min.x + pen.x, box.max.y - bottom + pen.y};
    default:
        return {box.min.x, box.min.y - bottom};
    }
}

void qvDriver::text2d(const qvText2D& text) {
    if (!the_font)
        return;
    const ScopedLocalFrame frame(*this, false);
    const int scaling = model2npc_is_scaling_matrix();
    const int rotation = scaling ? 0 : model2npc_is_flat_rotation_matrix();
    const double sy = the_height / the_font->height();
    giXform3 glyph = scaled_and_moved(sy * the_expansion, sy, 0, 0);
    const giPoint2& at = text.text_point();
    set_modelling(giXform3(giXformTranslate, at.x, at.y, 0), qvXFORM_PRE_CONCATENATE);
    if (!the_upvector_is_default && !(the_upvector.x == 0 && the_upvector.y == 0))
        set_modelling(up_rotation(the_upvector), qvXFORM_PRE_CONCATENATE);
    draw_text(text.text(), text.length(), glyph, scaling, rotation);
}

void qvDriver::text3d(const qvText& text) {
    if (!the_font)
        return;
    const ScopedLocalFrame frame(*this, false);
    const int scaling = model2npc_is_scaling_matrix();
    const double sy = the_height / the_font->height();
    giXform3 glyph = scaled_and_moved(sy * the_expansion, sy, 0, 0);
    const giVector3 x_axis(1, 0, 0), y_axis(0, 1, 0), zero(0, 0, 0);
    giVector3 e1 = text.vector_one(), e2 = text.vector_two();
    if (e1 == x_axis && e2 == y_axis) {
        set_modelling(giXform3(giXformTranslate, text.text_point().vector()),
                      qvXFORM_PRE_CONCATENATE);
    } else {
        if (e1 - e2 == zero || e1 + e2 == zero || e1 == zero || e2 == zero) {
            e1 = x_axis;
            e2 = y_axis;
        }
        // Not normalised: the lengths of the vectors stretch the text.
        const giVector3 z = cross(e1, e2), y = cross(z, e1);
        set_modelling(frame_of_columns(text.text_point(), e1, y, z), qvXFORM_PRE_CONCATENATE);
    }
    if (!the_upvector_is_default && !(the_upvector.x == 0 && the_upvector.y == 0))
        set_modelling(up_rotation(the_upvector), qvXFORM_PRE_CONCATENATE);
    draw_text(text.text(), text.length(), glyph, scaling, 0);
}

void qvDriver::draw_text(const char* text, int length, giXform3& glyph, int scaling, int rotation) {
    const qvFontBase& font = *the_font;
    const double sg = the_height / font.height();
    // A zero height or expansion has no frame to draw in.
    if (!(sg != 0 && the_expansion != 0 && std::isfinite(sg * the_expansion)))
        return;

    bool use_bitmaps = the_has_bitmap_rendering_flag &&
                       the_draw_quality.text_rendering_style() == qvTEXT_RENDERING_USE_BITMAPS &&
                       !picking && (scaling || rotation);
    int ph = 1;
    if (use_bitmaps) {
        ph = pixel_height(*the_camera, get_model2view() * giVector3(the_height, 0, 0));
        if (the_max_bitmap_height > 0 && ph > the_max_bitmap_height_pixels &&
            the_driver_type != qvGDI_DRIVER)
            use_bitmaps = false;
    }
    const int rt = use_bitmaps ? rotation - tenths_from_upright(the_upvector, 1) : 0;

    const ScopedCharacterLines lines(*this, the_text_colour, the_char_line_width);
    const double expansion = std::abs(the_expansion), height = std::abs(the_height);
    const giBox2 box = font.text_extent(text, length, expansion, the_spacing, height, the_path,
                                        the_h_alignment, the_v_alignment, nullptr);
    qvFontBaseIterator it(font, text, length, expansion, the_spacing, height, the_path,
                          the_kerning);
    if (!++it)
        return;
    const giPoint2 start =
        text_start(the_path, box, font.bottom() * sg, {it.x_offset(), it.y_offset()});
    // From modelling units, in which the tolerance comes, to the font's units, by the larger of
    // the glyphs' two scales, so that neither direction is coarser than asked.
    const double tc =
        std::abs(text_curve_tolerance() / (std::max(std::abs(the_expansion), 1.0) * sg));
    const bool curves =
        the_draw_quality.text_rendering_outline_style() == qvTEXT_RENDERING_OUTLINE_CURVE;

    double gx = 1, gy = 1, sx = glyph(0, 0), sy = glyph(1, 1), previous_centre = 0;
    giPoint2 move = start;
    for (int i = 0;; ++i) {
        if (i > 0)
            move = {it.x_diff(), it.y_diff()};
        if (i == 1) {
            // Later characters move in the scaled frame of the first.
            gx = sx;
            gy = sy;
            sx = sy = 1;
        }
        const int code = it();
        const double centre = it.centre_offset();
        glyph = scaled_and_moved(sx, sy, (move.x + centre - previous_centre) / gx, move.y / gy);
        set_modelling(glyph, qvXFORM_PRE_CONCATENATE);
        previous_centre = centre;

        if (qvCharacter* const character = font.character(code)) {
            if (!(use_bitmaps && draw_kept_bitmap(*character, code, ph, rt))) {
                // Curved parts are drawn at the curve tolerance, and hatched at it too.
                const double drawn_at = curves && the_number_hatches > 0 ? curve_tolerance() : tc;
                if (curves)
                    draw_outline_parts(character, tc);
                else
                    draw_glyph_outline(*character, tc);
                // Drawn as polylines, the glyph's outline was taken already.
                const bool taken = !curves || character->num_contours() == 0;
                draw_glyph_hatches(*character, font, drawn_at, taken);
            }
        }
        if (!++it)
            break;
    }
}

bool qvDriver::draw_kept_bitmap(qvCharacter& character, int code, int ph, int rotation) {
    int letter = 0, width = 0, rows = 0, x_origin = 0, y_origin = 0, nbytes = 0;
    int kept_height = 0;
    const char* bits = nullptr;
    bool fresh = false;
    if (rotation == 0 && character.has_bitmap(kept_height) && kept_height == ph) {
        bits = character.bitmap()->bitmap(letter, width, rows, x_origin, y_origin, nbytes);
    } else if (the_font) {
        // Only a TrueType face rendered by the device gives bitmaps.
        bits = the_font->bitmap(the_renderer, code, ph, width, rows, x_origin, y_origin, nbytes,
                                rotation);
        fresh = true;
    }
    if (!bits)
        return false;
    raster_position(giORIGIN);
    bitmap(width, rows, -x_origin, y_origin, 0.0, 0.0, bits, code, ph, rotation);
    if (fresh && rotation == 0 &&
        the_draw_quality.text_rendering_bitmap_caching() == qvTEXT_RENDERING_CACHE_BITMAPS_ON)
        character.cache_bitmap(ph, width, rows, x_origin, y_origin, bits, nbytes);
    return true;
}

void qvDriver::draw_glyph_outline(qvCharacter& character, double tolerance) {
    const qvMultiline* const outline =
        character.outline(the_draw_quality.regenerate_curve(), tolerance,
                          the_text_curve_approx->max_lines_per_char());
    if (!outline)
        return;
    for (int i = 0; i < outline->size(); ++i)
        polyline((*outline)[i]);
}

void qvDriver::draw_glyph_hatches(qvCharacter& character, const qvFontBase& font, double tolerance,
                                  bool outline_taken) {
    if (the_number_hatches <= 0)
        return;
    // The hatches are cut from the glyph's outline at the tolerance it is drawn at; a second
    // request would tell the glyph that its hatches still fit.
    if (!outline_taken)
        character.outline(the_draw_quality.regenerate_curve(), tolerance,
                          the_text_curve_approx->max_lines_per_char());
    if (const qvHatchLines* const hatches =
            character.hatches(the_number_hatches, font.max_char_width()))
        draw_lines(hatches->hatches());
}

void qvDriver::draw_outline_parts(qvCharacter* character, double tolerance) {
    if (character->num_contours() == 0)
        return draw_glyph_outline(*character, tolerance);
    for (int c = 0; c < character->num_contours(); ++c) {
        const qvContour& contour = character->contour(c);
        for (int s = 0; s < contour.num_segments(); ++s) {
            const qvContourSegment& segment = contour.contour_segment(s);
            if (segment.type() == qvCT_LINE) {
                polyline(*segment.polyline());
            } else if (segment.type() == qvCT_QSPLINE || segment.type() == qvCT_BEZIER) {
                // Curved segments go through the curve operation as kernel Bezier curves.
                const csBezCurve3& bezier = *segment.bezier();
                const qvCurve piece(
                    wbxCurvePtr3(new wbxBezCurve3(bezier.degree(), bezier.points().data())));
                curve(piece);
            }
        }
    }
}

void qvDriver::annotation_text3d(const qvAnnotationText& text) {
    const double hw = height_in_world(the_a_height, the_a_height_units);
    if (!(hw > 0) || !text.text() || !the_font)
        return;
    const qvFontBase& font = *the_font;
    const giXform3 facing = screen_aligned_frame(text.reference_point());
    const ScopedLocalFrame frame(*this, true);
    set_modelling(facing, qvXFORM_PRE_CONCATENATE);

    const giPoint3& offset = text.offset();
    if (!text.no_offset() &&
        (std::abs(offset.x) > smallest_offset || std::abs(offset.y) > smallest_offset ||
         std::abs(offset.z) > smallest_offset)) {
        // x goes with the window's height and y with its width, as callers' offsets expect.
        const giVector3 move(offset.x * the_camera->view_window_height() / 2,
                             offset.y * the_camera->view_window_width() / 2,
                             std::abs(offset.z) > smallest_offset
                                 ? the_camera->transform(giVector3(0, 0, offset.z), qvNPC, qvVIEW).z
                                 : 0.0);
        if (the_a_style == qvA_TEXT_CONNECTED) {
            static csPolyline3 leader(2, 1);
            leader.set_point(0, giORIGIN);
            leader.set_point(1, giPoint3(move.x, move.y, move.z));
            polyline(leader);
        }
        set_modelling(giXform3(giXformTranslate, move), qvXFORM_PRE_CONCATENATE);
    }

    const ScopedCharacterLines lines(*this, the_text_colour, the_char_line_width);
    const giVector2 up = the_a_upvector;
    if (!is_upright(up) && !(up.x == 0 && up.y == 0))
        set_modelling(up_rotation(up.unit()), qvXFORM_PRE_CONCATENATE);
    const double s = hw / font.height(), sx = s * the_expansion;
    // A zero expansion has no frame to draw in.
    if (!(sx != 0 && std::isfinite(sx)))
        return;
    set_modelling(giXform3(giXformScale, sx, s, 1), qvXFORM_PRE_CONCATENATE);

    const double expansion = std::abs(the_expansion);
    const giBox2 box = font.text_extent(text.text(), text.length(), expansion, the_spacing, hw,
                                        the_a_path, the_a_h_alignment, the_a_v_alignment, nullptr);
    qvFontBaseIterator it(font, text.text(), text.length(), expansion, the_spacing, hw, the_a_path,
                          the_kerning);
    if (!++it)
        return;
    const giPoint2 start =
        text_start(the_a_path, box, font.bottom() * s, {it.x_offset(), it.y_offset()});
    // Taken with the glyph scaling on the stack, the tolerance is already in the font's units.
    const double tc = std::abs(text_curve_tolerance());

    bool use_bitmaps = the_has_bitmap_rendering_flag && !picking && is_along_an_axis(up);
    int ph = 1;
    if (use_bitmaps) {
        ph = pixel_height(*the_camera, giVector3(hw, 0, 0));
        if (the_max_bitmap_height > 0 && ph > the_max_bitmap_height_pixels)
            use_bitmaps = false;
    }
    const int rt = use_bitmaps ? tenths_from_upright(up, -1) : 0;

    double previous_centre = 0;
    giPoint2 move = start;
    for (int i = 0;; ++i) {
        if (i > 0)
            move = {it.x_diff(), it.y_diff()};
        const int code = it();
        const double centre = it.centre_offset();
        set_modelling(
            giXform3(giXformTranslate, (move.x + centre - previous_centre) / sx, move.y / s, 0),
            qvXFORM_PRE_CONCATENATE);
        previous_centre = centre;
        if (qvCharacter* const character = font.character(code)) {
            if (!(use_bitmaps && draw_kept_bitmap(*character, code, ph, rt))) {
                draw_glyph_outline(*character, tc);
                draw_glyph_hatches(*character, font, tc, true);
            }
        }
        if (!++it)
            break;
    }
}
