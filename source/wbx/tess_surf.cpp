/*
 * Caches the curves that draw a surface, by curve kind and tolerance slot, and puts the work off
 * until the curves are wanted. polygonize() just chooses a slot and records how it is to be made;
 * polygonization() extracts the curves of one kind, polygonises them for that slot and returns an
 * iterator over them. One flag per kind tells whether its curves are extracted, and one per kind
 * and slot whether they are tessellated. Changes of shape, style, method or segment limit lower
 * these flags, and the next request rebuilds what they cover. gsTriCache stands apart and holds
 * counted references to a triangle block and an approximation.
 */
#include <qvs/wbx/tess_surf.h>

#include <qvs/element/surface_attributes.h>
#include <qvs/tblock/triangle_block.h>

#include <ostream>

// Works on a clone of the extractor, so the caller's own is not needed afterwards. The flags,
// methods and segment limits are sized from the table because its slot numbers index them all.
gsTessSurf::gsTessSurf(const gsSurfCurveExtractor& extractor)
    : the_extractor(extractor.clone()),
      the_table(std::make_unique<gsTessToleranceTable>(qv_tess_surf_cache_size())) {
    const int slots = the_table->size();
    for (auto& flags : the_tessellated)
        flags.assign(slots, 0);
    the_methods.assign(slots, qvCURVE_POLYGONIZE_METHOD_TUP);
    the_max_segments.assign(slots, 0);
    clear();
    if (const wbxSurfPtr& surface = wbx_surf())
        the_shape_stamp = surface->shape_stamp();
}

gsTessSurf::gsTessSurf(utCopy, const gsTessSurf& other)
    : the_extractor(other.the_extractor->clone()),
      the_table(std::make_unique<gsTessToleranceTable>(utCOPY, *other.the_table)),
      the_extracted(other.the_extracted), the_tessellated(other.the_tessellated),
      the_draw_cc_laterals(other.the_draw_cc_laterals),
      the_draw_cc_longits(other.the_draw_cc_longits), the_methods(other.the_methods),
      the_max_segments(other.the_max_segments), the_u_internals(other.the_u_internals),
      the_v_internals(other.the_v_internals), the_shape_stamp(other.the_shape_stamp) {
    // The caches are held by unique pointer and have to be copied one by one. Their polylines come
    // with them, which keeps the copied tessellated flags true.
    for (int kind = 0; kind < num_kinds; ++kind)
        for (const auto& cache : other.the_curves[kind])
            the_curves[kind].push_back(std::make_unique<gsCurveTessCache>(utCOPY, *cache));
}

gsTessSurf::~gsTessSurf() = default;

// Forgets the tolerances as well as the curves, unlike follow_shape(). Until polygonize() is
// called again there is no latest slot, and polygonization() returns an empty iteration.
void gsTessSurf::clear() {
    the_table->clear();
    std::fill(the_methods.begin(), the_methods.end(), qvCURVE_POLYGONIZE_METHOD_TUP);
    std::fill(the_max_segments.begin(), the_max_segments.end(), 0);
    for (int kind = 0; kind < num_kinds; ++kind) {
        std::fill(the_tessellated[kind].begin(), the_tessellated[kind].end(), 0);
        the_curves[kind].clear();
        the_extracted[kind] = 0;
    }
    the_u_internals = the_v_internals = 0;
    the_draw_cc_laterals = the_draw_cc_longits = 0;
}

// Asks about the latest slot, so the answer is false before the first polygonize() and after
// clear().
bool gsTessSurf::made_with(qvCurvePolygonizeMethod method, int max_segments) const {
    const int slot = the_table->last_slot();
    return slot >= 0 && the_methods[slot] == method && the_max_segments[slot] == max_segments;
}

// The table, methods and segment limits stay, since what was asked for still applies to the new
// shape. Only the curves and flags go, and polygonization() builds them again at the same slot and
// tolerance.
void gsTessSurf::follow_shape() {
    const wbxSurfPtr& surface = wbx_surf();
    if (!surface || surface->shape_stamp() == the_shape_stamp)
        return;
    the_shape_stamp = surface->shape_stamp();
    for (int kind = 0; kind < num_kinds; ++kind) {
        std::fill(the_tessellated[kind].begin(), the_tessellated[kind].end(), 0);
        the_curves[kind].clear();
        the_extracted[kind] = 0;
    }
    the_extractor->clear();
}

void gsTessSurf::polygonize(double t, qvCurvePolygonizeMethod method, int max_segments) {
    follow_shape();
    double found = 0;
    int slot = the_table->find_match(t, found);
    const bool matched = slot >= 0;
    if (!matched)
        slot = the_table->set_tolerance(t);
    if (slot < 0)
        return;
    // A slot close enough in tolerance but made another way holds other polylines.
    if (!matched || the_methods[slot] != method || the_max_segments[slot] != max_segments) {
        // The flags of this slot fall for each kind, while the other slots and the extracted
        // curves stay usable. A matched slot keeps its own tolerance: asked for 0.1, it may stay
        // at 0.08 and be remade at that.
        for (auto& flags : the_tessellated)
            flags[slot] = 0;
    }
    the_methods[slot] = method;
    the_max_segments[slot] = max_segments;
}

void gsTessSurf::follow_style(qvSurfCurveType kind, const qvSurfDrawStyle& style) {
    if (kind == qvSURF_CURVE_LATERAL || kind == qvSURF_CURVE_LONGIT) {
        const qvSurfParam p = kind == qvSURF_CURVE_LATERAL ? qvPARAM_U : qvPARAM_V;
        int& applied = kind == qvSURF_CURVE_LATERAL ? the_draw_cc_laterals : the_draw_cc_longits;
        const int wanted = style.draw_curvature_continuous_breaks();
        // The setting matters where the surface has such breaks in this direction. Without any,
        // the curves already extracted are kept although the style has changed.
        if (wanted != applied && the_extractor->num_curvature_continuous_breaks(p) > 0)
            the_extracted[kind] = 0;
        applied = wanted;
        // Set on each call, changed or not: the extractor has one switch for both directions, and
        // a request for the other kind may have left it the other way.
        the_extractor->ignore_curvature_continuous_breaks(wanted == 0);
    } else if (kind == qvSURF_CURVE_INTERNAL) {
        // The stored counts are those of the last extraction, written by extract(). Going from 3
        // to 4 curves in one direction extracts both directions again.
        if (the_u_internals != style.num_u_internal_curves() ||
            the_v_internals != style.num_v_internal_curves())
            the_extracted[kind] = 0;
    }
}

void gsTessSurf::extract(qvSurfCurveType kind, const qvSurfDrawStyle& style) {
    // The extractor is emptied first so that curves gathered for another kind do not end up in
    // this kind's list.
    the_extractor->clear();
    the_curves[kind].clear();
    switch (kind) {
    case qvSURF_CURVE_LOOP:
        the_extractor->face_loops();
        break;
    case qvSURF_CURVE_LATERAL:
        the_extractor->patch_curves(qvPARAM_U);
        break;
    case qvSURF_CURVE_LONGIT:
        the_extractor->patch_curves(qvPARAM_V);
        break;
    case qvSURF_CURVE_INTERNAL:
        the_u_internals = style.num_u_internal_curves();
        the_v_internals = style.num_v_internal_curves();
        // A count of zero or less asks for no curves in that direction; if both are so, the kind
        // ends up extracted but empty.
        if (the_u_internals > 0)
            the_extractor->interior_curves(qvPARAM_U, the_u_internals);
        if (the_v_internals > 0)
            the_extractor->interior_curves(qvPARAM_V, the_v_internals);
        break;
    default:
        break;
    }
    the_extractor->convert(the_curves[kind], the_table->size());
    // The new caches have no polylines in any slot, so the flags of all slots must fall with the
    // old ones. A flag left up would make polygonization() hand out curves without points.
    std::fill(the_tessellated[kind].begin(), the_tessellated[kind].end(), 0);
    // Raised even when no curves came out, so that an empty kind is not extracted again on each
    // request.
    the_extracted[kind] = 1;
}

void gsTessSurf::polygonize_kind(qvSurfCurveType kind, int slot, double tolerance) {
    const qvCurvePolygonizeMethod method = the_methods[slot];
    const int max_segments = the_max_segments[slot];
    for (const auto& cache : the_curves[kind]) {
        // Only loops may be pixel stripped, and not when TUP was asked for. The cache still falls
        // back to the plain way for a curve without a long enough parameter polyline.
        if (kind == qvSURF_CURVE_LOOP && method != qvCURVE_POLYGONIZE_METHOD_TUP)
            cache->polygonize_with_pixel_stripping(slot, tolerance, method, max_segments);
        else
            cache->polygonize(slot, tolerance, method, max_segments);
    }
    the_tessellated[kind][slot] = 1;
}

gsCurveTessCacheIT gsTessSurf::polygonization(qvSurfCurveType kind, const qvSurfDrawStyle& style,
                                              double& tolerance) {
    const int slot = the_table->last_slot(tolerance);
    // The iterator walks a list that it does not own, so the empty one has to outlive this call.
    static const gsCurveTessCachecoDList nothing;
    if (slot < 0 || kind < 0 || kind >= num_kinds)
        return {nothing, slot};
    // The order matters: shape and style may lower the extracted flag, extract() lowers the
    // tessellated flags, and each test relies on the steps before it. The iterator returned refers
    // to the_curves[kind], so it must not be used after a later call has extracted or cleared that
    // kind.
    follow_shape();
    follow_style(kind, style);
    if (!the_extracted[kind])
        extract(kind, style);
    if (!the_tessellated[kind][slot])
        polygonize_kind(kind, slot, tolerance);
    return {the_curves[kind], slot};
}

// Makes nothing itself. Kinds not yet tessellated in the latest slot are left out, so the box can
// grow as polygonization() is called for more kinds; with no slot it is a default box.
giBox3 gsTessSurf::bounding_box() const {
    giBox3 box;
    const int slot = the_table->last_slot();
    if (slot < 0)
        return box;
    for (int kind = 0; kind < num_kinds; ++kind) {
        if (!the_tessellated[kind][slot])
            continue;
        // A curve whose polygon came out empty has nothing to add.
        for (const auto& cache : the_curves[kind])
            if (const wbxPolyline3* polyline = cache->polygonization(slot))
                box.merge(polyline->box());
    }
    return box;
}

void gsTessSurf::print(std::ostream& out) const {
    out << "gsTessSurf { \n";
    if (wbx_surf())
        out << *wbx_surf();
    out << "Extractor: " << static_cast<const void*>(the_extractor.get()) << '\n';
    out << *the_table;
    for (int slot = 0; slot < the_table->size(); ++slot)
        out << "Slot: " << slot << "{\n"
            << "Method: " << the_methods[slot] << '\n'
            << "Max Segments: " << the_max_segments[slot] << "\n}\n";
    for (int kind = 0; kind < num_kinds; ++kind) {
        out << "Surface Curve Type: " << static_cast<qvSurfCurveType>(kind) << " {\n";
        out << "Extracted Flag: " << the_extracted[kind] << '\n';
        for (int slot = 0; slot < the_table->size(); ++slot)
            out << "Tess Flag[" << slot << "]: " << the_tessellated[kind][slot] << '\n';
        for (const auto& cache : the_curves[kind])
            out << *cache;
        out << "}\n";
    }
    out << "U Internals: " << the_u_internals << '\n'
        << "V Internals: " << the_v_internals << '\n'
        << "Draw CC Laterals: " << the_draw_cc_laterals << '\n'
        << "Draw CC Longits:  " << the_draw_cc_longits << '\n';
    out << "}\n";
}

std::ostream& operator<<(std::ostream& out, const gsTessSurf& surface) {
    surface.print(out);
    return out;
}

// Either pointer may be null. The reference taken on each here is given back in the destructor, so
// block and approximation live at least as long as this object holds them.
gsTriCache::gsTriCache(qvTriangleBlock* block, const qvSurfApprox* approx)
    : the_block(block), the_approx(approx) {
    if (the_block) {
        the_block->reference();
        if (the_displist_enabled)
            the_block->enable_ogl_displist(1);
    }
    if (the_approx)
        the_approx->reference();
}

gsTriCache::~gsTriCache() {
    if (the_block)
        the_block->unreference();
    if (the_approx)
        the_approx->unreference();
}
