/*
 * Holds polylines, boxes and float point arrays as drawable primitives, with their bounds and
 * printed forms. The float primitives view a shared array from a start index on, and their count,
 * bounds and printing all go through num_points() and point().
 */
#include <qvs/element/polyline_primitives.h>

#include <qvs/platform/geometry/xform.h>

#include <algorithm>
#include <memory>
#include <utility>

qvPolyline::qvPolyline(int capacity, int step)
    : the_polyline(std::make_unique<csPolyline3>(capacity, step)) {}

// Copies the polyline, so later edits of the argument do not reach this element.
qvPolyline::qvPolyline(utCopy, const csPolyline3& polyline)
    : the_polyline(std::make_unique<csPolyline3>(polyline)) {}

void qvPolyline::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvPolyline", *this, " { ");
    frame.label("  the polyline ");
    out << *the_polyline;
    frame.field("  purge ", purge());
}

giBox3 qvBox2::bounding_box() const {
    if (empty())
        return {};
    // The flat box gets a depth of 1e-5 centred on z = 0, so its extent in z is not zero.
    return {min.x, min.y, -5e-6, max.x, max.y, 5e-6};
}

void qvBox2::print(std::ostream& out) const {
    qvPrintFrame(out, "qvBox2", *this, " { ").line(static_cast<const giBox2&>(*this));
}

void qvBox3::print(std::ostream& out) const {
    qvPrintFrame(out, "qvBox3", *this, " { ").line(static_cast<const giBox3&>(*this));
}

// A negative start index becomes 0.
qvFloatPolyPrim3::qvFloatPolyPrim3(giFloatArray3coPageArrcoPrf points, int start_index)
    : the_points(std::move(points)), the_start_index(std::max(start_index, 0)) {}

int qvFloatPolyPrim3::num_points() const {
    // With 10 points and a start index of 4 this gives 6; with a start index of 12 it gives 0, not
    // -2.
    return the_points ? std::max(the_points->size() - the_start_index, 0) : 0;
}

// `index` counts from the start index: with a start of 4, point(1) reads entry 5. The caller must
// keep it from 0 to below num_points(), which also ensures that there is an array.
giPoint3 qvFloatPolyPrim3::point(int index) const {
    const giFloatArray3& point = (*the_points)[the_start_index + index];
    return {point[0], point[1], point[2]};
}

giBox3 qvFloatPolyPrim3::bounding_box() const {
    giBox3 box;
    for (int i = 0; i < num_points(); ++i)
        box.merge(point(i));
    return box;
}

giBox3 qvFloatPolyPrim3::bounding_box_with_xform(const giXform3& xform) const {
    giBox3 box;
    for (int i = 0; i < num_points(); ++i)
        box.merge(xform * point(i));
    return box;
}

void qvFloatPolyPrim3::print_points(std::ostream& out) const {
    qvPrintFrame frame(out, "qvFloatPolyPrim3", *this);
    frame.line("Num Points: ", num_points());
    if (qvSprint_verbose()) {
        for (int i = 0; i < num_points(); ++i)
            frame.line(i, ": ", point(i));
    }
}

void qvFloatPolyline3::print(std::ostream& out) const {
    // Named so that it lives until print_points has finished and the inner frame lies within it.
    const qvPrintFrame frame(out, "qvFloatPolyline3");
    print_points(out);
}

void qvFloatPolymark3::print(std::ostream& out) const {
    const qvPrintFrame frame(out, "qvFloatPolymark3");
    print_points(out);
}
