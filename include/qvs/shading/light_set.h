#pragma once

#include <qvs/base/handle.h>
#include <qvs/base/table.h>
#include <qvs/shading/light.h>

#include <vector>

/// The lights of a scene, by number. An entry may be empty, and sets may share a light.
class qvLightSet : public qvTable {
public:
    QV_COUNT_INSTANCES(qvLightSet);

    qvLightSet() = default;
    /// Eight lights: a dim ambient one, three observer lights and four directional ones.
    explicit qvLightSet(qvLightSetDefault);
    qvLightSet(utCopy, const qvLightSet& other) { become(utCOPY, other); }

    /// Shares the other's lights. Entries beyond its last one stay as they are.
    qvLightSet& become(utCopy, const qvLightSet& other);
    /// Holds copies of the other's lights and nothing else.
    qvLightSet& become_deep(utCopy, const qvLightSet& other);

    /// Null for an empty entry and for a number outside the set.
    qvLight* operator[](int number) const { return static_cast<qvLight*>(element(number)); }
    /// Appends the light and returns its number.
    int add(qvLight* light) { return qvTable::add(light); }
    void set(int number, qvLight* light) { qvTable::set(number, light); }
    /// Stores a copy.
    void set(int number, const qvLight& light) { set(number, light.copy()); }

    int equal(const qvLightSet& other) const;
    void print(std::ostream& out) const;
};

/// A renderer's light sets, of which a `qvLightSetIndex` selects one. An entry may be empty.
class qvLightSetTable : public qvBase {
public:
    QV_COUNT_INSTANCES(qvLightSetTable);

    int nelements() const { return static_cast<int>(the_sets.size()); }
    /// Null for an empty entry and for an index outside the table.
    qvLightSet* operator[](int index) const { return has(index) ? the_sets[index].get() : nullptr; }

    /// Appends the set and returns its index.
    int add(qvLightSet* set);
    /// Replaces an entry, first adding empty ones up to it. A negative index is ignored.
    void set(int index, qvLightSet* set);
    /// Takes an entry out; the later ones move down. Error 460 when there is none.
    void remove(int index);

private:
    bool has(int index) const { return index >= 0 && index < nelements(); }

    std::vector<qvHandle<qvLightSet>> the_sets;
};
