#pragma once

#include <functional>

/// How many allocations the whole program makes through operator new while `run` runs: every
/// test program counts them through a replaced global operator new.
long allocations_during(const std::function<void()>& run);

/// Runs `run` with the program's allocation number `failing` (from 1) failing as when memory is
/// out, and returns how many more allocations than releases the program made meanwhile; `failed`,
/// when given, tells whether `run` came as far as that allocation.
long unreleased_with_failure(long failing, const std::function<void()>& run,
                             bool* failed = nullptr);
