#pragma once

// Polygonising by refinement: the spans of a curve sit in a heap ordered by how far the curve
// strays from their chords, and the worst is halved until every one is within the tolerance or
// the segment limit is reached. A span in Bezier form bounds its error by the distance of its
// Bezier points from the chord, which holds the curve in their hull; a span known only by its
// points estimates it from three samples.

#include <qvs/platform/curve/cs_bezier_piece.h>
#include <qvs/platform/curve/wbx_polygonize.h>

#include <algorithm>
#include <span>
#include <vector>

/// The distance from `p` to the segment from `a` to `b`.
template <class Point>
double wbx_segment_distance(const Point& p, const Point& a, const Point& b) {
    const auto along = b - a;
    const double length = dot(along, along);
    const double s = length > 0 ? std::clamp(dot(p - a, along) / length, 0.0, 1.0) : 0.0;
    return p.distance(a + along * s);
}

/// The breaks strictly between two parameters, with the two at the ends.
inline std::vector<double> wbx_cuts_between(std::span<const double> breaks, double from,
                                            double to) {
    std::vector<double> cuts{from};
    for (const double b : breaks) {
        if (b > from && b < to)
            cuts.push_back(b);
    }
    cuts.push_back(to);
    return cuts;
}

template <class Point>
struct wbxHullSpan {
    csBezierPieceOf<Point> piece;
    double error = 0;

    double from() const { return piece.from; }
    const Point& start() const { return piece.points.front(); }
    const Point& end() const { return piece.points.back(); }
};

template <class Point>
struct wbxSampledSpan {
    double from_t, to_t;
    Point start_point, end_point;
    double error = 0;

    double from() const { return from_t; }
    const Point& start() const { return start_point; }
    const Point& end() const { return end_point; }
};

template <class Point>
wbxHullSpan<Point> wbx_hull_span(csBezierPieceOf<Point> piece) {
    wbxHullSpan<Point> span{std::move(piece)};
    const Point& a = span.start();
    const Point& b = span.end();
    if (span.piece.positive()) {
        for (const Point& p : span.piece.points)
            span.error = std::max(span.error, wbx_segment_distance(p, a, b));
    } else {
        // Without the hull property only samples can tell.
        for (int k = 1; k < 8; ++k)
            span.error =
                std::max(span.error, wbx_segment_distance(span.piece.point(k / 8.0), a, b));
    }
    return span;
}

template <class Point, class Evaluate>
wbxSampledSpan<Point> wbx_sampled_span(const Evaluate& at, double from, double to,
                                       const Point& start, const Point& end) {
    wbxSampledSpan<Point> span{from, to, start, end};
    for (const double s : {0.25, 0.5, 0.75})
        span.error =
            std::max(span.error, wbx_segment_distance(at(from + (to - from) * s), start, end));
    return span;
}

/// Halves the worst span until all are within the tolerance or the limit is met; returns the
/// spans in order.
template <class Span, class Split>
std::vector<Span> wbx_refine(std::vector<Span> spans, const wbxPolygonizer& polygonizer,
                             const Split& split) {
    const auto better = [](const Span& a, const Span& b) { return a.error < b.error; };
    const std::size_t limit = polygonizer.segment_limit();
    std::ranges::make_heap(spans, better);
    while (!spans.empty() && spans.size() < limit &&
           spans.front().error > polygonizer.tolerance()) {
        std::ranges::pop_heap(spans, better);
        Span worst = std::move(spans.back());
        spans.pop_back();
        auto [first, second] = split(worst);
        spans.push_back(std::move(first));
        std::ranges::push_heap(spans, better);
        spans.push_back(std::move(second));
        std::ranges::push_heap(spans, better);
    }
    std::ranges::sort(spans, {}, [](const Span& span) { return span.from(); });
    return spans;
}

template <class Span, class Point>
void wbx_append_spans(const std::vector<Span>& spans, std::vector<Point>& points) {
    if (spans.empty())
        return;
    points.push_back(spans.front().start());
    for (const Span& span : spans)
        points.push_back(span.end());
}

/// `count` segments of equal parameter steps, for when the curve has more pieces than segments
/// are allowed.
template <class Point, class Evaluate>
void wbx_append_even(const Evaluate& at, double from, double to, int count,
                     std::vector<Point>& points) {
    for (int i = 0; i <= count; ++i)
        points.push_back(at(i == count ? to : from + (to - from) * i / count));
}

/// Polygonises a curve given as Bezier pieces in order.
template <class Point>
void wbx_polygonize_pieces(std::vector<csBezierPieceOf<Point>> pieces,
                           const wbxPolygonizer& polygonizer, std::vector<Point>& points) {
    if (pieces.empty() || !polygonizer.can_polygonize())
        return;
    if (pieces.size() > static_cast<std::size_t>(polygonizer.segment_limit())) {
        const auto at = [&](double t) {
            const auto piece = std::ranges::find_if(
                pieces, [t](const csBezierPieceOf<Point>& p) { return t <= p.to; });
            const auto& p = piece == pieces.end() ? pieces.back() : *piece;
            return p.point(p.to > p.from ? std::clamp((t - p.from) / (p.to - p.from), 0.0, 1.0)
                                         : 0.0);
        };
        wbx_append_even<Point>(at, pieces.front().from, pieces.back().to,
                               polygonizer.segment_limit(), points);
        return;
    }
    std::vector<wbxHullSpan<Point>> spans;
    for (csBezierPieceOf<Point>& piece : pieces)
        spans.push_back(wbx_hull_span(std::move(piece)));
    const auto halve = [](const wbxHullSpan<Point>& span) {
        csBezierPieceOf<Point> first, second;
        span.piece.split(0.5, first, second);
        return std::pair(wbx_hull_span(std::move(first)), wbx_hull_span(std::move(second)));
    };
    wbx_append_spans(wbx_refine(std::move(spans), polygonizer, halve), points);
}

/// Polygonises a curve known through `at(t)`, over the parameters `cuts` in increasing order;
/// each interval between cuts starts as four spans.
template <class Point, class Evaluate>
void wbx_polygonize_sampled(const Evaluate& at, std::span<const double> cuts,
                            const wbxPolygonizer& polygonizer, std::vector<Point>& points) {
    constexpr int per_interval = 4;
    if (cuts.size() < 2 || !polygonizer.can_polygonize())
        return;
    const std::size_t intervals = cuts.size() - 1;
    if (intervals * per_interval > static_cast<std::size_t>(polygonizer.segment_limit())) {
        wbx_append_even<Point>(at, cuts.front(), cuts.back(), polygonizer.segment_limit(), points);
        return;
    }
    std::vector<wbxSampledSpan<Point>> spans;
    for (std::size_t i = 0; i < intervals; ++i) {
        double from = cuts[i];
        Point start = at(from);
        for (int k = 1; k <= per_interval; ++k) {
            const double to = k == per_interval
                                  ? cuts[i + 1]
                                  : cuts[i] + (cuts[i + 1] - cuts[i]) * k / per_interval;
            const Point end = at(to);
            spans.push_back(wbx_sampled_span(at, from, to, start, end));
            from = to;
            start = end;
        }
    }
    const auto halve = [&](const wbxSampledSpan<Point>& span) {
        const double middle = (span.from_t + span.to_t) / 2;
        const Point point = at(middle);
        return std::pair(wbx_sampled_span(at, span.from_t, middle, span.start_point, point),
                         wbx_sampled_span(at, middle, span.to_t, point, span.end_point));
    };
    wbx_append_spans(wbx_refine(std::move(spans), polygonizer, halve), points);
}
