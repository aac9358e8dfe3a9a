/*
 * Draws lines through the OpenGL driver and compares the lit pixels with sets worked out by hand,
 * with one another across the ways of passing a path, and with the image driver's picture. A test
 * opens a frame, sets colour or style, draws, and reads the pixels back while the frame is still
 * open. Other tests watch state instead of pictures: they change GL and the driver's own record of
 * colour or lighting separately, then check what the driver sends, what it leaves out and what it
 * hands back.
 */
#include "driver/opengl/gl_scene.h"
#include "driver/probe_driver.h"

#include <qvs/driver/image_driver.h>
#include <qvs/element/line.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/curve/wbx_polyline.h>

#include <cmath>
#include <memory>

namespace {

class GLLines : public GLScene {};

/// Every pixel of `a` lies within one pixel, across or diagonally, of a pixel of `b`.
bool each_near(const std::set<Pixel>& a, const std::set<Pixel>& b) {
    // An empty `a` passes, and pixels of `b` far from `a` go unnoticed. Two pictures agree only if
    // the call holds both ways round and the sets are known not to be empty.
    for (const auto& [x, y] : a) {
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
            for (int dx = -1; dx <= 1 && !near; ++dx)
                near = b.count({x + dx, y + dy}) > 0;
        if (!near)
            return false;
    }
    return true;
}

TEST_F(GLLines, EndsUnderNestedTransformsLandOnHandComputedPixels) {
    // Modelling T(4, 2) R(90) S(2): a point (px, py) goes to world (4 - 2 py, 2 + 2 px), which
    // is GL window (36 - 2 py, 26 + 2 px).
    begin();
    driver.line_colour(gsColour(1, 1, 1));
    driver.push_modelling_stack();
    // Replacing starts the chain at T; the two pre-concatenations below multiply on the right,
    // giving T R S. A point is therefore scaled first, then turned, then moved: (-2.25, -6.75)
    // becomes (-4.5, -13.5), (13.5, -4.5) and (17.5, -2.5), which is window (49.5, 21.5).
    driver.set_modelling({giXformTranslate, 4, 2, 0}, qvXFORM_REPLACE);
    driver.push_modelling_stack();
    driver.set_modelling({giXformRotate, giAngle(giAngleDegrees, 90), giAxisZ},
                         qvXFORM_PRE_CONCATENATE);
    driver.push_modelling_stack();
    driver.set_modelling({giXformScale, 2, 2, 1}, qvXFORM_PRE_CONCATENATE);
    // To window (49.5, 21.5), (27.5, 21.5) and (27.5, 35.5): the centres of pixels (49, 21),
    // (27, 21) and (27, 35).
    driver.polyline(csPolyline3{{-2.25, -6.75, 0}, {-2.25, 4.25, 0}, {4.75, 4.25, 0}});
    // GL leaves out the last pixel of each segment.
    std::set<Pixel> expected;
    // The corner pixel (27, 21) is left out by the first segment and lit as the start of the
    // second, while (27, 35) stays dark. That makes 22 + 14 = 36 pixels.
    for (int x = 49; x > 27; --x)
        expected.emplace(x, 21);
    for (int y = 21; y < 35; ++y)
        expected.emplace(27, y);
    EXPECT_EQ(lit(), expected);
    for (int i = 0; i < 3; ++i)
        driver.pop_modelling_stack();
    driver.end();
}

TEST_F(GLLines, EveryKindOfPolylineDrawsTheSamePath) {
    const std::vector<giPoint3> path = {centre(3, 4),   centre(40, 9),  centre(60, 30),
                                        centre(20, 44), centre(5, 20),  centre(33, 22),
                                        centre(34, 40), centre(50, 41), centre(62, 2)};
    // Runs one way of drawing in a frame of its own and returns its pixels, copied out before the
    // frame ends.
    const auto draw = [&](auto&& how) {
        begin();
        driver.line_colour(gsColour(1, 1, 0));
        how();
        const std::set<Pixel> pixels = lit();
        driver.end();
        return pixels;
    };
    const std::set<Pixel> reference = draw([&] { driver.polyline(csPolyline3(path)); });
    // Guards the comparisons below: if nothing were drawn at all, empty sets would agree with one
    // another.
    EXPECT_GT(reference.size(), 150u);

    // Single-precision points on pages of four, from a start index after two that are not drawn.
    auto floats = std::make_shared<giFloatArray3coPageArr>(2);
    floats->append({100, 100, 0});
    floats->append({-100, 100, 0});
    for (const giPoint3& p : path)
        floats->append({float(p.x), float(p.y), float(p.z)});
    // Eleven points fill pages of 4, 4 and 3. Starting at index 2 takes two points from the first
    // page, so the path begins in mid-page and crosses two page borders.
    EXPECT_EQ(draw([&] { driver.polyline3(qvFloatPolyline3(floats, 2)); }), reference);
    EXPECT_EQ(draw([&] { driver.polyline3(wbxPolyline3(path)); }), reference);
    EXPECT_EQ(draw([&] {
                  // Pages of 4, 3 and 2 points make up the nine. The segments from path[3] to
                  // path[4] and from path[6] to path[7] span two calls, so the driver has to carry
                  // the last point of a page over to the next.
                  driver.polyline3_page(qvFIRST_PAGE, &path[0], 4);
                  driver.polyline3_page(qvMIDDLE_PAGE, &path[4], 3);
                  driver.polyline3_page(qvLAST_PAGE, &path[7], 2);
              }),
              reference);
    EXPECT_EQ(draw([&] {
                  // Eight separate segments light the same pixels as the joined path: the end
                  // pixel that one segment leaves out is the first pixel of the next, and the
                  // path's last pixel is missing either way.
                  for (std::size_t i = 1; i < path.size(); ++i)
                      driver.draw_line(qvLine(path[i - 1], path[i]));
              }),
              reference);
    // `draw_lines` takes its points in pairs, so inner points of the path appear twice: 16 points
    // for 8 segments.
    csPolyline3 segments;
    for (std::size_t i = 1; i < path.size(); ++i) {
        segments.append(path[i - 1]);
        segments.append(path[i]);
    }
    EXPECT_EQ(draw([&] { driver.draw_lines(segments); }), reference);

    // Too few points.
    EXPECT_TRUE(draw([&] {
                    // Eleven points with a start index of 10 leave a single point, which makes no
                    // segment. The calls after it pass one point, one point and none.
                    driver.polyline3(qvFloatPolyline3(floats, int(floats->size()) - 1));
                    driver.polyline3(wbxPolyline3({path[0]}));
                    driver.draw_lines(csPolyline3{path[0]});
                    driver.polyline(csPolyline3());
                }).empty());
}

TEST_F(GLLines, AgreeWithTheImageDriverWithinOnePixel) {
    // A camera at an angle, in perspective, that the two drivers share.
    qvCamera view;
    view.window_size(device_box);
    view.view_port_dc(device_box);
    view.normal(giVector3(0.3, 0.2, 1));
    view.view_window({-1.2, -0.9, 1.2, 0.9});
    view.front_back_plane(2, -2);
    const csPolyline3 star{{-1, -0.7, 0},   {0.9, 0.6, 0.3}, {-0.8, 0.5, -0.2}, {0.6, -0.8, 0},
                           {0.05, 0.85, 0}, {-0.9, -0.1, 0}, {1, 0.1, 0.2}};

    driver.begin();
    driver.erase(device_box, gsColour(0, 0, 0), qvDO_NOT_ERASE_ZBUFFER);
    driver.camera(&view);
    driver.line_colour(gsColour(1, 1, 1));
    driver.polyline(star);
    const std::set<Pixel> gl = lit();
    driver.end();

    HeldWindow image_window;
    qvImageDriver image{image_window};
    image.window_size(device_box);
    image.camera(&view);
    image.erase(device_box, gsColour(0, 0, 0), qvDO_NOT_ERASE_ZBUFFER);
    image.line_colour(gsColour(1, 1, 1));
    image.polyline(star);
    std::set<Pixel> soft;
    std::vector<qvLong> row(width);
    for (int y = 0; y < height; ++y) {
        image.read_pixels_row(0, y, row.data(), width);
        // The mask drops the top byte, so a pixel counts as lit by its colour bits alone.
        for (int x = 0; x < width; ++x)
            if (row[x] & 0xFFFFFF)
                soft.emplace(x, y);
    }
    // An empty `gl` would pass the first comparison below. With more than 200 pixels here, that
    // comparison also proves that `soft` is not empty.
    EXPECT_GT(gl.size(), 200u);
    EXPECT_TRUE(each_near(gl, soft));
    EXPECT_TRUE(each_near(soft, gl));
}

TEST_F(GLLines, StipplesRepeatEachStylesPatternAtTheWindowsFactor) {
    // A window of quarter-millimetre pixels with a style length of 10 mm: a sixteenth of the
    // length is 2.5 pixels, so that dots and dash-dots repeat bits once and the others twice.
    struct Case {
        qvLineStyleType style;
        unsigned pattern;
        int factor;
    };
    const Case cases[] = {
        {qvSOLID_LINE, 0xFFFF, 1},
        {qvDOTTED_LINE, 0x1111, 1},
        {qvDASH_DOT_LINE, 0x3939, 1},
        {qvSHORT_DASH_LINE, 0x9999, 2},
        {qvLONG_DASH_LINE, 0xF9F9, 2},
        {qvCENTRE_LINE, 0xBFFD, 2},
        // Beyond the six styles, such as the one that a frame begins with, lines are solid.
        {qvMAX_LINE_STYLE_TYPE, 0xFFFF, 1},
        {qvLineStyleType(9), 0xFFFF, 1},
    };
    for (const Case& c : cases) {
        begin();
        driver.line_colour(gsColour(1, 1, 1));
        // Starting from another style makes the style under test a real change, so that a solid
        // line has to switch the stipple off and not merely find it off.
        driver.line_style(qvDASH_DOT_LINE);
        driver.line_style(c.style);
        driver.polyline(csPolyline3{centre(0, 10), centre(63, 10)});
        const auto rgb = image();
        // Stops at 62, because GL leaves out the segment's last pixel, 63.
        for (int x = 0; x < 63; ++x) {
            // GL uses the pattern from its lowest bit up, holding each bit for `factor` pixels.
            // For 0x9999 at factor 2, pixels 0 and 1 take bit 0 and are lit, 2 to 5 take bits 1
            // and 2 and are dark, and 6 and 7 take bit 3 and are lit.
            const bool on = c.pattern >> (x / c.factor % 16) & 1;
            EXPECT_EQ(rgb[10 * width + x][0] == 255, on) << c.style << " at " << x;
        }
        driver.end();
    }
}

TEST_F(GLLines, SendAStyleOnlyWhenItChanges) {
    begin();
    driver.line_style(qvDOTTED_LINE);
    EXPECT_TRUE(glIsEnabled(GL_LINE_STIPPLE));
    glDisable(GL_LINE_STIPPLE); // behind the driver's back
    driver.line_style(qvDOTTED_LINE);
    // The stipple stays off, which shows that the repeated style sent nothing to GL.
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    // A different style sends everything again: the enable, the factor and the pattern.
    driver.line_style(qvCENTRE_LINE);
    GLint factor = 0, pattern = 0;
    glGetIntegerv(GL_LINE_STIPPLE_REPEAT, &factor);
    glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &pattern);
    EXPECT_TRUE(glIsEnabled(GL_LINE_STIPPLE));
    EXPECT_EQ(factor, 2);
    EXPECT_EQ(pattern, 0xBFFD);
    driver.line_style(qvSOLID_LINE);
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    driver.end();
}

TEST_F(GLLines, TakeTheLineColourAndWidthWithLightingOff) {
    begin();
    driver.line_colour(gsColour(0, 1, 0));
    // GL now holds red and the driver's record is emptied, so the green pixels below can come only
    // from the polyline sending the line colour itself.
    glColor3d(1, 0, 0); // behind the driver's back
    driver.current_colour.reset();
    glEnable(GL_LIGHTING);
    // The driver's record of lighting has to be changed together with GL's switch, or the driver
    // would believe that lighting is already off.
    driver.the_gl_lights_on = 1;
    driver.polyline(csPolyline3{centre(10, 10), centre(30, 10)});
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(driver.the_gl_lights_on, 0);
    // Pixels 10 to 29; the end pixel 30 is left out.
    EXPECT_EQ(lit_in({0, 255, 0}).size(), 20u);
    EXPECT_EQ(driver.verify_ogl_state(), 1);

    // A width of zero is raised to 0.01, since GL refuses widths that are not positive.
    driver.line_width(0);
    EXPECT_FLOAT_EQ(float(driver.get_float(qvDP_LINE_WIDTH, 0)), 0.01f);
    driver.line_width_scaling(1.5);
    // The scaling multiplies the width as it is set: 2 * 1.5 = 3.
    driver.line_width(2);
    EXPECT_FLOAT_EQ(float(driver.get_float(qvDP_LINE_WIDTH, 0)), 3.0f);
    EXPECT_EQ(driver.verify_ogl_state(), 1);
    driver.end();
}

TEST_F(GLLines, AreSkippedInTheTransparentPhaseAndTheSecondPickPass) {
    driver.two_pass_transparency_mode(qvTPT_MODE_TRANSPARENT_PHASE);
    begin();
    driver.line_colour(gsColour(1, 1, 1));
    driver.polyline(csPolyline3{centre(10, 10), centre(30, 10)});
    driver.draw_line(qvLine(centre(10, 12), centre(30, 12)));
    EXPECT_TRUE(lit().empty());
    driver.end();

    // The same line in the opaque phase lights its 20 pixels, so the empty picture above is due to
    // the phase and not to the colour, the points or the camera.
    driver.two_pass_transparency_mode(qvTPT_MODE_OPAQUE_PHASE);
    begin();
    driver.line_colour(gsColour(1, 1, 1));
    driver.polyline(csPolyline3{centre(10, 10), centre(30, 10)});
    EXPECT_EQ(lit().size(), 20u);
    driver.end();
}

TEST_F(GLLines, GiveDisplayListsTheStateTheyNeedAndTakeBackWhatTheyLeave) {
    begin();
    gsColour colour(0, 0, 0);
    // The width and the lights start at values other than the expected ones, so an output that the
    // call leaves unwritten is caught.
    double width = 0;
    int lights_on = -1;
    driver.current_colour.reset();
    driver.line_width(2.5);
    driver.display_list_line_draw_start(0, colour, width, lights_on);
    EXPECT_EQ(width, 2.5);
    // With no colour on record, the call reports white in place of the black that was passed in.
    EXPECT_TRUE(colour.equal(gsColour(1, 1, 1), 1e-12));
    EXPECT_EQ(lights_on, 0);

    driver.line_colour(gsColour(0, 0, 1));
    glEnable(GL_LIGHTING);
    driver.the_gl_lights_on = 1;
    driver.sort_for_displist_line_drawing();
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(driver.the_gl_lights_on, 0);
    // The colour is forgotten as well, so the driver does not rely on a record that the list's own
    // colours may have made stale.
    EXPECT_FALSE(driver.current_colour.has_value());

    // The list switched lighting on and changed the width.
    glEnable(GL_LIGHTING);
    glLineWidth(7);
    driver.display_list_line_draw_end(1, colour, 2.5, 0);
    EXPECT_EQ(driver.the_gl_lights_on, 1);
    EXPECT_FLOAT_EQ(float(driver.get_float(qvDP_LINE_WIDTH, 0)), 2.5f);
    // Lighting goes off in GL and in the driver's record together, so that the frame ends with the
    // two in agreement.
    glDisable(GL_LIGHTING);
    driver.the_gl_lights_on = 0;
    driver.end();
}

} // namespace
