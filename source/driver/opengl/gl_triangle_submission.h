#pragma once

#include "driver/opengl/gl_buffers.h"

#include <qvs/base/random_colours.h>
#include <qvs/base/rgb_colour.h>
#include <qvs/platform/container/list.h>
#include <qvs/platform/geometry/point_array.h>
#include <qvs/platform/mesh/tri_features.h>
#include <qvs/tblock/quantized_vectors.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class qvOGLTextureUnits;
struct qvOGLArrayPrimitive;

/// Where the normals of a block's vertices come from.
enum qvNormalSource : int { qvNORMALS_OF_NODES, qvNORMALS_OF_TRIANGLES, qvNO_NORMALS };

/// Where the colours of a block's vertices come from.
enum qvColourSource : int {
    qvCOLOURS_OF_NODES,
    qvCOLOUR_OF_MATERIAL,
    qvCOLOURS_OF_INDICES,
    qvCOLOURS_OF_TRIANGLES,
};

/// Sends the colours of single triangles: as they are, or, combined with the material, scaled by
/// its diffuse coefficient with its opacity.
class qvOGLTriColDrawer {
public:
    qvOGLTriColDrawer(int combine, double brightness, double transmission);

    void draw(const giColour& colour) const;
    bool operator==(const qvOGLTriColDrawer&) const = default;

private:
    int the_combine;
    double the_alpha;
    double the_brightness;
};

/// What the triangle-block path hands to submission: the block's arrays, which must outlive it,
/// and how its vertices are to be sent.
struct qvOGLTriangleData {
    /// The mesh that the arrays are of, and its generation, read once for the draw: reading it
    /// hashes the arrays that have handed out references.
    const giTriBlock* mesh = nullptr;
    std::uint64_t generation = 0;
    const giTriArr* triangles = nullptr;
    const giBoxArrPoint3* positions = nullptr;
    const giNormArr* normals = nullptr;
    const gsQuantizedVectors3* tri_normals = nullptr;
    const gsArrRGBColour* node_colours = nullptr;
    const giColourcoPageArr* tri_colours = nullptr;
    const pmTriMaskArr* masks = nullptr;
    /// The texture units whose coordinates go with each vertex, or null.
    const qvOGLTextureUnits* textures = nullptr;
    qvColourSource colour_source = qvCOLOUR_OF_MATERIAL;
    qvNormalSource normal_source = qvNO_NORMALS;
    bool strips_allowed = true;
    /// The group of contexts whose buffer objects the block may be kept in.
    int vbo_group = 0;
    /// The driver drawing, by which the buffers kept for the block age.
    const void* drawer = nullptr;
};

/// Sends a block's triangles to GL in primitives of bounded size, each under pick names that give
/// its range of triangles: strips and runs when the nodes carry normals, batches of flat triangles
/// otherwise, and batches of index-coloured triangles when the block names its triangles by
/// colour. While compiling, the primitives go into display lists of bounded size.
class qvOGLTriangleSubmission {
public:
    struct Limits {
        int max_tris_per_prim;
        int max_tris_per_displist;
        int min_strip_length;
        bool colour_prims;
    };

    /// `names` receives the display lists compiled, or is null to draw at once. `block_number`
    /// is the block's number among the frame's index-coloured blocks.
    qvOGLTriangleSubmission(const qvOGLTriangleData& data, const qvOGLTriColDrawer& drawer,
                            const Limits& limits, intcoDList* names, int block_number);

    void submit();
    /// Whether a strip went into the lists.
    bool compiled_strip() const { return the_compiled_strip; }

private:
    void submit_strips_and_runs();
    /// Whether the block's vertices can go to GL as arrays: node normals, with the material's
    /// colour or the nodes', and nothing that changes per triangle or per primitive.
    bool arrays_suit() const;
    /// The same primitives as strips and runs, each drawn from vertex arrays.
    void submit_arrays(bool strips, bool any_masked);
    /// Draws every triangle of an unmasked, smoothly shaded block at once, in its own order.
    void draw_block_arrays();
    /// Whether the block can be kept in buffer objects.
    bool buffers_usable() const;
    /// Draws every triangle at once from the buffers kept for the block, filled again when its
    /// mesh has changed since they were: its triangles as they are, or its primitives with strips
    /// cut into the triangles that GL makes of them.
    void draw_known_block(qvOGLKnownBlock::Indices indices, bool strips);
    void fill_vertices(std::size_t nodes, bool coloured) const;
    void fill_indices(qvOGLKnownBlock& block, qvOGLKnownBlock::Indices indices, bool strips) const;
    /// The primitives cut into triangles, drawn at once from arrays in memory.
    void draw_cut_from_memory(bool strips);
    /// GL's current normal and colour as the last vertex sent would leave them.
    void last_vertex_current(unsigned int node) const;
    /// Appends the indices of the primitives: strips whole, or cut into triangles.
    void primitive_indices(bool strips, bool cut, std::vector<unsigned int>& indices,
                           std::vector<qvOGLArrayPrimitive>* primitives) const;
    void submit_index_colours();
    void submit_flat();
    /// Whether GL is selecting, and nothing is compiled: the vertices' positions alone count.
    bool selecting() const;
    /// The triangles in the runs that flat ones go in, each under its names, from the block's
    /// positions in memory. Mesa keeps every buffer that vertices sent one by one fill while it
    /// selects, so that a pick of a big block would hold on to all its vertices.
    void select_runs();
    /// Starts a new list when n more triangles would overfill the open one.
    void check_displist_size(int n);
    void pick_names(int first, int last) const;
    void colour_primitive(int first);
    void shade_triangle_strip(const int* vertices, int count) const;
    void shade_triangles(int first, int last) const;
    void shade_triangles_flat(gsQuantizedVectors3IT* normals, int first, int last) const;
    void shade_tris_index_colours(int first, int last) const;
    bool masked(int triangle) const { return the_data.masks && the_data.masks->masked(triangle); }
    void node_colour(int node) const;
    void normal_and_position(int node) const;
    void texture_coords(int node, int triangle) const;

    const qvOGLTriangleData& the_data;
    const qvOGLTriColDrawer& the_drawer;
    Limits the_limits;
    intcoDList* the_names;
    int the_block_number;
    unsigned int the_open_list = 0;
    int the_list_count = 0;
    bool the_compiled_strip = false;
    std::optional<gsRandomColours> the_prim_colours;
};
