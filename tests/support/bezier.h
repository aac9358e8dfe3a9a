#pragma once

#include <qvs/platform/curve/cs_polyline.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

/// A point of the Bezier curve with these control points, from Bernstein polynomials.
inline giPoint3 bernstein_point(std::span<const giPoint3> control, double t) {
    const int degree = static_cast<int>(control.size()) - 1;
    giVector3 sum(0, 0, 0);
    double binomial = 1;
    for (int i = 0; i <= degree; ++i) {
        const double weight = binomial * std::pow(t, i) * std::pow(1 - t, degree - i);
        sum += (control[i] - giORIGIN) * weight;
        binomial = binomial * (degree - i) / (i + 1);
    }
    return giORIGIN + sum;
}

inline double distance_to_segment(const giPoint3& p, const giPoint3& a, const giPoint3& b) {
    const giVector3 ab = b - a;
    const double length = ab.length_squared();
    const double t = length > 0 ? std::clamp(dot(p - a, ab) / length, 0.0, 1.0) : 0.0;
    return (p - (a + ab * t)).length();
}

/// How far the curve strays from the polyline: the greatest distance of a dense sample of the
/// curve from the nearest of the polyline's segments.
inline double greatest_distance_from_polyline(std::span<const giPoint3> control,
                                              const csPolyline3& polyline) {
    double greatest = 0;
    for (int k = 0; k <= 2000; ++k) {
        const giPoint3 p = bernstein_point(control, k / 2000.0);
        double nearest = HUGE_VAL;
        for (int i = 0; i + 1 < polyline.num_points(); ++i)
            nearest =
                std::min(nearest, distance_to_segment(p, polyline.point(i), polyline.point(i + 1)));
        if (polyline.num_points() == 1)
            nearest = (p - polyline.point(0)).length();
        greatest = std::max(greatest, nearest);
    }
    return greatest;
}
