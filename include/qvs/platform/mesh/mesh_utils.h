#pragma once

#include <qvs/platform/container/list.h>
#include <qvs/platform/container/set.h>
#include <qvs/platform/container/table.h>
#include <qvs/platform/mesh/page_size.h>
#include <qvs/platform/mesh/tri_features.h>

using giTriBlockList = coDList<giTriBlock*>;

/// Typed access to the features of triangle blocks, and edits that keep the features in step.
class puxTriUtils {
public:
    /// Each gives null when the block lacks the feature.
    static const giBoxArrPoint3* get_nodes(const giTriBlock& b) { return b.get<giNodeXYZ>(); }
    static const giTriArr* get_triangles(const giTriBlock& b) { return b.get<giTriNodes>(); }
    static const giNormArr* get_normals(const giTriBlock& b) { return b.get<giNodeNorm>(); }
    static const giBoxArrPoint2* get_tus(const giTriBlock& b) { return b.get<giNodeTU>(); }
    static const giCurvArr* get_curvature(const giTriBlock& b) { return b.get<giNodeCurv>(); }
    static const giColourcoPageArr* get_tri_cols(const giTriBlock& b) {
        return b.get<pmTriColours>();
    }
    static const pmLinkArr* get_tri_links(const giTriBlock& b) { return b.get<pmTriLinks>(); }
    static const pmTriMaskArr* get_tri_masks(const giTriBlock& b) { return b.get<pmTriMasks>(); }
    static const pmTriMaskArr* get_masks(const giTriBlock& b) { return get_tri_masks(b); }

    /// Each adds an empty array when the block lacks the feature.
    static giBoxArrPoint3* check_out_nodes(giTriBlock& b) { return &b.check_out<giNodeXYZ>(); }
    static giTriArr* check_out_triangles(giTriBlock& b) { return &b.check_out<giTriNodes>(); }
    static giNormArr* check_out_normals(giTriBlock& b) { return &b.check_out<giNodeNorm>(); }
    static giBoxArrPoint2* check_out_tus(giTriBlock& b) { return &b.check_out<giNodeTU>(); }
    static giCurvArr* check_out_curvature(giTriBlock& b) { return &b.check_out<giNodeCurv>(); }
    static giColourcoPageArr* check_out_tri_cols(giTriBlock& b) {
        return &b.check_out<pmTriColours>();
    }
    static pmLinkArr* check_out_tri_links(giTriBlock& b) { return &b.check_out<pmTriLinks>(); }
    static pmTriMaskArr* check_out_tri_masks(giTriBlock& b) { return &b.check_out<pmTriMasks>(); }

    static void remove_nodes(giTriBlock& b) { b.remove<giNodeXYZ>(); }
    static void remove_triangles(giTriBlock& b) { b.remove<giTriNodes>(); }
    static void remove_normals(giTriBlock& b) { b.remove<giNodeNorm>(); }
    static void remove_tus(giTriBlock& b) { b.remove<giNodeTU>(); }
    static void remove_curvature(giTriBlock& b) { b.remove<giNodeCurv>(); }
    static void remove_tri_cols(giTriBlock& b) { b.remove<pmTriColours>(); }
    static void remove_tri_links(giTriBlock& b) { b.remove<pmTriLinks>(); }

    static int num_nodes(const giTriBlock& b) { return b.num_nodes(); }
    static int num_tris(const giTriBlock& b) { return b.num_triangles(); }

    /// Whether the block has nodes and triangles, every index names something, and every other
    /// array has an entry for each node or triangle. The masks may be fewer.
    static int legal(const giTriBlock& block);
    /// Frees the spare room in the arrays, and on request tells how many bytes they took before
    /// and take now.
    static void repage(giTriBlock& block, int* bytes_before = nullptr, int* bytes_after = nullptr);

    /// Appends the blocks to `to`, which keeps only those of the features above that they all have
    /// (and that it had itself, unless it was empty).
    static void append_blocks(const giTriBlockList& blocks, giTriBlock& to);
    /// Gives `to` each of the features above that all the blocks have.
    static void check_out_common_features(const giTriBlockList& blocks, giTriBlock& to);
    static void delete_and_clear(giTriBlockList& blocks);

    /// Removes triangles and keeps the order of the others. `renumbering` becomes a table from the
    /// old index of each remaining one to its new index, for `update_deleted_triangles`.
    static void remove(const intcoSet& indices, giTriArr& triangles, intintcoTable& renumbering);
    static void remove(const intcoSet& indices, giTriArr& triangles);
    /// Likewise removes the nodes that no triangle uses, for `update_deleted_nodes`.
    static void remove_unused_nodes(giTriArr& triangles, giBoxArrPoint3& nodes,
                                    intintcoTable& renumbering);

    /// Each moves the entries to their new indices and drops those that the table lacks.
    static void update_deleted_nodes(const intintcoTable& renumbering, giBoxArrPoint2& values);
    static void update_deleted_nodes(const intintcoTable& renumbering, giNormArr& normals);
    /// `count` is the number of triangles that remain.
    static void update_deleted_triangles(const intintcoTable& renumbering,
                                         giColourcoPageArr& colours, int count);
    static void update_deleted_triangles(const intintcoTable& renumbering, pmTriMaskArr& masks,
                                         int count);
    /// A link to a removed triangle becomes -1.
    static void update_deleted_triangles(const intintcoTable& renumbering, pmLinkArr& links,
                                         const intcoSet& removed);

    static int best_page_power(int count, int element_size, int* pages = nullptr,
                               int* spare = nullptr) {
        return ::best_page_power(count, element_size, pages, spare);
    }
    static int power_of_2(unsigned n) { return ::power_of_2(n); }
};
