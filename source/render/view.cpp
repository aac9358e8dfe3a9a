/*
 * Implements a view: a camera that can also be drawn into, tied to a renderer, a structure store
 * and a root structure. A view may sit in the camera table of its own renderer, whose entries hold
 * references to it, so unreference() and renderer() take it out of the table when those holds
 * would get in the way. Lights are kept in the shading context, and a render network action set on
 * one view goes before the global one. Booked calls tell listeners about edits and deletion. The
 * functions at the end compare and print renderers and keep the on and off states of clip planes.
 */
#include <qvs/render/view.h>

#include <qvs/base/error.h>
#include <qvs/base/table.h>
#include <qvs/element/index_attributes.h>
#include <qvs/element/structure.h>
#include <qvs/element/structure_store.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view_render_network_action.h>
#include <qvs/shading/view_shading_context.h>
#include <qvs/system/system.h>

#include <algorithm>
#include <ostream>

constinit const coCallReason QV_VIEW_CHANGED;
constinit const coCallReason QV_VIEW_TO_BE_DELETED;

namespace {

qvHandle<qvViewRenderNetworkAction>& the_global_render_network_action() {
    static qvHandle<qvViewRenderNetworkAction> action;
    return action;
}

bool close_function_registered = false;

// Releases the global action. Clearing the flag lets the next view built from a renderer register
// this function again; otherwise a later close would leave a newly set action held.
void close_views() {
    the_global_render_network_action() = nullptr;
    close_function_registered = false;
}

} // namespace

qvView::qvView(qvRenderer* renderer, qvStructureStore* store)
    : qvCamera(1, 0), the_camera_index(new qvCameraIndex(0)),
      the_shading_context(new qvViewShadingContext) {
    qvS::add_top(this);
    if (!close_function_registered) {
        qvS::add_close_function(close_views);
        close_function_registered = true;
    }
    // The renderer must not be null here, since its resolution and size are read straight away;
    // renderer() does accept null.
    the_renderer = renderer;
    pixels_per_mm(renderer->pixels_per_mm());
    the_store = store;
    size(renderer->size());
}

qvView::qvView(utCopy, const qvView& other)
    : qvCamera(1, 0), qvDrawable(), the_camera_index(new qvCameraIndex(0)),
      the_shading_context(new qvViewShadingContext) {
    qvS::add_top(this);
    // the_renderer is still null at this point, so the call to renderer() inside become() finds no
    // table to leave.
    become(utCOPY, other);
}

qvView::~qvView() {
    // Listeners are told first, while the renderer, root and store are still in place.
    to_be_deleted();
    qvS::remove(this);
    // The action goes first: a model comparison puts a setting of the renderer back as it goes.
    the_render_network_action = nullptr;
    the_renderer = nullptr;
    the_camera_index = nullptr;
    the_root = nullptr;
    the_store = nullptr;
    the_clip_planes_hint = nullptr;
    the_border_hint.reset();
}

qvView& qvView::become(utCopy, const qvView& other) {
    qvCamera::become(utCOPY, other);
    // Going through renderer() takes this view out of its old renderer's table. It follows the
    // camera copy so that the renderer's window size and resolution replace the copied ones.
    renderer(other.renderer());
    the_store = other.the_store;
    the_root = other.the_root;
    // Each view gets an index object of its own, whereas the store, the root and the render
    // network action are shared with the other view.
    the_camera_index = new qvCameraIndex(other.the_camera_index->index());
    the_background_colour = other.the_background_colour;
    the_user_data = other.the_user_data;
    the_render_network_action = other.the_render_network_action;
    the_refresh_time = other.the_refresh_time;
    the_shading_context->become(utCOPY, *other.the_shading_context);
    return *this;
}

qvView& qvView::become(utCopy, const qvCamera& other) {
    qvCamera::become(utCOPY, other);
    return *this;
}

// One view can fill several entries, each with its own hold, so they are counted for the
// comparison in unreference().
int qvView::entries_in_camera_table() const {
    if (!the_renderer)
        return 0;
    const qvTable& table = *the_renderer->the_camera_table;
    int entries = 0;
    for (int i = 0; i < table.nelements(); ++i)
        entries += table[i] == this;
    return entries;
}

void qvView::leave_camera_table() {
    if (!the_renderer)
        return;
    const qvTable& table = *the_renderer->the_camera_table;
    for (int i = 0; i < table.nelements(); ++i) {
        if (table[i] == this)
            the_renderer->unset_camera(i);
    }
}

// Keeps a view from living on merely because its renderer's table holds it. With one entry and a
// count of 3, the count simply drops to 2. With one entry and a count of 2, the caller gives back
// the last outside hold: the extra hold makes 3, leaving the table makes 2, and the two releases
// at the end bring it to 0.
void qvView::unreference() const {
    const int entries = entries_in_camera_table();
    if (entries == 0 || reference_count() > entries + 1)
        return qvBase::unreference();
    // The extra hold keeps the view whole while the table lets it go.
    reference();
    const_cast<qvView*>(this)->leave_camera_table();
    if (reference_count() < 2) {
        // Only the extra hold is left: the caller had no hold of its own to give back.
        qvSerr(qvERR_REFERENCE_COUNT_NEGATIVE);
        return qvBase::unreference();
    }
    // One release is for the extra hold, the other for the caller's. Both use the base version, as
    // there are no table entries left to consider.
    qvBase::unreference();
    qvBase::unreference();
}

// Moves the view to another renderer, or to none if null is given; it then keeps its last window
// size and resolution. The view is not entered in the new renderer's table. If the old table held
// the only reference, the view is released at the end of this call.
void qvView::renderer(qvRenderer* renderer) {
    const bool in_table = entries_in_camera_table() > 0;
    // The old renderer's table may be all that holds the view, which must outlive this call.
    if (in_table)
        reference();
    // This has to run before the_renderer changes, because it looks the view up in the table of
    // the current one.
    leave_camera_table();
    the_renderer = renderer;
    if (renderer) {
        window_size(renderer->size());
        pixels_per_mm(renderer->pixels_per_mm());
    }
    if (in_table)
        qvBase::unreference();
}

const qvLightSet& qvView::light_set() const {
    return the_shading_context->light_set();
}

void qvView::light_set(const qvLightSet& set) {
    the_shading_context->light_set(set);
}

void qvView::light_set(qvLightSet* set) {
    the_shading_context->light_set(set);
}

const qvLightState& qvView::light_state() const {
    return the_shading_context->light_state();
}

void qvView::light_state(const qvLightState& state) {
    the_shading_context->light_state(state);
}

void qvView::light_state(qvLightState* state) {
    the_shading_context->light_state(state);
}

// The error value, when asked for, is set to 0 even if there is no root, so callers must check the
// result for null.
qvStructure* qvView::root(int* err) const {
    if (err)
        *err = 0;
    return the_root.get();
}

void qvView::root(qvStructure* root) {
    the_root = root;
}

void qvView::clip_planes_hint(qvClipPlanes* planes) {
    the_clip_planes_hint = planes;
}

void qvView::border_hint(const gsViewBorderHint* hint) {
    // A copy of the hint first: it may be the one held now.
    std::unique_ptr<gsViewBorderHint> copy;
    if (hint)
        copy = std::make_unique<gsViewBorderHint>(utCOPY, *hint);
    the_border_hint = std::move(copy);
}

// Reports an error as well as returning false, so asking for the width or height without a
// renderer gives 0 and an error.
bool qvView::has_renderer() const {
    if (!the_renderer)
        qvSerr(qvERR_VIEW_WITHOUT_RENDERER);
    return bool(the_renderer);
}

int qvView::renderer_width() const {
    return has_renderer() ? int(the_renderer->width()) : 0;
}

int qvView::renderer_height() const {
    return has_renderer() ? int(the_renderer->height()) : 0;
}

void qvView::render_network_action(qvViewRenderNetworkAction* action) {
    the_render_network_action = action;
}

// The view's own action wins over the global one. The result is null when neither is set.
qvViewRenderNetworkAction* qvView::current_render_network_action() const {
    return the_render_network_action ? the_render_network_action.get()
                                     : the_global_render_network_action().get();
}

void qvView::global_render_network_action(qvViewRenderNetworkAction* action) {
    the_global_render_network_action() = action;
}

void qvView::edited() const {
    if (any_calls_booked())
        send(QV_VIEW_CHANGED);
}

// Sends the reason twice, first without and then with the view as an argument. The bookings are
// checked again in between because a listener may cancel its own during the first call.
void qvView::to_be_deleted() const {
    if (!any_calls_booked())
        return;
    send(QV_VIEW_TO_BE_DELETED);
    if (any_calls_booked())
        send(QV_VIEW_TO_BE_DELETED, const_cast<qvView*>(this));
}

void qvView::print(std::ostream& out, int depth, int) const {
    qvPrintFrame frame(out, "qvView");
    qvCamera::print(out);
    frame.field("Renderer is ", static_cast<const void*>(the_renderer.get()))
        .field("Structure Store is ", static_cast<const void*>(the_store.get()))
        .field("Root structure is ", static_cast<const void*>(the_root.get()))
        .field("Camera index is ", static_cast<const void*>(the_camera_index.get()))
        .block("Background colour is ", the_background_colour)
        .field("User data is ", the_user_data)
        .field("Refresh time is ", the_refresh_time)
        .field("Begun flag is ", is_begun);
    the_shading_context->print(out, depth);
    // At depth 0 or below the renderer, the root's contents and the camera index are left out.
    if (depth <= 0)
        return;
    if (the_renderer)
        the_renderer->print(out, 0);
    if (the_root) {
        frame.field("Root structure has a bounding box of", the_root->bounding_box());
        frame.field("Root structure is ", static_cast<const void*>(the_root.get()), " = ");
        the_root->print(out, 2, 1);
    }
    the_camera_index->print(out);
}

// Renderers are equal only if they are the same object; their settings are not compared.
bool operator==(const qvRenderer& a, const qvRenderer& b) {
    return &a == &b;
}

std::ostream& operator<<(std::ostream& out, const qvRenderer& renderer) {
    // Printing begins and ends a renderer that is not begun, which changes nothing it shows.
    const_cast<qvRenderer&>(renderer).print(out, 0);
    return out;
}

qvClipPlanes& qvClipPlanes::become(utCopy, const qvClipPlanes& other) {
    // The counted part keeps its own count; every setting is a plain value.
    *this = other;
    return *this;
}

// The index is not checked and must lie within the_states. The state is stored before counting, so
// turning off the last active plane finds 0 and clears is_any_active, while with planes 0 and 2
// on, turning off 0 still finds one.
void qvClipPlanes::state(int i, int on) {
    the_states[i] = on;
    is_any_active = on || number_active() > 0;
}

// Any nonzero state counts as one active plane, whatever its value.
int qvClipPlanes::number_active() const {
    return int(std::count_if(std::begin(the_states), std::end(the_states),
                             [](int state) { return state != 0; }));
}
