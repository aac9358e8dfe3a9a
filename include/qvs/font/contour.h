#pragma once

#include <qvs/base/instance_counter.h>
#include <qvs/platform/curve/cs_bez_curve.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/utility/copy.h>

#include <iosfwd>
#include <memory>
#include <vector>

/// What a segment of a glyph's outline is.
enum qvContourType : int {
    qvCT_LINE,    ///< A polyline.
    qvCT_QSPLINE, ///< A quadratic Bezier curve: three control points.
    qvCT_BEZIER,  ///< Any other Bezier curve; in practice a cubic.
};
std::ostream& operator<<(std::ostream& out, qvContourType type);

/// A polyline of a glyph's polygonised outline.
class qvPolyline3P : public csPolyline3 {
public:
    qvPolyline3P() = default;
    /// Empty, with room for `size` points.
    qvPolyline3P(int size, int step) : csPolyline3(size, step) {}
    qvPolyline3P(int count, const giPoint3* points) : csPolyline3(count, points) {}
    qvPolyline3P(utCopy, const csPolyline3& other) : csPolyline3(other) {}
};

/// The polylines of a glyph, one for each contour, or the strokes of a stroke glyph.
class qvMultiline {
public:
    QV_COUNT_INSTANCES(qvMultiline);

    /// Empty, with room for `size` polylines. It grows as needed, whatever the step.
    qvMultiline(int size, int step);

    int size() const { return static_cast<int>(the_polylines.size()); }
    qvPolyline3P& operator[](int index) { return the_polylines[index]; }
    const qvPolyline3P& operator[](int index) const { return the_polylines[index]; }
    /// Appends an empty polyline and returns it.
    qvPolyline3P& add() { return the_polylines.emplace_back(); }
    /// The points of all the polylines.
    int num_points() const;

    void print(std::ostream& out) const;

private:
    std::vector<qvPolyline3P> the_polylines;
};

std::ostream& operator<<(std::ostream& out, const qvMultiline& multiline);

/// One segment of a contour: a polyline or a Bezier curve of its own.
class qvContourSegment {
public:
    /// Copies the curve. Three control points make a quadratic, any other number a Bezier.
    explicit qvContourSegment(const csBezCurve3* curve);
    /// Copies the polyline.
    explicit qvContourSegment(const csPolyline3* polyline);
    qvContourSegment(utCopy, const qvContourSegment& other);

    qvContourType type() const { return the_type; }
    /// The polyline of a line segment, otherwise null.
    const csPolyline3* polyline() const;
    /// The curve of a curve segment, otherwise null.
    const csBezCurve3* bezier() const;

    void add_offset(double dx, double dy);

private:
    qvContourType the_type;
    std::unique_ptr<csPolyline3> the_polyline;
    std::unique_ptr<csBezCurve3> the_bezier;
};

/// One closed loop of a glyph's outline, as segments each of which starts where the one before it
/// ended. The last one ends at the start of the first.
class qvContour {
public:
    qvContour() = default;
    qvContour(utCopy, const qvContour& other) { become(utCOPY, other); }
    qvContour(qvContour&&) = default;
    qvContour& operator=(qvContour&&) = default;

    /// Replaces the segments by copies of the other's.
    qvContour& become(utCopy, const qvContour& other);

    /// Appends a segment made from a copy; the caller keeps its curve.
    void add_segment(const csBezCurve3* curve);
    void add_segment(const csPolyline3* polyline);

    int num_segments() const { return static_cast<int>(the_segments.size()); }
    /// Positions count from 0.
    const qvContourSegment& contour_segment(int index) const { return the_segments[index]; }

    /// Moves every point and control point in x and y.
    void add_offset(double dx, double dy);

    /// Appends the polygonised contour to `out`. Cubic segments keep within the tolerance and, for
    /// a positive limit, to at most `point_limit` spans; quadratics to at most that many points.
    /// The tolerance is taken by its size.
    void create_outline(double tolerance, int point_limit, qvPolyline3P& out) const;

    /// A quadratic segment as a polyline, or null when it would need more points than can be held.
    static std::unique_ptr<csPolyline3> create_qspline_line(const csBezCurve3& curve,
                                                            double tolerance, int point_limit);

private:
    std::vector<qvContourSegment> the_segments;
};
