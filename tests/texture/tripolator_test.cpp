/*
 * Checks the interpolator that finds mesh parameters for a point, and the wrap generator built on
 * it. The interpolator normalises its mesh to the unit square and keeps an image whose colours
 * name the triangle under each pixel; a lookup turns the point into a pixel, reads the triangle
 * and interpolates on it, and the nearest variant also searches nearby pixels. So that this can be
 * tested without a window, a derived class draws the index image itself. Meshes carry a known
 * affine map, which gives the exact answer for any point.
 */
#include <qvs/texture/texture_utils.h>
#include <qvs/texture/tripolator.h>
#include <qvs/texture/wrap_generator.h>

#include "support/captured_output.h"
#include "support/generating.h"
#include "support/geometry.h"
#include "support/open_library.h"

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

namespace {

/// u = 2x + y / 2 + 1 and v = 3y - x: the map that the meshes below carry.
giPoint2 affine(const giPoint2& p) {
    // Linear interpolation reproduces an affine map exactly on any triangle, and even when a
    // triangle's plane is extended. The expected value therefore does not depend on which triangle
    // a pixel on a border names.
    return {2 * p.x + 0.5 * p.y + 1, 3 * p.y - p.x};
}

/// A grid over (10, -5)-(30, 5) whose inner nodes are moved off the grid and whose edge nodes are
/// moved along the edges, so that no two cells are alike. Each node carries the affine map.
giTriBlock irregular_mesh(int cells) {
    giTriBlock mesh;
    mesh.check_out<giNodeXYZ>();
    mesh.check_out<giTriNodes>();
    // This reference is filled in step with the nodes: one pair is appended right after each
    // `add_node`, so node k and pair k belong together.
    giBoxArrPoint2& uv = mesh.check_out<giNodeTU>();
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            double fx = double(i) / cells, fy = double(j) / cells;
            // The shift is at most 0.3 of a cell, so two neighbouring columns, even moving towards
            // each other by 0.6, cannot change places.
            const double jx = 0.3 * std::sin(7.1 * i + 3.3 * j) / cells;
            const double jy = 0.3 * std::cos(5.3 * i - 2.9 * j) / cells;
            // Nodes on the left and right edges keep their x, and those at the top and bottom
            // their y, so the outline stays the exact rectangle and its corners do not move.
            if (i > 0 && i < cells)
                fx += jx;
            if (j > 0 && j < cells)
                fy += jy;
            const giPoint2 p(10 + 20 * fx, -5 + 10 * fy);
            mesh.add_node(p.xyz(0.1 * i));
            uv.append(affine(p));
        }
    }
    const int row = cells + 1;
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            // Nodes are stored row by row. With 2 cells a row has 3 nodes, and the middle one, (1,
            // 1), has index 4.
            const int a = j * row + i;
            // The diagonal changes direction from one cell to the next, and both branches list
            // corners in the same turning direction.
            if ((i + j) % 2) {
                mesh.add_triangle(a, a + 1, a + row + 1);
                mesh.add_triangle(a, a + row + 1, a + row);
            } else {
                mesh.add_triangle(a, a + 1, a + row);
                mesh.add_triangle(a + 1, a + row + 1, a + row);
            }
        }
    }
    return mesh;
}

/// An interpolator whose index image is drawn here, by a naive model of the index drawing: each
/// pixel takes the colour of the first triangle that holds its centre, ((t + 50) * 16) with a
/// driver value of 5 in the low bits, else white.
class HandDrawnTripolator : public qvTripolator {
public:
    HandDrawnTripolator(const giTriBlock& mesh, double tolerance, int n)
        : qvTripolator(new giTriBlock(mesh), tolerance, n) {
        // The base class has by now scaled the mesh to the unit square, which is why pixel centres
        // are computed in 0 to 1. Using the nodes of the `mesh` argument instead would leave the
        // picture white.
        const giTriBlock& block = *tri_block();
        auto* image = new qvVellImage("hand drawn", n, n);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const giPoint2 centre((x + 0.5) / n, (y + 0.5) / n);
                int code = 0xFFFFFF;
                for (int t = 0; t < block.num_triangles(); ++t) {
                    if (holds(block, t, centre)) {
                        // Triangle 0 gives 50 * 16 + 5 = 805, or 0x325: red 0, green 3, blue 0x25.
                        // The low four bits must not affect the decoded triangle, so they are set
                        // to something other than zero.
                        code = (t + 50) * 16 + 5;
                        // A centre on a shared edge is held by both triangles; the lower index
                        // wins.
                        break;
                    }
                }
                image->set_pixel(x, y, code >> 16 & 0xFF, code >> 8 & 0xFF, code & 0xFF, 255);
            }
        }
        // With an image supplied, lookups do not need an off-screen window.
        use_image(image);
    }

private:
    static bool holds(const giTriBlock& block, int t, const giPoint2& p) {
        const giTriangle& c = block.triangles()[t];
        const giPoint2 a = block.nodes()[c[0]].xy(), b = block.nodes()[c[1]].xy(),
                       d = block.nodes()[c[2]].xy();
        const auto side = [&](const giPoint2& from, const giPoint2& to) {
            // Twice the signed area of the triangle from, to, p: positive when p lies to the left
            // of the edge, zero on it.
            return (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x);
        };
        const double s0 = side(a, b), s1 = side(b, d), s2 = side(d, a);
        // Accepting all signs non-negative or all non-positive makes the test independent of the
        // corner order, and zero counts as inside, so edges leave no gaps.
        return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    }
};

TEST(Tripolator, ReproducesAnAffineMapOnAnIrregularMeshEdgesIncluded) {
    const HandDrawnTripolator map(irregular_mesh(7), 0, 64);
    std::vector<giPoint2> points;
    // Rows are staggered by up to 0.25 of a step, which avoids a regular pattern. The largest x is
    // about 29.75, still inside, while j = 0 and j = 12 lie on the edges.
    for (int j = 0; j <= 12; ++j)
        for (int i = 0; i <= 12; ++i)
            points.emplace_back(10 + 20 * (i + 0.37 * (j % 3) / 3.0) / 12.4, -5 + 10 * j / 12.0);
    // The corners, the four edges and points on the edges between triangles.
    for (const giPoint2& p : std::vector<giPoint2>{
             {10, -5}, {30, -5}, {30, 5}, {10, 5}, {30, 0.3}, {17.7, 5}, {10, -1.1}, {22, -5}})
        points.push_back(p);
    const giTriBlock& block = *map.tri_block();
    for (int t = 0; t < block.num_triangles(); t += 5) {
        const giTriangle& c = block.triangles()[t];
        const giPoint2 a = block.nodes()[c[0]].xy(), b = block.nodes()[c[1]].xy();
        const giPoint2 mid((a.x + b.x) / 2, (a.y + b.y) / 2);
        // The block's nodes are normalised, so the midpoint is scaled back to the original
        // rectangle before it is used as input.
        points.emplace_back(10 + 20 * mid.x, -5 + 10 * mid.y);
    }
    for (const giPoint2& p : points) {
        EXPECT_THAT(map.interpolate(p), IsNear(affine(p), 1e-9)) << p.x << ", " << p.y;
        EXPECT_THAT(map.interpolate_nearest(p), IsNear(affine(p), 1e-9)) << p.x << ", " << p.y;
    }
}

TEST(Tripolator, ExtrapolatesBesideTheMeshWithinTheParameterBoxAndFailsFarAway) {
    HandDrawnTripolator map(irregular_mesh(5), 0, 50);
    // Switches on the trace that the checks below read.
    map.diagnostics(1);
    // Just beyond the right edge: the nearest triangle's plane, then clipped into the box.
    const giPoint2 beside(30.5, 4.9);
    const giBox2& box = map.uv_box();
    // At (30.5, 4.9) the plane gives u = 64.45, but the largest u on the mesh is 63.5, at its
    // corner (30, 5), so u is clipped. v is -15.8 and well inside, so limiting from above is
    // enough here.
    const giPoint2 expected(std::min(affine(beside).x, box.max.x),
                            std::min(affine(beside).y, box.max.y));
    EXPECT_THAT(map.interpolate_nearest(beside), IsNear(expected, 1e-9));
    EXPECT_TRUE(map.interpolate(beside).invalid()) << "outside the image";

    // Ten pixels hold 4 units in x; 60 units away is beyond the search.
    EXPECT_EQ(map.interpolate_nearest({90, 0}).x, -DBL_MAX);
    // Also shows that the plain `interpolate` call in between left no trace entry: two nearest
    // lookups, two entries.
    ASSERT_EQ(map.trace().size(), 2);
    EXPECT_EQ(map.trace().iterator()[0].state(), gsTriPoint::swum_state);
    // The search started at pixel (51, 49), because 20.5 / 20 * 50 = 51.25, and reached the
    // image's corner pixel.
    EXPECT_EQ(map.trace().iterator()[0].shore(), gsPoint2i(49, 49));
    EXPECT_EQ(map.trace().iterator()[1].state(), gsTriPoint::created_state);
    map.interpolate_nearest({20, 0});
    EXPECT_EQ(map.trace().iterator()[2].state(), gsTriPoint::landed_state);
    gsPoint2i low, high;
    map.trace().get_box(low, high);
    EXPECT_EQ(low, gsPoint2i(25, 25));
    // The box includes start pixels outside the image: x = 90 starts at 80 / 20 * 50 = 200. Its
    // low corner comes from the landed point (20, 0).
    EXPECT_EQ(high, gsPoint2i(200, 49));
}

TEST(Tripolator, APointWithoutAPlaceHasNoParameters) {
    HandDrawnTripolator map(irregular_mesh(5), 0, 50);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // These values have no pixel, and converting them to an integer is undefined in C++, so they
    // have to be rejected before that step. The two lookups signal failure differently: an invalid
    // point, or an x of -DBL_MAX.
    for (const giPoint2& p : {giPoint2(nan, 0), giPoint2(20, nan),
                              giPoint2(std::numeric_limits<double>::infinity(), 0)}) {
        EXPECT_TRUE(map.interpolate(p).invalid()) << p.x << ',' << p.y;
        EXPECT_EQ(map.interpolate_nearest(p).x, -DBL_MAX) << p.x << ',' << p.y;
    }
}

TEST(Tripolator, NormalisesItsDomainAndSizesItsSearch) {
    giTriBlock mesh({{10, 5, 0}, {20, 5, 0}, {15, 6, 3}, {20, 7, 1}}, {{0, 1, 2}, {1, 3, 2}});
    mesh.check_out<giNodeTU>() = giBoxArrPoint2({{0, 0}, {2, 0}, {1, 1}, {2, 1}});
    // The box is 10 by 2, so the node (15, 6, 3) lands on (0.5, 0.5) with its z kept. The original
    // box stays available through `xyz_box`.
    const qvTripolator map(new giTriBlock(mesh), 0.01, 100);
    EXPECT_THAT(map.tri_block()->nodes()[2], IsNear(giPoint3(0.5, 0.5, 3)));
    EXPECT_THAT(map.xyz_box().min, IsNear(giPoint2(10, 5)));
    EXPECT_THAT(map.xyz_box().max, IsNear(giPoint2(20, 7)));
    EXPECT_EQ(map.hit_radius(), 1) << "pixel 0.01, T(1.5)";
    // Tolerance 0 selects a radius of ten pixels instead of no search at all.
    EXPECT_EQ(qvTripolator(new giTriBlock(mesh), 0, 100).hit_radius(), 10);

    // All nodes share x = 3, so the extent is zero. Taking 1 instead, for a box from 3 to 4,
    // avoids dividing by zero.
    const qvTripolator flat(new giTriBlock({{3, 0, 0}, {3, 1, 0}, {3, 2, 0}}, {{0, 1, 2}}), 8);
    EXPECT_EQ(flat.tri_block()->nodes()[1].x, 0) << "an x extent of 1";
    EXPECT_EQ(flat.xyz_box().max.x, 4);
}

TEST(Tripolator, WalksRingsInOrder) {
    std::vector<gsPoint2i> ring;
    qvTripolator::get_pixel_ring(5, 5, 1, ring);
    // For each column come its lower and upper pixel, and the two sides between the corners
    // follow, so no corner appears twice.
    EXPECT_THAT(ring, testing::ElementsAre(gsPoint2i(4, 4), gsPoint2i(4, 6), gsPoint2i(5, 4),
                                           gsPoint2i(5, 6), gsPoint2i(6, 4), gsPoint2i(6, 6),
                                           gsPoint2i(4, 5), gsPoint2i(6, 5)));
    ring.clear();
    qvTripolator::get_pixel_ring(0, 0, 3, ring);
    // A ring of radius r has 8r pixels. Around (0, 0) that includes negative coordinates, so the
    // ring is not cut to the image and whoever reads pixels from it must check bounds.
    EXPECT_EQ(ring.size(), 24u);
    EXPECT_TRUE(gsPoint2i().invalid());
    EXPECT_TRUE(gsTriPoint().invalid());
}

TEST(Tripolator, FindsHeightsOnTrianglesAndOnTheirDegenerateForms) {
    const giPoint3 slope[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}};
    // The corners lie on the plane z = y.
    EXPECT_NEAR(qvTripolator::intersect(slope, 0.25, 0.25), 0.25, 1e-12);
    // Two coincident corners: the line through the other two, at the point nearest (x, y).
    const giPoint3 line[3] = {{0, 0, 0}, {0, 0, 0}, {2, 0, 4}};
    EXPECT_NEAR(qvTripolator::intersect(line, 1, 3), 2, 1e-12);
    const giPoint3 point[3] = {{1, 1, 7}, {1, 1, 7}, {1, 1, 7}};
    EXPECT_EQ(qvTripolator::intersect(point, 5, 5), 7);
}

TEST(Tripolator, WithoutAnOffScreenWindowGivesAWhiteImageAndReportsIt) {
    // This test uses neither the fixture nor a hand-drawn image, so `make_image` has to try for a
    // window itself.
    qvTripolator map(new giTriBlock(irregular_mesh(2)), 0);
    CapturedOutput errors(std::cerr);
    const qvVellImage* image = map.make_image();
    ASSERT_NE(image, nullptr);
    EXPECT_STREQ(image->name(), "jxWindowDIB failed");
    EXPECT_THAT(errors.take(), testing::HasSubstr("System error"));
    // White means no triangle, so the substitute image makes lookups fail in the usual way and
    // needs no special case in them.
    EXPECT_TRUE(map.interpolate({20, 0}).invalid());
    EXPECT_EQ(map.interpolate_nearest({20, 0}).x, -DBL_MAX);
    // A second call returns the same image, which the interpolator keeps; callers must not delete
    // it.
    EXPECT_EQ(map.make_image(), image) << "made once";
}

/// The same mesh, flattened and drawn through the OpenGL driver's index colours.
class TripolatorOnOpenGL : public OpenLibrary {};

TEST_F(TripolatorOnOpenGL, DrawsItsIndexImageThroughTheDriversIndexColours) {
    qvTripolator map(new giTriBlock(irregular_mesh(6)), 0, 96);
    CapturedOutput quiet(std::cerr);
    const qvVellImage* image = map.make_image();
    // Stops here when no window could be made; the lookups below would otherwise fail with a less
    // telling message.
    ASSERT_STRNE(image->name(), "jxWindowDIB failed") << "no OpenGL window to draw the index image";
    for (const giPoint2& p : std::vector<giPoint2>{{10, -5}, {30, 5}, {21.3, 0.7}, {12, 4.4}}) {
        EXPECT_THAT(map.interpolate(p), IsNear(affine(p), 1e-9));
        EXPECT_THAT(map.interpolate_nearest(p), IsNear(affine(p), 1e-9));
    }
    // The renderer is cached for the class, not in `map`, so it outlives the map unless it is
    // deleted here, while the fixture is still alive.
    qvTripolator::delete_cached_renderer();
}

TEST_F(TripolatorOnOpenGL, MarksItsTraceOnADiagnosticImageThatHoldsIt) {
    HandDrawnTripolator map(irregular_mesh(5), 0, 50);
    map.diagnostics(1);
    map.interpolate_nearest({30.5, 4.9}); // swims from (51, 49) to (49, 49)
    map.interpolate_nearest({90, 0});     // finds nothing from (200, 25)
    map.interpolate_nearest({20, 0});     // lands on (25, 25)
    const std::unique_ptr<qvVellImage> image(map.diagnostic_image());
    ASSERT_NE(image, nullptr);
    EXPECT_STREQ(image->name(), "qvTripolator diagnostic.");
    // Columns 0 to 200 are needed for the start pixel at x = 200, while row 49 is the highest
    // used. Stopping on a wrong size also keeps the pixel reads below within the image.
    ASSERT_EQ(image->width(), 201) << "as far as the farthest start pixel";
    ASSERT_EQ(image->height(), 50);
    const auto rgb = [&](int x, int y) {
        const gsRGB c = image->get_pixel_rgb(x, y);
        return std::array<int, 3>{c.red(), c.green(), c.blue()};
    };
    // Magenta marks where a search began and yellow where it found the mesh; red is a start that
    // found nothing, green one that landed directly.
    EXPECT_EQ(rgb(51, 49), (std::array<int, 3>{255, 0, 255}));
    EXPECT_EQ(rgb(49, 49), (std::array<int, 3>{255, 255, 0}));
    EXPECT_EQ(rgb(200, 25), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(rgb(25, 25), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(rgb(150, 10), (std::array<int, 3>{254, 137, 42})) << "beyond the index image";
    // Away from the marks, the index image must show through unchanged.
    const qvVellImage& index = *map.make_image();
    for (const auto& [x, y] : {std::pair{10, 10}, {40, 5}, {3, 44}}) {
        const gsRGB drawn = index.get_pixel_rgb(x, y);
        EXPECT_EQ(rgb(x, y), (std::array<int, 3>{drawn.red(), drawn.green(), drawn.blue()}))
            << x << ", " << y;
    }
}

// The wrap generator

TEST(WrapGenerator, ScalesWrapSpaceByTheBoxSizeAboutTheTextureCentre) {
    // A mesh over (u, v) = (0, 0)-(1, 1) mapped onto wrap space (x, y) = (4u - 2, 2v - 1).
    giTriBlock flattening({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
    flattening.check_out<giNodeTU>() = giBoxArrPoint2({{-2, -1}, {2, -1}, {2, 1}, {-2, 1}});
    auto* map = new HandDrawnTripolator(flattening, 0, 32);
    // The boxes differ in position or height, but all three generators share one interpolator,
    // which their references keep alive.
    const qvTextureCoordGenWrap wrap(map, {0, 0, 4, 2}, nullptr, 0);
    const qvTextureCoordGenWrap moved(map, {100, 50, 104, 52}, nullptr, 0);
    const qvTextureCoordGenWrap flat(map, {0, 3, 4, 3}, nullptr, 0);

    // Positions are all zero on purpose: the generator works from the surface parameters (u, v),
    // not from where the nodes lie.
    giTriBlock surface = nodes_at({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    surface.check_out<giNodeTU>() = giBoxArrPoint2({{0.5, 0.5}, {1, 1}, {0.25, 0.75}, {-3, 0.5}});
    const Generating run(const_cast<qvTextureCoordGenWrap&>(wrap), surface);
    EXPECT_THAT(run.at(0), IsNear(giPoint3(0.5, 0.5, 0)));
    EXPECT_THAT(run.at(1), IsNear(giPoint3(1.0, 1.0, 0))) << "wrap point (2, 1)";
    // (0.25, 0.75) maps to the wrap point (-1, 0.5). Dividing by the box size 4 by 2 and adding
    // 0.5 gives (0.25, 0.75) again.
    EXPECT_THAT(run.at(2), IsNear(giPoint3(0.25, 0.75, 0)));
    EXPECT_TRUE(run.at(3).invalid()) << "far outside the flattening";
    const Generating run_moved(const_cast<qvTextureCoordGenWrap&>(moved), surface);
    // The box's position makes no difference, just its size.
    EXPECT_THAT(run_moved.at(2), IsNear(giPoint3(0.25, 0.75, 0)));
    const Generating run_flat(const_cast<qvTextureCoordGenWrap&>(flat), surface);
    // Wrap y is 0.5; divided by 1 instead of the zero height and moved by 0.5, it gives t = 1.
    EXPECT_THAT(run_flat.at(2), IsNear(giPoint3(0.25, 1.0, 0))) << "height 0 scales t by 1";

    EXPECT_THAT(
        gsTextureUtils::generate_texture_from_point({0.25, 0.75, 0}, qvCamera(), giXform3(),
                                                    const_cast<qvTextureCoordGenWrap&>(wrap)),
        IsNear(giPoint3(0.25, 0.75, 0)));
    // One reference per generator; none is held by the test itself.
    EXPECT_EQ(map->reference_count(), 3);
    EXPECT_EQ(wrap.tripolator(), map);
}

TEST(WrapGenerator, MakesWrapBoxesSquareAboutTheirCentre) {
    // The longer side, 4, is kept, and the shorter one grows evenly about the centre (2, 1), so y
    // runs from -1 to 3.
    const giBox2 square = qvTextureCoordGenWrap::squarify_wrapmap_box({0, 0, 4, 2});
    EXPECT_THAT(square.min, IsNear(giPoint2(0, -1)));
    EXPECT_THAT(square.max, IsNear(giPoint2(4, 3)));
    const giBox2 tall = qvTextureCoordGenWrap::squarify_wrapmap_box({0, 0, 1, 3});
    EXPECT_THAT(tall.min, IsNear(giPoint2(-1, 0)));
    EXPECT_THAT(tall.max, IsNear(giPoint2(2, 3)));
    // A box without height has no proportion to restore and comes back as it was.
    const giBox2 thin(0, 0, 4, 0);
    EXPECT_EQ(qvTextureCoordGenWrap::squarify_wrapmap_box(thin), thin);
}

TEST(WrapGenerator, EqualsOnlyOverTheSameInterpolator) {
    giTriBlock mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    mesh.check_out<giNodeTU>() = giBoxArrPoint2({{0, 0}, {1, 0}, {0, 1}});
    // The handles keep both interpolators alive while the factories below create and drop
    // generators over them.
    qvHandle<qvTripolator> one(new HandDrawnTripolator(mesh, 0, 8));
    qvHandle<qvTripolator> other(new HandDrawnTripolator(mesh, 0, 8));
    expect_equalities({
        [&] {
            return new qvTextureCoordGenWrap(one.get(), {0, 0, 4, 2}, nullptr, 1);
        },
        {
            [&] {
                // `other` was made from the same mesh, yet the generators must differ:
                // interpolators are compared by identity, not by content.
                return new qvTextureCoordGenWrap(other.get(), {0, 0, 4, 2}, nullptr, 1);
            },
            [&] {
                return new qvTextureCoordGenWrap(one.get(), {0, 0, 4, 2.1}, nullptr, 1);
            },
            [&] {
                return new qvTextureCoordGenWrap(one.get(), {0, 0, 4, 2}, nullptr, 2);
            },
        },
        {[&] {
            // A box side off by 1e-6 still counts as equal, while the 0.1 above does not.
            return new qvTextureCoordGenWrap(one.get(), {0, 0, 4, 2.000001}, nullptr, 1);
        }},
    });
}

} // namespace
