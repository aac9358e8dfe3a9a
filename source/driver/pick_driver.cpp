#include <qvs/driver/pick_driver.h>

#include <qvs/driver/window.h>
#include <qvs/element/text_primitives.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/render/camera.h>
#include <qvs/render/renderer.h>
#include <qvs/shading/software_shader.h>
#include <qvs/tblock/triangle_block.h>

#include "element/pick_box.h"
#include "tblock/triangle_pick_index.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace {

/// Where a point of the segment from p to q lies along it, by the segment's own parameter. The
/// point comes from clipping the segment, so it lies on it; a segment without length gives 0.
double parameter_on(const giPoint4& p, const giPoint4& q, const giPoint4& point) {
    const giPoint4 run = q - p, offset = point - p;
    const auto dot = [](const giPoint4& a, const giPoint4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    };
    const double length2 = dot(run, run);
    return length2 > 0 ? std::clamp(dot(offset, run) / length2, 0.0, 1.0) : 0.0;
}

/// The homogeneous parameter of the point at t along the image of the piece from a to b after
/// division by w, whose ends had w `wa` and `wb`.
double undivided(double t, double wa, double wb) {
    const double denominator = (1 - t) * wb + t * wa;
    return denominator != 0 ? t * wa / denominator : t;
}

} // namespace

qvPickDriver::qvPickDriver() : qvDriver(new qvTestWindow, qvPICK_DRIVER) {
    constructed();
}

void qvPickDriver::disarm() {
    the_hit_flag = 0;
    the_piece_is_npc = 0;
    the_line_clip_details.set_invalid();
}

void qvPickDriver::pick_on() {
    disarm();
    // Each hit reports the depths of its own primitive, not those of the hits before it.
    the_z_range.set_invalid();
    qvDriver::pick_on();
}

void qvPickDriver::pick_off() {
    disarm();
    the_z_range.set_invalid();
    qvDriver::pick_off();
}

int qvPickDriver::picked(gsPickDetLineClip& line_clip, gsPickDetZRange& z_range, intcoPageArr&) {
    line_clip = the_line_clip_details;
    if (the_hit_flag && the_get_zvalues_flag && !the_line_clip_details.invalid())
        add_zvalues(the_line_clip_details, the_z_range);
    z_range = the_z_range;
    const int hit = the_hit_flag;
    pick_on();
    return hit;
}

void qvPickDriver::add_zvalues(const gsPickDetLineClip& details, gsPickDetZRange& z_range) const {
    const giXform3& world2npc = get_world2npc();
    z_range.merge((world2npc * details.start()).z);
    z_range.merge((world2npc * details.end()).z);
}

void qvPickDriver::line_dc(giPoint3& from, giPoint3& to) {
    if (the_hit_flag || !the_pick_aperture)
        return;
    // The driver keeps only apertures in device coordinates.
    const auto& aperture = static_cast<const gsDCPickAperture&>(*the_pick_aperture);
    double t0 = 0, t1 = 0;
    const giClipStatus status = aperture.dc_box().clip(from.xy(), to.xy(), t0, t1);
    if (status == giClipOutside)
        return;
    the_hit_clip_status = status;
    the_hit_prop0 = t0;
    the_hit_prop1 = t1;
    the_hit_flag = 1;
}

void qvPickDriver::line_npc(giPoint4& from, giPoint4& to) {
    if (the_hit_flag)
        return;
    the_piece_from = from;
    the_piece_to = to;
    the_piece_is_npc = 1;
    qvDriver::line_npc(from, to);
    if (!the_hit_flag)
        the_piece_is_npc = 0;
}

bool qvPickDriver::beside_aperture(const giPoint4& from, const giPoint4& to) const {
    if (!the_pick_aperture)
        return true;
    const giBox2 box = static_cast<const gsDCPickAperture&>(*the_pick_aperture).dc_box();
    const giXform3& m = the_camera->qxform(qvNPC2DC);
    // Device x and y times w, so that each side of the aperture is a linear test of the
    // homogeneous point, true along a segment where it is true at both ends.
    const auto dc_x = [&](const giPoint4& p) { return p.x * m(0, 0) + p.w * m(0, 3); };
    const auto dc_y = [&](const giPoint4& p) { return p.y * m(1, 1) + p.w * m(1, 3); };
    const auto both = [&](auto beyond) { return beyond(from) && beyond(to); };
    return both([&](const giPoint4& p) { return dc_x(p) < box.min.x * p.w; }) ||
           both([&](const giPoint4& p) { return dc_x(p) > box.max.x * p.w; }) ||
           both([&](const giPoint4& p) { return dc_y(p) < box.min.y * p.w; }) ||
           both([&](const giPoint4& p) { return dc_y(p) > box.max.y * p.w; });
}

void qvPickDriver::npc_polyline_draw_to(const giPoint3& point) {
    const giPoint4 next = *the_polyline_xform * giPoint4(point);
    giPoint4 a, b;
    if (!the_hit_flag && !beside_aperture(the_npc_polyline_point, next) &&
        the_camera->clip4D(the_npc_polyline_point, next, 1, a, b))
        line_npc(a, b);
    the_npc_polyline_point = next;
}

void qvPickDriver::hit_on_segment(const giPoint4& start, const giPoint4& end, giClipStatus& status,
                                  double& prop0, double& prop1) const {
    status = the_hit_clip_status;
    prop0 = the_hit_prop0;
    prop1 = the_hit_prop1;
    if (!the_piece_is_npc)
        return;
    const giPoint4 &a = the_piece_from, &b = the_piece_to;
    const double s0 = a == start ? 0.0 : parameter_on(start, end, a);
    const double s1 = b == end ? 1.0 : parameter_on(start, end, b);
    prop0 = s0 + undivided(prop0, a.w, b.w) * (s1 - s0);
    prop1 = s0 + undivided(prop1, a.w, b.w) * (s1 - s0);
    if (s0 > 0 || s1 < 1)
        status = giClipCrossing;
}

void qvPickDriver::draw_segment_to(const giPoint3& from, const giPoint3& to) {
    // On the NPC route the polyline's last point is the segment's start in homogeneous NPC, and
    // after the step its end.
    const giPoint4 start = the_npc_polyline_point;
    if (the_npc_line_clip_flag)
        npc_polyline_draw_to(to);
    else
        model_polyline_draw_to(to);
    if (!the_hit_flag)
        return;
    giClipStatus status = giClipOutside;
    double prop0 = 0, prop1 = 0;
    hit_on_segment(start, the_npc_polyline_point, status, prop0, prop1);
    set_line_clip_details(from, to, get_modelling(), status, prop0, prop1, the_line_clip_details);
}

void qvPickDriver::line(const giPoint3& from, const giPoint3& to) {
    const giPoint3 ends[] = {from, to};
    draw_until_hit(ends);
}

void qvPickDriver::polyline(const csPolyline3& polyline) {
    draw_until_hit(polyline.points());
}

void qvPickDriver::markers3d(const qvMarkers& markers) {
    if (the_hit_flag)
        return;
    if (markers.num_points() != 1)
        return draw_until_hit(markers.polyline().points());
    const giPoint3& point = markers.point(0);
    const giPoint3 ends[] = {point, point};
    draw_until_hit(ends);
    if (the_hit_flag)
        set_line_clip_details(point, point, get_modelling(), the_hit_clip_status, 0.0, 0.0,
                              the_line_clip_details);
}

void qvPickDriver::draw_until_hit(std::span<const giPoint3> points) {
    const int n = int(points.size());
    if (the_hit_flag || n < 2)
        return;
    const bool npc_route = the_npc_line_clip_flag;
    if (npc_route)
        npc_polyline_start(n, points[0]);
    else
        model_polyline_start(n, points[0]);
    for (int i = 1; i < n && !the_hit_flag; ++i)
        draw_segment_to(points[i - 1], points[i]);
    if (npc_route)
        npc_polyline_end();
    else
        model_polyline_end();
}

void qvPickDriver::set_line_clip_details(const giPoint3& p, const giPoint3& q,
                                         const giXform3& modelling, giClipStatus status,
                                         double prop0, double prop1, gsPickDetLineClip& out) {
    const giPoint3 world_p = modelling * p, world_q = modelling * q;
    constexpr double coincidence = 1e-5;
    if (status == giClipInside || world_p.coincident(world_q, coincidence)) {
        out = gsPickDetLineClip(status, world_p, world_q, prop0, prop1);
        return;
    }
    const giVector3 run = world_q - world_p;
    out = gsPickDetLineClip(status, world_p + run * prop0, world_p + run * prop1, prop0, prop1);
}

namespace {

constexpr int screen_fields =
    gsSPolygon::imask(qvSPOLYGON_MASK_SX) | gsSPolygon::imask(qvSPOLYGON_MASK_SY) |
    gsSPolygon::imask(qvSPOLYGON_MASK_SZ) | gsSPolygon::imask(qvSPOLYGON_MASK_SW);

/// How far in front of a perspective eye, in w, a triangle is cut.
constexpr double in_front_of_eye = 1e-9;

/// Whether the box round the corners misses the box in x or y, or in depth.
bool misses(const giPoint3* corner, int n, const giBox3& box) {
    for (int axis = 0; axis < 3; ++axis) {
        double low = corner[0][axis], high = low;
        for (int k = 1; k < n; ++k) {
            low = std::min(low, corner[k][axis]);
            high = std::max(high, corner[k][axis]);
        }
        if (high < box.min[axis] || low > box.max[axis])
            return true;
    }
    return false;
}

/// The part of the homogeneous triangle in front of the eye, as up to four corners; a triangle
/// wholly in front keeps its three.
int in_front(const giPoint4 (&corner)[3], giPoint4 (&out)[4]) {
    int n = 0;
    for (int k = 0; k < 3; ++k) {
        const giPoint4 &a = corner[k], &b = corner[(k + 1) % 3];
        const bool a_in = a.w >= in_front_of_eye, b_in = b.w >= in_front_of_eye;
        if (a_in)
            out[n++] = a;
        if (a_in != b_in)
            out[n++] = a + (b - a) * ((in_front_of_eye - a.w) / (b.w - a.w));
    }
    return n;
}

/// The sides of the box beyond which a point lies: below and above in x, y and depth, a bit
/// each.
unsigned char sides_beyond(const giPoint3& point, const giBox3& box) {
    unsigned sides = 0;
    for (int axis = 0; axis < 3; ++axis) {
        sides |= unsigned(point[axis] < box.min[axis]) << (2 * axis);
        sides |= unsigned(point[axis] > box.max[axis]) << (2 * axis + 1);
    }
    return static_cast<unsigned char>(sides);
}

/// The sides of the box beyond which each node lies in DC, under a transform that keeps w at 1,
/// with device depth `zmin + z * (zmax - zmin)`. Each side is found from the same products as the
/// full test of a triangle, so that a side set here is one that the test would see; but only as
/// many are set as one needs, beginning with x, which puts most nodes of a narrow aperture aside
/// at once. A node whose device x is not finite gets none, and leaves its triangles to the full
/// test.
void sides_of_nodes(std::span<const giPoint3> nodes, const giXform3& model2dc, const giBox3& box,
                    double zmin, double zmax, unsigned char* sides) {
    const giXform3& m = model2dc;
    const double x0 = m(0, 0), x1 = m(0, 1), x2 = m(0, 2), x3 = m(0, 3);
    const double y0 = m(1, 0), y1 = m(1, 1), y2 = m(1, 2), y3 = m(1, 3);
    const double z0 = m(2, 0), z1 = m(2, 1), z2 = m(2, 2), z3 = m(2, 3);
    const double low_x = box.min.x, high_x = box.max.x, low_y = box.min.y, high_y = box.max.y;
    const double low_z = box.min.z, high_z = box.max.z, depth = zmax - zmin;
    constexpr double largest = std::numeric_limits<double>::max();
    const std::size_t count = nodes.size();
    for (std::size_t k = 0; k < count; ++k) {
        const giPoint3& p = nodes[k];
        // The sums in the order of the transform's own product, whose fourth term is the column
        // times a w of 1.
        const double x = x0 * p.x + x1 * p.y + x2 * p.z + x3;
        unsigned code = unsigned(x < low_x) | unsigned(x > high_x) << 1;
        if (!(std::abs(x) <= largest))
            code = 0;
        else if (code == 0) {
            const double y = y0 * p.x + y1 * p.y + y2 * p.z + y3;
            code = unsigned(y < low_y) << 2 | unsigned(y > high_y) << 3;
            if (code == 0) {
                const double z = zmin + (z0 * p.x + z1 * p.y + z2 * p.z + z3) * depth;
                code = unsigned(z < low_z) << 4 | unsigned(z > high_z) << 5;
            }
        }
        sides[k] = static_cast<unsigned char>(code);
    }
}

} // namespace

void qvPickDriver::triangle_block_soft(const qvTriangleBlock& block) {
    const giTriBlock* mesh = block.triangle_block();
    if (!mesh || !the_pick_aperture || mesh->nodes().empty() || mesh->num_triangles() == 0)
        return;
    if (the_renderer && the_renderer->culling_mode() == qvCULLING_DRAW_MODE_ENABLED &&
        can_cull_bbox(block.bounding_box(), qvBBOX_MODELLING_COORDS))
        return;
    qvLong low = 0, high = 1;
    int planes = 0;
    min_max_zbuffer_values(low, high, planes);
    const double zmin = double(low), zmax = double(high);
    const giBox2 aperture = static_cast<const gsDCPickAperture&>(*the_pick_aperture).dc_box();
    const giBox3 box(giPoint3(aperture.min.x, aperture.min.y, zmin),
                     giPoint3(aperture.max.x, aperture.max.y, zmax));

    const giBoxArrPoint3& nodes = mesh->nodes();
    const giTriArr& triangles = mesh->triangles();
    const giXform3& model2dc = get_model2dc();
    const int node_count = nodes.size();
    const auto valid = [&](int node) { return unsigned(node) < unsigned(node_count); };
    const auto to_dc = [&](int node) { return model2dc * giPoint4(nodes[node]); };
    // A w of exactly 1, which every parallel view gives, divides nothing: the division is left
    // out, and the quotients are the same.
    const auto seen = [&](const giPoint4& h) {
        if (h.w == 1.0)
            return giPoint3(h.x, h.y, zmin + h.z * (zmax - zmin));
        return giPoint3(h.x / h.w, h.y / h.w, zmin + h.z / h.w * (zmax - zmin));
    };
    double best = -1.0;
    // The full test of a triangle, which keeps the nearest hit; true when it ends the test of the
    // block, at the first hit when no depths are wanted.
    const auto hit_ends = [&](int a, int b, int c) {
        const giPoint4 corner[3] = {to_dc(a), to_dc(b), to_dc(c)};
        // Cut at the eye before dividing, so that a triangle that reaches behind a perspective
        // eye is tested by what lies in front of it.
        giPoint4 cut[4];
        const int n = in_front(corner, cut);
        if (n < 3)
            return false;
        giPoint3 screen[4];
        for (int k = 0; k < n; ++k)
            screen[k] = seen(cut[k]);
        if (misses(screen, n, box))
            return false;
        gsSPolygon polygon(n, 0);
        polygon.mask(screen_fields);
        for (int k = 0; k < n; ++k) {
            gsSPolygonVertex& vertex = polygon.vertex(k);
            vertex[qvSPOLYGON_MASK_SX] = screen[k].x;
            vertex[qvSPOLYGON_MASK_SY] = screen[k].y;
            vertex[qvSPOLYGON_MASK_SZ] = screen[k].z;
            vertex[qvSPOLYGON_MASK_SW] = 1.0;
        }
        if (!the_get_zvalues_flag) {
            if (qvSoftwareShader::polygon_clipped(&polygon, box) != qvPOLYGON_CLIP_OUT) {
                the_hit_flag = 1;
                return true;
            }
            return false;
        }
        if (qvSoftwareShader::polygon_clip(&polygon, box) == qvPOLYGON_CLIP_OUT ||
            polygon.count() == 0)
            return false;
        the_hit_flag = 1;
        // Negated depths, so that the nearer is the larger, as for lines.
        const auto depth = [&](int k) {
            return -(polygon.vertex(k)[qvSPOLYGON_MASK_SZ] - zmin) / (zmax - zmin);
        };
        double mean = 0;
        for (int k = 0; k < polygon.count(); ++k)
            mean += depth(k);
        mean /= polygon.count();
        if (mean <= best)
            return false;
        best = mean;
        the_z_range.set_invalid();
        for (int k = 0; k < polygon.count(); ++k)
            the_z_range.merge(depth(k));
        return false;
    };

    const bool parallel = qv_keeps_w(model2dc);
    // A parallel view of a big block tests only the triangles near the aperture, in their order.
    if (parallel) {
        if (const qvTrianglePickIndex* index =
                qvTrianglePickIndex::of(*mesh, block.the_pick_index)) {
            for (const int t : index->near(model2dc, aperture)) {
                const giTriangle& triangle = triangles[t];
                if (hit_ends(triangle[0], triangle[1], triangle[2]))
                    return;
            }
            return;
        }
    }

    // Only the sides are kept for every node: few triangles pass them, and those transform their
    // corners again, by the same product, when they are tested in full. A node behind the eye
    // lies beyond no side here, so that only the full test can place its triangles.
    the_dc_sides.resize(static_cast<std::size_t>(node_count));
    unsigned char* const sides = the_dc_sides.data();
    if (parallel)
        sides_of_nodes(std::span(nodes.data(), std::size_t(node_count)), model2dc, box, zmin, zmax,
                       sides);
    else
        for (int node = 0; node < node_count; ++node) {
            const giPoint4 h = to_dc(node);
            sides[node] = h.w >= in_front_of_eye ? sides_beyond(seen(h), box) : 0;
        }
    for (const giTriangle& triangle : triangles) {
        const int a = triangle[0], b = triangle[1], c = triangle[2];
        if (!(valid(a) && valid(b) && valid(c)))
            continue;
        // Corners all beyond one side miss the box, as the test of the whole triangle would find.
        if (sides[a] & sides[b] & sides[c])
            continue;
        if (hit_ends(a, b, c))
            return;
    }
}
