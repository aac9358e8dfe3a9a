/*
 * Exercises the renderer's table of drivers: what is made for a kind and window, which entry it
 * fills, and how selecting, replacing, removing and swapping change the current driver. Some
 * entries have fixed indices, such as those for plotting, rubber banding and double buffering,
 * while drivers added without an index are given 5 and upwards. A failure reaches the caller
 * through the `err` pointer or, when that is null, the `errors` list, which the tests compare in
 * the order of the reports.
 */
#include "render/recording_driver.h"
#include "support/captured_output.h"
#include "support/temporary_file.h"

#include <qvs/base/table.h>
#include <qvs/driver/explode_window.h>
#include <qvs/driver/plot_driver.h>
#include <qvs/driver/plot_window.h>

namespace {

using DriverTable = RendererTest;

/// What the factory makes of a kind on a window, past the fixed entries.
struct Kind {
    // `window` chooses which of the three windows the driver is made on. `code` is the error
    // expected, 0 for none, and `made` the type then found in the table.
    qvDriverType type;
    qvWindowType window;
    int code;
    qvDriverType made;
};

// A kind that cannot be made still fills an entry: the code is set and driver_add_ok() is false,
// but a plain driver stands at the returned index. For example, qvPICK_DRIVER on the test window
// gives index 5, code 630 and type qvDRIVER.
TEST_F(DriverTable, MakesTheKindsItCanAndAPlainDriverForTheRest) {
    const TemporaryFile plot_file("table.plot");
    qvHandle<qvPlotWindow> plot_window(new qvPlotWindow(plot_file.path().c_str()));
    qvHandle<qvExplodeWindow> explode_window(new qvExplodeWindow);
    const Kind kinds[] = {
        {qvDRIVER, qvTEST_WINDOW, 0, qvDRIVER},
        {qvTEST_DRIVER, qvTEST_WINDOW, 0, qvTEST_DRIVER},
        {qvIMAGE_DRIVER, qvTEST_WINDOW, 0, qvIMAGE_DRIVER},
        {qvX_DRIVER, qvTEST_WINDOW, 180, qvDRIVER},
        {qvPEX_DRIVER, qvTEST_WINDOW, 180, qvDRIVER},
        {qvPICK_DRIVER, qvTEST_WINDOW, 630, qvDRIVER},
        {qvGL_DRIVER, qvTEST_WINDOW, 1210, qvDRIVER},
        {qvNATIVE_DRIVER, qvTEST_WINDOW, 1210, qvDRIVER},
        {qvGDI_DRIVER, qvTEST_WINDOW, 1210, qvDRIVER},
        {qvPLOT_DRIVER, qvTEST_WINDOW, 1210, qvDRIVER},
        {qvASCII_PLOT_DRIVER, qvTEST_WINDOW, 1210, qvDRIVER},
        {qvEXPLODE_DRIVER, qvTEST_WINDOW, 1210, qvDRIVER},
        {qvPLOT_DRIVER, qvPLOT_WINDOW, 0, qvPLOT_DRIVER},
        {qvASCII_PLOT_DRIVER, qvPLOT_WINDOW, 0, qvASCII_PLOT_DRIVER},
        {qvEXPLODE_DRIVER, qvEXPLODE_WINDOW, 0, qvEXPLODE_DRIVER},
        // Devices that are not driven yet.
        {qvMAX_DRIVER_TYPE, qvTEST_WINDOW, 130, qvDRIVER},
    };
    for (const Kind& kind : kinds) {
        // The cast gives the conditional a common type, qvWindow*, to which the two more specific
        // pointers convert.
        qvWindow* const on = kind.window == qvPLOT_WINDOW      ? plot_window.get()
                             : kind.window == qvEXPLODE_WINDOW ? explode_window.get()
                                                               : static_cast<qvWindow*>(window);
        // No row expects -1, so a 0 here shows that success is written to `err` too.
        int err = -1;
        const int index = renderer->add_driver(on, kind.type, &err);
        ASSERT_EQ(index, 5) << kind.type;
        EXPECT_EQ(err, kind.code) << kind.type;
        EXPECT_EQ(renderer->driver_add_ok(), kind.code == 0) << kind.type;
        EXPECT_EQ(renderer->driver_type(index), kind.made) << kind.type;
        EXPECT_EQ(renderer->driver(index)->renderer(), renderer.get());
        EXPECT_EQ(renderer->window(index), on);
        // Frees entry 5 again. Without this the next row would get index 6 and stop at the
        // assertion above.
        renderer->remove_driver(index);
    }
    // With no place for the code, the failure goes to `errors`. The list then holds 630 alone, so
    // the failures in the loop, which had an `err` to write to, left nothing there.
    renderer->add_driver(window, qvPICK_DRIVER, nullptr);
    EXPECT_EQ(errors.take(), (std::vector<int>{630}));
}

TEST_F(DriverTable, TakesOnlyPlotDriversAtThePlotIndex) {
    int err = -1;
    // The test driver is a kind that can be made on this window, yet this index refuses it. No
    // plain driver takes its place: the entry stays empty.
    renderer->add_driver(qvPLOT_DRIVER_INDEX, window, qvTEST_DRIVER, &err);
    EXPECT_EQ(err, 1200);
    EXPECT_EQ(renderer->driver(qvPLOT_DRIVER_INDEX), nullptr);
}

TEST_F(DriverTable, FillsTheFirstFreeAddedEntry) {
    EXPECT_EQ(renderer->add_driver(window, qvDRIVER, nullptr), 5);
    EXPECT_EQ(renderer->add_driver(window, qvDRIVER, nullptr), 6);
    // Leaves a gap below the filled entry 6, which the next add must use before it goes on to 7.
    renderer->remove_driver(5);
    EXPECT_EQ(renderer->driver(5), nullptr);
    EXPECT_EQ(renderer->add_driver(window, qvTEST_DRIVER, nullptr), 5);
    // Starts at a value that is neither an index nor the -1 that stands for not found, so both
    // calls must write it.
    int index = -2;
    EXPECT_EQ(renderer->has_driver(qvDRIVER, &index), 1);
    EXPECT_EQ(index, 6);
    EXPECT_EQ(renderer->has_driver(qvGDI_DRIVER, &index), 0);
    EXPECT_EQ(index, -1);
}

TEST_F(DriverTable, AnswersForTheCurrentDriverOutsideTheTable) {
    // Index -1 asks for the current driver and is no error. Index 9 also gets the current driver,
    // but each such call reports 1140, hence two reports below.
    qvDriver* current = renderer->driver(-1);
    EXPECT_EQ(renderer->driver(9), current);
    EXPECT_EQ(renderer->window(9), current->window());
    EXPECT_EQ(errors.take(), (std::vector<int>{1140, 1140}));
    EXPECT_EQ(renderer->driver_type(2), qvMAX_DRIVER_TYPE);
    // Both an index outside the table and an empty entry answer -1. The form without an index asks
    // the current driver, and must agree with calling that driver directly.
    EXPECT_EQ(renderer->driver_capability(9, qvHAS_XOR_MODE, 0), -1);
    EXPECT_EQ(renderer->driver_capability(2, qvHAS_XOR_MODE, 0), -1);
    EXPECT_EQ(renderer->driver_capability(qvCAN_DOUBLE_BUFFER, 0),
              (*current)(qvCAN_DOUBLE_BUFFER, 0));
    EXPECT_EQ(renderer->get_driver_string(qvGL_VENDOR, 0), nullptr);
}

TEST_F(DriverTable, SelectsTheDefaultEntryForAnEmptyOne) {
    EXPECT_EQ(renderer->select_driver(3), 0);
    EXPECT_EQ(renderer->current_driver_index(), 0);
    renderer->remove_driver(0);
    renderer->add_driver(window, qvDRIVER, nullptr);
    // Makes 5 current, so the call that follows tries to remove the driver in use. The entry must
    // still be filled afterwards.
    renderer->select_driver(5);
    renderer->remove_driver(5);
    EXPECT_EQ(errors.take(), (std::vector<int>{1180, 1160}));
    EXPECT_NE(renderer->driver(5), nullptr);
}

TEST_F(DriverTable, HandsTheDisplaySettingsToTheNewDriver) {
    // Both settings are made before the driver exists, so it has to pick them up from the renderer
    // when it is entered.
    renderer->set_hlhsr_mode(qvHL_HSR_ZBUFFER);
    renderer->antialias_lines(1);
    RecordingDriver& driver = use(new RecordingDriver(window));
    EXPECT_EQ(driver.hlhsr_mode(), qvHL_HSR_ZBUFFER);
    EXPECT_EQ(driver.antialias_lines(), 1);
    EXPECT_EQ(renderer->driver_type(), qvTEST_DRIVER);
}

TEST_F(DriverTable, ReportsARubberBandPartnerThatCannotDrawInXor) {
    // The report does not undo the entry: the driver stays in the table, with its xor mode off.
    renderer->add_driver(qvRB_DRIVER_INDEX, window, qvTEST_DRIVER, nullptr);
    EXPECT_EQ(errors.take(), (std::vector<int>{2770}));
    ASSERT_NE(renderer->driver(qvRB_DRIVER_INDEX), nullptr);
    EXPECT_EQ(renderer->in_xor_mode(qvRB_DRIVER_INDEX), 0);
}

// Each row is a fault of the table that must not come back.
TEST_F(DriverTable, ReplacesTheCurrentDriverOnlyOnceTheNewOneIsSelected) {
    bool window_current = false;
    RecordingDriver& old = use(new RecordingDriver(window));
    // The old driver keeps a pointer to this local flag, so the flag must outlive it. `old` is not
    // used again once the replacement has succeeded.
    old.window_current_at_destruction = &window_current;
    const int index = renderer->current_driver_index();

    // Entering a driver at the current index while begun is refused.
    renderer->begin();
    int err = -1;
    renderer->add_driver(qvDriverIndex(index), window, qvDRIVER, &err);
    EXPECT_EQ(err, 1170);
    renderer->end();

    renderer->add_driver(qvDriverIndex(index), window, qvDRIVER, &err);
    EXPECT_EQ(err, 0);
    EXPECT_TRUE(window_current);
    // The current driver has to follow the entry to its new object. A pointer left on the old one
    // would also fail in the frame opened below.
    EXPECT_EQ(renderer->driver(-1), renderer->driver(index));
    EXPECT_EQ(renderer->driver_type(), qvDRIVER);
    renderer->begin();
    renderer->end();
}

TEST_F(DriverTable, ForgetsAWreckedCurrentDriver) {
    // This leaves no current driver at all, so driver(-1) is null until an entry is filled and
    // selected again.
    renderer->remove_driver_and_wreck(0);
    EXPECT_EQ(renderer->driver(-1), nullptr);
    EXPECT_EQ(renderer->current_driver_index(), -1);
    // With neither the entry nor entry 0 filled, nothing changes.
    EXPECT_EQ(renderer->select_driver(3), 0);
    EXPECT_EQ(renderer->current_driver_index(), -1);
    renderer->add_driver(qvDEFAULT_DRIVER_INDEX, window, qvTEST_DRIVER, nullptr);
    EXPECT_EQ(renderer->select_driver(0), 1);
    EXPECT_EQ(renderer->driver_type(), qvTEST_DRIVER);
}

TEST_F(DriverTable, SwapsNothingWithoutADoubleBufferDriverOrWhileBegun) {
    // The double buffer entry is still empty. This refusal is silent, since `errors` later holds
    // only the 1130 from the swap tried inside a frame.
    EXPECT_EQ(renderer->swap_drivers(nullptr), 0);
    renderer->add_driver(qvDB_DRIVER_INDEX, window, qvTEST_DRIVER, nullptr);
    qvDriver* front = renderer->driver(0);
    qvDriver* back = renderer->driver(qvDB_DRIVER_INDEX);
    renderer->begin();
    EXPECT_EQ(renderer->swap_drivers(nullptr), 0);
    EXPECT_EQ(errors.take(), (std::vector<int>{1130}));
    EXPECT_EQ(renderer->driver(0), front);
    EXPECT_EQ(renderer->driver(qvDB_DRIVER_INDEX), back);
    renderer->end();
}

TEST_F(DriverTable, SwapsTheDoubleBufferDriverInAfterErasing) {
    renderer->size(20, 10);
    renderer->add_driver(qvDB_DRIVER_INDEX, window, qvTEST_DRIVER, nullptr);
    qvDriver* front = renderer->driver(0);
    qvDriver* back = renderer->driver(qvDB_DRIVER_INDEX);
    // Both drivers print their calls, so the trace shows the order of work across the two.
    static_cast<qvTestDriver*>(front)->print_to_stream(1);
    static_cast<qvTestDriver*>(back)->print_to_stream(1);
    CapturedOutput output;
    const gsColour colour(0.5, 0.5, 0.5);
    EXPECT_EQ(renderer->swap_drivers(&colour), 1);
    EXPECT_EQ(renderer->driver(0), back);
    EXPECT_EQ(renderer->driver(qvDB_DRIVER_INDEX), front);
    EXPECT_EQ(renderer->driver(-1), back);
    // rfind() from position 0 can match only at the very start, which makes the next check a
    // "starts with" test.
    const std::string trace = output.take();
    // The old front driver erases; then the new one takes its settings in a frame of its own.
    EXPECT_EQ(trace.rfind("In qvTestDriver::erase and\n  dc_box is ", 0), 0u) << trace;
    // The text runs from the last line of the erase into begin and end, so it also shows that
    // nothing is printed between them.
    EXPECT_NE(trace.find("  and_zbuffer is qvERASE_ZBUFFER\nIn qvTestDriver::begin\n"
                         "In qvTestDriver::end\n"),
              std::string::npos)
        << trace;
}

TEST_F(DriverTable, APlotDriverTakesTheRenderersResolutionAndPaper) {
    const TemporaryFile plot_file("resolution.plot");
    qvHandle<qvPlotWindow> plot_window(new qvPlotWindow(plot_file.path().c_str()));
    renderer->add_driver(qvPLOT_DRIVER_INDEX, plot_window.get(), qvPLOT_DRIVER, nullptr);
    qvDriver* plot = renderer->driver(qvPLOT_DRIVER_INDEX);
    // Puts the plot driver's resolution off by 3, so the equality below holds only if selecting it
    // sets the value again.
    static_cast<qvPlotDriver*>(plot)->pixels_per_mm(renderer->pixels_per_mm() + 3);
    EXPECT_EQ(renderer->select_driver(qvPLOT_DRIVER_INDEX), 1);
    EXPECT_EQ(plot->pixels_per_mm(), renderer->pixels_per_mm());
    EXPECT_EQ(renderer->select_driver(0), 1);

    // An A4 sheet with borders of 15 mm fixes the shape; the viewport spans its 267 mm.
    renderer->fixed_aspect_ratio(gsPaperSize(297, 210, 15));
    // The sheet leaves 267 by 180 mm. At 535 columns that shape needs about 361 rows, which fit
    // into 400, so the width sets the scale, near 535 / 267 = 2.004 pixels per mm. The box
    // includes its last pixel, so its width is one less than the column count, hence the + 1
    // below.
    renderer->size(535, 400);
    EXPECT_NEAR(renderer->pixels_per_mm(), (renderer->size().width() + 1) / 267, 1e-12);
    // The plot driver is not the current one here, yet it must follow the change of size.
    EXPECT_NEAR(plot->pixels_per_mm(), renderer->pixels_per_mm(), 1e-12);
    static_cast<qvPlotDriver*>(plot)->pixels_per_mm(1);
    EXPECT_EQ(renderer->select_driver(qvPLOT_DRIVER_INDEX), 1);
    EXPECT_NEAR(plot->pixels_per_mm(), renderer->pixels_per_mm(), 1e-12);
    renderer->select_driver(0);
}

} // namespace
