#pragma once

#include <qvs/platform/container/list.h>

#include <utility>

/// GL display lists that a context compiled, with the share id of the contexts that can call
/// them. The first name is the root: calling it shows everything.
class jxDisplist {
public:
    /// Takes the names; the share id is that of the context that compiled them.
    jxDisplist(intcoDList names, int share_id);
    jxDisplist(const jxDisplist&) = delete;
    jxDisplist& operator=(const jxDisplist&) = delete;
    /// Leaves the GL names alone: `jx_delete_displist` deletes them.
    virtual ~jxDisplist() = default;

    int share_id() const { return the_share_id; }
    /// Whether a context of the share group can call the lists: the group is the one that
    /// compiled them and has not lost its last context since, taking their names with it.
    bool live_in(int share_id) const;
    /// 0 for no list.
    unsigned int root_displist_id() const {
        return the_names.empty() ? 0 : static_cast<unsigned int>(the_names.front());
    }
    const intcoDList& names() const { return the_names; }

    /// Flags that the compiler of the lists leaves for whoever calls them; 0 to 31.
    void set_content_hint(int hint) { the_hints |= 1u << (hint & 31); }
    int content_hint(int hint) const { return (the_hints >> (hint & 31)) & 1u; }

private:
    intcoDList the_names;
    int the_share_id;
    int the_life;
    unsigned int the_hints = 0;
};

/// Deletes the lists and the record, and clears the pointer; nothing for null. The GL names go at
/// once when a context of their share group is current, otherwise when one is next made current;
/// they vanish with the group's last context.
void jx_delete_displist(jxDisplist** list);

/// Tells the window layer which share group's context is current: 0 for none, or for a context
/// that shares with no other. Deletions kept back for the group are done now.
void jx_gl_share_group_current(int share_id);
/// The group has lost its last context, and with it every GL name it held, its buffers' too. A
/// context that takes the share id afterwards starts the group afresh.
void jx_gl_share_group_closed(int share_id);
/// How many times the share group has lost its last context: what was made in one life of the
/// group is of no use in the next.
int jx_gl_share_group_life(int share_id);
