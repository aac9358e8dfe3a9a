/*
 * Cuts lines of constant surface parameter down to the parts that lie inside a face. The
 * constructor turns the face's loops into polygons in the parameter plane once, and each call of
 * trim crosses its line with them, pairs up the crossings and appends a line piece for each pair
 * that remains. The face is held by pointer, so it must outlive the trimmer.
 */
#include <qvs/platform/topology/top_face_trimmer.h>

#include "top_param_loops.h"

#include <qvs/platform/curve/wbx_line.h>

#include <algorithm>
#include <cmath>

struct topFaceTrimmer::Loops {
    std::vector<topPolygon2> polygons;
    bool readable = true;
};

topFaceTrimmer::topFaceTrimmer(topFaceTrimmerTol, const topFace& face,
                               double polygonization_tolerance, double coincidence_tolerance)
    : the_face(&face), the_coincidence_tolerance(coincidence_tolerance),
      the_loops(std::make_unique<Loops>()) {
    // A tolerance that is not positive sets no limit on the error, which gives the coarsest
    // polygons.
    const double tolerance = polygonization_tolerance > 0 ? polygonization_tolerance : DBL_MAX;
    the_loops->readable =
        top_param_loops(face, tolerance, 0, topLoopGaps::bridge, the_loops->polygons);
}

// Defined here because unique_ptr can only delete Loops where the type is complete.
topFaceTrimmer::~topFaceTrimmer() = default;

namespace {

struct Interval {
    double from, to;
};

/// Where the line at `x` of coordinate `fixed` crosses the polygons' edges, along the other
/// coordinate, in order. Each edge counts from its lower end and not its upper one, so that a
/// line through a vertex crosses once or twice as it should.
std::vector<double> crossings(std::span<const topPolygon2> polygons, int fixed, double x) {
    const int running = 1 - fixed;
    std::vector<double> along;
    for (const topPolygon2& polygon : polygons) {
        for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
            const giPoint2& a = polygon[i];
            const giPoint2& b = polygon[(i + 1) % n];
            // An edge parallel to the line has both ends on the same side and is skipped, so the
            // division below never has a zero divisor.
            if ((a[fixed] < x) != (b[fixed] < x)) {
                const double t = (x - a[fixed]) / (b[fixed] - a[fixed]);
                along.push_back(a[running] + t * (b[running] - a[running]));
            }
        }
    }
    std::ranges::sort(along);
    return along;
}

} // namespace

int topFaceTrimmer::trim(int kind, double x, wbxCurvePtr2coDynArr& pieces) const {
    const wbxSurfPtr& surface = the_face->surface();
    if (!surface || !the_loops->readable || !std::isfinite(x))
        return 0;
    // Kind 1 holds the first parameter at x; any other value holds the second.
    const int fixed = kind == 1 ? 0 : 1;
    const auto at = [&](double s) {
        giPoint2 p;
        p[fixed] = x;
        p[1 - fixed] = s;
        return p;
    };
    // Closeness is measured on the surface, since equal steps in the parameters can cover very
    // different lengths there.
    const auto apart = [&](double s, double t) {
        const giPoint2 p = at(s), q = at(t);
        return surface->point(p.x, p.y).distance(surface->point(q.x, q.y)) >=
               the_coincidence_tolerance;
    };

    std::vector<Interval> inside;
    // A face without loops covers the whole domain of its surface.
    if (the_face->num_loops() == 0) {
        const giBox2 domain = surface->domain();
        if (x < domain.min[fixed] || x > domain.max[fixed])
            return 0;
        inside.push_back({domain.min[1 - fixed], domain.max[1 - fixed]});
    } else {
        const std::vector<double> along = crossings(the_loops->polygons, fixed, x);
        // The line enters at even crossings and leaves at odd ones: 1, 4, 6, 9 give the pieces 1
        // to 4 and 6 to 9. If 4 and 6 coincide on the surface, they join into 1 to 9.
        for (std::size_t i = 0; i + 1 < along.size(); i += 2) {
            if (!inside.empty() && !apart(inside.back().to, along[i]))
                inside.back().to = along[i + 1];
            else
                inside.push_back({along[i], along[i + 1]});
        }
        // Short pieces are dropped only after the joining, so that one touching a neighbour is
        // merged instead of lost.
        std::erase_if(inside, [&](const Interval& piece) { return !apart(piece.from, piece.to); });
    }

    // The running coordinate is the line's own parameter.
    const giVector2 direction = fixed == 0 ? giVector2(0, 1) : giVector2(1, 0);
    for (const Interval& piece : inside)
        pieces.append(wbxCurvePtr2(new wbxLine2(at(0), direction, piece.from, piece.to)));
    // Counts only the pieces added by this call; those already in the array are kept.
    return static_cast<int>(inside.size());
}
