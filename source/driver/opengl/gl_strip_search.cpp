/*
 * Finds triangle strips in a stored list of triangles and hands the list out as strips and runs.
 * next_strip tries to grow a strip from one triangle, and the iterator calls it repeatedly,
 * gathering what it rejects into a run. The position it reports, even on failure, tells the
 * iterator where to go on.
 */
#include "driver/opengl/gl_primitive_iterator.h"

#include <qvs/driver/opengl/gl_utils.h>
#include <qvs/tblock/tri_utils.h>

#include <algorithm>

int qvOGLUtils::next_strip(const giTriArr& tris, const giColourcoPageArr* colours, int max_prim,
                           int min_strip, int start, int& strip_last, int& position,
                           int* vertices) {
    const int count = tris.size();
    position = start;
    if (start == count - 1) {
        if (min_strip != 1)
            return 0;
        std::copy(tris[start].begin(), tris[start].end(), vertices);
        strip_last = start;
        return 1;
    }
    const giTriangle& first = tris[start];
    int third = 0;
    int unused = 0;
    if (!gsTriUtils::common_edge(first, tris[start + 1], third, unused))
        return 0;
    // The first triangle turned so that its shared edge is the strip's open edge.
    for (int k = 0; k < 3; ++k)
        vertices[k] = first[(third + k) % 3];
    int a = vertices[1];
    int b = vertices[2];
    // For triangles 1 2 3, 3 2 4 and 3 4 5 the vertices start 1 2 3 with a = 2 and b = 3. The
    // second holds edge 3 to 2 and adds 4, which becomes a; the third holds 3 to 4 and adds 5.
    for (int i = start + 1; i < count; ++i) {
        const int c = i - start;
        if (colours && !((*colours)[i] == (*colours)[start]))
            break;
        int edge = 0;
        if (!gsTriUtils::tri_contains_edge(tris[i], gsDirEdge(b, a), edge))
            break;
        const int w = tris[i][edge];
        vertices[c + 2] = w;
        position = i;
        // The edge that the next triangle of a GL strip shares, which alternates its direction.
        if (c % 2 == 1)
            a = w;
        else
            b = w;
        if (c + 1 >= max_prim || i + 1 >= count)
            break;
    }
    // position stays on the last triangle that fitted, so the caller can put the whole failed
    // piece into a run.
    if (position - start + 1 < min_strip)
        return 0;
    strip_last = position;
    return 1;
}

int qvOGLUtils::next_n_tris(int count, int first, int& last, int n) {
    if (first > count - 1)
        return 0;
    last = std::min(first + n - 1, count - 1);
    return 1;
}

// A strip of n triangles has n + 2 vertices, so the buffer suits one strip that takes them all.
qvOGLPrimitiveIterator::qvOGLPrimitiveIterator(const giTriArr* triangles, int,
                                               const giColourcoPageArr* colours, int strips,
                                               int max_prim, int min_strip)
    : the_triangles(triangles), the_colours(colours), the_strips(strips), the_max_prim(max_prim),
      the_min_strip(min_strip), the_strip_vertices(std::size_t(triangles->size()) + 2) {}

int qvOGLPrimitiveIterator::operator++() {
    // The strip that ended the last run comes out now; its vertices are still in the buffer, as no
    // search has run since.
    if (the_pending) {
        the_pending = 0;
        the_kind = 1;
        the_first = the_pending_first;
        the_last = the_pending_last;
        return 1;
    }
    const int start = the_position + 1;
    const int final = the_triangles->size() - 1;
    if (start > final)
        return 0;
    int run = 0;
    int found = 0;
    int cur = start;
    int strip_last = 0;
    for (;;) {
        if (the_strips) {
            found =
                qvOGLUtils::next_strip(*the_triangles, the_colours, the_max_prim, the_min_strip,
                                       cur, strip_last, the_position, the_strip_vertices.data());
            if (found)
                break;
        } else {
            the_position = cur;
        }
        // The triangles of a strip too short to draw as one join the run.
        run += the_position - cur + 1;
        if (run > the_max_prim) {
            // With a limit of 100 and a run grown to 102, the run is cut to 100 and the position
            // moved back, so the last two are looked at again.
            run = the_max_prim;
            the_position = start + the_max_prim - 1;
            break;
        }
        if (the_position == final)
            break;
        cur = the_position + 1;
    }
    if (run > 0) {
        the_kind = 0;
        the_first = start;
        the_last = start + run - 1;
        if (found) {
            the_pending = 1;
            the_pending_first = cur;
            the_pending_last = strip_last;
        }
        return 1;
    }
    the_kind = 1;
    the_first = cur;
    the_last = strip_last;
    return 1;
}
