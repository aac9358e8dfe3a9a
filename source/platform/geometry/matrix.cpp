/*
 * Transposes, multiplies and compares 4 by 4 matrices indexed by row, then column.
 */
#include <qvs/platform/geometry/matrix.h>

#include <algorithm>
#include <cmath>

giMatrix4 giMatrix4::transposed() const {
    giMatrix4 result;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            result(i, j) = (*this)(j, i);
    }
    return result;
}

giMatrix4 giMatrix4::operator*(const giMatrix4& right) const {
    const giMatrix4& left = *this;
    giMatrix4 result;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            result(i, j) = left(i, 0) * right(0, j) + left(i, 1) * right(1, j) +
                           left(i, 2) * right(2, j) + left(i, 3) * right(3, j);
        }
    }
    return result;
}

// The tolerance is inclusive and applies to each entry on its own, so 0 asks for equal values. A
// NaN entry fails the test, even against itself.
int giMatrix4::equal(const giMatrix4& other, double tolerance) const {
    return std::ranges::equal(the_entries, other.the_entries,
                              [=](double a, double b) { return std::abs(a - b) <= tolerance; });
}
