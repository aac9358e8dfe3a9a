/*
 * Adds up the time of several start and stop periods; a new timer is already running.
 */
#include <qvs/driver/timer.h>

#include <qvs/platform/utility/clock.h>

namespace {

constexpr double stopped = -1.0;

} // namespace

gsTimer::gsTimer() {
    qkHighResTime::initialise();
    the_start_time = qkHighResTime::time();
}

// On a running timer this discards the time since the last start but keeps the accumulated total.
void gsTimer::start() {
    the_start_time = qkHighResTime::time();
}

// A second stop() in a row adds nothing.
void gsTimer::stop() {
    if (!started())
        return;
    the_accumulated += qkHighResTime::time_diff(the_start_time, qkHighResTime::time());
    the_start_time = stopped;
}

double gsTimer::elapsed_seconds() const {
    if (!started())
        return the_accumulated;
    return the_accumulated + qkHighResTime::time_diff(the_start_time, qkHighResTime::time());
}

void gsTimer::sleep(int milliseconds) {
    qkwait(milliseconds);
}
