#pragma once

#include <qvs/base/driver_enums.h>

#include <iosfwd>

/// A sheet of paper, in millimetres, with the margin kept clear on every side.
class gsPaperSize {
public:
    /// 1 by 1 mm with no border, of no known type.
    gsPaperSize() = default;
    /// A user size; negative figures count by their size.
    gsPaperSize(double x_size, double y_size, double border);
    /// A size from A0 to A5, landscape unless `portrait`. A border of 0 or more replaces the
    /// size's own. Error 1110 for `qvA_NOT_KNOWN`, which gives 1 by 1 mm with no border, as does
    /// a value outside the types, without an error.
    gsPaperSize(qvPaperType type, double border, int portrait);

    double x_size() const { return the_x_size; }
    double y_size() const { return the_y_size; }
    double border_width() const { return the_border; }
    int portrait() const { return the_portrait; }
    qvPaperType paper_type() const { return the_type; }

    void print(std::ostream& out) const;

private:
    double the_x_size = 1;
    double the_y_size = 1;
    double the_border = 0;
    int the_portrait = 0;
    qvPaperType the_type = qvA_NOT_KNOWN;
};

std::ostream& operator<<(std::ostream& out, const gsPaperSize& paper);

/// What a printer can reach of its paper, in millimetres.
class gsPrinterLimits {
public:
    gsPrinterLimits(double paper_width, double paper_height, double left_border, double top_border,
                    double printable_width, double printable_height)
        : the_paper_width(paper_width), the_paper_height(paper_height),
          the_left_border(left_border), the_top_border(top_border),
          the_printable_width(printable_width), the_printable_height(printable_height) {}

    double paper_width() const { return the_paper_width; }
    double paper_height() const { return the_paper_height; }
    double left_border() const { return the_left_border; }
    double top_border() const { return the_top_border; }
    double printable_width() const { return the_printable_width; }
    double printable_height() const { return the_printable_height; }

private:
    double the_paper_width;
    double the_paper_height;
    double the_left_border;
    double the_top_border;
    double the_printable_width;
    double the_printable_height;
};
