#include <qvs/platform/gdi/region.h>

gdRegion gdRegion::rectangle(const gdRect& rect) {
    const gdPoint corners[] = {{rect.left, rect.top},
                               {rect.right, rect.top},
                               {rect.right, rect.bottom},
                               {rect.left, rect.bottom}};
    return polygon(corners);
}

gdRegion gdRegion::polygon(std::span<const gdPoint> points) {
    gdRegion region;
    if (points.size() >= 3)
        region.the_polygons.emplace_back(points.begin(), points.end());
    return region;
}

// Under the even-odd rule a point's parity is the sum of its parities in each polygon, so the
// polygons of both regions together are their exclusive or.
void gdRegion::combine_xor(const gdRegion& other) {
    the_polygons.insert(the_polygons.end(), other.the_polygons.begin(), other.the_polygons.end());
}
