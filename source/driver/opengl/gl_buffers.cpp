#include "driver/opengl/gl_buffers.h"

#include <GL/glew.h>

#include <algorithm>
#include <map>

namespace {

/// The blocks that each group drew in its last two frames. A block is known by its group and its
/// array of triangles; what is kept of it is used only while its arrays hold what they held, so
/// that an edit between two frames is drawn.
std::vector<qvOGLKnownBlock>& known_blocks() {
    static std::vector<qvOGLKnownBlock> blocks;
    return blocks;
}

/// How many drivers each group has.
std::map<int, int>& drivers() {
    static std::map<int, int> counts;
    return counts;
}

long& fills() {
    static long count = 0;
    return count;
}

bool of_group(const qvOGLKnownBlock& block, int group) {
    return block.group == group;
}

} // namespace

int qvOGLBuffers::join(const jxWindow* window, int share_id) {
    const int group = share_id != 0 ? share_id : jx_gl_vbo_window_group(window);
    ++drivers()[group];
    return group;
}

bool qvOGLBuffers::leaving_deletes(int group) {
    const auto found = drivers().find(group);
    if (found == drivers().end() || found->second > 1)
        return false;
    return jx_gl_vbo_group_waiting(group) ||
           std::ranges::any_of(known_blocks(),
                               [group](const qvOGLKnownBlock& b) { return of_group(b, group); });
}

void qvOGLBuffers::leave(int group) {
    const auto found = drivers().find(group);
    if (found == drivers().end())
        return;
    if (--found->second > 0)
        return;
    drivers().erase(found);
    std::erase_if(known_blocks(), [group](const qvOGLKnownBlock& b) { return of_group(b, group); });
}

void qvOGLBuffers::frame_begun(int group) {
    const ScopedVBOGroup current(group);
    std::vector<qvOGLKnownBlock>& blocks = known_blocks();
    for (qvOGLKnownBlock& block : blocks) {
        if (!of_group(block, group))
            continue;
        block.frames_missed = block.drawn ? 0 : block.frames_missed + 1;
        block.drawn = false;
    }
    std::erase_if(blocks, [group](const qvOGLKnownBlock& block) {
        return of_group(block, group) && block.frames_missed >= 2;
    });
}

qvOGLKnownBlock& qvOGLBuffers::known_block(int group, const giTriArr& triangles) {
    std::vector<qvOGLKnownBlock>& blocks = known_blocks();
    const auto known = std::ranges::find_if(blocks, [&](const qvOGLKnownBlock& k) {
        return k.source == &triangles && of_group(k, group);
    });
    qvOGLKnownBlock& block = known != blocks.end() ? *known : blocks.emplace_back();
    block.group = group;
    block.source = &triangles;
    block.drawn = true;
    return block;
}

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
    if (GLuint(the_array_buffer) != array_buffer)
        glBindBuffer(GL_ARRAY_BUFFER, array_buffer);
    if (GLuint(the_element_buffer) != element_buffer)
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, element_buffer);
}

ScopedBufferBindings::~ScopedBufferBindings() {
    if (!glBindBuffer)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(the_array_buffer));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(the_element_buffer));
}
