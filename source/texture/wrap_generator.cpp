/*
 * Makes a texture coordinate for a node by passing its point to a tripolator and scaling the
 * result by the wrap box. generate returns 0 when it has no usable result.
 */
#include <qvs/texture/wrap_generator.h>

#include <cmath>

namespace {

constexpr double tolerance = 1e-5;

/// A side of a box as a scale: 1 when too short to divide by, the largest double when unbounded.
double scale_side(double extent) {
    return extent <= tolerance ? 1.0 : extent;
}

} // namespace

qvTextureCoordGenWrap::qvTextureCoordGenWrap(qvTripolator* tripolator, const giBox2& wrap_box,
                                             qvTextureXform* xform, int unit)
    : qvTextureCoordGenOf(new qvTriFeatureTU, xform, unit), the_tripolator(tripolator),
      the_wrap_box(wrap_box) {
    // Runs ahead of any interpolate_nearest call that generate makes. A null tripolator is
    // allowed, and generate then returns 0.
    if (the_tripolator)
        the_tripolator->make_image();
}

int qvTextureCoordGenWrap::generate(const gsSPolygonVertex&, int node, giPoint3& str) const {
    if (!feature_ready() || node < 0 || !the_tripolator)
        return 0;
    const giPoint2 w =
        the_tripolator->interpolate_nearest(feature_as<qvTriFeature2P>().point(node));
    if (w.x == -DBL_MAX || w.x == DBL_MAX || w.y == DBL_MAX)
        return 0;
    const giPoint2 st = wrap_space_to_tex_space(w, the_wrap_box);
    str = {st.x, st.y, 0};
    return 1;
}

giPoint2 qvTextureCoordGenWrap::wrap_space_to_tex_space(const giPoint2& p, const giBox2& box) {
    // Only the size of the box counts, not its place: with a width of 4, x = -2 gives 0, x = 0
    // gives 0.5 and x = 2 gives 1.
    return {p.x / scale_side(box.width()) + 0.5, p.y / scale_side(box.height()) + 0.5};
}

giBox2 qvTextureCoordGenWrap::squarify_wrapmap_box(const giBox2& box) {
    const double w = box.width(), h = box.height();
    if (!(w > tolerance && h > tolerance))
        return box;
    giBox2 square = box;
    // Widens the shorter side equally at both ends, which keeps the centre: a 2 by 6 box gains 2
    // on the left and 2 on the right.
    if (h / w > 1) {
        square.min.x -= (h - w) / 2;
        square.max.x += (h - w) / 2;
    } else {
        square.min.y -= (w - h) / 2;
        square.max.y += (w - h) / 2;
    }
    return square;
}

int qvTextureCoordGenWrap::are_equal(const qvGraphicalAttribute& other) const {
    // The tripolators must be the same object, while the boxes may differ within the tolerance.
    const auto* that = same_kind<qvTextureCoordGenWrap>(other, qvCOORD_GEN_TYPE_WRAP);
    return that && texture_coord_gen_equal(*that) &&
           the_tripolator.get() == that->the_tripolator.get() &&
           the_wrap_box.coincident(that->the_wrap_box, tolerance);
}
