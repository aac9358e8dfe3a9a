#include "element/pick_box.h"

#include <qvs/element/control_elements.h>
#include <qvs/element/element_store.h>
#include <qvs/element/local_transform.h>
#include <qvs/system/system.h>
#include <qvs/tblock/triangle_block.h>

#include "element/structure_walk.h"

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <typeinfo>

namespace {

/// A new value for every box made, never repeated, so that a caller can tell a box made again.
std::uint64_t next_version() {
    static std::uint64_t last = 0;
    return ++last;
}

/// Returned for a structure found again while its box is being made, or too deep to be drawn.
qvPickBox& unknown() {
    static qvPickBox box;
    return box;
}

bool same(const giXform3& a, const giXform3& b) {
    // Bit for bit, so that a transform holding a NaN still compares equal to itself.
    return a.kind() == b.kind() &&
           std::memcmp(a.matrix().data(), b.matrix().data(), 16 * sizeof(double)) == 0;
}

bool same(const giBox3& a, const giBox3& b) {
    return std::memcmp(&a, &b, sizeof(giBox3)) == 0;
}

bool finite(const giXform3& xform) {
    for (int k = 0; k < 16; ++k) {
        if (!std::isfinite(xform.matrix().data()[k]))
            return false;
    }
    return true;
}

bool finite(const giBox3& box) {
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(box.min[axis]) || !std::isfinite(box.max[axis]))
            return false;
    }
    return true;
}

/// Grown by a little more than the rounding of the products that draw what it holds, so that a
/// primitive that meets the aperture at its very edge is never taken for one that misses it.
giBox3 padded(const giBox3& box) {
    giBox3 grown = box;
    for (int axis = 0; axis < 3; ++axis) {
        const double size =
            std::fabs(box.min[axis]) + std::fabs(box.max[axis]) + (box.max[axis] - box.min[axis]);
        const double pad = 1e-9 * size + 1e-300;
        grown.min[axis] -= pad;
        grown.max[axis] += pad;
    }
    return grown;
}

/// The box of a block's nodes; a block without a mesh draws nothing.
giBox3 nodes_box(const qvTriangleBlock& block) {
    const giTriBlock* mesh = block.triangle_block();
    return mesh ? mesh->nodes().get_box() : giBox3();
}

/// Attributes that could move what the primitives after them cover. (A pick identifier would
/// matter too if it outlasted its structure, but leaving a structure puts the caller's back.)
bool moves(qvGraphicalElementType type) {
    return type == qvCAMERA_INDEX || type == qvSHADER_LANGUAGE_PROGRAM;
}

/// Whether the attribute is of the library's own class for its code. Only those are known to
/// move nothing but what `moves` names: an application's attribute may draw anything.
bool of_library_class(const qvGraphicalElement& attribute, qvGraphicalElementType type) {
    if (type < 0 || type >= qvMAX_ATTRIBUTE)
        return false;
    // The class of each code's default, learnt the first time the code is met.
    static std::array<const std::type_info*, qvMAX_ATTRIBUTE> classes{};
    const std::type_info*& known = classes[std::size_t(type)];
    if (!known) {
        const std::unique_ptr<qvGraphicalAttribute> default_value(
            qvS::element_store()->newed_default_attribute(type));
        if (!default_value)
            return false;
        known = &typeid(*default_value);
    }
    return typeid(attribute) == *known;
}

/// Control elements that neither run an application's code nor change how anything is drawn:
/// the library's own labels, application data and unlocks. An application's subclass of one of
/// them keeps its type code but may draw anything.
bool steers_nothing(const qvGraphicalElement& element) {
    const std::type_info& kind = typeid(element);
    return kind == typeid(qvLabel) || kind == typeid(qvStringLabel) ||
           kind == typeid(qvApplicationData) || kind == typeid(qvUnlockAttribute);
}

} // namespace

const giBox3* qvPickBox::of(const qvClientStructure& structure) {
    const qvPickBox& box = refreshed(structure, qv_network_depth_limit());
    return box.the_is_known ? &box.the_box : nullptr;
}

qvPickBox& qvPickBox::refreshed(const qvClientStructure& structure, int levels) {
    if (levels < 1)
        return unknown();
    if (!structure.the_pick_box)
        structure.the_pick_box = std::make_unique<qvPickBox>();
    qvPickBox& box = *structure.the_pick_box;
    if (box.the_checked_in == s_checks && box.the_checked_levels == levels)
        return box;
    if (box.the_is_being_worked_out)
        return unknown();
    box.the_is_being_worked_out = true;
    if (!box.still_current(structure, levels))
        box.work_out(structure, levels);
    box.the_is_being_worked_out = false;
    box.the_checked_in = s_checks;
    box.the_checked_levels = levels;
    return box;
}

bool qvPickBox::still_current(const qvClientStructure& structure, int levels) {
    if (the_version == 0 || the_edits != structure.edits())
        return false;
    if (!the_is_known)
        return the_edits_of_all_lists == qvBaseList::edits_of_all_lists();
    if (!same_transforms() || !same_blocks())
        return false;
    return the_callees.all([levels](const Callee& callee) {
        // A structure called many times is found already checked at all but the first.
        const qvPickBox* kept = callee.structure->the_pick_box.get();
        if (kept && kept->the_checked_in == s_checks && kept->the_checked_levels == levels - 1)
            return kept->the_version == callee.version;
        return refreshed(*callee.structure, levels - 1).the_version == callee.version;
    });
}

bool qvPickBox::same_transforms() const {
    return the_transforms.all([](const Transform& kept) {
        const qvLocalTransform& now = *kept.element;
        return now.xform_type() == kept.type && now.coordinate_system() == kept.coordinates &&
               same(now, kept.xform);
    });
}

bool qvPickBox::same_blocks() const {
    return the_blocks.all(
        [](const Block& kept) { return same(nodes_box(*kept.element), kept.nodes); });
}

void qvPickBox::work_out(const qvClientStructure& structure, int levels) {
    the_is_known = false;
    the_box = giBox3();
    the_edits = structure.edits();
    the_edits_of_all_lists = qvBaseList::edits_of_all_lists();
    the_version = next_version();
    the_transforms.clear();
    the_blocks.clear();
    the_callees.clear();

    giXform3 local(giXformIdentity);
    giBox3 box;
    bool known = true;
    qv_each_element(structure, [&](const qvGraphicalElement& element, int) {
        const qvGraphicalElementType type = element.type();
        if (element.isa(qvPRIMITIVE)) {
            if (typeid(element) != typeid(qvTriangleBlock))
                return known = false;
            const auto& block = static_cast<const qvTriangleBlock&>(element);
            const giBox3 nodes = nodes_box(block);
            the_blocks.push_back({&block, nodes});
            box.merge(local * nodes);
        } else if (element.isa(qvATTRIBUTE)) {
            if (moves(type) || !of_library_class(element, type))
                return known = false;
            if (type != qvLOCAL_TRANSFORM)
                return true;
            if (typeid(element) != typeid(qvLocalTransform))
                return known = false;
            const auto& transform = static_cast<const qvLocalTransform&>(element);
            // The box in the structure's own coordinates holds for every caller only while each
            // transform acts before the one in force.
            if (transform.xform_type() != qvXFORM_PRE_CONCATENATE ||
                transform.coordinate_system() != qvLOCAL_TRANSFORM_COORD_SYS_WORLD ||
                !transform.affine() || !finite(transform))
                return known = false;
            the_transforms.push_back(
                {&transform, transform, transform.xform_type(), transform.coordinate_system()});
            local.postmultiply(transform);
        } else if (type == qvSTRUCTURE_CALL) {
            if (typeid(element) != typeid(qvStructureCall))
                return known = false;
            const qvStructure* called = static_cast<const qvStructureCall&>(element).structure();
            if (!called)
                return true;
            const auto* client = dynamic_cast<const qvClientStructure*>(called);
            if (!client || client->type() != qvCLIENT)
                return known = false;
            const qvPickBox& below = refreshed(*client, levels - 1);
            if (!below.the_is_known)
                return known = false;
            the_callees.push_back({client, below.the_version});
            box.merge(local * below.the_box);
        } else if (!steers_nothing(element)) {
            return known = false;
        }
        return true;
    });
    if (!known || !finite(box)) {
        // Nothing but the lists can make it known again; let go of what it pointed at.
        the_transforms.clear();
        the_blocks.clear();
        the_callees.clear();
        return;
    }
    the_is_known = true;
    the_box = box.empty() ? box : padded(box);
}
