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
    // Scaled by a power of two so that the triangle's largest coordinate is about 1, its areas
    // neither overflow for sides of 1e200 nor vanish for sides of 1e-300, and nothing is rounded
    // by the scaling itself.
    const double largest = std::max(
        {std::abs(a.x), std::abs(a.y), std::abs(b.x), std::abs(b.y), std::abs(c.x), std::abs(c.y)});
    if (!std::isfinite(largest) || largest == 0)
        return;
    const int exponent = std::ilogb(largest);
    const auto scaled = [exponent](const giPoint2& q) {
        return giPoint2(std::scalbn(q.x, -exponent), std::scalbn(q.y, -exponent));
    };
    const giPoint2 sa = scaled(a), sb = scaled(b), sc = scaled(c), sp = scaled(p);
    const double area = cross(sb - sa, sc - sa);
    if (area == 0)
        return;
    bcc = {{cross(sb - sp, sc - sp) / area, cross(sc - sp, sa - sp) / area,
            cross(sa - sp, sb - sp) / area}};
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
