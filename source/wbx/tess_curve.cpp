/*
 * Keeps polygonised forms of one curve, one polyline for each tolerance slot, so that a request
 * close to an earlier one can be answered without polygonising again. gsTessCurve asks its
 * tolerance table for a slot number; the cache fills that slot and remembers the method and
 * segment limit used. The slot number ties the two together, so table and cache must be of one
 * size. When the curve's shape stamp changes, reads give null until the next polygonize(), which
 * empties both before it makes a new polygon.
 */
#include <qvs/wbx/tess_curve.h>

#include <qvs/platform/curve/wbx_curve_on_surf.h>
#include <qvs/platform/curve/wbx_polygonize.h>

#include <ostream>

namespace {

/// Parameter polylines with more points than this are drawn by the polygoniser that follows them.
constexpr int pixel_stripping_points = 5;
/// How a slot filled by pixel stripping is recorded, apart from the methods that may be asked.
constexpr int pixel_stripping_method = -2;

} // namespace

gsCurveTessCache::gsCurveTessCache(int slots, const wbxCurvePtr3& curve)
    : the_num_slots(slots), the_curve(curve), the_slots(slots > 0 ? slots : 0),
      the_makings(the_slots.size()) {}

gsCurveTessCache::gsCurveTessCache(utCopy, const gsCurveTessCache& other)
    : gsCurveTessCache(other.the_num_slots, other.the_curve) {
    // The polylines are copied in depth, so either cache can refill a slot without touching the
    // points of the other. Slots not yet constructed stay null in the copy.
    for (int i = 0; i < the_num_slots; ++i)
        if (other.the_slots[i])
            the_slots[i] = std::make_unique<wbxPolyline3>(utCOPY, *other.the_slots[i]);
    the_makings = other.the_makings;
}

gsCurveTessCache::~gsCurveTessCache() = default;

wbxPolyline3& gsCurveTessCache::slot_polyline(int slot) {
    // Constructed on first use, so a slot that was never filled stays null. There is no range
    // check here: both polygonising methods test the slot before they call.
    auto& polyline = the_slots[slot];
    if (!polyline)
        polyline = std::make_unique<wbxPolyline3>(0, 32);
    return *polyline;
}

void gsCurveTessCache::polygonize(int slot, double tolerance, qvCurvePolygonizeMethod method,
                                  int max_segments) {
    if (slot < 0 || slot >= the_num_slots)
        return;
    wbxPolyline3& polyline = slot_polyline(slot);
    // Recorded before the curve is tested, so a cache without a curve holds an empty polyline and
    // still answers made_with() for it.
    the_makings[slot] = {method, max_segments};
    if (!the_curve)
        return polyline.clear(0);
    switch (method) {
    case qvCURVE_POLYGONIZE_METHOD_TRP:
        the_curve->polygonize(wbxPolygonizeTRP3(tolerance, max_segments), polyline, 0);
        break;
    case qvCURVE_POLYGONIZE_METHOD_TUP:
        the_curve->polygonize(wbxPolygonizeTUP3(tolerance, max_segments), polyline, 0);
        break;
    default:
        break;
    }
}

void gsCurveTessCache::polygonize_with_pixel_stripping(int slot, double tolerance,
                                                       qvCurvePolygonizeMethod method,
                                                       int max_segments) {
    const auto* on_surface = wbxCurveOnSurf3::ut_dynamic_cast(the_curve.get());
    const auto* pcurve =
        on_surface ? wbxPolyline2::ut_dynamic_cast(on_surface->pcurve().get()) : nullptr;
    // The limit itself is not stripped: a parameter polyline of 5 points goes to polygonize(), one
    // of 6 goes on below. A slot out of range also takes this way out and is ignored by
    // polygonize().
    if (!pcurve || pcurve->num_points() <= pixel_stripping_points || slot < 0 ||
        slot >= the_num_slots)
        return polygonize(slot, tolerance, method, max_segments);
    // With -2 as the recorded method, made_with() says no to the method that was asked for, so a
    // stripped polygon is not taken for a plain one.
    the_makings[slot] = {pixel_stripping_method, max_segments};
    the_curve->polygonize(wbxPolygonizeTAP3(tolerance, max_segments), slot_polyline(slot), 0);
}

bool gsCurveTessCache::made_with(int slot, qvCurvePolygonizeMethod method, int max_segments) const {
    return slot >= 0 && slot < the_num_slots && the_makings[slot] == Making{method, max_segments};
}

// An empty polyline counts as none, so one null test covers a slot that is out of range, not yet
// constructed, cleared or without points.
const wbxPolyline3* gsCurveTessCache::polygonization(int slot) const {
    if (slot < 0 || slot >= the_num_slots)
        return nullptr;
    const wbxPolyline3* polyline = the_slots[slot].get();
    return polyline && polyline->num_points() > 0 ? polyline : nullptr;
}

// Empties the points but keeps the record of the making, so made_with() can still say yes for a
// cleared slot. gsTessCurve::clear() therefore clears the table too, and the slot cannot be
// matched until it has been filled again.
void gsCurveTessCache::clear_slot(int slot) {
    if (slot >= 0 && slot < the_num_slots && the_slots[slot])
        the_slots[slot]->clear(0);
}

void gsCurveTessCache::print(std::ostream& out) const {
    out << "gsCurveTessCache {\n";
    out << "Curve: ";
    if (the_curve)
        out << *the_curve;
    out << "Number of cache slots: " << the_num_slots << '\n';
    for (int i = 0; i < the_num_slots; ++i) {
        out << "Slot " << i << " {\n";
        if (the_slots[i])
            out << *the_slots[i];
        else
            out << "Slot has not been constructed\n";
        out << "}\n";
    }
    out << "}\n";
}

std::ostream& operator<<(std::ostream& out, const gsCurveTessCache& cache) {
    cache.print(out);
    return out;
}

// The iterator begins before the first cache: the first call moves onto it and later calls step
// on. At the end it stays put and goes on returning 0, so a while (++it) loop also works for an
// empty list.
int gsCurveTessCacheIT::operator++() {
    if (!the_started) {
        the_started = true;
        the_position = the_list->begin();
    } else if (the_position != the_list->end()) {
        ++the_position;
    }
    return the_position != the_list->end();
}

// The cache takes its size from the table, so the class must declare the table before the cache.
gsTessCurve::gsTessCurve(const wbxCurvePtr3& curve)
    : the_table(std::make_unique<gsTessToleranceTable>(qv_tess_curve_cache_size())),
      the_cache(std::make_unique<gsCurveTessCache>(the_table->size(), curve)),
      the_shape_stamp(curve ? curve->shape_stamp() : 0) {}

gsTessCurve::gsTessCurve(utCopy, const gsTessCurve& other)
    : the_table(std::make_unique<gsTessToleranceTable>(utCOPY, *other.the_table)),
      the_cache(std::make_unique<gsCurveTessCache>(utCOPY, *other.the_cache)),
      the_shape_stamp(other.the_shape_stamp) {}

gsTessCurve::~gsTessCurve() = default;

void gsTessCurve::polygonize(double t, qvCurvePolygonizeMethod method, int max_segments) {
    if (!shape_unchanged()) {
        // Moved or bent since: no polygon held is of this curve.
        clear();
        // shape_unchanged() is true for a null curve, so there is a curve to read here.
        the_shape_stamp = wbx_curve()->shape_stamp();
    }
    double found = 0;
    // With 0.08 held and 0.1 asked for, the slot matches and found is 0.08. A remake by another
    // method uses 0.08 as well, so the polygon keeps to the tolerance the table has on record for
    // its slot.
    if (const int slot = the_table->find_match(t, found); slot >= 0) {
        // Close enough in tolerance; made another way, it is made again at the slot's tolerance.
        if (!the_cache->made_with(slot, method, max_segments))
            the_cache->polygonize(slot, found, method, max_segments);
        return;
    }
    the_cache->polygonize(the_table->set_tolerance(t), t, method, max_segments);
}

const wbxPolyline3* gsTessCurve::polygonization(double& tolerance) const {
    if (!shape_unchanged()) {
        tolerance = 0.0;
        return nullptr;
    }
    // This is the slot that the latest polygonize() matched or set. The caller gets that slot's
    // tolerance, which may differ from the one it asked for.
    const int slot = the_table->last_slot(tolerance);
    return slot < 0 ? nullptr : the_cache->polygonization(slot);
}

bool gsTessCurve::shape_unchanged() const {
    const wbxCurvePtr3& curve = wbx_curve();
    return !curve || curve->shape_stamp() == the_shape_stamp;
}

void gsTessCurve::clear() {
    the_table->clear();
    for (int i = 0; i < the_cache->num_cache_slots(); ++i)
        the_cache->clear_slot(i);
}

void gsTessCurve::print(std::ostream& out) const {
    out << "gsTessCurve { \n" << *the_table << *the_cache << "}\n";
}

std::ostream& operator<<(std::ostream& out, const gsTessCurve& curve) {
    curve.print(out);
    return out;
}
