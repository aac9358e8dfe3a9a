#pragma once

/// A clock in seconds that never goes back.
class qkHighResTime {
public:
    /// Starts the clock unless it runs already. Reading it does so too.
    static void initialise();
    /// The seconds after which readings would repeat; no program runs that long.
    static double wrap_interval();

    /// Always above 0, so that callers can keep 0 and below for "not started".
    static double time();
    static double time_diff(double earlier, double later) { return later - earlier; }
};

/// Suspends the calling thread for at least that long.
void qkwait(int milliseconds);
