#pragma once

#include <qvs/base/base_list.h>
#include <qvs/base/texture_enums.h>
#include <qvs/platform/geometry/point_array.h>
#include <qvs/platform/geometry/xform.h>

#include <memory>

/// A function y(x) through points given in ascending x: linear between neighbours, with a step
/// where two points share an x. It is 1 beyond the last point and with fewer than two points.
class gsPolylineFunc {
public:
    explicit gsPolylineFunc(const giPoint2coFixedArr& points) : the_points(points) {}

    double y(double x) const;
    /// The same number of points, each within 1e-5.
    bool operator==(const gsPolylineFunc& other) const;

protected:
    gsPolylineFunc(const gsPolylineFunc&) = default;

private:
    giPoint2coFixedArr the_points;
};

/// One step of a texture transform, which moves a texture coordinate (s, t) in place.
class qvTextureXformComp : public qvBase {
public:
    UT_DECLARE_TYPE(qvTextureXformComp, qvBase);

    virtual qvTextureXformCompType type() const = 0;
    virtual void transform(giPoint2& st) const = 0;

protected:
    qvTextureXformComp() = default;
    qvTextureXformComp(const qvTextureXformComp&) = default;
};

/// Applies a transform of space to (s, t, 0) and keeps the first two coordinates.
class qvTextureXformComp3 : public qvTextureXformComp {
public:
    UT_DECLARE_TYPE(qvTextureXformComp3, qvTextureXformComp);

    /// The identity.
    qvTextureXformComp3() = default;
    explicit qvTextureXformComp3(const giXform3& xform) : the_xform(xform) {}
    /// Places one copy of a texture of parameter-space size `size` on the rectangle from `a`,
    /// where s = t = 0, to the opposite corner `b`, on a surface whose parameters span `box`.
    /// Gives the wrap and the s and t ranges that the texture needs to show just that copy.
    qvTextureXformComp3(const giPoint2& a, const giPoint2& b, const giVector2& size,
                        const giBox2& box, qvTextureWrapType* wrap, int* use_s_range, double* min_s,
                        double* max_s, int* use_t_range, double* min_t, double* max_t);

    const giXform3& xform() const { return the_xform; }
    void set_transform(const giXform3& xform) { the_xform = xform; }

    qvTextureXformCompType type() const override { return qvXFORM_COMP_TYPE_3; }
    void transform(giPoint2& st) const override;

protected:
    qvTextureXformComp3(const qvTextureXformComp3&) = default;

private:
    giXform3 the_xform;
};

/// Remaps the fractional part of each coordinate through a polyline function, so that every
/// period of a repeated texture is remapped alike.
class qvTextureXformCompDiscon : public qvTextureXformComp {
public:
    UT_DECLARE_TYPE(qvTextureXformCompDiscon, qvTextureXformComp);

    /// The function through these points.
    explicit qvTextureXformCompDiscon(const giPoint2coFixedArr& points);
    /// Spreads n breaks in [0, 1] evenly: break j goes to j / (n + 1).
    explicit qvTextureXformCompDiscon(const coFixedArr<double>& breaks);

    const gsPolylineFunc& function() const { return *the_function; }

    qvTextureXformCompType type() const override { return qvXFORM_COMP_TYPE_DISCON; }
    void transform(giPoint2& st) const override;

private:
    std::unique_ptr<gsPolylineFunc> the_function;
};

/// Maps each coordinate v to acos(v) / pi, with v clamped to [-1, 1].
class qvTextureXformCompAcos : public qvTextureXformComp {
public:
    UT_DECLARE_TYPE(qvTextureXformCompAcos, qvTextureXformComp);

    qvTextureXformCompAcos() = default;

    qvTextureXformCompType type() const override { return qvXFORM_COMP_TYPE_ACOS; }
    void transform(giPoint2& st) const override;
};

/// The steps that a texture-coordinate generator's output goes through, first added first
/// applied. The list holds a reference on each step, and copies share the steps.
class qvTextureXform : public qvBaseList {
public:
    UT_DECLARE_TYPE(qvTextureXform, qvBaseList);

    qvTextureXform() : qvBaseList(1) {}
    qvTextureXform(utCopy, const qvTextureXform& other);

    /// The identical steps in the same order; steps are never compared by value.
    int equal(const qvTextureXform& other) const;
    void transform(giPoint2& st) const;
};
