#include <qvs/driver/explode_driver.h>

#include <qvs/element/conic_curve.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/surface_primitives.h>
#include <qvs/platform/curve/cs_bezier_piece.h>
#include <qvs/platform/curve/wbx_nurb_curve.h>

#include "driver/made.h"

#include <cmath>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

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

/// The sign of the weight that the transform gives a weighted point: 1 or -1, or 0 where it is
/// 0 or not a number, the point then going to infinity.
int carried_sign(const giPoint3& point, double weight, const giXform3& modelling) {
    const double w =
        (modelling * giPoint4(point.x * weight, point.y * weight, point.z * weight, weight)).w;
    return w > 0 ? 1 : w < 0 ? -1 : 0;
}

/// The sign that the transform gives every weight of the control points, or 0 where they differ.
template <class Kernel>
int carried_sign(const Kernel& kernel, const giXform3& modelling) {
    const auto points = kernel.points();
    const auto weights = kernel.weights();
    int sign = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int s = carried_sign(points[i], weights[i], modelling);
        if (s == 0 || (sign != 0 && s != sign))
            return 0;
        sign = s;
    }
    return sign;
}

/// The transform with every entry negated: the same projective map, the weights negated.
giXform3 negated(const giXform3& modelling) {
    giMatrix4 matrix = modelling.matrix();
    for (int k = 0; k < 16; ++k)
        matrix.data()[k] = -matrix.data()[k];
    return giXform3(matrix);
}

/// Carries control points by the transform, and says whether that was exact. A perspective one
/// moves each weighted point as a homogeneous point and keeps its new weight, so that the curve
/// or surface is carried exactly; where it makes every weight negative, the negated transform,
/// the same map, makes them positive. Where the weights would differ in sign, and for an affine
/// transform, the points move and the weights stay.
template <class Kernel>
bool carry(Kernel& kernel, const giXform3& modelling) {
    if (modelling.identity())
        return true;
    if constexpr (requires { kernel.weights(); }) {
        const int sign = modelling.affine() ? 0 : carried_sign(kernel, modelling);
        if (sign != 0) {
            kernel.transform(sign > 0 ? modelling : negated(modelling));
            return true;
        }
    }
    for (giPoint3& point : kernel.points())
        point = modelling * point;
    return modelling.affine();
}

using Piece = csBezierPieceOf<giPoint3>;

/// Adds the carried Bezier pieces of one piece to `carried`, halving it until the transform
/// gives each part's weights one sign, `sign`, which the first piece sets. False where the curve
/// passes through infinity: a point of it gets a weight of another sign, or halving does not end.
bool carry_piece(const Piece& piece, const giXform3& modelling, int depth, int& sign,
                 std::vector<Piece>& carried) {
    int first = 0;
    bool agree = true;
    for (std::size_t i = 0; i < piece.points.size(); ++i) {
        const int s = carried_sign(piece.points[i], piece.weights[i], modelling);
        // The ends lie on the curve.
        const bool end = i == 0 || i + 1 == piece.points.size();
        if (end && (s == 0 || (sign != 0 && s != sign)))
            return false;
        if (i == 0) {
            first = s;
            if (sign == 0)
                sign = s;
        }
        agree = agree && s == first;
    }
    if (!agree) {
        if (depth >= 40)
            return false;
        Piece before, after;
        piece.split(0.5, before, after);
        return carry_piece(before, modelling, depth + 1, sign, carried) &&
               carry_piece(after, modelling, depth + 1, sign, carried);
    }
    Piece moved = piece;
    for (std::size_t i = 0; i < moved.points.size(); ++i) {
        const giPoint3& p = piece.points[i];
        const double w = piece.weights[i];
        const giPoint4 h = modelling * giPoint4(p.x * w, p.y * w, p.z * w, w);
        moved.points[i] = giPoint3(h.x / h.w, h.y / h.w, h.z / h.w);
        moved.weights[i] = sign * h.w;
    }
    carried.push_back(std::move(moved));
    return true;
}

/// The rational curve carried exactly by a perspective transform that takes some control point
/// behind the eye though the curve stays in front: its Bezier pieces, halved where they need to
/// be, joined end to end over the same parameters. Null where the curve passes through infinity.
std::unique_ptr<csNurbCurve3> carried_in_pieces(const csNurbCurve3& curve,
                                                const giXform3& modelling) {
    if (!curve.valid())
        return nullptr;
    try {
        std::vector<Piece> carried;
        int sign = 0;
        for (const Piece& piece : curve.bezier_pieces(curve.start(), curve.end()))
            if (!carry_piece(piece, modelling, 0, sign, carried))
                return nullptr;
        if (carried.empty())
            return nullptr;
        const int degree = carried.front().degree();
        std::vector<giPoint3> points{carried.front().points.front()};
        std::vector<double> weights{carried.front().weights.front()};
        std::vector<double> knots(std::size_t(degree) + 1, carried.front().from);
        for (const Piece& piece : carried) {
            points.insert(points.end(), piece.points.begin() + 1, piece.points.end());
            weights.insert(weights.end(), piece.weights.begin() + 1, piece.weights.end());
            knots.insert(knots.end(), std::size_t(degree), piece.to);
        }
        knots.push_back(carried.back().to);
        auto made_curve = std::make_unique<csNurbCurve3>(
            int(points.size()), degree + 1, points.data(), knots.data(), weights.data());
        if (!made_curve->valid())
            return nullptr;
        return made_curve;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

/// The rational curve carried by the transform: exactly, where it stays on one side of the eye
/// and the transform is not affine; otherwise its points moved and its weights kept, when
/// `exact` is false.
std::unique_ptr<csNurbCurve3> carried_curve(const csNurbCurve3& curve, const giXform3& modelling,
                                            bool& exact) {
    exact = true;
    if (!modelling.identity() && !modelling.affine() && carried_sign(curve, modelling) == 0) {
        if (auto pieces = carried_in_pieces(curve, modelling))
            return pieces;
    }
    std::unique_ptr<csNurbCurve3> copy(made<csNurbCurve3>(utCOPY, curve));
    if (copy)
        exact = carry(*copy, modelling);
    return copy;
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
        return keep(copied(curve));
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
        return keep(copied(curve));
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
        return keep(copied(surface));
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
        return keep(copied(face));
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
    bool exact = true;
    std::unique_ptr<csNurbCurve3> copy = carried_curve(curve.curve(), get_modelling(), exact);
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
    // A polynomial curve seen in perspective is a rational one, which a Bezier element cannot
    // hold: it is kept as a kernel curve on the carried rational B-spline, which every driver
    // draws as it draws any curve. One that the perspective takes through infinity stays a
    // Bezier curve on its moved points.
    if (!modelling.identity() && !modelling.affine()) {
        const std::unique_ptr<csNurbCurve3> rational = as_rational(curve.curve());
        bool exact = false;
        std::unique_ptr<csNurbCurve3> carried =
            rational ? carried_curve(*rational, modelling, exact) : nullptr;
        if (!carried)
            return;
        if (exact) {
            const wbxCurvePtr3 kernel(made<wbxNurbCurve3>(std::move(*carried)));
            if (auto* kept = kernel ? made<qvCurve>(kernel) : nullptr)
                keep(kept);
            return;
        }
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
