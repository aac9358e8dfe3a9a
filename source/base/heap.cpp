/*
 * Gives objects serial numbers in the order they are added, so that those still registered can be
 * listed by age. Tracking is off until enable() is called; while it is off, adding, removing,
 * printing and setting the assert number do nothing.
 */
#include <qvs/base/heap.h>

#include <qvs/base/print.h>

#include <map>
#include <unordered_map>

namespace {

using SerialNumbers = std::unordered_map<const qvBase*, int>;

bool the_enabled = false;
// Incremented before use, so numbers start at 1 and 0 is free to mean "not tracked".
int the_last_number = 0;

/// Never destroyed: counted objects in static storage may outlive any table that is.
SerialNumbers& serial_numbers() {
    static SerialNumbers* const the_numbers = new SerialNumbers;
    return *the_numbers;
}

} // namespace

constinit int gsHeap::the_assert_number = 0;

void gsHeap::enable(int on) {
    the_enabled = on != 0;
}

// Numbering starts again from 1, while tracking stays on or off as it was.
void gsHeap::clear() {
    serial_numbers().clear();
    the_last_number = 0;
    the_assert_number = -1;
}

// Adding an address that is already in the table gives it a new, higher number.
int gsHeap::object_add(const qvBase* object) {
    if (!the_enabled)
        return 0;
    return serial_numbers()[object] = ++the_last_number;
}

int gsHeap::object_remove(const qvBase* object) {
    return the_enabled && serial_numbers().erase(object) != 0;
}

int gsHeap::serial_number(const qvBase* object) {
    // find() rather than [], which would insert an entry for an unknown object.
    const auto entry = serial_numbers().find(object);
    return entry == serial_numbers().end() ? 0 : entry->second;
}

void gsHeap::assert_when(int serial_number) {
    if (the_enabled)
        the_assert_number = serial_number;
}

void gsHeap::print(std::ostream& out) {
    if (!the_enabled)
        return;
    // The hash table has no useful order; keying by serial number lists the oldest object first.
    std::map<int, const void*> by_age;
    for (const auto& [object, number] : serial_numbers())
        by_age[number] = object;

    qvPrintFrame frame(out, "gsHeap");
    for (const auto& [number, address] : by_age)
        frame.line(address, ' ', std::dec, number);
}
