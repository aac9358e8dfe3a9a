#include <qvs/platform/topology/top_face.h>

#include "top_param_loops.h"

#include <cmath>

topHalfedge& topLoop::add_halfedge(wbxCurvePtr2 pcurve, wbxCurvePtr3 edge_curve) {
    the_halfedges.push_back(
        std::make_unique<topHalfedge>(std::move(pcurve), std::move(edge_curve)));
    return *the_halfedges.back();
}

topLoop::topLoop(const topLoop& other) {
    for (const auto& halfedge : other.the_halfedges)
        the_halfedges.push_back(std::make_unique<topHalfedge>(*halfedge));
}

topLoop& topFace::add_loop() {
    the_loops.push_back(std::make_unique<topLoop>());
    return *the_loops.back();
}

topFace::topFace(const topFace& other) : the_surface(other.the_surface) {
    for (const auto& loop : other.the_loops)
        the_loops.push_back(std::make_unique<topLoop>(*loop));
}

namespace {

// Loop points nearer than this share of the range of the face's parameters count as one, as in
// the face triangulator's first attempt.
constexpr double box_gap = 1e-5;
// How finely the inside of the face is sampled for its bulges.
constexpr int box_samples = 32;

giBox3 box_of_loops(const wbxSurf& surface, std::span<const topPolygon2> loops) {
    giBox3 box;
    for (const topPolygon2& loop : loops) {
        for (const giPoint2& p : loop)
            box.merge(surface.point(p.x, p.y));
    }
    return box;
}

} // namespace

giBox3 topFace::box() const {
    if (!the_surface)
        return {};
    std::vector<topPolygon2> loops;
    const double gap = box_gap * top_param_span(*this);
    // Without a tolerance the loops come out coarse, which is enough to tell their size.
    if (the_loops.empty() || !top_param_loops(*this, DBL_MAX, gap, topLoopGaps::bridge, loops) ||
        loops.empty())
        return the_surface->box();
    const double tolerance = 1e-3 * box_of_loops(*the_surface, loops).diagonal().length();
    if (tolerance > 0 && std::isfinite(tolerance))
        top_param_loops(*this, tolerance, gap, topLoopGaps::bridge, loops);
    giBox3 box = box_of_loops(*the_surface, loops);
    const giBox2 params = top_param_box(loops);
    for (int i = 0; i <= box_samples; ++i) {
        for (int j = 0; j <= box_samples; ++j) {
            const giPoint2 p = params.point(double(i) / box_samples, double(j) / box_samples);
            if (top_inside(loops, p))
                box.merge(the_surface->point(p.x, p.y));
        }
    }
    const giVector3 pad(tolerance, tolerance, tolerance);
    return box.set(box.min - pad, box.max + pad);
}
