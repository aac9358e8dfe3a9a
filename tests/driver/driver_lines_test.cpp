/*
 * Follows lines from world coordinates to device segments and on to pixels, checking each stage.
 * RecordingDriver sits at the end of that path: it logs pixels, pages and polyline starts, and
 * with keep_segments set it stores the device segments instead of rasterising them. The
 * SoftwareLines tests hand segments straight to line_dc and look at the pixels and the depth test.
 * LineRoutes and Polylines enter through the drawing calls with a camera set, and mostly compare
 * the segments that come out. The dash pattern belongs to a fount obtained from qvS, not to the
 * driver under test, so its phase has to be reset wherever a test counts on where a dash begins.
 */
#include "driver/probe_driver.h"
#include "support/open_library.h"
#include "support/printed.h"

#include <qvs/driver/image_driver.h>
#include <qvs/driver/line_fount.h>
#include <qvs/driver/test_driver.h>
#include <qvs/element/line.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/platform/curve/wbx_polyline.h>
#include <qvs/render/camera.h>
#include <qvs/shading/zbuffer.h>
#include <qvs/system/system.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using Pixel = std::pair<int, int>;

struct Segment {
    giPoint3 from, to;
};

/// A driver that keeps every pixel that reaches it, and, when asked, every device segment in place
/// of rasterising it.
class RecordingDriver : public qvDriver {
public:
    explicit RecordingDriver(qvWindow* window) : qvDriver(window, qvGDI_DRIVER) { constructed(); }

    using qvDriver::line_npc;
    using qvDriver::want_npc_line_clip;

    // Repeated writes to one position are kept, in order, which lets a test count how often a
    // pixel passed. Nothing is forwarded to the base class.
    void write_pixels_row(int x, int y, const qvLong* pixels, int n) override {
        for (int i = 0; i < n; ++i)
            pixels_written.emplace_back(Pixel{x + i, y}, pixels[i]);
    }
    // The page is logged before the base class breaks it into segments, which then come back
    // through line_dc below.
    void polyline3_page(qvDataPageId page, const giPoint3* points, int n) override {
        pages.emplace_back(page, n);
        qvDriver::polyline3_page(page, points, n);
    }

    // Positions written more than once collapse into one here, so a test that counts writes has to
    // use pixels_written instead.
    std::set<Pixel> pixels() const {
        std::set<Pixel> set;
        for (const auto& [pixel, value] : pixels_written)
            set.insert(pixel);
        return set;
    }

    // Has to be set before drawing. While it is true, no pixels are produced for the segments that
    // arrive.
    bool keep_segments = false;
    std::vector<Segment> segments;
    std::vector<std::pair<Pixel, qvLong>> pixels_written;
    std::vector<std::pair<qvDataPageId, int>> pages;
    // Holds the count passed to each polyline_start. For a paged polyline that is the size of the
    // first page, not the total: five points in pages of two give a single entry of 2.
    std::vector<int> starts;

    // The end points are stored by value, so later changes through the references do not reach the
    // record.
    void line_dc(giPoint3& from, giPoint3& to) override {
        if (keep_segments)
            segments.push_back({from, to});
        else
            qvDriver::line_dc(from, to);
    }

protected:
    void polyline_start(int n) override { starts.push_back(n); }
};

class SoftwareLines : public OpenLibrary {
protected:
    // The window's limits are inclusive, so x and y run from 0 to 99. The pattern is reset because
    // a dash phase left over from an earlier test would otherwise shift the runs measured here.
    SoftwareLines() {
        driver.window_size({0, 0, 99, 99});
        qvS::software_line_fount()->reset_pattern();
    }

    /// Turns the z-buffer on as a frame does, so that its depth range is known.
    void with_depth() {
        driver.enable_zbuffer(1);
        driver.begin();
    }

    // Takes the points by value because line_dc wants modifiable references, to which the
    // temporaries in the tests could not bind.
    void draw(giPoint3 from, giPoint3 to) { driver.line_dc(from, to); }

    // Declared before the driver, which is constructed from it; members are initialised in the
    // order of their declaration.
    HeldWindow window;
    RecordingDriver driver{window};
};

/// Checks the pixels of the line between two pixels: one for each step along the major axis, both
/// ends included, each within half a pixel of the exact line.
void expect_line_pixels(const std::set<Pixel>& pixels, Pixel a, Pixel b) {
    const int dx = b.first - a.first, dy = b.second - a.second;
    // An exact diagonal is not steep, so for dx = dy the major axis is x.
    const bool steep = std::abs(dy) > std::abs(dx);
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    ASSERT_EQ(int(pixels.size()), steps + 1) << dx << " " << dy;
    EXPECT_TRUE(pixels.contains(a) && pixels.contains(b)) << dx << " " << dy;
    std::set<int> majors;
    for (const auto& [x, y] : pixels) {
        const double major = steep ? y - a.second : x - a.first;
        const double minor = steep ? x - a.first : y - a.second;
        // The only division by zero to avoid is the segment of a single pixel: steep implies dy is
        // not 0, and otherwise dx is 0 only when dy is 0 too.
        const double slope = steep ? double(dx) / dy : dy == 0 && dx == 0 ? 0 : double(dy) / dx;
        EXPECT_LE(std::abs(minor - major * slope), 0.5)
            << dx << " " << dy << " at " << x << " " << y;
        majors.insert(steep ? y : x);
    }
    // With the total already known to be steps + 1, this many distinct major positions leave no
    // room for two pixels on one step and a gap on another.
    EXPECT_EQ(int(majors.size()), steps + 1) << dx << " " << dy;
}

TEST_F(SoftwareLines, SetsOnePixelForEachStepInEveryOctant) {
    // The plain case has to come first, since with_depth() turns the buffer on and nothing here
    // turns it off again.
    for (const bool depth : {false, true}) {
        if (depth)
            with_depth();
        for (int dx = -13; dx <= 13; ++dx) {
            for (int dy = -13; dy <= 13; ++dy) {
                driver.pixels_written.clear();
                // The offsets are whole numbers and the ends stay positive, so truncation keeps
                // the offset exact: with dx = -13 the end at 37.5 becomes pixel 37, which is 50 -
                // 13. With both offsets 0, one pixel is still expected.
                draw({50.5, 50.2, 0.5}, {50.5 + dx, 50.2 + dy, 0.5});
                expect_line_pixels(driver.pixels(), {50, 50}, {50 + dx, 50 + dy});
            }
        }
        driver.pixels_written.clear();
        // Here dx is 88 and dy is 33, so x is the major axis, the slope is 0.375 and 89 pixels are
        // expected.
        draw({3, 7, 0.2}, {91, 40, 0.2});
        expect_line_pixels(driver.pixels(), {3, 7}, {91, 40});
    }
}

TEST_F(SoftwareLines, TruncatesTowardZeroAndWritesTheLineColour) {
    driver.line_colour(gsColour(1, 0.5, 0));
    driver.line_width(5);
    // The start at y = -0.5 becomes row 0, where rounding down would give row -1, and 2.99 becomes
    // row 2. The width of 5 set above leaves the line one pixel wide.
    draw({10.9, -0.5, 0}, {10.9, 2.99, 0});
    EXPECT_EQ(driver.pixels(), (std::set<Pixel>{{10, 0}, {10, 1}, {10, 2}}));
    // Red takes the lowest byte, green the next. The green of 0.5 is 127.5 of 255 and comes out as
    // 0x80, which is 128.
    for (const auto& [pixel, value] : driver.pixels_written)
        EXPECT_EQ(value, 0x000080FF);
}

/// The lengths of the runs of set and unset pixels along row y, from x = 0 on.
std::vector<int> runs_along_row(const std::set<Pixel>& pixels, int y, int length) {
    std::vector<int> runs;
    // The first entry always stands for set pixels, so even entries are dashes and odd ones gaps.
    // If the pixel at x = 0 is unset, the first entry is 0.
    bool drawn = true;
    int run = 0;
    for (int x = 0; x < length; ++x) {
        if (pixels.contains({x, y}) != drawn) {
            runs.push_back(run);
            drawn = !drawn;
            run = 0;
        }
        ++run;
    }
    // The run still open at the end is left out, because the row may cut it short. Pixels 0 to 4
    // set in a row of length 12 give just {5}.
    return runs;
}

TEST_F(SoftwareLines, DashesFollowTheirPatternsAtFivePixelsACharacter) {
    // Each list alternates dash and gap lengths in pixels, beginning with a dash. The longest
    // patterns repeat after 80 pixels, so the 400 pixels drawn below hold at least five repeats of
    // each.
    const std::map<qvLineStyleType, std::vector<int>> patterns = {
        {qvDOTTED_LINE, {5, 5}},           {qvDASH_DOT_LINE, {15, 5, 5, 5}},
        {qvSHORT_DASH_LINE, {20, 20}},     {qvLONG_DASH_LINE, {40, 40}},
        {qvCENTRE_LINE, {50, 10, 10, 10}},
    };
    for (const bool depth : {false, true}) {
        if (depth)
            with_depth();
        for (const auto& [style, pattern] : patterns) {
            driver.pixels_written.clear();
            driver.line_style(style);
            // The phase runs on from segment to segment, so without this the dashes of one style
            // would begin wherever the previous style's line stopped, and not at x = 0.
            qvS::software_line_fount()->reset_pattern();
            draw({0, 20, 0.5}, {400, 20, 0.5});
            const std::vector<int> runs = runs_along_row(driver.pixels(), 20, 400);
            // Demands two full repeats, so that the loop below cannot pass on an empty or nearly
            // solid row.
            ASSERT_GE(runs.size(), 2 * pattern.size()) << style;
            for (std::size_t i = 0; i + 1 < runs.size(); ++i)
                EXPECT_NEAR(runs[i], pattern[i % pattern.size()], 1) << style << " run " << i;
        }
    }
}

TEST_F(SoftwareLines, KeepsTheDashPhaseFromSegmentToSegment) {
    driver.line_style(qvDOTTED_LINE);
    // The join at x = 23 falls inside the dash from 20 to 25. Were the pattern to restart there,
    // that dash would stretch to about 28 instead of ending at 25.
    draw({0, 5, 0}, {23, 5, 0});
    draw({23, 5, 0}, {60, 5, 0});
    // One line of 60 pixels in the same rhythm: drawn from 0, 10, 20, ... for five pixels each.
    const std::vector<int> runs = runs_along_row(driver.pixels(), 5, 60);
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_NEAR(runs[i], 5, 1) << i;
    // Pixel 31 lies in the dash that begins at 30. With a restart at 23 it would fall into the gap
    // from 28 to 33.
    EXPECT_TRUE(driver.pixels().contains({21, 5}) && driver.pixels().contains({31, 5}));
}

TEST_F(SoftwareLines, DrawsNothingOfAStyledSegmentWithoutLength) {
    driver.line_style(qvDASH_DOT_LINE);
    // A solid line of no length still sets one pixel, as the octant test expects. A styled one is
    // expected to set none, with the z-buffer off and on alike.
    draw({5, 5, 0}, {5, 5 + 1e-6, 0});
    with_depth();
    draw({5, 5, 0}, {5, 5 + 1e-6, 0});
    EXPECT_TRUE(driver.pixels_written.empty());
}

TEST_F(SoftwareLines, PassesTheDepthTestOnlyWhereNearer) {
    with_depth();
    // The whole range of the software z-buffer: depth 0.5 is just below the middle of it.
    const qvLong half = qvLong(std::trunc(0.5 * 4294967295.0 - 2147483648.0));
    // For depth 0.5 the expression above is -0.5, truncated to 0, so columns 10, 11 and 12 hold
    // -1, 0 and 1. Only column 12 is farther than the line; equal depth in column 11 does not
    // pass.
    std::vector<qvLong> stored = {half - 1, half, half + 1};
    driver.write_zbuffer_row(10, 12, 30, stored.data());
    draw({10, 30, 0.5}, {12, 30, 0.5});
    EXPECT_EQ(driver.pixels(), (std::set<Pixel>{{12, 30}}));
    // The same pixel passes a second time, giving two writes in all. Had the first line stored its
    // depth, the second would meet an equal value and fail.
    draw({10, 30, 0.5}, {12, 30, 0.5});
    EXPECT_EQ(driver.pixels_written.size(), 2u);
    // Lines store no depth.
    qvLong after[3];
    driver.read_zbuffer_row(10, 12, 30, after);
    EXPECT_EQ(std::vector<qvLong>(after, after + 3), stored);
}

TEST_F(SoftwareLines, ClampsDepthsBeyondThePlanesPixelByPixel) {
    with_depth();
    // From -3 to 3 over 60 steps: the depth reaches 1, the clear value, at the 41st pixel.
    draw({0, 8, -3}, {60, 8, 3});
    const std::set<Pixel> pixels = driver.pixels();
    // Depth grows by 0.1 a pixel. Pixels 0 to 29 lie below 0 and are still drawn, 30 to 39 run
    // from 0 to 0.9, and from 40 on the clamped depth of 1 is no nearer than the clear value.
    EXPECT_EQ(pixels.size(), 40u);
    EXPECT_TRUE(pixels.contains({39, 8}));
    EXPECT_FALSE(pixels.contains({40, 8}));
}

TEST_F(SoftwareLines, TestsPixelsOutsideTheZbufferAgainstItsClearValue) {
    with_depth();
    draw({-20, -5, 0.25}, {-10, -5, 0.25});
    draw({150, 5, 1.0}, {160, 5, 1.0});
    // All 11 pixels come from the first line, at depth 0.25. The second lies at 1.0, equal to the
    // clear value, and so adds none.
    EXPECT_EQ(driver.pixels().size(), 11u);
    EXPECT_TRUE(driver.pixels().contains({-20, -5}));
}

TEST_F(SoftwareLines, CutsHugeSegmentsAndDropsNonFiniteOnes) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = std::numeric_limits<double>::max();
    const auto start = std::chrono::steady_clock::now();
    for (const bool depth : {false, true}) {
        if (depth)
            with_depth();
        for (const qvLineStyleType style : {qvSOLID_LINE, qvDOTTED_LINE}) {
            driver.line_style(style);
            driver.pixels_written.clear();
            // Both ends are finite, but their difference overflows to infinity, so a length or
            // slope computed before cutting would be useless.
            draw({-huge, 50, 0.5}, {huge, 50, 0.5});
            draw({-1e12, -1e12, 0.5}, {1e12, 1e12, 0.5});
            for (const std::set<Pixel> pixels = driver.pixels(); const auto& [x, y] : pixels) {
                // The cut may leave at most 32768 pixels beyond the window on each side; the extra
                // 1 allows for rounding.
                EXPECT_GE(std::min(x, y), -32768 - 1);
                EXPECT_LE(std::max(x, y), 99 + 32768 + 1);
            }
            // Only solid lines must set a given pixel, since in a dotted line it may fall into a
            // gap.
            EXPECT_TRUE(driver.pixels().contains({60, 50}) || style != qvSOLID_LINE);
            EXPECT_TRUE(driver.pixels().contains({70, 70}) || style != qvSOLID_LINE);

            driver.pixels_written.clear();
            // Infinity and NaN are tried in different coordinates and at either end. One such
            // value is enough for the whole segment to be dropped, even where the other end is
            // inside the window.
            draw({0, 0, 0}, {inf, 5, 0});
            draw({nan, 0, 0}, {5, 5, 0});
            draw({0, 0, nan}, {5, 5, 0});
            draw({0, 0, 0}, {5, -inf, huge});
            EXPECT_TRUE(driver.pixels_written.empty());
        }
    }
    // The bound is generous on purpose: it only has to catch a rasteriser that walks the uncut
    // length, which for the diagonal would be 2e12 steps.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

/// The camera of the route tests: a parallel view of x from -2 to 2 and y from -1 to 1 on 200 by
/// 100 pixels, so that DC = (100 (x / 2 + 1), 50 (y + 1), 1 - z) for the planes at 1 and 0.
class LineRoutes : public OpenLibrary {
protected:
    LineRoutes() {
        camera.window_size({0, 0, 200, 100});
        camera.view_window({-2, -1, 2, 1});
    }

    // World (-2, -1, 1) maps to (0, 0, 0) and (2, 1, 0) to (200, 100, 1). The z axis is reversed,
    // so a smaller device depth is nearer.
    static giPoint3 dc(const giPoint3& world) {
        return {100 * (world.x / 2 + 1), 50 * (world.y + 1), 1 - world.z};
    }

    /// Places the driver in a local frame translated by (1, 0, 0) and, within it, one scaled by a
    /// half about the origin.
    static void nest(qvDriver& driver) {
        // A point is scaled first and translated second: x = 4 becomes 2 and then 3, where the
        // other order would give 2.5. Both pushes are left on the stack, so this suits a driver
        // that the test does not use further under another frame.
        driver.push_modelling_stack();
        driver.set_modelling(giXform3(giXformTranslate, 1, 0, 0), qvXFORM_REPLACE);
        driver.push_modelling_stack();
        driver.set_modelling(giXform3(giXformScale, 0.5, 0.5, 0.5), qvXFORM_PRE_CONCATENATE);
    }

    HeldWindow window;
    qvCamera camera{0, 0};
};

void expect_near(const giPoint3& actual, const giPoint3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << actual << " " << expected;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << actual << " " << expected;
    EXPECT_NEAR(actual.z, expected.z, 1e-9) << actual << " " << expected;
}

TEST_F(LineRoutes, TracesDeviceEndPointsUnderNestedTransforms) {
    // On the NPC route the end at x = 3 is cut at the view's side, x = 2. That is the midpoint of
    // the world segment, hence y = (0.4 - 0.2) / 2 = 0.1 and z = (0.1 + 0.3) / 2 = 0.2.
    struct Case {
        bool npc_route;
        giPoint3 from, to;
    };
    // Model points (0, 0.8, 0.2) and (4, -0.4, 0.6) land in the world at (1, 0.4, 0.1) and
    // (3, -0.2, 0.3); the NPC route cuts the second at x = 2, a third of the way back.
    const Case cases[] = {
        {false, dc({1, 0.4, 0.1}), dc({3, -0.2, 0.3})},
        {true, dc({1, 0.4, 0.1}), dc({2, 0.1, 0.2})},
    };
    for (const Case& c : cases) {
        std::ostringstream trace;
        std::vector<Segment> seen;
        qvTestDriver with_stream(window, trace), without(window);
        // The two routes are told apart by how the driver was built: the one with a trace stream
        // passes the segment on uncut, the one without cuts it first.
        qvTestDriver& driver = c.npc_route ? without : with_stream;
        driver.camera(&camera);
        // A lambda without captures converts to a plain function pointer, so the vector travels
        // through the data pointer. It is declared before the drivers and therefore outlives them.
        driver.line_dc_function(
            [](giPoint3& from, giPoint3& to, void* data) {
                static_cast<std::vector<Segment>*>(data)->push_back({from, to});
            },
            &seen);
        nest(driver);
        const giPoint3 points[] = {{0, 0.8, 0.2}, {4, -0.4, 0.6}};
        driver.polyline(csPolyline3(2, points));
        ASSERT_EQ(seen.size(), 1u) << c.npc_route;
        expect_near(seen[0].from, c.from);
        expect_near(seen[0].to, c.to);
        if (!c.npc_route) {
            EXPECT_EQ(trace.str(), "In qvTestDriver::line_dc and line from " +
                                       printed(seen[0].from) + " to " + printed(seen[0].to) + "\n");
        }
    }
}

TEST_F(LineRoutes, ClipsInPerspectiveWhateverTheDriverAsks) {
    RecordingDriver driver(window);
    driver.keep_segments = true;
    camera.perspective(1);
    driver.camera(&camera);
    // No clipping has been asked for at this point, yet the end at x = 10 is expected at the right
    // side, 200.
    driver.line(giPoint3(0, 0, 0), giPoint3(10, 0, 0));
    ASSERT_EQ(driver.segments.size(), 1u);
    EXPECT_NEAR(driver.segments[0].from.x, 100, 1e-9);
    EXPECT_NEAR(driver.segments[0].to.x, 200, 1e-9);

    camera.perspective(0);
    driver.camera(&camera);
    // In the parallel view the cut follows from this request. Uncut, the end at x = -10 would land
    // at 100 * (-5 + 1) = -400.
    driver.want_npc_line_clip(1);
    driver.line(giPoint3(0, 0, 0), giPoint3(-10, 0, 0));
    ASSERT_EQ(driver.segments.size(), 2u);
    EXPECT_NEAR(driver.segments[1].to.x, 0, 1e-9);
}

TEST_F(LineRoutes, ProjectsHomogeneousPointsAndPointsAtInfinity) {
    RecordingDriver driver(window);
    driver.keep_segments = true;
    driver.camera(&camera);
    // The first point is divided by its w of 2 and so lies at (0.5, 0.25, 0.25) in the world.
    driver.line(giPoint4(1, 0.5, 0.5, 2), giPoint4(-1, -0.5, 0.5, 1));
    ASSERT_EQ(driver.segments.size(), 1u);
    expect_near(driver.segments[0].from, dc({0.5, 0.25, 0.25}));
    expect_near(driver.segments[0].to, dc({-1, -0.5, 0.5}));

    giPoint4 at_infinity(0.5, 0, -0.5, 0), finite(0, 0, -0.5, 1);
    driver.line_npc(at_infinity, finite);
    ASSERT_EQ(driver.segments.size(), 2u);
    // A w of 0 acts like a division by 1e-20: 0.5 * 100 * 1e20 gives 50e20, and the offset of 100
    // vanishes in rounding. Doubles of this size are thousands or more apart, so the tolerance of
    // 1e-9 amounts to exact equality.
    expect_near(driver.segments[1].from, {50e20, 0, 0.5e20});
    expect_near(driver.segments[1].to, {100, 50, 0.5});
}

class Polylines : public LineRoutes {
protected:
    Polylines() {
        driver.keep_segments = true;
        driver.camera(&camera);
    }

    /// Whether the segments join into one polyline through the points, in DC.
    void expect_chain(const std::vector<giPoint3>& points) {
        // Stops a surplus of segments from indexing past the points. Comparing both ends of each
        // segment with neighbouring points also proves that there is no break between segments.
        ASSERT_EQ(driver.segments.size() + 1, points.size());
        for (std::size_t i = 0; i < driver.segments.size(); ++i) {
            expect_near(driver.segments[i].from, dc(points[i]));
            expect_near(driver.segments[i].to, dc(points[i + 1]));
        }
    }

    // Even the 203 points of the largest case end at x = 0.52, with y within 0.5 of 0, so nothing
    // is clipped and each segment arrives whole.
    static std::vector<giPoint3> points(int n) {
        std::vector<giPoint3> points;
        for (int i = 0; i < n; ++i)
            points.emplace_back(-1.5 + i * 0.01, std::sin(i * 0.1) * 0.5, 0.5);
        return points;
    }

    RecordingDriver driver{window};
};

TEST_F(Polylines, JoinThePagesOfAPagedPolyline) {
    // Built with 1, the polyline keeps two points to a page, so five points come as 2, 2 and 1.
    // The last page has no segment of its own and is drawn only by joining its point to the page
    // before.
    qvPolyline3 polyline(1);
    const std::vector<giPoint3> five = points(5);
    for (int i = 0; i < 5; ++i)
        polyline.set_point(i, five[i]);
    driver.polyline3(polyline);
    EXPECT_EQ(driver.pages, (std::vector<std::pair<qvDataPageId, int>>{
                                {qvFIRST_PAGE, 2}, {qvMIDDLE_PAGE, 2}, {qvLAST_PAGE, 1}}));
    // One polyline over all the pages, so that a dash pattern runs on across them.
    EXPECT_EQ(driver.starts, (std::vector<int>{2}));
    expect_chain(five);
}

TEST_F(Polylines, HandFloatPolylinesOnSixtyFourPointsAtATime) {
    using Pages = std::vector<std::pair<qvDataPageId, int>>;
    // 200 points split into 64 + 64 + 64 + 8. The cases of 65 and 64 sit on either side of the
    // boundary: one point over makes a last page of its own, an exact fit is an only page. A
    // single point hands on no page at all.
    const std::pair<int, Pages> cases[] = {
        {200, {{qvFIRST_PAGE, 64}, {qvMIDDLE_PAGE, 64}, {qvMIDDLE_PAGE, 64}, {qvLAST_PAGE, 8}}},
        {65, {{qvFIRST_PAGE, 64}, {qvLAST_PAGE, 1}}},
        {64, {{qvONLY_PAGE, 64}}},
        {2, {{qvONLY_PAGE, 2}}},
        {1, {}},
    };
    for (const auto& [count, pages] : cases) {
        driver.pages.clear();
        driver.segments.clear();
        // Three extra points go in front, because the polyline below starts at index 3 of the
        // array. Drawing from index 0 would fail the comparison.
        const std::vector<giPoint3> all = points(count + 3);
        auto array = std::make_shared<giFloatArray3coPageArr>(4);
        for (const giPoint3& p : all)
            array->append({float(p.x), float(p.y), float(p.z)});
        driver.polyline3(qvFloatPolyline3(array, 3));
        EXPECT_EQ(driver.pages, pages) << count;
        if (count >= 2) {
            // The expected points take the same detour through float. A value such as -1.49
            // changes by far more than 1e-9 on the way, so the original doubles would not match.
            std::vector<giPoint3> widened;
            for (int i = 3; i < count + 3; ++i)
                widened.emplace_back(float(all[i].x), float(all[i].y), float(all[i].z));
            expect_chain(widened);
        } else {
            EXPECT_TRUE(driver.segments.empty());
        }
    }
}

TEST_F(Polylines, DrawKernelPolylinesThroughTheirPoints) {
    const std::vector<giPoint3> four = points(4);
    // A single point has no segment to draw and is expected to be ignored without harm to the
    // polyline that follows.
    driver.polyline3(wbxPolyline3(std::span(four).first(1)));
    EXPECT_TRUE(driver.segments.empty());
    driver.polyline3(wbxPolyline3(four));
    expect_chain(four);
}

TEST_F(LineRoutes, RasteriseIntoAnImageClippedToTheViewport) {
    qvImageDriver image(window);
    image.window_size({0, 0, 199, 99});
    image.camera(&camera);
    // The whole image is set to black first, since the loop below also checks the 100 pixels that
    // the line must leave alone.
    image.erase({0, 0, 199, 99}, gsColour(0, 0, 0), qvDO_NOT_ERASE_ZBUFFER);
    image.line_colour(gsColour(0, 1, 0));
    // From the middle of the window to far beyond its right side, along row 50.
    image.line(giPoint3(0, 0, 0.5), giPoint3(100, 0, 0.5));
    std::vector<qvLong> row(200);
    // The line starts at device x = 100 and would run to 100 * (50 + 1) = 5100. Only columns 100
    // to 199 exist, and all of them must be green.
    image.read_pixels_row(0, 50, row.data(), 200);
    for (int x = 0; x < 200; ++x)
        EXPECT_EQ(row[x], x >= 100 ? 0x0000FF00 : 0) << x;
}

TEST_F(Polylines, DrawSeparateSegmentsTwoPointsAtATime) {
    const std::vector<giPoint3> five = points(5);
    for (const int n : {0, 1})
        driver.draw_lines(csPolyline3(n, five.data()));
    driver.polyline(csPolyline3(1, five.data()));
    EXPECT_TRUE(driver.segments.empty());
    // Points pair up as 0 with 1 and 2 with 3; the fifth has no partner and is dropped. The second
    // segment starting at point 2, not 1, is what distinguishes this from a polyline.
    driver.draw_lines(csPolyline3(5, five.data()));
    ASSERT_EQ(driver.segments.size(), 2u);
    expect_near(driver.segments[0].from, dc(five[0]));
    expect_near(driver.segments[1].from, dc(five[2]));
    expect_near(driver.segments[1].to, dc(five[3]));

    const qvLine line(giPoint3(0.25, 0.5, 0.75), giPoint3(-1, 0, 0));
    driver.draw_line(line);
    ASSERT_EQ(driver.segments.size(), 3u);
    expect_near(driver.segments[2].from, dc({0.25, 0.5, 0.75}));
}

} // namespace
