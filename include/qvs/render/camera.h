#pragma once

#include <qvs/base/instance_counter.h>
#include <qvs/base/print.h>
#include <qvs/base/view_enums.h>
#include <qvs/platform/container/notification.h>
#include <qvs/platform/geometry/xform.h>

#include <optional>

/// What a camera sends, without data, after the transform of that name has changed.
extern const coCallReason QV_WORLD2VIEW_CHANGED;
extern const coCallReason QV_VIEW2NPC_CHANGED;
extern const coCallReason QV_NPC2DC_CHANGED;

/// How the front and back planes are derived from a box.
enum qvBoundingViewType : int {
    qvBOUNDING_VIEW_BOX,    ///< tightly, from its depth as seen now
    qvBOUNDING_VIEW_SPHERE, ///< with room to turn the model any way
};

/// Where the model is seen from, how it is projected, and where it lands on the device.
///
///     world --orientation--> view --mapping--> NPC --viewport--> DC
///
/// View coordinates have their origin at the reference point, z along the normal, toward the
/// viewer, and y upward. The window, the three planes and the projection reference point are given
/// in them.
///
/// A setter does nothing when the new value is within 1e-5 of the old one. One that fails changes
/// nothing; where it takes an `int* error` it writes the code, or 0, there instead of reporting.
class qvCamera : public qvBase, public coSender {
public:
    UT_DECLARE_TYPE(qvCamera, qvBase);
    QV_COUNT_INSTANCES(qvCamera);

    /// With `same_aspect_ratio` the window keeps the shape of the viewport. A `debug_level` above 0
    /// traces every new mapping on standard output.
    explicit qvCamera(int same_aspect_ratio = 1, int debug_level = 0);
    qvCamera(utCopy, const qvCamera& other);
    qvCamera& become(utCopy, const qvCamera& other);

    /// Resets the orientation and the mapping, but not the viewport.
    void reset();
    int equal(const qvCamera& other) const;
    void print(std::ostream& out) const;

    /// \name Orientation, in world coordinates
    /// \{
    giPoint3 reference_point() const { return the_orientation.reference_point; }
    void reference_point(const giPoint3& point);
    giVector3 normal() const { return the_orientation.normal; }
    void normal(const giVector3& toward_viewer);
    giVector3 upvector() const { return the_orientation.up; }
    /// The vector is made perpendicular to the normal.
    void upvector(const giVector3& up);
    void orientation(const giPoint3& reference_point, const giVector3& normal, const giVector3& up);
    void orientation(const giXform3& world2view);
    /// Looks down the z axis at the origin, with y up.
    void reset_orientation();
    /// Moves the picture by these fractions of the window's width and height.
    void pan_view(double fx, double fy);
    /// Turns the model about a view axis through the reference point.
    void rotate_view(gi_Axis axis, double radians);

    /// A point kept for the application, such as a centre to orbit. It affects no transform.
    giPoint3 view_centre() const { return the_view_centre; }
    void view_centre(const giPoint3& centre) { the_view_centre = centre; }
    /// \}

    /// \name Mapping, in view coordinates
    /// \{
    giBox2 view_window() const { return the_mapping.window; }
    /// The rectangle on the view plane that fills the viewport. When its centre is not in line
    /// with the projection reference point, the projection is oblique, a parallel one too.
    void view_window(const giBox2& window);
    double view_window_width() const { return the_mapping.window.width(); }
    double view_window_height() const { return the_mapping.window.height(); }
    /// Scales the window about its centre, so a factor above 1 shows more. Error 1310 below 1e-5.
    void zoom(double factor);

    /// Millimetres on the device for each unit of the window; the largest double for a window of
    /// no width.
    double scale() const;
    /// Resizes the window about its centre. While the viewport has no width or height there is no
    /// scale to keep, and nothing changes.
    void scale(double millimetres_per_unit);
    /// The limits of `scale` for all cameras: 1e-15 and 1e20 at first.
    static double min_scale() { return the_min_scale; }
    static void min_scale(double scale) { the_min_scale = scale; }
    static double max_scale() { return the_max_scale; }
    static void max_scale(double scale) { the_max_scale = scale; }

    double view_plane() const { return the_mapping.view_plane; }
    /// Error 300 for a plane through the projection reference point.
    void view_plane(double z, int* error = nullptr);
    double back_plane() const { return the_mapping.back; }
    /// Error 310 unless it lies behind the front plane.
    void back_plane(double z, int* error = nullptr);
    double front_plane() const { return the_mapping.front; }
    /// Error 320 unless it lies before the back plane and, in perspective, not behind the eye.
    void front_plane(double z, int* error = nullptr);
    /// Error 325, under the conditions of `front_plane`.
    void front_back_plane(double front, double back, int* error = nullptr);
    /// Whether the `clip4D` functions clip at the plane: never at the back, and at the front in
    /// perspective.
    int clip_back() const { return 0; }
    int clip_front() const { return the_mapping.perspective; }

    int perspective() const { return the_mapping.perspective; }
    /// Switching it on moves the eye to where the window fills the field of view.
    void perspective(int on);
    double field_of_view() const { return the_mapping.field_of_view; }
    /// The full angle across the window's longer side. Error 360 unless it is between 0 and pi.
    void field_of_view(double radians, int* error = nullptr);
    giPoint3 proj_ref_point() const { return the_mapping.eye; }
    /// Error 330 for a point on the view plane.
    void proj_ref_point(const giPoint3& point, int* error = nullptr);
    double proj_distance() const { return the_mapping.eye.z; }
    /// The z of the projection reference point. Error 350 for that of the view plane.
    void proj_distance(double z, int* error = nullptr);
    /// Puts the projection reference point in line with the centre of the window.
    void centre_proj_ref_point();
    /// A parallel view of -1 to 1, with the planes at 1 and 0.
    void reset_mapping();
    /// \}

    /// \name Viewport
    /// \{
    giBox2 window_size() const { return the_device.window; }
    /// The whole device window, in pixels. Only its extents are used.
    void window_size(const giBox2& box);
    giBox2 view_port() const { return the_device.port; }
    /// The camera's part of the device window, in fractions of it.
    void view_port(const giBox2& box);
    double view_port_width() const { return the_device.port.width(); }
    double view_port_height() const { return the_device.port.height(); }
    giBox2 view_port_dc() const { return the_device.port_dc; }
    /// The same in pixels. It may reach beyond the device window.
    void view_port_dc(const giBox2& box);
    double view_port_dc_width() const { return the_device.port_dc.width(); }
    double view_port_dc_height() const { return the_device.port_dc.height(); }

    /// Sets the viewport, in pixels, and makes the window match it as `type` says.
    void view_dc(giBox2 box, qvResetViewType type);
    /// The same in fractions of the device window.
    void view_npc(giBox2 box, qvResetViewType type);
    /// The same in fractions of the present viewport.
    void view_sub_npc(giBox2 box, qvResetViewType type);

    int same_aspect_ratio() const { return the_device.same_aspect_ratio; }
    /// Takes effect at the next change of the window or the viewport.
    void same_aspect_ratio(int on) { the_device.same_aspect_ratio = on; }
    /// With the same aspect ratio, a new viewport always shows more or less at the old scale.
    int preserve_scale() const { return 1; }
    double pixels_per_mm() const { return the_device.pixels_per_mm; }
    /// \}

    /// \name Fitting to a box in world coordinates
    /// \{
    /// Centres the box and makes it fill the viewport. Error 420 for an empty one.
    void view_bounding_box(const giBox3& box, qvBoundingViewType type);
    void view_bbox(const giBox3& box, int sphere);
    /// Moves only the front and back planes. Error 325 when they would be invalid.
    void clip_bounding_box(const giBox3& box, qvBoundingViewType type);
    void clip_bbox(const giBox3& box) { clip_bounding_box(box, qvBOUNDING_VIEW_BOX); }
    /// Moves the planes apart as far as is needed to take the box in too.
    void add_clip_bounding_box(const giBox3& box);
    /// While on, `view_bounding_box` leaves the view centre of every camera alone.
    static void no_reset_view_centre(int on) { the_no_reset_view_centre = on; }
    /// \}

    /// \name Transforms
    /// \{
    /// Error 250 for an unknown one, which gives that from NPC to DC.
    const giXform3& qxform(qvCoordXform which) const;
    const giXform3& qworld2view() const { return the_world2view; }
    const giXform3& view2world() const { return derived().view2world; }
    const giXform3& world2npc() const { return derived().world2npc; }
    const giXform3& world2dc() const { return derived().world2dc; }

    /// A point given in DC is taken to lie on the view plane, whatever its z.
    giPoint3 transform(const giPoint3& point, qvCoord from, qvCoord to) const;
    /// Keeps the depth of the point: 0 at the front plane, 1 at the back.
    giPoint3 transform_from_dc(const giPoint3& point, qvCoord to) const;
    /// The image of the vector's tip less that of the origin.
    giVector3 transform(const giVector3& vector, qvCoord from, qvCoord to) const;
    /// The projection reference point in world coordinates. One within 1e-5 of the view z axis is
    /// taken to lie on it.
    giPoint3 eye_point() const;
    /// The direction toward the viewer at a world point.
    giVector3 normal(const giPoint3& point) const;
    /// \}

    /// \name Clipping segments in homogeneous NPC
    /// Each returns 1 when something is left. With `w_positive` the caller vouches that both ends
    /// have a w above 0.
    /// \{
    int clip4D(const giPoint4& p0, const giPoint4& p1, int w_positive, giPoint4& out0,
               giPoint4& out1) const;
    int clip4D(giPoint4* p0, giPoint4* p1, int w_positive) const;
    /// A segment whose w changes sign projects to two pieces; `second` tells whether there is one
    /// from `b0` to `b1`.
    int clip4D(const giPoint4& p0, const giPoint4& p1, giPoint4* a0, giPoint4* a1, int* second,
               giPoint4* b0, giPoint4* b1) const;
    /// These two leave the sides of the view volume out.
    int clip4D_near_far(giPoint4* p0, giPoint4* p1, int w_positive) const;
    int clip4D_near_far(const giPoint4& p0, const giPoint4& p1, giPoint4* a0, giPoint4* a1,
                        int* second, giPoint4* b0, giPoint4* b1) const;
    /// \}

protected:
    friend class qvRenderer;

    void pixels_per_mm(double resolution) { the_device.pixels_per_mm = resolution; }
    /// Rounds a box to whole pixels.
    static void resize(giBox2& box);

    static void orientation(const giPoint3& reference_point, const giVector3& normal,
                            const giVector3& up, giXform3& world2view);
    static void orientation(const giXform3& world2view, giPoint3* reference_point,
                            giVector3* normal, giVector3* up);
    /// Each rebuilds its transform and announces it.
    void calc_orientation();
    void calc_mapping();
    void calc_dc_mapping();

    void world2view_altered() { altered(QV_WORLD2VIEW_CHANGED); }
    void view2npc_altered() { altered(QV_VIEW2NPC_CHANGED); }
    void npc2dc_altered() { altered(QV_NPC2DC_CHANGED); }

private:
    static constexpr double tolerance = 1e-5;

    struct Orientation {
        giPoint3 reference_point = giORIGIN;
        giVector3 normal{0, 0, 1};
        giVector3 up{0, 1, 0};
    };
    struct Mapping {
        giBox2 window{-1, -1, 1, 1};
        double view_plane = 0, back = 0, front = 1;
        int perspective = 0;
        giPoint3 eye{0, 0, 2};
        double field_of_view = 0.6981317007977318; // 40 degrees
    };
    struct Device {
        giBox2 window{0, 0, 1, 1}, port{0, 0, 1, 1}, port_dc{0, 0, 1, 1};
        double pixels_per_mm = 1;
        int same_aspect_ratio = 0;
    };
    struct Derived {
        giXform3 world2npc, world2dc, view2world, npc2view, dc2npc;
    };

    static bool near(double a, double b) { return std::abs(a - b) < tolerance; }
    static bool degenerate(const giBox2& box) {
        return box.width() < tolerance || box.height() < tolerance;
    }

    void altered(const coCallReason& reason);
    const Derived& derived() const;

    giXform3 mapping() const;
    void set_planes(double front, double back, int code, int* error);
    void set_eye(const giPoint3& eye, int code, int* error);
    void size_window_for(double scale);
    void reset_for_field_of_view();

    void place_view_port();
    void set_view_port_dc(const giBox2& port);
    int calc_view_window(const giBox2& window, const giBox2& dc_viewport);

    void fit_planes(const giBox3& box, double depth, qvBoundingViewType type);
    void fit_perspective(double depth);
    void fit_planes_to_point();

    bool eye_on_axis() const;
    giPoint3 to_npc(const giPoint3& point, qvCoord from) const;
    giPoint3 from_npc(const giPoint3& point, qvCoord to) const;
    void convert_npc_to_viewplane(giPoint3& point) const;

    static inline double the_min_scale = 1e-15;
    static inline double the_max_scale = 1e20;
    static inline int the_no_reset_view_centre = 0;

    Orientation the_orientation;
    Mapping the_mapping;
    Device the_device;
    giPoint3 the_view_centre = giORIGIN;
    int the_debug_level = 0;
    giXform3 the_world2view, the_view2npc, the_npc2dc;
    mutable std::optional<Derived> the_derived;
};

inline int equal(const qvCamera& a, const qvCamera& b) {
    return a.equal(b);
}
