#pragma once

#include <qvs/base/base_list.h>
#include <qvs/element/graphical_element.h>
#include <qvs/element/structure.h>

#include <memory>

class qvPickBox;

/// The structure that applications make and edit: its elements are held in the application's own
/// memory. A new one is empty, with a count of 0.
class qvClientStructure : public qvBaseList, public qvStructure {
public:
    QV_COUNT_INSTANCES(qvClientStructure);

    qvClientStructure();
    ~qvClientStructure() override;

    /// A box worked out beforehand, which the renderer may cull with; empty unless it is set.
    const giBox3& zone() const { return the_zone; }
    void zone(const giBox3& box) { the_zone = box; }

    qvStructureType type() const override { return qvCLIENT; }
    int nelements() const override { return qvBaseList::nelements(); }

    void add(const qvGraphicalElement& element) override { add(element.copy()); }
    void add_first(const qvGraphicalElement& element) override { add_first(element.copy()); }
    void add_last(const qvGraphicalElement& element) override { add_last(element.copy()); }
    void add(qvGraphicalElement* element) override { qvBaseList::add(element); }
    void add_first(qvGraphicalElement* element) override { qvBaseList::add_first(element); }
    void add_last(qvGraphicalElement* element) override { qvBaseList::add_last(element); }

    qvEditMode edit_mode() const override { return qvBaseList::edit_mode(); }
    void edit_mode(qvEditMode mode) override { qvBaseList::edit_mode(mode); }

    void remove() override { qvBaseList::remove(); }
    void remove_range(int from, int to) override { qvBaseList::remove_range(from, to); }

    int previous() override { return qvBaseList::previous(); }
    int next() override { return qvBaseList::next(); }
    int position() const override { return qvBaseList::position(); }
    void position(int index) override { qvBaseList::position(index); }
    void position_relative(int offset) override { qvBaseList::position_relative(offset); }
    void first() override { qvBaseList::first(); }
    void last() override { qvBaseList::last(); }

    using qvStructure::point_at_label;
    int point_at_label(const qvLabel& label, int offset, int from_start) override;
    int search(qvGraphicalElementType type, qvDirection direction) override;

    void copy_elements(qvStructureCopy mode, qvStructure* source, int start, int count) override;
    void copy_elements(qvStructure* source, int start, int count) override {
        copy_elements(qvSTRUCTURE_COPY_DEEP, source, start, count);
    }

    qvGraphicalElement* read() const override { return element(position()); }
    /// The element at an index, or null.
    qvGraphicalElement* element(int index) const {
        return static_cast<qvGraphicalElement*>(qvBaseList::element(index));
    }

    giBox3 bounding_box(const giXform3& xform, const qvGraphicalElementTypecoSet& left_out,
                        qvBoundingBoxMerger& merger) const override;
    giBox3 bounding_box(const giXform3& xform,
                        const qvGraphicalElementTypecoSet& left_out) const override;
    giBox3 bounding_box(const giXform3& xform) const override;
    giBox3 bounding_box() const override;

    void print(std::ostream& out, int level, int recurse) const override;

private:
    friend void qv_print_called_structure(std::ostream& out, const qvStructure& structure);
    friend class qvPickBox;

    /// The dump without restarting the count of elements, for structures within a dump.
    void print_private(std::ostream& out, int level, int recurse) const;
    void print_elements(std::ostream& out, int level, bool with_information, int recurse) const;

    giBox3 the_zone;
    /// What a pick may hit below this structure, kept between picks; see `qvPickBox`.
    mutable std::unique_ptr<qvPickBox> the_pick_box;
};

/// Walks the elements of a client structure without moving its cursor, from the first element or,
/// with `from_cursor`, from the one under the cursor. See `qvBaseListIterator`.
class qvClientStructureIterator : public qvBaseListIterator {
public:
    qvClientStructureIterator(const qvClientStructure& structure, int from_cursor)
        : qvBaseListIterator(structure, from_cursor) {}

    qvGraphicalElement* operator()() const {
        return static_cast<qvGraphicalElement*>(qvBaseListIterator::operator()());
    }
};
