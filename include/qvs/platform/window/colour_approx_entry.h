#pragma once

#include <cstdint>

/// The kinds of colour model that a display describes; others may follow.
enum jxColourApproxType : int { jxCOLOUR_APPROX_SPACE, jxCOLOUR_APPROX_RANGE };

/// How a display turns colours into pixels, as the window system reports it.
///
/// A colour space quantises each channel to levels 0 to max and adds the levels, times their
/// multipliers, to the base pixel. A colour range weights the channels into one value and spreads
/// it over max1 + 1 consecutive pixels from the base pixel. Channels 1 to 3 are red, green, blue.
class jxColourApproxEntry {
public:
    /// `type` is a `jxColourApproxType` or a value of the window system's own.
    constexpr jxColourApproxEntry(int type, std::int32_t max1, std::int32_t max2, std::int32_t max3,
                                  std::int32_t base_pixel, int dither, std::int32_t mult1,
                                  std::int32_t mult2, std::int32_t mult3, double weight1 = 0.0,
                                  double weight2 = 0.0, double weight3 = 0.0, double gamma = 1.0)
        : the_type(type), the_max{max1, max2, max3}, the_base_pixel(base_pixel),
          the_dither(dither), the_mult{mult1, mult2, mult3}, the_weight{weight1, weight2, weight3},
          the_gamma(gamma) {}

    constexpr int type() const { return the_type; }
    constexpr std::int32_t max1() const { return the_max[0]; }
    constexpr std::int32_t max2() const { return the_max[1]; }
    constexpr std::int32_t max3() const { return the_max[2]; }
    constexpr std::int32_t base_pixel() const { return the_base_pixel; }
    /// Nonzero when colours should be dithered onto the levels.
    constexpr int dither() const { return the_dither; }
    constexpr std::int32_t mult1() const { return the_mult[0]; }
    constexpr std::int32_t mult2() const { return the_mult[1]; }
    constexpr std::int32_t mult3() const { return the_mult[2]; }
    constexpr double weight1() const { return the_weight[0]; }
    constexpr double weight2() const { return the_weight[1]; }
    constexpr double weight3() const { return the_weight[2]; }
    constexpr double gamma() const { return the_gamma; }

private:
    int the_type;
    std::int32_t the_max[3];
    std::int32_t the_base_pixel;
    int the_dither;
    std::int32_t the_mult[3];
    double the_weight[3];
    double the_gamma;
};
