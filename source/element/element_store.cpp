/*
 * Turns the registry of type records into tables that answer questions about a type code. The
 * constructor copies the registered pointers, then process_elements sorts them by parent type and
 * builds indexes from code to list position, with -1 for an absent code. The look-ups go through
 * those indexes and return a neutral value for an unknown code. Attribute groups are filled on
 * demand by attribute_isa instead.
 */
#include <qvs/element/element_store.h>

#include <qvs/base/handle.h>
#include <qvs/element/graphical_element.h>

#include <span>

namespace {

/// Sets an entry of a table indexed by code, growing it with -1 as far as the code.
void enter(std::vector<int>& index, qvGraphicalElementType type, int value) {
    if (type < 0)
        return;
    // Entering code 5 in an empty table makes six entries of -1, of which the last is then
    // overwritten.
    if (type >= std::ssize(index))
        index.resize(type + 1, -1);
    index[type] = value;
}

} // namespace

qvElementStore::qvElementStore() {
    // Only records registered by now are picked up, and they are kept by pointer, so they must
    // outlive the store.
    const std::span registered(qvGraphicalElementTypeID::s_types,
                               qvGraphicalElementTypeID::s_ntypes);
    for (const qvGraphicalElementTypeID* record : registered) {
        if (record->class_name().view() != "qvGraphicalElement")
            the_records.push_back(record);
    }
    process_elements();
}

void qvElementStore::process_elements() {
    for (int n = 0; n < max_elements(); ++n) {
        const qvGraphicalElementTypeID& record = *the_records[n];
        const qvGraphicalElementType type = record.type();
        switch (record.parent_type()) {
        case qvATTRIBUTE:
            the_attributes.push_back(&record);
            break;
        case qvPRIMITIVE:
            the_primitives.push_back(&record);
            break;
        case qvOTHER_ELEMENT:
            the_others.push_back(&record);
            break;
        }
        // If a code is recorded twice, both records stay in the lists but the later one wins the
        // index.
        enter(the_element_index, type, n);
        // These placeholders must go in before the loops below, which overwrite them; in the
        // groups table -1 means not asked yet.
        for (Index* index :
             {&the_attribute_index, &the_primitive_index, &the_other_index, &the_attribute_groups})
            enter(*index, type, -1);
    }
    // Positions here count within the attributes alone: if record 7 is the third attribute, its
    // code maps to 7 in the_element_index and to 2 in this one.
    for (int i = 0; i < max_attributes(); ++i)
        enter(the_attribute_index, the_attributes[i]->type(), i);
    for (int i = 0; i < max_primitives(); ++i)
        enter(the_primitive_index, the_primitives[i]->type(), i);
    for (int i = 0; i < max_other_elements(); ++i)
        enter(the_other_index, the_others[i]->type(), i);
    // Every table covers every code, so that a look-up needs one bound only.
    for (Index* index : {&the_element_index, &the_attribute_index, &the_primitive_index,
                         &the_other_index, &the_attribute_groups})
        index->resize(the_element_index.size(), -1);
}

const qvGraphicalElementTypeID* qvElementStore::record(qvGraphicalElementType type) const {
    const int index = element_index(type);
    return index < 0 ? nullptr : the_records[index];
}

// The group is known only to an attribute object, so a default is made once, asked and let go, and
// its answer is kept for later calls. This const look-up can therefore write to
// the_attribute_groups.
qvGraphicalAttributeType qvElementStore::attribute_isa(qvGraphicalElementType type) const {
    if (attribute_index(type) < 0)
        return qvOTHER_ATTRIBUTE;
    int& group = the_attribute_groups[type];
    if (group == -1) {
        const qvHandle<qvGraphicalAttribute> standard(newed_default_attribute(type));
        // A type whose default cannot be made yet is asked again next time.
        if (!standard)
            return qvOTHER_ATTRIBUTE;
        group = standard->att_type();
    }
    return qvGraphicalAttributeType{group};
}

qvGraphicalElementType qvElementStore::attribute_type(int index) const {
    return index >= 0 && index < max_attributes() ? the_attributes[index]->type()
                                                  : qvGRAPHICAL_ELEMENT;
}

qvGraphicalElementType qvElementStore::element_type(int index) const {
    return index >= 0 && index < max_elements() ? the_records[index]->type() : qvGRAPHICAL_ELEMENT;
}

qvGraphicalElementParentType qvElementStore::parent_type(qvGraphicalElementType type) const {
    // Answered before the look-up, since record_of would class this code among the other elements.
    if (type == qvMAX_ATTRIBUTE)
        return qvATTRIBUTE;
    const qvGraphicalElementTypeID* found = record(type);
    return found ? found->parent_type() : qvOTHER_ELEMENT;
}

utString qvElementStore::class_name(qvGraphicalElementType type) const {
    const qvGraphicalElementTypeID* found = record(type);
    return found ? found->class_name() : utString("");
}

utString qvElementStore::type_name(qvGraphicalElementType type) const {
    const qvGraphicalElementTypeID* found = record(type);
    return found ? found->type_name() : utString("");
}

// The caller owns the new object. Null means either that the code is not an attribute's or that
// its record has no default function.
qvGraphicalAttribute* qvElementStore::newed_default_attribute(qvGraphicalElementType type) const {
    const int index = attribute_index(type);
    if (index < 0)
        return nullptr;
    const auto make_default = the_attributes[index]->default_attribute_func_ptr();
    return make_default ? make_default() : nullptr;
}
