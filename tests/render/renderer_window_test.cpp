/*
 * Sizes a renderer's window and checks the boxes that follow from it: the window box in pixels,
 * the part of it used in NPC, and the viewport that the renderer, camera 0 and the drivers take
 * from the two. The later tests check which calls reach a driver for erasing, swapping buffers and
 * changing the hidden-surface mode, and whether the window is current meanwhile. Tests that count
 * driver calls first install a fresh RecordingDriver through use(), so its counters and call list
 * start with that test.
 */
#include "render/recording_driver.h"

#include <qvs/driver/pick_details.h>
#include <qvs/render/camera.h>

#include <cmath>

namespace {

using WindowGeometry = RendererTest;

// A failure is reported at the lines in here, not at the caller's, so a test that loops over cases
// needs a SCOPED_TRACE to show which row failed.
void expect_box(const giBox2& box, const giBox2& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(box.min.x, expected.min.x, tolerance);
    EXPECT_NEAR(box.min.y, expected.min.y, tolerance);
    EXPECT_NEAR(box.max.x, expected.max.x, tolerance);
    EXPECT_NEAR(box.max.y, expected.max.y, tolerance);
}

TEST_F(WindowGeometry, CoversTheWholeWindowWithoutAFixedAspectRatio) {
    // Until a size is given the window box is empty and the viewport is the unit square, so code
    // that runs before the first size() must not read these as pixels.
    EXPECT_TRUE(renderer->window_size().empty());
    expect_box(renderer->size(), {0, 0, 1, 1});
    RecordingDriver& driver = use(new RecordingDriver(window));
    EXPECT_EQ(driver.window_sizes, 0);

    renderer->size(640, 480);
    // A size counts pixels, while a box holds the coordinates of the first and last pixel: 640
    // across gives a maximum x of 639, and width() adds the one back.
    expect_box(renderer->window_size(), {0, 0, 639, 479});
    expect_box(renderer->size(), {0, 0, 639, 479});
    EXPECT_EQ(renderer->width(), 640.0);
    EXPECT_EQ(renderer->height(), 480.0);
    expect_box(renderer->camera(0)->window_size(), {0, 0, 639, 479});
    EXPECT_EQ(driver.pixels_across(), 640);
    EXPECT_EQ(driver.window_pixels_down(), 480);
    EXPECT_EQ(driver.window_sizes, 1);

    // The same box again changes nothing, though a new driver came in between.
    auto* added = new RecordingDriver(window);
    // The added driver is told the window size once on joining. Setting an equal box afterwards
    // must leave both counts at 1.
    renderer->add_driver(added, nullptr);
    EXPECT_EQ(added->window_sizes, 1);
    renderer->size({0, 0, 639, 479});
    EXPECT_EQ(added->window_sizes, 1);
    EXPECT_EQ(driver.window_sizes, 1);
}

/// A fixed aspect ratio on a window box, and the viewport worked out by hand.
struct FixedRatio {
    double ratio;
    giBox2 window_box;
    giBox2 npc_area;
    giBox2 viewport;
};

TEST_F(WindowGeometry, KeepsAFixedAspectRatioFromTheWindowsCorner) {
    // The ratio is height over width. The third window is 100 by 50, so a ratio of 1 leaves a
    // square of 50: half the width, from x 10 to 60. The fourth wants a height of 0.25 * 100 = 25,
    // half of the 50 there are, so y runs from 20 to 45.
    const FixedRatio cases[] = {
        {0.5, {0, 0, 99, 99}, {0, 0, 1, 0.5}, {0, 0, 99, 49.5}},
        {2.0, {0, 0, 99, 99}, {0, 0, 0.5, 1}, {0, 0, 49.5, 99}},
        {1.0, {10, 20, 110, 70}, {0, 0, 0.5, 1}, {10, 20, 60, 70}},
        {0.25, {10, 20, 110, 70}, {0, 0, 1, 0.5}, {10, 20, 110, 45}},
    };
    for (const FixedRatio& row : cases) {
        renderer->fixed_aspect_ratio(row.ratio);
        renderer->size(row.window_box);
        SCOPED_TRACE(row.ratio);
        expect_box(renderer->npc_area(), row.npc_area);
        expect_box(renderer->size(), row.viewport);
        expect_box(renderer->camera(0)->window_size(), row.viewport);
    }
}

TEST_F(WindowGeometry, KeepsTheAreaOfBeforeForAWindowWithNoArea) {
    renderer->size(100, 100);
    renderer->fixed_aspect_ratio(0.5);
    expect_box(renderer->size(), {0, 0, 99, 49.5});
    // One pixel each way gives the box (0, 0, 0, 0), whose height over width is 0 / 0. The NPC
    // area worked out for 100 by 100 must stay in place, or a NaN would spread into the viewport
    // and the camera.
    renderer->size(1, 1);
    expect_box(renderer->npc_area(), {0, 0, 1, 0.5});
    expect_box(renderer->size(), {0, 0, 0, 0});
    EXPECT_FALSE(std::isnan(renderer->camera(0)->window_size().max.y));
}

TEST_F(WindowGeometry, RecomputesWhenTheAreaIsFixedAfterTheSize) {
    renderer->size(100, 100);
    renderer->fixed_aspect_ratio(2.0);
    expect_box(renderer->size(), {0, 0, 49.5, 99});
    // A fixed area replaces the fixed ratio, so aspect_ratio_fixed() drops to 0. The viewport
    // follows at once without another size(): 0.25 * 99 = 24.75 and 0.75 * 99 = 74.25.
    renderer->fixed_npc_area({0.25, 0.25, 0.75, 0.75});
    EXPECT_EQ(renderer->aspect_ratio_fixed(), 0);
    expect_box(renderer->size(), {24.75, 24.75, 74.25, 74.25});
}

TEST_F(WindowGeometry, TakesThePixelsPerMillimetreFromAFixedPaper) {
    RecordingDriver& driver = use(new RecordingDriver(window));
    renderer->fixed_aspect_ratio(gsPaperSize(qvA4, -1, 0));
    EXPECT_NEAR(renderer->aspect_ratio(), 180.0 / 267.0, 1e-12);
    renderer->size(640, 480);
    // Here a is the window's own height over width, about 0.750, and r the paper's, about 0.674.
    // As r is smaller, the full width is kept and the height is cut to r / a, about 0.899. The 267
    // mm of paper then lie across all 640 pixels.
    const double a = 479.0 / 639.0, r = 180.0 / 267.0;
    expect_box(renderer->npc_area(), {0, 0, 1, r / a}, 1e-12);
    EXPECT_NEAR(renderer->pixels_per_mm(), 640.0 / 267.0, 1e-12);
    EXPECT_NEAR(renderer->camera(0)->pixels_per_mm(), 640.0 / 267.0, 1e-12);
    EXPECT_EQ(driver.window_pixels_across(), 640);
    // 479 * r / a is about 430.8. Cutting it to 430 and adding one for the first pixel gives 431
    // rows, while the window itself keeps its 480.
    EXPECT_EQ(driver.pixels_down(), int(479 * r / a) + 1);
}

TEST_F(WindowGeometry, ErasesTheViewportInTheBackgroundColourOutsideAFrame) {
    RecordingDriver& driver = use(new RecordingDriver(window));
    renderer->size(30, 20);
    renderer->background_colour(gsColour(4));
    renderer->erase(qvERASE_ZBUFFER);
    EXPECT_EQ(driver.calls, (std::vector<std::string>{"erase with z"}));
    expect_box(driver.erased_box, {0, 0, 29, 19});
    EXPECT_EQ(driver.erased_colour.blue(), 1.0);
    // Outside a frame the erase has to make the window current for itself and release it
    // afterwards, hence the null current window on the next line.
    EXPECT_TRUE(driver.window_current_at_erase);
    EXPECT_EQ(qvWindow::current(), nullptr);

    // Inside the frame the erase is refused: two errors are logged for the calls between begin()
    // and end(), and the driver's list still holds just the erase from before.
    renderer->begin();
    renderer->erase(qvERASE_ZBUFFER);
    renderer->pre_view_begin(nullptr);
    renderer->end();
    EXPECT_EQ(errors.take(), (std::vector<int>{2600, 2830}));
    EXPECT_EQ(driver.calls.size(), 1u);
}

/// What a swap does on a driver, by whether it double-buffers, how it is asked to swap and which
/// buffer it draws into.
struct Swap {
    int double_buffered;
    qvDoubleBufferSwap mode;
    qvDoubleBuffer drawing_into;
    std::vector<std::string> calls;
};

TEST_F(WindowGeometry, SwapsAndErasesTheBackBufferOnlyOnADoubleBufferedDriver) {
    // Erasing needs the back buffer as the drawing target. When drawing goes to the front, the
    // back is selected for the erase and the front selected again, so the caller's choice
    // survives. A driver with a single buffer gets no call at all, not even the swap.
    const Swap cases[] = {
        {0, qvERASE_BACK_BUFFER, qvBUFFER_FRONT, {}},
        {1, qvDO_NOT_ERASE_BACK_BUFFER, qvBUFFER_FRONT, {"swap"}},
        {1, qvERASE_BACK_BUFFER, qvBUFFER_BACK, {"swap", "erase with z"}},
        {1,
         qvERASE_BACK_BUFFER,
         qvBUFFER_FRONT,
         {"swap", "select back", "erase with z", "select front"}},
    };
    for (const Swap& row : cases) {
        RecordingDriver& driver = use(new RecordingDriver(window, row.double_buffered));
        renderer->select_buffer(row.drawing_into);
        // Drops whatever installing the driver and selecting the buffer recorded, so that the
        // comparison sees the calls of the swap alone.
        driver.calls.clear();
        renderer->swap_buffers(row.mode);
        EXPECT_EQ(driver.calls, row.calls) << row.double_buffered << row.mode << row.drawing_into;
    }
}

TEST_F(WindowGeometry, BeginsTheWindowAroundAHiddenSurfaceChange) {
    RecordingDriver& driver = use(new RecordingDriver(window));
    renderer->set_hlhsr_mode(qvHL_HSR_ZBUFFER);
    EXPECT_TRUE(driver.window_current_at_hlhsr);
    EXPECT_EQ(renderer->hlhsr_mode(), qvHL_HSR_ZBUFFER);
    EXPECT_EQ(qvWindow::current(), nullptr);
    renderer->enable_depth_cueing(1);
    renderer->two_pass_transparency_mode(qvTPT_MODE_OPAQUE_PHASE);
    EXPECT_EQ(driver.enabled_depth_cueing(), 1);
    EXPECT_EQ(renderer->two_pass_transparency_mode(), qvTPT_MODE_OPAQUE_PHASE);
}

} // namespace

namespace {

TEST_F(WindowGeometry, NarrowsTheCullExtentsToAPickApertureOnlyWhileCulling) {
    renderer->size(100, 100);
    renderer->begin();
    renderer->end();
    qvDriver& driver = *renderer->driver(-1);
    const gsDCPickAperture aperture(giBox2(10, 20, 30, 60));
    const giBox2 whole(-1, -1, 1, 1);

    renderer->set_culling_mode(qvCULLING_DRAW_MODE_DISABLED);
    // With culling disabled the aperture is ignored and the extents stay at the whole NPC square,
    // -1 to 1.
    driver.set_npc_cull_box(aperture);
    expect_box(qvDriver::npc_cull_extents(), whole);

    renderer->set_culling_mode(qvCULLING_DRAW_MODE_ENABLED);
    driver.set_npc_cull_box(aperture);
    const giBox2 npc = qvDriver::npc_cull_extents();
    // Back in device coordinates, the extents are the aperture again.
    const qvCamera& camera = *renderer->camera(0);
    const giPoint3 low = camera.transform(giPoint3(npc.min.x, npc.min.y, 0), qvNPC, qvDC);
    const giPoint3 high = camera.transform(giPoint3(npc.max.x, npc.max.y, 0), qvNPC, qvDC);
    expect_box(giBox2(low.x, low.y, high.x, high.y), aperture.dc_box(), 1e-6);
    // The extents are static, shared by all drivers, so a narrowed box would carry over into later
    // tests. An empty box sets them back to the whole square.
    qvDriver::set_npc_cull_extents(giBox2());
    expect_box(qvDriver::npc_cull_extents(), whole);
}

} // namespace
