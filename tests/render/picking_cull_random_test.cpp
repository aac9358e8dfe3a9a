// Picks of random networks that hold an application's own element classes, cameras that switch to
// an inset, zones, and callbacks that edit the network while it is picked, edited again between
// picks: with culling on they find what they find with culling off, and what a fresh renderer
// finds in a fresh copy of the network (paths, order and depths), through the software pick
// driver and through OpenGL's selection.

#include "render/picking_network.h"
#include "render/recording_driver.h"
#include "support/captured_output.h"
#include "support/gl_window.h"

#include <qvs/element/control_elements.h>
#include <qvs/element/index_attributes.h>
#include <qvs/element/line.h>
#include <qvs/element/local_transform.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/render/pick_path.h>
#include <qvs/tblock/triangle_block.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace picking_network;
using Network = std::vector<qvClientStructure*>;

/// Moves what follows by `dx` along x, as an application's element would.
void shift(qvRenderer* renderer, double dx) {
    qvLocalTransform(giXform3(giXformTranslate, dx, 0, 0), qvXFORM_PRE_CONCATENATE).draw(renderer);
}

/// An application's own attribute that moves what follows it.
class AppShift : public qvGraphicalAttribute {
public:
    qvGraphicalElementType type() const override {
        return qvGraphicalElementType(int(qvAPP_ELEMENT) + 9);
    }
    void draw(qvRenderer* renderer) const override { shift(renderer, 35); }
    qvGraphicalElement* copy() const override { return new AppShift; }
    qvGraphicalAttribute* default_value() const override { return new AppShift; }
    void print(std::ostream& out) const override { out << "AppShift\n"; }

private:
    int are_equal(const qvGraphicalAttribute&) const override { return 1; }
};

/// A library element whose class an application has made move what follows it.
template <class Base>
class Moving : public Base {
public:
    using Base::Base;
    void draw(qvRenderer* renderer) const override {
        Base::draw(renderer);
        shift(renderer, -30);
    }
    qvGraphicalElement* copy() const override { return new Moving(*this); }
};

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

/// Structures held until the end, each emptied first, since calls in a circle would keep each
/// other alive.
class Held {
public:
    explicit Held(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            structures.push_back(new qvClientStructure);
            the_held.emplace_back(structures.back());
        }
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        for (qvClientStructure* structure : structures)
            structure->clear();
    }

    Network structures;
    qvHandle<qvLocalTransform> puppet;

private:
    std::vector<qvHandle<qvClientStructure>> the_held;
};

/// A random network: structure 0 calls all the others, each calls only those after it but for
/// the last, which may call itself. Its puppet is placed in one of them.
class Random : public Held {
public:
    Random(unsigned seed, int count) : Held(std::size_t(count)), the_random(seed) {
        puppet = qvHandle<qvLocalTransform>(
            new qvLocalTransform(giXform3(giXformIdentity), qvXFORM_PRE_CONCATENATE));
        for (int i = 0; i < count; ++i) {
            for (int n = number(1, 6); n > 0; --n)
                structures[i]->add_last(element(i));
        }
        structures[std::size_t(number(1, count - 1))]->add_first(puppet.get());
        for (int i = 1; i < count; ++i)
            structures[0]->add_last(new qvStructureCall(structures[i]));
    }

    bool has_small_zones() const {
        for (const qvClientStructure* structure : structures) {
            if (!structure->zone().empty() && structure->zone().width() < 1000)
                return true;
        }
        return false;
    }

    /// One edit between picks, through the structures or through elements kept from before.
    void edit() {
        const int index = number(0, last());
        qvClientStructure& s = *structures[std::size_t(index)];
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
                nodes.set(number(0, nodes.size() - 1), point());
            }
            break;
        case 4: {
            const int which = number(0, 2);
            s.zone(which == 0   ? giBox3()
                   : which == 1 ? giBox3(-5000, -5000, -5000, 5000, 5000, 5000)
                                : giBox3(point(), point()));
            break;
        }
        case 5:
            if (n > 0 && index > 0) {
                qvGraphicalElement* shared = s.element(number(0, n - 1));
                if (shared && shared->type() != qvSTRUCTURE_CALL)
                    structures[std::size_t(number(1, last()))]->add_last(shared);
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

    int number(int low, int high) { return std::uniform_int_distribution(low, high)(the_random); }
    double real(double low, double high) {
        return std::uniform_real_distribution(low, high)(the_random);
    }

private:
    int last() const { return int(structures.size()) - 1; }
    giPoint3 point() { return {real(-95, 95), real(-95, 95), real(-60, 60)}; }

    qvTriangleBlock* block() {
        auto* mesh = new giTriBlock;
        const giPoint3 centre = point();
        const double size = number(0, 1) ? 40 : 12;
        for (int k = number(0, 6) ? number(1, 3) : 200; k > 0; --k) {
            const auto near = [&] {
                return mesh->add_node({centre.x + real(-size, size), centre.y + real(-size, size),
                                       centre.z + real(-size, size)});
            };
            const int a = near(), b = near(), c = near();
            mesh->add_triangle(a, b, c);
        }
        return new qvTriangleBlock(mesh, 1);
    }

    qvLocalTransform* transform() {
        const giXform3 placed(
            giXformProduct, giXform3(giXformTranslate, real(-25, 25), real(-25, 25), real(-10, 10)),
            giXform3(giXformRotate, giAngle(giAngleDegrees, real(-180, 180)), giVector3(0, 0, 1)));
        switch (number(0, 7)) {
        case 0:
            return new qvLocalTransform(placed, qvXFORM_REPLACE);
        case 1:
            return new qvLocalTransform(placed, qvXFORM_POST_CONCATENATE);
        default:
            return new qvLocalTransform(placed, qvXFORM_PRE_CONCATENATE);
        }
    }

    qvGraphicalElement* call(int from) {
        if (from < last())
            return new qvStructureCall(structures[std::size_t(number(from + 1, last()))]);
        const qvClientStructure& self = *structures[std::size_t(from)];
        for (int i = 0; i < self.nelements(); ++i) {
            if (const qvGraphicalElement* e = self.element(i); e && e->type() == qvSTRUCTURE_CALL)
                return nullptr;
        }
        return new qvStructureCall(structures[std::size_t(from)]);
    }

    qvGraphicalElement* element(int owner) {
        switch (number(0, 19)) {
        case 0:
        case 1:
        case 2:
        case 3:
            return block();
        case 4:
        case 5:
            return transform();
        case 6:
        case 7:
        case 8:
            return call(owner);
        case 9:
            return new qvLine(point(), point());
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
        case 18:
            return number(0, 1) ? new qvLockAttribute(qvLOCAL_TRANSFORM) : nullptr;
        default:
            return nullptr;
        }
    }

    template <class Element>
    Element* find(qvGraphicalElementType type) {
        std::vector<Element*> found;
        for (qvClientStructure* structure : structures) {
            for (int i = 0; i < structure->nelements(); ++i) {
                qvGraphicalElement* e = structure->element(i);
                if (e && e->type() == type && e != puppet.get())
                    found.push_back(static_cast<Element*>(e));
            }
        }
        return found.empty() ? nullptr : found[std::size_t(number(0, int(found.size()) - 1))];
    }

    std::mt19937 the_random;
};

/// A network never picked, like the given one: the same calls, one copy of each other element,
/// shared where the original is shared, and the same zones and masks.
class FreshCopy : public Held {
public:
    explicit FreshCopy(const Held& from) : Held(from.structures.size()) {
        std::map<const qvGraphicalElement*, qvGraphicalElement*> copies;
        std::map<const qvStructure*, qvClientStructure*> to_of;
        for (std::size_t i = 0; i < structures.size(); ++i)
            to_of[from.structures[i]] = structures[i];
        for (std::size_t i = 0; i < structures.size(); ++i) {
            const qvClientStructure& source = *from.structures[i];
            qvClientStructure& to = *structures[i];
            for (int k = 0; k < source.nelements(); ++k) {
                const qvGraphicalElement* e = source.element(k);
                if (!e) {
                    to.add_last(static_cast<qvGraphicalElement*>(nullptr));
                } else if (e->type() == qvSTRUCTURE_CALL) {
                    to.add_last(new qvStructureCall(
                        to_of.at(static_cast<const qvStructureCall&>(*e).structure())));
                } else {
                    qvGraphicalElement*& copy = copies[e];
                    if (!copy)
                        copy = e->copy();
                    to.add_last(copy);
                }
            }
            to.zone(source.zone());
            to.vis_mask(source.vis_mask());
        }
        qvGraphicalElement*& copy = copies[from.puppet.get()];
        if (!copy)
            copy = from.puppet->copy();
        puppet = qvHandle<qvLocalTransform>(static_cast<qvLocalTransform*>(copy));
    }
};

/// The second camera sees the same world through the top right quarter of the window.
void add_inset(qvRenderer& renderer, bool perspective) {
    auto* inset = new qvCamera(1, 0);
    renderer.set_camera(inset, 1);
    inset->orientation({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    inset->view_window({-half, -half, half, half});
    inset->front_back_plane(100, -100);
    inset->view_port({0.5, 0.5, 1, 1});
    if (perspective)
        PickingNetwork::in_perspective(*inset);
}

/// A renderer as the test wants it: aimed, with the inset, everything pickable, and the
/// callbacks that the seed asks for.
void prepare(qvRenderer& renderer, bool perspective, unsigned seed) {
    auto* camera = new qvCamera(1, 0);
    aim(renderer, camera);
    if (perspective)
        PickingNetwork::in_perspective(*camera);
    add_inset(renderer, !perspective);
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

/// Everything a caller sees of a `pick_all`, each structure given by its index, and how often
/// the callbacks were asked.
std::string picked(qvRenderer& renderer, const Held& network, const gsPickAperture& aperture,
                   bool culling) {
    renderer.set_culling_mode(culling ? qvCULLING_DRAW_MODE_ENABLED : qvCULLING_DRAW_MODE_DISABLED);
    listening.start(network.structures, network.puppet.get());
    int count = -1;
    qvPickStatus status = qvMAX_PICK_STATUS;
    qvPickMoreStatus more = qvMAX_PICK_MORE_STATUS;
    std::unique_ptr<qvPickPathList> list(renderer.pick_all(
        network.structures[0], qvPICK_ALL_VISIBLE, aperture, 12, &count, &status, &more));
    std::ostringstream out;
    out << "status " << int(status) << " more " << int(more) << " count " << count << " told "
        << listening.told << "\n";
    if (list) {
        for (qvPickPathListIterator it(*list, 0); ++it;) {
            const qvPickPath& path = *it();
            for (int level = 0; level < path.num_elements(); ++level) {
                const gsPickPathElement& e = path.element(level);
                out << " s" << index_of(e.structure()) << "@" << e.pos() << "#" << e.pick_id();
            }
            const gsPickPathElement& last = path.element(path.num_elements() - 1);
            out << " z ";
            if (last.got_z_npc_values())
                out << last.z_npc_nearest() << " " << last.z_npc_furthest();
            else
                out << "none";
            out << "\n";
        }
    }
    return out.str();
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
            picked(*renderer, network, aperture, true);
            const std::string culled = picked(*renderer, network, aperture, true);
            const std::string where =
                "seed " + std::to_string(seed) + ", round " + std::to_string(round);
            {
                const FreshCopy fresh(network);
                const qvHandle<qvRenderer> other(make());
                prepare(*other, perspective, seed);
                EXPECT_EQ(culled, picked(*other, fresh, aperture, true)) << where;
            }
            if (!network.has_small_zones()) {
                EXPECT_EQ(culled, picked(*renderer, network, aperture, false)) << where;
                ++compared;
            }
            hits += culled.starts_with("status 0");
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
