/*
 * Chooses how many elements a page holds, as a power of two.
 */
#include <qvs/platform/mesh/page_size.h>

#include <algorithm>
#include <bit>

int power_of_2(unsigned n) {
    // Setting the lowest bit makes 0 give 0; 20 gives 4.
    return static_cast<int>(std::bit_width(n | 1)) - 1;
}

int best_page_power(int count, int element_size, int* pages, int* spare) {
    constexpr unsigned min_elements = 16, max_bytes = 64 * 1024;
    const unsigned elements = std::max(count, 0);
    // For 100 elements of 12 bytes, the count asks for 128 and the byte limit allows 4096, so the
    // power is 7, with one page and 28 spare.
    const int power = std::min(power_of_2(std::bit_ceil(std::max(elements, min_elements))),
                               power_of_2(max_bytes / std::max(element_size, 1)));
    const unsigned page_count = (elements + (1U << power) - 1) >> power;
    if (pages)
        *pages = static_cast<int>(page_count);
    if (spare)
        *spare = static_cast<int>((page_count << power) - elements);
    return power;
}
