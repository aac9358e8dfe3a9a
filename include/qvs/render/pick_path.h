#pragma once

/// \file
/// What a pick finds: for each hit primitive, the chain of structure calls that reached it.

#include <qvs/base/base.h>
#include <qvs/base/base_list.h>
#include <qvs/base/instance_counter.h>
#include <qvs/driver/pick_details.h>
#include <qvs/platform/container/page_arr.h>

#include <iosfwd>
#include <vector>

class qvRenderer;
class qvStructure;

/// One level of a pick path: a structure, the element position in it and the pick identifier in
/// force there. Inner levels hold the position of a structure call, the last level that of the
/// picked primitive with the details that the driver reported for it.
class gsPickPathElement {
public:
    QV_COUNT_INSTANCES(gsPickPathElement);

    gsPickPathElement() = default;

    /// Not held: the path is only as good as the structures it names.
    qvStructure* structure() const { return the_structure; }
    int pick_id() const { return the_pick_id; }
    /// From 0, within `structure()`.
    int pos() const { return the_position; }
    const gsPickDetLineClip& line_clip_details() const { return the_line_clip; }
    const gsPickDetZRange& z_range_details() const { return the_z_range; }
    /// The indices of the hit parts of the primitive, where the driver tells them.
    const intcoPageArr& sub_items() const { return the_sub_items; }
    int got_z_npc_values() const { return !the_z_range.invalid(); }
    /// NPC z, from -1 at the back to 0 at the front: the nearer is the larger.
    double z_npc_nearest() const { return the_z_range.get_near(); }
    double z_npc_furthest() const { return the_z_range.get_far(); }

private:
    friend class qvPickPath;

    /// Sets a level without details; the sub items stay as they are.
    void update(qvStructure* structure, int pick_id, int position);
    void update(qvStructure* structure, int pick_id, int position,
                const gsPickDetLineClip& line_clip, const gsPickDetZRange& z_range,
                const intcoPageArr& sub_items);

    qvStructure* the_structure = nullptr;
    int the_pick_id = -1;
    int the_position = -1;
    gsPickDetLineClip the_line_clip;
    gsPickDetZRange the_z_range;
    intcoPageArr the_sub_items;
};

/// The chain of structure calls from a root structure, level 0, down to a picked primitive, the
/// last level. Picks return new paths with a count of 0, which belong to the caller.
class qvPickPath : public qvBase {
public:
    UT_DECLARE_TYPE(qvPickPath, qvBase);
    QV_COUNT_INSTANCES(qvPickPath);

    qvPickPath() { the_elements.reserve(3); }
    /// With room for one more level, so that appending one does not grow it.
    qvPickPath(const qvPickPath& other);
    qvPickPath& operator=(const qvPickPath&) = delete;
    ~qvPickPath() override = default;

    /// Level i, from 0 to `num_elements() - 1`, unchecked.
    const gsPickPathElement& element(int i) const { return the_elements[i]; }
    int num_elements() const { return static_cast<int>(the_elements.size()); }

    void print(std::ostream& out) const;

private:
    friend class qvRenderer;

    void add_element(qvStructure* structure, int pick_id, int position);
    void add_element(qvStructure* structure, int pick_id, int position,
                     const gsPickDetLineClip& line_clip, const gsPickDetZRange& z_range,
                     const intcoPageArr& sub_items);
    /// Drops the last level.
    void remove_last() { the_elements.pop_back(); }
    void clear() { the_elements.clear(); }

    std::vector<gsPickPathElement> the_elements;
};

std::ostream& operator<<(std::ostream& out, const qvPickPath& path);

/// The paths of a pick, each held once by the list.
class qvPickPathList : public qvBaseList {
public:
    UT_DECLARE_TYPE(qvPickPathList, qvBase);
    QV_COUNT_INSTANCES(qvPickPathList);

    qvPickPathList() : qvBaseList(1) {}

    /// Inserts after the cursor, or replaces the path under it, as the base list does.
    void add(qvPickPath* path) { qvBaseList::add(path); }
    /// The path under the cursor, or null.
    qvPickPath* read() const { return static_cast<qvPickPath*>(qvBaseList::read()); }

    /// Orders the paths by the nearest z of their last levels, nearest first, keeping the order of
    /// equal ones, and returns 1; an empty list also returns 1. When a last level has no depths, or
    /// a path has no levels, it returns 0 and leaves the list as it is. The comparison is that of
    /// `gsIndexDouble`: of magnitudes unless signed comparison is on, which puts the nearest first
    /// since z <= 0. Null entries, which name no path, go after the paths.
    int sort_by_z_nearest();

    /// Prints every path with its place in the list; a null entry is left out.
    void print(std::ostream& out) const;
};

std::ostream& operator<<(std::ostream& out, const qvPickPathList& list);

/// Walks a list of paths without touching its cursor: `for (qvPickPathListIterator it(list, 0);
/// ++it;)`, with `it()` the path.
class qvPickPathListIterator : public qvBaseListIterator {
public:
    qvPickPathListIterator(const qvPickPathList& list, int from_cursor)
        : qvBaseListIterator(list, from_cursor) {}

    qvPickPath* operator()() const {
        return static_cast<qvPickPath*>(qvBaseListIterator::operator()());
    }
};
