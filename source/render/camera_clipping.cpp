// Liang and Barsky, "A new concept and method for line clipping", 1984, in homogeneous
// coordinates as in Blinn and Newell, "Clipping using homogeneous coordinates", 1978.

#include <qvs/render/camera.h>

#include <algorithm>

namespace {

/// The part of a segment, in its parameter from 0 to 1, that is still inside.
struct Interval {
    double enter = 0, leave = 1;

    /// Keeps the part where a distance, given at the two ends, is not negative.
    bool cut(double at_start, double at_end) {
        constexpr double least_slope = 1e-5;
        const double slope = at_end - at_start;
        if (slope > least_slope)
            enter = std::max(enter, -at_start / slope);
        else if (slope < -least_slope)
            leave = std::min(leave, -at_start / slope);
        else
            return at_start >= 0;
        return enter <= leave;
    }
};

enum class Sides { clipped, ignored };

bool clip(const qvCamera& camera, Sides sides, giPoint4& p0, giPoint4& p1, bool w_positive) {
    const giPoint4 p = p0, q = p1;
    Interval inside;
    if (!w_positive && !inside.cut(p.w, q.w))
        return false;
    if (sides == Sides::clipped &&
        !(inside.cut(p.w + p.x, q.w + q.x) && inside.cut(p.w - p.x, q.w - q.x) &&
          inside.cut(p.w - p.y, q.w - q.y) && inside.cut(p.w + p.y, q.w + q.y)))
        return false;
    if (camera.clip_back() && !inside.cut(p.w + p.z, q.w + q.z))
        return false;
    if (camera.clip_front() && !inside.cut(-p.z, -q.z))
        return false;

    if (inside.enter > 0)
        p0 = p.interpolate(q, inside.enter);
    if (inside.leave < 1)
        p1 = p.interpolate(q, inside.leave);
    return true;
}

/// The part of a segment that has a negative w projects to the same points as its negation.
bool clip_both_signs(const qvCamera& camera, Sides sides, giPoint4 p0, giPoint4 p1, giPoint4* a0,
                     giPoint4* a1, int* second, giPoint4* b0, giPoint4* b1) {
    const auto clip_into = [&](giPoint4* out0, giPoint4* out1, double sign, bool w_positive) {
        *out0 = sign * p0;
        *out1 = sign * p1;
        return clip(camera, sides, *out0, *out1, w_positive);
    };
    *second = 0;
    if (p0.w > 0 && p1.w > 0)
        return clip_into(a0, a1, 1, true);
    if (!clip_into(a0, a1, 1, false))
        return clip_into(a0, a1, -1, false);
    *second = clip_into(b0, b1, -1, false);
    return true;
}

} // namespace

int qvCamera::clip4D(const giPoint4& p0, const giPoint4& p1, int w_positive, giPoint4& out0,
                     giPoint4& out1) const {
    giPoint4 start = p0, end = p1;
    const bool kept = clip(*this, Sides::clipped, start, end, w_positive);
    out0 = start;
    out1 = end;
    return kept;
}

int qvCamera::clip4D(giPoint4* p0, giPoint4* p1, int w_positive) const {
    return clip(*this, Sides::clipped, *p0, *p1, w_positive);
}

int qvCamera::clip4D(const giPoint4& p0, const giPoint4& p1, giPoint4* a0, giPoint4* a1,
                     int* second, giPoint4* b0, giPoint4* b1) const {
    return clip_both_signs(*this, Sides::clipped, p0, p1, a0, a1, second, b0, b1);
}

int qvCamera::clip4D_near_far(giPoint4* p0, giPoint4* p1, int w_positive) const {
    return clip(*this, Sides::ignored, *p0, *p1, w_positive);
}

int qvCamera::clip4D_near_far(const giPoint4& p0, const giPoint4& p1, giPoint4* a0, giPoint4* a1,
                              int* second, giPoint4* b0, giPoint4* b1) const {
    return clip_both_signs(*this, Sides::ignored, p0, p1, a0, a1, second, b0, b1);
}
