#pragma once

/// \file
/// Generators that project one feature of each node onto texture space by a fixed mapping. The
/// mappings work in the coordinates of a workplane, and read node positions as the block stores
/// them, in model coordinates.

#include <qvs/base/view_enums.h>
#include <qvs/platform/geometry/angle.h>
#include <qvs/platform/geometry/plane.h>
#include <qvs/texture/texture_coord_gen.h>

/// s = x / width + 0.5, t = y / height + 0.5 and r = z, in workplane coordinates.
class qvTextureCoordGenPlane
    : public qvTextureCoordGenOf<qvTextureCoordGenPlane, qvCOORD_GEN_TYPE_PLANE> {
public:
    qvTextureCoordGenPlane(const giWorkplane3& workplane, double width, double height,
                           qvTextureXform* xform, int unit);
    qvTextureCoordGenPlane(utCopy, const qvTextureCoordGenPlane& other)
        : qvTextureCoordGenPlane(other) {}

    const giWorkplane3& workplane() const { return the_workplane; }
    double width() const { return the_width; }
    double height() const { return the_height; }

    /// The point of the plane that (s, t) comes from, and the plane's normal, in world space.
    void invert(const giPoint2& st, giPoint3& point, giUnitVec3& normal) const;

protected:
    int generate(const gsSPolygonVertex& vertex, int node, giPoint3& str) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    giWorkplane3 the_workplane;
    double the_width;
    double the_height;
};

/// s = the angle about the workplane's z axis from its x axis / 360, t = z / length and r = the
/// distance from the axis.
class qvTextureCoordGenCylinder
    : public qvTextureCoordGenOf<qvTextureCoordGenCylinder, qvCOORD_GEN_TYPE_CYLINDER> {
public:
    qvTextureCoordGenCylinder(const giWorkplane3& workplane, double length, qvTextureXform* xform,
                              int unit);
    qvTextureCoordGenCylinder(utCopy, const qvTextureCoordGenCylinder& other)
        : qvTextureCoordGenCylinder(other) {}

    const giWorkplane3& workplane() const { return the_workplane; }
    double length_along_axis() const { return the_length; }

    /// The mapping of a point. A point within `tolerance` of the axis gets s = 0 and sets
    /// `on_axis`; t is 0 unless the length is positive.
    static void generate(const giWorkplane3& workplane, double length, const giPoint3& p,
                         double tolerance, giPoint3& stq, int& on_axis);
    void generate(const giPoint3& p, double tolerance, giPoint3& stq, int& on_axis) const {
        generate(the_workplane, the_length, p, tolerance, stq, on_axis);
    }
    /// The point of the cylinder of radius 1 that (s, t) comes from, and the normal there, which
    /// points at the axis.
    void invert(const giPoint2& st, giPoint3& point, giUnitVec3& normal) const;

protected:
    int generate(const gsSPolygonVertex& vertex, int node, giPoint3& str) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    giWorkplane3 the_workplane;
    double the_length;
};

/// Unrolls a cone with its apex at the workplane origin into a sector of the plane, and maps the
/// box around the sector onto the texture.
///
/// A point at distance d from the apex and angle a about the axis lies at the plane point
/// (d cos phi, d sin phi) with phi = a sin(half-angle) + 180 degrees.
class qvTextureCoordGenCone
    : public qvTextureCoordGenOf<qvTextureCoordGenCone, qvCOORD_GEN_TYPE_CONE> {
public:
    qvTextureCoordGenCone(const giWorkplane3& workplane, const giAngle& half_angle, double length,
                          qvTextureXform* xform, int unit);
    qvTextureCoordGenCone(utCopy, const qvTextureCoordGenCone& other)
        : qvTextureCoordGenCone(other) {}

    const giWorkplane3& workplane() const { return the_workplane; }
    const giAngle& cone_half_angle() const { return the_half_angle; }
    /// The box around the unrolled cone.
    const giBox2& plane_box() const { return the_box; }
    /// The length along the axis.
    double space_length() const { return the_length; }
    /// The length along the cone's surface from the apex to the end.
    double generator_length() const;

    /// The plane point (x, y, d sin(half-angle)) of a point in world space.
    static giPoint3 world_to_plane(const giWorkplane3& workplane, const giAngle& half_angle,
                                   double length, const giPoint3& p, int& on_axis);
    /// The plane point of the point at distance d from the apex and angle a about the axis.
    static giPoint3 cone_to_plane(const giAngle& half_angle, double length, double d,
                                  const giAngle& a);
    /// (s, t) within the unrolled box, keeping the third value.
    giPoint3 plane_to_texture(const giPoint3& plane_point) const;
    giPoint3 texture_to_plane(const giPoint3& str) const;
    giPoint3 cone_to_texture(double d, const giAngle& a) const {
        return plane_to_texture(cone_to_plane(the_half_angle, the_length, d, a));
    }
    /// The box around the sector of a cone of that half-angle and axial length.
    static giBox2 unwrapped_box(const giAngle& half_angle, double length);
    /// The distance from the apex and the angle about the axis of a plane point of the sector.
    static void wrap(const giAngle& half_angle, const giPoint2& plane_point, double& d, giAngle& a);
    void generate(const giPoint3& p, double tolerance, giPoint3& stq, int& on_axis) const;
    /// The point of the cone that (s, t) comes from, and the outward normal there. The cone
    /// opens along the workplane's -z.
    void invert(const giPoint2& st, giPoint3& point, giUnitVec3& normal) const;

protected:
    int generate(const gsSPolygonVertex& vertex, int node, giPoint3& str) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    giWorkplane3 the_workplane;
    giAngle the_half_angle;
    double the_length;
    giBox2 the_box;
};

/// Gives no coordinates: it marks the unit for the drivers' own environment mapping.
class qvTextureCoordGenSphere
    : public qvTextureCoordGenOf<qvTextureCoordGenSphere, qvCOORD_GEN_TYPE_SPHERE> {
public:
    explicit qvTextureCoordGenSphere(int unit);
    qvTextureCoordGenSphere(utCopy, const qvTextureCoordGenSphere& other)
        : qvTextureCoordGenSphere(other) {}

protected:
    void begin() override {}
    int generate(const gsSPolygonVertex&, int, giPoint3&) const override { return 0; }

private:
    int are_equal(const qvGraphicalAttribute& other) const override;
};

/// s = (n.x + 1) / 2 and t = (n.y + 1) / 2 of the unit normal n, in world space or, with the
/// frame `qvVIEW`, in view space. A normal too short to have a direction gives (0, 0).
class qvTextureCoordGenHemisphere
    : public qvTextureCoordGenOf<qvTextureCoordGenHemisphere, qvCOORD_GEN_TYPE_HEMISPHERE> {
public:
    /// Holds a reference on the normals, which must not be null. The workplane is only kept.
    qvTextureCoordGenHemisphere(qvTriFeature3V* normals, qvCoord frame,
                                const giWorkplane3& workplane, qvTextureXform* xform, int unit);
    qvTextureCoordGenHemisphere(utCopy, const qvTextureCoordGenHemisphere& other)
        : qvTextureCoordGenHemisphere(other) {}

    qvCoord frame() const { return the_frame; }
    const giWorkplane3& workplane() const { return the_workplane; }
    int depends_on_camera() const override { return the_frame == qvVIEW; }

protected:
    /// A negative node takes the normal of the vertex.
    int generate(const gsSPolygonVertex& vertex, int node, giPoint3& str) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    qvCoord the_frame;
    giWorkplane3 the_workplane;
};

/// The base of the generators that scale a pair of node parameters from the lower corner of a
/// box of limits: s = (u - xmin) / (xmax - xmin), t = (v - ymin) / (ymax - ymin), r = 0. An
/// unset limit scales by 1 / the largest double.
template <class Self, class Feature, qvTextureCoordGenType Kind>
class qvTextureCoordGenLimitsOf : public qvTextureCoordGenOf<Self, Kind> {
public:
    qvTextureCoordGenLimitsOf(const giBox2& limits, qvTextureXform* xform, int unit)
        : qvTextureCoordGenOf<Self, Kind>(new Feature, xform, unit), the_limits(limits),
          the_s_scale(scale(limits.min.x, limits.max.x)),
          the_t_scale(scale(limits.min.y, limits.max.y)) {}
    qvTextureCoordGenLimitsOf(utCopy, const qvTextureCoordGenLimitsOf& other)
        : qvTextureCoordGenLimitsOf(other) {}

    const giBox2& limits() const { return the_limits; }
    double s_scale() const { return the_s_scale; }
    double t_scale() const { return the_t_scale; }

protected:
    int generate(const gsSPolygonVertex&, int node, giPoint3& str) const override {
        if (!this->feature_ready() || node < 0)
            return 0;
        const giPoint2 uv = this->template feature_as<qvTriFeature2P>().point(node);
        str = {(uv.x - the_limits.min.x) * the_s_scale, (uv.y - the_limits.min.y) * the_t_scale, 0};
        return 1;
    }

private:
    static double scale(double min, double max) {
        return max == DBL_MAX || min == -DBL_MAX ? 1 / DBL_MAX : 1 / (max - min);
    }

    int are_equal(const qvGraphicalAttribute& other) const override {
        const Self* that = this->template same_kind<Self>(other, Kind);
        const double tolerance = this->tolerance;
        return that && this->texture_coord_gen_equal(*that) &&
               std::abs(the_s_scale - that->the_s_scale) < tolerance &&
               std::abs(the_t_scale - that->the_t_scale) < tolerance &&
               the_limits.coincident(that->the_limits, tolerance);
    }

    giBox2 the_limits;
    double the_s_scale;
    double the_t_scale;
};

/// Scales the surface parameters (u, v) of the nodes.
class qvTextureCoordGenUV
    : public qvTextureCoordGenLimitsOf<qvTextureCoordGenUV, qvTriFeatureTU, qvCOORD_GEN_TYPE_UV> {
public:
    using qvTextureCoordGenLimitsOf::qvTextureCoordGenLimitsOf;
};

/// Scales the arc lengths of the nodes along the two parameter directions.
class qvTextureCoordGenArc : public qvTextureCoordGenLimitsOf<qvTextureCoordGenArc, qvTriFeatureArc,
                                                              qvCOORD_GEN_TYPE_ARC> {
public:
    using qvTextureCoordGenLimitsOf::qvTextureCoordGenLimitsOf;
};

/// s = where the node's thickness lies between the limits that all thickness generators share,
/// unclamped; t = r = 0. Its coordinates are never cached, since the limits can change.
class qvTextureCoordGenThickness
    : public qvTextureCoordGenOf<qvTextureCoordGenThickness, qvCOORD_GEN_TYPE_THICKNESS> {
public:
    qvTextureCoordGenThickness(qvTextureXform* xform, int unit);
    qvTextureCoordGenThickness(utCopy, const qvTextureCoordGenThickness& other)
        : qvTextureCoordGenThickness(other) {}

    /// Both 0 at first.
    static void thickness_limits(double min, double max);
    static double the_min_thickness;
    static double the_max_thickness;

protected:
    int generate(const gsSPolygonVertex& vertex, int node, giPoint3& str) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;
};
