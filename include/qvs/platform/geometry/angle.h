#pragma once

#include <iosfwd>

inline constexpr double giPI = 3.14159265358979323846;

enum giAngleUnit : int { giAngleRadians, giAngleDegrees };

/// An angle that knows its unit. Read back in the unit it was given in, it is exact.
class giAngle {
public:
    constexpr giAngle() = default;
    constexpr giAngle(giAngleUnit unit, double value) : the_value(value), the_unit(unit) {}

    constexpr double angle(giAngleUnit unit) const {
        return unit == giAngleDegrees ? degrees() : radians();
    }
    constexpr double degrees() const {
        return the_unit == giAngleDegrees ? the_value : the_value / giPI * 180;
    }
    constexpr double radians() const {
        return the_unit == giAngleDegrees ? the_value / 180 * giPI : the_value;
    }

    constexpr giAngle operator-() const { return {the_unit, -the_value}; }

private:
    double the_value = 0;
    giAngleUnit the_unit = giAngleRadians;
};

std::ostream& operator<<(std::ostream& out, const giAngle& angle);
