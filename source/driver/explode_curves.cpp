#include <qvs/driver/explode_driver.h>

#include <qvs/element/conic_curve.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/surface_primitives.h>

#include <new>

namespace {

/// A copy of the kernel curve or surface, moved by the transform.
template <class Kernel>
auto transformed(const Kernel& object, const giXform3& xform) {
    auto* copy = object.copy();
    copy->transform(xform);
    return copy;
}

} // namespace

void qvExplodeDriver::to_world(std::span<giPoint3> points) const {
    for (giPoint3& point : points)
        point = world(point);
}

void qvExplodeDriver::curve(const qvCurve& curve) {
    if (explodes(qvCURVE))
        return qvDriver::curve(curve);
    if (!keeps() || !curve.wbx_curve())
        return;
    const giXform3& modelling = get_modelling();
    if (modelling.identity())
        return keep(curve.copy());
    keep(new (std::nothrow) qvCurve(wbxCurvePtr3(transformed(*curve.wbx_curve(), modelling))));
}

void qvExplodeDriver::curve_on_surf(const qvCurveOnSurf& curve) {
    if (explodes(qvCURVE_ON_SURF))
        return qvDriver::curve_on_surf(curve);
    if (!keeps() || !curve.wbx_curve())
        return;
    const giXform3& modelling = get_modelling();
    if (modelling.identity())
        return keep(curve.copy());
    keep(new (std::nothrow) qvCurveOnSurf(wbxCurvePtr3(transformed(*curve.wbx_curve(), modelling)),
                                          curve.wbx_surf()));
}

void qvExplodeDriver::surf(const qvSurf& surface) {
    if (explodes(qvSURF))
        return qvDriver::surf(surface);
    if (!keeps() || !surface.wbx_surf())
        return;
    const giXform3& modelling = get_modelling();
    if (modelling.identity())
        return keep(surface.copy());
    keep(new (std::nothrow) qvSurf(wbxSurfPtr(transformed(*surface.wbx_surf(), modelling))));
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
    if (index >= 0) {
        topology.reset(face.topology()->copy());
    } else {
        topology.reset(new topTopology);
        topology->add_face(*face.wbx_face());
        index = 0;
    }
    topology->transform(modelling);
    keep(new (std::nothrow) qvFace(topology->face(index), topology));
}

void qvExplodeDriver::nurb_curve(const qvNurbCurve& curve) {
    if (explodes(qvNURB_CURVE))
        return qvDriver::nurb_curve(curve);
    if (!keeps())
        return;
    auto* copy = new csNurbCurve3(utCOPY, curve.curve());
    to_world(copy->points());
    keep(new (std::nothrow) qvNurbCurve(copy, 1));
}

void qvExplodeDriver::nurb_surf(const qvNurbSurf& surface) {
    if (explodes(qvNURB_SURF))
        return qvDriver::nurb_surf(surface);
    if (!keeps())
        return;
    auto* copy = new csTrimmedSurf(utCOPY, surface.t_surface());
    to_world(static_cast<csTensorSurf&>(copy->surface()).points());
    keep(new (std::nothrow) qvNurbSurf(copy, 1));
}

void qvExplodeDriver::bez_curve(const qvBezCurve& curve) {
    if (explodes(qvBEZ_CURVE))
        return qvDriver::bez_curve(curve);
    if (!keeps())
        return;
    auto* copy = new csBezCurve3(utCOPY, curve.curve());
    to_world(copy->points());
    keep(new (std::nothrow) qvBezCurve(copy, 1));
}

void qvExplodeDriver::bez_surf(const qvBezSurf& surface) {
    if (explodes(qvBEZ_SURF))
        return qvDriver::bez_surf(surface);
    if (!keeps())
        return;
    auto* copy = new csTrimmedSurf(utCOPY, surface.t_surface());
    to_world(static_cast<csTensorSurf&>(copy->surface()).points());
    keep(new (std::nothrow) qvBezSurf(copy, 1));
}

void qvExplodeDriver::conic_curve(const qvConicCurve& conic) {
    if (explodes(qvCONIC_CURVE))
        return qvDriver::conic_curve(conic);
    if (!keeps())
        return;
    keep(new (std::nothrow) qvConicCurve(world(conic.start()), world(conic.middle()),
                                         world(conic.end()), conic.shape_factor()));
}
