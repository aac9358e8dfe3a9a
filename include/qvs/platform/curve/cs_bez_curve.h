/*
 * Keeps a space curve as control points alone, without weights or knots; the points base stores,
 * bounds and transforms them, while the curve base gives type-blind copying and printing.
 */
#pragma once

#include <qvs/platform/curve/cs_curve.h>
#include <qvs/platform/curve/cs_points.h>
#include <qvs/platform/utility/copy.h>

#include <initializer_list>

/// A Bezier curve over the parameters 0 to 1.
class csBezCurve3 : public csCurve, public csPointsOf<giPoint3> {
public:
    explicit csBezCurve3(int num_points, const giPoint3* points = nullptr)
        : csPointsOf(num_points, points) {}
    csBezCurve3(std::initializer_list<giPoint3> points)
        : csPointsOf(std::ssize(points), points.begin()) {}
    // The tag only selects this overload, which forwards to the implicit copy constructor.
    csBezCurve3(utCopy, const csBezCurve3& other) : csBezCurve3(other) {}

    // Four points give degree 3; an empty curve gives -1.
    int degree() const { return num_points() - 1; }
    void set_point(int index, const giPoint3& point) { the_points[index] = point; }

    int dimension() const override { return 3; }
    csCurveType curve_type() const override { return csBEZ_CURVE; }
    std::unique_ptr<csCurve> copy() const override;
    void print(std::ostream& out) const override;
};
