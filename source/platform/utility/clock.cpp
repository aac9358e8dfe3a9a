#include <qvs/platform/utility/clock.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

/// A second before the first reading: readings are then positive, and small enough to be precise.
Clock::time_point origin() {
    static const Clock::time_point the_origin = Clock::now() - std::chrono::seconds(1);
    return the_origin;
}

} // namespace

void qkHighResTime::initialise() {
    origin();
}

double qkHighResTime::wrap_interval() {
    return Seconds(Clock::duration::max()).count();
}

double qkHighResTime::time() {
    const Clock::time_point start = origin();
    return Seconds(Clock::now() - start).count();
}

void qkwait(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
