#pragma once

#include <array>

class qvBase;

/// Called before every traced event, as a place for a debugger's breakpoint.
void qv_base_tracer_func();

/// A traced object, with the count that the tracer keeps for it apart from the object's own.
struct qvBaseTracerObject {
    static constexpr int marked_for_destruction = -1;
    static constexpr int destroyed = -2;

    const qvBase* object = nullptr;
    int counter = 0;
};

/// A debugging aid that follows up to ten counted objects and writes what happens to them to
/// standard output. The library itself never calls it.
class qvBaseTracer {
public:
    /// The one tracer, made on first use. It lives until the application deletes it.
    static qvBaseTracer* find_tracer();
    /// The tracer if there is one.
    static qvBaseTracer* get_tracer() { return the_tracer; }

    qvBaseTracer(const qvBaseTracer&) = delete;
    qvBaseTracer& operator=(const qvBaseTracer&) = delete;
    ~qvBaseTracer() { the_tracer = nullptr; }

    /// Starts to trace an object. The result is 0 when it is traced already or there is no room.
    int add(const qvBase* object);
    /// The result is 0 when the object was not traced.
    int remove(const qvBase* object);
    int is_object(const qvBase* object) const { return slot_of(object) >= 0; }
    void clear();

    void print() const;

private:
    friend class qvBaseTracerTest;
    class Event;

    enum Message : int {
        FULL,
        ALREADY_TRACED,
        NOT_TRACED,
        NEVER_REFERENCED,
        STILL_REFERENCED,
        QNREFERENCE_CALLED,
        INVALID_STATE,
        DESTROYED_BEFORE,
        MARKED_BEFORE,
        NO_MESSAGE
    };
    static constexpr int capacity = 10;

    qvBaseTracer() = default;

    // What can happen to an object. One that is not traced is passed over in silence.
    void reference(const qvBase* object);
    void unreference(const qvBase* object);
    void qnreference(const qvBase* object);
    void destroy(const qvBase* object);

    /// Takes the latest message, leaving `NO_MESSAGE`.
    static Message last_message();

    int slot_of(const qvBase* object) const;
    void print_slot(int slot) const;

    static qvBaseTracer* the_tracer;
    static Message the_last_message;

    std::array<qvBaseTracerObject, capacity> the_objects;
    int the_num_objects = 0;
};
