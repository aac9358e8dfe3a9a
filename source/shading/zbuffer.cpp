/*
 * Keeps a depth value per pixel and clears lazily. A full clear only marks rows as stale; row()
 * fills a stale row with the clear value when it is first touched, and reads do this too, so even
 * const methods may write cells. Coordinates outside the buffer are cut off: writes there do
 * nothing and reads give the clear value.
 */
#include <qvs/shading/zbuffer.h>

#include <qvs/base/print.h>
#include <qvs/platform/geometry/box.h>
#include <qvs/platform/utility/saturate.h>

#include <algorithm>
#include <cstddef>

gsZbuffer::gsZbuffer(int xsize, int ysize) {
    resize(xsize, ysize);
}

void gsZbuffer::resize(int xsize, int ysize) {
    xsize = std::max(xsize, 0);
    ysize = std::max(ysize, 0);
    // Storage grows but is not given back: going from 100 by 100 to 50 by 50 keeps the cells and a
    // row stride of 100. Negative sizes were raised to 0 above, since the cast would make them
    // huge.
    if (the_cells.empty() || xsize > the_real_xsize || ysize > the_real_ysize) {
        // Allocated before anything changes, so that a buffer too big to make leaves the old one.
        std::vector<qvLong> cells(static_cast<std::size_t>(xsize) *
                                  static_cast<std::size_t>(ysize));
        std::vector<char> row_valid(static_cast<std::size_t>(ysize), 0);
        the_cells.swap(cells);
        the_row_valid.swap(row_valid);
        the_real_xsize = xsize;
        the_real_ysize = ysize;
    }
    the_xsize = xsize;
    the_ysize = ysize;
}

void gsZbuffer::clear() {
    std::fill_n(the_row_valid.begin(), the_ysize, 0);
}

void gsZbuffer::clear(const giBox2& box) {
    const int y0 = std::max(ut_saturate(box.min.y), 0);
    const int y1 = std::min(ut_saturate(box.max.y), the_ysize - 1);
    // A box that spans the full width needs only its rows marked, without touching a cell.
    if (box.min.x == 0.0 && box.max.x >= the_xsize - 1) {
        for (int y = y0; y <= y1; ++y)
            the_row_valid[y] = 0;
        return;
    }
    int x0 = ut_saturate(box.min.x);
    int x1 = ut_saturate(box.max.x);
    cut_to_width(x0, x1);
    for (int y = y0; y <= y1; ++y) {
        // A stale row already reads as the clear value, so it is skipped.
        if (cleared(y))
            std::fill(row(y) + x0, row(y) + x1 + 1, the_clear_value);
    }
}

qvLong gsZbuffer::read(int x, int y) const {
    return inside(x, y) ? row(y)[x] : the_clear_value;
}

// For x0 -2 and x1 4 on a width of 3, count is 7 and before is 2: two clear values, cells 0 to 2,
// then two more clear values.
void gsZbuffer::read_row(int x0, int x1, int y, qvLong* out) const {
    if (x1 < x0)
        return;
    const std::ptrdiff_t count = std::ptrdiff_t(x1) - x0 + 1;
    int first = x0, last = x1;
    cut_to_width(first, last);
    if (y < 0 || y >= the_ysize || last < first)
        return void(std::fill_n(out, count, the_clear_value));
    // One block copy of the part inside; what lies beside it reads as the clear value.
    const std::ptrdiff_t before = std::ptrdiff_t(first) - x0;
    std::fill_n(out, before, the_clear_value);
    const qvLong* cells = row(y);
    std::copy(cells + first, cells + last + 1, out + before);
    std::fill(out + before + (last - first + 1), out + count, the_clear_value);
}

int gsZbuffer::write(int x, int y, qvLong value) {
    if (!inside(x, y))
        return 0;
    // Must be read before row(), which makes the row valid. In a valid row a smaller or equal
    // value wins, so of two equal depths the later one is kept.
    const bool was_stale = !cleared(y);
    qvLong& cell = row(y)[x];
    if (!was_stale && value > cell)
        return 0;
    cell = value;
    return 1;
}

void gsZbuffer::write_only(int x, int y, qvLong value) {
    if (inside(x, y))
        row(y)[x] = value;
}

// Replaces cells without a depth test. With x0 -2 and x1 3 on a width of 3, the span becomes 0 to
// 2 and takes in[2] to in[4].
void gsZbuffer::write_row(int x0, int x1, int y, const qvLong* in) {
    if (y < 0 || y >= the_ysize)
        return;
    const int first = x0;
    cut_to_width(x0, x1);
    std::copy(in + (x0 - first), in + (x1 - first) + 1, row(y) + x0);
}

// Rows already filled keep their old values; stale rows take the new one when next touched.
void gsZbuffer::set_max_value(qvLong value) {
    the_clear_value = value;
}

void gsZbuffer::print(std::ostream& out, int /*depth*/) const {
    qvPrintFrame(out, "gsZbuffer")
        .line("  xsize is ", the_xsize)
        .line("  ysize is ", the_ysize)
        .line("  real xsize is ", the_real_xsize)
        .line("  real ysize is ", the_real_ysize)
        .line("  min_value is ", min_value())
        .line("  max_value is ", the_clear_value);
}

void gsZbuffer::clear_row(int y) const {
    qvLong* cells = the_cells.data() + static_cast<std::size_t>(y) * the_real_xsize;
    std::fill_n(cells, the_xsize, the_clear_value);
    the_row_valid[y] = 1;
}

qvLong* gsZbuffer::row(int y) const {
    if (!cleared(y))
        clear_row(y);
    return the_cells.data() + static_cast<std::size_t>(y) * the_real_xsize;
}

// An empty result always comes out as x1 equal to x0 - 1, so callers that copy up to x1 + 1 handle
// zero cells.
void gsZbuffer::cut_to_width(int& x0, int& x1) const {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, the_xsize - 1);
    if (x1 < x0)
        x1 = x0 - 1;
}
