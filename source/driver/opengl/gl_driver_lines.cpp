// OpenGL lines: strips and lists of GL lines in the line colour, width and stipple, with lighting
// off. The stipples are display lists that the driver builds when it is made, one per style.

#include <qvs/driver/opengl/gl_driver.h>

#include <qvs/driver/opengl/gl_utils.h>
#include <qvs/element/line.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/curve/wbx_polyline.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view.h>

#include "driver/opengl/float_pages.h"
#include "driver/opengl/gl_vertex_run.h"

#include <GL/glew.h>

#include <algorithm>
#include <span>

namespace {

void send_vertices(std::span<const giPoint3> points) {
    for (const giPoint3& p : points)
        qvOGLVertexRun::vertex(p.x, p.y, p.z);
}

/// The colour that GL holds is the line colour only when it is that colour exactly.
bool same_colour(const gsColour& a, const gsColour& b) {
    // Two colours with equal red, green and blue still differ here when their type or index
    // differs, and the line colour is then sent again.
    return a.type() == b.type() && a.index() == b.index() && a.red() == b.red() &&
           a.green() == b.green() && a.blue() == b.blue();
}

} // namespace

const qvClipPlanes* qvGLDriver::clip_planes() const {
    return the_clip_planes;
}

// Nonzero means that the caller must send nothing. Outside the second pick pass, lines are dropped
// in the transparent phase alone, and even there they are drawn when clip planes exist and their
// clip_wireframe() is 0.
int qvGLDriver::skip_line_drawing() const {
    if (the_pick_mode == qvPICK_SECOND_TIME)
        return 1;
    if (the_two_pass_trans_mode != qvTPT_MODE_TRANSPARENT_PHASE)
        return 0;
    // Clip planes that leave wireframes uncut show them through the transparent faces.
    const qvClipPlanes* planes = clip_planes();
    return !(planes && planes->clip_wireframe() == 0);
}

// Forgetting current_colour when lighting goes off forces the set_colour below, even for an
// unchanged line colour. the_gl_lighting_wanted stays as it was, so lightset() can go on sending
// lights to GL meanwhile.
void qvGLDriver::sort_out_line_drawing_colour() {
    if (the_gl_lights_on) {
        glDisable(GL_LIGHTING);
        the_gl_lights_on = 0;
        current_colour.reset();
    }
    if (!current_colour || !same_colour(*current_colour, the_line_colour))
        set_colour(the_line_colour);
}

// All pages feed the one run that begin_lines() opened, so a strip carries on across a page
// boundary without a gap.
void qvGLDriver::draw_polyprim3(const qvFloatPolyPrim3& primitive) {
    for_each_float_page(primitive, [](std::span<const giFloatArray3> points) {
        for (const giFloatArray3& p : points)
            qvOGLVertexRun::vertex(p[0], p[1], p[2]);
    });
}

// True means that a run is open and the caller must close it with end(); after false it must send
// neither vertices nor end(). Too few points still leave the fixed pipe installed, lighting off
// and the line colour set.
bool qvGLDriver::begin_lines(int points, int least, unsigned int mode) {
    if (skip_line_drawing())
        return false;
    install_fixed_pipe();
    sort_out_line_drawing_colour();
    if (points < least)
        return false;
    qvOGLVertexRun::begin(mode, the_pick_mode != qvPICK_OFF);
    return true;
}

void qvGLDriver::polyline3(const qvFloatPolyline3& polyline) {
    if (!begin_lines(polyline.num_points(), 2, GL_LINE_STRIP))
        return;
    draw_polyprim3(polyline);
    qvOGLVertexRun::end();
}

void qvGLDriver::polyline3(const wbxPolyline3& polyline) {
    if (!begin_lines(polyline.num_points(), 2, GL_LINE_STRIP))
        return;
    send_vertices(polyline.points());
    qvOGLVertexRun::end();
}

void qvGLDriver::polyline(const csPolyline3& polyline) {
    qvOGLUtils::check_ogl_ok(__FILE_NAME__, __LINE__);
    // A single point is let through here, unlike in the other overloads: GL gets a strip of one
    // vertex, which draws no segment.
    if (!begin_lines(polyline.num_points(), 1, GL_LINE_STRIP))
        return;
    send_vertices(polyline.points());
    qvOGLVertexRun::end();
    qvOGLUtils::check_ogl_ok(__FILE_NAME__, __LINE__);
}

void qvGLDriver::draw_line(const qvLine& line) {
    if (!begin_lines(2, 2, GL_LINE_STRIP))
        return;
    const giPoint3 ends[2] = {line.get_pt1(), line.get_pt2()};
    for (const giPoint3& p : ends)
        qvOGLVertexRun::vertex(float(p.x), float(p.y), float(p.z));
    qvOGLVertexRun::end();
}

// Points are taken in pairs, not joined up: 0-1, then 2-3. With five points GL draws two segments
// and ignores the fifth.
void qvGLDriver::draw_lines(const csPolyline3& points) {
    if (!begin_lines(points.num_points(), 2, GL_LINES))
        return;
    send_vertices(points.points());
    qvOGLVertexRun::end();
}

// Pages must come in order, first to last, with pick mode and transparency phase unchanged between
// them, since each page repeats the skip test and only the last closes the run. An empty page
// sends no vertices but still opens or closes the strip.
void qvGLDriver::polyline3_page(qvDataPageId page, const giPoint3* points, int n) {
    if (skip_line_drawing())
        return;
    const bool first = page == qvFIRST_PAGE || page == qvONLY_PAGE;
    const bool last = page == qvLAST_PAGE || page == qvONLY_PAGE;
    if (first) {
        // Not on a later page: a strip is open then, and GL takes no query inside one.
        install_fixed_pipe();
        sort_out_line_drawing_colour();
        qvOGLVertexRun::begin(GL_LINE_STRIP, the_pick_mode != qvPICK_OFF);
    }
    if (n > 0)
        send_vertices({points, std::size_t(n)});
    if (last)
        qvOGLVertexRun::end();
}

void qvGLDriver::line_style(qvLineStyleType style) {
    if (style == the_line_style)
        return;
    the_line_style = style;
    // A solid line, or a value outside the range of styles, has no list to call and just turns
    // stippling off.
    if (style > qvSOLID_LINE && style < qvMAX_LINE_STYLE_TYPE)
        glCallList(line_style_display_list[style]);
    else
        glDisable(GL_LINE_STIPPLE);
}

void qvGLDriver::line_colour(const gsColour& colour) {
    the_line_colour = colour;
    set_colour(the_line_colour);
}

void qvGLDriver::line_width(double width) {
    // The width is kept unscaled, so display_list_line_draw_end() can hand it back without scaling
    // it twice: width 2 at scaling 1.5 stores 2 and gives GL 3.
    the_line_width = width;
    // GL rejects a width of zero or less, so 0 becomes 0.01.
    glLineWidth(float(std::max(width * the_line_width_scaling, 0.01)));
}

void qvGLDriver::display_list_line_draw_start(int, gsColour& colour, double& width,
                                              int& lights_on) {
    width = the_line_width;
    // White stands in when the colour that GL holds is not known.
    colour = current_colour ? *current_colour : gsColour(1, 1, 1);
    lights_on = the_gl_lights_on;
}

void qvGLDriver::display_list_line_draw_end(int restore_width, const gsColour&, double width,
                                            int lights_on_before) {
    if (restore_width)
        line_width(width);
    // The list may have sent colours and materials of its own.
    current_colour.reset();
    // send_material() compares gl_state_touched() with the value it last saw, and forgets the
    // material it sent when they differ.
    gl_touch_state();
    // GL itself is asked, because a replayed list can switch lighting without the_gl_lights_on
    // following.
    const int lights_on = glIsEnabled(GL_LIGHTING) ? 1 : 0;
    if (lights_on != lights_on_before)
        the_gl_lights_on = lights_on;
}

// Lighting goes off whatever the flag says, and no colour is sent: the next
// sort_out_line_drawing_colour() finds none recorded and sends it.
void qvGLDriver::sort_for_displist_line_drawing() {
    the_gl_lights_on = 0;
    glDisable(GL_LIGHTING);
    current_colour.reset();
}
