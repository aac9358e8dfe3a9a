/*
 * Clips a segment to a box as a range of parameters along it, and carries a box from one frame
 * into another by scaling each axis separately.
 */
#include <qvs/platform/geometry/box.h>

#include <algorithm>

// Liang and Barsky, "A new concept and method for line clipping", 1984.
giClipStatus giBox2::clip(const giPoint2& p, const giPoint2& q, double& t0, double& t1) const {
    t0 = 0;
    t1 = 1;
    if (contains(p) && contains(q))
        return giClipInside;
    if (!crosses(giBox2(p, q)))
        return giClipOutside;

    for (const int axis : {giAxisX, giAxisY}) {
        const double run = q[axis] - p[axis];
        // A segment that does not move along this axis sets no limit on it, and the divisions
        // below would be by zero.
        if (run == 0)
            continue;
        const double at_min = (min[axis] - p[axis]) / run;
        const double at_max = (max[axis] - p[axis]) / run;
        // For a box from 0 to 10 and a run from -5 to 15, the range narrows to 0.25 to 0.75.
        t0 = std::max(t0, std::min(at_min, at_max));
        t1 = std::min(t1, std::max(at_min, at_max));
    }
    return t0 <= t1 ? giClipCrossing : giClipOutside;
}

void equivalence(const giBox2& from, const giBox2& box, const giBox2& to, giBox2& result) {
    const auto carry = [&](const giPoint2& p) {
        giPoint2 image = to.min;
        for (const int axis : {giAxisX, giAxisY}) {
            // On an axis where the source has no extent, the image stays at to.min rather than
            // dividing by zero.
            if (from.extent(axis) != 0)
                image[axis] += (p[axis] - from.min[axis]) * to.extent(axis) / from.extent(axis);
        }
        return image;
    };
    const bool nothing = from.empty() || box.empty() || to.empty();
    result = nothing ? giBox2() : giBox2(carry(box.min), carry(box.max));
}
