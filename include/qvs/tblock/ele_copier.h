#pragma once

#include <qvs/base/counted_pointer.h>

#include <vector>

/// Copies single entries from one feature array of a mesh to the end of another.
class gsEleCopier {
public:
    /// Returns the destination's new length.
    virtual int copy_element(int index) = 0;
    virtual ~gsEleCopier() = default;
};

using gsEleCopiers = std::vector<qvCountPtr<gsEleCopier>>;

/// A copier between two arrays of one kind, which stay the caller's. An entry that the source
/// lacks is copied as the default value.
template <class Array>
class gsEleCopierGetAdd : public gsEleCopier {
public:
    gsEleCopierGetAdd(const Array* from, Array* to) : the_from(from), the_to(to) {}

    int copy_element(int index) override {
        using Entry = std::remove_cvref_t<decltype((*the_from)[index])>;
        the_to->append(index < the_from->size() ? (*the_from)[index] : Entry());
        return the_to->size();
    }

private:
    const Array* the_from;
    Array* the_to;
};

template <class Array>
using gsEleCopierArray = gsEleCopierGetAdd<Array>;
