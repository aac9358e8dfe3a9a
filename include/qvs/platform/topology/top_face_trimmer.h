#pragma once

#include <qvs/platform/container/dyn_arr.h>
#include <qvs/platform/topology/top_face.h>

/// How the trimmer's tolerances are measured: in model units on the surface.
enum topFaceTrimmerTol : int { topFaceTrimmerTol3d = 0 };

using wbxCurvePtr2coDynArr = coDynArr<wbxCurvePtr2>;

/// Cuts iso-parametric lines of a face's surface to the face.
///
/// The loops are polygonised once, when the trimmer is made, so that their images on the surface
/// stay within the polygonisation tolerance of the true boundary. The face must outlive the
/// trimmer and stay unchanged.
class topFaceTrimmer {
public:
    /// Tolerances in model units. Pieces and gaps between them shorter than the coincidence
    /// tolerance on the surface are dropped, so that a line through a corner of a loop, or one
    /// that grazes a loop, gives no crumbs.
    topFaceTrimmer(topFaceTrimmerTol kind, const topFace& face, double polygonization_tolerance,
                   double coincidence_tolerance);
    ~topFaceTrimmer();
    topFaceTrimmer(const topFaceTrimmer&) = delete;
    topFaceTrimmer& operator=(const topFaceTrimmer&) = delete;

    /// Appends to `pieces` the parts inside the face of the line u = x (kind 1, running in v) or
    /// v = x (kind 0, running in u): straight lines in the parameters, in increasing order, each
    /// over the running parameter from its lower to its higher end. Returns how many were
    /// appended. A face without loops gives the line across the surface's domain, which may be
    /// unbounded.
    int trim(int kind, double x, wbxCurvePtr2coDynArr& pieces) const;

private:
    struct Loops;

    const topFace* the_face;
    double the_coincidence_tolerance;
    std::unique_ptr<Loops> the_loops;
};
