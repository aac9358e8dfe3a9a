/*
 * Checks qvTestDriver, which writes a text trace of the calls made on it, through that trace and
 * through the state the calls leave behind. The fixture supplies a held window and a string
 * stream, and each test builds its own driver on them. Given a stream, the driver traces from the
 * start; without one, it waits for print_to_stream(1). Further tests cover pixel rows, z-buffer
 * clearing, line attribute hooks and the polyline kept for a Bezier curve.
 */
#include "driver/probe_driver.h"
#include "support/captured_output.h"
#include "support/open_library.h"

#include <qvs/driver/test_driver.h>
#include <qvs/driver/window.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/render/camera.h>
#include <qvs/shading/zbuffer.h>

#include <sstream>

namespace {

// Both members belong to the fixture and so outlive the driver that each test creates as a local.
class TestDriver : public OpenLibrary {
protected:
    HeldWindow window;
    std::ostringstream trace;
};

TEST_F(TestDriver, TracesAFrameFromBeginToEnd) {
    qvTestDriver driver(window, trace);
    EXPECT_EQ(driver.type(), qvTEST_DRIVER);
    driver.begin();
    driver.line_style(qvDOTTED_LINE);
    driver.line_colour(gsColour(0.5, 0.25, 1));
    driver.end();
    const std::string text = trace.str();
    // rfind with position 0 can match only at the start, so this asks whether the trace begins
    // with the line.
    EXPECT_EQ(text.rfind("In qvTestDriver::begin\n", 0), 0u);
    EXPECT_NE(text.find("In qvTestDriver::line_style and style is qvDOTTED_LINE\n"),
              std::string::npos);
    EXPECT_NE(text.find("In qvTestDriver::line_colour and colour is:\n"), std::string::npos);
    // The expected last line is 21 characters long, newline included.
    EXPECT_EQ(text.substr(text.size() - 21), "In qvTestDriver::end\n");
}

TEST_F(TestDriver, TracesNothingUntilAskedWithoutAStream) {
    CapturedOutput output;
    qvTestDriver driver(window);
    driver.begin();
    driver.end();
    EXPECT_EQ(output.take(), "");
    driver.print_to_stream(1);
    EXPECT_EQ(driver.print_to_stream(), 1);
    driver.begin();
    // take() also empties the capture, so only what was printed since the previous take() is
    // compared.
    EXPECT_EQ(output.take(), "In qvTestDriver::begin\n");
    driver.end();
}

TEST_F(TestDriver, ReadsZerosAndTracesPixelRows) {
    qvTestDriver driver(window, trace);
    // Three entries are read into an array of four, so the last 9 shows that nothing is written
    // past the count. The later read with a count of 0 leaves it alone too, but is still traced.
    qvLong pixels[4] = {9, 9, 9, 9};
    driver.read_pixels_row(10, 20, pixels, 3);
    EXPECT_EQ((std::vector<qvLong>(pixels, pixels + 4)), (std::vector<qvLong>{0, 0, 0, 9}));
    driver.read_pixels_row(0, 0, pixels + 3, 0);
    EXPECT_EQ(pixels[3], 9);
    driver.write_pixels_row(1, 2, pixels, 5);
    EXPECT_EQ(trace.str(), "In qvTestDriver::read_pixels_row\nxpos 10ypos 20num_pixels 3\n"
                           "In qvTestDriver::read_pixels_row\nxpos 0ypos 0num_pixels 0\n"
                           "In qvTestDriver::write_pixels_row\nxpos 1ypos 2num_pixels 5\n");
}

TEST_F(TestDriver, ClearsTheZbufferOnlyWhenTheEraseAsks) {
    qvTestDriver driver(window, trace);
    driver.window_size({0, 0, 3, 3});
    driver.enable_zbuffer(1);
    qvLong near[4] = {1, 2, 3, 4};
    // Fills columns 0 to 3 of row 1. The erase box reaches only to column 1, so after the clearing
    // erase column 0 reads INT32_MAX while column 2 keeps its 3.
    driver.write_zbuffer_row(0, 3, 1, near);
    qvLong back[4] = {};
    driver.erase({0, 0, 1, 3}, gsColour(), qvDO_NOT_ERASE_ZBUFFER);
    driver.read_zbuffer_row(0, 3, 1, back);
    EXPECT_EQ(back[0], 1);
    driver.erase({0, 0, 1, 3}, gsColour(), qvERASE_ZBUFFER);
    driver.read_zbuffer_row(0, 3, 1, back);
    EXPECT_EQ(back[0], INT32_MAX);
    EXPECT_EQ(back[2], 3);
    const std::string text = trace.str();
    // The trace begins with the first erase, so the sizing, enabling and z-buffer calls before it
    // wrote nothing.
    EXPECT_EQ(text.rfind("In qvTestDriver::erase and\n  dc_box is ", 0), 0u);
    EXPECT_NE(text.find("\n  and_zbuffer is qvERASE_ZBUFFER\n"), std::string::npos);
}

TEST_F(TestDriver, HooksReplaceTheStoringOfLineAttributes) {
    struct Seen {
        int colours = 0;
        qvLineStyleType style = qvSOLID_LINE;
    } seen;
    // Makes the stored colour and style public, so the test can tell whether a call reached the
    // hook or the driver's own state.
    struct Probe : qvTestDriver {
        using qvTestDriver::qvTestDriver;
        using qvTestDriver::the_line_colour;
        using qvTestDriver::the_line_style;
    } driver(window, trace);
    // The lambdas capture nothing, as a plain function pointer requires, and reach seen through
    // the data pointer. seen is declared before the driver and so outlives it.
    driver.line_colour_function(
        [](const gsColour&, void* data) { ++static_cast<Seen*>(data)->colours; }, &seen);
    driver.line_style_function(
        [](qvLineStyleType style, void* data) { static_cast<Seen*>(data)->style = style; }, &seen);
    driver.line_colour(gsColour(0.0, 1.0, 0.0));
    driver.line_style(qvCENTRE_LINE);
    EXPECT_EQ(seen.colours, 1);
    EXPECT_EQ(seen.style, qvCENTRE_LINE);
    // The stored colour still has index 1 and the style is still solid, so a hook runs in place of
    // the storing, not in addition to it.
    EXPECT_EQ(driver.the_line_colour.index(), 1);
    EXPECT_EQ(driver.the_line_style, qvSOLID_LINE);

    // Null takes the hooks away, and the same two calls now change the stored values.
    driver.line_colour_function(nullptr, nullptr);
    driver.line_style_function(nullptr, nullptr);
    driver.line_colour(gsColour(0.0, 1.0, 0.0));
    driver.line_style(qvCENTRE_LINE);
    EXPECT_EQ(driver.the_line_colour.type(), qvRGB_COLOUR);
    EXPECT_EQ(driver.the_line_style, qvCENTRE_LINE);
}

TEST_F(TestDriver, HandsOutThePolylineThatABezierCurveKeeps) {
    qvTestDriver driver(window, trace);
    qvCamera camera(0, 0);
    camera.window_size({0, 0, 400, 300});
    // The view is 40 by 30 units on 400 by 300 pixels, which is 10 pixels a unit both ways, and
    // the control points lie well inside it.
    camera.view_window({-20, -15, 20, 15});
    driver.window_size({0, 0, 400, 300});
    driver.camera(&camera);
    const giPoint3 control[] = {{-10, 0, 0}, {-5, 10, 0}, {5, -10, 0}, {10, 0, 0}};
    const qvBezCurve curve(4, control);
    // No polyline exists until the curve is drawn. The function is static and is given only the
    // curve, so the result is found without a driver.
    EXPECT_EQ(qvTestDriver::bezcurve_polyline(curve), nullptr);
    driver.begin();
    driver.bez_curve(curve);
    driver.end();
    const csPolyline3* kept = qvTestDriver::bezcurve_polyline(curve);
    ASSERT_NE(kept, nullptr);
    // More points than the four control points, so this is not merely the control polygon. The
    // first point must match exactly, and the last within 1e-9.
    ASSERT_GT(kept->num_points(), 4);
    EXPECT_EQ(kept->point(0), control[0]);
    EXPECT_LT(kept->point(kept->num_points() - 1).distance(control[3]), 1e-9);
}

} // namespace
