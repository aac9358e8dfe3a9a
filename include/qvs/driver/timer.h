#pragma once

/// A stopwatch in seconds on the monotonic clock. A new watch is running.
class gsTimer {
public:
    gsTimer();

    /// Runs from now, keeping what was gathered before.
    void start();
    /// Adds the time since the start to what was gathered. A stopped watch does not change.
    void stop();
    int started() const { return the_start_time > 0.0; }
    /// What was gathered, with the time since the start while running.
    double elapsed_seconds() const;
    /// Forgets what was gathered; a running watch keeps its start.
    void reset() { the_accumulated = 0.0; }

    /// Waits at least that many milliseconds.
    static void sleep(int milliseconds);

private:
    double the_start_time;
    double the_accumulated = 0.0;
};
