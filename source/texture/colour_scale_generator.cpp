/*
 * Places a node's curvature on a colour scale as a texture coordinate from 0 to 1, and turns such
 * a coordinate back into a curvature. generate() reads the node's two curvatures, combines them
 * into one number, finds its position by the layout and clamps it; curvature() inverts the
 * position formulas. Each public layout has a constructor chosen by a tag argument, which sets the
 * fields that position() and curvature() read for that layout. The logarithmic layouts treat the
 * scale as compound growth, with the coordinate as the time.
 */
#include <qvs/texture/colour_scale.h>

#include <cmath>

namespace {

// The tolerance is absolute, so thresholds that differ by less than 1e-5 count as equal however
// small they are.
constexpr double tolerance = 1e-5;

bool close(double a, double b) {
    return std::abs(a - b) < tolerance;
}

/// Clamps to 0 to 1, where a position that is not a number gives 0.
double clamped(double s) {
    if (s > 1)
        return 1;
    // Comparisons with NaN are false, so it ends up here as 0; std::clamp would let it through.
    return s >= 0 ? s : 0;
}

} // namespace

qvCSTextureCoordGen::qvCSTextureCoordGen(qvCScaleLayout layout, qvCSCurveType type, int absolute)
    : qvTextureCoordGenOf(new qvTriFeatureCurv, nullptr, 0), the_layout(layout), the_type(type),
      the_absolute(absolute) {}

// The curve type and the absolute flag do not affect a flat scale's position, but are_equal()
// compares them, so they are fixed here.
qvCSTextureCoordGen::qvCSTextureCoordGen(qvCSf)
    : qvCSTextureCoordGen(qvCS_LAYOUT_F, qvCS_CURVE_MIN, 1) {}

qvCSTextureCoordGen::qvCSTextureCoordGen(qvCSfp, qvCSCurveType type, int absolute, double rate,
                                         double positive_start, double positive_offset)
    : qvCSTextureCoordGen(qvCS_LAYOUT_FP, type, absolute) {
    the_rate = rate;
    the_positive_start = positive_start;
    the_positive_offset = positive_offset;
}

qvCSTextureCoordGen::qvCSTextureCoordGen(qvCSnf, qvCSCurveType type, int absolute, double rate,
                                         double negative_limit, double negative_offset)
    : qvCSTextureCoordGen(qvCS_LAYOUT_NF, type, absolute) {
    the_rate = rate;
    the_negative_limit = negative_limit;
    the_negative_offset = negative_offset;
}

qvCSTextureCoordGen::qvCSTextureCoordGen(qvCSnfp, qvCSCurveType type, int absolute, double rate,
                                         double negative_limit, double negative_offset,
                                         double positive_start, double positive_offset)
    : qvCSTextureCoordGen(qvCS_LAYOUT_NFP, type, absolute) {
    the_rate = rate;
    the_negative_limit = negative_limit;
    the_negative_offset = negative_offset;
    the_positive_start = positive_start;
    the_positive_offset = positive_offset;
}

qvCSTextureCoordGen::qvCSTextureCoordGen(qvCSpn, qvCSCurveType type, int absolute, double rate,
                                         double lower)
    : qvCSTextureCoordGen(qvCS_LAYOUT_PN, type, absolute) {
    the_rate = rate;
    the_lower = lower;
}

// The range is the whole span from `lower` at coordinate 0 to the value at coordinate 1, not the
// width of a band.
qvCSTextureCoordGen::qvCSTextureCoordGen(qvCSlin, qvCSCurveType type, int absolute,
                                         double linear_range, double lower)
    : qvCSTextureCoordGen(qvCS_LAYOUT_LIN, type, absolute) {
    the_linear_range = linear_range;
    the_lower = lower;
}

// The time n for which a * (1 + r)^n = b: from 1 to 8 at r = 1 it is 3. It is negative when b is
// nearer zero than a and r is positive. The values must have the same sign and not be zero, or the
// logarithm is not finite.
double qvCSTextureCoordGen::years_to_grow(double a, double b, double r) {
    return std::log10(b / a) / std::log10(1 + r);
}

double qvCSTextureCoordGen::sum_after_years(double a, double n, double r) {
    return a * std::pow(1 + r, n);
}

// The rate that takes a to b in time n, the inverse of sum_after_years(): from 1 to 16 in 0.8 it
// is 31.
double qvCSTextureCoordGen::apr(double a, double b, double n) {
    return std::pow(10.0, std::log10(b / a) / n) - 1;
}

// For -3 and 2 the signed minimum is 2, the maximum -3 and the mean -0.5; the absolute ones are 2,
// 3 and 2.5. Minimum and maximum compare magnitudes but keep the sign, and signed values of equal
// magnitude give k2.
double qvCSTextureCoordGen::combined_curvature(qvCSCurveType type, int absolute, double k1,
                                               double k2) {
    const double a1 = std::abs(k1), a2 = std::abs(k2);
    double c = 0;
    switch (type) {
    case qvCS_CURVE_MIN:
        c = absolute ? std::min(a1, a2) : (a1 < a2 ? k1 : k2);
        break;
    case qvCS_CURVE_MAX:
        c = absolute ? std::max(a1, a2) : (a1 > a2 ? k1 : k2);
        break;
    case qvCS_CURVE_MEAN:
        c = absolute ? (a1 + a2) / 2 : (k1 + k2) / 2;
        break;
    case qvCS_CURVE_GAUSS:
        c = k1 * k2;
        break;
    }
    // This matters for the Gaussian product, whose sign has not been dropped yet.
    return absolute ? std::abs(c) : c;
}

int qvCSTextureCoordGen::mask(int m) const {
    return m | gsSPolygon::imask(qvSPOLYGON_MASK_S);
}

// The result may lie outside 0 to 1 for curvatures beyond the range; generate() clamps it.
double qvCSTextureCoordGen::position(double c) const {
    switch (the_layout) {
    case qvCS_LAYOUT_NFP:
        // With a start of 1, an offset of 5/7 and a rate of 127, a curvature of 2 lies log 2 / log
        // 128 = 1/7 further on, at 6/7.
        if (c >= the_positive_start)
            return years_to_grow(the_positive_start, c, the_rate) + the_positive_offset;
        if (c <= the_negative_limit)
            return the_negative_offset -
                   years_to_grow(std::abs(the_negative_limit), std::abs(c), the_rate);
        // The middle of the flat band, away from the edges where rounding could pick a neighbour's
        // colour.
        return (the_positive_offset + the_negative_offset) / 2;
    case qvCS_LAYOUT_FP:
        if (c < the_positive_start)
            return 0;
        return years_to_grow(the_positive_start, c, the_rate) + the_positive_offset;
    case qvCS_LAYOUT_NF:
        if (c > the_negative_limit)
            return 1;
        return the_negative_offset -
               years_to_grow(std::abs(the_negative_limit), std::abs(c), the_rate);
    case qvCS_LAYOUT_PN:
        // A negative scale grows toward zero, which lies beyond its end.
        if (the_lower < 0 && c >= 0)
            return 1;
        // The test also keeps zero and negative curvatures from the logarithm when the lower end
        // is positive.
        return c > the_lower ? years_to_grow(the_lower, c, the_rate) : 0;
    case qvCS_LAYOUT_LIN:
        return (c - the_lower) / the_linear_range;
    default:
        return 0.5;
    }
}

// Without a ready feature, or for a vertex that is no node of the mesh, it returns 0 and leaves
// `str` alone.
int qvCSTextureCoordGen::generate(const gsSPolygonVertex&, int node, giPoint3& str) const {
    if (!feature_ready() || node < 0)
        return 0;
    const giPoint2 k = feature_as<qvTriFeature2P>().point(node);
    str = {clamped(position(combined_curvature(the_type, the_absolute, k.x, k.y))), 0, 0};
    return 1;
}

// Coordinates within a flat band give 0, since the curvature that led there cannot be recovered.
// `s` is not clamped, so values outside 0 to 1 extend the scale.
double qvCSTextureCoordGen::curvature(double s) const {
    const auto positive = [&] {
        return sum_after_years(the_positive_start, s - the_positive_offset, the_rate);
    };
    // The formulas work on magnitudes, so the sign is put back here. The magnitude grows as s
    // falls away from the flat band.
    const auto negative = [&] {
        return -sum_after_years(std::abs(the_negative_limit), the_negative_offset - s, the_rate);
    };
    switch (the_layout) {
    case qvCS_LAYOUT_NFP:
        if (s >= the_positive_offset)
            return positive();
        return s <= the_negative_offset ? negative() : 0;
    case qvCS_LAYOUT_FP:
        return s >= the_positive_offset ? positive() : 0;
    case qvCS_LAYOUT_NF:
        return s <= the_negative_offset ? negative() : 0;
    case qvCS_LAYOUT_PN:
        return sum_after_years(the_lower, s, the_rate);
    case qvCS_LAYOUT_F:
        return 0;
    case qvCS_LAYOUT_LIN:
        return the_linear_range * s + the_lower;
    default:
        return s;
    }
}

int qvCSTextureCoordGen::are_equal(const qvGraphicalAttribute& other) const {
    const auto* that = same_kind<qvCSTextureCoordGen>(other, qvCOORD_GEN_TYPE_CS);
    return that && other.type() == qvTEXTURE_COORD_GEN && the_layout == that->the_layout &&
           the_type == that->the_type && the_absolute == that->the_absolute &&
           close(the_lower, that->the_lower) &&
           close(the_positive_start, that->the_positive_start) &&
           close(the_negative_limit, that->the_negative_limit) &&
           close(the_negative_offset, that->the_negative_offset) &&
           close(the_positive_offset, that->the_positive_offset) &&
           close(the_rate, that->the_rate) && close(the_linear_range, that->the_linear_range) &&
           texture_coord_gen_equal(*that);
}
