#pragma once

#include <qvs/base/driver_enums.h>

#include <iosfwd>

/// A sheet of paper to plot on, in millimetres, with a border on every side that is left blank.
class gsPaperSize {
public:
    /// A user size of 1 by 1 with no border.
    gsPaperSize() = default;
    /// A user size; negative figures count by their size.
    gsPaperSize(double x_size, double y_size, double border);
    /// An ISO sheet, landscape unless `portrait`. A negative border keeps the sheet's own.
    /// `qvA_NOT_KNOWN` reports error 1110 and gives the default size; a value outside the types
    /// gives it too, without an error.
    gsPaperSize(qvPaperType type, double border, int portrait);

    double x_size() const { return the_x_size; }
    double y_size() const { return the_y_size; }
    double border_width() const { return the_border; }
    int portrait() const { return the_portrait; }
    qvPaperType paper_type() const { return the_type; }

    void print(std::ostream& out) const;

private:
    double the_x_size = 1.0;
    double the_y_size = 1.0;
    double the_border = 0.0;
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
