#include <qvs/platform/geometry/barycentric.h>

#include <algorithm>

namespace {

// Keeps rounding from putting a point on a shared edge outside both triangles.
constexpr double edge_tolerance = 1e-9;

} // namespace

void giTriEvaluator::evaluate_bcc_xy(const giPoint2& a, const giPoint2& b, const giPoint2& c,
                                     const giPoint2& p, int clamp, giBarycentricCoords& bcc,
                                     int& outside) {
    const double area = cross(b - a, c - a);
    if (area == 0) {
        bcc = {};
        outside = 1;
        return;
    }
    bcc = {{cross(b - p, c - p) / area, cross(c - p, a - p) / area, cross(a - p, b - p) / area}};
    outside = std::ranges::min(bcc.weights) < -edge_tolerance;
    if (!outside || !clamp)
        return;

    double sum = 0;
    for (double& weight : bcc.weights) {
        weight = std::max(weight, 0.0);
        sum += weight;
    }
    for (double& weight : bcc.weights)
        weight /= sum;
}
