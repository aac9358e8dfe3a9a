/*
 * Keeps kerning offsets for character pairs and finds them by binary search, so sort_pairs() must
 * run after the last add_pair() and before find_offset().
 */
#include <qvs/font/kerning_pairs.h>

#include <algorithm>

qvKerningPairs::qvKerningPairs(int capacity) : the_capacity(std::max(capacity, 0)) {
    the_pairs.reserve(static_cast<std::size_t>(the_capacity));
}

void qvKerningPairs::add_pair(unsigned short c1, unsigned short c2, double offset) {
    add_pair(qvKerningPairElement(c1, c2, offset));
}

// Pairs beyond the capacity are dropped without notice.
void qvKerningPairs::add_pair(const qvKerningPairElement& pair) {
    if (num_pairs() < the_capacity)
        the_pairs.push_back(pair);
}

void qvKerningPairs::sort_pairs() {
    std::stable_sort(the_pairs.begin(), the_pairs.end(),
                     [](const auto& a, const auto& b) { return a.key() < b.key(); });
}

// Of duplicate pairs the one added first wins, as the sort is stable; an unknown pair gives 0.
double qvKerningPairs::find_offset(unsigned short c1, unsigned short c2) const {
    const unsigned key = qvKerningPairElement(c1, c2, 0.0).key();
    const auto found =
        std::lower_bound(the_pairs.begin(), the_pairs.end(), key,
                         [](const auto& pair, unsigned k) { return pair.key() < k; });
    return found != the_pairs.end() && found->key() == key ? found->offset() : 0.0;
}
