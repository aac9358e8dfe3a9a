#pragma once

#include <qvs/platform/curve/cs_nurb_surf.h>

/// A tensor-product Bezier surface over the parameters 0 to 1, of degree one less than its point
/// counts in each direction.
class csBezSurf : public csTensorSurf {
public:
    /// Points row by row, or all at the origin.
    csBezSurf(int nu, int nv, const giPoint3* points = nullptr);
    csBezSurf(utCopy, const csBezSurf& other) : csBezSurf(other) {}

    csSurfType surface_type() const override { return csBEZ_SURF; }
    std::unique_ptr<csSurf> copy() const override;
    void print(std::ostream& out) const override;
};
