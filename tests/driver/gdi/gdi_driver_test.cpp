/*
 * Draws through a GDI driver onto a device context and reads the pixels back, to hold the driver
 * to its pens, dash phase, clipping, erasing, fills and colours. The GDIDriver fixture paints the
 * surface white, and tests then send device segments or world geometry between the begin and end
 * of a frame and ask which pixels took ink. Driver coordinates count y up from the bottom, so row
 * y is read from the device context at height - 1 - y unless a test sets another height or
 * mapping. Fixtures derived from it change the window arguments or the device technology before
 * the driver is made.
 */
#include "driver/gdi/gdi_scene.h"

#include <qvs/driver/image_driver.h>
#include <qvs/platform/window/window.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

const gsColour black(0, 0, 0);
const gsColour white(1, 1, 1);

/// The lengths of the runs of inked and blank pixels along row y, from the first inked one to the
/// last, starting with an inked run.
template <class Scene>
std::vector<int> runs_along_row(Scene& scene, int y) {
    // With last at -1 and first at 0, a row without ink skips the counting loop and gives an empty
    // vector. A row inked at 10 to 17 and again at 26 gives {8, 8, 1}.
    std::vector<int> runs;
    bool inked = true;
    int first = 0, last = -1;
    for (int x = 0; x < 200; ++x)
        if (scene.pixel_inked(x, y)) {
            if (last < 0)
                first = x;
            last = x;
        }
    for (int x = first; x <= last; ++x) {
        // The first pixel opens a run without flipping the state, since the scan begins on an
        // inked pixel. After that a new run opens wherever a pixel differs from the current state,
        // so even entries count ink and odd ones count blanks.
        if (runs.empty() || scene.pixel_inked(x, y) != inked) {
            if (!runs.empty())
                inked = !inked;
            runs.push_back(0);
        }
        ++runs.back();
    }
    return runs;
}

// GoogleTest makes a new fixture for each test, so pen, clip and surface state do not carry over
// from one test to the next.
class GDIDriver : public GDIScene {
public:
    explicit GDIDriver(const jxWinArgs& arguments = {}, gdTechnology technology = gdRASTER_DISPLAY)
        : GDIScene(arguments, technology) {
        driver->erase(giBox2(0, 0, width, height), white, qvDO_NOT_ERASE_ZBUFFER);
    }
    // Public, so that the free functions runs_along_row and off_short_dashes can read pixels from
    // outside the fixture.
    bool pixel_inked(int x, int y) { return inked(x, y); }

protected:
    // Hands device coordinates straight to line_dc, past the camera's transformation. Tests can
    // therefore name exact pixels, and can place end points far off the surface.
    void segment(double x0, double y0, double x1, double y1) {
        giPoint3 a(x0, y0, 0), b(x1, y1, 0);
        driver->line_dc(a, b);
    }
};

/// Four pixels a millimetre and patterns measured against 24.5 mm, so that a pattern unit is
/// 4 pixels.
jxWinArgs quarter_millimetre_pixels() {
    jxWinArgs arguments;
    arguments.pixel_size_mm(0.25);
    return arguments;
}

class GDIDriverAtFourPixelsPerMm : public GDIDriver {
public:
    GDIDriverAtFourPixelsPerMm() : GDIDriver(quarter_millimetre_pixels()) {}
};

/// How many pixels of row y, between x 12 and 188 and away from the ends of the dashes, are off
/// a pattern of short dashes, 8 on and 8 off, that starts at x0.
int off_short_dashes(GDIDriver& scene, double x0, int y) {
    // The pattern must start at or before x 12, as std::fmod would otherwise give negative
    // positions. Pixels are judged at their centres: with x0 at -40005, pixel 12 lies 40017.5
    // along the line, which is 1.5 into a period and so belongs to a dash.
    int off = 0, checked = 0;
    for (int x = 12; x < 188; ++x) {
        const double in_period = std::fmod(x + 0.5 - x0, 16);
        // Skips pixels whose centres lie within 1 of a dash's start or end, where rounding may
        // decide either way. For a whole x0 that leaves 12 of every 16 pixels, or 132 of the 176
        // scanned, which is why more than 100 must be checked.
        if (std::min({in_period, std::abs(in_period - 8), 16 - in_period}) < 1)
            continue;
        ++checked;
        off += scene.pixel_inked(x, y) != (in_period < 8);
    }
    EXPECT_GT(checked, 100);
    return off;
}

jxWinArgs inverted_about(int height) {
    jxWinArgs arguments;
    arguments.invert_height(height);
    return arguments;
}

/// A window of the window system that has no device context.
class OtherWindow : public jxWindow {
public:
    int begin() override { return 1; }
    void end() override {}
};

TEST_F(GDIDriver, IsMadeOnlyForWidgetWindowsOnDeviceContexts) {
    // The count is taken before the windows and drivers are made and compared once the drivers are
    // removed, so a pen or other object left behind by a driver, made or refused, shows as a
    // difference.
    const int live = gdObject::live();
    OtherWindow other;
    jxWindowW broken(0, 0);
    qvHandle<qvWidgetWindow> on_other(new qvWidgetWindow(&other));
    qvHandle<qvWidgetWindow> on_broken(new qvWidgetWindow(&broken));
    qvHandle<qvTestWindow> test_window(new qvTestWindow);
    const struct {
        qvWindow* window;
        int code;
        qvDriverType made;
    } cases[] = {
        {window.get(), 0, qvGDI_DRIVER},
        {on_other.get(), qvERR_WINDOW_DRIVER_MISMATCH, qvDRIVER},
        {on_broken.get(), qvERR_WINDOW_DRIVER_MISMATCH, qvDRIVER},
        {test_window.get(), qvERR_WINDOW_DRIVER_MISMATCH, qvDRIVER},
    };
    for (const auto& c : cases) {
        // Starts at a value that is none of the expected codes, so success too has to be written
        // by add_driver and cannot pass by being left alone.
        int err = -1;
        const int index = renderer->add_driver(c.window, qvGDI_DRIVER, &err);
        EXPECT_EQ(err, c.code);
        // A refused window still yields an index, but its driver is of the plain type qvDRIVER.
        // Callers learn of the failure from the error code or the type, not from the index.
        EXPECT_EQ(renderer->driver_type(index), c.made);
        renderer->remove_driver(index);
    }
    EXPECT_EQ(gdObject::live(), live);
}

TEST_F(GDIDriver, TakesItsResolutionFromTheWindow) {
    // In the default mapping the resolution is the inverse of the pixel size: 1 / 0.25 is 4 and 1
    // / 0.1 is 10. A size of 0 gives 4 as well. Under gdMAP_HIMETRIC a logical unit is 0.01 mm, so
    // the answer is 100 whatever the pixel size says.
    const struct {
        double pixel_size;
        int mapping_mode;
        double pixels_per_mm;
    } cases[] = {{0.25, 0, 4.0}, {0.1, 0, 10.0}, {0.0, 0, 4.0}, {0.25, gdMAP_HIMETRIC, 100.0}};
    for (const auto& c : cases) {
        jxWinArgs arguments;
        arguments.pixel_size_mm(c.pixel_size);
        arguments.gdi_mapping_mode(c.mapping_mode);
        jxWindowW surface(10, 10, arguments);
        qvHandle<qvWidgetWindow> on(new qvWidgetWindow(&surface));
        const qvHandle<qvGDIDriver> gdi(new qvGDIDriver(on.get(), nullptr));
        EXPECT_DOUBLE_EQ(gdi->pixels_per_mm(), c.pixels_per_mm) << c.pixel_size;
        EXPECT_EQ(surface.hdc()->map_mode(), c.mapping_mode ? c.mapping_mode : gdMAP_TEXT);
        EXPECT_EQ(surface.hdc()->graphics_mode(), gdGRAPHICS_ADVANCED);
        EXPECT_EQ((*gdi)(qvHAS_HARDWARE_CONIC_CURVE), 1);
        EXPECT_EQ((*gdi)(qvHAS_BITMAP_RENDERING), 1);
    }
}

TEST_F(GDIDriver, DrawsFromTheRenderersOriginOnTheSurface) {
    jxWinArgs arguments = inverted_about(100);
    arguments.set_renderer_origin(20, 5);
    jxWindowW surface(100, 100, arguments);
    qvHandle<qvWidgetWindow> on(new qvWidgetWindow(&surface));
    const qvHandle<OpenGDIDriver> gdi(new OpenGDIDriver(on.get(), nullptr));
    // No frame has begun yet, so the origin has to be in place once the driver is constructed.
    EXPECT_EQ(surface.hdc()->viewport_origin(), (gdPoint{20, 5}));
    gdi->line_colour(black);
    giPoint3 a(10, 10, 0), b(20, 10, 0);
    gdi->line_dc(a, b);
    // The line's y of 10 turns over to 100 - 10 - 1 = 89, and the origin then moves it 5 further
    // down and 20 to the right. The next check looks where the line would start without the origin
    // and expects blank paper.
    EXPECT_EQ(surface.hdc()->pixel(30, 100 - 10 - 1 + 5), gd_rgb(0, 0, 0));
    EXPECT_EQ(surface.hdc()->pixel(10, 100 - 10 - 1), gd_rgb(255, 255, 255));
}

TEST_F(GDIDriver, IsAVectorDeviceOnlyOnAPlotter) {
    for (const gdTechnology technology : {gdPLOTTER, gdRASTER_DISPLAY, gdRASTER_PRINTER}) {
        jxWindowW surface(10, 10, {}, technology);
        qvHandle<qvWidgetWindow> on(new qvWidgetWindow(&surface));
        const qvHandle<qvGDIDriver> gdi(new qvGDIDriver(on.get(), nullptr));
        EXPECT_EQ((*gdi)(qvIS_VECTOR_DEVICE), technology == gdPLOTTER);
    }
}

TEST_F(GDIDriverAtFourPixelsPerMm, BuildsItsDashesFromThePatternTable) {
    // A length of 24.5 mm makes a pattern unit 4 pixels, so a short dash is 2 units on and 2 off.
    // At 6.125 mm everything is a quarter as long: 80, 8, 2, 8 becomes 20, 2, 0.5, 2, and the 0.5
    // is raised to 1.
    const struct {
        double length_mm;
        qvLineStyleType style;
        std::vector<std::uint32_t> dashes;
    } cases[] = {
        {24.5, qvSOLID_LINE, {}},
        {24.5, qvDOTTED_LINE, {1, 4}},
        {24.5, qvDASH_DOT_LINE, {16, 8, 2, 8}},
        {24.5, qvSHORT_DASH_LINE, {8, 8}},
        {24.5, qvLONG_DASH_LINE, {32, 8}},
        {24.5, qvCENTRE_LINE, {80, 8, 2, 8}},
        // Half the length halves every pattern but the dots; the shortest entry is 1.
        {12.25, qvDOTTED_LINE, {1, 4}},
        {12.25, qvDASH_DOT_LINE, {8, 4, 1, 4}},
        {6.125, qvCENTRE_LINE, {20, 2, 1, 2}},
    };
    for (const auto& c : cases) {
        jxWinArgs arguments = quarter_millimetre_pixels();
        arguments.line_style_length_mm(c.length_mm);
        jxWindowW surface(10, 10, arguments);
        qvHandle<qvWidgetWindow> on(new qvWidgetWindow(&surface));
        const qvHandle<OpenGDIDriver> gdi(new OpenGDIDriver(on.get(), nullptr));
        gdi->line_style(c.style);
        // Nothing is drawn here, so the pen has to be built by hand before it can be looked at. A
        // solid line must have a pen too, with an empty dash list.
        gdi->set_pen();
        ASSERT_TRUE(gdi->current_pen());
        const auto dashes = gdi->current_pen()->dashes();
        EXPECT_EQ(std::vector<std::uint32_t>(dashes.begin(), dashes.end()), c.dashes)
            << c.length_mm << " mm, style " << c.style;
    }
}

TEST_F(GDIDriverAtFourPixelsPerMm, DrawsDashesAsLongAsThePenSays) {
    const struct {
        qvLineStyleType style;
        std::vector<int> period;
    } cases[] = {{qvSHORT_DASH_LINE, {8, 8}}, {qvDASH_DOT_LINE, {16, 8, 2, 8}}};
    for (const auto& c : cases) {
        driver->erase(giBox2(0, 0, width, height), white, qvDO_NOT_ERASE_ZBUFFER);
        frame([&] {
            driver->line_colour(black);
            driver->line_style(c.style);
            segment(10, 50, 190, 50);
        });
        const std::vector<int> runs = runs_along_row(*this, 50);
        // Asks for more than two whole periods, so that a line drawn solid or broken off early
        // cannot pass the loop below with a few matching runs. Short dashes over 180 pixels give
        // about 22 runs, against the 4 that two periods hold.
        ASSERT_GT(runs.size(), 2 * c.period.size()) << c.style;
        // The last dash may be cut short by the end of the line.
        for (std::size_t i = 0; i + 1 < runs.size(); ++i)
            EXPECT_EQ(runs[i], c.period[i % c.period.size()]) << c.style << " run " << i;
    }
}

TEST_F(GDIDriverAtFourPixelsPerMm, KeepsTheDashPhaseOfLinesThatStartFarOff) {
    // Short dashes of 8 on and 8 off from the line's start at x0, whatever the guard box and the
    // device context cut away before the surface; alone, or as a batch of segments. The far
    // starts are not whole periods from the cuts, so a pattern begun again at a cut shows.
    for (const double x0 : {10.0, -40005.0, -3e6 - 3, -5e7 - 11})
        for (const bool batched : {false, true}) {
            driver->erase(giBox2(0, 0, width, height), white, qvDO_NOT_ERASE_ZBUFFER);
            frame([&] {
                driver->line_colour(black);
                driver->line_style(qvSHORT_DASH_LINE);
                if (batched) {
                    driver->polyline_start(3);
                    // The join falls before x 12, where checking starts: at 11 for a start of 10,
                    // and at -19996.5 for -40005. All the pixels judged thus belong to the second
                    // segment, whose phase must be carried over from the first.
                    const double between = (x0 + 12) / 2;
                    segment(x0, 50, between, 50);
                    segment(between, 50, 190, 50);
                    driver->polyline_end();
                } else {
                    segment(x0, 50, 190, 50);
                }
            });
            EXPECT_EQ(off_short_dashes(*this, x0, 50), 0)
                << "from " << x0 << (batched ? ", batched" : "");
        }
}

TEST_F(GDIDriverAtFourPixelsPerMm, KeepsTheDashPhaseAcrossThePagesOfAFloatPolyline) {
    // Far more points than a page holds; the first segment is 9 long, so that a pattern begun
    // again at a page's first point would lie about half a period off.
    auto points = std::make_shared<giFloatArray3coPageArr>();
    points->append({-3, 50, 0});
    for (int x = 6; x <= 190; ++x)
        points->append({float(x), 50, 0});
    const qvFloatPolyline3 polyline(points);
    frame([&] {
        driver->line_colour(black);
        driver->line_style(qvSHORT_DASH_LINE);
        driver->polyline3(polyline);
    });
    // The points are in world units, so the start of the pattern and the row to read are taken
    // through the same camera that drew the line.
    const giPoint3 start = renderer->camera(0)->transform(giPoint3(-3, 50, 0), qvWORLD, qvDC);
    EXPECT_EQ(off_short_dashes(*this, start.x, int(start.y)), 0);
}

TEST_F(GDIDriverAtFourPixelsPerMm, KeepsTheDashPhaseOfLinesThatTheViewClips) {
    // Clipped by the pipeline at the view's edge, the pattern still runs from the line's start,
    // also across a segment that the view leaves out.
    driver->want_npc_line_clip(1);
    const qvCamera& camera = *renderer->camera(0);
    for (const bool detour : {false, true}) {
        driver->erase(giBox2(0, 0, width, height), white, qvDO_NOT_ERASE_ZBUFFER);
        const giPoint3 start(-3000.25, 50, 0), end(190, 50, 0);
        csPolyline3 line{start, end};
        // The detour stays outside the view and adds two legs of 950 before the last segment. With
        // device units equal to world units, 1000.25 + 950 + 950 = 2900.25 lies before that
        // segment. This is 181 periods and 4.25 over, so dropping the hidden legs would visibly
        // shift the dashes.
        if (detour)
            line = csPolyline3{start, {-2000, 50, 0}, {-2000, 1000, 0}, {-2000, 50, 0}, end};
        double before = 0; // along the line on the device, to where it crosses the view
        // Sums all segments but the last, measured on the device because dashes are counted in
        // pixels. For the straight line the loop does not run: before stays 0 and the last segment
        // starts at the line's own start.
        for (int i = 0; i + 2 < line.num_points(); ++i)
            before += camera.transform(line.point(i), qvWORLD, qvDC)
                          .distance(camera.transform(line.point(i + 1), qvWORLD, qvDC));
        const giPoint3 from = camera.transform(line.point(line.num_points() - 2), qvWORLD, qvDC);
        frame([&] {
            driver->line_colour(black);
            driver->line_style(qvSHORT_DASH_LINE);
            driver->polyline(line);
        });
        int off = 0, checked = 0;
        for (int x = 12; x < 188; ++x) {
            const double in_period = std::fmod(before + x + 0.5 - from.x, 16);
            if (std::min({in_period, std::abs(in_period - 8), 16 - in_period}) < 1)
                continue;
            ++checked;
            off += inked(x, int(from.y)) != (in_period < 8);
        }
        EXPECT_GT(checked, 100);
        EXPECT_EQ(off, 0) << (detour ? "by a detour" : "straight");
    }
}

TEST_F(GDIDriver, DrawsSolidLinesWithinAPixelOfTheImageDriver) {
    qvStructureStore store(qvCLIENT, nullptr);
    qvHandle<qvStructure> root(store.new_structure());
    root->add(qvLineColour(black));
    // Sixteen spokes 22.5 degrees apart, turned by 0.1 radian so that none is exactly horizontal,
    // vertical or diagonal. They cover both steep and flat slopes in all directions.
    for (int i = 0; i < 16; ++i) {
        const double angle = i * 2 * giPI / 16 + 0.1;
        root->add(qvPolyline(
            utCOPY,
            csPolyline3{{100, 75, 0}, {100 + 70 * std::cos(angle), 75 + 70 * std::sin(angle), 0}}));
    }
    root->add(qvPolyline(
        utCOPY,
        csPolyline3{{5.5, 5.5, 0}, {190.2, 8.7, 0}, {180, 140, 0}, {12, 130.4, 0}, {5.5, 5.5, 0}}));
    // Both renderers get the same structure, background and view box, so a difference in the
    // pixels comes from the drivers and not from the scene.
    const auto draw = [&](qvRenderer& r) {
        r.background_colour(white);
        r.camera(0)->view_bounding_box(giBox3(0, 0, -1, width, height, 1), qvBOUNDING_VIEW_BOX);
        r.erase(qvERASE_ZBUFFER);
        r.render_network(root.get());
    };
    draw(*renderer);

    qvHandle<qvTestWindow> memory(new qvTestWindow);
    qvHandle<qvRenderer> image(new qvRenderer(memory.get(), qvIMAGE_DRIVER));
    image->size(width, height);
    draw(*image);
    std::vector<std::vector<bool>> reference(height, std::vector<bool>(width));
    std::vector<qvLong> row(width);
    for (int y = 0; y < height; ++y) {
        // Reads the image by the same upward y that inked takes, so the two grids can be compared
        // index by index. The mask leaves the top byte out of the comparison with white.
        image->driver(-1)->read_pixels_row(0, y, row.data(), width);
        for (int x = 0; x < width; ++x)
            reference[y][x] = (row[x] & 0xFFFFFF) != 0xFFFFFF;
    }

    // Accepts ink in the pixel itself or one of its eight neighbours. At the border this asks for
    // coordinates outside the image, so both lookups below check their bounds first.
    const auto near = [](auto inked, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (inked(x + dx, y + dy))
                    return true;
        return false;
    };
    const auto in_reference = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && reference[y][x];
    };
    const auto in_gdi = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && inked(x, y);
    };
    // Strays are GDI pixels with no reference ink nearby, and missing ones are the reverse. Both
    // directions are needed, as an empty surface has no strays and a fully black one misses
    // nothing. The lower bound on drawn also rules out two blank images agreeing.
    int drawn = 0, strays = 0, missing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            drawn += in_gdi(x, y);
            strays += in_gdi(x, y) && !near(in_reference, x, y);
            missing += in_reference(x, y) && !near(in_gdi, x, y);
        }
    EXPECT_GT(drawn, 1500);
    EXPECT_EQ(strays, 0);
    EXPECT_EQ(missing, 0);
}

TEST_F(GDIDriver, RebuildsThePenOnlyForAChange) {
    driver->line_colour(gsColour(0.2, 0.4, 0.6));
    driver->set_pen();
    driver->line_colour(gsColour(0.2, 0.4, 0.6));
    driver->line_style(qvSOLID_LINE);
    driver->line_width(1.4);
    // Setting the same colour again, the solid style and a width of 1.4 all leave the existing pen
    // in use. A width of 0.7 does mark it, although the pen then built is again 1 wide.
    EXPECT_FALSE(driver->pen_dirty());

    driver->line_width(0.7);
    EXPECT_TRUE(driver->pen_dirty());
    driver->set_pen();
    EXPECT_EQ(driver->current_pen()->width(), 1);
    // Each colour component is scaled by 255: 0.2, 0.4 and 0.6 become 51, 102 and 153.
    EXPECT_EQ(driver->current_pen()->colour(), gd_rgb(51, 102, 153));

    // An index colour whose table entry changed keeps its index but not its pen.
    driver->line_colour(gsColour(3, 1.0, 0.0, 0.0));
    driver->set_pen();
    driver->line_colour(gsColour(3, 0.0, 1.0, 0.0));
    EXPECT_TRUE(driver->pen_dirty());
    driver->set_pen();
    EXPECT_EQ(driver->current_pen()->colour(), gd_rgb(0, 255, 0));
}

TEST_F(GDIDriver, DrawsWithItsOwnPenInEveryFrame) {
    // The end of a frame gives the device context back the pen it had before.
    frame([&] {
        driver->line_colour(gsColour(1, 0, 0));
        segment(10, 30, 190, 30);
    });
    // No colour is set in this frame, so the red line shows that the driver keeps its attributes
    // between frames and selects its pen again.
    frame([&] { segment(10, 60, 190, 60); });
    EXPECT_EQ(dc().pixel(100, height - 1 - 60), gd_rgb(255, 0, 0));
}

TEST_F(GDIDriver, DrawsTheSegmentsOfABatchAsJoinedRunsAndNeverBridgesAGap) {
    frame([&] {
        driver->line_colour(black);
        // Fewer points announced than come, as the pages of a long polyline bring them.
        driver->polyline_start(2);
        segment(10, 10, 60, 10);
        segment(60, 10, 60, 60);
        segment(60, 60, 10, 60);
        segment(10, 60, 10, 20);
        // Segments that join on are held back, so nothing reaches the surface yet. Code that reads
        // pixels must first end the polyline.
        EXPECT_EQ(inked_count(), 0);
        // Clipping cut the polyline here: it goes on further along.
        segment(120, 20, 180, 20);
        segment(180, 20, 180, 100);
        driver->polyline_end();
    });
    for (const auto& [x, y] :
         {std::pair{30, 10}, {60, 30}, {30, 60}, {10, 40}, {150, 20}, {180, 60}})
        EXPECT_TRUE(inked(x, y)) << x << ", " << y;
    // Row 20 is where a stroke from the end of the first run at (10, 20) to the start of the
    // second at (120, 20) would pass. The scan keeps 2 pixels clear of the upright at x 60 and of
    // the new run.
    for (int x = 62; x < 118; ++x)
        for (int y = 19; y <= 21; ++y)
            EXPECT_FALSE(inked(x, y)) << x << ", " << y;
}

TEST_F(GDIDriver, DrawsWhatIsNearOfSegmentsFromFarAwayAndNothingOfBrokenOnes) {
    frame([&] {
        driver->line_colour(black);
        segment(-1e12, 40, 1e12, 40);
        segment(NAN, 80, 100, 80);
        segment(100, 100, 100, INFINITY);
    });
    // Samples both sides and the middle, since a line shortened wrongly on its way from 1e12 could
    // still cross part of the surface. The two checks after this look on the row and the column
    // that the broken segments would have followed.
    for (const int x : {0, 100, 198})
        EXPECT_TRUE(inked(x, 40)) << x;
    EXPECT_FALSE(inked(50, 80));
    EXPECT_FALSE(inked(100, 120));
}

TEST_F(GDIDriver, FillsOutlinesWithHolesToTheirArea) {
    // A 100 by 80 square with a 40 by 30 square hole.
    const csPolyline3 ring{{20, 20, 0}, {120, 20, 0}, {120, 100, 0}, {20, 100, 0},
                           {50, 40, 0}, {90, 40, 0},  {90, 70, 0},   {50, 70, 0}};
    // A part is given by the index of its last point: 3 ends the outer ring at points 0 to 3, and
    // 7 ends the hole at points 4 to 7. An end of 40 is cut to the last point there is, which
    // gives the hole again, and 90 then finds nothing left.
    const struct {
        intcoDynArr parts;
        int area;
    } cases[] = {
        {{{3, 7}}, 100 * 80 - 40 * 30},
        {{{3}}, 100 * 80},
        // Parts past the points that came: only what there is is filled.
        {{{3, 40, 90}}, 100 * 80 - 40 * 30},
    };
    for (const auto& c : cases) {
        driver->erase(giBox2(0, 0, width, height), white, qvDO_NOT_ERASE_ZBUFFER);
        frame([&] {
            driver->line_colour(black);
            driver->filled_polyline(ring, c.parts);
        });
        EXPECT_NEAR(inked_count(), c.area, 0.02 * c.area);
        // The point lies in the middle of the hole. Both rings run the same way round, so a fill
        // by nonzero winding would ink it; the hole stays blank only under an alternating fill.
        EXPECT_EQ(inked(70, 55), c.parts.size() == 1);
    }
    // The driver's polylines draw lines again afterwards.
    driver->erase(giBox2(0, 0, width, height), white, qvDO_NOT_ERASE_ZBUFFER);
    frame([&] {
        driver->line_colour(black);
        driver->polyline(ring);
    });
    // This point is inside the square but on none of its lines, so ink here would mean that the
    // polyline was still being filled.
    EXPECT_FALSE(inked(30, 50));
    // World units reach the device within a pixel of themselves.
    EXPECT_TRUE(inked(70, 19) || inked(70, 20) || inked(70, 21));
}

TEST_F(GDIDriver, ErasesOutsideAFrameAndLeavesTheDeviceContextAsItWas) {
    // Saving returns the depth of the saved states and restoring undoes it at once, so the number
    // records the depth beforehand. If erase left a state behind, the same call afterwards would
    // return a larger one.
    const int saved = dc().save();
    dc().restore();
    // The box includes its far edges: x from 10 to 50 is 41 columns and y from 10 to 40 is 31
    // rows. The second loop below tests one pixel beyond each side.
    driver->erase(giBox2(10, 10, 50, 40), gsColour(0, 0, 1), qvERASE_ZBUFFER);
    // The pixels of the box's corners are erased, as the image driver erases them, and no others.
    for (const auto& [x, y] : {std::pair{10, 10}, {50, 10}, {50, 40}, {10, 40}, {30, 25}})
        EXPECT_EQ(dc().pixel(x, height - 1 - y), gd_rgb(0, 0, 255)) << x << ", " << y;
    for (const auto& [x, y] : {std::pair{9, 25}, {51, 25}, {30, 9}, {30, 41}})
        EXPECT_EQ(dc().pixel(x, height - 1 - y), gd_rgb(255, 255, 255)) << x << ", " << y;
    EXPECT_EQ(dc().save(), saved);
    dc().restore();
    EXPECT_FALSE(driver->begun());
}

TEST_F(GDIDriver, TurnsDeviceYOverTheRenderersHeight) {
    driver->begin();
    EXPECT_EQ(driver->invert_height(), height);
    driver->line_colour(black);
    segment(10, 0, 20, 0);
    driver->end();
    EXPECT_EQ(dc().pixel(10, height - 1), gd_rgb(0, 0, 0));
}

class GDIDriverInvertedAbout100 : public GDIDriver {
public:
    GDIDriverInvertedAbout100() : GDIDriver(inverted_about(100)) {}
};

TEST_F(GDIDriverInvertedAbout100, TurnsDeviceYOverTheWindowsHeight) {
    driver->begin();
    // The window's own inversion height takes precedence over the renderer's, so y 0 lands on row
    // 100 - 0 - 1 = 99.
    EXPECT_EQ(driver->invert_height(), 100);
    driver->line_colour(black);
    segment(10, 0, 20, 0);
    driver->end();
    EXPECT_EQ(dc().pixel(10, 99), gd_rgb(0, 0, 0));
}

TEST_F(GDIDriver, TurnsNoYOverUnderAMappingThatCountsUp) {
    // A logical unit of 0.1 mm is a pixel, and logical y runs up from the foot of the surface.
    jxWinArgs arguments;
    arguments.gdi_mapping_mode(gdMAP_LOMETRIC);
    arguments.pixel_size_mm(0.1);
    // Puts logical y 0 on the surface's bottom row, 99. The mapping itself counts upwards, so y 10
    // comes out on row 89, and turning it over in the driver as well would mirror the drawing. An
    // invert height of 0 stands for no turning.
    arguments.set_renderer_origin(0, 99);
    jxWindowW surface(100, 100, arguments);
    qvHandle<qvWidgetWindow> on(new qvWidgetWindow(&surface));
    qvHandle<qvRenderer> drawing(new qvRenderer(on.get(), qvDRIVER));
    drawing->size(100, 100);
    auto* gdi = new OpenGDIDriver(on.get(), nullptr);
    ASSERT_EQ(drawing->select_driver(drawing->add_driver(gdi, nullptr)), 1);
    gdi->begin();
    EXPECT_EQ(gdi->invert_height(), 0);
    gdi->line_colour(black);
    giPoint3 a(10, 10, 0), b(20, 10, 0);
    gdi->line_dc(a, b);
    gdi->end();
    EXPECT_EQ(surface.hdc()->pixel(10, 99 - 10), gd_rgb(0, 0, 0));
}

TEST_F(GDIDriver, WritesPixelRowsAsTheyArePacked) {
    // Red sits in the lowest byte, then green, then blue, and the top byte is ignored: 0x7F102030
    // is red 0x30, green 0x20 and blue 0x10. The second call passes a count of 0 and must leave
    // row 8 blank.
    const qvLong pixels[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x7F102030};
    frame([&] {
        driver->write_pixels_row(5, 7, pixels, 4);
        driver->write_pixels_row(5, 8, pixels, 0);
    });
    const int y = height - 1 - 7;
    EXPECT_EQ(dc().pixel(5, y), gd_rgb(0, 0, 255));
    EXPECT_EQ(dc().pixel(6, y), gd_rgb(0, 255, 0));
    EXPECT_EQ(dc().pixel(7, y), gd_rgb(255, 0, 0));
    EXPECT_EQ(dc().pixel(8, y), gd_rgb(0x30, 0x20, 0x10));
    EXPECT_EQ(dc().pixel(5, y - 1), gd_rgb(255, 255, 255));
}

TEST_F(GDIDriver, ClipsToTheViewportInEveryFrame) {
    // The viewport is the lower left quarter of the window, so a single line across it must show
    // at x 50 and be cut before 150.
    renderer->camera(0)->view_port(giBox2(0, 0, 0.5, 0.5));
    frame([&] {
        driver->line_colour(black);
        segment(10, 30, 190, 30);
    });
    EXPECT_TRUE(inked(50, 30));
    EXPECT_FALSE(inked(150, 30));
    // Without a camera the next frame draws everywhere.
    driver->begin();
    segment(10, 40, 190, 40);
    driver->end();
    EXPECT_TRUE(inked(150, 40));
}

TEST_F(GDIDriver, ErasesAndDrawsIntoTheLastRowAndColumnOfTheRenderersWindow) {
    // Ink everywhere; the renderer's erase must take all of it, and the camera's clip must let a
    // line along device row 0 and one along the last column through.
    driver->erase(giBox2(0, 0, width, height), black, qvDO_NOT_ERASE_ZBUFFER);
    renderer->background_colour(white);
    renderer->erase(qvERASE_ZBUFFER);
    EXPECT_EQ(inked_count(), 0);
    // Shaded triangles reach the device as pixel rows, which the clip lets through there too.
    const qvLong pixels[] = {0, 0, 0};
    frame([&] {
        driver->line_colour(black);
        segment(10, 0, 20, 0);
        segment(width - 1, 10, width - 1, 20);
        driver->write_pixels_row(width - 3, 0, pixels, 3);
    });
    // Stops short of 20, because GDI's line calls leave out a line's last point.
    for (int i = 10; i < 20; ++i) {
        EXPECT_TRUE(inked(i, 0)) << i;
        EXPECT_TRUE(inked(width - 1, i)) << i;
    }
    for (int x = width - 3; x < width; ++x)
        EXPECT_TRUE(inked(x, 0)) << x;
}

TEST_F(GDIDriver, DrawsAViewBorderWithItsOwnAttributes) {
    // Called outside a frame and with no line colour set beforehand: the border opens and closes
    // its own frame and takes its colour from the argument. The checks look at the bottom side,
    // the right side and the blank inside.
    driver->draw_view_border(giBox2(20, 20, 80, 60), gsColour(1, 0, 0), qvSOLID_LINE);
    EXPECT_EQ(dc().pixel(50, height - 1 - 20), gd_rgb(255, 0, 0));
    EXPECT_EQ(dc().pixel(80, height - 1 - 40), gd_rgb(255, 0, 0));
    EXPECT_EQ(dc().pixel(50, height - 1 - 40), gd_rgb(255, 255, 255));
    EXPECT_FALSE(driver->begun());
}

jxWinArgs black_foreground() {
    jxWinArgs arguments;
    arguments.black_foreground(1);
    return arguments;
}

jxWinArgs white_background() {
    jxWinArgs arguments;
    arguments.white_background(1);
    return arguments;
}

class GDIDriverOnAWhitePrinter : public GDIDriver {
public:
    GDIDriverOnAWhitePrinter() : GDIDriver(white_background(), gdRASTER_PRINTER) {}
};

class GDIDriverInBlack : public GDIDriver {
public:
    GDIDriverInBlack() : GDIDriver(black_foreground()) {}
};

TEST_F(GDIDriverOnAWhitePrinter, ErasesNothingAndDrawsWhiteInBlack) {
    // On this printer the blue erase must leave the paper as it is. White lines come out black,
    // since they would not show on white paper.
    driver->erase(giBox2(0, 0, width, height), gsColour(0, 0, 1), qvDO_NOT_ERASE_ZBUFFER);
    EXPECT_EQ(dc().pixel(5, 5), gd_rgb(255, 255, 255));
    frame([&] {
        driver->line_colour(white);
        segment(10, 30, 190, 30);
    });
    EXPECT_EQ(dc().pixel(50, height - 1 - 30), gd_rgb(0, 0, 0));
}

TEST_F(GDIDriverInBlack, DrawsEveryLineAndTextBlackAndErasesWhite) {
    // The requested blue is replaced by white here, unlike on the printer above, where erasing
    // does nothing at all.
    driver->erase(giBox2(0, 0, width, height), gsColour(0, 0, 1), qvDO_NOT_ERASE_ZBUFFER);
    EXPECT_EQ(dc().pixel(5, 5), gd_rgb(255, 255, 255));
    frame([&] {
        driver->line_colour(gsColour(0.2, 0.9, 0.3));
        segment(10, 30, 190, 30);
    });
    EXPECT_EQ(dc().pixel(50, height - 1 - 30), gd_rgb(0, 0, 0));
    // Set after the frame has ended and read back at once, so the black text colour has to reach
    // the device context without waiting for the next frame.
    driver->text_colour(gsColour(0.2, 0.9, 0.3));
    EXPECT_EQ(dc().text_colour(), gd_rgb(0, 0, 0));
}

} // namespace
