#pragma once

#include <qvs/element/graphical_element.h>
#include <qvs/element/polyline_cache.h>
#include <qvs/platform/curve/cs_bez_curve.h>
#include <qvs/platform/curve/cs_nurb_curve.h>
#include <qvs/platform/curve/wbx_curve.h>
#include <qvs/platform/curve/wbx_surf.h>

#include <memory>

class gsTessCurve;
class qvDriver;

/// A curve of the kernel, drawn as the polygon that its tessellation cache holds for the curve
/// tolerance in force. An unbounded curve has no bounding box.
class qvCurve : public qvPrimitiveOf<qvCurve, qvCURVE, qvCURVE_PRIMITIVE> {
public:
    /// Shares the curve.
    explicit qvCurve(const wbxCurvePtr3& curve);
    /// Shares the curve and copies the polygons made so far.
    qvCurve(const qvCurve& other);
    ~qvCurve() override;

    const wbxCurvePtr3& wbx_curve() const;
    /// The polygons of the curve; drawing fills it, so a const curve hands it out too.
    gsTessCurve& polygonizer() const { return *the_polygonizer; }

    giBox3 bounding_box() const override;
    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    std::unique_ptr<gsTessCurve> the_polygonizer;
};

/// A curve in the parameters of a surface, drawn on the surface. Its bounding box is that of its
/// latest polygon, or of the curve while it has none.
class qvCurveOnSurf : public qvPrimitiveOf<qvCurveOnSurf, qvCURVE_ON_SURF, qvCURVE_PRIMITIVE> {
public:
    /// Shares the curve, which lies on the surface, and the surface.
    qvCurveOnSurf(const wbxCurvePtr3& curve, const wbxSurfPtr& surface);
    qvCurveOnSurf(const qvCurveOnSurf& other);
    ~qvCurveOnSurf() override;

    const wbxCurvePtr3& wbx_curve() const;
    const wbxSurfPtr& wbx_surf() const { return the_surface; }
    gsTessCurve& polygonizer() const { return *the_polygonizer; }

    giBox3 bounding_box() const override;
    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    std::unique_ptr<gsTessCurve> the_polygonizer;
    wbxSurfPtr the_surface;
};

/// A rational B-spline curve of the evaluation library. With purge set the element owns the
/// curve and deletes it.
class qvNurbCurve : public qvPrimitiveOf<qvNurbCurve, qvNURB_CURVE, qvCURVE_PRIMITIVE> {
public:
    /// A curve of its own: `num_points` points at the origin over `num_points + order` knots.
    qvNurbCurve(int num_points, int order, const double* knots);
    /// A curve of its own with the points, and weight 1 on each.
    qvNurbCurve(int num_points, int order, const giPoint3* points, const double* knots);
    qvNurbCurve(csNurbCurve3* curve, int purge);
    /// Owns a copy of the other's curve.
    qvNurbCurve(const qvNurbCurve& other);
    ~qvNurbCurve() override;

    const csNurbCurve3& curve() const { return *the_curve; }
    int purge() const { return the_purge; }

    giBox3 bounding_box() const override;
    giBox3 bounding_box_with_xform(const giXform3& xform) const override;
    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

protected:
    // What software drawing keeps of the curve.
    const csPolyline3* polyline() const { return the_cache.polyline(); }
    void polyline(csPolyline3* polyline) const { the_cache.polyline(polyline); }
    double tolerance() const { return the_cache.tolerance(); }
    void tolerance(double tolerance) const { the_cache.tolerance(tolerance); }

private:
    friend class qvDriver;

    csNurbCurve3* the_curve;
    int the_purge;
    mutable qvPolylineCache the_cache;
};

/// A Bezier curve of the evaluation library. With purge set the element owns the curve. Software
/// drawing polygonises cubics only.
class qvBezCurve : public qvPrimitiveOf<qvBezCurve, qvBEZ_CURVE, qvCURVE_PRIMITIVE> {
public:
    /// A curve of its own on copies of the points, or on points at the origin.
    qvBezCurve(int num_points, const giPoint3* points);
    qvBezCurve(csBezCurve3* curve, int purge);
    /// Owns a copy of the other's curve; nothing drawn is copied, but the tolerances are.
    qvBezCurve(const qvBezCurve& other);
    ~qvBezCurve() override;

    const csBezCurve3& curve() const { return *the_curve; }
    int purge() const { return the_purge; }

    giBox3 bounding_box() const override;
    giBox3 bounding_box_with_xform(const giXform3& xform) const override;
    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

protected:
    const csPolyline3* polyline() const { return the_cache.polyline(); }
    void polyline(csPolyline3* polyline) const { the_cache.polyline(polyline); }
    double tolerance() const { return the_cache.tolerance(); }
    void tolerance(double tolerance) const { the_cache.tolerance(tolerance); }
    double lowest_tolerance() const { return the_cache.lowest_tolerance(); }
    void lowest_tolerance(double tolerance) const { the_cache.lowest_tolerance(tolerance); }

private:
    friend class qvDriver;

    csBezCurve3* the_curve;
    int the_purge;
    mutable qvPolylineCache the_cache;
};

/// A kernel box as an element's box: an unbounded one becomes empty, since it bounds nothing.
giBox3 qv_bounded_box(giBox3 box);
