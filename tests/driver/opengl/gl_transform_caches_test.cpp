// The OpenGL driver's own kept transform, device to model, against the inverse of model to device
// worked out as it is asked for, across local frames that preserve the driver's transforms.
#include "support/gl_window.h"
#include "support/open_library.h"

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/render/camera.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Holds the device to model transform that the driver hands out against the freshly inverted model
// to device transform while the modelling stack is edited. The fixture gives an off-screen driver
// a camera and keeps one frame open from constructor to destructor. One test follows a fixed
// sequence, the other a seeded random walk. Both preserve first and then push a level, and pop
// that level before they restore.
class PreservingGL : public qvGLDriver {
public:
    using qvGLDriver::preserve_model2npc_etc;
    using qvGLDriver::qvGLDriver;
    using qvGLDriver::restore_model2npc_etc;
};

// The tolerance grows with the largest entry of the first matrix and is at least 1e-9; an entry of
// 63 gives 6.3e-8. Rounding errors grow with the entries, so one fixed bound would not suit large
// and small ones alike.
bool same(const giXform3& a, const giXform3& b) {
    double largest = 1;
    for (int i = 0; i < 16; ++i)
        largest = std::max(largest, std::abs(a.matrix().data()[i]));
    return equal(a, b, 1e-9 * largest);
}

class GLKeptTransforms : public OpenLibrary {
protected:
    GLKeptTransforms() {
        EXPECT_TRUE(window.ok());
        camera.window_size({0, 0, 63, 47});
        driver.window_size({0, 0, 63, 47});
        driver.begin();
        driver.camera(&camera);
    }
    ~GLKeptTransforms() override { driver.end(); }

    OffScreenWindow window{64, 48};
    PreservingGL driver{window};
    qvCamera camera{0};
};

TEST_F(GLKeptTransforms, DeviceToModelFollowsARestoredLocalFrame) {
    driver.set_modelling(giXform3(giXformScale, 2, 3, 4), qvXFORM_REPLACE);
    const giXform3 before = driver.get_dc2model();
    driver.preserve_model2npc_etc();
    driver.push_modelling_stack();
    driver.set_modelling(giXform3(giXformTranslate, 5, 0, 0), qvXFORM_PRE_CONCATENATE);
    // The answer is dropped: asking makes the driver work out the inner frame's transform, which
    // must not outlast the restore.
    driver.get_dc2model();
    driver.pop_modelling_stack();
    driver.restore_model2npc_etc();
    EXPECT_TRUE(same(driver.get_dc2model(), before));
    EXPECT_TRUE(same(driver.get_dc2model(), driver.get_model2dc().inverse()));
}

/// Random modelling levels, matrices and preserved frames.
TEST_F(GLKeptTransforms, DeviceToModelIsTheInverseUnderRandomEdits) {
    std::mt19937 random(40);
    std::uniform_real_distribution<double> unit(-1, 1);
    int preserved = 0;
    // The levels pushed, outside a preserved frame and inside it.
    int levels = 0, inside = 0;
    for (int step = 0; step < 300; ++step) {
        switch (random() % 5) {
        case 0:
            driver.push_modelling_stack();
            // A preserved frame counts its own pushes, so that case 1 cannot pop levels that
            // belong outside it.
            ++(preserved ? inside : levels);
            break;
        case 1:
            if (int& pushed = preserved ? inside : levels; pushed > 0) {
                driver.pop_modelling_stack();
                --pushed;
            }
            break;
        case 2:
            driver.set_modelling(giXform3(giXformTranslate, unit(random), unit(random), 0),
                                 qvXFORM_PRE_CONCATENATE);
            break;
        case 3:
            if (!preserved) {
                driver.preserve_model2npc_etc();
                driver.push_modelling_stack();
                preserved = 1;
            }
            break;
        default:
            if (preserved) {
                for (; inside > 0; --inside)
                    driver.pop_modelling_stack();
                driver.pop_modelling_stack();
                driver.restore_model2npc_etc();
                preserved = 0;
            }
            break;
        }
        // On about half the steps the compared answer is the second one asked for since the edit,
        // not the first.
        if (random() % 2)
            driver.get_dc2model();
        EXPECT_TRUE(same(driver.get_dc2model(), driver.get_model2dc().inverse())) << step;
    }
    for (; inside > 0; --inside)
        driver.pop_modelling_stack();
    if (preserved) {
        driver.pop_modelling_stack();
        driver.restore_model2npc_etc();
    }
    for (; levels > 0; --levels)
        driver.pop_modelling_stack();
}

} // namespace
