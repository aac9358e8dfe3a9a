/*
 * Tracks OpenGL buffer names by group and deletes them only while their group is current. A jxVBO
 * is one group's set of names in slots, linked to the sets of other groups. Released names are
 * deleted at once, queued until jx_gl_vbo_group_current names their group, or dropped if the group
 * has closed. Windows and share ids are mapped to group numbers, with 0 for no group.
 */
#include <qvs/platform/window/vbo.h>

#include <map>
#include <set>
#include <utility>

namespace {

int current_group = 0;

// Keeps the deleter with the names, since the jxVBO they came from is gone by the time they are
// deleted.
struct Pending {
    jxVBO::Deleter deleter;
    std::vector<unsigned int> names;
};

/// Buffer names released while their group had no context current.
std::multimap<int, Pending>& pending_deletions() {
    static std::multimap<int, Pending> pending;
    return pending;
}

/// The group of each window that shares with none.
std::map<const jxWindow*, int>& window_groups() {
    static std::map<const jxWindow*, int> groups;
    return groups;
}

/// The group of the present life of each display-list share id.
std::map<int, int>& share_groups() {
    static std::map<int, int> groups;
    return groups;
}

/// Groups whose contexts are gone, and with them every GL name of their buffers.
std::set<int>& closed_groups() {
    static std::set<int> closed;
    return closed;
}

} // namespace

std::vector<unsigned int>& jxVBO::vbos(int slot) {
    if (slot < 0 || slot >= slot_count()) {
        // Cleared on each request, so that names a caller put there do not reach the next one.
        the_out_of_range.clear();
        return the_out_of_range;
    }
    return the_slots[slot];
}

const std::vector<unsigned int>& jxVBO::vbos(int slot) const {
    return const_cast<jxVBO*>(this)->vbos(slot);
}

// Calls the deleter directly, without the queue, so the set's group must be current.
void jxVBO::delete_objects(int slot) {
    std::vector<unsigned int>& names = vbos(slot);
    if (!names.empty() && the_deleter)
        the_deleter(static_cast<int>(names.size()), names.data());
    names.clear();
}

jxVBO* jxVBO::in_group(int group) {
    for (jxVBO* set = this; set; set = set->the_next)
        if (set->the_group == group)
            return set;
    return nullptr;
}

// Appends at the end of the chain, so sets already linked behind this one are kept.
void jxVBO::hold(jxVBO* other) {
    jxVBO* last = this;
    while (last->the_next)
        last = last->the_next;
    last->the_next = other;
}

void jxDisplistMan::delete_vbo(jxVBO** vbo) {
    if (!vbo)
        return;
    while (jxVBO* set = *vbo) {
        *vbo = set->the_next;
        delete_one(set);
    }
}

void jxDisplistMan::delete_vbo_of_group(jxVBO** vbo, int group) {
    // Walks the links and not the sets, so removing the first set updates the caller's pointer
    // like any other link.
    for (jxVBO** link = vbo; link && *link; link = &(*link)->the_next)
        if ((*link)->the_group == group) {
            jxVBO* set = *link;
            *link = set->the_next;
            delete_one(set);
            return;
        }
}

void jxDisplistMan::delete_one(jxVBO* vbo) {
    jxVBO& set = *vbo;
    for (int slot = 0; slot < set.slot_count(); ++slot)
        jx_gl_vbo_release(set.the_group, set.the_deleter, std::move(set.the_slots[slot]));
    delete vbo;
}

void jx_gl_vbo_release(int group, jxVBO::Deleter deleter, std::vector<unsigned int> names) {
    // Names of a closed group went with its contexts, so there is nothing left to delete.
    if (group == 0 || !deleter || names.empty() || closed_groups().contains(group))
        return;
    if (group == current_group)
        deleter(static_cast<int>(names.size()), names.data());
    else
        pending_deletions().emplace(group, Pending{deleter, std::move(names)});
}

// Expects a context of the group to be current already, because the waiting deleters run before it
// returns.
void jx_gl_vbo_group_current(int group) {
    current_group = group;
    if (group == 0)
        return;
    auto [first, last] = pending_deletions().equal_range(group);
    for (auto it = first; it != last; ++it)
        it->second.deleter(static_cast<int>(it->second.names.size()), it->second.names.data());
    pending_deletions().erase(first, last);
}

bool jx_gl_vbo_group_waiting(int group) {
    return pending_deletions().contains(group);
}

void jx_gl_vbo_group_closed(int group) {
    pending_deletions().erase(group);
    // Remembered for good, so that sets released after the closing are dropped and not queued.
    // This relies on group numbers not being used twice.
    if (group != 0)
        closed_groups().insert(group);
    if (current_group == group)
        current_group = 0;
}

// Gives the first window -1, the next -2, and the same number again until the window closes.
int jx_gl_vbo_window_group(const jxWindow* window) {
    static int made = 0;
    const auto [at, added] = window_groups().try_emplace(window, 0);
    if (added)
        at->second = -++made;
    return at->second;
}

int jx_gl_vbo_share_group(int share_id) {
    // Positive numbers, where windows have negative ones, and new for each life of the share
    // group, so that a share id met again after its group closed names a new group.
    static int made = 0;
    const auto [at, added] = share_groups().try_emplace(share_id, 0);
    if (added)
        at->second = ++made;
    return at->second;
}

// If share id 5 had group 1, closing it removes the entry, and the next request for 5 gets a new
// number, such as 2. Sets still marked 1 are then not mistaken for the new group's.
void jx_gl_vbo_share_group_closed(int share_id) {
    const auto found = share_groups().find(share_id);
    if (found == share_groups().end())
        return;
    jx_gl_vbo_group_closed(found->second);
    share_groups().erase(found);
}

// Forgetting the window matters because a later one may have the same address, and must get a new
// group.
void jx_gl_vbo_window_closed(const jxWindow* window) {
    const auto found = window_groups().find(window);
    if (found == window_groups().end())
        return;
    jx_gl_vbo_group_closed(found->second);
    window_groups().erase(found);
}
