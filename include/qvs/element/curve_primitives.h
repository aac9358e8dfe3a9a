#pragma once

#include <qvs/element/graphical_element.h>
#include <qvs/element/polyline_cache.h>
#include <qvs/platform/curve/cs_bez_curve.h>
#include <qvs/platform/curve/cs_nurb_curve.h>
#include <qvs/platform/curve/wbx_curve.h>
#include <qvs/platform/curve/wbx_surf.h>
#include <qvs/platform/utility/copy.h>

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

/// What the curves of the evaluation library share as elements: the curve, owned when purge is
/// set, and the polyline that software drawing keeps of it. A copy owns a copy of the curve and
/// keeps the tolerances, not the polyline.
template <class Self, qvGraphicalElementType Type, class Curve>
class qvEvaluatedCurveOf : public qvPrimitiveOf<Self, Type, qvCURVE_PRIMITIVE> {
public:
    qvEvaluatedCurveOf(Curve* curve, int purge) : the_curve(curve), the_purge(purge) {}
    qvEvaluatedCurveOf(const qvEvaluatedCurveOf& other)
        : qvPrimitiveOf<Self, Type, qvCURVE_PRIMITIVE>(other),
          the_curve(new Curve(utCOPY, *other.the_curve)), the_purge(1) {
        the_cache.tolerance(other.the_cache.tolerance());
        the_cache.lowest_tolerance(other.the_cache.lowest_tolerance());
    }
    qvEvaluatedCurveOf& operator=(const qvEvaluatedCurveOf&) = delete;
    ~qvEvaluatedCurveOf() override {
        if (the_purge)
            delete the_curve;
    }

    const Curve& curve() const { return *the_curve; }
    int purge() const { return the_purge; }

    giBox3 bounding_box() const override { return the_curve->box(); }
    giBox3 bounding_box_with_xform(const giXform3& xform) const override {
        return the_curve->box(xform);
    }

protected:
    // What software drawing keeps of the curve.
    const csPolyline3* polyline() const { return the_cache.polyline(); }
    /// Takes the polyline and deletes the one held before.
    void polyline(csPolyline3* polyline) const { the_cache.polyline(polyline); }
    double tolerance() const { return the_cache.tolerance(); }
    void tolerance(double tolerance) const { the_cache.tolerance(tolerance); }
    double lowest_tolerance() const { return the_cache.lowest_tolerance(); }
    void lowest_tolerance(double tolerance) const { the_cache.lowest_tolerance(tolerance); }
    const qvPolylineCache& cache() const { return the_cache; }

private:
    friend class qvDriver;
    friend class qvTestDriver;
    friend class gsGraphicalStats;

    Curve* the_curve;
    int the_purge;
    mutable qvPolylineCache the_cache;
};

/// A rational B-spline curve of the evaluation library. With purge set the element owns the
/// curve and deletes it.
class qvNurbCurve : public qvEvaluatedCurveOf<qvNurbCurve, qvNURB_CURVE, csNurbCurve3> {
public:
    using qvEvaluatedCurveOf::qvEvaluatedCurveOf;
    /// A curve of its own: `num_points` points at the origin over `num_points + order` knots.
    qvNurbCurve(int num_points, int order, const double* knots);
    /// A curve of its own with the points, and weight 1 on each.
    qvNurbCurve(int num_points, int order, const giPoint3* points, const double* knots);

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// A Bezier curve of the evaluation library. With purge set the element owns the curve. Software
/// drawing polygonises cubics only.
class qvBezCurve : public qvEvaluatedCurveOf<qvBezCurve, qvBEZ_CURVE, csBezCurve3> {
public:
    using qvEvaluatedCurveOf::qvEvaluatedCurveOf;
    /// A curve of its own on copies of the points, or on points at the origin.
    qvBezCurve(int num_points, const giPoint3* points);

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// A kernel box as an element's box: an unbounded one becomes empty, since it bounds nothing.
giBox3 qv_bounded_box(giBox3 box);
