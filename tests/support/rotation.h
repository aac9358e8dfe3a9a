#pragma once

#include <qvs/platform/geometry/xform.h>

#include <cmath>

/// Turns `v` right-handedly by `radians` about the unit vector `k`, by Rodrigues' formula.
inline giVector3 rodrigues(const giVector3& k, double radians, const giVector3& v) {
    const double c = std::cos(radians), s = std::sin(radians);
    return v * c + cross(k, v) * s + k * (dot(k, v) * (1 - c));
}

/// The matrix whose columns are the turned axes.
inline giXform3 rodrigues_matrix(const giVector3& k, double radians) {
    giMatrix4 matrix;
    for (const int column : {0, 1, 2}) {
        giVector3 axis(0, 0, 0);
        axis[column] = 1;
        const giVector3 turned = rodrigues(k, radians, axis);
        for (const int row : {0, 1, 2})
            matrix(row, column) = turned[row];
    }
    return giXform3(matrix);
}
