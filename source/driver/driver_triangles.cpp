/*
 * Takes triangles from node positions to the software shader: corners are projected, the facing is
 * settled, texture coordinates are generated, and what lies behind the eye is cut away before
 * shading. The corner weights in the_eye_cut link the steps: projection fills them,
 * settle_triangle derives the pending flag from them, and shade_triangle reads both, so the three
 * must run in that order for each triangle. The facing is kept in the shading context, which is
 * switched only when it changes. Apart from that, set_up_vctm bakes a texture into node colours
 * for the hardware routine, and reset_vctm_shading_context puts the colour flag back.
 */
#include <qvs/driver/driver.h>

#include "driver/corner_projection.h"

#include <qvs/element/shading_attributes.h>
#include <qvs/render/camera.h>
#include <qvs/shading/software_shader.h>
#include <qvs/tblock/triangle_block.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_coord_gen.h>
#include <qvs/texture/texture_xform.h>

#include <cmath>

// The order in which settle_triangle reads the corners to find the facing. Swapping two entries
// turns front into back; the corners themselves stay in their slots.
std::array<int, 3> qvDriver::the_triangle_vertex_order = {0, 1, 2};

namespace {

/// Below this projected area a triangle has no facing.
constexpr double edge_on = 1e-5;
// This is the projection's own limit, so that the cut multiplies back by the weight just those
// corners that were divided by it.
constexpr double eye_w_min = gsCornerProjection::eye_w_min;

// Added to a polygon's mask in the cut, so that these fields are interpolated even when the
// polygon does not carry them.
constexpr int screen_bits = gsSPolygonBits::screen | gsSPolygon::imask(qvSPOLYGON_MASK_SW);

/// The texture coordinates of a node from the generator, moved by its texture transform.
giPoint2 generated_st(const qvTextureCoordGen& generator, const gsSPolygonVertex& vertex,
                      int node) {
    // The transform pointer starts null and is used only if the generator sets it; otherwise the
    // coordinates stand as generated. The third coordinate is dropped.
    giPoint3 str(0, 0, 0);
    qvTextureXform* xform = nullptr;
    generator.base_generate(vertex, node, str, &xform);
    giPoint2 st(str.x, str.y);
    if (xform)
        xform->transform(st);
    return st;
}

} // namespace

// A negative index skips the projection, so that corner keeps the fields and weight it had before.
// There is no check against the number of nodes here.
qvTriangleStatus qvDriver::transform_triangle(const giBoxArrPoint3& nodes,
                                              const giTriangle& triangle, gsSPolygon& polygon,
                                              const giXform3& model2npc, int* facing_changed) {
    polygon.count(3);
    for (int c = 0; c < 3; ++c) {
        if (triangle[c] >= 0)
            project_corner(nodes[triangle[c]], model2npc, polygon.vertex(c), the_eye_cut.w[c]);
    }
    return settle_triangle(triangle, polygon, facing_changed);
}

void qvDriver::project_corner(const giPoint3& position, const giXform3& model2npc,
                              gsSPolygonVertex& v, double& w) const {
    giPoint3 world;
    const gsCornerProjection projection(get_modelling(), model2npc, the_camera->qxform(qvNPC2DC),
                                        double(the_zmin), the_zmax_minus_the_zmin);
    // SX, SY, SZ and SW are written through one pointer, so they must stay adjacent and in that
    // order. The weight is returned apart because the cut needs it after the division.
    w = projection.place(position, world, v.fields() + qvSPOLYGON_MASK_SX);
    v[qvSPOLYGON_MASK_X] = world.x;
    v[qvSPOLYGON_MASK_Y] = world.y;
    v[qvSPOLYGON_MASK_Z] = world.z;
}

qvTriangleStatus qvDriver::settle_triangle(const giTriangle& triangle, gsSPolygon& polygon,
                                           int* facing_changed) {
    polygon.count(3);
    // One corner at the limit is enough. Equality counts as behind, as it does in the cut, which
    // keeps only weights above the limit.
    the_eye_cut.pending = the_eye_cut.w[0] <= eye_w_min || the_eye_cut.w[1] <= eye_w_min ||
                          the_eye_cut.w[2] <= eye_w_min;

    // This stands unless an area test below passes, so a cross product that is not a number also
    // ends as on edge.
    qvTriangleStatus status = qvTRIANGLE_ON_EDGE;
    if (the_eye_cut.pending) {
        // What lies in front of the eye, in the triangle's own corner order, decides its facing.
        gsSPolygon screen(3, 0);
        double w[3];
        for (int c = 0; c < 3; ++c) {
            screen.vertex(c) = polygon.vertex(the_triangle_vertex_order[c]);
            w[c] = the_eye_cut.w[the_triangle_vertex_order[c]];
        }
        screen.mask(screen_bits);
        // Only a copy is cut here. The polygon itself must stay whole until its texture
        // coordinates are set below; shade_triangle then cuts it with them.
        cut_in_front_of_eye(screen, w, 0);
        status = screen.count() >= 3 ? facing_of(screen) : qvTRIANGLE_ON_EDGE;
    } else {
        const gsSPolygonVertex& a = polygon.vertex(the_triangle_vertex_order[0]);
        const gsSPolygonVertex& b = polygon.vertex(the_triangle_vertex_order[1]);
        const gsSPolygonVertex& d = polygon.vertex(the_triangle_vertex_order[2]);
        const double e1x = b[qvSPOLYGON_MASK_SX] - a[qvSPOLYGON_MASK_SX];
        const double e1y = b[qvSPOLYGON_MASK_SY] - a[qvSPOLYGON_MASK_SY];
        const double e2x = d[qvSPOLYGON_MASK_SX] - b[qvSPOLYGON_MASK_SX];
        const double e2y = d[qvSPOLYGON_MASK_SY] - b[qvSPOLYGON_MASK_SY];
        // Twice the signed area. Corners (0,0), (4,0), (0,3) give 4*3 - 0*(-4) = 12, front facing;
        // with the last two swapped it is -12, back facing.
        const double cross = e1x * e2y - e1y * e2x;
        if (std::abs(cross) >= edge_on)
            status = cross < 0 ? qvTRIANGLE_BACK_FACING : qvTRIANGLE_FRONT_FACING;
    }

    if (facing_changed)
        *facing_changed = 0;
    const int back = the_shading_context->is_back_facing();
    // A triangle on edge matches neither case, so the context keeps the facing of the triangle
    // before.
    if ((status == qvTRIANGLE_FRONT_FACING && back) ||
        (status == qvTRIANGLE_BACK_FACING && !back)) {
        the_shading_context->make_back_facing(status == qvTRIANGLE_BACK_FACING);
        if (facing_changed)
            *facing_changed = 1;
    }

    if (the_shading_context->texture_flag(0)) {
        const qvTextureCoordGen& generator = the_shading_context->texture_coord_gen(0);
        for (int c = 0; c < 3; ++c) {
            gsSPolygonVertex& v = polygon.vertex(c);
            const giPoint2 st = generated_st(generator, v, triangle[c]);
            v[qvSPOLYGON_MASK_S] = st.x;
            v[qvSPOLYGON_MASK_T] = st.y;
        }
        // The cut interpolates only fields in the mask, so the generator's changes to it must be
        // in place before shade_triangle runs.
        polygon.mask(generator.mask(polygon.mask()));
    }
    return status;
}

// Needs the pending flag of this same triangle. When it is set, the polygon is cut in place, and
// its corners and count are no longer those of the triangle.
void qvDriver::shade_triangle(gsSPolygon& polygon, int vertex_lighting) {
    if (!the_eye_cut.pending) {
        the_software_shader->clip_and_shade(polygon, vertex_lighting);
        return;
    }
    // The corners that the cut makes are lit as the others are, from the same fields.
    const int lighting = vertex_lighting ? the_software_shader->vertex_lighting_fields() : 0;
    cut_in_front_of_eye(polygon, the_eye_cut.w, lighting);
    // What is left is convex and projected: a fan of triangles from its first corner.
    gsSPolygon triangle(3, 0);
    triangle.mask(polygon.mask());
    // One corner behind the eye leaves four corners, drawn as (0,1,2) and (0,2,3); two behind
    // leave one triangle. With fewer than three corners the loop does not run.
    for (int i = 1; i + 1 < polygon.count(); ++i) {
        triangle.count(3);
        triangle.vertex(0) = polygon.vertex(0);
        triangle.vertex(1) = polygon.vertex(i);
        triangle.vertex(2) = polygon.vertex(i + 1);
        the_software_shader->clip_and_shade(triangle, vertex_lighting);
    }
}

// Clips the polygon against the plane where SW equals eye_w_min, walking its edges in order.
// Weights in w follow the polygon's corners, and the bits in `also` name further fields to
// interpolate. The result may be empty.
void qvDriver::cut_in_front_of_eye(gsSPolygon& polygon, const double* w, int also) {
    // Corners in front of the cut were divided; they are made homogeneous again, so that the
    // cut is linear in every field.
    for (int i = 0; i < polygon.count(); ++i) {
        gsSPolygonVertex& v = polygon.vertex(i);
        if (w[i] <= eye_w_min)
            continue;
        // A corner at SX 200 with weight 2 becomes 400 here and 200 again in the last loop.
        // Corners behind were never divided, so they are left alone.
        for (const int f : {qvSPOLYGON_MASK_SX, qvSPOLYGON_MASK_SY, qvSPOLYGON_MASK_SZ})
            v[f] *= w[i];
        v[qvSPOLYGON_MASK_SW] = w[i];
    }
    const int mask = polygon.mask() | screen_bits | also;
    // The output is built in the same polygon, so the edges must be read from a copy.
    gsSPolygon in = polygon;
    polygon.count(0);
    const int n = in.count();
    for (int i = 0; i < n; ++i) {
        const gsSPolygonVertex& prev = in.vertex((i + n - 1) % n);
        const gsSPolygonVertex& cur = in.vertex(i);
        const double f_prev = prev[qvSPOLYGON_MASK_SW] - eye_w_min;
        const double f_cur = cur[qvSPOLYGON_MASK_SW] - eye_w_min;
        // Exactly one end is in front, so the two distances differ and the division below cannot
        // be by zero.
        if ((f_prev > 0) != (f_cur > 0) && polygon.count() < gsSPolygon::capacity) {
            // With distances 3 and -1, t is 3 / 4 = 0.75, three quarters of the way from the
            // previous corner.
            const double t = f_prev / (f_prev - f_cur);
            gsSPolygonVertex& cut = polygon.vertex(polygon.count());
            for (int f = 0; f < gsSPolygonVertex::field_count; ++f) {
                if (mask & gsSPolygon::imask(static_cast<qvSPolygonMask>(f)))
                    cut[f] = prev[f] + t * (cur[f] - prev[f]);
            }
            // Set outright, so that rounding in the interpolation cannot move the corner off the
            // plane.
            cut[qvSPOLYGON_MASK_SW] = eye_w_min;
            polygon.count(polygon.count() + 1);
        }
        // The crossing goes in before the corner it leads to, which keeps the winding and so the
        // facing.
        if (f_cur > 0 && polygon.count() < gsSPolygon::capacity) {
            polygon.vertex(polygon.count()) = cur;
            polygon.count(polygon.count() + 1);
        }
    }
    for (int i = 0; i < polygon.count(); ++i) {
        gsSPolygonVertex& v = polygon.vertex(i);
        const double w = v[qvSPOLYGON_MASK_SW];
        for (const int f : {qvSPOLYGON_MASK_SX, qvSPOLYGON_MASK_SY, qvSPOLYGON_MASK_SZ})
            v[f] /= w;
        v[qvSPOLYGON_MASK_SW] = 1;
    }
}

qvTriangleStatus qvDriver::facing_of(const gsSPolygon& polygon) {
    double twice_area = 0;
    const int n = polygon.count();
    for (int i = 0; i < n; ++i) {
        const gsSPolygonVertex& a = polygon.vertex(i);
        const gsSPolygonVertex& b = polygon.vertex((i + 1) % n);
        // Summed over the edges this gives twice the signed area, the same measure as the cross
        // product in settle_triangle, so one threshold serves both.
        twice_area += a[qvSPOLYGON_MASK_SX] * b[qvSPOLYGON_MASK_SY] -
                      b[qvSPOLYGON_MASK_SX] * a[qvSPOLYGON_MASK_SY];
    }
    if (std::abs(twice_area) < edge_on)
        return qvTRIANGLE_ON_EDGE;
    return twice_area < 0 ? qvTRIANGLE_BACK_FACING : qvTRIANGLE_FRONT_FACING;
}

// Returns 1 only when it has switched the context to node colours, which
// reset_vctm_shading_context undoes. The colours may have been written even when it returns 0.
int qvDriver::set_up_vctm(const qvTriangleBlock& block) {
    qvShadingContext& context = *the_shading_context;
    if (!context.texture_flag(0) || the_triangle_block_routine != HARD_ROUTINE)
        return 0;
    // The block is passed as const, but the colours it is given stay in it.
    giTriBlock& mesh = const_cast<qvTriangleBlock&>(block).get_triangle_block();
    context.begin_texture_mapping(0, get_modelling(), mesh);
    const qvTextureCoordGen& generator = context.texture_coord_gen(0);
    const qvTexture& texture = context.texture(0);
    const giBoxArrPoint3& nodes = mesh.nodes();
    gsArrRGBColour& colours = mesh.check_out<gsNodeColour>();
    if (colours.size() < nodes.size())
        colours.resize(nodes.size());
    gsSPolygonVertex vertex(1);
    for (int i = 0; i < nodes.size(); ++i) {
        vertex[qvSPOLYGON_MASK_X] = nodes[i].x;
        vertex[qvSPOLYGON_MASK_Y] = nodes[i].y;
        vertex[qvSPOLYGON_MASK_Z] = nodes[i].z;
        const giPoint2 st = generated_st(generator, vertex, i);
        double rgb[3];
        // Fetched afresh for each node, because compose changes it in place. Where the filter
        // yields nothing, the node keeps the plain surface colour.
        context.current_surf_colour().rgb(rgb);
        const double* texel = nullptr;
        if (texture.filter(st.x, st.y, &texel))
            texture.compose(texel, rgb);
        colours.set(i, gsRGBColour(rgb[0], rgb[1], rgb[2]));
    }
    context.end_texture_mapping(0);

    const qvTriangleBlockShading& shading = context.triangle_block_shading();
    the_vctm_saved_colour_flag = shading.colour_data();
    if (!the_vctm_saved_colour_flag)
        return 0;
    qvTriangleBlockShading with_colours(utCOPY, shading);
    with_colours.colour_data(qvDO_USE_COLOUR_DATA);
    context.triangle_block_shading(with_colours);
    return 1;
}

void qvDriver::reset_vctm_shading_context() {
    // Starts from the current shading, so only the colour flag goes back to the value set_up_vctm
    // saved; the baked node colours stay in the block.
    qvTriangleBlockShading restored(utCOPY, the_shading_context->triangle_block_shading());
    restored.colour_data(static_cast<qvUseColourData>(the_vctm_saved_colour_flag));
    the_shading_context->triangle_block_shading(restored);
}
