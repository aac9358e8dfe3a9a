#pragma once

/// Maths functions that are safe where the standard ones are not.
class utMath {
public:
    /// The remainder of a division, from 0 up to but not including the magnitude of `divisor`.
    /// It is 0 where there is none: for a divisor of 0 or a value that is not finite.
    static double remd(double value, double divisor);

    /// The arc cosine of a value that rounding may have pushed outside -1 to 1.
    static double acos(double cosine);

    /// An integer power by repeated squaring.
    static constexpr double pow(double base, int exponent) {
        const auto bits = static_cast<unsigned>(exponent);
        double power = 1;
        for (unsigned rest = exponent < 0 ? 0 - bits : bits; rest != 0; rest >>= 1) {
            if (rest & 1)
                power *= base;
            base *= base;
        }
        return exponent < 0 ? 1 / power : power;
    }
};
