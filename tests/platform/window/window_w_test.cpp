/*
 * Checks a window that draws on a device context: finding it through a base pointer, its
 * resolution and its pixels, and its refusal to begin when it has no surface.
 */
#include <qvs/platform/window/window_w.h>

#include <gtest/gtest.h>

namespace {

// A window of another class, which the cast below has to reject.
class OtherWindow : public jxWindow {
public:
    int begin() override { return 1; }
    void end() override {}
};

TEST(WindowW, GivesItsDeviceContextToWhoeverFindsIt) {
    jxWinArgs arguments;
    arguments.pixel_size_mm(0.25);
    arguments.set_renderer_origin(3, 4);
    jxWindowW printer(64, 48, arguments, gdRASTER_PRINTER);
    OtherWindow other;
    jxWindow* windows[] = {&printer, &other};
    ASSERT_EQ(jxWindowW::ut_dynamic_cast(windows[0]), &printer);
    EXPECT_EQ(jxWindowW::ut_dynamic_cast(windows[1]), nullptr);
    EXPECT_EQ(jxWindowW::ut_dynamic_cast(nullptr), nullptr);

    ASSERT_NE(printer.hdc(), nullptr);
    EXPECT_EQ(printer.begin(), 1);
    EXPECT_EQ(printer.hdc()->width(), 64);
    EXPECT_EQ(printer.hdc()->technology(), gdRASTER_PRINTER);
    // Pixels of 0.25 mm make 1 / 0.25 = 4 to the millimetre.
    EXPECT_EQ(printer.hdc()->pixels_per_mm(), 4.0);
    int x = 0, y = 0;
    printer.winargs()->get_renderer_origin(x, y);
    EXPECT_EQ(x + y, 7);

    // What is drawn on the device context is what the application reads back.
    printer.hdc()->fill_rect({1, 2, 3, 4}, gd_rgb(10, 20, 30));
    // The rectangle's last two numbers are its right and bottom limits, which are not filled: it
    // covers x from 1 to 2 and y from 2 to 3, so (3, 3) keeps the white background.
    EXPECT_EQ(printer.hdc()->pixel(2, 3), gd_rgb(10, 20, 30));
    EXPECT_EQ(printer.hdc()->pixel(3, 3), gd_rgb(255, 255, 255));
}

TEST(WindowW, CannotBeginWithoutASurface) {
    jxWindowW nothing(0, 10);
    EXPECT_EQ(nothing.hdc(), nullptr);
    EXPECT_EQ(nothing.begin(), 0);
    jxWindowW display(8, 8);
    // Without arguments the resolution is 96 pixels to an inch of 25.4 mm.
    EXPECT_NEAR(display.hdc()->pixels_per_mm(), 96 / 25.4, 1e-12);
    EXPECT_EQ(display.winargs()->line_style_length_mm(), 24.5);
}

} // namespace
