/*
 * Records the levels of a pick path, prints paths and lists of paths, and sorts a list by the
 * depth of its paths. Each level is appended empty and then filled by update, with or without a
 * line clip, depth range and sub-items. The last level of a path decides its place in the sort, so
 * a path can be sorted only if that level has depth values.
 */
#include <qvs/render/pick_path.h>

#include <qvs/base/handle.h>
#include <qvs/base/index_double.h>

#include <algorithm>
#include <ostream>

void gsPickPathElement::update(qvStructure* structure, int pick_id, int position) {
    the_structure = structure;
    the_pick_id = pick_id;
    the_position = position;
    the_line_clip.set_invalid();
    the_z_range.set_invalid();
}

void gsPickPathElement::update(qvStructure* structure, int pick_id, int position,
                               const gsPickDetLineClip& line_clip, const gsPickDetZRange& z_range,
                               const intcoPageArr& sub_items) {
    // The short form comes first because it invalidates the clip and the range, which the next two
    // assignments then set.
    update(structure, pick_id, position);
    the_line_clip = line_clip;
    the_z_range = z_range;
    the_sub_items = sub_items;
}

qvPickPath::qvPickPath(const qvPickPath& other) : qvBase(other) {
    // Room for one level more than is copied, so that adding a level to the copy needs no second
    // allocation.
    the_elements.reserve(other.the_elements.size() + 1);
    the_elements = other.the_elements;
}

void qvPickPath::add_element(qvStructure* structure, int pick_id, int position) {
    the_elements.emplace_back().update(structure, pick_id, position);
}

void qvPickPath::add_element(qvStructure* structure, int pick_id, int position,
                             const gsPickDetLineClip& line_clip, const gsPickDetZRange& z_range,
                             const intcoPageArr& sub_items) {
    the_elements.emplace_back().update(structure, pick_id, position, line_clip, z_range, sub_items);
}

void qvPickPath::print(std::ostream& out) const {
    out << "qvPickPath {\n";
    out << "  nelements = " << num_elements() << '\n';
    for (int i = 0; i < num_elements(); ++i) {
        const gsPickPathElement& level = element(i);
        out << "  Pick Path Element " << i << ":\n";
        out << "    Structure: " << static_cast<const void*>(level.structure()) << '\n';
        out << "    Pick ID :  " << level.pick_id() << '\n';
        out << "    Position:  " << level.pos() << '\n';
        if (level.got_z_npc_values()) {
            out << "    near: " << level.z_npc_nearest() << '\n';
            out << "    far : " << level.z_npc_furthest() << '\n';
        } else {
            out << "    no near and far depth range values\n";
        }
    }
    out << "}\n";
}

std::ostream& operator<<(std::ostream& out, const qvPickPath& path) {
    path.print(out);
    return out;
}

// Returns 1 once the list is sorted, or 0 if some path has no depth at its last level. The keys
// are collected before the list is touched, so a result of 0 leaves its order as it was.
int qvPickPathList::sort_by_z_nearest() {
    const int n = nelements();
    std::vector<gsIndexDouble> keys;
    keys.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto* path = static_cast<const qvPickPath*>(element(i));
        if (!path)
            continue;
        // A path without levels has no depths either.
        const int levels = path->num_elements();
        if (levels == 0 || !path->element(levels - 1).got_z_npc_values())
            return 0;
        // The key carries the position in the unsorted list, which stays valid until the paths are
        // removed below.
        keys.emplace_back(i, path->element(levels - 1).z_npc_nearest());
    }
    // Stable, so paths of equal depth keep their order in the list.
    std::ranges::stable_sort(
        keys, [](const gsIndexDouble& a, const gsIndexDouble& b) { return a.compare(b) < 0; });
    // Held throughout, so that taking the paths out releases none of them. Null entries name no
    // path, and go after the paths.
    std::vector<qvHandle<qvBase>> sorted;
    sorted.reserve(static_cast<std::size_t>(n));
    for (const gsIndexDouble& key : keys)
        sorted.emplace_back(element(key.index()));
    // Fills up with null handles for the skipped entries: of 3 entries with 1 null there are 2
    // keys, and the third handle is null.
    sorted.resize(static_cast<std::size_t>(n));
    // An empty list would otherwise ask for the range 0 to -1.
    if (n > 0)
        remove_range(0, n - 1);
    for (const qvHandle<qvBase>& path : sorted)
        qvBaseList::add(path.get());
    return 1;
}

void qvPickPathList::print(std::ostream& out) const {
    out << "qvPickPathList {\n";
    out << "   nelements = " << nelements() << '\n';
    int index = 0;
    for (qvPickPathListIterator it(*this, 0); ++it; ++index) {
        // A null entry names no path; the others keep their places' numbers.
        if (!it())
            continue;
        out << "\n   Pick Path List Element " << index << ":\n";
        it()->print(out);
    }
    out << "}\n";
}

std::ostream& operator<<(std::ostream& out, const qvPickPathList& list) {
    list.print(out);
    return out;
}
