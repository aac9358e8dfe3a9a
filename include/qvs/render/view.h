#pragma once

#include <qvs/base/attribute_enums.h>
#include <qvs/base/base.h>
#include <qvs/base/colour.h>
#include <qvs/base/driver_enums.h>
#include <qvs/base/handle.h>
#include <qvs/base/instance_counter.h>
#include <qvs/base/pick_enums.h>
#include <qvs/element/drawable.h>
#include <qvs/platform/geometry/box.h>
#include <qvs/platform/geometry/plane.h>
#include <qvs/platform/utility/copy.h>
#include <qvs/render/camera.h>

#include <iosfwd>
#include <memory>

class gsPickAperture;
class qvCameraIndex;
class qvGraphicalElement;
class qvLightSet;
class qvLightState;
class qvPickPath;
class qvPickPathList;
class qvRenderer;
class qvStructure;
class qvStructureStore;
class qvViewRenderNetworkAction;
class qvViewShadingContext;

/// What a view sends when the application says it changed, without data.
extern const coCallReason QV_VIEW_CHANGED;
/// What a view sends as it is destroyed: once without data, then once with the view as the data
/// for the receivers still booked.
extern const coCallReason QV_VIEW_TO_BE_DELETED;

/// The line drawn around a view: by `qvView::draw_border`, and by its `erase` when so flagged.
class gsViewBorderHint {
public:
    gsViewBorderHint(int draw_on_erase, const gsColour& colour, qvLineStyleType style)
        : the_colour(colour), the_line_style(style), drawn_on_erase(draw_on_erase) {}
    gsViewBorderHint(utCopy, const gsViewBorderHint& other) : gsViewBorderHint(other) {}

    const gsColour& border_colour() const { return the_colour; }
    void border_colour(gsColour colour) { the_colour = colour; }
    qvLineStyleType border_line_style() const { return the_line_style; }
    void border_line_style(qvLineStyleType style) { the_line_style = style; }
    int border_drawn_on_erase() const { return drawn_on_erase; }
    void draw_border_on_erase(int on) { drawn_on_erase = on; }

private:
    gsColour the_colour;
    qvLineStyleType the_line_style;
    int drawn_on_erase;
};

/// How the OpenGL driver treats the geometry that a clip plane cuts; 0 is the default.
enum qvClipAction : int {};

/// Six user clip planes, in world coordinates, and the settings with which the OpenGL driver
/// applies them. Plane indices run from 0 to 5 and are not checked.
class qvClipPlanes : public qvBase {
public:
    UT_DECLARE_TYPE(qvClipPlanes, qvBase);

    static constexpr int max_planes = 6;

    qvClipPlanes() = default;
    qvClipPlanes(utCopy, const qvClipPlanes& other) : qvClipPlanes(other) {}
    qvClipPlanes& become(utCopy, const qvClipPlanes& other);

    /// A plane whose state is not 0 cuts; `any_active` follows.
    void state(int i, int on);
    int state(int i) const { return the_states[i]; }
    int any_active() const { return is_any_active; }
    int number_active() const;
    void plane(int i, const giPlane& plane) { the_planes[i] = plane; }
    const giPlane& plane(int i) const { return the_planes[i]; }

    void show_edge(int on) { the_show_edge = on; }
    int show_edge() const { return the_show_edge; }
    void cap_solids(int on) { the_cap_solids = on; }
    int cap_solids() const { return the_cap_solids; }
    void clip_action(qvClipAction action) { the_clip_action = action; }
    qvClipAction clip_action() const { return the_clip_action; }
    void pass_number(int pass) { the_pass_number = pass; }
    int pass_number() const { return the_pass_number; }
    void zbuffer_edge(int on) { the_zbuffer_edge = on; }
    int zbuffer_edge() const { return the_zbuffer_edge; }
    void edge_colour_from_geometry(int on) { the_edge_colour_from_geometry = on; }
    int edge_colour_from_geometry() const { return the_edge_colour_from_geometry; }
    void set_edge_colour(const gsColour& colour) { the_edge_colour = colour; }
    gsColour edge_colour() const { return the_edge_colour; }
    /// In pixels.
    void set_edge_width(double width) { the_edge_width = width; }
    double edge_width() const { return the_edge_width; }
    void set_render_separately(int on) { the_render_separately = on; }
    int render_separately() const { return the_render_separately; }
    void set_clip_wireframe(int on) { the_clip_wireframe = on; }
    int clip_wireframe() const { return the_clip_wireframe; }
    /// While 0, the planes do not cut during picking.
    void set_use_in_pick_mode(int on) { the_use_in_pick_mode = on; }
    int use_in_pick_mode() const { return the_use_in_pick_mode; }
    /// Of the faces that the planes cut, from 0 (opaque) to 1.
    void set_transparency(const double& transparency) { the_transparency = transparency; }
    double transparency() const { return the_transparency; }

private:
    int the_states[max_planes] = {};
    int is_any_active = 0;
    giPlane the_planes[max_planes];
    int the_show_edge = 0;
    int the_cap_solids = 0;
    qvClipAction the_clip_action = qvClipAction(0);
    int the_pass_number = 0;
    int the_zbuffer_edge = 1;
    int the_edge_colour_from_geometry = 0;
    gsColour the_edge_colour{1.0, 1.0, 1.0};
    double the_edge_width = 1.0;
    int the_render_separately = 0;
    int the_clip_wireframe = 1;
    int the_use_in_pick_mode = 1;
    double the_transparency = 0.45;
};

/// The unit of redraw: a camera bound to a renderer, with the structure it draws.
///
/// A view draws its root, or a structure it is given, through its renderer: `begin` makes it
/// camera 0 of the renderer and hands over its border and clip planes, `end` takes them back.
/// Every view is listed with `qvS` while it lives. The view is the sender of its camera's
/// notifications and of its own.
///
/// Applications hold views by a reference: `end` gives back the renderer's hold, and deletes a
/// view that nobody else holds.
class qvView : public qvCamera, public qvDrawable {
public:
    UT_DECLARE_TYPE(qvView, qvCamera);
    QV_COUNT_INSTANCES(qvView);

    /// Holds the renderer, which must not be null, and the store, which may be. The camera keeps
    /// the aspect ratio of the renderer's viewport box, which becomes its window size.
    qvView(qvRenderer* renderer, qvStructureStore* store);
    qvView(utCopy, const qvView& other);
    qvView(const qvView&) = delete;
    qvView& operator=(const qvView&) = delete;
    ~qvView() override;

    /// Everything: camera, renderer, store, root, camera index, background, action and settings.
    qvView& become(utCopy, const qvView& other);
    /// The camera part only.
    qvView& become(utCopy, const qvCamera& other);

    /// Gives back the renderer's holds first when they and this one are all that is left, so that
    /// a view is deleted once the application lets it go.
    void unreference() const;

    /// \name What the view draws with
    /// \{
    qvRenderer* renderer() const { return the_renderer.get(); }
    /// Leaves every camera entry of the old renderer that holds this view, then holds the new one
    /// and takes its viewport box and pixels per millimetre.
    void renderer(qvRenderer* renderer);
    qvStructureStore* structure_store() const { return the_store.get(); }
    /// Held. Writes 0 to `err` when given.
    qvStructure* root(int* err = nullptr) const;
    /// Held.
    void root(qvStructure* root);
    /// The view's own lights and shading overrides, which every redraw installs. Owned by the
    /// view, which holds one reference.
    qvViewShadingContext* shading_context() const { return the_shading_context.get(); }
    /// The lights of the shading context. The set shares the given set's lights, entry by entry;
    /// a pointer is held instead of the context's own, and null is ignored.
    const qvLightSet& light_set() const;
    void light_set(const qvLightSet& set);
    void light_set(qvLightSet* set);
    const qvLightState& light_state() const;
    void light_state(const qvLightState& state);
    void light_state(qvLightState* state);
    /// The device window of the camera, in pixels.
    void size(const giBox2& window_box) { window_size(window_box); }
    /// Of the renderer's viewport box, in pixels. Error 1330, and 0, without a renderer.
    int renderer_width() const;
    int renderer_height() const;
    /// \}

    /// \name Appearance
    /// \{
    /// The view keeps its own copy; null leaves it without a border.
    void border_hint(const gsViewBorderHint* hint);
    const gsViewBorderHint* border_hint() const { return the_border_hint.get(); }
    /// Held; null clears.
    void clip_planes_hint(qvClipPlanes* planes);
    qvClipPlanes* clip_planes_hint() const { return the_clip_planes_hint.get(); }
    /// What `erase` fills the viewport with.
    void background_colour(const gsColour& colour) { the_background_colour = colour; }
    gsColour background_colour() const { return the_background_colour; }
    /// \}

    /// \name Drawing
    /// Without a renderer each reports error 1330 and does nothing.
    /// \{
    /// Makes the view camera 0 of the renderer and begins it. Error 2570 when the renderer is
    /// begun already. The begun flag is set even when this fails.
    void begin();
    /// Error 2580 when the renderer is not begun. The begun flag is cleared even then.
    void end();
    /// 1 from `begin` to `end`, whether or not they succeeded.
    int begun() const { return is_begun; }
    /// Fills the DC viewport with the background colour, then draws the border when the hint
    /// asks for it. Error 2590 while the renderer is begun.
    void erase(qvEraseZbuffer and_zbuffer);
    /// Around the DC viewport, when the view has a border hint.
    void draw_border();
    /// Over the DC viewport.
    void clear_zbuffer();
    /// A whole redraw of the structure, or of the root for null, through the view's render
    /// network action or the global one when there is one.
    void render_network(qvStructure* structure = nullptr);
    /// The ordinary redraw: one traversal between `begin` and `end`.
    void render_network_normal(qvStructure& structure);
    /// Draws the opaque triangle blocks first, then, only when the driver left transparent ones
    /// out, the structure again for those. 1 when the second pass ran.
    int render_network_tpt(qvStructure& structure);
    /// One pass of a model comparison, in a frame of its own: passes 2 to 5 set the stencil,
    /// depth and blending of the OpenGL driver for that pass, and the frame ends with them off.
    /// Error 1900, drawing nothing, on any other driver.
    void render_network_model_compare(qvStructure& structure, int mode);
    /// Walks the structure, or the root for null, in a frame that the caller began.
    void execute_structure(qvStructure* structure = nullptr);
    /// Draws the element at once through the renderer.
    void draw(const qvGraphicalElement& element) override;
    /// Holds the element while it draws.
    void draw(qvGraphicalElement* element) override;
    /// \}

    /// \name Picking
    /// The renderer's picks, each pass in a frame of the view's own, so that the view is the
    /// camera through which the aperture is seen. Error 1330 without a renderer and 2390 for a
    /// null structure, which give null with `qvNO_PICK`.
    /// \{
    /// A new path owned by the caller, or null. With an empty pick inclusion set the driver keeps
    /// at most one hit in the first pass.
    qvPickPath* pick_one(qvStructure* structure, qvPickOneMethod method,
                         const gsPickAperture& aperture, qvPickStatus* status);
    /// A new list owned by the caller, or null with a count of 0 and `qvNO_MORE_HITS`.
    qvPickPathList* pick_all(qvStructure* structure, qvPickAllMethod method,
                             const gsPickAperture& aperture, int max_paths, int* count,
                             qvPickStatus* status, qvPickMoreStatus* more);
    /// \}

    /// \name Render network actions
    /// \{
    /// Held.
    void render_network_action(qvViewRenderNetworkAction* action);
    /// The view's own, or else the global one; null when there is neither.
    qvViewRenderNetworkAction* current_render_network_action() const;
    /// Held until it is replaced or the library closes.
    static void global_render_network_action(qvViewRenderNetworkAction* action);
    /// \}

    /// \name The root
    /// \{
    /// Calls the structure from the end of the root, making the root from the store when the view
    /// has none. Error 370 when it has no store, or one that makes no structure. With `err` the
    /// code goes there instead of being reported.
    void add_to_root(qvStructure* structure, int* err = nullptr);
    /// Removes the first call of the structure from the root. Errors 380 without a root and 390
    /// when the root does not call it.
    void remove_from_root(qvStructure* structure, int* err = nullptr);
    /// From the store, or a client structure without one; the caller owns it.
    qvStructure* new_structure();
    /// Reading a network is not provided: reads nothing, keeps the root and returns 0.
    int input_root(std::istream& in);
    void output_root(std::ostream& out) const;
    /// \}

    /// \name Fitting the camera to the root
    /// Without a root these do nothing.
    /// \{
    using qvCamera::clip_bounding_box;
    using qvCamera::view_bbox;
    using qvCamera::view_bounding_box;
    void view_bounding_box(qvBoundingViewType type);
    void clip_bounding_box(qvBoundingViewType type);
    /// With a sphere when `sphere` is not 0.
    void view_bbox(int sphere);
    /// \}

    /// \name Notifications
    /// Each is sent only while a receiver is booked.
    /// \{
    void edited() const;
    void to_be_deleted() const;
    /// \}

    /// The camera part, the view's own fields and the shading context at `depth`; above depth 0
    /// the renderer, the root and the camera index print themselves too.
    void print(std::ostream& out, int depth, int) const;

private:
    /// Whether there is a renderer; reports 1330 when there is not.
    bool has_renderer() const;
    /// Empties every entry of the renderer's camera table that holds this view.
    void leave_camera_table();
    int entries_in_camera_table() const;
    /// The root in a frame: `begin`, the renderer's walk, `end`, outside immediate mode.
    void traverse(qvStructure& structure);
    /// Whether a pick may start; reports why not.
    bool can_pick(const qvStructure* structure) const;

    qvHandle<qvRenderer> the_renderer;
    qvHandle<qvStructureStore> the_store;
    qvHandle<qvStructure> the_root;
    qvHandle<qvCameraIndex> the_camera_index;
    gsColour the_background_colour;
    std::unique_ptr<gsViewBorderHint> the_border_hint;
    qvHandle<qvClipPlanes> the_clip_planes_hint;
    void* the_user_data = nullptr;
    qvHandle<qvViewRenderNetworkAction> the_render_network_action;
    double the_refresh_time = 0.0;
    qvHandle<qvViewShadingContext> the_shading_context;
    int is_begun = 0;
};

/// The same view.
inline bool operator==(const qvView& a, const qvView& b) {
    return &a == &b;
}

/// The same renderer.
bool operator==(const qvRenderer& a, const qvRenderer& b);
/// The renderer's print at level 0.
std::ostream& operator<<(std::ostream& out, const qvRenderer& renderer);
