/*
 * Measures triangles and whole meshes: areas, boxes, normals, agreement between winding and node
 * normals, and tests against points and planes. The functions change nothing but their output
 * arguments, and those for a whole mesh add up or merge what the ones for a single triangle give.
 * Node indices are used as they come, so they must be valid for the arrays passed in.
 */
#include <qvs/tblock/tri_utils.h>

#include <qvs/platform/geometry/plane.h>

#include <algorithm>
#include <cstdint>

namespace {

template <class Point, class Box>
Box box_around(const giBoxArr<Point, Box>& points) {
    Box box;
    for (const Point& point : points)
        box.merge(point);
    return box;
}

// One disagreeing node normal is enough. A triangle too thin to have a normal is never counted as
// facing away, and nodes beyond the end of the normals are ignored.
bool faces_away_from_a_normal(const giTriangle& t, const giBoxArrPoint3& nodes,
                              const giNormArr& normals) {
    giVector3 facing;
    return gsTriUtils::triangle_normal(nodes[t[0]], nodes[t[1]], nodes[t[2]], 1e-15, facing) &&
           std::ranges::any_of(t, [&](int node) {
               return node < normals.size() && normals[node].spread(facing) > 1;
           });
}

} // namespace

double gsTriUtils::area(const giPoint3& p0, const giPoint3& p1, const giPoint3& p2) {
    // The cross product of two sides is twice the area whichever corner they leave from: (0,0,0),
    // (3,0,0), (0,4,0) gives a length of 12 and an area of 6.
    return cross(p1 - p0, p2 - p1).length() / 2;
}

double gsTriUtils::area(const giTriangle& triangle, const giBoxArrPoint3& nodes) {
    return area(nodes[triangle[0]], nodes[triangle[1]], nodes[triangle[2]]);
}

double gsTriUtils::area(const giTriBlock& block) {
    const giBoxArrPoint3& nodes = block.nodes();
    double sum = 0;
    for (const giTriangle& triangle : block.triangles())
        sum += area(triangle, nodes);
    return sum;
}

giBox2 gsTriUtils::bounding_box(const giBoxArrPoint2& points) {
    return box_around(points);
}

giBox3 gsTriUtils::bounding_box(const giBoxArrPoint3& points) {
    return box_around(points);
}

giBox3 gsTriUtils::box(const giTriangle& triangle, const giBoxArrPoint3& nodes) {
    return giBox3(nodes[triangle[0]], nodes[triangle[1]]).merge(nodes[triangle[2]]);
}

// Covers only nodes that triangles use, so a stray node widens bounding_box but not this one.
giBox3 gsTriUtils::triangles_box(const giTriBlock& block) {
    const giBoxArrPoint3& nodes = block.nodes();
    giBox3 all;
    for (const giTriangle& triangle : block.triangles())
        all.merge(box(triangle, nodes));
    return all;
}

int gsTriUtils::triangle_normal(const giPoint3& p0, const giPoint3& p1, const giPoint3& p2,
                                double tolerance, giVector3& normal) {
    const giVector3 side1 = p1 - p0, side2 = p2 - p0, product = cross(side1, side2);
    // One tolerance serves both the side lengths and their product, which is twice the area. Two
    // perpendicular sides of 1e-4 pass a tolerance of 1e-6, but their product of 1e-8 does not.
    const bool found =
        side1.length() > tolerance && side2.length() > tolerance && product.length() > tolerance;
    normal = found ? product.unit() : giVector3();
    return found;
}

int gsTriUtils::winding_and_normals_consistency(const giTriArr& triangles,
                                                const giBoxArrPoint3& nodes,
                                                const giNormArr& normals, int percent) {
    // Takes the first triangles in stored order, rounded down: 50 percent of 5 is 2. The product
    // is formed in 64 bits because 30 million triangles times 100 would overflow an int.
    const std::int64_t sample = std::int64_t{triangles.size()} * clamp(percent, 0, 100) / 100;
    // A sample can round down to nothing, as with one triangle at 50 percent, and is the divisor
    // below.
    if (sample == 0)
        return 0;
    const auto good = std::count_if(triangles.begin(), triangles.begin() + sample, [&](auto& t) {
        return !faces_away_from_a_normal(t, nodes, normals);
    });
    return static_cast<int>(good * 100 / sample);
}

int gsTriUtils::point_in_triangle(const giPoint2& p, const giPoint2 corners[3], double tolerance) {
    const giBox2 extent = giBox2(corners[0], corners[1]).merge(corners[2]);
    if (!extent.contains(p, tolerance))
        return 0;
    if (extent.diagonal().length() < tolerance)
        return p.distance(extent.centre()) < tolerance;

    for (int n = 0; n < 3; ++n) {
        const giVector2 to_point = p - corners[n];
        const giVector2 back = corners[previous_n(n)] - corners[n];
        const giVector2 along = corners[next_n(n)] - corners[n];
        if (to_point.length() < tolerance)
            return 1;
        if (back.length() < tolerance || along.length() < tolerance)
            return 0;

        // These are sines of angles, so here the tolerance bounds an angle, where above it bounded
        // a distance. A point in line with this side is left to the other sides and the box to
        // decide.
        const double side_of_point = cross(to_point.unit(), along.unit());
        if (std::abs(side_of_point) < tolerance)
            continue;
        // The third corner shows which side is the inner one, so either winding works. With
        // corners (0,0), (4,0), (0,4), the point (3,3) is in the box but fails at the second
        // corner, where the signs differ.
        const double inner_side = cross(back.unit(), along.unit());
        if (std::abs(inner_side) < tolerance || side_of_point * inner_side < 0)
            return 0;
    }
    return 1;
}

void gsTriUtils::intersect(const giPoint3& p0, const giPoint3& p1, const giPlane& plane,
                           double tolerance, giAngle angle, int& found, double& t,
                           giPoint3& point) {
    const giVector3 run = p1 - p0;
    const giPoint3 hit =
        run.length() > tolerance ? plane.intersect(giInfLine3(p0, p1), angle) : giPoint3();
    // The plane marks a line that misses it with an unset or an endless point.
    found = !hit.invalid() && hit.x != DBL_MAX && hit.y != DBL_MAX && hit.z != DBL_MAX;
    // Runs from 0 at p0 to 1 at p1 and is not limited to that range: from z = 0 to z = 4, a plane
    // at z = 1 gives 0.25 and one at z = 8 gives 2.
    t = found ? dot(hit - p0, run) / run.length_squared() : 0;
    point = hit;
}
