/*
 * Orders wrapped doubles for use as indices, by magnitude unless s_compare_signed is set.
 */
#include <qvs/base/index_double.h>

#include <cmath>

constinit int gsIndexDouble::s_compare_signed = 0;

// By default -3 and 3 compare equal; with signed comparison -3 comes first and the result is -1.
int gsIndexDouble::compare(const gsIndexDouble& other) const {
    const double left = s_compare_signed ? the_value : std::abs(the_value);
    const double right = s_compare_signed ? other.the_value : std::abs(other.the_value);
    if (left == right)
        return 0;
    return left > right ? 1 : -1;
}
