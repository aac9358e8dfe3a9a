/*
 * Compares reflectance maps with lighting formulas worked out separately here, and checks how a
 * handler lends those maps. A map is a square grid of light values indexed by the x and y of a
 * normal in view coordinates: set() fills it from a light set and value() looks a normal up in it.
 * The helpers give the expected values by summing over the directional lights of the same set. The
 * handler tests are written once against a small adapter and run for both the diffuse and the
 * specular kind. They count references closely, since a loan adds one that giving the map back
 * removes.
 */
#include <qvs/element/reflection_attributes.h>
#include <qvs/render/camera.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/shading/reflectance_map_handler.h>

#include "support/geometry.h"
#include "support/open_library.h"
#include "support/printed.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

using ReflectanceMaps = OpenLibrary;

// White and grey have equal channels, so lights of these colours leave a map with one channel; red
// and orange have unequal ones and bring it to three.
constexpr gsColour white(1, 1, 1), grey(0.5, 0.5, 0.5), red(1, 0, 0), orange(0.9, 0.4, 0.1);

/// A set of lights that are already in view coordinates.
qvLightSet* view_lights(std::initializer_list<qvLight*> lights) {
    // The set starts with no references. A caller that reads it again must put it in a handle,
    // while one that passes it straight to a map leaves the map as its holder.
    auto* set = new qvLightSet;
    for (qvLight* light : lights)
        set->add(light);
    return set;
}

/// The lights of a set, with the directional ones as (colour, direction) pairs.
struct Directional {
    gsColour colour;
    giVector3 direction;
};
std::vector<Directional> directional_lights(const qvLightSet& set) {
    std::vector<Directional> lights;
    for (int i = 0; i < set.nelements(); ++i) {
        // Empty slots and ambient lights are skipped, and the type check is what makes the
        // downcast below valid.
        if (set[i] && set[i]->type() == qvDIRECTIONAL_LIGHT)
            lights.push_back(
                {set[i]->colour(), static_cast<qvDirectionalLight*>(set[i])->direction()});
    }
    return lights;
}

/// Lambert's law for light travelling along each direction, channel k of the colours.
double diffuse(const std::vector<Directional>& lights, const giVector3& n, int k) {
    double sum = 0;
    for (const Directional& light : lights) {
        const double c = k == 0   ? light.colour.red()
                         : k == 1 ? light.colour.green()
                                  : light.colour.blue();
        // The direction is the one the light travels in, so it is negated: (0, 0, -1) on the
        // normal (0, 0, 1) gives 1. Surfaces turned away would give a negative product, which the
        // maximum cuts to 0.
        sum += c * std::max(0.0, -dot(light.direction, n));
    }
    return sum;
}

/// Blinn's highlight for a viewer along +z, with the integer part of the concentration.
double specular(const std::vector<Directional>& lights, const giVector3& n, double concentration,
                int k) {
    double sum = 0;
    for (const Directional& light : lights) {
        const double c = k == 0   ? light.colour.red()
                         : k == 1 ? light.colour.green()
                                  : light.colour.blue();
        // The viewer's direction minus the travel direction adds up the directions to the viewer
        // and to the light. For light along (0, 0, -1) that is (0, 0, 2), so half is (0, 0, 1).
        const giVector3 half = (giVector3(0, 0, 1) - light.direction).unit();
        const double s = dot(n, half);
        // Zero, negative and NaN products fail this test and add nothing. Without it, a negative s
        // raised to an even power would count as a highlight.
        if (s > 1e-5)
            sum += c * std::pow(s, std::trunc(concentration));
    }
    return sum;
}

/// The unit normal of cell (i, j) of a map of size 129.
giVector3 cell_normal(int i, int j) {
    // Cell 64 is the centre, so (96, 32) gives x = 0.5, y = -0.5 and z = sqrt(0.5), about 0.707.
    // The cell must lie within the unit disc, because beyond it the root is NaN.
    const double x = (i - 64) / 64.0, y = (j - 64) / 64.0;
    return {x, y, std::sqrt(1 - x * x - y * y)};
}

/// What `print` writes at a depth.
template <class Printable>
std::string printed_at(const Printable& object, int depth) {
    std::ostringstream out;
    object.print(out, depth);
    return out.str();
}

// The other terms stay fixed, so maps differ by concentration alone. The expected highlights leave
// out the specular coefficient of 0.5, because the map holds the light's part and not the
// material's.
qvReflectionAttributes with_concentration(double concentration) {
    return {1, 0.5, 0, 0.5, concentration, white, {}};
}

TEST_F(ReflectanceMaps, HaveAnOddSizeAndAGridNormalForEachCell) {
    // An even size is raised by one, 128 to 129 and 4 to 5, which gives the grid a middle cell at
    // half() for the normal (0, 0, 1).
    const qvDiffReflectanceMap even(128), odd(129);
    EXPECT_EQ(even.size(), 129);
    EXPECT_EQ(even.half(), 64);
    EXPECT_EQ(odd.size(), 129);
    EXPECT_EQ(qvSpecReflectanceMap(4).size(), 5);

    giVector3 n;
    EXPECT_TRUE(odd.make_normal(96, 32, n));
    EXPECT_THAT(n, IsNear(cell_normal(96, 32)));
    // Cell (128, 128) stands for x = y = 1, whose squares add up to 2, outside the disc. The
    // answer is false, yet n is still written, with z at 0 and without scaling to unit length.
    EXPECT_FALSE(odd.make_normal(128, 128, n));
    EXPECT_THAT(n, IsNear(giVector3(1, 1, 0)));
    int i, j;
    // x gives 64 + 0.5 * 64 = 96 exactly. y gives 64 - 63.936 = 0.064, for which cell 1 is
    // expected although 0 is nearer.
    odd.convert_normal({0.5, -0.999, 0}, &i, &j);
    EXPECT_EQ(i, 96);
    EXPECT_EQ(j, 1);
}

TEST_F(ReflectanceMaps, HoldTheDiffuseLightOfEachNormalAndTheSummedAmbient) {
    qvDiffReflectanceMap map(129);
    const qvHandle<qvLightSet> lights = view_lights(
        {new qvAmbientLight(grey), new qvAmbientLight({0.2, 0.2, 0.2}),
         new qvDirectionalLight(white, {0, 0, -1}), new qvDirectionalLight(grey, {-1, 0.5, -1})});
    map.set(lights.get());
    EXPECT_EQ(map.channels(), 1);
    // 0.5 + 0.2 from the two ambient lights. The sum is kept apart from the grid, whose values are
    // compared with the directional lights alone.
    EXPECT_DOUBLE_EQ(map.ambient(0), 0.7);
    EXPECT_DOUBLE_EQ(map.ambient(2), 0.7);
    const auto expected = directional_lights(*lights);
    for (const auto& [i, j] : {std::pair{64, 64}, {100, 64}, {20, 90}, {64, 127}, {10, 40}})
        EXPECT_NEAR(map.value(cell_normal(i, j), 0), diffuse(expected, cell_normal(i, j), 0), 1e-6)
            << i << ", " << j;
    // Between the cells the look-up stays near the formula.
    for (const giVector3 n :
         {giVector3(0.3, 0.2, 0), giVector3(-0.55, 0.61, 0), giVector3(0.01, -0.8, 0)}) {
        // z brings the length to 1: for (0.3, 0.2) it is sqrt(0.87). That x falls at 64 + 19.2 =
        // 83.2, between two columns, so the check below allows a larger error than the one made at
        // exact cells.
        const giVector3 unit(n.x, n.y, std::sqrt(1 - n.length_squared()));
        EXPECT_NEAR(map.value(unit, 0), diffuse(expected, unit, 0), 2e-3) << unit;
    }
}

TEST_F(ReflectanceMaps, KeepTheRimsNormalJustOutsideTheDiscAndNothingFurtherOut) {
    qvDiffReflectanceMap map(129);
    // Shines toward -x, so it lights the surfaces that face +x.
    map.set(view_lights({new qvDirectionalLight(white, {-1, 0, 0})}));
    giVector3 n;
    ASSERT_FALSE(map.make_normal(128, 66, n));
    // The cell has a squared length of about 1.001, just off the disc, but holds the light for its
    // normal scaled to unit length, about 0.9995. With 0 there instead, look-ups beside the rim
    // would be pulled toward darkness.
    EXPECT_NEAR(map.value({1, 2 / 64.0, 0}, 0), 1 / std::hypot(1, 2 / 64.0), 1e-6);
    EXPECT_EQ(map.value({1, 20 / 64.0, 0}, 0), 0.0f);

    qvDiffReflectanceMap head_on(129);
    head_on.set(view_lights({new qvDirectionalLight(grey, {0, 0, -1})}));
    EXPECT_EQ(head_on.value({0, 0, 1}, 0), 0.5f);
    EXPECT_EQ(head_on.value({-1, -1, 0}, 0), 0.0f);
}

TEST_F(ReflectanceMaps, ReadTheEdgeOfTheGridForNormalsOnOrOffTheRim) {
    qvDiffReflectanceMap map(129);
    map.set(view_lights({new qvDirectionalLight(white, {0, -1, 0})}));
    EXPECT_NEAR(map.value({-1e-9, 1, 0}, 0), 1.0, 1e-6);
    // y = 1.5 would be row 64 + 96 = 160. The look-up stops at the last row, 128, whose normal (0,
    // 1, 0) faces the light squarely.
    EXPECT_NEAR(map.value({0, 1.5, 0}, 0), 1.0, 1e-6);
    EXPECT_EQ(map.value({3, -2, 0}, 0), 0.0f);
    EXPECT_EQ(map.value({0, 0, 1e-6}, 0), 0.0f);
    EXPECT_EQ(map.value({0, 1, 0}, 1), 0.0f) << "a grey map has no green grid";
    // NaN has no integer value and so cannot select a cell; the expected answer is 0.
    EXPECT_EQ(map.value({NAN, 0, 1}, 0), 0.0f);
}

TEST_F(ReflectanceMaps, TurnToThreeChannelsForColouredLightAndKeepTheGrids) {
    qvDiffReflectanceMap map(129);
    const qvHandle<qvLightSet> coloured = view_lights(
        {new qvDirectionalLight(orange, {0.2, 0, -1}), new qvDirectionalLight(red, {0, 1, -1})});
    map.set(coloured.get());
    EXPECT_EQ(map.channels(), 3);
    const auto expected = directional_lights(*coloured);
    for (int k = 0; k < 3; ++k) {
        for (const auto& [i, j] : {std::pair{64, 64}, {70, 30}, {110, 80}})
            EXPECT_NEAR(map.value(cell_normal(i, j), k), diffuse(expected, cell_normal(i, j), k),
                        1e-6)
                << k << ": " << i << ", " << j;
    }
    // White light takes the same map back to one channel, and channel 0 must hold the new light
    // with nothing left over from the orange and red.
    map.set(view_lights({new qvDirectionalLight(white, {0, 0, -1})}));
    EXPECT_EQ(map.channels(), 1);
    EXPECT_EQ(map.value({0, 0, 1}, 0), 1.0f);
}

TEST_F(ReflectanceMaps, HoldTheHighlightOfEachNormalForOneConcentration) {
    qvSpecReflectanceMap map(129);
    // Two of these lights are there to add nothing: the ambient one has no direction, and for the
    // one travelling along +z the directions to viewer and light cancel out, which leaves no half
    // vector.
    const qvHandle<qvLightSet> lights =
        view_lights({new qvAmbientLight(white), new qvDirectionalLight(white, {0, 0, -1}),
                     new qvDirectionalLight(orange, {-0.5, -0.3, -1}),
                     new qvDirectionalLight(white, {0, 0, 1})});
    map.set(lights.get(), with_concentration(10.7));
    // The concentration is reported as given, though the values are made with the power 10.
    EXPECT_EQ(map.specular_concentration(), 10.7);
    ASSERT_EQ(map.channels(), 3);
    const auto expected = directional_lights(*lights);
    for (int k = 0; k < 3; ++k) {
        for (const auto& [i, j] : {std::pair{64, 64}, {90, 75}, {40, 50}, {64, 2}})
            EXPECT_NEAR(map.value(cell_normal(i, j), k),
                        specular(expected, cell_normal(i, j), 10.7, k), 1e-6)
                << k << ": " << i << ", " << j;
    }
}

TEST_F(ReflectanceMaps, AreUseableOnlyForEqualLightsAndConcentrations) {
    const qvHandle<qvLightSet> lights =
        view_lights({new qvAmbientLight(grey), new qvDirectionalLight(white, {0, 0, -1})});
    qvSpecReflectanceMap map(33);
    EXPECT_FALSE(map.useable(*lights, with_concentration(100)));
    map.set(lights.get(), with_concentration(100));

    qvLightSet same;
    same.become_deep(utCOPY, *lights);
    // Concentrations are compared with a tolerance: a difference of 0.000001 passes and one of 0.1
    // does not.
    EXPECT_TRUE(map.useable(same, with_concentration(100.000001)));
    EXPECT_FALSE(map.useable(same, with_concentration(100.1)));
    same[1]->colour(orange);
    EXPECT_FALSE(map.useable(same, with_concentration(100)));
    same.set(1, qvDirectionalLight(white, {0, 0.1, -1}));
    EXPECT_FALSE(map.useable(same, with_concentration(100)));
    // Light 1 first goes back to its original value, so the added ambient light is the one
    // remaining difference.
    same.set(1, qvDirectionalLight(white, {0, 0, -1}));
    same.add(new qvAmbientLight(grey));
    EXPECT_FALSE(map.useable(same, with_concentration(100)));

    // Given again the lights that only it holds, the map takes them before it lets them go.
    qvLightSet* only_held = view_lights({new qvDirectionalLight(grey, {0, 0, -1})});
    map.set(only_held, with_concentration(100));
    map.set(only_held, with_concentration(100));
    // One reference and not two, so the second set() gave up what the first had taken.
    EXPECT_EQ(only_held->reference_count(), 1);
    EXPECT_EQ(map.value({0, 0, 1}, 0), 0.5f);
}

TEST_F(ReflectanceMaps, ConvertTheLightsThatAreOnToDirectionalLightsInViewCoordinates) {
    qvCamera camera;
    const giVector3 toward_viewer(1, 2, 0.5), up(0, 0, 1);
    camera.orientation({5, -6, 7}, toward_viewer, up);
    // The view axes, built by hand: z toward the viewer, y up, x to the right.
    const giVector3 z = toward_viewer.unit(), y = (up - z * dot(up, z)).unit(), x = cross(y, z);
    // Directions take the rotation alone, so the camera's point (5, -6, 7) plays no part.
    const auto to_view = [&](const giVector3& v) {
        return giVector3(dot(v, x), dot(v, y), dot(v, z)).unit();
    };

    qvLightSet lights;
    lights.add(new qvAmbientLight(grey));                             // 0
    // A point light turns into light from its position toward the origin, here along (0, 0, -1).
    lights.add(new qvPointLight(red, {0, 0, 10}));                    // 1
    // At the origin there is no such direction, so this light drops out.
    lights.add(new qvPointLight(red, giORIGIN));                      // 2
    lights.add(new qvDirectionalLight(orange, {1, -1, 0}));           // 3
    lights.add(new qvSpotLight(white, {3, 3, 3}, {0, 1, 0}, 0.3, 5)); // 4
    lights.add(new qvObserverLight(grey, {0, 0, -1}));                // 5
    lights.add(new qvSkyLight({0, 1, 0}, white));                     // 6
    lights.add(new qvEnvLight(white));                                // 7
    lights.add(new qvDirectionalLight(white, {0, 0, 1}));             // 8, off
    // The result follows this order. Lights 7, 6 and 2 are left out, so 5, 4, 3, 1 and 0 become
    // entries 0 to 4. The number 12 lies past the end of the set and is passed over.
    const int on[] = {7, 6, 5, 4, 3, 2, 1, 0, 12};
    const qvLightState state(9, on, 0, nullptr);

    const qvHandle<qvLightSet> converted = qvReflectanceMap::convert_lights(camera, lights, state);
    EXPECT_EQ(converted->reference_count(), 1);
    ASSERT_EQ(converted->nelements(), 5);
    const auto direction = [&](int i) {
        EXPECT_EQ((*converted)[i]->type(), qvDIRECTIONAL_LIGHT) << i;
        return static_cast<qvDirectionalLight*>((*converted)[i])->direction();
    };
    EXPECT_THAT(direction(0), IsNear(giVector3(0, 0, -1)));
    EXPECT_THAT(direction(1), IsNear(to_view({0, 1, 0})));
    EXPECT_THAT(direction(2), IsNear(to_view({1, -1, 0})));
    EXPECT_THAT(direction(3), IsNear(to_view({0, 0, -1})));
    EXPECT_TRUE((*converted)[0]->colour().equal(grey, 1e-12));
    EXPECT_TRUE((*converted)[1]->colour().equal(white, 1e-12));
    EXPECT_TRUE((*converted)[3]->colour().equal(red, 1e-12));
    EXPECT_EQ((*converted)[4]->type(), qvAMBIENT_LIGHT);
    EXPECT_NE((*converted)[4], lights[0]);
    EXPECT_TRUE((*converted)[4]->equal(*lights[0]));
}

/// What the tests of the handler need to know of one kind of map.
struct DiffuseShelf {
    using Map = qvDiffReflectanceMap;
    static constexpr int full = 2230, not_found = 2240, still_booked = 2210;
    // With a null error, a failure shows up in the fixture's error list; with a pointer its number
    // is written there, and success writes 0.
    static Map* get(qvReflectanceMapHandler& handler, qvLightSet* lights, int* error = nullptr) {
        return handler.get_diff_map(lights, error);
    }
    static void give_back(qvReflectanceMapHandler& handler, Map* map, int* error = nullptr) {
        handler.return_diff_map(map, error);
    }
    static int count(const qvReflectanceMapHandler& handler) { return handler.num_diff_maps(); }
};

// Has the same static members as the diffuse shelf, so a typed test can use either. The
// concentration is fixed at 20, which leaves the lights alone to decide whether a map matches.
struct SpecularShelf {
    using Map = qvSpecReflectanceMap;
    static constexpr int full = 2250, not_found = 2260, still_booked = 2220;
    static Map* get(qvReflectanceMapHandler& handler, qvLightSet* lights, int* error = nullptr) {
        return handler.get_spec_map(lights, with_concentration(20), error);
    }
    static void give_back(qvReflectanceMapHandler& handler, Map* map, int* error = nullptr) {
        handler.return_spec_map(map, error);
    }
    static int count(const qvReflectanceMapHandler& handler) { return handler.num_spec_maps(); }
};

template <class Shelf>
class ReflectanceMapHandler : public OpenLibrary {
protected:
    using Map = typename Shelf::Map;

    /// Sets of one directional light each, told apart by its direction.
    qvLightSet* lights(int n) {
        // Each call makes a new set, so lights(1) twice gives two equal sets at different
        // addresses. The handles keep them alive until the fixture ends, and a growing vector
        // moves handles, not sets, so returned pointers stay valid.
        return the_sets.emplace_back(view_lights({new qvDirectionalLight(white, {0.1 * n, 0, -1})}))
            .get();
    }

    qvReflectanceMapHandler handler{4, 4, 17};

private:
    std::vector<qvHandle<qvLightSet>> the_sets;
};

using Shelves = testing::Types<DiffuseShelf, SpecularShelf>;
TYPED_TEST_SUITE(ReflectanceMapHandler, Shelves);

TYPED_TEST(ReflectanceMapHandler, LendsTheMapOfEqualLightsAgainWithoutRemakingIt) {
    using Shelf = TypeParam;
    auto* first = Shelf::get(this->handler, this->lights(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), 17);
    qvLightSet same;
    same.become_deep(utCOPY, *this->lights(1));
    EXPECT_EQ(Shelf::get(this->handler, &same), first);
    // One reference for the handler and one for each of the two loans.
    EXPECT_EQ(first->reference_count(), 3);
    auto* second = Shelf::get(this->handler, this->lights(2));
    EXPECT_NE(second, first);
    EXPECT_EQ(Shelf::count(this->handler), 2);
    EXPECT_EQ(TestFixture::Map::ic_count(), 2);

    Shelf::give_back(this->handler, first);
    Shelf::give_back(this->handler, first);
    EXPECT_EQ(first->reference_count(), 1);
    this->handler.clear();
    EXPECT_EQ(Shelf::count(this->handler), 1) << "the booked map stays";
    EXPECT_EQ(TestFixture::Map::ic_count(), 1);
    Shelf::give_back(this->handler, second);
}

TYPED_TEST(ReflectanceMapHandler, MakesRoomByReplacingTheFirstMapThatIsNotBookedOut) {
    using Shelf = TypeParam;
    std::vector<typename TestFixture::Map*> booked;
    for (int n = 0; n < 4; ++n)
        booked.push_back(Shelf::get(this->handler, this->lights(n)));
    EXPECT_EQ(Shelf::get(this->handler, this->lights(4)), nullptr);
    EXPECT_THAT(this->errors.take(), ElementsAre(Shelf::full));
    int error = -1;
    EXPECT_EQ(Shelf::get(this->handler, this->lights(4), &error), nullptr);
    EXPECT_EQ(error, Shelf::full);

    // Map 2 comes back before map 1, but the search goes by position, so map 1 is replaced and map
    // 2 stays free.
    Shelf::give_back(this->handler, booked[2], &error);
    Shelf::give_back(this->handler, booked[1]);
    EXPECT_EQ(error, 0);
    auto* made = Shelf::get(this->handler, this->lights(4), &error);
    EXPECT_EQ(error, 0);
    // The base version is named outright because the specular class has its own useable, which
    // also takes a material and hides this one.
    EXPECT_TRUE(made->qvReflectanceMap::useable(*this->lights(4)));
    EXPECT_EQ(TestFixture::Map::ic_count(), 4);
    EXPECT_THAT(printed(this->handler),
                HasSubstr("Map 0 booked out\nMap 1 booked out\nMap 2 not booked out\nMap 3 "
                          "booked out\n"));
    for (auto* map : {booked[0], booked[3], made})
        Shelf::give_back(this->handler, map);
}

TYPED_TEST(ReflectanceMapHandler, RefusesMapsItDoesNotLendAndKeepsThoseNotBookedOut) {
    using Shelf = TypeParam;
    typename TestFixture::Map stranger(17);
    Shelf::give_back(this->handler, &stranger);
    auto* map = Shelf::get(this->handler, this->lights(0));
    Shelf::give_back(this->handler, map);
    Shelf::give_back(this->handler, map);
    // The stranger gives the first error. The first return of map is accepted; the second finds it
    // no longer booked out and gives 110.
    EXPECT_THAT(this->errors.take(), ElementsAre(Shelf::not_found, 110));
    int error = 0;
    Shelf::give_back(this->handler, &stranger, &error);
    EXPECT_EQ(error, Shelf::not_found);
    EXPECT_EQ(map->reference_count(), 1);
    EXPECT_EQ(Shelf::get(this->handler, this->lights(0)), map);
    Shelf::give_back(this->handler, map);
}

TYPED_TEST(ReflectanceMapHandler, LeavesMapsStillBookedOutToTheirBorrowersWhenDestroyed) {
    using Shelf = TypeParam;
    auto* handler = new qvReflectanceMapHandler(4, 4, 9);
    auto* first = Shelf::get(*handler, this->lights(0));
    auto* second = Shelf::get(*handler, this->lights(1));
    // Lent and given back at once, so the handler is its sole holder and destroys it along with
    // itself.
    Shelf::give_back(*handler, Shelf::get(*handler, this->lights(2)));
    delete handler;
    EXPECT_THAT(this->errors.take(), ElementsAre(Shelf::still_booked));
    EXPECT_EQ(TestFixture::Map::ic_count(), 2);
    EXPECT_EQ(second->reference_count(), 1);
    // No handler is left to return to, so each borrower drops the last reference itself, which
    // frees the map.
    first->unreference();
    second->unreference();
}

TEST_F(ReflectanceMaps, ThatTheSystemLendsAreOfThePresetSizeAndNumber) {
    qvReflectanceMapHandler* handler = qvS::reflectance_map_handler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->reference_count(), 1);
    EXPECT_EQ(std::tuple(handler->max_diffuse(), handler->max_specular(), handler->size()),
              std::tuple(4, 4, 129));
    const qvHandle<qvLightSet> lights = view_lights({new qvAmbientLight(grey)});
    qvDiffReflectanceMap* map = handler->get_diff_map(lights.get());
    EXPECT_EQ(map->size(), 129);
    std::ostringstream out;
    qvS::print(out, 1);
    EXPECT_THAT(out.str(), HasSubstr("qvReflectanceMapHandler {\n  total of 1  diffuse "
                                     "reflectance maps\nMap 0 booked out\nqvDiffReflectanceMap {\n"
                                     "Total ambient light is <0.5,0.5,0.5>\nqvReflectanceMap {\n"
                                     "Converted lights are qvLightSet {\n"));
    handler->return_diff_map(map);
}

TEST_F(ReflectanceMaps, DumpEveryCellWithItsNormalOnRequest) {
    qvSpecReflectanceMap map(3);
    EXPECT_EQ(printed_at(map, 0), "qvSpecReflectanceMap {\n  specular concentration is 0\n"
                                  "qvReflectanceMap {\nConverted lights are NULL\n"
                                  "Total of 0 reflectance maps\nMap size is 3\n}\n}\n");
    // Here half is (0, 0, 1). Cell (0, 1) has the normal (-1, 0, 0) and so the product 0, the
    // corner (0, 0) lies off the disc, and the centre (1, 1) gives 1 to the power 1.
    map.set(view_lights({new qvDirectionalLight(white, {0, 0, -1})}), with_concentration(1));
    EXPECT_THAT(printed_at(map, 1),
                HasSubstr("Map size/2 is 1\nActual reflection map has "
                          "values: \n< 0 , 0 > of 0\n< 0 , 1 > of 0\n< 0 , 2 > of 0\n"
                          "< 1 , 0 > of 0\n< 1 , 1 > of 1\n"));
    EXPECT_THAT(printed_at(map, 2), HasSubstr("< 1 , 1 > = normal " + printed(giVector3(0, 0, 1)) +
                                              " of 1\n< 1 , 2 > = normal "));
    // Coloured light fills three channels, and a cell then prints as a bracketed triple.
    map.set(view_lights({new qvDirectionalLight(red, {0, 0, -1})}), with_concentration(1));
    EXPECT_THAT(printed_at(map, 1), HasSubstr("< 1 , 1 > of < 1 , 0 , 0 >\n"));
}

} // namespace
