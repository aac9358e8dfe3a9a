#include "driver/gdi/gdi_scene.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

using GDIArcs = GDIScene;

const giPoint2 centre(100, 75);
constexpr double radius = 50;

/// A circular arc about the centre from one angle to another, in degrees, counterclockwise when
/// the second is greater.
qvConicCurve arc(double from, double to) {
    const auto at = [](double degrees) {
        const double a = degrees * giPI / 180;
        return giPoint3(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0);
    };
    return qvConicCurve(at(from), at((from + to) / 2), at(to), 1);
}

struct Drawn {
    qvGDIArcReason reason;
    int pixels = 0;
    /// The nearest and farthest inked pixel from the centre, and how far round they reach.
    double nearest = HUGE_VAL, farthest = 0, least_angle = HUGE_VAL, most_angle = -HUGE_VAL;
};

class GDIArcsDrawn : public GDIArcs {
protected:
    Drawn draw(const qvConicCurve& conic, const giXform3& modelling = giXform3(giXformIdentity)) {
        dc().fill_rect({0, 0, width, height}, gd_rgb(255, 255, 255));
        frame([&] {
            driver->line_colour(gsColour(0, 0, 0));
            driver->set_modelling(modelling, qvXFORM_REPLACE);
            driver->conic_curve_hard(conic);
        });
        Drawn drawn{qvGDIDriver::arc_reason()};
        EXPECT_EQ(qvGDIDriver::arc_reason(), qvGDI_ARC_NONE);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (inked(x, y)) {
                    const double dx = x + 0.5 - centre.x, dy = y + 0.5 - centre.y;
                    ++drawn.pixels;
                    drawn.nearest = std::min(drawn.nearest, std::hypot(dx, dy));
                    drawn.farthest = std::max(drawn.farthest, std::hypot(dx, dy));
                    const double angle = std::atan2(dy, dx) * 180 / giPI;
                    drawn.least_angle = std::min(drawn.least_angle, angle);
                    drawn.most_angle = std::max(drawn.most_angle, angle);
                }
        return drawn;
    }
};

TEST_F(GDIArcsDrawn, DrawsCircularArcsFacingAParallelCameraAsDeviceArcs) {
    // Either way round the same quarter of the circle.
    for (const qvConicCurve& conic : {arc(0, 90), arc(90, 0)}) {
        const Drawn drawn = draw(conic);
        EXPECT_EQ(drawn.reason, qvGDI_ARC_DRAWN);
        EXPECT_GT(drawn.pixels, 70);
        EXPECT_GT(drawn.nearest, radius - 2);
        EXPECT_LT(drawn.farthest, radius + 2);
        EXPECT_NEAR(drawn.least_angle, 0, 3);
        EXPECT_NEAR(drawn.most_angle, 90, 3);
    }
}

TEST_F(GDIArcsDrawn, LeavesToSoftwareWhatDeviceArcsCannotDraw) {
    const struct {
        const char* what;
        qvConicCurve conic;
        giXform3 modelling;
        qvGDIArcReason reason;
    } cases[] = {
        {"a straight conic", qvConicCurve({10, 10, 0}, {50, 50, 0}, {90, 90, 0}, 0),
         giXform3(giXformIdentity), qvGDI_ARC_NOT_SPLIT},
        {"turned out of the view plane", arc(0, 90),
         giXform3(giXformRotate, giAngle(giAngleDegrees, 30), giVector3(1, 0, 0)),
         qvGDI_ARC_NOT_FACING},
        {"made an ellipse by unequal scaling", arc(0, 90), giXform3(giXformScale, 1.0, 0.6, 1.0),
         qvGDI_ARC_NOT_FACING},
        {"an arc of 3 degrees", arc(10, 13), giXform3(giXformIdentity), qvGDI_ARC_ANGLE},
        {"an arc of 8 degrees", arc(10, 18), giXform3(giXformIdentity), qvGDI_ARC_SHORT},
        {"a circle less than a pixel across", arc(0, 90), giXform3(giXformScale, 0.008, 0.008, 1.0),
         qvGDI_ARC_SMALL},
        {"a circle wider than device arcs reach", arc(0, 90), giXform3(giXformScale, 1e7, 1e7, 1.0),
         qvGDI_ARC_RADIUS},
        {"a circle centred beyond device arcs", arc(0, 90),
         giXform3(giXformTranslate, 1e9, 0.0, 0.0), qvGDI_ARC_CENTRE},
    };
    for (const auto& c : cases) {
        const Drawn drawn = draw(c.conic, c.modelling);
        EXPECT_EQ(drawn.reason, c.reason) << c.what;
        // The small circle lies at the foot of the view, which its clip leaves out, and the
        // others out of it.
        EXPECT_TRUE(drawn.pixels > 0 || c.reason == qvGDI_ARC_SMALL ||
                    c.reason == qvGDI_ARC_RADIUS || c.reason == qvGDI_ARC_CENTRE)
            << c.what;
    }
}

TEST_F(GDIArcsDrawn, DrawsAnEllipseInSoftwareWhereItLies) {
    // Scaled about the centre: y to 0.6 of itself.
    const giXform3 squash(giXformProduct, giXform3(giXformTranslate, centre.x, centre.y, 0),
                          giXform3(giXformProduct, giXform3(giXformScale, 1.0, 0.6, 1.0),
                                   giXform3(giXformTranslate, -centre.x, -centre.y, 0)));
    const Drawn drawn = draw(arc(0, 90), squash);
    EXPECT_EQ(drawn.reason, qvGDI_ARC_NOT_FACING);
    EXPECT_NEAR(drawn.farthest, radius, 2);
    EXPECT_NEAR(drawn.nearest, 0.6 * radius, 2);
}

TEST_F(GDIArcsDrawn, DrawsArcsUnderAPerspectiveCameraInSoftware) {
    renderer->camera(0)->perspective(1);
    const Drawn drawn = draw(arc(0, 90));
    EXPECT_EQ(drawn.reason, qvGDI_ARC_PERSPECTIVE);
}

/// Four pixels a millimetre, so that short dashes are 8 pixels on and 8 off.
class GDIArcsDashed : public GDIArcs {
protected:
    GDIArcsDashed() : GDIArcs(arguments()) {}
    static jxWinArgs arguments() {
        jxWinArgs at_four_per_mm;
        at_four_per_mm.pixel_size_mm(0.25);
        return at_four_per_mm;
    }
};

TEST_F(GDIArcsDashed, RunTheDashPatternOnAcrossBothHalvesOfAnArc) {
    // 276 degrees of a circle of 50: each half is 120.4 pixels long, so a pattern begun again at
    // the halfway point lies about half a period off the one that runs on.
    constexpr double period = 16, turn = 276;
    for (const qvConicCurve& conic : {arc(0, turn), arc(turn, 0)}) {
        dc().fill_rect({0, 0, width, height}, gd_rgb(255, 255, 255));
        frame([&] {
            driver->line_colour(gsColour(0, 0, 0));
            driver->line_style(qvSHORT_DASH_LINE);
            driver->conic_curve_hard(conic);
        });
        ASSERT_EQ(qvGDIDriver::arc_reason(), qvGDI_ARC_DRAWN);
        // Whether the ring is inked at each quarter pixel of its length from angle 0.
        std::vector<bool> on;
        for (double length = 0; length < radius * turn * giPI / 180; length += 0.25) {
            const double a = length / radius;
            bool inked_across = false;
            for (double r = radius - 2; r <= radius + 2; r += 0.5)
                inked_across |= inked(int(std::floor(centre.x + r * std::cos(a))),
                                      int(std::floor(centre.y + r * std::sin(a))));
            on.push_back(inked_across);
        }
        // One phase must fit the whole arc, away from the ends of the dashes: ink in none of
        // the gaps, and in nearly all of each dash (a thin stroke may miss a pixel here and there).
        int fewest_in_gaps = INT_MAX, dashes_missed = 0;
        for (double phase = 0; phase < period; phase += 0.25) {
            int in_gaps = 0, missed = 0, in_dashes = 0;
            for (std::size_t i = 0; i < on.size(); ++i) {
                const double in_period = std::fmod(i * 0.25 + phase, period);
                if (std::min({in_period, std::abs(in_period - 8), period - in_period}) < 2)
                    continue;
                const bool dash = in_period < 8;
                in_gaps += on[i] && !dash;
                missed += dash && !on[i];
                in_dashes += dash;
            }
            if (in_gaps < fewest_in_gaps) {
                fewest_in_gaps = in_gaps;
                dashes_missed = missed * 10 / std::max(in_dashes, 1);
            }
        }
        EXPECT_EQ(fewest_in_gaps, 0);
        EXPECT_EQ(dashes_missed, 0) << "in tenths of the dashes";
    }
}

} // namespace
