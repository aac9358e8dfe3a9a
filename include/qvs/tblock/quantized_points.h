#pragma once

#include <qvs/platform/geometry/point_array.h>
#include <qvs/tblock/var_int_array.h>

/// Points moved down onto a grid over their bounding box, and kept as the steps between them.
///
/// With `bits` bits an axis has 2^(bits - 1) - 1 steps, and a point comes back at most one step
/// below where it was. An axis along which the box measures 1e-5 or less is flattened.
template <class Point, class Box, int Dimensions>
class gsQuantizedPointsOf {
public:
    /// Replaces the content. With `bits` outside 2 to 32 nothing is kept.
    void quantize(const giBoxArr<Point, Box>& points, int bits);
    /// Appends the points.
    void unquantize(giBoxArr<Point, Box>& points, int& bits) const;

    /// The bits, the box, and an array for each axis. A stream that is cut short or inconsistent
    /// fails and leaves no points.
    std::ostream& write(std::ostream& out) const;
    std::istream& read(std::istream& in);

private:
    bool read_fields(std::istream& in);

    int the_bits = 0;
    Box the_box;
    gsVarIntArray the_axes[Dimensions];
};

class gsQuantizedPoints2 : public gsQuantizedPointsOf<giPoint2, giBox2, 2> {};
class gsQuantizedPoints3 : public gsQuantizedPointsOf<giPoint3, giBox3, 3> {};
