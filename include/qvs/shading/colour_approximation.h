#pragma once

#include <qvs/base/base.h>
#include <qvs/base/colour.h>
#include <qvs/base/colour_enums.h>
#include <qvs/base/instance_counter.h>
#include <qvs/base/long.h>
#include <qvs/platform/window/colour_approx_entry.h>

#include <iosfwd>

/// Turns colours into the pixel values that a device stores: colour-map indices, packed words, or
/// black and white.
///
/// Components are red, green and blue, normally 0 to 1; they are neither clamped nor corrected for
/// gamma, which is only carried along. Approximations are values: nothing changes them after
/// construction, and holders share them by reference count.
class qvColourApproximation : public qvBase {
public:
    UT_DECLARE_TYPE(qvColourApproximation, qvBase);

    virtual qvColourApproximationType type() const = 0;
    /// The pixel of a colour.
    virtual qvLong approx(double red, double green, double blue) const = 0;
    /// Stores the pixel of the colour as its index; components and model stay.
    virtual void approx(gsColour& colour) const = 0;

    /// Whether colours should be dithered onto this approximation's levels. 0 here.
    virtual int dithering() const;
    /// The pixel at device position (x, y) of three channels 0 to 255. Here the position is ignored
    /// and the colour approximated as it is.
    virtual qvLong dither(int x, int y, const short* channels) const;
    virtual qvLong dither(int x, int y, const double* rgb) const;
    virtual void dither(int x, int y, gsColour& colour) const;

    virtual void print(std::ostream& out) const = 0;
    /// Whether pixels are 0x00BBGGRR words, red in the low byte. Only colour spaces and ranges
    /// can tell; the others report error 1870 and answer 0.
    virtual int long_is_vell_image_format() const;

    /// 1 when both are of one type and agree in every field that makes a pixel, else 0.
    int equal(const qvColourApproximation& other) const {
        return type() == other.type() && are_equal(other);
    }
    /// Carried for the device; nothing here applies it.
    double gamma() const { return the_gamma; }

protected:
    explicit qvColourApproximation(double gamma = 1.0) : the_gamma(gamma) {}

    /// Called only with an approximation of the same type.
    virtual int are_equal(const qvColourApproximation& other) const = 0;

    /// Stores as the colour's index what `Self::approx` gives for its red, green and blue, with no
    /// second dispatch.
    template <class Self>
    static void index_by_rgb(const Self& self, gsColour& colour) {
        double rgb[3];
        colour.rgb(rgb);
        colour.index(self.Self::approx(rgb[0], rgb[1], rgb[2]));
    }

private:
    double the_gamma;
};

inline int equal(const qvColourApproximation& first, const qvColourApproximation& second) {
    return first.equal(second);
}

/// Quantises each channel to levels 0 to its max, and gives base pixel + the sum of each level
/// times its channel's multiplier. Channel 0 is red, 1 green, 2 blue.
class qvColourSpaceApproximation : public qvColourApproximation {
public:
    UT_DECLARE_TYPE(qvColourSpaceApproximation, qvColourApproximation);
    QV_COUNT_INSTANCES(qvColourSpaceApproximation);

    /// Reports error 1220 unless the entry describes a colour space, and takes its values anyway.
    explicit qvColourSpaceApproximation(const jxColourApproxEntry& entry);
    /// A negative multiplier gives the dense layout, blue fastest: mult2 1, mult1 max2 + 1 and
    /// mult0 (max2 + 1) (max1 + 1).
    qvColourSpaceApproximation(qvLong max0, qvLong max1, qvLong max2, qvLong base_pixel, int dither,
                               qvLong mult0 = -1, qvLong mult1 = -1, qvLong mult2 = -1,
                               double gamma = 1.0);

    qvColourApproximationType type() const override { return qvCOLOUR_SPACE_APPROXIMATION; }
    /// Cuts the unit interval of each channel into max + 1 equal bands, so that 1.0 is level max.
    qvLong approx(double red, double green, double blue) const override;
    void approx(gsColour& colour) const override;
    /// The colour of a pixel of the dense layout, each channel its level over its max. The
    /// multipliers are not read; a channel whose max is 0 gives 0.
    void approx(int pixel, double* rgb) const;

    int dithering() const override { return the_dither; }
    void print(std::ostream& out) const override;
    /// 1 for maxima 255, base pixel 0 and multipliers 1, 256, 65536: red in the low byte.
    int long_is_vell_image_format() const override;
    /// 1 for maxima 255, base pixel 0 and multipliers 65536, 256, 1: blue in the low byte.
    int long_is_reverse_vell_image_format() const;

    qvLong max(int channel) const { return the_max[channel]; }
    qvLong mult(int channel) const { return the_mult[channel]; }
    qvLong base_pixel() const { return the_base_pixel; }

protected:
    int are_equal(const qvColourApproximation& other) const override;

    /// Base pixel + the sum of level times multiplier, wrapping around in 32 bits.
    qvLong pixel_of_levels(const qvLong* levels) const;

private:
    void set_scales();

    qvLong the_max[3];
    double the_scale[3];
    qvLong the_base_pixel;
    int the_dither;
    qvLong the_mult[3];
};

/// Weights the channels into one value and scales it into a run of consecutive pixels.
class qvColourRangeApproximation : public qvColourApproximation {
public:
    UT_DECLARE_TYPE(qvColourRangeApproximation, qvColourApproximation);
    QV_COUNT_INSTANCES(qvColourRangeApproximation);

    /// Reports error 1220 unless the entry describes a colour range, and takes its values anyway.
    explicit qvColourRangeApproximation(const jxColourApproxEntry& entry);
    /// `max0` is the number of steps of the range. With mult1 and mult2 both 0 the step is mult0,
    /// else the sum of the three.
    qvColourRangeApproximation(qvLong max0, qvLong base_pixel, int dither, qvLong mult0,
                               qvLong mult1, qvLong mult2, double weight0, double weight1,
                               double weight2, double gamma = 1.0);

    qvColourApproximationType type() const override { return qvCOLOUR_RANGE_APPROXIMATION; }
    /// The base pixel + the weighted sum times max0 times the step, truncated.
    qvLong approx(double red, double green, double blue) const override;
    void approx(gsColour& colour) const override;

    int dithering() const override { return the_dither; }
    void print(std::ostream& out) const override;
    int long_is_vell_image_format() const override { return 0; }

protected:
    int are_equal(const qvColourApproximation& other) const override;

    /// The weighted sum times max0 times the step, before truncation and the base pixel.
    double scaled_value(double red, double green, double blue) const;
    qvLong base_pixel() const { return the_base_pixel; }

private:
    qvLong the_max0;
    qvLong the_base_pixel;
    int the_dither;
    qvLong the_mult[3];
    double the_weight[3];
    int the_single_mult;
};

/// A colour range split in two: white above a threshold, black at or below it.
class qvMonoColourRangeApproximation : public qvColourRangeApproximation {
public:
    UT_DECLARE_TYPE(qvMonoColourRangeApproximation, qvColourRangeApproximation);

    /// The black pixel is 1 when the white one is 0, else 0. With `clamp_to_white` every colour
    /// whose scaled value is above 1e-5 is white; without it the split is at one half.
    qvMonoColourRangeApproximation(const jxColourApproxEntry& entry, int white_pixel,
                                   int clamp_to_white);
    qvMonoColourRangeApproximation(qvLong max0, qvLong base_pixel, int dither, qvLong mult0,
                                   qvLong mult1, qvLong mult2, double weight0, double weight1,
                                   double weight2, double gamma, int white_pixel,
                                   int clamp_to_white);

    qvColourApproximationType type() const override { return qvMONO_COLOUR_RANGE_APPROXIMATION; }
    qvLong approx(double red, double green, double blue) const override;
    void approx(gsColour& colour) const override;
    void print(std::ostream& out) const override;

private:
    int are_equal(const qvColourApproximation& other) const override;

    qvLong the_white_pixel;
    qvLong the_black_pixel;
    int the_clamp_to_white;
    double the_threshold;
};

/// For devices that take colour indices only: an index colour is offset by the base pixel, and an
/// RGB triple cannot be approximated.
class qvIndexedColourApproximation : public qvColourApproximation {
public:
    UT_DECLARE_TYPE(qvIndexedColourApproximation, qvColourApproximation);
    QV_COUNT_INSTANCES(qvIndexedColourApproximation);

    explicit qvIndexedColourApproximation(qvLong base_pixel) : the_base_pixel(base_pixel) {}

    qvColourApproximationType type() const override { return qvINDEXED_COLOUR_APPROXIMATION; }
    /// Reports error 1420 and answers the base pixel.
    qvLong approx(double red, double green, double blue) const override;
    /// Adds the base pixel to the colour's index.
    void approx(gsColour& colour) const override;
    void print(std::ostream& out) const override;

    qvLong base_pixel() const { return the_base_pixel; }

private:
    int are_equal(const qvColourApproximation& other) const override;

    qvLong the_base_pixel;
};

/// Packs 8 bits a channel into 0x00BBGGRR, red in the low byte.
class qvRGBColourApproximation : public qvColourApproximation {
public:
    UT_DECLARE_TYPE(qvRGBColourApproximation, qvColourApproximation);
    QV_COUNT_INSTANCES(qvRGBColourApproximation);

    qvRGBColourApproximation() = default;

    qvColourApproximationType type() const override { return qvRGB_COLOUR_APPROXIMATION; }
    /// Each channel times 255, rounded, and its low 8 bits kept.
    qvLong approx(double red, double green, double blue) const override;
    /// Reports error 1120 and leaves the colour as it is.
    void approx(gsColour& colour) const override;
    void print(std::ostream& out) const override;

private:
    int are_equal(const qvColourApproximation&) const override { return 1; }
};
