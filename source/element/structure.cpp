/*
 * Implements searching, comparing, copying and iterating over a structure, an ordered list of
 * elements in which some call other structures. These operations read elements through the
 * structure's own cursor, so the nested walks save and restore the cursors they borrow. Each
 * recursive walk also counts its depth, which ends it when structures call themselves. User data
 * is held by reference count and shared between a structure and its copies.
 */
#include <qvs/element/structure.h>

#include <qvs/base/error.h>
#include <qvs/base/print.h>
#include <qvs/element/structure_store.h>

#include "element/structure_walk.h"

#include <ostream>

qvStructure::~qvStructure() {
    if (the_user_data)
        the_user_data->unreference();
}

void qvStructure::print(std::ostream& out, int /*level*/, int /*recurse*/) const {
    qvPrintFrame frame(out, "qvStructure");
    frame.line("  qvVisMask ", the_vis_mask);
    if (the_user_data)
        the_user_data->print(out);
}

void qvStructure::clear() {
    // The range includes both ends: 3 elements are removed as 0 to 2. An empty structure is
    // skipped, since its range would run from 0 to -1.
    if (const int count = nelements(); count > 0)
        remove_range(0, count - 1);
}

void qvStructure::user_data(qvUserData* data) {
    // The new data is referenced before the old is released. When both are the same object with a
    // count of 1, the count goes to 2 and back; in the other order it would reach 0 first.
    if (data)
        data->reference();
    if (the_user_data)
        the_user_data->unreference();
    the_user_data = data;
}

int qvStructure::point_at_label(std::int32_t value, int offset, int from_start) {
    return point_at_label(qvLabel(value), offset, from_start);
}

int qvStructure::search_absolute(qvGraphicalElementType type, qvDirection direction) {
    // The result of the search serves only to detect failure; the answer is the cursor's place in
    // the whole list.
    return search(type, direction) == -1 ? -1 : position();
}

// Depth first from the cursor, testing the current element before moving, so a caller that wants
// the next match must step on first. A match inside a called structure is returned with this
// cursor left on the call that leads to it.
qvGraphicalElement* qvStructure::find(qvGraphicalElementType type, qvDirection direction,
                                      int recurse) {
    const qvWalkLevel<struct Find> level;
    if (nelements() < 1 || !level.entered())
        return nullptr;
    const bool forward = direction == qvFORWARD;
    // A loop of its own, since the search starts at the cursor and leaves it on what it found.
    do {
        qvGraphicalElement* element = read();
        if (element && element->type() == type)
            return element;
        if (qvStructure* called = recurse ? qv_called_structure(element) : nullptr) {
            // The called structure is searched whole, from the end that suits the direction, and
            // gets its cursor back even when the match is returned from within.
            const qvSavedCursor saved(*called);
            forward ? called->first() : called->last();
            if (qvGraphicalElement* found = called->find(type, direction, recurse))
                return found;
        }
    } while (forward ? next() : previous());
    return nullptr;
}

int qvStructure::equal_types(qvStructure* other, int recurse) {
    // Below the depth that a renderer draws, nothing more is compared.
    const qvWalkLevel<struct EqualTypes> level;
    if (!level.entered())
        return 1;
    const int count = nelements();
    if (count != other->nelements())
        return 0;
    // Both cursors are put back on every return below. The loop sets both places afresh in each
    // round, so it does not depend on where a nested comparison left them.
    const qvSavedCursor saved(*this), saved_other(*other);
    // A loop of its own, since null elements are compared by place.
    for (int i = 0; i < count; ++i) {
        position(i);
        other->position(i);
        const qvGraphicalElement *mine = read(), *theirs = other->read();
        // A null entry matches only another null entry.
        if (!mine || !theirs) {
            if (mine != theirs)
                return 0;
            continue;
        }
        if (mine->type() != theirs->type())
            return 0;
        if (!recurse)
            continue;
        qvStructure *called = qv_called_structure(mine),
                    *called_other = qv_called_structure(theirs);
        // Two calls are followed and compared. Otherwise the pointers differ only when just one
        // side calls a structure, which makes them unequal; two nulls are equal.
        if (called && called_other ? !called->equal_types(called_other, recurse)
                                   : called != called_other)
            return 0;
    }
    return 1;
}

namespace {

/// A new structure of the store like `source`, holding what `convert` makes of each element of
/// `source` in turn, or null when the store makes none. Copies nested deeper than a renderer
/// draws stay empty.
template <class Convert>
qvStructure* copy_into(qvStructure& source, qvStructureStore* store, Convert convert) {
    const qvWalkLevel<struct Copy> level;
    qvStructure* copy = store ? store->new_structure() : nullptr;
    if (!copy)
        return nullptr;
    // The user data is shared, not copied: the setter adds a reference for the new structure.
    copy->user_data(source.user_data());
    copy->vis_mask(source.vis_mask());
    // Tested after the copy is made, so a call at the depth limit still gets a structure to call,
    // though an empty one.
    if (!level.entered())
        return copy;
    const qvSavedCursor saved(source);
    // A loop of its own, since the copy keeps the null elements in their places.
    for (int i = 0; i < source.nelements(); ++i) {
        // Placed anew in each round, because `convert` may copy a structure that calls this one
        // and move the same cursor.
        source.position(i);
        copy->add(convert(source.read()));
    }
    return copy;
}

} // namespace

qvStructure* qvStructure::copy(qvStructureStore* store, int recursive) {
    // A shallow copy keeps no copies of the called structures, so between stores of different
    // types the error is reported and the copy goes on as a recursive one.
    if (store && !recursive && type() != store->type()) {
        qvSerr(qvERR_SHALLOW_COPY_BETWEEN_STORES);
        recursive = 1;
    }
    return copy_into(*this, store, [&](qvGraphicalElement* element) -> qvGraphicalElement* {
        if (!element)
            return nullptr;
        if (recursive && element->type() == qvSTRUCTURE_CALL) {
            const auto& call = static_cast<const qvStructureCall&>(*element);
            // Copied once for each call: a structure called twice ends up as two separate copies.
            qvStructure* called = call.structure();
            return qv_call_like(call, called ? called->copy(store, recursive) : nullptr);
        }
        return element->copy();
    });
}

qvStructure* qvStructure::copy_shallow_and_structure_calls(qvStructureStore* store) {
    return copy_into(*this, store, [&](qvGraphicalElement* element) -> qvGraphicalElement* {
        // Other elements, null ones included, go into the copy as they are, so both structures
        // hold the same objects and an edit of one shows in both. Only the structures and the
        // calls between them are new.
        if (!element || element->type() != qvSTRUCTURE_CALL)
            return element;
        const auto& call = static_cast<const qvStructureCall&>(*element);
        qvStructure* called = call.structure();
        return qv_call_like(call,
                            called ? called->copy_shallow_and_structure_calls(store) : nullptr);
    });
}

// The new call takes the properties numbered 0 to 31 from `model` but calls `structure`, which may
// be null. It is a plain qvStructureCall even when `model` is of a subclass.
qvStructureCall* qv_call_like(const qvStructureCall& model, qvStructure* structure) {
    auto* call = new qvStructureCall(structure);
    for (int bit = 0; bit < 32; ++bit) {
        const auto property = qvStructureCallProperty{bit};
        call->set_property(property, model.get_property(property));
    }
    return call;
}

std::ostream& operator<<(std::ostream& out, const qvStructure& structure) {
    structure.print(out, -1, 1);
    return out;
}

void qvUserData::print(std::ostream& out) const {
    qvPrintFrame(out, "qvUserData", *this).line("RTTI Type: ", ut_dynamic_type().name());
}

// The reference keeps the structure alive as long as the iterator. The place is the structure's
// own cursor, so two iterators over one structure move each other.
qvStructureIterator::qvStructureIterator(qvStructure* structure) : the_structure(structure) {
    the_structure->reference();
}

qvStructureIterator::~qvStructureIterator() {
    the_structure->unreference();
}

// Returns 1 while there is an element to read. Starting off the list with two elements, it gives
// 1, 1, 0, and then 1 again on the first element, so the same iterator can go round once more.
int qvStructureIterator::operator++() {
    if (the_is_off_element) {
        if (the_structure->empty())
            return 0;
        the_structure->position(0);
        the_is_off_element = false;
        return 1;
    }
    if (the_structure->next())
        return 1;
    the_is_off_element = true;
    return 0;
}

qvGraphicalElement* qvStructureIterator::operator()() const {
    // Reads at the cursor even when the iterator is off the list, so callers must go by what ++
    // returned.
    return the_structure->read();
}
