#pragma once

#include <qvs/base/base.h>
#include <qvs/base/long.h>

#include <cstddef>
#include <iosfwd>
#include <vector>

class giBox2;

/// A grid of 32-bit values whose rows are cleared lazily: clearing the whole width only marks rows
/// stale, and a stale row is filled with the clear value when it is next touched.
///
/// Serves as a depth buffer, where smaller is nearer and the clear value is the farthest depth, and
/// as a frame buffer of pixel words, where the clear value is the background. Cells are addressed
/// by column x and row y from 0; writes and clears outside the logical size are cut to it, and
/// cells outside read as the clear value.
class gsZbuffer : public qvBase {
public:
    gsZbuffer(int xsize, int ysize);

    /// Keeps storage, rows and contents when the new size fits what is allocated; otherwise
    /// allocates exactly that size with every row stale.
    void resize(int xsize, int ysize);

    /// Marks every row stale.
    void clear();
    /// Clears the cells from (xmin, ymin) to (xmax, ymax), truncated, both ends included. A box
    /// that starts at column 0 and spans the width only marks its rows stale.
    void clear(const giBox2& box);

    qvLong read(int x, int y) const;
    /// Columns x0 to x1 of row y, both included.
    void read_row(int x0, int x1, int y, qvLong* out) const;
    /// Stores the value unless the cell holds a smaller one (nearer, as depths go); 1 when stored.
    int write(int x, int y, qvLong value);
    /// Stores the value whatever the cell holds.
    void write_only(int x, int y, qvLong value);
    /// Stores columns x0 to x1 of row y, both included, with no test.
    void write_row(int x0, int x1, int y, const qvLong* in);

    /// The clear value. Rows that are valid keep their contents; stale rows read as the new value.
    void set_max_value(qvLong value);
    qvLong max_value() const { return the_clear_value; }
    /// The cells of row y, columns 0 to xsize - 1, made valid first; y must lie inside. They stay
    /// put until the next resize.
    [[gnu::always_inline]] qvLong* valid_row(int y) {
        if (!the_row_valid[y])
            clear_row(y);
        return the_cells.data() + static_cast<std::ptrdiff_t>(y) * the_real_xsize;
    }
    static constexpr qvLong min_value() { return INT32_MIN; }
    int xsize() const { return the_xsize; }
    int ysize() const { return the_ysize; }
    static constexpr int num_bit_planes() { return 32; }

    void print(std::ostream& out, int depth) const;

protected:
    /// Fills row y with the clear value and marks it valid.
    void clear_row(int y) const;
    /// Whether row y holds its own values.
    int cleared(int y) const { return the_row_valid[y]; }

private:
    bool inside(int x, int y) const { return x >= 0 && x < the_xsize && y >= 0 && y < the_ysize; }
    /// Row y, made valid first.
    qvLong* row(int y) const;
    /// The part of columns x0 to x1 that lies inside, as an empty range when none does.
    void cut_to_width(int& x0, int& x1) const;

    int the_xsize = 0;
    int the_ysize = 0;
    int the_real_xsize = 0;
    int the_real_ysize = 0;
    qvLong the_clear_value = INT32_MAX;
    /// Every row at the stride of the allocated width, one after another.
    mutable std::vector<qvLong> the_cells;
    mutable std::vector<char> the_row_valid;
};

/// Where a driver keeps its depths and its pixels, for the software shader to test and write
/// spans in place; null where the shader must go through the driver's row operations.
struct gsShaderRows {
    gsZbuffer* depths = nullptr;
    gsZbuffer* pixels = nullptr;
};
