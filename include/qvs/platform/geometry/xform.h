#pragma once

#include <qvs/platform/geometry/box.h>
#include <qvs/platform/geometry/matrix.h>
#include <qvs/platform/utility/copy.h>

#include <type_traits>

enum giXformIdentityTag : int { giXformIdentity };
enum giXformInverseTag : int { giXformInverse };
enum giXformProductTag : int { giXformProduct };
enum giXformTranslateTag : int { giXformTranslate };
enum giXformScaleTag : int { giXformScale };
enum giXformShearTag : int { giXformShear };
enum giXformRotateTag : int { giXformRotate };
enum giXformLocalTag : int { giXformLocal };

/// What is known of a transform from the way it was built.
enum giXformKind : int {
    giKindIdentity = 1,
    giKindTranslation = 2,
    giKindRotation = 6,
    giKindRigid = 7,       ///< rotations and translations
    giKindGeneral = 12,    ///< given entry by entry, so nothing is known
    giKindStretch = 13,    ///< contains a shear, or a scale that may differ between directions
    giKindSimilarity = 14, ///< a rigid motion with a uniform scale
};

/// A transform of space: a 4 by 4 matrix on column vectors, with the translation in the last
/// column. `a * b` applies `b` first.
class giXform3 {
public:
    constexpr giXform3() = default;
    constexpr explicit giXform3(giXformIdentityTag) {}
    constexpr explicit giXform3(const giMatrix4& matrix, giXformKind kind = giKindGeneral)
        : the_matrix(matrix), the_kind(kind) {}
    constexpr giXform3(utCopy, const giXform3& other) : giXform3(other) {}
    giXform3(giXformProductTag, const giXform3& last, const giXform3& first);
    /// When there is no inverse, `ok` is 0 and the result is the identity.
    giXform3(giXformInverseTag, const giXform3& xform, int& ok);
    giXform3(giXformTranslateTag, double x, double y, double z);
    giXform3(giXformTranslateTag tag, const giVector3& v) : giXform3(tag, v.x, v.y, v.z) {}
    giXform3(giXformScaleTag, double x, double y, double z);
    /// `xy` is how much of y is added to x, and so on.
    giXform3(giXformShearTag, double xy, double xz, double yx, double yz, double zx, double zy);
    /// A right-handed turn about an axis through the origin.
    giXform3(giXformRotateTag, const giAngle& angle, const giVector3& axis);
    giXform3(giXformRotateTag tag, const giAngle& angle, gi_Axis axis)
        : giXform3(tag, angle, giUnitVec3(axis)) {}
    /// Into the frame at `origin` with the given z axis, and with `y` made perpendicular to it
    /// (any perpendicular, when the two are parallel). The rows are the frame's axes.
    giXform3(giXformLocalTag, const giPoint3& origin, const giVector3& z, const giVector3& y);

    /// Takes the arguments of any constructor, or two transforms `last` and `first` to make
    /// this `last * first`.
    template <class... Arguments>
    giXform3& become(Arguments&&... arguments) {
        constexpr bool two_factors =
            sizeof...(Arguments) == 2 &&
            (std::is_same_v<std::remove_cvref_t<Arguments>, giXform3> && ...);
        if constexpr (two_factors)
            return *this = giXform3(giXformProduct, arguments...);
        else
            return *this = giXform3(arguments...);
    }
    giXform3& premultiply(const giXform3& after) { return *this = after * *this; }
    giXform3& postmultiply(const giXform3& before) { return *this = *this * before; }
    /// The identity, when there is no inverse.
    giXform3 inverse() const;

    constexpr giXformKind kind() const { return the_kind; }
    /// Goes by the kind alone.
    constexpr int identity() const { return the_kind == giKindIdentity; }
    /// Whether the bottom row is (0, 0, 0, 1).
    constexpr int affine() const {
        const giMatrix4& m = the_matrix;
        return m(3, 0) == 0 && m(3, 1) == 0 && m(3, 2) == 0 && m(3, 3) == 1;
    }
    constexpr const giMatrix4& matrix() const { return the_matrix; }
    constexpr double operator()(int row, int column) const { return the_matrix(row, column); }
    /// The first three entries of a row.
    constexpr giVector3 row(int i) const {
        return {the_matrix(i, 0), the_matrix(i, 1), the_matrix(i, 2)};
    }
    /// The first three entries of a column.
    constexpr giVector3 column(int j) const {
        return {the_matrix(0, j), the_matrix(1, j), the_matrix(2, j)};
    }
    constexpr giVector3 translation() const { return column(3); }
    /// The point that is taken to the origin.
    giPoint3 origin() const { return inverse() * giORIGIN; }
    /// The point that the origin is taken to.
    giPoint3 reference() const { return *this * giORIGIN; }
    /// Of the factors by which the three axes are stretched, the one furthest from 1.
    double magnification() const;

    giXform3 operator*(const giXform3& first) const { return {giXformProduct, *this, first}; }
    constexpr giPoint4 operator*(const giPoint4& p) const {
        return {row_times(0, p), row_times(1, p), row_times(2, p), row_times(3, p)};
    }
    constexpr giVector4 operator*(const giVector4& v) const {
        const giPoint4 p = *this * giPoint4(v.x, v.y, v.z, v.w);
        return {p.x, p.y, p.z, p.w};
    }
    /// Divides by w.
    constexpr giPoint3 operator*(const giPoint3& p) const {
        return (*this * giPoint4(p)).project();
    }
    /// Applies the linear part only.
    constexpr giVector3 operator*(const giVector3& v) const {
        return {dot(row(0), v), dot(row(1), v), dot(row(2), v)};
    }
    /// The box around the transformed box. An empty one stays empty.
    giBox3 operator*(const giBox3& box) const;

    template <class Value>
    void transform(const Value& value, Value& result) const {
        result = *this * value;
    }

private:
    constexpr double row_times(int i, const giPoint4& p) const {
        const giMatrix4& m = the_matrix;
        return m(i, 0) * p.x + m(i, 1) * p.y + m(i, 2) * p.z + m(i, 3) * p.w;
    }

    giMatrix4 the_matrix;
    giXformKind the_kind = giKindIdentity;
};

inline int equal(const giXform3& a, const giXform3& b, double tolerance) {
    return a.matrix().equal(b.matrix(), tolerance);
}

std::ostream& operator<<(std::ostream& out, const giXform3& xform);
