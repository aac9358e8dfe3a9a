#pragma once

#include <functional>

/// How many allocations the whole program makes while `run` runs. Every test program counts them
/// through a replaced global operator new, or, under the address sanitizer, which keeps its own
/// books of every allocation, through the sanitizer's allocation hook.
long allocations_during(const std::function<void()>& run);

/// Whether allocations can be made to fail: only through the replaced operator new, so not under
/// the address sanitizer.
bool allocations_can_fail();
/// Runs `run` with the program's allocation number `failing` (from 1) failing as when memory is
/// out, and returns how many more allocations than releases the program made meanwhile.
long unreleased_with_failure(long failing, const std::function<void()>& run);
