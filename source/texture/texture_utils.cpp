/*
 * Fills texture coordinate arrays from a generator, with one entry per node or per triangle
 * normal, or computes the coordinate of a single point. The two array fillers leave base_begin()
 * and base_end() to the caller, while the point version runs that bracket itself on a block of one
 * node. Node coordinates are gathered in a local array first, because triangles that cross a seam
 * must be found before the transform moves the coordinates.
 */
#include <qvs/texture/texture_utils.h>

#include <qvs/shading/shading_context.h>
#include <qvs/tblock/triangle_block.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

/// Moves (s, t) by the transform. An s of the most negative double marks a coordinate without a
/// value: r then becomes the largest double, as does s where the transform gives that mark.
void transform(const qvTextureXform& xform, giPoint3& str) {
    giPoint2 st(str.x, str.y);
    xform.transform(st);
    if (str.x == -DBL_MAX)
        str.z = DBL_MAX;
    if (st.x == -DBL_MAX) {
        str.x = DBL_MAX;
        str.z = DBL_MAX;
    } else {
        str.x = st.x;
    }
    str.y = st.y;
}

bool unbounded(double s) {
    // The negated comparison also catches NaN, for which a plain test for >= DBL_MAX would be
    // false.
    return !(std::abs(s) < DBL_MAX);
}

/// Whether the triangle cannot share its nodes' coordinates: it touches a node without one or,
/// on a cylinder, its s runs through the seam.
bool spans(const giTriangle& triangle, const std::vector<giPoint3>& points,
           const std::vector<bool>& invalid, bool cylinder) {
    const auto count = static_cast<int>(points.size());
    double min = DBL_MAX, max = -DBL_MAX;
    for (const int node : triangle) {
        if (node < 0 || node >= count)
            return true;
        const auto at = static_cast<std::size_t>(node);
        if (invalid[at])
            return true;
        const double s = points[at].x;
        if (cylinder && unbounded(s))
            return true;
        min = std::min(min, s);
        max = std::max(max, s);
    }
    // On a cylinder s goes once around in 0 to 1, so nodes at 0.95, 0.98 and 0.02 have a range of
    // 0.96 and lie across the seam, while 0.4, 0.5 and 0.6 with a range of 0.2 do not. For other
    // types only missing coordinates matter.
    return cylinder && max - min > 0.5;
}

} // namespace

void gsTextureUtils::generate_texture(const qvTextureCoordGen& gen, int dimensions,
                                      const giTriBlock& block, gsTexCoords& coords) {
    const giBoxArrPoint3& nodes = block.nodes();
    const int count = nodes.size();
    coords.initialise(dimensions, count);
    const qvTextureCoordGenType type = gen.texture_coord_gen_type();
    const bool seam = has_seam(type);

    gsSPolygonVertex vertex(1);
    std::vector<giPoint3> points(static_cast<std::size_t>(count));
    std::vector<bool> invalid(points.size());
    bool any_invalid = false;
    qvTextureXform* xform = nullptr;
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        vertex[qvSPOLYGON_MASK_X] = nodes[i].x;
        vertex[qvSPOLYGON_MASK_Y] = nodes[i].y;
        vertex[qvSPOLYGON_MASK_Z] = nodes[i].z;
        giPoint3 str(0, 0, 0);
        if (!gen.base_generate(vertex, i, str, &xform)) {
            // A node without a coordinate is stored as zero but remembered as invalid, which makes
            // its triangles spanners below.
            invalid[at] = any_invalid = true;
            str = {0, 0, 0};
        } else if (xform && !seam) {
            transform(*xform, str);
        }
        points[at] = str;
    }

    if (seam || any_invalid) {
        auto spanners = std::make_unique<intcoSet>();
        const giTriArr& triangles = block.triangles();
        const bool cylinder = type == qvCOORD_GEN_TYPE_CYLINDER;
        for (int k = 0; k < triangles.size(); ++k) {
            if (spans(triangles[k], points, invalid, cylinder))
                spanners->add(k);
        }
        // release() hands the set over to coords; an empty set stays with the unique_ptr and is
        // freed here.
        if (!spanners->empty())
            coords.spanners(spanners.release());
        // The seam is found on the coordinates as generated, so only now are they moved.
        if (const qvTextureXform* steps = gen.get_texture_xform(); seam && steps) {
            for (giPoint3& str : points)
                transform(*steps, str);
        }
    }
    for (int i = 0; i < count; ++i)
        coords.set(i, points[static_cast<std::size_t>(i)]);
}

// Writes one coordinate per triangle normal, in the order of the iterator. A block without
// triangle normals gives an array of zero points.
void gsTextureUtils::generate_texture_from_triangles(const qvTextureCoordGen& gen, int dimensions,
                                                     const qvTriangleBlock& block,
                                                     gsTexCoords& coords) {
    const gsQuantizedVectors3* normals = block.tri_normals();
    coords.initialise(dimensions, normals ? normals->size() : 0);
    if (!normals)
        return;
    gsSPolygonVertex vertex(1);
    int k = 0;
    for (auto it = normals->iterator(); ++it && k < coords.num_points(); ++k) {
        const giVector3 n = it();
        vertex[qvSPOLYGON_MASK_NX] = n.x;
        vertex[qvSPOLYGON_MASK_NY] = n.y;
        vertex[qvSPOLYGON_MASK_NZ] = n.z;
        giPoint3 str(0, 0, 0);
        // Being declared inside the loop, xform is null again for each normal, so a failed
        // generation is not moved by the transform of the one before.
        qvTextureXform* xform = nullptr;
        // A negative node makes the normal generators read the vertex's normal.
        gen.base_generate(vertex, -1, str, &xform);
        if (xform)
            transform(*xform, str);
        coords.set(k, str);
    }
}

giPoint3 gsTextureUtils::generate_texture_from_point(const giPoint3& p, const qvCamera& camera,
                                                     const giXform3& model,
                                                     qvTextureCoordGen& gen) {
    // The temporary block holds just the node data that the generator type needs: a position for a
    // plane, a parameter pair for the uv and wrap types.
    giTriBlock block;
    switch (gen.texture_coord_gen_type()) {
    case qvCOORD_GEN_TYPE_PLANE:
        block.check_out<giNodeXYZ>().append(p);
        break;
    case qvCOORD_GEN_TYPE_UV:
    case qvCOORD_GEN_TYPE_WRAP:
        block.check_out<giNodeTU>().append(p.xy());
        break;
    default:
        // The others would read node 0 of a block that has none.
        return {-DBL_MAX, 0, 0};
    }
    const qvShadingContext context;
    gen.base_begin(camera, model, context, block);
    const gsSPolygonVertex vertex(1);
    giPoint3 str(0, 0, 0);
    qvTextureXform* xform = nullptr;
    const int generated = gen.base_generate(vertex, 0, str, &xform);
    gen.base_end();
    // An s of -DBL_MAX tells the caller that no coordinate exists; testing s is enough to detect
    // it.
    if (!generated)
        return {-DBL_MAX, str.y, str.z};
    if (xform) {
        giPoint2 st(str.x, str.y);
        xform->transform(st);
        if (str.x == -DBL_MAX) {
            str.y = DBL_MAX;
            str.z = DBL_MAX;
        }
        str.x = st.x;
        if (st.x == -DBL_MAX) {
            str.x = DBL_MAX;
            str.z = DBL_MAX;
        }
        str.y = st.y;
    }
    return str;
}
