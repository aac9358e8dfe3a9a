#pragma once

#include <qvs/platform/geometry/box.h>

#include <iosfwd>
#include <memory>

class giXform3;

/// The kinds of surface. The numbers are those that callers test for.
enum csSurfType : int { csBEZ_SURF = 8, csNURB_SURF = 9 };

/// A point of a surface with its first and second partial derivatives.
struct csSurfDerivatives {
    giPoint3 point;
    giVector3 du, dv, duu, duv, dvv;

    /// The unit normal du x dv, or the zero vector where the two are parallel.
    giVector3 normal() const;
    /// The principal curvatures, the larger first, positive where the surface bends toward its
    /// normal. Returns 0, leaving both unset, where the surface has no tangent plane.
    int curvatures(double& k1, double& k2) const;
};

/// A parametric surface as plain data.
class csSurf {
public:
    virtual ~csSurf() = default;

    virtual csSurfType surface_type() const = 0;
    virtual std::unique_ptr<csSurf> copy() const = 0;
    virtual void print(std::ostream& out) const = 0;

    /// A box that holds the surface.
    virtual giBox3 box() const = 0;
    virtual giBox3 box(const giXform3& xform) const = 0;
    virtual void transform(const giXform3& xform) = 0;
};

std::ostream& operator<<(std::ostream& out, const csSurf& surface);
