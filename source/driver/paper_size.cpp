#include <qvs/driver/paper_size.h>

#include <qvs/base/error.h>
#include <qvs/base/print.h>

#include <cmath>
#include <utility>

namespace {

struct Sheet {
    double x, y, border;
};

/// Landscape sizes from A0 to A5.
constexpr Sheet sheets[] = {
    {1189, 841, 25}, {841, 594, 20}, {594, 420, 20}, {420, 297, 15}, {297, 210, 15}, {210, 148, 10},
};

} // namespace

gsPaperSize::gsPaperSize(double x_size, double y_size, double border)
    : the_x_size(std::abs(x_size)), the_y_size(std::abs(y_size)), the_border(std::abs(border)) {}

gsPaperSize::gsPaperSize(qvPaperType type, double border, int portrait)
    : the_portrait(portrait), the_type(type) {
    if (type >= qvA0 && type <= qvA5) {
        const Sheet& sheet = sheets[type];
        the_x_size = sheet.x;
        the_y_size = sheet.y;
        the_border = sheet.border;
    } else if (type == qvA_NOT_KNOWN) {
        qvSerr(qvERR_PAPER_SIZE_UNKNOWN);
    }
    if (portrait)
        std::swap(the_x_size, the_y_size);
    if (border >= 0)
        the_border = border;
}

void gsPaperSize::print(std::ostream& out) const {
    qvPrintFrame(out, "gsPaperSize")
        .line("  paper type is ", the_type)
        .line("  portrait valus is ", the_portrait)
        .line("  x size is ", the_x_size)
        .line("  y size is ", the_y_size)
        .line("  border is ", the_border);
}

std::ostream& operator<<(std::ostream& out, const gsPaperSize& paper) {
    paper.print(out);
    return out;
}
