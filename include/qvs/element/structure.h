#pragma once

/// \file
/// Structures: ordered lists of elements with a cursor, which call each other to form the networks
/// that views draw.

#include <qvs/base/base.h>
#include <qvs/base/element_type.h>
#include <qvs/base/structure_enums.h>
#include <qvs/element/drawable.h>
#include <qvs/platform/container/set.h>
#include <qvs/platform/geometry/box.h>

#include <cstdint>
#include <iosfwd>

class giXform3;
class qvGraphicalElement;
class qvLabel;
class qvStructureStore;

/// A set of element types, such as the primitive types that a bounding box leaves out.
using qvGraphicalElementTypecoSet = coSet<qvGraphicalElementType>;

/// The base of an application's own data attached to a structure. The structure holds one
/// reference to it.
class qvUserData : public qvBase {
public:
    UT_DECLARE_TYPE(qvUserData, qvBase);

    ~qvUserData() override = default;

    /// Writes the class of the object; a subclass may say more.
    virtual void print(std::ostream& out) const;

protected:
    qvUserData() = default;
    qvUserData(const qvUserData&) = default;
    qvUserData& operator=(const qvUserData&) { return *this; }
};

/// Decides how the box of each part of a structure network joins the box of the whole.
class qvBoundingBoxMerger {
public:
    /// Merges `box` into `total`.
    virtual void merge_boxes(giBox3& total, const giBox3& box) = 0;
    virtual ~qvBoundingBoxMerger() = default;
};

/// Grows the total to the smallest box that holds both.
class qvDefaultBBoxMerger : public qvBoundingBoxMerger {
public:
    void merge_boxes(giBox3& total, const giBox3& box) override { total.merge(box); }
};

/// An ordered list of elements with a cursor. Each element carries one reference of the structure.
///
/// The cursor is on an element, or at -1 when the structure is empty. In `qvINSERT` mode, the mode
/// of a new structure, `add` puts the element after the cursor and moves the cursor onto it; in
/// `qvREPLACE` mode it replaces the element under the cursor. The editing operations report the
/// errors of `qvBaseList` (1500 to 1530).
class qvStructure : public qvDrawable, public virtual qvBase {
public:
    ~qvStructure() override;

    /// The same as `add`.
    void draw(const qvGraphicalElement& element) override { add(element); }
    void draw(qvGraphicalElement* element) override { add(element); }

    virtual qvStructureType type() const = 0;
    virtual int nelements() const = 0;

    /// These add the element's `copy()`.
    virtual void add(const qvGraphicalElement& element) = 0;
    virtual void add_first(const qvGraphicalElement& element) = 0;
    virtual void add_last(const qvGraphicalElement& element) = 0;
    /// These add the element itself, which is then shared with its other holders.
    virtual void add(qvGraphicalElement* element) = 0;
    virtual void add_first(qvGraphicalElement* element) = 0;
    virtual void add_last(qvGraphicalElement* element) = 0;

    virtual qvEditMode edit_mode() const = 0;
    virtual void edit_mode(qvEditMode mode) = 0;

    /// Removes the element under the cursor, which moves to the next one or else to the last.
    virtual void remove() = 0;
    /// Removes the elements from `from` to `to`, both included and clamped to the structure.
    virtual void remove_range(int from, int to) = 0;

    /// Step the cursor and return 1, or return 0 at that end.
    virtual int previous() = 0;
    virtual int next() = 0;
    /// The index under the cursor, -1 when the structure is empty.
    virtual int position() const = 0;
    /// Moves the cursor to the index, or as near to it as there are elements.
    virtual void position(int index) = 0;
    virtual void position_relative(int offset) = 0;
    virtual void first() = 0;
    virtual void last() = 0;

    /// Scans for a label of the same value, from the first element when `from_start` is set or
    /// else from the cursor. Returns the label's index, or -1; the cursor then moves on by
    /// `offset`, clamped.
    virtual int point_at_label(const qvLabel& label, int offset, int from_start) = 0;
    /// Walks from the cursor until an element of the type, and leaves the cursor on it. Returns
    /// the number of steps, or -1 with the cursor at the end of the walk.
    virtual int search(qvGraphicalElementType type, qvDirection direction) = 0;

    /// Adds `count` elements of `source` from `start` on after the cursor, and leaves this
    /// structure in `qvINSERT` mode. The source keeps its cursor.
    virtual void copy_elements(qvStructureCopy mode, qvStructure* source, int start, int count) = 0;
    /// The same with `qvSTRUCTURE_COPY_DEEP`.
    virtual void copy_elements(qvStructure* source, int start, int count) = 0;

    /// The element under the cursor, or null when the structure is empty.
    virtual qvGraphicalElement* read() const = 0;

    /// The box of the network below this structure under `xform`, leaving out the primitives whose
    /// types are in `left_out`. Local transforms change the transform for the rest of their own
    /// structure, and those in view coordinates are ignored; error 1620 for one of unknown type.
    virtual giBox3 bounding_box(const giXform3& xform, const qvGraphicalElementTypecoSet& left_out,
                                qvBoundingBoxMerger& merger) const = 0;
    virtual giBox3 bounding_box(const giXform3& xform,
                                const qvGraphicalElementTypecoSet& left_out) const = 0;
    virtual giBox3 bounding_box(const giXform3& xform) const = 0;
    virtual giBox3 bounding_box() const = 0;

    /// Dumps the structure: `level` 0, 1 or more says how much of each element, -1 the level of
    /// the previous dump, and `recurse` whether called structures follow.
    virtual void print(std::ostream& out, int level, int recurse) const;

    /// Removes every element.
    void clear();
    int empty() const { return nelements() == 0; }

    /// A new structure of the store that holds new copies of the elements, with the same user
    /// data and visibility mask. With `recursive` the called structures are copied as well, and
    /// without it they are shared; copying into a store of another type reports error 1890 and
    /// copies recursively. Null when the store makes no structure.
    qvStructure* copy(qvStructureStore* store, int recursive);
    /// A new structure of the store that shares every element but the structure calls, whose
    /// structures are copied in the same way. Null when the store makes no structure.
    qvStructure* copy_shallow_and_structure_calls(qvStructureStore* store);

    /// 1 when both have the same types of element in the same order, also in the structures they
    /// call when `recurse` is set. The cursors are left where they were.
    int equal_types(qvStructure* other) { return equal_types(other, 1); }
    int equal_types(qvStructure* other, int recurse);

    /// The first element of the type on the walk of `search`, which also looks through called
    /// structures when `recurse` is set; the cursor is left on it. Called structures keep their
    /// cursors.
    qvGraphicalElement* find(qvGraphicalElementType type, qvDirection direction, int recurse);

    /// `point_at_label` for a label of this value.
    int point_at_label(std::int32_t value, int offset, int from_start);
    /// `search`, giving the index of the match instead of the steps to it.
    int search_absolute(qvGraphicalElementType type, qvDirection direction);

    /// Holds a reference to the new data and releases the old; null detaches it.
    void user_data(qvUserData* data);
    qvUserData* user_data() const { return the_user_data; }

    void vis_mask(qvVisMask mask) { the_vis_mask = mask; }
    qvVisMask vis_mask() const { return the_vis_mask; }

protected:
    qvStructure() = default;
    qvStructure(const qvStructure&) = delete;
    qvStructure& operator=(const qvStructure&) = delete;

private:
    qvVisMask the_vis_mask = 0;
    qvUserData* the_user_data = nullptr;
};

/// Dumps the whole network, at the level of the previous dump.
std::ostream& operator<<(std::ostream& out, const qvStructure& structure);

/// Walks a structure by moving its cursor: `for (qvStructureIterator it(s); ++it;)`, with `it()`
/// the element. The iterator holds a reference to the structure while it lives, so one that nobody
/// else holds is deleted with the iterator.
class qvStructureIterator {
public:
    explicit qvStructureIterator(qvStructure* structure);
    qvStructureIterator(const qvStructureIterator&) = delete;
    qvStructureIterator& operator=(const qvStructureIterator&) = delete;
    ~qvStructureIterator();

    /// Steps to the next element and returns 1, or returns 0 at the end; the step after that
    /// starts again at the first element.
    int operator++();
    /// The element under the structure's cursor.
    qvGraphicalElement* operator()() const;

private:
    qvStructure* the_structure;
    bool the_is_off_element = true;
};
