#include <qvs/platform/geometry/barycentric.h>

#include <algorithm>
#include <cmath>

namespace {

// Keeps rounding from putting a point on a shared edge outside both triangles.
constexpr double edge_tolerance = 1e-9;

} // namespace

void giTriEvaluator::evaluate_bcc_xy(const giPoint2& a, const giPoint2& b, const giPoint2& c,
                                     const giPoint2& p, int clamp, giBarycentricCoords& bcc,
                                     int& outside) {
    bcc = {};
    outside = 1;
    // A point without a place lies in no triangle; every comparison with NaN would say inside.
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return;
    // Each weight is linear in p - a, so a point far from its triangle weighs as precisely as a
    // near one. Differences are taken of halves, so that none overflows, then scaled by a power
    // of two so that the triangle's largest side is about 1: its area neither overflows for
    // sides of 1e200 nor vanishes for sides of 1e-300, and nothing is rounded by the scaling.
    const auto half_difference = [](const giPoint2& q, const giPoint2& from) {
        return giVector2(0.5 * q.x - 0.5 * from.x, 0.5 * q.y - 0.5 * from.y);
    };
    const giVector2 ab = half_difference(b, a), ac = half_difference(c, a),
                    ap = half_difference(p, a);
    const double largest =
        std::max({std::abs(ab.x), std::abs(ab.y), std::abs(ac.x), std::abs(ac.y)});
    if (!std::isfinite(largest) || largest == 0)
        return;
    const int exponent = std::ilogb(largest);
    const auto scaled = [](const giVector2& v, int by) {
        return giVector2(std::scalbn(v.x, -by), std::scalbn(v.y, -by));
    };
    const giVector2 sb = scaled(ab, exponent), sc = scaled(ac, exponent);
    const double area = cross(sb, sc);
    if (area == 0)
        return;
    // The point by a scale of its own, put back on the weights: a weight too large for a double
    // becomes infinite rather than NaN.
    const int away =
        ap.x == 0 && ap.y == 0 ? 0 : std::ilogb(std::max(std::abs(ap.x), std::abs(ap.y)));
    const giVector2 sp = scaled(ap, away);
    const double w1 = std::scalbn(cross(sp, sc) / area, away - exponent),
                 w2 = std::scalbn(cross(sb, sp) / area, away - exponent);
    bcc = {{1 - w1 - w2, w1, w2}};
    // A point so far from a tiny triangle that its weights overflow lies outside it.
    outside = !std::ranges::all_of(bcc.weights, [](double w) { return w >= -edge_tolerance; });
    if (!outside || !clamp)
        return;

    double sum = 0;
    for (double& weight : bcc.weights) {
        weight = std::isnan(weight) ? 0.0 : std::max(weight, 0.0);
        sum += weight;
    }
    if (!std::isfinite(sum)) {
        // Only the corners whose weights overflowed count, equally.
        sum = 0;
        for (double& weight : bcc.weights)
            sum += weight = std::isinf(weight) ? 1.0 : 0.0;
    }
    if (sum == 0) {
        bcc = {};
        return;
    }
    for (double& weight : bcc.weights)
        weight /= sum;
}
