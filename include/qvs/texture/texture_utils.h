#pragma once

#include <qvs/texture/tex_coords.h>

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
};
