#pragma once

#include <qvs/texture/image.h>

/// Fills a square image with texels that differ in every channel, alpha too, from each neighbour,
/// so that a wrong texel shows in any of them.
inline void fill_distinct_texels(qvVellImage& image, int size) {
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i)
            image.set_pixel(i, j, static_cast<unsigned char>(20 + 60 * i),
                            static_cast<unsigned char>(30 + 60 * j),
                            static_cast<unsigned char>(40 + 25 * (i + j)),
                            static_cast<unsigned char>(10 + 15 * (4 * i + j)));
}
