#pragma once

#include <qvs/base/colour_enums.h>
#include <qvs/shading/hp_colour_approximation.h>

/// The level of one 8-bit channel value at a cell of the tile: its level, one more when its
/// remainder is above the cell's threshold. Row and column are 0 to 15.
inline int qv_dither_value(short value, int row, int column, const int* level, const int* rem,
                           const int (*square)[16]) {
    return level[value] + (rem[value] > square[row][column] ? 1 : 0);
}

/// A colour space that spreads each colour over its two nearest levels in a fixed 16 by 16
/// pattern, so that a tile of one colour averages to that colour.
///
/// `approx` gives the plain colour-space pixel; the `dither` forms take the device position.
/// Channel values are clamped to 0 to 255 and positions taken modulo 16, negative ones included.
/// A channel whose maximum is 0 stays at level 0.
class qvColourSpaceDither : public qvColourSpaceApproximation {
public:
    UT_DECLARE_TYPE(qvColourSpaceDither, qvColourSpaceApproximation);
    QV_COUNT_INSTANCES(qvColourSpaceDither);

    /// Dithers with the colour-space fields of `space`, of whatever kind it is.
    explicit qvColourSpaceDither(const qvColourSpaceApproximation& space);

    int dithering() const override { return 1; }
    /// Channels 0 to 255.
    qvLong dither(int x, int y, const short* channels) const override;
    /// Components 0 to 1, rounded to channels.
    qvLong dither(int x, int y, const double* rgb) const override;
    /// Stores the pixel as the colour's index; components and model stay.
    void dither(int x, int y, gsColour& colour) const override;
    void print(std::ostream& out) const override;

    virtual qvDitherType dither_type() const { return qvCOLOUR_SPACE_DITHER; }

    /// Fills one channel's tables for levels `width` channel units apart: the level and the
    /// remainder above it of each value 0 to 255, and the thresholds of the tile, which spread
    /// evenly from 0 to about `width` - 1. 255 is always the top level. A width that is not finite
    /// and positive gives level 0 everywhere.
    static void make_square(double width, int (&level)[256], int (&rem)[256],
                            int (&square)[16][16]);

private:
    struct Channel {
        int level[256];
        int rem[256];
        int square[16][16];
    };

    Channel the_channels[3];
};

/// A dither whose pixels are sent through `qvhp_indirect`; `approx` still gives the plain
/// colour-space pixel. Its type is that of a plain colour space.
class qvHPColourSpaceDither : public qvColourSpaceDither {
public:
    UT_DECLARE_TYPE(qvHPColourSpaceDither, qvColourSpaceDither);

    explicit qvHPColourSpaceDither(const qvHPColourSpaceApproximation& space)
        : qvColourSpaceDither(space) {}

    qvLong dither(int x, int y, const short* channels) const override;
    qvLong dither(int x, int y, const double* rgb) const override;
    void dither(int x, int y, gsColour& colour) const override;
    void print(std::ostream& out) const override;

    qvDitherType dither_type() const override { return qvHP_COLOUR_SPACE_DITHER; }
};
