#pragma once

#include <qvs/platform/geometry/point_array.h>
#include <qvs/platform/geometry/tri_block.h>

#include <vector>

/// Cuts a block's triangles, in their stored order, into GL primitives of bounded size: triangle
/// strips where the triangles already form one of at least the minimum length, and runs of
/// separate triangles between them.
///
/// `for (qvOGLPrimitiveIterator it(...); ++it;)` visits every triangle once, in order.
class qvOGLPrimitiveIterator {
public:
    /// The triangles and colours must outlive the iterator. With `strips` 0 every primitive is a
    /// run. The second argument is not read.
    qvOGLPrimitiveIterator(const giTriArr* triangles, int, const giColourcoPageArr* colours,
                           int strips, int max_prim, int min_strip);

    /// Moves to the next primitive; 0 when every triangle has been visited.
    int operator++();
    void prim_range(int& first, int& last) const {
        first = the_first;
        last = the_last;
    }
    /// Whether the current primitive is a strip, whose last - first + 3 vertices `strip_vertices`
    /// holds.
    int is_strip() const { return the_kind; }
    const int* strip_vertices() const { return the_strip_vertices.data(); }

private:
    const giTriArr* the_triangles;
    const giColourcoPageArr* the_colours;
    int the_strips;
    int the_max_prim;
    int the_min_strip;
    int the_pending = 0;
    int the_pending_first = 0;
    int the_pending_last = 0;
    int the_kind = 0;
    int the_first = 0;
    int the_last = -1;
    int the_position = -1;
    std::vector<int> the_strip_vertices;
};
