// OpenGL markers and annotation text: glyphs of the built-in bitmap fonts drawn with glBitmap at
// the raster position of each point, so that they keep their size in pixels whatever the view.
// Dots, squares and markers too small for a glyph are GL points.

#include <qvs/driver/opengl/gl_driver.h>

#include <qvs/element/marker_attributes.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/text_primitives.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/utility/saturate.h>

#include "driver/opengl/float_pages.h"
#include "driver/opengl/gl_vertex_run.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace {

/// An annotation offset whose every component is at most this is none.
constexpr double smallest_offset = 1e-5;

/// Markers smaller than this, in pixels, are points; circles need twice as much.
constexpr double smallest_glyph = 3.0;
constexpr double smallest_circle_glyph = 6.0;

void send_rgb(const gsColour& colour) {
    glColor3d(colour.red(), colour.green(), colour.blue());
}

} // namespace

// Each font's height is stored with its index, so that a font can still be found by size after the
// sorting. The loop leaves the last font's metrics in the_hm_font_info, and the changed flag makes
// start_markers replace them before the first marker.
void qvGLDriver::set_up_bitmap_fonts() {
    the_text_font_defs = std::make_unique<gsOGLFontDefs>(qvOGL_FONT_TYPE_TEXT);
    the_text_font_defs->select_font(0);
    the_marker_font_defs = std::make_unique<gsOGLFontDefs>(qvOGL_FONT_TYPE_MARKERS);
    const int fonts = the_marker_font_defs->num_fonts();
    int ok = 0;
    the_marker_scale_list = std::make_unique<gsSortableMarkerScaleList>(fonts, ok);
    for (int i = 0; i < fonts; ++i) {
        the_marker_font_defs->get_font_info(i, the_hm_font_info);
        the_marker_scale_list->add_element(the_hm_font_info.height, i);
    }
    the_marker_scale_list->sort();
    the_hm_font_index = 0;
    the_hm_scale_changed = 1;
}

void qvGLDriver::marker_type(const qvMarkerType& type) {
    qvDriver::marker_type(type);
}

void qvGLDriver::marker_scale(const qvMarkerScale& scale) {
    // Compared before the base class call, which is given the new scale; a scale set again
    // unchanged costs no new font search.
    if (scale.scale() != the_m_scale || scale.units() != the_m_scale_units)
        the_hm_scale_changed = 1;
    qvDriver::marker_scale(scale);
}

// Must come before the raster positions it serves, since GL fixes the raster colour when the
// position is set. A font is looked for only when the scale has changed, and an index out of range
// falls back to font 0.
void qvGLDriver::start_markers(double size_in_pixels) {
    install_fixed_pipe();
    if (the_hm_scale_changed) {
        int index = the_marker_scale_list->best_scale(ut_saturate(size_in_pixels));
        if (index < 0 || index >= the_marker_scale_list->count())
            index = 0;
        the_hm_font_index = index;
        the_marker_font_defs->select_font(index);
        the_marker_font_defs->get_font_info(the_hm_font_info);
        the_hm_scale_changed = 0;
    }
    turn_gl_lighting_off();
    if (!the_mono_output && !the_white_background && !in_xor_mode)
        send_rgb(the_m_colour);
    else
        set_colour(the_m_colour);
}

void qvGLDriver::end_markers() {
    if (!the_mono_output && !the_white_background)
        send_rgb(the_line_colour);
}

// Each threshold belongs to the glyph side: a circle of 6 pixels is a glyph and one of 5.9 a
// point, while other types turn to glyphs at 3. Dots and squares are points at any size.
bool qvGLDriver::bitmap_markers(double size_in_pixels) const {
    if (the_m_type == qvMARKER_DOT || the_m_type == qvMARKER_SQUARE)
        return false;
    if (the_m_type == qvMARKER_CIRCLE)
        return size_in_pixels >= smallest_circle_glyph;
    return size_in_pixels >= smallest_glyph;
}

// vertex(i, true) must set the raster position of point i, and vertex(i, false) must send it as a
// GL vertex; the caller supplies both, so one body serves float pages and giPoint3 arrays. Colour
// and font are expected from start_markers.
template <class Vertex>
void qvGLDriver::draw_hardware_markers(int n, const Vertex& vertex, bool glyphs_allowed) {
    // glPointSize refuses sizes of 0 or less, hence the floor of 0.1.
    const double size = std::max(marker_scale_in_pixels(), 0.1);
    if (glyphs_allowed && bitmap_markers(size)) {
        const unsigned char* const glyph = the_marker_font_defs->get_character(char(the_m_type));
        const gsOGLFontInfo& f = the_hm_font_info;
        for (int i = 0; i < n; ++i) {
            // glBitmap moves the raster position on, so each glyph needs a new one. If the point
            // is clipped, GL marks the position invalid and the whole glyph is left out.
            vertex(i, true);
            glBitmap(f.width, f.height, f.xorig, f.yorig, f.xmove, f.ymove, glyph);
        }
        return;
    }
    glPointSize(float(the_m_type == qvMARKER_DOT ? 1.0 : size));
    qvOGLVertexRun::begin(GL_POINTS, the_pick_mode != qvPICK_OFF);
    for (int i = 0; i < n; ++i)
        vertex(i, false);
    qvOGLVertexRun::end();
}

void qvGLDriver::polymark3(const qvFloatPolymark3& polymark) {
    install_fixed_pipe();
    if (the_m_precision == qvSOFTWARE_MARKER_PRECISION) {
        qvDriver::polymark3(polymark);
        return;
    }
    const int n = polymark.num_points();
    if (skip_line_drawing() || n < 1)
        return;
    // Started and ended once around all pages, so the pages share one font and colour.
    start_markers(std::max(marker_scale_in_pixels(), 0.1));
    // The points of a float primitive go page by page, each page's points side by side.
    for_each_float_page(polymark, [&](std::span<const giFloatArray3> page) {
        draw_hardware_markers(
            int(page.size()),
            [&](int i, bool raster) {
                if (raster)
                    glRasterPos3fv(page[std::size_t(i)].data());
                else
                    qvOGLVertexRun::vertex(page[std::size_t(i)][0], page[std::size_t(i)][1],
                                           page[std::size_t(i)][2]);
            },
            true);
    });
    end_markers();
}

void qvGLDriver::polymark3_page(qvDataPageId page, const giPoint3* points, int n) {
    if (the_m_precision == qvSOFTWARE_MARKER_PRECISION) {
        qvDriver::polymark3_page(page, points, n);
        return;
    }
    if (skip_line_drawing())
        return;
    // Pages between the first and the last rely on the state set here, so a run must open with its
    // first page and close with its last.
    if (page == qvFIRST_PAGE || page == qvONLY_PAGE)
        start_markers(std::max(marker_scale_in_pixels(), 0.1));
    // Glyphs are allowed only with picking off; in a pick even large markers go as points.
    draw_hardware_markers(
        n,
        [&](int i, bool raster) {
            const giPoint3& p = points[i];
            if (raster)
                glRasterPos3d(p.x, p.y, p.z);
            else
                qvOGLVertexRun::vertex(p.x, p.y, p.z);
        },
        the_pick_mode == qvPICK_OFF);
    if (page == qvLAST_PAGE || page == qvONLY_PAGE)
        end_markers();
}

void qvGLDriver::markers3d(const qvMarkers& markers) {
    if (markers.num_points() >= 1)
        polymark3_page(qvONLY_PAGE, &markers.point(0), markers.num_points());
}

void qvGLDriver::annotation_text3d(const qvAnnotationText& text) {
    turn_gl_lighting_off();
    // Only string precision, or having no font, leads to the built-in glyphs.
    if (the_font && the_precision != qvSTRING_PRECISION) {
        qvDriver::annotation_text3d(text);
        return;
    }
    if (skip_line_drawing())
        return;

    giPoint3 anchor = text.reference_point();
    const giPoint3& offset = text.offset();
    const bool moved = !text.no_offset() && (std::abs(offset.x) > smallest_offset ||
                                             std::abs(offset.y) > smallest_offset ||
                                             std::abs(offset.z) > smallest_offset);
    if (moved) {
        // The offset is a part of the NPC square, whose side is 2.
        const giXform3& model2npc = get_model2npc();
        // An offset of 0.25 adds 0.5, a quarter of the side. The sum is formed in NPC and then
        // taken back through the inverse, because glRasterPos3d below takes model coordinates.
        const giPoint3 q = model2npc * anchor + 2.0 * giVector3(offset.x, offset.y, offset.z);
        int ok = 0;
        anchor = giXform3(giXformInverse, model2npc, ok) * q;
        // The leader goes first, in the line colour, so that the text colour is the one that the
        // raster position takes.
        if (the_a_style == qvA_TEXT_CONNECTED) {
            // Kept between calls, so both points are written every time.
            static csPolyline3 leader(2, 1);
            leader.set_point(0, text.reference_point());
            leader.set_point(1, anchor);
            polyline(leader);
        }
    }
    install_fixed_pipe();
    if (!the_mono_output && !the_white_background && !in_xor_mode)
        send_rgb(the_text_colour);
    else
        set_colour(the_text_colour);
    glRasterPos3d(anchor.x, anchor.y, anchor.z);

    if (const char* characters = text.text())
        for (int i = 0; i < text.length(); ++i)
            the_text_font_defs->draw_character(characters[i]);

    // The glyphs keep the raster colour already taken, so this affects only what is drawn later.
    if (!the_mono_output && !the_white_background)
        send_rgb(the_line_colour);
}
