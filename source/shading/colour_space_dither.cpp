// Ordered dithering with a 16 by 16 threshold tile built from a 4 by 4 base matrix recursively:
// the coarse position within the tile picks the base entry, the 4 by 4 block it lies in refines it,
// so that 16 coarse + fine takes each value 0 to 255 once.
#include <qvs/shading/colour_space_dither.h>

#include <qvs/base/print.h>
#include <qvs/platform/utility/saturate.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

constexpr int base_matrix[4][4] = {{0, 6, 9, 15}, {11, 13, 2, 4}, {7, 1, 14, 8}, {12, 10, 5, 3}};

/// A channel value as the tables index it. Shading passes colours on unclamped.
short table_value(int channel) {
    return static_cast<short>(std::clamp(channel, 0, 255));
}

short channel_of_component(double component) {
    return table_value(ut_saturate<qvLong>(component * 255.0 + 0.5));
}

} // namespace

qvColourSpaceDither::qvColourSpaceDither(const qvColourSpaceApproximation& space)
    : qvColourSpaceApproximation(space) {
    for (int c = 0; c < 3; ++c) {
        Channel& channel = the_channels[c];
        make_square(255.0 / max(c), channel.level, channel.rem, channel.square);
    }
}

void qvColourSpaceDither::make_square(double width, int (&level)[256], int (&rem)[256],
                                      int (&square)[16][16]) {
    if (!(width > 0.0 && std::isfinite(width))) {
        // No levels to spread over: everything stays at level 0.
        std::fill_n(level, 256, 0);
        std::fill_n(rem, 256, 0);
        std::fill_n(&square[0][0], 256, 0);
        return;
    }
    for (int v = 0; v < 256; ++v) {
        level[v] = ut_saturate(v / width);
        rem[v] = v - ut_saturate(level[v] * width);
    }
    // 255 reaches the top level everywhere, undithered.
    level[255] = ut_saturate(255.0 / width + 0.5);
    rem[255] = 0;
    const double step = (width - 1.0) * 0.0625;
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
            const int coarse = base_matrix[x % 4][y % 4];
            const int fine = base_matrix[x / 4][y / 4];
            square[x][y] = ut_saturate(fine * 0.0625 * step + (coarse * step + 0.5));
        }
    }
}

qvLong qvColourSpaceDither::dither(int x, int y, const short* channels) const {
    const int row = x & 15;
    const int column = y & 15;
    qvLong levels[3];
    for (int c = 0; c < 3; ++c) {
        const Channel& channel = the_channels[c];
        levels[c] = qv_dither_value(table_value(channels[c]), row, column, channel.level,
                                    channel.rem, channel.square);
    }
    return pixel_of_levels(levels);
}

qvLong qvColourSpaceDither::dither(int x, int y, const double* rgb) const {
    const short channels[] = {channel_of_component(rgb[0]), channel_of_component(rgb[1]),
                              channel_of_component(rgb[2])};
    return qvColourSpaceDither::dither(x, y, channels);
}

void qvColourSpaceDither::dither(int x, int y, gsColour& colour) const {
    double rgb[3];
    colour.rgb(rgb);
    colour.index(qvColourSpaceDither::dither(x, y, rgb));
}

void qvColourSpaceDither::print(std::ostream& out) const {
    out << "qvColourSpaceDither {\n";
    qvColourSpaceApproximation::print(out);
    out << "}\n";
}

qvLong qvHPColourSpaceDither::dither(int x, int y, const short* channels) const {
    return qvhp_indirect(qvColourSpaceDither::dither(x, y, channels));
}

qvLong qvHPColourSpaceDither::dither(int x, int y, const double* rgb) const {
    return qvhp_indirect(qvColourSpaceDither::dither(x, y, rgb));
}

void qvHPColourSpaceDither::dither(int x, int y, gsColour& colour) const {
    qvColourSpaceDither::dither(x, y, colour);
    colour.index(qvhp_indirect(colour.index()));
}

void qvHPColourSpaceDither::print(std::ostream& out) const {
    out << "qvHPColourSpaceDither {\n";
    qvColourSpaceDither::print(out);
    out << "}\n";
}
