/*
 * Builds, combines and inverts transforms, each a 4 by 4 matrix with a kind that records what sort
 * of mapping it is. Translation sits in the last column and points are multiplied from the right.
 * The kind is carried through products and inverses, so that magnification can skip work for rigid
 * transforms. Inversion and rotation are done by glm and converted on the way in and out.
 */
#include <qvs/platform/geometry/xform.h>

#include <qvs/platform/geometry/plane.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace {

// glm stores matrices column by column and giMatrix4 row by row, so the entries are transposed
// here and again in from_glm.
glm::dmat4 to_glm(const giMatrix4& matrix) {
    return glm::make_mat4(matrix.transposed().data());
}

giMatrix4 from_glm(const glm::dmat4& matrix) {
    giMatrix4 columns;
    std::copy_n(glm::value_ptr(matrix), 16, columns.data());
    return columns.transposed();
}

bool is_finite(const giMatrix4& matrix) {
    return std::all_of(matrix.data(), matrix.data() + 16,
                       [](double entry) { return std::isfinite(entry); });
}

// Equal kinds are kept; otherwise the order of the tests decides. A stretch on either side wins. A
// similarity comes next, but becomes a stretch beside giKindGeneral. A rotation with a translation
// reaches the last line and is rigid.
giXformKind kind_of_product(giXformKind a, giXformKind b) {
    const auto either = [=](giXformKind kind) { return a == kind || b == kind; };
    if (a == b)
        return a;
    if (either(giKindStretch))
        return giKindStretch;
    if (either(giKindSimilarity))
        return either(giKindGeneral) ? giKindStretch : giKindSimilarity;
    return either(giKindGeneral) ? giKindGeneral : giKindRigid;
}

// Arvo, "Transforming axis-aligned bounding boxes", Graphics Gems, 1990.
giBox3 affine_image(const giXform3& xform, const giBox3& box) {
    giBox3 image;
    for (int i = 0; i < 3; ++i) {
        // Each term takes its smaller product for the low bound and its larger for the high one,
        // which bounds all eight corners without forming them. For a row of -1, 0, 0 with shift 5
        // and x from 1 to 3, the sums are -3 and -1, giving 2 to 4.
        double low = 0, high = 0;
        for (int j = 0; j < 3; ++j) {
            const double a = xform(i, j) * box.min[j], b = xform(i, j) * box.max[j];
            low += std::min(a, b);
            high += std::max(a, b);
        }
        // Clamping keeps a bound finite when it overflows outwards.
        image.min[i] = std::max(low + xform(i, 3), -DBL_MAX);
        image.max[i] = std::min(high + xform(i, 3), DBL_MAX);
    }
    return image;
}

} // namespace

giXform3::giXform3(giXformProductTag, const giXform3& last, const giXform3& first) {
    // Copying the other operand avoids rounding and keeps its kind as it is.
    if (last.identity() || first.identity()) {
        *this = last.identity() ? first : last;
        return;
    }
    the_matrix = last.the_matrix * first.the_matrix;
    the_kind = kind_of_product(last.the_kind, first.the_kind);
}

giXform3::giXform3(giXformInverseTag, const giXform3& xform, int& ok) {
    ok = 1;
    if (xform.identity())
        return;
    // No threshold on the determinant: a camera may scale by 1e-15 and must still be inverted.
    giMatrix4 inverse = from_glm(glm::inverse(to_glm(xform.the_matrix)));
    // A singular matrix makes glm divide by zero, which shows up here as infinite or NaN entries.
    // The transform then keeps its default value and ok is 0.
    ok = is_finite(inverse);
    if (!ok)
        return;
    // In exact arithmetic this entry is 1 for an affine matrix, but the division in the inverse
    // can leave it slightly off.
    if (xform.affine())
        inverse(3, 3) = 1;
    *this = giXform3(inverse, xform.the_kind);
}

giXform3::giXform3(giXformTranslateTag, double x, double y, double z)
    : the_matrix({1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1}), the_kind(giKindTranslation) {}

giXform3::giXform3(giXformScaleTag, double x, double y, double z)
    : the_matrix({x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1}),
      the_kind(x == y && y == z ? giKindSimilarity : giKindStretch) {}

giXform3::giXform3(giXformShearTag, double xy, double xz, double yx, double yz, double zx,
                   double zy)
    : the_matrix({1, xy, xz, 0, yx, 1, yz, 0, zx, zy, 1, 0, 0, 0, 0, 1}), the_kind(giKindStretch) {}

giXform3::giXform3(giXformRotateTag, const giAngle& angle, const giVector3& axis) {
    // glm normalizes the axis, and a zero one would fill the matrix with NaN.
    if (axis.is_zero(0))
        return;
    the_matrix = from_glm(glm::rotate(glm::dmat4(1), angle.radians(), {axis.x, axis.y, axis.z}));
    the_kind = giKindRotation;
}

giXform3::giXform3(giXformLocalTag, const giPoint3& origin, const giVector3& z, const giVector3& y)
    : the_kind(giKindRigid) {
    const giWorkplane3 frame(origin, z, y);
    const giVector3 axes[] = {frame.x_axis(), frame.y_axis(), frame.z_axis()};
    // The rows are the frame's axes, so the transform takes world coordinates to frame
    // coordinates, and its shift is the world origin as seen from the frame.
    const giPoint3 shift = frame.to_work(giORIGIN);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            the_matrix(i, j) = axes[i][j];
        the_matrix(i, 3) = shift[i];
    }
}

// Failure is not reported here: a matrix that cannot be inverted gives the default transform. The
// constructor with ok tells the two apart.
giXform3 giXform3::inverse() const {
    int ok = 0;
    return {giXformInverse, *this, ok};
}

double giXform3::magnification() const {
    if (the_kind <= giKindRigid)
        return 1;
    const auto [least, most] =
        std::minmax({column(0).length(), column(1).length(), column(2).length()});
    // Picks the column length furthest from 1 as a ratio. Lengths 0.25 and 2 have product 0.5 and
    // give 0.25; lengths 0.5 and 4 have product 2 and give 4.
    return least * most < 1 ? least : most;
}

giBox3 giXform3::operator*(const giBox3& box) const {
    if (box.empty() || identity())
        return box;
    if (affine())
        return affine_image(*this, box);
    // The bounds by rows hold only for affine transforms, so here each corner is transformed and
    // merged.
    giBox3 image;
    for (int corner = 0; corner < 8; ++corner)
        image.merge(*this * box.corner(corner));
    return image;
}
