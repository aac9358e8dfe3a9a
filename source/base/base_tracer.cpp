/*
 * Follows the reference counts of chosen objects and reports each traced event on standard output.
 * An Event object frames a report: its constructor finds the slot and prints the heading, the
 * method then changes the slot or adds messages, and its destructor prints the slot as it finally
 * stands. The tracer keeps its own counter beside the object pointer, with special values for
 * objects marked for destruction or destroyed. The latest message is also kept in a static member
 * for last_message().
 */
#include <qvs/base/base_tracer.h>

#include <qvs/base/print.h>

#include <iostream>
#include <string>
#include <utility>

namespace {

// The texts are indexed by Message, so their order has to follow that enumeration.
constexpr const char* message_texts[] = {
    "The tracer is full",
    "The object is being traced",
    "The object is not being traced",
    "The object has never been referenced",
    "The object is referenced by something",
    "The object's qnreference() method has been called",
    "The object is in an invalid state and cannot be traced",
    "The object has been destroyed previously",
    "The object has been marked for destruction previously",
};

volatile unsigned the_event_count = 0;

void print_rule(char character) {
    constexpr std::size_t width = 67;
    std::cout << std::string(width, character) << std::endl;
}

} // namespace

// Runs once for each Event, before its heading is printed, so a breakpoint here stops at every
// reported event. The noinline attribute keeps it a real call, and the volatile counter gives it
// an effect that cannot be removed.
[[gnu::noinline]] void qv_base_tracer_func() {
    the_event_count = the_event_count + 1;
}

/// The report of one event: its heading now, then its messages, and at its end the object's slot.
class qvBaseTracer::Event {
public:
    Event(qvBaseTracer& tracer, const char* name, const qvBase* object)
        : the_owner(tracer), the_slot(tracer.slot_of(object)) {
        qv_base_tracer_func();
        std::cout << '\n';
        print_rule('=');
        std::cout << "*** qvBaseTrace::" << name
                  << "(): qvBase* = " << static_cast<const void*>(object) << '\n';
        print_rule('-');
    }

    ~Event() {
        // An event without a slot, such as an add() refused because the tracer is full, ends with
        // the rule alone.
        if (the_slot >= 0)
            the_owner.print_slot(the_slot);
        print_rule('=');
    }

    void warn(Message message) const { report("*** WARNING: ", message); }
    void fail(Message message) const { report("*** ERROR: ", message); }

    // The other members that use slot() index with the_slot directly, so they need this to be
    // true.
    bool has_slot() const { return the_slot >= 0; }
    qvBaseTracerObject& slot() const { return the_owner.the_objects[the_slot]; }

    // The search has no upper limit, so add() must first make sure that the tracer is not full.
    void take_free_slot() {
        the_slot = 0;
        while (slot().object)
            ++the_slot;
    }

    /// Whether the object may still be used; it is an error when not.
    bool check_alive() const {
        if (slot().counter == qvBaseTracerObject::destroyed)
            fail(DESTROYED_BEFORE);
        else if (slot().counter == qvBaseTracerObject::marked_for_destruction)
            fail(MARKED_BEFORE);
        else
            return true;
        return false;
    }

private:
    static void report(const char* severity, Message message) {
        std::cout << severity << message_texts[message] << '\n';
        // A later message replaces an earlier one, so an event with two messages leaves the
        // second.
        the_last_message = message;
    }

    // Being the first member, this is destroyed last, so the stream's format is restored after the
    // destructor has printed.
    const utScopedFormat the_format{std::cout};
    qvBaseTracer& the_owner;
    int the_slot;
};

constinit qvBaseTracer* qvBaseTracer::the_tracer = nullptr;
constinit qvBaseTracer::Message qvBaseTracer::the_last_message = NO_MESSAGE;

// Creates the tracer at the first call and returns the same one afterwards.
qvBaseTracer* qvBaseTracer::find_tracer() {
    if (!the_tracer)
        the_tracer = new qvBaseTracer;
    return the_tracer;
}

int qvBaseTracer::add(const qvBase* object) {
    Event event(*this, "add", object);
    // A full tracer is reported as full even when the object is already traced.
    if (the_num_objects == capacity || event.has_slot()) {
        event.warn(the_num_objects == capacity ? FULL : ALREADY_TRACED);
        return 0;
    }
    if (!object) {
        event.fail(INVALID_STATE);
        return 0;
    }
    // A negative count is reported, but the object is still added and the result is 1.
    if (object->reference_count() < 0)
        event.fail(INVALID_STATE);
    event.take_free_slot();
    // Counting starts from the references the object already has. From here on, the counter
    // changes through the tracer's events and not by reading the object again.
    event.slot() = {object, object->reference_count()};
    ++the_num_objects;
    return 1;
}

int qvBaseTracer::remove(const qvBase* object) {
    const Event event(*this, "remove", object);
    if (!event.has_slot()) {
        event.warn(NOT_TRACED);
        return 0;
    }
    // The slot is emptied before the event ends, so the report closes by showing it as EMPTY.
    event.slot() = {};
    --the_num_objects;
    return 1;
}

void qvBaseTracer::clear() {
    the_objects.fill({});
    the_num_objects = 0;
}

void qvBaseTracer::reference(const qvBase* object) {
    if (!is_object(object))
        return;
    const Event event(*this, "reference", object);
    if (event.check_alive())
        ++event.slot().counter;
}

void qvBaseTracer::unreference(const qvBase* object) {
    if (!is_object(object))
        return;
    const Event event(*this, "unreference", object);
    if (!event.check_alive())
        return;
    int& counter = event.slot().counter;
    // Dropping the last reference stores the mark instead of 0, which keeps 0 for objects that
    // were never referenced. A counter of 2 goes to 1 and then to the mark.
    if (counter == 0)
        event.fail(NEVER_REFERENCED);
    else
        counter = counter == 1 ? qvBaseTracerObject::marked_for_destruction : counter - 1;
}

void qvBaseTracer::qnreference(const qvBase* object) {
    if (!is_object(object))
        return;
    const Event event(*this, "qnreference", object);
    // The counter is left as it was; just the warning records the call.
    if (event.check_alive())
        event.warn(QNREFERENCE_CALLED);
}

void qvBaseTracer::destroy(const qvBase* object) {
    if (!is_object(object))
        return;
    const Event event(*this, "destroy", object);
    int& counter = event.slot().counter;
    // An object that is still referenced keeps its counter, so later events go on counting. One
    // with counter 0 draws a warning but is recorded as destroyed.
    if (counter == qvBaseTracerObject::destroyed) {
        event.fail(DESTROYED_BEFORE);
    } else if (counter > 0) {
        event.fail(STILL_REFERENCED);
    } else {
        if (counter == 0)
            event.warn(NEVER_REFERENCED);
        counter = qvBaseTracerObject::destroyed;
    }
}

qvBaseTracer::Message qvBaseTracer::last_message() {
    // Reading the message also clears it, so a second call gives NO_MESSAGE until something new is
    // reported.
    return std::exchange(the_last_message, NO_MESSAGE);
}

int qvBaseTracer::slot_of(const qvBase* object) const {
    // A null object must match nothing, because empty slots hold null as well.
    for (int slot = 0; object && slot < capacity; ++slot) {
        if (the_objects[slot].object == object)
            return slot;
    }
    return -1;
}

void qvBaseTracer::print() const {
    qvPrintFrame frame(std::cout, "qvBaseTracer");
    frame.line("  the_num_objects: ", the_num_objects);
    for (int slot = 0; slot < capacity; ++slot)
        print_slot(slot);
}

void qvBaseTracer::print_slot(int slot) const {
    const auto& [object, counter] = the_objects[slot];
    qvPrintFrame frame(std::cout, "qvBaseTracerObject[" + std::to_string(slot) + ']');
    if (!object) {
        frame.line("  EMPTY");
        return;
    }
    frame.line("  qvBase* = ", static_cast<const void*>(object));
    // The memory of a destroyed object must not be touched, so its address is printed but its
    // print() is not called.
    if (counter != qvBaseTracerObject::destroyed)
        object->print(std::cout);
    frame.line("  Internal Counter = ", counter);
}
