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
    /// `qvA_NOT_KNOWN` reports error 1110 and gives the default size.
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
