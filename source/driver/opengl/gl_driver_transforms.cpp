#include <qvs/driver/opengl/gl_driver.h>

#include <qvs/driver/window.h>
#include <qvs/render/camera.h>
#include <qvs/render/view.h>

#include <GL/glew.h>

#include <array>
#include <cmath>

namespace {

/// Room left on GL's model-view stack for application code and display lists that push.
constexpr GLint reserved_gl_levels = 2;

/// From the library's NPC depth to GL's clip depth: z becomes -2z - 1.
const giXform3 npc_to_gl_clip(giMatrix4({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, 0, 1}));

std::array<GLdouble, 16> column_order(const giXform3& xform) {
    std::array<GLdouble, 16> m;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            m[4 * column + row] = xform(row, column);
    return m;
}

void load(const giXform3& xform) {
    glLoadMatrixd(column_order(xform).data());
}

void multiply(const giXform3& xform) {
    glMultMatrixd(column_order(xform).data());
}

giXform3 read_gl_matrix(GLenum which) {
    GLdouble m[16] = {};
    glGetDoublev(which, m);
    giMatrix4 rows;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            rows(row, column) = m[4 * column + row];
    return giXform3(rows, giKindGeneral);
}

/// How far GL's eye lies from the view's origin along z.
double eye_distance(const qvCamera& camera) {
    return camera.view_plane() - camera.front_plane();
}

giXform3 eye_translation(double z) {
    return {giXformTranslate, 0, 0, z};
}

} // namespace

giXform3 qvGLDriver::eye_view(const qvCamera& camera) {
    return eye_translation(eye_distance(camera)) * camera.qxform(qvWORLD2VIEW);
}

giXform3 qvGLDriver::gl_modelview(const gsGlMatrixStackElement& level,
                                  const qvCamera& camera) const {
    return level.is_identity ? eye_view(camera) : eye_view(camera) * level.modelling;
}

int qvGLDriver::gl_matrix_stack_has_room() const {
    // A limit of the context, read once.
    if (the_max_modelview_depth == 0) {
        GLint most = 32;
        glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &most);
        the_max_modelview_depth = most > 0 ? most : 32;
    }
    const int most = the_max_modelview_depth;
    int depth = 1;
    for (const gsGlMatrixStackElement& level : the_gl_matrix_stack)
        depth += level.gl_pushed;
    return depth < most - reserved_gl_levels;
}

void qvGLDriver::push_modelling_stack() {
    gsGlMatrixStackElement level = the_gl_matrix_stack.back();
    level.modified = 0;
    level.gl_pushed = 0;
    the_gl_matrix_stack.push_back(level);
}

void qvGLDriver::pop_modelling_stack() {
    if (the_gl_matrix_stack.size() < 2)
        return;
    const gsGlMatrixStackElement& top = the_gl_matrix_stack.back();
    const gsGlMatrixStackElement& below = the_gl_matrix_stack[the_gl_matrix_stack.size() - 2];
    if (top.id != below.id) {
        if (top.gl_pushed)
            glPopMatrix();
        else
            load(gl_modelview(below, camera()));
    }
    if (top.modified)
        modelling_or_camera_changed();
    the_gl_matrix_stack.pop_back();
}

const giXform3& qvGLDriver::get_modelling() const {
    const gsGlMatrixStackElement& top = the_gl_matrix_stack.back();
    if (top.is_identity)
        return the_identity;
    the_modelling_xform = top.modelling;
    return the_modelling_xform;
}

void qvGLDriver::set_modelling(const giXform3& given, qvXformType type) {
    // The transform may be the result of `get_modelling`, which the changes below overwrite.
    const giXform3 xform = given;
    modelling_or_camera_changed();
    sort_out_normal_scaling(xform);
    gsGlMatrixStackElement& top = the_gl_matrix_stack.back();
    top.modified = 1;
    const bool known_type = type == qvXFORM_REPLACE || type == qvXFORM_PRE_CONCATENATE ||
                            type == qvXFORM_POST_CONCATENATE;
    // Combining with the identity changes nothing, so the level may go on sharing its matrix.
    if (!known_type || (type != qvXFORM_REPLACE && xform.identity()))
        return;

    const std::size_t levels = the_gl_matrix_stack.size();
    if (levels >= 2 && top.id == the_gl_matrix_stack[levels - 2].id) {
        top.id = ++the_gl_matrix_id;
        top.gl_pushed = gl_matrix_stack_has_room();
        if (top.gl_pushed)
            glPushMatrix();
    }
    const bool was_identity = top.is_identity;
    top.is_identity = type == qvXFORM_REPLACE && xform.identity();
    switch (type) {
    case qvXFORM_REPLACE:
        top.modelling = xform;
        load(eye_view(camera()));
        multiply(xform);
        break;
    case qvXFORM_PRE_CONCATENATE:
        top.modelling = was_identity ? xform : top.modelling * xform;
        multiply(xform);
        break;
    default:
        load(eye_view(camera()));
        multiply(xform);
        if (!was_identity) {
            multiply(top.modelling);
            top.modelling = xform * top.modelling;
        } else {
            top.modelling = xform;
        }
        break;
    }
}

void qvGLDriver::calculate_model2npc() const {
    qvDriver::calculate_model2npc();
    the_dc2model_valid = 0;
}

const giXform3& qvGLDriver::get_dc2model() const {
    // Worked out at each request: a restored local frame brings model to DC back without working
    // it out again, so an inverse kept from inside the frame would be of another transform.
    the_dc2model = get_model2dc().inverse();
    the_dc2model_valid = 1;
    return the_dc2model;
}

void qvGLDriver::camera(qvCamera* new_camera) {
    // A pick camera narrowed from the last view is narrowed again from this one.
    copy_camera = nullptr;
    install_camera(new_camera, &camera());
    qvDriver::camera(new_camera);
    if (picking)
        set_pick_aperture(new_camera);
    // Linear fog runs between the camera's planes.
    const qvDepthCueType fog = the_depth_cue_control->type();
    if (gl_want_depth_cueing_flag && gl_has_depth_cueing_flag && the_depth_cueing_flag &&
        (fog == qvDEPTH_CUE_LINEAR_FRONT_BACK_TYPE || fog == qvDEPTH_CUE_LINEAR_TYPE))
        set_up_gl_depth_cueing();
}

void qvGLDriver::install_camera(const qvCamera* new_camera, const qvCamera*) {
    const gsGlMatrixStackElement& top = the_gl_matrix_stack.back();
    bool outstanding = false;
    for (std::size_t i = 1; i < the_gl_matrix_stack.size(); ++i)
        outstanding = outstanding || the_gl_matrix_stack[i].id != the_gl_matrix_stack[i - 1].id;
    if (outstanding) {
        rebuild_gl_matrix_stack(*new_camera);
    } else {
        load(eye_view(*new_camera));
        if (!top.is_identity)
            multiply(top.modelling);
    }
    set_view_port_and_scissor_box(new_camera->view_port_dc());

    const giXform3 to_eye = eye_translation(-eye_distance(*new_camera));
    const giXform3& view2npc = new_camera->qxform(qvVIEW2NPC);
    glMatrixMode(GL_PROJECTION);
    load(npc_to_gl_clip);
    multiply(view2npc);
    multiply(to_eye);
    glMatrixMode(GL_MODELVIEW);
    if (the_clip_planes && (!picking || the_clip_planes->use_in_pick_mode()))
        load_clip_planes(*new_camera);

    gsHapticContext* haptic = the_widget_window->haptic_context();
    if (haptic) {
        haptic->camera_matrices(npc_to_gl_clip, giXform3(view2npc.matrix(), giKindGeneral),
                                giXform3(to_eye.matrix(), giKindGeneral));
        haptic->camera_done();
    }
}

void qvGLDriver::rebuild_gl_matrix_stack(const qvCamera& camera) {
    // Every level that owns a GL matrix holds the old camera's view; each is loaded again, from
    // the bottom up, with the new one.
    for (std::size_t i = the_gl_matrix_stack.size(); i-- > 1;)
        if (the_gl_matrix_stack[i].gl_pushed)
            glPopMatrix();
    load(gl_modelview(the_gl_matrix_stack.front(), camera));
    for (std::size_t i = 1; i < the_gl_matrix_stack.size(); ++i) {
        const gsGlMatrixStackElement& level = the_gl_matrix_stack[i];
        if (level.id == the_gl_matrix_stack[i - 1].id)
            continue;
        if (level.gl_pushed)
            glPushMatrix();
        load(gl_modelview(level, camera));
    }
}

void qvGLDriver::load_clip_planes(const qvCamera& camera) {
    // GL takes a plane in the space of the model-view matrix in force: the planes are in world
    // coordinates, so the view alone is loaded for them.
    glPushMatrix();
    load(eye_view(camera));
    for (int i = 0; i < qvClipPlanes::max_planes; ++i) {
        if (!the_clip_planes->state(i))
            continue;
        const giVector4 c = the_clip_planes->plane(i).coefficients();
        const GLdouble equation[4] = {c.x, c.y, c.z, c.w};
        glClipPlane(GL_CLIP_PLANE0 + GLenum(i), equation);
        glEnable(GL_CLIP_PLANE0 + GLenum(i));
    }
    glPopMatrix();
}

const giXform3& qvGLDriver::qprojection() {
    static giXform3 projection;
    glMatrixMode(GL_PROJECTION);
    projection = read_gl_matrix(GL_PROJECTION_MATRIX);
    glMatrixMode(GL_MODELVIEW);
    return projection;
}

void qvGLDriver::sort_out_normal_scaling(const giXform3& xform) {
    const giXformKind kind = xform.kind();
    if (kind != giKindStretch && kind != giKindSimilarity)
        return;
    if (xform.magnification() == 1.0)
        return;
    const bool uniform = kind == giKindSimilarity || (std::abs(xform(0, 0) - xform(1, 1)) < 0.001 &&
                                                      std::abs(xform(1, 1) - xform(2, 2)) < 0.001);
    // Without rescaling, renormalising is the only way to keep scaled normals of unit length.
    glEnable(uniform && the_has_rescale_normal ? GL_RESCALE_NORMAL : GL_NORMALIZE);
}
