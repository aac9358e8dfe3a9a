/*
 * Checks lights, the sets and tables that hold them, and the state that lists which are on or off.
 * Lights are compared by what they shine, sets by the lights in each slot, gaps included, and
 * states by the numbers in their lists. The fixture keeps the library open and supplies the error
 * log that the table and state tests read.
 */
#include <qvs/shading/light_attributes.h>
#include <qvs/shading/light_set.h>

#include "support/geometry.h"
#include "support/open_library.h"
#include "support/printed.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

using Lights = OpenLibrary;

constexpr gsColour red(1.0, 0.0, 0.0), blue(0.0, 0.0, 1.0);

TEST_F(Lights, EqualTheirCopiesAndNothingThatShinesDifferently) {
    const giPoint3 here(1, 2, 3), there(1, 2, 4);
    const giVector3 down(0, 0, -5);
    // Lights of one kind differ here in a single property, be it colour, position, direction,
    // spread angle or exponent, so equality that overlooked one of these would fail. The smallest
    // difference is 2e-5 in a spread angle.
    const qvHandle<qvLight> lights[] = {
        new qvAmbientLight(red),
        new qvAmbientLight(blue),
        new qvSkyLight(down, red),
        new qvEnvLight(red),
        new qvPointLight(red, here),
        new qvPointLight(red, there),
        new qvDirectionalLight(red, down),
        new qvDirectionalLight(red, -down),
        new qvDirectionalLight(blue, down),
        new qvObserverLight(red, down),
        new qvObserverLight(red, -down),
        new qvSpotLight(red, here, down, 0.5, 3),
        new qvSpotLight(red, there, down, 0.5, 3),
        new qvSpotLight(red, here, -down, 0.5, 3),
        new qvSpotLight(red, here, down, 0.5 + 2e-5, 3),
        new qvSpotLight(red, here, down, 0.5, 4),
    };
    for (const auto& light : lights) {
        const qvHandle<qvLight> copy = light->copy();
        // Casting shadows is no part of equality, so a copy with the flag changed must still equal
        // its source.
        copy->cast_shadows(0);
        // Addresses tell which light the copy came from: it must equal that one and none of the
        // other fifteen.
        for (const auto& other : lights)
            EXPECT_EQ(copy->equal(*other), light.get() == other.get()) << *light << *other;
    }
    // The direction of a sky light does not count in its equality.
    EXPECT_TRUE(qvSkyLight(down, red).equal(qvSkyLight(-down, red)));
    EXPECT_THAT(printed(*lights[11]),
                HasSubstr("  spread angle is 0.5 radians\n  exponent is 3\n}"));
}

TEST_F(Lights, ASetSharesOrCopiesTheLightsOfAnotherWithItsGaps) {
    qvLightSet sparse;
    // Filling slot 2 first leaves slots 0 and 1 as gaps, which printing skips.
    sparse.set(2, qvAmbientLight(red));
    EXPECT_THAT(printed(sparse), Not(HasSubstr("light 0")));

    qvLightSet set(qvLIGHT_SET_DEFAULT);
    EXPECT_THAT(static_cast<qvObserverLight*>(set[2])->direction(),
                IsNear(giVector3(-0.70014, -0.70014, -0.14003), 1e-5));
    // A plain copy shares the light itself, so both sets give the same pointer, and the set still
    // reports eight elements.
    set.become(utCOPY, sparse);
    EXPECT_EQ(set.nelements(), 8);
    EXPECT_EQ(set[2], sparse[2]);

    // The second call copies the set from itself, which must not lose its lights. Afterwards the
    // light has a new address but still compares equal.
    set.become_deep(utCOPY, sparse).become_deep(utCOPY, set);
    EXPECT_NE(set[2], sparse[2]);
    EXPECT_TRUE(set.equal(sparse));
    // The other set has a gap in slot 0, so the sets must differ whichever side asks.
    set.set(0, qvAmbientLight(red));
    EXPECT_FALSE(set.equal(sparse) || sparse.equal(set));
}

TEST_F(Lights, OfTheDefaultSetAreAGreyAmbientThreeObserverAndFourDirectionalOnes) {
    struct Entry {
        qvLightType type;
        double grey;
        giVector3 direction;
    };
    // Directions are unit vectors to five places, hence the tolerance of 1e-5: 0.57735 is 1/√3,
    // and (-0.70014, -0.70014, -0.14003) is (-5, -5, -1)/√51.
    const Entry expected[] = {
        {qvAMBIENT_LIGHT, 0.2, {}},
        {qvOBSERVER_LIGHT, 1.0, {0, 0, -1}},
        {qvOBSERVER_LIGHT, 0.7, {-0.70014, -0.70014, -0.14003}},
        {qvOBSERVER_LIGHT, 0.7, {0.70014, -0.70014, -0.14003}},
        {qvDIRECTIONAL_LIGHT, 1.0, {-0.57735, 0.57735, -0.57735}},
        {qvDIRECTIONAL_LIGHT, 1.0, {-0.70711, 0, -0.70711}},
        {qvDIRECTIONAL_LIGHT, 1.0, {0.57735, -0.57735, 0.57735}},
        {qvDIRECTIONAL_LIGHT, 1.0, {-0.57735, -0.57735, 0.57735}},
    };
    const qvLightSet set(qvLIGHT_SET_DEFAULT);
    ASSERT_EQ(set.nelements(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const qvLight& light = *set[i];
        const Entry& entry = expected[i];
        EXPECT_EQ(light.type(), entry.type);
        EXPECT_EQ(light.cast_shadows(), 1);
        const double grey = entry.grey;
        EXPECT_TRUE(light.colour().equal(gsColour(grey, grey, grey), 1e-9));
        // An ambient light has no direction and matches neither cast, so the empty direction in
        // its row is not used.
        if (const auto* observer = dynamic_cast<const qvObserverLight*>(&light)) {
            EXPECT_THAT(observer->direction(), IsNear(entry.direction, 1e-5));
        } else if (const auto* directional = dynamic_cast<const qvDirectionalLight*>(&light)) {
            EXPECT_THAT(directional->direction(), IsNear(entry.direction, 1e-5));
        }
    }
    EXPECT_THAT(printed(*set[0]), testing::StartsWith("qvAmbientLight {\n  colour is "));
    EXPECT_TRUE(set.equal(qvLightSet(qvLIGHT_SET_DEFAULT)));
}

TEST_F(Lights, KeepTheirDefaultsAndMakeTheirDirectionsUnit) {
    const qvSpotLight spot;
    EXPECT_EQ(spot.position(), giORIGIN);
    EXPECT_EQ(spot.direction(), giVector3(0, 0, 1));
    EXPECT_DOUBLE_EQ(spot.spread_angle(), 1.5707963267948966);
    EXPECT_EQ(spot.exponent(), 2.0);
    EXPECT_EQ(qvDirectionalLight(red, {0, 0, -5}).direction(), giVector3(0, 0, -1));
    // A sky light keeps the length of its direction, whereas the directional light above is scaled
    // to length 1.
    EXPECT_EQ(qvSkyLight({0, 0, -5}, red).direction(), giVector3(0, 0, -5));
    EXPECT_EQ(qvObserverLight().world_direction(), giVector3(0, 0, 0));
}

TEST_F(Lights, TheTableOfSetsGrowsWithGapsAndClosesUpOnRemoval) {
    qvLightSetTable table;
    auto* set = new qvLightSet;
    table.set(2, set);
    // Storing the same set in its own slot again must leave it in place.
    table.set(2, set);
    // Removing slot 0 moves the set from slot 2 to slot 1, so slot 2 is then past the end and its
    // removal logs 460.
    table.remove(0);
    table.remove(2);
    EXPECT_THAT(errors.take(), ElementsAre(460));
    EXPECT_THAT((std::array{table[0], table[1], table[2]}), ElementsAre(nullptr, set, nullptr));
}

TEST_F(Lights, AStateMovesNumbersBetweenItsTwoLists) {
    const int flags[] = {1, 0, 1, 0};
    // The flags put 0 and 2 in the on list and 1 and 3 in the off list. Turning 3 on gives 0 2 3
    // and 1, and repeating it changes nothing; turning 0 off appends it, giving 2 3 and 1 0.
    qvLightState state(4, flags);
    state.light_on(3);
    state.light_on(3);
    state.light_off(0);
    EXPECT_THAT(printed_tersely(state), testing::EndsWith("}\n2\n 2 3\n2\n 1 0\n}\n"));
    // The argument is a place in the list, not a light's number: place 1 of the on list holds
    // light 3, and a place outside the list gives -1 and an error.
    EXPECT_EQ(state.light_is_on(1), 3);
    EXPECT_EQ(state.light_is_on(2), -1);
    EXPECT_EQ(state.light_is_off(-1), -1);
    EXPECT_EQ(qvLightState(-1, flags, 2, flags).number_off(), 2);
    EXPECT_THAT(errors.take(), ElementsAre(700, 710, 490));

    const auto on = [](std::array<int, 2> lights) {
        return qvLightState(2, lights.data(), 0, nullptr);
    };
    EXPECT_TRUE(on({1, 2}).equal(on({2, 1})));
    // Checking in one direction would not do: both entries of {1, 1} are found in {1, 2}, though 2
    // is missing from the first.
    EXPECT_FALSE(on({1, 1}).equal(on({1, 2})));
}

} // namespace
