#include <qvs/platform/utility/math.h>

#include <algorithm>
#include <cmath>

double utMath::remd(double value, double divisor) {
    const double period = std::abs(divisor);
    double remainder = std::fmod(value, period);
    if (remainder < 0)
        remainder += period;
    // A tiny negative remainder rounds up to the period itself.
    return remainder > 0 && remainder < period ? remainder : 0;
}

double utMath::acos(double cosine) {
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}
