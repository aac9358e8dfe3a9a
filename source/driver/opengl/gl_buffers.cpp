/*
 * Keeps the GL buffers of triangle blocks from frame to frame in one store for the process, keyed
 * by mesh and context group. A driver joins a group, announces its frames and asks for a block's
 * entry as it draws; the entry notes that driver and frame, which decides when it is dropped.
 * Entries also go when their mesh is destroyed or their driver leaves. The remaining functions
 * fill and count buffers and swap GL's bindings for a scope. The store takes no lock, so calls
 * must not overlap between threads.
 */
#include "driver/opengl/gl_buffers.h"

#include <GL/glew.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace {

struct BlockKey {
    const giTriBlock* mesh;
    int group;
    bool operator==(const BlockKey&) const = default;
};

struct BlockKeyHash {
    std::size_t operator()(const BlockKey& key) const {
        // The group is shifted and mixed in so that one mesh in several groups gets different
        // hashes.
        return std::hash<const void*>()(key.mesh) ^ (std::size_t(unsigned(key.group)) << 1);
    }
};

using KnownBlocks = std::unordered_map<BlockKey, qvOGLKnownBlock, BlockKeyHash>;

/// A driver's group, its frame, and whether it has drawn a block in that frame.
struct Drawer {
    int group = 0;
    long frame = 1;
    bool drew = false;
};

void forget(const giTriBlock& mesh);

/// The blocks that each group drew in its last two frames, by block and group, and how many
/// drivers each group has. What is kept of a block is used only while its mesh's generation is
/// the one it was made from, so that an edit between two frames is drawn.
struct Store {
    // The watch lasts as long as the store, so a block destroyed after it does not call into a
    // dead object.
    Store() { giTriBlock::watch_destruction(forget); }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    ~Store() { giTriBlock::watch_destruction(nullptr); }

    KnownBlocks blocks;
    std::map<int, int> drivers;
    std::unordered_map<const void*, Drawer> drawers;
};

Store& store() {
    static Store the_store;
    return the_store;
}

KnownBlocks& known_blocks() {
    return store().blocks;
}

std::map<int, int>& drivers() {
    return store().drivers;
}

Drawer& drawer_of(const void* drawer) {
    return store().drawers[drawer];
}

/// A destroyed block's buffers go with it, for every group.
void forget(const giTriBlock& mesh) {
    Store& s = store();
    if (s.blocks.empty())
        return;
    // The key needs a group, so each group that has drivers is tried.
    for (const auto& [group, count] : s.drivers)
        s.blocks.erase(BlockKey{&mesh, group});
}

long& fills() {
    static long count = 0;
    return count;
}

bool of_group(const KnownBlocks::value_type& entry, int group) {
    return entry.first.group == group;
}

} // namespace

int qvOGLBuffers::join(const void* drawer, const jxWindow* window, int share_id) {
    const int group =
        share_id != 0 ? jx_gl_vbo_share_group(share_id) : jx_gl_vbo_window_group(window);
    ++drivers()[group];
    // Replaces any earlier record of this driver, so its frames start again at 1.
    drawer_of(drawer) = Drawer{group};
    return group;
}

bool qvOGLBuffers::leaving_deletes(int group) {
    const auto found = drivers().find(group);
    // While another driver remains in the group, released names can wait for its context.
    if (found == drivers().end() || found->second > 1)
        return false;
    return jx_gl_vbo_group_waiting(group) ||
           std::ranges::any_of(known_blocks(), [group](const auto& entry) {
               return of_group(entry, group) && entry.second.buffers;
           });
}

void qvOGLBuffers::leave(const void* drawer) {
    const auto left = store().drawers.find(drawer);
    if (left == store().drawers.end())
        return;
    // The group is copied out first, because erasing the record invalidates the iterator.
    const int group = left->second.group;
    store().drawers.erase(left);
    std::erase_if(known_blocks(),
                  [drawer](const auto& entry) { return entry.second.drawer == drawer; });
    const auto found = drivers().find(group);
    if (found == drivers().end())
        return;
    if (--found->second > 0)
        return;
    drivers().erase(found);
    std::erase_if(known_blocks(), [group](const auto& entry) { return of_group(entry, group); });
}

void qvOGLBuffers::frame_begun(const void* drawer, bool drew) {
    Drawer& frames = drawer_of(drawer);
    // Blocks set the record's own flag through known_block; the argument covers other primitives.
    if (!frames.drew && !drew)
        return;
    ++frames.frame;
    frames.drew = false;
    // The group is declared current before the erase, so that the names of dropped entries are
    // deleted now.
    const ScopedVBOGroup current(frames.group);
    std::erase_if(known_blocks(), [drawer, &frames](const auto& entry) {
        // A block last drawn in frame 5 stays through frames 6 and 7 and goes when 8 begins.
        return entry.second.drawer == drawer && entry.second.frame + 2 < frames.frame;
    });
}

qvOGLKnownBlock& qvOGLBuffers::known_block(const void* drawer, const giTriBlock& mesh) {
    Drawer& frames = drawer_of(drawer);
    frames.drew = true;
    // A first request creates an empty entry. The reference holds until that entry is erased, even
    // if others are added.
    qvOGLKnownBlock& block = known_blocks()[BlockKey{&mesh, frames.group}];
    block.group = frames.group;
    block.mesh = &mesh;
    block.drawer = drawer;
    block.frame = frames.frame;
    return block;
}

// The caller owns the set. It carries delete_names with it, so the window layer can delete the
// names later.
jxVBO* qvOGLBuffers::new_set(int slots, int group, int generation) {
    auto* set = new jxVBO(slots, group, generation, delete_names);
    for (int slot = 0; slot < slots; ++slot) {
        GLuint name = 0;
        glGenBuffers(1, &name);
        set->vbos(slot).push_back(name);
    }
    return set;
}

void qvOGLBuffers::fill(unsigned int target, const void* data, std::size_t bytes) {
    ++fills();
    glBufferData(target, GLsizeiptr(bytes), data, GL_STATIC_DRAW);
}

void qvOGLBuffers::fill(unsigned int target, std::size_t bytes,
                        const std::function<void(void*)>& write) {
    ++fills();
    // Null data reserves storage without filling it, ready to be mapped.
    glBufferData(target, GLsizeiptr(bytes), nullptr, GL_STATIC_DRAW);
    if (bytes == 0)
        return;
    if (void* to = glMapBuffer ? glMapBuffer(target, GL_WRITE_ONLY) : nullptr) {
        // The callback may run a second time below, so it must give the same bytes again and set
        // all of them.
        write(to);
        // Storage lost while mapped leaves the buffer undefined: it is filled again below.
        if (glUnmapBuffer(target))
            return;
    }
    std::vector<unsigned char> bytes_in_memory(bytes);
    write(bytes_in_memory.data());
    glBufferData(target, GLsizeiptr(bytes), bytes_in_memory.data(), GL_STATIC_DRAW);
}

void qvOGLBuffers::delete_names(int n, const unsigned int* names) {
    glDeleteBuffers(n, names);
}

long qvOGLBuffers::uploads() {
    return fills();
}

ScopedBufferBindings::ScopedBufferBindings(unsigned int array_buffer, unsigned int element_buffer) {
    if (!glBindBuffer)
        return;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &the_array_buffer);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &the_element_buffer);
    // A binding that is already right is not repeated.
    if (GLuint(the_array_buffer) != array_buffer)
        glBindBuffer(GL_ARRAY_BUFFER, array_buffer);
    if (GLuint(the_element_buffer) != element_buffer)
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, element_buffer);
}

ScopedBufferBindings::~ScopedBufferBindings() {
    if (!glBindBuffer)
        return;
    // Both are restored without a test, since code in the scope may have bound other buffers.
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(the_array_buffer));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(the_element_buffer));
}
