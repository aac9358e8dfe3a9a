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

#if QVS_REPLACE_OPERATOR_NEW
void* operator new(std::size_t size) {
    if (counting)
        ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif
