/*
 * Hands out random colours that are not yet taken, drawing on the C library's shared `rand` state.
 */
#include <qvs/base/random_colours.h>

#include <cstdlib>

gsRandomColours::gsRandomColours(unsigned int seed) {
    std::srand(seed);
}

int gsRandomColours::add(const gsRGB& colour) {
    return the_taken.insert(colour).second;
}

gsRGB gsRandomColours::generate() {
    constexpr std::size_t colour_count = 1 << 24;
    // The default colour does not count as taken here; once 2^24 others are, the default is
    // returned.
    while (the_taken.size() - the_taken.count(gsRGB()) < colour_count) {
        const int blue = random_char();
        const int green = random_char();
        const int red = random_char();
        if (const gsRGB colour(red, green, blue); add(colour))
            return colour;
    }
    return {};
}

unsigned char gsRandomColours::random_char() {
    // The least that any C library's `rand` offers.
    constexpr int largest = 32767;
    // The top value 32767 gives 255, and 32766 gives 254.
    return static_cast<unsigned char>((std::rand() & largest) / double{largest} * 255);
}
