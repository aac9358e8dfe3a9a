/*
 * Triangulates surfaces and faces and caches the outcome, be it a mesh or a failure. The base
 * class runs the attempts, while qvSurf and qvFace supply a single attempt and the rule for the
 * next tolerances. A cached outcome serves until the approximation, the tolerance, the surface's
 * shape stamp or the feature flags change. The constructors at the end build spline surfaces and
 * wrap them as trimmed surfaces.
 */
#include <qvs/element/surface_primitives.h>

#include <qvs/base/print.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/platform/geometry/xform.h>
#include <qvs/platform/triangulation/yrn_triangulator.h>
#include <qvs/system/system.h>
#include <qvs/tblock/triangle_block.h>
#include <qvs/wbx/surf_curve_extractor.h>
#include <qvs/wbx/tess_surf.h>

namespace {

/// Each failed attempt tries again at this part of the tolerance before.
constexpr double tolerance_step = 0.9;
/// The 2-D tolerances of a face's loops, as shares of the range that its parameters span: the
/// usual one, then the fine one, for a face whose loop points the usual one would merge or move
/// further than the 3-D tolerance.
constexpr double coarse_2d = 1e-5;
constexpr double fine_2d = 1e-10;

/// The triangulators' switches for the features that the flags ask for.
template <class Triangulator>
void switch_features(Triangulator& triangulator, int attributes) {
    // Each switch is set either way, so the result does not depend on what a new triangulator has
    // switched on.
    triangulator.set_attribute(yrnNORMALS, (attributes & qvTRI_FEATURE_NORMALS) != 0);
    triangulator.set_attribute(yrnCURVATURES, (attributes & qvTRI_FEATURE_CURVATURES) != 0);
    triangulator.set_attribute(yrnPARAMETERS, (attributes & qvTRI_FEATURE_PARAMETERS) != 0);
}

} // namespace

qvTessellatedSurface::qvTessellatedSurface(std::unique_ptr<gsTessSurf> polygonizer)
    : the_polygonizer(std::move(polygonizer)) {}

// The copy gets a polygonizer of its own but not the cached mesh, so it triangulates afresh when
// first asked.
qvTessellatedSurface::qvTessellatedSurface(const qvTessellatedSurface& other)
    : qvGraphicalPrimitive(other),
      the_polygonizer(std::make_unique<gsTessSurf>(utCOPY, *other.the_polygonizer)),
      the_feature_flags(other.the_feature_flags) {}

qvTessellatedSurface::~qvTessellatedSurface() = default;

void qvTessellatedSurface::tri_cache(gsTriCache* cache) const {
    the_tri_cache.reset(cache);
}

// The cache has to go here, because triangulate() does not compare the flags when it decides
// whether the held mesh still fits.
void qvTessellatedSurface::set_tri_feature_flags(int flags) {
    the_feature_flags = flags;
    the_tri_cache.reset();
}

// Strips the node data that the flags do not ask for, and returns false when data they do ask for
// is absent, which triangulate() treats as a failure.
bool qvTessellatedSurface::keep_features(giTriBlock& block) const {
    const auto keep = [&](auto key, int flag) {
        using Key = decltype(key);
        if (the_feature_flags & flag)
            return block.get<Key>() != nullptr;
        block.remove<Key>();
        return true;
    };
    // All three calls run before their results are combined; joined directly with &&, a first
    // false would leave later unwanted data in the block.
    const bool normals = keep(giNodeNorm(), qvTRI_FEATURE_NORMALS);
    const bool curvatures = keep(giNodeCurv(), qvTRI_FEATURE_CURVATURES);
    const bool parameters = keep(giNodeTU(), qvTRI_FEATURE_PARAMETERS);
    return normals && curvatures && parameters;
}

// The U value of the approximation serves as the starting tolerance.
void qvTessellatedSurface::triangulate(const qvSurfApprox& approx) const {
    triangulate(approx, approx.u_value());
}

void qvTessellatedSurface::triangulate(const qvSurfApprox& approx, double tolerance) const {
    const wbxSurfPtr& surface = the_polygonizer->wbx_surf();
    // A polygonizer without a surface counts as stamp 0.
    const std::uint64_t shape = surface ? surface->shape_stamp() : 0;
    if (the_tri_cache) {
        const qvSurfApprox* held = the_tri_cache->surf_approx();
        if (held && held->equal(approx) && the_tri_tolerance == tolerance &&
            the_tri_shape_stamp == shape)
            return;
        the_tri_cache.reset();
    }
    the_tri_tolerance = tolerance;
    the_tri_shape_stamp = shape;
    double t = tolerance;
    double d = coarse_2d;
    // Multiplied in the same order as next_tolerances() does it, so that the third tolerance
    // equals this bound and is still tried. A negative tolerance lies below its own bound, gets no
    // attempt and ends as a failure.
    const double lowest = t * tolerance_step * tolerance_step;
    auto block = std::make_unique<giTriBlock>();
    bool done = false;
    // A tolerance of 0 or infinity never falls below the lowest, so the attempts are counted too.
    if (t >= lowest) {
        for (int attempt = 0; attempt < max_attempts(); ++attempt) {
            // Drops whatever a failed attempt left in the block.
            block->clear();
            if (triangulate_once(*block, t, d, the_feature_flags) == 0) {
                done = true;
                break;
            }
            next_tolerances(t, d);
            if (t < lowest)
                break;
        }
    }
    qvTriangleBlock* mesh = nullptr;
    if (done && keep_features(*block)) {
        gi_repage_tri_block(*block);
        qvS::call_tessellation_ok_callback(*this, *block);
        // The block's ownership leaves the unique_ptr here, after the callback has seen the
        // finished block.
        mesh = new qvTriangleBlock(block.release(), 1);
    } else {
        block.reset();
        qvS::call_tessellation_failure_callback(*this);
    }
    // A failure is cached too, with a null mesh, so the same request does not repeat the attempts
    // or the callback.
    the_tri_cache = std::make_unique<gsTriCache>(mesh, &approx);
}

void qvTessellatedSurface::print_polygonizer(std::ostream& out) const {
    out << *the_polygonizer;
}

qvSurf::qvSurf(const wbxSurfPtr& surface)
    : qvPrimitiveOf(std::make_unique<gsTessSurf>(gsSurfCurveExtractor(surface))),
      the_surface(surface) {}

qvSurf::qvSurf(const qvSurf& other) : qvPrimitiveOf(other), the_surface(other.the_surface) {}

// The 2-D tolerance goes unused, since this triangulator works on the untrimmed surface and has no
// loops to fit.
int qvSurf::triangulate_once(giTriBlock& block, double t, double, int attributes) const {
    yrnUntrimmedTriangulator triangulator;
    switch_features(triangulator, attributes);
    triangulator.set_tolerance(t);
    return triangulator.triangulate_surface(the_surface, block);
}

void qvSurf::next_tolerances(double& t, double&) const {
    t *= tolerance_step;
}

// A null surface gives a default-constructed box.
giBox3 qvSurf::bounding_box() const {
    return the_surface ? qv_bounded_box(the_surface->box()) : giBox3();
}

void qvSurf::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvSurf", *this, " { ");
    print_polygonizer(out);
    if (the_surface)
        out << *the_surface;
}

// The face is held by address and not copied, so it must live as long as this primitive; the
// topology passed with it is held alongside.
qvFace::qvFace(const topFace& face, const topTopologyPtr& topology)
    : qvPrimitiveOf(std::make_unique<gsTessSurf>(gsFaceCurveExtractor(face))), the_face(&face),
      the_topology(topology) {}

qvFace::qvFace(const qvFace& other)
    : qvPrimitiveOf(other), the_face(other.the_face), the_topology(other.the_topology) {}

int qvFace::triangulate_once(giTriBlock& block, double t, double d, int attributes) const {
    yrnMorvaneTriangulator triangulator;
    switch_features(triangulator, attributes);
    triangulator.set_tolerance(t);
    triangulator.set_tolerance_2d(d);
    return triangulator.triangulate_face(*the_face, block);
}

// Alternates the 2-D tolerance and lowers the 3-D one only after both have failed: (1.0, 1e-5)
// leads to (1.0, 1e-10), then to (0.9, 1e-5). The slack of 1e-10 is far smaller than the gap
// between the two 2-D values, so they can't be confused.
void qvFace::next_tolerances(double& t, double& d) const {
    if (std::abs(d - coarse_2d) <= 1e-10) {
        d = fine_2d;
    } else {
        t *= tolerance_step;
        d = coarse_2d;
    }
}

// Taken from the polygonizer's curves, whereas bounding_box() asks the face itself.
giBox3 qvFace::wire_bounding_box() const {
    return polygonizer().bounding_box();
}

giBox3 qvFace::bounding_box() const {
    return qv_bounded_box(the_face->box());
}

void qvFace::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvFace", *this, " { ");
    print_polygonizer(out);
}

// The three forms differ only in what the csNurbSurf is built from: knots alone, knots with
// points, or both with weights.
qvNurbSurf::qvNurbSurf(int nu, int nv, int u_order, int v_order, const double* u_knots,
                       const double* v_knots)
    : qvNurbSurf(new csTrimmedSurf(
                     std::make_unique<csNurbSurf>(nu, nv, u_order, v_order, u_knots, v_knots)),
                 1) {}

qvNurbSurf::qvNurbSurf(int nu, int nv, int u_order, int v_order, const giPoint3* points,
                       const double* u_knots, const double* v_knots)
    : qvNurbSurf(new csTrimmedSurf(std::make_unique<csNurbSurf>(nu, nv, u_order, v_order, points,
                                                                u_knots, v_knots)),
                 1) {}

qvNurbSurf::qvNurbSurf(int nu, int nv, int u_order, int v_order, const giPoint3* points,
                       const double* u_knots, const double* v_knots, const double* weights)
    : qvNurbSurf(new csTrimmedSurf(std::make_unique<csNurbSurf>(nu, nv, u_order, v_order, points,
                                                                u_knots, v_knots, weights)),
                 1) {}

// Takes neither orders nor knots, only the point counts and the points.
qvBezSurf::qvBezSurf(int nu, int nv, const giPoint3* points)
    : qvBezSurf(new csTrimmedSurf(std::make_unique<csBezSurf>(nu, nv, points)), 1) {}
