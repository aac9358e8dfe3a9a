#include <qvs/element/attribute_array.h>

#include <qvs/shading/light_attributes.h>

#include "element/attribute_positions.h"

#include <ostream>
#include <utility>

namespace {

bool has_typed_slot(qvGraphicalElementType type) {
    return type >= 0 && type < qvMAX_ATTRIBUTE;
}

/// A new object holding the registry's default of the type, or null.
const qvGraphicalAttribute* newed_default_attribute(qvGraphicalElementType type) {
    if (!has_typed_slot(type))
        return nullptr;
    const auto make = qv_element_records.by_code[type].default_attribute_func_ptr();
    return make ? make() : nullptr;
}

} // namespace

qvAttributeArray::qvAttributeArray(int defaults, int counted)
    : the_counted(counted), the_generic(qv_attribute_count) {
    if (defaults)
        set_default();
    if (!counted)
        return;
    for (int index = 0; index < qv_attribute_count; ++index) {
        const qvGraphicalElementType type = qv_attribute_type(index);
        // The query references the object for the generic slot; a typed slot that names it holds a
        // reference of its own.
        if (Slot attribute = query(type); attribute && queryp(type) == attribute)
            attribute->reference();
    }
}

qvAttributeArray::qvAttributeArray(const qvAttributeArray& other, int counted)
    : the_counted(0), the_generic(qv_attribute_count) {
    copy(other, counted);
}

qvAttributeArray::~qvAttributeArray() {
    zero();
}

void qvAttributeArray::copy(const qvAttributeArray& other, int counted) {
    if (&other == this)
        return;
    zero();
    the_counted = counted;
    for (int index = 0; index < qv_attribute_count; ++index) {
        if (Slot attribute = other.query(qv_attribute_type(index)))
            set(const_cast<qvGraphicalAttribute*>(attribute));
    }
}

void qvAttributeArray::set(qvGraphicalAttribute* attribute) {
    set_typed(attribute);
}

const qvGraphicalAttribute* qvAttributeArray::query(qvGraphicalElementType type) const {
    const int index = qv_attribute_index(type);
    if (index < 0)
        return nullptr;
    if (Slot found = the_generic[index])
        return found;

    Slot found = queryp(type);
    if (!found) {
        found = newed_default_attribute(type);
        if (!found)
            return nullptr;
        adopt(found);
    }
    put(the_generic[index], found);
    return found;
}

const qvLightSetIndex& qvAttributeArray::light_set_index() const {
    return typed<qvLightSetIndex>();
}

void qvAttributeArray::light_set_index(qvLightSetIndex* index) {
    set_typed(index);
}

const qvLightState& qvAttributeArray::light_state() const {
    return typed<qvLightState>();
}

void qvAttributeArray::light_state(qvLightState* state) {
    set_typed(state);
}

void qvAttributeArray::print(std::ostream& out) const {
    out << "qvAttributearray{\n";
    for (int index = 0; index < qv_attribute_count; ++index) {
        if (Slot attribute = query(qv_attribute_type(index)))
            attribute->print(out);
    }
    out << '}';
}

void qvAttributeArray::setp(const qvGraphicalAttribute* attribute) {
    const int index = qv_attribute_index(attribute->type());
    if (index >= 0)
        put(the_generic[index], attribute);
}

const qvGraphicalAttribute* qvAttributeArray::queryp(qvGraphicalElementType type) const {
    return has_typed_slot(type) ? the_typed[type] : nullptr;
}

void qvAttributeArray::set_typed(Slot attribute) {
    if (!attribute)
        return;
    // A texture attribute of a unit outside 0 to 9 has a type without a typed slot.
    if (!has_typed_slot(attribute->type()))
        return setp(attribute);
    Slot& slot = the_typed[attribute->type()];
    if (slot == attribute)
        return;
    put(slot, attribute);
    setp(attribute);
}

const qvGraphicalAttribute& qvAttributeArray::typed_or_query(qvGraphicalElementType type) const {
    if (Slot attribute = queryp(type))
        return *attribute;
    return *query(type);
}

void qvAttributeArray::put(Slot& slot, Slot attribute) const {
    if (slot == attribute)
        return;
    if (the_counted)
        attribute->reference();
    if (Slot old = std::exchange(slot, attribute); the_counted && old)
        old->unreference();
}

void qvAttributeArray::adopt(Slot attribute) const {
    if (the_counted)
        return;
    attribute->reference();
    the_own_defaults.push_back(attribute);
}

void qvAttributeArray::set_default() {
    for (int code = 0; code < qvMAX_ATTRIBUTE; ++code) {
        const auto type = qvGraphicalElementType{code};
        if (Slot attribute = newed_default_attribute(type)) {
            the_typed[type] = attribute;
            adopt(attribute);
        }
    }
}

void qvAttributeArray::zero() {
    for (Slot& slot : the_typed) {
        if (Slot old = std::exchange(slot, nullptr); the_counted && old)
            old->unreference();
    }
    for (Slot& slot : the_generic) {
        if (Slot old = std::exchange(slot, nullptr); the_counted && old)
            old->unreference();
    }
    for (Slot attribute : the_own_defaults)
        attribute->unreference();
    the_own_defaults.clear();
}
