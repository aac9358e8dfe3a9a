/*
 * Checks gsTimer against the standard steady clock, and that qvIntBox2 stores its corners
 * unchanged. Each timing is bounded from below by the time slept and from above by a clock reading
 * that encloses it, so a slow machine does not break the test.
 */
#include <qvs/driver/int_box.h>
#include <qvs/driver/timer.h>

#include <gtest/gtest.h>

#include <chrono>

namespace {

/// Seconds on a clock of the standard library, to check the watch against.
double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(Timer, GathersOnlyTheIntervalsWhileRunning) {
    // Taken before the watch is built, because the watch starts running in its constructor.
    const auto outside = std::chrono::steady_clock::now();
    gsTimer watch;
    EXPECT_EQ(watch.started(), 1);
    gsTimer::sleep(20);
    watch.stop();
    const double first = watch.elapsed_seconds();
    EXPECT_GE(first, 0.020);
    EXPECT_LE(first, seconds_since(outside));

    gsTimer::sleep(20);
    EXPECT_EQ(watch.elapsed_seconds(), first) << "a stopped watch moved";
    watch.stop();
    EXPECT_EQ(watch.elapsed_seconds(), first) << "stopping twice counted something";

    const auto restart = std::chrono::steady_clock::now();
    watch.start();
    gsTimer::sleep(10);
    // Read without stopping, so the total must include the interval still running.
    const double total = watch.elapsed_seconds();
    EXPECT_GE(total, first + 0.010);
    EXPECT_LE(total, first + seconds_since(restart));
}

TEST(Timer, ResetKeepsTheRunningInterval) {
    gsTimer watch;
    gsTimer::sleep(10);
    watch.stop();
    const auto restart = std::chrono::steady_clock::now();
    watch.start();
    gsTimer::sleep(10);
    // Drops the first 10 ms but not the running interval. Restarting that interval would break the
    // lower bound below, and keeping the first one would break the upper.
    watch.reset();
    const double since_start = watch.elapsed_seconds();
    EXPECT_GE(since_start, 0.010);
    EXPECT_LE(since_start, seconds_since(restart));
    EXPECT_EQ(watch.started(), 1);
}

TEST(IntBox, KeepsItsCornersAsGiven) {
    // The arguments are xmin, xmax, ymin, ymax. Here each minimum exceeds its maximum, and the box
    // does not swap them.
    const qvIntBox2 box(5, 1, 0, -3);
    EXPECT_EQ(box.xmin(), 5);
    EXPECT_EQ(box.xmax(), 1);
    EXPECT_EQ(box.ymin(), 0);
    EXPECT_EQ(box.ymax(), -3);
}

} // namespace
