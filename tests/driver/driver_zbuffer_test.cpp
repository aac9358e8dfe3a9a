/*
 * Checks the depth buffer behind a driver: its range and size, how rows and clears are cut to it,
 * how a buffer is shared by reference count, and the errors when a device claims a hardware buffer
 * without routines for it. The size follows from window_size(), so each test that looks at sizes
 * or rows sets the window first and then switches the buffer on.
 */
#include "driver/probe_driver.h"
#include "support/open_library.h"

#include <qvs/shading/zbuffer.h>

namespace {

class Zbuffer : public OpenLibrary {
protected:
    HeldWindow window;
    ProbeDriver driver{window};
};

TEST_F(Zbuffer, UsesTheSoftwareBufferAndItsFullRange) {
    qvLong min = 0, max = 0;
    int planes = 0;
    driver.min_max_zbuffer_values(min, max, planes);
    EXPECT_EQ(min, INT32_MIN);
    EXPECT_EQ(max, INT32_MAX);
    EXPECT_EQ(planes, 32);

    driver.window_size({0, 0, 639, 479});
    driver.enable_zbuffer(0);
    EXPECT_EQ(driver.software_zbuffer().xsize(), 2);
    driver.enable_zbuffer(1);
    EXPECT_EQ(driver.zbuffer_enabled(), 1);
    EXPECT_EQ(driver.software_zbuffer().xsize(), 640);
    EXPECT_EQ(driver.software_zbuffer().ysize(), 480);
}

TEST_F(Zbuffer, MakesRoomForADeviceBoxAwayFromTheOrigin) {
    driver.window_size({100, 50, 199, 149});
    driver.hlhsr_mode(qvHL_HSR_PAINTERS);
    EXPECT_EQ(driver.hlhsr_mode(), qvHL_HSR_PAINTERS);
    // The window is 100 pixels wide, but the buffer is addressed from the device origin and so
    // needs 199 + 1 = 200 columns and 149 + 1 = 150 rows.
    EXPECT_EQ(driver.npx_ren, 100);
    EXPECT_EQ(driver.software_zbuffer().xsize(), 200);
    EXPECT_EQ(driver.software_zbuffer().ysize(), 150);
    driver.hlhsr_mode(qvHL_HSR_OFF);
    EXPECT_EQ(driver.zbuffer_enabled(), 0);
    EXPECT_EQ(driver.software_zbuffer().xsize(), 200);
}

TEST_F(Zbuffer, CutsRowsAndClearsToTheBuffer) {
    driver.window_size({0, 0, 9, 9});
    driver.enable_zbuffer(1);
    qvLong row[14] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    // Entry i of the row belongs to column i - 2. Columns 0 to 9 exist, so entries 2 to 11 are
    // stored, and the rest read back as the farthest depth. Row 40, written further down, lies
    // outside altogether.
    driver.write_zbuffer_row(-2, 11, 3, row);
    qvLong back[14] = {};
    driver.read_zbuffer_row(-2, 11, 3, back);
    EXPECT_EQ(back[0], INT32_MAX);
    EXPECT_EQ(back[2], 3);
    EXPECT_EQ(back[11], 12);
    EXPECT_EQ(back[12], INT32_MAX);
    driver.write_zbuffer_row(0, 3, 40, row);

    // The box includes its right edge and is cut to columns 0 to 4 and rows 2 to 9. Column 4 is
    // therefore cleared, while column 5 keeps row[7], which is 8.
    driver.clear_zbuffer({-5, 2, 4, 20});
    driver.read_zbuffer_row(4, 5, 3, back);
    EXPECT_EQ(back[0], INT32_MAX);
    EXPECT_EQ(back[1], 8);
    qvLong one = 0;
    driver.read_zbuffer_row(5, 5, 3, &one);
    EXPECT_EQ(one, 8);
}

TEST_F(Zbuffer, SharesAReplacementBuffer) {
    driver.window_size({0, 0, 31, 15});
    driver.enable_zbuffer(1);
    // The count is 1 for the test and 1 for the driver. Giving the driver the buffer it already
    // has must not count twice, and a null pointer leaves the present one in place.
    auto* shared = new gsZbuffer(4, 4);
    shared->reference();
    driver.software_zbuffer(shared);
    EXPECT_EQ(shared->xsize(), 32);
    EXPECT_EQ(shared->reference_count(), 2);
    driver.software_zbuffer(shared);
    EXPECT_EQ(shared->reference_count(), 2);
    driver.software_zbuffer(nullptr);
    EXPECT_EQ(&driver.software_zbuffer(), shared);
    shared->unreference();
}

TEST_F(Zbuffer, ReportsHardRoutinesThatTheDeviceLacks) {
    struct HardDriver : qvDriver {
        // The using-declaration keeps the base's other call operators visible, which the override
        // would otherwise hide.
        HardDriver(qvWindow* window) : qvDriver(window, qvGDI_DRIVER) { constructed(); }
        using qvDriver::operator();
        int operator()(qvDriverCapability capability, int value) const override {
            return capability == qvHAS_HARDWARE_ZBUFFER ||
                           capability == qvCAN_READ_WRITE_HARDWARE_ZBUFFER
                       ? 1
                       : qvDriver::operator()(capability, value);
        }
    };
    HardDriver driver(window);
    qvDrawQuality quality;
    quality.hardware_zbuffer(qvUSE_HARDWARE_ZBUFFER);
    driver.draw_quality(&quality);
    qvLong min = 5, max = 5, row[1] = {};
    int planes = 5;
    driver.min_max_zbuffer_values(min, max, planes);
    // The starting values of 5 are overwritten even though the call fails. Five calls in all give
    // five errors.
    EXPECT_EQ((std::vector{int(min), int(max), planes}), (std::vector{0, 1, 2}));
    driver.clear_zbuffer({0, 0, 1, 1});
    driver.resize_zbuffer(3, 3);
    driver.read_zbuffer_row(0, 0, 0, row);
    driver.write_zbuffer_row(0, 0, 0, row);
    EXPECT_EQ(errors.take(), (std::vector{1600, 1600, 1600, 1600, 1600}));
}

} // namespace
