#pragma once

/// \file
/// Generators that make each texture coordinate an affine function of one feature of the node:
/// a pair of parameters, a position or a normal. With a one-dimensional texture they draw
/// contour bands: of height from positions, of slope or facing from normals. All of them work on
/// texture unit 0.

#include <qvs/base/view_enums.h>
#include <qvs/texture/texture_coord_gen.h>

#include <array>

/// Holds the plane equation of s and that of t. A plane is `n` coefficients, 3 for a pair of
/// parameters and 4 for a point or a vector; a coordinate without a plane is 0.
class qvTextureCoordGenContour : public qvTextureCoordGen {
public:
    using Plane = std::array<double, 4>;

    void print(std::ostream& out) const override;

    int s_used() const { return the_s_used; }
    int t_used() const { return the_t_used; }
    /// Unused coefficients are 0.
    const Plane& s_plane() const { return the_s_plane; }
    const Plane& t_plane() const { return the_t_plane; }

protected:
    /// Both planes, of `n` coefficients each.
    qvTextureCoordGenContour(qvTriFeature* feature, const double* s_plane, const double* t_plane,
                             int n, qvTextureXform* xform);
    /// One plane, for the coordinate that `which` names; the other is not used.
    qvTextureCoordGenContour(qvTriFeature* feature, qvTextureCoordType which, const double* plane,
                             int n, qvTextureXform* xform);
    qvTextureCoordGenContour(utCopy, const qvTextureCoordGenContour& other)
        : qvTextureCoordGenContour(other) {}
    qvTextureCoordGenContour(const qvTextureCoordGenContour&) = default;

    /// s and t of a point whose coordinates fill the first `n - 1` coefficients, the last being
    /// the constant, and r = 0.
    giPoint3 apply(const double* values) const;
    /// Makes the first three coefficients of each used plane a unit vector, unless they are 0.
    void unitize_planes();
    /// The same planes, within 1e-5, and the base's equality.
    int texture_coord_gen_contour_equal(const qvTextureCoordGenContour& other) const;

private:
    int the_n;
    int the_s_used;
    Plane the_s_plane{};
    int the_t_used;
    Plane the_t_plane{};
};

/// s and t from a pair of values of the node, such as (u, v), the two principal curvatures or
/// the arc lengths: s = a0 u + a1 v + a2.
class qvTextureCoordGen2P : public qvTextureCoordGenOf<qvTextureCoordGen2P, qvCOORD_GEN_TYPE_2P,
                                                       qvTextureCoordGenContour> {
public:
    /// Holds a reference on the feature, which must not be null; s = u and t = v.
    qvTextureCoordGen2P(qvTriFeature2P* feature, qvTextureXform* xform);
    /// Planes of three coefficients.
    qvTextureCoordGen2P(qvTriFeature2P* feature, const double* s_plane, const double* t_plane,
                        qvTextureXform* xform);
    qvTextureCoordGen2P(qvTriFeature2P* feature, qvTextureCoordType which, const double* plane,
                        qvTextureXform* xform);
    qvTextureCoordGen2P(utCopy, const qvTextureCoordGen2P& other) : qvTextureCoordGen2P(other) {}

    void print(std::ostream& out) const override;

protected:
    int generate(const gsSPolygonVertex& vertex, int node, giPoint3& str) const override;

private:
    qvTextureCoordGen2P(const qvTextureCoordGen2P&) = default;
    int are_equal(const qvGraphicalAttribute& other) const override;
};

/// s and t from the position of the node, as the block stores it or, with the frame `qvVIEW`,
/// in view coordinates: s = a0 x + a1 y + a2 z + a3, unclamped.
class qvTextureCoordGen3P : public qvTextureCoordGenOf<qvTextureCoordGen3P, qvCOORD_GEN_TYPE_3P,
                                                       qvTextureCoordGenContour> {
public:
    /// Holds a reference on the feature, which must not be null. Planes of four coefficients.
    qvTextureCoordGen3P(qvTriFeature3P* feature, qvCoord frame, const double* s_plane,
                        const double* t_plane, qvTextureXform* xform);
    qvTextureCoordGen3P(qvTriFeature3P* feature, qvCoord frame, qvTextureCoordType which,
                        const double* plane, qvTextureXform* xform);
    qvTextureCoordGen3P(utCopy, const qvTextureCoordGen3P& other) : qvTextureCoordGen3P(other) {}

    qvCoord frame() const { return the_frame; }
    int depends_on_camera() const override { return the_frame == qvVIEW; }
    void print(std::ostream& out) const override;

protected:
    int generate(const gsSPolygonVertex& vertex, int node, giPoint3& str) const override;

private:
    qvTextureCoordGen3P(const qvTextureCoordGen3P&) = default;
    int are_equal(const qvGraphicalAttribute& other) const override;

    qvCoord the_frame;
};

/// s and t from the unit normal of the node, in world coordinates or, with the frame `qvVIEW`,
/// in view coordinates: s = a0 x + a1 y + a2 z + a3, clamped to [-1, 1]. The constructors make
/// the first three coefficients of each plane a unit vector.
class qvTextureCoordGen3V : public qvTextureCoordGenOf<qvTextureCoordGen3V, qvCOORD_GEN_TYPE_3V,
                                                       qvTextureCoordGenContour> {
public:
    /// Holds a reference on the feature, which must not be null.
    qvTextureCoordGen3V(qvTriFeature3V* feature, qvCoord frame, const double* s_plane,
                        const double* t_plane, qvTextureXform* xform);
    qvTextureCoordGen3V(qvTriFeature3V* feature, qvCoord frame, qvTextureCoordType which,
                        const double* plane, qvTextureXform* xform);
    qvTextureCoordGen3V(utCopy, const qvTextureCoordGen3V& other) : qvTextureCoordGen3V(other) {}

    qvCoord frame() const { return the_frame; }
    int depends_on_camera() const override { return the_frame == qvVIEW; }
    void print(std::ostream& out) const override;

protected:
    qvTextureCoordGen3V(const qvTextureCoordGen3V&) = default;

    /// A negative node takes the normal of the vertex, and needs none in the block.
    int generate(const gsSPolygonVertex& vertex, int node, giPoint3& str) const override;
    /// The normal of the node, or of the vertex for a negative node: made a unit vector when it
    /// has a direction. False when the block has no normals to read.
    bool normal_of(const gsSPolygonVertex& vertex, int node, giVector3& n) const;
    /// The coordinates of a normal in the frame that the planes apply to.
    giPoint3 apply_to(const giVector3& n) const;
    /// The normal in view coordinates.
    giVector3 to_view(const giVector3& n) const;
    int texture_coord_gen_3v_equal(const qvTextureCoordGen3V& other) const;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    qvCoord the_frame;
};

/// As the normal generator, but each normal is first turned toward the viewer, so that both
/// faces of a sheet get the same coordinates. Without the frame `qvVIEW` it works in model
/// coordinates.
class qvTextureCoordGen3VView
    : public qvTextureCoordGenOf<qvTextureCoordGen3VView, qvCOORD_GEN_TYPE_3V_VIEW,
                                 qvTextureCoordGen3V> {
public:
    qvTextureCoordGen3VView(qvTriFeature3V* feature, qvCoord frame, qvTextureCoordType which,
                            const double* plane, qvTextureXform* xform);
    qvTextureCoordGen3VView(utCopy, const qvTextureCoordGen3VView& other)
        : qvTextureCoordGen3VView(other) {}

    /// The direction toward the viewer in model coordinates, and 0, as of the last begin.
    const qvTextureCoordGenContour::Plane& view_direction() const { return the_view_direction; }
    /// In every frame: the direction toward the viewer turns the normals.
    int depends_on_camera() const override { return 1; }
    void print(std::ostream& out) const override;

protected:
    /// Also finds the direction toward the viewer in model coordinates.
    void begin() override;
    int generate(const gsSPolygonVertex& vertex, int node, giPoint3& str) const override;

private:
    qvTextureCoordGen3VView(const qvTextureCoordGen3VView&) = default;
    int are_equal(const qvGraphicalAttribute& other) const override;

    qvTextureCoordGenContour::Plane the_view_direction{};
};

/// Tells concave from convex regions: a node whose larger principal curvature, in magnitude,
/// exceeds 1 / radius gets s = 0.25 where the curvature's sign and that of the normal plane's
/// s disagree as a concave region's do, and 0.75 elsewhere; t = 0.
class qvTextureCoordGenConcave
    : public qvTextureCoordGenOf<qvTextureCoordGenConcave, qvCOORD_GEN_TYPE_CONCAVE,
                                 qvTextureCoordGen3V> {
public:
    /// Holds references on both features, which must not be null. The s plane has four
    /// coefficients; there is no texture transform.
    qvTextureCoordGenConcave(double radius, qvTriFeatureNorm* normals, qvTriFeatureCurv* curvatures,
                             qvCoord frame, const double* s_plane);
    /// Shares the curvature accessor, as the base shares the normals.
    qvTextureCoordGenConcave(utCopy, const qvTextureCoordGenConcave& other);

    /// 1 / radius, in the units of the curvatures.
    double threshold() const { return the_threshold; }
    qvTriFeatureCurv* curvature_feature() const { return the_curvatures.get(); }
    void print(std::ostream& out) const override;

protected:
    /// Also binds the curvatures to the block.
    void begin() override;
    /// Needs the node's curvatures, so a negative node has no coordinate.
    int generate(const gsSPolygonVertex& vertex, int node, giPoint3& str) const override;

private:
    qvTextureCoordGenConcave(const qvTextureCoordGenConcave&) = default;
    int are_equal(const qvGraphicalAttribute& other) const override;

    qvHandle<qvTriFeatureCurv> the_curvatures;
    double the_threshold;
    bool the_curvatures_ready = false;
};
