/*
 * Fills, copies, compares and prints sets of lights, and keeps a table of such sets by index. A
 * set may have empty places, and copying, comparing and printing keep to place numbers rather than
 * closing the gaps. become hands over the same light pointers, while become_deep copies the lights
 * themselves.
 */
#include <qvs/shading/light_set.h>

#include <qvs/base/error.h>

qvLightSet::qvLightSet(qvLightSetDefault) {
    constexpr gsColour dim(0.2, 0.2, 0.2), bright(0.7, 0.7, 0.7), full(1.0, 1.0, 1.0);
    add(new qvAmbientLight(dim));
    add(new qvObserverLight(full, {0, 0, -1}));
    add(new qvObserverLight(bright, {-0.7, -0.7, -0.14}));
    add(new qvObserverLight(bright, {0.7, -0.7, -0.14}));
    add(new qvDirectionalLight(full, {-0.577, 0.577, -0.577}));
    add(new qvDirectionalLight(full, {-0.707, 0, -0.707}));
    add(new qvDirectionalLight(full, {0.577, -0.577, 0.577}));
    add(new qvDirectionalLight(full, {-0.577, -0.577, 0.577}));
}

qvLightSet& qvLightSet::become(utCopy, const qvLightSet& other) {
    for (int i = 0; i < other.nelements(); ++i)
        set(i, other[i]);
    return *this;
}

qvLightSet& qvLightSet::become_deep(utCopy, const qvLightSet& other) {
    // Without this test, clear would empty the source before it could be copied.
    if (this == &other)
        return *this;
    clear();
    for (int i = 0; i < other.nelements(); ++i)
        add(other[i] ? other[i]->copy() : nullptr);
    return *this;
}

int qvLightSet::equal(const qvLightSet& other) const {
    if (nelements() != other.nelements())
        return 0;
    for (int i = 0; i < nelements(); ++i) {
        const qvLight *mine = (*this)[i], *theirs = other[i];
        // Two lights are compared by value; if either is null, the places match only when both
        // are.
        if (mine && theirs ? !mine->equal(*theirs) : mine != theirs)
            return 0;
    }
    return 1;
}

void qvLightSet::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvLightSet");
    for (int i = 0; i < nelements(); ++i) {
        if (const qvLight* light = (*this)[i]) {
            frame.line("light ", i, " is");
            light->print(out);
        }
    }
}

int qvLightSetTable::add(qvLightSet* set) {
    the_sets.emplace_back(set);
    return nelements() - 1;
}

void qvLightSetTable::set(int index, qvLightSet* set) {
    // Growing comes first so that the new place exists before has is asked about it.
    if (index >= nelements())
        the_sets.resize(static_cast<std::size_t>(index) + 1);
    if (has(index))
        the_sets[index] = set;
}

// Later sets move down one place: removing 1 from a table of four turns index 2 into 1, so indexes
// kept from add can go stale.
void qvLightSetTable::remove(int index) {
    if (has(index))
        the_sets.erase(the_sets.begin() + index);
    else
        qvSerr(qvERR_TABLE_NO_SUCH_ENTRY);
}
