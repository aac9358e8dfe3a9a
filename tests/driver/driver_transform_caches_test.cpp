// The transforms and tolerances that a driver works out once and keeps, against a driver made
// afresh and given the same camera, modelling matrix and approximations.
#include "driver/probe_driver.h"

#include <qvs/element/surface_attributes.h>
#include <qvs/element/text_attributes.h>
#include <qvs/render/camera.h>

#include "support/open_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

/// A device whose pixels per millimetre the test may change, as a plotter's can.
class ScaledDriver : public ProbeDriver {
public:
    using ProbeDriver::ProbeDriver;
    // Reads the public field at each call, so a test changes the device by plain assignment and no
    // driver method hears of it.
    double pixels_per_mm() const override { return scale; }
    double scale = 1;
};

class KeptDriverTransforms : public OpenLibrary {
protected:
    HeldWindow window;
};

// The tolerance is relative to the largest entry of `a` but never falls below 1e-9, since
// `largest` starts at 1. An entry of 640 loosens it to 6.4e-7 for the whole matrix. Only `a` is
// scanned, so pass the transform under test first.
bool same(const giXform3& a, const giXform3& b) {
    double largest = 1;
    for (int i = 0; i < 16; ++i)
        largest = std::max(largest, std::abs(a.matrix().data()[i]));
    return equal(a, b, 1e-9 * largest);
}

TEST_F(KeptDriverTransforms, LeaveNoKeptTransformInForceAcrossAPreservedFrame) {
    qvCamera camera;
    camera.window_size({0, 0, 100, 100});
    ScaledDriver kept(window);
    kept.camera(&camera);
    kept.set_modelling(giXform3(giXformScale, 2, 3, 4), qvXFORM_REPLACE);
    // Held by value, so that later changes to the product the driver keeps cannot change what it
    // is compared with.
    const giXform3 before = kept.get_model2npc();
    kept.preserve_model2npc_etc();
    kept.push_modelling_stack();
    // Nothing set in the frame yet: the transforms are those of the modelling matrix in force.
    EXPECT_TRUE(same(kept.get_model2npc(), before));
    kept.set_modelling(giXform3(giXformTranslate, 1, 0, 0), qvXFORM_PRE_CONCATENATE);
    // The result is dropped on purpose: reading inside the frame makes the driver work out a
    // product for the translated matrix, which must no longer be in force after the pop and the
    // restore.
    kept.get_model2npc();
    kept.pop_modelling_stack();
    kept.restore_model2npc_etc();
    EXPECT_TRUE(same(kept.get_model2npc(), before));
}

TEST_F(KeptDriverTransforms, FollowThePixelsPerMillimetre) {
    qvCamera camera;
    camera.window_size({0, 0, 100, 100});
    ScaledDriver kept(window);
    kept.camera(&camera);
    kept.curve_approx(qvCurveApprox(qvCURVE_APPROX_MM_CHORDAL_DEV, 0.5, 0));
    const double at_one = kept.get_curve_tolerance();
    // No driver call stands between the two readings, so the second is right only if the tolerance
    // is checked against the device's present scale.
    kept.scale = 4;
    EXPECT_DOUBLE_EQ(kept.get_curve_tolerance(), 4 * at_one);
}

/// Random camera edits, modelling levels and matrices, approximations and device scales, with
/// every kept transform and tolerance read between them.
TEST_F(KeptDriverTransforms, MatchAFreshDriverUnderRandomEdits) {
    std::mt19937 random(36);
    std::uniform_real_distribution<double> unit(-1, 1);
    qvCamera camera;
    camera.window_size({0, 0, 640, 480});
    ScaledDriver kept(window);
    kept.camera(&camera);
    int preserved = 0;
    // The type and value are mirrored here because the fresh driver of each step must be given the
    // approximation last set on the kept one.
    qvCurveApproxType approx_type = qvCURVE_APPROX_DC_CHORDAL_DEV;
    double approx_value = 0.5;
    kept.curve_approx(qvCurveApprox(approx_type, approx_value, 0));
    kept.text_curve_approx(qvTextCurveApprox(approx_type, approx_value));
    const auto matrix = [&] {
        switch (random() % 4) {
        case 0:
            return giXform3(giXformTranslate, unit(random), unit(random), unit(random));
        case 1:
            // The random factors lie between 0.5 and 1.5, so no scaling is singular or mirrors.
            return giXform3(giXformScale, 1 + unit(random) / 2, 1.5, 1 + unit(random) / 2);
        case 2:
            return giXform3(giXformRotate, giAngle(giAngleRadians, unit(random)), giAxisZ);
        default:
            return giXform3();
        }
    };
    // Each edit changes one thing and captures by reference, so it works on the camera and driver
    // above. Pushes and pops are drawn independently, so a pop may also come when no level is
    // left.
    const std::vector<std::function<void()>> edits = {
        [&] {
            camera.rotate_view(giAxisY, unit(random));
            kept.camera(&camera);
        },
        [&] {
            camera.zoom(1 + unit(random) / 2);
            kept.camera(&camera);
        },
        [&] {
            camera.perspective(int(random() % 2));
            kept.camera(&camera);
        },
        [&] { kept.push_modelling_stack(); },
        [&] { kept.pop_modelling_stack(); },
        [&] {
            const auto how = std::array{qvXFORM_REPLACE, qvXFORM_PRE_CONCATENATE,
                                        qvXFORM_POST_CONCATENATE}[random() % 3];
            kept.set_modelling(matrix(), how);
        },
        [&] {
            approx_type =
                random() % 2 ? qvCURVE_APPROX_DC_CHORDAL_DEV : qvCURVE_APPROX_MM_CHORDAL_DEV;
            // The value runs from 0.1 up to 2.1 and so is never zero.
            approx_value = 0.1 + (1 + unit(random));
            kept.curve_approx(qvCurveApprox(approx_type, approx_value, 0));
            kept.text_curve_approx(qvTextCurveApprox(approx_type, approx_value));
        },
        [&] { kept.scale = 1 + (1 + unit(random)); },
        [&] {
            // Frames do not nest here: `preserved` lets one be opened only when none is open. The
            // products are preserved before the push, and the closing edit undoes the two in
            // reverse.
            if (!preserved) {
                kept.preserve_model2npc_etc();
                kept.push_modelling_stack();
                preserved = 1;
            }
        },
        [&] {
            if (preserved) {
                kept.pop_modelling_stack();
                kept.restore_model2npc_etc();
                preserved = 0;
            }
        },
    };
    for (int step = 0; step < 500; ++step) {
        edits[random() % edits.size()]();
        // Built after the edit and thrown away at the end of the step, so it can hold nothing
        // worked out under earlier settings.
        ScaledDriver fresh(window);
        fresh.scale = kept.scale;
        fresh.camera(&camera);
        // The fresh driver has none of the pushed levels, so it takes the composed matrix in one
        // replacement.
        fresh.set_modelling(kept.get_modelling(), qvXFORM_REPLACE);
        fresh.curve_approx(qvCurveApprox(approx_type, approx_value, 0));
        fresh.text_curve_approx(qvTextCurveApprox(approx_type, approx_value));
        // Read in a random order, since one product is made from another.
        const std::array<std::function<bool()>, 7> reads = {
            [&] { return same(kept.get_model2npc(), fresh.get_model2npc()); },
            [&] { return same(kept.get_model2dc(), fresh.get_model2dc()); },
            [&] { return same(kept.get_model2view(), fresh.get_model2view()); },
            [&] { return same(kept.get_world2npc(), fresh.get_world2npc()); },
            [&] {
                return kept.model2npc_is_scaling_matrix() == fresh.model2npc_is_scaling_matrix();
            },
            [&] { return kept.get_curve_tolerance() == fresh.get_curve_tolerance(); },
            [&] { return kept.text_curve_tolerance() == fresh.text_curve_tolerance(); },
        };
        // The start is random but the order is cyclic: from `first` = 5 the reads run 5, 6, 0, 1,
        // 2, 3, 4, each exactly once per step.
        for (std::size_t k = 0, first = random() % reads.size(); k < reads.size(); ++k)
            EXPECT_TRUE(reads[(first + k) % reads.size()]()) << step << " read " << (first + k) % 7;
    }
}

} // namespace
