/*
 * Makes texture coordinates by putting a node's point or vector into plane equations, one for s
 * and one for t. The base class holds the planes and evaluates them in apply(); each derived
 * generate() fetches its feature, brings it into the chosen frame and passes it on, returning 0
 * when there is nothing to compute from. The last two classes also depend on begin(), which
 * prepares a view direction for one and binds curvatures for the other, so it must run before
 * generate() and again when the camera, transform or block changes.
 */
#include <qvs/texture/contour_generators.h>

#include <qvs/base/print.h>
#include <qvs/render/camera.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

constexpr double tolerance = 1e-5;

// The coefficients are copied, so the caller's array need not outlive the call, but it must hold n
// numbers.
void copy_plane(const double* from, int n, qvTextureCoordGenContour::Plane& to) {
    std::copy(from, from + n, to.begin());
}

bool same_plane(const qvTextureCoordGenContour::Plane& a, const qvTextureCoordGenContour::Plane& b,
                int n) {
    for (int i = 0; i < n; ++i) {
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    }
    return true;
}

// Scales the three direction coefficients but not the constant: {0, 0, 2, 1} becomes {0, 0, 1, 1}.
// A plane without a direction stays as it is.
void unitize(qvTextureCoordGenContour::Plane& plane) {
    const double length =
        std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
    if (length > 0) {
        for (int i = 0; i < 3; ++i)
            plane[i] /= length;
    }
}

void print_plane(qvPrintFrame& frame, const char* label, const qvTextureCoordGenContour::Plane& p) {
    frame.line(label, "< ", p[0], " , ", p[1], " , ", p[2], " , ", p[3], " > ");
}

} // namespace

// Contour

qvTextureCoordGenContour::qvTextureCoordGenContour(qvTriFeature* feature, const double* s_plane,
                                                   const double* t_plane, int n,
                                                   qvTextureXform* xform)
    : qvTextureCoordGen(feature, xform, 0), the_n(n), the_s_used(1), the_t_used(1) {
    copy_plane(s_plane, n, the_s_plane);
    copy_plane(t_plane, n, the_t_plane);
}

// Sets up one coordinate; apply() then gives 0 for the other.
qvTextureCoordGenContour::qvTextureCoordGenContour(qvTriFeature* feature, qvTextureCoordType which,
                                                   const double* plane, int n,
                                                   qvTextureXform* xform)
    : qvTextureCoordGen(feature, xform, 0), the_n(n), the_s_used(which == qvTEXTURE_S),
      the_t_used(which == qvTEXTURE_T) {
    copy_plane(plane, n, the_s_used ? the_s_plane : the_t_plane);
}

// The last of the n coefficients is the constant, so `values` must hold n - 1 numbers. The plane
// {2, 0, 1} with the values 3 and 5 gives 2 * 3 + 0 * 5 + 1 = 7.
giPoint3 qvTextureCoordGenContour::apply(const double* values) const {
    const auto value_of = [&](const Plane& plane) {
        double sum = plane[the_n - 1];
        for (int i = 0; i + 1 < the_n; ++i)
            sum += plane[i] * values[i];
        return sum;
    };
    return {the_s_used ? value_of(the_s_plane) : 0, the_t_used ? value_of(the_t_plane) : 0, 0};
}

void qvTextureCoordGenContour::unitize_planes() {
    if (the_s_used)
        unitize(the_s_plane);
    if (the_t_used)
        unitize(the_t_plane);
}

// Only the first n coefficients are compared, each within an absolute tolerance, so planes that
// are multiples of each other count as different.
int qvTextureCoordGenContour::texture_coord_gen_contour_equal(
    const qvTextureCoordGenContour& other) const {
    return the_s_used == other.the_s_used && the_t_used == other.the_t_used &&
           the_n == other.the_n && same_plane(the_s_plane, other.the_s_plane, the_n) &&
           same_plane(the_t_plane, other.the_t_plane, the_n) && texture_coord_gen_equal(other);
}

void qvTextureCoordGenContour::print(std::ostream& out) const {
    qvTextureCoordGen::print(out);
    qvPrintFrame frame(out, "qvTextureCoordGenContour");
    if (the_s_used)
        print_plane(frame, "Plane equation in s is ", the_s_plane);
    if (the_t_used)
        print_plane(frame, "Plane equation in t is ", the_t_plane);
}

// 2P

namespace {

// These planes pass the feature's two values through unchanged as s and t.
constexpr double identity_s[] = {1, 0, 0};
constexpr double identity_t[] = {0, 1, 0};

} // namespace

qvTextureCoordGen2P::qvTextureCoordGen2P(qvTriFeature2P* feature, qvTextureXform* xform)
    : qvTextureCoordGen2P(feature, identity_s, identity_t, xform) {}

qvTextureCoordGen2P::qvTextureCoordGen2P(qvTriFeature2P* feature, const double* s_plane,
                                         const double* t_plane, qvTextureXform* xform)
    : qvTextureCoordGenOf(feature, s_plane, t_plane, 3, xform) {}

qvTextureCoordGen2P::qvTextureCoordGen2P(qvTriFeature2P* feature, qvTextureCoordType which,
                                         const double* plane, qvTextureXform* xform)
    : qvTextureCoordGenOf(feature, which, plane, 3, xform) {}

// The values belong to nodes, so a vertex without one gets no coordinate and `str` stays as it
// was.
int qvTextureCoordGen2P::generate(const gsSPolygonVertex&, int node, giPoint3& str) const {
    if (!feature_ready() || node < 0)
        return 0;
    const giPoint2 uv = feature_as<qvTriFeature2P>().point(node);
    const double values[] = {uv.x, uv.y};
    str = apply(values);
    return 1;
}

int qvTextureCoordGen2P::are_equal(const qvGraphicalAttribute& other) const {
    const auto* that = same_kind<qvTextureCoordGen2P>(other, qvCOORD_GEN_TYPE_2P);
    return that && texture_coord_gen_contour_equal(*that);
}

void qvTextureCoordGen2P::print(std::ostream& out) const {
    qvTextureCoordGenContour::print(out);
    out << "qvTextureCoordGen2P {}\n";
}

// 3P

qvTextureCoordGen3P::qvTextureCoordGen3P(qvTriFeature3P* feature, qvCoord frame,
                                         const double* s_plane, const double* t_plane,
                                         qvTextureXform* xform)
    : qvTextureCoordGenOf(feature, s_plane, t_plane, 4, xform), the_frame(frame) {}

qvTextureCoordGen3P::qvTextureCoordGen3P(qvTriFeature3P* feature, qvCoord frame,
                                         qvTextureCoordType which, const double* plane,
                                         qvTextureXform* xform)
    : qvTextureCoordGenOf(feature, which, plane, 4, xform), the_frame(frame) {}

int qvTextureCoordGen3P::generate(const gsSPolygonVertex&, int node, giPoint3& str) const {
    if (!feature_ready() || node < 0)
        return 0;
    giPoint3 p = feature_as<qvTriFeature3P>().point(node);
    // The model transform goes first, since the camera expects world coordinates here. Without a
    // camera or a model transform the point is used as the feature gives it.
    if (the_frame == qvVIEW && camera() && model_xform())
        p = camera()->transform(*model_xform() * p, qvWORLD, qvVIEW);
    const double values[] = {p.x, p.y, p.z};
    str = apply(values);
    return 1;
}

int qvTextureCoordGen3P::are_equal(const qvGraphicalAttribute& other) const {
    // The frame counts too: coordinates made in one frame do not serve the other.
    const auto* that = same_kind<qvTextureCoordGen3P>(other, qvCOORD_GEN_TYPE_3P);
    return that && the_frame == that->the_frame && texture_coord_gen_contour_equal(*that);
}

void qvTextureCoordGen3P::print(std::ostream& out) const {
    qvTextureCoordGenContour::print(out);
    out << "qvTextureCoordGen3P {}\n";
}

// 3V

qvTextureCoordGen3V::qvTextureCoordGen3V(qvTriFeature3V* feature, qvCoord frame,
                                         const double* s_plane, const double* t_plane,
                                         qvTextureXform* xform)
    : qvTextureCoordGenOf(feature, s_plane, t_plane, 4, xform), the_frame(frame) {
    // With a unit direction and no constant, a unit normal gives a value from -1 to 1, the cosine
    // of the angle between them. The base constructor has copied the planes by now, so the
    // caller's arrays are not changed.
    unitize_planes();
}

qvTextureCoordGen3V::qvTextureCoordGen3V(qvTriFeature3V* feature, qvCoord frame,
                                         qvTextureCoordType which, const double* plane,
                                         qvTextureXform* xform)
    : qvTextureCoordGenOf(feature, which, plane, 4, xform), the_frame(frame) {
    unitize_planes();
}

// A vertex without a node brings its own normal, taken as it is and without need of a ready
// feature. This lets such vertices have coordinates here, unlike in the point generators.
bool qvTextureCoordGen3V::normal_of(const gsSPolygonVertex& vertex, int node, giVector3& n) const {
    if (node < 0) {
        n = {vertex[qvSPOLYGON_MASK_NX], vertex[qvSPOLYGON_MASK_NY], vertex[qvSPOLYGON_MASK_NZ]};
        return true;
    }
    if (!feature_ready())
        return false;
    n = feature_as<qvTriFeature3V>().vector(node);
    // A vector too short to have a reliable direction is left alone rather than divided by nearly
    // zero.
    if (n.length() > tolerance)
        n.unitize();
    return true;
}

giVector3 qvTextureCoordGen3V::to_view(const giVector3& n) const {
    if (!camera() || !model_xform())
        return n;
    return camera()->transform(*model_xform() * n, qvWORLD, qvVIEW);
}

// A constant in the plane, or rounding, can take the value past 1, so both coordinates are
// clamped.
giPoint3 qvTextureCoordGen3V::apply_to(const giVector3& n) const {
    const double values[] = {n.x, n.y, n.z};
    giPoint3 str = apply(values);
    str.x = std::clamp(str.x, -1.0, 1.0);
    str.y = std::clamp(str.y, -1.0, 1.0);
    return str;
}

int qvTextureCoordGen3V::generate(const gsSPolygonVertex& vertex, int node, giPoint3& str) const {
    giVector3 n;
    if (!normal_of(vertex, node, n))
        return 0;
    // to_view() applies the model transform itself, so the other branch must not run as well.
    if (the_frame == qvVIEW) {
        n = to_view(n);
    } else if (model_xform() && !model_xform()->identity()) {
        n = *model_xform() * n;
        // The model transform may scale, which would change the plane's value, so the length is
        // brought back to 1. A normal that collapsed to zero is kept.
        if (n.length() > 0)
            n.unitize();
    }
    str = apply_to(n);
    return 1;
}

int qvTextureCoordGen3V::texture_coord_gen_3v_equal(const qvTextureCoordGen3V& other) const {
    return the_frame == other.the_frame && texture_coord_gen_contour_equal(other);
}

int qvTextureCoordGen3V::are_equal(const qvGraphicalAttribute& other) const {
    // The frame counts too: coordinates made in one frame do not serve the other.
    const auto* that = same_kind<qvTextureCoordGen3V>(other, qvCOORD_GEN_TYPE_3V);
    return that && texture_coord_gen_3v_equal(*that);
}

void qvTextureCoordGen3V::print(std::ostream& out) const {
    qvTextureCoordGenContour::print(out);
    out << "qvTextureCoordGen3V {}\n";
}

// 3V_VIEW

qvTextureCoordGen3VView::qvTextureCoordGen3VView(qvTriFeature3V* feature, qvCoord frame,
                                                 qvTextureCoordType which, const double* plane,
                                                 qvTextureXform* xform)
    : qvTextureCoordGenOf(feature, frame, which, plane, xform) {}

// Finds the view's z axis in model coordinates once, so that generate() can compare it with
// untransformed normals instead of transforming each one. Without a camera or a model transform
// the previous direction stays.
void qvTextureCoordGen3VView::begin() {
    qvTextureCoordGen3V::begin();
    if (!camera() || !model_xform())
        return;
    giVector3 d = camera()->transform(giVector3(0, 0, 1), qvVIEW, qvWORLD);
    // World to model takes the inverse of the model transform, which an identity does not need.
    if (!model_xform()->identity())
        d = model_xform()->inverse() * d;
    the_view_direction = {d.x, d.y, d.z, 0};
}

int qvTextureCoordGen3VView::generate(const gsSPolygonVertex& vertex, int node,
                                      giPoint3& str) const {
    giVector3 n;
    if (!normal_of(vertex, node, n))
        return 0;
    const giVector3 d(the_view_direction[0], the_view_direction[1], the_view_direction[2]);
    // Turns a normal that points away from the view direction round, so that both sides of a
    // surface are coloured alike: with d = (0, 0, 1), a normal of (0, 0, -1) becomes (0, 0, 1). A
    // normal at right angles to it is kept. This must come before to_view(), while both vectors
    // are in model coordinates.
    if (std::clamp(dot(n, d), -1.0, 1.0) < 0)
        n = -n;
    if (frame() == qvVIEW)
        n = to_view(n);
    str = apply_to(n);
    return 1;
}

// The view direction is left out, because begin() works it out from the camera and the model
// transform.
int qvTextureCoordGen3VView::are_equal(const qvGraphicalAttribute& other) const {
    const auto* that = same_kind<qvTextureCoordGen3VView>(other, qvCOORD_GEN_TYPE_3V_VIEW);
    return that && texture_coord_gen_3v_equal(*that);
}

void qvTextureCoordGen3VView::print(std::ostream& out) const {
    const qvPrintFrame frame(out, "qvTextureCoordGen3VView");
    qvTextureCoordGen3V::print(out);
}

// CONCAVE

qvTextureCoordGenConcave::qvTextureCoordGenConcave(double radius, qvTriFeatureNorm* normals,
                                                   qvTriFeatureCurv* curvatures, qvCoord frame,
                                                   const double* s_plane)
    : qvTextureCoordGenOf(normals, frame, qvTEXTURE_S, s_plane, nullptr),
      the_curvatures(curvatures), the_threshold(1 / radius) {}

qvTextureCoordGenConcave::qvTextureCoordGenConcave(utCopy, const qvTextureCoordGenConcave& other)
    : qvTextureCoordGenConcave(other) {
    // The shared accessor stays bound to the other's block, which this copy must not read.
    the_curvatures_ready = false;
}

// The curvatures are a second feature beside the normals, so they are checked out here separately.
// Without a block, or if that fails, generate() returns 0.
void qvTextureCoordGenConcave::begin() {
    qvTextureCoordGen3V::begin();
    the_curvatures_ready = tri_block() && the_curvatures->checkout_feature(*tri_block());
}

int qvTextureCoordGenConcave::generate(const gsSPolygonVertex& vertex, int node,
                                       giPoint3& str) const {
    if (!the_curvatures_ready || node < 0)
        return 0;
    const giPoint2 k12 = the_curvatures->point(node);
    // The curvature of larger magnitude decides, with its sign; equal magnitudes give the second.
    const double k = std::abs(k12.x) > std::abs(k12.y) ? k12.x : k12.y;
    // The result is one of two coordinates, 0.75 for ordinary nodes and 0.25 for marked ones, each
    // in the middle of one half of the texture.
    double s = 0.75;
    if (std::abs(k) > the_threshold) {
        giPoint3 normal_str;
        // The qualified call gets the normal's plane value from the base class; calling generate()
        // alone would come back to this method.
        if (!qvTextureCoordGen3V::generate(vertex, node, normal_str))
            return 0;
        const double s3 = normal_str.x;
        // Marks a node whose curvature and plane value have opposite signs. With a threshold of
        // 0.5, curvatures of -0.8 and 0.1 and a plane value of 0.3 give 0.25, while a plane value
        // of -0.3 gives 0.75. Zero counts as positive.
        if ((k < 0 && s3 >= 0) || (k > 0 && s3 < 0))
            s = 0.25;
    }
    str = {s, 0, 0};
    return 1;
}

int qvTextureCoordGenConcave::are_equal(const qvGraphicalAttribute& other) const {
    const auto* that = same_kind<qvTextureCoordGenConcave>(other, qvCOORD_GEN_TYPE_CONCAVE);
    // The threshold must match exactly, while the planes are compared within the tolerance.
    return that && the_threshold == that->the_threshold && texture_coord_gen_3v_equal(*that);
}

void qvTextureCoordGenConcave::print(std::ostream& out) const {
    const qvPrintFrame frame(out, "qvTextureCoordGenConcave");
    qvTextureCoordGen3V::print(out);
}
