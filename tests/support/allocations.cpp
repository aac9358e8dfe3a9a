#include "support/allocations.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// The address sanitizer keeps its own books of every allocation, which a replaced operator new
// would bypass; under it the count is taken through the sanitizer's own allocation hook instead.
#if defined(__SANITIZE_ADDRESS__)
#define QVS_REPLACE_OPERATOR_NEW 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QVS_REPLACE_OPERATOR_NEW 0
#endif
#endif
#ifndef QVS_REPLACE_OPERATOR_NEW
#define QVS_REPLACE_OPERATOR_NEW 1
#endif

#if !QVS_REPLACE_OPERATOR_NEW
// The sanitizer's runtime offers this hook; not every compiler ships the header that declares it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

/// Allocations made while counting is on, by any code of the program.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
/// While failing: the allocation to fail, and the releases made.
std::atomic<bool> failing{false};
std::atomic<long> fail_at{0};
std::atomic<long> releases{0};

#if !QVS_REPLACE_OPERATOR_NEW
void count_allocation(const volatile void*, std::size_t) {
    if (counting)
        ++allocations;
}
void ignore_release(const volatile void*) {}
[[maybe_unused]] const int hooks_installed =
    __sanitizer_install_malloc_and_free_hooks(count_allocation, ignore_release);
#endif

} // namespace

long allocations_during(const std::function<void()>& run) {
    allocations = 0;
    counting = true;
    run();
    counting = false;
    return allocations.load();
}

bool allocations_can_fail() {
    return QVS_REPLACE_OPERATOR_NEW;
}

long unreleased_with_failure(long failing_one, const std::function<void()>& run) {
    allocations = 0;
    releases = 0;
    fail_at = failing_one;
    failing = true;
    counting = true;
    struct Stop {
        ~Stop() { counting = failing = false; }
    } stop;
    run();
    return allocations.load() - releases.load();
}

#if QVS_REPLACE_OPERATOR_NEW
void* operator new(std::size_t size) {
    if (counting && ++allocations == fail_at && failing) {
        --allocations;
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
#endif
