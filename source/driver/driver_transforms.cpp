/*
 * Keeps the stack of modelling matrices and derives from it and the camera the transforms that
 * drawing and culling use. Levels point at matrices: a pushed level shares the one below until
 * set_modelling gives it its own. Each change of the matrix in force clears the validity flags,
 * and the getters recompute on demand. Points are column vectors, so the rightmost factor of a
 * product acts first.
 */
#include <qvs/driver/driver.h>

#include <qvs/render/camera.h>

#include <cmath>
#include <utility>

namespace {

/// The double next above 1e-6: entries below it count as zero.
constexpr double flat_tolerance = 1.0000000000000002e-6;

} // namespace

// Static, so one driver's change to the extents affects the culling of all drivers.
constinit giBox2 qvDriver::s_npc_cull_extents{-1, -1, 1, 1};

// Only marks things stale. Without this call after a change, the getters would go on returning
// transforms of the old matrix or camera.
void qvDriver::modelling_or_camera_changed() {
    the_cache_state = {};
    xforms_changed_for_curve_tolerance = 1;
    xforms_changed_for_text_curve_tolerance = 1;
}

// Copies the pointer, not the matrix. The matrix in force stays the same, so the cached transforms
// still hold.
void qvDriver::push_modelling_stack() {
    gsMatrixStackElement level = the_matrix_stack.back();
    level.is_local = 0;
    the_matrix_stack.push_back(level);
}

void qvDriver::pop_modelling_stack() {
    // The bottom level is never removed, so back() has a level to return.
    if (the_matrix_stack.size() < 2)
        return;
    const gsMatrixStackElement& top = the_matrix_stack.back();
    // A level that only shared the matrix below changes nothing by leaving, and the caches survive
    // it.
    if (top.is_local) {
        modelling_or_camera_changed();
        // Levels come and go in stack order, so the matrix of the level that leaves is the last
        // one handed out; giving it back keeps the pool as deep as the stack, not as long as the
        // walk.
        if (the_working_xforms_position > 0 &&
            the_working_xforms[std::size_t(the_working_xforms_position - 1)].get() == top.matrix)
            --the_working_xforms_position;
    }
    the_matrix_stack.pop_back();
}

const giXform3& qvDriver::get_modelling() const {
    return *the_matrix_stack.back().matrix;
}

// Sharing is recognised by address. When fresh is set, the matrix may still hold what an earlier
// level left in it, so the caller has to fill it.
giXform3& qvDriver::own_top_matrix(const giXform3& below, bool& fresh) {
    gsMatrixStackElement& top = the_matrix_stack.back();
    top.is_local = 1;
    fresh = top.matrix == &below;
    if (!fresh)
        return *top.matrix;
    if (the_matrix_stack.size() == 1) {
        // Level 0 has no level below to share with; it gets a matrix of its own.
        top.matrix = &the_base_matrix;
        return the_base_matrix;
    }
    if (the_working_xforms_position == int(the_working_xforms.size()))
        the_working_xforms.push_back(std::make_unique<giXform3>());
    // The pool holds its matrices by pointer, so those already handed out stay where they are when
    // it grows.
    top.matrix = the_working_xforms[the_working_xforms_position++].get();
    return *top.matrix;
}

void qvDriver::set_modelling(const giXform3& xform, qvXformType type) {
    modelling_or_camera_changed();
    const std::size_t levels = the_matrix_stack.size();
    const giXform3& below = levels > 1 ? *the_matrix_stack[levels - 2].matrix : the_identity;
    bool fresh = false;
    giXform3& matrix = own_top_matrix(below, fresh);
    if (type == qvXFORM_REPLACE) {
        matrix = xform;
        return;
    }
    if (type != qvXFORM_PRE_CONCATENATE && type != qvXFORM_POST_CONCATENATE)
        return;
    // Concatenation builds on the level below, so a fresh matrix starts as its copy; the copy is
    // skipped when both are already the identity.
    if (fresh && !(matrix.identity() && below.identity()))
        matrix = below;
    // Pre-concatenation acts on points before the existing matrix. With a scaling by 2 in place, a
    // translation by 3 takes x = 1 to 4 and then 8; post-concatenated, it gives 2 and then 5.
    if (type == qvXFORM_PRE_CONCATENATE)
        matrix.postmultiply(xform);
    else
        matrix.premultiply(xform);
}

void qvDriver::calculate_world2npc() const {
    the_cache->world2npc = the_camera->qxform(qvVIEW2NPC) * the_camera->qxform(qvWORLD2VIEW);
    the_cache_state.world2npc_valid = 1;
}

void qvDriver::calculate_model2npc() const {
    the_cache_state.model2npc_valid = 1;
    const giXform3& world2npc = get_world2npc();
    const giXform3& modelling = get_modelling();
    the_cache->model2npc = modelling.identity() ? world2npc : world2npc * modelling;
    // Made together with model2npc, so that one validity flag serves both.
    the_cache->model2dc = the_camera->qxform(qvNPC2DC) * the_cache->model2npc;
    the_cache_state.model2npc_is_scaling_known = 0;
}

void qvDriver::calculate_model2view() const {
    the_cache_state.model2view_valid = 1;
    const giXform3& world2view = the_camera->qxform(qvWORLD2VIEW);
    const giXform3& modelling = get_modelling();
    the_cache->model2view = modelling.identity() ? world2view : world2view * modelling;
}

const giXform3& qvDriver::get_world2npc() const {
    if (!the_cache_state.world2npc_valid)
        calculate_world2npc();
    return the_cache->world2npc;
}

const giXform3& qvDriver::get_model2npc() const {
    if (!the_cache_state.model2npc_valid)
        calculate_model2npc();
    return the_cache->model2npc;
}

const giXform3& qvDriver::get_model2dc() const {
    if (!the_cache_state.model2npc_valid)
        calculate_model2npc();
    return the_cache->model2dc;
}

const giXform3& qvDriver::get_model2view() const {
    if (!the_cache_state.model2view_valid)
        calculate_model2view();
    return the_cache->model2view;
}

int qvDriver::model2npc_is_scaling_matrix() const {
    if (the_cache_state.model2npc_is_scaling_known)
        return the_cache_state.model2npc_is_scaling;
    // Fetched before the known flag is set, because recomputing the matrix clears that flag and
    // the answer would not be kept.
    const giXform3& m = get_model2npc();
    the_cache_state.model2npc_is_scaling_known = 1;
    // Mirroring scales fail the test, while the translation column is not looked at.
    bool scaling = m(0, 0) > 0 && m(1, 1) > 0 && m(2, 2) > 0;
    for (const auto& [row, column] : {std::pair{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}})
        scaling = scaling && std::abs(m(row, column)) < flat_tolerance;
    the_cache_state.model2npc_is_scaling = scaling;
    return scaling;
}

// The turn in tenths of a degree, truncated towards zero: 12.34 degrees gives 123. Zero means
// either no turn or a matrix that tilts out of the plane.
int qvDriver::model2npc_is_flat_rotation_matrix() const {
    const giXform3& m = get_model2npc();
    if (!(std::abs(m(2, 0)) < flat_tolerance && std::abs(m(2, 1)) < flat_tolerance && m(2, 2) > 0))
        return 0;
    // A counter-clockwise turn by t has the first row (cos t, -sin t), which lies at -t from the x
    // axis; hence the negative factor below.
    const giAngle angle = giVector2(1, 0).signed_angle(giVector2(m(0, 0), m(0, 1)));
    return int(angle.angle(giAngleDegrees) * -10.0);
}

giBox2 qvDriver::get_npc_cull_box(const giBox3& box, qvBboxCoord coord) const {
    const bool in_world = coord == qvBBOX_WORLD_COORDS || get_modelling().identity();
    const giXform3& to_npc = in_world ? get_world2npc() : get_model2npc();
    if (in_world && !the_camera->perspective()) {
        // The box's bounding sphere, which the rotation into view coordinates leaves a sphere.
        // Rows rather than the diagonal measure it, so that an oblique projection's shear counts.
        const giPoint3 centre = box.centre();
        // Half the diagonal: a box from (0, 0, 0) to (2, 2, 1) has centre (1, 1, 0.5) and radius
        // 1.5.
        const double radius = (box.min - centre).length();
        const giPoint4 q = to_npc * giPoint4(centre);
        const giXform3& view2npc = the_camera->qxform(qvVIEW2NPC);
        // A linear row moves a sphere's points by at most the radius times the row's length, so
        // 1.5 with a row of length 0.5 reaches 0.75 either side.
        const double a = radius * view2npc.row(0).length();
        const double b = radius * view2npc.row(1).length();
        return {q.x - a, q.y - b, q.x + a, q.y + b};
    }
    return (to_npc * box).xy();
}

// Nonzero when the box lies wholly outside the cull extents in x and y; depth plays no part.
int qvDriver::can_cull_bbox(const giBox3& box, qvBboxCoord coord) const {
    if (the_camera->perspective())
        return can_cull_bbox_in_perspective(box, coord);
    return !get_npc_cull_box(box, coord).crosses(s_npc_cull_extents);
}

int qvDriver::can_cull_bbox_in_perspective(const giBox3& box, qvBboxCoord coord) const {
    const bool in_world = coord == qvBBOX_WORLD_COORDS || get_modelling().identity();
    const giXform3& to_view = in_world ? the_camera->qxform(qvWORLD2VIEW) : get_model2view();
    const giXform3& view2npc = the_camera->qxform(qvVIEW2NPC);
    giBox2 npc;
    for (int corner = 0; corner < 8; ++corner) {
        const giPoint3 v = to_view * box.corner(corner);
        // A corner level with the eye or behind it has no usable projection, so the box is kept.
        // With a distance of 5, a corner at z = 5 already ends the test.
        if (v.z >= the_camera->proj_distance())
            return 0;
        const giPoint3 p = view2npc * v;
        npc.merge(giPoint2(p.x, p.y));
    }
    return !npc.crosses(s_npc_cull_extents);
}

// A box whose min.x is DBL_MAX counts as unset and brings back the full square.
void qvDriver::set_npc_cull_extents(const giBox2& box) {
    s_npc_cull_extents = box.min.x == DBL_MAX ? giBox2(-1, -1, 1, 1) : box;
}

// There is a single place to save to, so calls must not nest before restore_model2npc_etc.
void qvDriver::preserve_model2npc_etc() {
    if (!the_preserved_xforms)
        the_preserved_xforms = std::make_unique<CachedXforms>();
    the_cache.swap(the_preserved_xforms);
    // What the swap brought in is whatever an earlier frame left there: nothing of it holds.
    the_preserved_cache_state = std::exchange(the_cache_state, {});
}

// Call it once the stack is back as it was when preserved. Popping a local level afterwards would
// clear the flags just restored, which is why ScopedLocalFrame pops first.
void qvDriver::restore_model2npc_etc() {
    the_cache.swap(the_preserved_xforms);
    the_cache_state = the_preserved_cache_state;
}
