/*
 * Fills an outline with diagonal hatch lines, along which x - y is constant. create_hatches()
 * walks the outline's segments, gathers their crossings in one list per scan line, then sorts the
 * even lists and joins their points in pairs. Scan lines are the whole values of scan_coordinate()
 * and may be negative; add_crossing() shifts them by the_half to index the_crossings. Nothing here
 * empties the lists, so crossings of successive calls add up.
 */
#include <qvs/font/hatch.h>

#include <qvs/element/line.h>
#include <qvs/font/contour.h>
#include <qvs/platform/utility/saturate.h>

#include <algorithm>
#include <cmath>

namespace {

/// Crossings closer than this in x and in y are one.
constexpr double coincidence = 1e-5;

/// How far a segment runs across the scan lines: positive, negative or not at all.
double across(const giVector3& direction) {
    return direction.x - direction.y;
}

// Zero is on neither side, so a segment that runs along a scan line never matches its neighbour.
bool same_side(double a, double b) {
    return (a > 0 && b > 0) || (a < 0 && b < 0);
}

} // namespace

qvHatchLines::qvHatchLines(int count) : the_count(std::max(count, 0)) {
    the_points.set_point(2 * the_count - 1, giORIGIN);
}

qvHatchLines::~qvHatchLines() {
    delete the_line;
}

void qvHatchLines::set_line(int index, const giPoint3& from, const giPoint3& to) {
    if (index < 0 || index >= the_count)
        return;
    the_points.set_point(2 * index, from);
    the_points.set_point(2 * index + 1, to);
}

// The returned line belongs to this object and lasts until the next call, even one with an index
// out of range, which returns null.
qvLine* qvHatchLines::line(int index) {
    delete the_line;
    the_line = nullptr;
    if (index >= 0 && index < the_count)
        the_line = new qvLine(the_points.point(2 * index), the_points.point(2 * index + 1));
    return the_line;
}

qvHatch2d::qvHatch2d(int n, double width)
    : the_n(std::max(n, 0)), the_half(the_n / 2), the_width(static_cast<int>(std::ceil(width))),
      the_crossings(static_cast<std::size_t>(std::max(the_width + 1, 0)) * the_n) {}

// With a width of 1 and n of 4, (1, 0) lies at 0, (0, 0) at 2 and (0, 1) at 4.
double qvHatch2d::scan_coordinate(const giPoint3& point) const {
    return (the_width - point.x + point.y) * the_half;
}

std::unique_ptr<qvHatchLines> qvHatch2d::create_hatches(const qvMultiline* outline) {
    if (!outline)
        return nullptr;
    for (int i = 0; i < outline->size(); ++i)
        add_crossings((*outline)[i]);

    int count = 0;
    for (std::vector<giPoint3>& crossings : the_crossings) {
        // Pairing needs an even number of points. Odd lists are left out here and in the loop
        // below, which keeps count equal to the lines set. On a diagonal x alone gives the order:
        // 0.1, 0.4, 0.6, 0.9 make hatches 0.1 to 0.4 and 0.6 to 0.9.
        if (crossings.size() >= 2 && crossings.size() % 2 == 0) {
            count += static_cast<int>(crossings.size() / 2);
            std::sort(crossings.begin(), crossings.end(),
                      [](const giPoint3& a, const giPoint3& b) { return a.x < b.x; });
        }
    }
    if (count == 0)
        return nullptr;
    auto hatches = std::make_unique<qvHatchLines>(count);
    int index = 0;
    for (const std::vector<giPoint3>& crossings : the_crossings) {
        if (crossings.size() % 2 != 0)
            continue;
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
            hatches->set_line(index++, crossings[i], crossings[i + 1]);
    }
    return hatches;
}

// A vertex that lies on a scan line counts only where the outline goes through the line, not
// where it touches it and turns back; it is then seen from both of its segments and merged.
void qvHatch2d::add_crossings(const qvPolyline3P& polyline) {
    // The last point is taken to repeat the first, so neighbours wrap modulo m.
    const int m = polyline.num_points() - 1;
    for (int k = 0; k < m; ++k) {
        const giPoint3& a = polyline.point(k);
        const giPoint3& b = polyline.point(k + 1);
        const double sa = scan_coordinate(a), sb = scan_coordinate(b);
        const bool a_on_line = std::fabs(sa - std::trunc(sa)) <= coincidence;
        const bool b_on_line = std::fabs(sb - std::trunc(sb)) <= coincidence;
        if (!a_on_line && !b_on_line && std::floor(sa) == std::floor(sb))
            continue;
        if (std::fabs(sb - sa) < 1e-15)
            continue;
        const giVector3 d = b - a;
        // Scan lines outside the band have no list, so the walk keeps to it.
        const int lowest = -the_half, highest = num_scan_lines() - 1 - the_half;
        const bool rising = sa <= sb;
        const int first = rising ? std::max(ut_saturate(std::ceil(sa)), lowest)
                                 : std::min(ut_saturate(std::floor(sa)), highest);
        const int last = rising ? std::min(ut_saturate(std::floor(sb)), highest)
                                : std::max(ut_saturate(std::ceil(sb)), lowest);
        const int step = rising ? 1 : -1;
        for (int j = first; rising ? j <= last : j >= last; j += step) {
            const double t = (j - sa) / (sb - sa);
            if (t == 0.0 || t == 1.0) {
                const giVector3 e = t == 1.0 ? polyline.point((k + 2) % m) - b
                                             : a - polyline.point((k - 1 + m) % m);
                if (!same_side(across(d), across(e)))
                    continue;
            }
            const giPoint3 crossing = a + d * t;
            add_crossing(j, {crossing.x, crossing.y, 0});
        }
    }
}

void qvHatch2d::add_crossing(int scan_line, const giPoint3& point) {
    const long index = static_cast<long>(scan_line) + the_half;
    if (index < 0 || index >= std::ssize(the_crossings))
        return;
    std::vector<giPoint3>& crossings = the_crossings[static_cast<std::size_t>(index)];
    for (const giPoint3& other : crossings) {
        // Both segments at a vertex report it; counted twice, it would upset the pairing.
        if (std::fabs(other.x - point.x) <= coincidence &&
            std::fabs(other.y - point.y) <= coincidence)
            return;
    }
    crossings.push_back(point);
}
