#pragma once

#include <qvs/platform/geometry/point.h>

/// The weights of a triangle's three corners that give a point. They sum to 1.
class giBarycentricCoords {
public:
    double weights[3] = {1, 0, 0};
};

class giTriEvaluator {
public:
    /// Finds the weights of `p` in the triangle `a`, `b`, `c`, and whether it lies outside; an
    /// edge is inside, and a triangle without area holds nothing. The weights of a point outside
    /// extrapolate, unless `clamp` is set.
    static void evaluate_bcc_xy(const giPoint2& a, const giPoint2& b, const giPoint2& c,
                                const giPoint2& p, int clamp, giBarycentricCoords& bcc,
                                int& outside);

    static giPoint2 interpolate_point2_bcc(const giPoint2& a, const giPoint2& b, const giPoint2& c,
                                           const giBarycentricCoords& bcc) {
        return a + (b - a) * bcc.weights[1] + (c - a) * bcc.weights[2];
    }
};
