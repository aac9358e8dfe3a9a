// Picks of random networks that hold an application's own element classes, cameras that switch to
// an inset, zones, and callbacks that edit the network while it is picked, edited again between
// picks: with culling on they find what they find with culling off, and what a fresh renderer
// finds in a fresh copy of the network (paths, order and depths), through the software pick
// driver and through OpenGL's selection.

#include "render/picking_network.h"
#include "render/random_network.h"
#include "render/recording_driver.h"
#include "support/captured_output.h"
#include "support/gl_window.h"

#include <qvs/element/control_elements.h>
#include <qvs/element/index_attributes.h>
#include <qvs/element/line.h>
#include <qvs/element/local_transform.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/tblock/triangle_block.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using namespace picking_network;
using namespace random_network;

/// An application's own attribute that moves what follows it.
class AppShift : public qvGraphicalAttribute {
public:
    qvGraphicalElementType type() const override {
        return qvGraphicalElementType(int(qvAPP_ELEMENT) + 9);
    }
    void draw(qvRenderer* renderer) const override { shift_along_x(renderer, 35); }
    qvGraphicalElement* copy() const override { return new AppShift; }
    qvGraphicalAttribute* default_value() const override { return new AppShift; }
    void print(std::ostream& out) const override { out << "AppShift\n"; }

private:
    int are_equal(const qvGraphicalAttribute&) const override { return 1; }
};

/// A library element whose class an application has made move what follows it.
template <class Base>
using Moving = MovingAfter<Base, -30>;

/// What the callbacks edit and how often they were asked, for the network being picked.
struct Listening {
    const Network* network = nullptr;
    /// A transform of the network, held, which the callbacks move each time they are asked.
    qvLocalTransform* puppet = nullptr;
    int told = 0;

    void move_puppet() {
        ++told;
        puppet->become(giXformTranslate, double(told % 4) * 20 - 30, double(told % 3) * 15 - 15,
                       0.0);
    }
    void start(const Network& picked, qvLocalTransform* its_puppet) {
        network = &picked;
        puppet = its_puppet;
        told = 0;
        puppet->become(giXformTranslate, 0.0, 0.0, 0.0);
    }
} listening;

int index_of(const qvStructure* structure) {
    for (std::size_t i = 0; i < listening.network->size(); ++i) {
        if ((*listening.network)[i] == structure)
            return int(i);
    }
    return -1;
}

/// Hides now and then a structure, and moves the puppet.
int visible(qvStructure* structure, unsigned) {
    listening.move_puppet();
    return (index_of(structure) + listening.told) % 5 != 0;
}

int peek() {
    listening.move_puppet();
    return 0;
}

/// A random network: structure 0 calls all the others, each calls only those after it but for
/// the last, which may call itself. Its puppet is placed in one of them.
class Random : public HeldNetwork {
public:
    Random(unsigned seed, int count)
        : HeldNetwork(std::size_t(count)), the_random(seed),
          the_puppet(new qvLocalTransform(giXform3(giXformIdentity), qvXFORM_PRE_CONCATENATE)) {
        for (int i = 0; i < count; ++i) {
            for (int n = number(1, 6); n > 0; --n)
                the_structures[std::size_t(i)]->add_last(element(i));
        }
        the_structures[std::size_t(number(1, count - 1))]->add_first(the_puppet.get());
        for (int i = 1; i < count; ++i)
            the_structures[0]->add_last(new qvStructureCall(the_structures[std::size_t(i)]));
    }

    qvLocalTransform* puppet() const { return the_puppet.get(); }

    /// One edit between picks, through the structures or through elements kept from before.
    void edit() {
        const int index = number(0, last());
        qvClientStructure& s = *the_structures[std::size_t(index)];
        const int n = s.nelements();
        switch (number(0, 7)) {
        case 0:
            s.position(number(-1, n));
            s.add(element(index));
            break;
        case 1:
            if (n > 0) {
                s.position(number(0, n - 1));
                s.remove();
            }
            break;
        case 2:
            if (auto* transform = find<qvLocalTransform>(qvLOCAL_TRANSFORM))
                transform->become(giXformTranslate, real(-40, 40), real(-40, 40), real(-20, 20));
            break;
        case 3:
            if (auto* block = find<qvTriangleBlock>(qvTRIANGLE_BLOCK)) {
                giBoxArrPoint3& nodes = block->get_triangle_block().check_out<giNodeXYZ>();
                nodes.set(number(0, nodes.size() - 1), the_random.point());
            }
            break;
        case 4: {
            const int which = number(0, 2);
            s.zone(which == 0   ? giBox3()
                   : which == 1 ? giBox3(-5000, -5000, -5000, 5000, 5000, 5000)
                                : giBox3(the_random.point(), the_random.point()));
            break;
        }
        case 5:
            if (n > 0 && index > 0) {
                qvGraphicalElement* shared = s.element(number(0, n - 1));
                if (shared && shared->type() != qvSTRUCTURE_CALL)
                    the_structures[std::size_t(number(1, last()))]->add_last(shared);
            }
            break;
        case 6:
            s.add_last(element(index));
            break;
        default:
            if (index > 0)
                s.clear();
            break;
        }
    }

    int number(int low, int high) { return the_random.number(low, high); }
    double real(double low, double high) { return the_random.real(low, high); }

private:
    int last() const { return int(the_structures.size()) - 1; }

    template <class Element>
    Element* find(qvGraphicalElementType type) {
        return the_random.find<Element>(the_structures, type, the_puppet.get());
    }

    qvGraphicalElement* element(int owner) {
        switch (number(0, 19)) {
        case 0:
        case 1:
        case 2:
        case 3:
            return the_random.block();
        case 4:
        case 5:
            return the_random.transform();
        case 6:
        case 7:
        case 8:
            return the_random.call(the_structures, owner);
        case 9:
            return new qvLine(the_random.point(), the_random.point());
        case 10:
            return new qvPickID(number(1, 9));
        case 11:
        case 19:
            return new qvCameraIndex(number(0, 1));
        case 12:
            return new AppShift;
        case 13:
            return new Moving<qvSurfColour>(gsColour(1, 0, 0));
        case 14:
            return number(0, 1) ? static_cast<qvGraphicalElement*>(new Moving<qvLabel>(3))
                                : new Moving<qvStringLabel>(4, "moving");
        case 15:
            return new Moving<qvApplicationData>(qvAPPLICATION_OWNER_UNKNOWN, 1, 2);
        case 16:
            return new Moving<qvUnlockAttribute>(qvSURF_COLOUR);
        case 17:
            switch (number(0, 2)) {
            case 0:
                return new qvLabel(5);
            case 1:
                return new qvApplicationData(qvAPPLICATION_OWNER_UNKNOWN, 0, 9);
            default:
                return new qvUnlockAttribute(qvLOCAL_TRANSFORM);
            }
        default:
            return number(0, 1) ? new qvLockAttribute(qvLOCAL_TRANSFORM) : nullptr;
        }
    }

    Randomness the_random;
    qvHandle<qvLocalTransform> the_puppet;
};

/// A renderer as the test wants it: aimed, with the inset, everything pickable, and the
/// callbacks that the seed asks for.
void prepare(qvRenderer& renderer, bool perspective, unsigned seed) {
    auto* camera = new qvCamera(1, 0);
    aim(renderer, camera);
    if (perspective)
        PickingNetwork::in_perspective(*camera);
    // The inset sees in perspective when the main camera does not.
    qvCamera* inset = add_inset(renderer);
    if (!perspective)
        PickingNetwork::in_perspective(*inset);
    renderer.everything_pickable(1);
    if (seed % 4 == 1 || seed % 4 == 3)
        renderer.vis_filter(qvVIS_FILTER_CALLBACK, 0, visible);
    else
        renderer.vis_filter(qvVIS_FILTER_NONE, 0);
    if (seed % 4 >= 2)
        renderer.enable_pick_peek();
    else
        renderer.disable_pick_peek();
}

/// Everything a caller sees of a `pick_all`, and how often the callbacks were asked.
std::string picked(qvRenderer& renderer, const Network& network, qvLocalTransform* puppet,
                   const gsPickAperture& aperture, bool culling) {
    renderer.set_culling_mode(culling ? qvCULLING_DRAW_MODE_ENABLED : qvCULLING_DRAW_MODE_DISABLED);
    listening.start(network, puppet);
    const std::string found = random_network::picked(renderer, network, aperture);
    return "told " + std::to_string(listening.told) + "\n" + found;
}

/// How many networks to pick: more when the environment asks for a longer run.
unsigned networks(unsigned usual) {
    const char* asked = std::getenv("QVS_RANDOM_NETWORKS");
    return asked ? unsigned(std::strtoul(asked, nullptr, 10)) : usual;
}

/// Picks every network after each of a few edits, and compares the three ways of picking it.
/// `make` gives a new renderer.
void compare(const std::function<qvRenderer*()>& make, unsigned count, int rounds) {
    // The reports of networks that call themselves deeper than the renderer draws.
    const CapturedOutput reports(std::cerr);
    qvRenderer::set_pick_peekCB(peek);
    int hits = 0, compared = 0;
    for (unsigned seed = 1; seed <= count; ++seed) {
        Random network(seed, 6);
        for (int round = 0; round < rounds; ++round) {
            network.edit();
            const bool perspective = round % 3 == 2;
            const qvHandle<qvRenderer> renderer(make());
            prepare(*renderer, perspective, seed);
            const gsDCPickAperture aperture(giPoint2(network.real(10, 190), network.real(10, 190)),
                                            network.real(4, 50));
            // Twice, so that the second pick works from what the first kept.
            const Network& structures = network.structures();
            picked(*renderer, structures, network.puppet(), aperture, true);
            const std::string culled =
                picked(*renderer, structures, network.puppet(), aperture, true);
            const std::string where =
                "seed " + std::to_string(seed) + ", round " + std::to_string(round);
            {
                FreshCopy fresh(structures);
                auto* puppet = static_cast<qvLocalTransform*>(fresh.copy_of(network.puppet()));
                const qvHandle<qvRenderer> other(make());
                prepare(*other, perspective, seed);
                EXPECT_EQ(culled, picked(*other, fresh.structures(), puppet, aperture, true))
                    << where;
            }
            if (!network.has_small_zones()) {
                EXPECT_EQ(culled, picked(*renderer, structures, network.puppet(), aperture, false))
                    << where;
                ++compared;
            }
            hits += culled.find("status 0") != std::string::npos;
            if (testing::Test::HasFailure()) {
                qvRenderer::set_pick_peekCB(nullptr);
                return;
            }
        }
    }
    qvRenderer::set_pick_peekCB(nullptr);
    // The apertures must find something, and networks without small zones come up, often enough
    // for the comparisons to mean anything.
    EXPECT_GT(hits, int(count) * rounds / 8);
    EXPECT_GT(compared, int(count) * rounds / 4);
}

class PickingCullRandom : public RendererTest {};

TEST_F(PickingCullRandom, FindsWhatAFreshRendererAndNoCullingFindInSoftware) {
    compare([this] { return new qvRenderer(window, qvTEST_DRIVER); }, networks(300), 8);
}

class PickingCullRandomGL : public OpenLibrary {
protected:
    OffScreenWindow window{2 * int(half) + 1, 2 * int(half) + 1};
};

TEST_F(PickingCullRandomGL, FindsWhatAFreshRendererAndNoCullingFindThroughOpenGL) {
    ASSERT_TRUE(window.ok());
    compare([this] { return new qvRenderer(window, qvGL_DRIVER); }, networks(300), 8);
}

} // namespace
