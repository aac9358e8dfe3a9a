/*
 * Checks that shading attributes given to a driver reach its shading context, and what the driver
 * does to that context around a frame. Some tests read the context of a plain driver that counts
 * its texture images; others use a probe driver to see flags that are otherwise out of reach. The
 * lights, the camera and the reflectance maps depend on each other: a light that moves with the
 * viewer needs the camera for its world direction, and a map is lit for the camera last given. The
 * z-buffer and the printed dump are tested on the same fixture.
 */
#include "driver/probe_driver.h"
#include "support/open_library.h"

#include <qvs/element/reflection_attributes.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/render/camera.h>
#include <qvs/shading/light.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/shading/light_set.h>
#include <qvs/shading/reflectance_map.h>
#include <qvs/shading/reflectance_map_handler.h>
#include <qvs/shading/shading_context.h>
#include <qvs/shading/zbuffer.h>
#include <qvs/texture/projection_generators.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_flag.h>

#include <gmock/gmock.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

using testing::HasSubstr;
using testing::Not;

/// A driver that counts the device texture images that it makes.
class ImageCountingDriver : public qvDriver {
public:
    explicit ImageCountingDriver(qvWindow* window) : qvDriver(window, qvDRIVER) {}

    // The call is counted and then passed on, so the texture still gets a real device image.
    qvTextureImage* make_texture_image(const qvImage* image,
                                       qvTextureImageFormat format) const override {
        ++images;
        return qvDriver::make_texture_image(image, format);
    }

    // Mutable because the function that counts is const.
    mutable int images = 0;
};

class DriverShading : public OpenLibrary {
protected:
    HeldWindow window;
    ImageCountingDriver driver{window};
    // This refers to the driver's own context, so a test sees a change without fetching it again.
    // It is declared after the driver because members are initialised in order of declaration.
    const qvShadingContext& context = driver.shading_context();
};

// The texture is built from a null image pointer. The unit decides where in the context it goes,
// and the linear filter is what the attribute table looks for there.
qvTexture linear_texture(int unit) {
    return {nullptr,
            qvTEXTURE_IMAGE_RGB,
            qvTEXTURE_FILTER_LINEAR,
            qvTEXTURE_CLAMP,
            qvTEXTURE_COMPOSITION_DECAL,
            unit,
            0.5};
}

/// Looks along world -x with y up, so that view x is world -z and view z world x.
void look_from_the_side(qvCamera& camera) {
    camera.orientation(giORIGIN, {1, 0, 0}, {0, 1, 0});
}

int number_of(const std::string& text, const std::string& part) {
    int count = 0;
    // The search goes on one character after the start of a match, so overlapping matches count
    // too: "aa" is found twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(DriverShading, StoresEveryShadingAttributeInItsContext) {
    const qvReflectionAttributes dull(0.1, 0.2, 0, 0, 5, gsColour(), gsColour());
    // The numbers of two lights to switch on; the context is then expected to hold two entries.
    const int on[] = {2, 0};
    const giWorkplane3 plane(giORIGIN, {0, 0, 1}, {0, 1, 0});
    // Each row pairs a call on the driver with a question to the context, so a row passes only
    // when the value has gone from one to the other. The rows run in order on one driver and
    // nothing is reset between them.
    const struct {
        const char* operation;
        std::function<void()> call;
        std::function<bool()> reached;
    } cases[] = {
        {"shading_method", [&] { driver.shading_method(qvPHONG_SHADING); },
         [&] { return context.shading_method() == qvPHONG_SHADING; }},
        {"reflection_model", [&] { driver.reflection_model(qvREFLECTION_SPECULAR); },
         [&] { return context.reflection_model() == qvREFLECTION_SPECULAR; }},
        {"surf_colour",
         [&] {
             driver.surf_colour({0.5, 0.25, 1});
         },
         [&] { return context.surf_colour().green() == 0.25; }},
        {"reflection_attributes", [&] { driver.reflection_attributes(dull); },
         [&] { return context.reflection_attributes().equal(dull); }},
        {"back_face_flag", [&] { driver.back_face_flag(1); },
         [&] { return context.back_face_on() == 1; }},
        {"back_face_surf_colour",
         [&] {
             driver.back_face_surf_colour({0, 0, 0.75});
         },
         [&] { return context.back_face_surf_colour().blue() == 0.75; }},
        {"back_face_reflection_attributes", [&] { driver.back_face_reflection_attributes(dull); },
         [&] {
             return context.back_face_reflection_attributes().ambient() == 0.1 &&
                    context.back_face_reflection_attributes().diffuse() == 0.2;
         }},
        {"texture_flag", [&] { driver.texture_flag(qvTextureFlag(1, 3)); },
         [&] {
             // The neighbouring units are checked as well, so that a flag stored for the wrong
             // unit, or for all of them, shows up.
             return context.texture_flag(3) == 1 && context.texture_flag(2) == 0 &&
                    context.texture_flag(4) == 0;
         }},
        {"texture_coord_gen",
         [&] { driver.texture_coord_gen(qvTextureCoordGenPlane(plane, 4, 4, nullptr, 5)); },
         [&] { return context.texture_coord_gen(5).texture_unit() == 5; }},
        {"texture", [&] { driver.texture(linear_texture(6)); },
         [&] { return context.texture(6).filter() == qvTEXTURE_FILTER_LINEAR; }},
        {"triangle_block_shading",
         [&] {
             driver.triangle_block_shading(
                 qvTriangleBlockShading(qvDO_NOT_USE_NORMAL_DATA, qvDO_USE_COLOUR_DATA));
         },
         [&] { return context.triangle_block_shading().colour_data() == qvDO_USE_COLOUR_DATA; }},
        {"light_state", [&] { driver.light_state(qvLightState(2, on, 0, nullptr)); },
         [&] { return context.num_light_info() == 2; }},
        {"zbuffer_flag", [&] { driver.zbuffer_flag(qvZbufferFlag(0)); },
         [&] { return context.zbuffer_flag() == 0 && driver.zbuffer_flag() == 0; }},
    };
    // Every value differs from the default.
    for (const auto& [operation, call, reached] : cases) {
        call();
        EXPECT_TRUE(reached()) << operation;
    }
}

TEST_F(DriverShading, IgnoresTextureAttributesOfUnitsOutsideTheTen) {
    const qvTexture* unit_0 = &context.texture(0);
    const giWorkplane3 plane(giORIGIN, {0, 0, 1}, {0, 1, 0});
    // The valid units are 0 to 9. The values here are the ones just outside at either end, and one
    // further out.
    for (const int unit : {-1, 10, 12}) {
        driver.texture_flag(qvTextureFlag(1, unit));
        driver.texture(linear_texture(unit));
        driver.texture_coord_gen(qvTextureCoordGenPlane(plane, 4, 4, nullptr, unit));
    }
    // A texture for a bad unit is turned away before a device image is made for it.
    EXPECT_EQ(driver.images, 0);
    // The addresses are compared: the texture of unit 0 must be the same object as before, not a
    // new one.
    EXPECT_EQ(&context.texture(0), unit_0);
    qvLTUIdxcoPageArr units;
    context.get_texture_units_in_use(units);
    EXPECT_EQ(units.size(), 0);
}

TEST_F(DriverShading, MakesATexturesDeviceImageOnlyWhenItHasNone) {
    const qvTexture texture = linear_texture(0);
    // The texture is const here and still receives its device image, which stays with it. The
    // second call below finds that image and makes no other.
    driver.texture(texture);
    EXPECT_EQ(driver.images, 1);
    ASSERT_NE(texture.texture_image(), nullptr);
    EXPECT_EQ(texture.texture_image()->image(), texture.image());
    // The context's texture and the caller's share one device image.
    EXPECT_EQ(context.texture(0).texture_image(), texture.texture_image());
    driver.texture(texture);
    EXPECT_EQ(driver.images, 1);
}

/// Lights of every kind that moves with the viewer, an empty entry and a fixed light.
class ViewDependentLights : public DriverShading {
protected:
    // Entries 0, 2 and 3 depend on the viewer, entry 1 is left empty and entry 4 is the fixed
    // light. The functions below rely on these positions.
    ViewDependentLights() {
        lights.set(0, new qvObserverLight(giVector3(0, 0, -1)));
        lights.set(2, new qvSkyLight({1, 0, 0}, gsColour(1, 1, 1)));
        lights.set(3, new qvEnvLight);
        lights.set(4, new qvDirectionalLight(gsColour(1, 1, 1), {0, 0, -1}));
    }

    // The cast is not checked at run time, so the number must be 0, 2 or 3; entry 1 is empty and
    // entry 4 is not a light of this kind.
    const giVector3& world_direction(int number) const {
        return static_cast<const qvViewDependentLight*>(lights[number])->world_direction();
    }
    void expect_directions(const giVector3& observer, const giVector3& sky) const {
        // The counter runs over three lights, not over entries of the set: 0 is the observer light
        // in entry 0, while 1 and 2 stand for entries 2 and 3. Those two are expected to share one
        // direction.
        for (const int i : {0, 1, 2}) {
            const giVector3 want = i == 0 ? observer : sky;
            const giVector3& got = world_direction(i == 0 ? 0 : i + 1);
            EXPECT_NEAR(got.x, want.x, 1e-12) << i;
            EXPECT_NEAR(got.y, want.y, 1e-12) << i;
            EXPECT_NEAR(got.z, want.z, 1e-12) << i;
        }
    }

    qvLightSet lights;
};

TEST_F(ViewDependentLights, TakeTheirWorldDirectionWhenTheDriverNextNeedsIt) {
    ProbeDriver probe(window, {}, qvDRIVER);
    qvCamera camera;
    look_from_the_side(camera);
    probe.camera(&camera);
    // Cleared by hand after the camera has been given, so that the 1 expected below can only come
    // from lightset().
    probe.the_observer_lights_invalid_flag = 0;
    probe.lightset(&lights);
    EXPECT_EQ(probe.the_observer_lights_invalid_flag, 1);
    // The lights have been handed over, but their world directions are still zero until the driver
    // works them out.
    expect_directions({0, 0, 0}, {0, 0, 0});

    probe.reinstall_observer_lights();
    // View z is world x here, so the observer light's view direction of (0, 0, -1) becomes (-1, 0,
    // 0) in the world. The other two still point down world y, since y is up in both.
    expect_directions({-1, 0, 0}, {0, -1, 0});
    EXPECT_EQ(probe.shading_context().light_set()[4]->type(), qvDIRECTIONAL_LIGHT);
}

TEST_F(ViewDependentLights, ReachTheirWorldDirectionAtOnceOnAStructureHoldingDriver) {
    ProbeDriver probe(window, {}, qvPEX_DRIVER);
    probe.lightset(&lights);
    // This driver kind works the directions out inside lightset(), so nothing is left to reinstall
    // and the flag stays 0.
    EXPECT_EQ(probe.the_observer_lights_invalid_flag, 0);
    // The default camera's view coordinates are the world's.
    expect_directions({0, 0, -1}, {0, -1, 0});
    probe.lightset(nullptr);
    EXPECT_EQ(probe.shading_context().light_set()[0], lights[0]) << "a null set is ignored";
}

TEST_F(DriverShading, CountsTheZbufferEnabledOnlyWhileTheFlagAttributeIsOn) {
    // The box includes both end pixels, so 0 to 63 makes the buffer 64 wide.
    driver.window_size({0, 0, 63, 47});
    driver.enable_zbuffer(1);
    // The attribute masks the request made by enable_zbuffer() without forgetting it: once the
    // flag is 1 again, the z-buffer counts as enabled with no second request.
    driver.zbuffer_flag(qvZbufferFlag(0));
    EXPECT_EQ(driver.zbuffer_enabled(), 0);
    // Nothing is z-buffered meanwhile, so a new device box is not worth a new buffer.
    driver.window_size({0, 0, 99, 99});
    EXPECT_EQ(driver.software_zbuffer().xsize(), 64);
    driver.zbuffer_flag(qvZbufferFlag(1));
    EXPECT_EQ(driver.zbuffer_enabled(), 1);
}

TEST_F(DriverShading, TakesTheDepthRangeWhenAHiddenSurfaceModeFirstEnablesTheZbuffer) {
    ProbeDriver probe(window);
    probe.window_size({0, 0, 31, 31});
    // Before anything enables the z-buffer, the range has its initial value of 1; enabling it
    // through the hidden surface mode must set the range as well.
    EXPECT_EQ(probe.the_zmax_minus_the_zmin, 1.0);
    probe.hlhsr_mode(qvHL_HSR_ZBUFFER);
    EXPECT_EQ(probe.zbuffer_enabled(), 1);
    EXPECT_EQ(probe.the_zmax_minus_the_zmin, 4294967295.0);
}

// The probe is a second driver on the inherited window. The reflectance map handler comes from the
// library's shared state, so maps that a frame failed to hand back would still be counted there.
class DriverFrame : public DriverShading {
protected:
    ProbeDriver probe{window};
    qvShadingContext& probe_context = *probe.the_shading_context;
    qvReflectanceMapHandler& handler = *qvS::reflectance_map_handler();
};

TEST_F(DriverFrame, StartsFrontFacingAndEndsWithTheMapsBackAndTheDefaultTexture) {
    probe.begin();
    probe.texture(linear_texture(0));
    probe.back_face_flag(1);
    // The context is left facing backwards on purpose, so that the next begin() has something to
    // undo.
    probe_context.make_back_facing(1);
    // Starting from -1 means that a 0 afterwards must have been written by the call.
    int error = -1;
    probe_context.create_reflectance_maps(&error);
    ASSERT_EQ(error, 0);
    probe.end();
    EXPECT_EQ(probe_context.diff_reflectance_map(), nullptr);
    // Clearing removes the maps that nobody holds, so a total of 0 afterwards means that end()
    // gave back those of the frame.
    handler.clear();
    EXPECT_EQ(handler.num_diff_maps() + handler.num_spec_maps(), 0) << "none is booked out";
    ASSERT_NE(ProbeDriver::shared_default_texture(), nullptr);
    EXPECT_TRUE(probe_context.texture(0).texture_equal(*ProbeDriver::shared_default_texture()));

    // Ending the frame leaves the facing as it was; it is begin() that turns the context to the
    // front.
    EXPECT_EQ(probe_context.is_back_facing(), 1);
    probe.begin();
    EXPECT_EQ(probe_context.is_back_facing(), 0);
    // Comparing addresses shows that the current colour is the front one itself, and not an equal
    // colour stored for the back.
    EXPECT_EQ(&probe_context.current_surf_colour(), &probe_context.surf_colour());
    probe.end();
}

TEST_F(DriverFrame, LightsItsMapsForTheCameraItWasLastGiven) {
    // The context refers to the driver's own camera object and not to a copy.
    EXPECT_EQ(&probe_context.camera(), &probe.camera());
    // A white light travelling along world -z fully lights a face toward the default viewer, and
    // grazes it once the viewer looks along world -x (view z is then world x).
    qvLightSet lights;
    lights.set(0, new qvDirectionalLight(gsColour(1, 1, 1), {0, 0, -1}));
    probe.lightset(&lights);
    probe.light_state(qvLightState(0, 1));
    // The maps are created anew on each call, then the diffuse one is read for the normal (0, 0,
    // 1) in view coordinates, a face turned to the viewer.
    const auto lit_toward_viewer = [&] {
        int error = -1;
        probe_context.create_reflectance_maps(&error);
        EXPECT_EQ(error, 0);
        return probe_context.diff_reflectance_map()->value({0, 0, 1}, 0);
    };
    probe.begin();
    // The light arrives along -z onto a normal of +z, so the cosine between them is 1. From the
    // side that same view normal is world x, at right angles to the light, and the cosine is 0.
    EXPECT_NEAR(lit_toward_viewer(), 1.0, 1e-3);
    qvCamera camera;
    look_from_the_side(camera);
    // The camera changes inside the frame, so the second map has to follow it without a new
    // begin().
    probe.camera(&camera);
    EXPECT_NEAR(lit_toward_viewer(), 0.0, 1e-3) << "the diffuse map follows the camera";
    probe.end();
}

TEST_F(DriverShading, DumpsItsContextTwiceAmongTheHeldObjects) {
    const auto dump = [&](int depth) {
        std::ostringstream out;
        driver.print(out, depth);
        return out.str();
    };
    const std::string members = dump(1);
    // At depth 1 a held object is printed as its address and not opened; at depth 2 its contents
    // appear.
    EXPECT_THAT(members, HasSubstr("\nthe_shading_context is 0x"));
    EXPECT_THAT(members, Not(HasSubstr("qvShadingContext {")));

    const std::string held = dump(2);
    // The two dumps differ in their headings, since the second has a line break after "is", so
    // each can be found separately.
    EXPECT_THAT(held, HasSubstr("\nthe_shading_context is qvShadingContext {\n"));
    EXPECT_THAT(held, HasSubstr("\nthe_shading_context is \nqvShadingContext {\n"));
    // Only the second dump goes deep enough for the reflectance maps.
    EXPECT_EQ(number_of(held, "diffuse reflectance map is NULL"), 1);
}

} // namespace
