#pragma once

#include <qvs/base/colour.h>
#include <qvs/base/handle.h>
#include <qvs/base/text_enums.h>
#include <qvs/base/view_enums.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/geometry/box.h>
#include <qvs/platform/utility/copy.h>
#include <qvs/render/camera.h>
#include <qvs/shading/axes.h>

/// Three arrows labelled "X", "Y" and "Z" in a square of `axes_box_mm` millimetres at a side or
/// corner of the view. They turn and project as the view's camera does but keep their size on the
/// screen whatever the zoom. Arrows that point away from the viewer are dimmed, thinner and
/// labelled smaller; one axis can be shown in an active colour.
///
/// The indicator draws through a camera of its own, which it puts in entry 1 of the renderer's
/// camera table while it draws and leaves there; the application's cameras in entries 0 and 1
/// are as they were afterwards.
class qvSimpleAxes : public qvAxes {
public:
    UT_DECLARE_TYPE(qvSimpleAxes, qvAxes);

    /// Off, cyan, bottom left, 25 mm across, with 2.5 mm labels in string precision.
    qvSimpleAxes();
    /// The other's settings with a camera of its own.
    qvSimpleAxes(utCopy, const qvSimpleAxes& other);
    ~qvSimpleAxes() override;

    /// Every setting and the on flag; never the camera.
    qvSimpleAxes& become(utCopy, const qvSimpleAxes& other);

    qvAxes* copy() const override { return new qvSimpleAxes(utCOPY, *this); }
    /// The text colour.
    const gsColour& colour() const override { return the_text_colour; }
    /// Both the line and the text colour.
    void set_colour(const gsColour& colour) override;

    /// \name Settings
    /// Each setter stores the value as given.
    /// \{
    const gsColour& line_colour() const { return the_line_colour; }
    void line_colour(const gsColour& colour) { the_line_colour = colour; }
    const gsColour& text_colour() const { return the_text_colour; }
    void text_colour(const gsColour& colour) { the_text_colour = colour; }
    const gsColour& active_colour() const { return the_active_colour; }
    void active_colour(const gsColour& colour) { the_active_colour = colour; }
    /// 0 for X, 1 for Y, 2 for Z; any other value singles out none.
    int active_axis() const { return the_active_axis; }
    void active_axis(int axis) { the_active_axis = axis; }
    /// Of the shafts that face the viewer, in pixels; the others are 1 pixel wide.
    double line_width() const { return the_line_width; }
    void line_width(double pixels) { the_line_width = pixels; }
    /// The side of the square on the screen in millimetres, and the world size of what the
    /// indicator's camera looks at.
    double axes_box_mm() const { return the_axes_box_mm; }
    void axes_box_mm(double millimetres) { the_axes_box_mm = millimetres; }
    double text_height_mm() const { return the_text_height_mm; }
    void text_height_mm(double millimetres) { the_text_height_mm = millimetres; }
    /// Where the square lies in the view's viewport.
    qvPosType pos_type() const { return the_pos_type; }
    void pos_type(qvPosType type) { the_pos_type = type; }
    /// The factor on the red, green and blue of the arrows that point away.
    double colour_attenuation() const { return the_colour_attenuation; }
    void colour_attenuation(double factor) { the_colour_attenuation = factor; }
    /// The factor on the label height of the arrows that point away.
    double text_height_attenuation() const { return the_text_height_attenuation; }
    void text_height_attenuation(double factor) { the_text_height_attenuation = factor; }
    qvTextPrecisionType text_precision() const { return the_text_precision; }
    void text_precision(qvTextPrecisionType precision) { the_text_precision = precision; }
    /// While non-zero, hidden-surface removal is off while the indicator draws into its view.
    int disable_zbuffering() const { return the_disable_zbuffering; }
    void disable_zbuffering(int on) { the_disable_zbuffering = on; }
    /// \}

    /// Draws the indicator for the view: into the view itself when the drawable is the view, in a
    /// frame of its own when the view is not begun. The transform is applied to world points
    /// before the view's orientation. Nothing is drawn when the view's viewport is not larger
    /// than the square both ways.
    void draw_axes(qvDrawable* drawable, qvView* view, const giXform3& transform) override;

    /// Draws the triad as elements into the drawable: arrows of `length` from `origin` along the
    /// world axes, seen along `direction` (toward the viewer), with heads of `head_fraction` of the
    /// length and `head_width_fraction` of the head's length across, and labels of `text_height`
    /// millimetres offset by `label_offset` from the tips. Each element owns its points, so a
    /// drawable may keep them.
    void draw_depth_cued_axes(qvDrawable* drawable, const giVector3& direction,
                              const gsColour& line_colour, const gsColour& text_colour,
                              const giPoint3& origin, double length, double text_height,
                              double head_fraction, double head_width_fraction,
                              double label_offset);

protected:
    /// As the `utCopy` constructor: the copy has a camera of its own.
    qvSimpleAxes(const qvSimpleAxes& other) : qvSimpleAxes(utCOPY, other) {}

    /// Lets a derived kind recolour an axis; this one changes nothing.
    virtual void apply_colour_modification(int axis, gsColour& line_colour, gsColour& text_colour);

    /// The square of side `side` at `position` in the box; an empty box for an unknown position.
    static giBox2 define_viewport(qvPosType position, double side, const giBox2& viewport);
    /// A wireframe pyramid with its apex at the tip and a square base `head_width` across,
    /// `head_length` back along the axis: `outline` gets the base and two edges to the apex, `rest`
    /// the other two. Nothing is touched for an axis other than 0, 1 or 2.
    static void define_arrowhead(int axis, const giPoint3& tip, double head_length,
                                 double head_width, csPolyline3& outline, csPolyline3& rest);

private:
    /// Sets the indicator's camera from the view as seen through the transform.
    void follow_view(const qvView& view, const giXform3& transform);
    /// The arrow length that leaves room for the labels in the square.
    double arrow_length() const;

    qvHandle<qvCamera> the_camera;
    gsColour the_line_colour{0.0, 1.0, 1.0};
    gsColour the_text_colour{0.0, 1.0, 1.0};
    gsColour the_active_colour{1.0, 1.0, 1.0};
    int the_active_axis = -1;
    double the_line_width = 2.0;
    double the_axes_box_mm = 25.0;
    double the_text_height_mm = 2.5;
    qvPosType the_pos_type = qvPOS_BOTTOM_LEFT;
    double the_colour_attenuation = 0.7;
    double the_text_height_attenuation = 0.7;
    qvTextPrecisionType the_text_precision = qvSTRING_PRECISION;
    int the_disable_zbuffering = 1;
};
