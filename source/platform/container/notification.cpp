/*
 * Connects senders and receivers through bookings that the lists of both share. Setting a
 * booking's receiver to null ends it for both sides at once; the entry itself goes when a list
 * next adds one or is cleared.
 */
#include <qvs/platform/container/notification.h>

#include <algorithm>

struct coCallList::Booking {
    coCallReason reason;
    coReceiver* receiver; // null once the booking has ended
    coReceiver::Call call;
    coReceiver::DataCall data_call;
};

void coCallList::add(std::shared_ptr<Booking> booking) {
    std::erase_if(the_bookings, [](const auto& old) { return !old->receiver; });
    the_bookings.push_back(std::move(booking));
}

void coCallList::clear() {
    for (const auto& booking : the_bookings)
        booking->receiver = nullptr;
    the_bookings.clear();
}

// The shared pointer itself is matched, so only bookings held by both lists end, not those with
// other senders.
void coCallList::cancel(const coCallList& other, coCallReason reason) {
    for (const auto& booking : the_bookings) {
        if (booking->reason == reason && std::ranges::count(other.the_bookings, booking) > 0)
            booking->receiver = nullptr;
    }
}

bool coCallList::empty() const {
    return std::ranges::none_of(the_bookings,
                                [](const auto& booking) { return booking->receiver; });
}

// Works on a copy whose shared pointers keep the bookings alive. The result tells whether any were
// due at the start, even if they ended before their turn.
bool coCallList::apply(coCallReason reason, void* data) const {
    // A call may change or destroy this list.
    std::vector<std::shared_ptr<Booking>> due;
    for (const auto& booking : the_bookings) {
        if (booking->receiver && booking->reason == reason)
            due.push_back(booking);
    }
    for (const auto& booking : due) {
        // An earlier call in this loop may have ended the booking after it was gathered.
        if (!booking->receiver)
            continue;
        // Each book_call() sets just one of the two.
        if (booking->call)
            booking->call(booking->receiver);
        else
            booking->data_call(booking->receiver, data);
    }
    return !due.empty();
}

void coReceiver::book_call(const coSender* sender, coCallReason reason, Call call) {
    book(sender, {reason, this, call, nullptr});
}

void coReceiver::book_call(const coSender* sender, coCallReason reason, DataCall call) {
    book(sender, {reason, this, nullptr, call});
}

void coReceiver::unbook_call(const coSender* sender, coCallReason reason) {
    the_calls.cancel(sender->the_calls, reason);
}

void coReceiver::book(const coSender* sender, const coCallList::Booking& booking) {
    const auto shared = std::make_shared<coCallList::Booking>(booking);
    sender->the_calls.add(shared);
    the_calls.add(shared);
}
