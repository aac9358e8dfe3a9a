/*
 * Draws the benchmark's baseline pictures with fixed-function OpenGL and vertex buffers. The mesh,
 * line and cloud classes copy their shapes into GL buffers as floats when constructed, and need a
 * current context by then, since they make none current themselves. Each frame function runs from
 * begin_frame, which makes the context current and sets the state anew, to end_frame, which waits
 * for GL and lets the context go. A picture can then be read back from the same off-screen buffer.
 */
#include "raw_gl.h"

#include <GL/glew.h>

#include <cstdint>
#include <functional>

namespace {

/// The frames' background, which no lit pixel of the scenes can have: they carry no blue.
constexpr GLubyte background[3] = {background_rgb >> 16, background_rgb >> 8 & 0xFF,
                                   background_rgb & 0xFF};

// Loads GL's entry points on the first call only, through the static's initialiser, so that
// calling it for every frame costs next to nothing. A context must be current by then.
void load_extensions() {
    static const bool loaded = [] {
        const GLenum status = glewInit();
        // GLEW reports a missing GLX display when there is no X server, as can happen off screen;
        // that counts as loaded too.
        return status == GLEW_OK || status == GLEW_ERROR_NO_GLX_DISPLAY;
    }();
    (void)loaded;
}

} // namespace

RawContext::RawContext() : the_buffer(frame_side, frame_side) {}

void RawContext::make_current() {
    the_buffer.make_current();
    load_extensions();
}

// Sets the state that frames share from scratch, so that nothing carries over from the frame
// before: smooth shading, for one, has to come back after a flat-shaded frame.
void RawContext::begin_frame(bool lit) {
    make_current();
    glViewport(0, 0, frame_side, frame_side);
    // Dividing by 255 makes the cleared pixels read back as exactly background_rgb, which the
    // coverage checks compare for equality.
    glClearColor(background[0] / 255.0f, background[1] / 255.0f, background[2] / 255.0f, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With these planes z is negated on its way to depth: a point at z = 1 lands at depth 0, the
    // nearest, and one at z = -1 at depth 1.
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_SMOOTH);
    if (!lit) {
        glDisable(GL_LIGHTING);
        return;
    }
    // The zero w makes this a direction rather than a place. GL transforms it by the modelview
    // matrix current at the glLightfv call, so it has to be set while that is the identity, before
    // any part is translated.
    const GLfloat towards_light[4] = {-0.3f, 0.3f, 1.0f, 0.0f};
    const GLfloat white[4] = {1, 1, 1, 1};
    const GLfloat none[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, towards_light);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    // The normals are of unit length and the scenes only translate, so GL need not normalise.
    glDisable(GL_NORMALIZE);
    // Ambient and diffuse follow the current colour, so one glColor call is enough to colour a
    // part.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
}

void RawContext::end_frame() {
    // Without this wait a timing would cover little more than handing over the commands, not the
    // drawing.
    glFinish();
    the_buffer.done_current();
}

// Reads the last frame drawn, bottom row first, and makes the context current by itself, so it can
// be called after end_frame.
Picture RawContext::picture() {
    the_buffer.make_current();
    std::vector<GLubyte> pixels(std::size_t(4) * frame_side * frame_side);
    glReadPixels(0, 0, frame_side, frame_side, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    the_buffer.done_current();
    Picture picture(pixels.size() / 4);
    // Packs each pixel as 0xRRGGBB and drops alpha: bytes 255, 128, 0, 255 become 0xFF8000.
    for (std::size_t k = 0; k < picture.size(); ++k)
        picture[k] = std::uint32_t(pixels[4 * k]) << 16 | std::uint32_t(pixels[4 * k + 1]) << 8 |
                     pixels[4 * k + 2];
    return picture;
}

std::string RawContext::describe() {
    make_current();
    const auto text = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
    };
    std::string description = text(GL_RENDERER) + ", OpenGL " + text(GL_VERSION);
    done_current();
    return description;
}

namespace {

/// Positions and normals interleaved, as floats.
void interleaved(const giTriBlock& mesh, std::vector<GLfloat>& vertices) {
    const giBoxArrPoint3& nodes = mesh.nodes();
    // The mesh must carry node normals, one for each node, as the pointer is followed unchecked.
    const giNormArr& normals = *mesh.get<giNodeNorm>();
    // Clearing keeps the capacity, so a vector passed in again for a mesh of the same size is not
    // reallocated.
    vertices.clear();
    vertices.reserve(std::size_t(6) * std::size_t(nodes.size()));
    for (int k = 0; k < nodes.size(); ++k) {
        const giPoint3& p = nodes[k];
        const giVector3& n = normals[std::size_t(k)];
        for (const double value : {p.x, p.y, p.z, n.x, n.y, n.z})
            vertices.push_back(static_cast<GLfloat>(value));
    }
}

} // namespace

RawMesh::RawMesh(const giTriBlock& mesh) {
    std::vector<GLfloat> vertices;
    interleaved(mesh, vertices);
    std::vector<std::uint32_t> indices;
    indices.reserve(std::size_t(3) * std::size_t(mesh.num_triangles()));
    for (const giTriangle& triangle : mesh.triangles())
        for (const int node : triangle)
            indices.push_back(static_cast<std::uint32_t>(node));
    the_index_count = static_cast<int>(indices.size());

    glGenBuffers(2, the_buffers);
    glBindBuffer(GL_ARRAY_BUFFER, the_buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GLfloat)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, the_buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

RawMesh::~RawMesh() {
    glDeleteBuffers(2, the_buffers);
}

void RawMesh::bind() const {
    glBindBuffer(GL_ARRAY_BUFFER, the_buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, the_buffers[1]);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // With a buffer bound, the pointers are byte offsets into it: a vertex takes 24 bytes, its
    // position at 0 and its normal at 12.
    glVertexPointer(3, GL_FLOAT, 6 * sizeof(GLfloat), nullptr);
    glNormalPointer(GL_FLOAT, 6 * sizeof(GLfloat),
                    reinterpret_cast<const void*>(3 * sizeof(GLfloat)));
}

void RawMesh::unbind() const {
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Needs bind() first: the null pointer means the start of the bound index buffer.
void RawMesh::draw() const {
    glDrawElements(GL_TRIANGLES, the_index_count, GL_UNSIGNED_INT, nullptr);
}

// Replaces all the vertices but leaves the indices as they were, so the mesh must keep the nodes
// and triangles it was constructed with. The member vector is reused from frame to frame.
void RawMesh::send_vertices(const giTriBlock& mesh) {
    interleaved(mesh, the_vertices);
    glBindBuffer(GL_ARRAY_BUFFER, the_buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(the_vertices.size() * sizeof(GLfloat)),
                 the_vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void raw_animated_frame(RawContext& context, RawMesh& mesh, const giTriBlock& moved) {
    context.begin_frame(true);
    glColor3f(1.0f, 0.5f, 0.0f);
    mesh.send_vertices(moved);
    mesh.bind();
    mesh.draw();
    mesh.unbind();
    context.end_frame();
}

void raw_mesh_frame(RawContext& context, const RawMesh& mesh) {
    context.begin_frame(true);
    glColor3f(1.0f, 0.5f, 0.0f);
    mesh.bind();
    mesh.draw();
    mesh.unbind();
    context.end_frame();
}

namespace {

/// Each part placed at its centre in its colour, and drawn by `draw(k)`.
void placed_parts(std::span<const giPoint3> centres, std::span<const gsColour> colours,
                  const std::function<void(std::size_t)>& draw) {
    for (std::size_t k = 0; k < centres.size(); ++k) {
        const giPoint3& centre = centres[k];
        const gsColour& colour = colours[k];
        // Starting from the identity keeps the translations from adding up from part to part.
        glLoadIdentity();
        glTranslated(centre.x, centre.y, centre.z);
        glColor3d(colour.red(), colour.green(), colour.blue());
        draw(k);
    }
}

} // namespace

void raw_assembly_frame(RawContext& context, const RawMesh& part, std::span<const giPoint3> centres,
                        std::span<const gsColour> colours) {
    context.begin_frame(true);
    // All parts share one shape, so its buffers are bound once and only the matrix and colour
    // change between draws.
    part.bind();
    placed_parts(centres, colours, [&part](std::size_t) { part.draw(); });
    part.unbind();
    context.end_frame();
}

void raw_flat_parts_frame(RawContext& context, std::span<const std::unique_ptr<RawMesh>> parts,
                          std::span<const giPoint3> centres, std::span<const gsColour> colours) {
    context.begin_frame(true);
    // Has to follow begin_frame, which sets smooth shading.
    glShadeModel(GL_FLAT);
    // There must be at least as many centres and colours as parts. Each part has buffers of its
    // own, hence the binding inside the loop.
    placed_parts(centres.first(parts.size()), colours, [parts](std::size_t k) {
        parts[k]->bind();
        parts[k]->draw();
        parts[k]->unbind();
    });
    context.end_frame();
}

RawLines::RawLines(const std::vector<std::vector<giPoint3>>& lines) {
    std::vector<GLfloat> vertices;
    for (const std::vector<giPoint3>& line : lines) {
        // Three floats make a point, so this is the index of the line's first point: lines of 4
        // and 3 points give firsts 0 and 4, counts 4 and 3.
        the_firsts.push_back(static_cast<int>(vertices.size() / 3));
        the_counts.push_back(static_cast<int>(line.size()));
        for (const giPoint3& p : line)
            for (const double value : {p.x, p.y, p.z})
                vertices.push_back(static_cast<GLfloat>(value));
    }
    glGenBuffers(1, &the_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, the_buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GLfloat)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

RawLines::~RawLines() {
    glDeleteBuffers(1, &the_buffer);
}

void RawLines::frame(RawContext& context) const {
    context.begin_frame(false);
    glColor3f(1.0f, 1.0f, 0.0f);
    glLineWidth(1);
    glBindBuffer(GL_ARRAY_BUFFER, the_buffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    // One call draws every line as a strip of its own, so the end of one is not joined to the
    // start of the next.
    glMultiDrawArrays(GL_LINE_STRIP, the_firsts.data(), the_counts.data(),
                      static_cast<GLsizei>(the_firsts.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    context.end_frame();
}

// The count comes from the points alone; the cloud needs as many colours, since drawing reads both
// buffers up to that count.
RawCloud::RawCloud(const Cloud& cloud) : the_count(cloud.points.size()) {
    std::vector<GLfloat> vertices;
    vertices.reserve(std::size_t(3) * std::size_t(the_count));
    for (const giPoint3& p : cloud.points)
        for (const double value : {p.x, p.y, p.z})
            vertices.push_back(static_cast<GLfloat>(value));
    std::vector<GLubyte> colours;
    colours.reserve(std::size_t(3) * std::size_t(the_count));
    for (const giColour& c : cloud.colours)
        for (const unsigned char value : {c.r, c.g, c.b})
            colours.push_back(value);
    glGenBuffers(2, the_buffers);
    glBindBuffer(GL_ARRAY_BUFFER, the_buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GLfloat)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, the_buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(colours.size()), colours.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

RawCloud::~RawCloud() {
    glDeleteBuffers(2, the_buffers);
}

void RawCloud::frame(RawContext& context) const {
    context.begin_frame(false);
    glPointSize(1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, the_buffers[0]);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    // glVertexPointer has already noted the buffer that was bound when it was called, so binding
    // the colours now does not disturb the positions.
    glBindBuffer(GL_ARRAY_BUFFER, the_buffers[1]);
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, nullptr);
    glDrawArrays(GL_POINTS, 0, the_count);
    // Left enabled, the arrays would also be read by later draws, and the colour array would
    // override their glColor.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    context.end_frame();
}
