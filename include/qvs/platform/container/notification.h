#pragma once

#include <memory>
#include <vector>

/// Why a sender calls. Each one that is default-constructed is a new reason; a copy is the same
/// reason.
class coCallReason {
public:
    constexpr coCallReason() : the_identity(this) {}
    constexpr bool operator==(const coCallReason&) const = default;

private:
    const void* the_identity;
};

/// The bookings that a sender or a receiver is party to. They end when either party goes, and a
/// copy of a party has none.
class coCallList {
public:
    struct Booking;

    coCallList() = default;
    coCallList(const coCallList&) {}
    coCallList& operator=(const coCallList&) { return *this; }
    ~coCallList() { clear(); }

    void add(std::shared_ptr<Booking> booking);
    void clear();
    /// Ends the bookings for a reason that are in both lists.
    void cancel(const coCallList& other, coCallReason reason);
    bool empty() const;
    /// Makes the calls that were booked for the reason when it began, oldest first, and are still
    /// booked at their turn. Returns whether there was one.
    bool apply(coCallReason reason, void* data) const;

private:
    std::vector<std::shared_ptr<Booking>> the_bookings;
};

/// The base of an object that announces its changes.
class coSender {
public:
    /// The number of slots is only a hint.
    explicit coSender(int /*slots*/ = 0) {}

    /// Makes the calls booked for the reason, and returns whether there was one. A call may book
    /// or unbook, and may destroy any receiver or the sender itself.
    int send(coCallReason reason, void* data = nullptr) const {
        return the_calls.apply(reason, data);
    }
    int any_calls_booked() const { return !the_calls.empty(); }

private:
    friend class coReceiver;

    mutable coCallList the_calls;
};

/// The base of an object that hears of changes. A booked function is given the address of this
/// base: `static_cast<Derived*>(static_cast<coReceiver*>(receiver))` is the whole object.
class coReceiver {
public:
    using Call = void (*)(void* receiver);
    using DataCall = void (*)(void* receiver, void* data);

    /// The number of slots is only a hint.
    explicit coReceiver(int /*slots*/ = 0) {}

    void book_call(const coSender* sender, coCallReason reason, Call call);
    void book_call(const coSender* sender, coCallReason reason, DataCall call);
    void unbook_call(const coSender* sender, coCallReason reason);

private:
    void book(const coSender* sender, const coCallList::Booking& booking);

    coCallList the_calls;
};
