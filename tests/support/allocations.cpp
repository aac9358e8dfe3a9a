#include "support/allocations.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// Every allocation through operator new passes the replaced one below, which takes its memory
// from malloc: under the address sanitizer that is the sanitizer's own allocator, whose books and
// checks stay whole. The forms that take std::nothrow are replaced too, so that the sanitizer's
// runtime, which defines its own, does not take them past the count.

namespace {

/// Allocations made while counting is on, by any code of the program.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
/// While failing: the allocation to fail, and the releases made.
std::atomic<bool> failing{false};
std::atomic<long> fail_at{0};
std::atomic<long> releases{0};
std::atomic<long> failures{0};

} // namespace

long allocations_during(const std::function<void()>& run) {
    allocations = 0;
    counting = true;
    run();
    counting = false;
    return allocations.load();
}

long unreleased_with_failure(long failing_one, const std::function<void()>& run, bool* failed) {
    allocations = 0;
    failures = 0;
    releases = 0;
    fail_at = failing_one;
    failing = true;
    counting = true;
    struct Stop {
        ~Stop() { counting = failing = false; }
    } stop;
    run();
    if (failed)
        *failed = failures.load() > 0;
    return allocations.load() - releases.load();
}

void* operator new(std::size_t size) {
    if (counting && ++allocations == fail_at && failing) {
        --allocations;
        ++failures;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    if (p && failing)
        ++releases;
    std::free(p);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    operator delete(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    operator delete(p);
}
