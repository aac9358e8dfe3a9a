/*
 * Adds editing, printing and copying of polylines to the shared point storage.
 */
#include <qvs/platform/curve/cs_polyline.h>

#include <algorithm>
#include <new>
#include <ostream>

// An index past the end grows the polyline and fills the gap with the same point: index 5 on 3
// points adds three copies. A negative index is ignored.
template <class Point>
void csPolylineOf<Point>::set_point(int index, Point point) {
    if (index >= this->num_points())
        this->the_points.resize(static_cast<std::size_t>(index) + 1, point);
    else if (index >= 0)
        this->the_points[index] = point;
}

// Returns 1, or 0 if memory runs out; the points stay unchanged either way.
template <class Point>
int csPolylineOf<Point>::reserve(int capacity) {
    try {
        this->the_points.reserve(std::max(capacity, 0));
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

template <class Point>
void csPolylineOf<Point>::print(std::ostream& out) const {
    out << "csPolyline" << dimension() << " {\n";
    this->print_points(out);
    out << "}\n";
}

template class csPolylineOf<giPoint2>;
template class csPolylineOf<giPoint3>;

std::unique_ptr<csCurve> csPolyline2::copy() const {
    return std::make_unique<csPolyline2>(*this);
}

std::unique_ptr<csCurve> csPolyline3::copy() const {
    return std::make_unique<csPolyline3>(*this);
}
