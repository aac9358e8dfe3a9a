/*
 * Turns a surface or a face into line elements in a structure. The settings give a tolerance in
 * world units, a limit on lines and a draw style; extract_to_structure() then runs a temporary
 * gsTessSurf over the curve kinds that the style shows, and appends line attributes and copies of
 * the polylines.
 */
#include <qvs/wbx/tesselate_surf.h>

#include <qvs/element/attribute_array.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/structure.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/platform/geometry/xform.h>
#include <qvs/platform/topology/top_face.h>
#include <qvs/render/camera.h>
#include <qvs/system/system.h>
#include <qvs/wbx/surf_curve_extractor.h>
#include <qvs/wbx/tess_surf.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <memory>

namespace {

// Sets the order of the elements in the structure, with the loops last. It also decides where the
// default line attributes have to be written again.
constexpr std::array<qvSurfCurveType, 4> writing_order = {
    qvSURF_CURVE_INTERNAL, qvSURF_CURVE_LONGIT, qvSURF_CURVE_LATERAL, qvSURF_CURVE_LOOP};

} // namespace

// Keeps the address of the caller's smart pointer and takes no hold on the surface, so that
// pointer object must still exist when extract_to_structure() runs.
qvTesselateSurf::qvTesselateSurf(const wbxSurfPtr& surface) : the_surface(&surface) {
    initialise_attribute_control();
}

qvTesselateSurf::qvTesselateSurf(const topFace& face, double) : the_face(&face) {
    initialise_attribute_control();
}

qvTesselateSurf::~qvTesselateSurf() {
    if (the_draw_style)
        the_draw_style->unreference();
}

// Without a default attribute array the draw style comes from a built-in default, and the line
// colour, style and width keep the values they already have.
void qvTesselateSurf::initialise_attribute_control() {
    the_tolerance = 0.1;
    the_max_flag = 1;
    the_max_lines = 5000;
    the_method = qvCURVE_POLYGONIZE_METHOD_TRP;
    const qvAttributeArray* defaults = qvS::attribute_array();
    the_draw_style = defaults ? new qvSurfDrawStyle(utCOPY, defaults->surf_draw_style())
                              : new qvSurfDrawStyle(qvDEFAULT_SURF_DRAW_STYLE_VELL);
    // This reference is given up by surf_draw_style() when it swaps in another style, or else by
    // the destructor.
    the_draw_style->reference();
    if (defaults) {
        the_line_colour = defaults->line_colour().colour();
        the_line_style = defaults->line_style().line_style_type();
        the_line_width = defaults->line_width().line_width();
    }
}

void qvTesselateSurf::surf_draw_style(const qvSurfDrawStyle& style) {
    // The copy comes first, since the style given may be the one held.
    auto* copy = new qvSurfDrawStyle(utCOPY, style);
    copy->reference();
    the_draw_style->unreference();
    the_draw_style = copy;
}

void qvTesselateSurf::curve_approx(const qvCurveApprox& approx, const qvCamera& camera) {
    const qvCurveApproxType type = approx.approx_type();
    // Brings the deviation to world units. For 2 mm at 4 pixels per mm, d is 8; a window 10 wide
    // on a view port 500 wide makes it 0.16; a view matrix whose first column has length 2 makes
    // it 0.08. Other approximation types leave the tolerance as it was.
    if (type == qvCURVE_APPROX_DC_CHORDAL_DEV || type == qvCURVE_APPROX_MM_CHORDAL_DEV) {
        double d = approx.value();
        if (type == qvCURVE_APPROX_MM_CHORDAL_DEV)
            d *= camera.pixels_per_mm();
        const giBox2 device = camera.view_port_dc();
        const double device_width = device.width();
        if (device_width == DBL_MAX || device_width > 0)
            d *= camera.view_window().width() / device_width;
        const giXform3& m = camera.qworld2view();
        // The length of the first column is how far the view stretches the world x axis, so it
        // stands for the scale in all directions when that scale is uniform.
        d /= std::hypot(m(0, 0), m(1, 0), m(2, 0));
        the_tolerance = d;
    }
    if (approx.has_max_lines_per_curve()) {
        the_max_flag = 1;
        the_max_lines = approx.max_lines_per_curve();
    }
}

void qvTesselateSurf::add_to_structure(qvStructure* structure, qvGraphicalElement* element) {
    structure->add_last(element);
}

void qvTesselateSurf::extract_to_structure(qvStructure* structure) {
    std::unique_ptr<gsSurfCurveExtractor> extractor;
    if (the_face)
        extractor = std::make_unique<gsFaceCurveExtractor>(*the_face);
    else
        extractor = std::make_unique<gsSurfCurveExtractor>(*the_surface);
    gsTessSurf cache(*extractor);
    // Only chooses a slot and records the request; the curves are made in the loop, so kinds that
    // the style hides cost nothing.
    cache.polygonize(the_tolerance, the_method, the_max_flag ? the_max_lines : 0);

    const qvSurfDrawStyle& style = *the_draw_style;
    bool defaults_in_force = false;
    for (const qvSurfCurveType kind : writing_order) {
        if (!style.visible(kind))
            continue;
        double tolerance = 0;
        gsCurveTessCacheIT curves = cache.polygonization(kind, style, tolerance);
        // A copy is stepped to see whether there are any curves, which leaves the first one for
        // the loop below. Without this test a kind with no curves would still write its line
        // attributes.
        if (gsCurveTessCacheIT probe = curves; !++probe)
            continue;
        if (!style.share_line_attributes(kind)) {
            add_to_structure(structure, new qvLineColour(style.line_colour(kind)));
            add_to_structure(structure, new qvLineStyle(style.line_style(kind)));
            add_to_structure(structure, new qvLineWidth(style.line_width(kind)));
            // Sharing kinds in a row write the defaults once. If internals share, longits do not
            // and laterals do, the defaults are written for the internals and again for the
            // laterals.
            defaults_in_force = false;
        } else if (!defaults_in_force) {
            add_to_structure(structure, new qvLineColour(the_line_colour));
            add_to_structure(structure, new qvLineStyle(the_line_style));
            add_to_structure(structure, new qvLineWidth(the_line_width));
            defaults_in_force = true;
        }
        // The polylines belong to the cache, which ends with this function, so the structure is
        // given copies. Curves whose polygon is empty are passed over.
        while (++curves)
            if (const wbxPolyline3* polyline = curves.polyline())
                add_to_structure(structure,
                                 new qvCurve(wbxCurvePtr3(new wbxPolyline3(utCOPY, *polyline))));
    }
}
