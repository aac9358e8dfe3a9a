#pragma once

#include <qvs/platform/window/vbo.h>

/// Tells the window layer, for the life of the object, which group's context is current, so that
/// buffers released for the group while none of its contexts was current are deleted now.
class ScopedVBOGroup {
public:
    explicit ScopedVBOGroup(int group) { jx_gl_vbo_group_current(group); }
    ScopedVBOGroup(const ScopedVBOGroup&) = delete;
    ScopedVBOGroup& operator=(const ScopedVBOGroup&) = delete;
    ~ScopedVBOGroup() { jx_gl_vbo_group_current(0); }
};
