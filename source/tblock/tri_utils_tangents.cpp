// Lengyel, "Computing tangent space basis vectors for an arbitrary mesh", 2001.

#include <qvs/tblock/tri_utils.h>

#include <qvs/tblock/bi_tangents.h>

#include <algorithm>

namespace {

/// How position changes with each of the two texture coordinates.
struct Gradients {
    // Set to zero explicitly because these are running sums, and a default giVector3 is an unset
    // one.
    giVector3 s{0, 0, 0}, t{0, 0, 0};
};

// Solves the two sides for the change per unit of each coordinate. Sides (2,0,0) and (0,2,0) with
// texture steps (1,0) and (0,1) give s = (2,0,0) and t = (0,2,0).
Gradients gradients_over(const giTriangle& triangle, const giBoxArrPoint3& nodes,
                         const giBoxArrPoint2& tus) {
    constexpr double smallest_divisor = 1e-5;
    const int a = triangle[0], b = triangle[1], c = triangle[2];
    const giVector3 side1 = nodes[b] - nodes[a], side2 = nodes[c] - nodes[a];
    const giVector2 tu1 = tus[b] - tus[a], tu2 = tus[c] - tus[a];

    // However small the triangle is in the texture, the sign says whether it is mirrored.
    const double determinant = cross(tu1, tu2);
    const double sign = determinant < 0 ? -1 : 1;
    // A tiny determinant is replaced by its sign, so -2e-6 scales by -1 and not by -500000, which
    // would swamp the other triangles at a node.
    const double scale = std::abs(determinant) > smallest_divisor ? 1 / determinant : sign;
    return {(side1 * tu2.y - side2 * tu1.y) * scale, (side2 * tu1.x - side1 * tu2.x) * scale};
}

} // namespace

void gsTriUtils::derive_texture_tangents(const giTriArr& triangles, const giBoxArrPoint3& nodes,
                                         const giNormArr& normals, const giBoxArrPoint2& tus,
                                         gsBiTangents& tangents) {
    std::vector<Gradients> sums(nodes.size());
    const int known = std::min(nodes.size(), tus.size());
    for (const giTriangle& triangle : triangles) {
        // One node without a position or texture coordinate rules out the whole triangle.
        if (std::ranges::min(triangle) < 0 || std::ranges::max(triangle) >= known)
            continue;
        const Gradients gradients = gradients_over(triangle, nodes, tus);
        for (const int node : triangle) {
            sums[node].s += gradients.s;
            sums[node].t += gradients.t;
        }
    }

    for (int node = 0; node < nodes.size(); ++node) {
        const auto& [s, t] = sums[node];
        const giVector3 normal = node < normals.size() ? normals[node] : giVector3();
        // Takes away the part of s that lies along the normal, which is exact for a normal of unit
        // length.
        const giVector3 tangent = s - normal * dot(normal, s);
        // Zero, infinite and NaN lengths all fail isnormal, so a node in no triangle gets the
        // fixed tangent. The last argument is set where t runs against cross(normal, s), as in a
        // mirrored texture.
        if (!normal.invalid() && std::isnormal(tangent.length()))
            tangents.set(node, tangent.unit(), dot(cross(normal, s), t) < 0);
        else
            tangents.set(node, {1, 0, 0}, 1);
    }
}
