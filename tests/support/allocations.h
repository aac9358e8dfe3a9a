#pragma once

#include <functional>

/// How many allocations the whole program makes while `run` runs. Every test program counts them
/// through a replaced global operator new, or, under the address sanitizer, which keeps its own
/// books of every allocation, through the sanitizer's allocation hook.
long allocations_during(const std::function<void()>& run);
