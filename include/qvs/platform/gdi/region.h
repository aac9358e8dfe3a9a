#pragma once

#include <qvs/platform/gdi/types.h>

#include <span>
#include <vector>

/// An area of a device context made of polygons under the even-odd rule: a point belongs to the
/// region when a ray from it crosses its edges an odd number of times. A rectangle holds the
/// pixels from its left and top edges up to, not including, its right and bottom ones.
class gdRegion {
public:
    /// The empty region.
    gdRegion() = default;
    static gdRegion rectangle(const gdRect& rect);
    /// The closed polygon through the points; fewer than three points give an empty region.
    static gdRegion polygon(std::span<const gdPoint> points);

    /// Keeps what lies in exactly one of the two regions.
    void combine_xor(const gdRegion& other);

    bool empty() const { return the_polygons.empty(); }
    const std::vector<std::vector<gdPoint>>& polygons() const { return the_polygons; }

private:
    std::vector<std::vector<gdPoint>> the_polygons;
};
