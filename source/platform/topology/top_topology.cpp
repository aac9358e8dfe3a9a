/*
 * Owns the faces of a topology, and copies, finds and transforms them. Each face has its own heap
 * allocation, so a reference returned by `add_face` survives later additions. A transform walks
 * the faces, their loops and half-edges, and swaps each surface and edge curve for a moved copy.
 * One `MovedCopies` serves the whole walk, so its tables can match geometry that different faces
 * share.
 */
#include <qvs/platform/topology/top_topology.h>

#include <qvs/platform/curve/wbx_curve_on_surf.h>
#include <qvs/platform/geometry/xform.h>

#include <map>

topFace& topTopology::add_face(wbxSurfPtr surface) {
    the_faces.push_back(std::make_unique<topFace>(std::move(surface)));
    return *the_faces.back();
}

topFace& topTopology::add_face(const topFace& face) {
    the_faces.push_back(std::make_unique<topFace>(face));
    return *the_faces.back();
}

int topTopology::index_of(const topFace& face) const {
    for (int i = 0; i < num_faces(); ++i) {
        // Faces are compared by address, so an equal copy is not found.
        if (the_faces[i].get() == &face)
            return i;
    }
    return -1;
}

topTopology::topTopology(const topTopology& other) : wbxObject(other) {
    for (const auto& face : other.the_faces)
        the_faces.push_back(std::make_unique<topFace>(*face));
}

namespace {

/// Transformed copies, one for each original, so that what was shared stays shared.
class MovedCopies {
public:
    explicit MovedCopies(const giXform3& xform) : the_xform(xform) {}

    wbxSurfPtr surface(const wbxSurfPtr& original) {
        if (!original)
            return original;
        // A surface not met before gets a null entry here, which the reference then fills. A
        // second face on the same surface finds that copy, already moved.
        wbxSurfPtr& moved = the_surfaces[original.get()];
        if (!moved) {
            moved = wbxSurfPtr(original->copy());
            moved->transform(the_xform);
        }
        return moved;
    }

    /// A curve on an original surface goes onto that surface's moved copy.
    wbxCurvePtr3 curve(const wbxCurvePtr3& original) {
        if (!original)
            return original;
        wbxCurvePtr3& moved = the_curves[original.get()];
        if (moved)
            return moved;
        const wbxCurveOnSurf3* on_surface = wbxCurveOnSurf3::ut_dynamic_cast(original.get());
        // Such a curve is rebuilt on the moved surface that its face also gets, and its parameter
        // curve is passed on as it is. One without a surface is copied and transformed like any
        // other.
        if (on_surface && on_surface->surface())
            moved = wbxCurvePtr3(
                new wbxCurveOnSurf3(on_surface->pcurve(), surface(on_surface->surface())));
        else {
            moved = wbxCurvePtr3(original->copy());
            moved->transform(the_xform);
        }
        return moved;
    }

private:
    const giXform3& the_xform;
    std::map<const wbxSurf*, wbxSurfPtr> the_surfaces;
    std::map<const wbxCurve3*, wbxCurvePtr3> the_curves;
};

} // namespace

void topTopology::transform(const giXform3& xform) {
    MovedCopies moved(xform);
    for (const auto& face : the_faces) {
        face->surface(moved.surface(face->surface()));
        for (int i = 0; i < face->num_loops(); ++i) {
            topLoop& loop = face->loop(i);
            for (int k = 0; k < loop.num_halfedges(); ++k)
                loop.halfedge(k).edge_curve(moved.curve(loop.halfedge(k).edge_curve()));
        }
    }
}
