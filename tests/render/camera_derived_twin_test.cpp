// The products and inverses that a camera keeps, against a copy made after each edit, which has
// worked out nothing yet, and against the product of its three transforms.
#include <qvs/render/camera.h>

#include "support/open_library.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <vector>

namespace {

class KeptCameraTransforms : public OpenLibrary {};

// The tolerance is absolute near the origin and relative far from it: two points a distance 1000
// out may differ by 1e-6, while points within 1 of the origin may differ by 1e-9.
bool same(const giPoint3& a, const giPoint3& b) {
    const double scale = std::max({1.0, a.vector().length(), b.vector().length()});
    return (a - b).length() <= 1e-9 * scale;
}

TEST_F(KeptCameraTransforms, MatchAFreshCopyUnderRandomEdits) {
    // A constant seed repeats the same edits on every run, so the step number printed by a failure
    // is enough to find the edit that led to it.
    std::mt19937 random(35);
    std::uniform_real_distribution<double> unit(-1, 1);
    qvCamera kept;
    kept.window_size({0, 0, 640, 480});
    // The ranges keep the arguments usable. The constant 1.5 stops a normal or up vector from
    // having zero length, the window's low edges stay below its high ones, and the device window
    // is 200 to 1000 wide. Edits pile up from step to step, because nothing resets the camera
    // between them except the last two entries.
    const std::vector<std::function<void()>> edits = {
        [&] {
            kept.reference_point({unit(random), unit(random), unit(random)});
        },
        [&] { kept.normal(giVector3(unit(random), unit(random), 1.5).unit()); },
        [&] { kept.upvector(giVector3(unit(random), 1.5, unit(random)).unit()); },
        [&] { kept.pan_view(unit(random), unit(random)); },
        [&] { kept.rotate_view(giAxisY, unit(random)); },
        [&] { kept.zoom(1 + 0.5 * unit(random)); },
        [&] {
            kept.view_window({-2 + unit(random), -1.5, 2, 1.5 + unit(random)});
        },
        [&] { kept.perspective(int(random() % 2)); },
        [&] { kept.front_back_plane(2 + unit(random), -2 + unit(random)); },
        [&] {
            kept.window_size({0, 0, 200 + 400 * (1 + unit(random)), 300});
        },
        [&] {
            kept.view_port({0.1, 0.1, 0.6 + 0.3 * unit(random), 0.9});
        },
        [&] {
            kept.view_bounding_box({-1, -1, -1, 1 + unit(random), 1, 1}, qvBOUNDING_VIEW_BOX);
        },
        [&] { kept.reset_mapping(); },
        [&] { kept.reset(); },
    };
    const qvCoord coords[] = {qvWORLD, qvVIEW, qvVIEWPLANE, qvNPC, qvDC};
    for (int step = 0; step < 400; ++step) {
        edits[random() % edits.size()]();
        // A change read half way through a frame, as a drawing element may read it.
        const giPoint3 p(unit(random), unit(random), unit(random));
        const qvCamera fresh(utCOPY, kept);
        for (const qvCoord from : coords)
            for (const qvCoord to : coords)
                ASSERT_TRUE(same(kept.transform(p, from, to), fresh.transform(p, from, to)))
                    << step << " " << from << " " << to;
        // The rightmost transform acts first, so a point goes from world to view, then to NPC,
        // then to DC. Another order would give a different matrix.
        const giXform3 product =
            kept.qxform(qvNPC2DC) * kept.qxform(qvVIEW2NPC) * kept.qxform(qvWORLD2VIEW);
        ASSERT_TRUE(equal(kept.world2dc(), product, 1e-9)) << step;
        ASSERT_TRUE(same(kept.view2world() * (kept.qworld2view() * p), p)) << step;
    }
}

} // namespace
