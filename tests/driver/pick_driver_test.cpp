#include "support/open_library.h"

#include <qvs/base/error_codes.h>
#include <qvs/driver/pick_driver.h>
#include <qvs/driver/window.h>
#include <qvs/element/line.h>
#include <qvs/element/text_primitives.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/render/camera.h>
#include <qvs/tblock/triangle_block.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <random>
#include <vector>

namespace {

constexpr double tolerance = 1e-9;

void expect_point(const giPoint3& actual, const giPoint3& expected, double within = tolerance) {
    EXPECT_NEAR(actual.x, expected.x, within);
    EXPECT_NEAR(actual.y, expected.y, within);
    EXPECT_NEAR(actual.z, expected.z, within);
}

/// A pick pass on a device of 100 by 100 pixels whose view window is the same square, so that a
/// world point (x, y) of a parallel view lands on the pixel (x, y). The planes are at z = 1 (NPC
/// z 0) and z = 0 (NPC z -1).
class PickDriver : public OpenLibrary {
protected:
    PickDriver() {
        camera.window_size({0, 0, 100, 100});
        camera.orientation({50, 50, 0}, {0, 0, 1}, {0, 1, 0});
        camera.view_window({-50, -50, 50, 50});
        driver->camera(&camera);
        driver->set_aperture(gsDCPickAperture(giPoint2(40, 40), giPoint2(60, 60)));
        driver->pick_on();
    }
    ~PickDriver() override { driver->unreference(); }

    /// Seen from (50, 50, 200) onto the plane z = 0, between the planes at z = 150 and z = -10: a
    /// point at z = 100 is seen twice as far from the centre as it lies.
    void in_perspective() {
        camera.perspective(1);
        camera.proj_ref_point({0, 0, 200});
        camera.front_back_plane(150, -10);
        driver->camera(&camera);
    }

    void move_by(double x, double y, double z) {
        driver->push_modelling_stack();
        driver->set_modelling(giXform3(giXformTranslate, x, y, z), qvXFORM_REPLACE);
    }

    int picked() { return driver->picked(line_clip, z_range, indices); }

    /// A block of triangles, each given by its three corners.
    void draw_triangles(std::initializer_list<std::array<giPoint3, 3>> triangles) {
        auto* mesh = new giTriBlock;
        mesh->check_out<giNodeXYZ>();
        mesh->check_out<giTriNodes>();
        for (const auto& corners : triangles) {
            const int first = mesh->add_node(corners[0]);
            mesh->add_node(corners[1]);
            mesh->add_node(corners[2]);
            mesh->add_triangle(first, first + 1, first + 2);
        }
        driver->triangle_block(qvTriangleBlock(mesh, 1));
    }

    /// A block of triangles that share the nodes.
    void draw_mesh(const std::vector<giPoint3>& nodes, const std::vector<giTriangle>& triangles) {
        auto* mesh = new giTriBlock;
        mesh->check_out<giNodeXYZ>();
        mesh->check_out<giTriNodes>();
        for (const giPoint3& node : nodes)
            mesh->add_node(node);
        for (const giTriangle& t : triangles)
            mesh->add_triangle(t[0], t[1], t[2]);
        driver->triangle_block(qvTriangleBlock(mesh, 1));
    }

    qvCamera camera{0, 0};
    qvPickDriver* driver = [] {
        auto* made = new qvPickDriver;
        made->reference();
        return made;
    }();
    gsPickDetLineClip line_clip;
    gsPickDetZRange z_range;
    intcoPageArr indices;
};

TEST_F(PickDriver, HitsALineThroughTheApertureWithItsWorldPartAndDepths) {
    // Moved by 10 in x, the line runs from world (30, 50, 0.25) to (70, 50, 0.75) and crosses the
    // aperture's sides x = 40 and x = 60 at a quarter and three quarters of its length.
    move_by(10, 0, 0);
    driver->draw_line(qvLine({20, 50, 0.25}, {60, 50, 0.75}));
    ASSERT_EQ(picked(), 1);
    EXPECT_EQ(line_clip.clip_status(), giClipCrossing);
    EXPECT_NEAR(line_clip.prop0(), 0.25, tolerance);
    EXPECT_NEAR(line_clip.prop1(), 0.75, tolerance);
    expect_point(line_clip.start(), {40, 50, 0.375});
    expect_point(line_clip.end(), {60, 50, 0.625});
    // NPC z is z - 1: the nearer end is the larger.
    EXPECT_NEAR(z_range.get_near(), -0.375, tolerance);
    EXPECT_NEAR(z_range.get_far(), -0.625, tolerance);
}

TEST_F(PickDriver, MissesALineBesideTheApertureAndReArms) {
    driver->line(giPoint3(30, 70, 0.5), giPoint3(70, 70, 0.5));
    EXPECT_EQ(picked(), 0);
    EXPECT_TRUE(line_clip.invalid());
    EXPECT_TRUE(z_range.invalid());

    driver->line(giPoint3(45, 45, 0.5), giPoint3(55, 58, 0.5));
    ASSERT_EQ(picked(), 1);
    EXPECT_EQ(line_clip.clip_status(), giClipInside);
    expect_point(line_clip.start(), {45, 45, 0.5});
    expect_point(line_clip.end(), {55, 58, 0.5});
    EXPECT_EQ(picked(), 0);
}

TEST_F(PickDriver, ReportsTheFirstHitSegmentOfAPolyline) {
    EXPECT_EQ(picked(), 0);
    driver->polyline(csPolyline3({{50, 50, 0.5}}));
    EXPECT_EQ(picked(), 0);

    // The third segment crosses x = 40 halfway; the fourth would cross the whole aperture.
    driver->polyline(
        csPolyline3({{0, 0, 0.5}, {10, 70, 0.5}, {30, 70, 0.5}, {50, 50, 0.5}, {50, 0, 0.5}}));
    ASSERT_EQ(picked(), 1);
    EXPECT_EQ(line_clip.clip_status(), giClipCrossing);
    EXPECT_NEAR(line_clip.prop0(), 0.5, tolerance);
    EXPECT_NEAR(line_clip.prop1(), 1.0, tolerance);
    expect_point(line_clip.start(), {40, 60, 0.5});
    expect_point(line_clip.end(), {50, 50, 0.5});
}

TEST_F(PickDriver, GivesEachHitTheDepthsOfItsOwnLine) {
    driver->line(giPoint3(50, 30, 0.9), giPoint3(50, 70, 0.9));
    ASSERT_EQ(picked(), 1);
    EXPECT_NEAR(z_range.get_near(), -0.1, tolerance);

    driver->line(giPoint3(30, 50, 0.2), giPoint3(70, 50, 0.2));
    ASSERT_EQ(picked(), 1);
    EXPECT_NEAR(z_range.get_near(), -0.8, tolerance);
    EXPECT_NEAR(z_range.get_far(), -0.8, tolerance);

    driver->set_get_zvalues(0);
    driver->line(giPoint3(30, 50, 0.2), giPoint3(70, 50, 0.2));
    ASSERT_EQ(picked(), 1);
    EXPECT_TRUE(z_range.invalid());
}

TEST_F(PickDriver, PicksPerspectiveLinesWhereTheyAreSeen) {
    in_perspective();
    // At z = 100 the world x from 45 to 55 is seen from 40 to 60: the aperture from x = 56 to 58
    // sees world x 53 to 54. A parallel view would see the line from 45 to 55, and miss it.
    driver->set_aperture(gsDCPickAperture(giPoint2(56, 45), giPoint2(58, 55)));
    driver->line(giPoint3(45, 50, 100), giPoint3(55, 50, 100));
    ASSERT_EQ(picked(), 1);
    EXPECT_EQ(line_clip.clip_status(), giClipCrossing);
    EXPECT_NEAR(line_clip.prop0(), 0.8, tolerance);
    EXPECT_NEAR(line_clip.prop1(), 0.9, tolerance);
    expect_point(line_clip.start(), {53, 50, 100});
    expect_point(line_clip.end(), {54, 50, 100});
    const giXform3& world2npc = camera.world2npc();
    EXPECT_NEAR(z_range.get_near(), (world2npc * giPoint3(53, 50, 100)).z, tolerance);
}

TEST_F(PickDriver, PicksOnlyThePartOfAPerspectiveLineBeforeTheFrontPlane) {
    in_perspective();
    // From z = 100 to 180, of which the front plane z = 150 keeps the first 5/8.
    struct Case {
        giPoint3 from, to;
        giBox2 aperture;
        int hit;
        double prop0, prop1;
        giPoint3 start, end;
    };
    // Along the line of sight the line is seen as the one pixel (50, 50). Off it, x = 45 is seen
    // at 50 - 5 * 200 / (200 - z): 40 at z = 100 and 30 at the front plane. The aperture's
    // x = 36 and 34 see z = 200 - 200 / 2.8 and 200 - 200 / 3.2, that is 5/14 and 15/32 of the
    // way.
    const Case cases[] = {
        {{50, 50, 100}, {50, 50, 180}, {48, 48, 52, 52}, 1, 0, 0.625, {50, 50, 100}, {50, 50, 150}},
        {{45, 50, 100},
         {45, 50, 180},
         {34, 45, 36, 55},
         1,
         5.0 / 14,
         15.0 / 32,
         {45, 50, 100 + 80 * 5.0 / 14},
         {45, 50, 137.5}},
        {{50, 50, 160}, {50, 50, 180}, {48, 48, 52, 52}, 0, 0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        driver->set_aperture(gsDCPickAperture(c.aperture));
        driver->line(c.from, c.to);
        ASSERT_EQ(picked(), c.hit) << c.from.x << " " << c.from.z;
        if (!c.hit)
            continue;
        EXPECT_EQ(line_clip.clip_status(), giClipCrossing);
        EXPECT_NEAR(line_clip.prop0(), c.prop0, 1e-9) << c.from.x;
        EXPECT_NEAR(line_clip.prop1(), c.prop1, 1e-9) << c.from.x;
        expect_point(line_clip.start(), c.start, 1e-7);
        expect_point(line_clip.end(), c.end, 1e-7);
    }
}

TEST_F(PickDriver, PicksPerspectiveMarkersWhereTheyAreSeen) {
    // At z = 100 the marker at x = 45 is seen at x = 40, where a parallel view would not see it.
    in_perspective();
    driver->set_aperture(gsDCPickAperture(giPoint2(40, 50), 2.0));
    driver->markers3d(qvMarkers({45, 50, 100}));
    ASSERT_EQ(picked(), 1);
    EXPECT_EQ(line_clip.clip_status(), giClipInside);
    expect_point(line_clip.start(), {45, 50, 100});
    expect_point(line_clip.end(), {45, 50, 100});
    driver->markers3d(qvMarkers({40, 50, 100}));
    EXPECT_EQ(picked(), 0);
    // At z = 160, beyond the front plane, x = 48 would be seen at 40.
    driver->markers3d(qvMarkers({48, 50, 160}));
    EXPECT_EQ(picked(), 0);
}

TEST_F(PickDriver, PicksMarkersAsThePolylineJoiningThem) {
    // A single marker is a segment without length, with proportions 0, in world coordinates.
    move_by(5, 0, 0);
    driver->markers3d(qvMarkers({45, 50, 0.5}));
    ASSERT_EQ(picked(), 1);
    EXPECT_EQ(line_clip.prop0(), 0.0);
    EXPECT_EQ(line_clip.prop1(), 0.0);
    expect_point(line_clip.start(), {50, 50, 0.5});
    expect_point(line_clip.end(), {50, 50, 0.5});
    driver->pop_modelling_stack();

    driver->markers3d(qvMarkers({70, 70, 0.5}));
    EXPECT_EQ(picked(), 0);
    driver->markers3d(qvMarkers(0, 0));
    EXPECT_EQ(picked(), 0);

    // No marker lies inside; the segment from the second to the third crosses the aperture.
    qvMarkers markers(3, 0);
    for (const giPoint3& point :
         {giPoint3(0, 0, 0.5), giPoint3(30, 50, 0.5), giPoint3(70, 50, 0.5)})
        markers.set_point(markers.num_points(), point);
    driver->markers3d(markers);
    ASSERT_EQ(picked(), 1);
    EXPECT_EQ(line_clip.clip_status(), giClipCrossing);
    EXPECT_NEAR(line_clip.prop0(), 0.25, tolerance);
    EXPECT_NEAR(line_clip.prop1(), 0.75, tolerance);
    expect_point(line_clip.start(), {40, 50, 0.5});
    expect_point(line_clip.end(), {60, 50, 0.5});
}

/// A flat triangle over the whole aperture at height z, seen at the depth 1 - z.
std::array<giPoint3, 3> flat_at(double z) {
    return {giPoint3(20, 20, z), giPoint3(90, 30, z), giPoint3(40, 90, z)};
}

TEST_F(PickDriver, GivesATriangleBlockTheDepthsOfItsNearestHitTriangle) {
    // Depths are negated: the nearer, at 0.75, is -0.25, whichever of the two comes first.
    for (const bool nearer_first : {true, false}) {
        if (nearer_first)
            draw_triangles({flat_at(0.75), flat_at(0.25)});
        else
            draw_triangles({flat_at(0.25), flat_at(0.75)});
        ASSERT_EQ(picked(), 1);
        EXPECT_TRUE(line_clip.invalid());
        EXPECT_NEAR(z_range.get_near(), -0.25, 1e-9);
        EXPECT_NEAR(z_range.get_far(), -0.25, 1e-9);
    }

    // Sloped from z = 0 at x = 0 to z = 1 at x = 100: the aperture keeps the part from x = 40 to
    // 60, whose corners lie at depths 0.6 and 0.4.
    draw_triangles({{giPoint3(0, 0, 0), giPoint3(100, 50, 1), giPoint3(0, 100, 0)}});
    ASSERT_EQ(picked(), 1);
    EXPECT_NEAR(z_range.get_near(), -0.4, 1e-9);
    EXPECT_NEAR(z_range.get_far(), -0.6, 1e-9);

    // On the back plane a hit gives no depths; beside the aperture there is no hit.
    draw_triangles({flat_at(0.0)});
    EXPECT_EQ(picked(), 1);
    EXPECT_TRUE(z_range.invalid());
    draw_triangles({{giPoint3(0, 0, 0.5), giPoint3(30, 0, 0.5), giPoint3(0, 30, 0.5)}});
    EXPECT_EQ(picked(), 0);
    draw_triangles({});
    EXPECT_EQ(picked(), 0);
}

TEST_F(PickDriver, WithoutDepthsStopsAtTheFirstTriangleThatTouchesTheAperture) {
    driver->set_get_zvalues(0);
    draw_triangles(
        {{giPoint3(0, 0, 0.5), giPoint3(30, 0, 0.5), giPoint3(0, 30, 0.5)}, flat_at(0.5)});
    EXPECT_EQ(picked(), 1);
    EXPECT_TRUE(z_range.invalid());
}

TEST_F(PickDriver, PicksPerspectiveTrianglesWhereTheyAreSeen) {
    in_perspective();
    // At z = 100 the triangle from x = 45 to 49.4 is seen from 40 to 48.8, and misses an aperture
    // from 49 to 51 that the parallel view would put it under.
    driver->set_aperture(gsDCPickAperture(giPoint2(49, 49), giPoint2(51, 51)));
    draw_triangles({{giPoint3(45, 45, 100), giPoint3(49.4, 50, 100), giPoint3(45, 55, 100)}});
    EXPECT_EQ(picked(), 0);
    draw_triangles({{giPoint3(47, 45, 100), giPoint3(50, 50, 100), giPoint3(47, 55, 100)}});
    EXPECT_EQ(picked(), 1);

    // From its edge at z = 100, seen at y = 30, up to a corner behind the eye: the part before
    // the front plane is seen from y = 30 down to 15 along x = 50.
    const std::array<giPoint3, 3> past_the_eye = {giPoint3(40, 40, 100), giPoint3(60, 40, 100),
                                                  giPoint3(50, 45, 300)};
    struct Case {
        double y;
        int hit;
    };
    for (const Case& c : {Case{25, 1}, Case{17, 1}, Case{35, 0}, Case{12, 0}}) {
        driver->set_aperture(gsDCPickAperture(giPoint2(50, c.y), 2.0));
        draw_triangles({past_the_eye});
        EXPECT_EQ(picked(), c.hit) << c.y;
    }
}

/// Whether the triangle, seen from above, meets the square [40, 60] by [40, 60]: no axis of the
/// square or normal of an edge separates the two.
bool meets_aperture(const std::array<giPoint3, 3>& t) {
    const std::array<giPoint2, 4> square = {giPoint2(40, 40), giPoint2(60, 40), giPoint2(60, 60),
                                            giPoint2(40, 60)};
    std::vector<giPoint2> axes = {giPoint2(1, 0), giPoint2(0, 1)};
    for (int k = 0; k < 3; ++k) {
        const giPoint3 &a = t[std::size_t(k)], &b = t[std::size_t((k + 1) % 3)];
        axes.emplace_back(b.y - a.y, a.x - b.x);
    }
    for (const giPoint2& axis : axes) {
        const auto along = [&](double x, double y) { return x * axis.x + y * axis.y; };
        double low = along(t[0].x, t[0].y), high = low;
        for (const giPoint3& p : t) {
            low = std::min(low, along(p.x, p.y));
            high = std::max(high, along(p.x, p.y));
        }
        double square_low = along(40, 40), square_high = square_low;
        for (const giPoint2& p : square) {
            square_low = std::min(square_low, along(p.x, p.y));
            square_high = std::max(square_high, along(p.x, p.y));
        }
        if (high < square_low || low > square_high)
            return false;
    }
    return true;
}

TEST_F(PickDriver, HitsATriangleExactlyWhenItMeetsTheAperture) {
    // Long slivers as well as small triangles, so that many cross the aperture with every corner
    // outside it.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(-20, 120), height(0.1, 0.9), offset(-3, 3);
    int hits = 0;
    for (int k = 0; k < 400; ++k) {
        const giPoint3 a(place(random), place(random), height(random));
        const giPoint3 b = k % 2 ? giPoint3(place(random), place(random), height(random))
                                 : a + giVector3(offset(random), offset(random), 0);
        const giPoint3 c = a + (b - a) * 0.5 + giVector3(offset(random), offset(random), 0);
        const std::array<giPoint3, 3> triangle = {a, b, c};
        draw_triangles({triangle});
        const int expected = meets_aperture(triangle);
        EXPECT_EQ(picked(), expected) << k;
        hits += expected;
    }
    EXPECT_GT(hits, 40);
}

/// The same depths, to the last bit; NaN is the same as NaN.
bool same_depths(const gsPickDetZRange& a, const gsPickDetZRange& b) {
    const auto same = [](double p, double q) { return p == q || (std::isnan(p) && std::isnan(q)); };
    return same(a.get_near(), b.get_near()) && same(a.get_far(), b.get_far());
}

TEST_F(PickDriver, PicksABigBlockAsAFreshCopyOfItAndAsItsTrianglesWhereverItIsMoved) {
    // Enough triangles, slivers among them, that picks of the same data after the first look for
    // the triangles near the aperture in a tree kept with the block; one that names a node the
    // mesh lacks, and in the second round one with a corner that is not finite, which is picked
    // wherever it is.
    for (const bool with_nan : {false, true}) {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> place(-500, 600), height(0.1, 0.9), offset(-3, 3),
            move(-60, 60);
        auto* mesh = new giTriBlock;
        mesh->check_out<giNodeXYZ>();
        mesh->check_out<giTriNodes>();
        std::vector<std::array<giPoint3, 3>> triangles;
        for (int k = 0; k < 1500; ++k) {
            const giPoint3 a(place(random), place(random), height(random));
            const giPoint3 b = k % 50 ? a + giVector3(offset(random), offset(random), 0)
                                      : giPoint3(place(random), place(random), height(random));
            const giPoint3 c = a + (b - a) * 0.5 + giVector3(offset(random), offset(random), 0);
            triangles.push_back({a, b, c});
            const int first = mesh->add_node(a);
            mesh->add_node(b);
            mesh->add_node(c);
            mesh->add_triangle(first, first + 1, first + 2);
        }
        mesh->add_triangle(0, 1, mesh->num_nodes());
        if (with_nan)
            mesh->add_triangle(mesh->add_node({std::nan(""), 50, 0.5}), 0, 1);
        qvTriangleBlock kept(mesh, 1);

        int hits = 0;
        for (int k = 0; k < 300; ++k) {
            const double x = move(random), y = move(random);
            if (k % 20 == 19) {
                // An edit between picks, which moves a triangle to where the aperture will see it.
                const int first = 3 * int(random() % 1500);
                giBoxArrPoint3& nodes = kept.get_triangle_block().check_out<giNodeXYZ>();
                for (int corner = 0; corner < 3; ++corner) {
                    const giPoint3 to(50 - x + offset(random), 50 - y + offset(random), 0.5);
                    nodes.set(first + corner, to);
                    triangles[std::size_t(first / 3)][std::size_t(corner)] = to;
                }
            }
            move_by(x, y, 0);
            driver->triangle_block(kept);
            const int hit = picked();
            const gsPickDetZRange depths = z_range;
            driver->triangle_block(qvTriangleBlock(kept));
            EXPECT_EQ(picked(), hit) << k;
            EXPECT_TRUE(same_depths(z_range, depths)) << k;
            driver->pop_modelling_stack();
            if (!with_nan) {
                const bool meets = std::ranges::any_of(triangles, [&](std::array<giPoint3, 3> t) {
                    for (giPoint3& p : t)
                        p = p + giVector3(x, y, 0);
                    return meets_aperture(t);
                });
                EXPECT_EQ(hit, int(meets)) << k;
            }
            hits += hit;
        }
        EXPECT_GT(hits, 30);
        EXPECT_LT(hits, with_nan ? 301 : 270);
    }
}

/// A 21 by 21 grid of nodes over the device and beyond, shaken and at varying heights, with two
/// triangles in each cell.
struct ShakenGrid {
    std::vector<giPoint3> nodes;
    std::vector<giTriangle> triangles;

    explicit ShakenGrid(unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> shake(-2.5, 2.5), height(0.05, 0.95);
        constexpr int side = 21;
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i)
                nodes.emplace_back(-5 + 5.5 * i + shake(random), -5 + 5.5 * j + shake(random),
                                   height(random));
        for (int j = 0; j + 1 < side; ++j)
            for (int i = 0; i + 1 < side; ++i) {
                const int n = j * side + i;
                triangles.emplace_back(n, n + 1, n + side + 1);
                triangles.emplace_back(n, n + side + 1, n + side);
            }
    }
};

TEST_F(PickDriver, PicksABlockOfSharedNodesAsItsTrianglesPickedAlone) {
    for (const bool perspective : {false, true}) {
        if (perspective)
            in_perspective();
        for (const unsigned seed : {1u, 2u, 3u}) {
            const ShakenGrid grid(seed);
            std::vector<std::pair<double, double>> ranges;
            for (const giTriangle& t : grid.triangles) {
                draw_mesh(grid.nodes, {t});
                if (picked())
                    ranges.emplace_back(z_range.get_near(), z_range.get_far());
            }
            ASSERT_GT(ranges.size(), 10u);
            draw_mesh(grid.nodes, grid.triangles);
            ASSERT_EQ(picked(), 1) << perspective << seed;
            // The depths are those of one of the hit triangles, to the last bit.
            EXPECT_NE(std::ranges::find(ranges, std::pair(z_range.get_near(), z_range.get_far())),
                      ranges.end())
                << perspective << seed;
        }
    }
}

TEST_F(PickDriver, BuildsLineDetailsInWorldCoordinates) {
    const giXform3 moved(giXformTranslate, 1, 2, 3);
    gsPickDetLineClip details;
    qvPickDriver::set_line_clip_details({0, 0, 0}, {10, 0, 0}, moved, giClipCrossing, 0.2, 0.6,
                                        details);
    expect_point(details.start(), {3, 2, 3});
    expect_point(details.end(), {7, 2, 3});
    qvPickDriver::set_line_clip_details({0, 0, 0}, {10, 0, 0}, moved, giClipInside, 0.2, 0.6,
                                        details);
    expect_point(details.start(), {1, 2, 3});
    expect_point(details.end(), {11, 2, 3});
    qvPickDriver::set_line_clip_details({5, 5, 5}, {5, 5, 5}, moved, giClipCrossing, 0.3, 0.3,
                                        details);
    expect_point(details.end(), {6, 7, 8});
}

TEST_F(PickDriver, RefusesAnApertureOfAnotherKindAndLeavesItsWindowWithIt) {
    struct OtherAperture : gsPickAperture {
        qvPickApertureType type() const override { return qvPickApertureType(7); }
        gsPickAperture* copy() const override { return new OtherAperture; }
    };
    driver->set_aperture(OtherAperture());
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_PICK_APERTURE_TYPE});
    driver->line(giPoint3(45, 50, 0.5), giPoint3(55, 50, 0.5));
    EXPECT_EQ(picked(), 1);
    EXPECT_EQ(driver->type(), qvPICK_DRIVER);
    EXPECT_EQ(driver->window()->type(), qvTEST_WINDOW);
}

} // namespace
