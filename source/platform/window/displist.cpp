/*
 * Deletes OpenGL display lists only while their share group is current. Names released at other
 * times wait in a queue, which jx_gl_share_group_current empties when the group next becomes
 * current. Closing a group drops its queue and raises its life count, so lists from before the
 * closing are recognised as dead.
 */
#include <qvs/platform/window/displist.h>

#include <qvs/platform/window/vbo.h>

#include <GL/gl.h>

#include <map>
#include <vector>

namespace {

int current_group = 0;

/// List names of each share group released while none of its contexts was current.
std::map<int, std::vector<unsigned int>>& pending_deletions() {
    static std::map<int, std::vector<unsigned int>> pending;
    return pending;
}

std::map<int, int>& lives() {
    static std::map<int, int> counts;
    return counts;
}

} // namespace

// Records the group's life at creation: a list made in life 0 of a share id is no longer live once
// a closing raises the count to 1.
jxDisplist::jxDisplist(intcoDList names, int share_id)
    : the_names(std::move(names)), the_share_id(share_id),
      the_life(jx_gl_share_group_life(share_id)) {}

bool jxDisplist::live_in(int share_id) const {
    return share_id != 0 && share_id == the_share_id &&
           the_life == jx_gl_share_group_life(share_id);
}

void jx_delete_displist(jxDisplist** list) {
    if (!list || !*list)
        return;
    // Names of a group that has closed since went with it; the numbers may name another's lists.
    const int group = (*list)->live_in((*list)->share_id()) ? (*list)->share_id() : 0;
    for (const int name : (*list)->names()) {
        const auto gl_name = static_cast<unsigned int>(name);
        if (group != 0 && group == current_group)
            glDeleteLists(gl_name, 1);
        else if (group != 0)
            pending_deletions()[group].push_back(gl_name);
    }
    delete *list;
    *list = nullptr;
}

// Call this with the context already current, since it deletes the waiting lists at once; 0 means
// that no group is current.
void jx_gl_share_group_current(int share_id) {
    current_group = share_id;
    if (share_id == 0)
        return;
    const auto found = pending_deletions().find(share_id);
    if (found == pending_deletions().end())
        return;
    for (const unsigned int name : found->second)
        glDeleteLists(name, 1);
    // Without this, the next call would delete the same numbers again, perhaps by then given to
    // new lists.
    pending_deletions().erase(found);
}

void jx_gl_share_group_closed(int share_id) {
    pending_deletions().erase(share_id);
    if (current_group == share_id)
        current_group = 0;
    if (share_id == 0)
        return;
    ++lives()[share_id];
    jx_gl_vbo_share_group_closed(share_id);
}

int jx_gl_share_group_life(int share_id) {
    const auto found = lives().find(share_id);
    return found == lives().end() ? 0 : found->second;
}
