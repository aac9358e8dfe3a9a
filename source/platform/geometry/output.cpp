/*
 * Writes the geometry types to streams as text. Vectors, four-coordinate points, matrix rows and
 * colours go to write_tuple, which gives the form (a, b, c). Smaller points reach it through their
 * vectors, while boxes, planes and workplanes stream their points and vectors with the operators
 * here. Unset values and empty boxes come out as words instead of numbers.
 */
#include <qvs/platform/geometry/colour.h>
#include <qvs/platform/geometry/plane.h>
#include <qvs/platform/geometry/xform.h>
#include <qvs/platform/utility/stream_format.h>

#include <initializer_list>
#include <ostream>

namespace {

// The first separator is the opening parenthesis and later ones are commas, so the values 1 and 2
// take the form (1, 2) with no special case for the first.
std::ostream& write_tuple(std::ostream& out, std::initializer_list<double> values) {
    const utScopedFormat format(out);
    const char* separator = "(";
    for (const double value : values) {
        out << separator << value + 0.0; // never "-0"
        separator = ", ";
    }
    return out << ')';
}

// The caller has already read the coordinates when invalid() is asked; the answer only decides
// whether they are printed.
template <class Value>
std::ostream& write_value(std::ostream& out, const Value& value,
                          std::initializer_list<double> coordinates) {
    return value.invalid() ? out << "(unset)" : write_tuple(out, coordinates);
}

// A box from the origin to 2, 1 takes the form (0, 0)-(2, 1).
template <class Box>
std::ostream& write_box(std::ostream& out, const Box& box) {
    return box.empty() ? out << "(empty)" : out << box.min << '-' << box.max;
}

} // namespace

std::ostream& operator<<(std::ostream& out, const giAngle& angle) {
    const utScopedFormat format(out);
    return out << angle.degrees() << " degrees";
}

std::ostream& operator<<(std::ostream& out, const giVector2& v) {
    return write_value(out, v, {v.x, v.y});
}

std::ostream& operator<<(std::ostream& out, const giVector3& v) {
    return write_value(out, v, {v.x, v.y, v.z});
}

std::ostream& operator<<(std::ostream& out, const giVector4& v) {
    return write_value(out, v, {v.x, v.y, v.z, v.w});
}

std::ostream& operator<<(std::ostream& out, const giPoint2& p) {
    return out << p.vector();
}

std::ostream& operator<<(std::ostream& out, const giPoint3& p) {
    return out << p.vector();
}

std::ostream& operator<<(std::ostream& out, const giPoint4& p) {
    return write_value(out, p, {p.x, p.y, p.z, p.w});
}

std::ostream& operator<<(std::ostream& out, const giBox2& box) {
    return write_box(out, box);
}

std::ostream& operator<<(std::ostream& out, const giBox3& box) {
    return write_box(out, box);
}

// Line breaks go between the rows and not after the last, so the caller ends the line.
std::ostream& operator<<(std::ostream& out, const giMatrix4& m) {
    for (int i = 0; i < 4; ++i)
        write_tuple(out << (i > 0 ? "\n" : ""), {m(i, 0), m(i, 1), m(i, 2), m(i, 3)});
    return out;
}

std::ostream& operator<<(std::ostream& out, const giXform3& xform) {
    return out << xform.matrix();
}

std::ostream& operator<<(std::ostream& out, const giPlane& plane) {
    return out << "origin " << plane.origin() << " normal " << plane.normal();
}

// The x axis is left out because it follows from the other two as the cross product of y and z.
std::ostream& operator<<(std::ostream& out, const giWorkplane3& workplane) {
    return out << "origin " << workplane.origin() << " z " << workplane.z_axis() << " y "
               << workplane.y_axis();
}

std::ostream& operator<<(std::ostream& out, const giColour& c) {
    return write_tuple(out, {double(c.r), double(c.g), double(c.b), double(c.a)});
}
