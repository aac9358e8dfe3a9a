#pragma once

#include <qvs/platform/mesh/tri_features.h>
#include <qvs/platform/window/vbo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class jxWindow;

/// Releases a buffer set: its names go at once while its group is current, otherwise when it next
/// is.
struct qvOGLBufferRelease {
    void operator()(jxVBO* buffers) const { jxDisplistMan::delete_vbo(&buffers); }
};

/// What the buffers of a block hold, kept with them, and a block's triangles, masks and limits as
/// they were when its indices were made.
struct qvOGLKnownBlock {
    /// How the indices were made from the block's triangles.
    enum class Indices : int { none, triangles, cut };

    int group = 0;
    const giTriBlock* mesh = nullptr;
    /// The mesh's generation when the vertices were filled, 0 for never; positions, normals and,
    /// when coloured, colours, each a run of three floats a node.
    std::uint64_t vertices_generation = 0;
    /// How many nodes the vertices hold, so that the mesh's own indices never read beyond them.
    std::size_t vertex_count = 0;
    bool coloured = false;
    /// The mesh's generation when the indices were filled, and how they were made: its triangles
    /// as they are, or its strips and runs cut into triangles, under these limits.
    std::uint64_t indices_generation = 0;
    Indices indices = Indices::none;
    bool strips = false;
    int max_prim = 0;
    int min_strip = 0;
    std::size_t index_count = 0;
    unsigned int last_index = 0;
    std::unique_ptr<jxVBO, qvOGLBufferRelease> buffers;
    /// The mesh's generation when its triangles were last found to name only its nodes.
    std::uint64_t checked_generation = 0;
    /// The driver that drew it last, and that driver's frame then.
    const void* drawer = nullptr;
    long frame = 0;
};

/// The GL buffer objects that OpenGL drivers keep for what they draw.
///
/// Buffers belong to a group of contexts that share them: that of the window's display-list share
/// id when it has one, for as long as the id has a context, otherwise the window's own, which
/// every driver on the window joins. Names
/// are deleted only while a context of their group is current. A block is kept while the driver
/// that drew it last has drawn it in one of its last two frames; a frame counts only when the
/// driver drew something in the one before, a block or any other primitive, so that a begin and
/// end for a query, a dump or a pass of another driver on the window ages nothing. The group's last
/// driver to leave deletes what is left, from its own context.
class qvOGLBuffers {
public:
    /// The group that the driver, on the window, joins until it leaves.
    static int join(const void* drawer, const jxWindow* window, int share_id);
    /// Whether the driver's leaving would delete buffers, so that it must make its context
    /// current first.
    static bool leaving_deletes(int group);
    /// The driver leaves its group, with a context of the group current when it can; the blocks
    /// it drew last go with it.
    static void leave(const void* drawer);
    /// A frame of the driver begins, with a context of its group current, after one in which it
    /// `drew` something or not: blocks that it drew last and did not draw in its last two frames
    /// are forgotten, one frame's grace for a pass that leaves some to the next.
    static void frame_begun(const void* drawer, bool drew);
    /// What the driver's group keeps of the block, empty the first time; the block counts as
    /// drawn by the driver in its frame.
    static qvOGLKnownBlock& known_block(const void* drawer, const giTriBlock& mesh);
    /// A new set of `slots` buffers, one a slot, of the group.
    static jxVBO* new_set(int slots, int group, int generation);
    /// Fills the buffer bound to `target` with the bytes, for drawing many times.
    static void fill(unsigned int target, const void* data, std::size_t bytes);
    /// Fills it with `bytes` that `write` puts in place, with no copy of them kept.
    static void fill(unsigned int target, std::size_t bytes,
                     const std::function<void(void*)>& write);
    /// Deletes GL buffer names: the deleter of every set the driver makes.
    static void delete_names(int n, const unsigned int* names);
    /// How many times a buffer has been filled in the process, for tests.
    static long uploads();
};

/// Tells the window layer, for the life of the object, which group's context is current, so that
/// buffers released for the group while none of its contexts was current are deleted now.
class ScopedVBOGroup {
public:
    explicit ScopedVBOGroup(int group) { jx_gl_vbo_group_current(group); }
    ScopedVBOGroup(const ScopedVBOGroup&) = delete;
    ScopedVBOGroup& operator=(const ScopedVBOGroup&) = delete;
    ~ScopedVBOGroup() { jx_gl_vbo_group_current(0); }
};

/// The buffers bound to GL's array and element targets, replaced for the life of the object and
/// bound again after it. Without buffer objects it does nothing.
class ScopedBufferBindings {
public:
    ScopedBufferBindings(unsigned int array_buffer, unsigned int element_buffer);
    ScopedBufferBindings(const ScopedBufferBindings&) = delete;
    ScopedBufferBindings& operator=(const ScopedBufferBindings&) = delete;
    ~ScopedBufferBindings();

private:
    int the_array_buffer = 0;
    int the_element_buffer = 0;
};
