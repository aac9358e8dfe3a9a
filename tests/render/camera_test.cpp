/*
 * Checks a camera's chain of transforms, from world through view and NPC to device coordinates,
 * together with the settings that shape it. Expected positions come from plain vector geometry or
 * small worked cases, so the camera's matrices are not tested only against themselves. Other tests
 * cover limits, refused settings, change events, printing and homogeneous clipping. Most tests
 * share a fixture that starts from a viewport of 200 by 100 pixels, and many expected numbers
 * depend on that 2:1 shape. Settings build on one another within a test, so the order of the calls
 * matters.
 */
#include <qvs/render/camera.h>
#include <qvs/render/camera_utils.h>

#include "support/captured_output.h"
#include "support/errors.h"
#include "support/geometry.h"
#include "support/printed.h"
#include "support/rotation.h"

#include <gmock/gmock.h>

#include <functional>
#include <random>

namespace {

using testing::ElementsAre;

class Camera : public testing::Test {
protected:
    // With this 2:1 shape and the same aspect ratio kept, a square window is widened: -1 to 1 both
    // ways becomes -2 to 2 across and stays -1 to 1 upwards. Tests that need the window exactly as
    // given turn same_aspect_ratio off first.
    Camera() { camera.window_size({0, 0, 200, 100}); }

    double uniform(double low, double high) {
        return std::uniform_real_distribution(low, high)(random);
    }
    giVector3 any_vector() { return {uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)}; }

    ErrorLog errors;
    std::mt19937 random{1};
    qvCamera camera{1, 0};
};

// Records events as a string of letters, so one comparison checks which events came, how often and
// in what order. Each letter makes its own static function, which can be booked as a plain
// callback.
struct Listener : coReceiver {
    template <char Letter>
    static void hear(void* receiver) {
        // The untyped pointer is first turned back into the base class and only then into
        // Listener. A direct cast would be right only if the base part lay at the very start of
        // the object.
        static_cast<Listener*>(static_cast<coReceiver*>(receiver))->heard += Letter;
    }

    std::string heard;
};

/// Follows the line of sight through a point to the view plane, with no matrix.
giPoint3 project_by_hand(const qvCamera& camera, const giPoint3& world) {
    // The view axes are u = up x n and v = n x u, so any part of the up vector along the normal
    // drops out. With n = (0, 0, 1) and up = (0, 1, 0) they are the world's own x and y axes.
    const giVector3 n = camera.normal().unit(), u = cross(camera.upvector(), n).unit();
    const giVector3 offset = world - camera.reference_point();
    const giPoint3 p(dot(offset, u), dot(offset, cross(n, u)), dot(offset, n));
    const giPoint3 eye = camera.proj_ref_point();
    const giBox2 window = camera.view_window(), port = camera.view_port_dc();

    // In perspective each point has its own line from the eye. In parallel all points share the
    // direction from the eye to the window's centre, so an eye off that axis gives a slanted
    // projection.
    const giVector3 sight =
        (camera.perspective() ? p : window.centre().xyz(camera.view_plane())) - eye;
    // Moves along the line until z equals the view plane. With the eye at (0, 0, 2), a point at
    // (1, 0, -2) and the plane at 0, sight is (1, 0, -4), the factor is -0.5 and the hit is (0.5,
    // 0, 0). The line must not run level with the plane, or this divides by zero.
    const giPoint3 hit = p + sight * ((camera.view_plane() - p.z) / sight.z);
    // Perspective depth is linear in 1 / (eye.z - z), not in z. With the eye at 2, front at 1 and
    // back at 0, a point halfway at 0.5 gets device depth 2/3. The front plane gives 0 and the
    // back plane 1 in both projections.
    const auto depth = [&](double z) { return camera.perspective() ? 1 / (eye.z - z) : z; };
    const double front = depth(camera.front_plane()), back = depth(camera.back_plane());
    return port
        .point((hit.x - window.min.x) / window.width(), (hit.y - window.min.y) / window.height())
        .xyz((depth(p.z) - front) / (back - front));
}

TEST_F(Camera, ProjectsAlongTheLineOfSightAndBack) {
    // The window must stay as set, since the hand projection is tried with windows and viewports
    // of unrelated shapes.
    camera.same_aspect_ratio(0);
    for (int round = 0; round < 200; ++round) {
        camera.reset();
        camera.orientation(giPoint3(any_vector()), any_vector(), any_vector());
        camera.view_port({uniform(0, 0.4), uniform(0, 0.4), uniform(0.6, 1), uniform(0.6, 1)});
        camera.view_window({uniform(-3, -1), uniform(-3, -1), uniform(1, 3), uniform(1, 3)});
        camera.perspective(round % 2);
        camera.proj_ref_point({uniform(-1, 1), uniform(-1, 1), uniform(6, 9)});
        // Parity picks the projection and this picks the eye's place, so four rounds in a row
        // cover parallel and perspective, each with a centred and an off-axis eye.
        if (round % 4 < 2)
            camera.centre_proj_ref_point();
        camera.view_plane(uniform(-2, 2));
        // A random point is at most about 3.46 from the reference point, so it lies between these
        // planes and in front of the eye, which is at least 6 away.
        camera.front_back_plane(uniform(4, 5), uniform(-9, -4));

        const giPoint3 world(any_vector());
        const giPoint3 pixel = camera.transform(world, qvWORLD, qvDC);
        EXPECT_THAT(pixel, IsNear(project_by_hand(camera, world), 1e-9)) << round;
        EXPECT_THAT(camera.world2dc() * world, IsNear(pixel));
        EXPECT_THAT(camera.transform_from_dc(pixel, qvWORLD), IsNear(world));
        for (const qvCoord via : {qvVIEW, qvVIEWPLANE, qvNPC}) {
            const giPoint3 there = camera.transform(world, qvWORLD, via);
            EXPECT_THAT(camera.transform(there, via, qvWORLD), IsNear(world, 1e-9)) << via;
        }

        // This conversion drops the pixel's depth and puts the point on the view plane, so only x
        // and y can survive the way back. The call to transform_from_dc above does use the depth,
        // and so recovers the world point itself.
        const giPoint3 on_view_plane = camera.transform(pixel, qvDC, qvVIEW);
        EXPECT_NEAR(on_view_plane.z, camera.view_plane(), 1e-9);
        EXPECT_THAT(camera.transform(on_view_plane, qvVIEW, qvDC).xy(), IsNear(pixel.xy()));
        // Towards the eye in perspective; in parallel, the view-plane normal as it was given.
        const giVector3 toward_viewer =
            camera.perspective() ? (camera.eye_point() - world).unit() : camera.normal();
        EXPECT_THAT(camera.normal(world), IsNear(toward_viewer));
    }
}

TEST_F(Camera, FitsABoxInsideTheViewportAndBetweenThePlanes) {
    for (int round = 0; round < 200; ++round) {
        camera.same_aspect_ratio(round % 3 != 0);
        camera.window_size({0, 0, uniform(50, 900), uniform(50, 900)});
        camera.view_port({uniform(0, 0.3), uniform(0, 0.3), uniform(0.7, 1), uniform(0.7, 1)});
        camera.orientation(giORIGIN, any_vector().unit(), any_vector());
        camera.perspective(round % 2);
        camera.view_plane(uniform(-0.5, 0.5));
        const giBox3 box(giPoint3(50 * any_vector()), giPoint3(50 * any_vector()));
        camera.view_bbox(box, round % 4 < 2);

        giBox2 port = camera.view_port_dc();
        // A fitted corner may land right on the viewport's edge, so the edge is let out slightly
        // to allow for rounding.
        port.expand(port.centre(), 1 + 1e-9);
        for (int corner = 0; corner < 8; ++corner) {
            const giPoint3 npc = camera.transform(box.corner(corner), qvWORLD, qvNPC);
            // NPC depth runs from 0 at the front plane to -1 at the back plane, hence the uneven z
            // range.
            EXPECT_TRUE(giBox3(-1, -1, -1, 1, 1, 0).contains(npc, 1e-9)) << round << npc;
            const giPoint3 pixel = camera.transform(box.corner(corner), qvWORLD, qvDC);
            EXPECT_TRUE(port.contains(pixel.xy())) << round << pixel;
        }
        // The corner checks alone would pass if the box shrank to a dot. So it must also fill the
        // viewport in one direction: almost wholly in parallel, and by at least 0.3 in
        // perspective, where the fit is looser.
        const giBox2 covered = qvCameraUtils::transform_to_device_box(camera, box, qvWORLD);
        EXPECT_GT(std::max(covered.width() / camera.view_port_dc_width(),
                           covered.height() / camera.view_port_dc_height()),
                  camera.perspective() ? 0.3 : 0.999);
        EXPECT_THAT(qvCameraUtils::view_centre(camera, box), IsNear(box.centre(), 1e-6));
    }
}

TEST(CameraDefaults, ShowTheUnitViewOnTheUnitViewport) {
    const qvCamera camera(0, 0);
    EXPECT_TRUE(camera.ut_is_kind_of(qvCamera::ut_static_type()));
    EXPECT_TRUE(camera.ut_is_kind_of(qvBase::ut_static_type()));
    EXPECT_EQ(camera.view_window(), giBox2(-1, -1, 1, 1));
    EXPECT_EQ(camera.window_size(), giBox2(0, 0, 1, 1));
    EXPECT_EQ(camera.field_of_view(), 0.6981317007977318);
    EXPECT_EQ(camera.proj_ref_point(), giPoint3(0, 0, 2));
    EXPECT_EQ((std::array{camera.perspective(), camera.clip_front(), camera.clip_back(),
                          camera.preserve_scale()}),
              (std::array{0, 0, 0, 1}));
    // The front plane is at 1 and the back plane at 0, so view depth 1 becomes NPC 0 and view
    // depth 0 becomes -1. Going on to DC flips the sign, so the back plane ends at device depth 1.
    EXPECT_EQ(camera.transform(giPoint3(0.5, 0, 1), qvVIEW, qvNPC), giPoint3(0.5, 0, 0));
    EXPECT_EQ(camera.transform(giPoint3(0, -1, 0), qvVIEW, qvNPC), giPoint3(0, -1, -1));
    EXPECT_EQ(camera.transform(giPoint3(-1, -1, 0), qvNPC, qvDC), giPoint3(0, 0, 0));
    EXPECT_EQ(camera.transform(giPoint3(1, 1, -1), qvNPC, qvDC), giPoint3(1, 1, 1));
}

TEST_F(Camera, CarriesPointsBetweenTheViewPlaneAndNpc) {
    camera.same_aspect_ratio(0);
    camera.view_window({-3, -2, 5, 4});
    // The window's centre is (1, 1). With the eye moved over it the parallel lines run straight
    // along z, and NPC corners map to the window's corners at any depth.
    camera.centre_proj_ref_point();
    camera.front_back_plane(2, -6);
    camera.view_plane(0.25);
    const giPoint3 corner = camera.transform(giPoint3(-1, -1, 0), qvNPC, qvVIEWPLANE);
    // View-plane depth is measured from the view plane at 0.25, so the front plane at 2 reads 1.75
    // and the back plane at -6 reads -6.25.
    EXPECT_EQ(corner, giPoint3(-3, -2, 1.75));
    EXPECT_EQ(camera.transform(giPoint3(1, 1, -1), qvNPC, qvVIEWPLANE), giPoint3(5, 4, -6.25));
    EXPECT_THAT(camera.transform(corner, qvVIEWPLANE, qvNPC), IsNear(giPoint3(-1, -1, 0)));
    EXPECT_THAT(camera.transform(corner, qvVIEWPLANE, qvVIEW), IsNear(giPoint3(-3, -2, 2)));

    const giPoint3 p(1, 2, 3);
    EXPECT_EQ(camera.transform(p, qvWORLD, qvWORLD), p);
    EXPECT_EQ(camera.transform(p, qvDC, qvDC), p);
    // A coordinate system outside the known ones, as source or target, gives back an invalid
    // point, not the input unchanged.
    EXPECT_TRUE(camera.transform(p, qvCoord(5), qvWORLD).invalid());
    EXPECT_TRUE(camera.transform(p, qvWORLD, qvCoord(-1)).invalid());
}

TEST_F(Camera, FitsTheWindowToTheShapeOfTheViewport) {
    const struct {
        double width, height;
        // The window is made larger about its centre and never cut: a 2 by 2 window on 200 by 100
        // pixels grows to 4 by 2, so all that was asked for stays in view.
        giBox2 window;
    } cases[] = {{200, 100, {-2, -1, 2, 1}}, {100, 200, {-1, -2, 1, 2}}, {50, 50, {-1, -1, 1, 1}}};
    for (const auto& [width, height, window] : cases) {
        qvCamera fitted(1, 0);
        fitted.window_size({0, 0, width, height});
        fitted.view_window({-1, -1, 1, 1});
        EXPECT_EQ(fitted.view_window(), window) << width << 'x' << height;
    }

    // Without the same aspect ratio the window stays, and the scale grows with the viewport.
    camera.same_aspect_ratio(0);
    camera.view_window({-1, -1, 1, 1});
    const double scale = camera.scale();
    // Only the width changes, from 200 to 600 pixels, so a tripled scale shows that scale is
    // measured across the width.
    camera.view_port_dc({0, 0, 600, 100});
    EXPECT_EQ(camera.view_window(), giBox2(-1, -1, 1, 1));
    EXPECT_DOUBLE_EQ(camera.scale(), 3 * scale);
    EXPECT_EQ(camera.transform(giPoint3(1, 1, 0), qvWORLD, qvDC).xy(), giPoint2(600, 100));
}

TEST_F(Camera, KeepsTheScaleWithinItsLimits) {
    camera.same_aspect_ratio(0);
    // This asks for 200 / 1e-19 = 2e21 pixels per unit, above the limit of 1e20, so the window is
    // widened to 200 / 1e20 = 2e-18.
    camera.view_window({0, 0, 1e-19, 1e-19});
    EXPECT_NEAR(camera.scale(), 1e20, 1e5);
    EXPECT_NEAR(camera.view_window_width(), 2e-18, 1e-30);

    qvCamera::max_scale(10);
    camera.view_window({-1, -1, 1, 1});
    camera.zoom(0.001);
    // The limit belongs to the class and not to one camera, so it is put back before any check
    // runs. Otherwise it would reach other cameras and later tests.
    qvCamera::max_scale(1e20);
    EXPECT_DOUBLE_EQ(camera.scale(), 10);
    EXPECT_EQ(camera.view_window().centre(), giPoint2(0, 0));

    // A minimised window has no scale to set.
    camera.window_size({0, 0, 0, 0});
    camera.scale(5);
    camera.window_size({0, 0, 200, 100});
    EXPECT_DOUBLE_EQ(camera.scale(), 10);
    // Scale 10 shows 20 by 10 units on 200 by 100 pixels, so (10, 5) is the upper right corner.
    // The scale of 5 asked for while the window had no area left no trace.
    EXPECT_THAT(camera.transform(giPoint3(10, 5, 0), qvWORLD, qvDC).xy(),
                IsNear(giPoint2(200, 100)));
}

TEST_F(Camera, TakesAReversedNormalOrUpVector) {
    // An opposite vector is parallel to the old one, so a check for parallel vectors alone would
    // miss the change. Turning the normal round flips view x and z; turning the up vector round
    // flips x and y.
    const std::pair<std::function<void(qvCamera&)>, giVector3> reversals[] = {
        {[](qvCamera& c) { c.normal(giVector3(0, 0, -1)); }, {-1, 2, -3}},
        {[](qvCamera& c) {
             c.upvector({0, -1, 0});
         },
         {-1, -2, 3}},
        {[](qvCamera& c) {
             c.orientation(giORIGIN, {0, 0, 1}, {0, -2, 0});
         },
         {-1, -2, 3}},
    };
    for (const auto& [reverse, seen] : reversals) {
        qvCamera turned(utCOPY, camera);
        reverse(turned);
        EXPECT_THAT(turned.transform(giPoint3(1, 2, 3), qvWORLD, qvVIEW), IsNear(giPoint3(seen)));
        // Both orders are tried because the comparison has to be symmetric.
        EXPECT_FALSE(equal(turned, camera));
        EXPECT_FALSE(equal(camera, turned));
    }

    Listener listener;
    listener.book_call(&camera, QV_WORLD2VIEW_CHANGED, Listener::hear<'W'>);
    // A new length or a tiny tilt leaves the direction the same within tolerance, so no event is
    // sent and the stored up vector stays exactly as it was.
    camera.normal(giVector3(0, 0, 5));
    camera.upvector({0, 3, 1e-6});
    EXPECT_EQ(listener.heard, "");
    EXPECT_EQ(camera.upvector(), giVector3(0, 1, 0));
}

TEST_F(Camera, RotatesTheViewAsRodriguesSays) {
    for (int round = 0; round < 50; ++round) {
        camera.orientation(giPoint3(any_vector()), any_vector(), any_vector());
        const gi_Axis axis = gi_Axis(round % 3);
        const double radians = uniform(-3, 3);
        const giPoint3 world(5 * any_vector());
        // The rotation is about the view's own axes, so the expected position comes from turning
        // the view coordinates, not the world ones.
        const giPoint3 before = camera.transform(world, qvWORLD, qvVIEW);
        camera.rotate_view(axis, radians);
        giVector3 k(0, 0, 0);
        k[axis] = 1;
        EXPECT_THAT(camera.transform(world, qvWORLD, qvVIEW),
                    IsNear(giPoint3(rodrigues(k, radians, before.vector()))));
        EXPECT_NEAR(camera.normal().length(), 1, 1e-12);
        EXPECT_NEAR(dot(camera.normal(), camera.upvector()), 0, 1e-12);
    }
    const giXform3 before = camera.qworld2view();
    // So small an angle is ignored outright, which is why the matrices are compared exactly.
    camera.rotate_view(giAxisX, 1e-6);
    EXPECT_EQ(camera.qworld2view().matrix(), before.matrix());
}

TEST_F(Camera, TakesTheEyeOffTheAxisOnlyBeyondTheTolerance) {
    camera.reference_point({1, 2, 3});
    // After this quarter turn the normal is (-1, 0, 0) and view x runs along world z. An eye at
    // (0.5, 1, 2) is then (1, 2, 3) plus 0.5 in z, 1 in y and -2 in x, which is (-1, 3, 3.5).
    // Offsets of 4e-6 count as on the axis, and the narrow tolerance of the check would show them
    // if they did not.
    camera.rotate_view(giAxisY, giPI / 2);
    const struct {
        giPoint3 prp, eye;
    } cases[] = {
        {{0, 0, 2}, {-1, 2, 3}},
        {{0.5, 1, 2}, {-1, 3, 3.5}},
        {{4e-6, -4e-6, 2}, {-1, 2, 3}},
    };
    for (const auto& [prp, eye] : cases) {
        camera.proj_ref_point(prp);
        EXPECT_THAT(camera.eye_point(), IsNear(eye, 1e-12)) << prp;
    }
}

TEST_F(Camera, PutsADevicePointOnTheViewPlaneWhereverTheEyeIs) {
    camera.perspective(1);
    camera.front_back_plane(-1, -5);
    // An eye at depth 0 is level with the reference point, where dividing by the eye's depth would
    // fail. The view plane is tried both between the clipping planes and in front of them.
    for (const double eye : {0.0, 3.0}) {
        for (const double view_plane : {-2.0, -0.5}) {
            camera.view_plane(view_plane);
            camera.proj_ref_point({0.2, -0.1, eye});
            const giPoint3 pixel(50, 30, 0.7);
            const giPoint3 seen = camera.transform(pixel, qvDC, qvVIEW);
            EXPECT_NEAR(seen.z, view_plane, 1e-12) << eye;
            EXPECT_THAT(camera.transform(seen, qvVIEW, qvDC).xy(), IsNear(pixel.xy()));
            EXPECT_THAT(camera.transform(pixel, qvDC, qvNPC),
                        IsNear(camera.transform(seen, qvVIEW, qvNPC)));
            // Unlike transform, this keeps the pixel's own depth of 0.7, which is -0.7 in NPC.
            EXPECT_NEAR(camera.transform_from_dc(pixel, qvNPC).z, -0.7, 1e-12);
        }
    }
}

TEST_F(Camera, FindsTheWorldPointUnderTheCentreOfTheViewport) {
    // The window is 10 by 5, already the viewport's shape, so it is not widened and its centre
    // stays at (1, 1.5). Only a box within the depth range from 0 to 1 moves the result off the
    // view plane; an empty box, or one wholly behind the back plane, does not.
    camera.view_window({-4, -1, 6, 4});
    const giPoint3 on_view_plane(1, 1.5, 0);
    const struct {
        giBox3 box;
        giPoint3 centre;
    } cases[] = {
        {{}, on_view_plane},
        {{-9, -9, -10, 9, 9, -5}, on_view_plane},
        {{-9, -9, 0.2, 9, 9, 0.8}, {1, 1.5, 0.5}},
    };
    for (const auto& [box, centre] : cases)
        EXPECT_THAT(qvCameraUtils::view_centre(camera, box), IsNear(centre)) << box;
    EXPECT_TRUE(qvCameraUtils::transform_to_device_box(camera, {}, qvWORLD).empty());
    // One unit is 20 pixels, so (1, 1.5) falls on the middle pixel (100, 50) and (6, 4) on the
    // corner (200, 100).
    const giBox2 pixels =
        qvCameraUtils::transform_to_device_box(camera, {1, 1.5, 0, 6, 4, 0}, qvWORLD);
    EXPECT_TRUE(pixels.coincident({100, 50, 200, 100}, 1e-9)) << pixels;
}

TEST_F(Camera, PrintsEveryFieldUnderItsLabel) {
    const std::string text = printed(camera);
    const char* labels[] = {"qvCamera {\n",
                            "  reference point is (0, 0, 0)\n",
                            "  normal vector is ",
                            "  up vector is ",
                            "  view centre is ",
                            "  view window is (-200, -100)-(200, 100)\n",
                            "  scale is 0.5\n",
                            "  pixels / mm is 1\n",
                            "  view plane distance is 0\n",
                            "  back plane distance is 0\n",
                            "  front plane distance is 1\n",
                            "  do_clip_back flag is 0\n",
                            "  do_clip_front flag is 0\n",
                            "  view is orthographic\n",
                            "  projection reference point is (0, 0, 2)\n",
                            "  field of view is 0.698132 radians (40 degrees)\n",
                            "  view port in NPC is ",
                            "  view port in DC is (0, 0)-(200, 100)\n",
                            "  DC window size is ",
                            "  do_preserve_scale is 1\n",
                            "  same_aspect_ratio is 1\n",
                            "  world2view transform is \n(1, 0, 0, 0)\n",
                            "  view2npc transform is \n",
                            "  npc2dc transform is \n(100, 0, 0, 100)\n"};
    std::size_t at = 0;
    for (const char* label : labels) {
        // Each search starts where the last label was found, so the labels must appear in this
        // order. Those that end before a value leave that value unchecked.
        at = text.find(label, at);
        ASSERT_NE(at, std::string::npos) << label << " in\n" << text;
    }
    EXPECT_TRUE(text.ends_with("(0, 0, 0, 1)\n}\n")) << text;

    // The capture is in place before the camera is built, so that text written during construction
    // would be caught as well.
    CapturedOutput output;
    qvCamera traced(0, 1);
    traced.perspective(1);
    EXPECT_THAT(output.take(), testing::AllOf(testing::StartsWith("In qvCamera::mapping\n"
                                                                  "  xform from VRC to NPC is\n("),
                                              testing::HasSubstr("  = m * (")));
}

TEST_F(Camera, ShowsASinglePointAtFullScale) {
    // A single point has no size to fit, so the scale falls back to 1. The front plane stops just
    // short of the eye, which is 2 away.
    camera.view_bounding_box({{1, 2, 3}, {1, 2, 3}}, qvBOUNDING_VIEW_BOX);
    EXPECT_EQ(camera.view_centre(), giPoint3(1, 2, 3));
    EXPECT_DOUBLE_EQ(camera.scale(), 1);
    EXPECT_DOUBLE_EQ(camera.front_plane(), 1.998);
    EXPECT_DOUBLE_EQ(camera.back_plane(), -500);
    EXPECT_EQ(camera.eye_point(), giPoint3(1, 2, 5));
}

TEST_F(Camera, MovesThePlanesAroundABoxButNotPastTheEye) {
    // The box measures 4 by 4 by 2, so its sphere has radius 3 about depth -1, which gives planes
    // at -4 and 2.
    camera.clip_bounding_box({0, 0, -2, 4, 4, 0}, qvBOUNDING_VIEW_SPHERE);
    EXPECT_EQ(giPoint2(camera.back_plane(), camera.front_plane()), giPoint2(-4, 2));
    camera.perspective(1);
    camera.proj_distance(10);
    // The added box reaches from -90 to 50. The back plane follows it all the way, but the front
    // plane halts at 9 because the eye is at 10.
    camera.add_clip_bounding_box({0, 0, -90, 1, 1, 50});
    EXPECT_EQ(giPoint2(camera.back_plane(), camera.front_plane()), giPoint2(-90, 9));
}

TEST_F(Camera, KeepsItsScaleAndShapeWhenTheWindowIsResizedOrMinimised) {
    camera.view_window({-1, -1, 1, 1});
    EXPECT_EQ(camera.view_window(), giBox2(-2, -1, 2, 1));
    // The scale stays at 50 pixels per unit, so 400 by 400 pixels show 8 by 8 units.
    camera.window_size({0, 0, 400, 400});
    EXPECT_EQ(camera.view_window(), giBox2(-4, -4, 4, 4));

    camera.window_size({0, 0, 0, 0});
    // The zoom still counts while the window has no area: once it is restored, the view is twice
    // as wide, at 25 pixels per unit. Point (4, 0, 0) is then 100 pixels right of the centre.
    camera.zoom(2);
    camera.window_size({0, 0, 400, 400});
    EXPECT_EQ(camera.view_window(), giBox2(-8, -8, 8, 8));
    EXPECT_THAT(camera.transform(giPoint3(4, 0, 0), qvWORLD, qvDC).xy(),
                IsNear(giPoint2(300, 200)));

    // The fractions pick 200 by 100 pixels of the 400 by 400 window, and the view window becomes
    // one unit per pixel counted from zero.
    camera.view_sub_npc({0.5, 0, 1, 0.25}, qvVIEW_AS_ZEROED_DC);
    EXPECT_EQ(camera.view_port_dc(), giBox2(200, 0, 400, 100));
    EXPECT_EQ(camera.view_window(), giBox2(0, 0, 200, 100));
    camera.view_port_dc({-10, -10, 500, 500});
    EXPECT_EQ(camera.view_port(), giBox2(0, 0, 1, 1));
    camera.scale(1e-20);
    EXPECT_DOUBLE_EQ(camera.scale(), 1e-15);
}

TEST_F(Camera, TurnsRoundPansAndRotates) {
    const qvCamera before(utCOPY, camera);
    camera.normal(giVector3(0, 0, -3));
    EXPECT_FALSE(equal(camera, before));
    // With normal and up vector both reversed, the view is turned half round about x, so x keeps
    // its sign while y and z change theirs. The up vector's part along the normal has no effect.
    camera.upvector({0, -1, 1});
    EXPECT_THAT(camera.transform(giPoint3(1, 2, 3), qvWORLD, qvVIEW), IsNear(giPoint3(1, -2, -3)));

    camera.become(utCOPY, before);
    EXPECT_TRUE(equal(camera, before));
    camera.rotate_view(giAxisY, giPI / 2);
    EXPECT_THAT(camera.normal(), IsNear(giVector3(-1, 0, 0)));
    // Panning is in fractions of the viewport: 0.25 of 200 pixels moves the origin 50 to the
    // right, and -0.1 of 100 moves it 10 down from the centre (100, 50).
    camera.pan_view(0.25, -0.1);
    EXPECT_THAT(camera.transform(giORIGIN, qvWORLD, qvDC).xy(), IsNear(giPoint2(150, 40)));
}

TEST_F(Camera, RefusesAnImpossibleMappingAndStaysAsItWas) {
    camera.view_window({-1, -0.5, 1, 0.5});
    camera.perspective(1);
    const double eye = camera.proj_distance();
    // Half the window's width is 1 and half the field of view is 20 degrees, so the eye is at 1 /
    // tan(20 degrees).
    EXPECT_NEAR(eye, 2.7474774, 1e-7);
    EXPECT_EQ(giPoint2(camera.back_plane(), camera.front_plane()), giPoint2(0, 1));
    const qvCamera before(utCOPY, camera);
    // Each setting breaks the order of planes and eye, or gives an angle or distance that cannot
    // be used. For example, the back plane at 1 would meet the front plane, and an eye at depth 0
    // would lie in the view plane.
    const std::pair<int, std::function<void(int*)>> refusals[] = {
        {300, [&](int* error) { camera.view_plane(eye, error); }},
        {310, [&](int* error) { camera.back_plane(1, error); }},
        {320, [&](int* error) { camera.front_plane(-1, error); }},
        {320, [&](int* error) { camera.front_plane(eye + 1, error); }},
        {325, [&](int* error) { camera.front_back_plane(1, 2, error); }},
        {330,
         [&](int* error) {
             camera.proj_ref_point({1, 1, 0}, error);
         }},
        {350, [&](int* error) { camera.proj_distance(0, error); }},
        {360, [&](int* error) { camera.field_of_view(giPI, error); }},
        {360, [&](int* error) { camera.field_of_view(1e-6, error); }},
    };
    for (const auto& [code, attempt] : refusals) {
        int error = 0;
        // With a pointer the code goes to the caller and nothing is logged; with null it goes to
        // the error log. That is why the log holds the code once after two attempts.
        attempt(&error);
        EXPECT_EQ(error, code);
        attempt(nullptr);
        EXPECT_THAT(errors.take(), ElementsAre(code));
    }
    camera.zoom(0);
    camera.view_bounding_box({}, qvBOUNDING_VIEW_BOX);
    camera.clip_bounding_box({}, qvBOUNDING_VIEW_SPHERE);
    camera.clip_bounding_box({}, qvBOUNDING_VIEW_BOX);
    camera.clip_bounding_box({}, qvBoundingViewType(2));
    EXPECT_EQ(&camera.qxform(qvCoordXform(3)), &camera.qxform(qvNPC2DC));
    EXPECT_THAT(errors.take(), ElementsAre(1310, 420, 325, 325, 250));
    // Compared after all the refusals, so a call that changed part of the camera before failing
    // would show up here.
    EXPECT_TRUE(camera.equal(before));

    camera.reset_mapping();
    EXPECT_FALSE(camera.clip_front());
}

TEST_F(Camera, AnnouncesEachTransformThatChanges) {
    Listener listener;
    listener.book_call(&camera, QV_WORLD2VIEW_CHANGED, Listener::hear<'W'>);
    listener.book_call(&camera, QV_VIEW2NPC_CHANGED, Listener::hear<'V'>);
    listener.book_call(&camera, QV_NPC2DC_CHANGED, Listener::hear<'N'>);

    // Changes of 1e-6 are within tolerance and send nothing. Next, the moved reference point gives
    // W. Halving the viewport's width also reshapes the window, so it gives V and N, and taking on
    // another camera's state gives all three.
    camera.reference_point({1e-6, 0, 0});
    camera.front_plane(1 + 1e-6);
    EXPECT_EQ(listener.heard, "");
    camera.reference_point({1, 0, 0});
    camera.view_port({0, 0, 0.5, 1});
    camera.become(utCOPY, qvCamera(0, 0));
    EXPECT_EQ(listener.heard, "WVNWVN");
}

TEST_F(Camera, ClipsHomogeneousSegments) {
    giPoint4 a0, a1, b0, b1;
    int second = -1;
    // One third of the way along, the segment crosses the left boundary and reaches the top one at
    // the same point, (-1, 1, 3). Touching that corner is enough to be kept. Depth 3 is not cut,
    // because front and back clipping are off.
    ASSERT_TRUE(camera.clip4D({-3, 0, 5, 1}, {3, 3, -1, 1}, &a0, &a1, &second, &b0, &b1));
    EXPECT_THAT(a0.xyz(), IsNear(giPoint3(-1, 1, 3)));
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(camera.clip4D({-3, 2, 0, 1}, {3, 2, 0, 1}, 1, a0, a1));

    // Through infinity: out on the right and back in on the left.
    ASSERT_TRUE(camera.clip4D({0.5, 0, 0, 1}, {0.5, 0, 0, -1}, &a0, &a1, &second, &b0, &b1));
    ASSERT_EQ(second, 1);
    EXPECT_THAT((std::array{a0.project().x, a1.project().x, b0.project().x, b1.project().x}),
                ElementsAre(0.5, 1, -1, -0.5));

    // A boundary that the segment runs along, within 1e-5, keeps it when it lies inside.
    const struct {
        giPoint4 p0, p1;
        bool kept;
    } parallels[] = {
        {{0.5, -0.5, -0.5, 1}, {-0.5, 0.5, -0.2, 1}, true},
        {{1, 0, -0.5, 1}, {1 + 1e-6, 0.5, -0.5, 1}, true},
        {{1.5, 0, -0.5, 1}, {1.5 + 1e-6, 0.5, -0.5, 1}, false},
    };
    for (const auto& [p0, p1, kept] : parallels) {
        EXPECT_EQ(camera.clip4D(p0, p1, 1, a0, a1), kept) << p0;
        // The output points are compared only for a kept segment. They must equal the input
        // exactly, even where an end lies 1e-6 past the boundary.
        if (kept) {
            EXPECT_EQ(std::pair(a0, a1), std::pair(p0, p1));
        }
    }

    camera.perspective(1);
    a0 = {8, 4, 1, 1};
    a1 = {4, 0, -1, 1};
    // Clips both points in place. Depth 1 is in front of the front plane at NPC 0, so the first
    // point moves halfway along, to (6, 2, 0); the second is already on the back plane and stays.
    ASSERT_TRUE(camera.clip4D_near_far(&a0, &a1, 1));
    EXPECT_EQ(a0, giPoint4(6, 2, 0, 1));
    EXPECT_EQ(a1, giPoint4(4, 0, -1, 1));
}

} // namespace
