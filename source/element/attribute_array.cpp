/*
 * Keeps the attribute object in force for an attribute type in two pointer tables: the_typed,
 * indexed by type code, and the_generic, indexed by the position the element store gives the type.
 * Setting writes both where the type has a place in them. A query tries the_generic, then
 * the_typed, and at last makes a default and stores it, so even a const query can change the
 * tables. A counted array holds a reference per filled slot; an uncounted one holds bare pointers
 * and references just the defaults it made, listed in the_own_defaults.
 */
#include <qvs/element/attribute_array.h>

#include <qvs/element/element_store.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/system/system.h>

#include <ostream>
#include <utility>

namespace {

bool has_typed_slot(qvGraphicalElementType type) {
    return type >= 0 && type < qvMAX_ATTRIBUTE;
}

int slot_count() {
    const qvElementStore* store = qvS::element_store();
    return store ? store->max_attributes() : 0;
}

// The store is not tested here: callers loop over the_generic, which has size 0 if there was no
// store when the array was made.
qvGraphicalElementType type_at(int index) {
    return qvS::element_store()->attribute_type(index);
}

/// Whether the attribute's code is one of its own class. A texture attribute carries its unit in
/// its code, so one of a unit outside 0 to 9 would claim the code of another type, or none.
bool of_its_own_type(const qvGraphicalAttribute& attribute) {
    constexpr int units = qvTEXTURE_COORD_GEN - qvTEXTURE_FLAG;
    const int type = attribute.type(), own = attribute.qv_dynamic_type().type();
    for (const int base : {qvTEXTURE_FLAG, qvTEXTURE_COORD_GEN, qvTEXTURE}) {
        // Codes base to base + units - 1 pass. For qvTEXTURE_FLAG the next code, base + units, is
        // already qvTEXTURE_COORD_GEN and is refused.
        if (own == base)
            return type >= base && type < base + units;
    }
    return type == own;
}

} // namespace

qvAttributeArray::qvAttributeArray(int defaults, int counted)
    : the_counted(counted), the_generic(slot_count()) {
    // In a counted array set_default takes no references. The loops below take one per filled slot
    // of each table, which is what zero later releases.
    if (defaults)
        set_default();
    if (!counted)
        return;
    // Each query references the object of a generic slot; a typed slot that names an object holds
    // a reference of its own.
    for (int index = 0; index < std::ssize(the_generic); ++index)
        query(type_at(index));
    for (const Slot attribute : the_typed) {
        if (attribute)
            attribute->reference();
    }
}

qvAttributeArray::qvAttributeArray(const qvAttributeArray& other, int counted)
    : the_counted(0), the_generic(slot_count()) {
    copy(other, counted);
}

qvAttributeArray::~qvAttributeArray() {
    zero();
}

void qvAttributeArray::copy(const qvAttributeArray& other, int counted) {
    if (&other == this)
        return;
    // Must run before the_counted changes, since zero has to release the slots by the mode their
    // references were taken under.
    zero();
    the_counted = counted;
    // Slot by slot, so that the copy answers what the other answers even where an application's
    // default is of another type than the one it stands for.
    for (int index = 0; index < std::ssize(the_generic); ++index) {
        const qvGraphicalElementType type = type_at(index);
        // This query may make a default that the other array then holds. An uncounted copy takes
        // no reference to it, so something else has to keep the object alive while the copy uses
        // it.
        const Slot attribute = other.query(type);
        if (!attribute)
            continue;
        put(the_generic[index], attribute);
        if (has_typed_slot(type) && attribute->type() == type)
            put(the_typed[type], attribute);
    }
}

void qvAttributeArray::set(qvGraphicalAttribute* attribute) {
    set_typed(attribute);
}

const qvGraphicalAttribute* qvAttributeArray::query(qvGraphicalElementType type) const {
    const int index = attribute_index(type);
    if (index >= 0 && the_generic[index])
        return the_generic[index];

    Slot found = queryp(type);
    if (!found) {
        found = newed_default(type, index);
        if (!found)
            return nullptr;
        // put takes no reference in an uncounted array, so a default made here needs this one to
        // stay alive.
        adopt(found);
    }
    // With index -1 the object came from the_typed or from the record of a typed code, so type is
    // a valid index here.
    put(index >= 0 ? the_generic[index] : the_typed[type], found);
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
    // Printing goes through query and so fills empty slots with defaults as a side effect.
    for (int index = 0; index < std::ssize(the_generic); ++index) {
        if (Slot attribute = query(type_at(index)))
            attribute->print(out);
    }
    out << '}';
}

void qvAttributeArray::setp(const qvGraphicalAttribute* attribute) {
    const int index = attribute_index(attribute->type());
    if (index >= 0)
        put(the_generic[index], attribute);
}

const qvGraphicalAttribute* qvAttributeArray::queryp(qvGraphicalElementType type) const {
    return has_typed_slot(type) ? the_typed[type] : nullptr;
}

void qvAttributeArray::set_typed(Slot attribute) {
    if (!attribute || !of_its_own_type(*attribute))
        return;
    if (const qvGraphicalElementType type = attribute->type(); has_typed_slot(type)) {
        Slot& slot = the_typed[type];
        if (slot == attribute)
            return;
        put(slot, attribute);
    }
    setp(attribute);
}

int qvAttributeArray::attribute_index(qvGraphicalElementType type) const {
    const qvElementStore* store = qvS::element_store();
    const int index = store ? store->attribute_index(type) : -1;
    // A position at or beyond the size fixed at construction counts as none, so a result that is
    // not negative can index the_generic.
    return index < std::ssize(the_generic) ? index : -1;
}

const qvGraphicalAttribute* qvAttributeArray::newed_default(qvGraphicalElementType type,
                                                            int index) const {
    if (has_typed_slot(type)) {
        const auto make = qv_element_records.by_code[type].default_attribute_func_ptr();
        return make ? make() : nullptr;
    }
    return index >= 0 ? qvS::element_store()->newed_default_attribute(type) : nullptr;
}

const qvGraphicalAttribute& qvAttributeArray::typed_or_query(qvGraphicalElementType type) const {
    if (Slot attribute = queryp(type))
        return *attribute;
    // query has to find or make an object here, as its result is dereferenced without a test.
    return *query(type);
}

void qvAttributeArray::put(Slot& slot, Slot attribute) const {
    if (slot == attribute)
        return;
    // The new object is referenced and in the slot before the old one is let go, so the slot does
    // not name a released object.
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
        // The index -1 is not looked at, because the codes of this loop all have typed slots.
        if (Slot attribute = newed_default(type, -1)) {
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
    // The slots are empty by now, so none is left naming a default released here. In a counted
    // array the list is empty, as adopt adds nothing.
    for (Slot attribute : the_own_defaults)
        attribute->unreference();
    the_own_defaults.clear();
}
