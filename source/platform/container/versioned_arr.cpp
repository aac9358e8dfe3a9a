#include <qvs/platform/container/versioned_arr.h>

std::uint64_t coVersion::next() {
    // Only ever counts up, so that data made where other data was destroyed gets a value of its
    // own.
    static std::uint64_t last = 0;
    return ++last;
}
