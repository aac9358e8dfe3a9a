#include <qvs/element/client_structure.h>

#include <qvs/base/error.h>
#include <qvs/element/local_transform.h>

#include "element/pick_box.h"
#include "element/structure_walk.h"

#include <algorithm>

qvClientStructure::qvClientStructure() : qvBaseList(1) {}

qvClientStructure::~qvClientStructure() = default;

int qvClientStructure::search(qvGraphicalElementType type, qvDirection direction) {
    if (nelements() < 1)
        return -1;
    const bool forward = direction == qvFORWARD;
    int steps = 0;
    // A loop of its own, since the search moves the cursor to what it found.
    do {
        const qvGraphicalElement* element = read();
        if (element && element->type() == type)
            return steps;
        ++steps;
    } while (forward ? next() : previous());
    return -1;
}

int qvClientStructure::point_at_label(const qvLabel& label, int offset, int from_start) {
    if (nelements() < 1)
        return -1;
    if (from_start || position() < 0)
        first();
    // A loop of its own, since the label is looked for from the cursor, which stays on it.
    do {
        const qvGraphicalElement* element = read();
        if (element && element->type() == qvLABEL &&
            static_cast<const qvLabel*>(element)->value() == label.value()) {
            const int found = position();
            if (offset)
                position_relative(offset);
            return found;
        }
    } while (next());
    return -1;
}

namespace {

/// What `copy_elements` adds for one element of the source in each mode.
qvGraphicalElement* copied(qvStructureCopy mode, qvGraphicalElement* element) {
    if (!element || mode == qvSTRUCTURE_COPY_SHALLOW)
        return element;
    if (mode == qvSTRUCTURE_COPY_VERY_DEEP && element->type() == qvSTRUCTURE_CALL) {
        const auto& call = static_cast<const qvStructureCall&>(*element);
        auto* structure = new qvClientStructure;
        if (qvStructure* called = call.structure())
            structure->copy_elements(mode, called, 0, called->nelements());
        return qv_call_like(call, structure);
    }
    return element->copy();
}

} // namespace

void qvClientStructure::copy_elements(qvStructureCopy mode, qvStructure* source, int start,
                                      int count) {
    // A very deep copy goes as deep as a renderer draws; below that its structures stay empty.
    const qvWalkLevel<struct CopyElements> level;
    if (!source || !level.entered())
        return;
    const qvSavedCursor saved(*source);
    start = std::max(start, 0);
    count = std::min(count, source->nelements() - start);
    edit_mode(qvINSERT);
    source->position(start);
    const bool known_mode = mode >= qvSTRUCTURE_COPY_SHALLOW && mode <= qvSTRUCTURE_COPY_VERY_DEEP;
    // A loop of its own, since the copy keeps the null elements in their places.
    for (int i = 0; i < count; ++i) {
        if (known_mode)
            add(copied(mode, source->read()));
        source->next();
    }
}

giBox3 qvClientStructure::bounding_box(const giXform3& xform,
                                       const qvGraphicalElementTypecoSet& left_out,
                                       qvBoundingBoxMerger& merger) const {
    giBox3 total;
    giXform3 local(xform);
    qv_walk_structure<struct BoundingBox>(*this, [&](const qvGraphicalElement& element, int) {
        if (element.isa(qvPRIMITIVE)) {
            if (left_out.contains(element.type()))
                return;
            const giBox3 box = element.bounding_box();
            if (local.identity())
                merger.merge_boxes(total, box);
            else if (!box.empty())
                merger.merge_boxes(total, local * box);
        } else if (const qvStructure* called = qv_called_structure(&element)) {
            merger.merge_boxes(total, called->bounding_box(local, left_out, merger));
        } else if (element.type() == qvLOCAL_TRANSFORM) {
            const auto& transform = static_cast<const qvLocalTransform&>(element);
            if (transform.coordinate_system() == qvLOCAL_TRANSFORM_COORD_SYS_VIEW)
                return;
            switch (transform.xform_type()) {
            case qvXFORM_REPLACE:
                local = transform;
                break;
            // Pre-concatenation applies the element's transform before the one in force, and
            // post-concatenation after it.
            case qvXFORM_PRE_CONCATENATE:
                local.postmultiply(transform);
                break;
            case qvXFORM_POST_CONCATENATE:
                local.premultiply(transform);
                break;
            default:
                qvSerr(qvERR_XFORM_TYPE_UNKNOWN);
            }
        }
    });
    return total;
}

giBox3 qvClientStructure::bounding_box(const giXform3& xform,
                                       const qvGraphicalElementTypecoSet& left_out) const {
    qvDefaultBBoxMerger merger;
    return bounding_box(xform, left_out, merger);
}

giBox3 qvClientStructure::bounding_box(const giXform3& xform) const {
    return bounding_box(xform, qvGraphicalElementTypecoSet(4, 50));
}

giBox3 qvClientStructure::bounding_box() const {
    return bounding_box(giXform3(giXformIdentity));
}
