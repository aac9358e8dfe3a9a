/*
 * Stores points as whole steps on a grid laid over their bounding box, with one delta-coded array
 * for each axis. Decoding needs the same bit count and box that coding used, so these travel with
 * the arrays and are written before them. Reading checks that they fit together, and a record that
 * fails leaves an empty object and a failed stream.
 */
#include <qvs/tblock/quantized_points.h>

#include <qvs/platform/utility/saturate.h>
#include <qvs/tblock/tri_utils.h>

#include "tblock/packed_coding.h"

#include <algorithm>

namespace {

// A single bit would give a grid of 0 steps, by which `unquantize` would divide. Two bits give 1
// step: the two ends of the box.
constexpr int min_bits = 2, max_bits = 32;
// An axis no longer than this is taken as flat: its points all get step 0 and come back at the low
// side of the box.
constexpr double flat_extent = 1e-5;

// 3 bits give 3 steps and 32 bits give 2147483647, the largest `int`. The shift is done in 64 bits
// because 1 << 31 does not fit a signed 32-bit number.
int grid_steps(int bits) {
    return static_cast<int>((std::uint64_t{1} << (bits - 1)) - 1);
}

} // namespace

// A bit count outside the limits leaves the object empty.
template <class Point, class Box, int Dimensions>
void gsQuantizedPointsOf<Point, Box, Dimensions>::quantize(const giBoxArr<Point, Box>& points,
                                                           int bits) {
    *this = {};
    if (bits < min_bits || bits > max_bits)
        return;
    the_bits = bits;
    the_box = gsTriUtils::bounding_box(points);

    const int steps = grid_steps(bits);
    for (int axis = 0; axis < Dimensions; ++axis) {
        the_axes[axis] = gsVarIntArray(points.size(), 1, {16, 24, 32});
        gsDeltaWriter deltas(the_axes[axis]);
        const double low = the_box.min[axis], extent = the_box.diagonal()[axis];
        for (const Point& point : points) {
            const double fraction = extent > flat_extent ? (point[axis] - low) / extent : 0;
            // With 3 bits and a box from 0 to 6, the coordinate 2 becomes 2 / 6 * 3 = step 1, and
            // `unquantize` returns 1 / 3 * 6 + 0 = 2. The clamp keeps the step on the grid.
            deltas.put(gsTriUtils::clamp(ut_saturate(fraction * steps), 0, steps));
        }
    }
}

// Decoded points go after those already in the array. The bit count is handed back even when there
// are no points.
template <class Point, class Box, int Dimensions>
void gsQuantizedPointsOf<Point, Box, Dimensions>::unquantize(giBoxArr<Point, Box>& points,
                                                             int& bits) const {
    bits = the_bits;
    const int count = the_axes[0].size();
    if (count == 0)
        return;
    points.resize(points.size() + count);
    points.change_in_place([&](std::span<Point> all) {
        const std::span<Point> decoded = all.last(std::size_t(count));
        const double steps = grid_steps(the_bits);
        for (int axis = 0; axis < Dimensions; ++axis) {
            gsDeltaReader deltas(the_axes[axis]);
            const double low = the_box.min[axis], extent = the_box.diagonal()[axis];
            // The index has no check of its own: it stays within `decoded` because the axes hold
            // equally many entries.
            for (int i = 0, step = 0; deltas.next(step); ++i)
                decoded[std::size_t(i)][axis] = step / steps * extent + low;
        }
    });
}

template <class Point, class Box, int Dimensions>
std::ostream& gsQuantizedPointsOf<Point, Box, Dimensions>::write(std::ostream& out) const {
    gsStreamUtils::write_int(out, the_bits);
    gsStreamUtils::write(out, the_box);
    for (const gsVarIntArray& axis : the_axes)
        axis.write(out);
    return out;
}

template <class Point, class Box, int Dimensions>
std::istream& gsQuantizedPointsOf<Point, Box, Dimensions>::read(std::istream& in) {
    return read_fields(in) ? in : gs_reject(in, *this);
}

template <class Point, class Box, int Dimensions>
bool gsQuantizedPointsOf<Point, Box, Dimensions>::read_fields(std::istream& in) {
    if (!gs_read_within(in, the_bits, 0, max_bits) || !gsStreamUtils::read(in, the_box))
        return false;
    // Equal sizes are required since `unquantize` makes room by the first axis alone.
    for (gsVarIntArray& axis : the_axes) {
        if (!axis.read(in) || axis.size() != the_axes[0].size())
            return false;
    }
    // Without a grid there can be no points: that is how an empty object writes itself.
    return the_bits >= min_bits ||
           (the_bits == 0 && std::ranges::all_of(the_axes, &gsVarIntArray::invalid));
}

// The member bodies are visible only here, so a further point type needs its own instantiation.
template class gsQuantizedPointsOf<giPoint2, giBox2, 2>;
template class gsQuantizedPointsOf<giPoint3, giBox3, 3>;
