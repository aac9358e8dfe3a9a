/*
 * Fits a renderer to its window and passes erasing, buffer and mode requests on to its driver. A
 * new window box, aspect ratio, paper size or NPC area ends up in size(), which derives the
 * viewport and the pixels per millimetre and hands them to the cameras in the table, the
 * renderer's views and its drivers. Erasing a box and drawing a border work under a
 * DriverWindowBegun guard, as does a change of hidden-surface mode made while the renderer is not
 * begun. Once is_begun is set, erase() and pre_view_begin() report an error and do nothing else.
 */
#include <qvs/render/renderer.h>

#include "render/driver_window_begun.h"

#include <qvs/base/error.h>
#include <qvs/base/table.h>
#include <qvs/driver/driver.h>
#include <qvs/element/draw_quality.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/render/camera.h>
#include <qvs/render/view.h>
#include <qvs/system/system.h>

#include <cfloat>
#include <cmath>

namespace {

// A difference up to this counts as no change, both for window box coordinates and for pixels per
// millimetre.
constexpr double same_within = 1e-5;

} // namespace

void qvRenderer::size(const giBox2& window_box) {
    // A repeated size stops here, before any camera or driver is touched. An empty stored box
    // skips the comparison, so the first size goes through.
    if (!the_window_box.empty() && the_window_box.coincident(window_box, same_within))
        return;
    the_window_box = window_box;
    // This has to come before the viewport, which is built from the_npc_area.
    calculate_npc_area(window_box);
    const double w = window_box.width(), h = window_box.height();
    const giPoint2 origin = window_box.min;
    the_viewport_box = giBox2(origin.x + w * the_npc_area.min.x, origin.y + h * the_npc_area.min.y,
                              origin.x + w * the_npc_area.max.x, origin.y + h * the_npc_area.max.y);

    // Box widths run from the first pixel to the last, hence the + 1. A viewport 999 wide on paper
    // 210 mm wide with 5 mm borders gives 1000 / 200 = 5 pixels per mm. Without a paper size the
    // default driver supplies the value.
    const double pixels_per_mm =
        is_aspect_ratio_fixed && is_paper_size_set
            ? (the_viewport_box.width() + 1) /
                  (the_paper_size.x_size() - 2 * the_paper_size.border_width())
            : entry(qvDEFAULT_DRIVER_INDEX)->pixels_per_mm();
    const bool changed = std::fabs(the_pixels_per_mm - pixels_per_mm) > same_within;
    if (changed)
        the_pixels_per_mm = pixels_per_mm;

    // Each camera keeps its scale across a change of resolution.
    const auto fit = [&](qvCamera& each) {
        // Read first, so that the value put back below is the one the camera had on entry. It is
        // put back only if the resolution changed and the camera asks for it.
        const double scale = each.scale();
        if (changed)
            each.pixels_per_mm(pixels_per_mm);
        each.window_size(the_viewport_box);
        if (changed && each.preserve_scale())
            each.scale(scale);
    };
    for (int i = 0; i < the_camera_table->nelements(); ++i) {
        if (qvCamera* held = camera(i))
            fit(*held);
    }
    // A view need not sit in the camera table to belong to this renderer, so the views are
    // searched as well. One found in both places is fitted twice.
    for (auto view = qvS::view_it(); ++view;) {
        if (view()->renderer() == this)
            fit(*view());
    }
    for (int i = 0; i < ndrivers(); ++i) {
        if (qvDriver* each = entry(i)) {
            fit_plot_driver(*each);
            each->window_size(the_viewport_box);
        }
    }
}

void qvRenderer::size(int width, int height) {
    // The box names the first and last pixel: 800 by 600 becomes (0, 0) to (799, 599).
    size(giBox2(0, 0, width - 1, height - 1));
}

// Finds the largest part of the window whose height over width is the_aspect_ratio, starting at
// the window's min corner. With ratio 1, a box 800 wide and 400 high has a = 0.5 and gets (0, 0)
// to (0.5, 1), which is 400 by 400.
void qvRenderer::calculate_npc_area(const giBox2& window_box) {
    if (!is_aspect_ratio_fixed)
        return;
    const double w = window_box.width(), h = window_box.height();
    // A window with no area has no shape to fit; the area it had stays.
    if (!(w > 0 && h > 0))
        return;
    const double a = h / w, r = the_aspect_ratio;
    the_npc_area = a >= r ? giBox2(0, 0, 1, r / a) : giBox2(0, 0, a / r, 1);
}

// Runs size() again for an unchanged window after a layout setting has changed. Resetting the
// stored box gets past the early return there, and the local copy is needed because size() takes a
// reference and overwrites the member. Before a window size is known this does nothing, and the
// settings take effect with the first size().
void qvRenderer::resize() {
    if (the_window_box.empty())
        return;
    const giBox2 window_box = the_window_box;
    the_window_box = giBox2(0, 0, 0, 0);
    size(window_box);
}

void qvRenderer::fixed_aspect_ratio(double ratio) {
    the_aspect_ratio = ratio;
    is_aspect_ratio_fixed = 1;
    // Dropping the paper size sends size() back to the default driver for its pixels per
    // millimetre.
    is_paper_size_set = 0;
    resize();
}

void qvRenderer::fixed_aspect_ratio(const gsPaperSize& paper) {
    the_paper_size = paper;
    is_paper_size_set = 1;
    is_aspect_ratio_fixed = 1;
    // The ratio is that of the area inside the borders: 210 by 297 with borders of 5 gives 287 /
    // 200 = 1.435. The paper must be wider than its two borders together.
    the_aspect_ratio =
        (paper.y_size() - 2 * paper.border_width()) / (paper.x_size() - 2 * paper.border_width());
    resize();
}

void qvRenderer::fixed_npc_area(const giBox2& area) {
    the_npc_area = area;
    // With the ratio no longer fixed, calculate_npc_area() returns at once and leaves the given
    // area in place.
    is_aspect_ratio_fixed = 0;
    is_paper_size_set = 0;
    resize();
}

void qvRenderer::erase(qvEraseZbuffer and_zbuffer) {
    erase(the_viewport_box, the_background_colour, and_zbuffer);
}

void qvRenderer::erase(const giBox2& box, const gsColour& colour, qvEraseZbuffer and_zbuffer) {
    if (is_begun)
        return qvSerr(qvERR_RENDERER_ERASE_WHILE_BEGUN);
    const gsColour resolved = erase_colour(colour);
    // The guard lives until the function returns, so the settings below and the erase itself all
    // fall within its lifetime.
    const DriverWindowBegun begun(*the_driver);
    if (and_zbuffer == qvERASE_ZBUFFER) {
        // The driver clears depths as the frames to come will test them.
        if (const qvDrawQuality* quality = get_pipeline_draw_quality())
            the_driver->draw_quality(quality);
        if (const auto* flag = static_cast<const qvZbufferFlag*>(pipeline_query(qvZBUFFER_FLAG)))
            the_driver->zbuffer_flag(*flag);
    }
    the_driver->erase(box, resolved, and_zbuffer);
}

void qvRenderer::erase_quad(const giPoint3& a, const giPoint3& b, const giPoint3& c,
                            const giPoint3& d, const gsColour& colour) {
    the_driver->erase_quad(a, b, c, d, indirect(colour));
}

void qvRenderer::draw_border(const giBox2& box) {
    if (!the_view_border_hint)
        return;
    const gsColour colour = erase_colour(the_view_border_hint->border_colour());
    const DriverWindowBegun begun(*the_driver);
    the_driver->draw_view_border(box, colour, the_view_border_hint->border_line_style());
}

void qvRenderer::set_clip_planes_hint(qvClipPlanes* planes) {
    the_clip_planes_hint = planes;
}

void qvRenderer::clear_zbuffer(const giBox2& box) {
    the_driver->clear_zbuffer(box);
}

void qvRenderer::swap_buffers(qvDoubleBufferSwap mode) {
    if (!(*the_driver)(qvCAN_DOUBLE_BUFFER))
        return;
    the_driver->swap_buffers();
    if (mode != qvERASE_BACK_BUFFER)
        return;
    // The erase has to reach the back buffer. If the front buffer is being drawn to, the selection
    // is switched for the erase and then put back. Since erase() refuses to work while the
    // renderer is begun, this mode belongs between frames.
    if (the_driver->draw_buffer() != qvBUFFER_FRONT) {
        erase(qvERASE_ZBUFFER);
        return;
    }
    the_driver->select_buffer(qvBUFFER_BACK);
    erase(qvERASE_ZBUFFER);
    the_driver->select_buffer(qvBUFFER_FRONT);
}

void qvRenderer::select_buffer(qvDoubleBuffer buffer) {
    the_driver->select_buffer(buffer);
}

qvDoubleBuffer qvRenderer::draw_buffer() const {
    return the_driver->draw_buffer();
}

void qvRenderer::set_hlhsr_mode(qvHLHSRMode mode) {
    // The mode may be changed inside a frame or between frames; only the second case needs a guard
    // of its own.
    if (is_begun) {
        the_driver->hlhsr_mode(mode);
        return;
    }
    const DriverWindowBegun begun(*the_driver);
    the_driver->hlhsr_mode(mode);
}

qvHLHSRMode qvRenderer::hlhsr_mode() const {
    return the_driver->hlhsr_mode();
}

int qvRenderer::in_zbuffer_mode() const {
    const qvHLHSRMode mode = hlhsr_mode();
    return mode == qvHL_HSR_ZBUFFER || mode == qvHL_HSR_ZBUFFER_ID;
}

int qvRenderer::in_xor_mode() const {
    return the_driver->is_xor();
}

void qvRenderer::enable_depth_cueing(int on) {
    the_driver->enable_depth_cueing(on);
}

int qvRenderer::enabled_depth_cueing() const {
    return the_driver->enabled_depth_cueing();
}

void qvRenderer::depth_cueing(const qvDepthCueControl& control) {
    the_driver->depth_cueing(control);
}

const qvDepthCueControl& qvRenderer::depth_cueing() const {
    return the_driver->depth_cueing();
}

void qvRenderer::antialias_lines(int on) {
    the_driver->antialias_lines(on);
}

int qvRenderer::antialias_lines() const {
    return the_driver->antialias_lines();
}

void qvRenderer::two_pass_transparency_mode(qvTwoPassTransparencyMode mode) {
    the_driver->two_pass_transparency_mode(mode);
}

qvTwoPassTransparencyMode qvRenderer::two_pass_transparency_mode() const {
    return the_driver->two_pass_transparency_mode();
}

int qvRenderer::num_tpt_skipped_tblocks() const {
    return the_driver->num_tpt_skipped_tblocks();
}

void qvRenderer::pre_view_begin(qvView* view) {
    if (is_begun)
        return qvSerr(qvERR_PRE_VIEW_BEGUN_TWICE);
    the_driver->pre_view_begin(view);
}
