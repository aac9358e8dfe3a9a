#pragma once

/// \file
/// Curvature shading: a surface mesh coloured by a combination of its two principal curvatures,
/// through a one-dimensional colour scale. A generator turns each node's curvature into a
/// position s along the scale, an image draws the scale band by band, and `qvCSFount` designs
/// the two so that they agree.
///
/// Away from zero the scale is logarithmic: a band covers the curvatures that grow by a fixed
/// rate, and the positions are counted in "years" of that growth. A flat band covers the
/// curvatures near zero.

#include <qvs/platform/geometry/vector.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_coord_gen.h>

#include <vector>

/// Maps node curvatures to positions s along a colour scale, always on unit 0 and without a
/// texture transform. Positions are clamped to 0 to 1; t and r are 0.
class qvCSTextureCoordGen : public qvTextureCoordGenOf<qvCSTextureCoordGen, qvCOORD_GEN_TYPE_CS> {
public:
    /// Every curvature maps to 0.5.
    explicit qvCSTextureCoordGen(qvCSf);
    /// 0 below `positive_start`; above it, `positive_offset` plus the years of growth from it.
    qvCSTextureCoordGen(qvCSfp, qvCSCurveType type, int absolute, double rate,
                        double positive_start, double positive_offset);
    /// 1 above `negative_limit` (at most 0); below it, `negative_offset` less the years of
    /// growth in magnitude from it.
    qvCSTextureCoordGen(qvCSnf, qvCSCurveType type, int absolute, double rate,
                        double negative_limit, double negative_offset);
    /// Both sides, and the middle of the offsets between the limits.
    qvCSTextureCoordGen(qvCSnfp, qvCSCurveType type, int absolute, double rate,
                        double negative_limit, double negative_offset, double positive_start,
                        double positive_offset);
    /// The years of growth from `lower`, and 0 at or below it. A negative `lower` grows toward
    /// zero, and curvatures of 0 or more map to 1.
    qvCSTextureCoordGen(qvCSpn, qvCSCurveType type, int absolute, double rate, double lower);
    /// (c - lower) / linear_range.
    qvCSTextureCoordGen(qvCSlin, qvCSCurveType type, int absolute, double linear_range,
                        double lower);
    qvCSTextureCoordGen(utCopy, const qvCSTextureCoordGen& other) : qvCSTextureCoordGen(other) {}

    /// The years for a to grow into b at rate r a year.
    static double years_to_grow(double a, double b, double r);
    /// What a grows into in n years at rate r.
    static double sum_after_years(double a, double n, double r);
    /// The rate at which a grows into b in n years.
    static double apr(double a, double b, double n);

    /// The combination of the principal curvatures k1 and k2 that a scale shows; with
    /// `absolute`, of their magnitudes, and itself a magnitude.
    static double combined_curvature(qvCSCurveType type, int absolute, double k1, double k2);

    /// Only s is interpolated.
    int mask(int m) const override;
    /// The curvature at position s: the inverse of the mapping.
    double curvature(double s) const;

    qvCScaleLayout layout() const { return the_layout; }
    qvCSCurveType curvature_type() const { return the_type; }
    int absolute() const { return the_absolute; }
    double lower_value() const { return the_lower; }
    double positive_start() const { return the_positive_start; }
    double negative_limit() const { return the_negative_limit; }
    double negative_offset() const { return the_negative_offset; }
    double positive_offset() const { return the_positive_offset; }
    double rate() const { return the_rate; }
    double linear_range() const { return the_linear_range; }

protected:
    /// Returns 0 for a block without node curvatures or a node index below 0.
    int generate(const gsSPolygonVertex& vertex, int node, giPoint3& str) const override;

private:
    qvCSTextureCoordGen(qvCScaleLayout layout, qvCSCurveType type, int absolute);
    int are_equal(const qvGraphicalAttribute& other) const override;
    double position(double c) const;

    qvCScaleLayout the_layout;
    qvCSCurveType the_type;
    int the_absolute;
    double the_lower = 0.0;
    double the_positive_start = 0.0;
    double the_negative_limit = 0.0;
    double the_negative_offset = 0.0;
    double the_positive_offset = 0.0;
    double the_rate = 0.0;
    double the_linear_range = 0.0;
};

/// An image of a colour scale, named " ", drawn band by band along its length. Band b starts
/// at s = b / bands, and position s lies at pixel s * (length - 1).
///
/// The axis is the one across the scale: `giAxisY` (1) runs the scale along x, so that length
/// is the width and thickness the height; `giAxisX` (0) runs it along y.
class qvCSTexImage : public qvVellImage {
public:
    UT_DECLARE_TYPE(qvCSTexImage, qvVellImage);

    virtual qvCSRepType representation_type() const = 0;
    /// The colour at position t from 0 to 1, in RGB.
    virtual gsColour scale_colour(double t) const = 0;

    gi_Axis axis() const { return the_axis; }
    int flat_zone() const { return the_flat_zone; }
    const gsColour& flat_colour() const { return the_flat_colour; }
    unsigned length() const { return the_length; }
    unsigned thickness() const { return the_thickness; }
    unsigned num_bands() const { return the_bands; }
    unsigned flat_band() const { return the_flat_band; }
    /// 1 / (bands - 1), or 1000 for a single band.
    double band_width() const { return the_band_width; }
    /// The hue of position 0, in degrees; 240 (blue) at first. It takes effect on drawing.
    double start_hue() const { return the_start_hue; }
    void set_start_color(double hue) { the_start_hue = hue; }

    /// The pixels of the flat band along the scale, which may lie partly beyond the image.
    void flat_pixels(int* first, int* last) const;

protected:
    /// Makes at least one band. Draws nothing: each class draws in its own constructor.
    qvCSTexImage(gi_Axis axis, unsigned width, unsigned height, unsigned bands, int flat_zone,
                 unsigned flat_band, const gsColour& flat_colour);

    /// The colours from s0 to s1 in even steps over pixels p0 to p1, when p1 > p0. Pixels
    /// beyond the image are skipped.
    void draw_scale(double s0, double s1, int p0, int p1);
    void draw_flat_zone();

    /// Where the scale runs on each side of the flat band.
    struct Sides {
        bool before; ///< from pixel 0 to `before_end`
        int before_end;
        bool after; ///< from `after_start` to the last pixel
        int after_start;
    };
    Sides sides() const;

    /// The spectrum colour of position q.
    gsColour spectrum_colour(double q) const;
    /// The whole bands below position t, times the band width, at most 1.
    double band_position(double t) const;
    double s_of_band(double band) const { return band / the_bands; }
    double pixel_of(double s) const { return s * (static_cast<double>(the_length) - 1); }

private:
    void write_pixel(int p, const gsColour& colour);

    gi_Axis the_axis;
    int the_flat_zone;
    gsColour the_flat_colour;
    unsigned the_length;
    unsigned the_thickness;
    unsigned the_bands;
    unsigned the_flat_band;
    double the_band_width;
    double the_start_hue = 240.0;
};

/// A scale through the hues from blue at 0 to red at 1, at lightness 0.5 and full saturation.
class qvCSTexImageSpectrum : public qvCSTexImage {
public:
    UT_DECLARE_TYPE(qvCSTexImageSpectrum, qvCSTexImage);

    /// Draws the scale now when `initialise` is non-zero.
    qvCSTexImageSpectrum(gi_Axis axis, unsigned width, unsigned height, unsigned bands,
                         int flat_zone, unsigned flat_band, const gsColour& flat_colour,
                         int initialise);

    qvCSRepType representation_type() const override { return qvCS_REP_SPECTRUM; }
    gsColour scale_colour(double t) const override { return spectrum_colour(t); }
    /// Draws the scale, the first time only.
    void initialise();

private:
    int the_initialised = 0;
};

/// The spectrum in steps: one colour for each band.
class qvCSTexImageBanded : public qvCSTexImageSpectrum {
public:
    UT_DECLARE_TYPE(qvCSTexImageBanded, qvCSTexImageSpectrum);

    qvCSTexImageBanded(gi_Axis axis, unsigned width, unsigned height, unsigned bands, int flat_zone,
                       unsigned flat_band, const gsColour& flat_colour, int initialise);

    qvCSRepType representation_type() const override { return qvCS_REP_BANDED; }
    gsColour scale_colour(double t) const override { return spectrum_colour(band_position(t)); }
};

/// Shades of two colours in steps: the negative colour before the flat band and the positive
/// one after it, brightest at the ends. Without a flat zone, one colour throughout.
class qvCSTexImageBicolour : public qvCSTexImage {
public:
    UT_DECLARE_TYPE(qvCSTexImageBicolour, qvCSTexImage);

    /// Draws the scale now; without a flat zone, `positive_only` chooses the positive colour.
    qvCSTexImageBicolour(gi_Axis axis, unsigned width, unsigned height, unsigned bands,
                         int flat_zone, unsigned flat_band, const gsColour& flat_colour,
                         const gsColour& negative, const gsColour& positive, int positive_only);

    qvCSRepType representation_type() const override { return qvCS_REP_BICOLOUR; }
    gsColour scale_colour(double t) const override;

private:
    gsColour the_colour;
};

/// A texture on a colour-scale image: RGB, nearest, clamped, as a decal, on unit 0. It samples
/// the scale along s alone.
class qvCSTexture : public qvTexture {
public:
    /// Holds a reference on the image; null stands for the default texture image.
    explicit qvCSTexture(qvCSTexImage* image);
    qvCSTexture(utCopy, const qvCSTexture& other) : qvTexture(utCOPY, other) {}

    using qvTexture::filter;
    /// The texel at (s, 0).
    int filter(double s, double t, const double** texel) const override;
    qvTexture* copy_texture() const override { return new qvCSTexture(utCOPY, *this); }
};

/// The designer of a curvature scale. Set the design fields, then ask for the image, texture
/// and generator, which agree with each other; every request derives the layout fields first.
/// The caller owns what they return.
class qvCSFount {
public:
    qvCSFount() = default;
    qvCSFount(utCopy, const qvCSFount& other) : qvCSFount(other) {}
    qvCSFount& become(utCopy, const qvCSFount& other) { return *this = other; }

    unsigned num_bands();
    /// An image of the representation, or null for an unknown one. See `qvCSTexImage` for the
    /// axis.
    qvCSTexImage* image(gi_Axis axis, unsigned width, unsigned height);
    /// A texture on a `length` by 1 image of the scale along x.
    qvCSTexture* texture(unsigned length);
    /// A generator for the layout, or null for an unknown one.
    qvCSTextureCoordGen* tex_coord_generator();

    // The design.
    qvCSRepType representation = qvCS_REP_BANDED;
    qvCSCurveType curvature_type = qvCS_CURVE_GAUSS;
    /// The half-width of the flat zone about zero.
    double flat_threshold = 0.0001;
    double minimum_value = -1.0;
    double maximum_value = 1.0;
    /// Non-zero scales magnitudes, except in the bicolour representation.
    int absolute = 0;
    qvCSScaleType scale_type = qvCS_SCALE_LOG;
    gsColour flat_colour{1.0, 1.0, 1.0};
    gsColour positive_colour{1.0, 1.0, 0.0};
    gsColour negative_colour{0.0, 1.0, 1.0};
    /// The growth of curvature from band to band; on the linear scale, the width of a band in
    /// curvature.
    double growth_rate = 1.5;

    // Derived from the design.
    int effective_absolute = 0;
    qvCScaleLayout layout = qvCS_LAYOUT_NFP;
    unsigned bands = 1;
    unsigned flat_band = 0;
    double lower_value = 0.0;
    double negative_limit = 0.0;
    double positive_start = 0.0;
    /// The rate of the generator, which makes every band 1 / bands wide in s; on the linear
    /// scale, the curvature span of the whole scale.
    double rate = 0.0;

private:
    void derive();
    void derive_linear(double lo, double hi);
    void derive_logarithmic(double lo, double hi);
};

/// A label of a scale's legend: a band and its value.
struct gsCSImageLegendLabel {
    int band = 0;
    double value = 0.0;
};

/// Labels for a legend of a scale, for applications to fill and read.
struct gsCSImageLegend {
    explicit gsCSImageLegend(int count) : count(count) {}

    std::vector<gsCSImageLegendLabel> labels;
    int count;
};
