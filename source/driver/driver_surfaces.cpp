/*
 * Draws tessellated surfaces and faces as curves or as shaded triangles, whichever the current
 * interior style asks for; other styles draw nothing. Both entry points meet in tess_prim. The
 * hollow path reuses or remakes the surface's polygonization and sends its polylines through the
 * driver's own line operations, changing the current line attributes on the way and putting them
 * back at the end. The solid path triangulates first, then hands the cached triangle block to the
 * renderer's current driver, or to this one when there is none.
 */
#include <qvs/driver/driver.h>

#include <qvs/element/curve_approx_attribute.h>
#include <qvs/element/polygon_attributes.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/element/surface_primitives.h>
#include <qvs/render/renderer.h>
#include <qvs/tblock/triangle_block.h>
#include <qvs/wbx/tess_surf.h>

#include <array>

namespace {

/// Loops last, so that they lie over the iso-curves that end on them.
constexpr std::array<qvSurfCurveType, 4> drawing_order = {
    qvSURF_CURVE_INTERNAL, qvSURF_CURVE_LONGIT, qvSURF_CURVE_LATERAL, qvSURF_CURVE_LOOP};

// The type is tested before the downcast; other elements give null, which draw_elem takes as
// nothing to draw.
gsTessSurf* polygonizer_of(const qvGraphicalElement& element) {
    switch (element.type()) {
    case qvSURF:
    case qvFACE:
        return &static_cast<const qvTessellatedSurface&>(element).polygonizer();
    default:
        return nullptr;
    }
}

} // namespace

void qvDriver::surf(const qvSurf& surface) {
    tess_prim(surface);
}

void qvDriver::face(const qvFace& face) {
    tess_prim(face);
}

void qvDriver::tess_prim(const qvGraphicalElement& element) {
    switch (the_interior_style->interior_type()) {
    case qvINTERIOR_HOLLOW:
        draw_elem(element);
        break;
    case qvINTERIOR_SOLID:
        shade_elem(element);
        break;
    default:
        break;
    }
}

void qvDriver::draw_elem(const qvGraphicalElement& element) {
    if (gsTessSurf* polygonizer = polygonizer_of(element))
        draw_surf(*polygonizer);
}

void qvDriver::draw_surf(gsTessSurf& surface) {
    const gsColour saved_colour = the_line_colour;
    const qvLineStyleType saved_style = the_line_style;
    const double saved_width = the_line_width;
    // True while the driver holds the caller's line attributes, so that they are sent again only
    // after a kind has replaced them.
    bool saved_in_force = true;
    const auto restore = [&] {
        line_colour(saved_colour);
        line_style(saved_style);
        line_width(saved_width);
        saved_in_force = true;
    };

    // Kept whatever the tolerance while surfaces are not regenerated, but not when made another
    // way.
    const qvCurvePolygonizeMethod method = the_draw_quality.curve_polygonize_method();
    const int lines =
        the_curve_approx->has_max_lines_per_curve() ? the_curve_approx->max_lines_per_curve() : 0;
    if (the_draw_quality.regenerate_surf() == qvDO_REGENERATE_SURF ||
        !surface.got_current_polygonization() || !surface.made_with(method, lines))
        surface.polygonize(curve_tolerance(), method, lines);

    const qvSurfDrawStyle& style = *the_surf_draw_style;
    for (const qvSurfCurveType kind : drawing_order) {
        if (!style.visible(kind))
            continue;
        double tolerance = 0;
        gsCurveTessCacheIT curves = surface.polygonization(kind, style, tolerance);
        // Iterators start before their first curve, so a copy is advanced to test for emptiness
        // while the original stays put for the loop below. An empty kind leaves the line
        // attributes untouched.
        if (gsCurveTessCacheIT probe = curves; !++probe)
            continue;
        if (!style.share_line_attributes(kind)) {
            const gsColour colour = style.line_colour(kind);
            line_colour(the_renderer ? gsColour(the_renderer->indirect(colour)) : colour);
            line_style(style.line_style(kind));
            line_width(style.line_width(kind));
            saved_in_force = false;
        } else if (!saved_in_force) {
            // If internal curves have their own attributes and the next two kinds share the
            // caller's, this runs for the first of the two only.
            restore();
        }
        while (++curves)
            if (const wbxPolyline3* polyline = curves.polyline())
                polyline3(*polyline);
    }
    // Needed when the last kind drawn had attributes of its own.
    if (!saved_in_force)
        restore();
}

void qvDriver::shade_elem(const qvGraphicalElement& element) {
    if (element.type() == qvSURF)
        shade_surf(static_cast<const qvSurf&>(element));
    else if (element.type() == qvFACE)
        shade_face(static_cast<const qvFace&>(element));
}

void qvDriver::shade_surf(const qvSurf& surface) {
    shade_triangulation(surface);
}

void qvDriver::shade_face(const qvFace& face) {
    shade_triangulation(face);
}

void qvDriver::shade_triangulation(const qvTessellatedSurface& surface) {
    // Must come before the cache is read, as it may build the triangles anew.
    surface.triangulate(*the_surf_approx, surface_tolerance());
    const gsTriCache* cache = surface.tri_cache();
    const qvTriangleBlock* block = cache ? cache->triangle_block() : nullptr;
    if (!block)
        return;
    // As a triangle block in the structure would be drawn, by the renderer's current driver.
    if (the_renderer && the_renderer->the_driver) {
        // The block goes straight to the driver, so attributes that the renderer still holds back
        // have to be installed first.
        the_renderer->install_deferred_line_attributes();
        the_renderer->install_deferred_shade_attributes();
        the_renderer->the_driver->triangle_block(*block);
    } else {
        triangle_block(*block);
    }
}
