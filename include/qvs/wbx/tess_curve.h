#pragma once

#include <qvs/base/draw_quality_enums.h>
#include <qvs/platform/container/list.h>
#include <qvs/platform/curve/wbx_curve.h>
#include <qvs/platform/curve/wbx_polyline.h>
#include <qvs/platform/utility/copy.h>
#include <qvs/wbx/tess_tolerance_table.h>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

/// The polygons of one kernel curve, one for each slot of a tolerance table that its owner keeps.
///
/// A slot's polyline is made on the first polygonisation into the slot and then reused for
/// whatever tolerance the table gives the slot; the slot remembers the method and maximum it was
/// last filled with.
class gsCurveTessCache {
public:
    /// Shares the curve; every slot starts empty.
    gsCurveTessCache(int slots, const wbxCurvePtr3& curve);
    /// Copies the polylines of the other's slots.
    gsCurveTessCache(utCopy, const gsCurveTessCache& other);
    gsCurveTessCache(const gsCurveTessCache&) = delete;
    gsCurveTessCache& operator=(const gsCurveTessCache&) = delete;
    ~gsCurveTessCache();

    /// Replaces the slot's polyline by a polygon of the curve within `tolerance` (model units) with
    /// at most `max_segments` (0 for no limit). A method other than TRP or TUP changes nothing.
    void polygonize(int slot, double tolerance, qvCurvePolygonizeMethod method, int max_segments);
    /// For a curve on a surface whose parameter curve is a polyline of more than 5 points, the
    /// polygoniser for such curves, whatever the method; otherwise `polygonize`.
    void polygonize_with_pixel_stripping(int slot, double tolerance, qvCurvePolygonizeMethod method,
                                         int max_segments);

    /// Whether the slot was last filled with this method and maximum.
    bool made_with(int slot, qvCurvePolygonizeMethod method, int max_segments) const;
    int num_cache_slots() const { return the_num_slots; }
    const wbxCurvePtr3& wbx_curve() const { return the_curve; }
    /// Null when the slot has never been polygonised or its polygon has no points.
    const wbxPolyline3* polygonization(int slot) const;
    /// Empties the slot's polyline, which stays allocated.
    void clear_slot(int slot);

    void print(std::ostream& out) const;

private:
    wbxPolyline3& slot_polyline(int slot);

    /// How a slot was filled: its method, with pixel stripping as a method of its own, and maximum.
    struct Making {
        int method = -1;
        int max_segments = 0;
        bool operator==(const Making&) const = default;
    };

    int the_num_slots;
    wbxCurvePtr3 the_curve;
    std::vector<std::unique_ptr<wbxPolyline3>> the_slots;
    std::vector<Making> the_makings;
};
std::ostream& operator<<(std::ostream& out, const gsCurveTessCache& cache);

/// The curve caches of a surface's curves of one kind, in order; the list owns them.
using gsCurveTessCachecoDList = coDList<std::unique_ptr<gsCurveTessCache>>;

/// Walks a list of curve caches at one slot:
/// `for (gsCurveTessCacheIT it(list, slot); ++it;) draw(it.polyline());`.
class gsCurveTessCacheIT {
public:
    gsCurveTessCacheIT(const gsCurveTessCachecoDList& list, int slot)
        : the_list(&list), the_slot(slot), the_position(list.end()) {}

    /// Moves to the next cache, or returns 0 after the last one.
    int operator++();
    const gsCurveTessCache& operator()() const { return **the_position; }
    /// The polygon of the current cache at the slot, or null.
    const wbxPolyline3* polyline() const { return (*the_position)->polygonization(the_slot); }
    int slot() const { return the_slot; }

private:
    const gsCurveTessCachecoDList* the_list;
    int the_slot;
    gsCurveTessCachecoDList::const_iterator the_position;
    bool the_started = false;
};

/// What a curve element keeps of its curve's polygonisations: a tolerance table that chooses the
/// slot and a cache that holds a polygon per slot.
class gsTessCurve {
public:
    /// Both with `qv_tess_curve_cache_size()` slots.
    explicit gsTessCurve(const wbxCurvePtr3& curve);
    gsTessCurve(utCopy, const gsTessCurve& other);
    gsTessCurve(const gsTessCurve&) = delete;
    gsTessCurve& operator=(const gsTessCurve&) = delete;
    ~gsTessCurve();

    /// Polygonises at tolerance t into a slot of its own, unless a polygon made at a close enough
    /// tolerance exists: then that one becomes current, polygonised again at its own tolerance
    /// when it was made with another method or maximum.
    void polygonize(double t, qvCurvePolygonizeMethod method, int max_segments);
    /// The current polygon, or null, with its tolerance; 0.0 when there is none. Null too once
    /// the curve's shape has changed since the polygon was made.
    const wbxPolyline3* polygonization(double& tolerance) const;
    /// Whether the current polygon was made with this method and maximum.
    bool made_with(qvCurvePolygonizeMethod method, int max_segments) const {
        return the_cache->made_with(the_table->last_slot(), method, max_segments);
    }
    /// Forgets every polygon; their polylines stay allocated.
    void clear();

    const wbxCurvePtr3& wbx_curve() const { return the_cache->wbx_curve(); }
    const gsTessToleranceTable& table() const { return *the_table; }
    const gsCurveTessCache& cache() const { return *the_cache; }
    int min_max_tolerances(double& min, double& max) const {
        return the_table->min_max_tolerances(min, max);
    }

    void print(std::ostream& out) const;

private:
    /// Whether the curve has the shape that the polygons were made of.
    bool shape_unchanged() const;

    std::unique_ptr<gsTessToleranceTable> the_table;
    std::unique_ptr<gsCurveTessCache> the_cache;
    /// The curve's shape stamp when the polygons held were made.
    std::uint64_t the_shape_stamp = 0;
};
std::ostream& operator<<(std::ostream& out, const gsTessCurve& curve);
