#pragma once

#include <qvs/platform/geometry/point.h>
#include <qvs/platform/geometry/xform.h>

/// Where the software driver places the corners of its triangles: in world coordinates, where
/// lights and the eye are, and on the screen, SX, SY and SZ divided by the weight unless it is too
/// small, when they stay homogeneous for the cut in front of the eye. It holds the transforms of
/// the block being drawn, so that each node costs only its own arithmetic.
class gsCornerProjection {
public:
    /// Where a perspective triangle is cut in front of the eye, in the homogeneous weight, which is
    /// 0 at the eye and 1 at the back plane.
    static constexpr double eye_w_min = 1e-7;

    /// Borrows the transforms, which must outlive it. Depths go from `zmin` at the front plane
    /// across `zrange`.
    gsCornerProjection(const giXform3& modelling, const giXform3& model2npc, const giXform3& npc2dc,
                       double zmin, double zrange)
        : the_modelling(modelling), the_moved(!modelling.identity()), the_model2npc(model2npc),
          the_npc2dc(npc2dc), the_zmin(zmin), the_zrange(zrange) {}

    /// Puts the node's world position in `world` and SX, SY, SZ and SW in `screen`; returns the
    /// weight.
    double place(const giPoint3& position, giPoint3& world, double* screen) const {
        world = the_moved ? the_modelling * position : position;
        return place(position, screen);
    }
    /// The same without the world position.
    double place(const giPoint3& position, double* screen) const {
        const giPoint4 dc = the_npc2dc * (the_model2npc * giPoint4(position));
        const double depth = the_zmin * dc.w + dc.z * the_zrange;
        if (dc.w > eye_w_min) {
            screen[0] = dc.x / dc.w;
            screen[1] = dc.y / dc.w;
            screen[2] = depth / dc.w;
            screen[3] = 1;
        } else {
            screen[0] = dc.x;
            screen[1] = dc.y;
            screen[2] = depth;
            screen[3] = dc.w;
        }
        return dc.w;
    }

private:
    const giXform3& the_modelling;
    bool the_moved;
    const giXform3& the_model2npc;
    const giXform3& the_npc2dc;
    double the_zmin, the_zrange;
};
