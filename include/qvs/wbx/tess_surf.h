#pragma once

#include <qvs/base/attribute_enums.h>
#include <qvs/base/draw_quality_enums.h>
#include <qvs/platform/utility/copy.h>
#include <qvs/wbx/surf_curve_extractor.h>
#include <qvs/wbx/tess_curve.h>
#include <qvs/wbx/tess_tolerance_table.h>

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

class qvSurfApprox;
class qvSurfDrawStyle;
class qvTriangleBlock;

/// What a surface or face element keeps of its wireframe: for each kind of surface curve the
/// curves that the draw style asks for, as curve caches, and their polygons per tolerance slot.
///
/// Curves are extracted again only when the draw style asks for others or the surface's shape
/// changed, and polygonised again only when the tolerance leaves the range of the slot, or it is
/// asked with another method or maximum.
class gsTessSurf {
public:
    /// Works on a clone of the extractor, with `qv_tess_surf_cache_size()` slots.
    explicit gsTessSurf(const gsSurfCurveExtractor& extractor);
    gsTessSurf(utCopy, const gsTessSurf& other);
    gsTessSurf(const gsTessSurf&) = delete;
    gsTessSurf& operator=(const gsTessSurf&) = delete;
    ~gsTessSurf();

    /// Forgets every curve and polygon.
    void clear();
    /// Chooses the slot for tolerance t (model units) and how its curves are to be polygonised
    /// (`max_segments` 0 for no limit). Nothing is polygonised yet.
    void polygonize(double t, qvCurvePolygonizeMethod method, int max_segments);
    /// Brings the curves of one kind up to date for the style and the current slot, and walks them
    /// at that slot; `tolerance` receives the slot's tolerance. Walks nothing before `polygonize`.
    gsCurveTessCacheIT polygonization(qvSurfCurveType kind, const qvSurfDrawStyle& style,
                                      double& tolerance);
    /// The box of the current slot's polygons.
    giBox3 bounding_box() const;
    int got_current_polygonization() const { return the_table->last_slot() >= 0; }
    /// Whether the current slot's polygons are made with this method and maximum.
    bool made_with(qvCurvePolygonizeMethod method, int max_segments) const;
    const wbxSurfPtr& wbx_surf() const { return the_extractor->wbx_surf(); }
    const gsSurfCurveExtractor& extractor() const { return *the_extractor; }

    void print(std::ostream& out) const;

private:
    static constexpr int num_kinds = qvMAX_SURF_CURVE_TYPE;

    /// Forgets the curves and polygons, not the slots, once the surface's shape has changed.
    void follow_shape();
    /// Re-extraction that a change of the style asks for.
    void follow_style(qvSurfCurveType kind, const qvSurfDrawStyle& style);
    void extract(qvSurfCurveType kind, const qvSurfDrawStyle& style);
    void polygonize_kind(qvSurfCurveType kind, int slot, double tolerance);

    std::unique_ptr<gsSurfCurveExtractor> the_extractor;
    std::unique_ptr<gsTessToleranceTable> the_table;
    std::array<gsCurveTessCachecoDList, num_kinds> the_curves;
    std::array<int, num_kinds> the_extracted{};
    std::array<std::vector<int>, num_kinds> the_tessellated;
    int the_draw_cc_laterals = 0;
    int the_draw_cc_longits = 0;
    std::vector<qvCurvePolygonizeMethod> the_methods;
    std::vector<int> the_max_segments;
    int the_u_internals = 0;
    int the_v_internals = 0;
    /// The surface's shape stamp when the curves held were extracted.
    std::uint64_t the_shape_stamp = 0;
};
std::ostream& operator<<(std::ostream& out, const gsTessSurf& surface);

/// The result of a surface's last triangulation and the approximation it was made for. A failed
/// triangulation is kept too, with no block, so that it is not tried again for the same
/// approximation. Both are held by counted references.
class gsTriCache {
public:
    /// The block may be null; the approximation may not.
    gsTriCache(qvTriangleBlock* block, const qvSurfApprox* approx);
    gsTriCache(const gsTriCache&) = delete;
    gsTriCache& operator=(const gsTriCache&) = delete;
    ~gsTriCache();

    const qvTriangleBlock* triangle_block() const { return the_block; }
    const qvSurfApprox* surf_approx() const { return the_approx; }

    /// Whether the blocks of caches made from now on ask the OpenGL driver for display lists.
    static void enable_ogl_displist(int on) { the_displist_enabled = on; }
    static int ogl_displist_enabled() { return the_displist_enabled; }

private:
    qvTriangleBlock* the_block;
    const qvSurfApprox* the_approx;

    static inline int the_displist_enabled = 0;
};
