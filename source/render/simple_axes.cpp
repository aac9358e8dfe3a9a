/*
 * Draws a small labelled triad of X, Y and Z arrows that turns with a view, in a square at an edge
 * or corner of its viewport. Control runs through draw_axes(): it lifts the view's clip planes,
 * lines the indicator's camera up with the view, places the square, puts that camera in entry 1 of
 * the renderer's table, draws the three axes and gives the cameras back. Two guard classes undo
 * the temporary changes in their destructors, so the order in which draw_axes() declares them
 * matters. Axes pointing away from the viewer get attenuated colours and label heights.
 */
#include <qvs/render/simple_axes.h>

#include <qvs/element/annotation_attributes.h>
#include <qvs/element/index_attributes.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/text_attributes.h>
#include <qvs/element/text_primitives.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr giVector3 unit_axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
constexpr const char* axis_labels[3] = {"X", "Y", "Z"};

/// The colour's red, green and blue times the factor, as an RGB colour.
gsColour dimmed(const gsColour& colour, double factor) {
    double rgb[3];
    colour.rgb(rgb);
    return {rgb[0] * factor, rgb[1] * factor, rgb[2] * factor};
}

/// Whether the view's viewport is larger than a square of this side both ways.
bool holds_square(const qvView& view, double side) {
    // The test is strict: a viewport exactly as wide or as high as the square does not hold it.
    return view.view_port_dc_width() > side && view.view_port_dc_height() > side;
}

/// What drawing into the view itself changes in its renderer, undone on the way out: the
/// hidden-surface mode, a frame begun for the indicator, and the application's cameras in the
/// entries that the indicator borrows.
class ViewPrepared {
public:
    // For a drawable other than the view, the mode, the frame and entry 1 are left out of the
    // bookkeeping, so entry 1 still holds the indicator's camera afterwards.
    ViewPrepared(qvView& view, qvRenderer& renderer, bool into_view, int disable_zbuffering)
        : the_view(view), the_renderer(renderer) {
        if (into_view) {
            // The mode changes before the frame begins, and the destructor mirrors this by ending
            // the frame before it restores the mode.
            if (disable_zbuffering && renderer.hlhsr_mode() != qvHL_HSR_OFF) {
                the_mode = renderer.hlhsr_mode();
                changed_mode = true;
                renderer.set_hlhsr_mode(qvHL_HSR_OFF);
            }
            // A frame the caller has already begun stays open, because began_view remains false
            // and the destructor then does not end it.
            if (!view.begun()) {
                view.begin();
                began_view = true;
            }
            the_camera_1 = renderer.camera(1);
        }
        the_camera_0 = renderer.camera(0);
    }
    ViewPrepared(const ViewPrepared&) = delete;
    ViewPrepared& operator=(const ViewPrepared&) = delete;

    /// Called once the triad is drawn, while the indicator's camera is still current.
    void give_cameras_back(qvDrawable& drawable) {
        if (the_camera_0)
            the_renderer.set_camera(the_camera_0.get(), 0);
        // The drawable goes back to index 0 before entry 1 is refilled; in the other order it
        // would still be using entry 1 when the application's camera returned there. An entry that
        // was empty when saved is not emptied again.
        drawable.draw(new qvCameraIndex(0));
        if (the_camera_1)
            the_renderer.set_camera(the_camera_1.get(), 1);
    }

    ~ViewPrepared() {
        if (began_view)
            the_view.end();
        if (changed_mode)
            the_renderer.set_hlhsr_mode(the_mode);
    }

private:
    qvView& the_view;
    qvRenderer& the_renderer;
    qvHLHSRMode the_mode = qvHL_HSR_OFF;
    bool changed_mode = false;
    bool began_view = false;
    // Handles, so that the application's cameras stay alive until they are given back, even if the
    // table held the last reference.
    qvHandle<qvCamera> the_camera_0;
    qvHandle<qvCamera> the_camera_1;
};

/// Takes the view's clip planes off for as long as it lives, so that they do not cut the
/// indicator.
class ClipPlanesTakenOff {
public:
    explicit ClipPlanesTakenOff(qvView& view)
        : the_view(view), the_planes(view.clip_planes_hint()) {
        if (the_planes)
            view.clip_planes_hint(nullptr);
    }
    ClipPlanesTakenOff(const ClipPlanesTakenOff&) = delete;
    ClipPlanesTakenOff& operator=(const ClipPlanesTakenOff&) = delete;
    ~ClipPlanesTakenOff() {
        if (the_planes)
            the_view.clip_planes_hint(the_planes.get());
    }

private:
    qvView& the_view;
    // Keeps the planes alive while the view has let go of them.
    qvHandle<qvClipPlanes> the_planes;
};

} // namespace

qvSimpleAxes::qvSimpleAxes() : the_camera(new qvCamera(1, 0)) {}

// Delegating to the default constructor gives the copy a camera of its own before the settings are
// copied.
qvSimpleAxes::qvSimpleAxes(utCopy, const qvSimpleAxes& other) : qvSimpleAxes() {
    become(utCOPY, other);
}

qvSimpleAxes::~qvSimpleAxes() = default;

// Copies settings only. The camera is left out because follow_view() sets it up afresh for each
// draw.
qvSimpleAxes& qvSimpleAxes::become(utCopy, const qvSimpleAxes& other) {
    the_line_colour = other.the_line_colour;
    the_text_colour = other.the_text_colour;
    the_active_colour = other.the_active_colour;
    the_active_axis = other.the_active_axis;
    the_line_width = other.the_line_width;
    the_axes_box_mm = other.the_axes_box_mm;
    the_text_height_mm = other.the_text_height_mm;
    the_pos_type = other.the_pos_type;
    the_colour_attenuation = other.the_colour_attenuation;
    the_text_height_attenuation = other.the_text_height_attenuation;
    the_text_precision = other.the_text_precision;
    the_disable_zbuffering = other.the_disable_zbuffering;
    on(other.on());
    return *this;
}

// The active colour is separate and stays as it was, so a highlighted axis keeps its highlight.
void qvSimpleAxes::set_colour(const gsColour& colour) {
    the_line_colour = colour;
    the_text_colour = colour;
}

// Leaves both colours as they are. draw_depth_cued_axes() calls it once per axis with fresh
// copies, before any dimming, so a change to them would affect that axis alone. The active axis
// takes the_active_colour whatever happens here.
void qvSimpleAxes::apply_colour_modification(int, gsColour&, gsColour&) {}

// Places a square of the given side against an edge, centred along it, or in a corner. In a
// viewport from (0, 0) to (800, 600) with side 100, qvPOS_RIGHT gives (700, 250) to (800, 350).
// Whether the square fits is not checked here; draw_axes() does that first. A position outside the
// enumeration yields a default box.
giBox2 qvSimpleAxes::define_viewport(qvPosType position, double side, const giBox2& viewport) {
    const giPoint2 low = viewport.min, high = viewport.max;
    const double cx = 0.5 * (low.x + high.x), cy = 0.5 * (low.y + high.y), half = 0.5 * side;
    switch (position) {
    case qvPOS_RIGHT:
        return {high.x - side, cy - half, high.x, cy + half};
    case qvPOS_LEFT:
        return {low.x, cy - half, low.x + side, cy + half};
    case qvPOS_TOP:
        return {cx - half, high.y - side, cx + half, high.y};
    case qvPOS_BOTTOM:
        return {cx - half, low.y, cx + half, low.y + side};
    case qvPOS_TOP_RIGHT:
        return {high.x - side, high.y - side, high.x, high.y};
    case qvPOS_TOP_LEFT:
        return {low.x, high.y - side, low.x + side, high.y};
    case qvPOS_BOTTOM_RIGHT:
        return {high.x - side, low.y, high.x, low.y + side};
    case qvPOS_BOTTOM_LEFT:
        return {low.x, low.y, low.x + side, low.y + side};
    }
    return {};
}

// Builds a wire pyramid with its apex at the tip and a square base head_length behind it. For axis
// 0, tip (1, 0, 0), length 0.3 and width 0.2, the first corner is (0.7, -0.1, -0.1). The outline
// must have room for 7 points and the rest for 3. An axis outside 0 to 2 leaves both untouched.
void qvSimpleAxes::define_arrowhead(int axis, const giPoint3& tip, double head_length,
                                    double head_width, csPolyline3& outline, csPolyline3& rest) {
    if (axis < 0 || axis > 2)
        return;
    // The two other axes, in increasing order, span the base.
    const int p = axis == 0 ? 1 : 0, q = axis == 2 ? 1 : 2;
    const double h = 0.5 * head_width;
    const auto corner = [&](double dp, double dq) {
        giPoint3 c = tip;
        c[axis] -= head_length;
        c[p] += dp;
        c[q] += dq;
        return c;
    };
    const giPoint3 c0 = corner(-h, -h), c1 = corner(h, -h), c2 = corner(h, h), c3 = corner(-h, h);
    // Three edges meet at each base corner, so one stroke cannot cover the pyramid without
    // retracing. This stroke takes the base and two slanted edges, the second takes the other two,
    // and each of the eight edges is drawn once.
    const giPoint3 outline_points[7] = {c0, c1, c2, c3, c0, tip, c1};
    for (int i = 0; i < 7; ++i)
        outline.set_point(i, outline_points[i]);
    const giPoint3 rest_points[3] = {c3, tip, c2};
    for (int i = 0; i < 3; ++i)
        rest.set_point(i, rest_points[i]);
}

void qvSimpleAxes::draw_depth_cued_axes(qvDrawable* drawable, const giVector3& direction,
                                        const gsColour& line_colour, const gsColour& text_colour,
                                        const giPoint3& origin, double length, double text_height,
                                        double head_fraction, double head_width_fraction,
                                        double label_offset) {
    // The axes are unit vectors, so component i of this unit vector is the cosine of the angle
    // between axis i and the direction to the viewer.
    const giVector3 toward_viewer = direction.unit();
    const double head_length = length * head_fraction;
    const double head_width = head_length * head_width_fraction;
    const giPoint3 offset(label_offset, label_offset, 0.0);
    // The active colour bypasses apply_colour_modification(), so one dimmed value serves whichever
    // axis is active.
    const gsColour dimmed_active = dimmed(the_active_colour, the_colour_attenuation);
    // The point counts match what define_arrowhead() fills in, and the three polylines are
    // refilled for each axis.
    csPolyline3 shaft(2, 0), outline(7, 0), rest(3, 0);
    for (int i = 0; i < 3; ++i) {
        gsColour lines = line_colour, text = text_colour;
        apply_colour_modification(i, lines, text);
        // An active axis number outside 0 to 2 highlights nothing.
        const bool active = i == the_active_axis;
        // An axis in the view plane counts as facing the viewer.
        const bool facing = toward_viewer[i] > -1e-5;
        if (facing) {
            drawable->draw(new qvLineColour(active ? the_active_colour : lines));
            // The width is set anew for each axis, since the previous arrowhead left it at 1.0.
            drawable->draw(new qvLineWidth(the_line_width));
            drawable->draw(new qvTextColour(active ? the_active_colour : text));
            drawable->draw(new qvACharHeight(text_height, qvA_CHAR_HEIGHT_UNITS_MM));
        } else {
            drawable->draw(
                new qvLineColour(active ? dimmed_active : dimmed(lines, the_colour_attenuation)));
            drawable->draw(new qvLineWidth(1.0));
            drawable->draw(
                new qvTextColour(active ? dimmed_active : dimmed(text, the_colour_attenuation)));
            drawable->draw(new qvACharHeight(the_text_height_attenuation * text_height,
                                             qvA_CHAR_HEIGHT_UNITS_MM));
        }
        const giPoint3 tip = origin + length * unit_axes[i];
        // The shaft stops where the arrowhead's base begins. With length 8 and a head fraction of
        // 0.3 the head takes 2.4 and the shaft ends at 5.6.
        const giPoint3 base = origin + (length - head_length) * unit_axes[i];
        define_arrowhead(i, tip, head_length, head_width, outline, rest);
        shaft.set_point(0, origin);
        shaft.set_point(1, base);
        // Copies, so that a drawable that keeps its elements keeps their points too.
        drawable->draw(new qvPolyline(utCOPY, shaft));
        drawable->draw(new qvLineWidth(1.0));
        drawable->draw(new qvPolyline(utCOPY, outline));
        drawable->draw(new qvPolyline(utCOPY, rest));
        drawable->draw(new qvAnnotationText(tip, offset, axis_labels[i]));
    }
}

void qvSimpleAxes::follow_view(const qvView& view, const giXform3& transform) {
    qvCamera& camera = *the_camera;
    const double b = the_axes_box_mm;
    camera.window_size(view.window_size());
    camera.same_aspect_ratio(0);
    // The window is as many units across as the square is millimetres, so lengths in world units
    // read as millimetres. Its centre at (2, 2) shifts the origin down and left: a box of 20 shows
    // -8 to 12.
    camera.view_window(giBox2(2 - b / 2, 2 - b / 2, 2 + b / 2, 2 + b / 2));
    camera.field_of_view(view.field_of_view());
    camera.perspective(view.perspective());
    // The clipping planes scale with the box so that the triad stays between them. For a box of 20
    // they lie at 38 and -40 with a projection distance of 40, while the longest arrow is 8.
    camera.proj_distance(2 * b);
    camera.front_plane(1.9 * b);
    camera.back_plane(-2 * b);
    // From the origin every time, so that a translating transform does not add up over draws.
    camera.orientation(giORIGIN, view.normal(), view.upvector());
    if (!transform.identity())
        camera.orientation(camera.qworld2view() * transform);
}

// Shortens the arrows to leave room for labels, within 0.25 to 0.4 of the box. With a box of 20,
// text 3 high and label room 1, the length is 10 - 3 - 1 = 6, inside the limits 5 and 8; text 7
// high would give 2, raised to 5. The box must not be negative, or the limits given to std::clamp
// would be reversed. The camera must already be set up.
double qvSimpleAxes::arrow_length() const {
    const double b = the_axes_box_mm;
    if (the_text_precision == qvSTRING_PRECISION)
        return 0.4 * b;
    const giVector3 label_room = the_camera->transform(giVector3(0.05, 0, 0), qvNPC, qvWORLD);
    return std::clamp(0.5 * b - the_text_height_mm - std::abs(label_room.x), 0.25 * b, 0.4 * b);
}

// The view and its renderer must exist, as both are dereferenced unchecked.
void qvSimpleAxes::draw_axes(qvDrawable* drawable, qvView* view, const giXform3& transform) {
    // Declared before ViewPrepared and so destroyed after it: the planes return only once a frame
    // begun for the indicator has ended. The early return below restores them too.
    const ClipPlanesTakenOff no_clip_planes(*view);
    follow_view(*view, transform);
    // The side in pixels: 4 pixels per mm and a box of 20 mm give 80.
    const double side = view->pixels_per_mm() * the_axes_box_mm;
    if (!holds_square(*view, side))
        return;
    qvCamera& camera = *the_camera;
    camera.view_port_dc(define_viewport(the_pos_type, side, view->view_port_dc()));
    qvRenderer& renderer = *view->renderer();
    const bool into_view = drawable == static_cast<qvDrawable*>(view);
    // This must come before set_camera(), which replaces the entry 1 that is saved here.
    ViewPrepared prepared(*view, renderer, into_view, the_disable_zbuffering);
    renderer.set_camera(&camera, 1);
    drawable->draw(new qvTextPrecision(the_text_precision));
    drawable->draw(new qvCameraIndex(1));
    // The direction comes from the indicator's camera, not the view's, because the extra transform
    // was applied to that camera alone.
    draw_depth_cued_axes(drawable, camera.normal(), the_line_colour, the_text_colour, giORIGIN,
                         arrow_length(), the_text_height_mm, 0.3, 0.5, 0.05);
    prepared.give_cameras_back(*drawable);
}
