/*
 * Sets up and tears down a driver's shared state and brackets each frame and pick. The constructor
 * takes one reference on each counted object and the destructor gives it back, while a default
 * texture is shared by all drivers until the library closes. A frame runs from begin() to end(),
 * which set and clear has_begun. window_size() and camera() feed the pixel sizes, clip flag and
 * cull extents that drawing relies on. Picking runs from pick_on() to pick_off(), and several
 * operations here only report an error.
 */
#include <qvs/driver/driver.h>

#include <qvs/base/close_functions.h>
#include <qvs/base/error.h>
#include <qvs/driver/pick_details.h>
#include <qvs/driver/window.h>
#include <qvs/element/point_cloud_attributes.h>
#include <qvs/element/polygon_attributes.h>
#include <qvs/element/shader_program.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/element/text_attributes.h>
#include <qvs/platform/utility/saturate.h>
#include <qvs/render/camera.h>
#include <qvs/render/renderer.h>
#include <qvs/shading/colour_approximation.h>
#include <qvs/shading/shading_context.h>
#include <qvs/shading/software_shader.h>
#include <qvs/shading/zbuffer.h>
#include <qvs/texture/texture.h>

#include <algorithm>

namespace {

bool s_close_function_registered = false;
qvTexture* s_default_texture = nullptr;

/// The state that all drivers share goes when the library closes; the next driver made after that
/// registers this again.
void close_drivers() {
    if (s_default_texture)
        s_default_texture->unreference();
    s_default_texture = nullptr;
    s_close_function_registered = false;
}

/// The pixels that a box covers along an axis, its corners truncated; 1 for an empty box.
int pixel_span(const giBox2& box, int axis) {
    if (box.invalid())
        return 1;
    // Both end pixels count, so a box from 0 to 639 spans 640. The subtraction is done in double
    // because two saturated corners of opposite sign would overflow an int.
    return ut_saturate(double(ut_saturate(box.max[axis])) - ut_saturate(box.min[axis]) + 1);
}

// Takes a reference and hands the pointer back, so that a member can be initialised and owned in
// one expression. Each use needs a matching unreference().
template <class Object>
Object* held(Object* object) {
    object->reference();
    return object;
}

} // namespace

// Null until some driver has finished a first frame with end(), and null again once the library
// has closed.
const qvTexture* qvDriver::shared_default_texture() {
    return s_default_texture;
}

// The depth buffer starts at 2 by 2 pixels; window_size() has it resized once depth buffering is
// enabled.
qvDriver::qvDriver(qvWindow* window, qvDriverType kind)
    : the_window(held(window)), the_camera(held(new qvCamera(1, 0))), the_driver_type(kind),
      the_text_curve_approx(held(new qvTextCurveApprox(qvCURVE_APPROX_MM_CHORDAL_DEV, 0.1))),
      the_curve_approx(held(new qvCurveApprox(qvCURVE_APPROX_MM_CHORDAL_DEV, 0.5))),
      the_surf_draw_style(held(new qvSurfDrawStyle())),
      the_surf_approx(held(new qvSurfApprox(qvSURF_APPROX_DC_CHORDAL_SIZE, 50.0, 50.0))),
      the_interior_style(held(new qvInteriorStyle(qvINTERIOR_HOLLOW))),
      the_polygon_mode(held(new qvPolygonMode(qvFACE_MODE_FILL, qvFACE_MODE_FILL, 1))),
      the_point_cloud_atts(held(new qvPointCloudAtts())), the_slp(held(new qvSLP(-1, nullptr))),
      the_surf_charac(held(new qvSurfCharacteristic(qvSURF_NONE))),
      the_depth_cue_control(std::make_unique<qvDepthCueControl>(qvDEPTH_CUE_LINEAR_FRONT_BACK)),
      the_shading_context(held(new qvShadingContext)),
      the_software_shader(held(new qvSoftwareShader(this))),
      the_software_zbuffer(held(new gsZbuffer(2, 2))), the_cache(std::make_unique<CachedXforms>()) {
    if (!s_close_function_registered) {
        qv_add_close_function(close_drivers);
        s_close_function_registered = true;
    }
    // The context borrows the driver's camera, into which every later camera is copied.
    the_shading_context->camera(the_camera);
    the_matrix_stack.push_back({0, &the_identity});
    for (int i = 0; i < 3; ++i)
        the_working_xforms.push_back(std::make_unique<giXform3>());
    // For any other kind, is_constructed_flag, the draw quality and the function pointers are not
    // set up here, and constructed() still has to be called. A virtual call made from this
    // constructor would not reach a derived class.
    if (kind == qvDRIVER)
        constructed();
}

qvDriver::~qvDriver() {
    the_window->unreference();
    // The two colour approximations are not created by the constructor, so they may still be null
    // here, unlike the other counted members.
    if (the_pixel_colour_approximation)
        the_pixel_colour_approximation->unreference();
    if (the_colour_approximation)
        the_colour_approximation->unreference();
    the_camera->unreference();
    the_software_zbuffer->unreference();
    the_text_curve_approx->unreference();
    the_curve_approx->unreference();
    the_surf_draw_style->unreference();
    the_surf_approx->unreference();
    the_interior_style->unreference();
    the_polygon_mode->unreference();
    the_point_cloud_atts->unreference();
    the_slp->unreference();
    the_surf_charac->unreference();
    the_software_shader->unreference();
    the_shading_context->unreference();
}

void qvDriver::constructed() {
    is_constructed_flag = 1;
    reset_draw_quality();
    sort_out_function_ptrs();
}

void qvDriver::begin() {
    if (has_begun)
        qvSerr(qvERR_DRIVER_BEGUN_TWICE);
    if (!begin_window())
        qvSerr(qvERR_WINDOW_BEGIN_FAILED);
    the_m_scale = -1.0;
    the_m_type = qvMAX_MARKER_SYMBOL;
    the_max_bitmap_height_pixels = ut_saturate(the_max_bitmap_height * the_pixels_per_mm);
    has_begun = 1;
    modelling_or_camera_changed();
    the_working_xforms_position = 0;
    reset_draw_quality();
    sort_out_function_ptrs();
    the_shading_context->make_back_facing(0);
    the_num_tpt_skipped_tblocks = 0;
}

void qvDriver::end() {
    if (!has_begun)
        qvSerr(qvERR_DRIVER_END_WITHOUT_BEGIN);
    the_shading_context->delete_reflectance_maps();
    // Made at the first end() of any driver and then reused by all of them. The static pointer
    // holds its own reference, which close_drivers() gives up.
    if (!s_default_texture) {
        s_default_texture =
            held(new qvTexture(nullptr, qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                               qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_DECAL, 0, 0.5));
    }
    // Whatever a frame textured with, the next one starts from the default texture in unit 0.
    the_shading_context->texture(*s_default_texture);
    end_window();
    has_begun = 0;
}

int qvDriver::begin_window() {
    return the_window->begin();
}

void qvDriver::end_window() {
    the_window->end();
}

void qvDriver::pre_view_begin(qvView*) {
    if (has_begun)
        qvSerr(qvERR_PRE_VIEW_BEGUN_TWICE);
}

void qvDriver::window_size(const giBox2& dc_box) {
    dc_window = dc_box;
    dc_window_int[0] = ut_saturate(dc_box.min.x);
    dc_window_int[1] = ut_saturate(dc_box.min.y);
    dc_window_int[2] = ut_saturate(dc_box.max.x);
    dc_window_int[3] = ut_saturate(dc_box.max.y);
    npx_ren = pixel_span(dc_box, giAxisX);
    npy_ren = pixel_span(dc_box, giAxisY);
    // The whole window that the renderer draws into, of which the device box may be a part.
    const giBox2 window_box = the_renderer ? the_renderer->window_size() : giBox2();
    npx_win = pixel_span(window_box, giAxisX);
    npy_win = pixel_span(window_box, giAxisY);
    // Comes last because the device box and pixel counts must already be the new ones.
    if (zbuffer_enabled())
        resize_zbuffer_to_device_box();
}

// The buffer reaches from the window origin to the far edge of the device box: a box from 100 to
// 299 has npx_ren 200 and gives width 300. A negative minimum counts as 0.
void qvDriver::device_buffer_size(int& width, int& height) const {
    width = ut_saturate(double(npx_ren) + std::max(dc_window_int[0], 0));
    height = ut_saturate(double(npy_ren) + std::max(dc_window_int[1], 0));
}

void qvDriver::camera(qvCamera* camera) {
    the_camera->become(utCOPY, *camera);
    if (the_cull_aperture) {
        // Moving the aperture out keeps it alive while set_npc_cull_box() may replace the member.
        // The member is now null and is refilled only if that call passes its checks and picking
        // is on. The camera must be copied first, since the box is computed through it.
        const std::unique_ptr<gsPickAperture> aperture = std::move(the_cull_aperture);
        set_npc_cull_box(*aperture);
    }
    modelling_or_camera_changed();
    // Transforms preserved for after a local frame were made with the camera before.
    the_preserved_cache_state = {};
    // The flag depends on the camera's perspective and on its front and back clipping.
    set_npc_line_clip_flag();
    the_observer_lights_invalid_flag = 1;
    // The reflectance maps are made in view coordinates, so they must follow the camera.
    the_shading_context->camera(the_camera);
}

void qvDriver::pick_on() {
    picking = 1;
    the_pick_mode = qvPICK_FIRST_TIME;
}

int qvDriver::picked(gsPickDetLineClip& line_clip, gsPickDetZRange& z_range,
                     intcoPageArr& sub_items) {
    line_clip.set_invalid();
    z_range.set_invalid();
    sub_items.clear();
    qvSerr(qvERR_DRIVER_CANNOT_PICK);
    return 0;
}

void qvDriver::pick_off() {
    picking = 0;
    the_cull_aperture.reset();
    the_pick_mode = qvPICK_OFF;
}

// A refused mode leaves the current one in place. Picking is ended through pick_off(), which also
// drops the cull aperture.
void qvDriver::pick_mode(qvPickModeType mode) {
    if (!picking)
        qvSerr(qvERR_PICK_MODE_OUTSIDE_PICK);
    else if (mode == qvPICK_OFF)
        qvSerr(qvERR_PICK_MODE_OFF);
    else
        the_pick_mode = mode;
}

void qvDriver::set_aperture(const gsPickAperture& aperture) {
    if (aperture.type() != qvDC_PICK_APERTURE) {
        qvSerr(qvERR_PICK_APERTURE_TYPE);
        return;
    }
    // The driver owns a copy, so the caller keeps its aperture. One of another type has returned
    // above, leaving the earlier copy in force.
    the_pick_aperture.reset(aperture.copy());
}

void qvDriver::set_npc_cull_box(const gsPickAperture& aperture) {
    if (!the_renderer || the_renderer->culling_mode() != qvCULLING_DRAW_MODE_ENABLED ||
        aperture.type() != qvDC_PICK_APERTURE)
        return;
    const giBox2 dc = static_cast<const gsDCPickAperture&>(aperture).dc_box();
    const giPoint3 low = the_camera->transform(giPoint3(dc.min.x, dc.min.y, 0), qvDC, qvNPC);
    const giPoint3 high = the_camera->transform(giPoint3(dc.max.x, dc.max.y, 0), qvDC, qvNPC);
    giBox2 npc;
    // Merging the corners one by one gives a proper box even if the transform swaps their order
    // along an axis, as when low.y is 0.8 and high.y is 0.2.
    npc.merge(giPoint2(low.x, low.y));
    npc.merge(giPoint2(high.x, high.y));
    set_npc_cull_extents(npc);
    // The copy lets camera() rebuild the extents when the view changes during a pick.
    if (picking)
        the_cull_aperture.reset(aperture.copy());
}

int qvDriver::z_pick_values(double& first, double& second) const {
    first = the_z_pick_first;
    second = the_z_pick_second;
    // The two depths are written whatever the flag says, so the caller must test the result before
    // using them.
    return the_z_pick_flag;
}

void qvDriver::nurb_curve(const qvNurbCurve&) {
    qvSerr(qvERR_NOT_IMPLEMENTED);
}

void qvDriver::nurb_surf(const qvNurbSurf&) {
    qvSerr(qvERR_NOT_IMPLEMENTED);
}

void qvDriver::render_network(qvStructure&) {
    qvSerr(qvERR_NOT_A_PEX_DRIVER);
}

void qvDriver::execute_structure(qvStructure&) {
    qvSerr(qvERR_NOT_A_PEX_DRIVER);
}

void qvDriver::make_double_buffered(int) {
    qvSerr(qvERR_CANNOT_DOUBLE_BUFFER);
}

void qvDriver::xor_mode(int on) {
    // Without the_has_xor_mode_flag the request is ignored silently and in_xor_mode keeps its
    // value.
    if (the_has_xor_mode_flag)
        in_xor_mode = on;
}
