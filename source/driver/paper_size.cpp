/*
 * Holds a sheet's size and border, either given directly, with signs dropped, or looked up by
 * paper type and then adjusted.
 */
#include <qvs/driver/paper_size.h>

#include <qvs/base/error.h>
#include <qvs/platform/utility/stream_format.h>

#include <cmath>
#include <ostream>
#include <utility>

namespace {

/// Landscape width, height and border of A0 to A5.
constexpr double iso_sheets[][3] = {{1189, 841, 25}, {841, 594, 20}, {594, 420, 20},
                                    {420, 297, 15},  {297, 210, 15}, {210, 148, 10}};

} // namespace

gsPaperSize::gsPaperSize(double x_size, double y_size, double border)
    : the_x_size(std::fabs(x_size)), the_y_size(std::fabs(y_size)), the_border(std::fabs(border)) {}

gsPaperSize::gsPaperSize(qvPaperType type, double border, int portrait)
    : the_portrait(portrait), the_type(type) {
    if (type >= qvA0 && type <= qvA5) {
        // The type is the table index, so qvA0 to qvA5 must run from 0 in step with the rows.
        const auto [x, y, sheet_border] = iso_sheets[type];
        the_x_size = x;
        the_y_size = y;
        the_border = sheet_border;
    } else if (type == qvA_NOT_KNOWN) {
        qvSerr(qvERR_PAPER_SIZE_UNKNOWN);
    }
    // The table is landscape, so portrait swaps the sides: A4 goes from 297 by 210 to 210 by 297.
    if (portrait)
        std::swap(the_x_size, the_y_size);
    // A negative border keeps the sheet's own, 15 for A4, while 0 asks for none.
    if (border >= 0)
        the_border = border;
}

void gsPaperSize::print(std::ostream& out) const {
    const utScopedFormat format(out);
    out << "gsPaperSize {\n"
        << "  paper type is " << the_type << '\n'
        << "  portrait valus is " << the_portrait << '\n'
        << "  x size is " << the_x_size << '\n'
        << "  y size is " << the_y_size << '\n'
        << "  border is " << the_border << '\n'
        << "}\n";
}

std::ostream& operator<<(std::ostream& out, const gsPaperSize& paper) {
    paper.print(out);
    return out;
}
