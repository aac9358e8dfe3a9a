#pragma once

#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/geometry/point.h>

#include <iosfwd>
#include <memory>
#include <span>
#include <vector>

class qvPrintFrame;

/// The polyline that software drawing made of a curve element, with the tolerance it was made for
/// and the lowest tolerance that drawing has asked for since, and what else it was made from: the
/// maximum of lines and a copy of the control points, which the application may have moved
/// through the curve it kept. A copy starts empty: the cache belongs to one element, which
/// deletes the polyline with itself.
class qvPolylineCache {
public:
    qvPolylineCache() = default;
    qvPolylineCache(const qvPolylineCache&) {}
    qvPolylineCache& operator=(const qvPolylineCache&) = delete;

    /// Null until a polyline is stored.
    const csPolyline3* polyline() const { return the_polyline.get(); }
    /// Takes the polyline, which may be null, and deletes the one held before.
    void polyline(csPolyline3* polyline) { the_polyline.reset(polyline); }
    /// In the curve's units; 0 at first.
    double tolerance() const { return the_tolerance; }
    void tolerance(double tolerance) { the_tolerance = tolerance; }
    double lowest_tolerance() const { return the_lowest_tolerance; }
    void lowest_tolerance(double tolerance) { the_lowest_tolerance = tolerance; }
    /// Whether the polyline was made with this maximum of lines (0 for none) from these points.
    bool matches(int max_lines, std::span<const giPoint3> points) const;
    /// Records what the polyline held now was made from.
    void made_from(int max_lines, std::span<const giPoint3> points);

    /// Writes "the_polyline " with its address (and the polyline itself when there is one),
    /// "the_tolerance " and "the_lowest_tolerance ", labelled only while printing is verbose.
    void print(std::ostream& out, qvPrintFrame& frame) const;

private:
    std::unique_ptr<csPolyline3> the_polyline;
    double the_tolerance = 0.0;
    double the_lowest_tolerance = 0.0;
    int the_max_lines = 0;
    std::vector<giPoint3> the_points;
};
