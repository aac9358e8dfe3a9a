/*
 * Draws on small off-screen device contexts and reads the pixels back, so that the finished
 * picture is judged and not the calls that led to it. Helpers collect the pixels of a colour,
 * measure runs of colour along a row, and draw the same shape with cairo directly as a reference.
 * Pen, clip, mapping mode and viewport origin last from call to call, so the order of calls within
 * a test matters, and the drawing loops take a fresh context for each case. Refused calls are
 * checked through their result and often through the last error as well.
 */
#include <qvs/platform/gdi/device_context.h>

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr gdColour white = gd_rgb(255, 255, 255);
constexpr gdColour black = gd_rgb(0, 0, 0);

// A failure is recorded but does not stop the test, because the asserting macros of GoogleTest
// work only in functions that return void.
std::unique_ptr<gdDeviceContext> surface(int width = 200, int height = 150) {
    auto dc = gdDeviceContext::create(width, height);
    EXPECT_NE(dc, nullptr);
    return dc;
}

// The match is exact, so a pixel blended with the background would not be counted. The points come
// row by row from the top.
std::vector<gdPoint> pixels_of(const gdDeviceContext& dc, gdColour colour) {
    std::vector<gdPoint> found;
    for (int y = 0; y < dc.height(); ++y)
        for (int x = 0; x < dc.width(); ++x)
            if (dc.pixel(x, y) == colour)
                found.push_back({x, y});
    return found;
}

// The parameter t is clamped so that a point past an end is measured to that end. The two ends
// must differ, as the squared length is the divisor.
double distance_to_segment(double px, double py, gdPoint a, gdPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t =
        std::clamp(((px - a.x) * dx + (py - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - a.x - t * dx, py - a.y - t * dy);
}

/// Lengths of the runs of one colour and of others along row y, from x = 0.
std::vector<int> runs_along(const gdDeviceContext& dc, int y, gdColour colour) {
    std::vector<int> runs;
    bool inside = false;
    for (int x = 0; x < dc.width(); ++x) {
        const bool is = dc.pixel(x, y) == colour;
        // The first pixel opens a run whatever its colour, so the list does not tell which colour
        // comes first. Callers start their line at x = 0, which makes the even entries dashes and
        // the odd ones gaps.
        if (runs.empty() || is != inside)
            runs.push_back(0), inside = is;
        ++runs.back();
    }
    return runs;
}

TEST(DeviceContext, ThinLinesSetThePixelsTheyPassThroughAndNoOthers) {
    const struct {
        gdPoint from, to;
    } lines[] = {{{10, 20}, {150, 20}},  {{30, 5}, {30, 140}},    {{5, 5}, {120, 120}},
                 {{10, 100}, {190, 40}}, {{180, 10}, {150, 140}}, {{20, 130}, {21, 10}}};
    for (const auto& [from, to] : lines) {
        auto dc = surface();
        dc->select_pen(*gdPen::create(1, black));
        dc->move_to(from.x, from.y);
        dc->line_to(to.x, to.y);
        EXPECT_EQ(dc->pen().width(), 1);
        const std::vector<gdPoint> set = pixels_of(*dc, black);
        // Each pixel is drawn about its centre; none strays a pixel from the line.
        for (const gdPoint& p : set)
            EXPECT_LE(distance_to_segment(p.x, p.y, from, to), 1.0) << p.x << ',' << p.y;
        // The line is unbroken: one or two pixels across each step along its longer axis.
        const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
        // The lower bound leaves room for an end pixel that is not drawn. For the line from (20,
        // 130) to (21, 10), with 120 steps, 119 to 242 pixels pass.
        EXPECT_GE(static_cast<int>(set.size()), steps - 1) << from.x << ',' << from.y;
        EXPECT_LE(static_cast<int>(set.size()), 2 * steps + 2) << from.x << ',' << from.y;
        EXPECT_EQ(dc->pixel(from.x, from.y), black);
    }
}

TEST(DeviceContext, DashedWidePensDrawTheirPatternAcrossTheirWidth) {
    auto dc = surface(400, 40);
    const std::uint32_t dash_dot[] = {16, 8, 2, 8};
    dc->select_pen(*gdPen::create(5, gd_rgb(255, 0, 0), dash_dot));
    // The middle point lies 200 = 5 * 34 + 30 along the pattern, inside its last gap. A pattern
    // begun anew at that point would put ink there and spoil the runs.
    const gdPoint line[] = {{0, 20}, {200, 20}, {399, 20}};
    dc->polyline(line);

    // The pattern runs on across the corner of the polyline.
    const std::vector<int> runs = runs_along(*dc, 20, gd_rgb(255, 0, 0));
    ASSERT_GE(runs.size(), 24u);
    // The last run is left out, because the end of the line or the surface may cut it short.
    for (std::size_t n = 0; n + 1 < runs.size(); ++n)
        EXPECT_NEAR(runs[n], dash_dot[n % 4], 1) << n;
    // Five pixels wide, centred on the line.
    std::vector<int> across;
    // Column 5 lies within the first dash, which covers x = 0 to 15.
    for (int y = 0; y < dc->height(); ++y)
        across.push_back(dc->pixel(5, y) == gd_rgb(255, 0, 0));
    EXPECT_EQ(std::count(across.begin(), across.end(), 1), 5);
    EXPECT_EQ(dc->pixel(5, 18), gd_rgb(255, 0, 0));
    EXPECT_EQ(dc->pixel(5, 22), gd_rgb(255, 0, 0));
}

TEST(DeviceContext, DashesKeepTheirPhaseFromALinesRealStartHoweverFarOff) {
    // Pixel x of row 20 lies on a dash when its centre is less than 16 into a period of 24 from
    // the outer edge of the line's first pixel: its left edge, at x0.
    const std::uint32_t dashes[] = {16, 8};
    const gdColour red = gd_rgb(255, 0, 0);
    for (const int x0 : {0, -2097200, -3000000, -9999999}) {
        for (const bool through_the_middle : {false, true}) {
            auto dc = surface(400, 40);
            dc->select_pen(*gdPen::create(1, red, dashes));
            // The line straight, or with a detour left of the surface, up 4 million pixels and
            // back, before it crosses the surface.
            std::vector<gdPoint> line = {{x0, 20}, {399, 20}};
            // The way from y = 20 to y = -4000000 is 4000020 pixels long and is travelled twice.
            const double detour = through_the_middle ? 2 * 4000020.0 : 0.0;
            if (through_the_middle)
                line = {{x0, 20}, {-50, 20}, {-50, -4000000}, {-50, 20}, {399, 20}};
            dc->polyline(line);
            int off = 0, checked = 0;
            // The line's first segment, from x = 0 leftwards, may ink pixel 0 too.
            for (int x = 2; x < 399; ++x) {
                // Its first pixel's outer edge is x0, or x0 + 1 for a line that first runs left.
                const double first_leg = x0 < -50 ? -49.5 - x0 : x0 + 1 + 49.5;
                // The first leg ends at the centre of pixel -50, which is -49.5; the detour
                // returns to that spot, and x + 0.5 + 49.5 leads on to the centre of pixel x. For
                // the straight line from -2097200, pixel 2 is 2097202.5 along, 10.5 into its
                // period, and so red; pixel 9 is 17.5 into it, and so white.
                const double along =
                    through_the_middle ? first_leg + detour + x + 0.5 + 49.5 : x + 0.5 - x0;
                const double in_period = std::fmod(along, 24);
                // Dash edges lie at 0, 16 and 24 in the period. A pixel whose centre is less than
                // 1 from an edge may round either way and is not judged: 16.5 is skipped, 17.5 is
                // checked.
                const double to_edge =
                    std::min({in_period, std::abs(in_period - 16), 24 - in_period});
                if (to_edge < 1)
                    continue;
                ++checked;
                off += (dc->pixel(x, 20) == red) != (in_period < 16);
            }
            // Skipping pixels near the edges must not hollow out the test. About 20 in each 24 are
            // judged, some 330 in the row.
            EXPECT_GT(checked, 200);
            EXPECT_EQ(off, 0) << "from " << x0 << (through_the_middle ? " by the far point" : "");
        }
    }
}

TEST(DeviceContext, DashesStartAsFarIntoTheirPatternAsTheCallerSays) {
    const std::uint32_t dashes[] = {16, 8};
    const gdColour red = gd_rgb(255, 0, 0);
    // The phases start the line on a dash, further into that dash, in a gap, and after a thousand
    // whole periods, which must look the same as a phase of 3. With phase 20, pixel 12 is 22.5
    // into the period and stays white.
    for (const double phase : {0.0, 5.0, 20.0, 24.0 * 1000 + 3}) {
        auto dc = surface(400, 40);
        dc->select_pen(*gdPen::create(1, red, dashes));
        const gdPoint line[] = {{10, 20}, {390, 20}};
        dc->polyline(line, phase);
        int off = 0;
        for (int x = 12; x < 388; ++x) {
            const double in_period = std::fmod(x + 0.5 - 10 + phase, 24);
            if (std::min({in_period, std::abs(in_period - 16), 24 - in_period}) < 1)
                continue;
            off += (dc->pixel(x, 20) == red) != (in_period < 16);
        }
        EXPECT_EQ(off, 0) << phase;
    }
}

TEST(DeviceContext, PensRefuseWhatCannotBeDrawn) {
    // Dashes that are all zero add up to no length, so a pattern of them would never move along
    // the line.
    const std::uint32_t zeros[] = {0, 0};
    // One dash more than the maximum is refused below, while exactly the maximum is accepted,
    // there together with a width of 0.
    const std::vector<std::uint32_t> too_many(gdPen::max_dashes + 1, 3);
    EXPECT_FALSE(gdPen::create(-1, black));
    EXPECT_EQ(gd_last_error(), gdBAD_ARGUMENT);
    EXPECT_FALSE(gdPen::create(1, black, zeros));
    EXPECT_FALSE(gdPen::create(1, black, too_many));
    EXPECT_TRUE(gdPen::create(0, black, std::span(too_many).first(gdPen::max_dashes)));
}

// The corners are rounded to whole pixels, so the polygon's area is not quite that of the circle.
// Tests compare with area_of the same points for that reason.
std::vector<gdPoint> circle(double cx, double cy, double r, int corners) {
    std::vector<gdPoint> points;
    for (int n = 0; n < corners; ++n) {
        const double a = 2 * std::numbers::pi * n / corners;
        points.push_back({static_cast<int>(std::lround(cx + r * std::cos(a))),
                          static_cast<int>(std::lround(cy + r * std::sin(a)))});
    }
    return points;
}

// Sums the cross products of neighbouring corners, which gives twice the signed area; the absolute
// value makes the direction of travel irrelevant. The square (0, 0), (2, 0), (2, 2), (0, 2) gives
// 0 + 4 + 4 + 0 = 8, hence 4. The index wraps round, so the first corner must not be repeated at
// the end.
double area_of(const std::vector<gdPoint>& polygon) {
    double twice = 0;
    for (std::size_t n = 0; n < polygon.size(); ++n) {
        const gdPoint a = polygon[n], b = polygon[(n + 1) % polygon.size()];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::abs(twice) / 2;
}

TEST(DeviceContext, AnEvenOddRingFillsToItsArea) {
    const std::vector<gdPoint> outer = circle(100, 75, 70, 48), inner = circle(100, 75, 35, 30);
    const double expected = area_of(outer) - area_of(inner);
    // The inner circle lies wholly inside the outer one, so the exclusive or removes it, and the
    // order of the two must not matter.
    for (const bool inner_first : {false, true}) {
        auto dc = surface();
        gdRegion ring = gdRegion::polygon(inner_first ? inner : outer);
        ring.combine_xor(gdRegion::polygon(inner_first ? outer : inner));
        dc->fill_region(ring, gd_rgb(0, 0, 255));
        const double filled = static_cast<double>(pixels_of(*dc, gd_rgb(0, 0, 255)).size());
        EXPECT_NEAR(filled, expected, 0.02 * expected);
        EXPECT_EQ(dc->pixel(100, 75), white) << "the hole stays empty";
    }
    EXPECT_TRUE(gdRegion::polygon(std::vector<gdPoint>{{0, 0}, {5, 5}}).empty());
}

TEST(DeviceContext, RectanglesAndClipsHoldTheirLeftAndTopEdgesOnly) {
    auto dc = surface();
    // Right and bottom edges are left out: 40 - 10 = 30 columns by 30 - 20 = 10 rows make 300
    // pixels.
    dc->fill_rect({10, 20, 40, 30}, black);
    EXPECT_EQ(pixels_of(*dc, black).size(), 300u);
    EXPECT_EQ(dc->pixel(10, 20), black);
    EXPECT_EQ(dc->pixel(40, 25), white);
    EXPECT_EQ(dc->pixel(20, 30), white);

    dc->offset_viewport_origin(50, 50); // clips are device units; fills are moved
    // With the origin at (50, 50), the next fill covers the whole surface, 0 to 200 by 0 to 150.
    // The clip is not moved and lets through 10 * 5 = 50 pixels.
    dc->clip(gdRegion::rectangle({100, 100, 110, 105}));
    dc->fill_rect({-50, -50, 150, 100}, gd_rgb(0, 255, 0));
    EXPECT_EQ(pixels_of(*dc, gd_rgb(0, 255, 0)).size(), 50u);
    dc->remove_clip();
    // The origin still applies after the clip is gone: this square lands on 0 to 10 both ways and
    // adds 100 pixels to the 50 already there.
    dc->fill_rect({-50, -50, -40, -40}, gd_rgb(0, 255, 0));
    EXPECT_EQ(pixels_of(*dc, gd_rgb(0, 255, 0)).size(), 150u);
    EXPECT_EQ(dc->pixel(0, 0), gd_rgb(0, 255, 0));
    EXPECT_EQ(dc->pixel(-1, 0), gdINVALID_COLOUR);
}

TEST(DeviceContext, RestoreBringsBackWhatSaveKept) {
    auto dc = surface();
    dc->select_pen(*gdPen::create(3, gd_rgb(1, 2, 3)));
    dc->clip(gdRegion::rectangle({0, 0, 10, 10}));
    ASSERT_TRUE(dc->text_align(gdALIGN_RIGHT | gdALIGN_BOTTOM));
    EXPECT_EQ(dc->save(), 1);

    dc->select_pen(gdPen());
    ASSERT_TRUE(dc->map_mode(gdMAP_HIMETRIC));
    ASSERT_TRUE(dc->graphics_mode(gdGRAPHICS_ADVANCED));
    dc->offset_viewport_origin(5, 6);
    dc->remove_clip();
    ASSERT_TRUE(dc->text_colour(gd_rgb(9, 9, 9)));
    ASSERT_TRUE(dc->text_align(gdALIGN_CENTRE));
    // The second save keeps the changed state. The restore that follows must bring back only that
    // level, which the mapping mode shows, and the next one reaches the first.
    EXPECT_EQ(dc->save(), 2);
    EXPECT_TRUE(dc->restore());
    EXPECT_EQ(dc->map_mode(), gdMAP_HIMETRIC);

    EXPECT_TRUE(dc->restore());
    EXPECT_EQ(dc->pen().width(), 3);
    EXPECT_EQ(dc->pen().colour(), gd_rgb(1, 2, 3));
    EXPECT_EQ(dc->map_mode(), gdMAP_TEXT);
    EXPECT_EQ(dc->graphics_mode(), gdGRAPHICS_COMPATIBLE);
    EXPECT_EQ(dc->viewport_origin(), (gdPoint{0, 0}));
    EXPECT_EQ(dc->text_colour(), black);
    EXPECT_EQ(dc->text_align(), gdALIGN_RIGHT | gdALIGN_BOTTOM);
    // The fill spans the whole surface, but only the restored clip of 10 by 10 pixels lets it
    // through.
    dc->fill_rect({0, 0, 200, 150}, black);
    EXPECT_EQ(pixels_of(*dc, black).size(), 100u) << "the clip came back";

    // Two saves allow two restores; the third finds nothing to bring back.
    EXPECT_FALSE(dc->restore());
    EXPECT_EQ(gd_last_error(), gdNOTHING_SAVED);
}

TEST(DeviceContext, MappingModesAndTheOriginMovePointsAsComputedByHand) {
    // At 4 pixels a millimetre an inch is 101.6 pixels; the metric modes count y upwards.
    const struct {
        int mode;
        gdPoint logical, device;
    } cases[] = {{gdMAP_TEXT, {5, 7}, {15, 27}},
                 {gdMAP_ANISOTROPIC, {5, 7}, {15, 27}},
                 {gdMAP_HIMETRIC, {1000, 500}, {50, 0}},
                 {gdMAP_LOMETRIC, {-10, 25}, {6, 10}},
                 {gdMAP_LOENGLISH, {100, 100}, {112, -82}},
                 {gdMAP_HIENGLISH, {1000, 0}, {112, 20}},
                 {gdMAP_TWIPS, {1440, -720}, {112, 71}}};
    // Worked by hand for the hundredths of a millimetre of gdMAP_HIMETRIC: 1000 units are 10 mm or
    // 40 pixels, so x = 10 + 40 = 50, and 500 units are 20 pixels upwards, so y = 20 - 20 = 0. For
    // gdMAP_LOENGLISH, 100 units are an inch: 10 + 101.6 = 111.6 rounds to 112, and 20 - 101.6 =
    // -81.6 rounds to -82.
    for (const auto& [mode, logical, device] : cases) {
        auto dc = gdDeviceContext::create(10, 10, gdRASTER_PRINTER, 4.0);
        ASSERT_TRUE(dc->map_mode(mode));
        dc->offset_viewport_origin(10, 20);
        gdPoint point[] = {logical};
        dc->to_device(point);
        EXPECT_EQ(point[0], device) << mode;
    }
    auto dc = surface();
    // A refused mode must leave the current one in place, which the last check of this test
    // confirms.
    EXPECT_FALSE(dc->map_mode(9));
    EXPECT_FALSE(dc->map_mode(0));
    EXPECT_FALSE(dc->graphics_mode(3));
    EXPECT_EQ(gd_last_error(), gdBAD_ARGUMENT);
    EXPECT_EQ(dc->map_mode(), gdMAP_TEXT);
}

TEST(DeviceContext, WidthsAndDashesAreLogicalUnits) {
    auto dc = gdDeviceContext::create(400, 40, gdPLOTTER, 4.0);
    ASSERT_TRUE(dc->map_mode(gdMAP_LOMETRIC)); // 0.4 pixels a unit
    dc->offset_viewport_origin(0, 20);
    // At 0.4 pixels a unit, the dashes are 20 pixels and the gaps 10, the pen is 4 pixels wide,
    // and a line of 990 units reaches x = 396.
    const std::uint32_t dashes[] = {50, 25};
    dc->select_pen(*gdPen::create(10, black, dashes));
    dc->move_to(0, 0);
    dc->line_to(990, 0);
    const std::vector<int> runs = runs_along(*dc, 20, black);
    ASSERT_GE(runs.size(), 10u);
    for (std::size_t n = 0; n + 2 < runs.size(); ++n) // up to the last whole dash
        EXPECT_NEAR(runs[n], n % 2 ? 10 : 20, 1) << n;
    int across = 0;
    for (int y = 0; y < 40; ++y)
        across += dc->pixel(2, y) == black;
    EXPECT_EQ(across, 4);
}

TEST(DeviceContext, ArcsRunCounterclockwiseAsShownAndPathsCollectThem) {
    auto dc = surface(200, 200);
    dc->graphics_mode(gdGRAPHICS_ADVANCED);
    dc->select_pen(*gdPen::create(1, black));
    dc->begin_path();
    // From the east to the north: the upper right quarter.
    dc->arc({20, 20, 180, 180}, {200, 100}, {100, 0});
    EXPECT_TRUE(pixels_of(*dc, black).empty()) << "a path is collected, not drawn";
    // Ending the path keeps it for drawing but closes it to further shapes, so a second end finds
    // no open path.
    EXPECT_TRUE(dc->end_path());
    EXPECT_FALSE(dc->end_path());
    // Stroking uses the path up, and a second stroke fails with gdNO_PATH.
    EXPECT_TRUE(dc->stroke_path());
    EXPECT_FALSE(dc->stroke_path());
    EXPECT_EQ(gd_last_error(), gdNO_PATH);

    const std::vector<gdPoint> set = pixels_of(*dc, black);
    // The box from 20 to 180 gives a radius of 80 about (100, 100), so a quarter is 125.7 long.
    // The number of pixels only roughly matches the length, because a slanted run takes fewer
    // pixels than its length.
    const double quarter = std::numbers::pi * 80 / 2;
    EXPECT_NEAR(static_cast<double>(set.size()), quarter, 0.2 * quarter);
    for (const gdPoint& p : set) {
        EXPECT_NEAR(std::hypot(p.x - 100, p.y - 100), 80, 1.0);
        EXPECT_TRUE(p.x >= 99 && p.y <= 101) << p.x << ',' << p.y;
    }

    // Coinciding rays give the whole ellipse, drawn at once outside a path; the advanced mode
    // reaches the box's right and bottom edges.
    for (const int mode : {gdGRAPHICS_COMPATIBLE, gdGRAPHICS_ADVANCED}) {
        auto whole = surface(200, 200);
        whole->graphics_mode(mode);
        whole->arc({20, 60, 180, 140}, {0, 100}, {0, 100});
        // Is 1 in the compatible mode, where the ellipse stops one pixel short of the right and
        // bottom edges: column 179 instead of 180 and row 139 instead of 140.
        const int inside = mode == gdGRAPHICS_COMPATIBLE;
        EXPECT_EQ(whole->pixel(20, 100), black);
        EXPECT_EQ(whole->pixel(180 - inside, 100), black) << mode;
        EXPECT_EQ(whole->pixel(100, 60), black);
        EXPECT_EQ(whole->pixel(100, 140 - inside), black) << mode;
    }
}

TEST(DeviceContext, BitmapsArriveBluePixelForPixel) {
    auto dc = surface();
    auto bitmap = gdBitmap::create(5, 2);
    ASSERT_TRUE(bitmap);
    // Five pixels of three bytes make 15, and the padding brings that to 16.
    EXPECT_EQ(bitmap->row(0).size(), 16u) << "rows are padded to four bytes";
    // Byte 12 is the first of pixel 4, as blue comes before green and red. Row 1 is the lower row,
    // so the pixel should show up at (3 + 10 + 4, 4 + 20 + 1) = (17, 25).
    bitmap->row(1)[3 * 4] = 255; // the blue byte of the last pixel of the lower row
    dc->offset_viewport_origin(3, 4);
    dc->transfer(*bitmap, 10, 20);
    EXPECT_EQ(dc->pixel(13, 24), black);
    EXPECT_EQ(dc->pixel(17, 25), gd_rgb(0, 0, 255));
    EXPECT_EQ(dc->pixel(18, 25), white);
    // All ten pixels of the bitmap arrive, black by default, less the one that was made blue.
    EXPECT_EQ(pixels_of(*dc, black).size(), 9u);
    EXPECT_FALSE(gdBitmap::create(0, 1));
    EXPECT_FALSE(gdBitmap::create(1, 40000));
}

TEST(DeviceContext, ReportsWhatItStandsFor) {
    auto printer = gdDeviceContext::create(30, 20, gdRASTER_PRINTER, 11.8, {12, 34});
    EXPECT_EQ(printer->technology(), gdRASTER_PRINTER);
    EXPECT_EQ(printer->physical_offset(), (gdPoint{12, 34}));
    EXPECT_EQ(printer->pixels_per_mm(), 11.8);
    EXPECT_EQ(printer->width(), 30);
    EXPECT_EQ(printer->height(), 20);
    EXPECT_EQ(printer->pixel(29, 19), white);
    EXPECT_EQ(gdDeviceContext::create(0, 10), nullptr);
    EXPECT_EQ(gdDeviceContext::create(10, 10, gdPLOTTER, 0), nullptr);
    EXPECT_EQ(gd_last_error(), gdBAD_ARGUMENT);
    // Infinity and not-a-number would both pass a bare test for zero or less, so each is tried on
    // its own.
    for (const double resolution : {-1.0, std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(gdDeviceContext::create(10, 10, gdPLOTTER, resolution), nullptr) << resolution;
        EXPECT_EQ(gd_last_error(), gdBAD_ARGUMENT);
    }
}

/// The pixels of a white surface on which cairo drew directly, without antialiasing, in black.
std::vector<gdColour> drawn_by_cairo(int width, int height,
                                     const std::function<void(cairo_t*)>& draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // Without antialiasing each pixel is wholly black or wholly white, which lets two pictures be
    // compared for equality.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    draw(cr);
    // Cairo may hold back drawing, so its surface has to be flushed before the bytes are read.
    cairo_surface_flush(surface);
    std::vector<gdColour> pixels;
    for (int y = 0; y < height; ++y) {
        // Rows are found by the stride, which may be larger than the width times four. A
        // CAIRO_FORMAT_RGB24 pixel is a 32-bit word with red in bits 16 to 23, and its top byte is
        // unused, hence the masks.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
        for (int x = 0; x < width; ++x)
            pixels.push_back(gd_rgb(row[x] >> 16 & 0xFF, row[x] >> 8 & 0xFF, row[x] & 0xFF));
    }
    // The pixel data belongs to the cairo surface, so it is released only after the colours are
    // copied out.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return pixels;
}

// Goes row by row like drawn_by_cairo, so that equal vectors mean equal pictures.
std::vector<gdColour> drawn_by(const gdDeviceContext& dc) {
    std::vector<gdColour> pixels;
    for (int y = 0; y < dc.height(); ++y)
        for (int x = 0; x < dc.width(); ++x)
            pixels.push_back(dc.pixel(x, y));
    return pixels;
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1, double width = 1) {
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

TEST(DeviceContext, ShapesBeyondCairosRangeDrawWhatFallsOnTheSurface) {
    constexpr int far = 20'000'000;
    const struct {
        const char* name;
        std::function<void(gdDeviceContext&)> draw;
        std::function<void(cairo_t*)> reference;
    } cases[] = {
        {"a long line",
         [](gdDeviceContext& dc) {
             const gdPoint points[] = {{-far, 50}, {far, 50}};
             dc.polyline(points);
         },
         [](cairo_t* cr) { line(cr, -100, 50.5, 300, 50.5); }},
        {"a long slanted line",
         [](gdDeviceContext& dc) {
             // The line climbs 1 in 4 through (0, 60). The reference keeps the slope, 200 over
             // 800, and its midpoint is (0.5, 60.5), the centre of that same pixel, but its ends
             // lie just a few hundred pixels off.
             const gdPoint points[] = {{-far, 60 - far / 4}, {far, 60 + far / 4}};
             dc.polyline(points);
         },
         [](cairo_t* cr) { line(cr, -399.5, -39.5, 400.5, 160.5); }},
        {"a polyline that leaves and comes back",
         [](gdDeviceContext& dc) {
             const gdPoint points[] = {{10, 20}, {10, far}, {150, far}, {150, 20}};
             dc.polyline(points);
         },
         [](cairo_t* cr) {
             // Only the two upright legs cross the surface. The first starts at the top of row 20,
             // the second stops at 21, just below that row: the polyline draws its first pixel but
             // not its last.
             line(cr, 10.5, 20, 10.5, 400);
             line(cr, 150.5, 400, 150.5, 21);
         }},
        {"a wide pen",
         [](gdDeviceContext& dc) {
             dc.select_pen(*gdPen::create(far, black));
             const gdPoint points[] = {{0, 75}, {200, 75}};
             dc.polyline(points);
         },
         [](cairo_t* cr) { cairo_paint(cr); }},
        {"a large rectangle",
         [](gdDeviceContext& dc) {
             dc.fill_rect({-far, -far, far, 40}, black);
         },
         [](cairo_t* cr) {
             cairo_rectangle(cr, -100, -100, 400, 140);
             cairo_fill(cr);
         }},
        {"a large circle",
         [](gdDeviceContext& dc) {
             dc.graphics_mode(gdGRAPHICS_ADVANCED);
             // The circle touches row 75 at x = 100 and has a radius of ten million. At 100 pixels
             // to either side it has dropped by 100 * 100 / 20,000,000 = 0.0005 pixels, so on the
             // surface it is a straight line.
             dc.arc({100 - far / 2, 75, 100 + far / 2, 75 + far}, {0, 0}, {0, 0});
         },
         [](cairo_t* cr) { line(cr, -100, 75.5, 300, 75.5); }},
    };
    for (const auto& [name, draw, reference] : cases) {
        auto dc = surface(200, 150);
        dc->select_pen(*gdPen::create(1, black));
        draw(*dc);
        const std::vector<gdColour> expected = drawn_by_cairo(200, 150, reference);
        // Without this, a reference that drew nothing would agree with a device context that drew
        // nothing.
        EXPECT_EQ(std::ranges::count(expected, black) > 0, true) << name;
        EXPECT_TRUE(drawn_by(*dc) == expected) << name;
    }
}

TEST(DeviceContext, ArcsBeyondCairosRangeRunWhereTheEllipseCrossesTheSurface) {
    // Circles of ten million pixels whose centres lie off the surface in four directions,
    // crossing it on a slant.
    constexpr int radius = 10'000'000, offset = 7'071'068;
    // The offset is the radius divided by the square root of 2, so each circle passes within a
    // pixel of (100, 75), the middle of the surface, at 45 degrees.
    for (const gdPoint centre : {gdPoint{100 - offset, 75 + offset},
                                 {100 + offset, 75 + offset},
                                 {100 - offset, 75 - offset},
                                 {100 + offset, 75 - offset}}) {
        auto dc = surface(200, 150);
        dc->graphics_mode(gdGRAPHICS_ADVANCED);
        dc->select_pen(*gdPen::create(1, black));
        dc->arc({centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius},
                {0, 0}, {0, 0});
        const std::vector<gdPoint> set = pixels_of(*dc, black);
        // The chord from side to side is a slanted line of about 150 pixels across.
        EXPECT_GE(set.size(), 140u) << centre.x << ',' << centre.y;
        for (const gdPoint& p : set) {
            const double off = std::hypot(p.x - double(centre.x), p.y - double(centre.y)) - radius;
            EXPECT_LE(std::abs(off), 1.0) << p.x << ',' << p.y;
        }
    }
}

TEST(DeviceContext, ShapesCairoCannotDrawAreSkippedAndWhatFollowsIsDrawn) {
    // At these resolutions the metric and imperial units are so small that the radii of an arc
    // multiply to nothing, or so large that most points lie beyond the doubles.
    for (const double resolution : {1e-168, 1e308}) {
        // The loop counts through the mode numbers from the first metric mode to the last imperial
        // one, so it relies on their order.
        for (int mode = gdMAP_LOMETRIC; mode <= gdMAP_TWIPS; ++mode) {
            auto dc = gdDeviceContext::create(200, 150, gdRASTER_DISPLAY, resolution);
            ASSERT_NE(dc, nullptr);
            dc->map_mode(mode);
            dc->graphics_mode(gdGRAPHICS_ADVANCED);
            dc->select_pen(*gdPen::create(1, black));
            dc->arc({0, 0, 100'000, 100'000}, {0, 0}, {0, 0});
            const gdPoint points[] = {{1'000, 2'000}, {30'000, 40'000}};
            dc->polyline(points);
            dc->fill_rect({1'000, 1'000, 90'000, 80'000}, black);
            if (resolution > 1) {
                dc->text_out(1'000, 2'000, u"A");
                // Mapped beyond the ints, points stop at their ends.
                gdPoint far_away{1'000, 2'000};
                dc->to_device({&far_away, 1});
                // Logical y counts upwards in these modes, so a large positive y ends at the
                // smallest int, while x ends at the largest.
                EXPECT_EQ(far_away, (gdPoint{INT_MAX, INT_MIN})) << mode;
            }
            // In gdMAP_TEXT a unit is a pixel whatever the resolution, so this line must match an
            // ordinary one. A cairo context that has met an error ignores all further drawing, so
            // the line would be missing if one of the shapes above had put it in that state.
            dc->map_mode(gdMAP_TEXT);
            dc->move_to(10, 50);
            dc->line_to(190, 50);
            const std::vector<gdColour> expected =
                drawn_by_cairo(200, 150, [](cairo_t* cr) { line(cr, 10, 50.5, 190, 50.5); });
            EXPECT_TRUE(drawn_by(*dc) == expected) << resolution << ' ' << mode;
        }
    }
}

} // namespace
