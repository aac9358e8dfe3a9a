#pragma once

#include <qvs/platform/curve/cs_polyline.h>

#include <memory>
#include <vector>

class qvLine;
class qvMultiline;
class qvPolyline3P;

/// The hatch segments of one glyph. Segment i runs from point 2i to point 2i + 1.
class qvHatchLines {
public:
    explicit qvHatchLines(int count);
    qvHatchLines(const qvHatchLines&) = delete;
    qvHatchLines& operator=(const qvHatchLines&) = delete;
    ~qvHatchLines();

    void set_line(int index, const giPoint3& from, const giPoint3& to);
    /// The end points of all the segments.
    const csPolyline3& hatches() const { return the_points; }
    int num_hatch_lines() const { return the_count; }
    /// Segment `index` as a line element, which stays owned by the hatch lines until the next call.
    /// Null while the library is closed, since line elements need its heap.
    qvLine* line(int index);

private:
    csPolyline3 the_points;
    int the_count;
    qvLine* the_line = nullptr;
};

/// Fills a glyph's outline with parallel hatch lines of slope 1.
///
/// The scan lines are the lines y - x = constant, 1 / (n / 2) apart; a glyph's closed polylines
/// cross each in pairs, and each pair bounds one hatch segment. Points are in the glyph's units,
/// where the cap height of an outline font is 1: the lines cover y - x from -(ceil(width) + 1) to
/// ceil(width) + 1, which holds every glyph between x = 0 and x = ceil(width) from y = -1 to y = 1.
class qvHatch2d {
public:
    /// Lines 2 / `n` apart in y - x, so that n / 2 of them cross an upright stroke of the glyph's
    /// height; `width` is the font's widest glyph.
    qvHatch2d(int n, double width);

    int num_scan_lines() const { return static_cast<int>(the_crossings.size()); }

    /// New hatch lines that the caller owns, or null when no scan line is crossed in pairs.
    /// Crossings that fall outside the band of scan lines are left out.
    std::unique_ptr<qvHatchLines> create_hatches(const qvMultiline* outline);

private:
    double scan_coordinate(const giPoint3& point) const;
    void add_crossings(const qvPolyline3P& polyline);
    void add_crossing(int scan_line, const giPoint3& point);

    int the_n;
    int the_half;
    int the_width;
    std::vector<std::vector<giPoint3>> the_crossings;
};
