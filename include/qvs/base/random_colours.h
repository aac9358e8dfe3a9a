#pragma once

#include <qvs/base/rgb.h>

#include <unordered_set>

/// Hands out random colours, none of them twice.
class gsRandomColours {
public:
    /// Seeds the C library's generator, which the whole process shares.
    explicit gsRandomColours(unsigned int seed);

    /// Marks a colour as taken. Returns 1, or 0 when it already was.
    int add(const gsRGB& colour);
    /// Takes a colour that is still free; the invalid colour when none is.
    gsRGB generate();

    /// One random channel.
    static unsigned char random_char();

private:
    std::unordered_set<gsRGB> the_taken;
};
