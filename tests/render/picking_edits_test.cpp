// Picks of a network that is edited between them, in every way an application can edit one, find
// what the same network finds when it is picked without culling, and what a fresh copy of it
// finds: the boxes that a pick keeps from one pick to the next never hide an edit.

#include "render/picking_fixture.h"
#include "render/random_network.h"
#include "support/captured_output.h"

#include <qvs/element/control_elements.h>
#include <qvs/element/index_attributes.h>
#include <qvs/element/line.h>
#include <qvs/element/local_transform.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/render/pick_path.h>
#include <qvs/tblock/triangle_block.h>

#include <gmock/gmock.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace random_network;

/// A random network of structures that call each other, share structures and elements, and call
/// themselves, with the edits an application makes to one. A structure calls only those after it,
/// but for the last, which may call itself once, so that the network stays small enough to walk
/// while it still goes deeper than the renderer draws.
class RandomNetwork : public HeldNetwork {
public:
    RandomNetwork(unsigned seed, int count) : HeldNetwork(std::size_t(count)), the_random(seed) {
        for (int i = 0; i < count; ++i) {
            for (int n = number(1, 6); n > 0; --n)
                the_structures[i]->add_last(element(i));
        }
        for (int i = 1; i < count; ++i)
            the_structures[0]->add_last(new qvStructureCall(the_structures[i]));
    }

    /// One edit of one kind, chosen at random; says what it did.
    std::string edit() {
        const int index = number(0, last());
        qvClientStructure& s = *the_structures[index];
        const int n = s.nelements();
        switch (std::max(number(-4, 11), 0)) {
        case 0:
            s.position(number(-1, n));
            s.add(element(index));
            return "insert after the cursor";
        case 1:
            if (n == 0)
                return "nothing";
            s.position(number(0, n - 1));
            s.edit_mode(qvREPLACE);
            s.add(element(index));
            s.edit_mode(qvINSERT);
            return "replace under the cursor";
        case 2:
            if (n == 0)
                return "nothing";
            s.position(number(0, n - 1));
            s.remove();
            return "remove under the cursor";
        case 3:
            if (n == 0)
                return "nothing";
            s.remove_range(number(0, n - 1), number(0, n));
            return "remove a range";
        case 4:
            number(0, 1) ? s.add_first(element(index)) : s.add_last(element(index));
            return "add at an end";
        case 5: {
            // Through the pointer the application kept, or read back from the structure.
            if (auto* transform = find<qvLocalTransform>(qvLOCAL_TRANSFORM)) {
                transform->become(giXformTranslate, real(-40, 40), real(-40, 40), real(-20, 20));
                return "move a transform in place";
            }
            return "nothing";
        }
        case 6:
            if (auto* block = find<qvTriangleBlock>(qvTRIANGLE_BLOCK)) {
                giBoxArrPoint3& nodes = block->get_triangle_block().check_out<giNodeXYZ>();
                nodes.set(number(0, nodes.size() - 1), point());
                return "move a node of a block in place";
            }
            return "nothing";
        case 7: {
            const qvClientStructure& from = *the_structures[number(0, last())];
            if (from.nelements() == 0)
                return "nothing";
            qvGraphicalElement* shared = from.element(number(0, from.nelements() - 1));
            if (shared && shared->type() == qvSTRUCTURE_CALL)
                return "nothing";
            s.add_last(shared);
            return "share an element with another structure";
        }
        case 8: {
            const int which = number(0, 2);
            s.zone(which == 0   ? giBox3()
                   : which == 1 ? giBox3(-5000, -5000, -5000, 5000, 5000, 5000)
                                : giBox3(point(), point()));
            return "change the zone box";
        }
        case 9:
            s.vis_mask(unsigned(number(0, 3)));
            return "change the visibility mask";
        case 10: {
            if (index == last())
                return "nothing";
            qvClientStructure& from = *the_structures[number(index + 1, last())];
            s.copy_elements(qvSTRUCTURE_COPY_SHALLOW, &from, 0, number(1, 3));
            return "copy elements from another structure";
        }
        default:
            s.clear();
            return "clear";
        }
    }

    int number(int low, int high) { return the_random.number(low, high); }
    double real(double low, double high) { return the_random.real(low, high); }

private:
    giPoint3 point() { return the_random.point(); }
    qvTriangleBlock* block() { return the_random.block(); }
    qvLocalTransform* transform() { return the_random.transform(); }
    int last() const { return int(the_structures.size()) - 1; }
    qvStructureCall* call(int from) { return the_random.call(the_structures, from); }

    qvGraphicalElement* element(int owner) {
        const int kind = number(0, 17);
        if (kind < 6)
            return block();
        if (kind < 9)
            return transform();
        if (kind < 12)
            return call(owner);
        switch (kind) {
        case 12:
            return new qvLine(point(), point());
        case 13:
            return new qvPickID(number(1, 9));
        case 14:
            return nullptr;
        case 15:
            return new qvSurfColour(real(0, 1), 0.5, 0.5);
        case 16:
            return number(0, 1) ? static_cast<qvGraphicalElement*>(new qvLabel(7))
                                : new qvLockAttribute(qvLOCAL_TRANSFORM);
        default:
            return new qvUnlockAttribute(qvLOCAL_TRANSFORM);
        }
    }

    template <class Element>
    Element* find(qvGraphicalElementType type) {
        return the_random.find<Element>(the_structures, type);
    }

    Randomness the_random;
};

class PickingEdits : public PickingTest {
protected:
    PickingEdits() { renderer->everything_pickable(1); }

    /// Everything a caller sees of a `pick_all`, with each structure given as its index.
    std::string picked(const Network& network, const gsPickAperture& aperture, bool culling) {
        renderer->set_culling_mode(culling ? qvCULLING_DRAW_MODE_ENABLED
                                           : qvCULLING_DRAW_MODE_DISABLED);
        return random_network::picked(*renderer, network, aperture);
    }
};

int every_structure_visible(qvStructure*, unsigned) {
    return 1;
}

TEST_F(PickingEdits, FindTheSameAsWithoutCullingAndAsAFreshCopy) {
    // The reports of networks that call themselves deeper than the renderer draws.
    const CapturedOutput reports(std::cerr);
    constexpr unsigned seeds = 40;
    constexpr int rounds = 200;
    int hits = 0;
    for (unsigned seed = 1; seed <= seeds; ++seed) {
        RandomNetwork network(seed, 7);
        renderer->vis_filter(seed % 2 ? qvVIS_FILTER_NONE : qvVIS_FILTER_OR, 1);
        std::vector<std::string> edits;
        for (int round = 0; round < rounds; ++round) {
            edits.push_back(network.edit());
            const std::string last_edits = edits[std::max(0, round - 2)] + "; " +
                                           edits[std::max(0, round - 1)] + "; " + edits[round];
            const bool perspective = round % 3 == 0;
            camera->perspective(perspective ? 1 : 0);
            if (perspective)
                camera->proj_ref_point({0, 0, picking_network::eye});
            const gsDCPickAperture aperture(giPoint2(network.real(10, 190), network.real(10, 190)),
                                            network.real(4, 60));
            const std::string culled = picked(network.structures(), aperture, true);
            const FreshCopy fresh(network.structures());
            EXPECT_EQ(culled, picked(fresh.structures(), aperture, true))
                << "seed " << seed << ", round " << round << " after " << last_edits;
            if (!network.has_small_zones()) {
                EXPECT_EQ(culled, picked(network.structures(), aperture, false))
                    << "seed " << seed << ", round " << round << " after " << last_edits;
            }
            if (seed % 2) {
                // A callback that sees every structure keeps the walk from passing any call by
                // before it is followed.
                renderer->vis_filter(qvVIS_FILTER_CALLBACK, 0, every_structure_visible);
                EXPECT_EQ(culled, picked(network.structures(), aperture, true))
                    << "seed " << seed << ", round " << round << " after " << last_edits;
                renderer->vis_filter(qvVIS_FILTER_NONE, 1);
            }
            hits += culled.starts_with("status 0");
            if (HasFailure())
                return;
        }
    }
    // The apertures must find something often enough for the comparison to mean anything.
    EXPECT_GT(hits, int(seeds) * rounds / 8);
}

} // namespace

namespace {

int visibility_asked = 0;
int ask_visibility(qvStructure*, unsigned) {
    ++visibility_asked;
    return 1;
}
int peeked = 0;
int peek() {
    ++peeked;
    return 0;
}

/// An application's attribute that moves what follows it.
class Shift : public qvGraphicalAttribute {
public:
    qvGraphicalElementType type() const override {
        return qvGraphicalElementType(int(qvAPP_ELEMENT) + 7);
    }
    void draw(qvRenderer* renderer) const override { shift(renderer); }
    qvGraphicalElement* copy() const override { return new Shift; }
    qvGraphicalAttribute* default_value() const override { return new Shift; }
    void print(std::ostream& out) const override { out << "Shift\n"; }

    static void shift(qvRenderer* renderer) { random_network::shift_along_x(renderer, 50); }

private:
    int are_equal(const qvGraphicalAttribute&) const override { return 1; }
};

/// A library attribute whose class an application has made draw more.
class ShiftingColour : public qvSurfColour {
public:
    ShiftingColour() : qvSurfColour(gsColour(1, 0, 0)) {}
    void draw(qvRenderer* renderer) const override {
        qvSurfColour::draw(renderer);
        Shift::shift(renderer);
    }
};

/// A library control element whose class an application has made move what follows it.
template <class Base>
using Shifting = random_network::MovingAfter<Base, 50>;

TEST_F(PickingEdits, ElementsOfAnApplicationsOwnClassesAreNotPassedBy) {
    // The triangle lies left of the aperture until the element moves it under it.
    for (qvGraphicalElement* moving : std::initializer_list<qvGraphicalElement*>{
             new Shift, new ShiftingColour, new Shifting<qvLabel>(3),
             new Shifting<qvStringLabel>(4, "moves"),
             new Shifting<qvApplicationData>(qvAPPLICATION_OWNER_UNKNOWN, 0, 5),
             new Shifting<qvUnlockAttribute>(qvLINE_COLOUR)}) {
        const std::string kind = typeid(*moving).name();
        auto* part = new qvClientStructure;
        qvHandle<qvClientStructure> held_part(part);
        part->add_last(moving);
        part->add_last(new qvTriangleBlock(
            new giTriBlock({{10, 60, 0}, {20, 60, 0}, {10, 70, 0}}, {{0, 1, 2}}), 1));
        qvHandle<qvClientStructure> root(new qvClientStructure);
        root->add_last(new qvStructureCall(part));
        const Network network{root.get(), part};
        const gsDCPickAperture aperture = around(62, 62);
        const std::string walked = picked(network, aperture, false);
        EXPECT_THAT(walked, testing::StartsWith("status 0 more 1 count 1\n s0@0#0 s1@1#0 z"))
            << kind;
        EXPECT_EQ(picked(network, aperture, true), walked) << kind;
    }
}

TEST_F(PickingEdits, AnApplicationsCallbacksStillHearOfEveryStructure) {
    // Parts that the aperture misses, which culling alone would pass by.
    auto* part = new qvClientStructure;
    qvHandle<qvClientStructure> held_part(part);
    part->add_last(new qvTriangleBlock(
        new giTriBlock({{60, 60, 0}, {70, 60, 0}, {60, 70, 0}}, {{0, 1, 2}}), 1));
    qvHandle<qvClientStructure> root(new qvClientStructure);
    for (int k = 0; k < 10; ++k)
        root->add_last(new qvStructureCall(part));
    const gsDCPickAperture aperture(giPoint2(20, 20), 4.0);
    Network network{root.get(), part};

    const auto heard = [&](bool culling) {
        visibility_asked = peeked = 0;
        EXPECT_EQ(picked(network, aperture, culling), "status 1 more 1 count 0\n");
        return std::pair{visibility_asked, peeked};
    };
    renderer->vis_filter(qvVIS_FILTER_CALLBACK, 0, ask_visibility);
    EXPECT_EQ(heard(true), heard(false));
    EXPECT_EQ(heard(true).first, 10);
    renderer->vis_filter(qvVIS_FILTER_NONE, 0);
    qvRenderer::set_pick_peekCB(peek);
    renderer->enable_pick_peek();
    EXPECT_EQ(heard(true), heard(false));
    EXPECT_EQ(heard(true).second, 11);
    qvRenderer::set_pick_peekCB(nullptr);
}

} // namespace

namespace {

qvStructure* moved_when_asked = nullptr;
qvTriangleBlock* moved_block = nullptr;
/// Moves the block's triangle over the middle of the view when asked about that structure.
int move_when_asked(qvStructure* structure, unsigned) {
    if (structure == moved_when_asked) {
        giBoxArrPoint3& nodes = moved_block->get_triangle_block().check_out<giNodeXYZ>();
        nodes.set(0, {-10, -10, 0});
        nodes.set(1, {10, -10, 0});
        nodes.set(2, {-10, 10, 0});
    }
    return 1;
}

TEST_F(PickingEdits, SeeAnEditThatAnApplicationsCallbackMakesDuringThePick) {
    // One part, called first far to the left, where the aperture is not, and then in place.
    auto* part = new qvClientStructure;
    qvHandle<qvClientStructure> held_part(part);
    moved_block = new qvTriangleBlock(
        new giTriBlock({{60, 60, 0}, {70, 60, 0}, {60, 70, 0}}, {{0, 1, 2}}), 1);
    part->add_last(moved_block);
    qvHandle<qvClientStructure> far(new qvClientStructure), near(new qvClientStructure);
    far->add_last(new qvLocalTransform(giXform3(giXformTranslate, -200.0, 0.0, 0.0),
                                       qvXFORM_PRE_CONCATENATE));
    far->add_last(new qvStructureCall(part));
    near->add_last(new qvStructureCall(part));
    qvHandle<qvClientStructure> root(new qvClientStructure);
    root->add_last(new qvStructureCall(far.get()));
    root->add_last(new qvStructureCall(near.get()));
    Network network{root.get(), far.get(), near.get(), part};

    const auto pick = [&](bool culling) {
        giBoxArrPoint3& nodes = moved_block->get_triangle_block().check_out<giNodeXYZ>();
        nodes.set(0, {60, 60, 0});
        nodes.set(1, {70, 60, 0});
        nodes.set(2, {60, 70, 0});
        // Boxes kept from a pick that saw the part where it first was.
        picked(network, around(0, 0), culling);
        moved_when_asked = near.get();
        renderer->vis_filter(qvVIS_FILTER_CALLBACK, 0, move_when_asked);
        const std::string found = picked(network, around(0, 0), culling);
        renderer->vis_filter(qvVIS_FILTER_NONE, 0);
        moved_when_asked = nullptr;
        return found;
    };
    const std::string culled = pick(true);
    EXPECT_EQ(culled, pick(false));
    EXPECT_TRUE(culled.starts_with("status 0")) << culled;
}

} // namespace

namespace {

/// How often each callback was asked during a pick, and the block that they move over the middle
/// of the view when asked about the inner structure, or at the third peek.
struct Told {
    qvStructure* inner = nullptr;
    qvTriangleBlock* block = nullptr;
    int visibility = 0;
    int peeks = 0;

    void move_block() const {
        giBoxArrPoint3& nodes = block->get_triangle_block().check_out<giNodeXYZ>();
        nodes.set(0, {-10, -10, 0});
        nodes.set(1, {10, -10, 0});
        nodes.set(2, {-10, 10, 0});
    }
    void put_block_back() const {
        giBoxArrPoint3& nodes = block->get_triangle_block().check_out<giNodeXYZ>();
        nodes.set(0, {60, 60, 0});
        nodes.set(1, {70, 60, 0});
        nodes.set(2, {60, 70, 0});
    }
} told;

int tell_visibility(qvStructure* structure, unsigned) {
    ++told.visibility;
    if (structure == told.inner)
        told.move_block();
    return 1;
}

int tell_peek() {
    if (++told.peeks == 3)
        told.move_block();
    return 0;
}

TEST_F(PickingEdits, CallbacksAreToldOfEveryStructureBelowOneThatCullingWouldPassBy) {
    // The root calls the outer structure, which calls the inner one with the block: all of it
    // lies beside the aperture until a callback moves the block.
    qvHandle<qvClientStructure> root(new qvClientStructure), outer(new qvClientStructure),
        inner(new qvClientStructure);
    told.block = new qvTriangleBlock(new giTriBlock({{}, {}, {}}, {{0, 1, 2}}), 1);
    told.inner = inner.get();
    inner->add_last(told.block);
    outer->add_last(new qvStructureCall(inner.get()));
    root->add_last(new qvStructureCall(outer.get()));
    const Network network{root.get(), outer.get(), inner.get()};

    const auto pick = [&](bool culling) {
        told.put_block_back();
        told.visibility = told.peeks = 0;
        return picked(network, around(0, 0), culling);
    };
    renderer->vis_filter(qvVIS_FILTER_CALLBACK, 0, tell_visibility);
    const std::string walked = pick(false);
    EXPECT_EQ(told.visibility, 2);
    EXPECT_THAT(walked, testing::StartsWith("status 0 more 1 count 1\n s0@0#0 s1@0#0 s2@0#0 z"));
    EXPECT_EQ(pick(true), walked);
    EXPECT_EQ(told.visibility, 2);
    renderer->vis_filter(qvVIS_FILTER_NONE, 0);

    qvRenderer::set_pick_peekCB(tell_peek);
    renderer->enable_pick_peek();
    EXPECT_EQ(pick(false), walked);
    EXPECT_EQ(told.peeks, 3);
    EXPECT_EQ(pick(true), walked);
    EXPECT_EQ(told.peeks, 3);
    qvRenderer::set_pick_peekCB(nullptr);
    renderer->disable_pick_peek();
    told = {};
}

TEST_F(PickingEdits, PartsDrawnThroughAnInsetsCameraAreCulledAsThatCameraSeesThem) {
    // The second camera sees the same world through the top right quarter of the window.
    ASSERT_EQ(picking_network::add_inset(*renderer)->view_port_dc(), giBox2(100, 100, 200, 200));

    for (const bool zoned : {false, true}) {
        qvHandle<qvClientStructure> root(new qvClientStructure), part(new qvClientStructure);
        part->add_last(new qvTriangleBlock(
            new giTriBlock({{-10, -10, 0}, {10, -10, 0}, {-10, 10, 0}}, {{0, 1, 2}}), 1));
        if (zoned)
            part->zone(giBox3(-10, -10, 0, 10, 10, 0));
        root->add_last(new qvCameraIndex(1));
        root->add_last(new qvStructureCall(part.get()));
        const Network network{root.get(), part.get()};
        // Pixel (147.5, 147.5): world (-2.5, -2.5) in the inset, (47.5, 47.5) in the first camera.
        const gsDCPickAperture aperture(giPoint2(147.5, 147.5), 2.0);
        const std::string walked = picked(network, aperture, false);
        EXPECT_THAT(walked, testing::StartsWith("status 0 more 1 count 1\n s0@1#0 s1@0#0 z"))
            << zoned;
        EXPECT_EQ(picked(network, aperture, true), walked) << zoned;
        // Where the first camera would see the block, the inset sees nothing.
        EXPECT_EQ(picked(network, around(0, 0), true), "status 1 more 1 count 0\n") << zoned;
    }
}

} // namespace
