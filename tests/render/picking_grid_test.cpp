// The software picker against a ray test of its own: a network of lines and flat triangles under
// nested calls and local transforms is picked through apertures all over the view, and what it
// finds is compared with what projecting every primitive by hand says lies under each aperture.

#include "render/picking_fixture.h"

#include <qvs/element/control_elements.h>
#include <qvs/element/index_attributes.h>
#include <qvs/element/line.h>
#include <qvs/element/local_transform.h>
#include <qvs/render/pick_path.h>
#include <qvs/tblock/triangle_block.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

namespace {

/// Where the perspective view is seen from.
constexpr double eye = 400;
constexpr double half = PickingTest::half;

/// A scale and then a move, which is all the network's transforms do.
struct Placement {
    double scale = 1;
    giVector3 offset{0, 0, 0};

    giPoint3 operator()(const giPoint3& p) const {
        return {p.x * scale + offset.x, p.y * scale + offset.y, p.z * scale + offset.z};
    }
    Placement then(const Placement& inner) const {
        return {scale * inner.scale, inner.offset * scale + offset};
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

Item pick_id(int id) {
    return {Item::PICK_ID, {}, {}, {}, id};
}
Item line(giPoint3 a, giPoint3 b) {
    return {Item::LINE, a, b, {}, 0};
}
Item triangle(giPoint3 a, giPoint3 b, giPoint3 c) {
    return {Item::TRIANGLE, a, b, c, 0};
}
Item call(int part) {
    return {Item::CALL, {}, {}, {}, part};
}

/// Part 0 is the root. Part 3 is called from parts 1 and 2, so its primitives are reached by two
/// paths, in two places. Triangles are flat, lines sloped in depth or not.
std::vector<Part> network() {
    return {
        {{},
         {pick_id(1), line({-90, -60, 20}, {80, 70, -30}), line({-70, 40, 35}, {60, 40, 35}),
          call(1), pick_id(2), triangle({-60, -70, -40}, {70, -50, -40}, {-10, 80, -40}), call(2),
          line({30, -90, 50}, {30, 85, 0})}},
        {{1.5, {-30, 10, 5}},
         {pick_id(3), line({-20, -30, 10}, {40, 20, 30}),
          triangle({-30, -20, 15}, {30, -25, 15}, {0, 35, 15}), call(3),
          line({-40, 10, -5}, {30, 10, -5})}},
        {{1, {40, 40, 0}}, {pick_id(4), line({-80, -20, 45}, {10, -20, 45}), call(3)}},
        {{0.8, {20, -25, -8}},
         {line({-50, 0, 25}, {50, 10, 40}), triangle({-20, -20, 60}, {20, -20, 60}, {0, 15, 60}),
          line({0, -50, 5}, {0, 50, 5})}},
    };
}

/// Where a world point is seen, with its depth along the view: x and y in pixels, and the view's
/// z, larger being nearer.
struct Seen {
    double x, y, z, w;
};

Seen seen(const giPoint3& p, bool perspective) {
    const double k = perspective ? eye / (eye - p.z) : 1.0;
    return {p.x * k + half, p.y * k + half, p.z, perspective ? eye - p.z : 1.0};
}

struct Square {
    double x0, y0, x1, y1;
};

/// The part of the segment from a to b inside the square, as parameters along it.
std::optional<std::pair<double, double>> clip(const Seen& a, const Seen& b, const Square& box) {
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
bool overlaps(const Seen (&corner)[3], const Square& box) {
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

class PickingGrid : public PickingTest {
protected:
    PickingGrid() {
        renderer->everything_pickable(1);
        for (std::size_t i = 0; i < parts.size(); ++i)
            structures.push_back(structure({}));
        for (std::size_t i = 0; i < parts.size(); ++i)
            build(parts[i], *structures[i]);
    }

    void in_perspective() {
        camera->perspective(1);
        camera->proj_ref_point({0, 0, eye});
    }

    void build(const Part& part, qvClientStructure& into) {
        const Placement& placement = part.placement;
        if (placement.scale != 1 || placement.offset != giVector3(0, 0, 0))
            into.add_last(new qvLocalTransform(
                giXform3(giXformProduct, giXform3(giXformTranslate, placement.offset),
                         giXform3(giXformScale, placement.scale, placement.scale, placement.scale)),
                qvXFORM_PRE_CONCATENATE));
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
        int position =
            part.placement.scale != 1 || part.placement.offset != giVector3(0, 0, 0) ? 1 : 0;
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

std::string describe(const std::vector<Level>& path) {
    std::ostringstream out;
    for (const Level& level : path)
        out << "(" << level.structure << " @" << level.position << " id " << level.pick_id << ")";
    return out.str();
}

std::vector<Level> levels_of(const qvPickPath& path) {
    std::vector<Level> levels;
    for (int i = 0; i < path.num_elements(); ++i) {
        const gsPickPathElement& level = path.element(i);
        levels.push_back({level.structure(), level.pos(), level.pick_id()});
    }
    return levels;
}

TEST_F(PickingGrid, FindsWhatARayTestFindsInParallelAndPerspective) {
    for (const bool perspective : {false, true}) {
        if (perspective)
            in_perspective();
        int hits_seen = 0, overlapping = 0, lines_crossing = 0;
        for (double u = 5.37; u < 2 * half; u += 6.1) {
            for (double v = 4.71; v < 2 * half; v += 6.3) {
                const Square box{u - 2, v - 2, u + 2, v + 2};
                std::vector<Hit> expected;
                expect(0, {}, 0, {}, box, perspective, expected);
                const std::string where = (perspective ? "perspective " : "parallel ") +
                                          std::to_string(u) + ", " + std::to_string(v);

                int count = -1;
                qvPickStatus status = qvMAX_PICK_STATUS;
                qvPickMoreStatus more = qvMAX_PICK_MORE_STATUS;
                qvPickPathList* list = renderer->pick_all(
                    structures[0], qvPICK_ALL,
                    gsDCPickAperture(giPoint2(box.x0, box.y0), giPoint2(box.x1, box.y1)), 20,
                    &count, &status, &more);
                ASSERT_EQ(count, int(expected.size())) << where;
                if (expected.empty()) {
                    EXPECT_EQ(list, nullptr);
                    EXPECT_EQ(status, qvNO_PICK);
                    continue;
                }
                ASSERT_NE(list, nullptr) << where;
                EXPECT_EQ(status, qvOK_PICK);
                EXPECT_EQ(more, qvNO_MORE_HITS);
                hits_seen += count;
                overlapping += count > 1;

                // Nearest first, by the depth that the ray test finds.
                ASSERT_EQ(list->sort_by_z_nearest(), 1) << where;
                std::stable_sort(expected.begin(), expected.end(),
                                 [](const Hit& a, const Hit& b) { return a.nearest > b.nearest; });
                int index = 0;
                for (qvPickPathListIterator it(*list, 0); ++it; ++index) {
                    const Hit& hit = expected[std::size_t(index)];
                    const qvPickPath& path = *it();
                    EXPECT_EQ(describe(levels_of(path)), describe(hit.path)) << where;
                    if (!hit.is_line)
                        continue;
                    const gsPickDetLineClip& clip =
                        path.element(path.num_elements() - 1).line_clip_details();
                    EXPECT_EQ(clip.clip_status(), hit.status) << where;
                    for (int k = 0; k < 3; ++k) {
                        EXPECT_NEAR(clip.start()[k], hit.start[k], 1e-6) << where;
                        EXPECT_NEAR(clip.end()[k], hit.end[k], 1e-6) << where;
                    }
                    lines_crossing += hit.status == 2;
                }
                delete list;
            }
        }
        // The grid is not empty: it sees many hits, overlaps and lines cut by the aperture.
        EXPECT_GT(hits_seen, 200) << perspective;
        EXPECT_GT(overlapping, 50) << perspective;
        EXPECT_GT(lines_crossing, 50) << perspective;
    }
}

TEST_F(PickingGrid, PickOneGivesTheFirstHitOfTheWalk) {
    for (const bool perspective : {false, true}) {
        if (perspective)
            in_perspective();
        for (double u = 7.3; u < 2 * half; u += 17.9) {
            for (double v = 6.1; v < 2 * half; v += 15.7) {
                const Square box{u - 2, v - 2, u + 2, v + 2};
                std::vector<Hit> expected;
                expect(0, {}, 0, {}, box, perspective, expected);
                qvPickStatus status = qvMAX_PICK_STATUS;
                qvPickPath* path = renderer->pick_one(
                    structures[0], qvPICK_CLOSEST_Z,
                    gsDCPickAperture(giPoint2(box.x0, box.y0), giPoint2(box.x1, box.y1)), &status);
                if (expected.empty()) {
                    EXPECT_EQ(path, nullptr);
                    EXPECT_EQ(status, qvNO_PICK);
                    continue;
                }
                ASSERT_NE(path, nullptr);
                EXPECT_EQ(status, qvOK_PICK);
                EXPECT_EQ(path->reference_count(), 0);
                EXPECT_EQ(describe(levels_of(*path)), describe(expected.front().path));
                delete path;
            }
        }
    }
}

} // namespace
