#pragma once

#include <qvs/platform/curve/wbx_surf.h>
#include <qvs/platform/geometry/tri_block.h>

class topFace;

/// The features that a triangulation can deliver for each node besides its position.
enum yrnAttribute : int {
    yrnNORMALS = 0,    ///< `giNodeNorm`: the surface's unit normal, du x dv
    yrnCURVATURES = 1, ///< `giNodeCurv`: the principal curvatures, the larger as x
    yrnPARAMETERS = 2, ///< `giNodeTU`: the surface parameters (u, v)
};

/// The result of a triangulation: 0 is success.
enum yrnStatus : int {
    yrnOK = 0,
    yrnBAD_TOLERANCE = 1,      ///< a tolerance that is not a finite number above 0
    yrnUNBOUNDED = 2,          ///< no surface, or one with no bounds to the region to mesh
    yrnBAD_SURFACE = 3,        ///< the surface gives points that are not finite
    yrnTOO_MANY_TRIANGLES = 4, ///< the tolerance would need more than `cell_cap` grid cells
    yrnBAD_LOOPS = 5,          ///< a loop that is not closed, has no parameter curve, or that
                               ///< the 2-D tolerance would move beyond the 3-D one
    yrnTESSELLATOR_FAILED = 6, ///< the polygon tessellator gave up on a cut cell
};

/// What the two triangulators share: the tolerance and the features asked for.
///
/// A triangulation refines a grid of parameter lines, starting from the surface's breaks, until
/// the surface lies within the tolerance (model units) of every triangle's plane at the sample
/// points of each triangle, so that it follows curvature and leaves flat directions coarse.
/// Neighbouring triangles share their nodes, so there are no cracks; at a pole or a seam the
/// coincident nodes stay apart, and triangles that collapse to a line at a pole are left out.
/// Triangles run counter-clockwise about the surface normal.
class yrnTriangulator {
public:
    /// The most grid cells a triangulation may use.
    static constexpr int cell_cap = 1 << 20;

    /// Switches a feature (`yrnAttribute`) on or off; all are off at first.
    void set_attribute(int attribute, int on);
    int attribute(int attribute) const;
    void set_tolerance(double tolerance) { the_tolerance = tolerance; }
    double tolerance() const { return the_tolerance; }

protected:
    yrnTriangulator() = default;
    ~yrnTriangulator() = default;

    /// One bit for each feature switched on.
    int attributes() const { return the_attributes; }

private:
    double the_tolerance = 1;
    int the_attributes = 0;
};

/// Triangulates a whole surface over its bounded domain.
class yrnUntrimmedTriangulator : public yrnTriangulator {
public:
    /// Replaces the block's nodes and triangles, and the features switched on. On failure the
    /// block is left with no features.
    yrnStatus triangulate_surface(const wbxSurfPtr& surface, giTriBlock& block) const;
};

/// Triangulates a face: the part of its surface inside its loops.
///
/// The loops are polygonised in the parameters to the 3-D tolerance; grid cells that a loop
/// cuts are triangulated by a polygon tessellator, the others whole. The 2-D tolerance is a
/// share of the range of parameters that the loops span: points of a loop nearer than that are
/// merged, a loop must close within it, and loop points that near a grid line move onto it. A
/// face whose merged or moved points would leave the 3-D tolerance fails with `yrnBAD_LOOPS`, so
/// that the caller can try a finer 2-D tolerance.
class yrnMorvaneTriangulator : public yrnTriangulator {
public:
    void set_tolerance_2d(double tolerance) { the_tolerance_2d = tolerance; }
    double tolerance_2d() const { return the_tolerance_2d; }

    /// As `yrnUntrimmedTriangulator::triangulate_surface`. A face without loops is its whole
    /// surface.
    yrnStatus triangulate_face(const topFace& face, giTriBlock& block) const;

private:
    double the_tolerance_2d = 1e-5;
};
