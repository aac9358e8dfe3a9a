#pragma once

// What the random tests of picking build their networks from: structures held for a test, random
// elements, a fresh copy of a network that no pick has seen, and a pick described as a caller
// sees it.

#include <qvs/element/client_structure.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/local_transform.h>
#include <qvs/render/pick_path.h>
#include <qvs/render/renderer.h>
#include <qvs/tblock/triangle_block.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace random_network {

using Network = std::vector<qvClientStructure*>;

/// Structures held until the end, each emptied first, since calls in a circle would keep each
/// other alive.
class HeldNetwork {
public:
    explicit HeldNetwork(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            the_structures.push_back(new qvClientStructure);
            the_held.emplace_back(the_structures.back());
        }
    }
    HeldNetwork(const HeldNetwork&) = delete;
    HeldNetwork& operator=(const HeldNetwork&) = delete;
    ~HeldNetwork() {
        for (qvClientStructure* structure : the_structures)
            structure->clear();
    }

    const Network& structures() const { return the_structures; }

    /// Whether some structure has a zone box that may keep the culling walk out of it.
    bool has_small_zones() const {
        for (const qvClientStructure* structure : the_structures) {
            if (!structure->zone().empty() && structure->zone().width() < 1000)
                return true;
        }
        return false;
    }

protected:
    Network the_structures;

private:
    std::vector<qvHandle<qvClientStructure>> the_held;
};

/// Random numbers, and the elements that random networks are made of.
class Randomness {
public:
    explicit Randomness(unsigned seed) : the_random(seed) {}

    int number(int low, int high) { return std::uniform_int_distribution(low, high)(the_random); }
    double real(double low, double high) {
        return std::uniform_real_distribution(low, high)(the_random);
    }
    giPoint3 point() { return {real(-95, 95), real(-95, 95), real(-60, 60)}; }

    /// A block of a few triangles, or now and then of enough that picks look for the ones near
    /// the aperture in a tree kept with the block.
    qvTriangleBlock* block() {
        giTriBlock* mesh = new giTriBlock;
        const giPoint3 centre = point();
        const double size = number(0, 1) ? 50 : 15;
        for (int k = number(0, 5) ? number(1, 3) : 600; k > 0; --k) {
            const auto near = [&] {
                return mesh->add_node({centre.x + real(-size, size), centre.y + real(-size, size),
                                       centre.z + real(-size, size)});
            };
            const int a = near(), b = near(), c = near();
            mesh->add_triangle(a, b, c);
        }
        return new qvTriangleBlock(mesh, 1);
    }

    /// A move, a turn and a scale, mostly after the transform in force.
    qvLocalTransform* transform() {
        const giXform3 move(giXformTranslate, real(-25, 25), real(-25, 25), real(-10, 10));
        const giXform3 turn(giXformRotate, giAngle(giAngleDegrees, real(-180, 180)),
                            giVector3(0, 0, 1));
        const double k = real(0.7, 1.3);
        const giXform3 placed(giXformProduct, move,
                              giXform3(giXformProduct, turn, giXform3(giXformScale, k, k, k)));
        switch (number(0, 11)) {
        case 0:
            return new qvLocalTransform(placed, qvXFORM_POST_CONCATENATE);
        case 1:
            return new qvLocalTransform(placed, qvXFORM_REPLACE);
        case 2:
            return new qvLocalTransform(qvLOCAL_TRANSFORM_VIEW_SPACE,
                                        giVector3(real(-10, 10), real(-10, 10), 0));
        default:
            return new qvLocalTransform(placed, qvXFORM_PRE_CONCATENATE);
        }
    }

    /// A call from the structure of that index to one it may call, or null. A structure calls
    /// only those after it, but for the last, which may call itself once, so that the network
    /// stays small enough to walk while it still goes deeper than the renderer draws.
    qvStructureCall* call(const Network& network, int from) {
        const int last = int(network.size()) - 1;
        if (from < last)
            return new qvStructureCall(network[std::size_t(number(from + 1, last))]);
        const qvClientStructure& self = *network[std::size_t(from)];
        for (int i = 0; i < self.nelements(); ++i) {
            if (const qvGraphicalElement* e = self.element(i); e && e->type() == qvSTRUCTURE_CALL)
                return nullptr;
        }
        return new qvStructureCall(network[std::size_t(from)]);
    }

    /// An element of the type somewhere in the network, other than `except`, or null.
    template <class Element>
    Element* find(const Network& network, qvGraphicalElementType type,
                  const qvGraphicalElement* except = nullptr) {
        std::vector<Element*> found;
        for (qvClientStructure* structure : network) {
            for (int i = 0; i < structure->nelements(); ++i) {
                qvGraphicalElement* e = structure->element(i);
                if (e && e->type() == type && e != except)
                    found.push_back(static_cast<Element*>(e));
            }
        }
        return found.empty() ? nullptr : found[std::size_t(number(0, int(found.size()) - 1))];
    }

private:
    std::mt19937 the_random;
};

/// A new network like the given one, whose structures have never been picked: the same calls
/// between them, one copy of each of their other elements, shared where the originals are, and
/// the same zones and masks.
class FreshCopy : public HeldNetwork {
public:
    explicit FreshCopy(const Network& network) : HeldNetwork(network.size()) {
        std::map<const qvStructure*, qvClientStructure*> copies;
        for (std::size_t i = 0; i < network.size(); ++i)
            copies[network[i]] = the_structures[i];
        for (std::size_t i = 0; i < network.size(); ++i) {
            const qvClientStructure& from = *network[i];
            qvClientStructure& to = *the_structures[i];
            for (int k = 0; k < from.nelements(); ++k) {
                const qvGraphicalElement* e = from.element(k);
                if (!e) {
                    to.add_last(static_cast<qvGraphicalElement*>(nullptr));
                } else if (e->type() == qvSTRUCTURE_CALL) {
                    const auto called =
                        copies.find(static_cast<const qvStructureCall&>(*e).structure());
                    if (called == copies.end())
                        ADD_FAILURE() << "a call out of the network";
                    else
                        to.add_last(new qvStructureCall(called->second));
                } else {
                    to.add_last(copy_of(e));
                }
            }
            to.zone(from.zone());
            to.vis_mask(from.vis_mask());
        }
    }

    /// The copy of an element of the network, made now if it is in none of its structures.
    qvGraphicalElement* copy_of(const qvGraphicalElement* element) {
        qvGraphicalElement*& copy = the_copies[element];
        if (!copy) {
            copy = element->copy();
            the_held.emplace_back(copy);
        }
        return copy;
    }

private:
    std::map<const qvGraphicalElement*, qvGraphicalElement*> the_copies;
    std::vector<qvHandle<qvGraphicalElement>> the_held;
};

/// Everything a caller sees of a `pick_all` of at most 12 paths from the network's first
/// structure, with each structure given as its index.
inline std::string picked(qvRenderer& renderer, const Network& network,
                          const gsPickAperture& aperture) {
    int count = -1;
    qvPickStatus status = qvMAX_PICK_STATUS;
    qvPickMoreStatus more = qvMAX_PICK_MORE_STATUS;
    std::unique_ptr<qvPickPathList> list(
        renderer.pick_all(network[0], qvPICK_ALL_VISIBLE, aperture, 12, &count, &status, &more));
    std::map<const qvStructure*, int> numbers;
    for (std::size_t i = 0; i < network.size(); ++i)
        numbers[network[i]] = int(i);
    std::ostringstream out;
    out << "status " << int(status) << " more " << int(more) << " count " << count << "\n";
    if (list) {
        for (qvPickPathListIterator it(*list, 0); ++it;) {
            const qvPickPath& path = *it();
            for (int level = 0; level < path.num_elements(); ++level) {
                const gsPickPathElement& e = path.element(level);
                out << " s" << numbers.at(e.structure()) << "@" << e.pos() << "#" << e.pick_id();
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

/// Moves what follows by `dx` along x, as an application's element would.
inline void shift_along_x(qvRenderer* renderer, double dx) {
    qvLocalTransform(giXform3(giXformTranslate, dx, 0, 0), qvXFORM_PRE_CONCATENATE).draw(renderer);
}

/// A library element whose class an application has made move what follows it by `Dx` along x.
/// Its type code stays the library's.
template <class Base, int Dx>
class MovingAfter : public Base {
public:
    using Base::Base;
    void draw(qvRenderer* renderer) const override {
        Base::draw(renderer);
        shift_along_x(renderer, Dx);
    }
    qvGraphicalElement* copy() const override { return new MovingAfter(*this); }
};

} // namespace random_network
