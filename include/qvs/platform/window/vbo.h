#pragma once

#include <vector>

class jxWindow;

/// GL buffer objects that one share group of contexts made for one element, kept in numbered
/// slots, with whatever per-buffer counts their maker wants to keep beside them. An element drawn
/// in several groups holds the first group's set, which holds those of the others.
class jxVBO {
public:
    /// Deletes `n` GL buffer names; called with a context of the group current.
    using Deleter = void (*)(int n, const unsigned int* names);

    /// `group` names the share group whose contexts may use the buffers; `generation` is the
    /// generation of the data they were filled from.
    jxVBO(int slots, int group, int generation, Deleter deleter)
        : the_slots(slots > 0 ? slots : 0), the_group(group), the_generation(generation),
          the_deleter(deleter) {}
    jxVBO(const jxVBO&) = delete;
    jxVBO& operator=(const jxVBO&) = delete;
    /// Leaves the GL names alone: `jxDisplistMan::delete_vbo` deletes them.
    ~jxVBO() = default;

    int slot_count() const { return static_cast<int>(the_slots.size()); }
    /// The buffer names of a slot; an empty list for a slot out of range.
    std::vector<unsigned int>& vbos(int slot);
    const std::vector<unsigned int>& vbos(int slot) const;
    /// The maker's own numbers, such as the entries of each buffer.
    std::vector<int>& driver_data() { return the_driver_data; }
    const std::vector<int>& driver_data() const { return the_driver_data; }
    /// Deletes the buffers of one slot, which must be used in a context of the group.
    void delete_objects(int slot);

    int share_id() const { return the_group; }
    int generation_idx() const { return the_generation; }

    /// The set of the group among this one and those it holds; null when there is none.
    jxVBO* in_group(int group);
    /// Takes the set of another group to hold.
    void hold(jxVBO* other);

private:
    friend class jxDisplistMan;

    std::vector<std::vector<unsigned int>> the_slots;
    std::vector<unsigned int> the_out_of_range;
    std::vector<int> the_driver_data;
    int the_group;
    int the_generation;
    Deleter the_deleter;
    jxVBO* the_next = nullptr;
};

/// Releases buffer sets, also from outside their share group.
class jxDisplistMan {
public:
    /// Deletes the set and clears the pointer; nothing for null. Its GL names go at once when the
    /// set's group is current (`jx_gl_vbo_group_current`), otherwise when it next is.
    static void delete_vbo(jxVBO** vbo);
    /// Deletes, as `delete_vbo` does, only the set of the group among those that `*vbo` holds,
    /// leaving `*vbo` on the first of the others that remain.
    static void delete_vbo_of_group(jxVBO** vbo, int group);

private:
    /// Deletes the one set, leaving those it holds alone.
    static void delete_one(jxVBO* set);
};

/// Tells the window layer which group of buffer sets has a context current, 0 for none; buffers
/// released for the group while it was not current are deleted now.
void jx_gl_vbo_group_current(int group);
/// Whether buffers released for the group wait for one of its contexts.
bool jx_gl_vbo_group_waiting(int group);
/// The group has lost its last context, and with it every GL name of its buffers: releasing
/// one of its sets from now on deletes nothing.
void jx_gl_vbo_group_closed(int group);
/// The group of buffer sets of a window whose context shares with no other: the same for every
/// call while the window lives, and never another window's.
int jx_gl_vbo_window_group(const jxWindow* window);
/// The group of buffer sets of the contexts of a display-list share id: the same until the share
/// group loses its last context, and never one that another share group or life had.
int jx_gl_vbo_share_group(int share_id);
/// The share group has lost its last context: its group closes, and the next context of the
/// share id starts another.
void jx_gl_vbo_share_group_closed(int share_id);
/// Deletes GL names of the group through the deleter: at once while the group is current, when it
/// next is otherwise, and never once it has closed, since they went with it.
void jx_gl_vbo_release(int group, jxVBO::Deleter deleter, std::vector<unsigned int> names);
/// The window has gone, and with it its context: its group, if it had one, closes.
void jx_gl_vbo_window_closed(const jxWindow* window);
