#include <qvs/render/camera.h>
#include <qvs/render/camera_utils.h>

#include "support/errors.h"
#include "support/geometry.h"

#include <gmock/gmock.h>

#include <functional>
#include <random>

namespace {

using testing::ElementsAre;

class Camera : public testing::Test {
protected:
    Camera() { camera.window_size({0, 0, 200, 100}); }

    double uniform(double low, double high) {
        return std::uniform_real_distribution(low, high)(random);
    }
    giVector3 any_vector() { return {uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)}; }

    ErrorLog errors;
    std::mt19937 random{1};
    qvCamera camera{1, 0};
};

/// Follows the line of sight through a point to the view plane, with no matrix.
giPoint3 project_by_hand(const qvCamera& camera, const giPoint3& world) {
    const giVector3 n = camera.normal().unit(), u = cross(camera.upvector(), n).unit();
    const giVector3 offset = world - camera.reference_point();
    const giPoint3 p(dot(offset, u), dot(offset, cross(n, u)), dot(offset, n));
    const giPoint3 eye = camera.proj_ref_point();
    const giBox2 window = camera.view_window(), port = camera.view_port_dc();

    const giVector3 sight =
        (camera.perspective() ? p : window.centre().xyz(camera.view_plane())) - eye;
    const giPoint3 hit = p + sight * ((camera.view_plane() - p.z) / sight.z);
    const auto depth = [&](double z) { return camera.perspective() ? 1 / (eye.z - z) : z; };
    const double front = depth(camera.front_plane()), back = depth(camera.back_plane());
    return port
        .point((hit.x - window.min.x) / window.width(), (hit.y - window.min.y) / window.height())
        .xyz((depth(p.z) - front) / (back - front));
}

TEST_F(Camera, ProjectsAlongTheLineOfSightAndBack) {
    camera.same_aspect_ratio(0);
    for (int round = 0; round < 200; ++round) {
        camera.reset();
        camera.orientation(giPoint3(any_vector()), any_vector(), any_vector());
        camera.view_port({uniform(0, 0.4), uniform(0, 0.4), uniform(0.6, 1), uniform(0.6, 1)});
        camera.view_window({uniform(-3, -1), uniform(-3, -1), uniform(1, 3), uniform(1, 3)});
        camera.perspective(round % 2);
        camera.proj_ref_point({uniform(-1, 1), uniform(-1, 1), uniform(6, 9)});
        if (round % 4 < 2)
            camera.centre_proj_ref_point();
        camera.view_plane(uniform(-2, 2));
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

        const giPoint3 on_view_plane = camera.transform(pixel, qvDC, qvVIEW);
        EXPECT_NEAR(on_view_plane.z, camera.view_plane(), 1e-9);
        EXPECT_THAT(camera.transform(on_view_plane, qvVIEW, qvDC).xy(), IsNear(pixel.xy()));
        if (camera.perspective()) {
            EXPECT_THAT(camera.normal(world), IsNear((camera.eye_point() - world).unit()));
        }
    }
}

TEST_F(Camera, FitsABoxInsideTheViewportAndBetweenThePlanes) {
    for (int round = 0; round < 200; ++round) {
        camera.window_size({0, 0, uniform(50, 900), uniform(50, 900)});
        camera.orientation(giORIGIN, any_vector().unit(), any_vector());
        camera.perspective(round % 2);
        const giBox3 box(giPoint3(50 * any_vector()), giPoint3(50 * any_vector()));
        camera.view_bbox(box, round % 4 < 2);

        for (int corner = 0; corner < 8; ++corner) {
            const giPoint3 npc = camera.transform(box.corner(corner), qvWORLD, qvNPC);
            EXPECT_TRUE(giBox3(-1, -1, -1, 1, 1, 0).contains(npc, 1e-9)) << round << npc;
        }
        const giBox2 covered = qvCameraUtils::transform_to_device_box(camera, box, qvWORLD);
        EXPECT_GT(std::max(covered.width() / camera.view_port_dc_width(),
                           covered.height() / camera.view_port_dc_height()),
                  camera.perspective() ? 0.3 : 0.999);
        EXPECT_THAT(qvCameraUtils::view_centre(camera, box), IsNear(box.centre(), 1e-6));
    }
}

TEST_F(Camera, ShowsASinglePointAtFullScale) {
    camera.view_bounding_box({{1, 2, 3}, {1, 2, 3}}, qvBOUNDING_VIEW_BOX);
    EXPECT_EQ(camera.view_centre(), giPoint3(1, 2, 3));
    EXPECT_DOUBLE_EQ(camera.scale(), 1);
    EXPECT_DOUBLE_EQ(camera.front_plane(), 1.998);
    EXPECT_DOUBLE_EQ(camera.back_plane(), -500);
    EXPECT_EQ(camera.eye_point(), giPoint3(1, 2, 5));
}

TEST_F(Camera, MovesThePlanesAroundABoxButNotPastTheEye) {
    camera.clip_bounding_box({0, 0, -2, 4, 4, 0}, qvBOUNDING_VIEW_SPHERE);
    EXPECT_EQ(giPoint2(camera.back_plane(), camera.front_plane()), giPoint2(-4, 2));
    camera.perspective(1);
    camera.proj_distance(10);
    camera.add_clip_bounding_box({0, 0, -90, 1, 1, 50});
    EXPECT_EQ(giPoint2(camera.back_plane(), camera.front_plane()), giPoint2(-90, 9));
}

TEST_F(Camera, KeepsItsScaleAndShapeWhenTheWindowIsResizedOrMinimised) {
    camera.view_window({-1, -1, 1, 1});
    EXPECT_EQ(camera.view_window(), giBox2(-2, -1, 2, 1));
    camera.window_size({0, 0, 400, 400});
    EXPECT_EQ(camera.view_window(), giBox2(-4, -4, 4, 4));

    camera.window_size({0, 0, 0, 0});
    camera.zoom(2);
    camera.window_size({0, 0, 400, 400});
    EXPECT_EQ(camera.view_window(), giBox2(-8, -8, 8, 8));
    EXPECT_THAT(camera.transform(giPoint3(4, 0, 0), qvWORLD, qvDC).xy(),
                IsNear(giPoint2(300, 200)));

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
    camera.upvector({0, -1, 1});
    EXPECT_THAT(camera.transform(giPoint3(1, 2, 3), qvWORLD, qvVIEW), IsNear(giPoint3(1, -2, -3)));

    camera.become(utCOPY, before);
    EXPECT_TRUE(equal(camera, before));
    camera.rotate_view(giAxisY, giPI / 2);
    EXPECT_THAT(camera.normal(), IsNear(giVector3(-1, 0, 0)));
    camera.pan_view(0.25, -0.1);
    EXPECT_THAT(camera.transform(giORIGIN, qvWORLD, qvDC).xy(), IsNear(giPoint2(150, 40)));
}

TEST_F(Camera, RefusesAnImpossibleMappingAndStaysAsItWas) {
    camera.view_window({-1, -0.5, 1, 0.5});
    camera.perspective(1);
    const double eye = camera.proj_distance();
    EXPECT_NEAR(eye, 2.7474774, 1e-7);
    const qvCamera before(utCOPY, camera);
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
    };
    for (const auto& [code, attempt] : refusals) {
        int error = 0;
        attempt(&error);
        EXPECT_EQ(error, code);
        attempt(nullptr);
        EXPECT_THAT(errors.take(), ElementsAre(code));
    }
    camera.zoom(0);
    camera.view_bounding_box({}, qvBOUNDING_VIEW_BOX);
    camera.clip_bounding_box({}, qvBOUNDING_VIEW_SPHERE);
    camera.qxform(qvCoordXform(3));
    EXPECT_THAT(errors.take(), ElementsAre(1310, 420, 325, 250));
    EXPECT_TRUE(camera.equal(before));

    camera.reset_mapping();
    EXPECT_FALSE(camera.clip_front());
}

struct Listener : coReceiver {
    template <char Letter>
    static void hear(void* receiver) {
        static_cast<Listener*>(static_cast<coReceiver*>(receiver))->heard += Letter;
    }

    std::string heard;
};

TEST_F(Camera, AnnouncesEachTransformThatChanges) {
    Listener listener;
    listener.book_call(&camera, QV_WORLD2VIEW_CHANGED, Listener::hear<'W'>);
    listener.book_call(&camera, QV_VIEW2NPC_CHANGED, Listener::hear<'V'>);
    listener.book_call(&camera, QV_NPC2DC_CHANGED, Listener::hear<'N'>);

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
    ASSERT_TRUE(camera.clip4D({-3, 0, 5, 1}, {3, 3, -1, 1}, &a0, &a1, &second, &b0, &b1));
    EXPECT_THAT(a0.xyz(), IsNear(giPoint3(-1, 1, 3)));
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(camera.clip4D({-3, 2, 0, 1}, {3, 2, 0, 1}, 1, a0, a1));

    // Through infinity: out on the right and back in on the left.
    ASSERT_TRUE(camera.clip4D({0.5, 0, 0, 1}, {0.5, 0, 0, -1}, &a0, &a1, &second, &b0, &b1));
    ASSERT_EQ(second, 1);
    EXPECT_THAT((std::array{a0.project().x, a1.project().x, b0.project().x, b1.project().x}),
                ElementsAre(0.5, 1, -1, -0.5));

    camera.perspective(1);
    a0 = {8, 4, 1, 1};
    a1 = {4, 0, -1, 1};
    ASSERT_TRUE(camera.clip4D_near_far(&a0, &a1, 1));
    EXPECT_EQ(a0, giPoint4(6, 2, 0, 1));
}

} // namespace
