#pragma once

#include <qvs/base/bit_array.h>

/// Which points of a cloud are selected, by their index in the order in which the cloud's
/// accessor delivers them.
class gsPointSelection {
public:
    gsPointSelection() = default;
    gsPointSelection(const gsPointSelection&) = delete;
    gsPointSelection& operator=(const gsPointSelection&) = delete;
    virtual ~gsPointSelection() = default;

    /// Non-zero for a selected point.
    virtual int member(int index) const = 0;
};

/// The points whose bits are set. The bits are read when asked, not copied: the array must
/// outlive the selection.
class gsPointSelectionBitArray : public gsPointSelection {
public:
    explicit gsPointSelectionBitArray(const gsBitArray& bits) : the_bits(bits) {}

    int member(int index) const override { return the_bits.get(index); }

private:
    const gsBitArray& the_bits;
};
