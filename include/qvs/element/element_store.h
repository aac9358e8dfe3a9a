#pragma once

#include <qvs/base/element_type.h>
#include <qvs/platform/utility/string.h>

#include <memory>
#include <vector>

class qvGraphicalAttribute;
class qvGraphicalElementTypeID;
struct qvSharedState;

/// The index of the registered element types, built when the library opens from the records that
/// exist then. Reached through `qvS::element_store()`.
///
/// Every question is a table look-up by code. A code without a record has index -1, empty names,
/// parent type `qvOTHER_ELEMENT` and no default.
class qvElementStore {
public:
    qvElementStore(const qvElementStore&) = delete;
    qvElementStore& operator=(const qvElementStore&) = delete;

    /// The position of the type among all records, and among the records of its own kind (-1 when
    /// it is of another kind).
    int element_index(qvGraphicalElementType type) const {
        return look_up(the_element_index, type);
    }
    int attribute_index(qvGraphicalElementType type) const {
        return look_up(the_attribute_index, type);
    }
    int primitive_index(qvGraphicalElementType type) const {
        return look_up(the_primitive_index, type);
    }
    int other_element_index(qvGraphicalElementType type) const {
        return look_up(the_other_index, type);
    }
    int attribute(qvGraphicalElementType type) const { return attribute_index(type) >= 0; }

    /// The attribute group, `qvOTHER_ATTRIBUTE` for a type that is no attribute. It is learnt
    /// from a default attribute the first time it is asked.
    qvGraphicalAttributeType attribute_isa(qvGraphicalElementType type) const;

    /// The type at a position of the attribute list and of the list of all records;
    /// `qvGRAPHICAL_ELEMENT` past their ends.
    qvGraphicalElementType attribute_type(int index) const;
    qvGraphicalElementType element_type(int index) const;

    /// `qvATTRIBUTE` also for `qvMAX_ATTRIBUTE`, which marks the end of the attribute codes.
    qvGraphicalElementParentType parent_type(qvGraphicalElementType type) const;

    /// Such as "qvLineColour" and "qvLINE_COLOUR".
    utString class_name(qvGraphicalElementType type) const;
    utString type_name(qvGraphicalElementType type) const;

    /// A new attribute holding the type's default, with a count of 0 and owned by the caller.
    /// Null when the type is no attribute.
    qvGraphicalAttribute* newed_default_attribute(qvGraphicalElementType type) const;

    int max_elements() const { return static_cast<int>(the_records.size()); }
    int max_attributes() const { return static_cast<int>(the_attributes.size()); }
    int max_primitives() const { return static_cast<int>(the_primitives.size()); }
    int max_other_elements() const { return static_cast<int>(the_others.size()); }

protected:
    friend struct qvSharedState;
    friend struct std::default_delete<qvElementStore>;

    qvElementStore();
    ~qvElementStore() = default;

    void process_elements();

private:
    using Records = std::vector<const qvGraphicalElementTypeID*>;
    using Index = std::vector<int>;

    static int look_up(const Index& index, qvGraphicalElementType type) {
        return type >= 0 && type < std::ssize(index) ? index[type] : -1;
    }
    const qvGraphicalElementTypeID* record(qvGraphicalElementType type) const;

    Records the_records;
    Records the_attributes;
    Records the_primitives;
    Records the_others;
    Index the_element_index;
    Index the_attribute_index;
    Index the_primitive_index;
    Index the_other_index;
    mutable Index the_attribute_groups;
};
