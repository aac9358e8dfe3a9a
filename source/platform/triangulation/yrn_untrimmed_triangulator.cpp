/*
 * Keeps the attribute switches as bits of one integer, and hands them with the tolerance to the
 * mesher for an untrimmed surface.
 */
#include <qvs/platform/triangulation/yrn_triangulator.h>

#include "yrn_mesher.h"

void yrnTriangulator::set_attribute(int attribute, int on) {
    // Bounds the shift below; an attribute outside the range is ignored here and reads as 0 in
    // attribute().
    if (attribute < yrnNORMALS || attribute > yrnPARAMETERS)
        return;
    if (on)
        the_attributes |= 1 << attribute;
    else
        the_attributes &= ~(1 << attribute);
}

int yrnTriangulator::attribute(int attribute) const {
    return attribute >= yrnNORMALS && attribute <= yrnPARAMETERS &&
           (the_attributes >> attribute & 1);
}

yrnStatus yrnUntrimmedTriangulator::triangulate_surface(const wbxSurfPtr& surface,
                                                        giTriBlock& block) const {
    block.clear();
    // The block is already empty here, so a refused tolerance leaves no old triangles.
    if (!yrn_usable_tolerance(tolerance()))
        return yrnBAD_TOLERANCE;
    return yrn_mesh_surface(surface, tolerance(), attributes(), block);
}
