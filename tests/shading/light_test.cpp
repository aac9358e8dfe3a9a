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
        copy->cast_shadows(0);
        for (const auto& other : lights)
            EXPECT_EQ(copy->equal(*other), light.get() == other.get()) << *light << *other;
    }
    EXPECT_TRUE(qvSkyLight(down, red).equal(qvSkyLight(-down, red)));
    EXPECT_THAT(printed(*lights[11]),
                HasSubstr("  spread angle is 0.5 radians\n  exponent is 3\n}"));
}

TEST_F(Lights, ASetSharesOrCopiesTheLightsOfAnotherWithItsGaps) {
    qvLightSet sparse;
    sparse.set(2, qvAmbientLight(red));
    EXPECT_THAT(printed(sparse), Not(HasSubstr("light 0")));

    qvLightSet set(qvLIGHT_SET_DEFAULT);
    EXPECT_THAT(static_cast<qvObserverLight*>(set[2])->direction(),
                IsNear(giVector3(-0.70014, -0.70014, -0.14003), 1e-5));
    set.become(utCOPY, sparse);
    EXPECT_EQ(set.nelements(), 8);
    EXPECT_EQ(set[2], sparse[2]);

    set.become_deep(utCOPY, sparse).become_deep(utCOPY, set);
    EXPECT_NE(set[2], sparse[2]);
    EXPECT_TRUE(set.equal(sparse));
    set.set(0, qvAmbientLight(red));
    EXPECT_FALSE(set.equal(sparse) || sparse.equal(set));
}

TEST_F(Lights, TheTableOfSetsGrowsWithGapsAndClosesUpOnRemoval) {
    qvLightSetTable table;
    auto* set = new qvLightSet;
    table.set(2, set);
    table.set(2, set);
    table.remove(0);
    table.remove(2);
    EXPECT_THAT(errors.take(), ElementsAre(460));
    EXPECT_THAT((std::array{table[0], table[1], table[2]}), ElementsAre(nullptr, set, nullptr));
}

TEST_F(Lights, AStateMovesNumbersBetweenItsTwoLists) {
    const int flags[] = {1, 0, 1, 0};
    qvLightState state(4, flags);
    state.light_on(3);
    state.light_on(3);
    state.light_off(0);
    EXPECT_THAT(printed_tersely(state), testing::EndsWith("}\n2\n 2 3\n2\n 1 0\n}\n"));
    EXPECT_EQ(state.light_is_on(1), 3);
    EXPECT_EQ(state.light_is_on(2), -1);
    EXPECT_EQ(state.light_is_off(-1), -1);
    EXPECT_EQ(qvLightState(-1, flags, 2, flags).number_off(), 2);
    EXPECT_THAT(errors.take(), ElementsAre(700, 710, 490));

    const auto on = [](std::array<int, 2> lights) {
        return qvLightState(2, lights.data(), 0, nullptr);
    };
    EXPECT_TRUE(on({1, 2}).equal(on({2, 1})));
    EXPECT_FALSE(on({1, 1}).equal(on({1, 2})));
}

} // namespace
