#pragma once

#include <qvs/base/texture_enums.h>
#include <qvs/platform/geometry/xform.h>
#include <qvs/texture/tex_coords.h>

class qvCamera;
class qvTriangleBlock;

/// Runs a texture-coordinate generator over a whole triangle block. The caller begins the
/// generator on the block first and ends it afterwards. The generator's texture transform is
/// applied to the coordinates it hands out.
class gsTextureUtils {
public:
    /// One coordinate for each node of `block`, into the empty `coords`. Nodes without a
    /// coordinate get (0, 0, 0); the triangles that touch them, and for the cylinder and wrap
    /// generators the triangles whose s runs across the seam at s = 1, become the spanners.
    static void generate_texture(const qvTextureCoordGen& gen, int dimensions,
                                 const giTriBlock& block, gsTexCoords& coords);
    /// One coordinate for each triangle of `block`, from its triangle normals, into the empty
    /// `coords`. For the generators that read normals.
    static void generate_texture_from_triangles(const qvTextureCoordGen& gen, int dimensions,
                                                const qvTriangleBlock& block, gsTexCoords& coords);
    /// The coordinates that the generator gives a point, through its texture transform: the
    /// plane generator takes p as a node position, the parameter and wrap generators take its x
    /// and y as the node's (u, v). The generator is begun and ended here. s is the most negative
    /// double where it gives none, and for every other kind of generator.
    static giPoint3 generate_texture_from_point(const giPoint3& p, const qvCamera& camera,
                                                const giXform3& model, qvTextureCoordGen& gen);
    /// Whether the generator's s wraps round, from 1 back to 0, at a seam: the cylinder and wrap
    /// generators. A triangle across the seam cannot share its nodes' coordinates.
    static bool has_seam(qvTextureCoordGenType type) {
        return type == qvCOORD_GEN_TYPE_CYLINDER || type == qvCOORD_GEN_TYPE_WRAP;
    }
};
