#pragma once

#include <qvs/base/maybe_owned.h>
#include <qvs/element/graphical_element.h>
#include <qvs/platform/geometry/tri_block.h>
#include <qvs/tblock/node_colour.h>
#include <qvs/tblock/quantized_vectors.h>

#include <cstdint>
#include <memory>

class jxDisplist;
class qvTrianglePickIndex;

/// Deletes what picks keep of a block, in the one file that knows it.
struct qvTrianglePickIndexRelease {
    void operator()(qvTrianglePickIndex* index) const;
};
using qvTrianglePickIndexPtr = std::unique_ptr<qvTrianglePickIndex, qvTrianglePickIndexRelease>;

/// Data that the library keeps beside a triangle block's mesh: features of its own, and the
/// triangle normals once they are asked for.
class gsTriFeaturePool : public coFeaturePool {
public:
    gsTriFeaturePool() = default;
    /// Copies the features, but not the normals.
    gsTriFeaturePool(utCopy, const gsTriFeaturePool& other) : coFeaturePool(utCOPY, other) {}

    /// Null until a set is stored.
    const gsQuantizedVectors3* tri_normals() const { return the_tri_normals.get(); }
    /// Takes over the set, which may be null, and deletes the one it held. The block takes a set
    /// stored here for the mesh as it is when it next asks, and makes its own after an edit.
    void tri_normals(gsQuantizedVectors3* set) { tri_normals(set, 0); }
    /// The same, for the mesh at `generation` (`coFeaturePool::generation`); 0 for unknown.
    void tri_normals(gsQuantizedVectors3* set, std::uint64_t generation) {
        the_tri_normals.reset(set);
        the_tri_normals_generation = generation;
    }
    /// The generation of the mesh that the set stands for; 0 for unknown.
    std::uint64_t tri_normals_generation() const { return the_tri_normals_generation; }
    void tri_normals_generation(std::uint64_t generation) {
        the_tri_normals_generation = generation;
    }

private:
    std::unique_ptr<gsQuantizedVectors3> the_tri_normals;
    std::uint64_t the_tri_normals_generation = 0;
};

/// A triangle mesh as a primitive.
///
/// The element owns its mesh unless it was given one to share. Triangle normals are kept once
/// asked for, and made again after any edit of the mesh, through whatever way it was made.
class qvTriangleBlock
    : public qvPrimitiveOf<qvTriangleBlock, qvTRIANGLE_BLOCK, qvTRIANGLE_PRIMITIVE> {
public:
    /// Owns the block when `purge` is non-zero.
    qvTriangleBlock(giTriBlock* block, int purge) : the_block(block, purge) {}
    /// A block of its own with `nnodes` nodes at the origin and `ntriangles` triangles (0, 0, 0).
    /// The last argument is not read.
    qvTriangleBlock(int nnodes, int ntriangles, int);
    /// Owns a copy of the other's mesh, and asks for a display list when the other does. It has
    /// no display list and no normals yet.
    qvTriangleBlock(const qvTriangleBlock& other);
    /// Deletes the display list, if any.
    ~qvTriangleBlock() override;

    const giTriBlock* triangle_block() const { return the_block.get(); }
    giTriBlock& get_triangle_block() { return *the_block; }
    const gsTriFeaturePool& feature_pool() const { return the_feature_pool; }
    gsTriFeaturePool& feature_pool() { return the_feature_pool; }

    /// Whether the element deletes the mesh.
    int purge() const { return the_block.owned(); }
    /// Leaves the mesh to the caller, who deletes it.
    void release_gi_block() { the_block.release(); }
    /// Frees the spare room in the mesh's arrays.
    void repage_tri_block();

    /// 0 when the mesh lacks node positions, or triangles.
    int num_nodes() const { return the_block->num_nodes(); }
    int num_triangles() const { return the_block->num_triangles(); }

    /// Whether the OpenGL driver is asked to draw the block through a display list.
    void enable_ogl_displist(int on) { the_displist_enabled = on; }
    int ogl_displist_enabled() const { return the_displist_enabled; }
    /// The display list that the OpenGL driver compiled, or null.
    jxDisplist* displist() const { return the_displist; }
    /// Deletes the display list, which the OpenGL driver compiles again when it next needs it.
    void delete_displist() const;

    /// The cached box of the node positions.
    giBox3 bounding_box() const override;
    giBox3 bounding_box_with_xform(const giXform3& xform) const override;

    /// The unit normal of triangle `index` by its winding; (0, 0, 1) for no triangle or a
    /// degenerate one.
    giVector3 tri_normal(int index) const;
    /// The normals of all triangles in steps of 0.25 degrees, made when first asked for and again
    /// once the mesh has changed. Owned by the feature pool; null for a block without triangles.
    const gsQuantizedVectors3* tri_normals() const;
    /// The same, for a caller that has just read the mesh's generation.
    const gsQuantizedVectors3* tri_normals(std::uint64_t generation) const;

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

protected:
    friend class qvGLDriver;
    friend class qvPickDriver;

    /// Takes over the list that the OpenGL driver compiled.
    void displist(jxDisplist* list) const { the_displist = list; }
    /// No display list, and none asked for.
    void init() {
        the_displist_enabled = 0;
        the_displist = nullptr;
    }

private:
    void print_mesh(std::ostream& out) const;

    qvMaybeOwned<giTriBlock> the_block;
    mutable gsTriFeaturePool the_feature_pool;
    int the_displist_enabled = 0;
    mutable jxDisplist* the_displist = nullptr;
    /// What picks keep to find the triangles near an aperture; never copied.
    mutable qvTrianglePickIndexPtr the_pick_index;
};
