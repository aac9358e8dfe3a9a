/*
 * Draws structures in part, for callers that can't afford all of them, and reports on cached curve
 * polylines. Calibration times primitives until a budget is spent, skipping draws one primitive in
 * every few, and slicing draws a numbered range of primitives at a time. All three walk through
 * qv_walk_level and let other elements through to the renderer, except for some attributes that
 * skipping leaves out in the transparent phase. Their counters run on across nested structures.
 */
#include <qvs/render/render_actions.h>

#include "render/render_action_walk.h"

#include <qvs/element/conic_curve.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/platform/curve/wbx_polyline.h>
#include <qvs/platform/utility/clock.h>
#include <qvs/wbx/tess_curve.h>

#include <cmath>

// Calibration

double gsStructureCallibration::elapsed_time() const {
    return qkHighResTime::time_diff(the_start_time, qkHighResTime::time());
}

// A primitive refused for lack of budget is counted as met but not as drawn, so equal counts mean
// that nothing was left out.
int gsStructureCallibration::success() const {
    return the_drawn[0] == the_met[0] && the_drawn[1] == the_met[1];
}

int gsStructureCallibration::start_prim(gsPrimType type) {
    the_in_progress = 0;
    ++the_met[type];
    // Both types share one budget. It is checked before a primitive and not during it, so the last
    // one drawn may overrun it.
    if (the_budget > the_draw_time[0] + the_draw_time[1]) {
        the_prim_start = qkHighResTime::time();
        the_in_progress = 1;
        the_prim_type = type;
    }
    return the_in_progress;
}

// Belongs after a start_prim that returned 1, which set the start time and the type used here.
void gsStructureCallibration::end_prim() {
    the_last_time = qkHighResTime::time();
    the_draw_time[the_prim_type] += qkHighResTime::time_diff(the_prim_start, the_last_time);
    ++the_drawn[the_prim_type];
    the_in_progress = 0;
}

void gsStructureCallibration::render_structure(qvRenderer& renderer, qvStructure& structure) {
    if (!initialised())
        the_start_time = qkHighResTime::time();
    qv_walk_level(renderer, structure, [&](const qvGraphicalElement& element) {
        // Attributes and other elements are drawn even when the budget is spent, as later elements
        // may depend on them.
        if (!element.isa(qvPRIMITIVE) || the_inside_app_primitive)
            return element.draw(&renderer);
        const qvGraphicalElementType type = element.type();
        const bool surface = type == qvTRIANGLE_BLOCK || type == qvSURF || type == qvFACE;
        if (!start_prim(surface ? gsPRIM_SURFACE : gsPRIM_OTHER))
            return;
        // What an application primitive draws inside itself is timed with it.
        the_inside_app_primitive = type == qvAPPLICATION_PRIMITIVE;
        element.draw(&renderer);
        the_inside_app_primitive = 0;
        end_prim();
    });
}

// Skipping

int gsStructureSkipper::the_outside_transparent_phase = 1;

// Turns the fraction to draw into a step: 0.25 gives 4, so primitives 0, 4, 8 and so on are drawn;
// 0.3 gives 3, as the quotient is cut off; 0.75 gives 2. A fraction of almost nothing gives n.
gsStructureSkipper::gsStructureSkipper(int n, double fraction) {
    if (fraction >= 0.5)
        the_step = 2;
    else if (fraction > 1e-5)
        the_step = int(1.0 / fraction);
    else
        the_step = n;
    // The step is a divisor in render_structure, so an n of 0 must not reach it.
    the_step = std::max(the_step, 1);
}

void gsStructureSkipper::render_structure(qvRenderer& renderer, qvStructure& structure) {
    // The phase is read again until a primitive has been counted, and then holds for the rest of
    // the walk. The flag is static, so it is shared by all skippers.
    if (the_drawn == 0)
        the_outside_transparent_phase =
            renderer.two_pass_transparency_mode() != qvTPT_MODE_TRANSPARENT_PHASE;
    qv_walk_level(renderer, structure, [&](const qvGraphicalElement& element) {
        if (element.isa(qvPRIMITIVE)) {
            const bool skipped = the_number++ % the_step != 0;
            if (skipped)
                return;
            // Counted before the phase is considered, so a line passed over in the transparent
            // phase still counts.
            ++the_drawn;
            // Lines, text, markers and curves were drawn in the opaque phase.
            if (!the_outside_transparent_phase &&
                static_cast<const qvGraphicalPrimitive&>(element).prim_type() <= qvCURVE_PRIMITIVE)
                return;
        } else if (element.isa(qvATTRIBUTE) && !the_outside_transparent_phase &&
                   static_cast<const qvGraphicalAttribute&>(element).att_type() <=
                       qvMARKER_ATTRIBUTE) {
            // The transparent blocks still need their shading and surface attributes.
            return;
        }
        element.draw(&renderer);
    });
}

// Slicing

void gsStructureSlicer::next_slice() {
    // Goes on from the last primitive drawn: with a size of 100 and 99 drawn last, the next slice
    // is 100 to 199. Numbering restarts at 0 because the next walk meets the primitives from the
    // beginning again.
    the_first = the_last_drawn + 1;
    the_last = the_first + the_size - 1;
    the_number = 0;
}

void gsStructureSlicer::render_structure(qvRenderer& renderer, qvStructure& structure) {
    // Only the outermost structure resets the result; nested ones add to it.
    if (the_depth == 0) {
        the_met_beyond = 0;
        the_walked = 1;
    }
    ++the_depth;
    qv_walk_level(renderer, structure, [&](const qvGraphicalElement& element) {
        if (!element.isa(qvPRIMITIVE))
            return element.draw(&renderer);
        // Primitives outside the slice are numbered too, so that a primitive keeps its number from
        // one slice to the next while the structure is unchanged.
        const int number = the_number++;
        // Tells that primitives remain after this slice.
        if (number > the_last)
            the_met_beyond = 1;
        if (number < the_first || number > the_last)
            return;
        the_last_drawn = number;
        element.draw(&renderer);
    });
    --the_depth;
}

// Structure paths

qvStructure* gsStructureStack::pop(int& position) {
    // The stack must not be empty. The item is copied out first, since pop_back destroys it.
    const gsStructureStackItem top = the_items.back();
    the_items.pop_back();
    position = top.position;
    return top.structure;
}

// Cached curve data

namespace {

/// A kernel curve keeps polygons at several tolerances; its current one is counted.
void count_polygons(const gsTessCurve& polygons, int& npoints, int& found, double& tol_min,
                    double& tol_max) {
    double tolerance = 0;
    // Without a current polygonization npoints keeps the 0 that the caller set.
    if (const wbxPolyline3* current = polygons.polygonization(tolerance))
        npoints = current->num_points();
    found = polygons.min_max_tolerances(tol_min, tol_max);
}

} // namespace

void gsGraphicalStats::count_cached_data(const qvGraphicalElement* element, int& npoints,
                                         int& found, double& tol_min, double& tol_max) {
    npoints = 0;
    found = 0;
    tol_min = tol_max = 0;
    if (!element)
        return;
    // A conic or a curve of the evaluation library keeps one polyline with its tolerance; a NURBS
    // curve counts as cached only with a tolerance above 0.
    const auto count_polyline = [&](const auto& curve, bool need_tolerance) {
        const csPolyline3* polyline = curve.polyline();
        if (!polyline)
            return;
        // Set ahead of the tolerance test, so a NURBS curve with 20 points and tolerance 0 reports
        // 20 points but nothing found.
        npoints = polyline->num_points();
        if (need_tolerance && curve.tolerance() <= 0)
            return;
        found = 1;
        tol_min = tol_max = curve.tolerance();
    };
    switch (element->type()) {
    case qvCONIC_CURVE:
        return count_polyline(static_cast<const qvConicCurve&>(*element), false);
    case qvBEZ_CURVE:
        return count_polyline(static_cast<const qvBezCurve&>(*element), false);
    case qvNURB_CURVE:
        return count_polyline(static_cast<const qvNurbCurve&>(*element), true);
    case qvCURVE:
        return count_polygons(static_cast<const qvCurve&>(*element).polygonizer(), npoints, found,
                              tol_min, tol_max);
    case qvCURVE_ON_SURF:
        return count_polygons(static_cast<const qvCurveOnSurf&>(*element).polygonizer(), npoints,
                              found, tol_min, tol_max);
    default:
        return;
    }
}
