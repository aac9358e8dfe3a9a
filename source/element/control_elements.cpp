/*
 * Implements elements that steer drawing or carry data instead of geometry: labels, structure
 * calls, attribute locks, application data and markers for the renderer. A structure call holds a
 * reference to its structure from construction to destruction. Application data keeps either an
 * integer or its own copy of a block of bytes in one field, and its size tells which.
 */
#include <qvs/element/control_elements.h>

#include <qvs/base/error.h>
#include <qvs/element/structure.h>
#include <qvs/system/system.h>

#include "element/structure_dump.h"

#include <climits>
#include <cstring>
#include <new>
#include <ostream>
#include <utility>

void qvLabel::print(std::ostream& out) const {
    qvPrintFrame(out, "qvLabel", *this).field("  value is ", the_value);
}

void qvStringLabel::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvStringLabel");
    frame.line("  name ", the_name.view());
    qvLabel::print(out);
}

qvStructureCall::qvStructureCall(qvStructure* structure) : the_structure(structure) {
    if (the_structure)
        the_structure->reference();
}

// Delegating to the other constructor takes this copy's own reference, which its destructor gives
// back.
qvStructureCall::qvStructureCall(const qvStructureCall& other)
    : qvStructureCall(other.the_structure) {
    the_properties = other.the_properties;
}

qvStructureCall::~qvStructureCall() {
    if (the_structure)
        the_structure->unreference();
}

int qvStructureCall::get_property(qvStructureCallProperty property) const {
    // The range is tested first because shifting a 32-bit value by 32 or more, or by a negative
    // count, is undefined. A property out of range reads as 0.
    return property >= 0 && property < 32 ? (the_properties >> property) & 1 : 0;
}

void qvStructureCall::set_property(qvStructureCallProperty property, int on) {
    if (property < 0 || property >= 32)
        return;
    // Property 3 gives the bit 8, which is then or-ed in, or masked out with ~8, leaving the other
    // properties alone.
    const std::uint32_t bit = std::uint32_t{1} << property;
    the_properties = on ? the_properties | bit : the_properties & ~bit;
}

void qvStructureCall::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvStructureCall", *this);
    if (qvSprint_verbose())
        frame.line("  structure is ", static_cast<const void*>(the_structure), " = ");
    if (get_property(qvSTRUCTURE_CALL_PROPERTY_NO_FLATTEN))
        frame.line("qvSTRUCTURE_CALL_PROPERTY_NO_FLATTEN property set");
    if (get_property(qvSTRUCTURE_CALL_PROPERTY_FLATTEN_AS_DISPLIST))
        frame.line("qvSTRUCTURE_CALL_PROPERTY_FLATTEN_AS_DISPLIST property set");
    if (the_structure)
        qv_print_called_structure(out, *the_structure);
}

void qvLockAttribute::print(std::ostream& out) const {
    qvPrintFrame(out, "qvLockAttribute", *this).line("  ", the_type);
}

void qvUnlockAttribute::print(std::ostream& out) const {
    qvPrintFrame(out, "qvUnlockAttribute", *this).line("  ", the_type);
}

qvApplicationData::qvApplicationData(qvApplicationOwner owner, int sub_owner, void* data, int size)
    : the_owner(owner), the_sub_owner(sub_owner), the_datum(0) {
    this->data(data, size);
}

qvApplicationData::qvApplicationData(const qvApplicationData& other)
    : qvApplicationData(other.the_owner, other.the_sub_owner, other.the_datum) {
    // With a block of bytes the datum taken over is the other object's address, so the bytes are
    // copied here and both objects delete their own.
    if (other.the_size > 0)
        data(other.data(), other.the_size);
}

qvApplicationData::~qvApplicationData() {
    free_blob();
}

void qvApplicationData::free_blob() {
    // A size above 0 is the one sign that the_datum is an address to delete; with size 0 it is a
    // plain integer.
    if (the_size > 0)
        delete[] static_cast<char*>(data());
    the_size = 0;
    the_datum = 0;
}

void qvApplicationData::int_data(std::intptr_t datum) {
    // Must come first, since storing the integer would lose the address of the old bytes.
    free_blob();
    the_datum = datum;
}

// Null data, a size of 0 or less, or a failed allocation leaves the element with size 0 and datum
// 0; the old content is dropped in these cases too.
void qvApplicationData::data(void* data, int size) {
    // The bytes are copied before the old ones go, since they may be the same bytes.
    char* blob = nullptr;
    if (data && size > 0) {
        blob = new (std::nothrow) char[static_cast<std::size_t>(size)];
        if (blob)
            std::memcpy(blob, data, static_cast<std::size_t>(size));
        else
            qvSerr(qvERR_APPLICATION_DATA_NO_MEMORY);
    }
    free_blob();
    if (blob) {
        the_datum = reinterpret_cast<std::intptr_t>(blob);
        the_size = size;
    }
}

void qvApplicationData::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvApplicationData", *this);
    if (qvSprint_verbose()) {
        frame.line("  owner is ", the_owner).line("  sub_owner is ", the_sub_owner);
        if (the_size > 0)
            frame.line("  size is ", the_size).line("  void *data is ", data());
        else
            frame.line("  integer data is ", the_datum);
    } else {
        frame.line(the_owner).line(the_sub_owner).line(the_size);
        // Writes the raw bytes. An integer datum has size 0, so nothing is written and its value
        // is not read as an address.
        out.write(static_cast<const char*>(data()), the_size);
    }
    qvS::call_application_data_print_callback(out, *this);
}

void qvNewPlot::print(std::ostream& out) const {
    qvPrintFrame(out, "qvNewPlot", *this);
}

void qvAppElement::print(std::ostream& out) const {
    qvPrintFrame(out, "qvAppElement", *this).line("RTTI Type: ", ut_dynamic_type().name());
}

void qvClearZbufferAppElement::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvClearZbufferAppElement");
    qvAppElement::print(out);
}

int qvunique_value() {
    static int next = 0;
    const int value = next;
    // The limit is tested before adding, as INT_MAX + 1 would overflow. After INT_MAX the values
    // start again from 0, so they repeat after 2^31 calls.
    next = value == INT_MAX ? 0 : value + 1;
    return value;
}
