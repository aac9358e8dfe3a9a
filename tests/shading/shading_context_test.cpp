/*
 * Checks the shading context, which gathers what decides how a surface is shaded: lights, front
 * and back materials, textures with their generators, and reflectance maps. Setting the light
 * state or the front material brings its light records up to date, and the tests read colour terms
 * from those. Many checks compare addresses and not values, to tell an object that was kept or
 * shared from a fresh copy. Reflectance maps are fetched by an explicit create call, which has to
 * be repeated after a change, and they must go back to the shared handler when done.
 */
#include <qvs/element/reflection_attributes.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/render/camera.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/shading/reflectance_map_handler.h>
#include <qvs/shading/shading_context.h>
#include <qvs/texture/projection_generators.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_flag.h>

#include "support/meshes.h"
#include "support/open_library.h"

#include <gmock/gmock.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

using ShadingContext = OpenLibrary;

/// A material whose terms are easy to tell apart: ambient 0.3, diffuse 0.6, and a specular colour
/// (1, 0.5, 0.25) of coefficient 0.8.
qvReflectionAttributes distinct_material(double concentration = 10) {
    // Under white light the specular term is 0.8 * (1, 0.5, 0.25) = (0.8, 0.4, 0.2), so no two
    // terms or specular channels can be mixed up unnoticed.
    return {0.3, 0.6, 0, 0.8, concentration, gsColour(1, 0.5, 0.25), gsColour()};
}

// The vector ends with this call, so the returned state has to hold its own copy of the numbers.
// An empty vector gives a count of 0, and its data pointer is then not to be read.
qvLightState lights_on(std::vector<int> numbers) {
    return {static_cast<int>(numbers.size()), numbers.data(), 0, nullptr};
}

/// The lights of the records, in order.
std::vector<const qvLight*> lights_of(const qvShadingContext& context) {
    std::vector<const qvLight*> lights;
    for (int i = 0; i < context.num_light_info(); ++i)
        lights.push_back(context.light_info(i)->light());
    return lights;
}

struct Terms {
    double ambient[3], diffuse[3], specular[3];
};
Terms terms_of(const qvShadingContextLightInfo& info) {
    Terms terms{};
    info.ambient_colour(terms.ambient);
    info.diffuse_colour(terms.diffuse);
    info.specular_colour(terms.specular);
    return terms;
}

std::string printed_at(const qvShadingContext& context, int depth) {
    std::ostringstream out;
    context.print(out, depth);
    return out.str();
}

/// A camera that looks along world -x: view z is world x.
qvCamera* side_camera() {
    // Returned without a holder, so the caller has to put it in a handle.
    auto* camera = new qvCamera;
    camera->orientation(giORIGIN, {1, 0, 0}, {0, 1, 0});
    return camera;
}

TEST_F(ShadingContext, StartsFromTheDefaultsWithEightLightsOfWhichNoneIsOn) {
    const qvShadingContext context;
    EXPECT_EQ(context.light_set().nelements(), 8);
    EXPECT_EQ(context.light_state().number_on(), 0);
    EXPECT_EQ(context.num_light_info(), 0);
    EXPECT_EQ(context.shading_method(), qvFLAT_SHADING);
    EXPECT_EQ(context.reflection_model(), qvREFLECTION_NONE);
    EXPECT_EQ(context.back_face_on(), 0);
    EXPECT_EQ(context.zbuffer_flag(), 1);
    EXPECT_EQ(context.is_back_facing(), 0);
    // Equal addresses show that the current colour is the front colour itself and not a copy, so a
    // later change of the front colour shows through it.
    EXPECT_EQ(&context.current_surf_colour(), &context.surf_colour());
    EXPECT_EQ(&context.current_reflection_attributes(), &context.reflection_attributes());
    EXPECT_TRUE(context.reflection_attributes().equal(qvReflectionAttributes()));
    EXPECT_EQ(context.triangle_block_shading().normal_data(), qvDO_USE_NORMAL_DATA);
    EXPECT_EQ(context.triangle_block_shading().colour_data(), qvDO_NOT_USE_COLOUR_DATA);
    for (const int unit : {0, 1}) {
        EXPECT_EQ(context.texture_coord_gen(unit).texture_coord_gen_type(), qvCOORD_GEN_TYPE_3P);
        EXPECT_EQ(context.texture(unit).texture_unit(), 0);
        EXPECT_EQ(context.texture(unit).composition(), qvTEXTURE_COMPOSITION_DECAL);
        EXPECT_EQ(context.texture(unit).image()->width(), 2) << "the default checker";
    }
    EXPECT_EQ(context.texture_coord_gen(0).feature(), context.texture_coord_gen(1).feature());
    qvLTUIdxcoPageArr units;
    // The array starts with an entry that does not belong, which shows that the call below empties
    // it before filling it.
    units.append(4);
    context.get_texture_units_in_use(units);
    EXPECT_EQ(units.size(), 0);
    EXPECT_EQ(context.diff_reflectance_map(), nullptr);
    EXPECT_EQ(context.spec_reflectance_map(), nullptr);
}

TEST_F(ShadingContext, KeepsARecordForEachLightThatIsOnInTheOrderOfTheOnList) {
    qvShadingContext context;
    // A reference to the context's own set, so set[i] further down reads whatever the slot holds
    // at that moment.
    const qvLightSet& set = context.light_set();
    const struct {
        std::vector<int> on;
        std::vector<const qvLight*> lights;
    } cases[] = {
        {{0, 1, 2, 3}, {set[0], set[1], set[2], set[3]}},
        {{3, 1}, {set[3], set[1]}},
        {{12, 5, -1}, {set[5]}},
        {{}, {}},
    };
    for (const auto& [on, lights] : cases) {
        context.light_state(lights_on(on));
        EXPECT_THAT(lights_of(context), ElementsAreArray(lights)) << on.size();
    }

    // The set takes the other's empty entries too, and they give no record.
    qvLightSet gappy;
    // Filling slot 2 leaves slots 0 and 1 empty.
    gappy.set(2, new qvAmbientLight(gsColour(0.5, 0.5, 0.5)));
    context.light_set(gappy);
    context.light_state(lights_on({0, 1, 2, 3}));
    // Slots 0 and 1 were emptied, and slot 2 now shares the light of gappy itself. Slot 3 lies
    // past the end of gappy and still gives a record.
    EXPECT_THAT(lights_of(context), ElementsAre(gappy[2], set[3]));
}

TEST_F(ShadingContext, WorksOutTheTermsOfALightFromTheFrontMaterial) {
    qvShadingContext context;
    context.light_state(lights_on({0, 1, 2, 3}));
    ASSERT_EQ(context.num_light_info(), 4);
    EXPECT_EQ(context.light_info(0)->light()->type(), qvAMBIENT_LIGHT);
    // The default material has ambient 1, diffuse 0.5 and white highlights of 0.5.
    const Terms ambient = terms_of(*context.light_info(0));
    // The ambient coefficient is 1, so 0.2 is the light's own colour, and 0.5 * 0.2 = 0.1 gives
    // the other two. All three terms are worked out even for an ambient light.
    EXPECT_THAT(ambient.ambient, ElementsAre(0.2, 0.2, 0.2));
    EXPECT_THAT(ambient.diffuse, ElementsAre(0.1, 0.1, 0.1));
    EXPECT_THAT(ambient.specular, ElementsAre(0.1, 0.1, 0.1));

    // Light 1 is white: its terms are the material's own.
    context.reflection_attributes(distinct_material());
    const Terms white = terms_of(*context.light_info(1));
    EXPECT_THAT(white.ambient, ElementsAre(0.3, 0.3, 0.3));
    EXPECT_THAT(white.diffuse, ElementsAre(0.6, 0.6, 0.6));
    EXPECT_THAT(white.specular, ElementsAre(0.8, 0.4, 0.2));

    // Back faces are lit with the front material too, so changing theirs leaves the terms.
    context.back_face_on(1);
    context.make_back_facing(1);
    context.back_face_reflection_attributes(qvReflectionAttributes());
    EXPECT_THAT(terms_of(*context.light_info(1)).diffuse, ElementsAre(0.6, 0.6, 0.6));
    // The front material still drives the terms while the context is back facing, so this change
    // takes the diffuse term from 0.6 to 0.5.
    context.reflection_attributes(qvReflectionAttributes());
    EXPECT_THAT(terms_of(*context.light_info(1)).diffuse, ElementsAre(0.5, 0.5, 0.5));
}

TEST_F(ShadingContext, PaintsBackFacesInTheirOwnColourOnlyWhileBackFacesAreOn) {
    qvShadingContext context;
    context.back_face_surf_colour({0, 0, 1});
    // Facing backward is not enough by itself. The back colour comes into force when back faces
    // are switched on as well, in whichever order the two are set.
    context.make_back_facing(1);
    EXPECT_EQ(&context.current_surf_colour(), &context.surf_colour());
    EXPECT_EQ(&context.current_reflection_attributes(), &context.reflection_attributes());
    context.back_face_on(1);
    EXPECT_EQ(&context.current_surf_colour(), &context.back_face_surf_colour());
    // The cast brings both addresses to the same base type, so that the comparison is between like
    // pointers.
    EXPECT_EQ(
        &context.current_reflection_attributes(),
        &static_cast<const qvReflectionAttributes&>(context.back_face_reflection_attributes()));
    context.make_back_facing(0);
    EXPECT_EQ(&context.current_surf_colour(), &context.surf_colour());
}

TEST_F(ShadingContext, IgnoresTextureAttributesOfUnitsItHasNoRoomFor) {
    qvShadingContext context;
    // Units run from 0 to 9, so the flags for 10 and -1 are dropped and 1 and 7 remain.
    for (const int unit : {1, 7, 10, -1})
        context.texture_flag(qvTextureFlag(1, unit));
    qvLTUIdxcoPageArr units;
    context.get_texture_units_in_use(units);
    EXPECT_THAT(units, ElementsAre(1, 7));

    // The address is kept to show that the texture for unit 12 neither replaces the one of unit 0
    // nor lands there by wrapping round.
    const qvTexture* before = &context.texture(0);
    context.texture(qvTexture(nullptr, qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_LINEAR,
                              qvTEXTURE_CLAMP, qvTEXTURE_COMPOSITION_DECAL, 12, 0.5));
    context.texture(qvTexture(nullptr, qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_LINEAR,
                              qvTEXTURE_CLAMP, qvTEXTURE_COMPOSITION_DECAL, 3, 0.5));
    EXPECT_EQ(&context.texture(0), before);
    EXPECT_EQ(context.texture(3).filter(), qvTEXTURE_FILTER_LINEAR);
    const giWorkplane3 plane(giORIGIN, {0, 0, 1}, {0, 1, 0});
    context.texture_coord_gen(qvTextureCoordGenPlane(plane, 2, 2, nullptr, 11));
    // Unit 9 is the last one there is room for, while 11 above is ignored.
    context.texture_coord_gen(qvTextureCoordGenPlane(plane, 2, 2, nullptr, 9));
    EXPECT_EQ(context.texture_coord_gen(9).texture_coord_gen_type(), qvCOORD_GEN_TYPE_PLANE);
}

/// A texture of an application's own class, which the context cannot compare.
class OwnTexture : public qvTexture {
public:
    using qvTexture::qvTexture;
    // Copies as its own class; the inherited version knows nothing of OwnTexture.
    qvTexture* copy_texture() const override { return new OwnTexture(*this); }
};

TEST_F(ShadingContext, KeepsItsCopyOfATextureOnlyWhileANewCopyWouldBeTheSame) {
    qvShadingContext context;
    const qvHandle<qvVellImage> image(new qvVellImage("tile", 4, 2));
    qvTexture texture(image.get(), qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_LINEAR, qvTEXTURE_CLAMP,
                      qvTEXTURE_COMPOSITION_DECAL, 3, 0.5);
    context.texture(texture);
    // The address stands for the identity of the context's copy: if it is unchanged after a second
    // call, no new copy was made.
    const qvTexture* held = &context.texture(3);
    context.texture(texture);
    EXPECT_EQ(&context.texture(3), held);
    EXPECT_TRUE(texture.same_as_its_copy(*held));

    // An edit of the texture, or another image, calls for a new copy.
    texture.wrap(qvTEXTURE_REPEAT);
    context.texture(texture);
    EXPECT_NE(&context.texture(3), held);
    EXPECT_EQ(context.texture(3).wrap(), qvTEXTURE_REPEAT);
    // Taken anew after each replacement, since the earlier pointer refers to a copy the context
    // has let go.
    held = &context.texture(3);
    const qvHandle<qvVellImage> wider(new qvVellImage("wider", 8, 2));
    texture.image(wider.get());
    context.texture(texture);
    EXPECT_NE(&context.texture(3), held);
    EXPECT_EQ(context.texture(3).width(), 8);
    held = &context.texture(3);
    // Equal to the texture held in all but the combine factor, 0.25 against 0.5, so a comparison
    // that left that out would keep the old copy.
    context.texture(qvTexture(wider.get(), qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_LINEAR,
                              qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_DECAL, 3, 0.25));
    EXPECT_NE(&context.texture(3), held);
    EXPECT_EQ(context.texture(3).combine_factor(), 0.25);

    // A render texture is kept in the same way.
    const qvRenderTexture target(utString("target"), 16, 8, 2, 0, qvTEXTURE_IMAGE_RGB,
                                 qvTEXTURE_FILTER_LINEAR, qvTEXTURE_CLAMP, 3);
    context.texture(target);
    held = &context.texture(3);
    context.texture(target);
    EXPECT_EQ(&context.texture(3), held);

    // A texture of another class is copied every time.
    const OwnTexture own(image.get(), qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_LINEAR, qvTEXTURE_CLAMP,
                         qvTEXTURE_COMPOSITION_DECAL, 3, 0.5);
    context.texture(own);
    held = &context.texture(3);
    context.texture(own);
    EXPECT_NE(&context.texture(3), held);
    const qvHandle<qvTexture> copy(own.copy_texture());
    // The answer is false even for a copy made a moment ago, because a foreign class may carry
    // state that the comparison does not know. This is why the context copies it again each time.
    EXPECT_FALSE(own.same_as_its_copy(*copy));
}

TEST_F(ShadingContext, BeginsAndEndsAUnitsGeneratorOnABlock) {
    qvCamera camera;
    qvShadingContext context;
    context.camera(&camera);
    const giWorkplane3 plane(giORIGIN, {0, 0, 1}, {0, 1, 0});
    context.texture_coord_gen(qvTextureCoordGenPlane(plane, 2, 2, nullptr, 2));
    const giTriBlock block = cube_mesh();
    const giXform3 model;
    // Beginning hands the generator the camera, the context and the block. The generator keeps the
    // address of the block, so the block must stay in place until the mapping ends.
    context.begin_texture_mapping(2, model, block);
    const qvTextureCoordGen& generator = context.texture_coord_gen(2);
    EXPECT_EQ(generator.state(), qvTEXTURE_COORD_GEN_BEGUN);
    EXPECT_EQ(generator.camera(), &camera);
    EXPECT_EQ(generator.shading_context(), &context);
    EXPECT_EQ(generator.tri_block(), &block);
    context.end_texture_mapping(2);
    EXPECT_EQ(generator.state(), qvTEXTURE_COORD_GEN_IDLE);

    // Units in use are told by their flags, and none was set here, although unit 2 has a
    // generator.
    context.release_textures();
    qvLTUIdxcoPageArr units;
    context.get_texture_units_in_use(units);
    EXPECT_EQ(units.size(), 0) << "flags are no textures";
}

TEST_F(ShadingContext, ACopySharesTheObjectsAndBecomingItselfKeepsThem) {
    qvCamera camera;
    qvShadingContext context;
    context.camera(&camera);
    context.back_face_on(1);
    context.make_back_facing(1);
    context.texture_flag(qvTextureFlag(1, 4));
    context.zbuffer_flag(0);
    context.light_state(lights_on({1}));

    const qvShadingContext copy(utCOPY, context);
    EXPECT_EQ(&copy.camera(), &camera);
    EXPECT_EQ(&copy.light_set(), &context.light_set());
    EXPECT_EQ(&copy.texture(0), &context.texture(0));
    EXPECT_EQ(&copy.current_surf_colour(), &copy.back_face_surf_colour());
    EXPECT_EQ(copy.texture_flag(4), 1);
    EXPECT_EQ(copy.zbuffer_flag(), 0);
    EXPECT_EQ(copy.num_light_info(), 1);
    // Copying into a shared object shows in both.
    context.light_state(lights_on({0, 2}));
    // The copy sees two lights on without being touched, because both contexts refer to one light
    // state object.
    EXPECT_EQ(copy.light_state().number_on(), 2);

    // Becoming itself must not release an object before taking it again, or the last reference
    // could go; the reads below would then touch freed memory.
    context.become(utCOPY, context);
    EXPECT_EQ(context.light_state().number_on(), 2);
    EXPECT_EQ(context.texture(1).texture_unit(), 0);
    EXPECT_EQ(context.num_light_info(), 2);
}

TEST_F(ShadingContext, PrintsTheFirstTwoUnitsAndTheMapsOnlyWhenAskedForDepth) {
    qvShadingContext context;
    const std::string shallow = printed_at(context, 0);
    EXPECT_THAT(shallow, StartsWith("qvShadingContext {\n  light state is qvLightState {\n"));
    EXPECT_THAT(shallow, HasSubstr("\n  shading_method is qvFLAT_SHADING\n"
                                   "  reflection_model is qvREFLECTION_NONE\n"));
    EXPECT_THAT(shallow, HasSubstr("\n  texture flag 0 is 0\n  texture flag 1 is 0\n}\n"));
    EXPECT_THAT(shallow, Not(HasSubstr("reflectance map")));
    // The stream operator prints at depth 0, so it must match the shallow text exactly.
    EXPECT_EQ(shallow, [&] {
        std::ostringstream out;
        out << context;
        return out.str();
    }());

    EXPECT_THAT(printed_at(context, 1),
                EndsWith("diffuse reflectance map is NULL\nspecular reflectance map is NULL\n}\n"));

    context.texture_flag(qvTextureFlag(1, 0));
    // Unit 8 is in use but lies beyond the two units that are printed, so it must not appear.
    context.texture_flag(qvTextureFlag(1, 8));
    const std::string textured = printed_at(context, 0);
    EXPECT_THAT(textured, HasSubstr("  texture flag 0 is 1\n  texture flag 1 is 0\n"
                                    "  texture coordinate generation method 0 is "));
    EXPECT_THAT(textured, HasSubstr("qvTextureCoordGen3P {}"));
    EXPECT_THAT(textured, HasSubstr("  texture 0 is qvTexture"));
    EXPECT_THAT(textured, Not(HasSubstr("texture 8")));
}

// Lends each test a context with a camera and lights 0, 1 and 4 on, ready to create maps.
class ReflectanceMapsOfAContext : public ShadingContext {
protected:
    ReflectanceMapsOfAContext() {
        context.camera(&camera);
        context.light_state(lights_on({0, 1, 4}));
    }
    // This body runs before the members and the base fixture are destroyed, so the context and the
    // handler are both still there to take the maps back.
    ~ReflectanceMapsOfAContext() override { context.delete_reflectance_maps(); }

    int create() {
        // Starts at -1, so a call that writes no result is not mistaken for success.
        int error = -1;
        context.create_reflectance_maps(&error);
        return error;
    }

    qvReflectanceMapHandler& handler = *qvS::reflectance_map_handler();
    qvCamera camera;
    qvShadingContext context;
};

TEST_F(ReflectanceMapsOfAContext, AreBorrowedOnceAndKeptUntilAChangeAsksForOthers) {
    ASSERT_EQ(create(), 0);
    const qvDiffReflectanceMap* diffuse = context.diff_reflectance_map();
    const qvSpecReflectanceMap* specular = context.spec_reflectance_map();
    ASSERT_NE(diffuse, nullptr);
    ASSERT_NE(specular, nullptr);
    EXPECT_EQ(specular->specular_concentration(), 100);
    EXPECT_EQ(handler.num_diff_maps(), 1);
    EXPECT_EQ(handler.num_spec_maps(), 1);

    // Asking again without a change keeps the loans. A second loan of the same map would need a
    // second return, and the final clear() would then leave it on the shelf.
    EXPECT_EQ(create(), 0);
    EXPECT_EQ(context.diff_reflectance_map(), diffuse);
    EXPECT_EQ(context.spec_reflectance_map(), specular);

    // The same camera again leaves the lights as they were, so the maps stay.
    context.camera(&camera);
    EXPECT_EQ(create(), 0);
    EXPECT_EQ(context.diff_reflectance_map(), diffuse);

    // A new material needs a new highlight, but the same diffuse light.
    context.reflection_attributes(distinct_material(20));
    EXPECT_EQ(create(), 0);
    EXPECT_EQ(context.diff_reflectance_map(), diffuse);
    EXPECT_EQ(context.spec_reflectance_map()->specular_concentration(), 20);

    const qvHandle<qvCamera> turned = side_camera();
    context.camera(turned.get());
    EXPECT_EQ(create(), 0);
    // The first map stays with the handler after its return, so its address cannot be reused and
    // the comparison is sound. That is also why the handler now counts two.
    EXPECT_NE(context.diff_reflectance_map(), diffuse);
    EXPECT_EQ(handler.num_diff_maps(), 2);

    context.light_state(lights_on({0}));
    // Read before create(), as a new light state does not fetch a map by itself.
    const qvDiffReflectanceMap* turned_map = context.diff_reflectance_map();
    EXPECT_EQ(create(), 0);
    EXPECT_NE(context.diff_reflectance_map(), turned_map);
    EXPECT_EQ(context.diff_reflectance_map()->converted_lights()->nelements(), 1);

    context.delete_reflectance_maps();
    EXPECT_EQ(context.diff_reflectance_map(), nullptr);
    EXPECT_EQ(context.spec_reflectance_map(), nullptr);
    // clear() drops maps that are not booked out, so a count of 0 proves that each loan was given
    // back.
    handler.clear();
    EXPECT_EQ(handler.num_diff_maps(), 0) << "none is still booked out";
    EXPECT_EQ(handler.num_spec_maps(), 0);
}

TEST_F(ReflectanceMapsOfAContext, FollowTheMaterialInForceOnBothFacings) {
    // Maps are made for the default concentration of 100 first, so a stale one would show up as
    // 100 instead of 10 below.
    ASSERT_EQ(create(), 0);
    context.reflection_attributes(distinct_material(10));
    ASSERT_EQ(create(), 0);
    EXPECT_EQ(context.spec_reflectance_map()->specular_concentration(), 10);
    // Back facing with back faces off keeps the front colour and reads the back's map, which
    // is the new material's too, not the one made before the change.
    context.make_back_facing(1);
    EXPECT_EQ(&context.current_surf_colour(), &context.surf_colour());
    EXPECT_EQ(context.spec_reflectance_map()->specular_concentration(), 10);
}

TEST_F(ReflectanceMapsOfAContext, FailWhenEveryMapOfAKindIsBookedOut) {
    const qvReflectionAttributes material;
    std::vector<qvHandle<qvLightSet>> sets;
    for (int i = 0; i < 4; ++i) {
        sets.emplace_back(new qvLightSet);
        // The red values 0.1, 0.2, 0.3 and 0.4 make the sets unequal. Equal sets would share one
        // map and leave room on the shelf.
        sets.back()->add(new qvAmbientLight(gsColour(0.1 * (i + 1), 0, 0)));
    }
    const struct {
        bool diffuse;
        int error;
    } cases[] = {{true, 2270}, {false, 2250}};
    // A shortage of diffuse maps has a number of the context's own, 2270, and not the handler's
    // 2230. For specular maps the handler's 2250 comes through unchanged.
    for (const auto& [diffuse, error] : cases) {
        std::vector<qvDiffReflectanceMap*> diffuse_maps;
        std::vector<qvSpecReflectanceMap*> specular_maps;
        for (const auto& set : sets) {
            if (diffuse)
                diffuse_maps.push_back(handler.get_diff_map(set.get()));
            else
                specular_maps.push_back(handler.get_spec_map(set.get(), material));
        }
        EXPECT_EQ(create(), error) << diffuse;
        // A failure with one kind does not hold back the other: the map that could be had is still
        // borrowed.
        EXPECT_EQ(context.diff_reflectance_map() == nullptr, diffuse);
        EXPECT_EQ(context.spec_reflectance_map() == nullptr, !diffuse);
        // The context's loan goes back before the handler is cleared, or that map would stay and
        // take up room in the next round.
        context.delete_reflectance_maps();
        for (auto* map : diffuse_maps)
            handler.return_diff_map(map);
        for (auto* map : specular_maps)
            handler.return_spec_map(map);
        handler.clear();
    }
}

} // namespace
