#include <qvs/driver/explode_driver.h>

#include <qvs/element/conic_curve.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/surface_primitives.h>

#include <cmath>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

/// A new object, or null when there is no memory for it or for what it holds.
template <class Made, class... Arguments>
Made* made(Arguments&&... arguments) {
    try {
        return new (std::nothrow) Made(std::forward<Arguments>(arguments)...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

/// A copy of the kernel curve or surface, moved by the transform; null when there is no memory
/// for it.
template <class Pointer, class Kernel>
Pointer transformed(const Kernel& object, const giXform3& xform) {
    try {
        Pointer copy(object.copy());
        copy->transform(xform);
        return copy;
    } catch (const std::bad_alloc&) {
        return Pointer();
    }
}

/// A new element that takes over the kernel object, or null, the object then deleted, when there
/// is no memory for it.
template <class Element, class Kernel>
Element* owning(std::unique_ptr<Kernel>& kernel) {
    if (!kernel)
        return nullptr;
    Element* element = made<Element>(kernel.get(), 1);
    if (element)
        kernel.release();
    return element;
}

/// Carries control points by the transform. A perspective one moves each weighted point as a
/// homogeneous point and keeps its new weight, so that the curve or surface is carried exactly;
/// an affine one moves the points and leaves the weights.
template <class Kernel>
void carry(Kernel& kernel, const giXform3& modelling) {
    if (modelling.identity())
        return;
    if (!modelling.affine())
        return kernel.transform(modelling);
    for (giPoint3& point : kernel.points())
        point = modelling * point;
}

/// The Bezier curve as a rational B-spline with weights 1 and one span, which a perspective
/// transform can carry exactly.
std::unique_ptr<csNurbCurve3> as_rational(const csBezCurve3& curve) {
    const int order = curve.num_points();
    try {
        std::vector<double> knots(static_cast<std::size_t>(order), 0.0);
        knots.resize(2 * knots.size(), 1.0);
        const std::vector<double> weights(static_cast<std::size_t>(order), 1.0);
        return std::unique_ptr<csNurbCurve3>(
            made<csNurbCurve3>(order, order, curve.points().data(), knots.data(), weights.data()));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

/// The conic carried exactly by a transform, or null when a perspective one takes a
/// point of it to infinity. A conic is a rational quadratic Bezier curve whose ends weigh its
/// bulge factor b and whose inner point weighs 2 - b; the carried one is brought back to equal
/// end weights, its middle point being the point halfway along in that form.
qvConicCurve* carried_conic(const qvConicCurve& conic, const giXform3& modelling) {
    const double b = conic.bulge_factor();
    const giPoint3 &s = conic.start(), &m = conic.middle(), &e = conic.end();
    const giPoint4 inner((4 * m.x - b * (s.x + e.x)) / 2, (4 * m.y - b * (s.y + e.y)) / 2,
                         (4 * m.z - b * (s.z + e.z)) / 2, 2 - b);
    giPoint4 h0 = modelling * giPoint4(b * s.x, b * s.y, b * s.z, b);
    giPoint4 h1 = modelling * inner;
    giPoint4 h2 = modelling * giPoint4(b * e.x, b * e.y, b * e.z, b);
    if (!(h0.w * h2.w > 0))
        return nullptr;
    if (h0.w < 0) {
        for (giPoint4* h : {&h0, &h1, &h2})
            *h = {-h->x, -h->y, -h->z, -h->w};
    }
    const double norm = std::sqrt(h0.w * h2.w);
    const double k = h1.w / norm;
    if (!(1 + k > 0) || !std::isfinite(k))
        return nullptr;
    const giPoint3 start = h0.project(), end = h2.project();
    const giPoint3 middle((start.x + end.x + 2 * h1.x / norm) / (2 * (1 + k)),
                          (start.y + end.y + 2 * h1.y / norm) / (2 * (1 + k)),
                          (start.z + end.z + 2 * h1.z / norm) / (2 * (1 + k)));
    // The shape factor that gives the carried bulge factor 2 / (1 + k) from these points.
    const double bulge = 2 / (1 + k);
    const qvConicCurve unit(start, middle, end, 0.0, conic.eps());
    const qvConicCurve doubled(start, middle, end, 1.0, conic.eps());
    const double per_shape = doubled.bulge_factor() - unit.bulge_factor();
    if (!(per_shape > 0))
        return nullptr;
    return made<qvConicCurve>(start, middle, end, (bulge - 1) / per_shape, conic.eps());
}

} // namespace

void qvExplodeDriver::curve(const qvCurve& curve) {
    if (explodes(qvCURVE))
        return qvDriver::curve(curve);
    if (!keeps() || !curve.wbx_curve())
        return;
    const giXform3& modelling = get_modelling();
    if (modelling.identity())
        return keep(curve.copy());
    const auto moved = transformed<wbxCurvePtr3>(*curve.wbx_curve(), modelling);
    if (auto* kept = moved ? made<qvCurve>(moved) : nullptr)
        keep(kept);
}

void qvExplodeDriver::curve_on_surf(const qvCurveOnSurf& curve) {
    if (explodes(qvCURVE_ON_SURF))
        return qvDriver::curve_on_surf(curve);
    if (!keeps() || !curve.wbx_curve())
        return;
    const giXform3& modelling = get_modelling();
    if (modelling.identity())
        return keep(curve.copy());
    const auto moved = transformed<wbxCurvePtr3>(*curve.wbx_curve(), modelling);
    if (auto* kept = moved ? made<qvCurveOnSurf>(moved, curve.wbx_surf()) : nullptr)
        keep(kept);
}

void qvExplodeDriver::surf(const qvSurf& surface) {
    if (explodes(qvSURF))
        return qvDriver::surf(surface);
    if (!keeps() || !surface.wbx_surf())
        return;
    const giXform3& modelling = get_modelling();
    if (modelling.identity())
        return keep(surface.copy());
    const auto moved = transformed<wbxSurfPtr>(*surface.wbx_surf(), modelling);
    if (auto* kept = moved ? made<qvSurf>(moved) : nullptr)
        keep(kept);
}

void qvExplodeDriver::face(const qvFace& face) {
    if (explodes(qvFACE))
        return qvDriver::face(face);
    if (!keeps())
        return;
    const giXform3& modelling = get_modelling();
    if (modelling.identity())
        return keep(face.copy());
    // A topology of the copy's own, so that moving it leaves the drawn face where it is.
    topTopologyPtr topology;
    int index = face.topology() ? face.topology()->index_of(*face.wbx_face()) : -1;
    try {
        if (index >= 0) {
            topology.reset(face.topology()->copy());
        } else {
            topology.reset(new topTopology);
            topology->add_face(*face.wbx_face());
            index = 0;
        }
        topology->transform(modelling);
    } catch (const std::bad_alloc&) {
        return;
    }
    if (auto* kept = made<qvFace>(topology->face(index), topology))
        keep(kept);
}

void qvExplodeDriver::nurb_curve(const qvNurbCurve& curve) {
    if (explodes(qvNURB_CURVE))
        return qvDriver::nurb_curve(curve);
    if (!keeps())
        return;
    std::unique_ptr<csNurbCurve3> copy(made<csNurbCurve3>(utCOPY, curve.curve()));
    if (copy)
        carry(*copy, get_modelling());
    if (auto* kept = owning<qvNurbCurve>(copy))
        keep(kept);
}

void qvExplodeDriver::nurb_surf(const qvNurbSurf& surface) {
    if (explodes(qvNURB_SURF))
        return qvDriver::nurb_surf(surface);
    if (!keeps())
        return;
    std::unique_ptr<csTrimmedSurf> copy(made<csTrimmedSurf>(utCOPY, surface.t_surface()));
    if (copy)
        carry(static_cast<csTensorSurf&>(copy->surface()), get_modelling());
    if (auto* kept = owning<qvNurbSurf>(copy))
        keep(kept);
}

void qvExplodeDriver::bez_curve(const qvBezCurve& curve) {
    if (explodes(qvBEZ_CURVE))
        return qvDriver::bez_curve(curve);
    if (!keeps())
        return;
    const giXform3& modelling = get_modelling();
    // A polynomial curve seen in perspective is a rational one: it is kept as a rational
    // B-spline with the weights that the transform gives.
    if (!modelling.identity() && !modelling.affine()) {
        std::unique_ptr<csNurbCurve3> rational = as_rational(curve.curve());
        if (rational)
            carry(*rational, modelling);
        if (auto* kept = owning<qvNurbCurve>(rational))
            keep(kept);
        return;
    }
    std::unique_ptr<csBezCurve3> copy(made<csBezCurve3>(utCOPY, curve.curve()));
    if (copy)
        carry(*copy, modelling);
    if (auto* kept = owning<qvBezCurve>(copy))
        keep(kept);
}

void qvExplodeDriver::bez_surf(const qvBezSurf& surface) {
    if (explodes(qvBEZ_SURF))
        return qvDriver::bez_surf(surface);
    if (!keeps())
        return;
    std::unique_ptr<csTrimmedSurf> copy(made<csTrimmedSurf>(utCOPY, surface.t_surface()));
    if (copy)
        carry(static_cast<csTensorSurf&>(copy->surface()), get_modelling());
    if (auto* kept = owning<qvBezSurf>(copy))
        keep(kept);
}

void qvExplodeDriver::conic_curve(const qvConicCurve& conic) {
    if (explodes(qvCONIC_CURVE))
        return qvDriver::conic_curve(conic);
    if (!keeps())
        return;
    const giXform3& modelling = get_modelling();
    // Not even an affine transform keeps the shape factor, which is measured against the
    // distances between the points: a shear changes it.
    qvConicCurve* kept =
        modelling.identity() ? made<qvConicCurve>(conic) : carried_conic(conic, modelling);
    // A conic that the perspective takes through infinity is kept as its points show it.
    if (!kept)
        kept = made<qvConicCurve>(world(conic.start()), world(conic.middle()), world(conic.end()),
                                  conic.shape_factor());
    if (kept)
        keep(kept);
}
