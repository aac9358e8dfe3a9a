/*
 * Feeds polylines to the clipper against the box from (0, 0) to (10, 10) and checks the pieces
 * left inside. Points go in through point() and end(), and each piece comes out through the
 * polyline_point and polyline_end hooks, which Runs overrides to record them. gsPolylineClipperWBX
 * does the same for whole polylines and appends the pieces to a list.
 */
#include <qvs/driver/polyline_clipper.h>

#include <gtest/gtest.h>

#include <list>

#include <vector>

namespace {

/// Keeps the runs that the clipper hands on.
class Runs : public gsPolylineClipper {
public:
    using gsPolylineClipper::gsPolylineClipper;

    // Starts with one empty run so that back() is valid at the first point. Each polyline_end
    // opens another, so an empty run always trails the finished ones.
    std::vector<std::vector<giPoint2>> runs{{}};

protected:
    void polyline_point(const giPoint2& p) override { runs.back().push_back(p); }
    void polyline_end() override { runs.emplace_back(); }
};

// Going from (7, 5) to (5, 15) crosses y = 10 halfway, at (6, 10). Coming back from (5, 20) to (8,
// 8) crosses it at 10/12 of the way, at x = 5 + 3 * 10/12 = 7.5.
TEST(PolylineClipper, HandsOnEachRunInsideTheBox) {
    Runs clipper(giBox2(0, 0, 10, 10));
    for (const giPoint2& p : {giPoint2(-5, 5), giPoint2(5, 5), giPoint2(7, 5), giPoint2(5, 15),
                              giPoint2(5, 20), giPoint2(8, 8), giPoint2(9, 9)})
        clipper.point(p);
    clipper.end();
    // A lone point after the end makes no run.
    clipper.point({1, 1});
    clipper.end();
    const std::vector<std::vector<giPoint2>> expected = {
        {{0, 5}, {5, 5}, {7, 5}, {6, 10}},
        {{7.5, 10}, {8, 8}, {9, 9}},
        {},
    };
    ASSERT_EQ(clipper.runs.size(), expected.size());
    for (std::size_t run = 0; run < expected.size(); ++run) {
        ASSERT_EQ(clipper.runs[run].size(), expected[run].size()) << run;
        for (std::size_t i = 0; i < expected[run].size(); ++i) {
            EXPECT_NEAR(clipper.runs[run][i].x, expected[run][i].x, 1e-12) << run << " " << i;
            EXPECT_NEAR(clipper.runs[run][i].y, expected[run][i].y, 1e-12) << run << " " << i;
        }
    }
}

TEST(PolylineClipper, GivesAKernelPolylineForEachRun) {
    gsPolylineClipperWBX clipper(giBox2(0, 0, 10, 10));
    wbxCurvePtr2coDList out;
    clipper.clip(wbxPolyline2{{-5, 5}, {5, 5}, {5, 15}, {8, 20}, {8, 8}}, out);
    // Nothing carries over between calls: joining (8, 8) to (20, 20) would have added a third run
    // ending at (10, 10).
    clipper.clip(wbxPolyline2{{20, 20}, {30, 30}}, out);
    ASSERT_EQ(out.size(), 2u);
    const auto& first = static_cast<const wbxPolyline2&>(*out.front());
    const auto& second = static_cast<const wbxPolyline2&>(*out.back());
    ASSERT_EQ(first.num_points(), 3);
    EXPECT_EQ(first.point(0), giPoint2(0, 5));
    EXPECT_EQ(first.point(2), giPoint2(5, 10));
    ASSERT_EQ(second.num_points(), 2);
    EXPECT_EQ(second.point(0), giPoint2(8, 10));
    EXPECT_EQ(second.point(1), giPoint2(8, 8));
}

} // namespace
