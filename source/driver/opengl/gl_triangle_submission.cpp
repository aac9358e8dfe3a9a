/*
 * Sends one block of triangles to fixed-function OpenGL, either drawn at once or compiled into
 * display lists whose names are handed back. submit picks the route by where normals and colours
 * come from: vertex arrays where the data allows it, otherwise glBegin and glEnd runs. The direct
 * array route keeps a block's vertices and indices in buffer objects and refills them only when
 * the block's generation or layout changes; without buffers it draws from memory. The other routes
 * go primitive by primitive, and for each one the display list is checked first, then the
 * selection names are set, then the geometry is sent. Scoped objects undo the list, buffer and
 * client array state on every way out.
 */
#include "driver/opengl/gl_triangle_submission.h"

#include "driver/opengl/gl_buffers.h"
#include "driver/opengl/gl_primitive_iterator.h"
#include "driver/opengl/gl_texture_units.h"

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/driver/opengl/gl_utils.h>

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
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
    // Holds a reference, so it sees a list opened after construction and closes whichever one is
    // open at the end.
    explicit ScopedListEnd(unsigned int& list) : the_list(list) {}
    ScopedListEnd(const ScopedListEnd&) = delete;
    ScopedListEnd& operator=(const ScopedListEnd&) = delete;
    ~ScopedListEnd() {
        if (the_list)
            glEndList();
        // Zero means no list is open, which check_displist_size relies on to decide whether to
        // start one.
        the_list = 0;
    }

private:
    unsigned int& the_list;
};

} // namespace

/// One primitive of a block as a range of the index array.
struct qvOGLArrayPrimitive {
    // First and last are triangle numbers and both are included: 4 to 9 is six triangles.
    int first;
    int last;
    bool strip;
    // Where the primitive's indices start in the shared index array, counted in indices, not
    // bytes. The count beside it is also in indices and is 0 when a mask leaves out the whole run.
    int offset;
    int count;
};

namespace {

/// The arrays that blocks are sent from, kept from block to block so that a steady redraw
/// allocates nothing.
struct BlockArrays {
    /// Positions, normals and, when coloured, colours, each a run of three floats a node.
    std::vector<GLfloat> vertices;
    // Also the scratch space in which select_runs gathers unmasked triangles.
    std::vector<GLuint> indices;
    std::vector<qvOGLArrayPrimitive> primitives;
};

BlockArrays& block_arrays() {
    // One set serves all blocks, so what it holds lasts only until the next block or selection run
    // refills it. Clearing the vectors keeps their capacity.
    static BlockArrays arrays;
    return arrays;
}

// The overloads give to_floats one way to index three doubles, whether the element is a colour, a
// point or a vector.
const double* channels(const gsRGBColour& colour) {
    return colour.data();
}
const giPoint3& channels(const giPoint3& point) {
    return point;
}
const giVector3& channels(const giVector3& vector) {
    return vector;
}

// The last enumerator is the number of slots, used as the size of a block's buffer set.
enum BufferSlot : int { vertices_slot, indices_slot, buffer_slots };

/// Copies three doubles an element into the floats from `to`.
template <class Triple>
void to_floats(const Triple* from, std::size_t count, GLfloat* to) {
    // The source moves on one element while the target moves on three floats.
    for (std::size_t k = 0; k < count; ++k, to += 3) {
        const auto& c = channels(from[k]);
        to[0] = GLfloat(c[0]);
        to[1] = GLfloat(c[1]);
        to[2] = GLfloat(c[2]);
    }
}

/// Positions, normals and, when coloured, colours of the nodes, each a run of three floats a node.
void vertices_as_floats(const qvOGLTriangleData& data, GLfloat* to, bool coloured) {
    // With 4 nodes, positions fill floats 0 to 11, normals 12 to 23 and colours 24 to 35.
    // arrays_at and offsets_in compute the same starts, so a change of layout has to be made in
    // all three.
    const std::size_t nodes = std::size_t(data.positions->size());
    to_floats(data.positions->data(), nodes, to);
    to_floats(data.normals->data(), nodes, to + 3 * nodes);
    if (coloured)
        to_floats(data.node_colours->data(), nodes, to + 6 * nodes);
}

/// The arrays with the block's vertices in them, and no indices or primitives yet.
BlockArrays& vertices_in_memory(const qvOGLTriangleData& data, bool coloured) {
    BlockArrays& arrays = block_arrays();
    // Nine floats a node with colours, six without: 4 coloured nodes need 36.
    arrays.vertices.resize((coloured ? 9 : 6) * std::size_t(data.positions->size()));
    vertices_as_floats(data, arrays.vertices.data(), coloured);
    // primitive_indices appends, so anything left from the block before would be drawn again.
    arrays.indices.clear();
    arrays.primitives.clear();
    return arrays;
}

/// Where a block's vertex arrays are: in a buffer object, at offsets into it, or in memory; of
/// floats or doubles, `stride` bytes apart.
struct ArraySource {
    // Zero means the pointers below are memory addresses; otherwise they are byte offsets into
    // this buffer.
    GLuint buffer = 0;
    GLenum type = GL_FLOAT;
    // To GL, a stride of 0 means that the elements are tightly packed.
    GLsizei stride = 0;
    const void* positions = nullptr;
    /// Null for none, as are the colours.
    const void* normals = nullptr;
    const void* colours = nullptr;
};

/// The vertex arrays enabled for a block, disabled again after it, with the block's buffers bound
/// in place of any bound in the context.
class ScopedVertexArrays {
public:
    // GL ties each array pointer to the buffer bound at the time of the gl...Pointer call, so the
    // bindings are made in the initialiser list, before the body sets any pointer.
    ScopedVertexArrays(const ArraySource& source, GLuint element_buffer)
        : the_bindings(source.buffer, element_buffer), the_normals(source.normals != nullptr),
          the_coloured(source.colours != nullptr) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, source.type, source.stride, source.positions);
        if (the_normals) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(source.type, source.stride, source.normals);
        }
        if (the_coloured) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(3, source.type, source.stride, source.colours);
        }
    }
    ScopedVertexArrays(const ScopedVertexArrays&) = delete;
    ScopedVertexArrays& operator=(const ScopedVertexArrays&) = delete;
    ~ScopedVertexArrays() {
        // The arrays are disabled here while the buffers are still bound; the bindings member is
        // destroyed after this body.
        glDisableClientState(GL_VERTEX_ARRAY);
        if (the_normals)
            glDisableClientState(GL_NORMAL_ARRAY);
        if (the_coloured)
            glDisableClientState(GL_COLOR_ARRAY);
    }

private:
    // Declared first so that it is constructed before the arrays are set up and destroyed after
    // they are disabled.
    ScopedBufferBindings the_bindings;
    bool the_normals;
    bool the_coloured;
};

/// The block's vertices from the floats given, in memory.
ArraySource arrays_at(const GLfloat* positions, std::size_t nodes, bool coloured) {
    // The defaults already describe tightly packed floats in memory; only the pointers need
    // setting.
    ArraySource source;
    source.positions = positions;
    source.normals = positions + 3 * nodes;
    source.colours = coloured ? positions + 6 * nodes : nullptr;
    return source;
}

/// The block's vertices in `buffer`, as `fill_vertices` lays them out.
ArraySource offsets_in(GLuint buffer, std::size_t nodes, bool coloured) {
    // GL takes a buffer offset in the guise of a pointer. With 4 nodes, normals start at float 12,
    // which is byte 48, and colours at byte 96.
    const auto at = [](std::size_t floats) {
        return reinterpret_cast<const void*>(floats * sizeof(GLfloat));
    };
    ArraySource source;
    source.buffer = buffer;
    source.positions = at(0);
    source.normals = at(3 * nodes);
    source.colours = coloured ? at(6 * nodes) : nullptr;
    return source;
}

} // namespace

// Transmission is clamped before it is inverted, so alpha stays within 0 to 1: 0.25 gives 0.75,
// and 1.5 gives 0.
qvOGLTriColDrawer::qvOGLTriColDrawer(int combine, double brightness, double transmission)
    : the_combine(combine), the_alpha(1.0 - std::clamp(transmission, 0.0, 1.0)),
      the_brightness(brightness) {}

void qvOGLTriColDrawer::draw(const giColour& c) const {
    if (!the_combine) {
        // The geometry's colours keep transparency in their fourth byte.
        glColor4ub(c.r, c.g, c.b, GLubyte(255 - c.a));
        return;
    }
    // Scales byte channels to GL's 0 to 1 range and applies brightness in one factor: at
    // brightness 0.5, a channel of 200 becomes about 0.39. The colour's own fourth byte is not
    // used here; alpha comes from the transmission.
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
    // Constructed before any route runs, so the last list opened by check_displist_size is ended
    // however the route returns.
    const ScopedListEnd list_end(the_open_list);
    // Normals of nodes take precedence: with them, index colours do not lead to
    // submit_index_colours.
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
    // A mask array with nothing set in it still allows strips.
    if (the_data.masks)
        any_masked = std::find(the_data.masks->begin(), the_data.masks->end(), true) !=
                     the_data.masks->end();
    // Selecting, colours make no difference.
    if (arrays_suit() || selecting()) {
        submit_arrays(the_data.strips_allowed && !any_masked, any_masked);
        return;
    }
    // Gets the triangle colours as well, because below a strip is sent with a single colour.
    qvOGLPrimitiveIterator primitives(the_data.triangles, 0, the_data.tri_colours,
                                      the_data.strips_allowed && !any_masked,
                                      the_limits.max_tris_per_prim, the_limits.min_strip_length);
    while (++primitives) {
        int first = 0;
        int last = 0;
        primitives.prim_range(first, last);
        // The range includes both ends, so triangles 4 to 9 give n = 6 and, as a strip, n + 2 = 8
        // vertices.
        const int n = last - first + 1;
        // Comes before the names and colour, so that these are compiled into the same list as the
        // primitive they belong to.
        check_displist_size(n);
        pick_names(first, last);
        colour_primitive(first);
        if (primitives.is_strip()) {
            if (the_data.tri_colours)
                the_drawer.draw((*the_data.tri_colours)[first]);
            shade_triangle_strip(primitives.strip_vertices(), n + 2);
            // Stays true once any strip has gone into a display list; strips drawn directly do not
            // set it.
            the_compiled_strip = the_compiled_strip || the_names;
        } else {
            shade_triangles(first, last);
        }
    }
}

// Arrays carry only positions, normals and node colours. Textures, primitive colours and triangle
// colours need calls between vertices or primitives, so they rule arrays out.
bool qvOGLTriangleSubmission::arrays_suit() const {
    const qvColourSource source = the_data.colour_source;
    return !the_data.textures && !the_limits.colour_prims && !the_data.tri_colours &&
           (source == qvCOLOUR_OF_MATERIAL ||
            (source == qvCOLOURS_OF_NODES && the_data.node_colours));
}

void qvOGLTriangleSubmission::submit_arrays(bool strips, bool any_masked) {
    // Outside selection and compiling, the primitives show only through their triangles: one
    // draw takes them all. Smoothly shaded, which vertex of a triangle comes last makes no
    // difference, so the block's own arrays serve as they are; shaded flat, the triangles go in
    // the order of their strips, from what is kept of the block.
    GLint render_mode = GL_RENDER;
    if (!the_names)
        glGetIntegerv(GL_RENDER_MODE, &render_mode);
    // Selection and feedback need the names set between primitives, and compiling needs the list
    // limit checked between them, so those go on to the loop below.
    if (!the_names && render_mode == GL_RENDER) {
        GLint shade_model = GL_FLAT;
        glGetIntegerv(GL_SHADE_MODEL, &shade_model);
        if (shade_model == GL_SMOOTH && !any_masked)
            draw_block_arrays();
        else
            draw_known_block(qvOGLKnownBlock::Indices::cut, strips);
        return;
    }

    const std::size_t nodes = std::size_t(the_data.positions->size());
    const bool coloured = the_data.colour_source == qvCOLOURS_OF_NODES;
    BlockArrays& arrays = vertices_in_memory(the_data, coloured);
    // Strips are kept whole here, as each primitive gets its own draw call from its recorded
    // offset and count.
    primitive_indices(strips, false, arrays.indices, &arrays.primitives);
    {
        // Zero for the element buffer makes the index pointers below plain memory addresses.
        // Client array state is not compiled into display lists, so a list opened or ended inside
        // this scope does not disturb it.
        const ScopedVertexArrays enabled(arrays_at(arrays.vertices.data(), nodes, coloured), 0);
        for (const qvOGLArrayPrimitive& primitive : arrays.primitives) {
            check_displist_size(primitive.last - primitive.first + 1);
            pick_names(primitive.first, primitive.last);
            // A run whose triangles are all masked draws nothing, but its names have been set,
            // because the next primitive replaces them.
            if (primitive.count > 0)
                glDrawElements(primitive.strip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, primitive.count,
                               GL_UNSIGNED_INT, arrays.indices.data() + primitive.offset);
            the_compiled_strip = the_compiled_strip || (primitive.strip && the_names);
        }
    }
    if (!arrays.indices.empty())
        last_vertex_current(arrays.indices.back());
}

void qvOGLTriangleSubmission::draw_block_arrays() {
    // The triangle array is handed to GL as unsigned indices, three a triangle, with no copy, so a
    // triangle must hold nothing else.
    static_assert(sizeof(giTriangle) == 3 * sizeof(GLuint));
    const giTriArr& triangles = *the_data.triangles;
    // The code below, and fill_indices, read the last triangle, so an empty block must stop here.
    if (triangles.size() == 0)
        return;
    if (buffers_usable()) {
        draw_known_block(qvOGLKnownBlock::Indices::triangles, false);
        return;
    }
    const bool coloured = the_data.colour_source == qvCOLOURS_OF_NODES;
    ArraySource source;
    source.type = GL_DOUBLE;
    source.stride = sizeof(giPoint3);
    // One stride serves all three arrays, which holds only while their elements are the same size.
    static_assert(sizeof(giPoint3) == sizeof(giVector3) && sizeof(giPoint3) == sizeof(gsRGBColour));
    source.positions = the_data.positions->data();
    source.normals = the_data.normals->data();
    source.colours = coloured ? (*the_data.node_colours)[0].data() : nullptr;
    {
        const ScopedVertexArrays enabled(source, 0);
        glDrawElements(GL_TRIANGLES, GLsizei(3 * triangles.size()), GL_UNSIGNED_INT,
                       triangles.data());
    }
    last_vertex_current(GLuint(triangles[triangles.size() - 1][2]));
}

// Drawing from an enabled normal or colour array leaves GL's current value of it undefined, so
// each array draw is followed by this call with the last index drawn.
void qvOGLTriangleSubmission::last_vertex_current(unsigned int node) const {
    // Vertices sent one by one would leave GL's current normal and colour those of the last.
    if (the_data.colour_source == qvCOLOURS_OF_NODES)
        node_colour(int(node));
    normal((*the_data.normals)[int(node)]);
}

bool qvOGLTriangleSubmission::buffers_usable() const {
    // GLEW's entry points are function pointers, null where the context lacks them. The mesh is
    // needed too, as part of the key under which a block's buffers are kept.
    return the_data.mesh && glGenBuffers && glBindBuffer && glBufferData;
}

// Draws the block from its kept buffers, refilling whichever of the two is out of date. Vertices
// and indices are checked separately, so going from smooth to flat shading rebuilds the indices
// alone.
void qvOGLTriangleSubmission::draw_known_block(qvOGLKnownBlock::Indices indices, bool strips) {
    if (!buffers_usable()) {
        // Only cut indices can arrive here without buffers, since draw_block_arrays checks for
        // them before it asks for plain triangles.
        draw_cut_from_memory(strips);
        return;
    }
    const ScopedVBOGroup group(the_data.vbo_group);
    qvOGLKnownBlock& block = qvOGLBuffers::known_block(the_data.drawer, *the_data.mesh);
    if (!block.buffers) {
        block.buffers.reset(qvOGLBuffers::new_set(buffer_slots, the_data.vbo_group, 0));
        // New buffers are empty, and 0 marks both as unfilled. This depends on a real block's
        // generation being other than 0.
        block.vertices_generation = 0;
        block.indices_generation = 0;
    }
    const std::uint64_t generation = the_data.generation;
    const std::size_t nodes = std::size_t(the_data.positions->size());
    const bool coloured = the_data.colour_source == qvCOLOURS_OF_NODES;
    const bool cut = indices == qvOGLKnownBlock::Indices::cut;
    // Binds both buffers before the fills below, which write to the bound targets, and keeps them
    // bound for the draw.
    const ScopedVertexArrays enabled(
        offsets_in(block.buffers->vbos(vertices_slot).front(), nodes, coloured),
        block.buffers->vbos(indices_slot).front());
    // A change in the number of nodes moves the start of the normals and colours, and a change in
    // colouring alters the size, so either calls for a refill even within one generation.
    if (block.vertices_generation != generation || block.vertex_count != nodes ||
        block.coloured != coloured) {
        fill_vertices(nodes, coloured);
        block.vertices_generation = generation;
        block.vertex_count = nodes;
        block.coloured = coloured;
    }
    // Strips and the two limits affect only cut indices, so they are not compared for plain
    // triangles. Masks are not compared at all: a changed mask is picked up only with a new
    // generation.
    if (block.indices_generation != generation || block.indices != indices ||
        (cut && (block.strips != strips || block.max_prim != the_limits.max_tris_per_prim ||
                 block.min_strip != the_limits.min_strip_length))) {
        fill_indices(block, indices, strips);
        block.indices_generation = generation;
    }
    // Happens when every triangle is masked; last_index is then a mere 0 and must not be used.
    if (block.index_count == 0)
        return;
    // The null pointer is offset 0 in the bound index buffer.
    glDrawElements(GL_TRIANGLES, GLsizei(block.index_count), GL_UNSIGNED_INT, nullptr);
    last_vertex_current(block.last_index);
}

void qvOGLTriangleSubmission::fill_vertices(std::size_t nodes, bool coloured) const {
    // For 4 coloured nodes this is 36 floats, or 144 bytes. The buffer to fill must already be
    // bound.
    const std::size_t floats = (coloured ? 9 : 6) * nodes;
    qvOGLBuffers::fill(GL_ARRAY_BUFFER, floats * sizeof(GLfloat), [&](void* bytes) {
        vertices_as_floats(the_data, static_cast<GLfloat*>(bytes), coloured);
    });
}

void qvOGLTriangleSubmission::fill_indices(qvOGLKnownBlock& block, qvOGLKnownBlock::Indices indices,
                                           bool strips) const {
    // Records what the buffer is about to hold, for the comparison at the next draw. The caller
    // records the generation.
    block.indices = indices;
    block.strips = strips;
    block.max_prim = the_limits.max_tris_per_prim;
    block.min_strip = the_limits.min_strip_length;
    if (indices == qvOGLKnownBlock::Indices::triangles) {
        const giTriArr& triangles = *the_data.triangles;
        block.index_count = 3 * std::size_t(triangles.size());
        block.last_index = GLuint(triangles[triangles.size() - 1][2]);
        qvOGLBuffers::fill(GL_ELEMENT_ARRAY_BUFFER, triangles.data(),
                           block.index_count * sizeof(GLuint));
        return;
    }
    std::vector<GLuint> cut;
    // With cut set, strips come out as separate triangles, so the whole block goes in a single
    // GL_TRIANGLES draw.
    primitive_indices(strips, true, cut, nullptr);
    block.index_count = cut.size();
    block.last_index = cut.empty() ? 0 : cut.back();
    qvOGLBuffers::fill(GL_ELEMENT_ARRAY_BUFFER, cut.data(), cut.size() * sizeof(GLuint));
}

void qvOGLTriangleSubmission::draw_cut_from_memory(bool strips) {
    const std::size_t nodes = std::size_t(the_data.positions->size());
    const bool coloured = the_data.colour_source == qvCOLOURS_OF_NODES;
    // This call empties the shared index array, so it has to come before the indices are gathered.
    BlockArrays& arrays = vertices_in_memory(the_data, coloured);
    primitive_indices(strips, true, arrays.indices, nullptr);
    if (arrays.indices.empty())
        return;
    {
        const ScopedVertexArrays enabled(arrays_at(arrays.vertices.data(), nodes, coloured), 0);
        glDrawElements(GL_TRIANGLES, GLsizei(arrays.indices.size()), GL_UNSIGNED_INT,
                       arrays.indices.data());
    }
    last_vertex_current(arrays.indices.back());
}

// Appends the indices of each primitive and, given a list, notes where each lies. Without cut, a
// strip keeps its own vertices; with it, a strip becomes three indices a triangle. Runs that are
// not strips are the same either way.
void qvOGLTriangleSubmission::primitive_indices(bool strips, bool cut, std::vector<GLuint>& indices,
                                                std::vector<qvOGLArrayPrimitive>* list) const {
    qvOGLPrimitiveIterator primitives(the_data.triangles, 0, nullptr, strips,
                                      the_limits.max_tris_per_prim, the_limits.min_strip_length);
    while (++primitives) {
        qvOGLArrayPrimitive primitive{0, 0, primitives.is_strip() != 0, int(indices.size()), 0};
        primitives.prim_range(primitive.first, primitive.last);
        if (primitive.strip) {
            const int* v = primitives.strip_vertices();
            // A strip has two more vertices than triangles: 4 to 9 is six triangles, so 9 - 4 + 3
            // = 8.
            const int count = primitive.last - primitive.first + 3;
            if (cut) {
                // GL's rule for the triangles of a strip, which keeps their winding and their
                // last vertex.
                for (int j = 0; j + 2 < count; ++j) {
                    // Odd triangles swap their first two vertices. A strip v0 v1 v2 v3 gives v0 v1
                    // v2, then v2 v1 v3.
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
        // Measured from what was appended, so it is right for strips, cut strips and masked runs
        // alike.
        primitive.count = int(indices.size()) - primitive.offset;
        if (list)
            list->push_back(primitive);
    }
}

void qvOGLTriangleSubmission::submit_index_colours() {
    if (selecting())
        return select_runs();
    const int count = the_data.triangles->size();
    int last = 0;
    // Each run begins just after the last triangle of the one before, and next_n_tris sets where
    // it ends.
    for (int first = 0; qvOGLUtils::next_n_tris(count, first, last, the_limits.max_tris_per_prim);
         first = last + 1) {
        check_displist_size(last - first + 1);
        pick_names(first, last);
        shade_tris_index_colours(first, last);
    }
}

void qvOGLTriangleSubmission::submit_flat() {
    if (selecting())
        return select_runs();
    const int count = the_data.triangles->size();
    // One iterator serves the whole block: each run carries on from where the run before left it,
    // so the runs must be sent in triangle order.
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

bool qvOGLTriangleSubmission::selecting() const {
    // The render mode while compiling says nothing about the mode in which a list will be called,
    // so a list always gets the full geometry.
    if (the_names)
        return false;
    GLint render_mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &render_mode);
    return render_mode == GL_SELECT;
}

// Sends positions alone, with names for each run, since selection depends on neither normals nor
// colours.
void qvOGLTriangleSubmission::select_runs() {
    const giTriArr& triangles = *the_data.triangles;
    ArraySource source;
    source.type = GL_DOUBLE;
    source.stride = sizeof(giPoint3);
    source.positions = the_data.positions->data();
    const ScopedVertexArrays enabled(source, 0);
    // Borrowed from the shared arrays and refilled for each run; GL has read the indices by the
    // time glDrawElements returns.
    std::vector<GLuint>& unmasked = block_arrays().indices;
    int last = 0;
    for (int first = 0;
         qvOGLUtils::next_n_tris(triangles.size(), first, last, the_limits.max_tris_per_prim);
         first = last + 1) {
        // Done even if the mask then leaves the run empty, so that the run starting at triangle 0
        // puts the names on the stack for later runs to replace.
        pick_names(first, last);
        const void* indices = triangles.data() + first;
        GLsizei count = GLsizei(3 * (last - first + 1));
        // With one of three triangles masked, 6 indices are drawn from the scratch array instead
        // of 9 straight from the block.
        if (the_data.masks) {
            unmasked.clear();
            for (int t = first; t <= last; ++t)
                if (!masked(t))
                    unmasked.insert(unmasked.end(), triangles[t].begin(), triangles[t].end());
            indices = unmasked.data();
            count = GLsizei(unmasked.size());
        }
        if (count > 0)
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, indices);
    }
}

// Makes sure a list with room for n more triangles is open. It may end one list and begin another,
// which GL forbids between glBegin and glEnd, so it is called before a primitive starts.
void qvOGLTriangleSubmission::check_displist_size(int n) {
    if (!the_names)
        return;
    // With a limit of 1000 and 900 already in, 200 more start a new list whose count is 200. A
    // primitive is not divided: one larger than the limit gets a list to itself.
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

// Keeps three names on the stack: 255, the first triangle and the last. Runs 0 to 9 and 10 to 19
// give 255, 0, 9 and then 255, 10, 19. The names stay there after the last primitive. A later
// display list begins by replacing names pushed by an earlier one, so a block's lists have to be
// called in order.
void qvOGLTriangleSubmission::pick_names(int first, int last) const {
    if (first == 0) {
        glPushName(255);
        glPushName(0);
    } else {
        // Removes the previous last triangle, which uncovers the previous first one for glLoadName
        // to overwrite.
        glPopName();
        glLoadName(GLuint(first));
    }
    glPushName(GLuint(last));
}

void qvOGLTriangleSubmission::colour_primitive(int first) {
    if (!the_limits.colour_prims)
        return;
    gsRGB colour(255, 0, 0);
    // The first primitive is red and restarts the generator with red already entered, so each
    // block begins its own sequence; later primitives take generated colours.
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
    // Components go to GL unscaled, unlike the byte colours, which are divided by 255.
    glColor3f(GLfloat(c.red()), GLfloat(c.green()), GLfloat(c.blue()));
}

void qvOGLTriangleSubmission::normal_and_position(int node) const {
    // glVertex takes up the normal current at that moment, so the normal has to go first.
    normal((*the_data.normals)[node]);
    vertex((*the_data.positions)[node]);
}

void qvOGLTriangleSubmission::texture_coords(int node, int triangle) const {
    if (the_data.textures)
        the_data.textures->send(node, triangle);
}

// The count is of vertices, not triangles. Texture coordinates are asked for with triangle -1, as
// a strip's vertex is shared by several triangles.
void qvOGLTriangleSubmission::shade_triangle_strip(const int* vertices, int count) const {
    const bool coloured = the_data.colour_source == qvCOLOURS_OF_NODES;
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < count; ++i) {
        // Node colours take the place of texture coordinates.
        if (coloured)
            node_colour(vertices[i]);
        else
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
        // Sent once a triangle, as the colour stays current for all three vertices.
        if (source == qvCOLOURS_OF_TRIANGLES)
            the_drawer.draw((*the_data.tri_colours)[t]);
        // Node and triangle colours take the place of texture coordinates.
        for (const int node : triangle) {
            if (source == qvCOLOURS_OF_NODES)
                node_colour(node);
            else if (source != qvCOLOURS_OF_TRIANGLES)
                texture_coords(node, t);
            normal_and_position(node);
        }
    }
    glEnd();
}

// Sends one normal a triangle, or none when given null. Unlike shade_triangles, it sends texture
// coordinates whatever the colour source.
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

// Gives each triangle a colour made from its block and triangle numbers. The triangle number
// counts from the start of the block, so how the block is split into runs does not change it.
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
