/*
 * Treats a list of points as a curve whose parameter counts vertices: t = 2.25 lies a quarter of
 * the way from point 2 to point 3. segment() turns a parameter into a segment index, and point()
 * and derivative() build on it. Whoever changes the points calls edited() afterwards, as clear()
 * does.
 */
#include <qvs/platform/curve/wbx_polyline.h>

#include <qvs/platform/curve/wbx_polygonize.h>

#include <algorithm>
#include <cmath>
#include <ostream>

template <class Base>
wbxPolylineOf<Base>::wbxPolylineOf(int capacity, int /*step*/) {
    // A negative capacity would turn into a huge unsigned size and make reserve() throw, so it
    // counts as zero.
    this->the_points.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
}

template <class Base>
void wbxPolylineOf<Base>::clear(int release) {
    this->the_points.clear();
    if (release)
        this->the_points.shrink_to_fit();
    this->edited();
}

template <class Base>
int wbxPolylineOf<Base>::segment(wbxT t) const {
    const int last = num_points() - 2;
    const double at = std::clamp(t.value, start(), end());
    const double whole = std::floor(at);
    const int below = static_cast<int>(whole);
    // A whole parameter belongs to two segments and the side picks one: with 5 points, t = 2 gives
    // segment 2 from above and 1 from below. The clamp keeps t = 0 from below in segment 0 and the
    // last vertex from above in segment 3.
    return std::clamp(at == whole && !t.upper() ? below - 1 : below, 0, std::max(last, 0));
}

template <class Base>
typename wbxPolylineOf<Base>::Point wbxPolylineOf<Base>::point(wbxT t) const {
    if (num_points() < 2)
        return num_points() == 1 ? point(0) : Point();
    const int i = segment(t);
    const double s = std::clamp(t.value, start(), end()) - i;
    // At a vertex taken from below s is 1, and the stored point is returned without rounding from
    // interpolation.
    return s == 0 ? point(i) : s == 1 ? point(i + 1) : point(i).interpolate(point(i + 1), s);
}

template <class Base>
typename wbxPolylineOf<Base>::Vector wbxPolylineOf<Base>::derivative(wbxT t) const {
    if (num_points() < 2)
        return csZeroVector<Point>();
    const int i = segment(t);
    // Each segment spans one unit of parameter, so the plain difference is the derivative.
    return point(i + 1) - point(i);
}

template <class Base>
std::vector<double> wbxPolylineOf<Base>::breaks() const {
    std::vector<double> result;
    for (int i = 0; i < num_points(); ++i)
        result.push_back(i);
    return result;
}

template <class Base>
typename wbxPolylineOf<Base>::Box wbxPolylineOf<Base>::box(double from, double to) const {
    Box result;
    if (num_points() == 0)
        return result;
    result.merge(point(wbxT(from))).merge(point(wbxT(to)));
    // Segments are straight, so the two ends and the vertices strictly between them bound the
    // range.
    for (int i = 0; i < num_points(); ++i) {
        if (i > from && i < to)
            result.merge(point(i));
    }
    return result;
}

template <class Base>
void wbxPolylineOf<Base>::polygonize_range(const wbxPolygonizer& polygonizer, double from,
                                           double to, std::vector<Point>& points) const {
    from = std::clamp(from, start(), end());
    to = std::clamp(to, from, end());
    if (num_points() < 2 || !polygonizer.can_polygonize())
        return;
    std::vector<double> cuts{from};
    // Starting at floor + 1 skips a vertex equal to `from`, which is already the first cut.
    for (int i = static_cast<int>(std::floor(from)) + 1; i < to; ++i)
        cuts.push_back(i);
    cuts.push_back(to);
    const auto segments = static_cast<int>(cuts.size()) - 1;
    const int limit = std::min(segments, polygonizer.segment_limit());
    // Over the limit, vertices are dropped evenly and both ends kept: 10 segments with a limit of
    // 4 use cuts 0, 2, 5, 7 and 10.
    for (int k = 0; k <= limit; ++k)
        points.push_back(point(wbxT(cuts[static_cast<std::size_t>(k) * segments / limit])));
}

template <class Base>
void wbxPolylineOf<Base>::print(std::ostream& out) const {
    out << this->ut_dynamic_type().name() << " {\n";
    this->print_points(out);
    out << "}\n";
}

template class wbxPolylineOf<wbxCurve2>;
template class wbxPolylineOf<wbxCurve3>;
