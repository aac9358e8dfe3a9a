#pragma once

// The baselines: the same pictures drawn by the best plain OpenGL that we can write, on the
// library's own off-screen window layer. Vertices live in buffer objects as floats, indices as
// 32-bit words, and the lighting is GL's fixed function.

#include "shapes.h"

#include <qvs/platform/window/gl_window.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

/// A frame-sized off-screen context of its own, apart from the library's.
class RawContext {
public:
    RawContext();
    int ok() const { return the_buffer.ok(); }
    /// For making buffer objects outside a frame.
    void make_current();
    void done_current() { the_buffer.done_current(); }

    /// Makes the context current, clears it to the background and depth, and sets up the parallel
    /// view of -1 to 1 with one directional light; lit or not.
    void begin_frame(bool lit);
    /// Waits for GL to finish, and leaves no context current.
    void end_frame();
    /// The last frame's pixels.
    Picture picture();
    /// What GL calls its renderer and version.
    std::string describe();

private:
    jxPixelBuffer the_buffer;
};

/// Interleaved positions and normals, and triangle indices, in buffer objects of the current
/// context. Made inside a frame.
class RawMesh {
public:
    explicit RawMesh(const giTriBlock& mesh);
    ~RawMesh();
    RawMesh(const RawMesh&) = delete;
    RawMesh& operator=(const RawMesh&) = delete;

    /// Binds the buffers and the vertex arrays.
    void bind() const;
    void unbind() const;
    /// Draws all triangles of the bound buffers.
    void draw() const;
    /// Sends the mesh's positions and normals again, as an animation does every frame. Made
    /// current in a frame.
    void send_vertices(const giTriBlock& mesh);

private:
    unsigned int the_buffers[2] = {};
    int the_index_count = 0;
    /// Kept from frame to frame, so that sending allocates nothing.
    std::vector<float> the_vertices;
};

/// One frame of each scene.
void raw_mesh_frame(RawContext& context, const RawMesh& mesh);
/// A frame of the mesh with its vertices sent again from `moved`.
void raw_animated_frame(RawContext& context, RawMesh& mesh, const giTriBlock& moved);
void raw_assembly_frame(RawContext& context, const RawMesh& part, std::span<const giPoint3> centres,
                        std::span<const gsColour> colours);
/// Each part drawn flat, from buffers of its own.
void raw_flat_parts_frame(RawContext& context, std::span<const std::unique_ptr<RawMesh>> parts,
                          std::span<const giPoint3> centres, std::span<const gsColour> colours);

/// The polylines as line strips of one buffer.
class RawLines {
public:
    explicit RawLines(const std::vector<std::vector<giPoint3>>& lines);
    ~RawLines();
    RawLines(const RawLines&) = delete;
    RawLines& operator=(const RawLines&) = delete;
    void frame(RawContext& context) const;

private:
    unsigned int the_buffer = 0;
    std::vector<int> the_firsts;
    std::vector<int> the_counts;
};

/// The points with their colours in one buffer.
class RawCloud {
public:
    explicit RawCloud(const Cloud& cloud);
    ~RawCloud();
    RawCloud(const RawCloud&) = delete;
    RawCloud& operator=(const RawCloud&) = delete;
    void frame(RawContext& context) const;

private:
    unsigned int the_buffers[2] = {};
    int the_count = 0;
};
