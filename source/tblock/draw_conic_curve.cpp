#include <qvs/tblock/draw_conic_curve.h>

#include <qvs/base/handle.h>
#include <qvs/element/conic_curve.h>
#include <qvs/platform/utility/saturate.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

/// A circular arc that bulges more than this (an arc of more than about 327 degrees) is drawn as
/// two halves.
constexpr double split_bulge = 50.0;

/// Appends the points of `spans` equal parameter steps, the first point only when `with_start`.
void append_steps(csPolyline3& polyline, const qvConicCurve& conic, int spans, bool with_start) {
    const double step = spans > 0 ? 1.0 / spans : 0.0;
    double t = with_start ? 0.0 : step;
    for (int i = with_start ? 0 : 1; i <= spans; ++i, t += step)
        polyline.append(conic.evaluate(t));
}

/// An empty polyline with room for `count` points, or null when there is no memory for them.
std::unique_ptr<csPolyline3> room_for(int count) {
    auto polyline = std::make_unique<csPolyline3>();
    if (!polyline->reserve(count))
        return nullptr;
    return polyline;
}

} // namespace

qvDrawConicCurve::qvDrawConicCurve(const qvConicCurve& conic, double tolerance, int max_spans)
    : the_conic(&conic), the_tolerance(tolerance), the_max_spans(max_spans),
      the_can_split(the_can_split_conic_flag != 0) {}

int qvDrawConicCurve::nspans_for_conic(const qvConicCurve& conic, double tol) const {
    // The deviation of a chord of parameter length 1/n is at most an eighth of the second
    // derivative's bound over n^2; that bound grows with |P0 - 2 P1 + P2| and with the bulge.
    const double bulge = std::max(conic.bulge_factor(), 1.0);
    const double second =
        ((conic.start() - conic.middle()) + (conic.end() - conic.middle())).length();
    double s = std::sqrt(4 * bulge * second / (8 * tol)) + 1;
    if (!(tol > 0))
        s = second > 0 ? std::numeric_limits<double>::infinity() : 1.0;
    if (s > max_span_count)
        return max_span_count;
    const int n = std::max(ut_saturate(s), 1);
    if (n >= 4)
        return n;
    if (conic.bulge_factor() < 0.1)
        return 4;

    // So few spans are enough only while the curve leaves both ends heading along its chord.
    const giVector3 chord = conic.end() - conic.start();
    const double k = 4 / conic.bulge_factor();
    const giVector3 start_tangent = k * (conic.middle() - conic.start()) - chord;
    const giVector3 end_tangent = k * (conic.end() - conic.middle()) - chord;
    if (dot(start_tangent, chord) <= 0 || dot(end_tangent, chord) <= 0)
        return 4;
    return n;
}

csPolyline3* qvDrawConicCurve::polyline() {
    if (!(the_tolerance > 0))
        return nullptr;
    if (the_can_split && the_conic->bulge_factor() > split_bulge && the_conic->circular()) {
        qvConicCurve *first = nullptr, *second = nullptr;
        the_conic->split(&first, &second);
        const qvHandle<qvConicCurve> first_half(first), second_half(second);
        if (first_half && second_half)
            return polyline_of_halves(*first_half, *second_half);
    }
    return polyline_of_whole();
}

csPolyline3* qvDrawConicCurve::polyline_of_halves(const qvConicCurve& first,
                                                  const qvConicCurve& second) const {
    int first_spans = nspans_for_conic(first, the_tolerance);
    int second_spans = nspans_for_conic(second, the_tolerance);
    const std::int64_t needed = std::int64_t{first_spans} + second_spans;

    // Too many in all shares the allowed count out in proportion. The cap on the total is such a
    // limit too, or the two runs would hold more points than a polyline can.
    const int limit = the_max_spans >= 1 ? the_max_spans : max_span_count;
    int spans = static_cast<int>(std::min<std::int64_t>(needed, max_span_count));
    if (needed > limit) {
        first_spans =
            ut_saturate(static_cast<double>(first_spans) / static_cast<double>(needed) * limit);
        second_spans = limit - first_spans;
        spans = limit;
    }

    std::unique_ptr<csPolyline3> polyline = room_for(spans + 1);
    if (!polyline)
        return nullptr;
    append_steps(*polyline, first, first_spans, true);
    append_steps(*polyline, second, second_spans, false);
    return polyline.release();
}

csPolyline3* qvDrawConicCurve::polyline_of_whole() const {
    int spans = nspans_for_conic(*the_conic, the_tolerance);
    if (the_max_spans >= 1 && the_max_spans < spans)
        spans = the_max_spans;
    std::unique_ptr<csPolyline3> polyline = room_for(spans + 1);
    if (!polyline)
        return nullptr;
    append_steps(*polyline, *the_conic, spans, true);
    return polyline.release();
}
