// OpenGL NURBS curves and trimmed NURBS surfaces through GLU's NURBS renderer. GLU takes single
// precision, so knots and control points go through scratch arrays that all drivers share; they
// grow to the largest drawing seen and are freed when the library closes.

#include <qvs/driver/opengl/gl_driver.h>

#include <qvs/base/error.h>
#include <qvs/element/curve_approx_attribute.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/polygon_attributes.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/element/surface_primitives.h>
#include <qvs/platform/curve/cs_nurb_curve.h>
#include <qvs/platform/curve/cs_nurb_surf.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/curve/cs_trimmed_surf.h>
#include <qvs/system/system.h>

#include "driver/opengl/gl_vertex_run.h"

#include <GL/glew.h>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

/// The single-precision knots and control points of one trim curve, (x, y, w) per point.
struct qvGLFloatCurve {
    std::vector<float> knots;
    std::vector<float> control_points;
};

namespace {

/// The scratch arrays. A vector is resized only when a drawing needs more than it holds, so a
/// steady redraw allocates nothing.
struct NurbsArrays {
    std::vector<float> curve_knots;
    std::vector<float> curve_points;
    std::vector<float> u_knots;
    std::vector<float> v_knots;
    std::vector<float> surf_points;
    std::vector<qvGLFloatCurve> trim_curves;
};

NurbsArrays& arrays() {
    static NurbsArrays the_arrays;
    return the_arrays;
}

bool close_function_registered = false;

/// Frees the curve and surface arrays when the library closes; the trim curves' stay.
void free_nurbs_arrays() {
    NurbsArrays& a = arrays();
    for (std::vector<float>* v :
         {&a.curve_knots, &a.curve_points, &a.u_knots, &a.v_knots, &a.surf_points})
        std::vector<float>().swap(*v);
    close_function_registered = false;
}

void register_close_function() {
    if (close_function_registered)
        return;
    qvS::add_close_function(free_nurbs_arrays);
    close_function_registered = true;
}

/// The buffer, holding at least n floats.
float* room_for(std::vector<float>& buffer, std::size_t n) {
    if (buffer.size() < n)
        buffer.resize(n);
    return buffer.data();
}

float* float_knots(std::vector<float>& buffer, std::span<const double> knots) {
    float* out = room_for(buffer, knots.size());
    std::ranges::transform(knots, out, [](double k) { return static_cast<float>(k); });
    return out;
}

/// x, y, z and w of a point for a stride of 4: multiplied by w when rational.
void homogeneous(float* out, const giPoint3& p, double w, bool rational) {
    const double s = rational ? w : 1.0;
    out[0] = static_cast<float>(p.x * s);
    out[1] = static_cast<float>(p.y * s);
    out[2] = static_cast<float>(p.z * s);
    out[3] = static_cast<float>(rational ? w : 1.0);
}

/// What a tolerance in pixels limits.
enum class Sampling : int { edge_length, curve_deviation, surface_deviation };

/// GLU's sampling for a tolerance in pixels, which GLU measures through the matrices loaded when
/// it draws. A chordal size limits the length of the edges. A curve's deviation is GLU's
/// parametric error. A surface's becomes a length of edge too: GLU cuts trim curves at the steps
/// of their surface, which the parametric error of a flat surface makes as long as the surface,
/// while an edge of sqrt(8 d) pixels strays less than d from anything that bends no tighter than
/// a pixel.
void sampling_tolerance(GLUnurbs* renderer, Sampling sampling, double pixels) {
    if (sampling == Sampling::curve_deviation) {
        // Below a hundredth of a pixel nothing more shows, and the steps would only multiply.
        const float deviation = static_cast<float>(std::max(pixels, 0.01));
        gluNurbsProperty(renderer, GLU_SAMPLING_METHOD, GLU_PARAMETRIC_ERROR);
        // GLU's curves take their deviation from the one tolerance, its surfaces from the other.
        gluNurbsProperty(renderer, GLU_PARAMETRIC_TOLERANCE, deviation);
        gluNurbsProperty(renderer, GLU_SAMPLING_TOLERANCE, deviation);
        return;
    }
    const double length =
        sampling == Sampling::edge_length ? pixels : std::sqrt(8 * std::max(pixels, 0.0));
    gluNurbsProperty(renderer, GLU_SAMPLING_METHOD, GLU_PATH_LENGTH);
    gluNurbsProperty(renderer, GLU_SAMPLING_TOLERANCE, static_cast<float>(std::max(length, 1.0)));
}

void draw_nurbs_trim(GLUnurbs* renderer, const csNurbCurve2& curve, qvGLFloatCurve& buffer) {
    const bool rational = !curve.is_polynomial();
    float* knots = float_knots(buffer.knots, curve.knots().values());
    const int n = curve.num_points();
    float* points = room_for(buffer.control_points, 3 * std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const giPoint2& p = curve.point(i);
        const double w = rational ? curve.weight(i) : 1.0;
        points[3 * i] = static_cast<float>(p.x * w);
        points[3 * i + 1] = static_cast<float>(p.y * w);
        points[3 * i + 2] = static_cast<float>(w);
    }
    gluBeginTrim(renderer);
    gluNurbsCurve(renderer, curve.knots().size(), knots, 3, points, curve.degree() + 1,
                  rational ? GLU_MAP1_TRIM_3 : GLU_MAP1_TRIM_2);
    gluEndTrim(renderer);
}

void draw_polyline_trim(GLUnurbs* renderer, const csPolyline2& polyline, qvGLFloatCurve& buffer) {
    const int n = polyline.num_points();
    float* points = room_for(buffer.control_points, 2 * std::size_t(n));
    for (int i = 0; i < n; ++i) {
        points[2 * i] = static_cast<float>(polyline.point(i).x);
        points[2 * i + 1] = static_cast<float>(polyline.point(i).y);
    }
    gluBeginTrim(renderer);
    gluPwlCurve(renderer, n, points, 2, GLU_MAP1_TRIM_2);
    gluEndTrim(renderer);
}

/// Each trim curve is a loop of its own, drawn from buffer k for curve k.
void draw_trim_curves(GLUnurbs* renderer, const csTrimmedSurf& surface) {
    std::vector<qvGLFloatCurve>& buffers = arrays().trim_curves;
    if (buffers.size() < std::size_t(surface.num_trim_curves()))
        buffers.resize(surface.num_trim_curves());
    for (int k = 0; k < surface.num_trim_curves(); ++k) {
        const csCurve& curve = surface.trim_curve(k);
        if (curve.dimension() != 2) {
            qvSerr(qvERR_GL_TRIM_CURVE_NOT_2D);
        } else if (curve.curve_type() == csNURB_CURVE) {
            draw_nurbs_trim(renderer, static_cast<const csNurbCurve2&>(curve), buffers[k]);
        } else if (curve.curve_type() == csPOLYLINE_CURVE) {
            draw_polyline_trim(renderer, static_cast<const csPolyline2&>(curve), buffers[k]);
        } else {
            qvSerr(qvERR_GL_TRIM_CURVE_TYPE);
        }
    }
}

void GLAPIENTRY on_tessellated_begin(GLenum mode) {
    qvOGLVertexRun::begin(mode, true);
}
void GLAPIENTRY on_tessellated_vertex(GLfloat* p) {
    qvOGLVertexRun::vertex(p[0], p[1], p[2]);
}
void GLAPIENTRY on_tessellated_end() {
    qvOGLVertexRun::end();
}

/// While GL selects, GLU's NURBS renderer hands back what it tessellates, and each of its
/// primitives goes as one array, as other primitives do while selecting; otherwise it draws
/// vertex by vertex. Back to drawing when it goes.
class TessellatedWhileSelecting {
public:
    TessellatedWhileSelecting(GLUnurbs* renderer, bool picking) : the_renderer(renderer) {
        GLint mode = GL_RENDER;
        if (picking)
            glGetIntegerv(GL_RENDER_MODE, &mode);
        the_selecting = mode == GL_SELECT;
        if (!the_selecting)
            return;
        gluNurbsCallback(renderer, GLU_NURBS_BEGIN,
                         reinterpret_cast<_GLUfuncptr>(on_tessellated_begin));
        gluNurbsCallback(renderer, GLU_NURBS_VERTEX,
                         reinterpret_cast<_GLUfuncptr>(on_tessellated_vertex));
        gluNurbsCallback(renderer, GLU_NURBS_END,
                         reinterpret_cast<_GLUfuncptr>(on_tessellated_end));
        gluNurbsProperty(renderer, GLU_NURBS_MODE, GLU_NURBS_TESSELLATOR);
    }
    ~TessellatedWhileSelecting() {
        if (the_selecting)
            gluNurbsProperty(the_renderer, GLU_NURBS_MODE, GLU_NURBS_RENDERER);
    }
    TessellatedWhileSelecting(const TessellatedWhileSelecting&) = delete;
    TessellatedWhileSelecting& operator=(const TessellatedWhileSelecting&) = delete;

private:
    GLUnurbs* the_renderer;
    bool the_selecting = false;
};

} // namespace

void qvGLDriver::curve_approx(const qvCurveApprox& approx) {
    qvDriver::curve_approx(approx);
    surf_approx_set = 0;
    const qvCurveApproxType type = approx.approx_type();
    const double value = approx.value();
    sampling_tolerance(the_gl_nurbs_renderer,
                       type == qvCURVE_APPROX_DC_CHORDAL_SIZE ? Sampling::edge_length
                                                              : Sampling::curve_deviation,
                       type == qvCURVE_APPROX_MM_CHORDAL_DEV ? value * pixels_per_mm() : value);
}

void qvGLDriver::surf_approx(const qvSurfApprox& approx) {
    qvDriver::surf_approx(approx);
    surf_approx_set = 1;
    const qvSurfApproxType type = approx.approx_type();
    const double value = approx.u_value();
    double pixels = value;
    if (type == qvSURF_APPROX_MM_CHORDAL_DEV)
        pixels = value * pixels_per_mm();
    else if (type == qvSURF_APPROX_MODEL_CHORDAL_DEV)
        // A pixel off is a modelling unit off at most where the transforms stretch least.
        pixels = value * least_pixels_per_model_unit();
    sampling_tolerance(the_gl_nurbs_renderer,
                       type == qvSURF_APPROX_DC_CHORDAL_SIZE ? Sampling::edge_length
                                                             : Sampling::surface_deviation,
                       pixels);
}

void qvGLDriver::nurb_curve(const qvNurbCurve& element) {
    if (skip_line_drawing())
        return;
    install_fixed_pipe();
    note_curve_tolerance(element, curve_tolerance());
    sort_out_line_drawing_colour();
    register_close_function();
    if (surf_approx_set)
        curve_approx(*the_curve_approx);

    const csNurbCurve3& curve = element.curve();
    NurbsArrays& a = arrays();
    const TessellatedWhileSelecting tessellated(the_gl_nurbs_renderer, the_pick_mode != qvPICK_OFF);
    gluBeginCurve(the_gl_nurbs_renderer);
    float* knots = float_knots(a.curve_knots, curve.knots().values());
    const bool rational = !curve.is_polynomial();
    const int n = curve.num_points();
    float* points = room_for(a.curve_points, 4 * std::size_t(n));
    for (int i = 0; i < n; ++i)
        homogeneous(points + 4 * i, curve.point(i), curve.weight(i), rational);
    gluNurbsCurve(the_gl_nurbs_renderer, curve.knots().size(), knots, 4, points, curve.degree() + 1,
                  rational ? GL_MAP1_VERTEX_4 : GL_MAP1_VERTEX_3);
    gluEndCurve(the_gl_nurbs_renderer);
}

void qvGLDriver::nurb_surf(const qvNurbSurf& element) {
    if (element.t_surface().surface().surface_type() != csNURB_SURF) {
        qvSerr(qvERR_GL_NOT_A_NURB_SURF);
        return;
    }
    if (the_pick_mode == qvPICK_SECOND_TIME)
        return;
    // GLU's evaluators feed the fixed pipeline; a shader program in use would colour them.
    install_fixed_pipe();

    switch (the_interior_style->interior_type()) {
    case qvINTERIOR_HOLLOW:
        gluNurbsProperty(the_gl_nurbs_renderer, GLU_DISPLAY_MODE, GLU_OUTLINE_PATCH);
        draw_nurb_surf(element);
        break;
    case qvINTERIOR_SOLID: {
        const bool normals_here = !glIsEnabled(GL_AUTO_NORMAL);
        if (normals_here)
            glEnable(GL_AUTO_NORMAL);
        gluNurbsProperty(the_gl_nurbs_renderer, GLU_DISPLAY_MODE, GLU_FILL);
        draw_nurb_surf(element);
        if (normals_here)
            glDisable(GL_AUTO_NORMAL);
        break;
    }
    default:
        break;
    }

    switch (the_surf_charac->characteristic_type()) {
    case qvSURF_ISO_PARA_SPACING:
        qvSerr(qvERR_GL_ISO_PARA_SPACING_UNSUPPORTED);
        break;
    case qvSURF_OUTLINE_POLY:
        gluNurbsProperty(the_gl_nurbs_renderer, GLU_DISPLAY_MODE, GLU_OUTLINE_POLYGON);
        draw_nurb_surf(element);
        break;
    default:
        break;
    }
}

void qvGLDriver::draw_nurb_surf(const qvNurbSurf& element) {
    sort_out_line_drawing_colour();
    // A tolerance in modelling units comes to other pixels under every other transform.
    if (!surf_approx_set || the_surf_approx->approx_type() == qvSURF_APPROX_MODEL_CHORDAL_DEV)
        surf_approx(*the_surf_approx);
    if (material_changed)
        sort_out_front_facing_material();
    if (back_face_material_changed)
        sort_out_back_facing_material();
    set_gl_lighting(the_gl_lighting_wanted != 0);
    register_close_function();

    const csNurbSurf& surface = element.surface();
    NurbsArrays& a = arrays();
    float* u_knots = float_knots(a.u_knots, surface.u_knots().values());
    float* v_knots = float_knots(a.v_knots, surface.v_knots().values());
    const int nu = surface.num_u_points(), nv = surface.num_v_points();
    const bool rational = !surface.is_polynomial();
    float* points = room_for(a.surf_points, 4 * std::size_t(nu) * nv);
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j)
            homogeneous(points + 4 * (i * nv + j), surface.point(i, j), surface.weight(i, j),
                        rational);

    const TessellatedWhileSelecting tessellated(the_gl_nurbs_renderer, the_pick_mode != qvPICK_OFF);
    gluBeginSurface(the_gl_nurbs_renderer);
    gluNurbsSurface(the_gl_nurbs_renderer, surface.u_knots().size(), u_knots,
                    surface.v_knots().size(), v_knots, 4 * nv, 4, points, surface.u_order(),
                    surface.v_order(), rational ? GL_MAP2_VERTEX_4 : GL_MAP2_VERTEX_3);
    draw_trim_curves(the_gl_nurbs_renderer, element.t_surface());
    gluEndSurface(the_gl_nurbs_renderer);
}
