/*
 * Checks the generators that project points onto a plane, cylinder or cone, map normals through a
 * hemisphere, or scale surface parameters and thicknesses into texture coordinates. Blocks of
 * nodes go through a Generating as a rule, while cylinders and cones are also called directly with
 * a point and a tolerance. Round trips through invert tie the two directions together. The
 * remaining tests fix what the generators share: failure without a block or feature, independent
 * copies, the default value and equality. Thickness limits are shared by the whole class, so the
 * test that sets them also puts them back.
 */
#include <qvs/render/camera.h>
#include <qvs/texture/projection_generators.h>

#include "support/generating.h"
#include "support/geometry.h"
#include "support/printed.h"

#include <gmock/gmock.h>

#include <cmath>
#include <memory>

namespace {

using testing::HasSubstr;

constexpr double degree = giPI / 180;

TEST(PlaneGenerator, ScalesWorkplaneCoordinatesAboutTheCentre) {
    const giWorkplane3 tilted({1, 2, 3}, {0, -1, 0}, {0, 0, 1});
    qvTextureCoordGenPlane plane(tilted, 4, 8, nullptr, 2);
    // The second point has workplane coordinates (1, -2, 5). Divided by the width 4 and height 8
    // about a centre of 0.5, that gives s = 1 / 4 + 0.5 = 0.75 and t = -2 / 8 + 0.5 = 0.25, and
    // the distance 5 from the plane is passed on unscaled.
    const giTriBlock block = nodes_at({{1, 2, 3}, tilted.to_world(giPoint3(1, -2, 5))});
    const Generating run(plane, block);
    EXPECT_THAT(run.at(0), IsNear(giPoint3(0.5, 0.5, 0)));
    EXPECT_THAT(run.at(1), IsNear(giPoint3(0.75, 0.25, 5)));
}

TEST(CylinderGenerator, GivesTheAngleHeightAndRadiusAboutItsAxis) {
    const giWorkplane3 frame({0, 0, 1}, {1, 0, 0}, {0, 0, 1});
    qvTextureCoordGenCylinder cylinder(frame, 10, nullptr, 0);
    std::vector<giPoint3> points;
    std::vector<giPoint3> expected;
    for (const double angle : {0.0, 30.0, 135.0, 200.0, 359.0}) {
        for (const double z : {-2.0, 0.0, 7.5}) {
            // Each height gets its own radius, 4.5, 0.5 and 56.75, so a mix-up of height and
            // radius shows.
            const double radius = 0.5 + z * z;
            points.push_back(frame.to_world(
                giPoint3(radius * std::cos(angle * degree), radius * std::sin(angle * degree), z)));
            // The angle is a fraction of a full turn, and the height a fraction of the length 10
            // that is not clamped: z = -2 gives t = -0.2.
            expected.push_back({angle / 360, z / 10, radius});
        }
    }
    points.push_back(frame.to_world(giPoint3(0, 1, 5)));
    expected.push_back({0.25, 0.5, 1});
    const giTriBlock block = nodes_at(points);
    const Generating run(cylinder, block);
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_THAT(run.at(static_cast<int>(i)), IsNear(expected[i], 1e-9)) << i;

    giPoint3 str;
    int on_axis = 0;
    // A point on the axis has no angle. Within the tolerance the call sets the flag and gives s =
    // 0, so a caller can tell this from a true angle of 0.
    cylinder.generate(frame.to_world(giPoint3(0, 0, 4)), 1e-5, str, on_axis);
    EXPECT_EQ(on_axis, 1);
    EXPECT_EQ(str.x, 0);

    // With a length of zero or less there is nothing to divide the height by, and t becomes 0.
    for (const double length : {0.0, -1.0}) {
        qvTextureCoordGenCylinder::generate(frame, length, {3, 4, 5}, 1e-5, str, on_axis);
        EXPECT_EQ(str.y, 0) << length;
    }
}

/// The box around the unrolled sector of a cone, from the sector's corners by hand.
TEST(ConeGenerator, UnrollsIntoTheBoxAroundItsSector) {
    struct Case {
        double half_angle;
        giBox2 box; // for a slant length of 1
    };
    // The unrolled sector starts at 180 degrees and spans 360 * sin(half angle). For 20 degrees
    // that is about 123, so it ends near 303 degrees, where the cosine is about 0.55.
    const double c = std::cos((360 * std::sin(20 * degree) + 180) * degree);
    const double s = std::sin((360 * std::sin(20 * degree) + 180) * degree);
    // Half angle 30 spans 180 degrees, the lower half of the circle. Half angle 20 ends before
    // 360, so the right edge is the cosine of its end. Half angle 60 spans about 312 degrees and
    // passes 270, 360 and 90, which fills the whole square.
    const Case cases[] = {
        {30, {-1, -1, 1, 0}},
        {20, {-1, -1, c, 0}},
        {60, {-1, -1, 1, 1}},
    };
    // The sector for 20 degrees ends below the x axis, so the top of its box is the 0 of the apex
    // and of the starting edge.
    EXPECT_LT(s, 0);
    for (const Case& k : cases) {
        // The length is measured along the axis. This one makes the slant length 2, so the unit
        // boxes have to be doubled.
        const double length = 2 * std::cos(k.half_angle * degree);
        const giBox2 box =
            qvTextureCoordGenCone::unwrapped_box({giAngleDegrees, k.half_angle}, length);
        EXPECT_THAT(box.min, IsNear(giPoint2(2 * k.box.min.x, 2 * k.box.min.y), 1e-12))
            << k.half_angle;
        EXPECT_THAT(box.max, IsNear(giPoint2(2 * k.box.max.x, 2 * k.box.max.y), 1e-12))
            << k.half_angle;
    }
}

TEST(ConeGenerator, MapsPointsOfTheConeByTheirDistanceAndAngle) {
    const giWorkplane3 frame({1, 1, 0}, {0, 0, 1}, {0, 1, 0});
    for (const double half : {20.0, 60.0}) {
        const double length = 3;
        qvTextureCoordGenCone cone(frame, {giAngleDegrees, half}, length, nullptr, 1);
        const giBox2& box = cone.plane_box();
        std::vector<giPoint3> points, expected;
        for (const double angle : {10.0, 90.0, 181.0, 300.0}) {
            for (const double d : {0.5, 2.0}) {
                const double sh = std::sin(half * degree), ch = std::cos(half * degree);
                // The apex is at the origin of the frame and the cone opens toward -z. A point at
                // distance d from the apex lies d * sin(half) from the axis and d * cos(half)
                // below the apex.
                points.push_back(
                    frame.to_world(giPoint3(d * sh * std::cos(angle * degree),
                                            d * sh * std::sin(angle * degree), -d * ch)));
                // Unrolling keeps the distance d and shrinks the angle by sin(half). For half =
                // 20, angle 90 and d = 2, phi is about 210.8 degrees and the flat point about
                // (-1.72, -1.02), which the box turns into s = 0.30 and t = 0.68.
                const double phi = (angle * sh + 180) * degree;
                expected.push_back({(d * std::cos(phi) - box.min.x) / box.width(),
                                    (d * std::sin(phi) - box.min.y) / box.height(), d * sh});
            }
        }
        const giTriBlock block = nodes_at(points);
        const Generating run(cone, block);
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_THAT(run.at(static_cast<int>(i)), IsNear(expected[i], 1e-9)) << half << " " << i;
        EXPECT_DOUBLE_EQ(cone.generator_length(), length / std::cos(half * degree));
    }
}

/// Generating at the point that `invert` gives returns the coordinates inverted.
TEST(ProjectionGenerators, GiveBackTheCoordinatesThatTheyInvert) {
    const giWorkplane3 frame({2, -1, 3}, {1, 1, 0}, {0, 0, 1});
    qvTextureCoordGenPlane plane(frame, 3, 5, nullptr, 0);
    const qvTextureCoordGenCylinder cylinder(frame, 6, nullptr, 0);
    std::vector<std::unique_ptr<qvTextureCoordGenCone>> cones;
    for (const double half : {10.0, 20.0, 30.0, 45.0, 60.0, 80.0})
        cones.push_back(std::make_unique<qvTextureCoordGenCone>(
            frame, giAngle(giAngleDegrees, half), 4, nullptr, 0));
    giPoint3 point, str;
    giUnitVec3 normal;
    int on_axis = 0;
    // The values of s stay off 0 and 1, which are the same angle on the cylinder and could come
    // back as one another.
    for (const double s : {0.05, 0.3, 0.5, 0.77, 0.99}) {
        for (const double t : {0.1, 0.6, 0.95}) {
            plane.invert({s, t}, point, normal);
            // The inverted point has to lie in the workplane itself, with no offset along the
            // normal.
            EXPECT_NEAR(dot(normal, point - frame.origin()), 0, 1e-12);
            const giTriBlock on_plane = nodes_at({point});
            EXPECT_THAT(Generating(plane, on_plane).at(0).xy(), IsNear(giPoint2(s, t), 1e-9))
                << s << ", " << t;
            cylinder.invert({s, t}, point, normal);
            cylinder.generate(point, 1e-5, str, on_axis);
            EXPECT_THAT(str.xy(), IsNear(giPoint2(s, t), 1e-9)) << s << ", " << t;
            // The normal points from the surface to the axis, so it is compared with the negated
            // radial direction at the angle s * 360 degrees.
            EXPECT_THAT(giVector3(normal),
                        IsNear(-giVector3(frame.to_world(giPoint3(std::cos(s * 2 * giPI),
                                                                  std::sin(s * 2 * giPI), 0)) -
                                          frame.origin()),
                               1e-9));
        }
    }
    for (const auto& cone : cones) {
        const double half = cone->cone_half_angle().degrees();
        for (const double angle : {0.5, 45.0, 179.0, 181.0, 270.0, 359.5}) {
            for (const double d : {0.5, 2.0, 4.0}) {
                // The trip starts from a distance and an angle, not from a free pair of s and t,
                // because parts of the box lie outside the unrolled sector and match no point of
                // the cone.
                const giPoint3 st = cone->cone_to_texture(d, {giAngleDegrees, angle});
                cone->invert(st.xy(), point, normal);
                EXPECT_NEAR(point.distance(frame.origin()), d, 1e-9) << half << " " << angle;
                cone->generate(point, 1e-5, str, on_axis);
                EXPECT_THAT(str.xy(), IsNear(st.xy(), 1e-9)) << half << " " << angle << " " << d;
                // The surface normal is at right angles to the line from the apex to the point,
                // since that line lies in the cone.
                EXPECT_NEAR(dot(normal, point - frame.origin()), 0, 1e-9);
            }
        }
        // The seam, where rounding leaves the unwrapped angle a hair below 0.
        const double sh = std::sin(half * degree), ch = std::cos(half * degree);
        // An angle just below 0 must fold back to the start of the sector. Taken as nearly 360 in
        // the flat pattern, it would divide by sin(20 degrees) to about 1052.6 degrees, which is
        // some 27 degrees away from the seam.
        cone->invert(cone->cone_to_texture(2, {giAngleDegrees, 0}).xy(), point, normal);
        EXPECT_THAT(point, IsNear(frame.to_world(giPoint3(2 * sh, 0, -2 * ch)), 1e-9)) << half;
    }
    plane.invert({0.5, 0.5}, point, normal);
    EXPECT_THAT(point, IsNear(frame.origin()));
}

TEST(HemisphereGenerator, MapsTheNormalsOfASphere) {
    std::vector<giPoint3> points;
    std::vector<giVector3> normals;
    for (const double lat : {-80.0, -30.0, 0.0, 45.0, 90.0}) {
        for (const double lon : {0.0, 100.0, 250.0}) {
            const giVector3 n(std::cos(lat * degree) * std::cos(lon * degree),
                              std::cos(lat * degree) * std::sin(lon * degree),
                              std::sin(lat * degree));
            points.push_back(giORIGIN + n * 3);
            // The length of 2.5 must not matter, since the expected values below are built from
            // unit vectors.
            normals.push_back(n * 2.5);
        }
    }
    // A zero normal has no direction. The last node carries it, the loop below stops one short,
    // and it is expected to give (0, 0, 0), not the centre (0.5, 0.5).
    normals.push_back({0, 0, 0});
    points.push_back(giORIGIN);
    const giTriBlock block = nodes_at(points, normals);
    const giXform3 turn(giXformRotate, giAngle(giAngleDegrees, 90), giAxisZ);

    qvTextureCoordGenHemisphere world(new qvTriFeatureNorm, qvWORLD, {}, nullptr, 0);
    qvTextureCoordGenHemisphere view(new qvTriFeatureNorm, qvVIEW, {}, nullptr, 0);
    for (const giXform3& model : {giXform3(), turn}) {
        const Generating in_world(world, block, model);
        Generating in_view(view, block, model);
        in_view.the_camera.orientation(turn);
        for (std::size_t i = 0; i + 1 < normals.size(); ++i) {
            // The x and y of the unit normal go from -1..1 to 0..1, and z plays no part. With both
            // turns in force, (1, 0, 0) becomes (0, 1, 0) in the world and (-1, 0, 0) in view,
            // giving (0.5, 1) and (0, 0.5).
            const giVector3 n = (model * normals[i]).unit();
            const giVector3 v = (turn * n).unit();
            EXPECT_THAT(in_world.at(static_cast<int>(i)),
                        IsNear(giPoint3((n.x + 1) / 2, (n.y + 1) / 2, 0), 1e-9));
            EXPECT_THAT(in_view.at(static_cast<int>(i)),
                        IsNear(giPoint3((v.x + 1) / 2, (v.y + 1) / 2, 0), 1e-9));
        }
        EXPECT_THAT(in_world.at(static_cast<int>(normals.size()) - 1), IsNear(giPoint3(0, 0, 0)));
    }

    // A negative node takes the vertex's normal and needs none in the block.
    const giTriBlock bare = nodes_at({{0, 0, 0}});
    const Generating run(world, bare);
    gsSPolygonVertex vertex(1);
    vertex[qvSPOLYGON_MASK_NZ] = 1;
    giPoint3 str;
    qvTextureXform* xform = nullptr;
    // Called on the generator itself, which the run above has tied to a block; without that it
    // would generate nothing. The normal +z set on the vertex maps to the centre.
    EXPECT_TRUE(world.base_generate(vertex, -1, str, &xform));
    EXPECT_THAT(str, IsNear(giPoint3(0.5, 0.5, 0)));
    EXPECT_FALSE(run.at(0).x == 0.5) << "the block has no normals to read";
}

TEST(ProjectionGenerators, GiveNothingForABlockThatLacksTheirFeature) {
    const giTriBlock empty;
    qvTextureCoordGenPlane plane({}, 1, 1, nullptr, 0);
    qvTextureCoordGenUV uv({0, 0, 1, 1}, nullptr, 0);
    qvTextureCoordGenThickness thickness(nullptr, 0);
    qvTextureCoordGenSphere sphere(0);
    for (qvTextureCoordGen* generator :
         std::initializer_list<qvTextureCoordGen*>{&plane, &uv, &thickness, &sphere}) {
        const Generating run(*generator, empty);
        giPoint3 str;
        // The address only marks the pointer and is never read through. A failing call must leave
        // the caller's pointer alone as well as return false.
        auto* untouched = reinterpret_cast<qvTextureXform*>(&str);
        qvTextureXform* xform = untouched;
        EXPECT_FALSE(generator->base_generate(gsSPolygonVertex(1), 0, str, &xform))
            << generator->texture_coord_gen_type();
        EXPECT_EQ(xform, untouched);
    }
    // Nor before a block is given.
    qvTextureCoordGenPlane idle({}, 1, 1, nullptr, 0);
    giPoint3 str;
    qvTextureXform* xform = nullptr;
    EXPECT_FALSE(idle.base_generate(gsSPolygonVertex(1), 0, str, &xform));
}

TEST(ParameterGenerators, ScaleFromTheLowerLimits) {
    giTriBlock block = nodes_at({{0, 0, 0}, {1, 0, 0}});
    block.check_out<giNodeTU>() = {{1, 2}, {4, 10}};
    block.check_out<giNodeArc>() = {{3, 6}, {0, 0}};
    // The box holds the lower limits (1, 2) and the upper limits (3, 6). The parameters (4, 10)
    // give s = (4 - 1) / 2 = 1.5 and t = (10 - 2) / 4 = 2, so values past the upper limit are not
    // clamped.
    qvTextureCoordGenUV uv({1, 2, 3, 6}, nullptr, 0);
    qvTextureCoordGenArc arc({1, 2, 3, 6}, nullptr, 0);
    qvTextureCoordGenUV unbounded({0, 0, DBL_MAX, 1}, nullptr, 0);
    const Generating by_uv(uv, block), by_arc(arc, block), by_unbounded(unbounded, block);
    EXPECT_THAT(by_uv.at(1), IsNear(giPoint3(1.5, 2, 0)));
    EXPECT_THAT(by_arc.at(0), IsNear(giPoint3(1, 1, 0)));
    // Compared exactly, because the tiny scale would pass for 0 under a tolerance. An enormous
    // range must still give a scale above 0.
    EXPECT_EQ(unbounded.s_scale(), 1 / DBL_MAX);
    EXPECT_THAT(by_unbounded.at(1), IsNear(giPoint3(4 / DBL_MAX, 10, 0)));
}

TEST(ThicknessGenerator, PlacesEachThicknessBetweenTheSharedLimits) {
    giTriBlock block = nodes_at({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    gsThicknessArr& thicknesses = block.check_out<gsThicknessFeature>();
    thicknesses.set(0, 2.0);
    thicknesses.set(1, 0.0);
    thicknesses.set(2, -1.0);
    qvTextureCoordGenThickness thickness(nullptr, 4);
    EXPECT_EQ(thickness.cache_coords(), 0);
    {
        const Generating run(thickness, block);
        // While the limits leave no range, a thickness above 0 gives 1 and one of 0 or less gives
        // 0.
        EXPECT_EQ(run.at(0).x, 1);
        EXPECT_EQ(run.at(1).x, 0);
        EXPECT_EQ(run.at(2).x, 0);
    }
    // The limits belong to the class, so the generator made earlier follows them too. Thickness 2
    // gives (2 - 1) / 2 = 0.5, and -1 gives (-1 - 1) / 2 = -1, unclamped.
    qvTextureCoordGenThickness::thickness_limits(1, 3);
    const Generating run(thickness, block);
    EXPECT_THAT(run.at(0), IsNear(giPoint3(0.5, 0, 0)));
    EXPECT_THAT(run.at(2), IsNear(giPoint3(-1, 0, 0)));
    // Sets the limits back to an empty range, since they would otherwise carry over into tests
    // that run later in the same process.
    qvTextureCoordGenThickness::thickness_limits(0, 0);
}

TEST(TextureCoordGen, CopiesWithoutTheBlockAndWithTheirOwnListOfSteps) {
    const qvHandle<qvTextureXform> xform(new qvTextureXform);
    xform->add_last(new qvTextureXformCompAcos);
    qvTextureCoordGenCylinder cylinder({}, 2, xform.get(), 5);
    cylinder.cache_coords(0);
    const giTriBlock block = nodes_at({{1, 0, 1}});
    const Generating run(cylinder, block);
    EXPECT_EQ(cylinder.state(), qvTEXTURE_COORD_GEN_BEGUN);

    // Made while the original is tied to a block, so that an idle state and a null block show that
    // the binding was not copied.
    const std::unique_ptr<qvTextureCoordGen> copy(cylinder.copy_texture_coord_gen());
    EXPECT_EQ(copy->state(), qvTEXTURE_COORD_GEN_IDLE);
    EXPECT_EQ(copy->tri_block(), nullptr);
    EXPECT_EQ(copy->cache_coords(), 0);
    EXPECT_EQ(copy->type(), qvTEXTURE_COORD_GEN5);
    EXPECT_EQ(copy->feature(), cylinder.feature());
    // The steps are copied into a new list with equal contents, while the feature accessor above
    // is the same object in both.
    EXPECT_NE(copy->get_texture_xform(), xform.get());
    EXPECT_TRUE(copy->get_texture_xform()->equal(*xform));
    EXPECT_TRUE(copy->equal(cylinder));

    giPoint3 str;
    qvTextureXform* handed_out = nullptr;
    EXPECT_FALSE(copy->base_generate(gsSPolygonVertex(1), 0, str, &handed_out));
    EXPECT_TRUE(cylinder.base_generate(gsSPolygonVertex(1), 0, str, &handed_out));
    // On success the caller receives the generator's own list of steps, not a copy.
    EXPECT_EQ(handed_out, xform.get());
}

TEST(TextureCoordGen, DefaultsToA10By10PlaneOnEachUnit) {
    const std::unique_ptr<qvGraphicalAttribute> made(
        qvTextureCoordGen::static_base_default_value(3));
    // The cast to a reference throws if the default is not a plane, which fails the test before
    // the checks that follow.
    const auto& plane = dynamic_cast<const qvTextureCoordGenPlane&>(*made);
    EXPECT_EQ(plane.type(), 47);
    EXPECT_EQ(plane.width(), 10);
    EXPECT_EQ(plane.height(), 10);
    EXPECT_THAT(giVector3(plane.workplane().x_axis()), IsNear(giVector3(1, 0, 0)));
    EXPECT_EQ(plane.get_texture_xform(), nullptr);
    EXPECT_EQ(plane.mask(0), 384);
    EXPECT_EQ(plane.number_st(), 2);
    // The object is a plane, yet it reports the name of the base class.
    EXPECT_EQ(plane.class_name(), utString("qvTextureCoordGen"));
    EXPECT_THAT(printed(plane),
                HasSubstr("qvTextureCoordGen {\ntextured feature is qvTriFeatureXYZ {}\n"
                          "number of parameter values interpolated is 2\n"));
}

/// Every generator with unusual values equals its copy and differs from each changed one.
TEST(TextureCoordGen, EqualTheirCopiesAndDifferInEveryComparedField) {
    const qvHandle<qvTextureXform> steps(new qvTextureXform);
    // The two frames share their origin and second argument and differ in the third alone, so a
    // comparison of origins would not tell them apart.
    const giWorkplane3 frame({1, 2, 3}, {0, 1, 1}, {1, 0, 0}),
        other({1, 2, 3}, {0, 1, 1}, {0, 0, 1});
    const giAngle half(giAngleDegrees, 37);
    using Family = GeneratorFamily;
    // Each family lists the maker of the original first and then makers that differ from it in one
    // respect. Unit 6 is used throughout, so these families say nothing about comparing units.
    const Family families[] = {
        {[&] { return new qvTextureCoordGenPlane(frame, 3, 4, steps.get(), 6); },
         {[&] { return new qvTextureCoordGenPlane(frame, 3.1, 4, steps.get(), 6); },
          [&] { return new qvTextureCoordGenPlane(frame, 3, 4.1, steps.get(), 6); },
          [&] { return new qvTextureCoordGenPlane(other, 3, 4, steps.get(), 6); },
          [&] { return new qvTextureCoordGenPlane(frame, 3, 4, nullptr, 6); },
          [&] { return new qvTextureCoordGenCylinder(frame, 3, steps.get(), 6); }}},
        {[&] { return new qvTextureCoordGenCylinder(frame, 7, steps.get(), 6); },
         {[&] { return new qvTextureCoordGenCylinder(frame, 7.5, steps.get(), 6); },
          [&] { return new qvTextureCoordGenCylinder(other, 7, steps.get(), 6); }}},
        {[&] { return new qvTextureCoordGenCone(frame, half, 7, steps.get(), 6); },
         {[&] {
              return new qvTextureCoordGenCone(frame, {giAngleDegrees, 38}, 7, steps.get(), 6);
          },
          [&] { return new qvTextureCoordGenCone(frame, half, 8, steps.get(), 6); },
          [&] { return new qvTextureCoordGenCone(other, half, 7, steps.get(), 6); }}},
        {[&] { return new qvTextureCoordGenSphere(6); },
         {[&] { return new qvTextureCoordGenPlane({}, 10, 10, nullptr, 6); }}},
        {[&] {
             return new qvTextureCoordGenHemisphere(new qvTriFeatureNorm, qvVIEW, frame,
                                                    steps.get(), 6);
         },
         {[&] {
              return new qvTextureCoordGenHemisphere(new qvTriFeatureNorm, qvWORLD, frame,
                                                     steps.get(), 6);
          },
          [&] {
              return new qvTextureCoordGenHemisphere(new qvTriFeatureNorm, qvVIEW, other,
                                                     steps.get(), 6);
          },
          [&] {
              return new qvTextureCoordGenHemisphere(new qvTriFeatureNorm, qvVIEW, frame, nullptr,
                                                     6);
          }}},
        {[&] {
             return new qvTextureCoordGenUV({1, 2, 3, 5}, steps.get(), 6);
         },
         {[&] {
              return new qvTextureCoordGenUV({1, 2, 3, 6}, steps.get(), 6);
          },
          [&] {
              return new qvTextureCoordGenUV({0, 2, 3, 5}, steps.get(), 6);
          },
          [&] {
              // Takes the same box, steps and unit as the original, so the kind of generator alone
              // has to make them unequal.
              return new qvTextureCoordGenArc({1, 2, 3, 5}, steps.get(), 6);
          }}},
        {[&] {
             return new qvTextureCoordGenArc({1, 2, 3, 5}, steps.get(), 6);
         },
         {[&] {
             return new qvTextureCoordGenArc({1, 2, 4, 5}, steps.get(), 6);
         }}},
        {[&] { return new qvTextureCoordGenThickness(steps.get(), 6); },
         {[&] { return new qvTextureCoordGenThickness(nullptr, 6); }}},
    };
    for (const Family& family : families) {
        expect_equalities(family);
        const std::unique_ptr<qvTextureCoordGen> another_unit(family.original());
        EXPECT_EQ(another_unit->type(), qvTEXTURE_COORD_GEN6);
    }
    // A sphere takes just its unit as an argument, which makes it the simplest way to show that
    // the unit counts in the comparison.
    EXPECT_TRUE(qvTextureCoordGenSphere(2).equal(qvTextureCoordGenSphere(2)));
    EXPECT_FALSE(qvTextureCoordGenSphere(2).equal(qvTextureCoordGenSphere(3)));
}

} // namespace
