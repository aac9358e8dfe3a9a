/*
 * Implements the steps that move a texture coordinate (s, t) and the list that runs them in order.
 * A step can be an affine placement, a piecewise linear remapping that repeats each period, or an
 * arc cosine. The placement constructor also works out, for its caller, which part of the texture
 * range a rectangle uses and whether the texture has to repeat. Each step changes the point in
 * place, so the order of the list decides the result.
 */
#include <qvs/texture/texture_xform.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr double tolerance = 1e-5;

} // namespace

// Interpolates linearly between points that must be in ascending x. With (0,0), (0.25,0.5), (1,1)
// and x = 0.5, the last segment applies: 0.5 + 0.5 / 0.75 * 0.25 = 0.667. An x beyond the last
// point gives 1.
double gsPolylineFunc::y(double x) const {
    const int n = the_points.size();
    if (n < 2)
        return 1.0;
    // A step narrower than the tolerance is passed over: the next segment starts from its upper
    // value.
    double x_prev = the_points[0].x;
    for (int i = 1; i < n; ++i) {
        const giPoint2& p = the_points[i];
        if (p.x < x) {
            x_prev = p.x;
            continue;
        }
        if (p.x - x_prev < tolerance)
            continue;
        const giPoint2& q = the_points[i - 1];
        return q.y + (p.y - q.y) / (p.x - x_prev) * (x - x_prev);
    }
    return 1.0;
}

bool gsPolylineFunc::operator==(const gsPolylineFunc& other) const {
    // The form of std::equal with both end iterators also returns false for lists of different
    // length.
    return std::equal(
        the_points.begin(), the_points.end(), other.the_points.begin(), other.the_points.end(),
        [](const giPoint2& p, const giPoint2& q) { return p.coincident(q, tolerance); });
}

void qvTextureXformComp3::transform(giPoint2& st) const {
    st = (the_xform * giPoint3(st.x, st.y, 0)).xy();
}

namespace {

/// The range of one texture coordinate over a rectangle from `near` to `far` along one axis.
struct AxisRange {
    double min, max;
    // When set, min is the larger bound and max the smaller one.
    bool wraps;
};

AxisRange axis_range(const giXform3& xform, int axis, double near, double far, double box_max,
                     double box_extent) {
    // The placement scales and shifts each axis on its own, so the other coordinate is left 0.
    const auto coordinate = [&](double value) {
        giPoint3 corner(0, 0, 0);
        corner[axis] = value;
        return (xform * corner)[axis];
    };
    const double lo = coordinate(near);
    if (far <= box_max) {
        const double hi = coordinate(far);
        return {std::min(lo, hi), std::max(lo, hi), false};
    }
    // The far side lies beyond the surface and is seen again from its start, so the range is
    // inverted: the texture reads it as one that wraps through its ends.
    const double periods =
        box_extent == DBL_MAX ? DBL_MAX : std::trunc((far - box_max) / box_extent);
    // Takes off whole surface lengths until the far side is back on the surface. With a surface
    // from 0 to 1 and far = 2.3, periods is trunc(1.3) = 1 and the side is read at 2.3 - 2 = 0.3.
    const double hi = coordinate(far - (periods + 1) * box_extent);
    return {std::max(lo, hi), std::min(lo, hi), true};
}

} // namespace

qvTextureXformComp3::qvTextureXformComp3(const giPoint2& a, const giPoint2& b,
                                         const giVector2& size, const giBox2& box,
                                         qvTextureWrapType* wrap, int* use_s_range, double* min_s,
                                         double* max_s, int* use_t_range, double* min_t,
                                         double* max_t) {
    *wrap = qvTEXTURE_NO_WRAP;
    *use_s_range = *use_t_range = 0;
    *min_s = *min_t = 0.0;
    *max_s = *max_t = 1.0;

    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    // Corner a becomes the texture origin, and a negative sign mirrors an axis on which b lies
    // below a. With a.x = 4, b.x = 2 and size.x = 2, x = 4 gives s = 0 and x = 2 gives -(2 - 4) /
    // 2 = 1.
    const double sx = a.x > b.x ? -1 : 1, sy = a.y > b.y ? -1 : 1;
    if (x1 > x0 + size.x || y1 > y0 + size.y)
        *wrap = qvTEXTURE_REPEAT;
    *use_s_range = x0 > box.min.x + tolerance || box.max.x - tolerance > x1;
    *use_t_range = y0 > box.min.y + tolerance || box.max.y - tolerance > y1;

    the_xform = giXform3(giXformScale, sx / size.x, sy / size.y, 1) *
                giXform3(giXformTranslate, -a.x, -a.y, 0);
    // The rectangle covers the whole box on both axes, so the ranges keep their defaults of 0 to
    // 1.
    if (!*use_s_range && !*use_t_range)
        return;

    if (*use_s_range) {
        const AxisRange s = axis_range(the_xform, 0, x0, x1, box.max.x, box.width());
        *min_s = s.min;
        *max_s = s.max;
        if (s.wraps)
            *wrap = qvTEXTURE_REPEAT;
    }
    const AxisRange t = axis_range(the_xform, 1, y0, y1, box.max.y, box.height());
    *min_t = t.min;
    *max_t = t.max;
    if (t.wraps)
        *wrap = qvTEXTURE_REPEAT;
}

qvTextureXformCompDiscon::qvTextureXformCompDiscon(const giPoint2coFixedArr& points)
    : the_function(std::make_unique<gsPolylineFunc>(points)) {}

namespace {

// Places n breaks at even heights between (0,0) and (1,1). Breaks 0.2 and 0.6 give (0.2, 1/3) and
// (0.6, 2/3), so each interval takes an equal share of the texture.
giPoint2coFixedArr spread(const coFixedArr<double>& breaks) {
    giPoint2coFixedArr points;
    const int n = breaks.size();
    points.push_back({0, 0});
    for (int j = 1; j <= n; ++j)
        points.push_back({breaks[j - 1], double(j) / (n + 1)});
    points.push_back({1, 1});
    return points;
}

} // namespace

qvTextureXformCompDiscon::qvTextureXformCompDiscon(const coFixedArr<double>& breaks)
    : qvTextureXformCompDiscon(spread(breaks)) {}

void qvTextureXformCompDiscon::transform(giPoint2& st) const {
    // s = 1 stays in the last period instead of starting the next.
    if (std::abs(st.x - 1) < tolerance)
        st.x = 0.99999;
    // Only the fraction within the period is remapped and the whole part is put back, which also
    // holds below zero: -0.75 splits into -1 and 0.25.
    const double fx = std::floor(st.x), fy = std::floor(st.y);
    st.x = fx + the_function->y(st.x - fx);
    st.y = fy + the_function->y(st.y - fy);
}

void qvTextureXformCompAcos::transform(giPoint2& st) const {
    // The clamp keeps rounding slightly beyond 1 or -1 from making acos return NaN. Results run
    // from 0 for an input of 1, through 0.5 for 0, to 1 for -1.
    st.x = std::acos(std::clamp(st.x, -1.0, 1.0)) / giPI;
    st.y = std::acos(std::clamp(st.y, -1.0, 1.0)) / giPI;
}

qvTextureXform::qvTextureXform(utCopy, const qvTextureXform& other) : qvTextureXform() {
    for (int i = 0; i < other.nelements(); ++i)
        add_last(other.element(i));
}

int qvTextureXform::equal(const qvTextureXform& other) const {
    if (nelements() != other.nelements())
        return 0;
    for (int i = 0; i < nelements(); ++i) {
        // Elements are compared by address, so separate steps with the same values count as
        // different.
        if (element(i) != other.element(i))
            return 0;
    }
    return 1;
}

void qvTextureXform::transform(giPoint2& st) const {
    for (int i = 0; i < nelements(); ++i) {
        // Each step works on the result of the one before; elements that are not coordinate steps
        // are passed over.
        if (const auto* step = dynamic_cast<const qvTextureXformComp*>(element(i)))
            step->transform(st);
    }
}
