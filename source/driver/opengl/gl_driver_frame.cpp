/*
 * Brackets each frame on the GL context: the start brings matrices, lighting, depth, blending, fog
 * and culling to a known base, and the end takes back what would disturb the next user of the
 * context. In between, the code sets the viewport, erases areas, draws view borders, picks and
 * swaps buffers, and sets colours. Several members mirror GL state, such as whether lighting is on
 * and which colour is current, so GL and member must change together. Calls that can come outside
 * a frame make the context current themselves and release it afterwards.
 */
#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/driver/opengl/gl_texture_caches.h>

#include "driver/opengl/gl_buffers.h"

#include <qvs/base/error.h>
#include <qvs/driver/opengl/gl_utils.h>
#include <qvs/driver/window.h>
#include <qvs/platform/utility/saturate.h>
#include <qvs/platform/window/window.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view.h>

#include <GL/glew.h>

#include <cmath>
#include <optional>
#include <utility>

namespace {

/// Pops a GL matrix stack back to depth 1, reporting the error when it was deeper. Without a
/// context the depth reads as 1.
void pop_to_depth_one(GLenum depth_name, GLenum mode, qvErrorCode error) {
    // A depth of 3 takes two pops. When it pops, the matrix mode is left at the given stack, so
    // the caller must select the mode it needs next.
    GLint depth = 1;
    glGetIntegerv(depth_name, &depth);
    if (depth == 1)
        return;
    qvSerr(error);
    glMatrixMode(mode);
    for (GLint i = 1; i < depth; ++i)
        glPopMatrix();
}

/// Turns a GL capability off for the life of the guard, and back on after when it was on.
class ScopedDisable {
public:
    explicit ScopedDisable(GLenum capability)
        : the_capability(capability), was_enabled(glIsEnabled(capability)) {
        // The state was read in the initialisers, before this call changes it; a capability that
        // was already off is left off by the destructor too.
        if (was_enabled)
            glDisable(capability);
    }
    ScopedDisable(const ScopedDisable&) = delete;
    ScopedDisable& operator=(const ScopedDisable&) = delete;
    ~ScopedDisable() {
        if (was_enabled)
            glEnable(the_capability);
    }

private:
    GLenum the_capability;
    bool was_enabled;
};

/// Keeps the viewport and scissor box of the moment, and puts them back.
class ScopedViewport {
public:
    // This uses GL's attribute stack, so pushes and pops made during the guard's life must
    // balance. The scissor bit saves whether the scissor test is on as well as the box.
    ScopedViewport() { glPushAttrib(GL_VIEWPORT_BIT | GL_SCISSOR_BIT); }
    ScopedViewport(const ScopedViewport&) = delete;
    ScopedViewport& operator=(const ScopedViewport&) = delete;
    ~ScopedViewport() { glPopAttrib(); }
};

bool depth_writes_on() {
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    return mask != GL_FALSE;
}

/// Whether every channel lies strictly within 1e-5 of 1.
bool white(const gsColour& colour) {
    // A channel of 0.999995 passes and 0.9999 does not.
    const auto near_one = [](double channel) { return std::abs(channel - 1.0) < 1e-5; };
    return near_one(colour.red()) && near_one(colour.green()) && near_one(colour.blue());
}

} // namespace

void qvGLDriver::begin() {
    qvDriver::begin();
    // With another window current, the GL calls that follow would change that window's context, so
    // nothing is reset.
    if (qvWindow::current() != the_widget_window)
        return;
    reset_frame_state();
    // Pick passes do not count as frames for the texture caches; end() closes the cache frame
    // under the same condition.
    if (the_pick_mode == qvPICK_OFF && the_tex_object_cache) {
        the_tex_image_cache->start_frame();
        the_tex_object_cache->start_frame();
    }
}

void qvGLDriver::reset_frame_state() {
    the_line_style = qvMAX_LINE_STYLE_TYPE;
    // Other drivers and the application may have used the context since the last frame.
    forget_sent_material();
    if (in_xor_mode) {
        glEnable(GL_COLOR_LOGIC_OP);
        glLogicOp(GL_XOR);
    }
    // The second pick pass stops here and keeps the matrices, lighting and depth state already in
    // force.
    if (the_pick_mode == qvPICK_SECOND_TIME)
        return;

    pop_to_depth_one(GL_MODELVIEW_STACK_DEPTH, GL_MODELVIEW, qvERR_GL_MODELVIEW_STACK_NOT_EMPTY);
    pop_to_depth_one(GL_PROJECTION_STACK_DEPTH, GL_PROJECTION, qvERR_GL_PROJECTION_STACK_NOT_EMPTY);
    pop_to_depth_one(GL_TEXTURE_STACK_DEPTH, GL_TEXTURE, qvERR_GL_TEXTURE_STACK_NOT_EMPTY);
    // The pops may have left another matrix mode selected. The driver's own stack is then set to
    // one element, to match the depth GL now has.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    the_gl_matrix_stack.assign(1, gsGlMatrixStackElement{});
    the_gl_matrix_id = 0;
    // Values that no setting equals, so that the frame's first settings reach GL.
    the_shading_context->reflection_model(qvMAX_REFLECTION_MODEL_TYPE);
    the_shading_context->shading_method(qvMAX_SHADING_METHOD_TYPE);

    GLint shade_model = GL_FLAT;
    glGetIntegerv(GL_SHADE_MODEL, &shade_model);
    if (shade_model != GL_FLAT)
        glShadeModel(GL_FLAT);
    // GL is called directly because turn_gl_lighting_off() returns early when the_gl_lights_on is
    // 0, and the context may be lit all the same.
    glDisable(GL_LIGHTING);
    the_gl_lights_on = 0;
    the_gl_lighting_wanted = 0;
    // The lights in force are those that the frame's light states switch on, whatever an earlier
    // frame, driver or list left enabled.
    for (int i = 0; i < the_gl_max_lights; ++i)
        glDisable(GL_LIGHT0 + GLenum(i));
    // glClear ignores the viewport but obeys the scissor box, so erase_area needs this test on to
    // stay within its area.
    glEnable(GL_SCISSOR_TEST);

    const bool depth_test = glIsEnabled(GL_DEPTH_TEST);
    const bool depth_writes = depth_writes_on();
    const bool hidden_surfaces = the_hlhsr_mode != qvHL_HSR_OFF;
    // The z-buffer is left alone when depth test and depth writes are both off and nobody wants
    // them, or both on and wanted. A mixed state, such as test on with writes off, matches neither
    // case and is set up again.
    const bool matches =
        (!depth_test && !depth_writes && !hidden_surfaces && !the_always_enable_zbuffer_flag) ||
        (depth_test && depth_writes && hidden_surfaces);
    if (!matches && hidden_surfaces) {
        enable_zbuffer(1);
        resize_zbuffer(npx_ren, npy_ren);
    } else if (!matches) {
        enable_zbuffer(0);
    }

    // Fog that another driver or frame left on the context goes too.
    if (gl_want_depth_cueing_flag && gl_has_depth_cueing_flag)
        set_up_gl_depth_cueing();
    else
        glDisable(GL_FOG);

    const bool smooth_lines = the_antialias_lines_flag && gl_has_line_antialiasing;
    if (smooth_lines)
        glEnable(GL_LINE_SMOOTH);
    else
        glDisable(GL_LINE_SMOOTH);
    // Smooth lines need blending because GL puts their edge coverage into alpha. In the
    // transparent phase depth writes go off, so that one translucent surface does not hide another
    // drawn later behind it. This must follow the z-buffer set-up above, which may turn the writes
    // on.
    if (the_two_pass_trans_mode == qvTPT_MODE_TRANSPARENT_PHASE || smooth_lines) {
        if (the_two_pass_trans_mode == qvTPT_MODE_TRANSPARENT_PHASE && depth_writes_on())
            glDepthMask(GL_FALSE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
    } else {
        glBlendFunc(GL_ONE, GL_ZERO);
        glDisable(GL_BLEND);
    }

    // Picking wins over feedback when both are asked for, since GL has one render mode at a time.
    if (the_pick_mode == qvPICK_FIRST_TIME)
        begin_selection();
    else if (the_feedback_on)
        begin_feedback();

    set_up_clip_plane_capping();
    material_changed = 1;
    back_face_material_changed = 1;
    the_tri_prim_count = 0;
    // The flag still tells about the frame before, so it is handed over before it is cleared for
    // this one.
    qvOGLBuffers::frame_begun(this, the_frame_drew);
    the_frame_drew = false;
    set_up_face_culling();
    if (the_has_rescale_normal)
        glDisable(GL_RESCALE_NORMAL);
    glDepthFunc(the_depth_func);
    qvOGLUtils::check_ogl_ok(__FILE_NAME__, __LINE__);
}

// The GL state is restored just when this driver's window is current, while the base class's end()
// and the last resets run in either case.
void qvGLDriver::end() {
    if (qvWindow::current() == the_widget_window) {
        glDisable(GL_CULL_FACE);
        if (!picking)
            glFlush();
        else
            end_selection();
        if (the_feedback_on || the_feedback_active)
            end_feedback();
        if (in_xor_mode) {
            glDisable(GL_COLOR_LOGIC_OP);
            glLogicOp(GL_COPY);
        }
        if (the_clip_planes) {
            for (GLenum i = 0; i < 6; ++i)
                glDisable(GL_CLIP_PLANE0 + i);
            // set_up_clip_plane_capping() leaves the pointer as it is when there is no renderer,
            // so a stale one would carry into the next frame.
            the_clip_planes = nullptr;
        }
        // A stack left too deep is reported here but not popped; the next reset_frame_state() does
        // that.
        GLint depth = 1;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        if (depth != 1)
            qvSerr(qvERR_GL_MODELVIEW_STACK_NOT_EMPTY);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
        if (the_pick_mode == qvPICK_OFF && the_tex_object_cache) {
            // Names of objects that lists kept go now, in a context of their group.
            const ScopedVBOGroup group(the_vbo_group);
            the_tex_image_cache->end_frame();
            the_tex_object_cache->end_frame();
        }
    }
    if (picking)
        unset_pick_aperture();
    qvDriver::end();
    // Both go back to their defaults, so a value set for one frame does not last into the next.
    the_depth_func = GL_LEQUAL;
    the_zclear_depth = 1.0;
}

// The window comes first, because binding a framebuffer needs a current context. The result is
// that of the last step taken: the window's begin, or the framebuffer's bind.
int qvGLDriver::begin_window() {
    const int begun = the_widget_window->begin();
    if (!begun || the_selected_fbo == 0)
        return begun;
    // A selected framebuffer that is not registered leaves drawing in the window.
    const auto found = the_fbos.find(the_selected_fbo);
    return found == the_fbos.end() ? begun : found->second->bind();
}

void qvGLDriver::end_window() {
    if (the_selected_fbo != 0) {
        // Unbinding comes before the window's end, while the context is still there to take the
        // call.
        if (const auto found = the_fbos.find(the_selected_fbo); found != the_fbos.end())
            found->second->unbind();
    }
    the_widget_window->end();
}

void qvGLDriver::set_viewport() {
    // DBL_MAX in the first corner marks a device window that has not been set.
    if (dc_window.min.x != DBL_MAX)
        set_view_port_and_scissor_box(dc_window);
}

void qvGLDriver::set_view_port_and_scissor_box(const giBox2& box) {
    const int x = ut_saturate(box.min.x);
    const int y = ut_saturate(box.min.y);
    // Corners are inclusive pixels: 0 to 99 gives 99 + 1 = 100. An empty or inverted box gives 0
    // or less, which is raised to 1 below for the viewport.
    const int w = ut_saturate(std::trunc(box.max.x - box.min.x) + 1.0);
    const int h = ut_saturate(std::trunc(box.max.y - box.min.y) + 1.0);
    const GLsizei width = w < 2 ? 1 : w;
    const GLsizei height = h < 2 ? 1 : h;
    GLint viewport[4] = {};
    // The viewport is read from GL rather than remembered, so changes made elsewhere, including a
    // popped attribute, are seen.
    glGetIntegerv(GL_VIEWPORT, viewport);
    const bool changed =
        viewport[0] != x || viewport[1] != y || viewport[2] != w || viewport[3] != h;
    if (changed)
        glViewport(x, y, width, height);
    const int scissor_w = changed ? width : w;
    const int scissor_h = changed ? height : h;
    if (the_renderer && the_renderer->always_reset_scissor_box())
        glScissor(0, 0, 0, 0);
    // A view's border is drawn on the box's outermost pixels, which the view's drawing leaves.
    if (the_renderer && the_renderer->border_hint_set())
        glScissor(x + 1, y + 1, scissor_w - 2, scissor_h - 2);
    else
        glScissor(x, y, scissor_w, scissor_h);
}

void qvGLDriver::erase(const giBox2& dc_box, const gsColour& colour, qvEraseZbuffer and_zbuffer) {
    erase_area(dc_box, colour, 1, and_zbuffer);
}

// The box becomes the scissor box, which is what limits glClear, and the guard puts the previous
// viewport and scissor back. Colour is cleared just when erase_framebuffer is 1, so depth or
// stencil can be cleared alone.
void qvGLDriver::erase_area(const giBox2& dc_box, const gsColour& colour, int erase_framebuffer,
                            qvEraseZbuffer erase_zbuffer) {
    const ScopedViewport viewport;
    set_view_port_and_scissor_box(dc_box);
    if (white_pixel >= 0)
        glClearIndex(float(white_pixel));
    else if (the_mono_output || the_white_background)
        glClearColor(1, 1, 1, 0);
    else
        glClearColor(float(colour.red()), float(colour.green()), float(colour.blue()), 0);
    GLbitfield mask = erase_framebuffer == 1 ? GL_COLOR_BUFFER_BIT : 0;

    const bool hardware = the_clear_zbuffer_function == &qvGLDriver::clear_zbuffer_hard;
    // Depths are cleared when the z-buffer is enabled, or when it is kept on for good, provided
    // that neither picking nor xor drawing is going on and the clear is GL's own.
    const bool clear_depths = zbuffer_enabled() || (the_always_enable_zbuffer_flag && !picking &&
                                                    !in_xor_mode && hardware);
    bool turn_writes_off = false;
    if (erase_zbuffer == qvERASE_ZBUFFER && clear_depths) {
        if (hardware) {
            if (!depth_writes_on()) {
                // glClear leaves depths alone while the depth mask is off, so writes are turned on
                // for it. They go off again afterwards if the z-buffer is not enabled; otherwise
                // they stay on.
                glDepthMask(GL_TRUE);
                turn_writes_off = the_always_enable_zbuffer_flag && !zbuffer_enabled();
            }
            glClearDepth(the_zclear_depth);
            mask |= GL_DEPTH_BUFFER_BIT;
        } else {
            // This path clears at once and adds no bit to the mask, so the glClear below does not
            // touch depths for it.
            clear_zbuffer(dc_box);
        }
    }
    if (the_renderer && the_renderer->get_erase_stencil_buffer()) {
        glClearStencil(0);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    if (turn_writes_off)
        glDepthMask(GL_FALSE);
    glFlush();
}

void qvGLDriver::erase_quad(const giPoint3& p0, const giPoint3& p1, const giPoint3& p2,
                            const giPoint3& p3, const gsColour& colour) {
    {
        const ScopedDisable depth_test(GL_DEPTH_TEST);
        // The copy is taken first because set_colour() overwrites the member. If no colour was
        // recorded, the member is emptied again, so that the erase colour is not taken for the
        // current one.
        const std::optional<gsColour> previous = current_colour;
        set_colour(colour);
        glBegin(GL_TRIANGLE_STRIP);
        // With corners given in order round the quad, this strip makes the triangles p1 p0 p2 and
        // p0 p2 p3, which share the diagonal p0 to p2 and fill it without overlap.
        for (const giPoint3* p : {&p1, &p0, &p2, &p3})
            glVertex3d(p->x, p->y, p->z);
        glEnd();
        if (previous)
            set_colour(*previous);
        else
            current_colour.reset();
    }
    glFlush();
}

void qvGLDriver::draw_view_border(const giBox2& box, const gsColour& colour,
                                  qvLineStyleType style) {
    const int x0 = ut_saturate(box.min.x + 0.5);
    const int y0 = ut_saturate(box.min.y + 0.5);
    const int x1 = ut_saturate(box.max.x + 0.5);
    const int y1 = ut_saturate(box.max.y + 0.5);
    const int w = x1 - x0 + 1;
    const int h = y1 - y0 + 1;
    begin();
    {
        const ScopedViewport viewport;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // For x0 = 10 and x1 = 109 the range 10 to 110 covers a viewport 100 pixels wide, so one
        // unit is one pixel and the + 0.5 on the vertices puts the line on pixel centres.
        glOrtho(x0, x1 + 1, y0, y1 + 1, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(x0, y0, w, h);
        glScissor(x0, y0, w + 1, h + 1);
        line_width(1.0);
        line_style(style);
        // The plain case goes straight to GL and leaves current_colour and material_changed alone.
        // On mono or white output set_colour() is needed, as it turns white into black.
        if (!the_mono_output && !the_white_background)
            glColor3d(colour.red(), colour.green(), colour.blue());
        else
            set_colour(colour);
        const ScopedDisable depth_test(GL_DEPTH_TEST);
        const bool depth_writes = depth_writes_on();
        glDepthMask(GL_FALSE);
        glBegin(GL_LINE_STRIP);
        for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}})
            glVertex2d(x + 0.5, y + 0.5);
        glEnd();
        glDepthMask(depth_writes ? GL_TRUE : GL_FALSE);
    }
    end();
}

void qvGLDriver::select_buffer(qvDoubleBuffer which) {
    if (!double_buffered)
        return;
    const bool begin_here = !has_begun;
    // begin_window() makes the context current without the state reset that begin() would do, so
    // selecting a buffer leaves the matrices and lighting as they are.
    if (begin_here && !begin_window())
        qvSerr(qvERR_MAKE_CURRENT_FAILED);
    if (which == qvBUFFER_FRONT || which == qvBUFFER_BACK) {
        const GLenum buffer = which == qvBUFFER_FRONT ? GL_FRONT : GL_BACK;
        glDrawBuffer(buffer);
        if (the_renderer && the_renderer->select_read_buffer())
            glReadBuffer(buffer);
    }
    if (begin_here)
        end_window();
}

qvDoubleBuffer qvGLDriver::draw_buffer() {
    if (!double_buffered)
        return qvBUFFER_FRONT;
    const bool begin_here = !has_begun;
    if (begin_here)
        begin();
    GLint buffer = GL_FRONT;
    glGetIntegerv(GL_DRAW_BUFFER, &buffer);
    if (begin_here)
        end();
    // Whatever is not GL_BACK counts as the front buffer.
    return buffer == GL_BACK ? qvBUFFER_BACK : qvBUFFER_FRONT;
}

void qvGLDriver::swap_buffers() {
    if (!double_buffered)
        return;
    const bool begin_here = !has_begun;
    if (begin_here && !begin_window())
        qvSerr(qvERR_MAKE_CURRENT_FAILED);
    auto* widget = dynamic_cast<qvWidgetWindow*>(the_widget_window);
    // A window that is not a widget window, or has no jx_window, is passed over without an error.
    if (widget && widget->jx_window() && !widget->jx_window()->swap_buffers())
        qvSerr(qvERR_SWAP_BUFFERS_FAILED);
    if (begin_here)
        end_window();
}

// Ignored while picking. In colour index mode, when white_pixel is 0 or more, that index is used
// whatever the colour, and current_colour stays as it was.
void qvGLDriver::set_colour(const gsColour& colour) {
    if (the_pick_mode != qvPICK_OFF)
        return;
    if (white_pixel >= 0) {
        glIndexi(white_pixel);
        return;
    }
    // The colour asked for is kept, not the black that may replace it, so setting it again later
    // goes through the same choice.
    current_colour = colour;
    if (the_mono_output || (the_white_background && white(colour)))
        glColor3d(0, 0, 0); // GL takes a signed byte 0 as 1/255, not as black
    else
        glColor3d(colour.red(), colour.green(), colour.blue());
    // Unlit or flat, the colour stands in for the material, which must be sent again.
    if (the_shading_context->reflection_model() == qvREFLECTION_NONE ||
        the_shading_context->shading_method() == qvFLAT_SHADING)
        material_changed = 1;
}

void qvGLDriver::turn_gl_lighting_off() {
    // The early return trusts the_gl_lights_on to agree with GL, so lighting should be switched
    // through these two methods or the flag changed along with it.
    if (!the_gl_lights_on)
        return;
    glDisable(GL_LIGHTING);
    the_gl_lights_on = 0;
}

void qvGLDriver::set_gl_lighting(bool on) {
    if (!on) {
        turn_gl_lighting_off();
    } else if (!the_gl_lights_on) {
        glEnable(GL_LIGHTING);
        the_gl_lights_on = 1;
    }
}

void qvGLDriver::set_up_face_culling() {
    // The value 3 lies outside the table, so culling is off without a renderer.
    const int face = the_renderer ? int(the_renderer->cull_face()) : 3;
    if (face < 0 || face > 2) {
        glDisable(GL_CULL_FACE);
        return;
    }
    constexpr GLenum faces[3] = {GL_FRONT, GL_BACK, GL_FRONT_AND_BACK};
    glCullFace(faces[face]);
    glEnable(GL_CULL_FACE);
}

void qvGLDriver::set_up_clip_plane_capping() {
    if (the_renderer)
        the_clip_planes = the_renderer->clip_planes_hint_set();
    // Both go off before the early return, so that state from an earlier capping pass does not
    // linger in a frame without capping.
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_NORMALIZE);
    if (!the_clip_planes || !the_clip_planes->cap_solids())
        return;
    glEnable(GL_STENCIL_TEST);
    if (the_clip_planes->pass_number() == 0) {
        glStencilFunc(GL_ALWAYS, 0, 1);
        // Each fragment flips the stencil, whether or not it passes the depth test, so the lowest
        // bit counts coverage as odd or even: from 0, three layers leave it 1 and two leave it 0.
        glStencilOp(GL_KEEP, GL_INVERT, GL_INVERT);
    } else {
        glEnable(GL_NORMALIZE);
        glStencilFunc(GL_EQUAL, 0, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
}
