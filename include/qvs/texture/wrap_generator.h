#pragma once

#include <qvs/base/handle.h>
#include <qvs/texture/texture_coord_gen.h>
#include <qvs/texture/tripolator.h>

/// Wraps a texture over a surface through a flattening that the application gives: an
/// interpolator maps each node's (u, v) into a plane, the wrap space, and a box there sets the
/// scale into texture space: s = x / width + 0.5, t = y / height + 0.5. Nodes that the flattening
/// does not reach get no coordinate.
class qvTextureCoordGenWrap
    : public qvTextureCoordGenOf<qvTextureCoordGenWrap, qvCOORD_GEN_TYPE_WRAP> {
public:
    /// Holds a reference on the interpolator, which must not be null, and draws its index image
    /// at once, so that drawing does not wait for it.
    qvTextureCoordGenWrap(qvTripolator* tripolator, const giBox2& wrap_box, qvTextureXform* xform,
                          int unit);
    qvTextureCoordGenWrap(utCopy, const qvTextureCoordGenWrap& other)
        : qvTextureCoordGenWrap(other) {}

    qvTripolator* tripolator() const { return the_tripolator.get(); }
    const giBox2& wrap_space_limits() const { return the_wrap_box; }

    /// The box grown along its shorter side, about its centre, into a square. A box with a side
    /// of 1e-5 or less comes back as it was.
    static giBox2 squarify_wrapmap_box(const giBox2& box);

protected:
    int generate(const gsSPolygonVertex& vertex, int node, giPoint3& str) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;
    /// Only the box's size counts: the wrap-space origin lands at the texture's centre.
    static giPoint2 wrap_space_to_tex_space(const giPoint2& p, const giBox2& box);

    qvHandle<qvTripolator> the_tripolator;
    giBox2 the_wrap_box;
};
