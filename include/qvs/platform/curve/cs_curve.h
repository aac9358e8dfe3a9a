#pragma once

#include <iosfwd>
#include <memory>

enum csCurveType : int { csPOLYLINE_CURVE, csBEZ_CURVE, csNURB_CURVE };

/// A curve as plain data: points, and perhaps knots and weights.
class csCurve {
public:
    virtual ~csCurve() = default;

    /// 2 or 3.
    virtual int dimension() const = 0;
    virtual csCurveType curve_type() const = 0;
    virtual std::unique_ptr<csCurve> copy() const = 0;
    virtual void print(std::ostream& out) const = 0;
};

std::ostream& operator<<(std::ostream& out, const csCurve& curve);
