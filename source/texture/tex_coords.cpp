/*
 * Stores texture coordinates per node and decides when a stored set may be used again. The
 * coordinates sit in parallel float arrays, where an empty t or r array means that the set lacks
 * that dimension. The cache has one slot per texture unit, holding the coordinates together with
 * the generator, transforms and mesh generation they were made from. Its initialise fills a slot,
 * and reusable hands the coordinates back only while those conditions still match.
 */
#include <qvs/texture/tex_coords.h>

#include <qvs/base/print.h>
#include <qvs/platform/utility/saturate.h>

#include <ostream>

// Coordinates

gsTexCoords::gsTexCoords(const giBoxArrPoint2& points) {
    initialise(2, points.size());
    for (int i = 0; i < points.size(); ++i)
        set(i, giPoint3(points[i].x, points[i].y, 0));
}

// The spanners and bi-tangents each have a single owner, so the copy gets its own duplicates, or
// null where the other has none.
gsTexCoords::gsTexCoords(utCopy, const gsTexCoords& other)
    : the_num_points(other.the_num_points), the_num_dimensions(other.the_num_dimensions),
      the_s(other.the_s), the_t(other.the_t), the_r(other.the_r),
      the_spanners(other.the_spanners ? std::make_unique<intcoSet>(*other.the_spanners) : nullptr),
      the_bi_tangents(other.the_bi_tangents
                          ? std::make_unique<gsBiTangents>(utCOPY, *other.the_bi_tangents)
                          : nullptr),
      the_from_triangles(other.the_from_triangles) {}

// Sizes the arrays and zeroes them, dropping earlier values. Two dimensions and a count of 5 give
// five entries each in s and t and none in r. A negative count is treated as 0.
void gsTexCoords::initialise(int dimensions, int count) {
    the_num_dimensions = dimensions;
    the_num_points = count > 0 ? count : 0;
    const auto size = static_cast<std::size_t>(the_num_points);
    the_s.assign(size, 0);
    the_t.assign(dimensions >= 2 ? size : 0, 0);
    the_r.assign(dimensions >= 3 ? size : 0, 0);
}

// The index must lie within the count given to initialise, as it is not checked. Components beyond
// the stored dimensions are dropped.
void gsTexCoords::set(int i, const giPoint3& str) {
    const auto at = static_cast<std::size_t>(i);
    the_s[at] = ut_to_float(str.x);
    if (!the_t.empty())
        the_t[at] = ut_to_float(str.y);
    if (!the_r.empty())
        the_r[at] = ut_to_float(str.z);
}

// Dimensions that are not stored read as 0, so a caller can treat every set as three-dimensional.
void gsTexCoords::get(int i, giPoint3& str) const {
    const auto at = static_cast<std::size_t>(i);
    str = {the_s[at], the_t.empty() ? 0.0 : the_t[at], the_r.empty() ? 0.0 : the_r[at]};
}

// Appends to the array without emptying it, so points already there stay in front.
void gsTexCoords::get_2d(giBoxArrPoint2& points) const {
    giPoint3 str;
    for (int i = 0; i < the_num_points; ++i) {
        get(i, str);
        points.append(str.xy());
    }
}

void gsTexCoords::print(std::ostream& out) const {
    qvPrintFrame frame(out, "gsTexCoords");
    frame.line("the_num_points: ", the_num_points).line("the_num_dimensions: ", the_num_dimensions);
    for (int i = 0; i < the_num_points; ++i) {
        const auto at = static_cast<std::size_t>(i);
        out << "  " << i << ' ' << the_s[at];
        if (!the_t.empty())
            out << ' ' << the_t[at];
        if (!the_r.empty())
            out << ' ' << the_r[at];
        out << '\n';
    }
}

// Cache

gsTexCoordsCache::gsTexCoordsCache(utCopy, const gsTexCoordsCache& other) {
    for (std::size_t unit = 0; unit < the_units.size(); ++unit) {
        const Unit& from = other.the_units[unit];
        Unit& to = the_units[unit];
        to.generator = from.generator;
        // The coordinates are duplicated because each slot owns its set; a slot without any stays
        // null.
        if (from.coords)
            to.coords = std::make_unique<gsTexCoords>(utCOPY, *from.coords);
        to.model = from.model;
        to.view = from.view;
        to.generation = from.generation;
    }
}

// Takes ownership of coords and destroys the set the slot held before, so a pointer obtained
// earlier from reusable for this unit must no longer be used. The generator is copied, so that
// later changes to gen show up as a difference.
void gsTexCoordsCache::initialise(int unit, gsTexCoords* coords, const qvTextureCoordGen& gen,
                                  const giXform3& model, std::uint64_t generation,
                                  const giXform3& view) {
    Unit& slot = the_units[static_cast<std::size_t>(unit)];
    slot.coords.reset(coords);
    slot.generator = gen.copy_texture_coord_gen();
    // Each unit keeps its own transform: a transform shared by all units would let the others'
    // stale coordinates pass once one unit had made new ones.
    slot.model = model;
    slot.view = view;
    slot.generation = generation;
    the_latest_model = model;
}

// The returned pointer still belongs to the slot. Null means that the coordinates must be
// generated anew and passed to initialise. The unit is used as an index without a check.
gsTexCoords* gsTexCoordsCache::reusable(int unit, const qvTextureCoordGen& gen,
                                        const giXform3& model, std::uint64_t generation,
                                        int dimensions, int count, int from_triangles,
                                        const giXform3& view) const {
    const Unit& slot = the_units[static_cast<std::size_t>(unit)];
    gsTexCoords* coords = slot.coords.get();
    // Coordinates of another shape would be misread, or read beyond their end.
    if (!coords || coords->num_dimensions() != dimensions || coords->num_points() != count ||
        coords->from_triangles() != from_triangles)
        return nullptr;
    // Coordinates follow the mesh's nodes and whatever else of it the generator reads.
    if (!slot.generator || !slot.generator->equal(gen) || slot.generation != generation)
        return nullptr;
    // Only generators that read the model transform are held to it, so moving an object does not
    // discard the others' coordinates. Small differences within model_tolerance are let through.
    if (gen.depends_on_model_xform() && !equal(slot.model, model, model_tolerance))
        return nullptr;
    // Coordinates in view space, or turned toward the viewer, follow the camera exactly.
    if (gen.depends_on_camera() && !equal(slot.view, view, 0.0))
        return nullptr;
    return coords;
}
