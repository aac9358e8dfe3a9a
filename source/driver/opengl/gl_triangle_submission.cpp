#include "driver/opengl/gl_triangle_submission.h"

#include "driver/opengl/gl_primitive_iterator.h"
#include "driver/opengl/gl_texture_units.h"

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/driver/opengl/gl_utils.h>

#include <GL/glew.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

void vertex(const giPoint3& p) {
    glVertex3f(GLfloat(p.x), GLfloat(p.y), GLfloat(p.z));
}

void normal(const giVector3& n) {
    glNormal3f(GLfloat(n.x), GLfloat(n.y), GLfloat(n.z));
}

/// Ends the list being compiled, if any, whatever way the submission leaves.
class ScopedListEnd {
public:
    explicit ScopedListEnd(unsigned int& list) : the_list(list) {}
    ScopedListEnd(const ScopedListEnd&) = delete;
    ScopedListEnd& operator=(const ScopedListEnd&) = delete;
    ~ScopedListEnd() {
        if (the_list)
            glEndList();
        the_list = 0;
    }

private:
    unsigned int& the_list;
};

} // namespace

/// One primitive of a block as a range of the index array.
struct qvOGLArrayPrimitive {
    int first;
    int last;
    bool strip;
    int offset;
    int count;
};

namespace {

/// The arrays that blocks are sent from, kept from block to block so that a steady redraw
/// allocates nothing.
struct BlockArrays {
    std::vector<GLfloat> positions;
    std::vector<GLfloat> normals;
    std::vector<GLfloat> colours;
    std::vector<GLuint> indices;
    std::vector<qvOGLArrayPrimitive> primitives;
};

BlockArrays& block_arrays() {
    static BlockArrays arrays;
    return arrays;
}

const double* channels(const gsRGBColour& colour) {
    return colour.data();
}
const giPoint3& channels(const giPoint3& point) {
    return point;
}
const giVector3& channels(const giVector3& vector) {
    return vector;
}

/// Three doubles an element, as GL's floats.
template <class Triple>
void to_floats(const Triple* from, std::size_t count, std::vector<GLfloat>& to) {
    to.resize(3 * count);
    GLfloat* out = to.data();
    for (std::size_t k = 0; k < count; ++k, out += 3) {
        const auto& c = channels(from[k]);
        out[0] = GLfloat(c[0]);
        out[1] = GLfloat(c[1]);
        out[2] = GLfloat(c[2]);
    }
}

/// The triangles of a block as they were when its indices were made, and those indices.
struct KnownIndices {
    const giTriArr* source = nullptr;
    bool strips = false;
    int max_prim = 0;
    int min_strip = 0;
    giTriArr triangles;
    pmTriMaskArr masks;
    std::vector<GLuint> indices;
    unsigned int frame = 0;
};

/// The blocks drawn in this frame and the last, with the indices that they were drawn with. A
/// block is known by its array of triangles, and its indices are used only while that array holds
/// what it held: an edit between two frames is drawn.
struct IndexMemory {
    std::vector<KnownIndices> blocks;
    unsigned int frame = 0;
    /// Frames that draw more blocks than this make the indices of the others afresh.
    static constexpr std::size_t most = 16;
};

IndexMemory& index_memory() {
    static IndexMemory memory;
    return memory;
}

bool same_triangles(const giTriArr& a, const giTriArr& b) {
    static_assert(sizeof(giTriangle) == 3 * sizeof(int));
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), std::size_t(a.size()) * sizeof(giTriangle)) == 0;
}

/// The vertex arrays enabled for a block, and the application's array state given back after.
class ScopedVertexArrays {
public:
    ScopedVertexArrays(const BlockArrays& arrays, bool coloured) {
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_INDEX_ARRAY);
        glDisableClientState(GL_EDGE_FLAG_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, arrays.positions.data());
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, arrays.normals.data());
        if (coloured) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(3, GL_FLOAT, 0, arrays.colours.data());
        } else {
            glDisableClientState(GL_COLOR_ARRAY);
        }
    }
    ScopedVertexArrays(const ScopedVertexArrays&) = delete;
    ScopedVertexArrays& operator=(const ScopedVertexArrays&) = delete;
    ~ScopedVertexArrays() { glPopClientAttrib(); }
};

} // namespace

qvOGLTriColDrawer::qvOGLTriColDrawer(int combine, double brightness, double transmission)
    : the_combine(combine), the_alpha(1.0 - std::clamp(transmission, 0.0, 1.0)),
      the_brightness(brightness) {}

void qvOGLTriColDrawer::draw(const giColour& c) const {
    if (!the_combine) {
        // The geometry's colours keep transparency in their fourth byte.
        glColor4ub(c.r, c.g, c.b, GLubyte(255 - c.a));
        return;
    }
    const double k = the_brightness / 255.0;
    glColor4f(GLfloat(c.r * k), GLfloat(c.g * k), GLfloat(c.b * k), GLfloat(the_alpha));
}

qvOGLTriangleSubmission::qvOGLTriangleSubmission(const qvOGLTriangleData& data,
                                                 const qvOGLTriColDrawer& drawer,
                                                 const Limits& limits, intcoDList* names,
                                                 int block_number)
    : the_data(data), the_drawer(drawer), the_limits(limits), the_names(names),
      the_block_number(block_number) {}

void qvOGLTriangleSubmission::submit() {
    const ScopedListEnd list_end(the_open_list);
    if (the_data.normal_source == qvNORMALS_OF_NODES)
        submit_strips_and_runs();
    else if (the_data.colour_source == qvCOLOURS_OF_INDICES)
        submit_index_colours();
    else
        submit_flat();
}

void qvOGLTriangleSubmission::submit_strips_and_runs() {
    // A strip would draw the triangles that a mask leaves out, so a masked block has none.
    bool any_masked = false;
    if (the_data.masks)
        any_masked = std::find(the_data.masks->begin(), the_data.masks->end(), true) !=
                     the_data.masks->end();
    if (arrays_suit()) {
        submit_arrays(the_data.strips_allowed && !any_masked);
        return;
    }
    qvOGLPrimitiveIterator primitives(the_data.triangles, 0, the_data.tri_colours,
                                      the_data.strips_allowed && !any_masked,
                                      the_limits.max_tris_per_prim, the_limits.min_strip_length);
    while (++primitives) {
        int first = 0;
        int last = 0;
        primitives.prim_range(first, last);
        const int n = last - first + 1;
        check_displist_size(n);
        pick_names(first, last);
        colour_primitive(first);
        if (primitives.is_strip()) {
            if (the_data.tri_colours)
                the_drawer.draw((*the_data.tri_colours)[first]);
            shade_triangle_strip(primitives.strip_vertices(), n + 2);
            the_compiled_strip = the_compiled_strip || the_names;
        } else {
            shade_triangles(first, last);
        }
    }
}

bool qvOGLTriangleSubmission::arrays_suit() const {
    const qvColourSource source = the_data.colour_source;
    return !the_data.textures && !the_limits.colour_prims && !the_data.tri_colours &&
           (source == qvCOLOUR_OF_MATERIAL ||
            (source == qvCOLOURS_OF_NODES && the_data.node_colours));
}

void qvOGLTriangleSubmission::submit_arrays(bool strips) {
    BlockArrays& arrays = block_arrays();
    const std::size_t nodes = std::size_t(the_data.positions->size());
    const bool coloured = the_data.colour_source == qvCOLOURS_OF_NODES;
    to_floats(the_data.positions->data(), nodes, arrays.positions);
    to_floats(the_data.normals->data(), nodes, arrays.normals);
    if (coloured)
        to_floats(the_data.node_colours->data(), nodes, arrays.colours);

    // Outside selection and compiling, the primitives show only through their triangles: one
    // draw takes them all.
    GLint render_mode = GL_RENDER;
    if (!the_names)
        glGetIntegerv(GL_RENDER_MODE, &render_mode);
    const bool one_draw = !the_names && render_mode == GL_RENDER;
    const std::vector<GLuint>* indices = &arrays.indices;
    if (one_draw) {
        indices = &triangle_indices(strips);
    } else {
        arrays.indices.clear();
        arrays.primitives.clear();
        primitive_indices(strips, false, arrays.indices, &arrays.primitives);
    }

    {
        const ScopedVertexArrays enabled(arrays, coloured);
        if (one_draw && !indices->empty())
            glDrawElements(GL_TRIANGLES, GLsizei(indices->size()), GL_UNSIGNED_INT,
                           indices->data());
        if (!one_draw) {
            for (const qvOGLArrayPrimitive& primitive : arrays.primitives) {
                check_displist_size(primitive.last - primitive.first + 1);
                pick_names(primitive.first, primitive.last);
                if (primitive.count > 0)
                    glDrawElements(primitive.strip ? GL_TRIANGLE_STRIP : GL_TRIANGLES,
                                   primitive.count, GL_UNSIGNED_INT,
                                   arrays.indices.data() + primitive.offset);
                the_compiled_strip = the_compiled_strip || (primitive.strip && the_names);
            }
        }
    }
    // Vertices sent one by one would leave GL's current normal and colour those of the last.
    if (!indices->empty()) {
        const int last = int(indices->back());
        if (coloured)
            node_colour(last);
        normal((*the_data.normals)[last]);
    }
}

void qvOGLTriangleSubmission::primitive_indices(bool strips, bool cut, std::vector<GLuint>& indices,
                                                std::vector<qvOGLArrayPrimitive>* list) const {
    qvOGLPrimitiveIterator primitives(the_data.triangles, 0, nullptr, strips,
                                      the_limits.max_tris_per_prim, the_limits.min_strip_length);
    while (++primitives) {
        qvOGLArrayPrimitive primitive{0, 0, primitives.is_strip() != 0, int(indices.size()), 0};
        primitives.prim_range(primitive.first, primitive.last);
        if (primitive.strip) {
            const int* v = primitives.strip_vertices();
            const int count = primitive.last - primitive.first + 3;
            if (cut) {
                // GL's rule for the triangles of a strip, which keeps their winding and their
                // last vertex.
                for (int j = 0; j + 2 < count; ++j) {
                    const bool odd = j % 2 == 1;
                    indices.push_back(GLuint(v[odd ? j + 1 : j]));
                    indices.push_back(GLuint(v[odd ? j : j + 1]));
                    indices.push_back(GLuint(v[j + 2]));
                }
            } else {
                indices.insert(indices.end(), v, v + count);
            }
        } else {
            for (int t = primitive.first; t <= primitive.last; ++t)
                if (!masked(t))
                    for (const int node : (*the_data.triangles)[t])
                        indices.push_back(GLuint(node));
        }
        primitive.count = int(indices.size()) - primitive.offset;
        if (list)
            list->push_back(primitive);
    }
}

const std::vector<GLuint>& qvOGLTriangleSubmission::triangle_indices(bool strips) {
    IndexMemory& memory = index_memory();
    const giTriArr& triangles = *the_data.triangles;
    static const pmTriMaskArr no_masks;
    const pmTriMaskArr& masks = the_data.masks ? *the_data.masks : no_masks;
    const auto known = std::find_if(memory.blocks.begin(), memory.blocks.end(),
                                    [&](const KnownIndices& k) { return k.source == &triangles; });
    KnownIndices* block = known != memory.blocks.end() ? &*known : nullptr;
    if (block && block->strips == strips && block->max_prim == the_limits.max_tris_per_prim &&
        block->min_strip == the_limits.min_strip_length &&
        same_triangles(block->triangles, triangles) && block->masks == masks) {
        block->frame = memory.frame;
        return block->indices;
    }
    if (!block) {
        if (memory.blocks.size() >= IndexMemory::most) {
            // The block drawn longest ago makes room.
            block = &*std::min_element(
                memory.blocks.begin(), memory.blocks.end(),
                [](const KnownIndices& a, const KnownIndices& b) { return a.frame < b.frame; });
            *block = KnownIndices();
        } else {
            block = &memory.blocks.emplace_back();
        }
    }
    block->source = &triangles;
    block->strips = strips;
    block->max_prim = the_limits.max_tris_per_prim;
    block->min_strip = the_limits.min_strip_length;
    block->triangles.assign(triangles.begin(), triangles.end());
    block->masks.assign(masks.begin(), masks.end());
    block->indices.clear();
    primitive_indices(strips, true, block->indices, nullptr);
    block->frame = memory.frame;
    return block->indices;
}

void qvOGLTriangleSubmission::frame_begun() {
    IndexMemory& memory = index_memory();
    const unsigned int now = ++memory.frame;
    // A few frames' grace, for windows that take turns.
    std::erase_if(memory.blocks, [now](const KnownIndices& k) { return now - k.frame > 8; });
}

void qvOGLTriangleSubmission::submit_index_colours() {
    const int count = the_data.triangles->size();
    int last = 0;
    for (int first = 0; qvOGLUtils::next_n_tris(count, first, last, the_limits.max_tris_per_prim);
         first = last + 1) {
        check_displist_size(last - first + 1);
        pick_names(first, last);
        shade_tris_index_colours(first, last);
    }
}

void qvOGLTriangleSubmission::submit_flat() {
    const int count = the_data.triangles->size();
    gsQuantizedVectors3IT normals;
    const bool with_normals =
        the_data.normal_source == qvNORMALS_OF_TRIANGLES && the_data.tri_normals;
    if (with_normals)
        normals = the_data.tri_normals->iterator();
    int last = 0;
    for (int first = 0; qvOGLUtils::next_n_tris(count, first, last, the_limits.max_tris_per_prim);
         first = last + 1) {
        check_displist_size(last - first + 1);
        pick_names(first, last);
        colour_primitive(first);
        shade_triangles_flat(with_normals ? &normals : nullptr, first, last);
    }
}

void qvOGLTriangleSubmission::check_displist_size(int n) {
    if (!the_names)
        return;
    if (the_list_count + n > the_limits.max_tris_per_displist) {
        if (the_open_list)
            glEndList();
        the_open_list = 0;
        the_list_count = 0;
    }
    the_list_count += n;
    if (!the_open_list) {
        the_open_list = glGenLists(1);
        the_names->push_back(int(the_open_list));
        glNewList(the_open_list, GL_COMPILE);
    }
}

void qvOGLTriangleSubmission::pick_names(int first, int last) const {
    if (first == 0) {
        glPushName(255);
        glPushName(0);
    } else {
        glPopName();
        glLoadName(GLuint(first));
    }
    glPushName(GLuint(last));
}

void qvOGLTriangleSubmission::colour_primitive(int first) {
    if (!the_limits.colour_prims)
        return;
    gsRGB colour(255, 0, 0);
    if (first == 0) {
        the_prim_colours.emplace(0);
        the_prim_colours->add(colour);
    } else {
        colour = the_prim_colours->generate();
    }
    glColor3d(colour.red() / 255.0, colour.green() / 255.0, colour.blue() / 255.0);
}

void qvOGLTriangleSubmission::node_colour(int node) const {
    const gsRGBColour& c = (*the_data.node_colours)[node];
    glColor3f(GLfloat(c.red()), GLfloat(c.green()), GLfloat(c.blue()));
}

void qvOGLTriangleSubmission::normal_and_position(int node) const {
    normal((*the_data.normals)[node]);
    vertex((*the_data.positions)[node]);
}

void qvOGLTriangleSubmission::texture_coords(int node, int triangle) const {
    if (the_data.textures)
        the_data.textures->send(node, triangle);
}

void qvOGLTriangleSubmission::shade_triangle_strip(const int* vertices, int count) const {
    const bool coloured = the_data.colour_source == qvCOLOURS_OF_NODES;
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < count; ++i) {
        if (coloured)
            node_colour(vertices[i]);
        texture_coords(vertices[i], -1);
        normal_and_position(vertices[i]);
    }
    glEnd();
}

void qvOGLTriangleSubmission::shade_triangles(int first, int last) const {
    const qvColourSource source = the_data.colour_source;
    glBegin(GL_TRIANGLES);
    for (int t = first; t <= last; ++t) {
        if (masked(t))
            continue;
        const giTriangle& triangle = (*the_data.triangles)[t];
        if (source == qvCOLOURS_OF_TRIANGLES)
            the_drawer.draw((*the_data.tri_colours)[t]);
        for (const int node : triangle) {
            if (source == qvCOLOURS_OF_NODES)
                node_colour(node);
            texture_coords(node, t);
            normal_and_position(node);
        }
    }
    glEnd();
}

void qvOGLTriangleSubmission::shade_triangles_flat(gsQuantizedVectors3IT* normals, int first,
                                                   int last) const {
    const qvColourSource source = the_data.colour_source;
    glBegin(GL_TRIANGLES);
    for (int t = first; t <= last; ++t) {
        // Every triangle moves the normals on, drawn or not, so that they stay in step.
        if (normals)
            ++*normals;
        if (masked(t))
            continue;
        if (normals)
            normal((*normals)());
        for (const int node : (*the_data.triangles)[t]) {
            if (source == qvCOLOURS_OF_TRIANGLES)
                the_drawer.draw((*the_data.tri_colours)[t]);
            else if (source == qvCOLOURS_OF_NODES)
                node_colour(node);
            texture_coords(node, t);
            vertex((*the_data.positions)[node]);
        }
    }
    glEnd();
}

void qvOGLTriangleSubmission::shade_tris_index_colours(int first, int last) const {
    glBegin(GL_TRIANGLES);
    for (int t = first; t <= last; ++t) {
        if (masked(t))
            continue;
        unsigned char rgb[3] = {};
        qvGLDriver::indexes_to_rgb(the_block_number, t, rgb);
        glColor3ub(rgb[0], rgb[1], rgb[2]);
        for (const int node : (*the_data.triangles)[t])
            vertex((*the_data.positions)[node]);
    }
    glEnd();
}
