#pragma once

// Polygons with holes in the plane, triangulated by GLU's tessellator, which needs no GL context.

#include "../topology/top_param_loops.h"

#include <array>
#include <memory>

using yrnTriangle = std::array<int, 3>;

class yrnPolygonTessellator {
public:
    yrnPolygonTessellator();
    ~yrnPolygonTessellator();
    yrnPolygonTessellator(const yrnPolygonTessellator&) = delete;
    yrnPolygonTessellator& operator=(const yrnPolygonTessellator&) = delete;

    /// Triangulates the region inside an odd number of the closed polygons. `points` receives
    /// the polygons' points in order, then any that the tessellator adds where edges cross; each
    /// triangle is three indices into it, counter-clockwise. Returns false when the tessellator
    /// reports an error.
    bool tessellate(std::span<const topPolygon2> polygons, std::vector<giPoint2>& points,
                    std::vector<yrnTriangle>& triangles);

    /// What the tessellator's callbacks work on, known only where it is driven.
    struct State;

private:
    std::unique_ptr<State> the_state;
};
