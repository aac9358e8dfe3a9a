/*
 * Runs the static clipping functions of qvSoftwareShader and the screen-door test
 * qv_transparent_point on made-up input, with no window or driver. The clipper tests build a
 * triangle in screen space, cut it to one fixed cube and judge the result by its status, corner
 * count and area. Each corner also carries a value that is linear in its position, so a wrongly
 * interpolated cut shows up as a mismatch. The screen-door tests count the pixels left out of one
 * 8 by 8 tile for a given normal.
 */
#include <qvs/shading/software_shader.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int screen_mask = gsSPolygonBits::screen;

gsSPolygon triangle(const giPoint3& a, const giPoint3& b, const giPoint3& c) {
    gsSPolygon polygon(3, 1);
    // The mask does not name SW. The weight test below asserts this, so adding SW here would break
    // it.
    polygon.mask(screen_mask | gsSPolygon::imask(qvSPOLYGON_MASK_R));
    const giPoint3 corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        polygon.vertex(i)[qvSPOLYGON_MASK_SX] = corners[i].x;
        polygon.vertex(i)[qvSPOLYGON_MASK_SY] = corners[i].y;
        polygon.vertex(i)[qvSPOLYGON_MASK_SZ] = corners[i].z;
        // A field that is linear in x, y and z, to see that cuts interpolate.
        polygon.vertex(i)[qvSPOLYGON_MASK_R] = corners[i].x + 2 * corners[i].y - corners[i].z;
    }
    return polygon;
}

// Shoelace formula over the closed outline; the modulo joins the last corner to the first and abs
// makes the winding irrelevant. For (1, 1), (9, 1), (1, 9) the terms are -8, 80 and -8, so the
// area is 64 / 2 = 32. A polygon with no corners skips the loop and gives 0, which the
// clipped-away cases rely on.
double area(const gsSPolygon& polygon) {
    double twice = 0;
    for (int i = 0; i < polygon.count(); ++i) {
        const gsSPolygonVertex& a = polygon.vertex(i);
        const gsSPolygonVertex& b = polygon.vertex((i + 1) % polygon.count());
        twice += a[qvSPOLYGON_MASK_SX] * b[qvSPOLYGON_MASK_SY] -
                 b[qvSPOLYGON_MASK_SX] * a[qvSPOLYGON_MASK_SY];
    }
    return std::abs(twice) / 2;
}

const giBox3 cube(giPoint3(0, 0, 0), giPoint3(10, 10, 10));

TEST(SoftwareShaderClipper, KeepsAllNineCornersOfATriangleThatEveryPlaneCuts) {
    // Depth runs across the square so that the two z planes cut off the corners (10, 0) and
    // (0, 10); each edge of the triangle cuts off one corner of the hexagon that is left.
    const auto depth = [](double x, double y) { return 5 + (x - y) * 5 / 8; };
    // The edge from (6, -5) to (17, 17) is y = 2x - 17. It meets the z cut y = x - 8 at (9, 1) and
    // the side x = 10 at (10, 3), so it takes the corner (10, 2) with an area of 0.5. Three
    // corners and six planes, each adding one, make nine.
    gsSPolygon polygon = triangle(giPoint3(6, -5, depth(6, -5)), giPoint3(17, 17, depth(17, 17)),
                                  giPoint3(-5, 6, depth(-5, 6)));
    EXPECT_EQ(qvSoftwareShader::polygon_clip(&polygon, cube), qvPOLYGON_CLIP_PARTIAL);
    ASSERT_EQ(polygon.count(), 9);
    // The square less two corners of 2 by 2 and three corner cuts of 0.5 each.
    EXPECT_NEAR(area(polygon), 100 - 4 - 1.5, 1e-9);
    for (int i = 0; i < polygon.count(); ++i) {
        const gsSPolygonVertex& v = polygon.vertex(i);
        for (const int f : {qvSPOLYGON_MASK_SX, qvSPOLYGON_MASK_SY, qvSPOLYGON_MASK_SZ}) {
            EXPECT_GE(v[f], -1e-9) << i;
            EXPECT_LE(v[f], 10 + 1e-9) << i;
        }
        // Depth is linear in x and y, so every new corner must still lie on the triangle's plane.
        EXPECT_NEAR(v[qvSPOLYGON_MASK_SZ], depth(v[qvSPOLYGON_MASK_SX], v[qvSPOLYGON_MASK_SY]),
                    1e-9);
        EXPECT_NEAR(v[qvSPOLYGON_MASK_R],
                    v[qvSPOLYGON_MASK_SX] + 2 * v[qvSPOLYGON_MASK_SY] - v[qvSPOLYGON_MASK_SZ],
                    1e-9);
    }
}

TEST(SoftwareShaderClipper, ClassifiesAndCutsWithoutDuplicatingCornersOnAPlane) {
    struct Case {
        const char* name;
        giPoint3 a, b, c;
        qvPolygonClipStatus status;
        int count;
        double area;
    };
    const Case cases[] = {
        {"inside", {1, 1, 5}, {9, 1, 5}, {1, 9, 5}, qvPOLYGON_CLIP_IN, 3, 32},
        {"touching a plane from inside",
         {0, 0, 5},
         {9, 0, 5},
         {0, 9, 5},
         qvPOLYGON_CLIP_IN,
         3,
         40.5},
        {"beyond one plane", {11, 1, 5}, {19, 1, 5}, {11, 9, 5}, qvPOLYGON_CLIP_OUT, 0, 0},
        {"in front of the near plane",
         {1, 1, -1},
         {9, 1, -2},
         {1, 9, -3},
         qvPOLYGON_CLIP_OUT,
         0,
         0},
        {"a corner cut off", {-2, 2, 5}, {4, 2, 5}, {4, 8, 5}, qvPOLYGON_CLIP_PARTIAL, 4, 16},
        // The cut passes through a corner that another plane put on it.
        {"through a corner", {-5, 5, 5}, {5, -5, 5}, {5, 5, 5}, qvPOLYGON_CLIP_PARTIAL, 4, 25},
    };
    for (const Case& c : cases) {
        gsSPolygon polygon = triangle(c.a, c.b, c.c);
        // Classifying comes first and on the same polygon, so it must leave the corners as they
        // are for the cut that follows.
        EXPECT_EQ(qvSoftwareShader::polygon_clipped(&polygon, cube), c.status) << c.name;
        EXPECT_EQ(qvSoftwareShader::polygon_clip(&polygon, cube), c.status) << c.name;
        EXPECT_EQ(polygon.count(), c.count) << c.name;
        EXPECT_NEAR(area(polygon), c.area, 1e-9) << c.name;
    }
}

TEST(SoftwareShaderClipper, CarriesTheWeightIntoNewCornersThoughTheMaskLacksIt) {
    gsSPolygon in = triangle(giPoint3(-2, 2, 5), giPoint3(4, 2, 5), giPoint3(4, 8, 5));
    in.vertex(0)[qvSPOLYGON_MASK_SW] = 2;
    const int mask = in.mask();
    ASSERT_FALSE(mask & gsSPolygon::imask(qvSPOLYGON_MASK_SW));
    gsSPolygon out(0, 0);
    // Keeps SX >= 0: the corner of weight 2 is cut off a third and two thirds along its edges.
    qvSoftwareShader::poly_clip_to_halfspace(&in, &out, qvSPOLYGON_MASK_SX, -1, 0);
    EXPECT_EQ(in.mask(), mask);
    EXPECT_EQ(out.mask(), mask);
    ASSERT_EQ(out.count(), 4);
    int cut = 0;
    for (int i = 0; i < out.count(); ++i) {
        if (out.vertex(i)[qvSPOLYGON_MASK_SX] != 0)
            continue;
        // The cut lies a third of the way from the corner of weight 2 to a corner of weight 1 on
        // both edges: 2 - 1/3 = 5/3.
        EXPECT_NEAR(out.vertex(i)[qvSPOLYGON_MASK_SW], 5.0 / 3, 1e-12) << i;
        ++cut;
    }
    EXPECT_EQ(cut, 2);
}

TEST(SoftwareShaderClipper, NeverExceedsTheCapacityOfARandomTriangle) {
    // A fixed seed keeps a failure repeatable. Coordinates reach 15 beyond the cube on either
    // side, so corners fall inside it and past every face.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-15, 25);
    for (int i = 0; i < 20000; ++i) {
        const auto point = [&] {
            return giPoint3(coordinate(random), coordinate(random), coordinate(random));
        };
        gsSPolygon polygon = triangle(point(), point(), point());
        qvSoftwareShader::polygon_clip(&polygon, cube);
        ASSERT_LE(polygon.count(), gsSPolygon::capacity);
        // One or two corners would not be a polygon; a cut must leave none or at least three.
        ASSERT_TRUE(polygon.count() == 0 || polygon.count() >= 3) << polygon.count();
    }
}

} // namespace

namespace {

TEST(SoftwareShaderScreenDoor, LeavesOutMorePixelsTheMoreASurfaceFacesTheViewer) {
    const auto left_out = [](const giVector3& normal) {
        int count = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                count += qv_transparent_point(x, y, normal);
        return count;
    };
    EXPECT_EQ(left_out(giVector3(0, 0, 1)), 64);
    EXPECT_EQ(left_out(giVector3(1, 0, 0)), 1) << "at a grazing angle only the threshold 0 cell";
    // One more than the 64 cells of the tile, so the first step cannot fail.
    int previous = 65;
    for (double tilt = 0; tilt <= 1.0; tilt += 0.125) {
        const int now = left_out(giVector3(tilt, 0, std::sqrt(1 - tilt * tilt)));
        EXPECT_LE(now, previous) << tilt;
        previous = now;
    }
    // The pattern repeats every eight pixels, and unnormalised normals stay within the table.
    EXPECT_EQ(qv_transparent_point(3, 5, giVector3(0.4, 0.3, 0.8)),
              qv_transparent_point(11, -3, giVector3(0.4, 0.3, 0.8)));
    EXPECT_EQ(left_out(giVector3(-7, 3, 2)), left_out(giVector3(1, 1, 0)));
    // NaN components must count like a normal with no z part.
    EXPECT_EQ(left_out(giVector3(NAN, -NAN, 0)), left_out(giVector3(1, 1, 0)));
}

} // namespace
