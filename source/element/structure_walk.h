#pragma once

#include <qvs/element/client_structure.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/structure.h>

#include <algorithm>
#include <type_traits>

// Every walk over a structure network goes through these, so that each one steps over the null
// elements a structure may hold, and ends a network that calls itself where a renderer stops
// drawing it.

/// Puts a structure's cursor back where it was when the walk began.
class qvSavedCursor {
public:
    explicit qvSavedCursor(qvStructure& structure)
        : the_structure(structure), the_position(structure.position()) {}
    qvSavedCursor(const qvSavedCursor&) = delete;
    qvSavedCursor& operator=(const qvSavedCursor&) = delete;
    ~qvSavedCursor() { the_structure.position(the_position); }

private:
    qvStructure& the_structure;
    int the_position;
};

/// The structure that an element calls, or null when it is no structure call.
inline qvStructure* qv_called_structure(const qvGraphicalElement* element) {
    return element && element->type() == qvSTRUCTURE_CALL
               ? static_cast<const qvStructureCall*>(element)->structure()
               : nullptr;
}

/// A new call to `structure` with the property bits of `model`.
qvStructureCall* qv_call_like(const qvStructureCall& model, qvStructure* structure);

/// How many structures deep a walk goes, the one it starts from counted as 1: as many as a
/// renderer draws, whose first level holds the defaults.
int qv_network_depth_limit();

/// One structure entered by a walk of the kind `Walk` names, for as long as it lives. The walk
/// looks into the structure only when it is `entered`: no deeper than the renderer draws. A
/// recursion that goes through an operation of its own, such as `bounding_box`, names its kind by
/// a type of its own, declared where it is used: `const qvWalkLevel<struct BoundingBox> level;`.
template <class Walk>
class qvWalkLevel {
public:
    qvWalkLevel() { ++the_depth; }
    qvWalkLevel(const qvWalkLevel&) = delete;
    qvWalkLevel& operator=(const qvWalkLevel&) = delete;
    ~qvWalkLevel() { --the_depth; }

    bool entered() const { return the_depth <= qv_network_depth_limit(); }

private:
    /// How many structures deep the walks of this kind stand.
    static inline int the_depth = 0;
};

/// What a visit returns when it put `count` elements into the structure just before the element
/// it was given: the walk goes on after that element, in its new place.
struct qvInsertedBefore {
    int count = 0;
};

namespace qv_walk_detail {

/// The walk of `qv_each_element`, over the `count` elements that `read` gives by index. What is
/// added behind them while they are visited, as an explode driver adds to the structure it
/// draws into, is not visited.
template <class Read, class Each>
void each_element(int first, int count, Read read, Each& each) {
    for (int index = first; index < count; ++index) {
        const qvGraphicalElement* element = read(index);
        if (!element)
            continue;
        using Result = std::invoke_result_t<Each&, const qvGraphicalElement&, int>;
        if constexpr (std::is_same_v<Result, bool>) {
            if (!each(*element, index))
                return;
        } else if constexpr (std::is_same_v<Result, qvInsertedBefore>) {
            const int inserted = each(*element, index).count;
            index += inserted;
            count += inserted;
        } else {
            each(*element, index);
        }
    }
}

} // namespace qv_walk_detail

/// Calls `each(element, index)` for every element of the structure that is not null, in order,
/// without moving its cursor. A visit that returns false ends the walk; one that returns
/// `qvInsertedBefore` has edited the structure in front of its element.
template <class Each>
void qv_each_element(const qvClientStructure& structure, Each&& each) {
    qv_walk_detail::each_element(
        0, structure.nelements(), [&](int index) { return structure.element(index); }, each);
}

/// The same over the elements from `first` to `last`, both included, of those the structure
/// holds.
template <class Each>
void qv_each_element(const qvClientStructure& structure, int first, int last, Each&& each) {
    qv_walk_detail::each_element(
        std::max(first, 0), std::min(last + 1, structure.nelements()),
        [&](int index) { return structure.element(index); }, each);
}

/// The same for a structure of any kind; one that is not a client structure is read at its
/// cursor, which goes back where it was.
template <class Each>
void qv_each_element(const qvStructure& structure, Each&& each) {
    if (const auto* client = dynamic_cast<const qvClientStructure*>(&structure))
        return qv_each_element(*client, each);
    auto& readable = const_cast<qvStructure&>(structure);
    const qvSavedCursor saved(readable);
    qv_walk_detail::each_element(
        0, readable.nelements(),
        [&](int index) {
            readable.position(index);
            return readable.read();
        },
        each);
}

/// Enters the structure one level deeper in a walk of the kind `Walk` names, and visits its
/// elements as `qv_each_element` does; a structure deeper than a renderer draws is not looked
/// into, and false comes back.
template <class Walk, class Each>
bool qv_walk_structure(const qvStructure& structure, Each&& each) {
    const qvWalkLevel<Walk> level;
    if (!level.entered())
        return false;
    qv_each_element(structure, each);
    return true;
}
