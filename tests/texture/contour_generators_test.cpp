/*
 * Checks that texture coordinate generators turn a node's parameters, position, normal or
 * curvatures into the s and t that their plane equations give. A test builds a block of nodes,
 * ties a generator to it with a Generating, and reads the results with at(node), or with at_normal
 * for a vertex normal alone. The expected values repeat the plane arithmetic by hand. Later tests
 * cover blocks that lack the feature, the printed text, and equality through families of maker
 * functions. A generator can keep state from the Generating made last, such as a view direction,
 * so the order in which runs are made matters.
 */
#include <qvs/texture/contour_generators.h>

#include "support/generating.h"
#include "support/geometry.h"
#include "support/printed.h"

#include <gmock/gmock.h>

#include <cmath>
#include <memory>

namespace {

using testing::HasSubstr;

constexpr double degree = giPI / 180;

/// Points of the sphere of radius `radius` about the origin, with their outward unit normals.
struct Sphere {
    std::vector<giPoint3> points;
    std::vector<giVector3> normals;

    // Gives 15 points, three longitudes for each of five latitudes. Latitude -90 comes first, so
    // nodes 0 to 2 all lie at the south pole, (0, 0, -radius) up to rounding. A test below relies
    // on node 0 being there, so keep that latitude first.
    explicit Sphere(double radius) {
        for (const double lat : {-90.0, -50.0, 0.0, 20.0, 75.0}) {
            for (const double lon : {0.0, 130.0, 260.0}) {
                const giVector3 n(std::cos(lat * degree) * std::cos(lon * degree),
                                  std::cos(lat * degree) * std::sin(lon * degree),
                                  std::sin(lat * degree));
                points.push_back(giORIGIN + n * radius);
                normals.push_back(n);
            }
        }
    }
};

// Takes (x, y, z) to (x, -z, y), so +y goes to +z and +z goes to -y. It serves both as a model
// transform and as a camera orientation.
const giXform3 quarter_turn_about_x(giXformRotate, giAngle(giAngleDegrees, 90), giAxisX);

TEST(ContourGenerator2P, MapsNodeParametersByItsPlanes) {
    giTriBlock block = nodes_at({{0, 0, 0}, {1, 0, 0}});
    block.check_out<giNodeTU>() = {{0.25, 0.5}, {3, -2}};
    block.check_out<giNodeCurv>() = {{0.1, -0.3}, {2, 4}};
    // With no planes given, the two parameters pass straight through as s and t.
    qvTextureCoordGen2P identity(new qvTriFeatureTU, nullptr);
    // A plane of this generator has three coefficients, two factors and a constant. For the
    // parameters (3, -2) of node 1, t is 2 * 3 - 1 * -2 + 0.5 = 8.5.
    const double t_plane[] = {2, -1, 0.5};
    // Only t has a plane here, so s stays 0 instead of falling back to the first parameter.
    qvTextureCoordGen2P t_only(new qvTriFeatureTU, qvTEXTURE_T, t_plane, nullptr);
    const double s_plane[] = {1, 1, 1};
    // Reads the curvatures (2, 4) of node 1 in place of its parameters: s = 2 + 4 + 1 = 7 and t =
    // 2 * 2 - 4 + 0.5 = 0.5.
    qvTextureCoordGen2P both(new qvTriFeatureCurv, s_plane, t_plane, nullptr);
    const Generating by_identity(identity, block), by_t(t_only, block), by_both(both, block);
    EXPECT_THAT(by_identity.at(0), IsNear(giPoint3(0.25, 0.5, 0)));
    EXPECT_THAT(by_identity.at(1), IsNear(giPoint3(3, -2, 0)));
    EXPECT_THAT(by_t.at(1), IsNear(giPoint3(0, 8.5, 0)));
    EXPECT_THAT(by_both.at(1), IsNear(giPoint3(7, 0.5, 0)));
    EXPECT_EQ(identity.texture_unit(), 0);
    EXPECT_EQ(identity.mask(0), 384);
    EXPECT_EQ(t_only.mask(0), 384) << "the drivers interpolate both";
}

/// Height bands: s is the height of each point of a sphere, t a slanted height, unclamped.
TEST(ContourGenerator3P, GivesHeightsOnASphereInWorldOrViewCoordinates) {
    const Sphere sphere(4);
    const giTriBlock block = nodes_at(sphere.points);
    // These planes make s = z and t = x + 2. The south pole (0, 0, -4) gives (-4, 2) in world
    // coordinates.
    const double s_plane[] = {0, 0, 1, 0}, t_plane[] = {1, 0, 0, 2};
    qvTextureCoordGen3P world(new qvTriFeatureXYZ, qvWORLD, s_plane, t_plane, nullptr);
    qvTextureCoordGen3P view(new qvTriFeatureXYZ, qvVIEW, s_plane, t_plane, nullptr);
    const giXform3 shift(giXformTranslate, 0, 0, 10);
    const Generating in_world(world, block, shift);
    // Not const, because the camera is turned after the run is made. The expected values hold only
    // if the generator uses that later orientation.
    Generating in_view(view, block, shift);
    in_view.the_camera.orientation(quarter_turn_about_x);
    for (std::size_t i = 0; i < sphere.points.size(); ++i) {
        const giPoint3& p = sphere.points[i];
        const int node = static_cast<int>(i);
        // The model transform takes no part in world coordinates.
        EXPECT_THAT(in_world.at(node), IsNear(giPoint3(p.z, p.x + 2, 0))) << i;
        // In view, the quarter turn about x takes (x, y, z) to (x, -z, y).
        const giPoint3 q = p + giVector3(0, 0, 10);
        // The view's z is the y of the shifted point, so the shift of 10 along z drops out of s.
        // The south pole moves to (0, 0, 6), turns to (0, -6, 0) and gives (0, 2).
        EXPECT_THAT(in_view.at(node), IsNear(giPoint3(q.y, q.x + 2, 0), 1e-9)) << i;
    }
}

/// Slope bands: s is the z of each unit normal of a sphere, whatever the normals' lengths.
TEST(ContourGenerator3V, GivesUnitNormalComponentsClampedToOne) {
    const Sphere sphere(2);
    // Normals of length 3 show that the length is divided out. Left in, the south pole would give
    // s = -3, not -1.
    std::vector<giVector3> long_normals;
    for (const giVector3& n : sphere.normals)
        long_normals.push_back(n * 3);
    const giTriBlock block = nodes_at(sphere.points, long_normals);
    // The first three coefficients are scaled to unit length and the fourth is left alone: (3, 0,
    // 0, 0.5) becomes (1, 0, 0, 0.5), not (1, 0, 0, 0.5 / 3).
    const double s_plane[] = {0, 0, 2, 0}, t_plane[] = {3, 0, 0, 0.5};
    qvTextureCoordGen3V normals(new qvTriFeatureNorm, qvWORLD, s_plane, t_plane, nullptr);
    EXPECT_EQ(normals.s_plane(), (qvTextureCoordGenContour::Plane{0, 0, 1, 0}));
    EXPECT_EQ(normals.t_plane(), (qvTextureCoordGenContour::Plane{1, 0, 0, 0.5}));
    for (const giXform3& model : {giXform3(), quarter_turn_about_x}) {
        const Generating run(normals, block, model);
        for (std::size_t i = 0; i < sphere.normals.size(); ++i) {
            // The model does turn the normals in world coordinates, unlike the positions in the
            // test above. The clamp acts at the top: a normal (1, 0, 0) would give t = 1.5 and
            // gives 1, while s may go down to -1.
            const giVector3 n = model * sphere.normals[i];
            EXPECT_THAT(run.at(static_cast<int>(i)),
                        IsNear(giPoint3(n.z, std::min(n.x + 0.5, 1.0), 0), 1e-9))
                << i;
        }
        // The pole's normal (0, 0, -1) keeps z = -1 under the identity. The quarter turn takes it
        // to (0, 1, 0), whose z is 0.
        EXPECT_NEAR(run.at(0).x, model.identity() ? -1 : 0, 1e-12) << "the south pole";
    }
    // A negative node takes the vertex's normal, and needs no normals in the block.
    const giTriBlock bare = nodes_at({{0, 0, 0}});
    const Generating run(normals, bare);
    EXPECT_THAT(run.at_normal({0, 0, -1}), IsNear(giPoint3(-1, 0.5, 0)));
    EXPECT_THAT(run.at(0), IsNear(giPoint3())) << "no normals to read";
}

TEST(ContourGenerator3V, TakesNormalsIntoViewWithoutRenormalising) {
    // The length of 4 is removed before the transforms are applied, and the scale of the model is
    // kept. Skipping the first would give s = 2, and making the result unit length again would
    // give 1, so 0.5 tells the three apart.
    const giTriBlock block = nodes_at({{0, 0, 0}}, {{0, 4, 0}});
    const double s_plane[] = {0, 0, 1, 0};
    qvTextureCoordGen3V view(new qvTriFeatureNorm, qvVIEW, qvTEXTURE_S, s_plane, nullptr);
    qvCamera camera;
    camera.orientation(quarter_turn_about_x);
    const giXform3 half(giXformScale, 0.5, 0.5, 0.5);
    const Generating run(view, block, half, &camera);
    // (0, 1, 0) is halved by the model, and turned onto +z.
    EXPECT_THAT(run.at(0), IsNear(giPoint3(0.5, 0, 0), 1e-9));
}

/// Both faces of a sheet get the coordinates of the face toward the viewer.
TEST(ContourGenerator3VView, TurnsNormalsTowardTheViewer) {
    // The normals face the viewer, face away, stand edge on, and lean away. With the direction (0,
    // 1, 0) toward the viewer, the last has a dot product of -0.6, so it is reversed to (0, 0.6,
    // -0.8) and gives s = 0.6.
    const giTriBlock sheet = nodes_at({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
                                      {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {0, -0.6, 0.8}});
    const double s_plane[] = {0, 1, 0, 0};
    qvTextureCoordGen3VView facing(new qvTriFeatureNorm, qvWORLD, qvTEXTURE_S, s_plane, nullptr);
    qvCamera camera;
    // The viewer looks along -y of the world.
    camera.orientation(quarter_turn_about_x);
    const Generating run(facing, sheet, giXform3(), &camera);
    // The direction is read after the run is made, since it follows from the camera and the model.
    // The camera takes +y to +z, so +y of the world points to the viewer.
    EXPECT_THAT(giVector3(facing.view_direction()[0], facing.view_direction()[1],
                          facing.view_direction()[2]),
                IsNear(giVector3(0, 1, 0), 1e-12));
    EXPECT_THAT(run.at(0), IsNear(giPoint3(1, 0, 0)));
    EXPECT_THAT(run.at(1), IsNear(giPoint3(1, 0, 0)));
    EXPECT_THAT(run.at(2), IsNear(giPoint3(0, 0, 0)));
    EXPECT_THAT(run.at(3), IsNear(giPoint3(0.6, 0, 0)));
    EXPECT_THAT(run.at_normal({0, -1, 0}), IsNear(giPoint3(1, 0, 0)));

    // A model turned a quarter about x takes the viewer's direction back into model space.
    const Generating turned(facing, sheet, quarter_turn_about_x, &camera);
    EXPECT_THAT(giVector3(facing.view_direction()[0], facing.view_direction()[1],
                          facing.view_direction()[2]),
                IsNear(giVector3(0, 0, -1), 1e-12));
    // The normal (0, -0.6, 0.8) has a dot product of -0.8 with (0, 0, -1) and is reversed to (0,
    // 0.6, -0.8). Its y in model space is the 0.6 expected; turned by the model it would be (0,
    // 0.8, 0.6) and give 0.8.
    EXPECT_THAT(turned.at(3), IsNear(giPoint3(0.6, 0, 0), 1e-12));
}

/// Curvatures of 1 / 5 on a cylinder of radius 5, and flat ends, against thresholds either side.
TEST(ConcaveGenerator, TellsCurvedRegionsBySignAgainstTheNormalPlane) {
    std::vector<giPoint3> points;
    std::vector<giVector3> normals;
    giCurvArr curvatures;
    for (const double angle : {0.0, 60.0, 120.0, 180.0, 240.0, 300.0}) {
        const giVector3 n(std::cos(angle * degree), std::sin(angle * degree), 0);
        points.push_back(giORIGIN + n * 5);
        normals.push_back(n);
        curvatures.append({-0.2, 0});
    }
    // The middle of a flat end, with both curvatures 0, becomes node 6 after the six nodes around
    // the cylinder.
    points.push_back({0, 0, 3});
    normals.push_back({0, 0, 1});
    curvatures.append({0, 0});
    giTriBlock block = nodes_at(points, normals);
    block.check_out<giNodeCurv>() = curvatures;

    const double s_plane[] = {1, 0, 0, 0};
    // The first argument is a radius, and its reciprocal is the threshold on curvature. Radius 10
    // gives 0.1, which the cylinder's 0.2 exceeds; radius 2 gives 0.5, which it does not reach.
    qvTextureCoordGenConcave tight(10, new qvTriFeatureNorm, new qvTriFeatureCurv, qvWORLD,
                                   s_plane);
    qvTextureCoordGenConcave loose(2, new qvTriFeatureNorm, new qvTriFeatureCurv, qvWORLD, s_plane);
    EXPECT_DOUBLE_EQ(tight.threshold(), 0.1);
    EXPECT_EQ(tight.get_texture_xform(), nullptr);
    const Generating by_tight(tight, block), by_loose(loose, block);
    for (int node = 0; node < 6; ++node) {
        // The plane (1, 0, 0, 0) makes s3 the x of the normal. The curvature is -0.2, so an s3 of
        // opposite sign gives 0.25 and one of the same sign gives 0.75: the node at 0 degrees has
        // s3 = 1 and gets 0.25, the node at 120 degrees has s3 = -0.5 and gets 0.75.
        const double s3 = normals[static_cast<std::size_t>(node)].x;
        EXPECT_THAT(by_tight.at(node), IsNear(giPoint3(s3 >= -1e-12 ? 0.25 : 0.75, 0, 0))) << node;
        // Below the threshold a node gets 0.75 whatever its normal, just as the flat end does
        // under the tight threshold.
        EXPECT_THAT(by_loose.at(node), IsNear(giPoint3(0.75, 0, 0))) << node;
    }
    EXPECT_THAT(by_tight.at(6), IsNear(giPoint3(0.75, 0, 0)));
    EXPECT_THAT(by_tight.at_normal({1, 0, 0}), IsNear(giPoint3())) << "no node, no curvatures";
}

TEST(ConcaveGenerator, GivesNothingWhereItWouldReadAMissingFeature) {
    giTriBlock curvatures_only = nodes_at({{0, 0, 0}, {1, 0, 0}});
    // Against the threshold of 0.1, node 0 counts as flat and node 1 as curved, so only node 1
    // needs a normal.
    curvatures_only.check_out<giNodeCurv>() = {{0.05, -0.02}, {0.5, 0.1}};
    const giTriBlock normals_only = nodes_at({{0, 0, 0}}, {{0, 0, 1}});
    const double s_plane[] = {0, 0, 1, -1.3};
    qvTextureCoordGenConcave concave(10, new qvTriFeatureNorm, new qvTriFeatureCurv, qvWORLD,
                                     s_plane);
    {
        // Below the threshold the normal is never read.
        const Generating run(concave, curvatures_only);
        EXPECT_THAT(run.at(0), IsNear(giPoint3(0.75, 0, 0)));
        EXPECT_THAT(run.at(1), IsNear(giPoint3())) << "no normal for s3";
    }
    // Added once the first run has gone out of scope, so that a new run meets the block with both
    // features. The plane then gives s3 = 1 - 1.3 = -0.3, opposite in sign to k.
    curvatures_only.check_out<giNodeNorm>() = {{0, 0, 1}, {0, 0, 1}};
    {
        const Generating run(concave, curvatures_only);
        EXPECT_THAT(run.at(1), IsNear(giPoint3(0.25, 0, 0))) << "k = 0.5 and s3 = -0.3";
    }
    const Generating run(concave, normals_only);
    EXPECT_THAT(run.at(0), IsNear(giPoint3())) << "no curvatures";

    // A copy shares the accessors but is bound to no block.
    const std::unique_ptr<qvTextureCoordGen> copy(concave.copy_texture_coord_gen());
    giPoint3 str;
    qvTextureXform* xform = nullptr;
    EXPECT_FALSE(copy->base_generate(gsSPolygonVertex(1), 0, str, &xform));
}

TEST(ContourGenerators, GiveNothingForABlockThatLacksTheirFeature) {
    const giTriBlock empty;
    const double plane[] = {1, 0, 0, 0};
    qvTextureCoordGen2P pair(new qvTriFeatureArc, nullptr);
    qvTextureCoordGen3P position(new qvTriFeatureXYZ, qvWORLD, qvTEXTURE_S, plane, nullptr);
    qvTextureCoordGen3V normal(new qvTriFeatureNorm, qvWORLD, qvTEXTURE_S, plane, nullptr);
    qvTextureCoordGen3VView facing(new qvTriFeatureNorm, qvWORLD, qvTEXTURE_S, plane, nullptr);
    for (qvTextureCoordGen* generator :
         std::initializer_list<qvTextureCoordGen*>{&pair, &position, &normal, &facing}) {
        const Generating run(*generator, empty);
        // The sevens are a marker: a generator that fails must leave the caller's point as it was.
        giPoint3 str(7, 7, 7);
        qvTextureXform* xform = nullptr;
        EXPECT_FALSE(generator->base_generate(gsSPolygonVertex(1), 0, str, &xform))
            << generator->texture_coord_gen_type();
        EXPECT_THAT(str, IsNear(giPoint3(7, 7, 7)));
    }
}

TEST(ContourGenerators, PrintTheirPlanesInsideTheBase) {
    qvTextureCoordGen2P pair(new qvTriFeatureTU, nullptr);
    const std::string text = printed(pair);
    EXPECT_THAT(text, HasSubstr("number of parameter values interpolated is 2\n"));
    // A pair generator made without planes prints the identity, s from the first parameter and t
    // from the second. Its planes are printed with four coefficients like the others, the unused
    // one as 0.
    EXPECT_THAT(text, HasSubstr("}\nqvTextureCoordGenContour {\n"
                                "Plane equation in s is < 1 , 0 , 0 , 0 > \n"
                                "Plane equation in t is < 0 , 1 , 0 , 0 > \n"
                                "}\nqvTextureCoordGen2P {}\n"));

    // The length of (0, 3, 4) is 5, so the plane prints as 0.6 and 0.8 with the constant 1
    // unchanged.
    const double plane[] = {0, 3, 4, 1};
    qvTextureCoordGen3VView facing(new qvTriFeatureNorm, qvVIEW, qvTEXTURE_T, plane, nullptr);
    const std::string facing_text = printed(facing);
    // A match of rfind at position 0 means that the text begins with this string, so the derived
    // class opens before its base.
    EXPECT_EQ(facing_text.rfind("qvTextureCoordGen3VView {\nqvTextureCoordGen {\n", 0), 0u);
    EXPECT_THAT(facing_text, HasSubstr("qvTextureCoordGenContour {\n"
                                       "Plane equation in t is < 0 , 0.6 , 0.8 , 1 > \n"
                                       "}\nqvTextureCoordGen3V {}\n}\n"));
    EXPECT_THAT(facing_text, testing::Not(HasSubstr("equation in s")));

    const qvTextureCoordGenConcave concave(5, new qvTriFeatureNorm, new qvTriFeatureCurv, qvWORLD,
                                           plane);
    EXPECT_EQ(printed(concave).rfind("qvTextureCoordGenConcave {\nqvTextureCoordGen {\n", 0), 0u);
}

/// Every contour generator with unusual values equals its copy and differs from each changed one.
TEST(ContourGenerators, EqualTheirCopiesAndDifferInEveryComparedField) {
    // The handle holds the steps for the whole test, while the makers hand the bare pointer to one
    // generator after another.
    const qvHandle<qvTextureXform> steps(new qvTextureXform);
    const double a[] = {0.3, -7, 2.5, 1e3}, b[] = {-1, 0, 4, 0.25};
    // A shift of 1e-4 must count as a difference. It sits in the last coefficient that the
    // generator reads: the third for a pair, the fourth for a position.
    const double a_moved[] = {0.3, -7, 2.5 + 1e-4, 1e3}, b_moved[] = {-1, 0, 4, 0.25 + 1e-4};
    // Moved by less than the tolerance, in a coefficient that the pair generators do not have.
    const double a_fourth[] = {0.3, -7, 2.5, 5};
    using Family = GeneratorFamily;
    // A family holds the maker of the original, makers that must differ from it, and makers that
    // must still equal it. Changing the fourth coefficient from 1000 to 5 leaves a pair generator
    // equal, but makes a position or concave generator differ.
    const Family families[] = {
        {[&] { return new qvTextureCoordGen2P(new qvTriFeatureTU, a, b, steps.get()); },
         {[&] { return new qvTextureCoordGen2P(new qvTriFeatureTU, a_moved, b, steps.get()); },
          [&] { return new qvTextureCoordGen2P(new qvTriFeatureTU, a, a, steps.get()); },
          [&] { return new qvTextureCoordGen2P(new qvTriFeatureTU, qvTEXTURE_S, a, steps.get()); },
          [&] { return new qvTextureCoordGen2P(new qvTriFeatureCurv, a, b, steps.get()); },
          [&] { return new qvTextureCoordGen2P(new qvTriFeatureTU, a, b, nullptr); }},
         {[&] { return new qvTextureCoordGen2P(new qvTriFeatureTU, a_fourth, b, steps.get()); }}},
        {[&] { return new qvTextureCoordGen3P(new qvTriFeatureXYZ, qvVIEW, a, b, steps.get()); },
         {[&] {
              return new qvTextureCoordGen3P(new qvTriFeatureXYZ, qvVIEW, a, b_moved, steps.get());
          },
          [&] { return new qvTextureCoordGen3P(new qvTriFeatureXYZ, qvWORLD, a, b, steps.get()); },
          [&] {
              return new qvTextureCoordGen3P(new qvTriFeatureXYZ, qvVIEW, a_fourth, b, steps.get());
          },
          [&] {
              // The t plane is the original's b, so the missing s plane alone has to make the
              // difference.
              return new qvTextureCoordGen3P(new qvTriFeatureXYZ, qvVIEW, qvTEXTURE_T, b,
                                             steps.get());
          },
          [&] { return new qvTextureCoordGen3V(new qvTriFeatureNorm, qvVIEW, a, b, steps.get()); }},
         {}},
        {[&] { return new qvTextureCoordGen3V(new qvTriFeatureNorm, qvVIEW, a, b, steps.get()); },
         {[&] { return new qvTextureCoordGen3V(new qvTriFeatureNorm, qvWORLD, a, b, steps.get()); },
          [&] {
              return new qvTextureCoordGen3V(new qvTriFeatureNorm, qvVIEW, a, a_fourth,
                                             steps.get());
          },
          [&] { return new qvTextureCoordGen3V(new qvTriFeatureNorm, qvVIEW, a, b, nullptr); },
          [&] {
              return new qvTextureCoordGen3VView(new qvTriFeatureNorm, qvVIEW, qvTEXTURE_S, a,
                                                 steps.get());
          }},
         {}},
        {[&] {
             return new qvTextureCoordGen3VView(new qvTriFeatureNorm, qvVIEW, qvTEXTURE_S, a,
                                                steps.get());
         },
         {[&] {
              return new qvTextureCoordGen3VView(new qvTriFeatureNorm, qvWORLD, qvTEXTURE_S, a,
                                                 steps.get());
          },
          [&] {
              return new qvTextureCoordGen3VView(new qvTriFeatureNorm, qvVIEW, qvTEXTURE_T, a,
                                                 steps.get());
          },
          [&] {
              return new qvTextureCoordGen3VView(new qvTriFeatureNorm, qvVIEW, qvTEXTURE_S, b,
                                                 steps.get());
          }},
         {}},
        {[&] {
             return new qvTextureCoordGenConcave(0.3, new qvTriFeatureNorm, new qvTriFeatureCurv,
                                                 qvVIEW, a);
         },
         {[&] {
              // The thresholds are about 3.3333333 and 3.3333322, so a difference near 1e-6 must
              // be enough to tell them apart.
              return new qvTextureCoordGenConcave(0.3000001, new qvTriFeatureNorm,
                                                  new qvTriFeatureCurv, qvVIEW, a);
          },
          [&] {
              return new qvTextureCoordGenConcave(0.3, new qvTriFeatureNorm, new qvTriFeatureCurv,
                                                  qvWORLD, a);
          },
          [&] {
              return new qvTextureCoordGenConcave(0.3, new qvTriFeatureNorm, new qvTriFeatureCurv,
                                                  qvVIEW, a_fourth);
          }},
         {}},
    };
    for (const Family& family : families) {
        expect_equalities(family);
        // The maker returns a new object that the caller owns, hence the unique_ptr. No unit is
        // passed to these constructors, and the type is that of unit 0.
        EXPECT_EQ(std::unique_ptr<qvTextureCoordGen>(family.original())->type(),
                  qvTEXTURE_COORD_GEN);
    }
}

} // namespace
