/*
 * Checks how a driver chooses between software, hardware and wireframe routines, who owns the
 * z-buffer, and how a curve tolerance becomes modelling units. A probe driver is built from a list
 * of device answers and a driver kind, and the tests read the routines and flags it settles on.
 * Draw quality attributes then change that choice until the next frame begins. The tolerance tests
 * share a camera of known scale, which has to be given to the driver before its pixels count for
 * anything.
 */
#include "driver/probe_driver.h"
#include "support/open_library.h"

#include <qvs/element/surface_attributes.h>
#include <qvs/element/text_attributes.h>
#include <qvs/render/camera.h>

namespace {

using Answers = ProbeDriver::Answers;

class DrawQuality : public OpenLibrary {
protected:
    HeldWindow window;
};

TEST_F(DrawQuality, ChoosesRoutinesFromTheRecordAndTheAnswers) {
    constexpr auto soft = ProbeDriver::soft, hard = ProbeDriver::hard, wire = ProbeDriver::wire;
    // A routine does not always follow the answer of the same name. The NURBS curve answer alone
    // puts Bezier curves in hardware, while the Bezier curve answer alone leaves them in software.
    // Hardware blocks count on the OpenGL kind but not on the GDI kind, and on OpenGL they win
    // over the wireframe that a vector device would otherwise get.
    const struct {
        const char* device;
        Answers answers;
        qvDriverType kind;
        ProbeDriver::Routine bez_curve, bez_surf, conic, blocks;
    } cases[] = {
        {"nothing in hardware", {}, qvGDI_DRIVER, soft, soft, soft, soft},
        {"NURBS curves", {{qvHAS_HARDWARE_NURB_CURVE, 1}}, qvGDI_DRIVER, hard, soft, soft, soft},
        {"Bezier surfaces", {{qvHAS_HARDWARE_BEZ_SURF, 1}}, qvGDI_DRIVER, soft, hard, soft, soft},
        // Conics default to software on every kind.
        {"conics", {{qvHAS_HARDWARE_CONIC_CURVE, 1}}, qvGDI_DRIVER, soft, soft, soft, soft},
        {"a vector device", {{qvIS_VECTOR_DEVICE, 1}}, qvGDI_DRIVER, soft, soft, soft, wire},
        {"blocks on another kind",
         {{qvHAS_HARDWARE_TRIANGLE_BLOCK_RENDERING, 1}},
         qvGDI_DRIVER,
         soft,
         soft,
         soft,
         soft},
        {"blocks on OpenGL",
         {{qvHAS_HARDWARE_TRIANGLE_BLOCK_RENDERING, 1}, {qvIS_VECTOR_DEVICE, 1}},
         qvGL_DRIVER,
         soft,
         soft,
         soft,
         hard},
        {"curves on OpenGL", {{qvHAS_HARDWARE_BEZ_CURVE, 1}}, qvGL_DRIVER, soft, soft, soft, soft},
    };
    for (const auto& test : cases) {
        // The routines are read straight after construction, so the constructor has to have chosen
        // them. No row answers for a hardware z-buffer, which is why the z-buffer flag is 0
        // throughout.
        ProbeDriver driver(window, test.answers, test.kind);
        EXPECT_EQ(driver.the_bez_curve_routine, test.bez_curve) << test.device;
        EXPECT_EQ(driver.the_bez_surf_routine, test.bez_surf) << test.device;
        EXPECT_EQ(driver.the_conic_curve_routine, test.conic) << test.device;
        EXPECT_EQ(driver.the_triangle_block_routine, test.blocks) << test.device;
        EXPECT_EQ(driver.using_hardware_zbuffer_flag, 0) << test.device;
    }
}

TEST_F(DrawQuality, AnAttributeHoldsUntilTheNextFrame) {
    // The device can draw conics in hardware, but that alone leaves them in software; the
    // attribute below has to ask for it.
    ProbeDriver driver(window, {{qvHAS_HARDWARE_CONIC_CURVE, 1}});
    qvDrawQuality quality;
    quality.hardware_conic_curve(qvUSE_HARDWARE_CONIC_CURVE);
    driver.draw_quality(&quality);
    EXPECT_EQ(driver.the_conic_curve_routine, ProbeDriver::hard);
    quality.triangle_block_rendering(qvDRAW_TRIANGLE_BLOCK);
    driver.draw_quality(&quality);
    EXPECT_EQ(driver.the_triangle_block_routine, ProbeDriver::wire);
    // Beginning a frame drops what the attributes asked for, so both routines return to the
    // defaults for this device.
    driver.begin();
    EXPECT_EQ(driver.the_conic_curve_routine, ProbeDriver::soft);
    EXPECT_EQ(driver.the_triangle_block_routine, ProbeDriver::soft);
    driver.end();
}

TEST_F(DrawQuality, PickingDrawsBlocksTheHardWayExceptOnThePickDriver) {
    ProbeDriver driver(window);
    driver.pick_on();
    // The routines are chosen again here, now that picking is on. Neither driver answers for
    // hardware blocks, so the different results come from the driver kind alone.
    driver.sort_out_function_ptrs();
    EXPECT_EQ(driver.the_triangle_block_routine, ProbeDriver::hard);
    ProbeDriver pick(window, {}, qvPICK_DRIVER);
    pick.pick_on();
    pick.sort_out_function_ptrs();
    EXPECT_EQ(pick.the_triangle_block_routine, ProbeDriver::soft);
}

TEST_F(DrawQuality, KeepsTheZbufferEnabledAcrossAChangeOfOwner) {
    const Answers device = {{qvHAS_HARDWARE_ZBUFFER, 1}, {qvCAN_READ_WRITE_HARDWARE_ZBUFFER, 1}};
    ProbeDriver driver(window, device, qvGL_DRIVER);
    // Given both answers, an OpenGL driver uses the hardware z-buffer from construction, without
    // an attribute.
    EXPECT_EQ(driver.using_hardware_zbuffer_flag, 1);
    driver.enable_zbuffer(1);
    EXPECT_EQ(driver.last_hard_enable, 1);

    qvDrawQuality software;
    software.hardware_zbuffer(qvUSE_SOFTWARE_ZBUFFER);
    // Changing to software switches the hardware test off but keeps the request to z-buffer, so
    // zbuffer_enabled() stays 1. The depth range changes with the owner: 2^32 - 1 in software and
    // 2^24 - 1 in hardware.
    driver.draw_quality(&software);
    EXPECT_EQ(driver.using_hardware_zbuffer_flag, 0);
    EXPECT_EQ(driver.last_hard_enable, 0);
    EXPECT_EQ(driver.zbuffer_enabled(), 1);
    EXPECT_EQ(driver.the_zmax_minus_the_zmin, 4294967295.0);

    qvDrawQuality hardware;
    hardware.hardware_zbuffer(qvUSE_HARDWARE_ZBUFFER);
    // Going back switches the hardware test on again without another enable_zbuffer() call,
    // because the request was kept.
    driver.draw_quality(&hardware);
    EXPECT_EQ(driver.using_hardware_zbuffer_flag, 1);
    EXPECT_EQ(driver.last_hard_enable, 1);
    EXPECT_EQ(driver.the_zmax_minus_the_zmin, 16777215.0);
}

class CurveTolerance : public DrawQuality {
protected:
    // A window of 1000 pixels shows 10 units across, and 500 pixels show 5 units up, so one unit
    // is 100 pixels both ways. A tolerance in pixels is divided by 100 to give units.
    CurveTolerance() {
        camera.window_size({0, 0, 1000, 500});
        camera.view_window({-5, -2.5, 5, 2.5});
    }
    qvCamera camera{0, 0};
    ProbeDriver driver{window};
};

TEST_F(CurveTolerance, TurnsMillimetresIntoModellingUnits) {
    ASSERT_EQ(camera.view_port_dc_width(), 1000);
    driver.camera(&camera);
    driver.the_pixels_per_mm = 4;
    // At 4 pixels per millimetre, 0.5 mm is 2 pixels, and 2 / 100 gives 0.02 units.
    driver.curve_approx(qvCurveApprox(qvCURVE_APPROX_MM_CHORDAL_DEV, 0.5));
    EXPECT_DOUBLE_EQ(driver.curve_tolerance(), 0.02);
    EXPECT_DOUBLE_EQ(driver.get_curve_tolerance(), 0.02);

    // The direction that the modelling transform stretches most sets the tolerance, so that no
    // direction is drawn coarser than asked; a transform that scales alike every way divides by
    // its scale.
    const giXform3 turn(giXformRotate, giAngle(giAngleDegrees, 30), giAxisZ);
    const struct {
        const char* name;
        giXform3 modelling;
        double stretch;
    } cases[] = {
        {"uniform", giXform3(giXformScale, 4, 4, 4), 4},
        {"longest in z", giXform3(giXformScale, 4, 1, 9), 9},
        {"longest in y", giXform3(giXformScale, 1, 5, 1), 5},
        // Its longest column is about 3.5 long: only the largest stretch bounds it.
        {"turned, then stretched", giXform3(giXformScale, 1, 4, 1) * turn, 4},
    };
    for (const auto& c : cases) {
        // The push and pop keep each case to itself. Every case has to yield a new tolerance, so a
        // value computed under an earlier transform must not be reused; for the stretch of 9 it is
        // 0.02 / 9, about 0.0022.
        driver.push_modelling_stack();
        driver.set_modelling(c.modelling, qvXFORM_REPLACE);
        EXPECT_NEAR(driver.curve_tolerance(), 0.02 / c.stretch, 1e-15) << c.name;
        driver.pop_modelling_stack();
    }
    // With the stack popped, the transform in force before the loop applies again, and so does its
    // tolerance.
    EXPECT_DOUBLE_EQ(driver.curve_tolerance(), 0.02);

    // Text has a tolerance of its own. This one is already in pixels, so the millimetre scale
    // plays no part: 50 / 100 is 0.5.
    driver.text_curve_approx(qvTextCurveApprox(qvCURVE_APPROX_DC_CHORDAL_DEV, 50));
    EXPECT_DOUBLE_EQ(driver.text_curve_tolerance(), 0.5);
}

TEST_F(CurveTolerance, ComputesOnceUntilSomethingChanges) {
    driver.camera(&camera);
    driver.curve_approx(qvCurveApprox(qvCURVE_APPROX_DC_CHORDAL_DEV, 100));
    EXPECT_DOUBLE_EQ(driver.curve_tolerance(), 1.0);
    // Behind the driver's back the camera changes; the cached value stands.
    camera.view_window({-50, -25, 50, 25});
    EXPECT_DOUBLE_EQ(driver.curve_tolerance(), 1.0);
    // Giving the driver a camera discards the cached value, even when it is the same object as
    // before. The view is now 100 units wide, or 10 pixels to the unit, so 100 pixels become 10
    // units.
    driver.camera(&camera);
    EXPECT_DOUBLE_EQ(driver.curve_tolerance(), 10.0);
}

TEST_F(CurveTolerance, LeavesItUnscaledOnAViewportOfNoWidth) {
    // The viewport runs from x = 10 to x = 10, so there is no number of pixels per unit to divide
    // by, and the 3 comes back as it was given.
    camera.view_port_dc({10, 10, 10, 20});
    driver.camera(&camera);
    driver.curve_approx(qvCurveApprox(qvCURVE_APPROX_DC_CHORDAL_DEV, 3));
    EXPECT_DOUBLE_EQ(driver.curve_tolerance(), 3.0);
}

TEST_F(CurveTolerance, CannotConvertAChordalSize) {
    driver.curve_approx(qvCurveApprox(qvCURVE_APPROX_DC_CHORDAL_SIZE, 5));
    // A size cannot be turned into a deviation, so the answer is the fallback of 0.1. The failure
    // is not cached: the second call reports the error again.
    EXPECT_EQ(driver.curve_tolerance(), 0.1);
    EXPECT_EQ(driver.curve_tolerance(), 0.1);
    EXPECT_EQ(errors.take(), (std::vector{1610, 1610}));
}

} // namespace
