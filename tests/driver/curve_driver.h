/*
 * Records what reaches the driver's drawing and attribute calls, so that tests can compare
 * geometry and call order without rasterising. Drawing overrides store their data and add a word
 * to a shared log, while attribute setters first pass the value to the base driver, so its state
 * stays current, and then log it. The using declarations open the base driver's cached curve and
 * surface routines to tests.
 */
#pragma once

#include "driver/probe_driver.h"

#include <qvs/element/curve_primitives.h>
#include <qvs/element/surface_primitives.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/curve/wbx_polyline.h>

#include <string>
#include <vector>

/// A driver that writes down the polylines it is given, the NURBS that reach it and the line
/// attributes it is set to, in place of drawing them.
class CurveDriver : public ProbeDriver {
public:
    using ProbeDriver::ProbeDriver;
    using qvDriver::cached_conic_nurb_curve;
    using qvDriver::cached_nurb_curve;
    using qvDriver::cached_nurb_surf;
    using qvDriver::polyline3;

    // A copy of the control data, which stays valid after the element is gone. Surfaces leave the
    // weights empty and give their u order, and curves have a trim count of 0.
    struct Nurbs {
        std::vector<giPoint3> points;
        std::vector<double> weights;
        int order = 0;
        int trim_curves = 0;
    };

    void polyline3(const wbxPolyline3& polyline) override {
        polylines.emplace_back(polyline.points().begin(), polyline.points().end());
        calls.push_back("polyline");
    }
    void polyline(const csPolyline3& polyline) override {
        polylines.emplace_back(polyline.points().begin(), polyline.points().end());
        // Only the address is kept, to tell which polyline object was drawn. It is not owned and
        // must not be followed once that object has gone. The overload for wbxPolyline3 adds
        // nothing here, so this list can be shorter than the list of polylines.
        drawn.push_back(&polyline);
        calls.push_back("polyline");
    }
    void nurb_curve(const qvNurbCurve& curve) override {
        const csNurbCurve3& nurb = curve.curve();
        nurbs.push_back({{nurb.points().begin(), nurb.points().end()},
                         {nurb.weights().begin(), nurb.weights().end()},
                         nurb.order(),
                         0});
        calls.push_back("nurb curve");
    }
    void nurb_surf(const qvNurbSurf& surface) override {
        const csNurbSurf& nurb = surface.surface();
        nurbs.push_back({{nurb.points().begin(), nurb.points().end()},
                         {},
                         nurb.u_order(),
                         surface.t_surface().num_trim_curves()});
        calls.push_back("nurb surf");
    }
    void line_colour(const gsColour& colour) override {
        qvDriver::line_colour(colour);
        // Only the red component is logged, so colours that differ just in green or blue look the
        // same in the log.
        calls.push_back("colour " + std::to_string(colour.red()));
    }
    void line_style(qvLineStyleType style) override {
        qvDriver::line_style(style);
        calls.push_back("style " + std::to_string(style));
    }
    void line_width(double width) override {
        qvDriver::line_width(width);
        // std::to_string writes a double with six decimals, so a width of 2 is logged as "width
        // 2.000000".
        calls.push_back("width " + std::to_string(width));
    }
    void triangle_block_soft(const qvTriangleBlock&) override { calls.push_back("mesh"); }

    // Empties the records between drawings, but leaves the line attributes set on the base driver
    // in force.
    void forget() {
        polylines.clear();
        drawn.clear();
        nurbs.clear();
        calls.clear();
    }

    std::vector<std::vector<giPoint3>> polylines;
    std::vector<const csPolyline3*> drawn;
    std::vector<Nurbs> nurbs;
    std::vector<std::string> calls;
};
