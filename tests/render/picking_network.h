#pragma once

// A network of lines and flat triangles under nested calls and local transforms, with a ray test of
// its own: projecting every primitive by hand says what lies under an aperture, along which path,
// and how near. Pickers are checked against it.

#include <qvs/element/client_structure.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/index_attributes.h>
#include <qvs/element/line.h>
#include <qvs/element/local_transform.h>
#include <qvs/render/camera.h>
#include <qvs/render/pick_path.h>
#include <qvs/render/renderer.h>
#include <qvs/tblock/triangle_block.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace picking_network {

/// Where the perspective view is seen from.
constexpr double eye = 400;
constexpr double half = 100;

/// A scale, a turn about the z axis and then a move: what the network's transforms do, worked
/// out by hand. Flat triangles stay flat.
struct Placement {
    double scale = 1;
    double turn = 0; // degrees, anticlockwise seen from +z
    giVector3 offset{0, 0, 0};

    bool is_identity() const { return scale == 1 && turn == 0 && offset == giVector3(0, 0, 0); }
    giPoint3 operator()(const giPoint3& p) const {
        const double a = turn * giPI / 180, c = std::cos(a), s = std::sin(a);
        return {(p.x * c - p.y * s) * scale + offset.x, (p.x * s + p.y * c) * scale + offset.y,
                p.z * scale + offset.z};
    }
    /// The inner placement first, then this one: turns about one axis add up.
    Placement then(const Placement& inner) const {
        const giPoint3 moved = (*this)(giPoint3(inner.offset.x, inner.offset.y, inner.offset.z));
        return {scale * inner.scale, turn + inner.turn, {moved.x, moved.y, moved.z}};
    }
};

struct Item {
    enum Kind { PICK_ID, LINE, TRIANGLE, CALL } kind;
    giPoint3 a, b, c;
    int value = 0; // the pick id, or the called part
};

struct Part {
    Placement placement;
    std::vector<Item> items;
};

inline Item pick_id(int id) {
    return {Item::PICK_ID, {}, {}, {}, id};
}
inline Item line(giPoint3 a, giPoint3 b) {
    return {Item::LINE, a, b, {}, 0};
}
inline Item triangle(giPoint3 a, giPoint3 b, giPoint3 c) {
    return {Item::TRIANGLE, a, b, c, 0};
}
inline Item call(int part) {
    return {Item::CALL, {}, {}, {}, part};
}

/// The first of the network's structures is the root. The last is called from the second and the
/// third, so its primitives are reached by two paths, in two places. Triangles are flat, lines
/// sloped in depth or not.
inline std::vector<Part> network() {
    return {
        {{},
         {pick_id(1), line({-90, -60, 20}, {80, 70, -30}), line({-70, 40, 35}, {60, 40, 35}),
          call(1), pick_id(2), triangle({-60, -70, -40}, {70, -50, -40}, {-10, 80, -40}), call(2),
          line({30, -90, 50}, {30, 85, 0})}},
        {{1.5, 20, {-30, 10, 5}},
         {pick_id(3), line({-20, -30, 10}, {40, 20, 30}),
          triangle({-30, -20, 15}, {30, -25, 15}, {0, 35, 15}), call(3),
          line({-40, 10, -5}, {30, 10, -5})}},
        {{1, 0, {40, 40, 0}}, {pick_id(4), line({-80, -20, 45}, {10, -20, 45}), call(3)}},
        {{0.8, -35, {20, -25, -8}},
         {line({-50, 0, 25}, {50, 10, 40}), triangle({-20, -20, 60}, {20, -20, 60}, {0, 15, 60}),
          line({0, -50, 5}, {0, 50, 5})}},
    };
}

/// Where a world point is seen, with its depth along the view: x and y in pixels, and the view's
/// z, larger being nearer.
struct Seen {
    double x, y, z, w;
};

inline Seen seen(const giPoint3& p, bool perspective) {
    const double k = perspective ? eye / (eye - p.z) : 1.0;
    return {p.x * k + half, p.y * k + half, p.z, perspective ? eye - p.z : 1.0};
}

struct Square {
    double x0, y0, x1, y1;
};

/// The part of the segment from a to b inside the square, as parameters along it.
inline std::optional<std::pair<double, double>> clip(const Seen& a, const Seen& b,
                                                     const Square& box) {
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.x0, box.x1 - a.x, a.y - box.y0, box.y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    if (t0 > t1)
        return std::nullopt;
    return std::pair{t0, t1};
}

/// Whether the triangle's image meets the square: no axis of either separates them.
inline bool overlaps(const Seen (&corner)[3], const Square& box) {
    const auto outside_along = [&](double nx, double ny) {
        double lo = INFINITY, hi = -INFINITY;
        for (const Seen& c : corner) {
            lo = std::min(lo, nx * c.x + ny * c.y);
            hi = std::max(hi, nx * c.x + ny * c.y);
        }
        double blo = INFINITY, bhi = -INFINITY;
        for (const double x : {box.x0, box.x1})
            for (const double y : {box.y0, box.y1}) {
                blo = std::min(blo, nx * x + ny * y);
                bhi = std::max(bhi, nx * x + ny * y);
            }
        return hi < blo || bhi < lo;
    };
    if (outside_along(1, 0) || outside_along(0, 1))
        return false;
    for (int i = 0; i < 3; ++i) {
        const Seen &p = corner[i], &q = corner[(i + 1) % 3];
        if (outside_along(q.y - p.y, p.x - q.x))
            return false;
    }
    return true;
}

struct Level {
    const qvStructure* structure;
    int position;
    int pick_id;
    bool operator==(const Level&) const = default;
};

/// What the ray test expects of one hit.
struct Hit {
    std::vector<Level> path;
    double nearest; // the view z of the nearest point under the aperture
    bool is_line = false;
    int status = 0;
    giPoint3 start, end;
};

/// The network's structures, built from its parts, and what a ray test finds of them.
class PickingNetwork {
public:
    /// `make` gives an empty structure that the caller keeps.
    template <class Make>
    explicit PickingNetwork(Make make) {
        for (std::size_t i = 0; i < parts.size(); ++i)
            structures.push_back(make());
        for (std::size_t i = 0; i < parts.size(); ++i)
            build(parts[i], *structures[i]);
    }

    qvClientStructure* root() const { return structures[0]; }

    /// Sees the network in perspective from (0, 0, eye).
    static void in_perspective(qvCamera& camera) {
        camera.perspective(1);
        camera.proj_ref_point({0, 0, eye});
    }

    /// The hits under the square, in the order of the walk.
    std::vector<Hit> expected(const Square& box, bool perspective) const {
        std::vector<Hit> hits;
        expect(0, {}, 0, {}, box, perspective, hits);
        return hits;
    }

private:
    void build(const Part& part, qvClientStructure& into) {
        const Placement& placement = part.placement;
        if (!placement.is_identity()) {
            const giXform3 turn(giXformRotate, giAngle(giAngleDegrees, placement.turn),
                                giVector3(0, 0, 1));
            const giXform3 scale(giXformScale, placement.scale, placement.scale, placement.scale);
            into.add_last(new qvLocalTransform(
                giXform3(giXformProduct, giXform3(giXformTranslate, placement.offset),
                         giXform3(giXformProduct, turn, scale)),
                qvXFORM_PRE_CONCATENATE));
        }
        for (const Item& item : part.items) {
            switch (item.kind) {
            case Item::PICK_ID:
                into.add_last(new qvPickID(item.value));
                break;
            case Item::LINE:
                into.add_last(new qvLine(item.a, item.b));
                break;
            case Item::TRIANGLE: {
                auto* mesh = new giTriBlock({item.a, item.b, item.c}, {{0, 1, 2}});
                into.add_last(new qvTriangleBlock(mesh, 1));
                break;
            }
            case Item::CALL:
                into.add_last(new qvStructureCall(structures[std::size_t(item.value)]));
                break;
            }
        }
    }

    /// The hits under the square, in the order of the walk.
    void expect(int index, const Placement& placement, int id, std::vector<Level> above,
                const Square& box, bool perspective, std::vector<Hit>& hits) const {
        const Part& part = parts[std::size_t(index)];
        const qvStructure* structure = structures[std::size_t(index)];
        int position = part.placement.is_identity() ? 0 : 1;
        const Placement here = placement.then(part.placement);
        for (const Item& item : part.items) {
            std::vector<Level> path = above;
            path.push_back({structure, position, id});
            if (item.kind == Item::PICK_ID) {
                id = item.value;
            } else if (item.kind == Item::CALL) {
                expect(item.value, here, id, path, box, perspective, hits);
            } else if (item.kind == Item::LINE) {
                const giPoint3 a = here(item.a), b = here(item.b);
                const Seen sa = seen(a, perspective), sb = seen(b, perspective);
                if (const auto inside = clip(sa, sb, box)) {
                    // Back from the image to the segment, whose image is divided by w.
                    const auto along = [&](double s) {
                        return s * sa.w / ((1 - s) * sb.w + s * sa.w);
                    };
                    const double t0 = along(inside->first), t1 = along(inside->second);
                    const giPoint3 start = a + (b - a) * t0, end = a + (b - a) * t1;
                    const int status = inside->first == 0 && inside->second == 1 ? 1 : 2;
                    hits.push_back({path, std::max(start.z, end.z), true, status, start, end});
                }
            } else {
                const Seen corner[3] = {seen(here(item.a), perspective),
                                        seen(here(item.b), perspective),
                                        seen(here(item.c), perspective)};
                if (overlaps(corner, box))
                    hits.push_back({path, corner[0].z, false, 0, {}, {}});
            }
            ++position;
        }
    }

    std::vector<Part> parts = network();
    std::vector<qvClientStructure*> structures;
};

inline std::string describe(const std::vector<Level>& path) {
    std::ostringstream out;
    for (const Level& level : path)
        out << "(" << level.structure << " @" << level.position << " id " << level.pick_id << ")";
    return out.str();
}

inline std::vector<Level> levels_of(const qvPickPath& path) {
    std::vector<Level> levels;
    for (int i = 0; i < path.num_elements(); ++i) {
        const gsPickPathElement& level = path.element(i);
        levels.push_back({level.structure(), level.pos(), level.pick_id()});
    }
    return levels;
}

/// A view of 200 by 200 pixels of world x and y from -100 to 100 along -z, between the planes
/// z = 100 and z = -100: in parallel, world (x, y) is seen at pixel (x + 100, y + 100).
inline void aim(qvRenderer& renderer, qvCamera* camera) {
    renderer.size(giBox2(0, 0, 2 * half, 2 * half));
    // The renderer gives the camera its window first, which would change the view window.
    renderer.set_camera(camera, 0);
    camera->orientation({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    camera->view_window({-half, -half, half, half});
    camera->front_back_plane(100, -100);
}

/// Gives the renderer, as its camera 1, one that looks as `aim` does but through the top right
/// quarter of the window only. A new viewport keeps the scale, so the inset shows the middle of
/// what `aim` shows: world (x, y) at pixel (x + 150, y + 150), for x and y from -50 to 50.
inline qvCamera* add_inset(qvRenderer& renderer) {
    auto* inset = new qvCamera(1, 0);
    renderer.set_camera(inset, 1);
    inset->orientation({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    inset->view_window({-half, -half, half, half});
    inset->front_back_plane(100, -100);
    inset->view_port({0.5, 0.5, 1, 1});
    return inset;
}

} // namespace picking_network
